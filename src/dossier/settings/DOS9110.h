#pragma once

// "Exporteren Gegevens": the customer's predefined exports, searched by description, with
// the comment of the current one. "Exporteren" asks the export's optional parameters and
// has the server run it in the chosen format (XML, CSV or HTML); the outcome is shown.

#include "DossierSettingsKit.h"

#include "MemTable.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TDMForm;

class TDOS9110Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9110Form)
public:
    TDOS9110Form(TDMForm *dm, QWidget *owner);

    void Lezen();
    void RijGewijzigd();
    void Exporteren();

    int CurrVolgnr = -1;
    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QPlainTextEdit *MEMOcomm;
    QLineEdit *EDsel;
    QComboBox *CBexport;
    QPushButton *BTNzoek, *BTNexport;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
