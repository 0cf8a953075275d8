#pragma once

// "Afdrukken Analytische Matrix": the selection of the two analytic reports (the matrix and
// the analytic history per cost centre or cost carrier). The user chooses a plan and a range
// of its unblocked accounts, a range of ledger accounts, dates, the document kinds and
// status, a state text and the output format. The main window keeps one instance, reads its
// fields after "Rapport Opmaken" (OK) and queues the report; the dialog itself computes
// nothing. "Rapport Opmaken" is available only once a plan with accounts is chosen.

#include "DateTime.h"

#include "ScaledDialog.h"
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TDMForm;
class TQVCalendar;

class TANL2000Form : public ksb::ui::EntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TANL2000Form)
    // What the main window reads besides the controls.
    Q_PROPERTY(QString SelectedPlanKode MEMBER SelectedPlanKode)
    Q_PROPERTY(QString SelectedPlanOms MEMBER SelectedPlanOms)
    Q_PROPERTY(QString SelectedVanARek MEMBER SelectedVanARek)
    Q_PROPERTY(QString SelectedTotARek MEMBER SelectedTotARek)
    Q_PROPERTY(double VanDatum READ VanDatum)
    Q_PROPERTY(double TotDatum READ TotDatum)
    Q_PROPERTY(bool SoortDocA READ SoortDocA)
    Q_PROPERTY(bool SoortDocV READ SoortDocV)
    Q_PROPERTY(bool SoortDocF READ SoortDocF)
    Q_PROPERTY(bool SoortDocD READ SoortDocD)
public:
    TANL2000Form(TDMForm *dm, QWidget *owner);

    void LoadPlans();
    void LoadAccounts();
    void CBplannenChange();
    void BTNperClick();
    void BTNstartClick();

    double VanDatum() const;
    double TotDatum() const;
    bool SoortDocA() const;
    bool SoortDocV() const;
    bool SoortDocF() const;
    bool SoortDocD() const;

    QString SelectedPlanKode, SelectedPlanOms, SelectedVanARek, SelectedTotARek;
    QStringList SLplannen, SLarek;

    QLineEdit *EDtoestand, *EDvanbrs, *EDtotbrs;
    QComboBox *CBplannen, *CBvanarek, *CBtotarek, *CBstatus, *CBrtype;
    TQVCalendar *EDvan, *EDtot;
    QPushButton *BTNper, *BTNstart, *BTNcancel;
    QCheckBox *CHBa, *CHBv, *CHBf, *CHBd;

protected:
    // Escape cancels; F12 confirms nothing here.
    bool MayConfirm() override { return false; }

private:
    // "Rapport Opmaken" only with a plan and both ends of its account range.
    void UpdateStart();
    TDMForm *m_dm; // not owned
};
