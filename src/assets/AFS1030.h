#pragma once

// "Analytische Verdeling": the lines that tie one investment to analytic accounts of the
// plans, each with a percentage, a fixed amount or the remaining balance; added, changed
// and deleted through "Koppelen Investering aan Analytisch Plan/Rekening". A remote step
// that fails is tried once more with a tested connection.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;
class TDMForm;
class TKSBServerMethodsClient;
class TResult;
class TTMSFNCEdit;

class TAFS1030Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS1030Form)
public:
    explicit TAFS1030Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS1030Form() override;

    bool Open(int pBjnr, int pVolgnr, const QString &pInvOms);
    // pRecNo: -1 the first line, -9999 the last, else that line (the first when gone).
    void LoadList(int pRecNo);
    void BTNtoevoegenClick();
    void BTNwijzigenClick();
    void BTNverwijderenClick();

    int CurrBjnr = 0, CurrVolgnr = 0;
    ksb::memtable::TFDMemTable CDSh;
    QLabel *LBLinvoms;
    QTableView *GRIDh;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void DSRhDataChange();
    // Runs the step; when it fails it runs once more on a tested connection, and only
    // that second failure is shown (its refusal and exception texts). True when it ran.
    bool twoAttempts(const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> &step, const QString &refused,
                     const QString &raised);
    void change(const QString &action, const QString &refused);

    TDMForm *m_dm; // not owned
    ksb::memtable::TDataSource DSRh;
};

class TAFS1031Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS1031Form)
public:
    explicit TAFS1031Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS1031Form() override;

    // Edit mode for the current line of pCDS: only kind and amount can change.
    void StelIn(const ksb::memtable::TFDMemTable &pCDS);
    bool CheckFields();

    QString SelPlankode, SelARek, SelSoortBedrag;
    double SelBedrag = 0;
    QStringList SLh, SLd;
    QWidget *PANELh;
    QComboBox *CBh, *CBd, *CBsoortbedrag;
    TTMSFNCEdit *EDbedrag;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void CBhChange();
    void CBdChange();
    void CBsoortbedragChange();

    TDMForm *m_dm; // not owned
    bool m_filling = false;
};
