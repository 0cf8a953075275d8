#include "DocumentWindows.h"
#include "KSB3710.h"

#include "CODA.h"
#include "KSB0000.h"
#include "KSB0100.h"
#include "KSB0200.h"
#include "KSB0010.h"
#include "KSB1161.h"
#include "BET1000.h"
#include "KSB1360.h"
#include "KSB1460.h"
#include "KSB9180.h"
#include "ClientVar.h"
#include "Presenter.h"
#include <QPushButton>
#include "DMForm.h"
#include "WindowRegistry.h"

#include <QVariantList>

void initDocumentIcons()
{
    Q_INIT_RESOURCE(documents);
}

// The statement and entry window: one per journals browser, bound to its list, and one of
// its own for a document opened from another window.
static void RegisterFinancialDocumentWindows(TDMForm *dm)
{
    auto &windows = TDMForm::DocumentWindows();
    windows.BrowseFinancieelDivers = [dm](QWidget *&window, QWidget *owner, ksb::memtable::TFDMemTable &ds,
                                          bool browseAndAdd, std::function<void()> createNext) {
        auto *form = qobject_cast<TKSB0200Form *>(window);
        if (!form) {
            form = new TKSB0200Form(dm, owner);
            window = form;
        }
        form->StelInDoCreateNextDoc(std::move(createNext));
        form->StartDSRBinding(browseAndAdd, &ds);
        form->show();
        form->raise();
        form->activateWindow();
    };
    windows.OpenFinancieelDivers = [dm](QWidget *owner, ksb::memtable::TFDMemTable &, int bjnr, const QString &soortdoc,
                                        const QString &dagb, int volgnr, int lynnr, int lynnr2) {
        auto *form = new TKSB0200Form(dm, owner);
        form->setAttribute(Qt::WA_DeleteOnClose, owner == nullptr);
        form->OpenDoc(bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2);
        form->show();
    };
}

// The statement-file windows: the watch-folder upload (entry "NewCodaFiles": true when
// files wait).
static void RegisterCodaWindows(TDMForm *dm)
{
    // The statement rules (the menu's "CODA / SODA").
    ksb::session::registerOpener(QStringLiteral("TKSB9180Form"),
                                 {[dm](QWidget *owner) { return new TKSB9180Form(dm, owner); }, {}});
    ksb::session::registerOpener(QStringLiteral("TCodaForm"),
                                 {[dm](QWidget *owner) { return new TCodaForm(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &) {
                                      auto *form = qobject_cast<TCodaForm *>(w);
                                      return form && entry == QLatin1String("NewCodaFiles") && form->NewCodaFiles() > 0;
                                  }});
}

// The journals browser's buttons for statement files: the bank and payroll file lists
// (not modal, each a window of its own) and the watch-folder upload (modal).
static void WireStatementFileButtons(QWidget *browser, TDMForm *dm)
{
    const auto wire = [browser](const char *name, std::function<void()> action) {
        if (auto *b = browser->findChild<QPushButton *>(QLatin1String(name)))
            QObject::connect(b, &QPushButton::clicked, browser, std::move(action));
    };
    wire("BTNcoda", [browser, dm] {
        if (ClientVar::KSBLevel > ulViewer)
            (new TKSB1360Form(dm, browser))->show();
    });
    wire("BTNsoda", [browser, dm] { (new TKSB1460Form(dm, browser))->show(); });
    // The payment files: a new window per click, for users who may change the books.
    wire("BTNbetxml", [browser, dm] {
        if (ClientVar::KSBLevel >= ulUser)
            (new TBET1000Form(dm, browser))->show();
    });
    wire("BTNcoda_uploadwatchfolder", [browser, dm] {
        if (ClientVar::KSBLevel < ulUser)
            return;
        TCodaForm form(dm, browser);
        form.NewCodaFiles();
        ksb::ui::Presenter::instance().exec(&form);
    });
}

void RegisterDocumentWindows(TDMForm *dm)
{
    initDocumentIcons();
    // The accrual dialog, for the periodic-bookings window: entry "StelInManueel" with the
    // group; the caller shows it modally and frees it.
    ksb::session::registerOpener(QStringLiteral("TKSB3710Form"),
                                 {[dm](QWidget *owner) { return new TKSB3710Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      auto *form = qobject_cast<TKSB3710Form *>(w);
                                      if (!form || entry != QLatin1String("StelInManueel"))
                                          return false;
                                      form->StelInManueel(args.value(0).toString());
                                      return true;
                                  }});
    ksb::session::registerOpener(
        QStringLiteral("TKSB0000Form"),
        {[dm](QWidget *owner) {
             auto *form = new TKSB0000Form(dm, owner);
             WireStatementFileButtons(form, dm);
             return form;
         },
         [](QWidget *w, const QString &entry, const QVariantList &args) {
             auto *form = qobject_cast<TKSB0000Form *>(w);
             if (!form || entry != QLatin1String("Opstarten"))
                 return false;
             form->Opstarten(args.value(0).toString());
             return true;
         }});
    auto &windows = TDMForm::DocumentWindows();
    // The browser's one entry window, bound to its list and reused for every document.
    windows.BrowseAankoopVerkoop = [dm](QWidget *&window, QWidget *owner, ksb::memtable::TFDMemTable &ds,
                                        bool browseAndAdd, std::function<void()> createNext) {
        auto *form = qobject_cast<TKSB0100Form *>(window);
        if (!form) {
            form = new TKSB0100Form(dm, owner);
            window = form;
        }
        form->StelInDoCreateNextDoc(std::move(createNext));
        form->StartDSRBinding(browseAndAdd, &ds);
        form->show();
        form->raise();
        form->activateWindow();
    };
    // The file viewer of a list's documents, modal to its owner and freed when closed.
    windows.DocumentViewer = [dm](QWidget *owner, ksb::memtable::TFDMemTable &ds) {
        auto *viewer = new TKSB0010Form(dm, owner);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
        viewer->StartDSRBinding(&ds);
        viewer->show();
    };
    // The scan viewer of a consultation: one per window that asks, following its list.
    windows.FollowingDocumentViewer = [dm](QWidget *window, QWidget *owner, ksb::memtable::TFDMemTable &ds) -> QWidget * {
        auto *viewer = qobject_cast<TKSB0010Form *>(window);
        if (!viewer)
            viewer = new TKSB0010Form(dm, owner);
        viewer->StartDSRBinding(&ds);
        viewer->show();
        viewer->raise();
        viewer->activateWindow();
        return viewer;
    };
    // The acceptance history of one document: a window of its own, freed when closed.
    windows.OpenAcceptHistoriek = [dm](QObject *, int bjnr, const QString &soortdoc, const QString &dagb,
                                       const QString &doc, int volgnr) {
        auto *form = new TKSB1161Form(dm);
        // Owned by the data module: freed with it when the user left it open.
        QObject::connect(dm, &QObject::destroyed, form, [form] { delete form; });
        if (!form->OpenHistoriek(bjnr, soortdoc, dagb, doc, volgnr)) {
            form->close();
            return false;
        }
        form->show();
        return true;
    };
    // A document opened from another window: a window of its own, loaded at once.
    windows.OpenAankoopVerkoop = [dm](QWidget *owner, ksb::memtable::TFDMemTable &ds, int bjnr, const QString &soortdoc,
                                      const QString &dagb, int volgnr, int lynnr, int lynnr2) {
        auto *form = new TKSB0100Form(dm, owner);
        form->setAttribute(Qt::WA_DeleteOnClose, owner == nullptr);
        form->StartDSRBinding(false, &ds);
        form->OpenDoc(bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2);
        form->show();
    };
    RegisterFinancialDocumentWindows(dm);
    RegisterCodaWindows(dm);
}
