/*
 * Lets the user choose a VAT summary or turnover comparison and the periods it covers, then hands
 * the request to the background jobs. Periods are read from the server into a table, built into a
 * tree of fiscal years and ticked there; each ticked item gets an entry in the selection list,
 * whose order is the order of the periods in the request. Entries point straight at tree items, so
 * tree and list must be changed together: the list is emptied before the tree is rebuilt, and
 * removing an entry unticks its item. Ticks set by code pass through the same handler as the
 * user's, except while the tree is being built.
 */
#include "KSB3001.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"
#include "BackgroundJobs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// Indexed by the position in CBdoc: the first document is 3000, the last 3004. Reordering or
// adding documents there needs the same change here.
constexpr int kReportNumbers[] = {3000, 3001, 3002, 3003, 3004};
// The tree item a selection entry stands for.
constexpr int kItemRole = Qt::UserRole;

QTreeWidgetItem *itemOf(const QListWidgetItem *entry)
{
    // The pointer was stored as a QTreeWidgetItem and must be read back as exactly that type; the
    // callers find the derived type with dynamic_cast. It is valid only as long as the tree item
    // exists.
    return static_cast<QTreeWidgetItem *>(entry->data(kItemRole).value<void *>());
}

} // namespace

TKSB3001Form::TKSB3001Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3001Form"));
    setWindowTitle(QStringLiteral("Samenvatting BTW-Aangifte / Controle Omzet vs BTW"));
    const auto edit = [](const char *name, const QString &text) {
        auto *e = new QLineEdit(text);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const auto combo = [](const char *name, const QStringList &items) {
        auto *c = new QComboBox;
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        return c;
    };
    EDTitel = edit("EDTitel", QStringLiteral("Samenvatting van de BTW-Aangifte"));
    EDToestand = edit("EDToestand", QString());
    const QDateTime now = QDateTime::currentDateTime();
    EDdatum = edit("EDdatum", now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" om ")
                                  + now.toString(QStringLiteral("hh:mm:ss")));
    EDdatum->setReadOnly(true);
    CBdoc = combo("CBdoc", {QStringLiteral("Samenvatting van de BTW-Aangifte"), QStringLiteral("Controle Omzet"),
                            QStringLiteral("Vergelijking Omzet vs BTW(1)"), QStringLiteral("Vergelijking Omzet vs BTW(2)"),
                            QStringLiteral("Vergelijking Omzet vs BTW(3)")});
    EDbtwSelectie = edit("EDbtwSelectie", QStringLiteral("70%"));
    LBLbtwSelectie = new QLabel(QStringLiteral("Selectie Rekeningen :"));
    LBLbtwHint = new QLabel(QStringLiteral("( Combineer selecties met \"+\"   bv : 71%+72%  )"));
    EDsel = edit("EDsel", QString());
    TVPeriodes = new QTreeWidget;
    TVPeriodes->setObjectName(QStringLiteral("TVPeriodes"));
    TVPeriodes->setHeaderHidden(true);
    LBSelectie = new QListWidget;
    LBSelectie->setObjectName(QStringLiteral("LBSelectie"));
    BTNup = new QPushButton(QStringLiteral("^"));
    BTNup->setObjectName(QStringLiteral("BTNup"));
    BTNdown = new QPushButton(QStringLiteral("v"));
    BTNdown->setObjectName(QStringLiteral("BTNdown"));
    CBtaal = combo("CBtaal", {QStringLiteral("Standaard Omschrijving"), QStringLiteral("Omschrijving 2° Taal"),
                              QStringLiteral("Omschrijving 3° Taal"), QStringLiteral("Omschrijving 4° Taal")});
    CBbj = combo("CBbj", {});
    CBstatus = combo("CBstatus", {QStringLiteral("Afgewerkte Documenten"), QStringLiteral("Alle Documenten")});
    CBstatus->setEnabled(false);
    CBoutput = combo("CBoutput", {QStringLiteral("PDF")});
    CBoutput->setEnabled(false);
    CHfront = new QCheckBox(QStringLiteral("Periodes weergeven op eerste blad"));
    CHfront->setObjectName(QStringLiteral("CHfront"));
    btnok = new QPushButton(QStringLiteral("Document Opmaken"));
    btnok->setObjectName(QStringLiteral("btnok"));
    for (QPushButton *b : {BTNup, BTNdown, btnok})
        ksb::ui::makePlainButton(b);

    auto *header = new QGroupBox(QStringLiteral("Header"));
    auto *hf = new QFormLayout(header);
    hf->addRow(QStringLiteral("Titel :"), EDTitel);
    hf->addRow(QStringLiteral("Toestand op :"), EDToestand);
    hf->addRow(QStringLiteral("Datum"), EDdatum);
    hf->addRow(QStringLiteral("Document :"), CBdoc);
    hf->addRow(LBLbtwSelectie, EDbtwSelectie);
    hf->addRow(QString(), LBLbtwHint);
    auto *periods = new QGroupBox(QStringLiteral("Periodes (max 13)"));
    auto *pl = new QVBoxLayout(periods);
    auto *search = new QFormLayout;
    search->addRow(QStringLiteral("Selectie :"), EDsel);
    pl->addLayout(search);
    auto *lists = new QHBoxLayout;
    lists->addWidget(TVPeriodes, 1);
    auto *move = new QVBoxLayout;
    move->addWidget(BTNup);
    move->addWidget(BTNdown);
    move->addStretch();
    lists->addLayout(move);
    lists->addWidget(LBSelectie, 1);
    pl->addLayout(lists);
    auto *options = new QGroupBox(QStringLiteral("Opties"));
    auto *of = new QFormLayout(options);
    of->addRow(QStringLiteral("Taal :"), CBtaal);
    of->addRow(QStringLiteral("Referentie Boekjaar :"), CBbj);
    of->addRow(QStringLiteral("Status Documenten :"), CBstatus);
    of->addRow(QStringLiteral("Output :"), CBoutput);
    of->addRow(QString(), CHfront);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(header);
    outer->addWidget(periods, 1);
    outer->addWidget(options);
    outer->addWidget(btnok);

    // The handlers are connected before the periods are read, so building the tree already sends
    // itemChanged; m_building keeps those signals out of the selection.
    connect(CBdoc, &QComboBox::currentIndexChanged, this, [this] { documentChosen(); });
    connect(TVPeriodes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { itemTicked(item); });
    connect(LBSelectie, &QListWidget::currentRowChanged, this, [this] { selectionMoved(); });
    connect(LBSelectie, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *entry) { removeEntry(LBSelectie->row(entry)); });
    connect(BTNup, &QPushButton::clicked, this, [this] { VerplaatsSelectie(-1); });
    connect(BTNdown, &QPushButton::clicked, this, [this] { VerplaatsSelectie(1); });
    connect(btnok, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { MaakDocument(); }, this); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // A user scale of 0 or less counts as 100 percent.
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(720, scale), ksb::ui::scaled(720, scale));

    LeesPeriodes();
    // The reference fiscal year: the cached bookkeeping years, the open one chosen.
    if (m_dm && m_dm->CDSbj.Active()) {
        auto &t = m_dm->CDSbj;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName(QStringLiteral("Soort")).AsInteger() >= 500) {
                // The year's number travels as the item's data, and MaakDocument reads it from
                // there; the text is for display only.
                CBbj->addItem(t.FieldByName(QStringLiteral("OMS")).AsString().trimmed(),
                              t.FieldByName(QStringLiteral("NR")).AsInteger());
                if (t.FieldByName(QStringLiteral("NR")).AsInteger() == BJnr)
                    CBbj->setCurrentIndex(CBbj->count() - 1);
            }
    }
    // The first document was chosen before the signal was connected, so the title and the account
    // fields are set by hand here. The same goes for the arrow buttons, which start disabled with
    // an empty selection.
    documentChosen();
    selectionMoved();
}

// Preselects a document and a fiscal year for a caller that opens the dialog. It works on the tree
// the constructor has built, so a later reload with F5 loses the ticks. A document number outside
// the list leaves the current choice.
void TKSB3001Form::OpstartParams(int pBJ, int pDoc, bool pSelectMaanden)
{
    if (pDoc >= 0 && pDoc < CBdoc->count())
        CBdoc->setCurrentIndex(pDoc);
    // With a real year given, the others are folded away so that only that one stands open; with 0
    // or less, the tree keeps the state it was built in.
    if (pBJ > 0)
        TVPeriodes->collapseAll();
    for (int i = 0; i < TVPeriodes->topLevelItemCount(); ++i) {
        auto *year = dynamic_cast<TTVIBj *>(TVPeriodes->topLevelItem(i));
        if (!year || year->BJ != pBJ)
            continue;
        year->setExpanded(true);
        // Each tick goes through itemTicked, so the periods enter the selection in tree order, and
        // those beyond kMaxPeriodes are unticked again.
        if (pSelectMaanden)
            for (int p = 0; p < year->childCount(); ++p)
                year->child(p)->setCheckState(0, Qt::Checked);
    }
}

void TKSB3001Form::documentChosen()
{
    // A title the user typed is replaced at each change of document.
    EDTitel->setText(CBdoc->currentText());
    // Index 1 is "Controle Omzet", the one document for which the account selection is shown.
    // MaakDocument sends the field's text for the others as well.
    const bool accounts = CBdoc->currentIndex() == 1;
    for (QWidget *w : {static_cast<QWidget *>(EDbtwSelectie), static_cast<QWidget *>(LBLbtwSelectie),
                       static_cast<QWidget *>(LBLbtwHint)})
        w->setVisible(accounts);
}

// Reads the periods that match the search field and rebuilds the tree from them. On a failure it
// returns before the rebuild, so the old tree and selection stay on screen although the table has
// been closed.
void TKSB3001Form::LeesPeriodes()
{
    // The pattern is written back to the field, so the user sees the text that is really searched
    // for.
    EDsel->setText(MakeSearchPattern(EDsel->text(), false));
    CDSperiodes.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    try {
        std::unique_ptr<TResult> r;
        auto sets = proxy->B_Periodes_Get(-1, -1, -1, EDsel->text(), r);
        auto *t = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        // The call can fail in three ways: no result, a result without success, or no data set
        // named "QRY". All end in the same message.
        if (!r || !r->IsSuccess || !t) {
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de Periodes niet inlezen"), r.get(), this);
            return;
        }
        CDSperiodes.AppendData(*t);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : .\n\n") + QString::fromUtf8(e.what()), this);
        return;
    }
    BouwPeriodeBoom();
}

// Rows are grouped by comparing each year with the last one seen, so the periods of one year must
// not be split by those of another. Rows with year -1 belong to no year and may stand anywhere: 5,
// -1, 5, 6 gives two year groups and one entry under "Andere Periodes".
void TKSB3001Form::BouwPeriodeBoom()
{
    // The selection belongs to the tree it was ticked in.
    LBSelectie->clear();
    // Setting flags and check states sends itemChanged for items that are still being set up; the
    // flag makes itemTicked ignore them until the end of the build.
    m_building = true;
    TVPeriodes->clear();
    auto *other = new TTVIBj(TVPeriodes, {QStringLiteral("Andere Periodes")});
    // The -1 marks this group as no fiscal year, so itemTicked does not take a tick on it into the
    // selection.
    other->BJ = -1;
    other->setFlags(other->flags() | Qt::ItemIsUserCheckable);
    other->setCheckState(0, Qt::Unchecked);
    TTVIBj *group = other;
    int current = -1;
    if (CDSperiodes.Active())
        for (CDSperiodes.First(); !CDSperiodes.Eof(); CDSperiodes.Next()) {
            const auto f = [this](const char *name) -> const ksb::memtable::TField & {
                return CDSperiodes.FieldByName(QLatin1String(name));
            };
            const int bj = f("BJ").AsInteger();
            if (bj != -1 && bj != current) {
                current = bj;
                group = new TTVIBj(TVPeriodes, {f("BJKODE").AsString().trimmed() + QStringLiteral(" - ")
                                                + f("BJOMS").AsString().trimmed()});
                group->BJ = bj;
                // The range is kept on the item because MaakDocument needs it when the year as a
                // whole is ticked.
                group->Van = f("BJVAN").AsDateTime();
                group->Tot = f("BJTot").AsDateTime();
                group->setFlags(group->flags() | Qt::ItemIsUserCheckable);
                group->setCheckState(0, Qt::Unchecked);
                group->setExpanded(bj == BJnr);
            }
            // `bj` -1 is tested again here, since `group` still points at the last year when such
            // a row follows it.
            auto *period = new TTVIPeriode(f("OMS").AsString().trimmed(), f("Van").AsDateTime(), f("Tot").AsDateTime(),
                                           f("NR").AsInteger(), bj, true, bj == -1 ? other : group);
            period->setFlags(period->flags() | Qt::ItemIsUserCheckable);
            period->setCheckState(0, Qt::Unchecked);
        }
    m_building = false;
}

// Keeps the selection list in step with a tick, whether it comes from the user or from code.
// Periods and real fiscal years count; a tick on another item changes nothing.
void TKSB3001Form::itemTicked(QTreeWidgetItem *item)
{
    if (m_building)
        return;
    auto *year = dynamic_cast<TTVIBj *>(item);
    if (!dynamic_cast<TTVIPeriode *>(item) && !(year && year->BJ > 0))
        return;
    if (item->checkState(0) == Qt::Unchecked) {
        // Goes from the end to the start, so that taking an entry out does not shift the rows
        // still to be looked at. takeItem hands over ownership, hence the delete.
        for (int i = LBSelectie->count() - 1; i >= 0; --i)
            if (itemOf(LBSelectie->item(i)) == item)
                delete LBSelectie->takeItem(i);
        selectionMoved();
        return;
    }
    // itemChanged also comes for changes other than the tick, so an item already selected must not
    // be entered twice.
    for (int i = 0; i < LBSelectie->count(); ++i)
        if (itemOf(LBSelectie->item(i)) == item)
            return;
    if (LBSelectie->count() >= kMaxPeriodes) {
        // Over the maximum the tick is taken back. This calls the handler again, which finds no
        // entry for the item and so removes nothing.
        item->setCheckState(0, Qt::Unchecked);
        return;
    }
    auto *entry = new QListWidgetItem(item->text(0), LBSelectie);
    entry->setData(kItemRole, QVariant::fromValue<void *>(item));
    selectionMoved();
}

void TKSB3001Form::removeEntry(int row)
{
    QListWidgetItem *entry = LBSelectie->item(row);
    if (!entry)
        return;
    QTreeWidgetItem *item = itemOf(entry);
    // The entry goes before the item is unticked: the handler that then runs finds nothing left to
    // delete. The item pointer is read first, because it is lost with the entry.
    delete LBSelectie->takeItem(row);
    // The tree shows what is selected: its item is unticked as well.
    if (item)
        item->setCheckState(0, Qt::Unchecked);
    selectionMoved();
}

// With three entries, row 0 can only go down, row 1 both ways and row 2 only up. Without a current
// row (-1) both buttons are disabled.
void TKSB3001Form::selectionMoved()
{
    const int row = LBSelectie->currentRow();
    BTNup->setEnabled(row > 0);
    BTNdown->setEnabled(row >= 0 && row < LBSelectie->count() - 1);
}

// Moves the current entry by `pStap` rows, -1 for up and 1 for down; a step past either end does
// nothing. The order matters, as the periods are sent in it.
void TKSB3001Form::VerplaatsSelectie(int pStap)
{
    const int row = LBSelectie->currentRow();
    const int to = row + pStap;
    if (row < 0 || to < 0 || to >= LBSelectie->count())
        return;
    QListWidgetItem *entry = LBSelectie->takeItem(row);
    LBSelectie->insertItem(to, entry);
    // Taking the entry out moved the current row elsewhere; setting it back lets repeated clicks
    // carry the same entry on.
    LBSelectie->setCurrentRow(to);
}

// Collects the choices into one request, queues it and closes the dialog with 1. It returns false
// with the dialog still open when no period is selected or an exception occurs, so the user can
// correct and try again.
bool TKSB3001Form::MaakDocument()
{
    try {
        auto pars = ksb::datasnap::makeRecord<TBTWARPars>();
        pars->RNaam = EDTitel->text();
        pars->RSoort = 2;
        pars->RType = CBoutput->currentIndex();
        // The bound keeps the index within the five numbers, also for the -1 of a combo box
        // without a choice.
        pars->RNr = kReportNumbers[qBound(0, CBdoc->currentIndex(), 4)];
        pars->RDatum = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        pars->RToestand = EDToestand->text();
        for (int i = 0; i < LBSelectie->count(); ++i) {
            QTreeWidgetItem *item = itemOf(LBSelectie->item(i));
            auto p = ksb::datasnap::makeRecord<TPeriode>();
            // A period item brings its own complete record, which is copied so that the tree keeps
            // its own.
            if (auto *period = dynamic_cast<TTVIPeriode *>(item)) {
                p->Assign(*period->Periode);
            } else if (auto *year = dynamic_cast<TTVIBj *>(item)) {
                // A fiscal year goes in as one period over its whole range.
                p->Titel = LBSelectie->item(i)->text();
                p->BeginDat = year->Van;
                p->EindDat = year->Tot;
            } else {
                continue;
            }
            p->Geblokkeerd = false;
            pars->Periodes->Add(std::move(p));
        }
        // Counted after the loop, because entries that are neither a period nor a year are skipped
        // and add nothing.
        if (pars->Periodes->Count() == 0) {
            MsgError(1, {}, QStringLiteral("Geen periode geselecteerd"), this);
            return false;
        }
        pars->Par2B = CHfront->isChecked();
        pars->Par1D = CBstatus->currentIndex();
        pars->Par2D = MaxBTWVerschilAangifte;
        pars->Par5S = FormatB;
        // Padded to four digits: year number 7 gives "0007". Without a chosen year the data reads
        // as 0 and gives "0000".
        pars->Par2S = QStringLiteral("%1").arg(CBbj->currentData().toInt(), 4, 10, QLatin1Char('0'));
        pars->Par4S = EDbtwSelectie->text();
        if (m_dm && m_dm->BGJobs)
            m_dm->BGJobs->AddBGMethod2(pars.get(), {});
        done(1);
        return true;
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("Fout tijdens het aanmaken :\n\n") + QString::fromUtf8(e.what()), this);
        return false;
    }
}

// Works on key release. Escape closes with 2, unlike the 1 of a queued document; F5 reads the
// periods again with the search field's text and so empties the selection when it succeeds. F5 and
// F12 report a failure the same way the button does.
void TKSB3001Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        done(2);
        return;
    case Qt::Key_F3:
        EDsel->setFocus();
        return;
    case Qt::Key_F5:
        ksb::session::runReportingFailure([this] { LeesPeriodes(); }, this);
        return;
    case Qt::Key_F12:
        ksb::session::runReportingFailure([this] { MaakDocument(); }, this);
        return;
    default:
        QDialog::keyReleaseEvent(event);
    }
}
