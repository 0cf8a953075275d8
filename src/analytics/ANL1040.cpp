/*
 * Manages the booking proposals of one selection of a plan, per document kind and journal.
 * OpenPlan fixes plan and selection, then a chain runs: CBsoortdocChange sets the kind and calls
 * LoadJournals, CBdagbChange sets the journal, and LoadList fetches the lines into CDSh.
 * CurrPlanKode, CurrBrs, CurrSoortDoc and CurrDagb carry these choices between the steps and are
 * the keys of the request, so they must be set before LoadList. Generating, changing and deleting
 * go to the server and then reload, while DSRhDataChange keeps buttons and menu in step with the
 * journal, the current row and the user's rights.
 */
#include "ANL1040.h"
#include "MiscFunctions.h"
#include "NamedControls.h"

#include "AnalyticsKit.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using ksb::analytics::menuEntry;
using ksb::analytics::onRow;
using ksb::ui::plainButton;
using ksb::analytics::popupOnGrid;
using ksb::analytics::sqlText;

namespace {

// Indexed by the position in CBsoortdoc, so the order must match its items: 0 purchase "A", 1
// sales "V", 2 financial "F", 3 miscellaneous "D".
const char *const kKinds[] = {"A", "V", "F", "D"};

// The proposal lines: the amount column shows "0.00 %" on a percentage line and "0.00 "
// with the dossier's currency symbol on an amount line.
class ProposalModel : public ksb::memtable::TableModel {
public:
    ProposalModel(ksb::memtable::TFDMemTable *table, QObject *parent)
        : TableModel(table,
                     {{QStringLiteral("AREK"), QStringLiteral("Anal.Rek"), Qt::AlignCenter},
                      {QStringLiteral("OMS"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter},
                      {QStringLiteral("BEDRAG"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("0.00")},
                      {QStringLiteral("AANTAL"), QStringLiteral("Aantal"), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("0.00")}},
                     parent)
    {
    }
    // Adds the unit to the text of the base class, for display only; other roles and columns pass
    // through unchanged. An amount formatted as 12.50 becomes "12.50 %" unless PB in that row is
    // "B", in which case the currency symbol follows. A table without a PB field counts as
    // percentage.
    QVariant data(const QModelIndex &index, int role) const override
    {
        QVariant shown = TableModel::data(index, role);
        if (role != Qt::DisplayRole || index.column() != 2 || !table())
            return shown;
        const auto *pb = table()->FindField(QStringLiteral("PB"));
        // cellText takes the row being painted; reading PB through the current record would give
        // the other lines the unit of the selected one.
        const bool percent = !pb || table()->cellText(index.row(), pb->Index()).trimmed() != QLatin1String("B");
        return shown.toString() + (percent ? QStringLiteral(" %") : QStringLiteral(" ") + ClientVar::DefaultMuntSymbool);
    }
};

// Builds a right-aligned number field. The pattern accepts "-12,5" and "1250.00" but not "1.234",
// since at most two digits may follow the separator. The validator is a child of the edit and is
// deleted with it.
QLineEdit *numberEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight);
    // Numbers only, with at most 2 decimals after a point or comma.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,15}([.,][0-9]{0,2})?")), e));
    return e;
}

} // namespace

// ---- the proposals of a selection ----

TANL1040Form::TANL1040Form(TDMForm *dm, QWidget *owner)
    : EntryDialog(owner, "ANL1040Form", QStringLiteral("Beheer Boekingsvoorstellen"), 680, 520), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    LBLplanh = ksb::analytics::planHeading(PANELscale, QString(), 1.2);
    v->addWidget(LBLplanh);
    auto *f = new QFormLayout;
    CBsoortdoc = new QComboBox(PANELscale);
    CBsoortdoc->setObjectName(QStringLiteral("CBsoortdoc"));
    CBsoortdoc->addItems({QStringLiteral("Aankoopdagboeken"), QStringLiteral("Verkoopdagboeken"),
                          QStringLiteral("Financiële Dagboeken"), QStringLiteral("Dagboeken voor Diverse Verrichtingen")});
    CBdagb = new QComboBox(PANELscale);
    CBdagb->setObjectName(QStringLiteral("CBdagb"));
    f->addRow(QStringLiteral("Soort Document : "), CBsoortdoc);
    f->addRow(QStringLiteral("Dagboek : "), CBdagb);
    v->addLayout(f);

    auto *bar = new QHBoxLayout;
    BTNophalen = plainButton(PANELscale, "BTNophalen", QStringLiteral("Opmaken"));
    BTNophalen->setToolTip(QStringLiteral("Automatisch opmaken"));
    BTNwijzigen = plainButton(PANELscale, "BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNwijzigen->setToolTip(QStringLiteral("Wijzigen"));
    BTNverwijderen = plainButton(PANELscale, "BTNverwijderen", QStringLiteral("Verwijderen"));
    BTNverwijderen->setToolTip(QStringLiteral("Verwijderen"));
    const std::pair<QPushButton *, QStyle::StandardPixmap> icons[] = {{BTNophalen, QStyle::SP_BrowserReload},
                                                                      {BTNwijzigen, QStyle::SP_FileDialogDetailedView},
                                                                      {BTNverwijderen, QStyle::SP_TrashIcon}};
    for (const auto &[b, icon] : icons) {
        b->setIcon(style()->standardIcon(icon));
        bar->addWidget(b);
    }
    bar->addStretch(1);
    v->addLayout(bar);

    auto *model = new ProposalModel(&CDSh, this);
    GRIDh = ksb::analytics::listGrid(PANELscale, model, {90, 0, 120, 90});
    v->addWidget(GRIDh, 1);

    PM = new QMenu(this);
    PM->setObjectName(QStringLiteral("PM"));
    PM_ophalen = menuEntry(PM, "PM_ophalen", QStringLiteral("Boekingsvoorstel Ophalen"));
    PM->addSeparator();
    PM_Wijzigen = menuEntry(PM, "PM_Wijzigen", QStringLiteral("Analytische Rekening Wijzigen"));
    PM_Verwijderen = menuEntry(PM, "PM_Verwijderen", QStringLiteral("Analytische Rekening Verwijderen"));
    popupOnGrid(GRIDh, PM);

    connect(BTNophalen, &QPushButton::clicked, this, [this] { BTNophalenClick(); });
    connect(PM_ophalen, &QAction::triggered, this, [this] { BTNophalenClick(); });
    connect(BTNwijzigen, &QPushButton::clicked, this, [this] { BTNwijzigenClick(); });
    connect(PM_Wijzigen, &QAction::triggered, this, [this] { BTNwijzigenClick(); });
    connect(BTNverwijderen, &QPushButton::clicked, this, [this] { BTNverwijderenClick(); });
    connect(PM_Verwijderen, &QAction::triggered, this, [this] { BTNverwijderenClick(); });
    connect(CBsoortdoc, &QComboBox::currentIndexChanged, this, [this] { CBsoortdocChange(); });
    // Clearing and filling CBdagb also changes its index, so m_filling keeps LoadJournals from
    // loading lines for those intermediate states.
    connect(CBdagb, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            CBdagbChange();
    });
    ksb::session::FollowGridRow(GRIDh, CDSh, this, [this] { DSRhDataChange(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    DSRhDataChange();
}

int TANL1040Form::OpenPlan(const QString &pPlankode, const QString &pBrs, const QString &pTitel)
{
    LBLplanh->setText(pTitel);
    CurrPlanKode = pPlankode;
    CurrBrs = pBrs;
    // setCurrentIndex(0) gives no signal when index 0 is already current, so CBsoortdocChange is
    // called directly; the blocker prevents a second run when the index does change.
    const QSignalBlocker quiet(CBsoortdoc);
    CBsoortdoc->setCurrentIndex(0);
    CBsoortdocChange();
    return 0;
}

void TANL1040Form::CBsoortdocChange()
{
    const int i = CBsoortdoc->currentIndex();
    CurrSoortDoc = i >= 0 && i < 4 ? QLatin1String(kKinds[i]) : QString();
    LoadJournals();
    // The kind's first journal; none when the kind has none, and then no lines.
    CurrDagb.clear();
    if (CBdagb->count() > 0) {
        // The first journal is chosen silently and CBdagbChange called once; with the signal let
        // through, the lines would be loaded twice.
        const QSignalBlocker quiet(CBdagb);
        CBdagb->setCurrentIndex(0);
        CBdagbChange();
    } else {
        CDSh.Close();
        DSRhDataChange();
    }
}

// Refills the journals of CurrSoortDoc. CBdagb holds the descriptions and SLdagb the codes at the
// same index, so both are cleared and appended together. The table name contains BJnr padded to
// four digits: BJnr 7 reads BJ0007dagb.
void TANL1040Form::LoadJournals()
{
    m_filling = true;
    CBdagb->clear();
    SLdagb.clear();
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("BJ%1dagb").arg(ClientVar::BJnr, 4, 10, QLatin1Char('0')),
                                QStringLiteral("soortdoc,dagb,oms"), QStringLiteral("soortdoc = ") + sqlText(CurrSoortDoc),
                                QStringLiteral("dagb"), -1, -1)) {
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            CBdagb->addItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            SLdagb << t.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
        }
        t.Close();
    }
    // Adding the first item to the empty box made it current. It goes back to -1 while m_filling
    // is still set, and choosing a journal is left to the caller.
    CBdagb->setCurrentIndex(-1);
    m_filling = false;
}

void TANL1040Form::CBdagbChange()
{
    const int i = CBdagb->currentIndex();
    CurrDagb = i >= 0 && i < SLdagb.size() ? SLdagb[i].trimmed() : QString();
    LoadList(-1);
}

// Reads the lines for the four current keys and restores a position. With pRecNo 3 the third line
// is selected if SetRecNo accepts it; when that returns false, or pRecNo is 0 or -1, the first
// line is taken. Closing the table first means a failed read shows no old lines.
void TANL1040Form::LoadList(int pRecNo)
{
    CDSh.Close();
    // Without a journal of the kind there is nothing to show.
    auto proxy = m_dm && !CurrDagb.isEmpty() ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_ANLbvrst_Get(CurrPlanKode, CurrBrs, CurrSoortDoc, CurrDagb, QString(), result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            if (!CDSh.IsEmpty()) {
                if (pRecNo == -9999)
                    CDSh.Last();
                else if (pRecNo <= 0 || !CDSh.SetRecNo(pRecNo))
                    CDSh.First();
                // RecNo counts from 1 and model rows from 0, so record 3 is row 2.
                GRIDh->setCurrentIndex(GRIDh->model()->index(CDSh.RecNo() - 1, 0));
            }
        }
    }
    DSRhDataChange();
}

void TANL1040Form::DSRhDataChange()
{
    const bool change = ksb::analytics::mayChange();
    // Generating needs a journal but no current row, because it is also the way to fill an empty
    // list.
    const bool making = change && !CurrDagb.isEmpty();
    BTNophalen->setEnabled(making);
    PM_ophalen->setEnabled(making);
    for (QWidget *w : {static_cast<QWidget *>(BTNwijzigen), static_cast<QWidget *>(BTNverwijderen)})
        w->setEnabled(change && onRow(CDSh));
    PM_Wijzigen->setEnabled(change && onRow(CDSh));
    PM_Verwijderen->setEnabled(change && onRow(CDSh));
}

void TANL1040Form::BTNophalenClick()
{
    if (CurrDagb.isEmpty() || !ksb::analytics::mayChange())
        return;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    const auto r = proxy->B_ANLbvrst_Gen(ClientVar::BJnr, CurrPlanKode, CurrBrs, CurrSoortDoc, CurrDagb);
    if (r && r->IsSuccess)
        MsgSuccess(0, {}, QStringLiteral("Boekingsvoorstellen werden Succesvol opgehaald"), this);
    else
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij opmaken boekingsvoorstellen"), r.get(), this);
    LoadList(-1);
}

void TANL1040Form::BTNwijzigenClick()
{
    if (!onRow(CDSh) || !ksb::analytics::mayChange())
        return;
    // Position and key values are copied before the dialog opens, so the update is addressed to
    // this line, and LoadList can return to the position after it has closed CDSh.
    const int recNo = CDSh.RecNo();
    const auto field = [this](const char *name) { return CDSh.FieldByName(QLatin1String(name)).AsString(); };
    const QString plan = field("PLANKODE"), brs = field("BRS"), kind = field("SOORTDOC"), dagb = field("DAGB"),
                  arek = field("AREK");
    TANL1040bForm change(m_dm, this);
    change.FillFields(CDSh);
    if (ksb::ui::Presenter::instance().exec(&change) == QDialog::Accepted) {
        // Index 0 of CBpb is the currency item and is sent as "B"; any other index is sent as "P".
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false))
            proxy->B_ANLbvrst_Update(plan, brs, kind, dagb, arek,
                                     change.CBpb->currentIndex() != 0 ? QStringLiteral("P") : QStringLiteral("B"),
                                     change.Bedrag(), change.Aantal());
    }
    LoadList(recNo);
}

// Deletes by five key fields taken from the row itself instead of from the current choices in the
// form. The reload afterwards starts at the first line and also runs when there was no proxy.
void TANL1040Form::BTNverwijderenClick()
{
    if (!onRow(CDSh) || !ksb::analytics::mayChange())
        return;
    const auto field = [this](const char *name) { return CDSh.FieldByName(QLatin1String(name)).AsString(); };
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false))
        proxy->B_ANLbvrst_Delete(field("PLANKODE"), field("BRS"), field("SOORTDOC"), field("DAGB"), field("AREK"));
    LoadList(-1);
}

void TANL1040Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5)
        LoadList(-1);
    else
        EntryDialog::keyReleaseEvent(event);
}

// ---- changing one line ----

TANL1040bForm::TANL1040bForm(TDMForm *, QWidget *owner)
    : EntryDialog(owner, "ANL1040bForm", QStringLiteral("Wijzigen Boekingsvoorstel"), 380, 160)
{
    auto *v = new QVBoxLayout(PANELscale);
    auto *f = new QFormLayout;
    auto *amount = new QHBoxLayout;
    EDbedrag = numberEdit(PANELscale, "EDbedrag");
    CBpb = new QComboBox(PANELscale);
    CBpb->setObjectName(QStringLiteral("CBpb"));
    // The order matters to two other methods: FillFields selects 0 for "B" and 1 otherwise, and
    // BTNwijzigenClick translates the index back.
    CBpb->addItems({ClientVar::DefaultMuntSymbool, QStringLiteral("%")});
    amount->addWidget(EDbedrag, 1);
    amount->addWidget(CBpb);
    f->addRow(QStringLiteral("Toe te wijzen : "), amount);
    EDaantal = numberEdit(PANELscale, "EDaantal");
    f->addRow(QStringLiteral("Aantal : "), EDaantal);
    v->addLayout(f);
    v->addStretch(1);
    v->addLayout(ksb::analytics::okCancel(this, PANELscale, BTNok, BTNcancel));
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Loads the dialog from the table's current record, so it has to be called before the dialog is
// shown. Numbers get two decimals and a point, 12.5 becoming "12.50", which suits the validator of
// the fields. Anything but "B" in PB selects "%", the same rule as in the grid.
void TANL1040bForm::FillFields(const ksb::memtable::TFDMemTable &pDS)
{
    EDbedrag->setText(QString::number(pDS.FieldByName(QStringLiteral("BEDRAG")).AsFloat(), 'f', 2));
    CBpb->setCurrentIndex(pDS.FieldByName(QStringLiteral("PB")).AsString().trimmed() == QLatin1String("B") ? 0 : 1);
    EDaantal->setText(QString::number(pDS.FieldByName(QStringLiteral("AANTAL")).AsFloat(), 'f', 2));
}

// Tests for empty fields only, so "0.00" passes; which characters can be typed is left to the
// validators. MayConfirm returns this result.
bool TANL1040bForm::CheckFields()
{
    return !EDbedrag->text().isEmpty() && !EDaantal->text().isEmpty();
}

double TANL1040bForm::Bedrag() const
{
    // Typing "12,50" gives 12.5, so the caller gets a number whichever separator was used.
    return ksb::ui::typedAmount(EDbedrag);
}

double TANL1040bForm::Aantal() const
{
    return ksb::ui::typedAmount(EDaantal);
}
