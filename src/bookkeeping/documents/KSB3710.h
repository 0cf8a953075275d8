#pragma once

// Adding an accrual booking: a periodic booking of kind 0 that spreads one amount over a
// number of later periods, from a journal line (its account fixed) or by hand. The
// planned bookings show while the dialog is filled in; the server stores the booking with
// its planning and the line it came from.
//
// Errors: a failed read of the groups or of the line's analytic rows is tried once more
// and then shown; the dialog stays usable. A refused insert is shown and the dialog stays
// open with the input.

#include "MemTable.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TDMForm;
class TPerJP;
class TQVCalendar;
class TResult;
class TKSBServerMethodsClient;

class TKSB3710Form : public QDialog {
    Q_OBJECT
public:
    explicit TKSB3710Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB3710Form() override;

    void StelInBoeking(int pSoort, int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                       int pLynnr2, int pVolgnr2, const QString &pBrs, const QString &pOms, const QString &pAnal,
                       double pBedrag, double pDatum);
    void StelInManueel(const QString &pGroep);
    void BerekenPlanning();
    void Controle();
    void ZoekRekening();
    void Toevoegen();
    void done(int r) override;

    int CurrSoort = 0, CurrVolgnr = -1, CurrXErr = 0;
    int Curr_b_Bjnr = -1, Curr_b_Volgnr = -1, Curr_b_Lynnr = -1, Curr_b_Lynnr2 = -1, Curr_b_Volgnr2 = -1;
    QString Curr_b_SoortDoc, Curr_b_Dagb, Curr_b_Anal;
    bool VanBrsOkay = false;
    QStringList SLtegenbrs, SLgroepen;
    std::unique_ptr<TPerJP> CurrPerJP;
    ksb::memtable::TFDMemTable CDSanal;

    QWidget *PANELvan = nullptr;
    QLineEdit *EDvanbrs = nullptr, *EDbedrag = nullptr, *EDoms = nullptr;
    QLabel *LBLvanbrsoms = nullptr, *LBLtotaal = nullptr;
    QComboBox *CBtegenbrs = nullptr, *CBsoortaantal = nullptr, *CBberekeningswijze = nullptr;
    TQVCalendar *EDbdatum = nullptr, *EDstartdatum = nullptr;
    QSpinBox *SBaantal = nullptr;
    QTableWidget *GRIDp = nullptr;
    QPlainTextEdit *MEMOctrl = nullptr;
    QPushButton *BTNok = nullptr, *BTNannuleren = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LeesGroepen();
    void VulPerJP();
    // A read tried twice: first on a proxy without a connection test, then with one; only
    // the second failure is reported (with `fault`).
    template <typename Read>
    bool TweePogingen(const QString &fault, Read read);

    TDMForm *m_dm;
};

// The accrual dialog for the current line of a document's booking lines (its key, account,
// description, analytic flag and base amount), modal to `owner`; `pDatum` is the
// document's booking date.
void OpenAccrualForLine(TDMForm *dm, QWidget *owner, ksb::memtable::TFDMemTable &lines, double pDatum);
