/*
 * Manages the sets of fiches in a tree, with a node per income year and its sets below, and has
 * the server make, check, upload, export, reset or delete them. VulTV fills the tree, and
 * SelecteerNode copies the chosen node into the Sel fields, which the actions send as the set's
 * key and toonKnoppen uses to enable the buttons. The actions call the server inside actie, which
 * turns an exception into a message. ReadDefaultFicheModel stands apart from the window and only
 * reads a setting.
 */
#include "KSB3600.h"
#include "KSB3602.h"
#include "KSB3610.h"
#include "ServerTextFile.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "SafePath.h"
#include "TFDJSONDataSets.h"
#include "WindowKeys.h"
#include "WindowKit.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;

// Reads par1 of row 50 from the table named after BJnr padded to four digits: 7 gives BJ0007pm1.
// Without a data module, table, row or filled value the result is empty and the message has been
// shown, so a caller needs no message of its own.
QString ReadDefaultFicheModel(TDMForm *dm, QWidget *owner)
{
    QString model;
    const QString table = QStringLiteral("BJ%1pm1").arg(BJnr, 4, 10, QLatin1Char('0'));
    if (dm && dm->Open_aTBL(table, QStringLiteral("par1"), QStringLiteral("nr=50"), QStringLiteral("nr"), -1, -1)) {
        dm->aTBL.First();
        if (!dm->aTBL.Eof())
            model = dm->aTBL.FieldByName(QStringLiteral("par1")).AsString().trimmed();
        dm->aTBL.Close();
    }
    if (model.isEmpty())
        MsgError(0, {}, QStringLiteral("Geen Standaard model ingesteld voor de fiches - u kan geen fiches toevoegen"), owner);
    return model;
}

TKSB3600Form::TKSB3600Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3600Form"));
    setWindowTitle(QStringLiteral("Beheer Fiches"));
    TV = new QTreeWidget;
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    // A set's line names its whole status: the column is as wide as its longest line and the
    // tree scrolls sideways rather than cut it off.
    TV->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TV->header()->setStretchLastSection(false);
    TV->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto button = [](const char *name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        ksb::ui::makePlainButton(b);
        return b;
    };
    BTNopmakenKSB = button("BTNopmakenKSB", QStringLiteral("Fiches Opmaken vanuit Boekhouding"));
    BTNverwijderen = button("BTNverwijderen", QStringLiteral("Volledige Opmaak Verwijderen"));
    BTNopmakenMAN = button("BTNopmakenMAN", QStringLiteral("Manuele Opmaak Toevoegen"));
    BTNzoek = button("BTNzoek", QStringLiteral("Zoek (F5)"));
    BTNControleren = button("BTNControleren", QStringLiteral("Controleren"));
    BTNUploaden = button("BTNUploaden", QStringLiteral("Uploaden naar Boekhouder"));
    BTNexporterenXML = button("BTNexporterenXML", QStringLiteral("Exporteren naar XML "));
    BTNresetbestand = button("BTNresetbestand", QStringLiteral("Bestand Resetten (terug in Opmaak)"));
    const auto page = [](std::initializer_list<QPushButton *> buttons) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        for (QPushButton *b : buttons)
            l->addWidget(b);
        l->addStretch();
        return w;
    };
    TCmain = new QTabWidget;
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TCmain->addTab(page({BTNopmakenKSB, BTNverwijderen, BTNopmakenMAN, BTNzoek}), QStringLiteral("Basisfuncties"));
    TCmain->addTab(page({BTNControleren, BTNUploaden, BTNexporterenXML, BTNresetbestand}), QStringLiteral("Verwerking"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(TCmain);
    outer->addWidget(TV, 1);

    const auto on = [this](QPushButton *b, void (TKSB3600Form::*action)()) {
        connect(b, &QPushButton::clicked, this, [this, action] {
            ksb::session::runReportingFailure([this, action] { (this->*action)(); }, this);
        });
    };
    on(BTNopmakenKSB, &TKSB3600Form::OpmakenKSB);
    on(BTNopmakenMAN, &TKSB3600Form::OpmakenMAN);
    on(BTNverwijderen, &TKSB3600Form::Verwijderen);
    on(BTNzoek, &TKSB3600Form::VulTV);
    on(BTNControleren, &TKSB3600Form::Controleren);
    on(BTNUploaden, &TKSB3600Form::Uploaden);
    on(BTNexporterenXML, &TKSB3600Form::ExporterenXML);
    on(BTNresetbestand, &TKSB3600Form::ResetBestand);
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { SelecteerNode(item); });
    connect(TV, &QTreeWidget::itemDoubleClicked, this,
            [this] { ksb::session::runReportingFailure([this] { OpenSet(); }, this); });
    ksb::ui::installEnterAsTab(this);
    RestorePosition(m_dm, QStringLiteral("KSB3600"), this, 900, 560);
    leesInstellingen();
    toonKnoppen();
    VulTV();
}

TKSB3600Form::~TKSB3600Form() = default;

// The default model is read first, also without a data module, so its message can appear while the
// window is being built. CurrFichesFolder stays as it was when row 43 is not found; ExporterenXML
// uses it for the save dialog.
void TKSB3600Form::leesInstellingen()
{
    CurrModelF28150 = ReadDefaultFicheModel(m_dm, this);
    if (!m_dm)
        return;
    auto &pm1 = m_dm->CDSksbpm1;
    if (pm1.Active() && pm1.Locate(QStringLiteral("nr"), 43))
        CurrFichesFolder = pm1.FieldByName(QStringLiteral("oms")).AsString().trimmed();
}

// Builds a set's line from the current row of t without moving it. Number 7 of fiche 28150 starts
// as Fiches 281.50 - 007, followed by date, user and description. A v0025_typeenvoi other than 0
// or 1 and a status outside 1 to 4 add no text. OpenSet also passes this line on, through SelOms.
QString TKSB3600Form::NodeText(const ksb::memtable::TFDMemTable &t)
{
    const auto text = [&](const char *name) { return t.FieldByName(QLatin1String(name)).AsString().trimmed(); };
    const auto number = [&](const char *name) { return t.FieldByName(QLatin1String(name)).AsInteger(); };
    QString s = text("fiche") == QLatin1String("28150") ? QStringLiteral("Fiches 281.50")
                                                        : QStringLiteral("Fiches ") + text("fiche");
    s += QStringLiteral(" - ") + QStringLiteral("%1").arg(number("jaarvolgnr"), 3, 10, QLatin1Char('0'));
    s += QStringLiteral(" - ")
         + ksb::rtl::FormatDateTime(QStringLiteral("ddddd tt"), t.FieldByName(QStringLiteral("bdatum")).AsDateTime())
         + QStringLiteral(" (") + text("bgebruiker") + QLatin1Char(')');
    s += QStringLiteral(" - ") + text("oms");
    const int soort = number("v0025_typeenvoi");
    if (soort == 0)
        s += QStringLiteral(" - Originele Verzending");
    else if (soort == 1)
        s += QStringLiteral(" - Gegroepeerde Verbeteringen");
    switch (number("status")) {
    case 1: s += QStringLiteral(" - Gecontroleerd, maar er zijn nog Fouten/Waarschuwingen"); break;
    case 2: s += QStringLiteral(" - Gecontroleerd en Goedgekeurd"); break;
    case 3: s += QStringLiteral(" - Verzonden naar Mandataris"); break;
    case 4: s += QStringLiteral(" - Geëxporteerd naar XML"); break;
    default: break;
    }
    if (text("voorlopig") == QLatin1String("J"))
        s += QStringLiteral(" - Voorlopige aangifte, deze kan je niet Verwerken");
    return s;
}

// Rebuilds the whole tree with one server call per year and then selects the earlier set again if
// it is still there. It doubles as the refresh after an action, so that SelStatus and the buttons
// follow the server.
void TKSB3600Form::VulTV()
{
    // The set selected before the rebuild is looked up again by its key.
    const bool hadSet = SelLevel == 1;
    const QString fiche = SelFiche;
    const int jaar = SelJaar, volgnr = SelJaarVolgnr;
    TFICHETVI *again = nullptr;
    {
        // Keeps clear and the filling from firing currentItemChanged, so SelecteerNode does not
        // run on half-built nodes. The inner braces end the block before the selection is
        // restored.
        const QSignalBlocker block(TV);
        TV->setUpdatesEnabled(false);
        TV->clear();
        CDSh.Close();
        try {
            QList<int> years;
            // The years are gathered and aTBL is closed before the first server call for a year.
            // If the table cannot be opened, years stays empty and the loop does not run, so m_dm
            // is not null inside it.
            if (m_dm && m_dm->Open_aTBL(QStringLiteral("KSBficheh"), QStringLiteral("distinct(jaar)"), QString(),
                                        QStringLiteral("jaar desc"), -1, -1)) {
                auto &t = m_dm->aTBL;
                for (t.First(); !t.Eof(); t.Next())
                    years << t.FieldByName(QStringLiteral("jaar")).AsInteger();
                t.Close();
            }
            for (int year : years) {
                auto *yearNode = new TFICHETVI(TV);
                yearNode->setText(0, QStringLiteral("Inkomenstenjaar %1").arg(year));
                yearNode->Jaar = year;
                std::unique_ptr<TResult> r;
                auto sets = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Geth(QString(), year, -1, 0, r);
                const auto *qry = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
                if (!r || !r->IsSuccess || !qry)
                    continue;
                // rows holds this year's sets only, while CDSh collects those of all years.
                // Looping over CDSh would put earlier years under this node again: with 3 sets in
                // the first year and 2 in the second, it has 5 rows where rows has 2.
                ksb::memtable::TFDMemTable rows;
                rows.AppendData(*qry);
                CDSh.AppendData(*qry);
                for (rows.First(); !rows.Eof(); rows.Next()) {
                    auto *node = new TFICHETVI(yearNode);
                    node->setText(0, NodeText(rows));
                    node->Level = 1;
                    node->Fiche = rows.FieldByName(QStringLiteral("fiche")).AsString().trimmed();
                    node->Jaar = rows.FieldByName(QStringLiteral("jaar")).AsInteger();
                    node->JaarVolgnr = rows.FieldByName(QStringLiteral("jaarvolgnr")).AsInteger();
                    node->Status = rows.FieldByName(QStringLiteral("status")).AsInteger();
                    node->v0025_typeenvoi = rows.FieldByName(QStringLiteral("v0025_typeenvoi")).AsInteger();
                    node->ts = rows.FieldByName(QStringLiteral("bdatum")).AsDateTime();
                    // Fiche, year and number form the key. Status is not compared, so a set is
                    // found again after a check has changed it.
                    if (hadSet && node->Fiche == fiche && node->Jaar == jaar && node->JaarVolgnr == volgnr)
                        again = node;
                }
            }
        } catch (const std::exception &e) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : bij het inlezen van de Fiches"), ksb::session::failureText(e),
                       QString(), this);
        }
        TV->expandAll();
        TV->setUpdatesEnabled(true);
    }
    // A set that is gone leaves nothing selected, and nothing to act on.
    if (again)
        TV->setCurrentItem(again);
    SelecteerNode(again);
}

// Copies the node's values instead of keeping a pointer, since VulTV deletes all nodes. A null
// node resets the fields to level -1, which turns off the buttons that need a set.
void TKSB3600Form::SelecteerNode(QTreeWidgetItem *pNode)
{
    auto *node = dynamic_cast<TFICHETVI *>(pNode);
    if (node) {
        SelFiche = node->Fiche;
        SelOms = node->text(0);
        SelLevel = node->Level;
        SelJaar = node->Jaar;
        SelJaarVolgnr = node->JaarVolgnr;
        SelStatus = node->Status;
    } else {
        SelFiche.clear();
        SelOms.clear();
        SelLevel = -1;
        SelJaar = SelJaarVolgnr = SelStatus = 0;
    }
    toonKnoppen();
}

// Up to status 1 a set can still be checked; from 2 on it can be uploaded and exported. A check
// that brings a set from 1 to 2 therefore turns BTNControleren off and the other two on after the
// refresh. Deleting and resetting are possible in any status.
void TKSB3600Form::toonKnoppen()
{
    // A viewer only looks; the actions on a set need a selected set.
    const bool user = KSBLevel >= ulUser;
    const bool set = SelLevel == 1;
    const bool open = set && SelStatus <= 1;
    const bool approved = set && SelStatus >= 2;
    BTNopmakenKSB->setEnabled(user);
    BTNopmakenMAN->setEnabled(user);
    BTNverwijderen->setEnabled(user && set);
    BTNControleren->setEnabled(user && open);
    BTNUploaden->setEnabled(user && approved);
    BTNexporterenXML->setEnabled(user && approved);
    BTNresetbestand->setEnabled(user && set);
    BTNzoek->setEnabled(true);
}

// Runs work at once, so lambdas may capture the caller's locals by reference. A std::exception
// ends here as a message, with failText in front of the cause, and the caller goes on with its
// next line, often VulTV.
void TKSB3600Form::actie(const QString &failText, const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &e) {
        MsgError(0, {}, failText + ksb::session::failureText(e), this);
    }
}

// Shared by both ways of making fiches; pSoort picks the dialog and goes to the server unchanged.
// An exec result other than 1 stops here without a request or a refresh.
void TKSB3600Form::opmaken(const QString &pSoort)
{
    const bool fromBooks = pSoort == QLatin1String("KSB");
    std::unique_ptr<TKSB3611Form> dialog = fromBooks ? std::make_unique<TKSB3610Form>(m_dm, this)
                                                     : std::make_unique<TKSB3611Form>(this);
    if (ksb::ui::Presenter::instance().exec(dialog.get()) != 1)
        return;
    // The cast holds only because fromBooks also chose the dialog's type above; a manual set has
    // no such choice and goes out as N.
    const QString voorlopig = fromBooks ? static_cast<TKSB3610Form *>(dialog.get())->Voorlopig() : QStringLiteral("N");
    actie(QStringLiteral("Kan Fiches niet opmaken : "), [&] {
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Opmaak(
            pSoort, dialog->Fiche(), fromBooks ? QStringLiteral("(vanuit Boekhouding)") : QStringLiteral("(Manuele Opmaak)"),
            voorlopig, dialog->Jaar(), dialog->Soort0025(), dialog->Ref0026());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT"), r.get(), this);
    });
    VulTV();
}

void TKSB3600Form::OpmakenKSB()
{
    opmaken(QStringLiteral("KSB"));
}

void TKSB3600Form::OpmakenMAN()
{
    opmaken(QStringLiteral("MAN"));
}

// A failed or absent answer is shown as remaining errors, a success with xWarn above 0 as approved
// with warnings, and any other success as plainly approved. The refresh follows in each case, so
// the tree shows the status the check left.
void TKSB3600Form::Controleren()
{
    actie(QStringLiteral("Controleren Opmaak niet mogelijk : "), [&] {
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Controleer(SelFiche, SelJaar, SelJaarVolgnr, -1);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("Fiches gecontroleerd, maar er zijn nog Fouten/Waarschuwingen"),
                       r ? r->ExtMss : QString(), QString(), this);
        else if (r->xWarn > 0)
            MsgErrorEx(0, {}, QStringLiteral("Fiches gecontroleerd en goedgekeurd, er zijn wel Waarschuwingen"), r->ExtMss,
                       QString(), this);
        else
            MsgSuccess(0, {}, QStringLiteral("Fiches Gecontroleerd en Goedgekeurd !"), this);
    });
    VulTV();
}

void TKSB3600Form::Uploaden()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ?"), this) == mrYes)
        actie(QStringLiteral("Kan Fiches niet Uploaden : "), [&] {
            auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Upload(SelFiche, SelJaar, SelJaarVolgnr);
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("Uploaden Fiches mislukt !"), r.get(), this);
        });
    VulTV();
}

// Saves under a name the user may change; the proposal for fiche 28150, year 2023, number 1 is
// Fiche_28150_2023_1.xml. With an empty path nothing is exported and only the refresh runs.
void TKSB3600Form::ExporterenXML()
{
    // The kind comes from the server's list: it stays one name inside the folder.
    const QString name = ksb::misc::safePathComponent(
        QStringLiteral("Fiche_%1_%2_%3.xml").arg(SelFiche).arg(SelJaar).arg(SelJaarVolgnr));
    QString path = ksb::ui::Presenter::instance().saveFileName(this, CurrFichesFolder,
                                                               QStringLiteral("XML bestanden (*.xml)"), name);
    if (!path.trimmed().isEmpty()) {
        // Adds .xml only when there is no suffix: out becomes out.xml, while out.txt and out.2023
        // stay as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".xml");
        actie(QString(), [&] {
            auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_ExportToXML(SelFiche, SelJaar, SelJaarVolgnr);
            if (!r || !r->IsSuccess) {
                // A refused export writes nothing; the user hears why.
                MsgErrorEx(0, {}, QStringLiteral("Exporteren naar XML mislukt !"), r.get(), this);
                return;
            }
            // On success ExtMss carries the content of the file, not a message as in Controleren.
            ksb::declarations::SaveServerText(path, r->ExtMss);
        });
    }
    VulTV();
}

// Sends status 0, which toonKnoppen counts as open, so that the set can be checked again.
void TKSB3600Form::ResetBestand()
{
    actie(QStringLiteral("Reset niet mogelijk : "), [&] {
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_ChangeStatus(SelFiche, SelJaar, SelJaarVolgnr, 0);
        if (r && r->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Reset uitgevoerd, de Fiches kunnen terug gewijzigd worden !"), this);
        else
            MsgErrorEx(0, {}, QStringLiteral("Reset kon niet worden uitgvoerd !"), r ? r->ExtMss : QString(), QString(),
                       this);
    });
}

void TKSB3600Form::Verwijderen()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ?"), this) == mrYes)
        actie(QStringLiteral("Kan Fiches niet Verwijderen : "), [&] {
            auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Delete(SelFiche, SelJaar, SelJaarVolgnr, -2);
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("Kan Fiches niet Verwijderen"), r.get(), this);
        });
    // After a deletion the set's key matches no node, so nothing is selected and the buttons for a
    // set are turned off.
    VulTV();
}

// Opens the selected set in a window of its own; each call makes a new one. The window deletes
// itself when closed, so the returned pointer is valid only until then. The result is null when no
// set is selected.
QWidget *TKSB3600Form::OpenSet()
{
    if (SelLevel != 1)
        return nullptr;
    auto *w = new TKSB3602Form(m_dm, this);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->StelIn(SelOms, SelFiche, SelJaar, SelJaarVolgnr, SelStatus);
    w->show();
    return w;
}

void TKSB3600Form::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::session::closeOrRefreshKey(this, event, [this] { VulTV(); }))
        QDialog::keyPressEvent(event);
}

// Uses the same name, KSB3600, as RestorePosition in the constructor; the two must stay equal for
// the position to be found again.
void TKSB3600Form::closeEvent(QCloseEvent *event)
{
    StorePosition(m_dm, QStringLiteral("KSB3600"), this);
    QDialog::closeEvent(event);
}
