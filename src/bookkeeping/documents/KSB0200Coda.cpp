// The statement window's companion for statements made from a received statement file.
#include "KSB0200.h"
#include "KSB0210.h"
#include "TableModel.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

// Keeps the companion window in step with the open document. It closes for anything but a
// financial document of kind F with received statement rows; otherwise it is created once and
// loaded again on each call.
void TKSB0200Form::SyncCodaWindow()
{
    const bool fromFile = IsFinancieel() && CurrDOCh.SoortDoc == QLatin1String("F") && CDScoda.Active() &&
                          CDScoda.RecordCount() > 0;
    if (!fromFile) {
        if (KSB0210)
            KSB0210->close();
        return;
    }
    if (!KSB0210) {
        KSB0210 = new TKSB0210Form(m_dm, this);
        // The booking run added lines: read them with the check and put the cursor on the
        // first one, so that the line buttons follow it.
        KSB0210->DoRefreshParent = [this] {
            HerlaadDocument(false, true, true, true, true, true);
            if (CDSd2.Active() && CDSd2.RecordCount() > 0) {
                CDSd2.First();
                GRIDd2->setCurrentIndex(m_d2Model->index(0, 4));
            }
            ZetKnoppen();
        };
    }
    // The first row supplies the statement number. The paperid column may be absent from the set,
    // so it is looked up with FindField and an empty string stands in for it.
    CDScoda.First();
    auto *paper = CDScoda.FindField(QStringLiteral("paperid"));
    KSB0210->OpenCoda(CurrDOCh, CurrDocDec, CDScoda.FieldByName(QStringLiteral("codanr")).AsInteger(),
                      paper ? paper->AsString() : QString());
    if (!KSB0210->CurrIsShowing) {
        KSB0210->show();
        // Showing the companion can take the focus, so this window claims it back and typing goes
        // on here.
        activateWindow();
    }
}

// Shift with an arrow or letter works the companion without leaving this window. False hands the
// key back to the caller.
bool TKSB0200Form::CodaKey(QKeyEvent *event)
{
    if (!KSB0210 || !KSB0210->CurrIsShowing || CurrDOCh.SoortDoc != QLatin1String("F") ||
        !(event->modifiers() & Qt::ShiftModifier))
        return false;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        KSB0210->NextLijn(event->key() == Qt::Key_Left ? QStringLiteral("U") : QStringLiteral("D"));
        return true;
    }
    QPushButton *target = nullptr;
    switch (event->key()) {
    case Qt::Key_L: target = KSB0210->BTNanalyse; break;
    case Qt::Key_A: target = KSB0210->BTNaccept; break;
    case Qt::Key_W: target = KSB0210->BTNweigeren; break;
    case Qt::Key_M: target = KSB0210->BTNmanueel; break;
    case Qt::Key_B: target = KSB0210->BTNboeken; break;
    default: return false;
    }
    // A disabled button is not clicked, yet the key still counts as handled.
    if (target->isEnabled())
        target->click();
    return true;
}
