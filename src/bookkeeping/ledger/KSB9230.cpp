/*
 * Lists the groups of ledger accounts in a grid and lets the user add, rename and delete them or
 * start a report per group. CDSh holds the rows read by LeesGroepen within the number range of
 * EDvan and EDtot, and its cursor and the current grid row are kept on the same record.
 * SetCommands enables the buttons and menu items from that state and must run after each change of
 * it. Adding and renaming go through SaveGroup, which reads the list again on success; deleting
 * removes the row locally.
 */
#include "KSB9230.h"
#include "KSB2050.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DataSource.h"
#include "DosServerMethods.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <cmath>

using namespace ClientVar;

namespace {

QPushButton *namedButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The value is kept as text; readers convert it with toInt, which gives 0 for an empty field.
TTMSFNCEdit *numberField(QWidget *parent, const char *name, int value)
{
    auto *e = new TTMSFNCEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetEditType(etNumeric);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(80);
    e->setText(QString::number(value));
    return e;
}

} // namespace

// Builds a separate window that fills itself: the read comes last because it uses the range
// fields, the grid and the command buttons.
TKSB9230Form::TKSB9230Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9230Form"));
    setWindowTitle(QStringLiteral("Beheer Groepen Grootboekrekeningen"));
    auto *v = new QVBoxLayout(this);
    GRIDh = new QTableView(this);
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    GRIDh->setModel(new ksb::memtable::TableModel(
        &CDSh,
        {{QStringLiteral("groepid"), QStringLiteral("Nr"), Qt::AlignCenter, {}},
         {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
        GRIDh));
    StyleGrid(GRIDh);
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &at) {
        // Grid rows count from 0 and RecNo from 1, so row 4 is record 5. The comparison skips the
        // move when the cursor is already there, as when LeesGroepen selects the row itself.
        if (at.isValid() && CDSh.Active() && at.row() + 1 != CDSh.RecNo())
            CDSh.SetRecNo(at.row() + 1);
        SetCommands();
    });

    TC = new QTabWidget(this);
    TC->setObjectName(QStringLiteral("TC"));
    auto *sel = new QWidget(TC);
    sel->setObjectName(QStringLiteral("TIsel"));
    auto *sh = new QHBoxLayout(sel);
    EDvan = numberField(sel, "EDvan", 1);
    EDtot = numberField(sel, "EDtot", 9999);
    auto *range = new QFormLayout;
    range->addRow(QStringLiteral("Van Nummer : "), EDvan);
    range->addRow(QStringLiteral("Tot Nummer : "), EDtot);
    sh->addLayout(range);
    BTNzoek = namedButton(sel, "BTNzoek", QStringLiteral("Zoek / Vernieuwen (F5)"));
    sh->addWidget(BTNzoek);
    sh->addStretch(1);
    TC->addTab(sel, QStringLiteral("Selectie"));
    auto *basis = new QWidget(TC);
    basis->setObjectName(QStringLiteral("TIbasis"));
    auto *bh = new QHBoxLayout(basis);
    BTNinsert = namedButton(basis, "BTNinsert", QStringLiteral("Toevoegen"));
    BTNedit = namedButton(basis, "BTNedit", QStringLiteral("Wijzigen"));
    BTNdelete = namedButton(basis, "BTNdelete", QStringLiteral("Verwijderen"));
    BTNlijst = namedButton(basis, "BTNlijst", QStringLiteral("Lijst Grootboekrekeningen"));
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete, BTNlijst})
        bh->addWidget(b);
    bh->addStretch(1);
    TC->addTab(basis, QStringLiteral("Basisfuncties"));
    v->addWidget(TC);

    PM = new QMenu(this);
    PM->setObjectName(QStringLiteral("PM"));
    const auto item = [this](const char *name, const QString &text, const QKeySequence &key) {
        QAction *a = PM->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // The action is also added to the window, so that its key works while the menu is
            // closed. The shortcut context limits it to focus inside this window, and disabling
            // the action disables the key too.
            addAction(a);
        }
        return a;
    };
    pm_Toevoegen = item("pm_Toevoegen", QStringLiteral("Toevoegen"), QKeySequence(Qt::Key_Insert));
    pm_Wijzigen = item("pm_Wijzigen", QStringLiteral("Wijzigen"), QKeySequence(Qt::Key_F2));
    pm_Verwijderen = item("pm_Verwijderen", QStringLiteral("Verwijderen"), QKeySequence(Qt::Key_Delete));
    PM->addSeparator();
    pm_Lijst = item("pm_Lijst", QStringLiteral("Lijst Grootboekrekeningen"), {});
    GRIDh->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GRIDh, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PM->popup(GRIDh->viewport()->mapToGlobal(at)); });

    // Wraps a command so that its failure is reported on this window. The action is captured by
    // value because the connections outlive the constructor.
    const auto run = [this](auto action) {
        return [this, action] { ksb::session::runReportingFailure(action, this); };
    };
    connect(BTNzoek, &QPushButton::clicked, this, run([this] { LeesGroepen(-1); }));
    connect(BTNinsert, &QPushButton::clicked, this, run([this] { Toevoegen(); }));
    connect(pm_Toevoegen, &QAction::triggered, this, run([this] { Toevoegen(); }));
    connect(BTNedit, &QPushButton::clicked, this, run([this] { Wijzigen(); }));
    connect(pm_Wijzigen, &QAction::triggered, this, run([this] { Wijzigen(); }));
    connect(BTNdelete, &QPushButton::clicked, this, run([this] { Verwijderen(); }));
    // The Delete key arrives here as well, so this handler asks first and goes on only for answer
    // 6. Verwijderen itself asks nothing.
    connect(pm_Verwijderen, &QAction::triggered, this, run([this] {
                if (MsgQuestion(1, {}, QStringLiteral("Weet u het zeker ?"), this) == 6)
                    Verwijderen();
            }));
    connect(BTNlijst, &QPushButton::clicked, this, run([this] { Lijst(); }));
    connect(pm_Lijst, &QAction::triggered, this, run([this] { Lijst(); }));

    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(620, UserSchaal), ksb::ui::scaled(520, UserSchaal));
    TC->setCurrentIndex(1);
    ksb::session::runReportingFailure([this] { LeesGroepen(-1); }, this);
}

TKSB9230Form::~TKSB9230Form() = default;

// Lets the data module run LeesKSBPar before the window closes, so that happens after Escape too,
// which goes through close(). Without a data module the step is skipped.
void TKSB9230Form::closeEvent(QCloseEvent *event)
{
    if (m_dm)
        ksb::session::runReportingFailure([this] { m_dm->LeesKSBPar(false, true, false, false, false); }, this);
    QWidget::closeEvent(event);
}

void TKSB9230Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F5:
        ksb::session::runReportingFailure([this] { LeesGroepen(-1); }, this);
        return;
    case Qt::Key_F3:
        // The tab has to be in front first, because a field on a hidden page cannot take the
        // focus.
        TC->setCurrentIndex(0);
        EDvan->setFocus();
        return;
    default:
        QWidget::keyReleaseEvent(event);
    }
}

// Adding needs only an open table, even an empty one; the other commands need a current row.
// Buttons and menu items are set together, so both ways to a command agree.
void TKSB9230Form::SetCommands()
{
    const bool open = CDSh.Active();
    const bool row = open && CDSh.RecNo() > 0;
    BTNinsert->setEnabled(open);
    pm_Toevoegen->setEnabled(open);
    for (QPushButton *b : {BTNedit, BTNdelete, BTNlijst})
        b->setEnabled(row);
    for (QAction *a : {pm_Wijzigen, pm_Verwijderen, pm_Lijst})
        a->setEnabled(row);
}

// Returns 0 when there is no current row, and Wijzigen and Verwijderen stop on it. A group
// numbered 0 would therefore be treated as none.
int TKSB9230Form::CurrentGroup() const
{
    return CDSh.Active() && CDSh.RecNo() > 0 ? CDSh.FieldByName(QStringLiteral("groepid")).AsInteger() : 0;
}

// Reads the groups in the range again and chooses the row: -9999 is the last, -1 the first,
// another value a record number that falls back to the first row if SetRecNo refuses it. The table
// is closed and the commands are disabled first, so a failed read leaves an empty grid with
// nothing to start.
void TKSB9230Form::LeesGroepen(int pPosition)
{
    CDSh.Close();
    SetCommands();
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    std::unique_ptr<TResult> result;
    // Both bounds are whole numbers of the numeric edits.
    const int van = EDvan->text().toInt(), tot = EDtot->text().toInt();
    // With 1 and 9999 the condition becomes "groepid>=1 and groepid<=9999". An empty upper field
    // counts as 0 and then finds nothing from 1 up. Toevoegen relies on the order by groepid.
    auto sets = proxy.D_Open_aTBL(QStringLiteral("KSBargroepen"), QStringLiteral("*"),
                                  QStringLiteral("groepid>=%1 and groepid<=%2").arg(van).arg(tot),
                                  QStringLiteral("groepid"), -1, -1, result);
    ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
    if (!result || !result->IsSuccess || !rows)
        return;
    CDSh.CopyDataSet(*rows);
    if (pPosition == -9999)
        CDSh.Last();
    else if (pPosition == -1 || !CDSh.SetRecNo(pPosition))
        CDSh.First();
    // This also triggers the row handler, which finds the cursor already in place. An empty result
    // has no row to select.
    if (CDSh.RecNo() > 0)
        GRIDh->setCurrentIndex(GRIDh->model()->index(CDSh.RecNo() - 1, 0));
    SetCommands();
}

// Proposes the highest loaded number plus one, which the user may change: groups 1, 2 and 5 give
// 6, and an empty list gives 1. Groups outside the range of the last read do not count.
void TKSB9230Form::Toevoegen()
{
    int proposed = 1;
    if (CDSh.Active() && !CDSh.IsEmpty()) {
        CDSh.Last();
        proposed = CDSh.FieldByName(QStringLiteral("groepid")).AsInteger() + 1;
        // The cursor was moved to the last record, so the grid follows; otherwise the highlighted
        // row and CurrentGroup would differ. The selection stays there after cancelling.
        GRIDh->setCurrentIndex(GRIDh->model()->index(CDSh.RecNo() - 1, 0));
    }
    TEditParamsForm params(this, QStringLiteral("Toevoegen Groep"));
    params.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    params.SetBounds(500, 90, 0);
    params.CreateGroup(QStringLiteral("h"), QString());
    params.CreateGroup(QStringLiteral("d"), QString());
    params.AddNumberParam(QStringLiteral("h"), QStringLiteral("nr"), QStringLiteral("Nummer : "), 50, proposed, 0, 0, 0,
                          QString());
    params.AddStringParam(QStringLiteral("d"), QStringLiteral("oms"), QStringLiteral("Omschrijving : "), 380, QString(),
                          80);
    if (ksb::ui::Presenter::instance().exec(&params) != 1)
        return;
    // The number comes back as a floating-point value; lround takes the nearest whole number where
    // a plain cast would cut off the fraction.
    SaveGroup(QStringLiteral("I"),
              int(std::lround(params.GetValue(QStringLiteral("h"), QStringLiteral("nr")).AsExtended())),
              params.GetValue(QStringLiteral("d"), QStringLiteral("oms")).AsString());
}

// Only the description can be changed. The group number is taken before the dialog opens and
// identifies the record to update.
void TKSB9230Form::Wijzigen()
{
    const int groep = CurrentGroup();
    if (groep == 0)
        return;
    TEditParamsForm params(this, QStringLiteral("Wijzigen Groep"));
    params.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    params.SetBounds(500, 90, 0);
    params.CreateGroup(QStringLiteral("d"), QString());
    params.AddStringParam(QStringLiteral("d"), QStringLiteral("oms"), QStringLiteral("Omschrijving : "), 380,
                          CDSh.FieldByName(QStringLiteral("oms")).AsString().trimmed(), 80);
    if (ksb::ui::Presenter::instance().exec(&params) != 1)
        return;
    SaveGroup(QStringLiteral("U"), groep, params.GetValue(QStringLiteral("d"), QStringLiteral("oms")).AsString());
}

// pMode "I" adds and "U" changes; it goes to the server and also picks the error text. There are
// two ways to fail: a result without success, shown with its details, and an exception, for
// example when no connection can be had. Both leave the grid as it was.
void TKSB9230Form::SaveGroup(const QString &pMode, int pGroep, const QString &pOms)
{
    const bool adding = pMode == QLatin1String("I");
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        auto r = proxy->B_ARGROEPEN_InsertUpdate(pMode, pGroep, pOms);
        if (r && r->IsSuccess)
            LeesGroepen(-9999);
        else
            MsgErrorEx(0, {},
                       adding ? QStringLiteral("FOUT : Groep kon niet worden toegevoegd !")
                              : QStringLiteral("FOUT : Groep kon niet worden gewijzigd !"),
                       r.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, adding ? QStringLiteral("FOUT : Toevoegen niet mogelijk") : QStringLiteral("FOUT : Wijzigen niet mogelijk"),
                   QString::fromUtf8(e.what()), QString(), this);
    }
}

// Deletes on the server first and takes the row out of CDSh only after success, so a refused
// delete leaves the list intact. No new read is needed.
void TKSB9230Form::Verwijderen()
{
    const int groep = CurrentGroup();
    if (groep == 0)
        return;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        auto r = proxy->B_ARGROEPEN_Delete(groep);
        if (r && r->IsSuccess) {
            CDSh.Delete();
            // The deleted row may have been the last one left, in which case only adding remains
            // possible.
            SetCommands();
        } else {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Groep kon niet worden verwijderd !"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk"), QString::fromUtf8(e.what()), QString(), this);
    }
}

// Reports on the range in EDvan and EDtot as they stand now, not on the selected group, even if
// the fields changed since the last read. The dialog supplies the layout and options.
void TKSB9230Form::Lijst()
{
    TKSB2051Form dialog(m_dm, this);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    try {
        TARRPars pars;
        pars.RSoort = 3;
        pars.RNr = 1200;
        // CBresultaat and EDtoestand may be absent from the dialog, giving 0 and an empty text;
        // CBlayout is used without a check and must exist.
        pars.RType = dialog.CBresultaat ? dialog.CBresultaat->currentIndex() : 0;
        pars.RNaam = QStringLiteral("LIJST GROOTBOEKREKENINGEN (per groep)");
        pars.RToestand = dialog.EDtoestand ? dialog.EDtoestand->text() : QString();
        pars.Layout = dialog.CBlayout->currentIndex();
        pars.RefBjnr = BJnr;
        pars.Par1D = EDvan->text().toInt();
        pars.Par2D = EDtot->text().toInt();
        m_dm->BGJobs->AddBGMethod2(&pars, {});
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij opmaken Rapport Lijst Grootboekrekeningen (per groep)"), this);
    }
}
