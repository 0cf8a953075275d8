// The preview pane of the PEPPOL documents window: the current document's PDF, the files
// embedded in its UBL document (listed when there are two or more), or the PDF the server
// draws from the UBL document. The content is fetched one second after the list came to
// rest on a row; the PDF is shown a page at a time with page, zoom and rotation controls,
// and can be saved, opened or printed.
#include "DOS2000.h"
#include "EInvoicingKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DosServerMethods.h"
#include "MiscFunctions.h"
#include "NamedControls.h"
#include "PdfPageView.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "UBL.XMLDoc.h"
#include "UBLBasis.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace ClientVar;
using ksb::einvoicing::button;
using ksb::einvoicing::iconButton;
using ksb::memtable::FieldType;

namespace {

// The zoom list is treated as a ring: the zoom buttons take the index modulo this count, so it has
// to match the number of items PdfZoomItems puts in CBzoom.
constexpr int kZoomCount = kPdfZoomCount;

} // namespace

// Builds the pane and wires its controls. Creation order matters: PageChanged at the end touches
// the page and zoom buttons, CBzoom, FPdfView and ScrollBox, so all of them must exist by then.
QWidget *TDOS2000Form::BuildPreview(QWidget *parent)
{
    CDSatt.AddField(QStringLiteral("doc_title"), FieldType::String, 255);
    CDSatt.AddField(QStringLiteral("doc_mimecode"), FieldType::String, 255);
    // Content is kept as base64 text whatever its source; showing, saving and writing the
    // temporary file each decode it for themselves.
    CDSatt.AddField(QStringLiteral("doc_content"), FieldType::String, 0);
    CDSatt.Open();
    // Without a usable screen resolution PixelsPerInch keeps its initial 96, so the size
    // calculation in ApplyZoom never works with zero.
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && screen->logicalDotsPerInch() > 0)
        PixelsPerInch = screen->logicalDotsPerInch();

    auto *preview = new QWidget(parent);
    preview->setObjectName(QStringLiteral("PANELpreview"));
    auto *pv = new QVBoxLayout(preview);
    pv->setContentsMargins(2, 0, 0, 0);
    GRIDatt = ksb::einvoicing::grid(preview, "GRIDatt", &CDSatt,
                                    {{QStringLiteral("doc_title"), QStringLiteral("Beschikbare bijlagen")}});
    GRIDatt->horizontalHeader()->setStretchLastSection(true);
    GRIDatt->setMaximumHeight(110);
    GRIDatt->hide();
    connect(GRIDatt->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &at) {
        // Grid rows count from 0 and records from 1, so row 0 is record 1. The record is moved
        // only when it differs, which leaves the table alone when the selection merely follows it.
        // An invalid index moves nothing, but the display is still refreshed below.
        if (at.isValid() && CDSatt.Active() && at.row() + 1 != CDSatt.RecNo())
            CDSatt.SetRecNo(at.row() + 1);
        // ShowPdfAttachment reports a bad password or unreadable PDF by throwing, so the call is
        // wrapped to keep the exception from leaving a Qt signal handler.
        ksb::session::runReportingFailure([this] { DSRattDataChange(); }, this);
    });
    pv->addWidget(GRIDatt);

    PCpreview = new QStackedWidget(preview);
    PCpreview->setObjectName(QStringLiteral("PCpreview"));
    pv->addWidget(PCpreview, 1);
    TInopreview = new QLabel(QStringLiteral("(geen bijlage of preview niet mogelijk)"), PCpreview);
    TInopreview->setObjectName(QStringLiteral("TInopreview"));
    static_cast<QLabel *>(TInopreview)->setAlignment(Qt::AlignCenter);
    TIpdf = new QWidget(PCpreview);
    TIpdf->setObjectName(QStringLiteral("TIpdf"));
    // The first page added to a QStackedWidget becomes the current one, so the pane starts on the
    // "no preview" text.
    PCpreview->addWidget(TInopreview);
    PCpreview->addWidget(TIpdf);

    auto *pdf = new QVBoxLayout(TIpdf);
    pdf->setContentsMargins(0, 0, 0, 0);
    BTNPageNumber = button(TIpdf, "BTNPageNumber", QStringLiteral("0 of 0"));
    BTNPageNumber->setToolTip(QStringLiteral("Select Page"));
    BTNPageNumber->setMinimumWidth(70);
    BTNfirstpage = iconButton(TIpdf, "BTNfirstpage", "left.svg", QStringLiteral("Eerste pagina"));
    BTNprevpage = iconButton(TIpdf, "BTNprevpage", "left.svg", QStringLiteral("Vorige pagina"));
    BTNnextpage = iconButton(TIpdf, "BTNnextpage", "right.svg", QStringLiteral("Volgende pagina"));
    BTNlastpage = iconButton(TIpdf, "BTNlastpage", "right.svg", QStringLiteral("Laatste pagina"));
    CBzoom = new QComboBox(TIpdf);
    CBzoom->setObjectName(QStringLiteral("CBzoom"));
    CBzoom->setToolTip(QStringLiteral("Zoom"));
    CBzoom->addItems(PdfZoomItems());
    // Set before currentIndexChanged is connected further down; otherwise ApplyZoom would run here
    // while FPdfView does not exist yet.
    CBzoom->setCurrentIndex(9);
    BTNzoomout = iconButton(TIpdf, "BTNzoomout", "zoom-out.svg", QStringLiteral("Uitzoomen"));
    BTNzoomin = iconButton(TIpdf, "BTNzoomin", "zoom-in.svg", QStringLiteral("Inzoomen"));
    BTNrotate = iconButton(TIpdf, "BTNrotate", "rotate.svg", QStringLiteral("Draaien"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(ksb::ui::rowGroup(TIpdf, QStringLiteral("Pagina"),
                         {BTNPageNumber, BTNfirstpage, BTNprevpage, BTNnextpage, BTNlastpage}));
    bar->addWidget(ksb::ui::rowGroup(TIpdf, QStringLiteral("Zoom"), {CBzoom, BTNzoomout, BTNzoomin, BTNrotate}));
    bar->addStretch(1);
    pdf->addLayout(bar);
    FPdf = new TPdfDocument(this);
    ScrollBox = new QScrollArea(TIpdf);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setAlignment(Qt::AlignCenter);
    ScrollBox->setBackgroundRole(QPalette::Dark);
    // The view draws from FPdf, which belongs to the dialog and is reused for each document; the
    // scroll area takes ownership of the view through setWidget.
    FPdfView = new TPdfPageView(FPdf, ScrollBox);
    ScrollBox->setWidget(FPdfView);
    pdf->addWidget(ScrollBox, 1);
    BTNPageNumber->setEnabled(false);
    CBzoom->setEnabled(false);

    auto *files = new QHBoxLayout;
    BTNm_preview_savepdf = iconButton(preview, "BTNm_preview_savepdf", "save.svg", QStringLiteral("PDF opslaan"));
    BTNm_preview_printpdf = iconButton(preview, "BTNm_preview_printpdf", "print.svg", QStringLiteral("PDF afdrukken"));
    BTNm_preview_openpdf = iconButton(preview, "BTNm_preview_openpdf", "open.svg", QStringLiteral("PDF openen"));
    files->addStretch(1);
    for (QPushButton *b : {BTNm_preview_savepdf, BTNm_preview_printpdf, BTNm_preview_openpdf}) {
        b->setEnabled(false);
        files->addWidget(b);
    }
    pv->addLayout(files);

    LoadTimer = new QTimer(this);
    LoadTimer->setObjectName(QStringLiteral("LoadTimer"));
    LoadTimer->setInterval(1000);
    // Single shot, and restarted by every row change. With row changes at 0, 400 and 800 ms,
    // LoadPreview runs once, at about 1800 ms, so stepping quickly through the list does not call
    // the server for each row passed.
    LoadTimer->setSingleShot(true);
    connect(LoadTimer, &QTimer::timeout, this, [this] {
        LoadTimer->stop();
        ksb::session::runReportingFailure([this] { LoadPreview(); }, this);
    });

    // Gives a button an action whose exceptions are reported instead of escaping the slot. The
    // action is captured by value because it has to outlive this method.
    const auto on = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    // Every navigation action sets PageNumber and then calls PageChanged, which brings the
    // buttons, the view size and the painting back in line with the new page.
    on(BTNfirstpage, [this] { FPdfView->PageNumber = 1; PageChanged(); });
    on(BTNprevpage, [this] { --FPdfView->PageNumber; PageChanged(); });
    on(BTNnextpage, [this] { ++FPdfView->PageNumber; PageChanged(); });
    on(BTNlastpage, [this] { FPdfView->PageNumber = FPdfView->PageCount(); PageChanged(); });
    // Choosing a zoom also returns to the top left corner, since the old scroll position belongs
    // to another page size. The zoom buttons only change the index and so pass through here too.
    connect(CBzoom, &QComboBox::currentIndexChanged, this, [this] {
        ApplyZoom();
        ScrollBox->horizontalScrollBar()->setValue(0);
        ScrollBox->verticalScrollBar()->setValue(0);
    });
    on(BTNzoomin, [this] { CBzoom->setCurrentIndex((CBzoom->currentIndex() + 1) % kZoomCount); });
    // Adding kZoomCount before subtracting keeps the result from going negative: index 0 becomes
    // kZoomCount - 1, the last item, and index 5 becomes 4.
    on(BTNzoomout, [this] { CBzoom->setCurrentIndex((CBzoom->currentIndex() + kZoomCount - 1) % kZoomCount); });
    // A quarter turn against the clock.
    on(BTNrotate, [this] {
        // Adding 3 modulo 4 is one step back: 0, 3, 2, 1 and then 0 again. The size is computed
        // anew because a quarter turn swaps width and height.
        FPdfView->Rotation = (FPdfView->Rotation + 3) % 4;
        ApplyZoom();
    });
    on(BTNm_preview_savepdf, [this] { SavePdf(); });
    on(BTNm_preview_openpdf, [this] { OpenPdf(); });
    on(BTNm_preview_printpdf, [this] { PrintPdf(); });
    PageChanged();
    return preview;
}

// Switches the page view off at once, so that the previous document cannot be paged or zoomed
// while the new row waits for its content. The timer is started only when there is a current row;
// an empty list leaves it stopped.
void TDOS2000Form::PreviewRowChanged()
{
    LoadTimer->stop();
    FPdfView->Active = false;
    FPdfView->setEnabled(false);
    PageChanged();
    if (CDSp.Active() && !CDSp.IsEmpty() && CDSp.RecNo() > 0)
        LoadTimer->start();
}

// Adds one record to CDSatt. pContent must already be base64; an empty pMime would match no
// display case in DSRattDataChange.
void TDOS2000Form::AddAttachment(const QString &pTitle, const QString &pMime, const QString &pContent)
{
    CDSatt.Append();
    CDSatt.FieldByName(QStringLiteral("doc_title")).SetAsString(pTitle);
    CDSatt.FieldByName(QStringLiteral("doc_mimecode")).SetAsString(pMime);
    CDSatt.FieldByName(QStringLiteral("doc_content")).SetAsString(pContent);
    CDSatt.Post();
}

// Fills CDSatt for the current row in two attempts: first the stored content, then, for a UBL
// document that yielded no attachment, the server's drawing. Server and parsing exceptions are
// swallowed on the way so that the second attempt still gets its turn.
void TDOS2000Form::LoadPreview()
{
    QString kind;
    int period = 0, volgnr = 0;
    if (!CurrentKey(kind, period, volgnr))
        return;
    const bool ubl = CDSp.FieldByName(QStringLiteral("doc_type")).AsString().trimmed() == QLatin1String("UBL/XML");
    // Emptying and filling the table can move the grid's selection, which calls DSRattDataChange.
    // While this flag is set that method returns early, so half-filled data is not shown and a PDF
    // is not loaded several times.
    BezigMetCDSatt = true;
    PCpreview->setCurrentWidget(TInopreview);
    CDSatt.EmptyDataSet();
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    std::unique_ptr<TResult> content;
    try {
        content = proxy.D_PEPPOL_GetContent(kind, period, volgnr);
    } catch (const std::exception &) {
        content.reset(); // not shown: the server's drawing is tried
    }
    if (content && content->IsSuccess) {
        if (!ubl) {
            AddAttachment(QStringLiteral("PDF document"), QStringLiteral("application/pdf"), content->Par1);
        } else {
            try {
                auto xml = TXMLDocument::Create();
                // Par1 is base64 here as well, holding the UTF-8 text of the XML; the PDF case
                // above stores it undecoded because CDSatt expects base64.
                xml->LoadFromXML(QString::fromUtf8(QByteArray::fromBase64(content->Par1.toLatin1())));
                TImportUBL reader;
                if (reader.ImportXML(kind == QLatin1String("A") ? QStringLiteral("L") : QStringLiteral("K"), xml))
                    for (int i = 0; i < reader.AttachementCount(); ++i) {
                        try {
                            const QString mime = reader.GetAttachementMimeCodeByID(i);
                            // DSRattDataChange chooses the display by MIME type, so an attachment
                            // without one could not be shown and is not listed.
                            if (mime.isEmpty())
                                continue;
                            AddAttachment(reader.GetAttachementFileNameByID(i), mime,
                                          reader.GetAttachementBase64ByID(i, mime));
                        } catch (const std::exception &) {
                            // An attachment that cannot be read is left out.
                        }
                    }
            } catch (const std::exception &) {
                // A document that cannot be read shows the server's drawing.
            }
        }
        GRIDatt->setVisible(CDSatt.RecordCount() > 1);
        // The grid's selection is put on the table's current record, record 2 being row 1. This
        // happens while the flag is still set, so the explicit call below does the displaying,
        // once.
        if (!CDSatt.IsEmpty())
            GRIDatt->setCurrentIndex(GRIDatt->model()->index(CDSatt.RecNo() - 1, 0));
        BezigMetCDSatt = false;
        DSRattDataChange();
    }
    // Still empty means that the fetch failed, the XML could not be read, or it held no usable
    // attachment. A document of another type has no XML to draw from and ends here without a
    // preview.
    if (CDSatt.IsEmpty() && ubl) {
        std::unique_ptr<TResult> drawn;
        try {
            drawn = proxy.D_PEPPOL_GeneratePDFFromXML(kind, period, volgnr);
        } catch (const std::exception &) {
            drawn.reset();
        }
        if (drawn && drawn->IsSuccess) {
            AddAttachment(QStringLiteral("PDF document (Quarnel)"), QStringLiteral("application/pdf"), drawn->Par1);
            // The drawing is the sole record at this point, so there is nothing to choose from and
            // the list is hidden.
            GRIDatt->hide();
            BezigMetCDSatt = false;
            DSRattDataChange();
        }
    }
    BezigMetCDSatt = false;
}

// Shows the current record of CDSatt. It starts from the "no preview" state each time, so a type
// without a case of its own leaves that text in place and the three file buttons disabled.
void TDOS2000Form::DSRattDataChange()
{
    PCpreview->setCurrentWidget(TInopreview);
    FPdfView->Active = false;
    FPdfView->setEnabled(false);
    if (BezigMetCDSatt)
        return;
    for (QPushButton *b : {BTNm_preview_savepdf, BTNm_preview_printpdf, BTNm_preview_openpdf})
        b->setEnabled(false);
    // Called after Active was cleared, so that the page and zoom controls are disabled along with
    // the view.
    PageChanged();
    if (!CDSatt.Active() || CDSatt.IsEmpty() || CDSatt.RecNo() <= 0)
        return;
    const QString mime = CDSatt.FieldByName(QStringLiteral("doc_mimecode")).AsString();
    if (mime == QLatin1String("application/pdf")) {
        // Throws when the PDF cannot be loaded. The file buttons are enabled only after it, and
        // therefore stay disabled for a document that did not open.
        ShowPdfAttachment();
        for (QPushButton *b : {BTNm_preview_savepdf, BTNm_preview_printpdf, BTNm_preview_openpdf})
            b->setEnabled(true);
    } else if (mime == QLatin1String("application/xml")) {
        ShowXml();
    }
}

// Loads the current record into FPdf and activates the view. The view is inactive during loading
// and becomes active only after success, so on an exception the paging, zoom and print code keeps
// treating the pane as having no document.
void TDOS2000Form::ShowPdfAttachment()
{
    PCpreview->setCurrentWidget(TIpdf);
    FPdfView->setEnabled(false);
    FPdfView->Active = false;
    FPdf->close();
    // Clears the password of the previous document, so that the first attempt is made without one.
    FPdf->setPassword(QString());
    // Decoded once and shared with the load lambda, which may run a second time after the password
    // question.
    auto bytes = std::make_shared<QByteArray>(
        QByteArray::fromBase64(CDSatt.FieldByName(QStringLiteral("doc_content")).AsString().toLatin1()));
    const auto load = [this, bytes] { return FPdf->load(*bytes); };
    TPdfDocument::Error error = load();
    // The password is asked for once. A refusal throws here; a wrong answer makes the second load
    // fail with the same error, which the check below turns into the same message.
    if (error == TPdfDocument::Error::IncorrectPassword) {
        if (!AskPdfPassword(this, PdfPassword))
            throw MyException(QStringLiteral("Password required or incorrect password"));
        FPdf->close();
        FPdf->setPassword(PdfPassword);
        error = load();
    }
    if (error != TPdfDocument::Error::None)
        throw MyException(error == TPdfDocument::Error::IncorrectPassword ? QStringLiteral("Password required or incorrect password")
                          : error == TPdfDocument::Error::ModuleMissing   ? FPdf->ModuleError()
                                                                          : QStringLiteral("Het PDF document kan niet getoond worden."));
    // Back to page 1 before the view becomes active: the page number left from a longer document
    // might not exist in this one.
    FPdfView->PageNumber = 1;
    FPdfView->Active = true;
    FPdfView->setEnabled(true);
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    PageChanged();
}

// Brings the controls in line with FPdfView after a change of page, document or Active. It is also
// called without a document, in which case the zoom controls are disabled and ApplyZoom returns at
// once.
void TDOS2000Form::PageChanged()
{
    const bool active = FPdfView->Active;
    ShowPdfPageButtons(*FPdfView, BTNfirstpage, BTNprevpage, BTNnextpage, BTNlastpage, BTNPageNumber);
    for (QWidget *w : std::initializer_list<QWidget *>{BTNzoomout, BTNzoomin, CBzoom, BTNrotate})
        w->setEnabled(active);
    ApplyZoom();
    FPdfView->update();
}

// Gives the view its size in pixels; the scroll area shows scroll bars when that exceeds its own
// size. Does nothing without an active document, as there is no page to measure.
void TDOS2000Form::ApplyZoom()
{
    if (!FPdfView->Active)
        return;
    const QSizeF turned = FPdfView->TurnedSize();
    // PDF sizes are in points, 72 to the inch. A page of 595 by 842 points at 96 pixels per inch
    // is about 793.3 by 1122.7 pixels; factor 1 gives 793 by 1123, factor 1.5 gives 1190 by 1684.
    // Rounding comes last, so the error is not multiplied by the factor.
    const double w = turned.width() * PixelsPerInch / 72, h = turned.height() * PixelsPerInch / 72;
    const double factor = PdfZoomFactor(CBzoom->currentIndex(), turned, ScrollBox->size(), PixelsPerInch);
    FPdfView->setFixedSize(qRound(factor * w), qRound(factor * h));
    FPdfView->update();
}

// Saves the decoded bytes of the current record, not a new rendering, so rotation and zoom have no
// effect on the file. A cancelled dialog returns an empty name and nothing is written.
void TDOS2000Form::SavePdf()
{
    if (!CDSatt.Active() || CDSatt.IsEmpty())
        return;
    const QString target = ksb::ui::Presenter::instance().saveFileName(
        this, QString(), QStringLiteral("PDF bestanden (*.pdf)"), QStringLiteral("UBLdocument.PDF"));
    if (target.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QByteArray::fromBase64(CDSatt.FieldByName(QStringLiteral("doc_content")).AsString().toLatin1())) < 0
        || !file.commit())
        throw MyException(QStringLiteral("Het bestand kon niet bewaard worden als %1: %2").arg(target, file.errorString()));
}

// Needs a current record in CDSatt; OpenPdf and PrintPdf check for an empty table before calling.
// The file stays on disk and the caller gets its full path.
QString TDOS2000Form::WriteTempPdf() const
{
    const QString folder = TempFolder.isEmpty() ? QDir::tempPath() + u'/' : TempFolder;
    const QString name = QDir(folder).filePath(GetUniqueFileName(folder, QStringLiteral("pdf"), QString()));
    QFile file(name);
    // A new file only: a name taken in the meantime is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || file.write(QByteArray::fromBase64(CDSatt.FieldByName(QStringLiteral("doc_content")).AsString().toLatin1())) < 0)
        throw MyException(QStringLiteral("Het bestand %1 kon niet geschreven worden: %2").arg(name, file.errorString()));
    // The local QFile is closed as the method returns, so the content has been flushed before
    // OpenPdf hands the name to another program.
    return name;
}

QString TDOS2000Form::OpenPdf()
{
    if (!CDSatt.Active() || CDSatt.IsEmpty())
        return QString();
    const QString name = WriteTempPdf();
    ShellOpen(name);
    return name;
}

// Prints from the document loaded in FPdf, which is why the view must be active besides there
// being a record. The temporary file supplies only the print job's name and the returned path. An
// empty result means there was nothing to print.
QString TDOS2000Form::PrintPdf()
{
    if (!CDSatt.Active() || CDSatt.IsEmpty() || !FPdfView->Active)
        return QString();
    const QString name = WriteTempPdf();
    if (QPrinterInfo::defaultPrinter().isNull())
        throw MyException(QStringLiteral("Er is geen standaardprinter ingesteld."));
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(QFileInfo(name).fileName());
    PrintPdfDocument(*FPdf, printer);
    return name;
}
