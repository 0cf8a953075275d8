/*
 * Runs the journals browser: a tree of journals on the left, the matching documents on the right
 * and selection pages to narrow them. A change in the tree copies the item into the Sel* fields;
 * FillDocSel gathers these, the filter controls and the page range in one request, and
 * ShowDocuments puts the answer in CDSh, whose records the grid rows follow. ReadDocuments tries
 * the server a second time before it reports a failure. After construction Opstarten must be
 * called, since it builds the tree and reads the first list.
 */
#include "KSB0000.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "RecordPages.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"
#include "MenuCounters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;


// Builds the controls first, then fills in the defaults, and connects the tree and buttons last,
// so that setting a default does not start a read through these connections. The window deletes
// itself when closed, so a caller must not keep a plain pointer to it beyond that.
TKSB0000Form::TKSB0000Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0000Form"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dagboeken en Documenten"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *layout = new QVBoxLayout(PANELscale);
    layout->setContentsMargins(6, 6, 6, 6);

    auto *splitter = new QSplitter(Qt::Horizontal, PANELscale);
    TVdagboeken = new QTreeWidget(splitter);
    TVdagboeken->setObjectName(QStringLiteral("TVdagboeken"));
    TVdagboeken->setHeaderHidden(true);
    StyleTreeView(TVdagboeken);
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(BuildStatusPanels());
    GRIDh = new QTableView(right);
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    rightLayout->addWidget(GRIDh, 1);
    rightLayout->addWidget(BuildListButtons());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 1160});
    layout->addWidget(splitter, 1);

    auto *bottom = new QHBoxLayout;
    TCselectie = new QTabWidget(PANELscale);
    TCselectie->setObjectName(QStringLiteral("TCselectie"));
    TCselectie->setUsesScrollButtons(true); // the tabs never set the window's width
    bottom->addWidget(TCselectie, 1);
    BTNzoek = new QPushButton(QStringLiteral("Zoek / Vernieuwen (F5)"), PANELscale);
    BTNzoek->setObjectName(QStringLiteral("BTNzoek"));
    ksb::ui::makePlainButton(BTNzoek);
    // Right of the tabs, on their row: the selection pages keep the window's whole width.
    TCselectie->setCornerWidget(BTNzoek, Qt::TopRightCorner);
    layout->addLayout(bottom);
    BuildSelectionTabs();
    BuildCommandTabs();

    SetupListTable();
    const int scale = ksb::ui::userScale();
    // The default size comes before LoadPosition, so that it cannot overwrite what is restored
    // there.
    resize(ksb::ui::scaled(1431, scale), ksb::ui::scaled(661, scale));
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB0000"), this);
    StyleDataGrid(GRIDh, 10);

    // The field must be filled before PageSize() is called below, because PageSize() reads the
    // number of records from it.
    EDrecordstoshow->setText(QString::number(AantalRecords));
    CurrPage = 1;
    CurrFrom = 1;
    CurrTo = PageSize();
    EDvandatum->SetDate(AktPerVanDatum);
    EDtotdatum->SetDate(AktPerTotDatum);
    LaatsteBoekDatum = WerkDatum;
    ResetDocSelection();
    FillPaymentMethods();
    // Tabs that depend on rights and on the dossier's VAT kind.
    const bool user = KSBLevel > 1;
    TCselectie->setTabVisible(TCselectie->indexOf(TABscan), user);
    TCselectie->setTabVisible(TCselectie->indexOf(TABlock), user);
    TCselectie->setTabVisible(TCselectie->indexOf(TABrapporten), BTWDossierSoort == 1);
    TCselectie->setCurrentWidget(TABstandaard);
    CurrViewLevel = TViewLevel::vlOverview;

    // The slots run through runReportingFailure, because an exception must not escape into Qt's
    // event loop.
    connect(TVdagboeken, &QTreeWidget::currentItemChanged, this, [this] {
        ksb::session::runReportingFailure([this] { TreeSelectionChanged(); }, this);
    });
    connect(BTNzoek, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] { ReadDocuments(-1, true); }, this);
    });
    connect(BTNnext, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { NextPage(); }, this); });
    connect(BTNprev, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { PriorPage(); }, this); });
    connect(BTNchangeviewlevel, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] {
            SetViewLevel(CurrViewLevel == TViewLevel::vlOverview ? TViewLevel::vlSearch : TViewLevel::vlOverview);
        }, this);
    });
    connect(BTNresetselectie, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] {
            SetViewLevel(TViewLevel::vlOverview);
            ResetDocSelection();
            RereadDocuments();
        }, this);
    });
    connect(BTNselklnr, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { SelectRelation(); }, this); });
    connect(BTNwisklnr, &QPushButton::clicked, this, [this] { ClearRelation(); });
    connect(BTNselbrs, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { SelectAccount(); }, this); });
    connect(BTNwisbrs, &QPushButton::clicked, this, [this] { ClearAccount(); });
    connect(BTNperiode, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { ChoosePeriod(); }, this); });
    // A double click follows the enabled state of the open command, so it cannot open what the
    // button refuses.
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        if (HasCurrentRow() && command(QStringLiteral("BTNopenen"))->isEnabled())
            ksb::session::runReportingFailure([this] { OpenDocument(CurrBrowseAndAddDoc); }, this);
    });
    // These windows come from modules that register themselves; without the module the button
    // stays disabled. The check is made once, so registration has to come before this window is
    // created.
    BTNselklnr->setEnabled(ksb::session::relationPickers().installed());
    BTNselbrs->setEnabled(ksb::session::accountLookup().installed());
    BTNperiode->setEnabled(bool(TDMForm::DocumentWindows().KiesPeriode)); // the periods window's module
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Fills the combo and SLbetwijze side by side: the number at position i belongs to combo entry i,
// and FillDocSel looks it up that way. Entry 0 stands for all methods and carries -1. Without a
// data module or an opened table, that entry is the only one.
void TKSB0000Form::FillPaymentMethods()
{
    CBbetwijze->clear();
    SLbetwijze.clear();
    CBbetwijze->addItem(QStringLiteral("(Alle betalingswijzen)"));
    SLbetwijze << -1;
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("KSBBW"), QStringLiteral("*"), QString(), QStringLiteral("nr"), -1, -1)) {
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
            CBbetwijze->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString());
            SLbetwijze << m_dm->aTBL.FieldByName(QStringLiteral("nr")).AsInteger();
        }
        m_dm->aTBL.Close();
    }
    CBbetwijze->setCurrentIndex(0);
    // Stays 0 when there is no data module, the parameter table is closed or it has no record with
    // this number.
    DefaultSortedFinancieelDagboek = 0;
    if (m_dm && m_dm->CDSksbpm1.Active()
        && m_dm->CDSksbpm1.Locate(QStringLiteral("nr"), 28))
        DefaultSortedFinancieelDagboek =
            ksb::documents::DefaultSortedFromParam(m_dm->CDSksbpm1.FieldByName(QStringLiteral("getal1")).AsInteger());
}

// Text that is empty, not a number, zero or negative falls back to AantalRecords: "50" gives 50,
// "0" and "abc" give AantalRecords.
int TKSB0000Form::PageSize() const
{
    const int n = EDrecordstoshow->text().toInt();
    return n > 0 ? n : AantalRecords;
}

// Loads the tree and then the first list for the document kind. While BezigMetOpstarten is set,
// TreeSelectionChanged returns at once, so the list is not read for a half-built tree. The flag
// must be cleared before the explicit call, or that call would do nothing either.
void TKSB0000Form::Opstarten(const QString &pSoortDoc)
{
    BezigMetOpstarten = true;
    EDvandatum->SetDate(AktPerVanDatum);
    EDtotdatum->SetDate(AktPerTotDatum);
    // The first list is read also when building the tree failed; the failure goes on to
    // the caller afterwards.
    try {
        BuildJournalTree(pSoortDoc);
    } catch (...) {
        BezigMetOpstarten = false;
        TreeSelectionChanged();
        throw;
    }
    BezigMetOpstarten = false;
    TreeSelectionChanged();
}

// Fetches the journals and builds three levels: the root, a node per document kind and the
// journals below it. When both attempts fail it returns without a message and leaves the tree as
// it was; Opstarten still reads the list.
void TKSB0000Form::BuildJournalTree(const QString &pSoortDoc)
{
    ksb::memtable::TFDMemTable CDSdagb;
    // Gets the journals into CDSdagb, which is declared outside because the rows are needed after
    // `sets` is gone. An exception counts as a failed attempt, so that the second one, with force
    // set, still gets its turn.
    const auto attempt = [this, &CDSdagb](bool force) {
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(force) : nullptr;
            if (!proxy)
                return false;
            std::unique_ptr<TResult> result;
            auto sets = proxy->B_PARdagb_Get(0, BJnr, QString(), QString(), 0, result);
            auto *rows = sets ? sets->GetDataSet(QStringLiteral("DAGB")) : nullptr;
            if (!result || !result->IsSuccess || !rows)
                return false;
            CDSdagb.Close();
            CDSdagb.AppendData(*rows);
            return true;
        } catch (const std::exception &) {
            return false;
        }
    };
    if (!attempt(false) && !attempt(true))
        return;
    try {
        TVdagboeken->setUpdatesEnabled(false);
        // Without the blocker, clear() and setCurrentItem() would report selection changes in the
        // middle of the build. It also means that the final selection sends no signal, which is
        // why Opstarten calls TreeSelectionChanged itself.
        const QSignalBlocker block(TVdagboeken);
        TVdagboeken->clear();
        RootNode = new TKSBDagboekTVI(TVdagboeken);
        RootNode->Oms = QStringLiteral("Dagboeken");
        RootNode->IsDefault = QStringLiteral("N");
        // The selection gets more precise as rows come in: the root, then the node of the wanted
        // kind, then a journal of that kind marked "J". For "V" without a default journal the
        // "Verkopen" node is chosen; with several defaults the last one wins.
        QTreeWidgetItem *select = RootNode;
        TKSBDagboekTVI *kindItem = nullptr;
        QString previous;
        const auto text = [&CDSdagb](const char *f) { return CDSdagb.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        for (CDSdagb.First(); !CDSdagb.Eof(); CDSdagb.Next()) {
            const QString soort = text("soortdoc");
            // A new kind node starts whenever the kind differs from the row before, so the rows
            // have to arrive grouped by kind. A, A, V gives two nodes, but A, V, A would give
            // three.
            if (!kindItem || soort != previous) {
                kindItem = new TKSBDagboekTVI(RootNode);
                kindItem->SoortDoc = soort;
                kindItem->Oms = soort == QLatin1String("A")   ? QStringLiteral("Aankopen")
                                : soort == QLatin1String("V") ? QStringLiteral("Verkopen")
                                : soort == QLatin1String("F") ? QStringLiteral("Financieel")
                                : soort == QLatin1String("D") ? QStringLiteral("Divers")
                                                               : soort;
                kindItem->IsDefault = QStringLiteral("N");
                kindItem->MuntDec = 2;
                previous = soort;
                if (soort == pSoortDoc)
                    select = kindItem;
            }
            // Caught per row, so that one bad journal is reported and the others still get into
            // the tree.
            try {
                auto *item = new TKSBDagboekTVI(kindItem);
                item->SoortDoc = soort;
                item->Dagb = text("dagb");
                item->Oms = text("oms");
                item->Munt = text("munt");
                item->Brs = text("brs");
                item->IsDefault = text("isdefault");
                item->ScanDagb = text("scandagb");
                item->Params = CDSdagb.FieldByName(QStringLiteral("params")).AsString();
                item->Level = 1;
                item->DType = CDSdagb.FieldByName(QStringLiteral("dtype")).AsInteger();
                item->DSoort = CDSdagb.FieldByName(QStringLiteral("dsoort")).AsInteger();
                item->MuntDec = CDSdagb.FieldByName(QStringLiteral("muntdec")).AsInteger();
                if (soort == pSoortDoc && item->IsDefault == QLatin1String("J"))
                    select = item;
            } catch (const std::exception &e) {
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Aanmaken TVOBJ") + text("oms"), QString::fromUtf8(e.what()),
                           QString(), this);
            }
        }
        TVdagboeken->expandAll();
        TVdagboeken->setCurrentItem(select);
        TVdagboeken->setUpdatesEnabled(true);
    } catch (const std::exception &e) {
        // Updates must be switched on here as well, or the tree would stay frozen on screen after
        // a failure.
        TVdagboeken->setUpdatesEnabled(true);
        MsgErrorEx(0, {}, QStringLiteral("FOUT : bij het aannmaken TreeVieuw: Adresgroepen"), QString::fromUtf8(e.what()),
                   QString(), this);
    }
}

// Null when nothing is selected or the current item is of another class; callers must check.
TKSBDagboekTVI *TKSB0000Form::SelectedItem() const
{
    return dynamic_cast<TKSBDagboekTVI *>(TVdagboeken->currentItem());
}

// Takes over the selected item in the Sel* fields, adapts the controls to its kind and reads the
// list. The fields must be set first, because the sort choice, the column layout and FillDocSel
// work from them. Without a selected item the former values stay and the list is still read.
void TKSB0000Form::TreeSelectionChanged()
{
    if (BezigMetOpstarten)
        return;
    if (TKSBDagboekTVI *item = SelectedItem()) {
        SelLevel = item->Level;
        SelSoortdoc = item->SoortDoc;
        SelDagb = item->Dagb;
        SelDType = item->DType;
        SelScanDagb = item->ScanDagb;
        SelDMunt = item->Munt;
        SelDMuntDec = item->MuntDec;
        SelDBrs = item->Brs;
        SelDOms = item->Oms;
        // The decimals follow the journal's currency: 2 gives "#,##0.00", 0 gives "#,##0" without
        // a point.
        SelDMuntFormat = QStringLiteral("#,##0");
        if (SelDMuntDec > 0)
            SelDMuntFormat += u'.' + QString(SelDMuntDec, u'0');
        QString params = item->Params;
        // Windows, old Mac and Unix line ends all become "\n" before the split, and blank lines
        // are dropped: "a\r\n\r\nb" gives a and b.
        params.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        params.replace(u'\r', u'\n');
        SelDParams = params.split(u'\n', Qt::SkipEmptyParts);
        // Replaces the sort order the user had picked, each time another journal is selected.
        CBsorted->setCurrentIndex(ksb::documents::SortChoiceForJournal(SelLevel, SelSoortdoc,
                                                                       DefaultSortedFinancieelDagboek, SelDParams));
        const bool fd = SelSoortdoc == QLatin1String("F") || SelSoortdoc == QLatin1String("D");
        const bool av = SelSoortdoc == QLatin1String("A") || SelSoortdoc == QLatin1String("V");
        // The page is left before it is hidden below, so that the choice of the next page is made
        // here and not by the tab widget.
        if (!fd && TCselectie->currentWidget() == TABfindiv)
            TCselectie->setCurrentWidget(TABstandaard);
        // FillDocSel looks at the index even when the combo is disabled, so a payment method left
        // standing would go on filtering journals where it cannot be changed.
        if (!av)
            CBbetwijze->setCurrentIndex(0);
        CBbetwijze->setEnabled(av);
        TCselectie->setTabVisible(TCselectie->indexOf(TABfindiv), fd);
        SetBrowseAndAdd();
    }
    LayoutGridColumns();
    ReadDocuments(-1, false);
}

// True for a single journal of a known kind in overview mode. The root and the kind nodes have no
// journal code, so they give false. The result is passed to OpenDocument, and has to be worked out
// again after a change of journal or of view level.
void TKSB0000Form::SetBrowseAndAdd()
{
    static const QStringList kinds = {QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("F"), QStringLiteral("D")};
    CurrBrowseAndAddDoc = !SelDagb.isEmpty() && kinds.contains(SelSoortdoc) && CurrViewLevel == TViewLevel::vlOverview;
}

// Copies the filters into the request and works out anew whether a filter is active. Fields that
// are not filled in leave the record's own defaults in place. The dates, the date kind, the scan
// choice and the sort order are sent too, but do not count as an active selection.
void TKSB0000Form::FillDocSel(TDOCSel &sel)
{
    sel.Bjnr = CurrViewLevel == TViewLevel::vlSearch ? -1 : BJnr;
    IsErEenSelectieActief = false;
    if (!EDdocnr->text().isEmpty()) {
        // The converted pattern is put back in the field, so the user sees what is searched for,
        // and a second attempt converts text that was converted before. A bare "%" is sent but
        // does not count as a filter.
        EDdocnr->setText(MakeSearchPattern(EDdocnr->text(), true));
        if (EDdocnr->text() != QLatin1String("%"))
            IsErEenSelectieActief = true;
    }
    sel.Doc = EDdocnr->text();
    sel.SoortDoc = SelSoortdoc;
    sel.Dagb = SelDagb;
    sel.SoortDatum = CBselsoortdatum->currentIndex();
    sel.VanDatum = EDvandatum->Date();
    sel.TotDatum = EDtotdatum->Date();
    if (!EDvandocnr->text().isEmpty()) {
        sel.VanDocNr = EDvandocnr->text();
        IsErEenSelectieActief = true;
    }
    if (!EDtotdocnr->text().isEmpty()) {
        sel.TotDocNr = EDtotdocnr->text();
        IsErEenSelectieActief = true;
    }
    if (CBbetwijze->currentIndex() > 0) {
        sel.BetWijze = SLbetwijze.value(CBbetwijze->currentIndex(), -1);
        IsErEenSelectieActief = true;
    }
    // Index 0 means no filter here and in the next combo. The positions are not the values sent:
    // here 1 and 2 become 1 and 0, below they become -1 and 1.
    if (CBlockstatus->currentIndex() > 0) {
        sel.LockStatus = CBlockstatus->currentIndex() == 1 ? 1 : 0;
        IsErEenSelectieActief = true;
    }
    if (CBaccstatus->currentIndex() > 0) {
        sel.AccStatus = CBaccstatus->currentIndex() == 1 ? -1 : 1;
        IsErEenSelectieActief = true;
    }
    if (!SelKL.isEmpty()) {
        sel.Kl = SelKL;
        sel.klnr = SelKlnr;
        IsErEenSelectieActief = true;
    }
    if (!SelBrs.isEmpty()) {
        sel.Brs = SelBrs;
        IsErEenSelectieActief = true;
    }
    // An amount of 0 means no filter. Otherwise the deviation goes both ways: 100 with deviation 5
    // searches from 95 to 105, and without a deviation both limits are 100.
    if (const double amount = EDselbedrag->FloatValue(); amount != 0) {
        const double deviation = EDselAfwijking->FloatValue();
        sel.VanBedrag = amount - deviation;
        sel.TotBedrag = amount + deviation;
        IsErEenSelectieActief = true;
    }
    const auto pattern = [this](QLineEdit *e, QString &target) {
        if (e->text().isEmpty())
            return;
        e->setText(MakeSearchPattern(e->text(), true));
        target = e->text();
        IsErEenSelectieActief = true;
    };
    pattern(EDextrazoekstring, sel.ExtraZoekString);
    pattern(EDselRef, sel.Ref);
    pattern(EDselgm, sel.Gm);
    static const char *const fc[] = {"", "F", "C"};
    // The clamp also covers index -1, which a combo without a selection gives; it then counts as
    // entry 0, no filter.
    sel.FC = QLatin1String(fc[std::clamp(CBfc->currentIndex(), 0, 2)]);
    if (!sel.FC.isEmpty())
        IsErEenSelectieActief = true;
    sel.Status = RBstatus_0->isChecked() ? 0 : RBstatus_1->isChecked() ? 1 : RBstatus_2->isChecked() ? 2 : -1;
    if (sel.Status != -1)
        IsErEenSelectieActief = true;
    sel.IncludeScan = RBscan0->isChecked() ? 0 : RBscan2->isChecked() ? 2 : 1;
    sel.Sorted = CBsorted->currentIndex();
    // The range is taken as it stands, so paging has to be adjusted before the read starts.
    sel.RecordsFrom = CurrFrom;
    sel.RecordsTo = CurrTo;
    ShowSelectionState();
}

void TKSB0000Form::ShowSelectionState()
{
    LBLisereenselectieactief->setVisible(IsErEenSelectieActief);
    BTNresetselectie->setEnabled(IsErEenSelectieActief);
}

// Reads the list with the present selection and puts the cursor on record pRecNo, or on the first
// one for -1. With pResetPaging it starts at the first page again; paging and re-reading pass
// false to keep their range. The command states are updated after a failure too, since the lists
// may then be closed.
void TKSB0000Form::ReadDocuments(int pRecNo, bool pResetPaging)
{
    if (pResetPaging) {
        ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.First(CHBgetall->isChecked(), PageSize());
        BTNprev->setEnabled(!CHBgetall->isChecked());
        BTNnext->setEnabled(!CHBgetall->isChecked());
    }
    // The second attempt, with the force flag, runs only when the first returned false.
    // ReadAttempt swallows the exception, so this message is all the user gets to see.
    if (!ReadAttempt(false, pRecNo) && !ReadAttempt(true, pRecNo))
        MsgError(1, {}, QStringLiteral("Actie mislukt, Gelieve Quarnel opnieuw op te starten "), this);
    UpdateCommandStates();
}

// One try at the whole read; false for no connection, a refused request or an exception. The lists
// are closed once the request is filled, so an earlier failure leaves the old rows standing, while
// a later one leaves the lists closed.
bool TKSB0000Form::ReadAttempt(bool pForceTest, int pRecNo)
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(pForceTest) : nullptr;
        if (!proxy)
            return false;
        auto sel = ksb::datasnap::makeRecord<TDOCSel>();
        FillDocSel(*sel);
        sel->QRYnr = CurrViewLevel == TViewLevel::vlOverview ? 0 : 1;
        CloseLists();
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_DOC_Get(sel.get(), result);
        if (!result || !result->IsSuccess)
            return false;
        ShowDocuments(sets.get(), pRecNo);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Needed before a read, because ShowDocuments appends: without it the new rows would come below
// the old ones.
void TKSB0000Form::CloseLists()
{
    CDSh.Close();
    CDScount.Close();
    CDScountscan.Close();
    CDSpeppolcount.Close();
}

// Moves the answer's tables into the window's own and refreshes everything that depends on them. A
// table that is not in the answer stays closed and counts as empty.
void TKSB0000Form::ShowDocuments(ksb::datasnap::TFDJSONDataSets *sets, int pRecNo)
{
    const auto append = [&sets](ksb::memtable::TFDMemTable &into, const char *name) {
        if (auto *rows = sets ? sets->GetDataSet(QLatin1String(name)) : nullptr)
            into.AppendData(std::move(*rows));
    };
    append(CDScount, "COUNTSTATUS");
    append(CDScountscan, "COUNTSCAN");
    append(CDSpeppolcount, "PEPPOLCOUNT");
    {
        // The grid takes the new rows once their heights are known (a row of the
        // default height needs no sizing of its own).
        CDSh.DisableControls();
        // Switches the controls back on when the block ends, also when appending or measuring
        // throws; otherwise the grid would stay cut off from CDSh.
        struct Enable {
            ksb::memtable::TFDMemTable &t;
            ~Enable() { t.EnableControls(); }
        } enable{CDSh};
        append(CDSh, "DOCH");
        MeasureRowHeights();
    }
    // Comes after the block, when the controls are on again and the grid has the rows that the
    // heights are meant for.
    ApplyRowHeights();
    UpdateStatusCounts();
    const int n = CDSh.Active() ? CDSh.RecordCount() : 0;
    LBLcount->setText(n == 0 ? QStringLiteral("(Geen Documenten geselecteerd)")
                             : QStringLiteral("(") + QString::number(n) + QStringLiteral(" Document(en) geselecteerd)"));
    PositionList(pRecNo);
}

void TKSB0000Form::PositionList(int pRecNo)
{
    if (!CDSh.Active() || CDSh.IsEmpty())
        return;
    // A record number that no longer exists, as when the list got shorter, falls back to the first
    // record.
    if (pRecNo == -1 || !CDSh.SetRecNo(pRecNo))
        CDSh.First();
    // Record numbers start at 1 and model rows at 0, so record 1 is row 0.
    GRIDh->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, 3));
}

// Reads the same page again and returns to the same record number, not to the same document: once
// the document at record 4 is gone, the cursor lands on the one that moved up to 4.
void TKSB0000Form::RereadDocuments()
{
    ReadDocuments(CDSh.Active() && !CDSh.IsEmpty() ? CDSh.RecNo() : -1, false);
    // The commands that re-read the list are the ones that change documents: the menu's
    // counts of provisional documents follow them.
    if (const auto &update = ksb::session::updateMenuCounters())
        update();
}

// Moves the range one page on and reads it. Paging must not be reset in that read, or it would go
// back to the first page.
void TKSB0000Form::NextPage()
{
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Next(PageSize());
    ReadDocuments(-1, false);
}

void TKSB0000Form::PriorPage()
{
    // False means there is no earlier page to go to, so the list is not read again.
    if (!ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Prior(PageSize()))
        return;
    ReadDocuments(-1, false);
}

// The level is stored first, because both SetBrowseAndAdd and the request depend on it: search
// mode sends -1 instead of the fiscal year and another query number.
void TKSB0000Form::SetViewLevel(TViewLevel level)
{
    CurrViewLevel = level;
    BTNchangeviewlevel->setText(level == TViewLevel::vlSearch ? QStringLiteral("(Zoekmodus)")
                                                              : QStringLiteral("(Overzichtmodus)"));
    SetBrowseAndAdd();
    RereadDocuments();
}

// Puts the filters back to their defaults without reading; the caller does that when it is wanted.
// The journal in the tree and the page range stay as they are.
void TKSB0000Form::ResetDocSelection()
{
    CBfc->setCurrentIndex(0);
    EDdocnr->clear();
    CBsorted->setCurrentIndex(SelDagb.isEmpty() ? 0 : 2);
    RBstatus_all->setChecked(true);
    CBselsoortdatum->setCurrentIndex(0);
    EDvandatum->SetDate(AktPerVanDatum);
    EDtotdatum->SetDate(AktPerTotDatum);
    for (QLineEdit *e : {EDselRef, EDselgm, EDextrazoekstring, EDvandocnr, EDtotdocnr})
        e->clear();
    EDselbedrag->SetFloatValue(0);
    EDselAfwijking->SetFloatValue(0);
    CBbetwijze->setCurrentIndex(0);
    CBlockstatus->setCurrentIndex(0);
    CBaccstatus->setCurrentIndex(0);
    SelKL.clear();
    SelKlnr.clear();
    LBLklnaam->setText(QStringLiteral("(Geen Klant/Leverancier Geselecteerd)"));
    LBLklgem->clear();
    SelBrs.clear();
    LBLselbrsoms->setText(QStringLiteral("(Geen Rekening Geselecteerd)"));
    RBscan1->setChecked(true);
    IsErEenSelectieActief = false;
    ShowSelectionState();
}

void TKSB0000Form::SelectRelation()
{
    auto &pickers = ksb::session::relationPickers();
    if (!pickers.installed())
        return;
    auto picker = pickers.Create(this);
    if (!picker)
        return;
    picker->ZoekAdres(QStringLiteral("KL"), QStringLiteral("%"), -1, 0);
    // A result of 1 means an address was chosen. SelKL and SelKlnr go into the next request;
    // choosing does not read the list by itself.
    if (picker->ShowModal() == 1) {
        const TADR *adr = picker->GetCurrAdr();
        SelKL = adr->KL;
        SelKlnr = adr->KLNR;
        LBLklnaam->setText(adr->Naam1);
        LBLklgem->setText(adr->GEM);
        IsErEenSelectieActief = true;
    } else {
        SelKlnr.clear();
        LBLklnaam->clear();
        LBLklgem->clear();
    }
    ShowSelectionState();
    Reactivate();
}

// The list keeps its rows until the next read, in which FillDocSel leaves the relation out because
// SelKL is empty.
void TKSB0000Form::ClearRelation()
{
    SelKL.clear();
    SelKlnr.clear();
    LBLklnaam->clear();
    LBLklgem->clear();
    ShowSelectionState();
}

void TKSB0000Form::SelectAccount()
{
    auto &lookup = ksb::session::accountLookup();
    if (!lookup.installed())
        return;
    // Leaving the lookup without a choice also drops the account chosen earlier. As with the
    // relation, the filter takes effect at the next read.
    if (const auto account = lookup.ZoekRekening(this, QString(), 0)) {
        SelBrs = account->brs;
        LBLselbrsoms->setText(account->oms.trimmed());
        IsErEenSelectieActief = true;
    } else {
        SelBrs.clear();
        LBLselbrsoms->clear();
    }
    ShowSelectionState();
    Reactivate();
}

void TKSB0000Form::ClearAccount()
{
    SelBrs.clear();
    LBLselbrsoms->setText(QStringLiteral("(Geen Rekening Geselecteerd)"));
}

void TKSB0000Form::ChoosePeriod()
{
    if (!m_dm)
        return;
    // Fills both dates and leaves them alone when no period comes back. The list follows at the
    // next read.
    if (const auto periode = m_dm->KiesPeriode(this)) {
        EDvandatum->SetDate(periode->VanDatum);
        EDtotdatum->SetDate(periode->TotDatum);
    }
}

// Moves one document up for 0 and down for any other value.
void TKSB0000Form::ScrollDocuments(int pNextOrPrior)
{
    if (!CDSh.Active() || CDSh.IsEmpty())
        return;
    if (pNextOrPrior == 0)
        CDSh.Prior();
    else
        CDSh.Next();
    // Keeps the column the user was in, but never one before 3: column 1 becomes 3, column 5 stays
    // 5.
    GRIDh->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, std::max(GRIDh->currentIndex().column(), 3)));
}

bool TKSB0000Form::HasCurrentRow() const
{
    return CDSh.Active() && !CDSh.IsEmpty() && CDSh.RecNo() > 0;
}

// Brings the window back to the front after a picker has been closed.
void TKSB0000Form::Reactivate()
{
    activateWindow();
    raise();
}

// Handles the shortcuts on release of the key. F2 and Insert look at the state of their button, so
// the keyboard obeys the same limits as the mouse.
void TKSB0000Form::keyReleaseEvent(QKeyEvent *event)
{
    const auto act = [this](const std::function<void()> &f) { ksb::session::runReportingFailure(f, this); };
    switch (event->key()) {
    case Qt::Key_F3:
        TCselectie->setCurrentWidget(TABstandaard);
        EDdocnr->setFocus();
        break;
    case Qt::Key_F2:
        if (command(QStringLiteral("BTNopenen"))->isEnabled())
            act([this] { OpenDocument(CurrBrowseAndAddDoc); });
        break;
    case Qt::Key_F5:
        // Keeps the page and the record, whereas a click on BTNzoek starts again at the first
        // page.
        act([this] { RereadDocuments(); });
        break;
    case Qt::Key_F7:
        ScrollDocuments(0);
        break;
    case Qt::Key_F8:
        ScrollDocuments(1);
        break;
    case Qt::Key_Insert:
        if (command(QStringLiteral("BTNtoevoegen"))->isEnabled())
            act([this] { AddDocument(); });
        break;
    default:
        QWidget::keyReleaseEvent(event);
    }
}

void TKSB0000Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs at each resize, and is skipped when the user has no scale set.
    if (UserSchaal > 0)
        ksb::ui::applyUserScale(PANELscale, UserSchaal);
}

void TKSB0000Form::closeEvent(QCloseEvent *event)
{
    // The position of a minimised window is not saved, so the last one stored while it was open is
    // kept.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB0000"), this);
    QWidget::closeEvent(event);
}
