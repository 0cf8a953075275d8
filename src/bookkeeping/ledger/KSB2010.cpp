/*
 * Keeps a small list of units for one account and lets the user add, change and remove them
 * through the server. Opstarten sets the account and reads the list into CDShoev, which the grid
 * shows through its model. The grid's current row is copied to the record number of CDShoev, and
 * the commands work on that record. Each command that reaches its server step ends in
 * HoeveelhedenOphalen, which rebuilds the list and then enables the buttons and menu items that
 * fit it.
 */
#include "KSB2010.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "Presenter.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The button is made without a parent; the layout it is added to gives it one and with that its
// owner.
QPushButton *iconButton(const char *name, const char *icon, const QString &hint)
{
    auto *b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    b->setIcon(QIcon(QStringLiteral(":/ledger/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(30, 30);
    b->setFlat(true);
    b->setToolTip(hint);
    return b;
}

} // namespace

// Four is a minimum width: 12 gives "BJ0012Hoev", while a longer number is not cut.
QString TKSB2010Form::TableName(int bjnr)
{
    return QStringLiteral("BJ%1Hoev").arg(bjnr, 4, 10, QLatin1Char('0'));
}

TKSB2010Form::TKSB2010Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2010Form"));
    setWindowTitle(QStringLiteral("Hoeveelheden"));
    GRIDh = new QTableView;
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    // The model reads CDShoev by these field names, so they must match the columns of the table
    // that is opened.
    m_model = new ksb::memtable::TableModel(&CDShoev,
                                            {{QStringLiteral("HOEV"), QStringLiteral("Eenheid"), Qt::AlignCenter, {}},
                                             {QStringLiteral("DFORMAAT"), QStringLiteral("Weergaveformaat"),
                                              Qt::AlignCenter, {}}},
                                            this);
    GRIDh->setModel(m_model);
    GRIDh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BTNadd = iconButton("BTNadd", "add.svg", QStringLiteral("Toevoegen"));
    BTNedit = iconButton("BTNedit", "edit.svg", QStringLiteral("Wijzigen"));
    BTNdelete = iconButton("BTNdelete", "delete.svg", QStringLiteral("Verwijderen"));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    for (QPushButton *b : {BTNadd, BTNedit, BTNdelete})
        bar->addWidget(b);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(GRIDh, 1);
    outer->addLayout(bar);

    PopupMenu = new QMenu(this);
    MItoevoegen = PopupMenu->addAction(QStringLiteral("Toevoegen"));
    MIwijzigen = PopupMenu->addAction(QStringLiteral("Wijzigen"));
    MIverwijderen = PopupMenu->addAction(QStringLiteral("Verwijderen"));
    GRIDh->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GRIDh, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu->popup(GRIDh->viewport()->mapToGlobal(pos)); });

    // The button and the menu item of a command share one handler behind the same wrapper; only
    // for removal do they differ, in the question asked first.
    const auto reporting = ksb::session::reportingFor(this);
    connect(BTNadd, &QPushButton::clicked, this, reporting([this] { HoeveelheidToevoegen(); }));
    connect(MItoevoegen, &QAction::triggered, this, reporting([this] { HoeveelheidToevoegen(); }));
    connect(BTNedit, &QPushButton::clicked, this, reporting([this] { HoeveelheidWijzigen(); }));
    connect(MIwijzigen, &QAction::triggered, this, reporting([this] { HoeveelheidWijzigen(); }));
    connect(BTNdelete, &QPushButton::clicked, this, reporting([this] { HoeveelheidVerwijderen(false); }));
    connect(MIverwijderen, &QAction::triggered, this, reporting([this] { HoeveelheidVerwijderen(true); }));
    // View rows count from 0 and records from 1, so row 2 selects record 3. Without this step the
    // commands would act on another record than the one highlighted. It has to follow setModel,
    // which gives the view a new selection model.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDShoev.Active())
            CDShoev.SetRecNo(current.row() + 1);
        EnableCommands();
    });

    StyleGrid(GRIDh);
    GRIDh->setColumnWidth(0, 120);
    GRIDh->setColumnWidth(1, 160);
    setFixedSize(ksb::ui::scaled(340, ksb::ui::userScale()), ksb::ui::scaled(300, ksb::ui::userScale()));
    ksb::ui::installKeyUpPreview(this);
    // CDShoev is still closed here, so this starts the window with its commands disabled.
    EnableCommands();
}

TKSB2010Form::~TKSB2010Form() = default;

// CurrBrs must be set before the read, which filters on it.
void TKSB2010Form::Opstarten(const QString &pBRS, const QString &)
{
    setWindowTitle(QStringLiteral("Hoeveelheden : ") + pBRS);
    CurrBrs = pBRS;
    HoeveelhedenOphalen(-1);
}

bool TKSB2010Form::HasCurrentRow() const
{
    return CDShoev.Active() && !CDShoev.IsEmpty() && CDShoev.RecNo() > 0;
}

QString TKSB2010Form::CurrentUnit() const
{
    return HasCurrentRow() ? CDShoev.FieldByName(QStringLiteral("HOEV")).AsString() : QString();
}

// Adding needs just an open list, which may be empty; changing and removing also need a current
// record. Must run after each open, close or move of CDShoev.
void TKSB2010Form::EnableCommands()
{
    const bool open = CDShoev.Active();
    BTNadd->setEnabled(open);
    MItoevoegen->setEnabled(open);
    const bool row = open && HasCurrentRow();
    for (QPushButton *b : {BTNedit, BTNdelete})
        b->setEnabled(row);
    MIwijzigen->setEnabled(row);
    MIverwijderen->setEnabled(row);
}

// Closes the list before asking, so old units cannot remain after a failed read. pRecNo is a
// record number counted from 1.
void TKSB2010Form::HoeveelhedenOphalen(int pRecNo)
{
    CDShoev.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->D_Open_aTBL(TableName(ClientVar::BJnr), QStringLiteral("*"),
                                       QStringLiteral("BRS=") + QuotedSQL(CurrBrs), QString(), -1, -1, result);
        // This is a plain pointer obtained from sets, so the rows are copied into CDShoev while
        // sets is still in scope.
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDShoev.AppendData(*rows);
            CDShoev.First();
            // The list may have become shorter: going back to record 5 of 4 fails and falls back
            // to the first.
            if (pRecNo > 0 && !CDShoev.SetRecNo(pRecNo))
                CDShoev.First();
            // Moves the highlight along with the record; the selection handler then sets the same
            // record again, for example record 3 by way of view row 2.
            if (HasCurrentRow())
                GRIDh->setCurrentIndex(m_model->index(CDShoev.RecNo() - 1, 0));
        }
    }
    // Reached on every path, also without a proxy or after a failed read, so the commands follow
    // the closed list.
    EnableCommands();
}

// Asks for unit and format, sends one insert and reads the list again. A result other than 1 from
// the dialog ends it without a call.
void TKSB2010Form::HoeveelheidToevoegen()
{
    if (!CDShoev.Active())
        return;
    // Owned here so that the values can still be read after the dialog has closed.
    auto owned = std::make_unique<TEditParamsForm>(this, QStringLiteral("Toevoegen Hoeveelheid"));
    TEditParamsForm *dialog = owned.get();
    dialog->ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog->SetBounds(250, 70, 10);
    dialog->CreateGroup(QStringLiteral("basis"), QString());
    dialog->AddStringParam(QStringLiteral("basis"), QStringLiteral("hoev"), QStringLiteral("Eenheid :"), 100, QString(), 10);
    dialog->AddStringParam(QStringLiteral("basis"), QStringLiteral("dformaat"), QStringLiteral("Formaat :"), 100,
                           QStringLiteral("#,##0"), 15);
    // Keeps the dialog from accepting a unit that is empty or consists of spaces.
    dialog->OnCheckOkButton = [](TEditParamsForm *sender) {
        return !sender->GetValue(QStringLiteral("basis"), QStringLiteral("hoev")).AsString().trimmed().isEmpty();
    };
    if (ksb::ui::Presenter::instance().exec(dialog) != 1)
        return;
    const QString unit = dialog->GetValue(QStringLiteral("basis"), QStringLiteral("hoev")).AsString();
    const QString format = dialog->GetValue(QStringLiteral("basis"), QStringLiteral("dformaat")).AsString();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        auto result = proxy->B_HOEV_Insert(CurrBrs, unit, format);
        // No result object counts as a failure too, and must be tested first.
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de hoeveelheid niet toevoegen."), result.get(), this);
    }
    // Also read after a failure, so that the list shows what the server holds.
    HoeveelhedenOphalen(-1);
}

// The unit identifies the row to the server and is shown only in the title; the format is the one
// value that can be edited.
void TKSB2010Form::HoeveelheidWijzigen()
{
    if (!HasCurrentRow())
        return;
    // Kept before the reload closes the list, to return to the same place afterwards.
    const int recNo = CDShoev.RecNo();
    const QString unit = CurrentUnit().trimmed();
    std::unique_ptr<TEditParamsForm> dialog(
        new TEditParamsForm(this, QStringLiteral("Wijzigen hoeveelheid : ") + unit));
    dialog->ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog->SetBounds(200, 70, 10);
    dialog->CreateGroup(QStringLiteral("basis"), QString());
    dialog->AddStringParam(QStringLiteral("basis"), QStringLiteral("dformaat"), QStringLiteral("Formaat :"), 100,
                           CDShoev.FieldByName(QStringLiteral("DFORMAAT")).AsString().trimmed(), 15);
    if (ksb::ui::Presenter::instance().exec(dialog.get()) != 1)
        return;
    const QString format = dialog->GetValue(QStringLiteral("basis"), QStringLiteral("dformaat")).AsString();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        auto result = proxy->B_HOEV_Update(CurrBrs, unit, format);
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : De Hoeveelheid kon niet worden gewijzigd !"), result.get(), this);
    }
    HoeveelhedenOphalen(recNo);
}

// Does nothing without a current record. With pAsk false the question is skipped, as the test
// stops at its first operand.
void TKSB2010Form::HoeveelheidVerwijderen(bool pAsk)
{
    if (!HasCurrentRow())
        return;
    if (pAsk && MsgQuestion(0, {}, QStringLiteral("Hoeveelheid Verwijderen ? "), this) != mrYes)
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        auto result = proxy->B_HOEV_Delete(CurrBrs, CurrentUnit());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de hoeveelheid niet verwijderen."), result.get(), this);
    }
    // The removed record number may no longer exist, so the list returns to its first row.
    HoeveelhedenOphalen(-1);
}

// F5 is consumed here and goes back to the first row; other keys go to the dialog.
void TKSB2010Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure([this] { HoeveelhedenOphalen(-1); }, this);
        return;
    }
    QDialog::keyReleaseEvent(event);
}
