/*
 * Maintains the analytic distribution of one investment with a list window and a dialog for a
 * single line. Open stores the key of the investment and LoadList fetches its lines into CDSh.
 * Adding and changing pass through change, which runs TAFS1031Form and sends its choices, while
 * deleting sends the values of the current row; both then load the list again, so the grid follows
 * the server. These server methods are called through twoAttempts, which repeats a failed step
 * once. In the line dialog the chosen plan determines the accounts on offer, and Ok needs a code
 * for both.
 */
#include "AFS1030.h"
#include "NamedControls.h"
#include "AssetsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// A field that the table does not have gives an empty string, so callers need not test for it.
QString lineCell(const TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

// A missing field and a null value both count as 0.
double amount(const TFDMemTable &t)
{
    const auto *f = t.FindField(QStringLiteral("bedrag"));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// The kind of a line as the grid shows it.
QString kindText(const QString &kind, double bedrag)
{
    // P and B show the amount with two decimals, P followed by a percent sign. S leaves the amount
    // out, because it stands for what remains. Any other code, an empty one included, shows
    // question marks.
    if (kind == QLatin1String("P"))
        return ksb::rtl::FormatFloat(QStringLiteral("0.00"), bedrag) + u'%';
    if (kind == QLatin1String("B"))
        return QStringLiteral("Vast Bedrag : ") + ksb::rtl::FormatFloat(QStringLiteral("0.00"), bedrag);
    if (kind == QLatin1String("S"))
        return QStringLiteral("Resterend Saldo");
    return QStringLiteral("???");
}

QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip, const std::function<void()> &run)
{
    QPushButton *b = ksb::ui::plainButton(parent, name, QString(), run);
    b->setIcon(QIcon(QStringLiteral(":/assets/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    return b;
}

} // namespace

// ---- the list ----

TAFS1030Form::TAFS1030Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm), DSRh(&CDSh)
{
    setObjectName(QStringLiteral("AFS1030Form"));
    setWindowTitle(QStringLiteral("Analytische Verdeling"));
    // Not part of the server data: the text is worked out for each row from soortbedrag and
    // bedrag. The code is trimmed first, because kindText compares it exactly and a padded code
    // would fall through to the question marks.
    CDSh.AddCalcField(QStringLiteral("CFsoort"), FieldType::String, 30);
    CDSh.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFsoort")).SetAsString(kindText(lineCell(t, "soortbedrag").trimmed(), amount(t)));
    });
    auto *v = new QVBoxLayout(this);
    LBLinvoms = new QLabel(this);
    LBLinvoms->setObjectName(QStringLiteral("LBLinvoms"));
    QFont big = LBLinvoms->font();
    big.setBold(true);
    LBLinvoms->setFont(big);
    v->addWidget(LBLinvoms);
    GRIDh = ksb::assets::tableGrid(this, "GRIDh", &CDSh,
                                   {{QStringLiteral("h_oms"), QStringLiteral("Analytische Verdeling")},
                                    {QStringLiteral("arek"), QStringLiteral("A.Rek"), Qt::AlignCenter},
                                    {QStringLiteral("d_oms"), QStringLiteral("Omschrijving")},
                                    {QStringLiteral("CFsoort"), QStringLiteral("Soort boeking"), Qt::AlignCenter}});
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    GRIDh->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);
    auto *buttons = new QHBoxLayout;
    BTNtoevoegen = iconButton(this, "BTNtoevoegen", "add.svg", QStringLiteral("Toevoegen"), [this] { BTNtoevoegenClick(); });
    BTNwijzigen = iconButton(this, "BTNwijzigen", "edit.svg", QStringLiteral("Wijzigen"), [this] { BTNwijzigenClick(); });
    BTNverwijderen = iconButton(this, "BTNverwijderen", "delete.svg", QStringLiteral("Verwijderen"),
                                [this] { BTNverwijderenClick(); });
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);
    // The buttons depend on whether there is a current row and not on the contents of a cell, so
    // notices about a single field are passed over.
    connect(&DSRh, &ksb::memtable::TDataSource::dataChanged, this, [this](int field) {
        if (field == -1)
            DSRhDataChange();
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(760, UserSchaal), ksb::ui::scaled(420, UserSchaal));
    DSRhDataChange();
}

TAFS1030Form::~TAFS1030Form() = default;

// The key is stored first because LoadList sends it to the server. The result is true whatever the
// load met; LoadList shows its own errors.
bool TAFS1030Form::Open(int pBjnr, int pVolgnr, const QString &pInvOms)
{
    CurrBjnr = pBjnr;
    CurrVolgnr = pVolgnr;
    LBLinvoms->setText(pInvOms);
    LoadList(-1);
    return true;
}

// A missing connection, a refusal, an absent result and an exception all count as failure. The
// first one passes silently and only the second is shown, so the user does not see an error that
// the retry cured. Since step can run twice, it must not rely on anything left over from its first
// run.
bool TAFS1030Form::twoAttempts(const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> &step,
                               const QString &refused, const QString &raised)
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const bool last = attempt == 2;
        try {
            // Passing last ties the connection test to the retry, so an ordinary call does without
            // it.
            auto proxy = m_dm->GetKSBServerMethodsClient(last);
            if (!proxy) {
                if (last)
                    MsgError(1, {}, QStringLiteral("Gelieve Quarnel opnieuw op te starten"), this);
                continue;
            }
            const auto r = step(*proxy);
            if (r && r->IsSuccess)
                return true;
            if (last)
                MsgErrorEx(1, {}, refused, r.get(), this);
        } catch (const std::exception &e) {
            if (last)
                MsgError(1, {}, raised + QStringLiteral("\r\r") + ksb::session::failureText(e), this);
        }
    }
    return false;
}

// Replaces the contents of CDSh with the lines of the current investment. When nothing could be
// fetched the table stays closed, and DSRhDataChange then leaves all three buttons disabled.
void TAFS1030Form::LoadList(int pRecNo)
{
    // The data source is off while the table is closed and refilled, so the buttons do not follow
    // the states in between.
    DSRh.SetEnabled(false);
    CDSh.Close();
    twoAttempts(
        [this](TKSBServerMethodsClient &p) {
            std::unique_ptr<TResult> r;
            auto sets = p.A_AFSanl_Get(CurrBjnr, CurrVolgnr, r);
            // A successful answer without the AFSANL set is of no use here. It is turned into a
            // failure so that twoAttempts tries again and, the second time, reports it.
            if (r && r->IsSuccess && sets && sets->GetDataSet(QStringLiteral("AFSANL")))
                CDSh.AppendData(*sets->GetDataSet(QStringLiteral("AFSANL")));
            else if (r)
                r->IsSuccess = false;
            return r;
        },
        QStringLiteral("FOUT : ophalen Analytische verdeling niet mogelijk !"),
        QStringLiteral("FOUT : Kan detail Afschrijvingen niet openen"));
    DSRh.SetEnabled(true);
    ksb::assets::placeRow(GRIDh, CDSh, pRecNo);
    // Called outright, because changes made while the source was off may not have reached the
    // handler.
    DSRhDataChange();
}

// Everything is switched off first, so the early return for a closed table leaves no button
// enabled. Adding needs only a loaded list; changing and deleting also need a current row.
void TAFS1030Form::DSRhDataChange()
{
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        b->setEnabled(false);
    if (!CDSh.Active())
        return;
    BTNtoevoegen->setEnabled(true);
    const bool row = ksb::assets::onRow(CDSh);
    BTNwijzigen->setEnabled(row);
    BTNverwijderen->setEnabled(row);
}

void TAFS1030Form::change(const QString &action, const QString &refused)
{
    TAFS1031Form dialog(m_dm, this);
    if (action == QLatin1String("U"))
        dialog.StelIn(CDSh);
    const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
    activateWindow();
    raise();
    if (!ok)
        return;
    const QString plan = dialog.SelPlankode, arek = dialog.SelARek, kind = dialog.SelSoortBedrag;
    const double bedrag = dialog.SelBedrag;
    twoAttempts([&](TKSBServerMethodsClient &p) { return p.A_AFSanl_IUD(action, CurrBjnr, CurrVolgnr, plan, arek, kind, bedrag); },
                refused, refused);
    // Runs after a failed call too, so the grid shows what the server holds and not what was
    // attempted.
    LoadList(-1);
}

void TAFS1030Form::BTNtoevoegenClick()
{
    change(QStringLiteral("I"), QStringLiteral("FOUT : Toevoegen niet mogelijk !"));
}

void TAFS1030Form::BTNwijzigenClick()
{
    change(QStringLiteral("U"), QStringLiteral("FOUT : Wijzigen niet mogelijk !"));
}

void TAFS1030Form::BTNverwijderenClick()
{
    if (MsgQuestion(9, {5}, QString(), this) != 6)
        return;
    // The values are read once, before the call, so that both attempts name the same line.
    const QString plan = lineCell(CDSh, "plankode"), arek = lineCell(CDSh, "arek"), kind = lineCell(CDSh, "soortbedrag");
    const double bedrag = amount(CDSh);
    const QString failed = QStringLiteral("FOUT : Verwijderen niet mogelijk !");
    twoAttempts([&](TKSBServerMethodsClient &p) {
        return p.A_AFSanl_IUD(QStringLiteral("D"), CurrBjnr, CurrVolgnr, plan, arek, kind, bedrag);
    }, failed, failed);
    LoadList(-1);
}

void TAFS1030Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Fetches the lines again and goes to the first one, whichever row was current.
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure([this] { LoadList(-1); }, this);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// ---- the line dialog ----

TAFS1031Form::TAFS1031Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS1031Form"));
    setWindowTitle(QStringLiteral("Koppelen Investering aan Analytisch Plan/Rekening"));
    auto *v = new QVBoxLayout(this);
    PANELh = new QWidget(this);
    PANELh->setObjectName(QStringLiteral("PANELh"));
    auto *plan = new QFormLayout(PANELh);
    plan->setContentsMargins(0, 0, 0, 0);
    CBh = new QComboBox(PANELh);
    CBh->setObjectName(QStringLiteral("CBh"));
    CBd = new QComboBox(PANELh);
    CBd->setObjectName(QStringLiteral("CBd"));
    plan->addRow(QStringLiteral("Analytisch Plan"), CBh);
    plan->addRow(QStringLiteral("Analytische Rekening : "), CBd);
    v->addWidget(PANELh);
    auto *form = new QFormLayout;
    CBsoortbedrag = new QComboBox(this);
    CBsoortbedrag->setObjectName(QStringLiteral("CBsoortbedrag"));
    // The order is fixed: CBsoortbedragChange maps index 0, 1 and 2 to P, B and S, and StelIn maps
    // them back.
    CBsoortbedrag->addItems({QStringLiteral("Percentage"), QStringLiteral("Vast bedrag"), QStringLiteral("Saldo")});
    form->addRow(QStringLiteral("Soort Boeking : "), CBsoortbedrag);
    EDbedrag = new TTMSFNCEdit(this);
    EDbedrag->setObjectName(QStringLiteral("EDbedrag"));
    EDbedrag->SetEditType(etSignedFloat);
    EDbedrag->SetPrecision(2);
    EDbedrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Bedrag/Percentage : "), EDbedrag);
    v->addLayout(form);
    auto *buttons = new QHBoxLayout;
    BTNok = new QPushButton(QStringLiteral("Ok"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    v->addLayout(buttons);

    connect(CBh, &QComboBox::currentIndexChanged, this, [this] { CBhChange(); });
    connect(CBd, &QComboBox::currentIndexChanged, this, [this] { CBdChange(); });
    connect(CBsoortbedrag, &QComboBox::currentIndexChanged, this, [this] { CBsoortbedragChange(); });
    // No signal of EDbedrag is connected, so it is this check that brings the amount as typed into
    // SelBedrag before the dialog closes.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (CheckFields())
            accept();
    });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);

    // CBhChange reads accounts through the same aTBL that this loop walks, so it must not run
    // until the plans are in.
    m_filling = true;
    {
        const QSignalBlocker block(CBh);
        if (m_dm->Open_aTBL(QStringLiteral("ANLPLANH"), QStringLiteral("*"), QString(), QString(), -1, -1)) {
            for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
                // The combo and SLh grow in step; the index of a description is also the index of
                // its plan code.
                CBh->addItem(lineCell(m_dm->aTBL, "oms"));
                SLh << lineCell(m_dm->aTBL, "plankode");
            }
            m_dm->aTBL.Close();
        }
    }
    m_filling = false;
    {
        // A combo selects its first item by itself, and setting index 0 again would then emit
        // nothing. The signal is therefore blocked and CBhChange called by hand, so that it runs
        // exactly once.
        const QSignalBlocker block(CBh);
        CBh->setCurrentIndex(CBh->count() > 0 ? 0 : -1);
    }
    CBhChange();
    {
        const QSignalBlocker block(CBsoortbedrag);
        CBsoortbedrag->setCurrentIndex(0);
    }
    CBsoortbedragChange();
    EDbedrag->SetFloatValue(0);
    CheckFields();
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(520, UserSchaal), ksb::ui::scaled(200, UserSchaal));
}

TAFS1031Form::~TAFS1031Form() = default;

// Takes over the chosen plan and rebuilds the list of its accounts. Without a plan the index is
// -1, value returns an empty code, the query is skipped and the accounts stay empty, which
// disables Ok.
void TAFS1031Form::CBhChange()
{
    if (m_filling)
        return;
    SelPlankode = SLh.value(CBh->currentIndex());
    // Keeps CBdChange from looking up a code while CBd and SLd are out of step.
    m_filling = true;
    {
        const QSignalBlocker block(CBd);
        CBd->clear();
        SLd.clear();
        if (!SelPlankode.isEmpty() &&
            m_dm->Open_aTBL(QStringLiteral("ANLPLAND"), QStringLiteral("*"), QStringLiteral("plankode = ") + QuotedSQL(SelPlankode),
                            QString(), -1, -1)) {
            for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
                CBd->addItem(lineCell(m_dm->aTBL, "oms"));
                SLd << lineCell(m_dm->aTBL, "arek");
            }
            m_dm->aTBL.Close();
        }
        CBd->setCurrentIndex(CBd->count() > 0 ? 0 : -1);
    }
    m_filling = false;
    // The signals were blocked during the refill, so the newly selected account is taken over
    // here.
    CBdChange();
}

void TAFS1031Form::CBdChange()
{
    if (m_filling)
        return;
    SelARek = SLd.value(CBd->currentIndex());
    CheckFields();
}

// Translates the chosen kind into its code and sets up the amount field to match. S books what
// remains and takes no amount, so the field is zeroed and locked; going back to another kind
// unlocks it, still at 0. Index 0 and no selection both give P.
void TAFS1031Form::CBsoortbedragChange()
{
    switch (CBsoortbedrag->currentIndex()) {
    case 1:
        SelSoortBedrag = QStringLiteral("B");
        EDbedrag->setEnabled(true);
        break;
    case 2:
        SelSoortBedrag = QStringLiteral("S");
        EDbedrag->SetFloatValue(0);
        EDbedrag->setEnabled(false);
        break;
    default:
        SelSoortBedrag = QStringLiteral("P");
        EDbedrag->setEnabled(true);
        break;
    }
    CheckFields();
}

// Refreshes SelBedrag as well as testing the codes, so calling it is never just a query. Only the
// plan and the account are required; an amount of 0 passes.
bool TAFS1031Form::CheckFields()
{
    SelBedrag = EDbedrag->FloatValue();
    const bool ok = !SelPlankode.isEmpty() && !SelARek.isEmpty();
    BTNok->setEnabled(ok);
    return ok;
}

// The order matters here: the plan before the account, because SLd holds the accounts of the
// selected plan only, and the kind before the amount, because choosing S clears the field.
void TAFS1031Form::StelIn(const TFDMemTable &pCDS)
{
    const int plan = SLh.indexOf(lineCell(pCDS, "plankode"));
    if (plan >= 0)
        CBh->setCurrentIndex(plan); // reads the plan's accounts
    const int arek = SLd.indexOf(lineCell(pCDS, "arek"));
    if (arek >= 0)
        CBd->setCurrentIndex(arek);
    const QString kind = lineCell(pCDS, "soortbedrag").trimmed();
    CBsoortbedrag->setCurrentIndex(kind == QLatin1String("B") ? 1 : kind == QLatin1String("S") ? 2 : 0);
    // Called directly because setCurrentIndex emits nothing when the index stays the same, as with
    // a P line in a new dialog.
    CBsoortbedragChange();
    EDbedrag->SetFloatValue(amount(pCDS));
    // Locks both combos only after they have been set; the focus then goes to the first field that
    // can still be changed.
    PANELh->setEnabled(false);
    CBsoortbedrag->setFocus();
    // Needed after SetFloatValue, since SelBedrag still holds the amount from before it.
    CheckFields();
}

void TAFS1031Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
