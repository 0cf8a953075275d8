// The statement window's companion for statements made from a received statement file.
#include "KSB0200.h"
#include "KSB0210.h"

#include <QKeyEvent>
#include <QPushButton>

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
        KSB0210->DoRefreshParent = [this] { HerlaadDocument(false, true, true, true, true, true); };
    }
    CDScoda.First();
    KSB0210->OpenCoda(CurrDOCh, CurrDocDec, CDScoda.FieldByName(QStringLiteral("codanr")).AsInteger());
    if (!KSB0210->CurrIsShowing) {
        KSB0210->show();
        activateWindow();
    }
}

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
    if (target->isEnabled())
        target->click();
    return true;
}
