/*
 * Runs the year-end actions of the opened fiscal year, ClientVar::BJnr, against the server. Both
 * dialogs fill their combo through VulNieuweBoekjaren and keep the year numbers in SLbjnr, row for
 * row with the combo, so the target year SelBjnr is found by index and is -1 when there is none.
 * In the closing dialog CurrStap says which step is due and ZetStappen turns it into button
 * states, so the closing is reachable only after a passed check. The actions take a client from
 * the data module for the call, treat a missing one as an exception, and report in the memo or a
 * message box.
 */
#include "KSB1011.h"

#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace ksb::balance;

namespace {

TDateTime today()
{
    return ksb::rtl::dateToDateTime(QDate::currentDate());
}

QString yearCaption(const QString &head)
{
    return head + ClientVar::BJKode + QStringLiteral(" - (") + ClientVar::BJOms + QStringLiteral(")");
}

QPlainTextEdit *memo()
{
    auto *m = new QPlainTextEdit;
    m->setObjectName(QStringLiteral("MEMO"));
    m->setReadOnly(true);
    return m;
}

QComboBox *yearCombo()
{
    auto *c = new QComboBox;
    c->setObjectName(QStringLiteral("CBbjnr"));
    return c;
}

// The lines of a failed result: its external and internal message.
void addFailure(QPlainTextEdit *memo, const QString &head, const TResult *r)
{
    memo->appendPlainText(head);
    if (r) {
        memo->appendPlainText(r->ExtMss);
        memo->appendPlainText(r->IntMss);
    }
}

} // namespace

// One pass fills the combo and the lists in the same order, so index i means the same year in all
// of them. firstDays may be null for a caller that needs no dates. When the table does not open,
// everything stays empty and the combo has no selection.
void VulNieuweBoekjaren(TDMForm *dm, QComboBox *combo, QList<int> &numbers, QList<TDateTime> *firstDays)
{
    // Adding the first item to an empty combo selects it and would signal the change while the
    // lists are still being filled. The blocker lasts until the function returns, so the final
    // selection is silent too and the caller has to bring its own SelBjnr up to date.
    const QSignalBlocker quiet(combo);
    combo->clear();
    numbers.clear();
    if (firstDays)
        firstDays->clear();
    // With year 7 opened the condition reads nr>7 and afgesloten='N' AND soort>=500, ordered by
    // nr, so the nearest following open year comes first and becomes the default.
    if (dm->Open_aTBL(QStringLiteral("KSBBJ"), QStringLiteral("*"),
                      QStringLiteral("nr>") + QString::number(ClientVar::BJnr)
                          + QStringLiteral(" and afgesloten='N' AND soort>=500"),
                      QStringLiteral("nr"), -1, -1)) {
        auto &t = dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            numbers << t.FieldByName(QStringLiteral("nr")).AsInteger();
            if (firstDays)
                *firstDays << t.FieldByName(QStringLiteral("van")).AsDateTime();
            combo->addItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        }
        t.Close();
    }
    combo->setCurrentIndex(numbers.isEmpty() ? -1 : 0);
}

TKSB1011Form::TKSB1011Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB1011Form"));
    setWindowTitle(yearCaption(QStringLiteral("Afsluiten Boekjaar ")));
    CBbjnr = yearCombo();
    EDdatum = dateField("EDdatum");
    CHBoverbrengen = new QCheckBox(QStringLiteral("Overbrengen Eindbalans"));
    CHBoverbrengen->setObjectName(QStringLiteral("CHBoverbrengen"));
    CHBoverbrengen->setChecked(true);
    BTNstap1 = textButton("BTNstap1", QStringLiteral("Stap 1 : Voorafgaande Controle"));
    BTNstap2 = textButton("BTNstap2", QStringLiteral("Stap 2 : Afsluiten van het Boekjaar"));
    MEMO = memo();

    auto *main = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Nieuw Boekjaar : ")), 0, 0);
    grid->addWidget(CBbjnr, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Op Datum van: ")), 1, 0);
    grid->addWidget(EDdatum, 1, 1);
    grid->addWidget(CHBoverbrengen, 1, 2);
    grid->setColumnStretch(2, 1);
    main->addLayout(grid);
    auto *steps = new QHBoxLayout;
    steps->addWidget(BTNstap1);
    steps->addWidget(BTNstap2);
    steps->addStretch();
    main->addLayout(steps);
    main->addWidget(MEMO, 1);

    // The three inputs lead back to step 1, so a passed check cannot be used for a closing with
    // other settings.
    connect(CBbjnr, &QComboBox::currentIndexChanged, this, [this] { selectionChanged(); });
    connect(EDdatum, &TQVCalendar::OnChange, this, [this] { askCheckAgain(); });
    connect(CHBoverbrengen, &QCheckBox::toggled, this, [this] { askCheckAgain(); });
    // The wrapper also covers what a step does outside its own try block, such as the reading of
    // the parameters after a closing.
    connect(BTNstap1, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { StapControle(); }, this); });
    connect(BTNstap2, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { StapAfsluiten(); }, this); });
    sizeAndCentre(this, 591, 382);

    // Filling is silent, so selectionChanged is called by hand afterwards to set SelBjnr, the
    // proposed date and the buttons.
    VulNieuweBoekjaren(m_dm, CBbjnr, SLbjnr, &SLstartdatums);
    selectionChanged();
}

// A new target year brings its own first day as the transfer date. Without a target the date is
// today's and both steps stay off.
void TKSB1011Form::selectionChanged()
{
    CurrStap = 1;
    const int i = CBbjnr->currentIndex();
    // The combo gives -1 when nothing is selected, so the index is checked first. With SLbjnr
    // holding 8 and 9, row 1 gives year 9, and SLstartdatums[1] is its first day.
    SelBjnr = i >= 0 && i < SLbjnr.size() ? SLbjnr[i] : -1;
    {
        const QSignalBlocker quiet(EDdatum); // the proposed date is no change of the user's
        EDdatum->SetDate(SelBjnr == -1 ? today() : SLstartdatums[i]);
    }
    ZetStappen();
}

void TKSB1011Form::askCheckAgain()
{
    CurrStap = 1;
    ZetStappen();
}

// At most one of the two buttons is enabled. Anything that changes SelBjnr, CurrStap or m_closed
// has to call this afterwards, because the buttons are not updated elsewhere.
void TKSB1011Form::ZetStappen()
{
    if (SelBjnr == -1)
        CurrStap = 1;
    const bool any = SelBjnr != -1 && !m_closed;
    BTNstap1->setEnabled(any && CurrStap == 1);
    BTNstap2->setEnabled(any && CurrStap == 2);
}

// The step moves on to 2 only through `passed`, which stays false on a refusal, a missing answer
// or an exception. The user can then correct the books and run the check again.
void TKSB1011Form::StapControle()
{
    MEMO->clear();
    MEMO->appendPlainText(QStringLiteral("Bezig met uitvoeren Voorafgaande Controles..."));
    bool passed = false;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        const auto r = proxy->B_BJ_ControleAfsluiten(ClientVar::BJnr, CHBoverbrengen->isChecked(), SelBjnr);
        // A successful call is not yet a passed check: the two error counts must add up to zero.
        // With xErr 0 and xCrErr 2 the report is shown, but step 2 stays disabled.
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij Controleren"), r.get(), this);
        else
            passed = r->xErr + r->xCrErr == 0;
        // Replaces the progress line with the server's report, which is shown for a refused check
        // as well. Without an answer the memo is emptied.
        MEMO->setPlainText(r ? r->ExtMss : QString());
    } catch (const std::exception &e) {
        MsgError(0, {},
                 QStringLiteral("FOUT : Bij Controleren Boekjaar ") + QStringLiteral("\n\n")
                     + ksb::session::failureText(e),
                 this);
    }
    if (passed)
        CurrStap = 2;
    ZetStappen();
}

// Sends the same year and transfer choice that the check was given, plus the date. After a failure
// CurrStap is still 2, so the closing can be tried again without a new check, while success sets
// m_closed and disables both steps.
void TKSB1011Form::StapAfsluiten()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker"), this) != mrYes)
        return;
    MEMO->clear();
    MEMO->appendPlainText(QStringLiteral("Bezig met Afsluiten Boekjaar... "));
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        const auto r = proxy->B_BJ_Afsluiten(ClientVar::BJnr, CHBoverbrengen->isChecked(), SelBjnr, EDdatum->Date());
        if (r && r->IsSuccess) {
            // Closed: a second closing of the same year is never offered.
            m_closed = true;
            MEMO->appendPlainText(QStringLiteral("Boekjaar Succesvol Afgesloten !!"));
            if (r->xWarn > 0)
                MEMO->appendPlainText(QStringLiteral("Waarschuwing : ") + r->ExtMss);
        } else {
            addFailure(MEMO, QStringLiteral("FOUT : Bij Afsluiten Boekjaar "), r.get());
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
    ZetStappen();
    // The client's fiscal-year state shows whether the year is closed now.
    m_dm->LeesKSBPar(false, false, false, true, false);
    m_dm->OpenBoekjaar(ClientVar::BJnr);
}

TKSB1012Form::TKSB1012Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB1012Form"));
    setWindowTitle(yearCaption(QStringLiteral("Voorlopige Overdracht van Boekjaar ")));
    // The dialog deletes itself when it closes, so it must be created with new and not be used by
    // its creator after that.
    setAttribute(Qt::WA_DeleteOnClose);
    CBbjnr = yearCombo();
    EDvandatum = dateField("EDvandatum");
    BTNoverdracht = textButton("BTNoverdracht", QStringLiteral("Voorlopige Overdracht"));
    MEMO = memo();

    auto *main = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Nieuw Boekjaar : ")), 0, 0);
    grid->addWidget(CBbjnr, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Op datum van : ")), 1, 0);
    grid->addWidget(EDvandatum, 1, 1);
    grid->addWidget(BTNoverdracht, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(2, 1);
    main->addLayout(grid);
    main->addWidget(MEMO, 1);

    connect(CBbjnr, &QComboBox::currentIndexChanged, this, [this](int i) {
        SelBjnr = i >= 0 && i < SLbjnr.size() ? SLbjnr[i] : -1;
        ZetOverdrachtKnop();
    });
    connect(BTNoverdracht, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { BoekOverdracht(); }, this); });
    sizeAndCentre(this, 591, 219);

    VulNieuweBoekjaren(m_dm, CBbjnr, SLbjnr, nullptr);
    // The combo was filled with its signals blocked, so the handler above has not run and the
    // first year is taken over here.
    SelBjnr = SLbjnr.isEmpty() ? -1 : SLbjnr.first();
    EDvandatum->SetDate(today());
    ZetOverdrachtKnop();
}

void TKSB1012Form::ZetOverdrachtKnop()
{
    BTNoverdracht->setEnabled(SelBjnr != -1);
}

// Asks for confirmation and then sends the opened year, the target year and the date in one call.
// A refusal adds both server messages to the memo; an exception is shown in a message box and
// leaves the progress line standing.
void TKSB1012Form::BoekOverdracht()
{
    if (MsgQuestion(0, {5}, QString(), this) != mrYes)
        return;
    MEMO->clear();
    MEMO->appendPlainText(QStringLiteral("Bezig met boeken Balans als Voorlopige Overdracht ... "));
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        const auto r = proxy->B_BJ_TijdOverdracht(ClientVar::BJnr, SelBjnr, EDvandatum->Date());
        if (r && r->IsSuccess) {
            if (!r->ExtMss.isEmpty())
                MEMO->appendPlainText(r->ExtMss);
            MEMO->appendPlainText(QStringLiteral("Voorlopige Overdracht werd succesvol geboekt !!"));
        } else {
            addFailure(MEMO, QStringLiteral("FOUT : Bij boeken Voorlopige Overdracht ! "), r.get());
        }
    } catch (const std::exception &e) {
        MsgError(0, {},
                 QStringLiteral("FOUT : Bij boeken Voorlopige Overdracht ! ") + QStringLiteral("\n\n")
                     + ksb::session::failureText(e),
                 this);
    }
}
