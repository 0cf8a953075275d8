#pragma once

// "Definiëren Journaalpost Diverse Verrichtingen": the lines of one entry template of the
// open fiscal year (account, description, debit, credit) with their totals; lines are
// added, changed and deleted on the server. The caller creates it, calls Openen, shows it
// modally and frees it. "Wijzigen Journaalpostlijn" (TKSB9192Form) edits one line; its
// analytic part (plan and analytic account) serves the periodic bookings.
//
// Errors: a refused write is shown with the server's texts and the list stays as it was;
// a failed read leaves the list empty.

#include "MemTable.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDMForm;
class TTMSFNCEdit;

namespace ksb::settings {
// The line number proposed for a new template line: 10 after the last one (10 for an
// empty template).
int nextTemplateLine(int lastLynnr);
} // namespace ksb::settings

class TKSB9192Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9192Form)
public:
    // dm: the data module whose gate reads the analytic plans (not owned).
    explicit TKSB9192Form(TDMForm *dm, QWidget *owner = nullptr);
    // Detaches the fields first: destroying a focused field ends its editing, and the
    // check must not run on a dialog that is half gone.
    ~TKSB9192Form() override;

    // Shows the analytic part (plan and analytic account) or hides it.
    void StelIn(bool pToonANL);
    // Mode "I": a new line numbered after the last row of pDS; other modes: the current
    // row of pDS, its account confirmed at once.
    void FillFields(const QString &pMode, ksb::memtable::TFDMemTable &pDS);
    // Empties the dialog for a new line numbered pLynnr.
    void Reset(int pLynnr);
    // Looks the typed account up; true when an account was confirmed.
    bool ZoekBrs();
    // "Ok" is enabled exactly when the line keeps the rules; that is the result.
    bool Controle();

    TTMSFNCEdit *EDlynnr, *EDbrs, *EDdbdoc, *EDcrdoc;
    QLabel *LBLoms, *LBLmu1, *LBLmu2;
    QGroupBox *PANELanl;
    QComboBox *CBplankode, *CBarek;
    QPushButton *BTNok, *BTNannuleren;

    bool ToonANL = false;
    bool BrsOk = false;
    QString BrsAnl = QStringLiteral("N");
    QString SelPlanKode, SelARek;
    QStringList SLplankode, SLarek;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void LeesPlannen();
    void LeesRekeningen();
    bool ReadTable(const QString &table, const QString &where, const QString &order);

    TDMForm *m_dm;
    bool m_filling = false;
};

class TKSB9191Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9191Form)
public:
    explicit TKSB9191Form(TDMForm *dm, QWidget *owner = nullptr);

    // Shows template pVolgnr titled pOms and reads its lines, the cursor on the first.
    bool Openen(int pVolgnr, const QString &pOms);
    // Reads the lines again; the cursor on the last row for -9999, the first for -1, else
    // on that record number.
    void LeesLijnen(int pPosition);
    void Totalen();
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();

    int CurrVolgnr = 0;
    ksb::memtable::TFDMemTable CDSh;
    QLabel *LBLjournaalpost;
    QTableView *GRIDh;
    QPushButton *BTNinsert, *BTNedit, *BTNdelete;
    QLineEdit *EDtotdb, *EDtotcr, *EDsaldb, *EDsalcr;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void ZetKnoppen();
    // Runs the line dialog in mode "I" or "U" and sends the line; true when stored.
    bool EditLine(const QString &pMode);

    TDMForm *m_dm;
};
