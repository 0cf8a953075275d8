/*
 * Shows two lists of listing lines that need repair and offers Ok once both are empty. CDSdups is
 * a copy of the duplicates the server reports, read afresh by SelectDups after a change or merge.
 * CDSverkeerd is built locally, row by row, through AddVerkeerd, and WijzigVerkeerd updates or
 * drops a row itself once the server has accepted the change. OpstartParams must come first,
 * because Jaar and KL go into each server call. StelOkKnopIn and actionRule derive the button
 * states from the two tables.
 */
#include "KSB3230.h"
#include "DialogParts.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TableModel.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include "Exceptions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;

namespace {

// The program's own exceptions carry their text as message(), taken as it is; what() of other
// exceptions is read as UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const ksb::rtl::Exception *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

QTableView *grid(const char *name, ksb::memtable::TableModel *model)
{
    auto *g = ksb::declarations::RowGrid(name, model);
    // With this policy Qt shows the grid's own actions as its context menu, so adding an action in
    // menuItem is enough to make it a menu item. The stretched column 1 below is the name in both
    // models, so the name has to stay second there.
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    StyleGrid(g);
    // The name takes the width the other columns leave, so it reads whole.
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return g;
}

} // namespace

TKSB3230Form::TKSB3230Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3230Form"));
    setWindowTitle(QStringLiteral("Controle BTW-Listing"));
    const QString amounts = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    m_dupsModel = new ksb::memtable::TableModel(&CDSdups,
                                                {{QStringLiteral("KLNR"), QStringLiteral("Nr"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                                 {QStringLiteral("NAAM"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                                 {QStringLiteral("BTWNR"), QStringLiteral("BTW Nr"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                                 {QStringLiteral("OMZET"), QStringLiteral("Omzet"), right, amounts},
                                                 {QStringLiteral("BTW"), QStringLiteral("BTW"), right, amounts}},
                                                this);
    // CDSdups takes its rows from the server, but this table is filled by hand, so its fields are
    // defined before Open. The index uses the same three fields that AddVerkeerd tests for an
    // existing row.
    CDSverkeerd.AddField(QStringLiteral("jaar"), FieldType::Integer);
    CDSverkeerd.AddField(QStringLiteral("klnr"), FieldType::String, 10);
    CDSverkeerd.AddField(QStringLiteral("btwnr"), FieldType::String, 15);
    CDSverkeerd.AddField(QStringLiteral("naam"), FieldType::String, 40);
    CDSverkeerd.AddField(QStringLiteral("omzet"), FieldType::Float);
    CDSverkeerd.AddField(QStringLiteral("btw"), FieldType::Float);
    CDSverkeerd.AddField(QStringLiteral("manmod"), FieldType::String, 1);
    CDSverkeerd.Open();
    CDSverkeerd.SetIndexFieldNames(QStringLiteral("jaar;klnr;btwnr"));
    m_verkeerdModel = new ksb::memtable::TableModel(&CDSverkeerd,
                                                    {{QStringLiteral("klnr"), QStringLiteral("Nr"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                                     {QStringLiteral("naam"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                                     {QStringLiteral("btwnr"), QStringLiteral("BTW nr"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                                     {QStringLiteral("omzet"), QStringLiteral("Omzet"), right, amounts},
                                                     {QStringLiteral("btw"), QStringLiteral("BTW"), right, amounts}},
                                                    this);
    GRIDdups = grid("GRIDdups", m_dupsModel);
    GRIDverkeerd = grid("GRIDverkeerd", m_verkeerdModel);
    // Only the upper grid is given actionRule, because the state of its buttons depends on the
    // current row; BTNwijzigVerkeerd depends only on whether its table has rows.
    ksb::declarations::FollowRow(GRIDdups, CDSdups, GRIDdups, [this] { actionRule(); });
    ksb::declarations::FollowRow(GRIDverkeerd, CDSverkeerd, GRIDverkeerd);

    const auto reporting = ksb::session::reportingFor(this);
    BTNwijzigDubbele = new QPushButton(QStringLiteral("Wijzigen"));
    BTNwijzigDubbele->setObjectName(QStringLiteral("BTNwijzigDubbele"));
    BTNsamenvoegen = new QPushButton(QStringLiteral("Dubbele BTWnr's samenvoegen"));
    BTNsamenvoegen->setObjectName(QStringLiteral("BTNsamenvoegen"));
    BTNwijzigVerkeerd = new QPushButton(QStringLiteral("Wijzigen"));
    BTNwijzigVerkeerd->setObjectName(QStringLiteral("BTNwijzigVerkeerd"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"));
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    BTNok = new QPushButton(QStringLiteral("Ok"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    // Stays closed until SelectDups or AddVerkeerd has run StelOkKnopIn.
    BTNok->setEnabled(false);
    connect(BTNwijzigDubbele, &QPushButton::clicked, this, reporting([this] { WijzigDubbele(); }));
    connect(BTNsamenvoegen, &QPushButton::clicked, this, reporting([this] { VoegDubbeleSamen(); }));
    connect(BTNwijzigVerkeerd, &QPushButton::clicked, this, reporting([this] { WijzigVerkeerd(); }));
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (BTNok->isEnabled())
            done(1);
    });
    // The action is captured by value because the connection outlives the constructor. The grid
    // owns the QAction and, through addAction, lists it in actions(), where actionRule finds the
    // items of GRIDdups again.
    const auto menuItem = [this](QTableView *g, const QString &text, std::function<void()> action) {
        auto *a = new QAction(text, g);
        connect(a, &QAction::triggered, this, [this, action] { ksb::session::runReportingFailure(action, this); });
        g->addAction(a);
        return a;
    };
    menuItem(GRIDdups, QStringLiteral("Dubbele BTWnr's samenvoegen"), [this] { VoegDubbeleSamen(); });
    // The part after the tab is only displayed, in the menu's shortcut column; the key itself is
    // handled in keyPressEvent.
    menuItem(GRIDdups, QStringLiteral("Wijzigen\tF2"), [this] { WijzigDubbele(); });
    menuItem(GRIDverkeerd, QStringLiteral("Wijzigen\tF2"), [this] { WijzigVerkeerd(); });

    auto *upperBar = new QHBoxLayout;
    upperBar->addWidget(new QLabel(QStringLiteral("Dubbele BTW-Nr's")));
    upperBar->addStretch();
    upperBar->addWidget(BTNwijzigDubbele);
    upperBar->addWidget(BTNsamenvoegen);
    auto *lowerBar = new QHBoxLayout;
    lowerBar->addWidget(new QLabel(QStringLiteral("Ontbrekende BTW-Nr's")));
    lowerBar->addStretch();
    lowerBar->addWidget(BTNwijzigVerkeerd);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BTNannuleren);
    bottom->addWidget(BTNok);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(upperBar);
    outer->addWidget(GRIDdups, 1);
    outer->addLayout(lowerBar);
    outer->addWidget(GRIDverkeerd, 1);
    outer->addLayout(bottom);
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(640, scale), ksb::ui::scaled(480, scale));
    actionRule();
}

// Must run before SelectDups and AddVerkeerd, which both begin with ControleerParams. Result 0
// wipes the code of an earlier run; the two tables are left as they are.
void TKSB3230Form::OpstartParams(int pJaar, const QString &pKL)
{
    Jaar = pJaar;
    KL = pKL;
    setResult(0);
}

// Refuses a year of 0 or an empty KL. The exception ends differently per caller: SelectDups
// catches it, shows it and returns -1, while AddVerkeerd calls this outside its try, so there it
// reaches the code that called AddVerkeerd.
void TKSB3230Form::ControleerParams() const
{
    if (Jaar == 0 || KL.isEmpty())
        throw ksb::rtl::Exception(QStringLiteral("Jaar en/of KL niet ingesteld"));
}

// Returns the number of duplicate rows, 0 when there are none and -1 when they could not be read:
// parameters not set, no proxy, a failed call or an exception. A missing proxy gives -1 without a
// message.
int TKSB3230Form::SelectDups()
{
    int count = -1;
    try {
        ControleerParams();
        CDSdups.Close();
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            std::unique_ptr<TResult> result;
            auto sets = proxy->B_BTWLD_SelectDups(Jaar, KL, result);
            ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("BTWLD")) : nullptr;
            if (result && result->IsSuccess && rows) {
                CDSdups.AppendData(*rows);
                CDSdups.First();
                count = CDSdups.RecordCount();
            } else {
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Dubbele Selecteren"), result.get(), this);
            }
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, errorText(e), this);
        count = -1;
    }
    // Run after a failure too, since CDSdups may then have been closed without being filled again.
    StelOkKnopIn();
    actionRule();
    return count;
}

// Adds a row to the local table without calling the server. Jaar, pKLNR and pBTWNR together form
// the key: relation 12 may appear with two different numbers, but the same pair a second time is
// refused with a message and the first row stays.
void TKSB3230Form::AddVerkeerd(const QString &pKLNR, const QString &pBTWNR, const QString &pNaam, double pOmzet,
                               double pBTW, const QString &pManmod)
{
    ControleerParams();
    try {
        // The key "jaar;klnr;btwnr" is unique.
        if (CDSverkeerd.Locate(QStringLiteral("jaar;klnr;btwnr"), {Jaar, pKLNR, pBTWNR}))
            throw ksb::rtl::Exception(QStringLiteral("Sleutel %1, %2 bestaat al.").arg(pKLNR, pBTWNR));
        CDSverkeerd.Append();
        CDSverkeerd.FieldByName(QStringLiteral("jaar")).SetAsInteger(Jaar);
        CDSverkeerd.FieldByName(QStringLiteral("klnr")).SetAsString(pKLNR);
        CDSverkeerd.FieldByName(QStringLiteral("btwnr")).SetAsString(pBTWNR);
        CDSverkeerd.FieldByName(QStringLiteral("naam")).SetAsString(pNaam);
        CDSverkeerd.FieldByName(QStringLiteral("omzet")).SetAsFloat(pOmzet);
        CDSverkeerd.FieldByName(QStringLiteral("btw")).SetAsFloat(pBTW);
        CDSverkeerd.FieldByName(QStringLiteral("manmod")).SetAsString(pManmod);
        CDSverkeerd.Post();
    } catch (const std::exception &e) {
        // An exception between Append and Post leaves a half-filled row pending, which Cancel
        // drops. The refusal of an existing key comes before Append, when there is nothing to
        // cancel.
        if (CDSverkeerd.State() != ksb::memtable::TDataSetState::dsBrowse)
            CDSverkeerd.Cancel();
        MsgError(0, {}, QStringLiteral("Kan BTW-nummer niet toevoegen : ") + errorText(e), this);
    }
    StelOkKnopIn();
}

void TKSB3230Form::StelOkKnopIn()
{
    // Both lists have to be worked off. A CDSdups that is not active counts as having no rows, so
    // CDSverkeerd alone decides then.
    BTNok->setEnabled(CDSverkeerd.IsEmpty() && (!CDSdups.Active() || CDSdups.IsEmpty()));
}

void TKSB3230Form::actionRule()
{
    // Merging and changing read their values from the current row of CDSdups, so an open table
    // with rows is not enough: RecNo must point at one.
    const bool current = CDSdups.Active() && !CDSdups.IsEmpty() && CDSdups.RecNo() > 0;
    BTNsamenvoegen->setEnabled(current);
    BTNwijzigDubbele->setEnabled(current);
    BTNwijzigVerkeerd->setEnabled(!CDSverkeerd.IsEmpty());
    // The menu of GRIDdups follows its buttons. The item of GRIDverkeerd stays enabled and relies
    // on WijzigVerkeerd returning at once when its table is empty.
    for (QAction *a : GRIDdups->actions())
        a->setEnabled(current);
}

void TKSB3230Form::VoegDubbeleSamen()
{
    if (!CDSdups.Active() || CDSdups.IsEmpty())
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            // The call concerns the number of the current row, passed in both places, together
            // with the KLNR of that same row.
            const QString btwnr = CDSdups.FieldByName(QStringLiteral("BTWNR")).AsString();
            auto result = proxy->B_BTWLD_MergeDups(Jaar, KL, btwnr, btwnr,
                                                   CDSdups.FieldByName(QStringLiteral("KLNR")).AsString());
            if (!result || !result->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Dubbele Samenvoegen"), result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, errorText(e), this);
    }
    // Read again even after a failure, so the grid and the Ok rule go by what the server holds
    // now.
    SelectDups();
}

// The three arguments go in as start values and are overwritten only when the dialog ends with 1.
// On any other result they stay untouched and the callers stop without a server call. The number
// is offered without its outer blanks.
bool TKSB3230Form::editLine(QString &btwnr, double &omzet, double &btw)
{
    TEditParamsForm dialog(this, QStringLiteral("Listing Wijzigen"));
    dialog.GroupStyle = QStringLiteral("groupboxnotitlestyle");
    dialog.SetBounds(270, 70, 5);
    dialog.CreateGroup(QStringLiteral("btwl"), QString());
    dialog.AddStringParam(QStringLiteral("btwl"), QStringLiteral("btwnr"), QStringLiteral("BTWNR :"), 150,
                          btwnr.trimmed(), 0);
    dialog.AddNumberParam(QStringLiteral("btwl"), QStringLiteral("omzet"), QStringLiteral("Omzet :"), 150, omzet, 2, -1,
                          -1, DefaultMuntSymbool);
    dialog.AddNumberParam(QStringLiteral("btwl"), QStringLiteral("btw"), QStringLiteral("BTW :"), 150, btw, 2, -1, -1,
                          DefaultMuntSymbool);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    btwnr = dialog.GetValue(QStringLiteral("btwl"), QStringLiteral("btwnr")).AsString();
    omzet = dialog.GetValue(QStringLiteral("btwl"), QStringLiteral("omzet")).AsExtended();
    btw = dialog.GetValue(QStringLiteral("btwl"), QStringLiteral("btw")).AsExtended();
    return true;
}

void TKSB3230Form::WijzigDubbele()
{
    if (!CDSdups.Active() || CDSdups.IsEmpty())
        return;
    QString btwnr = CDSdups.FieldByName(QStringLiteral("BTWNR")).AsString();
    double omzet = CDSdups.FieldByName(QStringLiteral("OMZET")).AsFloat();
    double btw = CDSdups.FieldByName(QStringLiteral("BTW")).AsFloat();
    if (!editLine(btwnr, omzet, btw))
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            // Jaar, KL and the row's KLNR tell the server which line is meant; editLine offers no
            // field for the relation, so these stay as they were.
            auto result = proxy->B_BTWLD_Wijzig(Jaar, KL, CDSdups.FieldByName(QStringLiteral("KLNR")).AsString(),
                                                btwnr, omzet, btw);
            if (!result || !result->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Wijzigen."), result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, errorText(e), this);
    }
    // A changed number can end one duplicate and create another, so the whole set is fetched again
    // instead of adjusting the row here.
    SelectDups();
}

// Works without a new read: CDSverkeerd is a local table, so the row is changed here to match once
// the server has accepted the values. After a refusal the row keeps its old ones.
void TKSB3230Form::WijzigVerkeerd()
{
    if (CDSverkeerd.IsEmpty())
        return;
    QString btwnr = CDSverkeerd.FieldByName(QStringLiteral("btwnr")).AsString();
    double omzet = CDSverkeerd.FieldByName(QStringLiteral("omzet")).AsFloat();
    double btw = CDSverkeerd.FieldByName(QStringLiteral("btw")).AsFloat();
    if (!editLine(btwnr, omzet, btw))
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            auto result = proxy->B_BTWLD_Wijzig(Jaar, KL, CDSverkeerd.FieldByName(QStringLiteral("klnr")).AsString(),
                                                btwnr, omzet, btw);
            if (!result || !result->IsSuccess) {
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon niet Wijzigen."), result.get(), this);
            } else if (CheckBEVatNumber(btwnr.trimmed(), 0)) {
                // The number now passes the check, so the row leaves the list; when it was the
                // last one, StelOkKnopIn can open BTNok.
                CDSverkeerd.Delete();
            } else {
                // Accepted by the server, but the number still fails the check, so the row stays
                // with its new values. Changing a turnover of 100.00 to 150.00 and leaving the
                // number empty shows 150.00 here and keeps Ok closed.
                CDSverkeerd.Edit();
                CDSverkeerd.FieldByName(QStringLiteral("btwnr")).SetAsString(btwnr);
                CDSverkeerd.FieldByName(QStringLiteral("omzet")).SetAsFloat(omzet);
                CDSverkeerd.FieldByName(QStringLiteral("btw")).SetAsFloat(btw);
                CDSverkeerd.Post();
            }
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, errorText(e), this);
    }
    StelOkKnopIn();
    actionRule();
}

void TKSB3230Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        // F2 edits in the lower grid only when that grid has the focus; from anywhere else, a
        // button included, it edits the duplicate row. Both methods return at once when their
        // table has no rows.
        ksb::session::runReportingFailure(
            [this] {
                if (GRIDverkeerd->hasFocus())
                    WijzigVerkeerd();
                else
                    WijzigDubbele();
            },
            this);
        return;
    default:
        // The key helper gets the state of BTNok as its condition, the same test the button's own
        // click makes before done(1).
        if (!OkOrCancelKey(this, event, [this] { return BTNok->isEnabled(); }))
            QDialog::keyPressEvent(event);
    }
}
