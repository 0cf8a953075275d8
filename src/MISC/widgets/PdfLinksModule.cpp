// The program module libksb_pdflinks.so: the links on the pages of a PDF, read with poppler.
#include "PdfLinks.h"

#include <poppler-link.h>
#include <poppler-qt6.h>

namespace {

// Copies a poppler link into the program's own struct, so that nothing of poppler leaves the
// module. The link type decides which fields are filled: TargetPage for a link within the
// document, Path for the others; the rest keep their defaults.
TPdfLink linkOf(const Poppler::Link &link, int page)
{
    TPdfLink out;
    out.Page = page;
    // A rectangle given with a negative width or height becomes the same area measured from its
    // top left, as TPdfLink::Area promises.
    out.Area = link.linkArea().normalized();
    switch (link.linkType()) {
    case Poppler::Link::Goto: {
        const auto &go = static_cast<const Poppler::LinkGoto &>(link);
        if (go.isExternal()) {
            out.Kind = TPdfLink::acGotoRemote;
            out.Path = go.fileName();
        } else {
            out.Kind = TPdfLink::acGoto;
            out.TargetPage = go.destination().pageNumber();
        }
        break;
    }
    case Poppler::Link::Browse:
        out.Kind = TPdfLink::acUri;
        out.Path = static_cast<const Poppler::LinkBrowse &>(link).url();
        break;
    case Poppler::Link::Execute:
        out.Kind = TPdfLink::acLaunch;
        out.Path = static_cast<const Poppler::LinkExecute &>(link).fileName();
        break;
    default:
        out.Kind = TPdfLink::acUnsupported;
        break;
    }
    return out;
}

class PopplerLinkReader final : public TPdfLinkReader {
public:
    QList<TPdfLink> read(const QByteArray &pdf, const QByteArray &password) const override
    {
        QList<TPdfLink> links;
        // The one password is tried both as owner and as user password, so either kind opens the
        // document.
        const auto document = Poppler::Document::loadFromData(pdf, password, password);
        if (!document || document->isLocked())
            return links;
        for (int i = 0; i < document->numPages(); ++i) {
            const auto page = document->page(i);
            if (!page)
                continue;
            // Poppler counts pages from 0 and TPdfLink from 1, hence i + 1 below.
            for (const auto &link : page->links())
                if (link && !link->linkArea().isNull())
                    links << linkOf(*link, i + 1);
        }
        return links;
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) const TPdfLinkReader *ksb_pdf_link_reader()
{
    // One reader without state serves all callers; its protected destructor in TPdfLinkReader
    // keeps them from deleting it.
    static const PopplerLinkReader reader;
    return &reader;
}
