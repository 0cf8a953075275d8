/*
 * Edits the work date and the active period held in ClientVar. Controle compares the three date
 * fields with the book year and with each other, lists the errors and enables Ok when there are
 * none. The period chooser can fill the fields, and a separate button stores the typed period on
 * the server as the fixed one, kind 2. BTNokClick writes the fields to ClientVar, sends them to
 * the server and puts the old values back if the server refuses or the call throws.
 */
#include "DOS9034.h"

#include "DMForm.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Format.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QDateTime>

#include <cmath>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ksb::dossiersettings;

namespace {

QString shortDate(TDateTime d)
{
    return ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), d);
}

bool outside(TDateTime d, TDateTime first, TDateTime last)
{
    return std::floor(d) < std::floor(first) || std::floor(d) > std::floor(last);
}

} // namespace

TDOS9034Form::TDOS9034Form(TDMForm *dm, QWidget *owner)
    : TScaledDialog(owner, "DOS9034Form", QStringLiteral("Instellen Werkdatum / Actieve Periode"), 560, 250), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    auto *PANELh = named(new QWidget(PANELscale), "PANELh");
    auto *g = new QGridLayout(PANELh);
    EDaktpervan = named(new TQVCalendar(PANELh), "EDaktpervan");
    EDaktpertot = named(new TQVCalendar(PANELh), "EDaktpertot");
    EDwerkdatum = named(new TQVCalendar(PANELh), "EDwerkdatum");
    for (TQVCalendar *c : {EDaktpervan, EDaktpertot, EDwerkdatum})
        c->setFixedSize(110, 24);
    g->addWidget(new QLabel(QStringLiteral("Actieve Periode : "), PANELh), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Van : "), PANELh), 0, 1, Qt::AlignRight);
    g->addWidget(EDaktpervan, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Tot : "), PANELh), 0, 3, Qt::AlignRight);
    g->addWidget(EDaktpertot, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Werkdatum : "), PANELh), 1, 0);
    g->addWidget(EDwerkdatum, 1, 2);
    BTNselect = textButton(PANELh, "BTNselect", QStringLiteral("Selecteer Periode"), [this] { BTNselectClick(); });
    BTNsave = textButton(PANELh, "BTNsave", QStringLiteral("Deze periode opslaan\nals Actieve Periode"),
                         [this] { BTNsaveClick(); });
    for (QPushButton *b : {BTNselect, BTNsave}) {
        b->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
        b->setMinimumHeight(40);
    }
    g->addWidget(BTNselect, 0, 5);
    g->addWidget(BTNsave, 1, 5);
    g->setColumnStretch(6, 1);
    v->addWidget(PANELh);
    auto *PANELbtn = named(new QWidget(PANELscale), "PANELbtn");
    auto *b = new QHBoxLayout(PANELbtn);
    b->setContentsMargins(0, 0, 0, 0);
    MEMOerr = named(new QPlainTextEdit(PANELbtn), "MEMOerr");
    MEMOerr->setReadOnly(true);
    MEMOerr->setFocusPolicy(Qt::NoFocus);
    MEMOerr->setFrameShape(QFrame::NoFrame);
    MEMOerr->setStyleSheet(QStringLiteral("QPlainTextEdit { color: red; background: transparent; }"));
    b->addWidget(MEMOerr, 1);
    BTNok = textButton(PANELbtn, "BTNok", QStringLiteral("Ok"), [this] { BTNokClick(); });
    BTNcancel = textButton(PANELbtn, "BTNcancel", QStringLiteral("Annuleer"), [this] { done(2); });
    b->addWidget(BTNok, 0, Qt::AlignBottom);
    b->addWidget(BTNcancel, 0, Qt::AlignBottom);
    v->addWidget(PANELbtn, 1);

    BTNselect->setEnabled(true);
    // The dates are filled in before the signals are connected, so Controle runs once over the
    // complete set at the end of the constructor and not on half-filled fields.
    EDwerkdatum->SetDate(ClientVar::WerkDatum);
    EDaktpervan->SetDate(ClientVar::AktPerVanDatum);
    EDaktpertot->SetDate(ClientVar::AktPerTotDatum);
    ZetCaption();
    for (TQVCalendar *c : {EDaktpervan, EDaktpertot, EDwerkdatum})
        connect(c, &TQVCalendar::OnChange, this, [this] { Controle(); });
    for (TQVCalendar *c : {EDaktpervan, EDaktpertot})
        connect(c, &TQVCalendar::OnExit, this, [this] { Controle(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    Controle();
}

// Shows the kind of active period from ClientVar::SoortAktPer in the title. It has to be called
// again whenever that value changes, as BTNsaveClick does; a value other than 0, 1 or 2 gives the
// plain title.
void TDOS9034Form::ZetCaption()
{
    switch (ClientVar::SoortAktPer) {
    case 0: setWindowTitle(QStringLiteral("Instellen Werkdatum / Actieve Periode (Huidige maand)")); break;
    case 1: setWindowTitle(QStringLiteral("Instellen Werkdatum / Actieve Periode (Vorige maand)")); break;
    case 2: setWindowTitle(QStringLiteral("Instellen Werkdatum / Actieve Periode (Vaste begin- en einddatum)")); break;
    default: setWindowTitle(QStringLiteral("Instellen Werkdatum / Actieve Periode"));
    }
}

// Checks all rules without stopping at the first error, so the user sees every problem at once.
// The count returned is the number of lines shown.
int TDOS9034Form::Controle()
{
    using namespace ClientVar;
    QStringList errors;
    const QString year = QStringLiteral("(") + shortDate(BJVanDatum) + QStringLiteral(" - ") + shortDate(BJTotDatum)
                         + QStringLiteral(") !");
    const TDateTime werk = EDwerkdatum->Date(), van = EDaktpervan->Date(), tot = EDaktpertot->Date();
    if (outside(werk, BJVanDatum, BJTotDatum))
        errors << QStringLiteral("FOUT : Werkdatum valt buiten het boekjaar ") + year;
    // This test also catches a reversed period: with van on day 10 and tot on day 5, day 7 lies
    // before van, day 12 lies after tot and day 3 lies before van, so no work date can pass.
    if (outside(werk, van, tot))
        errors << QStringLiteral("FOUT : Werkdatum valt buiten de Actieve Periode !");
    if (outside(van, BJVanDatum, BJTotDatum))
        errors << QStringLiteral("FOUT : Begindatum actieve periode valt buiten het boekjaar ") + year;
    if (outside(tot, BJVanDatum, BJTotDatum))
        errors << QStringLiteral("FOUT : Einddatum actieve periode valt buiten het boekjaar !");
    MEMOerr->setPlainText(errors.join(QLatin1Char('\n')));
    BTNok->setEnabled(errors.isEmpty());
    return int(errors.size());
}

void TDOS9034Form::BTNselectClick()
{
    const auto periode = m_dm->KiesPeriode(this);
    // Without a chosen period the dates stay as they were and just the focus moves.
    if (periode) {
        EDaktpervan->SetDate(periode->VanDatum);
        EDaktpertot->SetDate(periode->TotDatum);
        // Proposes today as work date if it lies in the chosen period, otherwise the last day of
        // that period. For January chosen on 10 March this gives 31 January; chosen on 15 January
        // it gives 15 January.
        TDateTime werk = ksb::rtl::toDateTime(QDateTime::currentDateTime());
        if (outside(werk, periode->VanDatum, periode->TotDatum))
            werk = periode->TotDatum;
        EDwerkdatum->SetDate(werk);
        // Checks again now that period and work date belong together.
        Controle();
    }
    EDwerkdatum->setFocus();
}

void TDOS9034Form::BTNsaveClick()
{
    // The question is asked only when another kind would be replaced. If kind 2 is already set,
    // the period is stored at once; otherwise any answer but 6 cancels.
    if (ClientVar::SoortAktPer != 2 && MsgQuestion(5, {}, QString(), this) != 6)
        return;
    try {
        TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
        proxy.B_PAR_Werkdatum(2, EDwerkdatum->Date(), EDaktpervan->Date(), EDaktpertot->Date());
        // Set after the server call, so an exception leaves the kind and the title unchanged. The
        // session's own dates are not touched here; they change through BTNokClick.
        ClientVar::SoortAktPer = 2;
        ZetCaption();
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
}

void TDOS9034Form::BTNokClick()
{
    using namespace ClientVar;
    // Checks the fields afresh, so the dates about to be applied are the ones that were tested.
    if (Controle() > 0)
        return;
    // The session's dates as they were, for a refusal: the work date is then not changed.
    const TDateTime werk = WerkDatum, start = StartWerkDatum, van = AktPerVanDatum, tot = AktPerTotDatum;
    // Captures by reference, so it must be used within this method. Both ways of failing, a false
    // reply and an exception, go through it, which keeps the four session dates consistent with
    // each other.
    const auto restore = [&] {
        WerkDatum = werk;
        StartWerkDatum = start;
        AktPerVanDatum = van;
        AktPerTotDatum = tot;
    };
    WerkDatum = EDwerkdatum->Date();
    // The start work date follows the new work date, so it has to be part of what restore puts
    // back.
    StartWerkDatum = WerkDatum;
    AktPerVanDatum = EDaktpervan->Date();
    AktPerTotDatum = EDaktpertot->Date();
    try {
        TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
        // Passes the current kind on unchanged; choosing kind 2 is left to BTNsaveClick.
        if (!proxy.B_PAR_Werkdatum(SoortAktPer, WerkDatum, AktPerVanDatum, AktPerTotDatum)) {
            restore();
            MsgError(0, {}, QStringLiteral("FOUT : De Werkdatum werd NIET aangepast"), this);
        }
    } catch (const std::exception &e) {
        restore();
        MsgError(0, {}, QStringLiteral("FOUT : Aanpassen Werkdatum niet mogelijk\r\r") + ksb::session::failureText(e), this);
    }
    done(1);
}

void TDOS9034Form::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

void TDOS9034Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        done(2);
    else if (event->key() == Qt::Key_F12) {
        // F12 follows the state of the Ok button, so it does nothing while errors are listed;
        // Escape gives the same result 2 as the cancel button.
        if (BTNok->isEnabled())
            BTNokClick();
    } else
        TScaledDialog::keyReleaseEvent(event);
}
