/*
 * Shows one page of a PDF in a widget and translates between the view's pixels and the unturned
 * page in points. Active, Rotation, Links and the widget's size are set from outside, and the
 * paint and mouse handlers use them as they stand. A mouse position goes through toPage to the
 * document, which answers with a selection; its bounds are kept in page points and return through
 * fromPage when painting. The free functions give the viewers their zoom factors, page buttons,
 * password question, links and printing.
 */
#include "PdfPageView.h"

#include "MessageBox.h"
#include "PlatformCode.h"
#include "Presenter.h"

#include "Modules.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

namespace {

// Only ASCII digits and letters count, so an accented letter, a hyphen or an apostrophe ends a
// word.
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The position in this table is the zoom index: the last two entries must stay at kPdfZoomFitPage
// and kPdfZoomFitWidth. Their factor 0 is a placeholder, as PdfZoomFactor computes theirs from the
// page and the box.
const struct {
    const char *text;
    double factor;
} kZoom[kPdfZoomCount] = {{"10%", 0.1}, {"25%", 0.25}, {"50%", 0.5}, {"75%", 0.75}, {"100%", 1}, {"125%", 1.25},
                          {"150%", 1.5}, {"200%", 2}, {"400%", 4}, {"Ware grootte", 1}, {"Zoom naar Pagina", 0},
                          {"Vensterbreedte", 0}};

} // namespace

QStringList PdfZoomItems()
{
    QStringList items;
    for (const auto &z : kZoom)
        items << QString::fromUtf8(z.text);
    return items;
}

double PdfZoomFactor(int index, const QSizeF &turned, const QSize &box, double pixelsPerInch)
{
    // The page in pixels at factor 1, a point being 1/72 inch: 595 x 842 points at 96 pixels per
    // inch give about 793 x 1123.
    const double w = turned.width() * pixelsPerInch / 72, h = turned.height() * pixelsPerInch / 72;
    // The smaller of the two ratios wins, so that the whole page fits. That page in a box of 800 x
    // 600 has ratios 1.01 and 0.53 and gets 0.53. A page without size falls through to 1.
    if (index == kPdfZoomFitPage && w > 0 && h > 0)
        return double(box.width()) / w > double(box.height()) / h ? box.height() / h : box.width() / w;
    // Leaves 24 pixels of the box's width free: (800 - 24) / 793 is about 0.98.
    if (index == kPdfZoomFitWidth && w > 0)
        return (box.width() - 24) / w;
    if (index >= 0 && index < kPdfZoomFitPage)
        return kZoom[index].factor;
    return 1;
}

TPdfPageView::TPdfPageView(TPdfDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("FPdfView"));
    setCursor(Qt::IBeamCursor);
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // over a link.
    setMouseTracking(true);
}

QList<TPdfLink> ReadPdfLinks(const QByteArray &pdf, const QByteArray &password, QString *error)
{
    QString why;
    const auto factory =
        ksb::rtl::moduleFactory<decltype(&ksb_pdf_link_reader)>("libksb_pdflinks.so", "ksb_pdf_link_reader", &why);
    // Without the module there is no factory, and the result is an empty list with the reason in
    // `why`.
    const TPdfLinkReader *reader = factory ? factory() : nullptr;
    if (error)
        *error = why;
    return reader ? reader->read(pdf, password) : QList<TPdfLink>();
}

// The result points into Links and is valid only until that list changes. Where areas overlap, the
// first link in the list wins.
const TPdfLink *TPdfPageView::LinkAt(const QPointF &at) const
{
    if (!Active)
        return nullptr;
    const QSizeF s = m_document->pagePointSize(PageNumber - 1);
    if (s.isEmpty())
        return nullptr;
    const QPointF p = toPage(at);
    // Link areas are parts of the unturned page, so the point is first turned back by toPage and
    // then divided by the page size.
    const QPointF part(p.x() / s.width(), p.y() / s.height());
    for (const TPdfLink &link : Links)
        if (link.Page == PageNumber && link.Area.contains(part))
            return &link;
    return nullptr;
}

void TPdfPageView::FollowLink(const TPdfLink &link)
{
    if (link.Kind == TPdfLink::acGoto) {
        // The target comes from the document and may lie outside it; such a target, or the page
        // already shown, changes nothing.
        if (link.TargetPage >= 1 && link.TargetPage <= PageCount() && link.TargetPage != PageNumber) {
            PageNumber = link.TargetPage;
            // The highlight belongs to the page being left and would otherwise be painted over the
            // new one.
            ClearSelection();
            update();
            if (OnLinkPage)
                OnLinkPage();
        }
        return;
    }
    const QUrl url(link.Path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Much the same test as in ShellOpenAllowed, made before the question so that the user is not
    // asked about an address that is then refused. A mailto address, which ShellOpen accepts, is
    // turned down here.
    if (link.Kind == TPdfLink::acUri && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && url.isValid() && !url.host().isEmpty()) {
        if (MsgQuestion(0, {}, QStringLiteral("Wil je deze webpagina openen in de browser?\r") + link.Path, this)
            == mrYes)
            ShellOpen(link.Path);
        return;
    }
    MsgWarning2(0, {},
                (link.Kind == TPdfLink::acUri
                     ? QStringLiteral("Dit adres in het document wordt niet geopend")
                     : QStringLiteral("Deze koppeling in het document opent een ander bestand of programma en wordt niet "
                                      "gevolgd"))
                    + (link.Path.isEmpty() ? QString() : QStringLiteral(" :\r") + link.Path),
                this);
}

int TPdfPageView::PageCount() const
{
    return Active ? m_document->pageCount() : 0;
}

QSizeF TPdfPageView::TurnedSize() const
{
    const QSizeF s = Active ? m_document->pagePointSize(PageNumber - 1) : QSizeF();
    return Rotation % 2 ? s.transposed() : s;
}

// Takes the point as parts u and v of the view and turns them back. With Rotation 1 the view's top
// left (0, 0) becomes (0, page height), the page's bottom left. Points outside the view are not
// clamped.
QPointF TPdfPageView::toPage(const QPointF &p) const
{
    const QSizeF s = m_document->pagePointSize(PageNumber - 1);
    const double u = width() > 0 ? p.x() / width() : 0, v = height() > 0 ? p.y() / height() : 0;
    switch (Rotation) {
    case 1: return {v * s.width(), (1 - u) * s.height()};
    case 2: return {(1 - u) * s.width(), (1 - v) * s.height()};
    case 3: return {(1 - v) * s.width(), u * s.height()};
    default: return {u * s.width(), v * s.height()};
    }
}

// The exact inverse of toPage, case by case; a change to one needs the matching change to the
// other, or highlights drift from the text.
QPointF TPdfPageView::fromPage(const QPointF &p) const
{
    const QSizeF s = m_document->pagePointSize(PageNumber - 1);
    const double a = s.width() > 0 ? p.x() / s.width() : 0, b = s.height() > 0 ? p.y() / s.height() : 0;
    switch (Rotation) {
    case 1: return {(1 - b) * width(), a * height()};
    case 2: return {(1 - a) * width(), (1 - b) * height()};
    case 3: return {b * width(), (1 - a) * height()};
    default: return {a * width(), b * height()};
    }
}

QString TPdfPageView::SelectedText() const
{
    return Active && SelectionStart >= 0 && SelectionEnd >= 0 ? m_selectedText : QString();
}

// Does not repaint; the callers follow it with update().
void TPdfPageView::ClearSelection()
{
    Selecting = false;
    SelectionStart = SelectionEnd = -1;
    m_selectedText.clear();
    Highlight.clear();
}

void TPdfPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!Active || !isEnabled())
        return;
    // The page is rendered anew at each paint, at exactly the view's size, so it needs no scaling
    // here.
    painter.drawImage(0, 0, m_document->render(PageNumber - 1, size(), Rotation));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0x8080C0F0)); // light blue, half transparent
    for (const QPolygonF &poly : Highlight) {
        QPolygonF onView;
        for (const QPointF &p : poly)
            onView << fromPage(p);
        painter.drawPolygon(onView);
    }
}

void TPdfPageView::mousePressEvent(QMouseEvent *event)
{
    if (!Active)
        return;
    if (event->button() == Qt::LeftButton) {
        if (const TPdfLink *link = LinkAt(event->position().toPoint())) {
            const TPdfLink followed = *link; // the page may change under it
            FollowLink(followed);
            return;
        }
    }
    // Reached when no link was followed: the press drops the old selection and starts a drag,
    // whose origin is kept in page points.
    ClearSelection();
    Selecting = true;
    m_dragFrom = toPage(event->position().toPoint());
    update();
}

void TPdfPageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!Active)
        return;
    if (!Selecting) {
        setCursor(LinkAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::IBeamCursor);
        return;
    }
    const TPdfSelection s = m_document->getSelection(PageNumber - 1, m_dragFrom, toPage(event->position().toPoint()));
    if (!s.isValid())
        return;
    // Repaints only when the range has changed, since each repaint renders the page again.
    if (s.startIndex() != SelectionStart || s.endIndex() != SelectionEnd) {
        SelectionStart = s.startIndex();
        SelectionEnd = s.endIndex();
        m_selectedText = s.text();
        Highlight = s.bounds();
        update();
    }
}

void TPdfPageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!Active || !Selecting)
        return;
    // Takes in the point of release. Selecting must still be set here, or the call would only
    // choose a cursor.
    mouseMoveEvent(event);
    Selecting = false;
    const QString text = SelectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

// The word under the pointer is highlighted (not copied).
void TPdfPageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!Active)
        return;
    // The release that follows a double click then returns early and leaves the clipboard alone.
    Selecting = false;
    const QPointF at = toPage(event->position().toPoint());
    const QString all = m_document->getAllText(PageNumber - 1).text();
    int start = charIndexAt(at, int(all.size()));
    if (start < 0 || !isWordCharacter(all.at(start)))
        return;
    // Both ends are inclusive: in "see page 12" a hit on index 6 widens to 4 and 7, length 4.
    int end = start;
    while (start > 0 && isWordCharacter(all.at(start - 1)))
        --start;
    while (end + 1 < all.size() && isWordCharacter(all.at(end + 1)))
        ++end;
    const TPdfSelection word = m_document->getSelectionAtIndex(PageNumber - 1, start, end - start + 1);
    SelectionStart = start;
    SelectionEnd = end;
    m_selectedText = all.mid(start, end - start + 1);
    Highlight = word.bounds();
    update();
}

int TPdfPageView::charIndexAt(const QPointF &at, int count) const
{
    const QRectF near(at - QPointF(2, 2), QSizeF(4, 4));
    // Asks the document for each character's box in turn, so the time grows with the text before
    // the hit; the first match wins.
    for (int i = 0; i < count; ++i)
        if (m_document->getSelectionAtIndex(PageNumber - 1, i, 1).boundingRectangle().intersects(near))
            return i;
    return -1;
}

void PrintPdfPages(TPdfDocument &document, QPrinter &printer, QPainter &painter)
{
    const QRect page = painter.viewport();
    for (int i = 0; i < document.pageCount(); ++i) {
        // A painter begun on the printer already stands on the first page, so a new one is needed
        // only from the second on.
        if (i > 0)
            printer.newPage();
        // Keeps the page's proportions and starts at the top left: 595 x 842 points in 2000 x 2000
        // pixels become 1413 x 2000.
        const QSize size = document.pagePointSize(i).scaled(page.size(), Qt::KeepAspectRatio).toSize();
        painter.drawImage(QRect(page.topLeft(), size), document.render(i, size));
    }
}

void PrintPdfDocument(TPdfDocument &document, QPrinter &printer)
{
    // The painter ends the print job when it goes out of scope.
    QPainter painter(&printer);
    PrintPdfPages(document, printer, painter);
}

void ShowPdfPageButtons(const TPdfPageView &view, QPushButton *first, QPushButton *previous, QPushButton *next,
                        QPushButton *last, QPushButton *number)
{
    const bool active = view.Active;
    const int page = view.PageNumber, count = view.PageCount();
    first->setEnabled(active && page > 1);
    previous->setEnabled(active && page > 1);
    next->setEnabled(active && page < count);
    last->setEnabled(active && page < count);
    number->setEnabled(active && count > 1);
    // A document of one page still shows "1 of 1", on a disabled button.
    number->setText(active ? QStringLiteral("%1 of %2").arg(page).arg(count) : QString());
}

bool AskPdfPassword(QWidget *owner, QString &password)
{
    QInputDialog ask(owner);
    ask.setObjectName(QStringLiteral("PdfPasswordForm"));
    ask.setWindowTitle(QStringLiteral("Enter Password"));
    ask.setLabelText(QStringLiteral("Password: "));
    ask.setTextEchoMode(QLineEdit::Password);
    ask.setTextValue(password);
    // On cancel the caller's password stays as it was.
    if (ksb::ui::Presenter::instance().exec(&ask) != QDialog::Accepted)
        return false;
    password = ask.textValue();
    return true;
}
