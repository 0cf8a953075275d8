/*
 * Lists the journal-entry templates of the open fiscal year and lets the user add, rename, delete
 * and define them. The grid shows CDSh, a local table that Lezen fills from the server, and the
 * current record of CDSh decides which template a command works on. Adding, renaming and deleting
 * each make one server call and then reload through Lezen with a position for the cursor.
 * Definieren hands the template's number and description to the line editor and needs no reload.
 */
#include "KSB9190.h"
#include "KSB9191.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using namespace ksb::settings;

TKSB9190Form::TKSB9190Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9190Form"));
    setWindowTitle(QStringLiteral("Parameters : Beheer Journaalposten Diverse Verrichtingen"));
    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    // The grid is tied to the member CDSh by address, so Lezen can empty and refill the table
    // without rebuilding the view.
    GRIDh = grid(PANELscale, "GRIDh", &CDSh,
                 {{QStringLiteral("oms"), QStringLiteral("Omschrijving journaalpost"), Qt::AlignCenter}});
    GRIDh->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(GRIDh, 1);
    auto *buttons = new QHBoxLayout;
    BTNinsert = button(PANELscale, "BTNinsert", QStringLiteral("Toevoegen"));
    BTNedit = button(PANELscale, "BTNedit", QStringLiteral("Wijzigen"));
    BTNdelete = button(PANELscale, "BTNdelete", QStringLiteral("Verwijderen"));
    BTNdef = button(PANELscale, "BTNdef", QStringLiteral("Definiëren"));
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete, BTNdef})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);
    listCommand(GRIDh, BTNinsert, "PMtoevoegen", QStringLiteral("Toevoegen"), Qt::Key_Insert, [this] { Toevoegen(); });
    listCommand(GRIDh, BTNedit, "PMwijzigen", QStringLiteral("Wijzigen"), Qt::Key_F2, [this] { Wijzigen(); });
    listCommand(GRIDh, BTNdelete, "PMverwijderen", QStringLiteral("Verwijderen"), Qt::Key_Delete, [this] { Verwijderen(); });
    // Defining gets an empty key sequence, so unlike the commands above it has no shortcut.
    listCommand(GRIDh, BTNdef, "PMdefinieren", QStringLiteral("Definiëren"), QKeySequence(), [this] { Definieren(); });
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TKSB9190Form::ZetKnoppen);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(520, UserSchaal), ksb::ui::scaled(440, UserSchaal));
    Lezen(-1);
}

// Reloads the templates in order of volgnr and passes pPosition to placeCursor: -1 at opening and
// refresh, -9999 after adding, and a record number after renaming or deleting.
void TKSB9190Form::Lezen(int pPosition)
{
    // Closing first means that a failed read leaves the table inactive, and ZetKnoppen then
    // disables all four buttons instead of offering commands on old rows.
    CDSh.Close();
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        std::unique_ptr<TResult> result;
        // The year is padded to four digits, so BJnr 12 reads table BJ0012JDH.
        auto sets = proxy->D_Open_aTBL(QStringLiteral("BJ%1JDH").arg(BJnr, 4, 10, QLatin1Char('0')), QStringLiteral("*"),
                                       QString(), QStringLiteral("volgnr"), -1, -1, result);
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        // A missing connection, a refused call and a result without the set TBL end the same way:
        // nothing is loaded.
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            placeCursor(GRIDh, CDSh, pPosition);
        }
    }
    ZetKnoppen();
}

// An open but empty table allows adding only; changing, deleting and defining need a current
// record, counted from 1.
void TKSB9190Form::ZetKnoppen()
{
    BTNinsert->setEnabled(CDSh.Active());
    const bool onRow = CDSh.Active() && CDSh.RecNo() > 0;
    BTNedit->setEnabled(onRow);
    BTNdelete->setEnabled(onRow);
    BTNdef->setEnabled(onRow);
}

// oms goes in as the proposed text and comes back as the entered one. On cancelling it is left
// alone and the caller stops.
bool TKSB9190Form::AskDescription(const QString &caption, QString &oms)
{
    TEditParamsForm dialog(this, caption);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(450, 90, 0);
    dialog.CreateGroup(QStringLiteral("basis"), QString());
    dialog.AddStringParam(QStringLiteral("basis"), QStringLiteral("oms"), QStringLiteral("Omschrijving :"), 310, oms, 60);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    oms = dialog.GetValue(QStringLiteral("basis"), QStringLiteral("oms")).AsString();
    return true;
}

void TKSB9190Form::Toevoegen()
{
    QString oms;
    if (!AskDescription(QStringLiteral("Toevoegen Journaalpost Diverse Verrichtingen"), oms))
        return;
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        // A new template has no number yet, so -1 is passed where Wijzigen passes the volgnr of
        // the current record.
        const auto result = proxy->B_PAR_JDH_InsertUpdate(QStringLiteral("I"), -1, oms);
        if (!result || !result->IsSuccess)
            MsgError(1, {}, QStringLiteral("FOUT : Journaalpost kon niet worden toegevoegd\r\r") + (result ? result->IntMss : QString()),
                     this);
    }
    // The list is reloaded after a refused insert too, so it shows what the server holds.
    Lezen(-9999);
}

void TKSB9190Form::Wijzigen()
{
    // Repeats the condition of ZetKnoppen, since the fields read below need a current record.
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    // Remembered before the reload, because Lezen closes the table and the current record is lost
    // with it.
    const int position = CDSh.RecNo();
    QString oms = CDSh.FieldByName(QStringLiteral("oms")).AsString().trimmed();
    if (!AskDescription(QStringLiteral("Wijzigen Journaalpost Diverse Verrichtingen"), oms))
        return;
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result =
            proxy->B_PAR_JDH_InsertUpdate(QStringLiteral("U"), CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(), oms);
        if (!result || !result->IsSuccess)
            MsgError(1, {}, QStringLiteral("FOUT : Journaalpost kon niet worden gewijzigd\r\r") + (result ? result->IntMss : QString()),
                     this);
    }
    Lezen(position);
}

// The lines of the current template in the line editor.
void TKSB9190Form::Definieren()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    // The editor lives on the stack and is run modally, so it is gone when this method returns,
    // before its parent window can be destroyed.
    TKSB9191Form editor(m_dm, this);
    editor.Openen(CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                  CDSh.FieldByName(QStringLiteral("oms")).AsString().trimmed());
    ksb::ui::Presenter::instance().exec(&editor);
    activateWindow();
    GRIDh->setFocus();
}

void TKSB9190Form::Verwijderen()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    // Only answer 6 goes on to the deletion; a different answer leaves the template in place.
    if (MsgQuestion(0, {}, QStringLiteral("Verwijderen Journaalpost ?"), this) != 6)
        return;
    // Aims at the record above the deleted one: deleting record 3 passes 2 to Lezen, deleting the
    // first passes 0.
    const int before = CDSh.RecNo() - 1;
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result = proxy->B_PAR_JDH_Delete(CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger());
        if (!result || !result->IsSuccess)
            MsgError(1, {}, QStringLiteral("FOUT : Journaalpost kon niet worden verwijderd\r\r") + (result ? result->IntMss : QString()),
                     this);
    }
    Lezen(before);
}

void TKSB9190Form::keyReleaseEvent(QKeyEvent *event)
{
    // When closeOrRefreshKey does not handle the key, it goes to the base class. A refresh reloads
    // with position -1, as at opening.
    if (!ksb::session::closeOrRefreshKey(this, event, [this] { Lezen(-1); }))
        QWidget::keyReleaseEvent(event);
}

void TKSB9190Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
