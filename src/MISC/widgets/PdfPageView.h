#pragma once

// One page of a PDF document drawn at the view's size and turned a quarter at a time,
// with the selected characters highlighted: a drag selects text (copied to the clipboard
// when released), a double click selects the word under the pointer. The document
// viewers place it in a scroll box and set its size from their zoom.
//
// A click on a link of the page follows it: a link to a page of the document shows that
// page; a web address (http or https) opens in the desktop's browser once the user has
// confirmed it; a link that would open another file or start a program, and an address of
// any other kind, is refused with a message (a document received from outside decides
// where they lead).

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "PdfDocument.h"
#include "PdfLinks.h"

#include <functional>

class QPainter;
class QPrinter;
class QPushButton;

class TPdfPageView : public QWidget {
public:
    // The document is not owned and outlives the view.
    TPdfPageView(TPdfDocument *document, QWidget *parent);

    bool Active = false;
    int PageNumber = 1; // from 1
    int Rotation = 0;   // quarters clockwise: 0 ro0, 1 ro90, 2 ro180, 3 ro270
    QList<QPolygonF> Highlight; // in page points
    bool Selecting = false;
    int SelectionStart = -1, SelectionEnd = -1;

    // The links of the document on show (ReadPdfLinks); none when it has none.
    QList<TPdfLink> Links;
    // Called when a link has shown another page of the document.
    std::function<void()> OnLinkPage;

    int PageCount() const;
    // The link of the current page at a point of the view, or null.
    const TPdfLink *LinkAt(const QPointF &at) const;
    // Follows a link as a click on it does.
    void FollowLink(const TPdfLink &link);
    // The current page in points as it is turned.
    QSizeF TurnedSize() const;
    // A point of the view as a point of the page (in points, unturned), and back.
    QPointF toPage(const QPointF &p) const;
    QPointF fromPage(const QPointF &p) const;
    // The selected text ("" without a selection).
    QString SelectedText() const;
    void ClearSelection();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The character of the page at a point (2 points of tolerance each way), or -1.
    int charIndexAt(const QPointF &at, int count) const;

    TPdfDocument *m_document;
    QPointF m_dragFrom;
    QString m_selectedText;
};

// Shows the view's page on a viewer's page buttons: first and previous from the second page
// on, next and last before the last page, the "page of pages" button (with its text) only
// with more than one page; all of them off while the view shows no document.
void ShowPdfPageButtons(const TPdfPageView &view, QPushButton *first, QPushButton *previous, QPushButton *next,
                        QPushButton *last, QPushButton *number);

// Asks once for the password of a protected PDF ("PdfPasswordForm"), prefilled with
// `password`; true, with `password` the one typed, when the user confirms.
bool AskPdfPassword(QWidget *owner, QString &password);

// The zoom choices of the PDF viewers, "10%" to "400%", "Ware grootte", "Zoom naar
// Pagina" (the whole page) and "Vensterbreedte" (the width).
QStringList PdfZoomItems();
constexpr int kPdfZoomFitPage = 10, kPdfZoomFitWidth = 11, kPdfZoomCount = 12;
// The factor of a zoom choice for a page of `turned` points (as it is turned) in a box of
// `box` pixels at `pixelsPerInch`; 1 for an unknown choice.
double PdfZoomFactor(int index, const QSizeF &turned, const QSize &box, double pixelsPerInch);

// Draws every page of the document on the printer's pages, each fitted to the printable
// area, on a painter already begun on the printer.
void PrintPdfPages(TPdfDocument &document, QPrinter &printer, QPainter &painter);
// The same on a painter of its own.
void PrintPdfDocument(TPdfDocument &document, QPrinter &printer);
