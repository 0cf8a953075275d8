/*
 * Maintains the groups of the investments in two windows: one for main groups, and one, opened
 * from it, for the sub groups of a chosen main group. Both read their list from the server into
 * CDSh, and DSRh reports row changes so that the buttons follow the current row. Changes are not
 * made in that table: an edit dialog fills an object, a server call sends it, and the list is read
 * again. The main window also checks, exports, imports and converts groups. It holds two suspense
 * accounts as well, which are saved when the window closes.
 */
#include "AFS9000.h"
#include "NamedControls.h"
#include "FontSize.h"
#include "AFS9001.h"
#include "AssetsKit.h"

#include "AFS500Objects.h"
#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TFDMemTable;

namespace {

// A column that is absent reads as an empty text instead of failing, so the same helper serves the
// server's lists and the data module's table.
QString cell(const TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsString().trimmed() : QString();
}

QLabel *title(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    f = ksb::ui::enlargedFont(f, 1.2);
    l->setFont(f);
    return l;
}

// The page is created without a parent because addTab hands it to the tab widget, which then owns
// it.
QWidget *page(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    tabs->addTab(w, caption);
    return w;
}

// Reads a group list ("QRY" of the server) into the table; false when the server
// reported failure (the table stays closed).
bool readGroups(TDMForm *dm, TFDMemTable &table, const QString &niv1, const QString &niv2)
{
    // Closed before the call, so that after a refusal or an exception no old rows remain that look
    // current.
    table.Close();
    auto proxy = dm->RequireKSBServerMethodsClient(false);
    std::unique_ptr<TResult> r;
    // The call returns the data sets and fills r with the outcome; both are tested before the rows
    // are used. An empty niv1 with "xxxxxx" as niv2 asks for the main groups, a filled niv1 with
    // an empty niv2 for its sub groups.
    auto sets = proxy->A_GROEPEN_Get(niv1, niv2, true, r);
    if (!r || !r->IsSuccess || !sets || !sets->GetDataSet(QStringLiteral("QRY")))
        return false;
    table.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
    // A list that was read has to end up open, since DSRhDataChange takes a closed table as "no
    // list" and disables Toevoegen too.
    if (!table.Active())
        table.Open();
    return true;
}

// A server call whose failure is shown: a refusal with its texts, an exception with the
// text, two line breaks and its message.
void callShowingFailure(TDMForm *dm, QWidget *owner, const QString &failed,
                        const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> &call)
{
    // The caller gets no result back: failures are reported here, and the callers reread their
    // list afterwards whatever the outcome. The proxy lives until the call has returned and its
    // result has been handled.
    try {
        auto proxy = dm->RequireKSBServerMethodsClient(false);
        const auto r = call(*proxy);
        // A missing result counts as a refusal, in which case a null pointer goes to MsgErrorEx.
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {}, failed, r.get(), owner);
    } catch (const std::exception &e) {
        MsgError(1, {}, failed + QStringLiteral("\r\r") + ksb::session::failureText(e), owner);
    }
}

} // namespace

// ---- the main window ----

TAFS9000Form::TAFS9000Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm), DSRh(&CDSh)
{
    setObjectName(QStringLiteral("AFS9000Form"));
    setWindowTitle(QStringLiteral("Beheer Groepen en Wachtrekeningen"));
    // Decided once, when the window is built. Below this level the lists, the sub groups and the
    // export stay available, while the functions that change data are disabled.
    m_mayChange = KSBLevel >= ulUser;
    auto *v = new QVBoxLayout(this);
    v->addWidget(title(this, "LBLtitel", QStringLiteral("Hoofdgroepen")));
    GRIDh = ksb::assets::tableGrid(this, "GRIDh", &CDSh,
                                   {{QStringLiteral("isactief"), QStringLiteral(" "), Qt::AlignCenter},
                                    {QStringLiteral("niv1"), QStringLiteral("Afkorting")},
                                    {QStringLiteral("oms"), QStringLiteral("Omschrijving")}});
    ksb::assets::showActiveIcons(GRIDh, 0);
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    // Section 2 is "oms", counted from 0 in the column list above; a column added before it moves
    // this number.
    GRIDh->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);

    TCmain = new QTabWidget(this);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    using ksb::ui::plainButton;
    auto *basis = new QHBoxLayout(page(TCmain, "TIbasis", QStringLiteral("Basisfuncties")));
    // Buttons are made with the window as parent and move to their tab page when they are added to
    // its layout.
    BTNtoevoegen = plainButton(this, "BTNtoevoegen", QStringLiteral("Toevoegen"), [this] { BTNtoevoegenClick(); });
    BTNwijzigen = plainButton(this, "BTNwijzigen", QStringLiteral("Wijzigen"), [this] { BTNwijzigenClick(); });
    BTNverwijderen = plainButton(this, "BTNverwijderen", QStringLiteral("Verwijderen"), [this] { BTNverwijderenClick(); });
    BTNsubgroepen = plainButton(this, "BTNsubgroepen", QStringLiteral("Beheer Subgroepen"), [this] { BTNsubgroepenClick(); });
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNsubgroepen})
        basis->addWidget(b);
    basis->addStretch(1);
    auto *controle = new QHBoxLayout(page(TCmain, "TIcontrole", QStringLiteral("Controle")));
    BTNcontrole = plainButton(this, "BTNcontrole", QStringLiteral("Controleer Groepen en Subgroepen"),
                              [this] { BTNcontroleClick(); });
    MEMOcontrole = new QPlainTextEdit(this);
    MEMOcontrole->setObjectName(QStringLiteral("MEMOcontrole"));
    MEMOcontrole->setReadOnly(true);
    controle->addWidget(BTNcontrole, 0, Qt::AlignTop);
    controle->addWidget(MEMOcontrole, 1);
    auto *files = new QHBoxLayout(page(TCmain, "TIimportexport", QStringLiteral("Importeren/Exporteren")));
    BTNexport = plainButton(this, "BTNexport", QStringLiteral("Exporteren"), [this] { BTNexportClick(); });
    BTNimport = plainButton(this, "BTNimport", QStringLiteral("Importeren"), [this] { BTNimportClick(); });
    files->addWidget(BTNexport);
    files->addWidget(BTNimport);
    files->addStretch(1);
    auto *extra = new QHBoxLayout(page(TCmain, "TIextra", QStringLiteral("Extra")));
    BTNconverteer = plainButton(this, "BTNconverteer", QStringLiteral("Converteer Investeringen naar Rekeningen/Groepen"),
                                [this] { BTNconverteerClick(); });
    extra->addWidget(BTNconverteer);
    extra->addStretch(1);
    TCmain->setMaximumHeight(150);
    v->addWidget(TCmain);

    auto *suspense = new QFormLayout;
    const auto account = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(6);
        e->setMaximumWidth(100);
        // Read-only rather than disabled, so the account numbers can still be read and copied.
        e->setReadOnly(!m_mayChange);
        return e;
    };
    EDaankoop = account("EDaankoop");
    EDverkoop = account("EDverkoop");
    suspense->addRow(QStringLiteral("Wachtrekening voor Aankoop Investeringen : "), EDaankoop);
    suspense->addRow(QStringLiteral("Wachtrekening voor Verkoop Investeringen : "), EDverkoop);
    v->addLayout(suspense);

    // These three depend on the user's level alone, so they are set once here; DSRhDataChange
    // handles the four buttons that depend on the row.
    for (QPushButton *b : {BTNcontrole, BTNimport, BTNconverteer})
        b->setEnabled(m_mayChange);
    // Only a change reported with field -1 updates the buttons; changes of a single field are
    // ignored.
    connect(&DSRh, &ksb::memtable::TDataSource::dataChanged, this, [this](int field) {
        if (field == -1)
            DSRhDataChange();
    });
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        // A double click opens the sub groups only when there is a current row. Opening them reads
        // from the server, and an exception must not escape into Qt's event loop, so it is
        // reported here.
        if (ksb::assets::onRow(CDSh))
            ksb::session::runReportingFailure([this] { BTNsubgroepenClick(); }, this);
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(760, UserSchaal), ksb::ui::scaled(560, UserSchaal));
    TCmain->setCurrentIndex(0);
    LeesWachtrekeningen();
    LeesGroepen(-1);
}

TAFS9000Form::~TAFS9000Form() = default;

void TAFS9000Form::LeesWachtrekeningen()
{
    // Each row fills its own field by its number; a missing row leaves its field empty.
    m_aankoop = m_verkoop = QString();
    if (m_dm->Open_aTBL(QStringLiteral("AFSpm"), QStringLiteral("nr,oms"), QStringLiteral("nr>=3 and nr<=4"),
                        QStringLiteral("nr"), -1, -1)) {
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next())
            (cell(m_dm->aTBL, "nr").toInt() == 3 ? m_aankoop : m_verkoop) = cell(m_dm->aTBL, "oms");
        m_dm->aTBL.Close();
    }
    EDaankoop->setText(m_aankoop);
    EDverkoop->setText(m_verkoop);
}

void TAFS9000Form::LeesGroepen(int pRecNo)
{
    // The data source is off while the table is closed and refilled, and on again before the row
    // is placed.
    DSRh.SetEnabled(false);
    readGroups(m_dm, CDSh, QString(), QStringLiteral("xxxxxx"));
    DSRh.SetEnabled(true);
    ksb::assets::placeRow(GRIDh, CDSh, pRecNo);
    // Called directly so that the buttons are right even if no change was signalled. After a
    // refused read CDSh is closed, and all four go off.
    DSRhDataChange();
}

void TAFS9000Form::DSRhDataChange()
{
    // Starts with everything off and then switches on what applies. A closed table leaves all four
    // off, an open but empty one allows Toevoegen only, and a current row adds the rest.
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNsubgroepen})
        b->setEnabled(false);
    if (!CDSh.Active())
        return;
    BTNtoevoegen->setEnabled(m_mayChange);
    if (ksb::assets::onRow(CDSh)) {
        BTNwijzigen->setEnabled(m_mayChange);
        BTNverwijderen->setEnabled(m_mayChange);
        // Not tied to m_mayChange: a user who may not change anything can still look at the sub
        // groups, whose window makes its own check.
        BTNsubgroepen->setEnabled(true);
    }
}

void TAFS9000Form::BTNtoevoegenClick()
{
    TAFS9001Form dialog(this);
    // The dialog only collects the input. Its CurrAFS object is sent after it has closed, which
    // works because the dialog itself lives until the end of this method.
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted)
        callShowingFailure(m_dm, this, QStringLiteral("FOUT : Groep kon niet worden toegevoegd"),
                           [&dialog](TKSBServerMethodsClient &p) { return p.A_GROEPEN_InsertUpdate(QStringLiteral("I"), dialog.CurrAFS.get()); });
    // The argument is worked out before LeesGroepen starts, so it is the position from before the
    // table is closed. The list is reread after a cancel too.
    LeesGroepen(currRecNo());
}

void TAFS9000Form::BTNwijzigenClick()
{
    TAFS9001Form dialog(this);
    // The dialog gets its texts from the current row, and "U" below sends the same kind of object
    // as "I" does when adding.
    dialog.VulVelden(cell(CDSh, "niv1"), cell(CDSh, "oms"), cell(CDSh, "isactief"));
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    callShowingFailure(m_dm, this, QStringLiteral("FOUT : Groep kon niet worden gewijzigd"),
                       [&dialog](TKSBServerMethodsClient &p) { return p.A_GROEPEN_InsertUpdate(QStringLiteral("U"), dialog.CurrAFS.get()); });
    LeesGroepen(currRecNo());
}

void TAFS9000Form::BTNverwijderenClick()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker ?"), this) != 6)
        return;
    // Both codes are copied from the row before the call and belong together: niv1 alone does not
    // tell a main group from its sub groups.
    const QString niv1 = cell(CDSh, "niv1"), niv2 = cell(CDSh, "niv2");
    callShowingFailure(m_dm, this, QStringLiteral("FOUT : Groep kon niet worden verwijderd"),
                       [&](TKSBServerMethodsClient &p) { return p.A_GROEPEN_Delete(niv1, niv2); });
    LeesGroepen(-1);
}

void TAFS9000Form::BTNsubgroepenClick()
{
    TAFS9002Form window(m_dm, this);
    // StelIn loads the list, so it has to come before the window is shown. The title is the
    // description of the main group.
    window.StelIn(cell(CDSh, "niv1"), cell(CDSh, "oms"));
    ksb::ui::Presenter::instance().exec(&window);
}

void TAFS9000Form::BTNcontroleClick()
{
    MEMOcontrole->clear();
    MEMOcontrole->appendPlainText(QStringLiteral("Start controle..."));
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        // The check is made for the open fiscal year BJnr.
        const auto r = proxy->A_GROEPEN_Controle(BJnr);
        if (r && r->IsSuccess) {
            MEMOcontrole->appendPlainText(QStringLiteral("Controle succesvol !"));
        } else {
            MEMOcontrole->appendPlainText(QStringLiteral("FOUT : Niet alle grootboekrekeningen bestaan in Grootboek"));
            // On a refusal xErr is shown as the number of blocked groups; without a result object
            // 0 is shown and no account list follows.
            MEMOcontrole->appendPlainText(QStringLiteral("Er werd(en) %1 groep(en) geblokkeerd ! ").arg(r ? r->xErr : 0));
            MEMOcontrole->appendPlainText(QStringLiteral("Volgende grootboekreningen bestaan niet in Grootboek : "));
            if (r)
                MEMOcontrole->appendPlainText(QString(r->ExtMss).replace(u'\r', u'\n'));
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Controle van de groepen mislukt !!\r\r") + ksb::session::failureText(e), this);
    }
}

void TAFS9000Form::BTNexportClick()
{
    const QString file = ksb::ui::Presenter::instance().saveFileName(this, TempFolder, QStringLiteral("Groepen (*.xml)"),
                                                                     QStringLiteral("Groepen.xml"));
    // An empty name means that the user cancelled the file choice.
    if (file.isEmpty())
        return;
    try {
        // No filter is given, so main groups and sub groups go into the same file.
        if (!m_dm->Open_aTBL(QStringLiteral("AFSgroepen"), QStringLiteral("*"), QString(), QString(), -1, -1))
            return;
        m_dm->aTBL.SaveToFile(file, ksb::memtable::TFDStorageFormat::sfXML);
        m_dm->aTBL.Close();
    } catch (const std::exception &e) {
        // The table is shared through the data module, so it is also closed when writing the file
        // fails.
        m_dm->aTBL.Close();
        MsgError(1, {}, QStringLiteral("FOUT : Bij Exporteren groepen\r") + ksb::session::failureText(e), this);
    }
}

void TAFS9000Form::BTNimportClick()
{
    const QString file = ksb::ui::Presenter::instance().openFileName(this, TempFolder, QStringLiteral("Groepen (*.xml)"));
    if (file.isEmpty())
        return;
    // Override cursors are stacked in Qt, so this one needs a matching restore, both after the
    // call and in the handler below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // A file that is no group table fails here, and nothing is sent.
        TFDMemTable table;
        table.LoadFromFile(file);
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_GROEPEN_Import(&table);
        // Restored before the messages, so that the user does not have to answer them under a wait
        // cursor.
        QApplication::restoreOverrideCursor();
        if (r && r->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("Groepen/Subgroepen succesvol geïmporteerd"), this);
            // Replaced groups make the list on screen outdated, so it is read again after a
            // successful import only.
            LeesGroepen(-1);
        } else {
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Bij importeren groepen/subgroepen"), r.get(), this);
        }
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        MsgError(1, {}, QStringLiteral("FOUT : Bij importeren Groepen/Subgroepen\r\r") + ksb::session::failureText(e), this);
    }
}

void TAFS9000Form::BTNconverteerClick()
{
    // The condition in this question is left to the user to judge; nothing is checked here before
    // the call.
    if (MsgQuestion(0, {}, QStringLiteral("Deze functie kan enkel uitgevoerd worden als er nog niet geboekt werd in Quarnel5"),
                    this) != 6)
        return;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_GROEPEN_PushToInv();
        if (r && r->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Investeringen succesvol aangepast naar nieuwe Grootboekrekeningen"), this);
        else
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Investeringen niet aangepast"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Investeringen niet aangepast\r\r") + ksb::session::failureText(e), this);
    }
}

void TAFS9000Form::BewaarWachtrekeningen()
{
    const QString aankoop = EDaankoop->text().trimmed(), verkoop = EDverkoop->text().trimmed();
    // Nothing is sent when neither text changed or the user may not change them. Both sides are
    // compared without surrounding spaces, so an added space alone is no change.
    if (!m_mayChange || (aankoop == m_aankoop && verkoop == m_verkoop))
        return;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_SaveWachtrekeningen(aankoop, verkoop);
        if (r && r->IsSuccess) {
            // The remembered values move only after the server accepted them, so a refused change
            // still counts as a change at the next attempt.
            m_aankoop = aankoop;
            m_verkoop = verkoop;
        } else {
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Wachtrekeningen werden niet opgeslagen"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Wachtrekeningen werden niet opgeslagen\r\r") + ksb::session::failureText(e), this);
    }
}

// QDialog's accept and reject both end here, and closing a visible dialog goes through reject, so
// the accounts are saved whichever way the window is left. A failed save is shown but does not
// stop the closing.
void TAFS9000Form::done(int r)
{
    BewaarWachtrekeningen();
    QDialog::done(r);
}

void TAFS9000Form::keyReleaseEvent(QKeyEvent *event)
{
    // The keys go through the buttons, so a disabled button also blocks its key. Keys handled here
    // return without reaching the base class.
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    // The reread lets exceptions through, so it is wrapped as in the double click above.
    case Qt::Key_F5: ksb::session::runReportingFailure([this] { LeesGroepen(-1); }, this); return;
    case Qt::Key_Insert:
        if (BTNtoevoegen->isEnabled())
            BTNtoevoegen->click();
        return;
    case Qt::Key_F2:
        if (BTNwijzigen->isEnabled())
            BTNwijzigen->click();
        return;
    case Qt::Key_Delete:
        // The grid must have the focus; otherwise pressing Delete while editing a suspense account
        // would ask to delete the current group.
        if (BTNverwijderen->isEnabled() && GRIDh->hasFocus())
            BTNverwijderen->click();
        return;
    default: break;
    }
    QDialog::keyReleaseEvent(event);
}

// ---- the sub-group window ----

TAFS9002Form::TAFS9002Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm), DSRh(&CDSh)
{
    setObjectName(QStringLiteral("AFS9002Form"));
    setWindowTitle(QStringLiteral("Beheer Subgroepen"));
    // Checked again for this window, because users below this level can open it as well.
    m_mayChange = KSBLevel >= ulUser;
    auto *v = new QVBoxLayout(this);
    LBLtitel = title(this, "LBLtitel", QString());
    v->addWidget(LBLtitel);
    GRIDh = ksb::assets::tableGrid(this, "GRIDh", &CDSh,
                                   {{QStringLiteral("isactief"), QStringLiteral(" "), Qt::AlignCenter},
                                    {QStringLiteral("niv2"), QStringLiteral("Afkorting")},
                                    {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                                    {QStringLiteral("brs_inv"), QStringLiteral("Rek.inv"), Qt::AlignCenter},
                                    {QStringLiteral("brs_afs"), QStringLiteral("Rek.afs"), Qt::AlignCenter},
                                    {QStringLiteral("brs_kos"), QStringLiteral("Rek.kost"), Qt::AlignCenter},
                                    {QStringLiteral("brs_meer"), QStringLiteral("Rek.meer"), Qt::AlignCenter},
                                    {QStringLiteral("brs_min"), QStringLiteral("Rek.min"), Qt::AlignCenter}});
    ksb::assets::showActiveIcons(GRIDh, 0);
    // The description takes the spare width although the five account columns follow it, so the
    // last column must not stretch.
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    GRIDh->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TCmain"));
    auto *basis = new QHBoxLayout(page(tabs, "TIbasis", QStringLiteral("Basisfuncties")));
    using ksb::ui::plainButton;
    // The buttons have no caption, which makes the tooltip the only text that tells what they do.
    const auto iconButton = [this](const char *name, const char *icon, const QString &tip, const std::function<void()> &run) {
        QPushButton *b = plainButton(this, name, QString(), run);
        b->setIcon(QIcon(QStringLiteral(":/assets/icons/") + QLatin1String(icon)));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(tip);
        return b;
    };
    BTNtoevoegen = iconButton("BTNtoevoegen", "add.svg", QStringLiteral("Toevoegen"), [this] { BTNtoevoegenClick(); });
    BTNwijzigen = iconButton("BTNwijzigen", "edit.svg", QStringLiteral("Wijzigen"), [this] { BTNwijzigenClick(); });
    BTNverwijderen = iconButton("BTNverwijderen", "delete.svg", QStringLiteral("Verwijderen"), [this] { BTNverwijderenClick(); });
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        basis->addWidget(b);
    basis->addStretch(1);
    auto *extra = new QHBoxLayout(page(tabs, "TIextra", QStringLiteral("Extra Functies")));
    BTNrekeningen = plainButton(this, "BTNrekeningen", QStringLiteral("Rekeningen aanpassen op Investeringen"),
                                [this] { BTNrekeningenClick(); });
    // Set once, as it needs no current row; DSRhDataChange leaves this button alone.
    BTNrekeningen->setEnabled(m_mayChange);
    extra->addWidget(BTNrekeningen);
    extra->addStretch(1);
    tabs->setMaximumHeight(110);
    v->addWidget(tabs);
    connect(&DSRh, &ksb::memtable::TDataSource::dataChanged, this, [this](int field) {
        if (field == -1)
            DSRhDataChange();
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(900, UserSchaal), ksb::ui::scaled(480, UserSchaal));
}

TAFS9002Form::~TAFS9002Form() = default;

// Has to run before the window is shown: CurrNiv1 selects the list, and LeesGroepen uses it for
// every later reread.
void TAFS9002Form::StelIn(const QString &pNiv1, const QString &pOms)
{
    CurrNiv1 = pNiv1;
    LBLtitel->setText(pOms);
    LeesGroepen(-1);
}

void TAFS9002Form::LeesGroepen(int pRecNo)
{
    DSRh.SetEnabled(false);
    // With niv2 empty and niv1 filled, the server returns the sub groups of this one main group.
    readGroups(m_dm, CDSh, CurrNiv1, QString());
    DSRh.SetEnabled(true);
    ksb::assets::placeRow(GRIDh, CDSh, pRecNo);
    // Brings the buttons in line with the list, also when the read was refused and CDSh is closed.
    DSRhDataChange();
}

void TAFS9002Form::DSRhDataChange()
{
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        b->setEnabled(false);
    // All three buttons change data here, so a user without that right gets none of them, whatever
    // the row.
    if (!CDSh.Active() || !m_mayChange)
        return;
    BTNtoevoegen->setEnabled(true);
    if (ksb::assets::onRow(CDSh)) {
        BTNwijzigen->setEnabled(true);
        BTNverwijderen->setEnabled(true);
    }
}

void TAFS9002Form::BTNtoevoegenClick()
{
    TAFS9003Form dialog(m_dm, this);
    // A new sub group needs its main group, which the user does not choose here; the dialog
    // receives it from this window.
    dialog.StelIn(CurrNiv1);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted)
        callShowingFailure(m_dm, this, QStringLiteral("FOUT : Groep kon niet worden toegevoegd"),
                           [&dialog](TKSBServerMethodsClient &p) { return p.A_GROEPEN_InsertUpdate(QStringLiteral("I"), dialog.CurrAFS.get()); });
    LeesGroepen(currRecNo());
}

void TAFS9002Form::BTNwijzigenClick()
{
    TAFS9003Form dialog(m_dm, this);
    // Takes the whole row instead of separate texts, as a sub group also has its account columns.
    dialog.VulVelden(CDSh);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted)
        callShowingFailure(m_dm, this, QStringLiteral("FOUT : Groep kon niet worden gewijzigd"),
                           [&dialog](TKSBServerMethodsClient &p) { return p.A_GROEPEN_InsertUpdate(QStringLiteral("U"), dialog.CurrAFS.get()); });
    // Unlike in the main window, the list is also read again when the dialog is cancelled.
    LeesGroepen(currRecNo());
}

void TAFS9002Form::BTNverwijderenClick()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker ?"), this) != 6)
        return;
    // Copied before the call, so the request does not depend on the table's current row any more.
    const QString niv1 = cell(CDSh, "niv1"), niv2 = cell(CDSh, "niv2");
    callShowingFailure(m_dm, this, QStringLiteral("FOUT : Groep kon niet worden verwijderd"),
                       [&](TKSBServerMethodsClient &p) { return p.A_GROEPEN_Delete(niv1, niv2); });
    LeesGroepen(-1);
}

void TAFS9002Form::BTNrekeningenClick()
{
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        // The same server call as BTNconverteerClick in the main window. It takes no group, so
        // CurrNiv1 does not limit it to the main group shown.
        const auto r = proxy->A_GROEPEN_PushToInv();
        if (r && r->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Alle Rekeningen werden succesvol aangepast op de bestaande Investeringen"), this);
        else
            MsgErrorEx(1, {}, QStringLiteral("Rekeningen konden niet worden aangepast"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("Rekeningen konden niet worden aangepast\r\r") + ksb::session::failureText(e), this);
    }
}

void TAFS9002Form::keyReleaseEvent(QKeyEvent *event)
{
    // Only Escape and F5 are handled in this window; adding, changing and deleting have no key
    // here.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure([this] { LeesGroepen(-1); }, this);
        return;
    }
    QDialog::keyReleaseEvent(event);
}
