#pragma once

// "Afsluiten Boekjaar": closes the opened fiscal year in two steps, the server's check
// and then the closing itself, which can carry the final balance over to a following
// fiscal year on a chosen date. The server's report is shown in the memo. Any change of
// target year, date or transfer asks for the check again; once the year is closed,
// neither step can be run again.
//
// TKSB1012Form, "Voorlopige Overdracht", books the opened year's balance provisionally
// into a following fiscal year before the closing.

#include "DateTime.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TDMForm;
class TQVCalendar;

// The open fiscal years of this system after the opened one, by number, into `combo`
// (their descriptions), `numbers` and `firstDays`; the first one selected when any.
void VulNieuweBoekjaren(TDMForm *dm, QComboBox *combo, QList<int> &numbers, QList<TDateTime> *firstDays);

class TKSB1011Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB1011Form)
public:
    explicit TKSB1011Form(TDMForm *dm, QWidget *parent = nullptr);

    void StapControle();
    void StapAfsluiten();

    QComboBox *CBbjnr;
    TQVCalendar *EDdatum;
    QCheckBox *CHBoverbrengen;
    QPushButton *BTNstap1, *BTNstap2;
    QPlainTextEdit *MEMO;

    QList<int> SLbjnr;
    QList<TDateTime> SLstartdatums;
    int SelBjnr = -1;
    int CurrStap = 1;

private:
    void selectionChanged();
    void askCheckAgain();
    void ZetStappen();

    TDMForm *m_dm; // not owned
    bool m_closed = false; // the year was closed here: no step runs again
};

class TKSB1012Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB1012Form)
public:
    explicit TKSB1012Form(TDMForm *dm, QWidget *parent = nullptr);

    void BoekOverdracht();

    QComboBox *CBbjnr;
    TQVCalendar *EDvandatum;
    QPushButton *BTNoverdracht;
    QPlainTextEdit *MEMO;

    QList<int> SLbjnr;
    int SelBjnr = -1;

private:
    void ZetOverdrachtKnop();

    TDMForm *m_dm; // not owned
};
