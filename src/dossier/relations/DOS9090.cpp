/*
 * Maintains label definitions on two levels: sheets in CDSh and the labels with their positions on
 * one sheet in CDSd, each on its own page of a stacked widget. OpenEtiket copies the key of the
 * chosen sheet into CurrLE and CurrVolgnr, and the label reads and changes use that copy. A change
 * is sent to the server and the list is then read again, so the tables are not edited locally.
 * Moving to another sheet closes CDSd, which switches the label buttons off until a sheet is
 * opened again.
 */
#include "DOS9090.h"
#include "NamedControls.h"
#include "DOS9090b.h"
#include "DOS9090c.h"
#include "DefinitionKit.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

using ksb::relations::named;
using ksb::relations::onRow;
using ksb::ui::plainButton;

// Builds both pages first, then connects the grids, and reads the sheets last, because reading
// places the grid row and sets the buttons of both pages.
TDOS9090Form::TDOS9090Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS9090Form"));
    setWindowTitle(QStringLiteral("Definitie Adresetiketten"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // One panel holds the whole content, so that resizeEvent can apply the user's scale to a
    // single widget.
    PANELscale = new QWidget(this);
    outer->addWidget(PANELscale);
    auto *root = new QVBoxLayout(PANELscale);
    PCetiketten = named(new QStackedWidget(PANELscale), "PCetiketten");
    root->addWidget(PCetiketten);

    TIh = named(new QWidget, "TIh");
    auto *h = new QVBoxLayout(TIh);
    GRIDh = ksb::relations::definitionGrid(TIh, "GRIDh", &CDSh,
                                           {{QStringLiteral("Oms"), QStringLiteral("Omschrijving"), Qt::AlignCenter}});
    h->addWidget(GRIDh, 1);
    auto *hb = new QHBoxLayout;
    BTNh_insert = plainButton(TIh, "BTNh_insert", QStringLiteral("Toevoegen"), [this] { ToevoegenH(); });
    BTNh_edit = plainButton(TIh, "BTNh_edit", QStringLiteral("Wijzigen"), [this] { WijzigenH(); });
    BTNh_delete = plainButton(TIh, "BTNh_delete", QStringLiteral("Verwijderen"), [this] { VerwijderenH(); });
    for (QPushButton *b : {BTNh_insert, BTNh_edit, BTNh_delete})
        hb->addWidget(b);
    hb->addStretch(1);
    h->addLayout(hb);
    PCetiketten->addWidget(TIh);

    TId = named(new QWidget, "TId");
    auto *d = new QVBoxLayout(TId);
    LBLetiketoms = named(new QLabel(TId), "LBLetiketoms");
    QFont bold = LBLetiketoms->font();
    bold.setBold(true);
    LBLetiketoms->setFont(bold);
    d->addWidget(LBLetiketoms);
    GRIDd = ksb::relations::definitionGrid(
        TId, "GRIDd", &CDSd,
        {{QStringLiteral("Lynnr"), QStringLiteral("Etiket")},
         {QStringLiteral("xpos"), QStringLiteral("X-positie"), Qt::AlignCenter, QStringLiteral("0.00")},
         {QStringLiteral("ypos"), QStringLiteral("Y-positie"), Qt::AlignCenter, QStringLiteral("0.00")}});
    GRIDd->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    d->addWidget(GRIDd, 1);
    auto *db = new QHBoxLayout;
    BTNd_insert = plainButton(TId, "BTNd_insert", QStringLiteral("Toevoegen"), [this] { ToevoegenD(); });
    BTNd_def = plainButton(TId, "BTNd_def", QStringLiteral("Wizard"), [this] { Wizard(); });
    BTNd_edit = plainButton(TId, "BTNd_edit", QStringLiteral("Wijzigen"), [this] { WijzigenD(); });
    BTNd_delete = plainButton(TId, "BTNd_delete", QStringLiteral("Verwijderen"), [this] { VerwijderenD(); });
    // Going back only changes the page: CDSd stays open with its labels as long as the current
    // sheet row does not change.
    BTNd_ok = plainButton(TId, "BTNd_ok", QStringLiteral("Sluiten"), [this] { ToonBladen(); });
    for (QPushButton *b : {BTNd_insert, BTNd_def, BTNd_edit, BTNd_delete})
        db->addWidget(b);
    db->addStretch(1);
    db->addWidget(BTNd_ok);
    d->addLayout(db);
    PCetiketten->addWidget(TId);

    // CurrLE and CurrVolgnr keep their old values here. That does no harm to the label actions,
    // since these need an open CDSd, and OpenEtiket sets the key before it reads the labels.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Another sheet: the labels of the last one no longer apply.
        CDSd.Close();
        LBLetiketoms->clear();
        ZetKnoppen();
    });
    connect(GRIDd->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZetKnoppen(); });
    connect(GRIDh, &QTableView::doubleClicked, this, [this] { OpenEtiket(); });
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(520, ClientVar::UserSchaal), ksb::ui::scaled(420, ClientVar::UserSchaal));
    LezenH(-1);
    ToonBladen();
}

// Shared read for both lists. The table is closed first and filled only from a successful answer,
// so a refusal or a missing set leaves it closed, which ZetKnoppen tells apart from open but
// without rows. The position goes to placeRow unchanged: a caller gives the record number it wants
// back, or -1 when it has none to keep.
void TDOS9090Form::Lees(ksb::memtable::TFDMemTable &table, QTableView *grid, const QString &tableName,
                        const QString &where, const QString &order, int position)
{
    table.Close();
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        const auto sets = proxy.D_Open_aTBL(tableName, QStringLiteral("*"), where, order, -1, -1, result);
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        // All three are needed: an answer object, its success flag and a TBL set. One of them
        // missing counts as a failed read, without a message.
        if (result && result->IsSuccess && rows) {
            table.AppendData(*rows);
            ksb::relations::placeRow(grid, table, position);
        }
    } catch (const std::exception &) {
        // A failed read leaves the list empty.
    }
    // Stands outside the try, so the buttons match the table after a failed read as well.
    ZetKnoppen();
}

void TDOS9090Form::LezenH(int pPosition)
{
    Lees(CDSh, GRIDh, QStringLiteral("DOSalh"), QStringLiteral("le='E'"), QStringLiteral("le,volgnr"), pPosition);
}

// Reads the labels of the sheet in CurrLE and CurrVolgnr, so these must be set first. For kind E
// and number 3 the condition asks for le='E' AND volgnr=3. The order ends on lynnr, which puts the
// highest label number last; ToevoegenD builds on that.
void TDOS9090Form::LezenD(int pPosition)
{
    Lees(CDSd, GRIDd, QStringLiteral("DOSald"),
         QStringLiteral("le=%1 AND volgnr=%2").arg(QuotedSQL(CurrLE)).arg(CurrVolgnr), QStringLiteral("le,volgnr,lynnr"),
         pPosition);
}

// A missing result counts as a refusal too; success stays silent. The method does not stop the
// caller, so the list is read again in both cases and shows what the server really holds.
void TDOS9090Form::Meld(const TResult *result, const QString &text)
{
    // A refused change is shown with the server's texts; the caller reads the list again.
    if (!result || !result->IsSuccess)
        MsgErrorEx(5, {}, text, result, this);
}

// Adding and the wizard only need an open table, while changing and deleting need a current row.
// On a sheet without labels, Toevoegen and Wizard are therefore enabled and Wijzigen and
// Verwijderen are not. Call it after anything that opens, closes or moves a table.
void TDOS9090Form::ZetKnoppen()
{
    BTNh_insert->setEnabled(CDSh.Active());
    BTNh_edit->setEnabled(onRow(CDSh));
    BTNh_delete->setEnabled(onRow(CDSh));
    BTNd_insert->setEnabled(CDSd.Active());
    BTNd_def->setEnabled(CDSd.Active());
    BTNd_edit->setEnabled(onRow(CDSd));
    BTNd_delete->setEnabled(onRow(CDSd));
}

void TDOS9090Form::OpenEtiket()
{
    if (!onRow(CDSh))
        return;
    // The key is copied because later label calls must keep pointing to the opened sheet without
    // looking at CDSh. The kind is trimmed, so padding spaces do not end up in the condition or
    // the server calls.
    CurrLE = CDSh.FieldByName(QStringLiteral("le")).AsString().trimmed();
    CurrVolgnr = CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger();
    LBLetiketoms->setText(CDSh.FieldByName(QStringLiteral("oms")).AsString());
    // The read needs the key set just above, and it runs before the page changes, so the page
    // appears with its own labels.
    LezenD(-1);
    PCetiketten->setCurrentWidget(TId);
    GRIDd->setFocus();
}

void TDOS9090Form::ToonBladen()
{
    PCetiketten->setCurrentWidget(TIh);
    GRIDh->setFocus();
}

// Nothing is sent when the dialog is cancelled. After the insert the list is read with -1, since
// the new sheet's place in it is not known here.
void TDOS9090Form::ToevoegenH()
{
    TDOS9090bForm dialog(this);
    dialog.CBfont->setCurrentIndex(0);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_DOSAL_H_InsertUpdate(QStringLiteral("I"), QStringLiteral("E"), -1, dialog.EDoms->text(),
                                                     dialog.CBpl->currentIndex() == 0 ? QStringLiteral("P") : QStringLiteral("L"),
                                                     dialog.CBfont->currentText(), dialog.EDfontsize->value());
    Meld(result.get(), QStringLiteral("Etiket kon niet worden toegevoegd !"));
    LezenH(-1);
}

void TDOS9090Form::WijzigenH()
{
    if (!onRow(CDSh))
        return;
    // Kept before the dialog, because the read at the end closes the table and loses the current
    // record. A change on record 4 asks placeRow for record 4 again.
    const int position = CDSh.RecNo();
    TDOS9090bForm dialog(this);
    dialog.FillFields(CDSh);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    // Code U changes the sheet whose number is still in the current record of CDSh, so that record
    // must not move while the dialog is open.
    const auto result = proxy.D_DOSAL_H_InsertUpdate(QStringLiteral("U"), QStringLiteral("E"),
                                                     CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                                                     dialog.EDoms->text(),
                                                     dialog.CBpl->currentIndex() == 0 ? QStringLiteral("P") : QStringLiteral("L"),
                                                     dialog.CBfont->currentText(), dialog.EDfontsize->value());
    Meld(result.get(), QStringLiteral("Etiket kon niet worden gewijzigd !"));
    LezenH(position);
}

void TDOS9090Form::VerwijderenH()
{
    // The question is only asked when there is a row to delete, and any answer but 6 stops here.
    if (!onRow(CDSh) || MsgQuestion(9, {5}, QString(), this) != 6)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_DOSAL_H_Delete(QStringLiteral("E"), CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger());
    Meld(result.get(), QStringLiteral("Etiket kon niet worden Verwijderd !"));
    // The deleted row's position is not asked for again, as after the delete it would belong to
    // another sheet or to none.
    LezenH(-1);
}

// Proposes the number after the last label: 1 for a sheet without labels, 8 when the last one is
// 7. It is only a proposal, as the number sent is the one in the dialog when it closes.
void TDOS9090Form::ToevoegenD()
{
    if (!CDSd.Active())
        return;
    int lynnr = 1;
    if (!CDSd.IsEmpty()) {
        // The list shows the last label too: what Wijzigen and Verwijderen act on next.
        ksb::relations::placeRow(GRIDd, CDSd, -9999);
        // Reads the record that placeRow has just made current. It is the highest number only
        // because LezenD sorts by lynnr.
        lynnr = CDSd.FieldByName(QStringLiteral("lynnr")).AsInteger() + 1;
    }
    TDOS9090cForm dialog(this);
    dialog.EDlynnr->setValue(lynnr);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_DOSAL_D_InsertUpdate(QStringLiteral("I"), CurrLE, CurrVolgnr, dialog.EDlynnr->value(),
                                                     dialog.EDxpos->value(), dialog.EDypos->value(), QString(), QString());
    Meld(result.get(), QStringLiteral("Etiket kon niet worden toegevoegd !"));
    LezenD(-1);
}

// Unlike a sheet, a label is identified by the number in the dialog and not by the one in the
// list, so FillFields must have put the right number there. The row position is kept and asked for
// again as in WijzigenH.
void TDOS9090Form::WijzigenD()
{
    if (!onRow(CDSd))
        return;
    const int position = CDSd.RecNo();
    TDOS9090cForm dialog(this);
    dialog.FillFields(CDSd);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_DOSAL_D_InsertUpdate(QStringLiteral("U"), CurrLE, CurrVolgnr, dialog.EDlynnr->value(),
                                                     dialog.EDxpos->value(), dialog.EDypos->value(), QString(), QString());
    Meld(result.get(), QStringLiteral("Etiket kon niet worden gewijzigd !"));
    LezenD(position);
}

void TDOS9090Form::VerwijderenD()
{
    if (!onRow(CDSd) || MsgQuestion(9, {5}, QString(), this) != 6)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    // The key has three parts: the kind and number of the opened sheet, and the label number from
    // the current row, which has to be read before LezenD closes the table.
    const auto result =
        proxy.D_DOSAL_D_Delete(CurrLE, CurrVolgnr, CDSd.FieldByName(QStringLiteral("lynnr")).AsInteger());
    Meld(result.get(), QStringLiteral("Etiket kon niet worden verwijderd !"));
    LezenD(-1);
}

// Lets the server build the labels of the opened sheet from a grid of rows and columns, a label
// size and margins. Nothing is calculated here beyond bounding and rounding the input.
void TDOS9090Form::Wizard()
{
    if (!CDSd.Active())
        return;
    TEditParamsForm dialog(this, QStringLiteral("Wizard Definitie Etiketten"));
    dialog.SetBounds(490, 150, 5);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.CreateGroup(QStringLiteral("h"), QStringLiteral("Basisgegevens Etiket"));
    dialog.CreateGroup(QStringLiteral("d"), QStringLiteral("Marges"));
    // The order of this table is fixed by the code below: v[0] and v[1] are taken as rows and
    // columns, and v[2] to v[7] go to the server in this sequence. A new or moved entry also means
    // changing the array size, the loop and the call.
    const struct Field {
        const char *group, *name, *label;
        int decimals;
        double min, max;
        const char *unit;
    } fields[] = {
        {"h", "ar", "Aantal Rijen :", 0, 1, 99, ""},
        {"h", "ak", "Aantal Kolommen :", 0, 1, 99, ""},
        {"h", "l", "Lengte : ", 4, 0, 99, "cm"},
        {"h", "h", "Hoogte : ", 4, 0, 99, "cm"},
        {"d", "bmb", "Bovenmarge Blad :", 4, 1, 99, ""},
        {"d", "lmb", "Linkermarge Blad :", 4, 1, 99, ""},
        {"d", "bme", "Bovenmarge Etiket : ", 4, 0, 99, "cm"},
        {"d", "lme", "Linkermarge Etiket : ", 4, 0, 99, "cm"},
    };
    // AddNumberParam takes the maximum before the minimum, the reverse of the order in Field.
    for (const Field &f : fields)
        dialog.AddNumberParam(QLatin1String(f.group), QLatin1String(f.name), QLatin1String(f.label), 80, 1, f.decimals,
                              f.max, f.min, QLatin1String(f.unit));
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    // The values within the fields' bounds; rows and columns whole numbers, halves to even.
    double v[8];
    // The values are bounded again after the dialog, with the same limits: 120 rows become 99, and
    // a sheet margin of 0.5 becomes 1, while a label margin of 0.5 stays.
    for (int i = 0; i < 8; ++i)
        v[i] = qBound(fields[i].min, dialog.GetValue(QLatin1String(fields[i].group), QLatin1String(fields[i].name)).AsExtended(),
                      fields[i].max);
    // Rounding comes before the conversion, which by itself would cut off the decimals: 3.5 gives
    // 4 and not 3, and 2.5 gives 2 under the default rounding mode.
    const int rows = int(std::nearbyint(v[0]));
    const int columns = int(std::nearbyint(v[1]));
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_DOSAL_D_WizardEtiket(CurrLE, CurrVolgnr, qMax(1, rows), qMax(1, columns), v[2], v[3], v[4],
                                                     v[5], v[6], v[7]);
    // Does not go through Meld because it uses message number 0 where Meld uses 5; the test for
    // failure is the same.
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Etikettendefinitie kon niet worden toegevoegd"), result.get(), this);
    // Runs after a failure as well, so the list shows what is stored now, whatever the wizard call
    // did.
    LezenD(-1);
}

// The visible page decides which list the reload callback reads, so a reload on the label page
// leaves the sheets and their selection alone. Keys that definitionListKey does not handle go on
// to QDialog.
void TDOS9090Form::keyPressEvent(QKeyEvent *event)
{
    const bool labels = PCetiketten->currentWidget() == TId;
    if (!ksb::relations::definitionListKey(this, event, [this, labels] { labels ? LezenD(-1) : LezenH(-1); }))
        QDialog::keyPressEvent(event);
}

// The scale is applied again at each resize, after the base class has handled the event.
void TDOS9090Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
