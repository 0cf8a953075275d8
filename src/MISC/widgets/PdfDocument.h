#pragma once

// A PDF document as the viewers and printing read it: its pages, drawn at any size, and
// the text on them. The pages are read with Qt Pdf, which sits (with what it loads itself:
// Qt Network, the JPEG 2000 reader) in the program module libksb_pdf.so, loaded the first
// time a document is opened, so that the program starts without it. When the module
// cannot be loaded, opening says so: the error is ModuleMissing and ModuleError() gives
// the reason in words for the user.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

class QWidget;

// Characters of a page: where they stand (in page points) and what they say.
struct TPdfSelection {
    bool Valid = false;
    QList<QPolygonF> Bounds;
    QRectF BoundingRectangle;
    QString Text;
    int StartIndex = -1, EndIndex = -1;

    bool isValid() const { return Valid; }
    QList<QPolygonF> bounds() const { return Bounds; }
    QRectF boundingRectangle() const { return BoundingRectangle; }
    QString text() const { return Text; }
    int startIndex() const { return StartIndex; }
    int endIndex() const { return EndIndex; }
};

// One open document of the module.
class TPdfBackend {
public:
    virtual ~TPdfBackend() = default;
    // The result of opening, as a TPdfDocument::Error.
    virtual int load(const QString &file) = 0;
    virtual int loadData(const QByteArray &pdf) = 0;
    virtual void close() = 0;
    virtual void setPassword(const QString &password) = 0;
    virtual QString password() const = 0;
    virtual int pageCount() const = 0;
    virtual QSizeF pagePointSize(int page) const = 0;
    // The page (from 0) at `size` pixels, turned `rotation` quarters clockwise.
    virtual QImage render(int page, const QSize &size, int rotation) const = 0;
    virtual TPdfSelection selection(int page, const QPointF &from, const QPointF &to) const = 0;
    virtual TPdfSelection selectionAtIndex(int page, int start, int length) const = 0;
    virtual TPdfSelection allText(int page) const = 0;
    // A view of every page of the document one below the other, fitted to its width.
    virtual QWidget *newPagesView(QWidget *parent) = 0;
};

// The module's factory: a new, empty document.
extern "C" TPdfBackend *ksb_pdf_new_document();

class TPdfDocument : public QObject {
public:
    enum class Error {
        None,
        Unknown,
        DataNotYetAvailable,
        FileNotFound,
        InvalidFileFormat,
        IncorrectPassword,
        UnsupportedSecurityScheme,
        ModuleMissing
    };

    explicit TPdfDocument(QObject *parent = nullptr);
    ~TPdfDocument() override;

    Error load(const QString &file);
    Error load(const QByteArray &pdf);
    Error error() const { return m_error; }
    // Why the module could not be loaded (error ModuleMissing), in words for the user.
    QString ModuleError() const { return m_moduleError; }
    void close();
    void setPassword(const QString &password);
    QString password() const;
    int pageCount() const;
    QSizeF pagePointSize(int page) const;
    QImage render(int page, const QSize &size, int rotation = 0) const;
    TPdfSelection getSelection(int page, const QPointF &from, const QPointF &to) const;
    TPdfSelection getSelectionAtIndex(int page, int start, int length) const;
    TPdfSelection getAllText(int page) const;
    // A view of every page of the document one below the other, fitted to its width; null
    // without the module.
    QWidget *NewPagesView(QWidget *parent);

private:
    bool backend();

    std::unique_ptr<TPdfBackend> m_backend;
    Error m_error = Error::None;
    QString m_password;
    QString m_moduleError;
};
