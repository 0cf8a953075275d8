#pragma once

// "Document tegenboeken of kopiëren ": the target of a copy or a reversal of one document:
// the action, an open fiscal year and a journal of the document's kind, the new number and
// revision, booking date, comment and whether the linked files go along. A reversal
// proposes the source's number with revision "a" and its booking date; a copy the next
// number of the chosen journal in the chosen year and the work date. Ok is possible with
// a year and a journal chosen. Closes with 1 (Ok) or 2 (Annuleren, Escape); the caller
// reads the choice.

#include "DateTime.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TDMForm;
class TQVCalendar;

class TKSB0005Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0005Form)
public:
    // dm: the cached fiscal years, the table read and the gate (not owned).
    explicit TKSB0005Form(TDMForm *dm, QWidget *owner = nullptr);

    // Fills the dialog from the source document and proposes its reversal.
    void StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, const QString &pDoc, const QString &pComm,
                TDateTime pBdatum);
    // Asks the chosen journal's last number in the chosen year and proposes the next one.
    void ProposeNextDocNr();

    QList<int> SLbjnr;
    QStringList SLdagb;
    int FromBjnr = 0;
    QString FromDagb, CurrSoortDoc, CurrDoc;
    TDateTime CurrBDatum = 0;
    bool BezigMetOpstarten = false;
    int SelBjnr = 0;
    QString SelDagb, SelActie;

    QRadioButton *RBtegenboeken, *RBkopieren;
    QComboBox *CBnaarbj, *CBnaardagb;
    QLineEdit *EDdoc, *EDrevisie;
    TQVCalendar *EDbdatum;
    QPlainTextEdit *MEMOcomm;
    QCheckBox *CHBdf;
    QPushButton *BTNok, *BTNcancel;

protected:
    void reject() override;

private:
    void YearChosen();
    void JournalChosen();
    void ActionChosen();
    void FillTargetJournals();
    void CheckCopyTarget();

    TDMForm *m_dm; // not owned
};
