#pragma once

// "Toevoegen Diverse Journaalpost": creates a new miscellaneous entry in a journal of the
// open fiscal year, empty or with the lines of a spreadsheet, or one entry per journal
// entry of a review package's text export. The server does all bookkeeping; the dialog
// gathers the header and lines, sends them and shows what comes back in its log. On OK (1)
// the public New* fields name the (last) created document; Cancel gives 2.

#include "DateTime.h"

#include <QDialog>
#include <QSet>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TDMForm;
class TJournaalpost;
class TQVCalendar;
class TTMSFNCEdit;

namespace ksb::documents {
struct CasewareEntry;
}

class TKSB0202Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0202Form)
public:
    // dm: the data module whose gate hands out the proxy (not owned).
    explicit TKSB0202Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB0202Form() override;

    // Presets the dialog for journal pDagb in currency pMunt, with the date pDatum kept
    // inside the fiscal year. pOms and pBrs are kept but not used.
    bool StelIn(const QString &pDagb, const QString &pOms, const QString &pBrs, const QString &pMunt, int pMuntDec,
                TDateTime pDatum);
    // The date checks, written to the log; the action button is enabled exactly when they pass.
    bool Controle();
    // The action button: create the empty entry, or import and create.
    void Boeken();

    // Choices of "Importeren : ".
    enum { kManueel = 0, kExcel = 1, kCaseware = 2 };

    TTMSFNCEdit *EDdoc;
    QLineEdit *EDrevisie;
    TQVCalendar *EDbdatum;
    TTMSFNCEdit *EDkoers;
    QPlainTextEdit *MEMOcomm;
    QComboBox *CBsoortimport;
    QStackedWidget *TCimport;
    QLineEdit *EDexcel_fname;
    QComboBox *CBexcel_brs, *CBexcel_db, *CBexcel_cr, *CBexcel_comm;
    QLineEdit *EDexcel_startrij;
    QLineEdit *EDcaseware_fname;
    QComboBox *CBcaseware_bdatum;
    QCheckBox *CHBcaseware_defboeken;
    QPlainTextEdit *MEMOerr;
    QPushButton *BTNboeken, *BTNannuleren, *BTNexcel_fname, *BTNcaseware_fname;

    QString CurrDagb, CurrBrs, CurrMunt, CurrMuntSymbool;
    int CurrMuntDec = 2;
    TDateTime CurrBDatum = 0;

    int NewBjnr = 0;
    int NewVolgnr = 0;
    QString NewSoortDoc;
    QString NewDagb;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void BuildLayout();
    void CBsoortimportChange();
    void LeesMuntKoers();
    void LeesLaatsteDocnr();
    bool LeesParameters();
    bool ControleRekening(const QString &pEntry, const QString &pBrs);
    bool VoegDocumentToe();
    bool ImporteerExcel();
    bool ControleCaseware();
    bool ImporteerCaseware();
    bool BoekCasewarePost(const ksb::documents::CasewareEntry &entry, int docnr);
    void Log(const QString &line);

    TDMForm *m_dm; // not owned
    QWidget *LYscale;
    std::unique_ptr<TJournaalpost> JP;
    QSet<QString> CDSar; // the accounts of the open fiscal year
    QSet<QString> SLcent; // accounts whose review-export lines are not booked
    // The entries of the review export this dialog already created, by position and
    // number, so pressing the button again after a partial import creates none twice.
    QSet<QString> m_createdEntries;
};
