/*
 * Offers PDF loading, rendering and text selection by passing each call to a backend object from a
 * separately loaded library. Only load and NewPagesView bring that library in, through backend();
 * the const methods use it if present and otherwise return empty values. The password is kept here
 * too, so it can be set before the backend exists.
 */
#include "PdfDocument.h"

#include "Modules.h"

TPdfDocument::TPdfDocument(QObject *parent) : QObject(parent) {}

TPdfDocument::~TPdfDocument() = default;

// Creates the backend once and reuses it. A failure is not remembered, so the next call tries the
// library again.
bool TPdfDocument::backend()
{
    if (m_backend)
        return true;
    const auto factory =
        ksb::rtl::moduleFactory<decltype(&ksb_pdf_new_document)>("libksb_pdf.so", "ksb_pdf_new_document", &m_moduleError);
    if (!factory)
        return false;
    m_backend.reset(factory());
    // Hands over a password set before the first load.
    m_backend->setPassword(m_password);
    return true;
}

TPdfDocument::Error TPdfDocument::load(const QString &file)
{
    // m_backend is touched only once backend() has returned true; otherwise the error is
    // ModuleMissing.
    m_error = backend() ? Error(m_backend->load(file)) : Error::ModuleMissing;
    return m_error;
}

TPdfDocument::Error TPdfDocument::load(const QByteArray &pdf)
{
    m_error = backend() ? Error(m_backend->loadData(pdf)) : Error::ModuleMissing;
    return m_error;
}

// Keeps the backend and the password, so another load can follow directly.
void TPdfDocument::close()
{
    if (m_backend)
        m_backend->close();
    m_error = Error::None;
}

void TPdfDocument::setPassword(const QString &password)
{
    m_password = password;
    if (m_backend)
        m_backend->setPassword(password);
}

QString TPdfDocument::password() const
{
    return m_backend ? m_backend->password() : m_password;
}

// Gives 0 before the first load, so a loop over the pages does nothing.
int TPdfDocument::pageCount() const
{
    return m_backend ? m_backend->pageCount() : 0;
}

QSizeF TPdfDocument::pagePointSize(int page) const
{
    return m_backend ? m_backend->pagePointSize(page) : QSizeF();
}

QImage TPdfDocument::render(int page, const QSize &size, int rotation) const
{
    return m_backend ? m_backend->render(page, size, rotation) : QImage();
}

TPdfSelection TPdfDocument::getSelection(int page, const QPointF &from, const QPointF &to) const
{
    return m_backend ? m_backend->selection(page, from, to) : TPdfSelection();
}

TPdfSelection TPdfDocument::getSelectionAtIndex(int page, int start, int length) const
{
    return m_backend ? m_backend->selectionAtIndex(page, start, length) : TPdfSelection();
}

TPdfSelection TPdfDocument::getAllText(int page) const
{
    return m_backend ? m_backend->allText(page) : TPdfSelection();
}

// Null when the library cannot be loaded, so callers must check.
QWidget *TPdfDocument::NewPagesView(QWidget *parent)
{
    return backend() ? m_backend->newPagesView(parent) : nullptr;
}
