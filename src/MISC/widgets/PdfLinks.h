#pragma once

// The links on the pages of a PDF document: where each stands and what it does. The PDF
// viewers draw their pages with Qt Pdf, which has no public way to list links; the links
// are read with poppler, which sits in the program module libksb_pdflinks.so, loaded the
// first time a document with pages is shown.

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

struct TPdfLink {
    // What following the link does: go to a page of this document, open another PDF file,
    // open an address, start a file or program; anything else is unsupported.
    enum Action { acUnsupported, acGoto, acGotoRemote, acUri, acLaunch };

    int Page = 0; // the page it stands on, from 1
    QRectF Area; // its area on the page as parts (0 to 1) of the page, from the top left
    Action Kind = acUnsupported;
    int TargetPage = 0; // acGoto: the page it leads to, from 1
    QString Path; // acGotoRemote, acUri, acLaunch: the file, address or program it names
};

// The links of every page of the document in `pdf`, opened with `password` where it is
// protected. Empty when it has none or cannot be read; also when the module cannot be
// loaded, with the reason in *error.
QList<TPdfLink> ReadPdfLinks(const QByteArray &pdf, const QByteArray &password, QString *error = nullptr);

// What the module does.
class TPdfLinkReader {
public:
    virtual QList<TPdfLink> read(const QByteArray &pdf, const QByteArray &password) const = 0;

protected:
    ~TPdfLinkReader() = default;
};

// The module's factory.
extern "C" const TPdfLinkReader *ksb_pdf_link_reader();
