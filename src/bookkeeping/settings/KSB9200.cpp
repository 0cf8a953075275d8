/*
 * Collects what to copy from another dossier into a fiscal year of the open one and sends the
 * choices to the server as a single request. The constructor builds and connects the controls,
 * after which the fiscal years and account groups are read from tables the data module already
 * holds; dossiers appear only after a search. Combo boxes and the group list show texts, while
 * parallel id lists hold the matching numbers at the same positions, so both must be filled in
 * step. Each change of dossier or year decides again whether the start button is enabled. Starting
 * asks for confirmation, turns the controls into a TKSBCopyData and reports the outcome.
 */
#include "KSB9200.h"
#include "KSB9200b.h"
#include "SettingsWidgets.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Dossier.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;
using namespace ksb::settings;

namespace {

// An account of the selection as the server takes it: six digits, the typed ones
// preceded by zeros, so that the first and the last account can be told apart.
QString sixDigits(const QString &typed)
{
    // "1234" becomes "001234" and an empty field "000000". Longer text is not shortened, so the
    // fixed split after six positions relies on at most six characters being typed.
    return typed.trimmed().rightJustified(6, QLatin1Char('0'));
}

} // namespace

// The order matters: controls first, then connections, then ReadCaches. Filling the year combo
// already fires its change signal, and the handler behind it uses both combos and BTNstart, which
// must exist by then.
TKSB9200Form::TKSB9200Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9200Form"));
    setWindowTitle(QStringLiteral("Gegevens Overbrengen van Ander Boekhouddossier"));
    auto *v = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    EDzoek = textEdit(this, "EDzoek");
    BTNzoek = button(this, "BTNzoek", QStringLiteral("Zoek"));
    CBavdossiers = combo(this, "CBavdossiers", {});
    CBnaarbj = combo(this, "CBnaarbj", {});
    top->addWidget(new QLabel(QStringLiteral("Zoek Dossiers : ")), 0, 0);
    top->addWidget(EDzoek, 0, 1);
    top->addWidget(BTNzoek, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Kies Dossier : ")), 1, 0);
    top->addWidget(CBavdossiers, 1, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Naar Boekjaar : ")), 2, 0);
    top->addWidget(CBnaarbj, 2, 1, 1, 2);
    top->setColumnStretch(1, 1);
    v->addLayout(top);

    auto *middle = new QHBoxLayout;
    auto *general = group(this, "GBalgemeen", QStringLiteral("Algemene gegevens Boekhouding"));
    auto *g = new QVBoxLayout(general);
    // Each entry carries the address of a member pointer, so the assignment through box sets the
    // member itself although the tuple is copied.
    for (auto [box, name, text] :
         {std::tuple{&CHBbalstruct, "CHBbalstruct", "Balans Structuren"}, {&CHBalLayout, "CHBalLayout", "Balans Layouts"},
          {&CHBafs, "CHBafs", "Groepen en parameters van Investeringen en Afschrijvingen"},
          {&CHBperjp, "CHBperjp", "Groepen van Periodieke Boekingen"},
          {&CHBublpar, "CHBublpar", "Parameters voor importeren UBL documenten"},
          {&CHBsoda, "CHBsoda", "SODA Conversietabel"},
          {&CHBbw, "CHBbw", "Betalingswijzen (Aan- en Verkoopdocumenten)"}, {&CHBrap, "CHBrap", "Rappels"}}) {
        *box = check(general, name, QString::fromUtf8(text));
        g->addWidget(*box);
    }
    g->addStretch();

    auto *accounts = group(this, "GBrekeningen", QStringLiteral("Grootboekrekeningen"));
    auto *a = new QGridLayout(accounts);
    CHBareen = check(accounts, "CHBareen", QStringLiteral("Éen Rekening : "));
    EDarbrs = accountEdit(accounts, "EDarbrs");
    // The starting values are valid selections in themselves: account 000000 here, and below a
    // range from 000000 to 999999 that spans all six-digit numbers.
    EDarbrs->setText(QStringLiteral("000000"));
    CHBarvantot = check(accounts, "CHBarvantot", QStringLiteral("Van Rekening : "));
    EDvan = accountEdit(accounts, "EDvan");
    EDvan->setText(QStringLiteral("000000"));
    EDtot = accountEdit(accounts, "EDtot");
    EDtot->setText(QStringLiteral("999999"));
    CHBargroep = check(accounts, "CHBargroep", QStringLiteral("Groepen"));
    LBargroepen = named<QListWidget>(accounts, "LBargroepen");
    BTNimportarexcel = button(accounts, "BTNimportarexcel", QStringLiteral("Importeren Rekeningen vanuit Excel"));
    a->addWidget(CHBareen, 0, 0);
    a->addWidget(EDarbrs, 0, 1);
    a->addWidget(CHBarvantot, 1, 0);
    a->addWidget(EDvan, 1, 1);
    a->addWidget(new QLabel(QStringLiteral("Tot Rekening : ")), 2, 0, Qt::AlignRight);
    a->addWidget(EDtot, 2, 1);
    a->addWidget(CHBargroep, 3, 0, 1, 2);
    a->addWidget(LBargroepen, 4, 0, 1, 2);
    a->addWidget(BTNimportarexcel, 5, 0, 1, 2);

    auto *perYear = group(this, "GBboekjaar", QStringLiteral("Gegevens per Boekjaar"));
    auto *y = new QVBoxLayout(perYear);
    for (auto [box, name, text] :
         {std::tuple{&CHBdagb, "CHBdagb", "Dagboeken"}, {&CHBbvrst, "CHBbvrst", "Journaalposten Aan en Verkoop"},
          {&CHBbvrstK, "CHBbvrstK", "Specifieke Boekingsvoorstellen Klanten"},
          {&CHBbvrstL, "CHBbvrstL", "Specifieke Boekingsvoorstellen Leveranciers"},
          {&CHBjd, "CHBjd", "Journaalposten Diverse Dagboeken"}, {&CHBbtwt, "CHBbtwt", "BTW-Tarieven"},
          {&CHBbtwc, "CHBbtwc", "BTW-Codes"}, {&CHBhoev, "CHBhoev", "Hoeveelheden"},
          {&CHBpm1, "CHBpm1", "Diverse Parameters"}}) {
        *box = check(perYear, name, QString::fromUtf8(text));
        y->addWidget(*box);
    }
    y->addStretch();
    middle->addWidget(general);
    middle->addWidget(accounts);
    middle->addWidget(perYear);
    v->addLayout(middle, 1);

    CHBdeletefirst = check(this, "CHBdeletefirst",
                           QStringLiteral("Aanwezige Gegevens verwijderen alvorens het importeren te starten"));
    BTNstart = button(this, "BTNstart", QStringLiteral("Importeren Beginnen"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CHBdeletefirst);
    bottom->addStretch();
    bottom->addWidget(BTNstart);
    v->addLayout(bottom);

    const auto reporting = ksb::session::reportingFor(this);
    connect(BTNzoek, &QPushButton::clicked, this, reporting([this] {
                // The pattern is written back into the field first, because LeesDossiers reads its
                // search text from there.
                EDzoek->setText(MakeSearchPattern(EDzoek->text(), false));
                LeesDossiers();
            }));
    connect(CBavdossiers, &QComboBox::currentIndexChanged, this, [this] { CBavdossiersChange(); });
    // The year shares the dossier's handler, since the start button depends on both selections.
    connect(CBnaarbj, &QComboBox::currentIndexChanged, this, [this] { CBavdossiersChange(); });
    // One account chosen, or its box changed while a range is chosen: what is present
    // stays, only that selection is copied.
    connect(CHBareen, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            CHBdeletefirst->setChecked(false);
    });
    // Reacts to toggled, so ticking and unticking both count, also when done from code; the
    // handler above reacts only to clicks by the user.
    connect(CHBareen, &QCheckBox::toggled, this, [this] {
        if (CHBarvantot->isChecked())
            CHBdeletefirst->setChecked(false);
    });
    connect(BTNimportarexcel, &QPushButton::clicked, this, reporting([this] { ImportAccountsExcel(); }));
    connect(BTNstart, &QPushButton::clicked, this, reporting([this] { Start(); }));

    ReadCaches();
    // Below ulAdmin the user cannot change the SODA table and periodic booking boxes. The level is
    // read once, when the window is built.
    const bool administrator = KSBLevel >= ulAdmin;
    CHBsoda->setEnabled(administrator);
    CHBperjp->setEnabled(administrator);
    BTNimportarexcel->setEnabled(BJnr != -1);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(1000, UserSchaal), ksb::ui::scaled(520, UserSchaal));
    // Sets the first state of the button explicitly: with no fiscal years to list, no change
    // signal has fired. No dossier has been searched yet, so the button starts disabled.
    CheckOKButton();
}

TKSB9200Form::~TKSB9200Form() = default;

// A missing data module or an inactive table leaves the matching list empty without a message. An
// exception is shown, and the window stays usable with what was read up to then.
void TKSB9200Form::ReadCaches()
{
    try {
        if (m_dm && m_dm->CDSbj.Active()) {
            auto &bj = m_dm->CDSbj;
            // The table belongs to the data module, so its current record is remembered and put
            // back after the loop.
            const int at = bj.RecNo();
            for (bj.First(); !bj.Eof(); bj.Next()) {
                // Skipped years reach neither SLbjnr nor the combo, which keeps their positions
                // equal.
                if (bj.FieldByName(QStringLiteral("soort")).AsInteger() < 500)
                    continue;
                SLbjnr << bj.FieldByName(QStringLiteral("nr")).AsInteger();
                CBnaarbj->addItem(bj.FieldByName(QStringLiteral("oms")).AsString());
            }
            bj.SetRecNo(at);
        }
        if (m_dm && m_dm->CDSargroepen.Active()) {
            auto &groups = m_dm->CDSargroepen;
            // With a filter left on, groups outside it would be missing from the list.
            groups.SetFiltered(false);
            for (groups.First(); !groups.Eof(); groups.Next()) {
                const int id = groups.FieldByName(QStringLiteral("groepid")).AsInteger();
                // FillCopyData finds the id by row number, so LBargroepen must keep this order and
                // not be sorted.
                SLargroepen << id;
                auto *item = new QListWidgetItem(
                    QStringLiteral("%1 - %2")
                        .arg(QString::number(id),
                             groups.FieldByName(QStringLiteral("oms")).AsString().trimmed()),
                    LBargroepen);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // An item shows a check box only once it has a check state; the flag alone is not
                // enough.
                item->setCheckState(Qt::Unchecked);
            }
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij inlezen parameters\r\r") + QString::fromUtf8(e.what()), this);
    }
    // Proposes the last year listed: with three years, index 2. An empty combo gets -1, which
    // CheckOKButton refuses.
    CBnaarbj->setCurrentIndex(CBnaarbj->count() - 1);
}

// Refills the combo and SLavdossiers together from the search text. Returns false after showing
// the error; an empty result still counts as success.
bool TKSB9200Form::LeesDossiers()
{
    try {
        FillOtherDossiers(m_dm, EDzoek->text(), CBavdossiers, SLavdossiers);
        // An empty result offers nothing to select, so the button is then updated directly.
        if (CBavdossiers->count() > 0)
            CBavdossiers->setCurrentIndex(0);
        else
            CheckOKButton();
        return true;
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
        return false;
    }
}

bool TKSB9200Form::CheckOKButton()
{
    const bool ok = CBavdossiers->currentIndex() >= 0 && CBnaarbj->currentIndex() >= 0;
    BTNstart->setEnabled(ok);
    return ok;
}

// CheckOKButton may enable the button first; it is then disabled again when the chosen dossier is
// the open one, which cannot be its own source. A true result also guarantees that the index is
// not negative, and the size test covers a combo holding more items than SLavdossiers.
void TKSB9200Form::CBavdossiersChange()
{
    const int i = CBavdossiers->currentIndex();
    if (CheckOKButton() && i < SLavdossiers.size() && SLavdossiers[i] == DossierID)
        BTNstart->setEnabled(false);
}

// Only reads the controls and validates nothing: without a selection the dossier or year becomes
// -1. Bj_BrsGroepen must already point to a list, so Start calls Initialiseren beforehand.
void TKSB9200Form::FillCopyData(TKSBCopyData &data) const
{
    const int dossier = CBavdossiers->currentIndex(), year = CBnaarbj->currentIndex();
    data.VanDossier = dossier >= 0 && dossier < SLavdossiers.size() ? SLavdossiers[dossier] : -1;
    data.NaarBjnr = year >= 0 && year < SLbjnr.size() ? SLbjnr[year] : -1;
    data.Ksb_BalStructuren = CHBbalstruct->isChecked();
    data.Ksb_BalLayouts = CHBalLayout->isChecked();
    data.Ksb_Afs = CHBafs->isChecked();
    data.Ksb_PerJP = CHBperjp->isChecked();
    data.Ksb_UblPar = CHBublpar->isChecked();
    data.Ksb_Soda = CHBsoda->isChecked();
    data.Ksb_Bw = CHBbw->isChecked();
    data.Ksb_Rap = CHBrap->isChecked();
    data.Bj_BrsVanTot.clear();
    data.Bj_BrsGroepen->Clear();
    // The range wins when both boxes are ticked. From 1000 to 1999 gives "001000001999"; the
    // single account 4000 gives "004000004000", a range whose ends are equal. With neither ticked
    // the text stays empty.
    if (CHBarvantot->isChecked())
        data.Bj_BrsVanTot = sixDigits(EDvan->text()) + sixDigits(EDtot->text());
    else if (CHBareen->isChecked())
        data.Bj_BrsVanTot = sixDigits(EDarbrs->text()).repeated(2);
    // Groups are sent in addition to a range or single account. Ticks in the list count only while
    // CHBargroep is ticked.
    if (CHBargroep->isChecked())
        for (int i = 0; i < LBargroepen->count() && i < SLargroepen.size(); ++i)
            if (LBargroepen->item(i)->checkState() == Qt::Checked)
                data.Bj_BrsGroepen->Add(SLargroepen[i]);
    data.Bj_Dagb = CHBdagb->isChecked();
    data.Bj_bvrst = CHBbvrst->isChecked();
    data.Bj_bvrstK = CHBbvrstK->isChecked();
    data.Bj_BvrstL = CHBbvrstL->isChecked();
    data.Bj_Jd = CHBjd->isChecked();
    data.Bj_Btwt = CHBbtwt->isChecked();
    data.Bj_Btwc = CHBbtwc->isChecked();
    data.Bj_Hoev = CHBhoev->isChecked();
    data.Bj_Pm1 = CHBpm1->isChecked();
    data.DeleteFirst = CHBdeletefirst->isChecked();
}

// The inner block destroys the import dialog before this window is brought back to the front.
void TKSB9200Form::ImportAccountsExcel()
{
    {
        TKSB9200bForm dialog(m_dm, this);
        ksb::ui::Presenter::instance().exec(&dialog);
    }
    activateWindow();
    raise();
}

void TKSB9200Form::Start()
{
    // Any answer other than 6 returns before anything is built or sent.
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker dat u gegevens wenst te importeren ?"), this) != 6)
        return;
    TKSBCopyData data;
    data.Initialiseren();
    FillCopyData(data);
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    auto result = proxy->B_BJ_CopyData(&data);
    // No result at all is treated as a failure too, shown without a server text. The choices
    // remain as they were, so the user can adjust them and start again.
    if (!result || !result->IsSuccess) {
        MsgError(0, {},
                 QStringLiteral("FOUT : Bij Importeren van Gegevens van Ander Dossier\r\r")
                     + (result ? result->IntMss : QString()),
                 this);
        return;
    }
    MsgSuccess(0, {}, QStringLiteral("Importeren Gegevens succesvol"), this);
}

void TKSB9200Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else if (event->key() == Qt::Key_F3)
        EDzoek->setFocus();
    else
        QWidget::keyReleaseEvent(event);
}
