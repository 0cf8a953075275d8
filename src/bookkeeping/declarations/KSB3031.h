#pragma once

// "Exporteren naar Excel": the grid codes and amounts of one VAT return into two columns
// of a worksheet, either a new workbook or a copy of the user's own profile workbook
// (whose formulas use the cells). The result opens with the desktop's spreadsheet program.

#include "MemTable.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDMForm;

class TKSB3031Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3031Form)
public:
    TKSB3031Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB3031Form() override;

    void OpstartParams(int pVolgnr);
    void LeesRoosters();
    void KiesBestand();
    void Exporteer();

    int vVolgnr = 0;
    ksb::memtable::TFDMemTable CDSe;
    QString ExportFile; // the workbook the last export wrote

    QCheckBox *CheckBox1, *CHxx, *CH71, *CH91;
    QLineEdit *EDfname, *EDStartRow, *EDbtwnr, *EDOmzet, *ED91;
    QPushButton *Button1, *BTNexporteer;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void plainMessage(const QString &text);

    TDMForm *m_dm; // not owned
};
