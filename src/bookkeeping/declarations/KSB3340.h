#pragma once

// "Exporteren naar Excel": the lines of an intra-community listing into a worksheet,
// one row per line from a start row: VAT number, code, amount and, for a correction
// line, its year and period; a new workbook or a copy of the user's profile workbook.

#include "MemTable.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDMForm;

class TKSB3340Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3340Form)
public:
    explicit TKSB3340Form(TDMForm *dm, QWidget *parent = nullptr);

    void OpstartParams(int pVolgnr, int pJaar, int pKw);
    void Exporteer();

    int VolgNr = 0, Jaar = 0, Kw = 0;
    ksb::memtable::TFDMemTable CDSe;
    QString ExportFile; // the workbook the last export wrote

    QCheckBox *CHprofiel;
    QLineEdit *EDfname, *EDStartRow, *EDbtwnr, *EDcode, *EDbedrag, *EDcorrectie, *EDkw;
    QPushButton *BTNexporteer;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
