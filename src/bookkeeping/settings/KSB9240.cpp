/*
 * Shows the payment methods in a grid and lets the user add, change and remove them. CDSh holds
 * the list as last read, and the three button handlers pass their change to Write, which makes the
 * server call and reports a failure. Only when Write returns true is the list touched: adding and
 * changing read it again, removing drops the one record locally. The buttons follow the state of
 * CDSh through a data source.
 */
#include "KSB9240.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DataSource.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

using namespace ClientVar;
using namespace ksb::settings;

TKSB9240Form::TKSB9240Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9240Form"));
    setWindowTitle(QStringLiteral("Beheer Betalingwijzen (Aan- en Verkoop)"));
    // Closing the window also destroys it, so the form has to be created with new and not used
    // after it was closed.
    setAttribute(Qt::WA_DeleteOnClose);
    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    auto *buttons = new QHBoxLayout;
    BTNinsert = button(PANELscale, "BTNinsert", QStringLiteral("Toevoegen"));
    BTNedit = button(PANELscale, "BTNedit", QStringLiteral("Wijzigen"));
    BTNdelete = button(PANELscale, "BTNdelete", QStringLiteral("Verwijderen"));
    for (auto *b : {BTNinsert, BTNedit, BTNdelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);
    GRIDh = grid(PANELscale, "GRIDh", &CDSh,
                 {{QStringLiteral("nr"), QStringLiteral("Nr"), Qt::AlignCenter, {}},
                  {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}}});
    v->addWidget(GRIDh, 1);
    auto *source = new ksb::memtable::TDataSource(&CDSh, this);
    connect(source, &ksb::memtable::TDataSource::dataChanged, this, &TKSB9240Form::ZetKnoppen);
    connect(source, &ksb::memtable::TDataSource::stateChanged, this, &TKSB9240Form::ZetKnoppen);
    // The handlers run inside a wrapper because Qt does not support exceptions that escape from a
    // slot into its event loop.
    connect(BTNinsert, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { BTNinsertClick(); }, this); });
    connect(BTNedit, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { BTNeditClick(); }, this); });
    connect(BTNdelete, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { BTNdeleteClick(); }, this); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(560, UserSchaal), ksb::ui::scaled(420, UserSchaal));
    // Sets the buttons before the first read, so they already match the unopened table if that
    // read returns early or fails.
    ZetKnoppen();
    ksb::session::runReportingFailure([this] { LeesLijst(-1); }, this);
}

// The lists go before the views and button handlers that follow them.
TKSB9240Form::~TKSB9240Form()
{
    // Children of a QWidget are deleted by its base destructor, which runs after the members are
    // gone. The data sources point to CDSh and would outlive it, so they are deleted here while it
    // still exists. findChildren returns its own list, which makes deleting during the loop
    // possible.
    for (QObject *source : findChildren<ksb::memtable::TDataSource *>())
        delete source;
}

// Adding needs only an open table, so the first method can be entered in an empty list; changing
// and removing need a record to work on.
void TKSB9240Form::ZetKnoppen()
{
    const bool open = CDSh.Active();
    const bool onRecord = open && CDSh.RecordCount() > 0;
    BTNinsert->setEnabled(open);
    BTNedit->setEnabled(onRecord);
    BTNdelete->setEnabled(onRecord);
}

// Closes the table before asking the server, so when no connection or answer comes back the old
// list is not left standing as if it were current. The position is passed on to placeCursor: a
// record number after a change, a negative value in the other calls.
void TKSB9240Form::LeesLijst(int pPosition)
{
    CDSh.Close();
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    const auto sets = proxy->B_PAR_BW_Get();
    if (!sets)
        return;
    if (const auto *list = sets->GetDataSet(QStringLiteral("KSBBW")))
        CDSh.AppendData(*list);
    placeCursor(GRIDh, CDSh, pPosition);
    ZetKnoppen();
}

// Returns true only when the server confirmed the change, which callers take as leave to update
// the list. The two texts separate the ways to fail: refused goes with an answer that reports no
// success, failed with an exception. Without a connection the result is false and no message is
// given here.
bool TKSB9240Form::Write(const QString &mode, int nr, const QString &oms, bool isVoldaan, const QString &refused,
                         const QString &failed)
{
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return false;
        const auto result = proxy->B_PAR_BW_InsertUpdateDelete(mode, nr, oms, isVoldaan);
        if (result && result->IsSuccess)
            return true;
        MsgErrorEx(1, {}, refused, result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, failed, ksb::session::failureText(e), QString(), this);
    }
    return false;
}

void TKSB9240Form::BTNinsertClick()
{
    int proposed = 1;
    // Proposes the number of the last record plus one: 8 after a list ending in 7, and 1 for an
    // empty list. Last moves the cursor, so the grid is brought to the same record.
    if (CDSh.Active() && CDSh.RecordCount() > 0) {
        CDSh.Last();
        proposed = CDSh.FieldByName(QStringLiteral("nr")).AsInteger() + 1;
        showCursor(GRIDh, CDSh);
    }
    auto form = std::make_unique<TEditParamsForm>(this, QString());
    form->ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    form->SetBounds(700, 100, 0);
    form->CreateGroup(QStringLiteral("h"), QString());
    form->AddNumberParam(QStringLiteral("h"), QStringLiteral("nr"), QStringLiteral("Nummer : "), 50, proposed, 0, 0, 0,
                         QString());
    form->CreateGroup(QStringLiteral("d"), QString());
    form->AddStringParam(QStringLiteral("d"), QStringLiteral("oms"), QStringLiteral("Omschrijving : "), 380, QString(), 80);
    // The box asks the opposite of what is stored: ticked means include in the payment orders,
    // which is written as isvoldaan false. The value is therefore negated when it is read back
    // below, and in both directions when a record is changed.
    form->AddCheckBoxParam(QStringLiteral("d"), QStringLiteral("isvoldaan"),
                           QStringLiteral("Bij Aankoopfacturen deze documenten opnemen in de Betalingsopdrachten XML"),
                           600, true);
    const int answer = ksb::ui::Presenter::instance().exec(form.get());
    // Done before the answer is examined, so this window comes to the front after a cancel too.
    raise();
    activateWindow();
    if (answer != mrOk)
        return;
    // The number comes back as a floating-point value. Rounding keeps 7.9999999 at 8, where a
    // plain cast would make it 7.
    const int nr = static_cast<int>(std::lround(form->GetValue(QStringLiteral("h"), QStringLiteral("nr")).AsExtended()));
    if (Write(QStringLiteral("I"), nr, form->GetValue(QStringLiteral("d"), QStringLiteral("oms")).AsString(),
              !form->GetValue(QStringLiteral("d"), QStringLiteral("isvoldaan")).AsBoolean(),
              QStringLiteral("FOUT : Betalingswijze kon niet worden toegevoegd !"),
              QStringLiteral("FOUT : Toevoegen niet mogelijk")))
        LeesLijst(-9999);
}

void TKSB9240Form::BTNeditClick()
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0)
        return;
    // Position and number are taken before the dialog opens. The number is not offered for
    // editing, because it tells the server which method to change; the position brings the cursor
    // back after the list is read again.
    const int recNo = CDSh.RecNo();
    const int nr = CDSh.FieldByName(QStringLiteral("nr")).AsInteger();
    auto form = std::make_unique<TEditParamsForm>(this, QStringLiteral("Wijzigen Betalingswijze"));
    form->ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    form->SetBounds(700, 100, 0);
    form->CreateGroup(QStringLiteral("d"), QString());
    form->AddStringParam(QStringLiteral("d"), QStringLiteral("oms"), QStringLiteral("Omschrijving : "), 380,
                         CDSh.FieldByName(QStringLiteral("oms")).AsString().trimmed(), 80);
    form->AddCheckBoxParam(QStringLiteral("d"), QStringLiteral("isvoldaan"),
                           QStringLiteral("Bij Aankoopfacturen deze documenten opnemen in de Betalingsopdrachten XML"),
                           600, !CDSh.FieldByName(QStringLiteral("isvoldaan")).AsBoolean());
    if (ksb::ui::Presenter::instance().exec(form.get()) != mrOk)
        return;
    if (Write(QStringLiteral("U"), nr, form->GetValue(QStringLiteral("d"), QStringLiteral("oms")).AsString(),
              !form->GetValue(QStringLiteral("d"), QStringLiteral("isvoldaan")).AsBoolean(),
              QStringLiteral("FOUT : Betalingswijze kon niet worden gewijzigd !"),
              QStringLiteral("FOUT : Wijzigen niet mogelijk")))
        LeesLijst(recNo);
}

void TKSB9240Form::BTNdeleteClick()
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0)
        return;
    // Anything but an explicit yes, such as closing the question, leaves the record alone.
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker dat u dit wenst te verwijderen ? "), this) != mrYes)
        return;
    if (Write(QStringLiteral("D"), CDSh.FieldByName(QStringLiteral("nr")).AsInteger(), QString(), true,
              QStringLiteral("FOUT : Betalingswijze kon niet worden verwijderd !"),
              QStringLiteral("FOUT : Verwijderen niet mogelijk"))) {
        // The local record goes only after the server removed its own, which spares a new read of
        // the list. The buttons are then set again, since this may have been the last record.
        CDSh.Delete();
        showCursor(GRIDh, CDSh);
        ZetKnoppen();
    }
}

// Both keys are handled fully here and not passed to the base class. Escape closes and thereby
// destroys the window; F5 reads the list again in the same way as at opening.
void TKSB9240Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure([this] { LeesLijst(-1); }, this);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TKSB9240Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scale is applied again at each change of size, after the base class has handled the
    // event.
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
