/*
 * Lists the stored selections and carries out adding and deleting on the server. Each action ends
 * in Lezen, which empties the table, fills it from the server, places the cursor and sets the
 * buttons. The table's cursor decides which selection is deleted, so the grid and the table must
 * stay on the same row.
 */
#include "DOS9100.h"
#include "NamedControls.h"
#include "DOS9100b.h"
#include "DefinitionKit.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using ksb::relations::onRow;

TDOS9100Form::TDOS9100Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS9100Form"));
    setWindowTitle(QStringLiteral("Definitie Uitgebreide Selecties"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    GRIDh = ksb::relations::definitionGrid(PANELscale, "GRIDh", &CDSh,
                                           {{QStringLiteral("volgnr"), QStringLiteral("Nr"), Qt::AlignCenter},
                                            {QStringLiteral("Oms"), QStringLiteral("Omschrijving")}});
    v->addWidget(GRIDh, 1);
    auto *buttons = new QHBoxLayout;
    BTNh_insert = ksb::ui::plainButton(PANELscale, "BTNh_insert", QStringLiteral("Toevoegen"), [this] { Toevoegen(); });
    BTNh_delete = ksb::ui::plainButton(PANELscale, "BTNh_delete", QStringLiteral("Verwijderen"), [this] { Verwijderen(); });
    buttons->addWidget(BTNh_insert);
    buttons->addWidget(BTNh_delete);
    buttons->addStretch(1);
    v->addLayout(buttons);
    // Connected only after definitionGrid, because a view gets a new selection model when its
    // model is set and a connection to the earlier one would be lost.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZetKnoppen(); });
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(480, ClientVar::UserSchaal), ksb::ui::scaled(380, ClientVar::UserSchaal));
    // Comes last: the read places a row in GRIDh and ends by setting both buttons, so these must
    // exist.
    Lezen(-1);
}

// The table is closed before the request, so a failure or an answer without "TBL" cannot leave old
// rows on show. pPosition follows the rules of placeRow; the calls in this class pass -1 and so
// return to the first row.
void TDOS9100Form::Lezen(int pPosition)
{
    CDSh.Close();
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        const auto sets = proxy.D_Open_aTBL(QStringLiteral("DOSSQL"), QStringLiteral("*"), QString(), QStringLiteral("volgnr"),
                                            -1, -1, result);
        if (const auto *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr) {
            CDSh.AppendData(*rows);
            ksb::relations::placeRow(GRIDh, CDSh, pPosition);
        }
    } catch (const std::exception &) {
        // A failed read leaves the list empty.
    }
    // Called here as well as on a row change, since a failed or empty read places no row and the
    // buttons would keep their former state.
    ZetKnoppen();
}

void TDOS9100Form::ZetKnoppen()
{
    BTNh_insert->setEnabled(CDSh.Active());
    BTNh_delete->setEnabled(onRow(CDSh));
}

// The dialog lives until the end of the method, so its description and SelSQL can still be read
// after it has closed. A missing result counts as a refusal, just like one without IsSuccess. The
// list is read again even after a cancel.
void TDOS9100Form::Toevoegen()
{
    TDOS9100bForm dialog(this);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        const auto result = proxy.D_ADR_SQL_Insert(dialog.EDoms->text(), dialog.SelSQL);
        if (!result || !result->IsSuccess)
            MsgErrorEx(5, {}, QStringLiteral("Uitgebreide Selectie kon niet worden toegevoegd !"), result.get(), this);
    }
    Lezen(-1);
}

void TDOS9100Form::Verwijderen()
{
    // The row is tested first, so no question appears without a current row; an answer other than
    // 6 ends the method without a request or a new read.
    if (!onRow(CDSh) || MsgQuestion(9, {5}, QString(), this) != 6)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    // volgnr identifies the selection for the server and is taken from the current row, which must
    // happen before Lezen closes the table.
    const auto result = proxy.D_ADR_SQL_Delete(CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger());
    if (!result || !result->IsSuccess)
        MsgErrorEx(5, {}, QStringLiteral("Uitgebreide Selectie kon niet worden Verwijderd !"), result.get(), this);
    Lezen(-1);
}

void TDOS9100Form::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::relations::definitionListKey(this, event, [this] { Lezen(-1); }))
        QDialog::keyPressEvent(event);
}

void TDOS9100Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
