/*
 * Builds the window that lists VAT documents as a tree of years, periods and documents and runs
 * the actions on them. CreateTV builds the entries from the duties the server reports, after which
 * RefreshDocs fills them with what the server holds. Selecting an entry sets ActiveNode, and
 * SetActiveNode derives ActiveDoc and the button states from it; the actions rely on both.
 * Creation and upload run as background jobs whose callbacks look up their entry again, because
 * the tree may have been rebuilt meanwhile. Anything that changes a document ends by reading it
 * back from the server.
 */
#include "KSB3500b.h"
#include "KSB3010.h"
#include "KSB3520.h"
#include "KSB3513.h"
#include "KSB3001.h"
#include "KSB3020.h"
#include "KSB3031.h"
#include "KSB3210.h"
#include "KSB3220.h"
#include "KSB3231.h"
#include "KSB3301.h"
#include "KSB3310.h"
#include "KSB3330.h"
#include "KSB3340.h"
#include "VatDocTree.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Exceptions.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace ClientVar;
using namespace ksb::declarations;

namespace {

// Entry tags and the roles that carry them.
constexpr int kTagRole = Qt::UserRole;
// Holds the year on a "JAAR" entry and the period key on a "KW" entry. Document entries do not set
// it; they carry kKeyRole instead.
constexpr int kNumberRole = Qt::UserRole + 1;
// Holds the VatDocKey of kind, year and period on a document entry. FindNode compares it to match
// a server row with its entry, so both sides must build the key the same way.
constexpr int kKeyRole = Qt::UserRole + 2;

// A document entry: it owns its document.
class TBTWDocItem : public QTreeWidgetItem {
public:
    // Passing the parent to the base constructor puts the entry in the tree at once, and the tree
    // then owns it. Deleting the entry deletes its document too, so a TBTWDoc pointer or reference
    // lasts only until the next clearTree.
    TBTWDocItem(QTreeWidgetItem *parent, std::unique_ptr<TBTWDoc> doc) : QTreeWidgetItem(parent), Doc(std::move(doc)) {}
    std::unique_ptr<TBTWDoc> Doc;
};

// The icon depends on the status and, for two kinds, on the kind as well. At status 1 a settlement
// is already green while the other kinds are orange; above 2 a settlement stays green where the
// others get the send icon. An IC listing at -1 whose ICReq is false shows green instead of the
// plus sign, as nothing has to be made for it.
QIcon statusIcon(const TBTWDoc &d)
{
    const char *name = "add_24.svg";
    switch (d.Status) {
    case -1:
        name = d.Soort == KindIcListing && !d.ICReq ? "ok_green_24.svg" : "add_24.svg";
        break;
    case 0:
        name = "ok_red_24.svg";
        break;
    case 1:
        name = d.Soort == KindSettlement ? "ok_green_24.svg" : "ok_orange_24.svg";
        break;
    case 2:
        name = "ok_green_24.svg";
        break;
    default:
        name = d.Soort == KindSettlement ? "ok_green_24.svg" : "send_green_24.svg";
        break;
    }
    return QIcon(QStringLiteral(":/declarations/icons/") + QLatin1String(name));
}

// The button is made without a parent; the layout it is added to hands it to the window, which
// then deletes it. The object name equals the member name, so the button can be found by it.
QPushButton *toolButton(const char *name, const char *icon, const QString &hint)
{
    auto *b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QStringLiteral(":/declarations/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(36, 36);
    b->setToolTip(hint);
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 18px; }"));
    ksb::ui::makePlainButton(b);
    return b;
}

QPushButton *textButton(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

// Joins the external and internal message of a result. The trimmed copies only decide which parts
// count as empty; the texts themselves are returned untrimmed. With both filled they are separated
// by two carriage returns, with one filled that one is returned alone, and a null result gives an
// empty string.
QString resultMessage(const TResult *r)
{
    if (!r)
        return QString();
    const QString ext = r->ExtMss.trimmed(), intern = r->IntMss.trimmed();
    if (ext.isEmpty())
        return r->IntMss;
    return intern.isEmpty() ? r->ExtMss : r->ExtMss + QChar(13) + QChar(13) + r->IntMss;
}

} // namespace

// Builds all widgets first, then connects them, and sets the button states last. The tree stays
// empty until Opstarten or Zoek fills it.
TKSB3500bForm::TKSB3500bForm(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3500bForm"));
    setWindowTitle(QStringLiteral("BTW documenten"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    TV = new QTreeWidget;
    TV->setObjectName(QStringLiteral("TV"));
    TV->setColumnCount(2);
    TV->setHeaderHidden(true);
    TV->setWordWrap(true);
    TV->setUniformRowHeights(true);
    TV->setIconSize(QSize(24, 24));
    TV->header()->setStretchLastSection(true);
    StyleTreeView(TV);

    // The label is a child of the tree and belongs to no layout, so it floats over the entries at
    // a fixed spot and takes no room when hidden.
    AniIndicator = new QLabel(QStringLiteral("Bezig..."), TV);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    AniIndicator->setStyleSheet(QStringLiteral("background: #fff8e1; border: 1px solid #ef6c00; padding: 4px;"));
    AniIndicator->move(8, 8);
    AniIndicator->hide();

    BTNtoevoegen = toolButton("BTNtoevoegen", "add_24.svg", QStringLiteral("Toevoegen nieuwe aangifte/listing"));
    BTNopenen = toolButton("BTNopenen", "edit.svg", QStringLiteral("Geslecteerde aangifte/listing openen"));
    BTNverwijderen = toolButton("BTNverwijderen", "delete.svg", QStringLiteral("Geslecteerde aangifte/listing verwijderen"));
    BTNcontroleren2 = toolButton("BTNcontroleren2", "check.svg",
                                 QStringLiteral("Geslecteerde aangifte/listing controleren/goedkeuren"));
    BTNuploaden2 = toolButton("BTNuploaden2", "upload.svg", QStringLiteral("Geslecteerde aangifte/listing uploaden"));
    BTNexporterenXML2 = toolButton("BTNexporterenXML2", "xml.svg",
                                   QStringLiteral("XML bestand aanmaken van geslecteerde aangifte/listing"));
    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {BTNtoevoegen, BTNopenen, BTNverwijderen, BTNcontroleren2, BTNuploaden2, BTNexporterenXML2})
        tools->addWidget(b);
    tools->addStretch();

    PANELbestand = new QWidget;
    PANELbestand->setObjectName(QStringLiteral("PANELbestand"));
    auto *fileRow = new QHBoxLayout(PANELbestand);
    fileRow->setContentsMargins(0, 0, 0, 0);
    LBLbestand = new QLabel;
    LBLbestand->setObjectName(QStringLiteral("LBLbestand"));
    LBLbestand->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A QLabel has no double-click signal, so eventFilter watches the label and opens the file
    // named in it.
    LBLbestand->installEventFilter(this);
    fileRow->addWidget(new QLabel(QStringLiteral("XML-Bestand :")));
    fileRow->addWidget(LBLbestand, 1);
    PANELbestand->hide();

    // Tabs.
    TCmain = new QTabWidget;
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TCmain->setTabPosition(QTabWidget::South);
    auto *selectie = new QWidget;
    auto *sel = new QHBoxLayout(selectie);
    EDvandatum = new TQVCalendar;
    EDvandatum->setObjectName(QStringLiteral("EDvandatum"));
    EDtotdatum = new TQVCalendar;
    EDtotdatum->setObjectName(QStringLiteral("EDtotdatum"));
    BTNperiode = textButton("BTNperiode", QStringLiteral("Selecteer Periode"));
    BTNzoek = textButton("BTNzoek", QStringLiteral("Zoek (F5)"));
    auto *periode = new QGroupBox(QStringLiteral("Periode"));
    auto *range = new QHBoxLayout(periode);
    for (TQVCalendar *c : {EDvandatum, EDtotdatum})
        c->setMinimumWidth(120);
    range->addWidget(new QLabel(QStringLiteral("Van : ")));
    range->addWidget(EDvandatum);
    range->addWidget(new QLabel(QStringLiteral("Tot :")));
    range->addWidget(EDtotdatum);
    range->addWidget(BTNperiode);
    sel->addWidget(periode);
    sel->addStretch();
    sel->addWidget(BTNzoek);
    TCmain->addTab(selectie, QStringLiteral("Selectie"));

    // Adds one tab page holding the given buttons in a row, pushed to the left by the stretch. The
    // page takes ownership of the buttons through its layout.
    const auto tab = [this](const QString &title, std::initializer_list<QPushButton *> buttons) {
        auto *page = new QWidget;
        auto *row = new QHBoxLayout(page);
        for (QPushButton *b : buttons)
            row->addWidget(b);
        row->addStretch();
        TCmain->addTab(page, title);
    };
    BTNControleren = textButton("BTNControleren", QStringLiteral("Controleren"));
    BTNUploaden = textButton("BTNUploaden", QStringLiteral("Uploaden naar Boekhouder"));
    BTNexporterenXML = textButton("BTNexporterenXML", QStringLiteral("Exporteren naar XML (v2.0.7)"));
    BTNexporterenExcel = textButton("BTNexporterenExcel", QStringLiteral("Exporteren naar Excel"));
    BTNbtwcentralisatie = textButton("BTNbtwcentralisatie", QStringLiteral("Boeken BTW Centralisatiejournaalpost"));
    tab(QStringLiteral("Verwerking"),
        {BTNControleren, BTNUploaden, BTNexporterenXML, BTNexporterenExcel, BTNbtwcentralisatie});
    BTNsamenvatting = textButton("BTNsamenvatting", QStringLiteral("BTW Samenvatting"));
    BTNomzetbtw = textButton("BTNomzetbtw", QStringLiteral("Controle"));
    BTNafdrukken = textButton("BTNafdrukken", QStringLiteral("Afdrukken (PDF)"));
    BTNvergelijking = textButton("BTNvergelijking", QStringLiteral("Vergelijking"));
    tab(QStringLiteral("Rapporten"), {BTNsamenvatting, BTNomzetbtw, BTNafdrukken, BTNvergelijking});
    BTNnihilbtwa = textButton("BTNnihilbtwa", QStringLiteral("Maak NIHIL btw aangifte"));
    tab(QStringLiteral("Extra functies"), {BTNnihilbtwa});

    auto *main = new QVBoxLayout(this);
    main->addWidget(TV, 1);
    main->addLayout(tools);
    main->addWidget(PANELbestand);
    main->addWidget(TCmain);

    // Turns a member routine into a click handler. The handler goes through onSelected, which
    // drops the call without a selected document, and runs inside runReportingFailure, so the
    // routines need not catch everything themselves. The inner lambda copies routine and
    // needsNode, because the outer call has returned long before a click arrives.
    const auto reporting = [this](void (TKSB3500bForm::*routine)(), bool needsNode) {
        return [this, routine, needsNode] {
            ksb::session::runReportingFailure([this, routine, needsNode] { onSelected(routine, needsNode); }, this);
        };
    };
    connect(BTNzoek, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Zoek(); }, this); });
    connect(BTNperiode, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { SelecteerPeriode(); }, this); });
    connect(BTNtoevoegen, &QPushButton::clicked, this, reporting(&TKSB3500bForm::Toevoegen, false));
    connect(BTNopenen, &QPushButton::clicked, this, reporting(&TKSB3500bForm::Openen, true));
    connect(BTNverwijderen, &QPushButton::clicked, this, reporting(&TKSB3500bForm::Verwijderen, true));
    for (QPushButton *b : {BTNControleren, BTNcontroleren2})
        connect(b, &QPushButton::clicked, this, reporting(&TKSB3500bForm::Controleren, true));
    for (QPushButton *b : {BTNUploaden, BTNuploaden2})
        connect(b, &QPushButton::clicked, this, reporting(&TKSB3500bForm::Uploaden, true));
    for (QPushButton *b : {BTNexporterenXML, BTNexporterenXML2})
        connect(b, &QPushButton::clicked, this, reporting(&TKSB3500bForm::ExporterenXML, true));
    connect(BTNexporterenExcel, &QPushButton::clicked, this, reporting(&TKSB3500bForm::ExporterenExcel, true));
    connect(BTNafdrukken, &QPushButton::clicked, this, reporting(&TKSB3500bForm::Afdrukken, true));
    connect(BTNnihilbtwa, &QPushButton::clicked, this, reporting(&TKSB3500bForm::NihilAangifte, true));
    // The reports work on the whole bookkeeping rather than on one document, so they bypass
    // onSelected and can run with nothing selected.
    const std::pair<QPushButton *, int> reports[] = {{BTNsamenvatting, 0}, {BTNomzetbtw, 1}, {BTNvergelijking, 2}};
    for (const auto &[button, kind] : reports)
        connect(button, &QPushButton::clicked, this,
                [this, kind] { ksb::session::runReportingFailure([this, kind] { Rapport(kind); }, this); });
    connect(BTNbtwcentralisatie, &QPushButton::clicked, this, reporting(&TKSB3500bForm::BTWCentralisatie, true));
    // ActiveNode must be set before SetActiveNode runs: SetActiveNode updates ActiveDoc and the
    // buttons but leaves ActiveNode alone.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        ActiveNode = current;
        SetActiveNode(current);
    });
    connect(TV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        ksb::session::runReportingFailure(
            [this, item] {
                TBTWDoc *d = DocOf(item);
                if (!d)
                    return;
                // The entry is made active here before the buttons are tested, so that their
                // enabled state belongs to the entry that was double-clicked. That state also
                // carries the user's rights: a double click does no more than the matching button
                // would. Status -1 leads to creation, 0 and higher to opening.
                ActiveNode = item;
                SetActiveNode(item);
                if (BTNopenen->isEnabled() && d->Status >= 0)
                    Openen();
                else if (BTNtoevoegen->isEnabled() && d->Status == -1)
                    Toevoegen();
            },
            this);
    });

    // With a known mandatary the upload buttons name it; otherwise the general texts set above
    // stay.
    const QString mandatary = MandatarisNaam.trimmed();
    if (!mandatary.isEmpty()) {
        BTNuploaden2->setToolTip(BTNuploaden2->toolTip() + QStringLiteral(" naar ") + mandatary);
        BTNUploaden->setText(QStringLiteral("Uploaden naar ") + mandatary);
    }
    TCmain->setCurrentIndex(0);
    EDvandatum->SetDate(BJVanDatum);
    EDtotdatum->SetDate(BJTotDatum);
    RestorePosition(m_dm, QStringLiteral("KSB3500"), this, 720, 760);
    SetActiveNode(nullptr);
}

TKSB3500bForm::~TKSB3500bForm()
{
    // Empties the tree while the form's members still exist. Left to the base class, the tree
    // would be destroyed after them, and a late selection signal could reach a handler that uses
    // them.
    clearTree();
}

// Resets the tree and everything that points into it. The two pointers are cleared first because
// TV->clear deletes the entries and with them the documents. Signals are blocked so that the
// selection handler cannot run on entries that are being deleted.
void TKSB3500bForm::clearTree()
{
    ActiveDoc = nullptr;
    ActiveNode = nullptr;
    const QSignalBlocker block(TV);
    TV->clear();
    PeriodeList.clear();
}

// Gives the document of an entry, or null for a year or period entry and for a null pointer, since
// dynamic_cast passes null through. Callers can therefore hand over the result of a failed search
// without testing it first.
TBTWDoc *TKSB3500bForm::DocOf(QTreeWidgetItem *pNode)
{
    auto *item = dynamic_cast<TBTWDocItem *>(pNode);
    return item ? item->Doc.get() : nullptr;
}

void TKSB3500bForm::Opstarten(TDateTime pVan, TDateTime pTot)
{
    EDvandatum->SetDate(pVan);
    EDtotdatum->SetDate(pTot);
    TCmain->setCurrentIndex(0);
    Zoek();
}

// The order matters: CreateTV makes the entries, RefreshDocs can only fill entries that exist, and
// the buttons follow from the statuses read last. Since every entry is replaced, pointers to
// entries or documents taken before this call are no longer valid after it.
void TKSB3500bForm::Zoek()
{
    CreateTV();
    RefreshDocs();
    SetActiveNode(TV->currentItem());
}

// Reads the duties of the chosen range and rebuilds the tree from them. The old tree is cleared
// even when reading fails, so the window never shows documents of an earlier range under the new
// dates. Returns false when nothing could be read, which leaves the tree empty.
bool TKSB3500bForm::CreateTV()
{
    QVector<VatDuty> duties;
    bool read = false;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> r;
        auto sets = proxy->B_BTW_Interval_Get(EDvandatum->Date(), EDtotdatum->Date(), r);
        auto *t = sets ? sets->GetDataSet(QStringLiteral("BTW")) : nullptr;
        if (r && r->IsSuccess && t) {
            read = true;
            // Copies the rows into plain values, so that BuildVatDocTree works on dates and
            // numbers and needs no dataset.
            for (t->First(); !t->Eof(); t->Next())
                duties.append({ksb::rtl::toQDate(t->FieldByName(QStringLiteral("VAN")).AsDateTime()),
                               ksb::rtl::toQDate(t->FieldByName(QStringLiteral("TOT")).AsDateTime()),
                               t->FieldByName(QStringLiteral("BTWA")).AsInteger(),
                               t->FieldByName(QStringLiteral("ICL")).AsInteger(),
                               t->FieldByName(QStringLiteral("BTWL")).AsInteger()});
        } else {
            MsgErrorEx(1, {}, QStringLiteral("Kon de intervallen niet inlezen."), r.get(), this);
        }
    }
    clearTree();
    if (!read)
        return false;
    QFont emphasised = TV->font();
    emphasised.setPointSize(14);
    // Keeps the selection handler quiet while entries are added; Zoek sets the buttons once the
    // whole tree stands.
    const QSignalBlocker block(TV);
    const auto tree = BuildVatDocTree(duties, ksb::rtl::toQDate(EDvandatum->Date()),
                                      ksb::rtl::toQDate(EDtotdatum->Date()), BTWAfrekeningOpmaken);
    for (const VatYearNode &y : tree) {
        auto *year = new QTreeWidgetItem(TV, {QStringLiteral("Kalenderjaar %1").arg(y.year)});
        year->setData(0, kTagRole, QStringLiteral("JAAR"));
        year->setData(0, kNumberRole, y.year);
        year->setFont(0, emphasised);
        // Spanning a column has effect only on an entry that is already in a tree widget. Creating
        // the entry with its parent, as above, ensures this; for a period entry the year entry
        // must be in the tree first.
        year->setFirstColumnSpanned(true);
        for (const VatPeriodNode &p : y.periods) {
            PeriodeList.append(p.key);
            auto *period = new QTreeWidgetItem(year, {VatPeriodName(p.kw) + QLatin1Char(' ') + QString::number(p.year)});
            period->setData(0, kTagRole, QStringLiteral("KW"));
            period->setData(0, kNumberRole, p.key);
            period->setFont(0, emphasised);
            period->setFirstColumnSpanned(true);
            for (int kind : p.kinds) {
                // Each duty starts as an entry at status -1, a document still to be made.
                // RefreshDocs replaces this state for documents the server already has.
                auto doc = std::make_unique<TBTWDoc>(kind, p.year, p.kw, 0, -1, false, MandatarisNaam, QStringLiteral("K"));
                auto *item = new TBTWDocItem(period, std::move(doc));
                item->setData(0, kTagRole, QStringLiteral("DOC"));
                item->setData(0, kKeyRole, VatDocKey(kind, p.year, p.kw));
                UpdateNode(item);
            }
            period->setExpanded(true);
        }
        year->setExpanded(true);
    }
    TV->setColumnWidth(0, 100);
    return true;
}

// Collects the third level of the tree, which holds the documents, in display order. The list
// contains plain pointers into the tree and must not be kept across a rebuild.
QList<QTreeWidgetItem *> TKSB3500bForm::DocNodes() const
{
    QList<QTreeWidgetItem *> nodes;
    for (int y = 0; y < TV->topLevelItemCount(); ++y) {
        QTreeWidgetItem *year = TV->topLevelItem(y);
        for (int p = 0; p < year->childCount(); ++p)
            for (int d = 0; d < year->child(p)->childCount(); ++d)
                nodes << year->child(p)->child(d);
    }
    return nodes;
}

// Searches the document entries one by one and returns the first with this key, or null when the
// range on screen has no such document.
QTreeWidgetItem *TKSB3500bForm::FindNode(const QString &pKey) const
{
    for (QTreeWidgetItem *node : DocNodes())
        if (node->data(0, kKeyRole).toString() == pKey)
            return node;
    return nullptr;
}

// Brings all entries in line with the server without rebuilding the tree, so entry pointers stay
// valid. The rows are read before any entry is touched: if the read fails, the entries keep what
// they showed.
void TKSB3500bForm::RefreshDocs()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
    if (!proxy)
        return;
    // The dates are widened by VatRangeStart and VatRangeEnd before the read, because the user may
    // pick a range that starts or ends inside a period.
    const QDate van = VatRangeStart(ksb::rtl::toQDate(EDvandatum->Date()));
    const QDate tot = VatRangeEnd(ksb::rtl::toQDate(EDtotdatum->Date()));
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> sets;
    try {
        sets = proxy->B_BTW_GetAll(ksb::rtl::dateToDateTime(van), ksb::rtl::dateToDateTime(tot));
    } catch (const std::exception &e) {
        MsgError(1, {}, QString::fromUtf8(e.what()), this);
        return;
    }
    if (!sets)
        return;
    // Every document is reset first, since a document deleted on the server simply has no row
    // below. Without this step its entry would keep the old status.
    for (QTreeWidgetItem *node : DocNodes())
        if (TBTWDoc *doc = DocOf(node)) {
            doc->Initialiseer();
            UpdateNode(node);
        }
    const struct {
        const char *list;
        int kind;
    } lists[] = {{"BTWA", KindVatReturn}, {"BTWAF", KindSettlement}, {"ICL", KindIcListing}, {"BTWL", KindClientListing}};
    // Each list in the answer holds one kind of document. Rows without an entry in the tree are
    // skipped, and so is a list the answer does not contain.
    for (const auto &l : lists) {
        auto *t = sets->GetDataSet(QLatin1String(l.list));
        if (!t)
            continue;
        for (t->First(); !t->Eof(); t->Next()) {
            const int jaar = t->FieldByName(QStringLiteral("jaar")).AsInteger();
            // A client listing covers a whole year, so no period is read from its row; it is
            // looked up under period 12. The other lists carry their period in kw.
            const int kw = l.kind == KindClientListing ? 12 : t->FieldByName(QStringLiteral("kw")).AsInteger();
            QTreeWidgetItem *node = FindNode(VatDocKey(l.kind, jaar, kw));
            TBTWDoc *doc = DocOf(node);
            if (!doc || !doc->ReadFromCDS(*t))
                continue;
            // ICReq is true when the row's BBASIS is not zero. It has to be set before UpdateNode,
            // because the icon may depend on it, and Uploaden passes on its opposite.
            if (l.kind == KindIcListing)
                doc->ICReq = t->FieldByName(QStringLiteral("BBASIS")).AsFloat() != 0;
            UpdateNode(node);
        }
    }
}

// Re-reads one document after a check, an export or an upload. No matching row resets the entry to
// a document still to be made, exactly one row is read into it, and with several matches the entry
// is left as it is, because none of them can be singled out.
void TKSB3500bForm::RefreshDoc(QTreeWidgetItem *pNode)
{
    // The document's own row comes from the same read as all entries, narrowed to its
    // period, so one reader turns the server's columns into the document.
    TBTWDoc *doc = DocOf(pNode);
    if (!doc)
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
    if (!proxy)
        return;
    QDate van, tot;
    if (doc->Soort == KindClientListing) {
        van = QDate(doc->Jaar, 1, 1);
        tot = QDate(doc->Jaar, 12, 31);
    } else {
        // Codes 1 to 12 are months and 31 to 34 quarters; a quarter is turned into its first
        // month. For example KW 33 gives (33 - 31) * 3 + 1 = 7, so 1 July, while KW 5 stays 5, so
        // 1 May. A single day inside the period is enough for the request.
        const int month = doc->KW >= 31 ? (doc->KW - 31) * 3 + 1 : doc->KW;
        van = QDate(doc->Jaar, month, 1);
        tot = van;
    }
    auto sets = proxy->B_BTW_GetAll(ksb::rtl::dateToDateTime(van), ksb::rtl::dateToDateTime(tot));
    // Indexed by the document's kind, so the order of this array is tied to the values of the kind
    // constants, as it is for the other arrays indexed by Soort in these methods.
    static const char *const lists[] = {"BTWL", "ICL", "BTWA", "BTWAF"};
    auto *t = sets ? sets->GetDataSet(QLatin1String(lists[doc->Soort])) : nullptr;
    if (!t)
        return;
    // Tells whether the current row of the dataset is this document. A client listing is
    // recognised by year and KL, the other kinds by year and period, since the answer may also
    // hold rows of other periods.
    const auto same = [t, doc] {
        const bool period = doc->Soort == KindClientListing
                                ? t->FieldByName(QStringLiteral("kl")).AsString().trimmed() == doc->KL.trimmed()
                                : t->FieldByName(QStringLiteral("kw")).AsInteger() == doc->KW;
        return period && t->FieldByName(QStringLiteral("jaar")).AsInteger() == doc->Jaar;
    };
    int found = 0;
    for (t->First(); !t->Eof(); t->Next())
        found += same() ? 1 : 0;
    if (found == 0) {
        // The document is gone from the server: the entry is to be made again.
        doc->Initialiseer();
        UpdateNode(pNode);
        return;
    }
    if (found != 1)
        return;
    // Counting left the dataset at its end. This second pass puts it back on the matching row,
    // because ReadFromCDS reads the row the dataset stands on.
    for (t->First(); !t->Eof(); t->Next()) {
        if (same() && doc->ReadFromCDS(*t)) {
            if (doc->Soort == KindIcListing)
                doc->ICReq = t->FieldByName(QStringLiteral("BBASIS")).AsFloat() != 0;
            UpdateNode(pNode);
            return;
        }
    }
}

// Refreshes the text and icon of one entry and leaves the selection as it was. Entries that carry
// no document are ignored, so it can be called for any node.
void TKSB3500bForm::UpdateNode(QTreeWidgetItem *pNode)
{
    TBTWDoc *doc = DocOf(pNode);
    if (!doc)
        return;
    SetActiveNode(pNode);
    pNode->setText(1, doc->GetOms());
    pNode->setIcon(0, statusIcon(*doc));
    // The active entry stays the one the user selected.
    SetActiveNode(ActiveNode);
}

// Makes the document of the given entry the active one and sets each button from its kind, its
// status and the user's level. All document buttons are switched off first, so each case below
// lists just what it allows. ActiveNode is left alone, which lets UpdateNode use this for an entry
// that is not selected.
void TKSB3500bForm::SetActiveNode(QTreeWidgetItem *pNode)
{
    ActiveDoc = nullptr;
    for (QPushButton *b : {BTNtoevoegen, BTNopenen, BTNverwijderen, BTNControleren, BTNUploaden, BTNexporterenXML,
                           BTNexporterenExcel, BTNbtwcentralisatie, BTNafdrukken, BTNnihilbtwa})
        b->setEnabled(false);
    // The three reports need no document and stay available with an empty tree.
    for (QPushButton *b : {BTNsamenvatting, BTNomzetbtw, BTNvergelijking})
        b->setEnabled(true);
    TBTWDoc *doc = DocOf(pNode);
    if (doc && pNode->data(0, kTagRole).toString() == QLatin1String("DOC")) {
        ActiveDoc = doc;
        const QString file = doc->Bestand.trimmed();
        PANELbestand->setVisible(!file.isEmpty());
        LBLbestand->setText(file);
        // Below user level a document can still be opened, printed and exported to Excel; whatever
        // changes or sends one needs this level.
        const bool user = KSBLevel >= ulUser;
        const bool vatReturn = doc->Soort == KindVatReturn;
        // The status decides the step: -1 can be created, 0 can be checked, and from 1 on the
        // document can be uploaded and exported but no longer checked. So a VAT return at status 1
        // offers a user upload and XML, and gets the centralisation entry from status 2.
        // Settlements are never checked, uploaded or exported.
        switch (doc->Status) {
        case -1:
            BTNtoevoegen->setEnabled(user);
            break;
        case 0:
            BTNopenen->setEnabled(true);
            BTNverwijderen->setEnabled(user);
            BTNControleren->setEnabled(user && doc->Soort != KindSettlement);
            BTNafdrukken->setEnabled(true);
            BTNnihilbtwa->setEnabled(user && vatReturn);
            break;
        default:
            BTNopenen->setEnabled(true);
            BTNverwijderen->setEnabled(user);
            BTNUploaden->setEnabled(user && doc->Soort != KindSettlement);
            BTNexporterenXML->setEnabled(user && doc->Soort != KindSettlement);
            BTNexporterenExcel->setEnabled(doc->Soort != KindSettlement);
            BTNafdrukken->setEnabled(true);
            // Booking the centralisation changes the bookkeeping: a user's right.
            BTNbtwcentralisatie->setEnabled(user && vatReturn && doc->Status >= 2);
            break;
        }
    } else {
        PANELbestand->hide();
        LBLbestand->clear();
    }
    // The round buttons copy the state of their counterparts on the tabs, so this must come after
    // all the choices above.
    BTNcontroleren2->setEnabled(BTNControleren->isEnabled());
    BTNuploaden2->setEnabled(BTNUploaden->isEnabled());
    BTNexporterenXML2->setEnabled(BTNexporterenXML->isEnabled());
}

// Guarantees the routines a document, and with needsNode an entry as well. Several of them
// dereference ActiveDoc in their first line and depend on being called through here.
void TKSB3500bForm::onSelected(void (TKSB3500bForm::*action)(), bool needsNode)
{
    if (!ActiveDoc || (needsNode && !ActiveNode))
        return;
    (this->*action)();
}

// Only fills in the two dates; the tree keeps the old range until Zoek runs. The window is
// activated before the test, so it comes back to the front after a cancelled choice too.
void TKSB3500bForm::SelecteerPeriode()
{
    auto chosen = m_dm ? m_dm->KiesPeriode(this) : nullptr;
    activateWindow();
    if (!chosen)
        return;
    EDvandatum->SetDate(chosen->VanDatum);
    EDtotdatum->SetDate(chosen->TotDatum);
}

// ---- creation jobs ----

void TKSB3500bForm::Toevoegen()
{
    // The conditions are tested again because a double click gets here without onSelected. Status
    // -1 prevents making a second document for an entry that already has one.
    if (!ActiveDoc || ActiveDoc->Status != -1 || !BTNtoevoegen->isEnabled())
        return;
    submitCreation(*ActiveDoc);
}

// Asks for the settings in the dialog of the document's kind, turns them into job parameters and
// hands these to the background jobs. A cancelled dialog leaves everything unchanged. The argument
// refers to the document inside the tree entry, not to a copy, so the job number stored at the end
// can be found again by OnCreateFinished.
void TKSB3500bForm::submitCreation(TBTWDoc &doc)
{
    std::unique_ptr<TRPars> pars;
    // Gives 1 when the entry already has both a year and a period, and 0 otherwise; the dialogs
    // receive it together with those values.
    const auto fixed = [&doc] { return doc.Jaar != 0 && doc.KW != 0 ? 1 : 0; };
    // Turns the position in the period list into a period code: 0 to 11 become the months 1 to 12,
    // and 12 to 15 the quarters 31 to 34. Position 14, for instance, gives 14 - 12 + 31 = 33. Any
    // other position, such as -1 when nothing is chosen, raises an exception, so no job starts
    // with a wrong period.
    const auto periodCode = [](int index) {
        if (index >= 0 && index <= 11)
            return index + 1;
        if (index >= 12 && index <= 15)
            return index - 12 + 31;
        throw ksb::rtl::Exception(QStringLiteral("Ongeldige Periode"));
    };
    switch (doc.Soort) {
    case KindVatReturn: {
        TKSB3010Form dialog(m_dm, this);
        dialog.Opstarten(fixed(), doc.Jaar, doc.KW);
        const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == 1;
        raise();
        activateWindow();
        if (!ok)
            return;
        // The first choice in the status list stands for status 2 and any other for 0; the
        // listings below use the same rule. A CurrXTotal above zero marks the document as
        // provisional, and Uploaden and ExporterenXML refuse such a document.
        auto p = TBTWAangifteNieuw::Create(BJnr, dialog.EDjaar->value(), periodCode(dialog.CBkw->currentIndex()),
                                           dialog.CBstatus->currentIndex() == 0 ? 2 : 0, dialog.Voorschot(),
                                           dialog.CurrXTotal > 0);
        p->RNaam = QStringLiteral("BTW-Aangifte : ") + dialog.CBkw->currentText();
        // The number says which job to run, and OnCreateFinished uses it to find the kind again.
        // The numbers 3500, 3510, 3520 and 3530 must therefore match the ones tested there.
        p->RNr = 3500;
        pars = std::move(p);
        break;
    }
    case KindIcListing: {
        TKSB3301Form dialog(m_dm, this);
        dialog.OpstartParam(fixed(), doc.Jaar, doc.KW);
        const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == 1;
        raise();
        activateWindow();
        if (!ok)
            return;
        auto p = ksb::datasnap::makeRecord<TICListingNieuw>();
        p->Titel = QStringLiteral("IC-Listing : ") + dialog.CBkw->currentText();
        p->Jaar = dialog.EDjaar->value();
        p->Kw = periodCode(dialog.CBkw->currentIndex());
        p->Status = dialog.CBstatus->currentIndex() == 0 ? 2 : 0;
        p->Voorlopig = dialog.CurrXTotal > 0;
        p->RNr = 3510;
        pars = std::move(p);
        break;
    }
    case KindClientListing: {
        TKSB3220Form dialog(m_dm, this);
        dialog.Opstarten(doc.Jaar < 1 ? 0 : 1, doc.Jaar);
        const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == 1;
        raise();
        activateWindow();
        if (!ok)
            return;
        auto p = ksb::datasnap::makeRecord<TBTWListingNieuw>();
        p->KL = dialog.CBsel->currentIndex() == 0 ? QLatin1Char('K') : QLatin1Char('L');
        p->Periode = dialog.EDjaar->value();
        p->CheckMin = dialog.CHminimum->isChecked();
        // A minimum turnover of -1 means that no minimum applies; the dialog's amount is used only
        // when its box is ticked.
        p->MinOmz = p->CheckMin ? dialog.Minimum() : -1;
        p->Import = dialog.chImport->isChecked();
        p->Status = dialog.CBstatus->currentIndex() == 0 ? 2 : 0;
        p->Voorlopig = dialog.CurrXTotal > 0;
        p->RNr = 3520;
        pars = std::move(p);
        break;
    }
    // A settlement has nothing to choose, so its job starts without a dialog, with the year and
    // period of the entry.
    default: {
        auto p = TBTWAfrekeningNieuw::Create(BJnr, doc.Jaar, doc.KW, 0, false);
        p->RNr = 3530;
        pars = std::move(p);
        break;
    }
    }
    pars->MSoort = 1;
    if (!m_dm || !m_dm->BGJobs)
        return;
    // A job may finish after the window is gone: then the default notice tells.
    const int id = m_dm->BGJobs->AddBGMethod2(pars.get(), [self = QPointer<TKSB3500bForm>(this), dm = m_dm](const TAchtergrondItem &item) {
        // The QPointer becomes null when the window is destroyed, so the callback never reaches a
        // deleted form. The data module is captured as a plain pointer and must therefore outlive
        // the jobs.
        if (self)
            self->OnCreateFinished(item);
        else if (dm->BGJobs)
            dm->BGJobs->NotifyJobFinished(&item);
    });
    // An id of -1 means that no job was started, so the entry gets no job number and the busy
    // label stays hidden.
    if (id == -1)
        return;
    doc.AGSMID = id;
    showBusy(true);
}

void TKSB3500bForm::showBusy(bool on)
{
    AniIndicator->setVisible(on);
    if (on)
        AniIndicator->raise();
}

// Ends a creation job: reports the outcome in the tray and updates the entry if it is still there.
// The job's method number gives the kind, for example 3510 for an IC listing; a number not listed
// counts as a settlement.
void TKSB3500bForm::OnCreateFinished(const TAchtergrondItem &pItem)
{
    const int kind = pItem.Method == 3500   ? KindVatReturn
                     : pItem.Method == 3510 ? KindIcListing
                     : pItem.Method == 3520 ? KindClientListing
                                            : KindSettlement;
    static const char *const names[] = {"BTW-Listing", "IC-Listing", "BTW-Aangifte", "BTW-Afrekening"};
    QTreeWidgetItem *node = nullptr;
    // The entry is searched by kind and job number, not remembered from the start, because a new
    // search may have replaced the tree while the job ran. In that case node stays null and the
    // tray message is all that follows.
    for (QTreeWidgetItem *item : DocNodes()) {
        const TBTWDoc *doc = DocOf(item);
        if (doc && doc->Soort == kind && doc->AGSMID == pItem.AGSMID) {
            node = item;
            break;
        }
    }
    const QString name = QLatin1String(names[kind]);
    if (pItem.Result && pItem.Result->IsSuccess) {
        if (m_dm)
            m_dm->TrayMessage(name + QStringLiteral(" opgemaakt"), QStringLiteral("Succesvol"), 0);
        if (node) {
            // All documents are read again, and the buttons are then set for whatever entry is
            // current now, which need not be the one that was created.
            RefreshDocs();
            ActiveNode = TV->currentItem();
            SetActiveNode(ActiveNode);
        }
    } else {
        const QString message = resultMessage(pItem.Result.get());
        if (m_dm)
            m_dm->TrayMessage(QStringLiteral("FOUT : Tijdens het aanmaken ") + name, message, 0);
        // After a failure the document returns to status -1, so that it can be created again. The
        // error text is written straight into the entry, because UpdateNode would replace it with
        // the normal description.
        if (TBTWDoc *doc = DocOf(node)) {
            doc->Volgnr = 0;
            doc->Status = -1;
            doc->Bezig = false;
            node->setText(1, QStringLiteral("FOUT : ") + message);
        }
    }
    showBusy(false);
}

// ---- upload ----

void TKSB3500bForm::Uploaden()
{
    // The reference is taken before any test, which relies on onSelected having made sure that a
    // document is active.
    TBTWDoc &doc = *ActiveDoc;
    if (doc.Voorlopig) {
        MsgError(1, {}, QStringLiteral("Een voorlopige aangifte kan je niet uploaden"), this);
        return;
    }
    // Settlements must be ruled out here, because the array of questions below has texts for the
    // first three kinds only and is indexed by kind.
    if (doc.Soort == KindSettlement || doc.Status < 1 || !BTNUploaden->isEnabled())
        return;
    static const char *const questions[] = {"BTW-Listing uploaden naar Boekhouder?", "IC-Listing uploaden naar Boekhouder?",
                                            "BTW-Aangifte uploaden naar Boekhouder?"};
    if (MsgQuestion(0, {}, QString::fromUtf8(questions[doc.Soort]), this) != mrYes)
        return;
    // A client listing is identified by its year alone, with zeros for number and period; the
    // other kinds pass their own number and period. The true or false argument is true just for an
    // IC listing whose ICReq is false.
    std::unique_ptr<TUploadBTWPars> pars;
    if (doc.Soort == KindClientListing)
        pars = TUploadBTWPars::Create(0, 0, doc.Jaar, 0, false, QStringLiteral("K"));
    else
        pars = TUploadBTWPars::Create(doc.Soort, doc.Volgnr, doc.Jaar, doc.KW, doc.Soort == KindIcListing && !doc.ICReq,
                                      QStringLiteral("K"));
    pars->RModule = QStringLiteral("KSB");
    pars->MSoort = 1;
    pars->RNr = 3550;
    if (!m_dm || !m_dm->BGJobs)
        return;
    // The same arrangement as for creation: the form handles the end of the upload while it
    // exists, and otherwise the general notice does.
    const int id = m_dm->BGJobs->AddBGMethod2(pars.get(), [self = QPointer<TKSB3500bForm>(this), dm = m_dm](const TAchtergrondItem &item) {
        if (self)
            self->OnUploadFinished(item);
        else if (dm->BGJobs)
            dm->BGJobs->NotifyJobFinished(&item);
    });
    if (id != -1 && doc.Soort != KindVatReturn) {
        showBusy(true);
        if (doc.Soort == KindIcListing)
            doc.Bezig = true;
    }
}

// Ends an upload. The document is identified from the parameters that come back with the job, not
// by a job number as after creation. With parameters of another type only the busy label is
// hidden.
void TKSB3500bForm::OnUploadFinished(const TAchtergrondItem &pItem)
{
    const auto *pars = dynamic_cast<const TUploadBTWPars *>(pItem.Pars.get());
    if (pars) {
        QTreeWidgetItem *node = nullptr;
        for (QTreeWidgetItem *item : DocNodes()) {
            const TBTWDoc *doc = DocOf(item);
            if (!doc || doc->Soort != pars->Soort)
                continue;
            // Each kind is compared by the values that identify it: a client listing by year and
            // KL, a settlement by year and period, and a return or IC listing by its number.
            const bool same = doc->Soort == KindClientListing ? doc->Jaar == pars->Jaar && doc->KL == pars->KL
                              : doc->Soort == KindSettlement ? doc->Jaar == pars->Jaar && doc->KW == pars->Kw
                                                              : doc->Volgnr == pars->VolgNr;
            if (same) {
                node = item;
                break;
            }
        }
        if (node && pars->Soort >= 0 && pars->Soort <= 2) {
            static const char *const names[] = {"BTW-Listing", "IC-Listing", "BTW-Aangifte"};
            static const char *const sent[] = {"BTW-Listing verzonden", "IC-Listing verzonden.", "BTW-Aangifte verzonden."};
            const QString name = QLatin1String(names[pars->Soort]);
            // An upload counts as sent only without warnings: a successful result with xWarn at 1
            // is still reported as an error, with its external message.
            const bool ok = pItem.Result && pItem.Result->IsSuccess && pItem.Result->xWarn == 0;
            if (m_dm) {
                if (ok)
                    m_dm->TrayMessage(name, QLatin1String(sent[pars->Soort]), 0);
                else
                    m_dm->TrayMessage(QStringLiteral("FOUT : Kon %1 niet uploaden.").arg(name),
                                      pItem.Result ? pItem.Result->ExtMss : QString(), 0);
            }
            // The entry is read again after a failure as well, so that it shows what the server
            // recorded and not what the job was expected to do.
            RefreshDoc(node);
        }
    }
    showBusy(false);
}

// ---- actions without a job ----

void TKSB3500bForm::Openen()
{
    // Tested here as well, so that opening follows the button state however it was requested.
    if (!BTNopenen->isEnabled())
        return;
    TBTWDoc &doc = *ActiveDoc;
    switch (doc.Soort) {
    case KindVatReturn: {
        TKSB3020Form w(m_dm, this);
        // The window is shown only when the return could be loaded into it.
        if (w.OpenAangifte(doc.Volgnr, doc.Jaar, doc.KW, doc.Status, doc.GetOms(), doc.BTWLNihil, doc.Restit,
                           doc.Payment, doc.Comment, doc.Opm))
            ksb::ui::Presenter::instance().exec(&w);
        raise();
        activateWindow();
        // The choices and texts are copied back into the entry's document, because the next
        // opening passes them in again from there without a new read. The other kinds do the same
        // with the fields they have.
        doc.BTWLNihil = w.CHNihil->isChecked();
        doc.Restit = w.CHrestit->isChecked();
        doc.Payment = w.CHpayment->isChecked();
        doc.Opm = w.MemoOpm->toPlainText();
        doc.Comment = w.MemoComm->toPlainText();
        break;
    }
    case KindClientListing: {
        TKSB3210Form w(m_dm, this);
        w.OpstartParams(doc.Jaar, doc.KL, doc.Status, doc.Comment, doc.Opm);
        ksb::ui::Presenter::instance().exec(&w);
        doc.Status = w.FStatus;
        doc.Opm = w.MemoOpm->toPlainText();
        doc.Comment = w.MemoComm->toPlainText();
        break;
    }
    case KindIcListing: {
        TKSB3310Form w(m_dm, this);
        w.OpstartParams(doc.Volgnr, doc.Jaar, doc.KW, doc.Status, doc.GetOms(), doc.Comment, doc.Opm);
        ksb::ui::Presenter::instance().exec(&w);
        doc.Opm = w.MemoOpm->toPlainText();
        doc.Comment = w.MEMOCOMM->toPlainText();
        break;
    }
    default: {
        TKSB3520Form w(m_dm, this);
        w.OpenAfrekening(doc.Jaar, doc.KW, doc.Status, doc.GetOms());
        ksb::ui::Presenter::instance().exec(&w);
        doc.Opm = w.MemoOpm->toPlainText();
        break;
    }
    }
}

// Asks for confirmation, deletes the document on the server and refreshes the tree whatever the
// outcome. The entry itself remains, because the duty for that period still exists; RefreshDocs
// resets it to a document still to be made.
void TKSB3500bForm::Verwijderen()
{
    if (!BTNverwijderen->isEnabled())
        return;
    const TBTWDoc doc = *ActiveDoc; // the entries are refreshed below
    // Runs on every way out, including a cancelled question, a refused deletion and an exception.
    // It is the last step, after any error message has been closed.
    const auto afterwards = qScopeGuard([this] { afterDelete(); });
    std::unique_ptr<TResult> r;
    QString refused;
    // Each kind is deleted by its own key: a client listing by year and KL, an IC listing and a
    // return by number, and a settlement by year and period.
    switch (doc.Soort) {
    case KindClientListing:
        if (MsgWarning2(0, {}, QStringLiteral("Weet je zeker dat je deze BTW-Listing wil verwijderen?"), this) != mrOk)
            return;
        r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWL_Delete(doc.Jaar, doc.KL);
        refused = QStringLiteral("FOUT : BTW-Listing Verwijderen.");
        break;
    case KindIcListing:
        if (MsgWarning2(0, {}, QStringLiteral("Weet je zeker dat je deze IC-Listing wil verwijderen?"), this) != mrOk)
            return;
        r = m_dm->RequireKSBServerMethodsClient(false)->B_ICLH_Delete(doc.Volgnr);
        refused = QStringLiteral("FOUT : IC-Listing verwijderen.");
        break;
    case KindVatReturn:
        if (MsgWarning2(0, {}, QStringLiteral("BTW Aangifte Definitief Verwijderen?"), this) != mrOk)
            return;
        r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWA_Delete(doc.Volgnr);
        refused = QStringLiteral("FOUT : BTW-aangifte kon niet worden verwijderd.");
        break;
    default:
        if (MsgWarning2(0, {}, QStringLiteral("BTW Aangifte Definitief Verwijderen?"), this) != mrOk)
            return;
        r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWAF_Verwijderen(doc.Jaar, doc.KW);
        refused = QStringLiteral("FOUT : bij verwijderen BTW Afrekening!");
        break;
    }
    // A missing result is treated as a refusal, just like one without success.
    if (!r || !r->IsSuccess)
        MsgErrorEx(1, {}, refused, r.get(), this);
}

void TKSB3500bForm::afterDelete()
{
    RefreshDocs();
    ActiveNode = TV->currentItem();
    SetActiveNode(ActiveNode);
}

// Runs the check of the document's kind and then re-reads the document. The check methods return
// false only when the check itself could not be carried out; errors found in the document still
// give true, since the status may have changed.
void TKSB3500bForm::Controleren()
{
    if (!BTNControleren->isEnabled())
        return;
    // The entry is remembered before the checks open their messages, so that the re-read concerns
    // the document that was checked.
    QTreeWidgetItem *node = ActiveNode;
    TBTWDoc &doc = *ActiveDoc;
    switch (doc.Soort) {
    case KindVatReturn:
        if (!checkReturn(doc))
            return;
        break;
    case KindClientListing:
        if (!checkListing(doc))
            return;
        break;
    case KindIcListing:
        if (!checkIcListing(doc))
            return;
        break;
    default:
        return;
    }
    RefreshDoc(node);
}

namespace {

// The summary of a check's counts: critical errors, errors, warnings.
QString checkSummary(const TResult &r, const QString &one, const QString &warnings)
{
    const QChar cr(13);
    // A count of one uses the singular sentence with the caller's own word for it, and a count of
    // zero adds nothing. With xErr 1, xWarn 3 and "één" the text becomes "Er is nog één Fout.", a
    // carriage return, and the caller's warning text with 3 filled in, followed by
    // "waarschuwingen.". Without any finding the result is empty.
    QString text;
    if (r.xCrErr == 1)
        text += QStringLiteral("Er is nog %1 Kritieke Fout.").arg(one) + cr;
    else if (r.xCrErr > 1)
        text += QStringLiteral("Er zijn nog %1 Kritieke Fouten.").arg(r.xCrErr) + cr;
    if (r.xErr == 1)
        text += QStringLiteral("Er is nog %1 Fout.").arg(one) + cr;
    else if (r.xErr > 1)
        text += QStringLiteral("Er zijn nog %1 Fouten.").arg(r.xErr) + cr;
    if (r.xWarn == 1)
        text += warnings.arg(one) + QStringLiteral(" waarschuwing.");
    else if (r.xWarn > 1)
        text += warnings.arg(r.xWarn) + QStringLiteral(" waarschuwingen.");
    return text;
}

// The codes of what a check found, one per line.
QString checkCodes(const TResult &r)
{
    // Trimming removes the line breaks left by an empty first or last part. An empty middle part
    // still leaves a blank line, which checkReturn skips when it splits the text.
    return (r.Par1 + QLatin1Char('\n') + r.Par2 + QLatin1Char('\n') + r.Par3).trimmed();
}

// How a check without errors ends: its warnings with their details, or that it passed.
void showWarningsOrPassed(const TResult &r, const QString &summary, const QString &details, QWidget *owner)
{
    // Looks at the warnings alone, so callers must have dealt with errors before they get here.
    if (r.xWarn > 0) {
        auto box = CreateMessageBoxForm(owner);
        box->ExDLG(4, 0, 1, {}, summary, QString(), details);
    } else {
        MsgSuccess(0, {}, QStringLiteral("Gecontroleerd en goedgekeurd"), owner);
    }
}

} // namespace

// Checks a VAT return on the server and explains the codes that come back. Critical errors rule
// out approval, ordinary errors leave the decision to the user, and without errors the warnings or
// the approval are shown.
bool TKSB3500bForm::checkReturn(TBTWDoc &doc)
{
    auto r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWA_Controle(doc.Volgnr);
    if (!r || !r->IsSuccess) {
        MsgErrorEx(1, {}, r ? r->ExtMss : QString(), r ? r->IntMss : QString(), QString(), this);
        return false;
    }
    const QChar cr(13);
    const QString summary = checkSummary(*r, QStringLiteral("één"), QStringLiteral("BTW Aangifte bevat nog %1"));
    QString details;
    const QString codes = checkCodes(*r);
    // Splits on runs of line breaks, so the codes may be separated by carriage returns, newlines
    // or both. The code "Za" has a fixed sentence; the explanation of any other comes from
    // GetControleTekst with the text file and the permitted VAT difference.
    for (const QString &line : codes.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const QString code = line.trimmed();
        if (code.isEmpty())
            continue;
        if (code == QLatin1String("Za"))
            details += QStringLiteral("Er wordt een IC-Listing verwacht.") + cr;
        else
            details += GetControleTekst(code, ParFolder + QStringLiteral("ControleBTWA2.txt"), MaxBTWVerschilAangifte)
                       + cr;
    }
    if (r->xCrErr > 0) {
        MsgErrorEx(1, {}, summary, r->Par1, details, this);
    } else if (r->xErr > 0) {
        auto box = CreateMessageBoxForm(this);
        const int answer = box->ExDLG(2, 3, 1, {}, summary, QStringLiteral("BTW-Aangifte toch goedkeuren?"), details);
        // Yes approves the return at status 1 in spite of its errors and No puts it at 0. Closing
        // the question in another way writes no status.
        if (answer == mrYes)
            setReturnStatus(doc, 1);
        else if (answer == mrNo)
            setReturnStatus(doc, 0);
    } else {
        showWarningsOrPassed(*r, summary, details, this);
    }
    return true;
}

// Checks a client listing. Here xRowsAffected is the number of wrong VAT numbers, counted apart
// from the other errors.
bool TKSB3500bForm::checkListing(TBTWDoc &doc)
{
    auto r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWL_Controle(doc.Jaar, doc.KL);
    if (!r || !r->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Tijdens de controle zelf!"), r.get(), this);
        return false;
    }
    const QString summary = checkSummary(*r, QStringLiteral("1"), QStringLiteral("De BTW-Listing bevat nog %1"));
    QString details = checkCodes(*r);
    if (r->xRowsAffected == 1)
        details += QStringLiteral("\nFOUT : Er is nog 1 foutief BTWN-Nr.");
    else if (r->xRowsAffected > 1)
        details += QStringLiteral("\nFOUT : Er zijn nog %1 Foutieve BTW-Nr's.").arg(r->xRowsAffected);
    // Wrong VAT numbers alone are enough to reject the listing: with both error counts at 0 and
    // xRowsAffected at 2 this branch is taken. Trimming the details drops the leading line break
    // when there were no codes before that sentence.
    if (r->xCrErr > 0 || r->xErr > 0 || r->xRowsAffected > 0) {
        MsgErrorEx(1, {}, summary, details.trimmed(), QString(), this);
    } else {
        showWarningsOrPassed(*r, summary, details, this);
    }
    return true;
}

// Checks an IC listing, whose result comes back through the second argument. Critical errors are
// only reported; for ordinary errors the user can go straight to a window to correct them. It
// returns true after that too, so that Controleren reads the corrected listing again.
bool TKSB3500bForm::checkIcListing(TBTWDoc &doc)
{
    std::unique_ptr<TResult> r;
    m_dm->RequireKSBServerMethodsClient(false)->B_ICL_Controle(doc.Volgnr, r);
    if (!r || !r->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("Fout tijdens controle IC-Listing"), r.get(), this);
        return false;
    }
    const QString summary = checkSummary(*r, QStringLiteral("één"), QStringLiteral("De Listing bevat nog %1"));
    if (r->xCrErr > 0) {
        MsgErrorEx(1, {}, summary, r->Par1 + r->Par2 + r->Par3, QString(), this);
    } else if (r->xErr == 0) {
        MsgSuccess(0, {}, QStringLiteral("Gecontroleerd en goedgekeurd."), this);
    } else if (MsgQuestion(0, {}, summary + QChar(13) + QChar(13) + QStringLiteral("Wil je deze verbeteren?"), this)
               == mrYes) {
        TKSB3330Form w(m_dm);
        w.OpstartParams(doc.Volgnr);
        ksb::ui::Presenter::instance().exec(&w);
    }
    return true;
}

// The document's own status changes only after the server has accepted the new one, so the entry
// does not run ahead of the stored return. Exceptions are reported here, which lets the check
// finish and the document be re-read.
void TKSB3500bForm::setReturnStatus(TBTWDoc &doc, int status)
{
    try {
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWA_Update(doc.Volgnr, status, QString());
        if (r && r->IsSuccess)
            doc.Status = status;
        else
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Wijzigen Status BTW-Aangifte."), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, QString::fromUtf8(e.what()), this);
    }
}

void TKSB3500bForm::ExporterenXML()
{
    TBTWDoc &doc = *ActiveDoc;
    // Tested before the other conditions, so that a provisional document gets an explanation where
    // the rest are refused silently.
    if (doc.Voorlopig) {
        MsgError(1, {}, QStringLiteral("Een voorlopige aangifte kan je niet opslaan als XML bestand"), this);
        return;
    }
    if (doc.Soort == KindSettlement || doc.Status < 1 || !BTNexporterenXML->isEnabled())
        return;
    QTreeWidgetItem *node = ActiveNode;
    // Created after the tests above, so a refused export causes no server read. From here on every
    // way out re-reads the entry, which brings in a status or file name changed by the export.
    const auto reread = qScopeGuard([this, node] { RefreshDoc(node); });
    if (doc.Soort == KindVatReturn) {
        // The window is never shown; it only loads the return and writes the file from it. The
        // listings below use their windows in the same way.
        TKSB3020Form w(m_dm);
        // A return that could not be read writes no file and keeps its status.
        if (!w.OpenAangifte(doc.Volgnr, doc.Jaar, doc.KW, doc.Status, doc.GetBasicOms(), doc.BTWLNihil, doc.Restit,
                            doc.Payment, doc.Comment, doc.Opm))
            return;
        const QString file = w.CreateXML();
        if (file.isEmpty())
            return;
        // The status becomes 2 and the file name is recorded only once a file exists. After the
        // re-read the entry shows the name in the file row, and a user can then book the
        // centralisation, which requires status 2.
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWA_Update(doc.Volgnr, 2, file);
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("De status van de BTW-aangifte kon niet worden aangepast."), r.get(), this);
        return;
    }
    try {
        if (doc.Soort == KindClientListing) {
            TKSB3210Form w(m_dm);
            w.OpstartParams(doc.Jaar, doc.KL, doc.Status, doc.Comment, doc.Opm);
            const QString file = w.ExportToXML();
            if (!file.isEmpty())
                ShellOpen(file);
        } else {
            TKSB3310Form w(m_dm);
            w.OpstartParams(doc.Volgnr, doc.Jaar, doc.KW, doc.Status, doc.GetBasicOms(), doc.Comment, doc.Opm);
            w.ExportToXML();
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Bij opmaken XML bestand : ") + QString::fromUtf8(e.what()), this);
    }
}

void TKSB3500bForm::ExporterenExcel()
{
    // Unlike the XML export this accepts provisional documents, and it needs no user level.
    TBTWDoc &doc = *ActiveDoc;
    if (doc.Status < 1 || !BTNexporterenExcel->isEnabled())
        return;
    switch (doc.Soort) {
    case KindVatReturn: {
        TKSB3031Form w(m_dm, this);
        w.OpstartParams(doc.Volgnr);
        ksb::ui::Presenter::instance().exec(&w);
        break;
    }
    case KindClientListing: {
        TKSB3231Form w(m_dm, this);
        w.OpstartParams(doc.Jaar, 0, doc.KL);
        ksb::ui::Presenter::instance().exec(&w);
        break;
    }
    case KindIcListing: {
        TKSB3340Form w(m_dm, this);
        w.OpstartParams(doc.Volgnr, doc.Jaar, doc.KW);
        ksb::ui::Presenter::instance().exec(&w);
        break;
    }
    default:
        break;
    }
}

void TKSB3500bForm::Afdrukken()
{
    TBTWDoc &doc = *ActiveDoc;
    if (doc.Status < 0 || !BTNafdrukken->isEnabled())
        return;
    // Indexed by the document's kind, like the other arrays: the caption of the dialog and the
    // number of the report to run.
    const struct {
        const char *caption;
        int rnr;
    } kinds[] = {{"BTW-Listing Afdrukken", 3030}, {"IC-Listing Afdrukken", 3020}, {"Aangifte Afdrukken", 3010},
                 {"Afrekening Afdrukken", 3040}};
    // Proposes a title that the user can change. A client listing names its year and whether it
    // concerns customers or suppliers, an IC listing uses its description as it is, and the other
    // kinds add the year to theirs.
    QString title;
    switch (doc.Soort) {
    case KindClientListing:
        title = QStringLiteral("BTW-Listing %1 ").arg(doc.Jaar)
                + (doc.KL == QLatin1String("K") ? QStringLiteral("(Klanten)") : QStringLiteral("(Leveranciers)"));
        break;
    case KindIcListing:
        title = doc.GetOms();
        break;
    default:
        title = doc.GetOms().trimmed() + QLatin1Char(' ') + QString::number(doc.Jaar);
        break;
    }
    TEditParamsForm dialog(this, QLatin1String(kinds[doc.Soort].caption));
    dialog.SetBounds(400, 150, 5);
    const QString group = QStringLiteral("afdrukken");
    dialog.CreateGroup(group, QString());
    // A title of up to 50 characters; the proposed one is kept whole, as a longer sentence
    // would otherwise lose its year.
    dialog.AddStringParam(group, QStringLiteral("titel"), QStringLiteral("Titel Document :"), 200, title,
                          std::max(50, int(title.size())));
    dialog.AddStringParam(group, QStringLiteral("toestand"), QStringLiteral("Toestand op :"), 200, QString(), 50);
    if (doc.Soort == KindClientListing)
        dialog.AddComboboxParam(group, QStringLiteral("sort"), QStringLiteral("Sorteren op : "), 200, 0,
                                {QStringLiteral("Nummer"), QStringLiteral("Naam"), QStringLiteral("Bedrag Aflopend"),
                                 QStringLiteral("Bedrag Oplopend")});
    dialog.AddComboboxParam(group, QStringLiteral("type"), QStringLiteral("Formaat :"), 100, 0,
                            {QStringLiteral("PDF"), QStringLiteral("XML")});
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    try {
        auto pars = ksb::datasnap::makeRecord<TRPars>();
        pars->RNaam = dialog.GetValue(group, QStringLiteral("titel")).AsString().trimmed();
        pars->RToestand = dialog.GetValue(group, QStringLiteral("toestand")).AsString().trimmed();
        pars->RDatum = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        pars->RNr = kinds[doc.Soort].rnr;
        pars->RSoort = 3;
        pars->RType = dialog.GetValue(group, QStringLiteral("type")).AsInteger();
        pars->Par1S = FormatB;
        // The report finds its document through different parameters for each kind. The sort order
        // is read for a client listing only, because the dialog has that field for no other kind.
        // A settlement passes its year and period twice, in the second and third and in the fourth
        // and fifth parameter.
        switch (doc.Soort) {
        case KindClientListing:
            pars->Par1D = doc.Jaar;
            pars->Par2S = doc.KL;
            pars->Par2D = dialog.GetValue(group, QStringLiteral("sort")).AsInteger();
            break;
        case KindSettlement:
            pars->Par2D = doc.Jaar;
            pars->Par3D = doc.KW;
            pars->Par4D = doc.Jaar;
            pars->Par5D = doc.KW;
            break;
        default:
            pars->Par1D = doc.Volgnr;
            pars->Par4D = doc.Jaar;
            pars->Par5D = doc.KW;
            break;
        }
        // The callback is empty: printing changes no document, so there is no entry to update when
        // the job ends.
        if (m_dm && m_dm->BGJobs)
            m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    } catch (const std::exception &e) {
        MsgError(1, {}, QString::fromUtf8(e.what()), this);
    }
}

void TKSB3500bForm::BTWCentralisatie()
{
    TBTWDoc &doc = *ActiveDoc;
    // Repeats the conditions of the button, because booking is allowed only for a VAT return from
    // status 2 on.
    if (doc.Soort != KindVatReturn || doc.Status < 2 || !BTNbtwcentralisatie->isEnabled())
        return;
    TKSB3513Form dialog(m_dm);
    // The dialog is shown only if it could be set up for this return.
    if (dialog.StelIn(doc.Volgnr))
        ksb::ui::Presenter::instance().exec(&dialog);
}

// The number chooses the report: 0 for the summary, 1 for the control and 2 for the comparison, as
// assigned to the buttons in the constructor.
void TKSB3500bForm::Rapport(int pSoort)
{
    TKSB3001Form dialog(m_dm);
    dialog.OpstartParams(BJnr, pSoort, false);
    ksb::ui::Presenter::instance().exec(&dialog);
}

// Has the server turn a return at status 0 into a nil return, after confirmation. From status 1 on
// this is refused, so an approved return is not emptied.
void TKSB3500bForm::NihilAangifte()
{
    TBTWDoc &doc = *ActiveDoc;
    if (doc.Soort != KindVatReturn || doc.Status != 0 || !BTNnihilbtwa->isEnabled())
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Nihil - Aangifte maken?"), this) != mrYes)
        return;
    auto r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWA_MaakNIHIL(doc.Volgnr);
    if (r && r->IsSuccess)
        MsgSuccess(0, {}, QStringLiteral("Nihil BTW aangifte opgemaakt"), this);
    else
        MsgErrorEx(1, {}, QStringLiteral("Kon geen Nihil-Aangifte Maken :"), r.get(), this);
    // Runs after success and failure alike and rebuilds the whole tree. The document that doc
    // refers to is deleted by it, so nothing may use doc after this call.
    Zoek();
}

void TKSB3500bForm::openFileRow()
{
    // A name the server recorded opens only as one of the client's own documents;
    // anything else is shown, not run.
    const QString file = LBLbestand->text().trimmed();
    if (file.isEmpty())
        return;
    // The test comes first, so a name that is not allowed never reaches ShellOpen. A permitted
    // file that cannot be opened is shown as text in the same way.
    if (!ShellOpenAllowed(file) || !ShellOpen(file))
        MsgInfo(0, {}, file, this);
}

// Handles the double click on the file name and reports it as dealt with, so the label does not
// process it further. All other events go on to the base class.
bool TKSB3500bForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LBLbestand && event->type() == QEvent::MouseButtonDblClick) {
        ksb::session::runReportingFailure([this] { openFileRow(); }, this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A closed form may live on for a while, and a job may still end in that time. With the tree
// emptied its callback finds no entry and just shows the tray message. The position is stored
// under the same name that the constructor restores it from.
void TKSB3500bForm::closeEvent(QCloseEvent *event)
{
    clearTree();
    StorePosition(m_dm, QStringLiteral("KSB3500"), this);
    QDialog::closeEvent(event);
}
