#pragma once

// "Beheer Betalingsopdrachten XML": the SEPA payment files of the dossier by status, where
// files are created, opened, processed (the server writes the credit-transfer file and
// keeps it with the user's reports), reported on, deleted and reopened.

#include "MemTable.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;
class TKSBServerMethodsClient;

class TBET1000Form : public QDialog {
    Q_OBJECT
public:
    explicit TBET1000Form(TDMForm *dm, QWidget *owner = nullptr);

    // Reads the files of CurrStatus: the cursor on row `recNo` (from 1), the last row for
    // -9999, the first for -1 (and whenever that row does not exist).
    void OpenLijst(int recNo);
    void BestandToevoegen();
    void OpenBestand();
    void BestandVerwerken();
    void RapportBestand();
    void BestandVerwijderen();
    void TerugOpenen();
    // The current file's value of a column, or `fallback` without one.
    QVariant Current(const char *field, const QVariant &fallback = {}) const;
    int CurrentRecNo() const;

    int CurrStatus = 0;
    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QTabWidget *TCmain;
    QComboBox *CBstatus;
    QPushButton *BTNzoek, *BTNtoevoegen, *BTNopenen, *BTNverwerken, *BTNrapport, *BTNverwijderen, *BTNterugopenen;
    QPushButton *BTNicon_toevoegen, *BTNicon_openen, *BTNicon_verwerken;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ApplyEnableRules();
    // The owner's full name from the dossier's users, "Externe gebruiker" without exactly one.
    QString OwnerName(const QString &login) const;

    TDMForm *m_dm; // not owned
};
