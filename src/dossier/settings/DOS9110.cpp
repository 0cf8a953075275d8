/*
 * Lists export definitions from the server and runs the selected one. Lezen fills CDSh, and every
 * move in the grid goes through RijGewijzigd, which keeps CurrVolgnr, the comment and the export
 * button in line with the current record. Exporteren loads the parameters of that export into the
 * data module's sTBL, lets TDOS9111Form write the entered values into the same table, and then
 * copies its records into a list for the server call.
 */
#include "DOS9110.h"
#include "DOS9111.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::dossiersettings;

TDOS9110Form::TDOS9110Form(TDMForm *dm, QWidget *owner)
    : TScaledDialog(owner, "DOS9110Form", QStringLiteral("Exporteren Gegevens"), 640, 480, Qt::Window), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    GRIDh = settingsGrid(PANELscale, "GRIDh", &CDSh, {{QStringLiteral("oms"), QStringLiteral("Omschrijving")}}, 0);
    v->addWidget(GRIDh, 1);
    v->addWidget(new QLabel(QStringLiteral("Beschrijving :"), PANELscale));
    MEMOcomm = named(new QPlainTextEdit(PANELscale), "MEMOcomm");
    MEMOcomm->setReadOnly(true);
    MEMOcomm->setFocusPolicy(Qt::NoFocus);
    MEMOcomm->setMaximumHeight(80);
    MEMOcomm->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    v->addWidget(MEMOcomm);
    auto *PANELbtn = named(new QWidget(PANELscale), "PANELbtn");
    auto *b = new QHBoxLayout(PANELbtn);
    b->setContentsMargins(0, 0, 0, 0);
    b->addWidget(new QLabel(QStringLiteral("Selectie : "), PANELbtn));
    EDsel = named(new QLineEdit(PANELbtn), "EDsel");
    b->addWidget(EDsel, 1);
    b->addWidget(new QLabel(QStringLiteral("Formaat : "), PANELbtn));
    CBexport = named(new QComboBox(PANELbtn), "CBexport");
    // The position in this list is what Exporteren sends as the format: 0 for XML, 1 for CSV, 2
    // for HTML. Reordering the names would change the format that is asked for.
    CBexport->addItems({QStringLiteral("XML"), QStringLiteral("CSV"), QStringLiteral("HTML")});
    CBexport->setCurrentIndex(0);
    b->addWidget(CBexport);
    BTNzoek = textButton(PANELbtn, "BTNzoek", QStringLiteral("Zoek (F5)"), [this] { Lezen(); });
    BTNexport = textButton(PANELbtn, "BTNexport", QStringLiteral("Exporteren"), [this] { Exporteren(); });
    b->addWidget(BTNzoek);
    b->addWidget(BTNexport);
    v->addWidget(PANELbtn);
    // The selection model exists only once the grid has its model, so this connection must come
    // after settingsGrid.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { RijGewijzigd(); });
    // A double click does not pass through the button, so it tests the button's state itself and
    // adds its own failure reporting.
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        if (BTNexport->isEnabled())
            ksb::session::runReportingFailure([this] { Exporteren(); }, this);
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    Lezen();
}

void TDOS9110Form::Lezen()
{
    // The field shows the pattern that is searched, so a second search makes a pattern of it.
    EDsel->setText(MakeSearchPattern(EDsel->text(), false));
    CDSh.Close();
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.D_Exports_Get(ClientVar::KlantID, 3, EDsel->text(), result);
        // The rows are used only when the call succeeded and really returned the set; otherwise
        // the table stays closed after the Close above. No message is shown in either case.
        if (auto *rows = result && result->IsSuccess && sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr) {
            CDSh.AppendData(std::move(*rows));
            placeRow(GRIDh, CDSh, -1);
        }
    } catch (const std::exception &) {
        // A failed read leaves the list empty.
    }
    // Runs after a failed or empty read too, so the comment and number of an earlier record do not
    // linger and the export button goes off.
    RijGewijzigd();
}

// Resets everything first and fills in only when there is a record, so the early return leaves a
// clean "nothing selected" state, with CurrVolgnr at -1.
void TDOS9110Form::RijGewijzigd()
{
    MEMOcomm->clear();
    CurrVolgnr = -1;
    BTNexport->setEnabled(false);
    if (!onRow(CDSh))
        return;
    CurrVolgnr = CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger();
    MEMOcomm->setPlainText(CDSh.FieldByName(QStringLiteral("comm")).AsString());
    BTNexport->setEnabled(true);
}

void TDOS9110Form::Exporteren()
{
    if (CurrVolgnr < 0 || !onRow(CDSh))
        return;
    // sTBL is shared through the data module and carries the parameters from here to the loop
    // below, so nothing may reopen it in between. The sorting on paramnr decides the order of the
    // input rows in the dialog.
    m_dm->Open_sTBL(QStringLiteral("exportd"), QStringLiteral("*"), QStringLiteral("volgnr=%1").arg(CurrVolgnr),
                    QStringLiteral("paramnr"), -1, -1);
    TDOS9111Form dialog(this);
    dialog.BuildLayout(CDSh.FieldByName(QStringLiteral("oms")).AsString(), &m_dm->sTBL);
    // Only result 1 continues. The dialog also appears for an export without parameters, with just
    // its buttons, and then serves as a confirmation.
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    // Stays empty when the table has no records; the export is then requested with an empty list.
    // The list takes over each definition added to it.
    auto list = ksb::datasnap::makeRecord<ksb::datasnap::TObjectList<TExportParamDef>>();
    auto &t = m_dm->sTBL;
    if (t.Active())
        for (t.First(); !t.Eof(); t.Next())
            list->Add(std::make_unique<TExportParamDef>(
                t.FieldByName(QStringLiteral("paramnr")).AsInteger(), t.FieldByName(QStringLiteral("soortparam")).AsInteger(),
                t.FieldByName(QStringLiteral("soortwaarde")).AsInteger(), t.FieldByName(QStringLiteral("veldnaam")).AsString(),
                t.FieldByName(QStringLiteral("waardestring")).AsString(),
                t.FieldByName(QStringLiteral("waardeinteger")).AsInteger(),
                t.FieldByName(QStringLiteral("waardefloat")).AsFloat(), t.FieldByName(QStringLiteral("waardedate")).AsFloat()));
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_Exports_Export(CurrVolgnr, CBexport->currentIndex(), list.get());
    // The user learns whether the export ran and where its file is.
    if (result && result->IsSuccess)
        MsgSuccess(0, {}, result->ExtMss.isEmpty() ? QStringLiteral("Export uitgevoerd.") : result->ExtMss, this);
    else
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Exporteren niet gelukt !"), result.get(), this);
}

void TDOS9110Form::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

// F5 searches again with the text now in the field, and F3 goes to that field. The export has no
// key of its own here.
void TDOS9110Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F3: EDsel->setFocus(); return;
    case Qt::Key_F5: ksb::session::runReportingFailure([this] { Lezen(); }, this); return;
    default: TScaledDialog::keyReleaseEvent(event);
    }
}
