/*
 * Shows the VAT codes that match a search text and maintains them through TKSB9110bForm. Zoeken is
 * the centre: the constructor, the search button, the refresh key and the three write methods all
 * end in it, and it takes its text and sort order from the controls. The write methods hand the
 * dialog's fields or the row's code to the server, report a refusal and then search again, so the
 * table itself is never edited. Closing the window has the data module read its own tables again.
 */
#include "KSB9110.h"
#include "KSB9110b.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace ClientVar;
using namespace ksb::settings;
using ksb::memtable::FieldType;

namespace {

// The boxes of one side joined by blanks.
QString boxes(const ksb::memtable::TFDMemTable &t, const char *side)
{
    // Builds the field name from number and side: 1 with "db" gives "r1db".
    const auto box = [&t, side](int i) {
        return t.FieldByName(QStringLiteral("r%1%2").arg(i).arg(QLatin1String(side))).AsString().trimmed();
    };
    // Empty boxes keep their blanks, so "01", "" and "03" give "01", two blanks and "03". With the
    // dialog's limit of five characters a box, the longest result is 3 x 5 + 2 = 17, within the 20
    // of the calculated fields.
    return box(1) + QLatin1Char(' ') + box(2) + QLatin1Char(' ') + box(3);
}

} // namespace

TKSB9110Form::TKSB9110Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9110Form"));
    setWindowTitle(QStringLiteral("Parameters - BTW-Codes"));
    CDSh.AddCalcField(QStringLiteral("CFdb"), FieldType::String, 20);
    CDSh.AddCalcField(QStringLiteral("CFcr"), FieldType::String, 20);
    CDSh.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFdb")).SetAsString(boxes(t, "db"));
        t.FieldByName(QStringLiteral("CFcr")).SetAsString(boxes(t, "cr"));
    });

    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    TCselectie = named<QTabWidget>(PANELscale, "TCselectie");
    // Created without a parent; addTab below hands the page to the tab widget, which then owns it.
    auto *sel = named<QWidget>(nullptr, "TIselectie");
    auto *sf = new QHBoxLayout(sel);
    EDsel = textEdit(sel, "EDsel");
    // Zoeken sends the index of the chosen item, not its text, so the order of these three entries
    // is part of the agreement with the server call.
    CBsort = combo(sel, "CBsort", {QStringLiteral("BTW-code"), QStringLiteral("Omschrijving"), QStringLiteral("Rek.Nr")});
    BTNzoeken = button(sel, "BTNzoeken", QStringLiteral("Zoeken/Vernieuwen (F5)"));
    sf->addWidget(new QLabel(QStringLiteral("Selectie : "), sel));
    sf->addWidget(EDsel, 1);
    sf->addWidget(new QLabel(QStringLiteral("Gesorteerd op : "), sel));
    sf->addWidget(CBsort);
    sf->addWidget(BTNzoeken);
    TCselectie->addTab(sel, QStringLiteral("Selectie"));
    // Measured after the page is filled, since the size hint depends on its contents. The cap
    // leaves the remaining height to the grid.
    TCselectie->setMaximumHeight(TCselectie->sizeHint().height());
    v->addWidget(TCselectie);

    const Qt::Alignment centre = Qt::AlignCenter;
    GRIDh = grid(PANELscale, "GRIDh", &CDSh,
                 {{QStringLiteral("BTWC"), QStringLiteral("BTW code"), centre},
                  {QStringLiteral("OMS"), QStringLiteral("Omschrijving")},
                  {QStringLiteral("CFdb"), QStringLiteral("Roosters Debet"), centre},
                  {QStringLiteral("CFcr"), QStringLiteral("Roosters Credit"), centre},
                  {QStringLiteral("brs"), QStringLiteral("BTW Centr."), centre}});
    v->addWidget(GRIDh, 1);

    auto *buttons = new QHBoxLayout;
    BTNtoevoegen = button(PANELscale, "BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = button(PANELscale, "BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNverwijderen = button(PANELscale, "BTNverwijderen", QStringLiteral("Verwijderen"));
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);

    listCommand(GRIDh, BTNtoevoegen, "PMtoevoegen", QStringLiteral("Toevoegen"), Qt::Key_Insert, [this] { Toevoegen(); });
    listCommand(GRIDh, BTNwijzigen, "PMwijzigen", QStringLiteral("Wijzigen"), Qt::Key_F2, [this] { Wijzigen(); });
    listCommand(GRIDh, BTNverwijderen, "PMverwijderen", QStringLiteral("Verwijderen"), Qt::Key_Delete,
                [this] { Verwijderen(); });
    connect(BTNzoeken, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Zoeken(-1); }, this); });
    // Connected after grid() has set the model, because a view gets a new selection model with
    // each model it is given.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TKSB9110Form::ZetKnoppen);

    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(760, UserSchaal), ksb::ui::scaled(520, UserSchaal));
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    TCselectie->setCurrentIndex(0);
    // Search text and sort order must be in place before the first Zoeken, which reads both from
    // the controls.
    EDsel->setText(QStringLiteral("%"));
    CBsort->setCurrentIndex(0);
    Zoeken(-1);
}

// The search text is turned into a pattern and written back to the field, so the user sees what is
// sent and the next search starts from it. The table is closed before the call; without a
// successful result and a "QRY" set it stays closed, and ZetKnoppen then disables changing and
// deleting.
void TKSB9110Form::Zoeken(int pPosition)
{
    EDsel->setText(MakeSearchPattern(EDsel->text(), false));
    CDSh.Close();
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_PAR_BtwC_Get(EDsel->text(), CBsort->currentIndex(), -1, -1, result);
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            placeCursor(GRIDh, CDSh, pPosition);
            GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        }
    }
    ZetKnoppen();
}

// BTNtoevoegen is left alone, since a new code needs no current row.
void TKSB9110Form::ZetKnoppen()
{
    const bool onRow = CDSh.Active() && CDSh.RecNo() >= 1;
    BTNwijzigen->setEnabled(onRow);
    BTNverwijderen->setEnabled(onRow);
}

void TKSB9110Form::Toevoegen()
{
    // The dialog lives on the stack, so its fields can still be read after exec has returned.
    // SelSoortDoc is filled while the dialog closes and has no useful value before that.
    TKSB9110bForm dialog(this);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            const auto result = proxy->B_PAR_BtwC_Insert(dialog.EDbtwc->text(), dialog.SelSoortDoc, dialog.EDoms->text(),
                                                         dialog.EDr1db->text(), dialog.EDr2db->text(), dialog.EDr3db->text(),
                                                         dialog.EDr1cr->text(), dialog.EDr2cr->text(), dialog.EDr3cr->text(),
                                                         dialog.EDbrs->text());
            if (!result || !result->IsSuccess)
                MsgErrorEx(1, {}, QStringLiteral("Kon de btw-code niet toevoegen"), result.get(), this);
        }
    }
    // Runs after a cancel too. The cursor goes to the first row rather than to the new code, whose
    // place depends on the pattern and the sort.
    Zoeken(-1);
}

void TKSB9110Form::Wijzigen()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    const int position = CDSh.RecNo();
    TKSB9110bForm dialog(this);
    // Must come before exec: it fills the fields from the current row and locks the code. The
    // update therefore sends the code of the row that was opened, which is how the server finds
    // it.
    dialog.VulInControls(CDSh);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            const auto result = proxy->B_PAR_BtwC_Update(dialog.EDbtwc->text(), dialog.SelSoortDoc, dialog.EDoms->text(),
                                                         dialog.EDr1db->text(), dialog.EDr2db->text(), dialog.EDr3db->text(),
                                                         dialog.EDr1cr->text(), dialog.EDr2cr->text(), dialog.EDr3cr->text(),
                                                         dialog.EDbrs->text());
            if (!result || !result->IsSuccess)
                MsgErrorEx(1, {}, QStringLiteral("Kon de btw-code niet wijzigen"), result.get(), this);
        }
    }
    // The record number is a position, not a code: when a changed description moves the row in the
    // sort, the cursor lands on whatever row now has that number.
    Zoeken(position);
}

void TKSB9110Form::Verwijderen()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker dat u deze BTW-Code wenst te verwijderen ? "), this) != 6)
        return;
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        // The code is read from the current row, so this has to happen before Zoeken closes the
        // table.
        const auto result = proxy->B_PAR_BtwC_Delete(CDSh.FieldByName(QStringLiteral("btwc")).AsString());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Kon de btw-code niet verwijderen"), result.get(), this);
    }
    Zoeken(-1);
}

void TKSB9110Form::closeEvent(QCloseEvent *event)
{
    // The five flags choose what the data module reads again; this window sets the second, the
    // VAT-rate window the third. The base handler follows outside the wrapper.
    ksb::session::runReportingFailure([this] { m_dm->LeesBJtabellen(false, true, false, false, false); }, this);
    QWidget::closeEvent(event);
}

void TKSB9110Form::keyReleaseEvent(QKeyEvent *event)
{
    // A key that closeOrRefreshKey does not take goes on to the base class. A refresh starts again
    // at the first row.
    if (!ksb::session::closeOrRefreshKey(this, event, [this] { Zoeken(-1); }))
        QWidget::keyReleaseEvent(event);
}

void TKSB9110Form::resizeEvent(QResizeEvent *event)
{
    // The scale is applied to the inner panel that holds all controls, not to the window.
    // PANELscale must therefore exist before the first resize event, which is why the constructor
    // creates it ahead of its call to resize.
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
