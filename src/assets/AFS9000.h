#pragma once

// "Beheer Groepen en Wachtrekeningen": the main groups of the dossier's investments with
// their sub groups, the suspense accounts of the purchase and sale of investments, the
// server's check of the groups' accounts, the export and import of the whole group table
// as a file, and the move of existing investments onto their groups' accounts. A user
// below the user level only reads and exports.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

class TAFS9000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS9000Form)
public:
    explicit TAFS9000Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS9000Form() override;

    // pRecNo: -1 the first row, -9999 the last, else that row (the first when gone).
    void LeesGroepen(int pRecNo);
    void LeesWachtrekeningen();
    void BTNtoevoegenClick();
    void BTNwijzigenClick();
    void BTNverwijderenClick();
    void BTNsubgroepenClick();
    void BTNcontroleClick();
    void BTNexportClick();
    void BTNimportClick();
    void BTNconverteerClick();

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QTabWidget *TCmain;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNsubgroepen, *BTNcontrole, *BTNexport, *BTNimport,
        *BTNconverteer;
    QPlainTextEdit *MEMOcontrole;
    QLineEdit *EDaankoop, *EDverkoop;

protected:
    void done(int r) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void DSRhDataChange();
    // Sends the suspense accounts when they changed and the user may change them.
    void BewaarWachtrekeningen();
    int currRecNo() const { return CDSh.Active() ? CDSh.RecNo() : -1; }

    TDMForm *m_dm; // not owned
    ksb::memtable::TDataSource DSRh;
    QString m_aankoop, m_verkoop; // the suspense accounts as read
    bool m_mayChange = false;
};

// "Beheer Subgroepen": the sub groups of one main group.
class TAFS9002Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS9002Form)
public:
    TAFS9002Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS9002Form() override;

    void StelIn(const QString &pNiv1, const QString &pOms);
    void LeesGroepen(int pRecNo);
    void BTNtoevoegenClick();
    void BTNwijzigenClick();
    void BTNverwijderenClick();
    void BTNrekeningenClick();

    QString CurrNiv1;
    ksb::memtable::TFDMemTable CDSh;
    QLabel *LBLtitel;
    QTableView *GRIDh;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNrekeningen;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void DSRhDataChange();
    int currRecNo() const { return CDSh.Active() ? CDSh.RecNo() : -1; }

    TDMForm *m_dm; // not owned
    ksb::memtable::TDataSource DSRh;
    bool m_mayChange = false;
};
