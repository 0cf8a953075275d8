#pragma once

// "Parameters CODA - Doorlopende Opdrachten en Domiciliëringen": the dossier's rules by
// which the server books statement lines (standing orders, direct debits, automatic
// rules, globalised transactions) and payroll statements (account and department
// conversion). Each page reads its list from the server; each add, change and delete is
// one remote call after which the list is read again as the list's policy says. Opened
// from a statement window, the add dialogs start from that window's current line.

#include "MemTable.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDMForm;

class TKSB9180Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9180Form)
public:
    explicit TKSB9180Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB9180Form() override;

    // The statement lines whose current row the add dialogs start from (not owned; it
    // must outlive the window or be handed again); nothing is read or shown.
    void StelIn(ksb::memtable::TFDMemTable *pCDScoda);

    // The list reads; pRecNo the record to return to (-9999 the last, -1 the first).
    void LeesDop(int pRecNo);
    void LeesDom(int pRecNo);
    void LeesAuto(int pRecNo);
    void LeesGlob(int pRecNo);
    void LeesSoda(int pRecNo);
    void LeesSodaAnl(int pRecNo);
    // The buttons of the list `key` ("dop", "dom", "auto", "glob", "soda", "soda_anl")
    // when its page is shown.
    void ZetKnoppen(const QString &key);

    void ToevoegenDop();
    void WijzigenDop();
    void VerwijderenDop();
    void ToevoegenDom();
    void WijzigenDom();
    void VerwijderenDom();
    void ToevoegenAuto();
    void WijzigenAuto();
    void VerwijderenAuto();
    void ToevoegenGlob();
    void WijzigenGlob();
    void VerwijderenGlob();
    void ToevoegenSoda();
    void WijzigenSoda();
    void VerwijderenSoda();
    void ToevoegenSodaAnl();
    void WijzigenSodaAnl();
    void VerwijderenSodaAnl();
    void OpenGlobDetails();

    ksb::memtable::TFDMemTable *CurrCDSCoda = nullptr; // not owned
    QString SodaPlanKode;

    ksb::memtable::TFDMemTable CDSdop, CDSdom, CDSauto, CDSglob, CDSsoda, CDSsodaAnl;
    QPushButton *BTNdop, *BTNdom, *BTNglob, *BTNauto, *BTNsoda, *BTNsodaAnl;
    QStackedWidget *PAGES;
    QWidget *TABdop, *TABdom, *TABauto, *TABglob, *TABsoda, *TABsodaAnl;
    QLabel *LBLdop, *LBLdom, *LBLauto, *LBLglob, *LBLsoda, *LBLsodaAnl;
    QTableView *GRIDdop, *GRIDdom, *GRIDauto, *GRIDglob, *GRIDsoda, *GRIDsodaAnl;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNdetails;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct Page;
    void BuildLayout();
    void Toon(int page);
    const Page &Shown() const;
    void Sluiten();
    // The dialog of a standing order, direct debit or globalised transaction: false when cancelled.
    bool Dialog(int page, bool add, QStringList &values, double &bedrag);
    // The column of the statement's current line; empty without one.
    QString Lijn(const char *column) const;
    bool Vraag(const QString &question);
    void NaDialoog();
    void WijzigenOfToevoegen(int page, bool add);
    void Verwijderen(int page);
    void SodaDialoog(bool analytic, bool add);

    TDMForm *m_dm; // not owned
    std::vector<Page> m_pages;
};
