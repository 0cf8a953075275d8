#pragma once

// The print dialogs of the customer and supplier reports. The relations window shows one
// modally (through ksb::session::relationReportDialogs()); on "Rapport Opmaken" the
// dialog's Job() is a new job of its class filled from its controls, which the relations
// window completes with its selection and report name and submits. The dialogs submit
// nothing themselves; they only read the centralisation rows or periods they offer.
//
//   TKSB2200Form  1101  history                     TKSB2205Form  1105  turnover/VAT list
//   TKSB2201Form  1103  ageing balance              TKSB2206Form  1108  list of open invoices
//   TKSB2202Form  1102  open items                  TKSB2207Form  1104  turnover over several periods
//   TKSB2203Form  1107  open items extended         TKSB2208Form  1106  top list
//   TKSB2204Form  1100  balance
//
// Keys: Escape cancels, Enter moves on as Tab; F12 confirms in 2202, 2203, 2205-2208 (2207
// only while it may be confirmed).

#include "DateTime.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TAfdrukKLPars;
class TDMForm;
class TPeriode;
class TQVCalendar;
class TRPars;

// What the dialogs share: the state line, the result format, the page number, the
// buttons, and the optional selection kind, centralisation, document status,
// calculation date and minimum days.
class TRelationReportDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRelationReportDialog)
public:
    ~TRelationReportDialog() override;

    // A new job of the dialog's class filled from its controls (with RNr, RSoort,
    // RToestand, RType and RDatum).
    virtual std::unique_ptr<TRPars> Job() const = 0;

    QLineEdit *EDtoestand, *EDblznr = nullptr;
    QComboBox *CBrtype;
    QComboBox *CBsoortSel = nullptr, *CBcentK = nullptr, *CBcentL = nullptr, *CBstatus = nullptr;
    TQVCalendar *EDberdatum = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    QComboBox *CBmindagen = nullptr;
    QLineEdit *EDmindagen = nullptr;
    QLabel *LBLmindagen = nullptr;
    // The date range of the open-items lists and of the turnover and top lists.
    QCheckBox *CHBvandatum = nullptr;
    TQVCalendar *EDvandatum = nullptr, *EDtotdatum = nullptr;
    QLabel *LBLtotdatum = nullptr;
    QPushButton *BTNstart, *BTNcancel;
    QWidget *PANELscale;

    // The centralisation row behind each item of the two combo boxes; -1 "(Allemaal)".
    QList<int> SLcentK, SLcentL;
    int SelCentK = -1, SelCentL = -1;

protected:
    TRelationReportDialog(TDMForm *dm, QWidget *parent, const char *name, const QString &caption, bool f12);

    QComboBox *AddCombo(const char *name, const QString &caption, const QStringList &items, int preset = 0);
    QCheckBox *AddCheck(const char *name, const QString &caption, bool ticked);
    QLineEdit *AddEdit(const char *name, const QString &caption, const QString &value);
    TQVCalendar *AddDate(const char *name, const QString &caption, TDateTime value);
    // A date behind a check box on one row.
    TQVCalendar *AddTickedDate(QCheckBox *&tick, const char *tickName, const QString &caption, const char *name,
                               TDateTime value, bool ticked);
    QPushButton *AddButton(const char *name, const QString &caption);
    void AddSoortSel(int preset = 0);
    void AddCentralisation();
    void AddStatus(const char *name = "CBstatus");
    // The calculation date with caption; with the buttons "<- Vandaag" and "<- Werkdatum".
    void AddBerDatum(const QString &caption, bool buttons);
    // "Minimum #dagen vervallen : "; the number hidden unless chosen when `hideNumber`.
    void AddMinDagen(bool hideNumber);
    // The result formats; the extra item where the dialog offers HTML.
    void AddResultaat(const QString &extra = QString());
    // Adds the state line and page number, lays the dialog out.
    void Finish(bool blznr = true);
    // Fills the fields the shared controls give (as far as the dialog has them).
    void FillShared(TRPars &job, int rnr, int rsoort) const;
    void FillKL(TAfdrukKLPars &job, bool centralisation) const;
    // "Van ... : " (ticked to use it, preset the fiscal year's start) and "Tot ... : "
    // (preset the work date), named after the date kind chosen in `kind`.
    void AddDocDateRange(QComboBox *kind);
    TDateTime VanDocDatum() const;
    // -1 at "Geen minimum # dagen van toepassing", else the number.
    int MinDagen() const;
    // The period from the chooser into two dates; false when none was chosen.
    bool KiesPeriode(TQVCalendar *van, TQVCalendar *tot);

    // Whether F12 may confirm now.
    virtual bool CanConfirm() const { return true; }
    // Runs when the dialog is confirmed, before it closes.
    virtual void Confirming() {}
    void Confirm();

    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    TDMForm *m_dm; // not owned
    QFormLayout *Fields;

private:
    void FillCentralisation(QComboBox *combo, QList<int> &values, int first, int last);
    bool m_f12;
};

class TKSB2200Form : public TRelationReportDialog {
public:
    TKSB2200Form(TDMForm *dm, QWidget *parent);
    std::unique_ptr<TRPars> Job() const override;

    QCheckBox *CHBtotdatum = nullptr, *CHBdruksaldovorigeperiodes, *CHBnewpage;
    QCheckBox *CHBa, *CHBv, *CHBf, *CHBd;
    TQVCalendar *EDvan, *EDtot;
    QPushButton *BTNper;
    QComboBox *CBafp, *CBhtsorted, *CBlayout;
};

class TKSB2201Form : public TRelationReportDialog {
public:
    TKSB2201Form(TDMForm *dm, QWidget *parent);
    std::unique_ptr<TRPars> Job() const override;

    QComboBox *CBberwijze, *CBlayout;
};

class TKSB2202Form : public TRelationReportDialog {
public:
    TKSB2202Form(TDMForm *dm, QWidget *parent);
    std::unique_ptr<TRPars> Job() const override;

    QComboBox *CBberwijze, *CBhtsorted, *CBlayout;
    QCheckBox *CHBlimieten;

protected:
    // `extended`: the dialog of the extended list, with its own date kinds and the
    // document-date range.
    TKSB2202Form(TDMForm *dm, QWidget *parent, const char *name, const QString &caption, bool extended);
    template <typename Pars>
    void FillOpenItems(Pars &job) const;
};

// The open items extended: as TKSB2202Form, with the document-date range.
class TKSB2203Form : public TKSB2202Form {
public:
    TKSB2203Form(TDMForm *dm, QWidget *parent);
    std::unique_ptr<TRPars> Job() const override;
};

class TKSB2204Form : public TRelationReportDialog {
public:
    TKSB2204Form(TDMForm *dm, QWidget *parent);
    std::unique_ptr<TRPars> Job() const override;
};

class TKSB2205Form : public TRelationReportDialog {
public:
    TKSB2205Form(TDMForm *dm, QWidget *parent);
    std::unique_ptr<TRPars> Job() const override;

    QCheckBox *CHBvan = nullptr, *CHBtot = nullptr;
    QPushButton *BTNper;
    QComboBox *CBbtwpl, *CBminmax, *CBdetail;
    QLineEdit *EDbedrag;
    TDateTime SelVanDatum = -1, SelTotDatum = -1;

protected:
    void Confirming() override;
};

class TKSB2206Form : public TRelationReportDialog {
public:
    TKSB2206Form(TDMForm *dm, QWidget *parent);
    std::unique_ptr<TRPars> Job() const override;

    QComboBox *CBkl, *CBberwijze, *CBhtsorted, *CBlayout;
};

class TKSB2207Form : public TRelationReportDialog {
public:
    TKSB2207Form(TDMForm *dm, QWidget *parent);
    ~TKSB2207Form() override;
    std::unique_ptr<TRPars> Job() const override;

    // Appends a period entry (the list owns it).
    void AddPeriode(std::unique_ptr<TPeriode> periode);
    // The periods of fiscal year pBJ from "KSBperiodes".
    void AddPeriodesVanBoekjaar(int pBJ);
    // The twelve months of calendar year pJaar.
    void AddMaanden(int pJaar);
    // Empties the message, then checks the list: an empty list, or more than 12
    // entries for PDF ("Maximum 12 Periodes bij PDF !"), disable "Rapport Opmaken".
    void Controleer();

    QListWidget *LBperiodes;
    QLabel *LBLerrmss;
    QPushButton *BTNbj, *BTNvorigbj, *BTNkaljaar, *BTNkaljaarvorig, *BTNaddperiode, *BTNvantot, *BTNdelete, *BTNclear;
    std::vector<std::unique_ptr<TPeriode>> Periodes; // one per entry, in list order

protected:
    bool CanConfirm() const override;
};

class TKSB2208Form : public TRelationReportDialog {
public:
    TKSB2208Form(TDMForm *dm, QWidget *parent);
    std::unique_ptr<TRPars> Job() const override;

    QComboBox *CBkl, *CBdocstatus;
    QLineEdit *EDtop;
    QCheckBox *CHBvan = nullptr, *CHBtot = nullptr;
    QPushButton *BTNper;
    TDateTime SelVanDatum = -1, SelTotDatum = -1;

protected:
    void Confirming() override;
};

// "Top" as sent: the number taken to the nearest whole number, halves to the even one
// (12.5 gives 12, 13.5 gives 14); 0 for a text that is no number.
int TopAantal(const QString &text);

// Installs the nine dialogs in the session's slot for the relations window.
void InstallRelationReportDialogs(TDMForm *dm);
