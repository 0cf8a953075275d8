// The statement and entry window's journal-line frames shared with the purchase/sales
// window: quantities, analytic distribution and fiche 281.50 of a line, the change of
// account of a line of a definitively booked document (F2), and the accrual dialog. A
// frame takes the bottom page until it reports that it is done; then the window reads
// again what the frame may have changed and runs the document check.
#include "KSB0200.h"

#include "KSB0102.h"
#include "KSB0107.h"
#include "KSB0108.h"
#include "KSB0109.h"
#include "KSB3710.h"

#include "ReportFailure.h"
#include "TableModel.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

// Each frame is built once, hidden, and owned by this window. The four share one close handler,
// which tells them apart by the sender it receives and passes that to LijnFrameGesloten.
void TKSB0200Form::MaakLijnFrames()
{
    Frame_Hoev = new TKSB0102Frame(m_dm, this);
    Frame_F28150 = new TKSB0107Frame(m_dm, this);
    Frame_ANAL = new TKSB0108Frame(m_dm, this);
    Frame_ChangeBrs = new TKSB0109Frame(m_dm, this);
    for (TLineFrame *f : std::initializer_list<TLineFrame *>{Frame_Hoev, Frame_F28150, Frame_ANAL, Frame_ChangeBrs}) {
        f->hide();
        f->OnClose = [this](TLineFrame *sender) {
            ksb::session::runReportingFailure([this, sender] { LijnFrameGesloten(sender); }, this);
        };
    }
}

// The body and its buttons are disabled first, so the current line can't move while a frame works
// on it. FCurrLineFrame is set here because LijnFrameGesloten accepts a close from that frame
// alone.
void TKSB0200Form::ToonLijnFrame(TLineFrame *pFrame, const std::function<void()> &pStelIn, QWidget *pFocus)
{
    PANELmain_body->setEnabled(false);
    PANELmain_body_buttonsright->setEnabled(false);
    FCurrLineFrame = pFrame;
    pFrame->PlaceOn(TIframe, TCbottom);
    CurrViewLevel = TDocViewLevel::vlEditing;
    ZetKnoppen();
    // The openers below hand over a pStelIn that captures their locals by reference, so it must
    // run before Present returns and must not be kept for later.
    pFrame->Present(pStelIn, pFocus);
}

void TKSB0200Form::LijnFrameGesloten(TLineFrame *pFrame)
{
    // A close from a frame that isn't the current one changes nothing.
    if (pFrame != FCurrLineFrame)
        return;
    // The row number is taken before the reload, which can move the current record. Zero means
    // there was no open line table, and then no row is restored.
    const int at = CDSd2.Active() ? CDSd2.RecNo() : 0;
    SetCurrFrame(nullptr);
    // A changed account changes the line; the other frames keep the line as it is.
    if (pFrame == Frame_ChangeBrs) {
        // The old position is capped at the new line count: row 7 becomes row 6 when six lines
        // come back. RecNo counts from 1 and the model from 0, so record 6 is model row 5.
        HerlaadDocument(false, true, false, false, false, false);
        if (CDSd2.Active() && at > 0 && CDSd2.SetRecNo(std::min(at, CDSd2.RecordCount())))
            GRIDd2->setCurrentIndex(m_d2Model->index(CDSd2.RecNo() - 1, 4));
    }
    ControleerDocument();
    GRIDd2->setFocus();
}

namespace {

int lineInt(ksb::memtable::TFDMemTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name)).AsInteger();
}

QString lineText(ksb::memtable::TFDMemTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name)).AsString();
}

} // namespace

void TKSB0200Form::OpenHoeveelheden()
{
    // The button's enabled state doubles as the permission to open, so a call that doesn't come
    // from the button obeys the same rule. An open frame blocks a second one. The other openers
    // start with the same test.
    if (!BTNmain_hoev->isEnabled() || !HasCurrentLine() || FrameOpen())
        return;
    // The line's values are copied out before the frame is shown, so filling it doesn't depend on
    // the table's current record.
    const int lynnr = lineInt(CDSd2, "lynnr"), lynnr2 = lineInt(CDSd2, "lynnr2");
    const QString brs = lineText(CDSd2, "brs"), oms = lineText(CDSd2, "oms");
    ToonLijnFrame(
        Frame_Hoev,
        [&] { Frame_Hoev->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr, lynnr2, brs, oms); },
        Frame_Hoev->GRIDhoev);
}

void TKSB0200Form::OpenAnalytisch()
{
    if (!BTNmain_anal->isEnabled() || !HasCurrentLine() || FrameOpen())
        return;
    // Of CFcomm only the text up to the first line break is used: "Huur" followed by a second line
    // gives "Huur".
    const int lynnr = lineInt(CDSd2, "lynnr"), lynnr2 = lineInt(CDSd2, "lynnr2");
    // The account and description as the grid shows them.
    const QString brs = lineText(CDSd2, "brs").trimmed(), oms = lineText(CDSd2, "CFcomm").section(u'\n', 0, 0).trimmed();
    const double db = CDSd2.FieldByName(QStringLiteral("dbdoc")).AsFloat();
    const double cr = CDSd2.FieldByName(QStringLiteral("crdoc")).AsFloat();
    ToonLijnFrame(Frame_ANAL,
                  [&] {
                      Frame_ANAL->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr, lynnr2,
                                         CurrDocDec, CurrDOCh.FC, CurrDOCh.Munt, brs, oms, db, cr);
                  },
                  nullptr);
}

void TKSB0200Form::OpenFiche28150()
{
    if (!BTNmain_f28150->isEnabled() || !HasCurrentLine() || FrameOpen())
        return;
    const int lynnr = lineInt(CDSd2, "lynnr"), lynnr2 = lineInt(CDSd2, "lynnr2");
    const QString model = lineText(CDSd2, "f28150");
    // One signed amount, debit minus credit: debit 0 and credit 250 give -250.
    const double amount =
        CDSd2.FieldByName(QStringLiteral("dbdoc")).AsFloat() - CDSd2.FieldByName(QStringLiteral("crdoc")).AsFloat();
    ToonLijnFrame(Frame_F28150,
                  [&] {
                      Frame_F28150->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr, lynnr2,
                                           CurrDOCh.Munt, model, amount, CurrDocDec);
                  },
                  Frame_F28150->ED2060);
}

void TKSB0200Form::OpenWijzigRekening()
{
    if (!BTNmain_edit->isEnabled() || !HasCurrentLine() || FrameOpen())
        return;
    // This frame also gets volgnr2, and it is the one whose closing makes LijnFrameGesloten reload
    // the lines.
    const int lynnr = lineInt(CDSd2, "lynnr"), lynnr2 = lineInt(CDSd2, "lynnr2"), volgnr2 = lineInt(CDSd2, "volgnr2");
    const QString brs = lineText(CDSd2, "brs"), oms = lineText(CDSd2, "oms");
    ToonLijnFrame(Frame_ChangeBrs,
                  [&] {
                      Frame_ChangeBrs->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr,
                                              lynnr2, volgnr2, brs, oms);
                  },
                  Frame_ChangeBrs->EDnaarbrs);
}

void TKSB0200Form::PeriodiekeBoeking()
{
    if (!BTNmain_perjp->isEnabled() || !HasCurrentLine() || FrameOpen())
        return;
    // The accrual dialog doesn't pass through ToonLijnFrame, so FCurrLineFrame and the view level
    // stay as they were. It receives the line table itself and works from its current record, with
    // the document's date.
    OpenAccrualForLine(m_dm, this, CDSd2, CurrDOCh.BDatum);
    activateWindow();
}
