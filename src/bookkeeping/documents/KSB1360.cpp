/*
 * Manages lists of bank statement files that the server keeps, with a shared window and a CODA
 * version of it. The derived constructor calls Build with its texts and columns, wires the
 * function buttons and then calls Zoek. Zoek and the paging methods set a record range, and
 * LeesBestanden has the derived Fetch read it into CDSh, sizes the rows, restores the selection
 * and has ApplyEnableRules set the buttons. Server actions go through RunStep, which reads the
 * list again. The grid's current row decides which file an action works on.
 */
#include "KSB1360.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TableColumn;
using ksb::memtable::TableModel;

namespace {

// The list's grid: the table's columns with the status icon, the status text and the
// comment worked out per row.
class FileListModel : public TableModel {
public:
    FileListModel(ksb::memtable::TFDMemTable *table, QList<TableColumn> columns, QStringList texts, QStringList icons,
                  int commentLength, QObject *parent)
        : TableModel(table, std::move(columns), parent), m_texts(std::move(texts)), m_icons(std::move(icons)),
          m_commentLength(commentLength)
    {
    }
    // CFicon, CFstatus and CFcomm are not fields of the table but are worked out here from Status,
    // CheckMessages, xErr and xWarn. Other columns go to the base model, except for their
    // alignment.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QString field = columns().value(index.column()).field;
        // Aligned to the top in each column, because a row can be several lines high and the
        // number and date should stand beside the first comment line.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(columns().value(index.column()).alignment | Qt::AlignTop);
        const bool icon = field == QLatin1String("CFicon"), status = field == QLatin1String("CFstatus"),
                   comment = field == QLatin1String("CFcomm");
        if (!icon && !status && !comment)
            return TableModel::data(index, role);
        auto *t = table();
        if (!t || !t->Active() || index.row() >= t->RecordCount())
            return {};
        // Reading a field means moving the table to that record. The position is shared with the
        // window, so it is remembered here and put back below; a return between the two would
        // leave the table on the wrong record after a repaint.
        const int keep = t->RecNo();
        t->SetRecNo(index.row() + 1);
        const int st = t->FieldByName(QStringLiteral("Status")).AsInteger();
        QVariant out;
        // A status outside the list gives no icon, and in the next branch an empty text.
        if (icon && role == Qt::DecorationRole && st >= 0 && st < m_icons.size())
            out = QIcon(QStringLiteral(":/ksb/icons/") + m_icons[st]);
        else if (status && role == Qt::DisplayRole)
            out = st >= 0 && st < m_texts.size() ? m_texts[st] : QString();
        else if (comment && role == Qt::DisplayRole)
            // One grid line per comment line.
            out = StatementFileComment(t->FieldByName(QStringLiteral("CheckMessages")).AsString(),
                                       t->FieldByName(QStringLiteral("xErr")).AsInteger(),
                                       t->FieldByName(QStringLiteral("xWarn")).AsInteger(), m_commentLength)
                      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        t->SetRecNo(keep);
        return out;
    }

private:
    // Both lists are indexed by the Status value, so their order matters: for CODA files status 2
    // takes the third text and the third icon.
    QStringList m_texts, m_icons;
    int m_commentLength;
};

} // namespace

// Joins the non-empty message lines and a line with the counts. Messages "A" and "B" with 2 errors
// and 1 warning give "A", "B" and "2 Fout(en), 1 Waarschuwing(en)", separated by carriage returns,
// and lines becomes 3. The grid uses the text and LeesBestanden the line count, so that the row
// height fits the comment.
QString StatementFileComment(const QString &checkMessages, int xerr, int xwarn, int maxLength, int *lines)
{
    QStringList out;
    for (const QString &l : checkMessages.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts))
        out << l;
    // Guarantees at least one line, so a row never gets height zero. With no messages but 1 error
    // the result is "(Geen)" followed by "1 Fout(en)".
    if (out.isEmpty())
        out << QStringLiteral("(Geen)");
    if (xerr + xwarn > 0) {
        QString count;
        if (xerr > 0)
            count = QStringLiteral("%1 Fout(en)").arg(xerr);
        if (xwarn > 0)
            count += (count.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("%1 Waarschuwing(en)").arg(xwarn);
        out << count;
    }
    // Counted before the text is cut to maxLength, so a long comment may show fewer lines than
    // reported here.
    if (lines)
        *lines = int(out.size());
    return out.join(QLatin1Char('\r')).left(maxLength);
}

// ---- the shared list window ----

TStatementFilesForm::TStatementFilesForm(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    // The window deletes itself on closing, so it has to be created with new and may not be used
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

// The caption is the button's key and is compared exactly. A changed caption must therefore change
// in the lists given to Build, in the wiring and in ApplyEnableRules alike; otherwise the lookup
// gives nullptr.
QPushButton *TStatementFilesForm::Button(const QString &text) const
{
    for (QPushButton *b : m_functionButtons)
        if (b->text() == text)
            return b;
    return nullptr;
}

// To be called once, from the derived constructor and before anything that uses the widgets or
// Button(). An extraSelection widget is put in the selection page's layout and so becomes a child
// of that page.
void TStatementFilesForm::Build(const Kind &kind, const QStringList &statusChoices, const QStringList &sortChoices,
                                const QStringList &basic, const QStringList &extra, QWidget *extraSelection)
{
    m_kind = kind;
    auto *main = new QVBoxLayout(this);
    GRIDh = new QTableView(this);
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    const auto centre = Qt::AlignHCenter | Qt::AlignTop;
    QList<TableColumn> cols = {{QStringLiteral("CFicon"), QStringLiteral("\u00a0"), centre, {}},
                               {QLatin1String(kind.numberField), QLatin1String(kind.numberHeader), centre, {}},
                               {QStringLiteral("TS"), QStringLiteral("Tijdstip"), Qt::AlignLeft | Qt::AlignTop,
                                QStringLiteral("dd/mm/yyyy hh:nn")},
                               {QStringLiteral("CFstatus"), QStringLiteral("Status"), Qt::AlignLeft | Qt::AlignTop, {}},
                               {QStringLiteral("CFcomm"), QStringLiteral("Opmerkingen"), Qt::AlignLeft | Qt::AlignTop, {}}};
    // CODA files show their statement date and journal, which makes eight columns; other kinds
    // show a booking date instead, which makes seven.
    if (QLatin1String(kind.dataset) == QLatin1String("CODA2H"))
        cols << TableColumn{QStringLiteral("Datum"), QStringLiteral("Datum uittr."), centre, QStringLiteral("dd/mm/yyyy")}
             << TableColumn{QStringLiteral("dagb"), QStringLiteral("Dagboek"), centre, {}};
    else
        cols << TableColumn{QStringLiteral("bdatum"), QStringLiteral("B.datum"), Qt::AlignLeft | Qt::AlignTop,
                            QStringLiteral("dd/mm/yyyy")};
    cols << TableColumn{QStringLiteral("doc"), QStringLiteral("Doc.nr"), centre, {}};
    GRIDh->setModel(new FileListModel(&CDSh, cols, kind.statusTexts, kind.statusIcons, kind.commentLength, GRIDh));
    StyleDataGrid(GRIDh, 4);
    // One width per column, in the order of cols. The array holds eight entries, the longest
    // column set; a ninth column needs an entry here too, or the loop below reads past the end.
    const int widths[] = {32, 70, 130, kind.statusWidth, 300, 80, 80, 80};
    // A column is never narrower than its heading ("Datum uittr." in the desktop's font).
    const QFontMetrics heading(GRIDh->horizontalHeader()->font());
    for (int i = 0; i < int(cols.size()); ++i)
        GRIDh->setColumnWidth(i, std::max(widths[i], heading.horizontalAdvance(cols[i].header) + 12));
    main->addWidget(GRIDh, 1);

    TCmain = new QTabWidget(this);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TCmain->setTabPosition(QTabWidget::South);
    auto *selection = new QWidget;
    auto *sel = new QGridLayout(selection);
    CBstatus = new QComboBox(selection);
    CBstatus->setObjectName(QStringLiteral("CBstatus"));
    CBstatus->addItems(statusChoices);
    CBsort = new QComboBox(selection);
    CBsort->setObjectName(QStringLiteral("CBsort"));
    CBsort->addItems(sortChoices);
    sel->addWidget(new QLabel(QStringLiteral("Selectie : "), selection), 0, 0);
    sel->addWidget(CBstatus, 0, 1);
    // Next free grid row. With an extra selection the sort box lands in row 2 and the paging box
    // spans three rows; without it these are row 1 and two rows.
    int row = 1;
    if (extraSelection) {
        sel->addWidget(extraSelection, row++, 0, 1, 2);
    }
    sel->addWidget(new QLabel(QStringLiteral("Gesorteerd op :"), selection), row, 0);
    sel->addWidget(CBsort, row, 1);
    auto *paging = new QGroupBox(QStringLiteral("# Op te halen bestanden"), selection);
    auto *pl = new QHBoxLayout(paging);
    EDaantal = new QSpinBox(paging);
    EDaantal->setObjectName(QStringLiteral("EDaantal"));
    EDaantal->setRange(1, 100000);
    EDaantal->setValue(AantalRecords);
    CHKalles = new QCheckBox(QStringLiteral("Alle Documenten ophalen"), paging);
    CHKalles->setObjectName(QStringLiteral("CHKalles"));
    BTNvorige = new QPushButton(QStringLiteral("<"), paging);
    BTNvorige->setObjectName(QStringLiteral("BTNvorige"));
    BTNvolgende = new QPushButton(QStringLiteral(">"), paging);
    BTNvolgende->setObjectName(QStringLiteral("BTNvolgende"));
    pl->addWidget(EDaantal);
    pl->addWidget(CHKalles);
    pl->addWidget(BTNvorige);
    pl->addWidget(BTNvolgende);
    sel->addWidget(paging, 0, 2, row + 1, 1);
    BTNzoek = new QPushButton(QStringLiteral("Zoek"), selection);
    BTNzoek->setObjectName(QStringLiteral("BTNzoek"));
    sel->addWidget(BTNzoek, 0, 3);
    sel->setColumnStretch(4, 1);
    TCmain->addTab(selection, QStringLiteral("Selectie"));
    // Each list of captions becomes a tab page. The buttons of both pages end up in
    // m_functionButtons, where Button() and ApplyEnableRules find them.
    for (const auto &[title, texts] : {std::pair{QStringLiteral("Basisfuncties"), basic},
                                       std::pair{QStringLiteral("Extra Functies"), extra}}) {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        int i = 0;
        for (const QString &t : texts) {
            auto *b = new QPushButton(t, page);
            b->setMinimumWidth(260);
            m_functionButtons << b;
            // Fills columns of three buttons from top to bottom: the fifth, i = 4, goes to row 1
            // of column 1.
            grid->addWidget(b, i % 3, i / 3);
            ++i;
        }
        grid->setColumnStretch(4, 1);
        TCmain->addTab(page, title);
    }
    main->addWidget(TCmain);

    // The first choice means every status and becomes -1; the fourth, index 3, becomes status 2.
    // The choices must therefore follow the order of the status values. A new choice takes effect
    // at the next read.
    connect(CBstatus, &QComboBox::currentIndexChanged, this, [this](int i) { CurrStatus = i - 1; });
    connect(BTNzoek, &QPushButton::clicked, this, [this] { Zoek(); });
    connect(BTNvolgende, &QPushButton::clicked, this, [this] { VolgendePagina(); });
    connect(BTNvorige, &QPushButton::clicked, this, [this] { VorigePagina(); });
    // Keeps the table on the record of the selected row, counted from 1, before the buttons are
    // set according to its status.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSh.Active())
            CDSh.SetRecNo(current.row() + 1);
        ApplyEnableRules();
    });
}

// Both keys return here, so QDialog does not handle Escape a second time with its own reject().
void TStatementFilesForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        Zoek();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Starts a new search at page 1. With 50 in the box the range is 1 to 50; with the check box on,
// both limits are -1 to ask for the whole list.
void TStatementFilesForm::Zoek()
{
    AantalOpTeHalen = EDaantal->value();
    if (CHKalles->isChecked()) {
        CurrFrom = -1;
        CurrTo = -1;
    } else {
        CurrFrom = 1;
        CurrTo = AantalOpTeHalen;
    }
    CurrPage = 1;
    LeesBestanden(-1);
}

// Moves the range on by one page, from 1-50 to 51-100. The step is the number taken over by the
// last Zoek, so a changed value in the box counts only from the next search.
void TStatementFilesForm::VolgendePagina()
{
    CurrFrom += AantalOpTeHalen;
    CurrTo += AantalOpTeHalen;
    ++CurrPage;
    LeesBestanden(-1);
}

// The reverse step, from 51-100 back to 1-50; on page 1 it does nothing, which keeps the range
// from dropping below record 1.
void TStatementFilesForm::VorigePagina()
{
    if (CurrPage <= 1)
        return;
    CurrFrom -= AantalOpTeHalen;
    CurrTo -= AantalOpTeHalen;
    --CurrPage;
    LeesBestanden(-1);
}

// Reads a field of the selected row, or gives the fallback when nothing is selected. The row comes
// from the grid, not from the table's own position, which other loops move. The const_cast is
// there because reading requires moving the table to that record.
QVariant TStatementFilesForm::Current(const char *field, const QVariant &fallback) const
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0 || !GRIDh->currentIndex().isValid())
        return fallback;
    auto &t = const_cast<ksb::memtable::TFDMemTable &>(CDSh);
    t.SetRecNo(GRIDh->currentIndex().row() + 1);
    return t.FieldByName(QLatin1String(field)).AsVariant();
}

// Gives -1 without a selection, which LeesBestanden takes as the first row.
int TStatementFilesForm::CurrentRecNo() const
{
    return GRIDh->currentIndex().isValid() ? GRIDh->currentIndex().row() + 1 : -1;
}

// Reads the current range again and selects recNo. The table is closed first, so a missing proxy
// or a fetch that is not ok shows an empty list and not the previous one.
void TStatementFilesForm::LeesBestanden(int recNo)
{
    CDSh.Close();
    ILHeights.clear();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            bool ok = false;
            auto sets = Fetch(*proxy, ok);
            ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QLatin1String(m_kind.dataset)) : nullptr;
            if (ok && rows)
                CDSh.AppendData(*rows);
        }
    } catch (const std::exception &e) {
        // The first four letters of the dataset name the kind of file: "CODA2H" gives "CODA".
        MsgError(0, {}, QStringLiteral("FOUT : Bij ophalen van %1-bestanden\r\r").arg(QLatin1String(m_kind.dataset).left(4)) +
                            ksb::session::failureText(e),
                 this);
    }
    if (CDSh.Active()) {
        // Measures each comment with the same function and length as the grid model. With a
        // rowHeight of 24, a comment of 3 lines makes a row 72 high. The loop leaves the table at
        // its end; selecting a row afterwards brings it back to a record.
        for (CDSh.First(); !CDSh.Eof(); CDSh.Next()) {
            int lines = 1;
            StatementFileComment(CDSh.FieldByName(QStringLiteral("CheckMessages")).AsString(),
                                 CDSh.FieldByName(QStringLiteral("xErr")).AsInteger(),
                                 CDSh.FieldByName(QStringLiteral("xWarn")).AsInteger(), m_kind.commentLength, &lines);
            ILHeights << lines;
        }
        for (int i = 0; i < ILHeights.size(); ++i)
            GRIDh->setRowHeight(i, m_kind.rowHeight * ILHeights[i]);
    }
    const int rows = CDSh.Active() ? CDSh.RecordCount() : 0;
    // With 5 rows, -9999 selects row 5, -1 row 1 and 3 row 3. A number that no longer exists, such
    // as 7, falls back to row 1.
    int target = recNo == -9999 ? rows : recNo == -1 ? 1 : recNo;
    if (target < 1 || target > rows)
        target = 1;
    if (rows > 0)
        GRIDh->setCurrentIndex(GRIDh->model()->index(target - 1, 1));
    // Called directly as well, since an empty list or an unchanged row sends no selection signal.
    ApplyEnableRules();
}

// Runs one server action and reads the list again, also after an exception, because the action may
// have changed something before it failed. The proxy exists only during the call, so a step must
// not keep a reference to it.
void TStatementFilesForm::RunStep(const QString &failureText, const std::function<void(TKSBServerMethodsClient &)> &step,
                                  int recNo)
{
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr)
            step(*proxy);
    } catch (const std::exception &e) {
        MsgError(0, {}, failureText + QStringLiteral("\r\r") + ksb::session::failureText(e), this);
    }
    LeesBestanden(recNo);
}

// ---- bank statement files ----

TKSB1360Form::TKSB1360Form(TDMForm *dm, QWidget *owner) : TStatementFilesForm(dm, owner)
{
    setObjectName(QStringLiteral("KSB1360Form"));
    setWindowTitle(QStringLiteral("Beheer CODA-Bestanden"));
    auto *journals = new QWidget;
    auto *jl = new QHBoxLayout(journals);
    jl->setContentsMargins(0, 0, 0, 0);
    jl->addWidget(new QLabel(QStringLiteral("Dagboeken : "), journals));
    CBdagb = new QComboBox(journals);
    CBdagb->setObjectName(QStringLiteral("CBdagb"));
    jl->addWidget(CBdagb, 1);
    // The status texts and icons run from status 0 to 4. The selection list has the same order
    // with one entry for all files in front, which is what the index minus 1 in Build relies on.
    Build({"CODA2H", "CodaNr", "Coda.nr",
           {QStringLiteral("Nieuw CODA-bestand"), QStringLiteral("CODA-bestand met Fouten/Waarschuwingen"),
            QStringLiteral("CODA-bestand Ok - klaar om verwerkt te worden"), QStringLiteral("CODA-bestand - geboekt"),
            QStringLiteral("CODA-bestand - geboekt en geanalyseerd")},
           {QStringLiteral("ok_red.svg"), QStringLiteral("Error_red.svg"), QStringLiteral("ok_green.svg"),
            QStringLiteral("ok_orange.svg"), QStringLiteral("ok_green.svg")},
           300, 300, 24},
          {QStringLiteral("Alle CODA-bestanden"), QStringLiteral("Nieuwe CODA-bestanden"),
           QStringLiteral("CODA-bestanden met Fouten/Waarschuwingen"), QStringLiteral("CODA-bestanden die klaar zijn om te verwerken"),
           QStringLiteral("CODA-bestanden waarvan Uittreksel aangemaakt is"),
           QStringLiteral("CODA-bestanden waarvan Analyse reeds uitgevoerd is")},
          {QStringLiteral("CODA-Nr"), QStringLiteral("Datum CODA-bestand"), QStringLiteral("Dagboek")},
          {QStringLiteral("CODA-bestand Controleren"), QStringLiteral("CODA-bestand Verwijderen"),
           QStringLiteral("CODA-bestand Boeken"), QStringLiteral("Bekijk CODA-bestand (tekstformaat)"),
           QStringLiteral("Alle Foutieve CODA-bestanden Verwijderen")},
          {QStringLiteral("CODA-bestand opnieuw Converteren"), QStringLiteral("Alle CODA-bestanden opnieuw Converteren"),
           QStringLiteral("Alle CODA bestanden opnieuw analyseren")},
          journals);
    resize(ksb::ui::scaled(1100, ksb::ui::userScale()), ksb::ui::scaled(560, ksb::ui::userScale()));

    // The financial journals of the open year.
    CBdagb->addItem(QStringLiteral("(Allemaal)"));
    // SLdagb runs parallel to CBdagb, one code for each entry, so the entry for all journals needs
    // one too. Without it each journal would select its neighbour's code.
    SLdagb << QString();
    try {
        // The year number is padded to four digits: 2024 reads table BJ2024DAGB, and 7 would read
        // BJ0007DAGB.
        if (m_dm && m_dm->Open_aTBL(QStringLiteral("BJ%1DAGB").arg(BJnr, 4, 10, QLatin1Char('0')), QStringLiteral("dagb,oms"),
                                    QStringLiteral("soortdoc='F'"), QStringLiteral("dagb"), -1, -1)) {
            for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
                CBdagb->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString());
                SLdagb << m_dm->aTBL.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
            }
            m_dm->aTBL.Close();
        }
    } catch (const std::exception &) {
        // Without the journals only "(Allemaal)" is offered.
    }
    // Connected after the list is filled, so filling it does not change CurrDagb. An index outside
    // the list gives an empty code.
    connect(CBdagb, &QComboBox::currentIndexChanged, this, [this](int i) { CurrDagb = SLdagb.value(i).trimmed(); });

    // Needs the buttons that Build makes. The action is copied into the connection, and what it
    // throws is reported with this window as parent.
    const auto wire = [this](const QString &text, std::function<void()> action) {
        connect(Button(text), &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    // The file number and the position are both taken before RunStep closes and reloads the table,
    // so the step works on the chosen file and the selection returns to the same place.
    wire(QStringLiteral("CODA-bestand Controleren"), [this] {
        const int nr = Current("CodaNr", -1).toInt();
        RunStep(QStringLiteral("FOUT : Bij Controleren van CODA-bestand"), [nr](auto &p) { p.B_CODA22_Check(nr); },
                CurrentRecNo());
    });
    wire(QStringLiteral("CODA-bestand Boeken"), [this] {
        const int nr = Current("CodaNr", -1).toInt();
        RunStep(QStringLiteral("FOUT : Bij Boeken van CODA-bestand"), [nr](auto &p) { p.B_CODA22_CreateUittreksel(nr); },
                CurrentRecNo());
    });
    wire(QStringLiteral("CODA-bestand opnieuw Converteren"), [this] {
        const int nr = Current("CodaNr", -1).toInt();
        RunStep(QStringLiteral("FOUT : Bij Controleren van CODA-bestand"), [nr](auto &p) { p.B_CODA22_Convert(nr, 1); },
                CurrentRecNo());
    });
    // Passes -1 where the single conversion passes a file number; no row's number is read here.
    wire(QStringLiteral("Alle CODA-bestanden opnieuw Converteren"), [this] {
        RunStep(QStringLiteral("FOUT : Bij Controleren van CODA-bestand"), [](auto &p) { p.B_CODA22_Convert(-1, 1); },
                CurrentRecNo());
    });
    wire(QStringLiteral("CODA-bestand Verwijderen"), [this] { Verwijderen(); });
    wire(QStringLiteral("Alle Foutieve CODA-bestanden Verwijderen"), [this] {
        if (MsgQuestion(9, {5}, QString(), this) != mrYes)
            return;
        // Goes back to the first row, because the deletions shift the positions of the remaining
        // files.
        RunStep(QStringLiteral("FOUT : Bij verwijderen van CODA-bestand"), [](auto &p) { p.B_CODA22_DeleteBadFiles(); }, -1);
    });
    // Only queues the analysis: the message appears when the job was accepted, that is with a
    // result of 0 or more, and the list is not read again.
    wire(QStringLiteral("Alle CODA bestanden opnieuw analyseren"), [this] {
        auto pars = ksb::datasnap::makeRecord<TCodaAnalysePars>();
        pars->CodaNr = -1;
        pars->RModule = QStringLiteral("KSB");
        pars->MSoort = 1;
        pars->RNr = 1301;
        if (m_dm && m_dm->BGJobs && m_dm->BGJobs->AddBGMethod2(pars.get(), {}) >= 0)
            MsgSuccess(0, {}, QStringLiteral("De Analyse van alle openstaande CODA bestanden zal nu worden uitgevoerd in de "
                                             "achtergrond"),
                       this);
    });
    wire(QStringLiteral("Bekijk CODA-bestand (tekstformaat)"), [this] {
        TEditParamsForm dialog(this, QStringLiteral("Bekijken CODA-bestand"));
        dialog.SetBounds(1050, 100, 10);
        dialog.CreateGroup(QStringLiteral("data"), QString());
        // Empty lines are kept, so the text shows the file line by line. The list is handed over
        // by address and has to live until the dialog is done.
        const QStringList lines = Current("CodaData").toString().split(QRegularExpression(QStringLiteral("\r\n|\n")));
        dialog.AddMemoParam(QStringLiteral("data"), QStringLiteral("codadata"), QStringLiteral("CODA-bestand :"), 900, &lines,
                            600);
        ksb::ui::Presenter::instance().exec(&dialog);
    });

    CBstatus->setCurrentIndex(0);
    Button(QStringLiteral("Alle CODA-bestanden opnieuw Converteren"))->setEnabled(KSBLevel > ulAdmin);
    // Comes last because it needs the widgets and the journal list. It also has to run from this
    // constructor and not from the base class's, where the Fetch and ApplyEnableRules of this
    // class are not yet in effect.
    Zoek();
}

// Reads one range of file headers with the chosen status, sort order and journal. ok becomes true
// only with a result that reports success; otherwise LeesBestanden ignores the returned sets.
std::unique_ptr<ksb::datasnap::TFDJSONDataSets> TKSB1360Form::Fetch(TKSBServerMethodsClient &proxy, bool &ok)
{
    std::unique_ptr<TResult> r;
    auto sets = proxy.B_CODA22_GetH(-1, CurrStatus, CBsort->currentIndex(), CurrDagb, CurrFrom, CurrTo, r);
    ok = r && r->IsSuccess;
    return sets;
}

// Switches each function button off and then on again where the selected file's status allows it.
// With status 1 a file can be checked and converted again but not booked; with status 2 it can be
// checked and booked; from 3 on neither.
void TKSB1360Form::ApplyEnableRules()
{
    const bool row = CDSh.Active() && CDSh.RecordCount() > 0 && GRIDh->currentIndex().isValid();
    const int status = Current("Status", -1).toInt();
    for (QPushButton *b : m_functionButtons)
        b->setEnabled(false);
    // Works on the open files together and not on the selected one, so it stays available with an
    // empty list.
    Button(QStringLiteral("Alle CODA bestanden opnieuw analyseren"))->setEnabled(true);
    if (!row)
        return;
    for (const char *t : {"Bekijk CODA-bestand (tekstformaat)", "CODA-bestand Verwijderen", "Alle Foutieve CODA-bestanden Verwijderen"})
        Button(QLatin1String(t))->setEnabled(true);
    Button(QStringLiteral("CODA-bestand Controleren"))->setEnabled(status < 3);
    Button(QStringLiteral("CODA-bestand Boeken"))->setEnabled(status == 2);
    Button(QStringLiteral("CODA-bestand opnieuw Converteren"))->setEnabled(status == 1);
    // Converting every file again is for system administrators.
    Button(QStringLiteral("Alle CODA-bestanden opnieuw Converteren"))->setEnabled(status == 1 && KSBLevel > ulAdmin);
}

// A file the server refused to delete keeps its row, and the user is told.
void TKSB1360Form::Verwijderen()
{
    if (MsgQuestion(0, {}, QStringLiteral("Verwijderen van dit CODA-bestand"), this) != mrYes)
        return;
    raise();
    activateWindow();
    // Read after the question is answered, so it is the file selected at that moment.
    const int nr = Current("CodaNr", -1).toInt();
    // Stays false without a proxy too, so the user is then told that the file was not deleted.
    bool deleted = false;
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr)
            deleted = proxy->B_CODA22_Delete(nr);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij verwijderen van CODA-bestand\r\r") + ksb::session::failureText(e), this);
        // Returns without reading the list again, so the row and the selection stay as they were.
        return;
    }
    if (!deleted) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij verwijderen van CODA-bestand\r\rDit CODA-bestand werd niet verwijderd."), this);
        return;
    }
    LeesBestanden(-1);
}
