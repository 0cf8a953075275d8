// The menu buttons' openers: which window each button opens, how, and with which entry
// call. Windows come from the opener registry; a button whose window nobody registered
// stays disabled.
#include "Main.h"

#include "WindowRegistry.h"
#include "ShellServices.h"

#include "ClientVar.h"
#include "MiscFunctions.h"
#include "Presenter.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>

using namespace ClientVar;
using ksb::session::findOpener;
using ksb::session::hasOpener;

namespace {

// Makes a created module window a window of its own, owned by `owner`.
QWidget *asOwnedWindow(QWidget *w, QWidget *owner)
{
    // Null goes through unchanged, so a caller sees the same null for a window that was not
    // created as for a class that nobody registered.
    if (!w)
        return nullptr;
    // The parent is set again only when it is needed, because QWidget::setParent resets the flags
    // it is given and hides the widget. Adding Qt::Window to the present flags keeps the other
    // hints; without that flag a widget with a parent would be drawn inside the menu.
    if (w->parentWidget() != owner || !w->isWindow())
        w->setParent(owner, w->windowFlags() | Qt::Window);
    return w;
}

// Gives false only when an entry function ran and returned false. An empty entry name, a class
// without an opener and an opener without an entry function all count as success, so windows that
// need no start call pass as well.
bool callEntry(QWidget *w, const QString &className, const QString &entry, const QVariantList &args)
{
    if (entry.isEmpty())
        return true;
    const auto *opener = findOpener(className);
    return !opener || !opener->entry || opener->entry(w, entry, args);
}

// Shows a window modally through the presenter when it is a dialog, else as a window.
int showModal(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        return ksb::ui::Presenter::instance().exec(d);
    // Modality has to be set before show(); Qt does not apply it to a window that is already
    // visible.
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    return 0;
}

} // namespace

// Looks only at the direct children of the menu and returns the first window whose class is, or
// derives from, className. Visibility is not tested, so a hidden window that still exists is used
// again. When none is found a new one is made, and the result is null if that fails too.
QWidget *TMainForm::FindOrCreateForm(const QString &className)
{
    // The byte array has to outlive the loop, since inherits() gets a pointer into it.
    const QByteArray name = className.toLatin1();
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && w->isWindow() && w->inherits(name.constData()))
            return w;
    }
    return CreateModuleForm(className);
}

// Makes a new window at each call, even when one of the class is open; FindOrCreateForm is the way
// to reuse one. Null means that no opener is registered or that it created nothing.
QWidget *TMainForm::CreateModuleForm(const QString &className)
{
    const auto *opener = findOpener(className);
    if (!opener)
        return nullptr;
    return asOwnedWindow(opener->create(this), this);
}

// Returns the window so that the caller can go on with it, or null when there is nothing to show.
QWidget *TMainForm::ShowModuleForm(const QString &className)
{
    QWidget *w = FindOrCreateForm(className);
    if (w)
        ShowBesideMenu(w);
    return w;
}

// Changes only a dialog that is hidden and not modal: setting the flags hides a visible window,
// and a modal dialog has to stay a dialog. Clearing Qt::WindowType_Mask removes the type bits
// alone, so hints such as the title bar buttons survive.
void TMainForm::AsOwnWindow(QWidget *w)
{
    if (w->windowType() == Qt::Dialog && !w->isVisible() && w->windowModality() == Qt::NonModal)
        w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
}

// The window type is settled before show(), because changing it afterwards would hide the window
// again. Raising and activating matter for a window that was already open behind others. w must
// not be null.
void TMainForm::ShowBesideMenu(QWidget *w)
{
    AsOwnWindow(w);
    w->show();
    w->raise();
    w->activateWindow();
}

// The action is moved into the connection and runs long after the wiring has returned, so it may
// capture values and the form but no reference to a local. With the form as context the connection
// ends when the form is destroyed.
void TMainForm::onClick(QPushButton *button, std::function<void()> action)
{
    // A window that cannot be opened or a job that cannot be queued (the server cannot be
    // reached, its data cannot be read) is shown as a message and the menu goes on;
    // leaving the click's handler with the failure would end the program.
    connect(button, &QPushButton::clicked, this,
            [this, action = std::move(action)] { ksb::shell::runReportingFailure(action, this); });
}

// Wires a button to at most one reused window of the class. The entry runs at each click, also on
// a window that is already open, with the arguments fixed at wiring time.
void TMainForm::WireSingle(const QString &button, const QString &className, const QString &entry,
                           const QVariantList &args)
{
    QPushButton *b = menuButton(button);
    // A test is stored and not its result, so an opener that is registered later counts the next
    // time the test is called.
    m_available[b] = [className] { return hasOpener(className); };
    onClick(b, [this, className, entry, args] {
        QWidget *w = FindOrCreateForm(className);
        if (!w)
            return;
        // The entry comes before showing, so the window is filled when it appears. When it answers
        // false the window is closed and never brought forward.
        if (!callEntry(w, className, entry, args)) {
            w->close();
            return;
        }
        ShowBesideMenu(w);
    });
}

// Each click makes another window, so several of one class can be open together. Unlike in
// WireSingle, the entry's answer does not decide whether the window is shown.
void TMainForm::WireNew(const QString &button, const QString &className, const QString &entry,
                        const QVariantList &args)
{
    QPushButton *b = menuButton(button);
    m_available[b] = [className] { return hasOpener(className); };
    onClick(b, [this, className, entry, args] {
        QWidget *w = CreateModuleForm(className);
        if (!w)
            return;
        callEntry(w, className, entry, args);
        ShowBesideMenu(w);
    });
}

// Fills m_available and connects the clicks. The map holds one test for each button, so a later
// assignment for the same button replaces the earlier one. The buttons have to exist before this
// runs.
void TMainForm::WireOpeners()
{
    // Dossier page.
    m_available[BTNdashboard] = [] { return hasOpener(QStringLiteral("TKSB2610Form")); };
    // A new window is made for each click and deleted after the modal run, so nothing carries over
    // to the next click.
    onClick(BTNdashboard, [this] {
        QWidget *w = CreateModuleForm(QStringLiteral("TKSB2610Form"));
        if (!w)
            return;
        showModal(w);
        delete w;
    });
    // The follow-up window comes with the CRM views; without it the button does nothing.
    m_available[BTNopvolging] = [] { return !dmCRM.isNull() && hasOpener(QStringLiteral("TDOS3000Form")); };
    // dmCRM is tested again at the click, because the module may have gone since the availability
    // was asked. The call goes by name through Qt's meta-object system, so renaming the method
    // there would not be noticed when compiling.
    onClick(BTNopvolging, [] {
        if (dmCRM)
            QMetaObject::invokeMethod(dmCRM.data(), "DOS3000");
    });
    WireSingle(QStringLiteral("BTNbalansen"), QStringLiteral("TKSB2500Form"));
    // The balances button is a group button as well; keep it available with its window.
    m_available[BTNbalansen] = [] { return hasOpener(QStringLiteral("TKSB2500Form")); };

    QPushButton *werkdatum = menuButton(QStringLiteral("BTNwerkdatum"));
    m_available[werkdatum] = [] { return hasOpener(QStringLiteral("TDOS9034Form")); };
    // The result is kept before the window is deleted. Only result 1, an accepted dialog, renews
    // the start button's text; bringing the menu forward happens in either case.
    onClick(werkdatum, [this] {
        QWidget *w = FindOrCreateForm(QStringLiteral("TDOS9034Form"));
        if (!w)
            return;
        const int result = showModal(w);
        delete w;
        activateWindow();
        raise();
        if (result == 1)
            UpdateStartButtonText();
    });
    WireSingle(QStringLiteral("BTNbj"), QStringLiteral("TKSB1000Form"));

    QPushButton *adr = menuButton(QStringLiteral("BTNadr"));
    m_available[adr] = [] { return hasOpener(QStringLiteral("TDOS1000Form")); };
    // The window is kept in RelationsWindow instead of being searched by class. The entry is
    // called at each click, so an open window receives "KL" again.
    onClick(adr, [this] {
        if (!RelationsWindow)
            RelationsWindow = CreateModuleForm(QStringLiteral("TDOS1000Form"));
        if (!RelationsWindow)
            return;
        callEntry(RelationsWindow, QStringLiteral("TDOS1000Form"), QStringLiteral("OpstartParams"), {QStringLiteral("KL")});
        ShowBesideMenu(RelationsWindow);
    });
    WireSingle(QStringLiteral("BTNbrs"), QStringLiteral("TKSB2000Form"), QStringLiteral("StelIn"), {QStringLiteral("MAIN")});
    QPushButton *btwa = menuButton(QStringLiteral("BTNbtwa"));
    m_available[btwa] = [] { return hasOpener(QStringLiteral("TKSB3500bForm")); };
    // WireNew would fix the arguments when the button is wired; here the two dates are read at the
    // click, so the window gets the values in force then.
    onClick(btwa, [this] {
        QWidget *w = CreateModuleForm(QStringLiteral("TKSB3500bForm"));
        if (!w)
            return;
        callEntry(w, QStringLiteral("TKSB3500bForm"), QStringLiteral("Opstarten"), {BJVanDatum, BJTotDatum});
        ShowBesideMenu(w);
    });
    WireSingle(QStringLiteral("BTNperjp"), QStringLiteral("TKSB3700Form"));
    WireSingle(QStringLiteral("BTNfiches"), QStringLiteral("TKSB3600Form"));

    m_available[BTNrap] = [] { return hasOpener(QStringLiteral("TDOS2600Form")); };
    onClick(BTNrap, [] {
        if (!ReportArchiveWindow) {
            // Before a dossier start the archive belongs to no window of the menu.
            const auto *opener = findOpener(QStringLiteral("TDOS2600Form"));
            if (!opener)
                return;
            // Created without an owner and not through CreateModuleForm, so it is no child of the
            // menu: FindOrCreateForm does not find it and ResetFormPositions does not move it.
            ReportArchiveWindow = opener->create(nullptr);
        }
        callEntry(ReportArchiveWindow, QStringLiteral("TDOS2600Form"), QStringLiteral("SetSQL"), {-1});
        ShowBesideMenu(ReportArchiveWindow);
    });
    // Four buttons share one class and differ only in the letter they pass. Reusing a window would
    // turn an open "V" window into an "A" window, hence WireNew.
    WireNew(QStringLiteral("BTNver"), QStringLiteral("TKSB0000Form"), QStringLiteral("Opstarten"), {QStringLiteral("V")});
    WireNew(QStringLiteral("BTNaan"), QStringLiteral("TKSB0000Form"), QStringLiteral("Opstarten"), {QStringLiteral("A")});
    WireNew(QStringLiteral("BTNfin"), QStringLiteral("TKSB0000Form"), QStringLiteral("Opstarten"), {QStringLiteral("F")});
    WireNew(QStringLiteral("BTNdiv"), QStringLiteral("TKSB0000Form"), QStringLiteral("Opstarten"), {QStringLiteral("D")});
    WireSingle(QStringLiteral("BTNafs"), QStringLiteral("TAFSMainForm"), QStringLiteral("Opstarten"));
    WireSingle(QStringLiteral("BTNbmt"), QStringLiteral("TBMT1000Form"));
    WireSingle(QStringLiteral("BTNanl"), QStringLiteral("TANL1000Form"));
    WireSingle(QStringLiteral("BTNints"), QStringLiteral("TKSB3400Form"));
    WireSingle(QStringLiteral("BTNoss"), QStringLiteral("TKSB3800Form"));
    WireSingle(QStringLiteral("BTNexport"), QStringLiteral("TDOS9110Form"));
    onClick(menuButton(QStringLiteral("BTNrealignforms")), [this] { BTNrealignformsClick(); });

    // The menu's jobs need the job submission; the analytic ones also their print dialog.
    auto jobs = [] { return bool(ksb::shell::sessionServices().AddBGMethod2); };
    auto analytic = [] {
        return bool(ksb::shell::sessionServices().AddBGMethod2) && hasOpener(QStringLiteral("TANL2000Form"));
    };
    const struct {
        const char *button;
        void (TMainForm::*run)();
        bool analytic;
    } jobButtons[] = {{"BTNcentralisatie", &TMainForm::Centralisatie, false},
                      {"BTNdoscontrole", &TMainForm::StartDossierControle, false},
                      {"BTNksbcontrole", &TMainForm::StartBoekhoudcontrole, false},
                      {"BTNanlmatrix", &TMainForm::PrintAnalyticMatrix, true},
                      {"BTNanal2", &TMainForm::PrintAnalyticHistory, true}};
    for (const auto &j : jobButtons) {
        QPushButton *b = menuButton(QLatin1String(j.button));
        // The two lambdas have different types, so both are wrapped in std::function to give the
        // conditional one common type.
        m_available[b] = j.analytic ? std::function<bool()>(analytic) : std::function<bool()>(jobs);
        // The member pointer is copied into the lambda, because the jobButtons table is a local
        // that no longer exists when the button is clicked.
        onClick(b, [this, run = j.run] { (this->*run)(); });
    }

    // Parameters page.
    WireSingle(QStringLiteral("BTNdosparams"), QStringLiteral("TDOS9000Form"));
    WireSingle(QStringLiteral("BTNmu"), QStringLiteral("TDOS9020Form"));
    WireSingle(QStringLiteral("BTNzipcodes"), QStringLiteral("TDOS1040Form"), QStringLiteral("StelIn"), {QStringLiteral("N")});
    WireSingle(QStringLiteral("BTNoverbrengendos"), QStringLiteral("TDOS9040Form"));
    WireSingle(QStringLiteral("BTNksbpar"), QStringLiteral("TKSB9000Form"));
    WireSingle(QStringLiteral("BTNargroepen"), QStringLiteral("TKSB9230Form"));
    WireSingle(QStringLiteral("BTNperiodes"), QStringLiteral("TKSB9150Form"));
    WireSingle(QStringLiteral("BTNbalanslayouts"), QStringLiteral("TKSB9145Form"));
    WireSingle(QStringLiteral("BTNbalansstructuren"), QStringLiteral("TKSB9140Form"));
    WireSingle(QStringLiteral("BTNperjppar"), QStringLiteral("TKSB9260Form"));
    WireSingle(QStringLiteral("BTNisgc"), QStringLiteral("TDOS9030Form"));
    WireSingle(QStringLiteral("BTNparcoda"), QStringLiteral("TKSB9180Form"));
    WireSingle(QStringLiteral("BTNparbet"), QStringLiteral("TKSB9210Form"));
    WireSingle(QStringLiteral("BTNparubl"), QStringLiteral("TKSB9250Form"));
    WireSingle(QStringLiteral("BTNopeningen"), QStringLiteral("TKSB9220Form"));
    WireSingle(QStringLiteral("BTNrappelgenerator"), QStringLiteral("TKSB9300Form"));
    WireSingle(QStringLiteral("BTNteksten"), QStringLiteral("TKSB9055Form"));
    WireSingle(QStringLiteral("BTNosspar"), QStringLiteral("TKSB9270Form"));
    WireSingle(QStringLiteral("BTNpardagb"), QStringLiteral("TKSB9160Form"), QStringLiteral("LeesDagb"));
    WireSingle(QStringLiteral("BTNparcent"), QStringLiteral("TKSB9130Form"), QStringLiteral("ReadPar"));
    WireSingle(QStringLiteral("BTNparjd"), QStringLiteral("TKSB9190Form"));
    WireSingle(QStringLiteral("BTNparjav"), QStringLiteral("TKSB9100Form"), QStringLiteral("OpenJP"));
    WireSingle(QStringLiteral("BTNparbtwt"), QStringLiteral("TKSB9120Form"), QStringLiteral("LeesTarieven"));
    WireSingle(QStringLiteral("BTNbtwc"), QStringLiteral("TKSB9110Form"));
    WireSingle(QStringLiteral("BTN28150"), QStringLiteral("TKSB9170Form"));
    WireSingle(QStringLiteral("BTNoverbrengenbj"), QStringLiteral("TKSB9200Form"));
    for (const auto &[button, kind] : {std::pair{"BTNcrmprojecten", 0}, std::pair{"BTNopvgr", 5}}) {
        QPushButton *b = menuButton(QLatin1String(button));
        m_available[b] = [] { return hasOpener(QStringLiteral("TDOS9080Form")); };
        // Both buttons open the same class and are told apart by the first argument, 0 or 5. The
        // value is copied under a new name because C++17 does not let a lambda capture a
        // structured binding directly.
        onClick(b, [this, k = kind] {
            QWidget *w = CreateModuleForm(QStringLiteral("TDOS9080Form"));
            if (!w)
                return;
            callEntry(w, QStringLiteral("TDOS9080Form"), QStringLiteral("StelIn"), {k, QString(), QString()});
            showModal(w);
        });
    }
    WireSingle(QStringLiteral("BTNafsgroepen"), QStringLiteral("TAFS9000Form"));
    WireSingle(QStringLiteral("BTNafsopeningen"), QStringLiteral("TAFS9010Form"), QStringLiteral("StelIn"), {QStringLiteral("INV")});
}

// Moves the windows below owner to the top left corner, last child first, and then does the same
// for the windows each of them owns. Children that are not windows are skipped together with what
// lies under them.
void TMainForm::ResetFormPositions(QWidget *owner)
{
    const QObjectList kids = owner->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto *w = qobject_cast<QWidget *>(*it);
        if (!w || !w->isWindow())
            continue;
        w->setUpdatesEnabled(false);
        w->move(0, 0);
        w->setUpdatesEnabled(true);
        ResetFormPositions(w);
    }
}

void TMainForm::BTNrealignformsClick()
{
    ResetFormPositions(this);
    // The name is joined without a separator, so ParFolder has to end with one.
    const QString forms = ParFolder + UserProfileKey + QStringLiteral("_Forms.ini");
    if (QFile::exists(forms))
        QFile::remove(forms);
}
