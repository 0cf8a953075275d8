/*
 * Shows the files attached to one document, as PDF pages, XML text or an image, with commands to
 * page, zoom, add, delete, save, open and print. Table observers drive it: a move in the bound
 * list copies the document's key into the Curr fields and LoadFileList fetches its files into
 * CDSscans, and a move in CDSscans makes ShowCurrentFile fetch that file and choose its page in
 * TCmain. FPdfView->Active tells whether a PDF is on view. PageChanged has to follow a change of
 * that flag, of the page number or of the PDF, since it brings buttons, selection and size in
 * line.
 */
#include "PDFViewerFrame.h"

#include "SafePath.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "NamedControls.h"
#include "PdfPageView.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "QVFileTransfers.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using ksb::memtable::FieldType;
using ksb::memtable::TableObserver;
using namespace ClientVar;

namespace {

// Both are indexes into the CBzoom list, as PdfZoomItems orders it, and not zoom factors.
constexpr int kFitPage = kPdfZoomFitPage, kFitWidth = kPdfZoomFitWidth;

QPushButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint = QString())
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    ksb::ui::makePlainButton(b);
    // A symbol ("|<", "+", ...) takes the room it needs, not a worded button's: the page,
    // zoom and file commands then fit the viewer's own width.
    if (text.size() <= 2 && !text.isEmpty())
        b->setFixedWidth(std::max(b->fontMetrics().horizontalAdvance(text) + 20, 34));
    return b;
}

} // namespace

// ---- following a table ----

class TPDFViewerFrame::Binding : public TableObserver {
public:
    // One observer class serves both tables: `onChange` is the frame method to run on a move, and
    // `list` marks the binding on the host's table, which can be destroyed before the frame is.
    Binding(TPDFViewerFrame &frame, void (TPDFViewerFrame::*onChange)(), bool list)
        : m_frame(frame), m_onChange(onChange), m_list(list)
    {
    }
    void tableDid(Change c, int) override
    {
        // The host's table is going: forgetting the pointer here keeps the destructor and a later
        // StartDSRBinding from calling removeObserver on a dead table. For CDSscans, a member of
        // the frame, there is nothing to forget.
        if (c == Change::Destroyed) {
            if (m_list) {
                m_frame.m_list = nullptr;
                m_frame.m_bound = false;
            }
            return;
        }
        // The other changes, such as edits of a field, do not reload anything; a move or a refill
        // of the table can put another record under the cursor.
        if (c == Change::CursorMoved || c == Change::Reset) {
            // The frame and the method are copied to locals, so the callback does not reach back
            // into this binding while it runs.
            TPDFViewerFrame *frame = &m_frame;
            const auto onChange = m_onChange;
            ksb::session::runReportingFailure([frame, onChange] { (frame->*onChange)(); }, frame);
        }
    }

private:
    TPDFViewerFrame &m_frame;
    void (TPDFViewerFrame::*m_onChange)();
    // True for the binding on the host's document list, false for the one on CDSscans.
    bool m_list;
};

// ---- the frame ----

TPDFViewerFrame::TPDFViewerFrame(TDMForm *dm, QWidget *owner, const QString &pListTitle) : QWidget(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("PDFViewerFrame"));
    // The three columns the frame reads by name: `filenr` identifies the file for download and
    // delete, `fname` gives its extension and the name proposed when saving, `oms` is the text in
    // the grid.
    CDSscans.AddField(QStringLiteral("filenr"), FieldType::Integer);
    CDSscans.AddField(QStringLiteral("fname"), FieldType::String, 255);
    CDSscans.AddField(QStringLiteral("oms"), FieldType::String, 255);
    FPdf = new TPdfDocument(this);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    auto *tools = new QHBoxLayout;
    BTNfirstpage = toolButton(this, "BTNfirstpage", QStringLiteral("|<"), QStringLiteral("Eerste pagina"));
    BTNprevpage = toolButton(this, "BTNprevpage", QStringLiteral("<"), QStringLiteral("Vorige pagina"));
    BTNPageNumber = toolButton(this, "BTNPageNumber", QString());
    // Made with an empty text, this button skips the fixed width toolButton gives to symbols, so
    // it gets a minimum of its own.
    BTNPageNumber->setMinimumWidth(70);
    BTNnextpage = toolButton(this, "BTNnextpage", QStringLiteral(">"), QStringLiteral("Volgende pagina"));
    BTNlastpage = toolButton(this, "BTNlastpage", QStringLiteral(">|"), QStringLiteral("Laatste pagina"));
    CBzoom = new QComboBox(this);
    CBzoom->setObjectName(QStringLiteral("CBzoom"));
    CBzoom->addItems(PdfZoomItems());
    // Set before currentIndexChanged is connected: its handler calls ApplyZoom, which uses
    // FPdfView and ScrollBox, and these do not exist yet.
    CBzoom->setCurrentIndex(kFitPage);
    BTNzoomout = toolButton(this, "BTNzoomout", QStringLiteral("-"), QStringLiteral("Uitzoomen"));
    BTNzoomin = toolButton(this, "BTNzoomin", QStringLiteral("+"), QStringLiteral("Inzoomen"));
    BTNrotate = toolButton(this, "BTNrotate", QStringLiteral("⟲"), QStringLiteral("Draaien"));
    BTNprevdoc = toolButton(this, "BTNprevdoc", QStringLiteral("<"), QStringLiteral("Vorig bestand"));
    EDdoccount = new QLineEdit(this);
    EDdoccount->setObjectName(QStringLiteral("EDdoccount"));
    EDdoccount->setReadOnly(true);
    EDdoccount->setFixedWidth(50);
    EDdoccount->setAlignment(Qt::AlignCenter);
    BTNnextdoc = toolButton(this, "BTNnextdoc", QStringLiteral(">"), QStringLiteral("Volgend bestand"));
    BTNadd = toolButton(this, "BTNadd", QStringLiteral("Toevoegen"));
    BTNsave = toolButton(this, "BTNsave", QStringLiteral("Opslaan"));
    BTNprint = toolButton(this, "BTNprint", QStringLiteral("Afdrukken"));
    BTNopen = toolButton(this, "BTNopen", QStringLiteral("Openen"));
    BTNdelete = toolButton(this, "BTNdelete", QStringLiteral("Verwijderen"));
    RBshow_visuals = new QRadioButton(QStringLiteral("Toon enkel Visuele bestanden"), this);
    RBshow_visuals->setObjectName(QStringLiteral("RBshow_visuals"));
    // Checked before the toggled signal is connected, so that building the frame does not ask the
    // server for a file list.
    RBshow_visuals->setChecked(true);
    RBshow_all = new QRadioButton(QStringLiteral("Toon alle bestanden"), this);
    RBshow_all->setObjectName(QStringLiteral("RBshow_all"));
    BTNrefresh = toolButton(this, "BTNrefresh", QStringLiteral("Vernieuwen"));
    tools->addWidget(ksb::ui::rowGroup(this, QStringLiteral("Pagina"), {BTNfirstpage, BTNprevpage, BTNPageNumber, BTNnextpage, BTNlastpage}));
    tools->addWidget(ksb::ui::rowGroup(this, QStringLiteral("Zoom"), {CBzoom, BTNzoomout, BTNzoomin, BTNrotate}));
    tools->addWidget(ksb::ui::rowGroup(this, QStringLiteral("Documenten"), {BTNprevdoc, EDdoccount, BTNnextdoc}));
    tools->addStretch(1);
    auto *tools2 = new QHBoxLayout;
    tools2->addWidget(ksb::ui::rowGroup(this, QStringLiteral("Basisfuncties"), {BTNadd, BTNsave, BTNprint, BTNopen, BTNdelete}));
    tools2->addWidget(ksb::ui::rowGroup(this, QStringLiteral("Weergave"), {RBshow_visuals, RBshow_all}));
    tools2->addWidget(ksb::ui::rowGroup(this, QStringLiteral("Vernieuwen"), {BTNrefresh}));
    tools2->addStretch(1);
    // The commands scroll sideways when the viewer is narrower than they are (a scan pane).
    auto *toolArea = new QScrollArea(this);
    toolArea->setObjectName(QStringLiteral("LYtools"));
    toolArea->setFrameShape(QFrame::NoFrame);
    toolArea->setWidgetResizable(true);
    toolArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *toolPanel = new QWidget(toolArea);
    auto *toolRows = new QVBoxLayout(toolPanel);
    toolRows->setContentsMargins(0, 0, 0, 0);
    toolRows->addLayout(tools);
    toolRows->addLayout(tools2);
    toolArea->setWidget(toolPanel);
    // With the vertical scroll bar switched off, the area must be high enough for both button rows
    // plus the horizontal bar; otherwise that bar would cover the lower row when it appears.
    toolArea->setMinimumHeight(toolPanel->sizeHint().height() + toolArea->horizontalScrollBar()->sizeHint().height());
    // Ignoring the width hint lets the frame become narrower than its commands; the height stays
    // at what the rows need.
    toolArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    root->addWidget(toolArea);

    auto *body = new QHBoxLayout;
    LYleft = new QWidget(this);
    LYleft->setObjectName(QStringLiteral("LYleft"));
    auto *left = new QVBoxLayout(LYleft);
    left->setContentsMargins(0, 0, 0, 0);
    GRIDscans = new QTableView(LYleft);
    GRIDscans->setObjectName(QStringLiteral("GRIDscans"));
    // The model gets no parent and points at CDSscans, so the destructor has to delete it itself.
    m_model = new ksb::memtable::TableModel(&CDSscans, {ksb::memtable::TableColumn{QStringLiteral("oms"), pListTitle,
                                                                                  Qt::AlignLeft, {}}});
    GRIDscans->setModel(m_model);
    StyleGrid(GRIDscans);
    GRIDscans->horizontalHeader()->setStretchLastSection(true);
    GRIDscans->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDscans->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(GRIDscans);
    LYleft->setFixedWidth(180);
    // LoadFileList shows the list when a document has more than one file.
    LYleft->setVisible(false);
    body->addWidget(LYleft);

    TCmain = new QStackedWidget(this);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TIpdf = new QWidget(TCmain);
    TIpdf->setObjectName(QStringLiteral("TIpdf"));
    auto *pdfLayout = new QVBoxLayout(TIpdf);
    pdfLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(TIpdf);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setAlignment(Qt::AlignCenter);
    // The page view keeps the size ApplyZoom gives it; a resizable widget would be stretched to
    // the viewport and the zoom lost.
    ScrollBox->setWidgetResizable(false);
    FPdfView = new TPdfPageView(FPdf, ScrollBox);
    // A followed link has changed the page inside the view, so the buttons and the size must catch
    // up.
    FPdfView->OnLinkPage = [this] { PageChanged(); };
    ScrollBox->setWidget(FPdfView);
    pdfLayout->addWidget(ScrollBox);
    TIxml = new QWidget(TCmain);
    TIxml->setObjectName(QStringLiteral("TIxml"));
    auto *xmlLayout = new QVBoxLayout(TIxml);
    MEMOxml = new QPlainTextEdit(TIxml);
    MEMOxml->setObjectName(QStringLiteral("MEMOxml"));
    MEMOxml->setReadOnly(true);
    xmlLayout->addWidget(MEMOxml);
    TIimage = new QWidget(TCmain);
    TIimage->setObjectName(QStringLiteral("TIimage"));
    auto *imageLayout = new QVBoxLayout(TIimage);
    auto *imageScroll = new QScrollArea(TIimage);
    imageScroll->setAlignment(Qt::AlignCenter);
    ImageViewer = new QLabel(imageScroll);
    ImageViewer->setObjectName(QStringLiteral("ImageViewer"));
    imageScroll->setWidget(ImageViewer);
    imageScroll->setWidgetResizable(true);
    ImageViewer->setAlignment(Qt::AlignCenter);
    imageLayout->addWidget(imageScroll);
    TIunknown = new QWidget(TCmain);
    TIunknown->setObjectName(QStringLiteral("TIunknown"));
    for (QWidget *page : {TIpdf, TIxml, TIimage, TIunknown})
        TCmain->addWidget(page);
    TCmain->setCurrentWidget(TIunknown);
    body->addWidget(TCmain, 1);
    root->addLayout(body, 1);

    LBLerror = new QLabel(this);
    LBLerror->setObjectName(QStringLiteral("LBLerror"));
    LBLerror->setStyleSheet(QStringLiteral("color: #DC143C;"));
    LBLerror->setVisible(false);
    root->addWidget(LBLerror);

    // Without a screen, or with one that reports no resolution, PixelsPerInch keeps its initial
    // value.
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && screen->logicalDotsPerInch() > 0)
        PixelsPerInch = screen->logicalDotsPerInch();

    // From here on a move in CDSscans shows the file under its cursor, whether the move came from
    // the grid, the document buttons or code.
    m_filesBinding = std::make_unique<Binding>(*this, &TPDFViewerFrame::ShowCurrentFile, false);
    CDSscans.addObserver(m_filesBinding.get());
    // Grid rows count from 0 and records from 1, so row 2 is record 3. The comparison ends the
    // circle with ShowCurrentFile, which selects the row of the current record: the record then
    // already matches and the cursor is not moved again.
    connect(GRIDscans->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &at) {
        if (at.isValid() && CDSscans.Active() && CDSscans.RecNo() != at.row() + 1)
            CDSscans.SetRecNo(at.row() + 1);
    });
    // Wraps each button's action so that an exception, such as the one SaveAttachedFileAs throws,
    // is reported to the user and does not escape into Qt's event loop.
    const auto on = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    on(BTNfirstpage, [this] { FPdfView->PageNumber = 1; PageChanged(); });
    // No range check here: PreviousPage and the other public page methods go through the button
    // and rely on its enabled state, which has to be kept in step with the page number.
    on(BTNprevpage, [this] { --FPdfView->PageNumber; PageChanged(); });
    on(BTNnextpage, [this] { ++FPdfView->PageNumber; PageChanged(); });
    on(BTNlastpage, [this] { FPdfView->PageNumber = FPdfView->PageCount(); PageChanged(); });
    // Changing the index already runs ApplyZoom through currentIndexChanged, which also scrolls
    // back to the top left corner. The direct call covers the case where the index stays the same.
    on(BTNzoomin, [this] {
        CBzoom->setCurrentIndex(CBzoom->currentIndex() + 1);
        ApplyZoom();
    });
    on(BTNzoomout, [this] {
        CBzoom->setCurrentIndex(CBzoom->currentIndex() - 1);
        ApplyZoom();
    });
    on(BTNrotate, [this] {
        // Adding 3 modulo 4 steps back by one without going below zero: 0 becomes 3, then 2, 1 and
        // 0 again. ApplyZoom follows because a turned page has other measures.
        FPdfView->Rotation = (FPdfView->Rotation + 3) % 4;
        ApplyZoom();
    });
    // These two move the cursor of CDSscans and nothing more; the observer then shows the file and
    // the grid follows.
    on(BTNprevdoc, [this] {
        if (CDSscans.Active() && CDSscans.RecNo() > 1)
            CDSscans.Prior();
    });
    on(BTNnextdoc, [this] {
        if (CDSscans.Active() && CDSscans.RecNo() < CDSscans.RecordCount())
            CDSscans.Next();
    });
    on(BTNadd, [this] { AddAttachedFiles(); });
    on(BTNdelete, [this] { DeleteAttachedFile(); });
    on(BTNopen, [this] { OpenAttachedFile(); });
    on(BTNprint, [this] { PrintAttachedFile(); });
    on(BTNsave, [this] { SaveAttachedFileAs(); });
    // Reads the key from the bound list again before loading, so after StopDSRBinding this button
    // does nothing.
    on(BTNrefresh, [this] { BoundDocumentChanged(); });
    connect(CBzoom, &QComboBox::currentIndexChanged, this, [this] {
        ApplyZoom();
        ScrollBox->horizontalScrollBar()->setValue(0);
        ScrollBox->verticalScrollBar()->setValue(0);
    });
    for (QRadioButton *rb : {RBshow_visuals, RBshow_all})
        connect(rb, &QRadioButton::toggled, this, [this](bool checked) {
            // A switch makes both radio buttons emit toggled, one with false and one with true.
            // Acting on the true one gives a single reload.
            if (checked)
                ksb::session::runReportingFailure([this] { LoadFileList(); }, this);
        });
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(600, scale), ksb::ui::scaled(700, scale));
    // All widgets exist by now, so these calls can put the buttons in the state that belongs to an
    // empty viewer.
    PageChanged();
    ShowCurrentFile();
}

// The observers are unhooked first, so that no table can call a binding of a frame that is being
// torn down. The model goes here and not later, because it refers to CDSscans, which is destroyed
// right after this body.
TPDFViewerFrame::~TPDFViewerFrame()
{
    if (m_list && m_listBinding)
        m_list->removeObserver(m_listBinding.get());
    CDSscans.removeObserver(m_filesBinding.get());
    GRIDscans->setModel(nullptr);
    delete m_model;
}

// Follows another document list from now on. The one list binding is reused: it leaves the old
// table before it joins the new one, so a move in the old table no longer reaches the frame.
void TPDFViewerFrame::StartDSRBinding(ksb::memtable::TFDMemTable *pDS)
{
    FPdfView->Active = false;
    LBLerror->setVisible(false);
    if (m_list && m_listBinding)
        m_list->removeObserver(m_listBinding.get());
    m_list = pDS;
    if (!m_listBinding)
        m_listBinding = std::make_unique<Binding>(*this, &TPDFViewerFrame::BoundDocumentChanged, true);
    if (m_list)
        m_list->addObserver(m_listBinding.get());
    m_bound = true;
    // The observer reports later moves; the record already under the cursor has to be loaded by
    // hand.
    BoundDocumentChanged();
}

// The observer stays registered and just finds the flag off in BoundDocumentChanged. The file on
// view and its key stay, so the radio buttons can still reload that document's list.
void TPDFViewerFrame::StopDSRBinding()
{
    m_bound = false;
}

void TPDFViewerFrame::BoundDocumentChanged()
{
    // With no current record there is no key to read, and the Curr fields keep the last document.
    if (!m_bound || !m_list || !m_list->Active() || m_list->IsEmpty())
        return;
    // The key is copied because the add, delete and download calls need it later, when the cursor
    // of the bound list may be elsewhere.
    CurrBjnr = m_list->FieldByName(QStringLiteral("bjnr")).AsInteger();
    CurrVolgnr = m_list->FieldByName(QStringLiteral("volgnr")).AsInteger();
    CurrSoortDoc = m_list->FieldByName(QStringLiteral("soortdoc")).AsString().trimmed();
    CurrDagb = m_list->FieldByName(QStringLiteral("dagb")).AsString().trimmed();
    LoadFileList();
}

void TPDFViewerFrame::LoadFileList()
{
    // The list is refilled without showing each step; its first file is shown once at the end.
    CDSscans.removeObserver(m_filesBinding.get());
    CDSscans.Close();
    // The filter of the previous load goes off before new rows are appended, and is set again once
    // they are in.
    CDSscans.SetFiltered(false);
    // Catching here also makes sure the method reaches its end, where the observer is registered
    // again; without that, moving through the files would no longer show them.
    try {
        auto info = ksb::datasnap::makeRecord<TDOCInfo>();
        info->StelDocIn(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr);
        info->DF = true;
        info->FOnlyPDF = false;
        if (m_dm) {
            TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
            std::unique_ptr<TResult> result;
            const auto sets = proxy.B_DOC_GetD(info.get(), result);
            // No sets, no result, a result without success and a missing list all come out as
            // null, which leaves CDSscans closed. ShowCurrentFile tells that apart from an open
            // list without files.
            auto *files = sets && result && result->IsSuccess ? sets->GetDataSet(QStringLiteral("KSBDOCF")) : nullptr;
            if (files) {
                CDSscans.Open();
                CDSscans.AppendData(*files);
                if (RBshow_visuals->isChecked()) {
                    // What counts as visual is every name without ".XML" in it, in any case and at
                    // any place: "factuur.xml" is left out, "factuur.pdf" stays, and so does a
                    // kind the frame cannot show.
                    CDSscans.SetFilter([](const ksb::memtable::TFDMemTable &t) {
                        return !t.FieldByName(QStringLiteral("fname")).AsString().toUpper().contains(QLatin1String(".XML"));
                    });
                    CDSscans.SetFiltered(true);
                }
                CDSscans.First();
            }
        }
    } catch (const std::exception &e) {
        ShowError(QStringLiteral("FOUT bij inladen PDF documenten : ") + QString::fromUtf8(e.what()));
    }
    // A single file needs no list to choose from, so the pane gives its width to the document.
    LYleft->setVisible(CDSscans.Active() && CDSscans.RecordCount() > 1);
    CDSscans.addObserver(m_filesBinding.get());
    ShowCurrentFile();
}

void TPDFViewerFrame::SetFileButtons(bool on)
{
    for (QPushButton *b : {BTNsave, BTNprint, BTNdelete, BTNopen})
        b->setEnabled(on);
}

// First puts everything back to the empty state and then fills in what the current record allows,
// so each early return leaves a blank page without remains of the previous file.
void TPDFViewerFrame::ShowCurrentFile()
{
    const bool rows = CDSscans.Active() && CDSscans.RecordCount() > 0;
    // With the second of five files current this reads "2/5"; the count is that of the filtered
    // list.
    EDdoccount->setText(rows ? QStringLiteral("%1/%2").arg(CDSscans.RecNo()).arg(CDSscans.RecordCount())
                             : QStringLiteral("0/0"));
    if (rows && GRIDscans->currentIndex().row() != CDSscans.RecNo() - 1)
        GRIDscans->setCurrentIndex(m_model->index(CDSscans.RecNo() - 1, 0));
    TCmain->setCurrentWidget(TIunknown);
    // Must precede PageChanged, which would otherwise enable the file buttons again for the PDF
    // that is leaving.
    FPdfView->Active = false;
    PageChanged();
    BTNadd->setEnabled(false);
    SetFileButtons(false);
    ImageViewer->clear();
    MEMOxml->clear();
    LBLerror->setText(QString());
    CurrFileName.clear();
    if (!CDSscans.Active())
        return;
    // An open list without rows still allows adding, so that a document can get its first file.
    BTNadd->setEnabled(true);
    if (!rows || CDSscans.RecNo() < 1)
        return;
    CurrFileName = QVFileTransfers::GetDocFile(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr,
                                               CDSscans.FieldByName(QStringLiteral("filenr")).AsInteger(),
                                               m_dm ? m_dm->DSConnection() : nullptr, true, false);
    // Also for a kind without a page of its own: it stays on TIunknown but can be saved or
    // deleted. OpenPdf switches these buttons off again until its file has loaded.
    SetFileButtons(true);
    // The kind is judged by the stored name in the list, not by the name of the local copy.
    const QString ext = QFileInfo(CDSscans.FieldByName(QStringLiteral("fname")).AsString()).suffix().toUpper();
    if (ext == QLatin1String("PDF")) {
        OpenPdf();
    } else if (ext == QLatin1String("XML")) {
        QFile file(CurrFileName);
        // When the file did not arrive or cannot be read, the unknown page stays in front.
        if (!CurrFileName.isEmpty() && file.open(QIODevice::ReadOnly)) {
            MEMOxml->setPlainText(QString::fromUtf8(file.readAll()));
            TCmain->setCurrentWidget(TIxml);
        }
    } else if (ext == QLatin1String("JPG") || ext == QLatin1String("BMP") || ext == QLatin1String("PNG")) {
        TCmain->setCurrentWidget(TIimage);
        QImageReader reader(CurrFileName);
        const QImage image = reader.read();
        if (!image.isNull())
            ImageViewer->setPixmap(QPixmap::fromImage(image));
    }
}

// Loads CurrFileName into FPdf and shows its first page. The view stays inactive until loading
// succeeds, so on a failure the page, zoom and file buttons remain disabled for this file.
void TPDFViewerFrame::OpenPdf()
{
    TCmain->setCurrentWidget(TIpdf);
    ClearSelection();
    BTNadd->setEnabled(true);
    SetFileButtons(false);
    FPdfView->Active = false;
    FPdfView->Links.clear();
    FPdfView->Rotation = 0;
    PageChanged();
    FPdf->close();
    // The previous file's password is dropped, so that the first attempt runs without one and a
    // protected file is recognised by IncorrectPassword. PdfPassword itself is kept to prefill the
    // prompt.
    FPdf->setPassword(QString());
    TPdfDocument::Error error = FPdf->load(CurrFileName);
    if (error == TPdfDocument::Error::IncorrectPassword) {
        // One prompt for the password, prefilled with the one typed last.
        if (AskPdfPassword(this, PdfPassword)) {
            FPdf->setPassword(PdfPassword);
            error = FPdf->load(CurrFileName);
        }
    }
    if (error != TPdfDocument::Error::None) {
        ShowError(QStringLiteral("FOUT bij weergave PDF document : ")
                  + (error == TPdfDocument::Error::IncorrectPassword ? QStringLiteral("Password required or incorrect password")
                     : error == TPdfDocument::Error::ModuleMissing   ? FPdf->ModuleError()
                                                                     : QStringLiteral("het bestand kon niet geopend worden")));
        return;
    }
    FPdfView->PageNumber = 1;
    FPdfView->Active = true;
    FPdfView->setEnabled(true);
    {
        // The links come from the raw bytes of the file, read a second time and given the password
        // that opened the document. The block closes the file as soon as they are read.
        QFile file(CurrFileName);
        FPdfView->Links = file.open(QIODevice::ReadOnly) ? ReadPdfLinks(file.readAll(), FPdf->password().toUtf8())
                                                        : QList<TPdfLink>();
    }
    // Runs after the page number, Active and the links are set, because it enables the buttons and
    // sizes the view from them.
    PageChanged();
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
}

// The single place that brings the controls in line with FPdfView. For an inactive view it
// disables paging and zooming but leaves the file buttons to the caller, as an image or XML file
// may need them on.
void TPDFViewerFrame::PageChanged()
{
    const bool active = FPdfView->Active;
    if (active) {
        BTNadd->setEnabled(true);
        SetFileButtons(true);
    }
    for (QWidget *w : {static_cast<QWidget *>(BTNzoomin), static_cast<QWidget *>(BTNzoomout),
                       static_cast<QWidget *>(CBzoom), static_cast<QWidget *>(BTNrotate)})
        w->setEnabled(active);
    ShowPdfPageButtons(*FPdfView, BTNfirstpage, BTNprevpage, BTNnextpage, BTNlastpage, BTNPageNumber);
    FPdfView->setEnabled(active);
    // Selected text belongs to the page that was left.
    ClearSelection();
    // Pages of one PDF can differ in size, so the view is measured again for each page.
    ApplyZoom();
    FPdfView->update();
}

double TPDFViewerFrame::ZoomFactor(int pIndex) const
{
    // The viewport size is passed along because the fit entries depend on the room there is,
    // unlike a fixed percentage.
    return PdfZoomFactor(pIndex, FPdfView->TurnedSize(), ScrollBox->viewport()->size(), PixelsPerInch);
}

void TPDFViewerFrame::ApplyZoom()
{
    const int i = CBzoom->currentIndex();
    // Index 8 is the last step the zoom-in button reaches. At 0 only zooming in is possible, at 8
    // only zooming out, and at 9 or higher both buttons are off.
    BTNzoomout->setEnabled(FPdfView->Active && i >= 1 && i <= 8);
    BTNzoomin->setEnabled(FPdfView->Active && i < 8);
    if (!FPdfView->Active)
        return;
    const QSizeF turned = FPdfView->TurnedSize();
    const double factor = ZoomFactor(i);
    // Page sizes are in points, 72 to the inch. A page of 595 by 842 points at factor 1 on a 96
    // dpi screen becomes 595 * 96 / 72 = 793 by 1123 pixels.
    FPdfView->setFixedSize(qRound(factor * turned.width() * PixelsPerInch / 72),
                           qRound(factor * turned.height() * PixelsPerInch / 72));
    FPdfView->update();
}

void TPDFViewerFrame::ClearSelection()
{
    FPdfView->ClearSelection();
}

QString TPDFViewerFrame::SelectedText() const
{
    return FPdfView->SelectedText();
}

void TPDFViewerFrame::ShowError(const QString &text)
{
    LBLerror->setText(text);
    LBLerror->setVisible(true);
}

// Moves the view against the given distance, as when dragging the paper: at scroll value 100 a pX
// of 30 gives 70. The scroll bars keep the result within their range.
void TPDFViewerFrame::Scroll(double pX, double pY)
{
    ScrollBox->horizontalScrollBar()->setValue(ScrollBox->horizontalScrollBar()->value() - qRound(pX));
    ScrollBox->verticalScrollBar()->setValue(ScrollBox->verticalScrollBar()->value() - qRound(pY));
}

void TPDFViewerFrame::ScrollZoom()
{
    // Steps through the zoom entries and starts again at 0 after kFitWidth. The index change
    // itself applies the zoom, through the signal of CBzoom.
    CBzoom->setCurrentIndex(CBzoom->currentIndex() >= kFitWidth ? 0 : CBzoom->currentIndex() + 1);
}

// This and the next three methods click the button, so that a call from the host follows the same
// path as the user's click, failure reporting included, and does nothing at the end of the
// document.
void TPDFViewerFrame::FirstPage()
{
    if (FPdfView->Active && BTNfirstpage->isEnabled())
        BTNfirstpage->click();
}

void TPDFViewerFrame::PreviousPage()
{
    if (FPdfView->Active && BTNprevpage->isEnabled())
        BTNprevpage->click();
}

void TPDFViewerFrame::NextPage()
{
    if (FPdfView->Active && BTNnextpage->isEnabled())
        BTNnextpage->click();
}

void TPDFViewerFrame::LastPage()
{
    if (FPdfView->Active && BTNlastpage->isEnabled())
        BTNlastpage->click();
}

void TPDFViewerFrame::AddAttachedFiles()
{
    // The level is tested here and not in the state of the button, so a user below level 2 can
    // click without effect.
    if (KSBLevel < 2)
        return;
    const QString file = ksb::ui::Presenter::instance().openFileName(this, QString(),
                                                                     QStringLiteral("PDF-bestanden (*.pdf)"));
    if (!file.isEmpty() && m_dm)
        QVFileTransfers::UploadDocFile(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, file, m_dm->DSConnection());
    // The new file gets its number on the server, so the list is read again instead of adding a
    // row here.
    LoadFileList();
}

// Deleting a document's file is a change of the document: a viewer may not.
void TPDFViewerFrame::DeleteAttachedFile()
{
    // RecNo is below 1 when the list is open but has no current row, for instance when the filter
    // leaves nothing.
    if (KSBLevel < 2 || !CDSscans.Active() || CDSscans.RecNo() < 1)
        return;
    if (MsgQuestion(9, {5}, QString(), this) != mrYes)
        return;
    // The file number is read after the question is answered, from the row current at that moment.
    if (m_dm)
        QVFileTransfers::DeleteDocFile(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr,
                                       CDSscans.FieldByName(QStringLiteral("filenr")).AsInteger(), m_dm->DSConnection());
    LoadFileList();
}

// The desktop opens documents of the allowed kinds only; the user hears why another is
// not opened.
void TPDFViewerFrame::OpenAttachedFile()
{
    if (CurrFileName.isEmpty())
        return;
    // The order matters: ShellOpen is not reached for a kind that is not allowed. A refusal and a
    // failed start end in the same message.
    if (!ShellOpenAllowed(CurrFileName) || !ShellOpen(CurrFileName))
        MsgWarning(0, {},
                   QStringLiteral("Dit bestand kan niet vanuit Quarnel geopend worden. Bewaar het met \"Opslaan\" en "
                                  "open het met uw eigen programma."),
                   this);
}

void TPDFViewerFrame::PrintAttachedFile()
{
    if (CurrFileName.isEmpty())
        return;
    const QString ext = QFileInfo(CurrFileName).suffix().toLower();
    // A PDF has to be loaded in the viewer to be printed, since its pages are drawn from FPdf; an
    // image is read again from its file.
    const bool pdf = ext == QLatin1String("pdf") && FPdfView->Active;
    QImage image;
    if (!pdf && (ext == QLatin1String("png") || ext == QLatin1String("jpg") || ext == QLatin1String("bmp")))
        image.load(CurrFileName);
    // Tested before the print dialog, so the user does not choose a printer for a file that cannot
    // be drawn.
    if (!pdf && image.isNull()) {
        MsgWarning(0, {},
                   QStringLiteral("Dit soort bestand wordt niet door Quarnel afgedrukt. Open het met \"Openen\" en druk "
                                  "het af vanuit uw eigen programma."),
                   this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    // The painter starts after the dialog, because paper size and orientation can no longer change
    // once it is active on the printer.
    QPainter painter(&printer);
    if (pdf) {
        PrintPdfPages(*FPdf, printer, painter);
    } else {
        const QRect page = painter.viewport();
        // The image fills the page as far as its proportions allow, enlarged if need be: 800 by
        // 600 on a page of 4000 by 6000 becomes 4000 by 3000, placed at the top left.
        const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(page.topLeft(), size), image);
    }
}

void TPDFViewerFrame::SaveAttachedFileAs()
{
    if (CurrFileName.isEmpty())
        return;
    // The stored name comes from outside: only its name part, made safe, is proposed, in
    // the download folder.
    const QString stored = CDSscans.Active() && CDSscans.RecNo() > 0
                               ? CDSscans.FieldByName(QStringLiteral("fname")).AsString()
                               : QFileInfo(CurrFileName).fileName();
    QString target = ksb::ui::Presenter::instance().saveFileName(
        this, ClientVar::DownloadFolder, QStringLiteral("Alle bestanden (*.*)"), ksb::misc::safeFileNamePart(stored));
    if (target.isEmpty())
        return;
    // A name typed without extension gets that of the local copy: "factuur" becomes "factuur.pdf"
    // for a PDF. A name like "rapport.v2" already has a suffix and stays as it is.
    const QString ext = QFileInfo(CurrFileName).suffix();
    if (QFileInfo(target).suffix().isEmpty() && !ext.isEmpty())
        target += u'.' + ext;
    // QFile::copy does not overwrite: it returns false when the target exists, and the exception
    // then reaches the user through the button's failure reporting.
    if (!QFile::copy(CurrFileName, target))
        throw MyException(QStringLiteral("Het bestand kon niet bewaard worden als %1 (bestaat het al ?)").arg(target));
}
