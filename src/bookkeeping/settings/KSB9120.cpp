/*
 * Lists the VAT rates by number and lets the user change the percentage of one; rates are neither
 * added nor deleted here. Lezen fills the table from the server, at construction, on refresh and
 * after each change. Wijzigen asks the new percentage in a parameter dialog, sends it with the
 * rate's number and reads the list again. Closing the window has the data module read its own
 * tables again.
 */
#include "KSB9120.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using namespace ksb::settings;
using ksb::memtable::FieldType;

TKSB9120Form::TKSB9120Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9120Form"));
    setWindowTitle(QStringLiteral("Parameters - BTW-Tarieven"));
    CDSh.AddCalcField(QStringLiteral("CFoms"), FieldType::String, 30);
    // The description is derived from the number alone: nr 2 shows as "BTW-Tarief 2".
    CDSh.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFoms"))
            .SetAsString(QStringLiteral("BTW-Tarief ") + QString::number(t.FieldByName(QStringLiteral("nr")).AsInteger()));
    });
    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    GRIDh = grid(PANELscale, "GRIDh", &CDSh,
                 {{QStringLiteral("CFoms"), QStringLiteral("Omschrijving")},
                  {QStringLiteral("tarief"), QStringLiteral("BTW tarief"), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("0.00 %")}});
    v->addWidget(GRIDh, 1);
    BTNwijzigen = button(PANELscale, "BTNwijzigen", QStringLiteral("BTW tarief Instellen/Wijzigen"));
    v->addWidget(BTNwijzigen, 0, Qt::AlignLeft);
    listCommand(GRIDh, BTNwijzigen, "PMwijzigen", QStringLiteral("Wijzigen"), Qt::Key_F2, [this] { Wijzigen(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(420, UserSchaal), ksb::ui::scaled(420, UserSchaal));
    LeesTarieven();
}

void TKSB9120Form::LeesTarieven()
{
    Lezen(-1);
}

// Closing first means a failed call leaves an empty grid instead of old rates. Rows are taken only
// with a successful result and a "QRY" set.
void TKSB9120Form::Lezen(int pPosition)
{
    CDSh.Close();
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_PAR_BtwT_Get(-1, result);
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            placeCursor(GRIDh, CDSh, pPosition);
            // Column 0 is the derived description; it takes the width that the rate column leaves.
            GRIDh->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
    }
}

void TKSB9120Form::Wijzigen()
{
    // Nothing in this class disables BTNwijzigen on an empty or closed list, so this test is what
    // stops the command there.
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    const int position = CDSh.RecNo();
    TEditParamsForm dialog(this, QStringLiteral("Wijzigen BTW-tarief"));
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(250, 100, 5);
    dialog.CreateGroup(QStringLiteral("tarief"), QString());
    dialog.AddNumberParam(QStringLiteral("tarief"), QStringLiteral("tarief"), QStringLiteral("BTW-tarief :"), 80,
                          CDSh.FieldByName(QStringLiteral("tarief")).AsFloat(), 2, 0, 0, QStringLiteral("%"));
    // Any result but 1 counts as a cancel and leaves the list as it is, without a new read.
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    // Brings this window to the front once the dialog has closed, before an error message may
    // appear over it.
    activateWindow();
    raise();
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        // The number comes from the row that is still current, so the call must precede Lezen,
        // which closes the table. In GetValue the first "tarief" is the group, the second the
        // parameter.
        const auto result = proxy->B_PAR_BtwT_Update(CDSh.FieldByName(QStringLiteral("NR")).AsInteger(),
                                                     dialog.GetValue(QStringLiteral("tarief"), QStringLiteral("tarief")).AsExtended());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Kon het btw-tarief niet wijzigen"), result.get(), this);
    }
    Lezen(position);
}

void TKSB9120Form::closeEvent(QCloseEvent *event)
{
    // The third flag selects the VAT rates here; the VAT-code window sets the second.
    ksb::session::runReportingFailure([this] { m_dm->LeesBJtabellen(false, false, true, false, false); }, this);
    QWidget::closeEvent(event);
}

void TKSB9120Form::keyReleaseEvent(QKeyEvent *event)
{
    if (!ksb::session::closeOrRefreshKey(this, event, [this] { Lezen(-1); }))
        QWidget::keyReleaseEvent(event);
}

void TKSB9120Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the inner panel is scaled, so it has to be created before the constructor's resize.
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
