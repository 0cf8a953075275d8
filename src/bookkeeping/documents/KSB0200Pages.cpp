// The pages of the statement and entry window that add lines to the open document: an
// entry template of the fiscal year with its amounts filled in, and the payments of a
// processed payment file. The server books the lines; the window then reloads the
// document with its check.
#include "KSB0200.h"
#include "Settlement.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "Format.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowRegistry.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;

namespace {

// Column numbers of GRIDjpd. They must keep the order of the header labels set in InitPanelen,
// because the grid is filled, totalled and sent by these numbers.
enum JpdColumn { kLijn, kBrs, kOms, kDebet, kCredit };

QPushButton *pageButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog a push button is auto-default, and Enter would press it. Here Enter is left to
    // PageKey and the grids.
    b->setAutoDefault(false);
    return b;
}

// A list over an in-memory table: the grid's current row is the table's record.
QTableView *listGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                     const QList<TableColumn> &columns)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    // The model has the view as its parent and is deleted with it; the table is only pointed to
    // and must outlive both.
    view->setModel(new ksb::memtable::TableModel(table, columns, view));
    StyleGrid(view);
    view->horizontalHeader()->setStretchLastSection(true);
    // The selection model comes into being with setModel, so this connection has to follow it.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [table](const QModelIndex &current) {
                         // Rows count from 0 and records from 1: row 0 is record 1. The comparison
                         // skips the move when the table already stands on that record.
                         if (current.isValid() && table->Active() && current.row() + 1 != table->RecNo())
                             table->SetRecNo(current.row() + 1);
                     });
    return view;
}

void showFirst(QTableView *grid, ksb::memtable::TFDMemTable &table)
{
    // The table goes to its first record before the grid does, so both agree from the start. An
    // empty or closed table gets no current row, but its columns are still sized.
    if (table.Active() && table.RecordCount() > 0) {
        table.First();
        grid->setCurrentIndex(grid->model()->index(0, 0));
    }
    grid->resizeColumnsToContents();
    // Sized to their contents the columns leave the list's width empty: the last one
    // takes what remains, as the list was made to show it.
    if (QHeaderView *header = grid->horizontalHeader(); header->stretchLastSection() && header->count() > 0)
        header->setSectionResizeMode(header->count() - 1, QHeaderView::Stretch);
}

// The editor of a template amount: digits and "." only.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The standard editor is kept and only adjusted, so committing and cancelling a cell work
        // as usual. No minus sign or comma can be typed; text that still isn't a number counts as
        // 0 in cellAmount.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), line));
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A colour value of 0 means that none was chosen, and the editor keeps its normal text
            // colour.
            if (GridFontColor != 0)
                line->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(GridFontColor).name()));
        }
        return editor;
    }
};

// A missing cell, an empty text and a text that isn't a number all give 0, so callers need no
// check of their own. The conversion expects a point as decimal sign whatever the system language:
// "12.50" gives 12.5.
double cellAmount(QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    bool ok = false;
    const double v = item ? item->text().trimmed().toDouble(&ok) : 0;
    return ok ? v : 0;
}

// Writes a point and no thousands separator, so 1234.5 becomes "1234.50", which cellAmount can
// read back. The display format of the totals would not do for the cells.
QString twoPlaceText(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

// Builds the pages once and wires their buttons, keys aside; ToonJpPaneel and ToonXmlPaneel later
// only switch to them and read their lists. TCmain must exist by then, since the pages are added
// to it.
void TKSB0200Form::InitPanelen()
{
    InitBrsPaneel();
    InitKlPaneel();
    // The template lines as they are sent.
    CDSjpd.AddField(QStringLiteral("VOLGNR"), FieldType::Integer);
    CDSjpd.AddField(QStringLiteral("LYNNR"), FieldType::Integer);
    CDSjpd.AddField(QStringLiteral("BRS"), FieldType::String, 6);
    CDSjpd.AddField(QStringLiteral("OMS"), FieldType::String, 40);
    CDSjpd.AddField(QStringLiteral("DBDOC"), FieldType::Float);
    CDSjpd.AddField(QStringLiteral("CRDOC"), FieldType::Float);
    // The table is opened once, after its fields are defined. VulJpdLijnen empties and refills it
    // for each booking.
    CDSjpd.Open();

    // ---- entry templates ----
    TImain_jp = new QWidget(TCmain);
    TImain_jp->setObjectName(QStringLiteral("TImain_jp"));
    TCmain->addWidget(TImain_jp);
    auto *jp = new QVBoxLayout(TImain_jp);
    // A second stack inside the page holds the list of templates and the lines of the chosen one.
    // Its current widget tells PageKey what Escape, Enter and F12 mean.
    TCjp = new QStackedWidget(TImain_jp);
    TCjp->setObjectName(QStringLiteral("TCjp"));
    jp->addWidget(TCjp);

    TIjp_h = new QWidget(TCjp);
    TIjp_h->setObjectName(QStringLiteral("TIjp_h"));
    auto *h = new QVBoxLayout(TIjp_h);
    auto *choose = new QGroupBox(QStringLiteral("Selecteer Journaalpost"), TIjp_h);
    auto *chooseLayout = new QVBoxLayout(choose);
    GRIDjph = listGrid(choose, "GRIDjph", &CDSjph, {{QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, QString()}});
    chooseLayout->addWidget(GRIDjph);
    h->addWidget(choose, 1);
    auto *hButtons = new QHBoxLayout;
    BTNjph_insert = pageButton(TIjp_h, "BTNjph_insert", QString());
    BTNjph_insert->setIcon(QIcon(QStringLiteral(":/ksb/icons/add.svg")));
    BTNjph_insert->setToolTip(QStringLiteral("Toevoegen Journaalpost"));
    BTNjph_def = pageButton(TIjp_h, "BTNjph_def", QStringLiteral("✎"));
    BTNjph_def->setToolTip(QStringLiteral("Definiëren Journaalpost"));
    BTNjph_cancel = pageButton(TIjp_h, "BTNjph_cancel", QStringLiteral("Annuleren"));
    BTNjph_select = pageButton(TIjp_h, "BTNjph_select", QStringLiteral("Selecteren (Enter)"));
    hButtons->addWidget(BTNjph_insert);
    hButtons->addWidget(BTNjph_def);
    hButtons->addStretch(1);
    hButtons->addWidget(BTNjph_cancel);
    hButtons->addWidget(BTNjph_select);
    h->addLayout(hButtons);
    TCjp->addWidget(TIjp_h);

    TIjp_d = new QWidget(TCjp);
    TIjp_d->setObjectName(QStringLiteral("TIjp_d"));
    auto *d = new QVBoxLayout(TIjp_d);
    LBLjpd_titel = new QLabel(TIjp_d);
    LBLjpd_titel->setObjectName(QStringLiteral("LBLjpd_titel"));
    LBLjpd_titel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    d->addWidget(LBLjpd_titel);
    GRIDjpd = new QTableWidget(0, 5, TIjp_d);
    GRIDjpd->setObjectName(QStringLiteral("GRIDjpd"));
    GRIDjpd->setHorizontalHeaderLabels(
        {QStringLiteral("Lijn"), QStringLiteral("Rek.Nr"), QStringLiteral("Omschrijving"), QStringLiteral("Debet"),
         QStringLiteral("Credit")});
    GRIDjpd->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDjpd->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Every way of starting an edit is allowed for the whole grid. The first three columns stay
    // fixed because LeesJournaalpost takes the editable flag off their cells.
    GRIDjpd->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The grid doesn't take ownership of a column delegate, so each gets the grid as its parent to
    // be deleted with it.
    GRIDjpd->setItemDelegateForColumn(kDebet, new AmountDelegate(GRIDjpd));
    GRIDjpd->setItemDelegateForColumn(kCredit, new AmountDelegate(GRIDjpd));
    GRIDjpd->horizontalHeader()->setSectionResizeMode(kOms, QHeaderView::Stretch);
    GRIDjpd->verticalHeader()->setVisible(false);
    if (GridFillColor != 0)
        GRIDjpd->setStyleSheet(QStringLiteral("QTableWidget QLineEdit { background: %1; }")
                                   .arg(QColor::fromRgba(GridFillColor).name()));
    d->addWidget(GRIDjpd, 1);
    auto *totals = new QHBoxLayout;
    // The totals are results of BerekenJpdTotalen: they can't be typed in, and Tab passes them by.
    const auto total = [this](const char *name) {
        auto *e = new QLineEdit(TIjp_d);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(140);
        return e;
    };
    EDtotdb = total("EDtotdb");
    EDsaldb = total("EDsaldb");
    EDsalcr = total("EDsalcr");
    EDtotcr = total("EDtotcr");
    CHBjpd_zonderbedrag = new QCheckBox(QStringLiteral("Boekingslijnen zonder bedragen niet boeken"), TIjp_d);
    CHBjpd_zonderbedrag->setObjectName(QStringLiteral("CHBjpd_zonderbedrag"));
    // Ticked at the start, so VulJpdLijnen leaves out lines with both amounts at zero unless the
    // user unticks it.
    CHBjpd_zonderbedrag->setChecked(true);
    totals->addWidget(CHBjpd_zonderbedrag);
    totals->addStretch(1);
    for (QLineEdit *e : {EDtotdb, EDsaldb, EDsalcr, EDtotcr})
        totals->addWidget(e);
    d->addLayout(totals);
    auto *dButtons = new QHBoxLayout;
    BTNjpd_cancel = pageButton(TIjp_d, "BTNjpd_cancel", QStringLiteral("Annuleren"));
    BTNjpd_boeken = pageButton(TIjp_d, "BTNjpd_boeken", QStringLiteral("Boeken (F12)"));
    dButtons->addStretch(1);
    dButtons->addWidget(BTNjpd_cancel);
    dButtons->addWidget(BTNjpd_boeken);
    d->addLayout(dButtons);
    TCjp->addWidget(TIjp_d);

    // ---- payment files ----
    TImain_xml = new QWidget(TCmain);
    TImain_xml->setObjectName(QStringLiteral("TImain_xml"));
    TCmain->addWidget(TImain_xml);
    auto *x = new QVBoxLayout(TImain_xml);
    auto *files = new QGroupBox(QStringLiteral("Selecteer af te boeken XML-betalingsbestand "), TImain_xml);
    auto *filesLayout = new QVBoxLayout(files);
    const QString amounts = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    // The first text of each column is a field name of the rows that LeesBetalingsbestanden loads,
    // and must match it; the amount arrives under the name Unnamed8.
    GRIDxml = listGrid(files, "GRIDxml", &CDSxml,
                       {{QStringLiteral("reqdexctn"), QStringLiteral("Datum"), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("dd/mm/yyyy")},
                        {QStringLiteral("eigenaar"), QStringLiteral("Eigenaar"), Qt::AlignLeft | Qt::AlignVCenter, QString()},
                        {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, QString()},
                        {QStringLiteral("pmtinfid"), QStringLiteral("Id"), Qt::AlignLeft | Qt::AlignVCenter, QString()},
                        {QStringLiteral("Unnamed8"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter, amounts}});
    filesLayout->addWidget(GRIDxml);
    x->addWidget(files, 1);
    auto *xButtons = new QHBoxLayout;
    BTNxml_cancel = pageButton(TImain_xml, "BTNxml_cancel", QStringLiteral("Annuleren"));
    BTNxml_boeken = pageButton(TImain_xml, "BTNxml_boeken", QStringLiteral("Afboeken "));
    xButtons->addStretch(1);
    xButtons->addWidget(BTNxml_cancel);
    xButtons->addWidget(BTNxml_boeken);
    x->addLayout(xButtons);

    // Each button action runs through runReportingFailure, the same route PageKey takes for the
    // keys. The action is moved into the slot, so it lives as long as the connection.
    const auto on = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this,
                [this, action = std::move(action)] { ksb::session::runReportingFailure(action, this); });
    };
    on(BTNjph_insert, [this] { NieuweJournaalpost(); });
    on(BTNjph_def, [this] { WijzigJournaalpost(); });
    on(BTNjph_cancel, [this] { SluitJpPaneel(); });
    // Shared by the select button and a double click in the list; Enter reaches it by clicking the
    // button. A record number below 1 means there is no current template.
    const auto select = [this] {
        if (!CDSjph.Active() || CDSjph.RecNo() < 1)
            return;
        // The page changes only when the lines were read. After a failed read the user stays on
        // the list.
        if (LeesJournaalpost(CDSjph.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                             CDSjph.FieldByName(QStringLiteral("oms")).AsString().trimmed())) {
            TCjp->setCurrentWidget(TIjp_d);
            GRIDjpd->setFocus();
            // The cursor starts in the first debit cell, so amounts can be typed at once. A
            // template without lines has no such cell.
            if (GRIDjpd->rowCount() > 0)
                GRIDjpd->setCurrentCell(0, kDebet);
        }
    };
    on(BTNjph_select, select);
    connect(GRIDjph, &QTableView::doubleClicked, this, [this, select] { ksb::session::runReportingFailure(select, this); });
    // Goes back to the list of templates, not to the document. Typed amounts are dropped when a
    // template is next selected, because LeesJournaalpost refills the grid.
    on(BTNjpd_cancel, [this] {
        TCjp->setCurrentWidget(TIjp_h);
        GRIDjph->setFocus();
    });
    on(BTNjpd_boeken, [this] { BoekJournaalpost(); });
    // Only the two amount columns count for the totals. BerekenJpdTotalen writes to cells itself
    // but blocks the grid's signals meanwhile, so this handler isn't called again from within.
    connect(GRIDjpd, &QTableWidget::cellChanged, this, [this](int, int column) {
        if (column == kDebet || column == kCredit)
            BerekenJpdTotalen();
    });
    on(BTNxml_cancel, [this] { SluitXmlPaneel(); });
    on(BTNxml_boeken, [this] { BoekBetalingsbestand(); });
    connect(GRIDxml, &QTableView::doubleClicked, this, [this] {
        if (CDSxml.Active() && CDSxml.RecNo() > 0)
            ksb::session::runReportingFailure([this] { BoekBetalingsbestand(); }, this);
    });
    // The buttons follow the state of both lists. Adding a template needs only an open list, while
    // changing, selecting and booking also need a current record.
    const auto listButtons = [this] {
        BTNjph_insert->setEnabled(CDSjph.Active());
        // Changing a template also needs a registered opener for its editor window; without one
        // the button stays off.
        BTNjph_def->setEnabled(CDSjph.Active() && CDSjph.RecNo() > 0 && ksb::session::hasOpener(QStringLiteral("TKSB9191Form")));
        BTNjph_select->setEnabled(CDSjph.Active() && CDSjph.RecNo() > 0);
        BTNxml_boeken->setEnabled(CDSxml.Active() && CDSxml.RecNo() > 0);
    };
    connect(GRIDjph->model(), &QAbstractItemModel::modelReset, this, listButtons);
    // Slots run in the order they were connected. The one from listGrid was connected earlier, so
    // the table has already moved to the new record when the buttons look at RecNo.
    connect(GRIDjph->selectionModel(), &QItemSelectionModel::currentRowChanged, this, listButtons);
    connect(GRIDxml->model(), &QAbstractItemModel::modelReset, this, listButtons);
    connect(GRIDxml->selectionModel(), &QItemSelectionModel::currentRowChanged, this, listButtons);
    // Sets the buttons before any signal has come.
    listButtons();
}

// The way back from the pages to the document, restoring the plain window title. Cancelling passes
// false, since nothing was sent; booking passes true, also after a failure, because the server may
// have changed the document.
void TKSB0200Form::ToonDocument(bool pReload)
{
    setWindowTitle(CurrTitel);
    TCmain->setCurrentWidget(TImain_boeking);
    if (pReload) {
        HerlaadDocument(true, true, false, false, false, true);
        ControleerDocument();
        // The lines just sent stand at the end: the last one is the current line, so that
        // F2 and Delete act on it at once.
        if (CDSd2.Active() && CDSd2.RecordCount() > 0) {
            // Last moves the table, and the grid then follows by RecNo - 1: with 12 lines, record
            // 12 is model row 11.
            CDSd2.Last();
            GRIDd2->setCurrentIndex(m_d2Model->index(CDSd2.RecNo() - 1, 4));
        }
        ZetKnoppen();
    }
    GRIDd2->setFocus();
}

// ---- entry templates ----

void TKSB0200Form::ToonJpPaneel()
{
    setWindowTitle(CurrTitel + QStringLiteral(" - Boeken van een Journaalpost"));
    TCmain->setCurrentWidget(TImain_jp);
    // The page opens on the list, even if the previous visit ended on the lines of a template.
    TCjp->setCurrentWidget(TIjp_h);
    LeesJournaalposten();
    GRIDjph->setFocus();
}

// Reads the template headers of the current fiscal year into CDSjph. Without a server connection
// it returns before closing the table, so the list on screen stays.
void TKSB0200Form::LeesJournaalposten()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    // Closed before the request, so that a failed read can't leave old templates on view as if
    // they were current.
    CDSjph.Close();
    std::unique_ptr<TResult> result;
    // The fiscal year is part of the table name, padded to four digits: year number 7 gives
    // BJ0007JDH.
    auto sets = proxy->D_Open_aTBL(QStringLiteral("BJ%1JDH").arg(BJnr, 4, 10, QLatin1Char('0')), QStringLiteral("*"),
                                   QString(), QStringLiteral("volgnr"), -1, -1, result);
    const auto *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
    if (result && result->IsSuccess && rows)
        CDSjph.AppendData(*rows);
    showFirst(GRIDjph, CDSjph);
}

void TKSB0200Form::NieuweJournaalpost()
{
    TEditParamsForm dialog(this, QStringLiteral("Toevoegen Journaalpost Diverse Verrichtingen"));
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(450, 90, 0);
    dialog.CreateGroup(QStringLiteral("basis"), QString());
    dialog.AddStringParam(QStringLiteral("basis"), QStringLiteral("oms"), QStringLiteral("Omschrijving :"), 310, QString(), 60);
    // Any outcome other than 1 ends here, with nothing sent and the list left as it was.
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    const QString oms = dialog.GetValue(QStringLiteral("basis"), QStringLiteral("oms")).AsString();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        const auto result = proxy->B_PAR_JDH_InsertUpdate(QStringLiteral("I"), -1, oms);
        // No result at all counts as a failure too, only without a detail text in the message.
        if (!result || !result->IsSuccess)
            MsgError(0, {},
                     QStringLiteral("FOUT : Journaalpost kon niet worden toegevoegd\r\r") + (result ? result->IntMss : QString()),
                     this);
    }
    // The list is read again after a failure as well, so it shows what the server really holds.
    // The current row becomes the first one.
    LeesJournaalposten();
}

// The editor is looked up by name in the registry, so this code needs no knowledge of its class.
// The conditions repeat those of the button, as the opener and the record are both used below.
void TKSB0200Form::WijzigJournaalpost()
{
    const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB9191Form"));
    if (!opener || !CDSjph.Active() || CDSjph.RecNo() < 1)
        return;
    // The pointer owns the editor, so it is deleted on every way out, also when an exception
    // passes.
    std::unique_ptr<QWidget> editor(opener->create(this));
    auto *dialog = qobject_cast<QDialog *>(editor.get());
    // The editor gets the template's number and description through its entry function, and is
    // shown only if it is a dialog and that function agrees.
    if (dialog && opener->entry
        && opener->entry(dialog, QStringLiteral("Openen"),
                         {CDSjph.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                          CDSjph.FieldByName(QStringLiteral("oms")).AsString().trimmed()}))
        ksb::ui::Presenter::instance().exec(dialog);
    // The editor is destroyed before this window is brought forward and the list gets the focus.
    editor.reset();
    activateWindow();
    GRIDjph->setFocus();
}

// Copies the lines of one template into the grid and returns true; false means they couldn't be
// opened, and the rows already in the grid are then untouched.
bool TKSB0200Form::LeesJournaalpost(int pVolgnr, const QString &pOms)
{
    LBLjpd_titel->setText(pOms);
    if (!m_dm || !m_dm->Open_aTBL(QStringLiteral("BJ%1JDD").arg(BJnr, 4, 10, QLatin1Char('0')), QStringLiteral("*"),
                                  QStringLiteral("volgnr=%1").arg(pVolgnr), QString(), -1, -1))
        return false;
    auto &lines = m_dm->aTBL;
    // Filling a cell would otherwise emit cellChanged, and the totals would be worked out again
    // for each amount over a half-filled grid.
    const QSignalBlocker quiet(GRIDjpd);
    GRIDjpd->setRowCount(0);
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const int row = GRIDjpd->rowCount();
        GRIDjpd->insertRow(row);
        // Makes a cell that can be selected but not edited, for the line number, account and
        // description.
        const auto fixed = [](const QString &text, Qt::Alignment align) {
            auto *item = new QTableWidgetItem(text);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(align);
            return item;
        };
        GRIDjpd->setItem(row, kLijn, fixed(lines.FieldByName(QStringLiteral("lynnr")).AsString(), Qt::AlignCenter));
        GRIDjpd->setItem(row, kBrs, fixed(lines.FieldByName(QStringLiteral("brs")).AsString().trimmed(), Qt::AlignCenter));
        GRIDjpd->setItem(row, kOms, fixed(lines.FieldByName(QStringLiteral("oms")).AsString().trimmed(),
                                          Qt::AlignLeft | Qt::AlignVCenter));
        // The amounts keep the editable flag and start with the values stored in the template.
        for (const auto &[column, field] : {std::pair{kDebet, "dbdoc"}, std::pair{kCredit, "crdoc"}}) {
            auto *item = new QTableWidgetItem(twoPlaceText(lines.FieldByName(QLatin1String(field)).AsFloat()));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GRIDjpd->setItem(row, column, item);
        }
    }
    // aTBL belongs to the data module and isn't this window's own, so it is closed once its values
    // are copied into the cells.
    lines.Close();
    // Called by hand, because the signals that would start it are still blocked.
    BerekenJpdTotalen();
    GRIDjpd->resizeColumnsToContents();
    return true;
}

// Adds up both columns and shows the totals and the balance. It also rewrites cells: a line with
// both a debit and a credit gets what netAmounts makes of the two, so the grid shows the amounts
// that are counted and later sent.
void TKSB0200Form::BerekenJpdTotalen()
{
    const QSignalBlocker quiet(GRIDjpd);
    double totDb = 0, totCr = 0;
    for (int row = 0; row < GRIDjpd->rowCount(); ++row) {
        double db = cellAmount(GRIDjpd, row, kDebet), cr = cellAmount(GRIDjpd, row, kCredit);
        if (db != 0 && cr != 0) {
            // netAmounts changes both variables in place. The cells surely exist here, since
            // cellAmount returns a nonzero value only for an existing one.
            ksb::documents::netAmounts(db, cr);
            GRIDjpd->item(row, kDebet)->setText(twoPlaceText(db));
            GRIDjpd->item(row, kCredit)->setText(twoPlaceText(cr));
        }
        totDb += db;
        totCr += cr;
    }
    // Rounded before they are compared: 0.1 + 0.2 is slightly more than 0.3 in floating point, and
    // a balanced entry would otherwise seem to be out of balance.
    totDb = RoundDec(totDb, DefaultDec);
    totCr = RoundDec(totCr, DefaultDec);
    const QString format = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    const auto show = [&](QLineEdit *e, double v) { e->setText(ksb::rtl::FormatFloat(format, v) + u' ' + DefaultMuntSymbool); };
    show(EDtotdb, totDb);
    show(EDtotcr, totCr);
    // The difference appears on the side that falls short. Debit 150 and credit 100 give 50 in
    // EDsalcr and 0 in EDsaldb; equal totals give 0 in both.
    show(EDsalcr, totCr < totDb ? totDb - totCr : 0);
    show(EDsaldb, totCr < totDb ? 0 : totCr - totDb);
}

// Turns the grid into the table that is sent. It is emptied first, so a second booking doesn't
// carry lines of the first. VOLGNR is left unset; the document's numbers travel as arguments of
// the server call.
void TKSB0200Form::VulJpdLijnen()
{
    CDSjpd.EmptyDataSet();
    for (int row = 0; row < GRIDjpd->rowCount(); ++row) {
        const double db = cellAmount(GRIDjpd, row, kDebet), cr = cellAmount(GRIDjpd, row, kCredit);
        // A skipped line keeps the numbers of the others: they stay the grid's rows.
        if (CHBjpd_zonderbedrag->isChecked() && db == 0 && cr == 0)
            continue;
        CDSjpd.Append();
        // With three rows and the second one skipped, the numbers sent are 1 and 3.
        CDSjpd.FieldByName(QStringLiteral("LYNNR")).SetAsInteger(row + 1);
        CDSjpd.FieldByName(QStringLiteral("BRS")).SetAsString(GRIDjpd->item(row, kBrs)->text());
        CDSjpd.FieldByName(QStringLiteral("OMS")).SetAsString(GRIDjpd->item(row, kOms)->text());
        // Rounded to the decimals of the document's currency, whereas the totals on screen use
        // those of the default currency: with two decimals 12.346 is sent as 12.35.
        CDSjpd.FieldByName(QStringLiteral("DBDOC")).SetAsFloat(RoundDec(db, CurrDocDec));
        CDSjpd.FieldByName(QStringLiteral("CRDOC")).SetAsFloat(RoundDec(cr, CurrDocDec));
        CDSjpd.Post();
    }
}

// Sends the filled lines as one JSON stream and returns to the document whatever the outcome. A
// refusal by the server is shown as a message; an exception goes on to the caller.
void TKSB0200Form::BoekJournaalpost()
{
    try {
        VulJpdLijnen();
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            QByteArray bytes = CDSjpd.SaveToBytes(ksb::memtable::TFDStorageFormat::sfJSON);
            // The buffer reads straight from bytes without a copy, so bytes must stay alive and
            // unchanged until the call is over.
            QBuffer stream(&bytes);
            stream.open(QIODevice::ReadOnly);
            const auto result = proxy->B_DOC_FD_InsertJP(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr,
                                                         &stream);
            // The message takes IntMss, or ExtMss when that is empty, and has no detail if no
            // result came back.
            if (!result || !result->IsSuccess)
                MsgError(0, {},
                         QStringLiteral("FOUT : Journaalpost kon niet worden toegevoegd\r\r")
                             + (result ? result->IntMss.isEmpty() ? result->ExtMss : result->IntMss : QString()),
                         this);
        }
    } catch (...) {
        // The server may have booked lines before the failure, so the document is reloaded first.
        // The exception is then passed on for the caller to report.
        ToonDocument(true);
        throw;
    }
    ToonDocument(true);
}

// Nothing was sent, so the document is shown again without a reload.
void TKSB0200Form::SluitJpPaneel()
{
    ToonDocument(false);
}

// ---- payment files ----

void TKSB0200Form::ToonXmlPaneel()
{
    setWindowTitle(CurrTitel + QStringLiteral(" - Verwerken van een XML Betalingbestand"));
    TCmain->setCurrentWidget(TImain_xml);
    LeesBetalingsbestanden();
    GRIDxml->setFocus();
}

// Reads the list of payment files into CDSxml. An exception is reported here and goes no further,
// so the page still opens, with an empty list. A plain refusal by the server also leaves the list
// empty, without a message.
void TKSB0200Form::LeesBetalingsbestanden()
{
    // Closed before anything can fail, so files from an earlier visit don't stay selectable.
    CDSxml.Close();
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            std::unique_ptr<TResult> result;
            auto sets = proxy->B_BET_Get(0, -1, -1, -1, 1, 0, result);
            const auto *rows = sets ? sets->GetDataSet(QStringLiteral("BET")) : nullptr;
            if (result && result->IsSuccess && rows)
                CDSxml.AppendData(*rows);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij Openen Betalingsbestanden\r\r") + QString::fromUtf8(e.what()), this);
    }
    showFirst(GRIDxml, CDSxml);
    // Set directly, so the button is right even if the load led to no change of the current row.
    BTNxml_boeken->setEnabled(CDSxml.Active() && CDSxml.RecNo() > 0);
}

void TKSB0200Form::BoekBetalingsbestand()
{
    // Tested here as well, because the action can also come from a double click or F12.
    if (!CDSxml.Active() || CDSxml.RecNo() < 1)
        return;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        // The file is named by two numbers of the current record, betnr and payid, and its
        // payments go into the open document.
        const auto result = proxy->B_DOC_FD_BoekXML(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr,
                                                    CDSxml.FieldByName(QStringLiteral("betnr")).AsInteger(),
                                                    CDSxml.FieldByName(QStringLiteral("payid")).AsInteger());
        // A success shows the number of payments in xGood. Otherwise the whole result is handed to
        // the message, and that is null when the server gave none.
        if (result && result->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Er werden %1 betalingen succesvol verwerkt").arg(result->xGood), this);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Betalingsbestand kon niet volledig worden toegevoegd"), result.get(),
                       this);
    }
    // Reloaded after a failure too: a file that wasn't fully processed may still have added lines.
    ToonDocument(true);
}

void TKSB0200Form::SluitXmlPaneel()
{
    ToonDocument(false);
}

// Handles a key for the page that is showing and returns true when it was used. The keys take the
// same methods or buttons as the mouse, and each action is tested against its button where one can
// be off.
bool TKSB0200Form::PageKey(QKeyEvent *event)
{
    // For these two pages the answer of BrsKey or KlKey is final, and none of the keys below
    // apply.
    if (TCmain->currentWidget() == TImain_brs)
        return BrsKey(event);
    if (TCmain->currentWidget() == TImain_kl)
        return KlKey(event);
    const int key = event->key();
    std::function<void()> action;
    if (TCmain->currentWidget() == TImain_jp) {
        const bool lines = TCjp->currentWidget() == TIjp_d;
        // Escape goes back one step: from the lines to the list, from the list to the document.
        // One lambda is wrapped in std::function because two lambdas have no common type for the
        // conditional.
        if (key == Qt::Key_Escape)
            action = lines ? std::function<void()>([this] { BTNjpd_cancel->click(); }) : [this] { SluitJpPaneel(); };
        else if (key == Qt::Key_F12 && lines && BTNjpd_boeken->isEnabled())
            action = [this] { BoekJournaalpost(); };
        else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !lines && GRIDjph->hasFocus()
                 && BTNjph_select->isEnabled())
            action = [this] { BTNjph_select->click(); };
    } else if (TCmain->currentWidget() == TImain_xml) {
        // On this page Escape leaves at once, as it has no second level. F12 books only while the
        // button is enabled.
        if (key == Qt::Key_Escape)
            action = [this] { SluitXmlPaneel(); };
        else if (key == Qt::Key_F12 && BTNxml_boeken->isEnabled())
            action = [this] { BoekBetalingsbestand(); };
    }
    // No action means that the key has no use here, so the caller can still handle it.
    if (!action)
        return false;
    ksb::session::runReportingFailure(action, this);
    return true;
}
