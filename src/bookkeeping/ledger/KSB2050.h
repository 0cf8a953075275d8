#pragma once

// The ledger's report and export dialogs. Each is made by the ledger window for one run,
// shown modally ("Rapport Opmaken" OK, "Annuleren" cancel) and read afterwards; the
// ledger window fills the job's parameters from the dialog and its own search settings
// and queues it. The dialogs check nothing: every combination is queued as chosen.
//
// The members share the recurring controls of TLedgerReportDialog; each adds its own.
//   TKSB2050Form  1201  balance totals per month       TKSB2056Form  1202  balance per account
//   TKSB2051Form  2051  list of accounts               TKSB2052Form  2052  history
//   TKSB2053Form  2053  quantity history               TKSB2054Form  2054  analytic history
//   TKSB2055Form  2055  export for other applications  TKSB2057Form  2501  sole-trader profit and loss

#include "DateTime.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class TDMForm;
class TKSB2000Form;
class TQVCalendar;

class TLedgerReportDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLedgerReportDialog)
public:
    // Which recurring controls the member shows.
    struct Parts {
        bool toestand = true, dates = true, datesTickable = false, documenten = true, resultaat = true;
        int blznr = -1; // preset of "Begin bij Blznr : "; -1 not shown
        const char *periodCaption = "Selecteer Periode";
    };
    TLedgerReportDialog(TDMForm *dm, QWidget *parent, const char *name, const QString &caption, const Parts &parts);

    // The dates sent: the date of a control, -1 for an unticked one.
    TDateTime SelVanDatum() const;
    TDateTime SelTotDatum() const;

    QFormLayout *Fields; // the member's own rows go here
    QLineEdit *EDtoestand = nullptr, *EDblznr = nullptr;
    QCheckBox *CHKvan = nullptr, *CHKtot = nullptr;
    TQVCalendar *DTvan = nullptr, *DTtot = nullptr;
    QPushButton *BTNperiode = nullptr, *BTNrapport, *BTNannuleren;
    QComboBox *CBdocumenten = nullptr, *CBresultaat = nullptr;

protected:
    QComboBox *AddCombo(const char *name, const QString &caption, const QStringList &entries, int preset);
    QCheckBox *AddCheck(const char *name, const QString &caption, bool ticked);
    QLineEdit *AddEdit(const char *name, const QString &caption, const QString &value);
    // "AAN", "VER", "FIN", "DIV", all ticked.
    void AddDocumentKinds();
    // Adds the recurring rows after the member's own; called at the end of its constructor.
    void Finish();

    TDMForm *m_dm; // not owned

private:
    void KiesPeriode();
    Parts m_parts;
};

class TKSB2050Form : public TLedgerReportDialog {
public:
    TKSB2050Form(TDMForm *dm, QWidget *parent);
    QComboBox *CBselectie;
    QCheckBox *CHKlijst;
};

class TKSB2056Form : public TLedgerReportDialog {
public:
    TKSB2056Form(TDMForm *dm, QWidget *parent);
};

class TKSB2051Form : public TLedgerReportDialog {
public:
    TKSB2051Form(TDMForm *dm, QWidget *parent);
    QComboBox *CBtaal, *CBlayout;
};

class TKSB2052Form : public TLedgerReportDialog {
public:
    TKSB2052Form(TDMForm *dm, QWidget *parent);
    QComboBox *CBselectie, *CBafpunt, *CBlayout, *CBsorted, *CBtaal;
    QCheckBox *CHKaan, *CHKver, *CHKfin, *CHKdiv, *CHKvo, *CHKopen, *CHKnieuwblad;
};

class TKSB2053Form : public TLedgerReportDialog {
public:
    TKSB2053Form(TDMForm *dm, QWidget *parent);
    // The trimmed unit chosen in list n (1-4); empty for the empty entry.
    QString GetHoev(int n) const;
    QComboBox *CBselectie, *CBsorted, *CBhoev[4];
    QCheckBox *CHKaan, *CHKver, *CHKfin, *CHKdiv, *CHKnieuwblad;
};

class TKSB2054Form : public TLedgerReportDialog {
public:
    TKSB2054Form(TDMForm *dm, QWidget *parent);
    QString SelectedPlanKode, SelectedPlanOms;
    QStringList SLplannen;
    QComboBox *CBselectie, *CBplan, *CBsorted, *CBlayout;
    QCheckBox *CHKaan, *CHKver, *CHKfin, *CHKdiv;
};

class TKSB2055Form : public TLedgerReportDialog {
public:
    TKSB2055Form(TDMForm *dm, QWidget *parent);
    QComboBox *CBtoepassing, *CBopname;
    QLineEdit *EDvanrekening, *EDtotrekening;
};

class TKSB2057Form : public TLedgerReportDialog {
public:
    TKSB2057Form(TDMForm *dm, QWidget *parent);
    QComboBox *CBhoofding;
    QLineEdit *EDmini, *EDmaxi, *EDsociale, *EDeenmalige, *EDgespreide;
};

// Opens the dialog of report `rnr` (2051-2055, 1201, 1202, 2501) for the ledger window and,
// on "Rapport Opmaken", queues its job. Exceptions while filling or queuing are shown with
// the member's error text.
void RunLedgerReport(TKSB2000Form &ledger, TDMForm *dm, int rnr);
