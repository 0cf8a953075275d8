#pragma once

// The target of a move of documents: an open fiscal year, a kind and a journal, which
// documents (the current one or the whole selection) and what becomes of their booking
// date. "Ok" is possible only with a year and a journal chosen that differ from where the
// documents are now. Closes with 1 (Ok) or 2 (Annuleren, Escape); the caller reads the
// choice.

#include "DateTime.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class TDMForm;
class TQVCalendar;

class TKSB0002Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0002Form)
public:
    // dm: the data module with the cached fiscal years and the table read (not owned).
    explicit TKSB0002Form(TDMForm *dm, QWidget *owner = nullptr);

    // pSoortCopy 0 moves scan documents, 1 selected documents; the documents are now in
    // fiscal year pBjnr, kind pSoortDoc, journal pDagb. Without pCanToOtherSoort the kind
    // stays theirs.
    void StelIn(int pSoortCopy, int pBjnr, const QString &pSoortDoc, const QString &pDagb, bool pCanToOtherSoort);

    int FromBjnr = 0;
    QString FromSoortDoc, FromDagb;
    int SelBjnr = 0;
    QString SelSoortDoc, SelDagb;
    QList<int> SLbjnr;
    QStringList SLdagb;

    QComboBox *CBsel;
    QComboBox *CBnaarbj;
    QComboBox *CBnaarsoortdoc;
    QComboBox *CBnaardagb;
    QComboBox *CBbdatum;
    TQVCalendar *EDbdatum;
    QPushButton *BTNok;
    QPushButton *BTNcancel;

protected:
    void reject() override;

private:
    void YearChosen();
    void JournalChosen();
    void KindChosen();
    void ReadJournals();
    void Check();

    TDMForm *m_dm; // not owned
};
