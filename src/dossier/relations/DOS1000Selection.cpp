// The selection of the relations window: the group tree, the search and sort fields, the
// person kind, the lock and balance boxes, one row per contact, tags, the user's saved
// selection and the selection object the list load sends.
#include "DOS1000.h"
#include "RelationListModel.h"
#include "RelationText.h"

#include "DMForm.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "TFDJSONDataSets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <cmath>

using namespace ClientVar;
using ksb::memtable::TFDMemTable;

namespace {

// Reads a field of the current row by name. A field the table does not have gives an empty text
// instead of a failure, so optional columns can be asked for directly.
QString text(const TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

} // namespace

// Takes a fresh picture of the selection at the moment of the call. Most values are read from the
// widgets, while group, person kind, extra selection and tags come from members that other methods
// keep up to date. The caller owns the result, so later changes in the window do not reach a
// selection already built.
std::unique_ptr<TADRSel> TDOS1000Form::BuildADRSel(int pFrom, int pTo) const
{
    auto s = ksb::datasnap::makeRecord<TADRSel>();
    s->Kl = CurrGroep;
    s->Selop = CBsel->currentIndex();
    s->Sel = EDsel->text();
    // The member is used here and not the radio buttons, unlike in FillReportSelection. Code that
    // changes the person kind must therefore keep SoortPersoon in step.
    s->Soort = SoortPersoon;
    s->Sorted = CBSORT->currentIndex();
    s->Cp = Chcontactp->isChecked();
    s->DOSLocked = Chdoslocked->isChecked();
    s->KSBLocked = ChKSBlocked->isChecked();
    s->COMLocked = Chcomlocked->isChecked();
    s->Saldo = CHsaldo->isChecked();
    s->EnkelSaldo = CHenkelSaldo->isChecked();
    s->UitgSelectie = UitgSelectie;
    // The bounds are passed on as given; the reports use -1 for both.
    s->FromRecord = pFrom;
    s->ToRecord = pTo;
    s->Tag = SLTagSel;
    return s;
}

// Maps each group code to its colour. A closed table or a missing column gives an empty map, so
// callers must be able to do without a colour.
QHash<QString, QColor> TDOS1000Form::GroupColours() const
{
    QHash<QString, QColor> colours;
    TFDMemTable &sa = m_dm->CDSsa;
    if (!sa.Active() || !sa.FindField(QStringLiteral("afk")) || !sa.FindField(QStringLiteral("scolor")))
        return colours;
    for (int row = 0; row < sa.RecordCount(); ++row) {
        const int afk = sa.FieldByName(QStringLiteral("afk")).Index();
        const int colour = sa.FieldByName(QStringLiteral("scolor")).Index();
        // Codes are trimmed before they become keys, and a code that occurs twice keeps the colour
        // of its last row.
        colours.insert(sa.cellValue(row, afk).toString().trimmed(),
                       QColor::fromRgba(BGRToAlphaColor(sa.cellValue(row, colour).toInt())));
    }
    return colours;
}

// Rebuilds the tree from CDSsa in one of two shapes, chosen by FOpstartParam, so that member must
// be set before the call, as ZoekAdres and ZoekAdres2 do. Afterwards the root is the selected
// node.
void TDOS1000Form::LoadGroupTree()
{
    TVgroepen->setUpdatesEnabled(false);
    TVgroepen->clear();
    // Clearing the tree deleted its items, so the two pointers into it must not survive.
    RootNode = nullptr;
    aNode = nullptr;
    TFDMemTable &sa = m_dm->CDSsa;
    try {
        // The table is shared through m_dm. A filter left on it would hide groups from the loops
        // below.
        sa.SetFiltered(false);
        sa.SetFilter(nullptr);
        // Works on the row the table stands on, so the loops below must position the table before
        // they call it.
        const auto addGroupNode = [&sa](TDOSAdresGroep *parent) {
            auto *node = new TDOSAdresGroep(text(sa, "AFK").trimmed(), text(sa, "OMS").trimmed(),
                                            QColor::fromRgba(BGRToAlphaColor(sa.FieldByName(QStringLiteral("SCOLOR")).AsInteger())),
                                            1, parent);
            node->setIcon(0, QIcon(ksb::relations::RelationListModel::kindIcon(node->KL)));
            return node;
        };
        // The start parameter is a row of one-letter codes. KL gives a root with the code KL and
        // under it K and then L, in the order of the letters; choosing the root selects the
        // combination.
        if (!FOpstartParam.isEmpty() && FOpstartParam != QLatin1String("X")) {
            RootNode = new TDOSAdresGroep(FOpstartParam, QStringLiteral("Alle Adressen"), QColor(), 0, TVgroepen);
            for (const QChar ch : FOpstartParam) {
                if (!sa.Active())
                    break;
                // The search starts again at the first row for each letter, because the codes need
                // not be in table order. It stops at the first match, so a code yields one node at
                // most, and a letter without a row yields none.
                for (sa.First(); !sa.Eof(); sa.Next())
                    if (text(sa, "AFK").trimmed() == QString(ch)) {
                        addGroupNode(RootNode);
                        break;
                    }
            }
        } else {
            // Without a limiting parameter the root stands for X. A fixed node for customers and
            // suppliers together comes first, followed by a node for each row of the table.
            RootNode = new TDOSAdresGroep(QStringLiteral("X"), QStringLiteral("Alle Adressen"), QColor(), 0, TVgroepen);
            aNode = new TDOSAdresGroep(QStringLiteral("KL"), QStringLiteral("Klanten en Leveranciers"), QColor(), 1,
                                       RootNode);
            if (sa.Active())
                for (sa.First(); !sa.Eof(); sa.Next())
                    addGroupNode(RootNode);
        }
        TVgroepen->collapseAll();
        TVgroepen->setCurrentItem(RootNode);
        // Must follow collapseAll, which would otherwise close the root again and hide the groups.
        RootNode->setExpanded(true);
    } catch (const std::exception &e) {
        // A tree that cannot be built is an error, not a success; what was built stays.
        MsgError(2, {},
                 QStringLiteral("Tijdens het aannmaken van de Adresgroepen\r\r") + QString::fromUtf8(e.what()), this);
    }
    // Reached after a caught failure too, so the tree does not stay frozen.
    TVgroepen->setUpdatesEnabled(true);
}

// Copies the code of the selected node to CurrGroep and does not reload the list. During start-up,
// or when no group node is selected, CurrGroep keeps its value.
void TDOS1000Form::TreeChanged()
{
    if (!isOpgestart)
        return;
    if (auto *node = dynamic_cast<TDOSAdresGroep *>(TVgroepen->currentItem()))
        CurrGroep = node->KL;
}

// Fills the combo box and UitgSelectieList side by side, so that one index fits both. Index 0 is
// "no selection" with the value -1; if the first stored row has volgnr 7, index 1 stands for 7.
// Whoever adds to one list must add to the other.
void TDOS1000Form::LoadSelectionLists()
{
    // Keeps handlers of the combo box from running while the two lists do not match yet.
    CBuitgselecties->blockSignals(true);
    CBuitgselecties->clear();
    UitgSelectieList.clear();
    CBuitgselecties->addItem(QStringLiteral("(Geen Selectie actief)"));
    UitgSelectieList << -1;
    try {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            ksb::datasnap::TObjectList<TTableDef> defs;
            defs.Add(std::make_unique<TTableDef>(QStringLiteral("H"), QStringLiteral("DOSSQL"), QStringLiteral("*"),
                                                 QString(), QStringLiteral("volgnr"), -1, -1));
            std::unique_ptr<TResult> result;
            const auto sets = proxy->D_OpenTabellen(&defs, result);
            if (const TFDMemTable *h = sets ? sets->GetDataSet(QStringLiteral("H")) : nullptr) {
                // The received set is const and cannot be stepped through, so its rows are copied
                // to a local table first.
                TFDMemTable rows;
                rows.AppendData(*h);
                for (rows.First(); !rows.Eof(); rows.Next()) {
                    CBuitgselecties->addItem(text(rows, "oms").trimmed());
                    UitgSelectieList << rows.FieldByName(QStringLiteral("volgnr")).AsInteger();
                }
            }
        }
    } catch (const std::exception &) {
        // The reply is not checked: without the list only "(Geen Selectie actief)" is offered.
    }
    CBuitgselecties->setCurrentIndex(0);
    CBuitgselecties->blockSignals(false);
    UitgSelectie = -1;
    CBtag->clear();
    CBtag->addItems(m_dm->SLTags);
    CBtag->setCurrentText(QString());
}

// Brings the window back to its starting selection: the user's saved one if there is one,
// otherwise the defaults from ClientVar. The extra selection and the tags are cleared in both
// cases, because SaveSelection does not store them.
void TDOS1000Form::Reset1000()
{
    const TUserPar *saved = m_dm->GetUserPar(QStringLiteral("KSB"), 4);
    CBuitgselecties->setCurrentIndex(0);
    UitgSelectie = -1;
    CBtag->setCurrentText(QString());
    // Loops over a copy, since RemoveTagFromSelection changes SLTagSel while the loop runs.
    for (const QString &tag : QStringList(SLTagSel))
        RemoveTagFromSelection(tag);
    SLTagSel.clear();

    // The letter J in par1 marks a saved selection; SaveSelection writes it.
    if (!saved || saved->par1.trimmed() != QLatin1String("J")) {
        // A default of zero or less would show no rows, so 50 takes its place.
        NumberToShow = AdrAantal > 0 ? AdrAantal : 50;
        RBbeide->setChecked(true);
        Chcomlocked->setChecked(AdrToonCOMLocked == QLatin1String("J"));
        ChKSBlocked->setChecked(AdrToonKSBLocked == QLatin1String("J"));
        Chdoslocked->setChecked(AdrToonDOSLocked == QLatin1String("J"));
        CHsaldo->setChecked(AdrToonSaldo == QLatin1String("J"));
        EDsel->setText(AdrStandaardSelectie);
        // The stored index is limited to the entries the combo box has: with 6 entries, a value of
        // 9 becomes 5.
        CBsel->setCurrentIndex(qBound(0, AdrSelectieVeld, CBsel->count() - 1));
        CBSORT->setCurrentIndex(qBound(0, AdrSortering, CBSORT->count() - 1));
    } else {
        const auto flags = ksb::relations::ParseSelectionPar2(saved->par2);
        // The root is selected first as a fallback. If the saved group is no longer among its
        // direct children, the whole tree stays selected.
        TVgroepen->setCurrentItem(RootNode);
        if (RootNode && flags.groep != QLatin1String("X"))
            for (int i = 0; i < RootNode->childCount(); ++i)
                if (auto *child = dynamic_cast<TDOSAdresGroep *>(RootNode->child(i)); child && child->KL == flags.groep)
                    TVgroepen->setCurrentItem(child);
        // Called directly so that CurrGroep also follows when the wanted node was already the
        // current one and the tree reported no change.
        TreeChanged();
        // The number of rows is stored in datum1 as a floating-point value. It is rounded, and 0
        // or less becomes 1.
        NumberToShow = qMax(1, int(std::lround(saved->datum1)));
        CBsel->setCurrentIndex(qBound(0, int(std::lround(saved->getal1)), CBsel->count() - 1));
        CBSORT->setCurrentIndex(qBound(0, int(std::lround(saved->getal2)), CBSORT->count() - 1));
        EDsel->setText(saved->Oms);
        (flags.persoon == u'R' ? RBrechtspersoon : flags.persoon == u'N' ? RBNatuurlijkPersoon : RBbeide)
            ->setChecked(true);
        CHsaldo->setChecked(flags.saldo);
        Chdoslocked->setChecked(flags.dosLocked);
        Chcomlocked->setChecked(flags.comLocked);
        ChKSBlocked->setChecked(flags.ksbLocked);
        Chcontactp->setChecked(flags.contactp);
    }
    EDnumberstoshow->setValue(NumberToShow);
    // Read back because the spin box limits the value to its own range; the page below must use
    // the number that is shown.
    NumberToShow = EDnumberstoshow->value();
    CurrFrom = 1;
    // Back to the first page: with 50 rows to show, records 1 to 50.
    CurrTo = NumberToShow;
    // A reset of a window in the background must not pull the focus to it.
    if (isActiveWindow() && isVisible())
        EDsel->setFocus();
    SetButtonStates();
}

// Stores the selection in the fields of a general user parameter that Reset1000 reads back. The
// meaning of each field is fixed by this pair: Oms is the search text, getal1 the search field,
// getal2 the sort order, datum1 the number of rows and par2 the packed flags. A change here needs
// the same change there.
void TDOS1000Form::SaveSelection()
{
    TUserPar *par = m_dm->GetUserPar(QStringLiteral("KSB"), 4);
    ksb::relations::SelectionFlags flags;
    flags.groep = CurrGroep;
    flags.persoon = RBrechtspersoon->isChecked() ? u'R' : RBNatuurlijkPersoon->isChecked() ? u'N' : u'B';
    flags.saldo = CHsaldo->isChecked();
    flags.dosLocked = Chdoslocked->isChecked();
    flags.comLocked = Chcomlocked->isChecked();
    flags.ksbLocked = ChKSBlocked->isChecked();
    flags.contactp = Chcontactp->isChecked();
    par->Oms = EDsel->text();
    par->par1 = QStringLiteral("J");
    par->par2 = ksb::relations::SelectionPar2(flags);
    par->getal1 = CBsel->currentIndex();
    par->getal2 = CBSORT->currentIndex();
    par->datum1 = EDnumberstoshow->value();
    m_dm->UpdateUserPar(par);
}

// Places a tag in the next free cell, counted from the badges already there. The area must have a
// grid layout, because the cast is not checked.
void TDOS1000Form::AddBadge(QWidget *area, const QString &tag, bool removable)
{
    auto *grid = static_cast<QGridLayout *>(area->layout());
    // Badges are 80 wide. An area 250 wide holds 3 in a row, so the fifth badge, with n at 4,
    // lands in row 1, column 1. A very narrow area still gets one per row, which also avoids a
    // division by zero.
    const int perRow = qMax(1, area->width() / 80);
    const int n = grid->count();
    auto *badge = new QLabel(tag.trimmed(), area);
    badge->setObjectName(QStringLiteral("tag_") + tag);
    badge->setToolTip(tag);
    badge->setFixedSize(80, 22);
    badge->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    badge->setFocusPolicy(Qt::NoFocus);
    badge->setStyleSheet(QStringLiteral("QLabel { background: #e0e7ef; border-radius: 5px; padding: 0 5px; }"));
    if (removable) {
        // Marks the badge as removable and lets this window see its events.
        badge->setProperty("tagBadge", true);
        badge->installEventFilter(this);
    }
    grid->addWidget(badge, n / perRow, n % perRow);
}

// An empty tag or one already chosen is ignored. The comparison is exact, so tags that differ in
// capitals count as two.
void TDOS1000Form::AddTagToSelection(const QString &pTag)
{
    if (pTag.isEmpty() || SLTagSel.contains(pTag))
        return;
    AddBadge(GLTagSel, pTag, true);
    SLTagSel << pTag;
}

// Removes the tag and rebuilds the whole grid. AddBadge derives the cell from the number of
// badges, so a gap would do harm: with the middle one of three taken out, the next badge would
// land on the cell of the third.
void TDOS1000Form::RemoveTagFromSelection(const QString &pTag)
{
    SLTagSel.removeAll(pTag);
    // The badges are laid out again so no gap stays.
    const QStringList keep = SLTagSel;
    // Later, because the badge's own double click may be what removes it.
    while (QLayoutItem *item = GLTagSel->layout()->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // deleteLater leaves the old badge alive until control returns to the event loop. It
            // is hidden so that it does not show through, and loses its name so that a search by
            // name finds the new badge.
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();
        }
        delete item;
    }
    for (const QString &tag : keep)
        AddBadge(GLTagSel, tag, true);
}

// Shows one relation by setting the number search. Index 2 is that search, as in ZoekAdres, and
// the number is first put in the form it expects. CurrGroep is set directly, before the refresh,
// and the tree's own selection does not move.
void TDOS1000Form::SelectOnlyRelation(const QString &pKL, const QString &pKLNR)
{
    CBsel->setCurrentIndex(2);
    EDsel->setText(ksb::relations::RelationNumberForm(pKLNR));
    CurrGroep = pKL;
    RefreshList(-1);
}
