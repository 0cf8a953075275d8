/*
 * Shows the reminders in a grid and lets the user filter, print, mail, preview, change and delete
 * them. SetSQL loads the rows from the server into CDS; the grid's model reads CDS, and choosing a
 * row moves its current record, from which the actions take their values. Printing, mailing and
 * previewing run as background jobs that end in ReminderJobFinished. Direct changes go through
 * changeReminder, which reloads the list after success. The constructor loads nothing: one of the
 * StelIn methods, the search button or F5 does. UpdateButtons brings the buttons in line with the
 * current row.
 */
#include "KSB9340.h"

#include "KSB9341.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PdfPrinting.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The list's icons live in this library's resources, which a static library must load.
static void initReminderIcons()
{
    // Qt's macro must be used outside a namespace, which is why this function stands apart from
    // the helpers below.
    Q_INIT_RESOURCE(reminders);
}

using ksb::memtable::TableColumn;
using ksb::memtable::TableModel;
using ksb::reminders::cellOf;

namespace {

// The values are positions in the list that columnsOf returns; change the order in both places
// together.
enum Column { ColKlnr, ColNaam, ColBedrag, ColAantal, ColRappelNr, ColPrint, ColMail, ColStatus, ColVerwerkt };

// The list with its calculated texts and the two check-box columns; a click on a check
// box changes the row and reports it.
class ReminderListModel : public TableModel {
public:
    ReminderListModel(ksb::memtable::TFDMemTable *table, QObject *parent, std::function<void(int row)> toggled)
        : TableModel(table, columnsOf(), parent), m_toggled(std::move(toggled))
    {
    }

    // Static because its result is an argument to the base class constructor, when the model does
    // not exist yet.
    static QList<TableColumn> columnsOf()
    {
        const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
        // Without a configured format, amounts get thousands separators and two decimals.
        const QString amount = ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB;
        return {TableColumn{QStringLiteral("KLNR"), QStringLiteral("KL nr")},
                TableColumn{QStringLiteral("NAAM1"), QStringLiteral("Naam")},
                TableColumn{QStringLiteral("Totaal"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter, amount},
                TableColumn{QStringLiteral("aantal"), QStringLiteral("Aantal Doc"), centred},
                TableColumn{QStringLiteral("RappelNr"), QStringLiteral("Rappel Nr")},
                TableColumn{QStringLiteral("DoPrint"), QStringLiteral("Afdrukken"), centred},
                TableColumn{QStringLiteral("DoMail"), QStringLiteral("Mailen"), centred},
                TableColumn{QStringLiteral("Status"), QStringLiteral("Status"), centred},
                TableColumn{QStringLiteral("Aangemaakt"), QStringLiteral("Verwerkt op"), centred}};
    }

    // Replaces just the roles that need a calculated value; other roles, such as the alignment,
    // fall through to TableModel at the end.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto &t = *table();
        const int row = index.row();
        // Reads by row number, so painting the grid does not depend on the current record that the
        // actions use.
        const auto cell = [&](const char *f) { return cellOf(t, row, f); };
        switch (index.column()) {
        // Name and place share one column: "Bakkerij  " and "Gent " show as "Bakkerij, Gent".
        case ColNaam:
            if (role == Qt::DisplayRole)
                return cell("NAAM1").toString().trimmed() + QStringLiteral(", ") + cell("GEM").toString().trimmed();
            break;
        case ColRappelNr:
            if (role == Qt::DisplayRole)
                return ksb::reminders::LevelText(cell("RappelNr").toInt());
            break;
        case ColPrint:
        case ColMail:
            if (role == Qt::CheckStateRole)
                return cell(index.column() == ColPrint ? "DoPrint" : "DoMail").toBool() ? Qt::Checked : Qt::Unchecked;
            // An empty text keeps the stored boolean from appearing beside its check box.
            if (role == Qt::DisplayRole)
                return QVariant();
            break;
        case ColStatus:
            if (role == Qt::DisplayRole)
                return ksb::reminders::StatusText(cell("Status").toInt());
            break;
        case ColVerwerkt:
            if (role == Qt::DisplayRole) {
                // The moment shown depends on the status as well as on the three time stamps, so
                // the column cannot simply show Aangemaakt.
                const TDateTime when = ksb::reminders::VerwerktOp(cell("Status").toInt(), cell("Aangemaakt").toDouble(),
                                                                  cell("PrintTS").toDouble(), cell("MailedTS").toDouble());
                return formatValue(ksb::memtable::FieldType::DateTime, when, QStringLiteral("dd/mm/yyyy hh:nn"));
            }
            break;
        default:
            break;
        }
        return TableModel::data(index, role);
    }

    // Without the checkable flag the view's delegate would ignore clicks on the boxes and setData
    // would not be reached.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = TableModel::flags(index);
        if (index.column() == ColPrint || index.column() == ColMail)
            f |= Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
        return f;
    }

    // Stores a click on one of the two boxes. The order counts: move to the row, post the value,
    // then report, because the receiver reads the new flags from the current record.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || (index.column() != ColPrint && index.column() != ColMail))
            return TableModel::setData(index, value, role);
        auto &t = *table();
        // Model rows count from 0 and records from 1, so row 0 is record 1. A closed table or a
        // row that is gone refuses the change.
        if (!t.Active() || !t.SetRecNo(index.row() + 1))
            return false;
        t.Edit();
        // The view sends a check state, not a boolean: Qt::Checked stores true, Qt::Unchecked
        // false.
        t.FieldByName(index.column() == ColPrint ? QStringLiteral("DoPrint") : QStringLiteral("DoMail"))
            .SetAsBoolean(value.toInt() == Qt::Checked);
        t.Post();
        if (m_toggled)
            m_toggled(index.row());
        return true;
    }

private:
    std::function<void(int row)> m_toggled;
};

// The icon is looked up in this library's resources, so initReminderIcons must have run; otherwise
// the button comes up without a picture.
QPushButton *iconButton(QWidget *parent, const char *name, const char *icon, const QString &tip)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QStringLiteral(":/reminders/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    return b;
}

QPushButton *textButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The order of the calls matters. The icons must be loaded before the buttons, buildGrid makes the
// layout that buildButtons extends, and UpdateButtons touches both the buttons and the menu
// actions. Acrobat is read once here, so a later change of those settings takes effect in the next
// window.
TKSB9340Form::TKSB9340Form(TDMForm *dm, QWidget *owner)
    : ScaledDialog(owner, "KSB9340Form", QStringLiteral("Rappels Versturen"), 1066, 637, false), m_dm(dm)
{
    initReminderIcons();
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    buildGrid();
    buildButtons();
    Acrobat = ksb::reminders::LoadAcrobatSettings(ClientVar::ParFolder);
    UpdateButtons();
}

void TKSB9340Form::buildGrid()
{
    auto *v = new QVBoxLayout(PANELscale);
    GRIDcomm = new QTableView(PANELscale);
    GRIDcomm->setObjectName(QStringLiteral("GRIDcomm"));
    // Called after a check box was stored. The record is selected first because FlagsChanged reads
    // the current row.
    GRIDcomm->setModel(new ReminderListModel(&CDS, GRIDcomm, [this](int row) {
        CDS.SetRecNo(row + 1);
        FlagsChanged();
    }));
    GRIDcomm->verticalHeader()->hide();
    StyleDataGrid(GRIDcomm, ColNaam);
    GRIDcomm->setContextMenuPolicy(Qt::CustomContextMenu);
    // Connected after setModel, since setModel gives the view a new selection model and would
    // leave an earlier connection behind.
    connect(GRIDcomm->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &row) {
        // Grid row 4 is record 5. The comparison skips a move when SetSQL has just placed the grid
        // on the current record.
        if (row.isValid() && CDS.Active() && row.row() + 1 != CDS.RecNo())
            CDS.SetRecNo(row.row() + 1);
        UpdateButtons();
    });
    // A double click on a check box is meant for the box, so it does not open the content window.
    connect(GRIDcomm, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() != ColPrint && index.column() != ColMail)
            ShowReminderContent();
    });
    v->addWidget(GRIDcomm, 1);

    PMgrid = new QMenu(this);
    PMgrid->setObjectName(QStringLiteral("PMgrid"));
    // The argument is the job mode: 0 previews, 1 prints and 2 mails. The buttons use the same
    // numbers.
    MIafdrukken = PMgrid->addAction(QStringLiteral("Rappel afdrukken"), this, [this] { SubmitReminderJob(1); });
    MImailen = PMgrid->addAction(QStringLiteral("Rappel mailen"), this, [this] { SubmitReminderJob(2); });
    MIbekijken = PMgrid->addAction(QStringLiteral("Rappel bekijken"), this, [this] { ShowReminderContent(); });
    MIwijzigen = PMgrid->addAction(QStringLiteral("Rappel wijzigen"), this, [this] { ChangeReminderLevel(); });
    MIverwijderen = PMgrid->addAction(QStringLiteral("Rappel verwijderen"), this, [this] { DeleteReminder(); });
    PMgrid->addSeparator();
    MIallesafdrukken = PMgrid->addAction(QStringLiteral("Alle rappels afdrukken"), this, [this] { PrintAll(); });
    MIallesmailen = PMgrid->addAction(QStringLiteral("Alle rappels emailen"), this, [this] { MailAll(); });
    // A scrolling view reports the position relative to its viewport, not to its frame and header,
    // so the viewport does the conversion.
    connect(GRIDcomm, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PMgrid->popup(GRIDcomm->viewport()->mapToGlobal(at)); });
}

void TKSB9340Form::buildButtons()
{
    // The cast relies on buildGrid having installed a QVBoxLayout; before that call there is no
    // layout to extend.
    auto *v = static_cast<QVBoxLayout *>(PANELscale->layout());
    auto *bar = new QHBoxLayout;
    BTNprint = iconButton(PANELscale, "BTNprint", "print.svg", QStringLiteral("Rappel Afdrukken (PDF)"));
    BTNmail = iconButton(PANELscale, "BTNmail", "mail.svg", QStringLiteral("Rappel E-Mailen"));
    BTNpdf = iconButton(PANELscale, "BTNpdf", "pdf.svg", QStringLiteral("Rappel Voorbeeld"));
    BTNopen = iconButton(PANELscale, "BTNopen", "open.svg", QStringLiteral("Rappel Inhoud"));
    BTNdelete = iconButton(PANELscale, "BTNdelete", "delete.svg", QStringLiteral("Rappel Verwijderen"));
    for (QPushButton *b : {BTNprint, BTNmail, BTNpdf, BTNopen, BTNdelete})
        bar->addWidget(b);
    bar->addSpacing(20);
    CHPrint = new QCheckBox(QStringLiteral("Printen"), PANELscale);
    CHPrint->setObjectName(QStringLiteral("CHPrint"));
    // Ticked before the signals are connected at the end of this method. The other way round,
    // opening the window would change all reminders on the server.
    CHPrint->setChecked(true);
    CHMailAll = new QCheckBox(QStringLiteral("Mailen"), PANELscale);
    CHMailAll->setObjectName(QStringLiteral("CHMailAll"));
    CHMailAll->setChecked(true);
    bar->addWidget(CHPrint);
    bar->addWidget(CHMailAll);
    bar->addStretch(1);
    v->addLayout(bar);

    PCbottom = new QTabWidget(PANELscale);
    PCbottom->setObjectName(QStringLiteral("PCbottom"));
    auto *basic = new QWidget;
    auto *grid = new QGridLayout(basic);
    BTNAfdrukken = textButton(basic, "BTNAfdrukken", QStringLiteral("Rappel Afdrukken (PDF)"));
    btnMailen = textButton(basic, "btnMailen", QStringLiteral("Rappel E-Mailen"));
    BTNPDFVoorbeeld = textButton(basic, "BTNPDFVoorbeeld", QStringLiteral("Rappel Voorbeeld"));
    BTNopenen = textButton(basic, "BTNopenen", QStringLiteral("Rappel Inhoud"));
    BTNWijzigen = textButton(basic, "BTNWijzigen", QStringLiteral("Rappel Wijzigen"));
    BTNVerwijderen2 = textButton(basic, "BTNVerwijderen2", QStringLiteral("Rappel Verwijderen"));
    BTNVerwijderen3 = textButton(basic, "BTNVerwijderen3", QStringLiteral("Rappel Resetten"));
    BTNAfdrukken2 = textButton(basic, "BTNAfdrukken2", QStringLiteral("Alles Afdrukken"));
    BTNEmailen2 = textButton(basic, "BTNEmailen2", QStringLiteral("Alles Emailen"));
    // The list fixes the places, five to a row: BTNAfdrukken2 has index 7 and lands in row 1,
    // column 2, both counted from 0.
    const QList<QPushButton *> order{BTNAfdrukken, btnMailen,      BTNPDFVoorbeeld, BTNopenen,  BTNWijzigen,
                                     BTNVerwijderen2, BTNVerwijderen3, BTNAfdrukken2,   BTNEmailen2};
    for (int i = 0; i < order.size(); ++i)
        grid->addWidget(order[i], i / 5, i % 5);
    PCbottom->addTab(basic, QStringLiteral("Basisfuncties"));
    auto *selection = new QWidget;
    buildSelection(selection);
    PCbottom->addTab(selection, QStringLiteral("Selectie"));
    PCbottom->setCurrentIndex(0);
    v->addWidget(PCbottom);

    connect(BTNAfdrukken, &QPushButton::clicked, this, [this] { SubmitReminderJob(1); });
    connect(BTNprint, &QPushButton::clicked, this, [this] { SubmitReminderJob(1); });
    connect(btnMailen, &QPushButton::clicked, this, [this] { SubmitReminderJob(2); });
    connect(BTNmail, &QPushButton::clicked, this, [this] { SubmitReminderJob(2); });
    connect(BTNPDFVoorbeeld, &QPushButton::clicked, this, [this] { SubmitReminderJob(0); });
    connect(BTNpdf, &QPushButton::clicked, this, [this] { SubmitReminderJob(0); });
    connect(BTNopenen, &QPushButton::clicked, this, [this] { ShowReminderContent(); });
    connect(BTNopen, &QPushButton::clicked, this, [this] { ShowReminderContent(); });
    connect(BTNWijzigen, &QPushButton::clicked, this, [this] { ChangeReminderLevel(); });
    connect(BTNVerwijderen2, &QPushButton::clicked, this, [this] { DeleteReminder(); });
    connect(BTNdelete, &QPushButton::clicked, this, [this] { DeleteReminder(); });
    connect(BTNVerwijderen3, &QPushButton::clicked, this, [this] { ResetReminder(); });
    connect(BTNAfdrukken2, &QPushButton::clicked, this, [this] { PrintAll(); });
    connect(BTNEmailen2, &QPushButton::clicked, this, [this] { MailAll(); });
    // These two boxes act on the server at once, for all reminders, and the list is then loaded
    // again. The first argument is 0 for printing and 1 for mailing, unlike the job modes.
    connect(CHPrint, &QCheckBox::toggled, this, [this](bool on) { SetMethodAll(0, on); });
    connect(CHMailAll, &QCheckBox::toggled, this, [this](bool on) { SetMethodAll(1, on); });
}

// Builds the filter fields that SetSQL reads. Nothing is loaded when a choice changes; the user
// has to press the search button or F5.
void TKSB9340Form::buildSelection(QWidget *tab)
{
    auto *row = new QHBoxLayout(tab);
    EDsel = new QLineEdit(QStringLiteral("%"), tab);
    EDsel->setObjectName(QStringLiteral("EDsel"));
    CBStatus = new QComboBox(tab);
    CBStatus->setObjectName(QStringLiteral("CBStatus"));
    // SetSQL sends the position of the choice in this box and in the sort box, not its text, so
    // the order of the entries is part of the agreement with the server.
    CBStatus->addItems({QStringLiteral("Onverwerkte Rappels"), QStringLiteral("Verwerkte Rappels"), QStringLiteral("Alle Rappels")});
    CBSort = new QComboBox(tab);
    CBSort->setObjectName(QStringLiteral("CBSort"));
    CBSort->addItems({QStringLiteral("Klant"), QStringLiteral("Aantal Items"), QStringLiteral("Aangemaakt"),
                      QStringLiteral("Laatst Verwerkt"), QStringLiteral("Bedrag")});
    CBRappelNr = new QComboBox(tab);
    CBRappelNr->setObjectName(QStringLiteral("CBRappelNr"));
    // SetSQL subtracts one from the position here, which makes the first entry -1, meaning no
    // filter on the level.
    CBRappelNr->addItems({QStringLiteral("Alle Rappels"), QStringLiteral("Eerste Rappel"), QStringLiteral("2de Rappel"),
                          QStringLiteral("3de Rappel"), QStringLiteral("Meerdere Rappels (4+)")});
    BTNZoek = textButton(tab, "BTNZoek", QStringLiteral("Zoek (F5)"));
    const std::pair<QString, QWidget *> fields[] = {{QStringLiteral("Klant :"), EDsel},
                                                    {QStringLiteral("Status :"), CBStatus},
                                                    {QStringLiteral("Sorteren op :"), CBSort},
                                                    {QStringLiteral("Aantal Rappels"), CBRappelNr}};
    for (const auto &[label, field] : fields) {
        row->addWidget(new QLabel(label, tab));
        row->addWidget(field, 1);
    }
    row->addWidget(BTNZoek);
    // -1 asks for no particular record, as a new search has no old position to return to.
    connect(BTNZoek, &QPushButton::clicked, this, [this] { SetSQL(-1); });
}

// Guards the actions on one reminder: false when the list is closed, empty or has no current
// record.
bool TKSB9340Form::currentRow() const
{
    return CDS.Active() && CDS.RecordCount() > 0 && CDS.RecNo() > 0;
}

// Gives the trimmed text of the current row, or an empty text without a row, so callers need no
// check to avoid a failing field access.
QString TKSB9340Form::text(const char *field) const
{
    return currentRow() ? CDS.FieldByName(QLatin1String(field)).AsString().trimmed() : QString();
}

// Without a row the answer is 0, which a real value can be too; callers that must tell them apart
// ask currentRow first.
int TKSB9340Form::number(const char *field) const
{
    return currentRow() ? CDS.FieldByName(QLatin1String(field)).AsInteger() : 0;
}

// Loads the list again with the present filter and tries to return to record pRecno. The old rows
// are dropped first, so after a failure the list is empty rather than out of date. Callers pass
// CDS.RecNo() as the argument, which is evaluated before the close.
void TKSB9340Form::SetSQL(int pRecno)
{
    CDS.Close();
    // A read-only field holds the customer number set by StelIn, which must not be turned into a
    // pattern.
    if (!EDsel->isReadOnly())
        EDsel->setText(MakeSearchPattern(EDsel->text(), false));
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        // Without a connection the method ends without a message of its own; the buttons still
        // have to follow the emptied list.
        if (!proxy) {
            UpdateButtons();
            return;
        }
        std::unique_ptr<TResult> r;
        // "Alle Rappels" at position 0 becomes -1, "Eerste Rappel" becomes 0 and the entry for
        // four or more becomes 3.
        const int level = CBRappelNr->currentIndex() - 1;
        // Mode 2 asks for the reminders of one document and ignores the customer field; otherwise
        // that field selects.
        auto sets = Mode == 2 ? proxy->B_Rappels_SelectDOC(Bjnr, SoortDoc, Dagb, Volgnr, CBStatus->currentIndex(),
                                                           CBSort->currentIndex(), level, r)
                              : proxy->B_Rappels_Select(EDsel->text(), CBStatus->currentIndex(), CBSort->currentIndex(),
                                                        level, r);
        // Success takes both a good result and the table "QRY"; if either is lacking, the user
        // gets the error with the details of the result, if there is one.
        if (!r || !r->IsSuccess || !sets || !sets->GetDataSet(QStringLiteral("QRY"))) {
            MsgErrorEx(0, {}, QStringLiteral("Kon Rappels niet opvragen"), r.get(), this);
        } else {
            CDS.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
            // The list can have become shorter: after deleting record 8 of 8 there is no record 8,
            // and the first one is taken.
            if (pRecno != -1 && !CDS.SetRecNo(pRecno))
                CDS.First();
            // Record numbers start at 1 and grid rows at 0. The maximum keeps a record number of 0
            // from giving row -1.
            if (CDS.RecordCount() > 0)
                GRIDcomm->setCurrentIndex(GRIDcomm->model()->index(std::max(CDS.RecNo(), 1) - 1, ColKlnr));
            GRIDcomm->resizeColumnsToContents();
            // Set after the columns are fitted to their contents, so that the name column takes
            // the width that is left.
            GRIDcomm->horizontalHeader()->setSectionResizeMode(ColNaam, QHeaderView::Stretch);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, windowTitle() + QStringLiteral("\r\r") + ksb::session::failureText(e), this);
    }
    // Reached after success and after errors alike, so the actions on a row are switched off when
    // no rows came.
    UpdateButtons();
}

// Shows the processed reminders of one customer. The status box is locked on that choice, and the
// fields of the document mode are cleared so that no old selection stays behind.
void TKSB9340Form::StelIn(const QString &pKLNR)
{
    Mode = 1;
    KLNR = pKLNR;
    Bjnr = Volgnr = 0;
    SoortDoc.clear();
    Dagb.clear();
    CBStatus->setCurrentIndex(1);
    CBStatus->setEnabled(false);
    EDsel->setText(pKLNR);
    EDsel->setReadOnly(true); // the number is sent as it is, not as a pattern
    SetSQL(-1);
}

// Shows the reminders of one document with all statuses, which the user may narrow. The customer
// field is hidden because the query of this mode does not use it.
void TKSB9340Form::StelIn(int pBjnr, const QString &pSoortdoc, const QString &pDagb, int pVolgnr)
{
    Mode = 2;
    KLNR.clear();
    Bjnr = pBjnr;
    SoortDoc = pSoortdoc;
    Dagb = pDagb;
    Volgnr = pVolgnr;
    // Set before SetSQL, which sends this position to the server.
    CBStatus->setCurrentIndex(2);
    CBStatus->setEnabled(true);
    EDsel->hide();
    SetSQL(-1);
}

// Printing and mailing follow the two flags of the current row, the other actions just need a row.
// The preview buttons stay enabled without one, as SubmitReminderJob then returns by itself.
void TKSB9340Form::UpdateButtons()
{
    const bool rows = currentRow();
    const bool mail = rows && CDS.FieldByName(QStringLiteral("DoMail")).AsBoolean();
    const bool print = rows && CDS.FieldByName(QStringLiteral("DoPrint")).AsBoolean();
    BTNPDFVoorbeeld->setEnabled(true);
    BTNpdf->setEnabled(true);
    for (QPushButton *b : {BTNmail, btnMailen})
        b->setEnabled(mail);
    MImailen->setEnabled(mail);
    for (QPushButton *b : {BTNprint, BTNAfdrukken})
        b->setEnabled(print);
    MIafdrukken->setEnabled(print);
    for (QPushButton *b : {BTNopen, BTNopenen, BTNdelete, BTNVerwijderen2, BTNWijzigen})
        b->setEnabled(rows);
    for (QAction *a : {MIbekijken, MIverwijderen, MIwijzigen})
        a->setEnabled(rows);
}

// Switches the buttons of one job mode, icon and text button together. The menu actions are left
// alone, and an unknown mode changes nothing.
void TKSB9340Form::enableMode(int mode, bool on)
{
    switch (mode) {
    case 0:
        BTNPDFVoorbeeld->setEnabled(on);
        BTNpdf->setEnabled(on);
        break;
    case 1:
        BTNprint->setEnabled(on);
        BTNAfdrukken->setEnabled(on);
        break;
    case 2:
        BTNmail->setEnabled(on);
        btnMailen->setEnabled(on);
        break;
    default:
        break;
    }
}

// Asks the server for the PDF of the current reminder and returns at once; ReminderJobFinished
// does the rest when the job ends.
void TKSB9340Form::SubmitReminderJob(int pMode)
{
    if (!currentRow() || !m_dm || !m_dm->BGJobs)
        return;
    // The values are copied because the user may choose another row, or reload the list, before
    // the job is done.
    JobTarget target;
    target.klnr = text("KLNR");
    target.rapnr = number("RAPNR");
    target.naam1 = text("NAAM1");
    target.emailadres = text("emailadres");
    target.betalingenTot = CDS.FieldByName(QStringLiteral("BETALINGENTOT")).AsFloat();
    target.mode = pMode;
    auto pars = TRappelPrintEmail::Create(target.klnr, target.rapnr, pMode);
    pars->RModule = QStringLiteral("KSB");
    pars->MSoort = 1;
    pars->RNr = 9320;
    // The guarded pointer becomes null when the window is destroyed, so the callback can tell
    // whether there is still something to call.
    const QPointer<TKSB9340Form> self(this);
    m_dm->BGJobs->AddBGMethod2(pars.get(), [self, target](const TAchtergrondItem &job) {
        if (self) // a list closed meanwhile has nobody to show the reminder to
            self->ReminderJobFinished(job, target);
    });
    // The buttons of this mode stay off during the job; ReminderJobFinished switches them on
    // again.
    enableMode(pMode, false);
}

// Turns the result of a job into a file and mails, prints or opens it. Par3 holds the PDF as
// base64 text, and for a mail Par1 and Par2 are passed on with it. Everything about the reminder
// comes from pTarget, not from the row that is current by now.
void TKSB9340Form::ReminderJobFinished(const TAchtergrondItem &pJob, const JobTarget &pTarget)
{
    // The job's own parameters decide the mode; if they are absent or of another type, the cast
    // gives null and the submitted mode is used.
    const auto *pars = dynamic_cast<const TRappelPrintEmail *>(pJob.Pars.get());
    const int mode = pars ? pars->Modus : pTarget.mode;
    // Done before the checks, so that a failed job does not leave its buttons disabled.
    enableMode(mode, true);
    const TResult *r = pJob.Result.get();
    // A job can end without a result; the message then comes from the job's error log instead.
    if (pJob.Status == TAchtergrondItem::kStatusFailed || !r || !r->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("Kon de rappel niet openen"), r ? r->ExtMss : pJob.Errorlog,
                   r ? r->IntMss : QString(), this);
        return;
    }
    try {
        const QString path = ksb::reminders::ReminderPdfPath(ClientVar::TempFolder, pTarget.betalingenTot, pTarget.naam1);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromBase64(r->Par3.toLatin1())) < 0)
            throw std::runtime_error(QStringLiteral("%1 kan niet geschreven worden: %2").arg(path, file.errorString()).toStdString());
        // Closed before another program gets the path, so that all bytes are on file and the file
        // is not held open here.
        file.close();
        if (mode == 2) {
            // The file must stay in place after this call, as the mail is given its path and not
            // its bytes.
            CreateOutlookMail(pTarget.emailadres, r->Par1, r->Par2, path);
        } else if (mode == 1 && !Acrobat.bin.isEmpty()) {
            // Printing needs a configured program. Without one, mode 1 takes the last branch and
            // opens the PDF for the user to print.
            const QString failure = ksb::session::PrintPdfFile(path, Acrobat.printerName);
            if (!failure.isEmpty())
                throw std::runtime_error(failure.toStdString());
        } else {
            enableMode(0, true);
            ShellOpen(path);
        }
    } catch (const std::exception &e) {
        // The texts thrown above were made with toStdString, which gives UTF-8, so they are read
        // back the same way.
        MsgErrorEx(0, {}, QStringLiteral("Kon de rappel niet openen"), QString(), QString::fromUtf8(e.what()), this);
    }
    // The list is loaded again to show the new state, even when the file could not be written or
    // printed, because the server had already done its part.
    SetSQL(CDS.Active() ? CDS.RecNo() : -1);
}

// Sends both flags of the current row to the server after a click on one of them. The job has no
// callback and the list is not reloaded; the buttons follow the flags already stored in the row.
void TKSB9340Form::FlagsChanged()
{
    if (!currentRow() || !m_dm || !m_dm->BGJobs)
        return;
    const bool print = CDS.FieldByName(QStringLiteral("DoPrint")).AsBoolean();
    const bool mail = CDS.FieldByName(QStringLiteral("DoMail")).AsBoolean();
    auto pars = TRappelAanpassenPars::Create(number("RAPNR"), number("RappelNr"), text("KLNR"), print, mail);
    pars->RModule = QStringLiteral("KSB");
    pars->MSoort = 1;
    pars->RNr = 9340;
    m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    // Mode 2 follows the mail flag and mode 1 the print flag, the same rule as in UpdateButtons.
    enableMode(2, mail);
    enableMode(1, print);
}

// Common frame for the direct server changes: get a connection, run the call, then reload at the
// same record or show the text given in failed. The call runs before this method returns, so
// callers may capture their local variables by reference.
void TKSB9340Form::changeReminder(const QString &failed,
                                  const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> &call)
{
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto r = call(*proxy);
        if (r && r->IsSuccess)
            SetSQL(CDS.Active() ? CDS.RecNo() : -1);
        else
            MsgErrorEx(0, {}, failed, r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, windowTitle() + QStringLiteral("\r\r") + ksb::session::failureText(e), this);
    }
}

// Sets one flag for all reminders: pPrintOrMail 0 is printing and 1 mailing. The server receives
// the value as 1 or 0.
void TKSB9340Form::SetMethodAll(int pPrintOrMail, bool pValue)
{
    changeReminder(QStringLiteral("Kon niet alle rappels aanpassen"), [&](TKSBServerMethodsClient &p) {
        return p.B_Rappels_SetRapMethodAll(pPrintOrMail, pValue ? 1 : 0);
    });
}

// Asks for a new level in a dialog that is created by its registered name. If the dialog, or the
// level box inside it, cannot be found, nothing happens.
void TKSB9340Form::ChangeReminderLevel()
{
    if (!currentRow())
        return;
    const ksb::session::ModuleOpener *opener = ksb::session::findOpener(QStringLiteral("TKSB9302Form"));
    if (!opener || !opener->create)
        return;
    // The pointer owns the window although it also has a parent; deleting it on return removes it
    // from that parent.
    std::unique_ptr<QWidget> window(opener->create(this));
    auto *dialog = qobject_cast<QDialog *>(window.get());
    if (!dialog)
        return;
    // The box is found by its object name, so a rename in that dialog would disable this action
    // without an error.
    auto *level = dialog->findChild<QComboBox *>(QStringLiteral("CBSoort"));
    if (!level)
        return;
    // A level beyond the list shows the last entry: with five entries, level 7 selects position 4.
    level->setCurrentIndex(std::clamp(number("RappelNr"), 0, level->count() - 1));
    if (ksb::ui::Presenter::instance().exec(dialog) != QDialog::Accepted)
        return;
    const int chosen = level->currentIndex();
    const QString klnr = text("KLNR");
    const int rapnr = number("RAPNR");
    // The server call sets flags and level together, so the present flags are sent along to keep
    // them as they are.
    const int print = CDS.FieldByName(QStringLiteral("DoPrint")).AsBoolean() ? 1 : 0;
    const int mail = CDS.FieldByName(QStringLiteral("DoMail")).AsBoolean() ? 1 : 0;
    changeReminder(QStringLiteral("Kon de Rappelsoort niet aanpassen"), [&](TKSBServerMethodsClient &p) {
        return p.B_Rappels_SetRapMethod(klnr, rapnr, print, mail, chosen);
    });
}

// Resets the current reminder without asking first, unlike DeleteReminder.
void TKSB9340Form::ResetReminder()
{
    if (!currentRow())
        return;
    const QString klnr = text("KLNR");
    const int rapnr = number("RAPNR");
    changeReminder(QStringLiteral("Kon niet alle rappels aanpassen"),
                   [&](TKSBServerMethodsClient &p) { return p.B_Rappels_Reset(klnr, rapnr, 0); });
}

void TKSB9340Form::DeleteReminder()
{
    // Answer 6 goes on with the deletion; another answer leaves the reminder alone. The row is
    // checked first, so an empty list raises no question.
    if (!currentRow() || MsgQuestion(0, {}, QStringLiteral("Deze rappels verwijderen?"), this) != 6)
        return;
    const QString klnr = text("KLNR");
    const int rapnr = number("RAPNR");
    changeReminder(QStringLiteral("Kon de rappel niet verwijderen :"),
                   [&](TKSBServerMethodsClient &p) { return p.B_Rappels_Verwijderen(klnr, rapnr); });
}

// The content window is filled before it is shown and lives on the stack, so it is gone when this
// method returns. The list is not reloaded afterwards.
void TKSB9340Form::ShowReminderContent()
{
    if (!currentRow())
        return;
    TKSB9341Form content(m_dm, this);
    content.StelIn(text("KLNR"), number("RAPNR"));
    ksb::ui::Presenter::instance().exec(&content);
}

// Needs no current row, since the job covers all reminders and not the selected one.
void TKSB9340Form::PrintAll()
{
    if (!m_dm || !m_dm->BGJobs || MsgQuestion(0, {}, QStringLiteral("Alle rappels afdrukken(PDF)?"), this) != 6)
        return;
    submitAll(true, BTNAfdrukken2, QStringLiteral("De Rappels zijn afgedrukt, je kan ze terugvinden bij de rapporten."));
}

// The question warns that the mails leave from the server, because closing this window does not
// stop the job.
void TKSB9340Form::MailAll()
{
    if (!m_dm || !m_dm->BGJobs
        || MsgQuestion(0, {},
                       QStringLiteral("Een rappel versturen naar alle klanten die één verwachten?\rDit gebeurt op de server "
                                      "en kan niet geannuleerd worden.\r\rDoorgaan?"),
                       this)
               != 6)
        return;
    submitAll(false, BTNEmailen2,
              QStringLiteral("De Rappels zijn verzonden, je kan een rapport terugvinden bij de rapporten."));
}

// Starts one job for all reminders. Print and mail are opposites here, so exactly one of them is
// set, and the sort order follows the choice in the selection tab. The text in done is shown when
// the job succeeds.
void TKSB9340Form::submitAll(bool print, QPushButton *button, const QString &done)
{
    auto pars = TRappelsAfdrukkenPars::Create(print, !print, CBSort->currentIndex());
    pars->RModule = QStringLiteral("KSB");
    pars->MSoort = 1;
    pars->RNr = 9341;
    const QPointer<TKSB9340Form> self(this);
    const QPointer<QPushButton> again(button);
    // The data module is captured apart from the window, so the notice still appears when the list
    // has been closed; it must therefore outlive the job.
    TDMForm *dm = m_dm;
    m_dm->BGJobs->AddBGMethod2(pars.get(), [self, again, dm, done](const TAchtergrondItem &job) {
        // The notice of success only for a job that succeeded; otherwise its error, as the
        // default notice of a job gives it.
        const QString failed = JobFailureFor(job);
        if (failed.isEmpty())
            dm->TrayMessage(QStringLiteral("Rappels"), done, 0);
        else
            dm->TrayMessage(JobNoticeFor(&job).title, failed, 0);
        // Runs after success and failure alike, so the user can try again; both pointers are
        // checked because the window may be gone.
        if (self && again)
            again->setEnabled(true);
    });
    // Stays off until the callback, so that a second click on this button does not start the same
    // run again.
    button->setEnabled(false);
}

void TKSB9340Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // on the release
    // Delete removes a reminder just when the grid has the focus; in the customer field it still
    // erases text.
    if (event->key() == Qt::Key_Delete && GRIDcomm->hasFocus()) {
        DeleteReminder();
        return;
    }
    ScaledDialog::keyPressEvent(event);
}

// F5 reloads and keeps the current record, F3 goes to the customer field. Escape closes here
// because the press was swallowed in keyPressEvent.
void TKSB9340Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        done(QDialog::Rejected);
        return;
    case Qt::Key_F5:
        SetSQL(CDS.Active() ? CDS.RecNo() : -1);
        return;
    case Qt::Key_F3:
        EDsel->setFocus();
        return;
    default:
        ScaledDialog::keyReleaseEvent(event);
    }
}
