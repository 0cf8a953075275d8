// The program module libksb_pdf.so: PDF documents read and drawn with Qt Pdf
// (TPdfDocument), so that Qt Pdf is loaded with the first document shown.
#include "PdfDocument.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfSelection>
#include <QPdfView>

namespace {

// Results cross the module boundary as plain int values of TPdfDocument::Error, so the program
// needs no Qt Pdf type. A Qt error without a case of its own becomes Unknown.
int errorOf(QPdfDocument::Error error)
{
    using E = TPdfDocument::Error;
    switch (error) {
    case QPdfDocument::Error::None: return int(E::None);
    case QPdfDocument::Error::DataNotYetAvailable: return int(E::DataNotYetAvailable);
    case QPdfDocument::Error::FileNotFound: return int(E::FileNotFound);
    case QPdfDocument::Error::InvalidFileFormat: return int(E::InvalidFileFormat);
    case QPdfDocument::Error::IncorrectPassword: return int(E::IncorrectPassword);
    case QPdfDocument::Error::UnsupportedSecurityScheme: return int(E::UnsupportedSecurityScheme);
    default: return int(E::Unknown);
    }
}

// Copies the selection out by value, for the same reason: the caller gets only types declared in
// PdfDocument.h.
TPdfSelection selectionOf(const QPdfSelection &s)
{
    TPdfSelection out;
    out.Valid = s.isValid();
    out.Bounds = s.bounds();
    out.BoundingRectangle = s.boundingRectangle();
    out.Text = s.text();
    out.StartIndex = s.startIndex();
    out.EndIndex = s.endIndex();
    return out;
}

class QtPdfBackend final : public TPdfBackend {
public:
    int load(const QString &file) override { return errorOf(m_document.load(file)); }

    int loadData(const QByteArray &pdf) override
    {
        // The document reads from the buffer while it is open: the buffer lives with it.
        auto *buffer = new QBuffer(&m_document);
        // The data must be set before the buffer is opened, because QBuffer refuses setData while
        // it is open.
        buffer->setData(pdf);
        buffer->open(QIODevice::ReadOnly);
        m_document.load(buffer);
        // This overload of load returns nothing, so the outcome is asked of the document
        // afterwards.
        return errorOf(m_document.error());
    }

    void close() override { m_document.close(); }
    void setPassword(const QString &password) override { m_document.setPassword(password); }
    QString password() const override { return m_document.password(); }
    int pageCount() const override { return m_document.pageCount(); }
    QSizeF pagePointSize(int page) const override { return m_document.pagePointSize(page); }

    QImage render(int page, const QSize &size, int rotation) const override
    {
        QPdfDocumentRenderOptions options;
        // The quarter turns 0 to 3 match the values of Qt's enum, so 1 is 90 degrees clockwise.
        // The size passed on is that of the turned image: a caller turning a portrait page by one
        // quarter asks for a landscape size.
        options.setRotation(QPdfDocumentRenderOptions::Rotation(rotation));
        // Qt Pdf declares render and the getSelection calls below as non-const, while the
        // interface offers them as const; the cast bridges the two.
        return const_cast<QPdfDocument &>(m_document).render(page, size, options);
    }

    TPdfSelection selection(int page, const QPointF &from, const QPointF &to) const override
    {
        return selectionOf(const_cast<QPdfDocument &>(m_document).getSelection(page, from, to));
    }

    TPdfSelection selectionAtIndex(int page, int start, int length) const override
    {
        return selectionOf(const_cast<QPdfDocument &>(m_document).getSelectionAtIndex(page, start, length));
    }

    TPdfSelection allText(int page) const override
    {
        return selectionOf(const_cast<QPdfDocument &>(m_document).getAllText(page));
    }

    QWidget *newPagesView(QWidget *parent) override
    {
        auto *view = new QPdfView(parent);
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        // The view shows the backend's own document and does not own it, so what is loaded or
        // closed through this backend also changes what the view shows.
        view->setDocument(&m_document);
        return view;
    }

private:
    QPdfDocument m_document;
};

} // namespace

// C linkage and default visibility let the program find the factory by its plain name. The caller
// owns the new object and can delete it through TPdfBackend, whose destructor is virtual.
extern "C" __attribute__((visibility("default"))) TPdfBackend *ksb_pdf_new_document()
{
    return new QtPdfBackend;
}
