/*
 * Reads purchase or sales documents from a spreadsheet into a memory table and sends that table as
 * XML to the server. One layout list per kind both defines the fields of the table and steers the
 * filling of a row, so field i of the table belongs to entry i of the list. Stap1 fills the table
 * and sets NextStap to 2, which enables Stap2; an edit of the file name or the description sets it
 * back to 1. Messages gather in m_log and reach the screen through ShowLog.
 */
#include "IMP1001.h"

#include "ImportsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "ImportCells.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"
#include "XlsxReader.h"

#include <QBuffer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// Text, Number and Date look at a cell of the sheet. Empty stores the empty text, while Unset
// calls no setter, so the field keeps the state Append gave it.
enum class Read { Text, Number, Date, Empty, Unset };

// One field of the document table: its name, type and size, and how a row fills it (a
// column of the sheet, the empty text, or no value).
struct LayoutField {
    QString name;
    FieldType type;
    // The width of a String field, and also the length to which ReadRow cuts the cell's text; 0
    // for Float and Date.
    int size;
    Read read;
    // Column letters in the sheet; empty for Read::Empty and Read::Unset, which read no cell.
    QString column;
};

LayoutField text(const char *name, int size, const char *column)
{
    return {QLatin1String(name), FieldType::String, size, Read::Text, QLatin1String(column)};
}
LayoutField number(const char *name, const char *column)
{
    return {QLatin1String(name), FieldType::Float, 0, Read::Number, QLatin1String(column)};
}
LayoutField date(const char *name, const char *column)
{
    return {QLatin1String(name), FieldType::Date, 0, Read::Date, QLatin1String(column)};
}

// Column letters from 0 ("A") up.
QString columnLetters(int index)
{
    QString s;
    // Letters have no zero digit, so the index is first raised to count from 1 and each round
    // takes one off again. Index 25 becomes 26 and gives Z, with nothing left over; index 26
    // becomes 27, gives A and leaves 1, which gives a second A in front: AA.
    for (++index; index > 0; index = (index - 1) / 26)
        s.prepend(QChar(u'A' + (index - 1) % 26));
    return s;
}

// The layouts in the order of the table's fields. Amounts n come from the pair of columns
// that starts at `pairs` (account, then amount).
QList<LayoutField> layout(bool purchase)
{
    // Columns A to L mean the same for both kinds; from M on the sheets differ.
    QList<LayoutField> f{text("doc", 8, "A"),     text("revisie", 1, "B"), text("dagb", 6, "C"),
                         text("fc", 1, "D"),      text("klnr", 10, "E"),   date("fdatum", "F"),
                         date("vdatum", "G"),     date("ldatum", "H"),     number("totaal", "I"),
                         number("btw", "J"),      text("munt", 3, "K"),    number("koers", "L")};
    int pairs = 0;
    if (purchase) {
        // f28150 and z28150 have no column of their own, so the sheet goes straight on from Q
        // (btwafh) to R (gm).
        f << number("basis81", "M") << number("basis82", "N") << number("basis83", "O") << number("basisDIV", "P")
          << text("btwafh", 6, "Q")
          << LayoutField{QStringLiteral("f28150"), FieldType::Float, 0, Read::Unset, QString()}
          << LayoutField{QStringLiteral("z28150"), FieldType::String, 10, Read::Unset, QString()}
          << text("gm", 20, "R") << text("ref", 30, "S") << text("klnaam", 40, "T") << text("kladres", 40, "U")
          << text("klpc", 8, "V") << text("klgem", 30, "W") << text("klisoland", 2, "X") << text("klbtwnr", 20, "Y");
        f << LayoutField{QStringLiteral("plankode"), FieldType::String, 6, Read::Empty, QString()}
          << text("comm", 255, "Z");
        // Index 26 is the column right after Z, the last one named above. A column added before
        // the pairs has to move this number too.
        pairs = 26; // AA
    } else {
        f << number("basis00", "M") << number("basis01", "N") << number("basis02", "O") << number("basis03", "P")
          << number("basis45", "Q") << number("basis46", "R") << number("basis44", "S") << number("basis47", "T")
          << number("basis48", "U") << number("basis49", "V") << number("basisDIV", "W") << text("gm", 20, "X")
          << text("ref", 30, "Y") << text("klnaam", 40, "Z") << text("kladres", 40, "AA") << text("klpc", 8, "AB")
          << text("klgem", 30, "AC") << text("klisoland", 2, "AD") << text("klbtwnr", 20, "AE");
        f << LayoutField{QStringLiteral("plankode"), FieldType::String, 6, Read::Empty, QString()}
          << text("comm", 255, "AF");
        pairs = 32; // AG
    }
    // Each n takes two columns, arek none. For purchases n = 1 reads AA and AB and n = 10 reads 26
    // + 18 = 44 and 45, AS and AT; for sales the pairs run from AG and AH to AY and AZ.
    for (int n = 1; n <= 10; ++n) {
        f << LayoutField{QStringLiteral("brs%1").arg(n), FieldType::String, 6, Read::Text,
                         columnLetters(pairs + 2 * (n - 1))}
          << LayoutField{QStringLiteral("bedrag%1").arg(n), FieldType::Float, 0, Read::Number,
                         columnLetters(pairs + 2 * (n - 1) + 1)}
          << LayoutField{QStringLiteral("arek%1").arg(n), FieldType::String, 6, Read::Empty, QString()};
    }
    if (purchase)
        for (int n = 1; n <= 10; ++n)
            f << LayoutField{QStringLiteral("z28150_%1").arg(n), FieldType::String, 15, Read::Empty, QString()};
    return f;
}

// Every kind other than "A" gets the sales layout, so an unknown kind has to be stopped earlier,
// as Stap1 does. Both lists are built once, at the first call, and live until the program ends,
// which keeps the returned reference valid.
const QList<LayoutField> &layoutOf(const QString &kind)
{
    static const QList<LayoutField> purchase = layout(true), sales = layout(false);
    return kind == QLatin1String("A") ? purchase : sales;
}

// Adds the fields in list order; ReadRow depends on that when it pairs Fields(i) with entry i.
void defineTable(TFDMemTable &t, const QList<LayoutField> &fields)
{
    for (const LayoutField &f : fields)
        t.AddField(f.name, f.type, f.size);
    t.Open();
}

} // namespace

// Takes over pStream, but only points to dm, which must outlive this object. The description goes
// to the base class and is also kept in Oms, which Run sends.
TIMPImportExcelEnVerwerkenMethod::TIMPImportExcelEnVerwerkenMethod(TDMForm *dm, const QString &pSoortDoc,
                                                                   const QString &pOms, const QString &pComm,
                                                                   std::unique_ptr<QBuffer> pStream, bool pVerwerken,
                                                                   bool pBoeken)
    : TCustomBgMethod(pOms)
    , SoortDoc(pSoortDoc)
    , Oms(pOms)
    , Comm(pComm)
    , Stream(std::move(pStream))
    , m_dm(dm)
{
    Q_UNUSED(pVerwerken);
    Q_UNUSED(pBoeken);
}

// Defined here because the header only forward-declares QBuffer, and the unique_ptr needs the full
// type to delete it.
TIMPImportExcelEnVerwerkenMethod::~TIMPImportExcelEnVerwerkenMethod() = default;

// Gets its proxy from m_dm and leaves the connection parameter unused. The stream is lent to the
// call and stays owned here; it is to stand at its start. Without a proxy this throws, which the
// button's runReportingFailure around Stap2 picks up.
std::unique_ptr<TResult> TIMPImportExcelEnVerwerkenMethod::Run(ksb::datasnap::TDSConnection *)
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        throw std::runtime_error("Geen verbinding met de server");
    // The server checks and books whatever the window asked.
    return proxy->B_IMP_FromExcel(SoortDoc, Oms, Comm, Stream.get(), true, true);
}

TIMP1001Form::TIMP1001Form(TDMForm *dm, QWidget *owner)
    : ksb::ui::ScaledDialog(owner, "IMP1001Form", QStringLiteral("Importeren Documenten vanuit Excel"), 760, 620)
    , m_dm(dm)
{
    // Both tables exist before StelIn tells the kind, so the same window can serve either one.
    defineTable(CDSdoca, layoutOf(QStringLiteral("A")));
    defineTable(CDSdocv, layoutOf(QStringLiteral("V")));

    auto *v = new QVBoxLayout(PANELscale);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Excel-bestand : "), ksb::imports::fileRow(PANELscale, EDfname, BTNfname));
    EDstartrij = new QSpinBox(PANELscale);
    EDstartrij->setObjectName(QStringLiteral("EDstartrij"));
    // 1048576 is the last row an xlsx sheet can have.
    EDstartrij->setRange(1, 1048576);
    // Row 1 is left out unless the user lowers this.
    EDstartrij->setValue(2);
    EDstartrij->setMaximumWidth(100);
    form->addRow(QStringLiteral("Startrij : "), EDstartrij);
    EDoms = new QLineEdit(PANELscale);
    EDoms->setObjectName(QStringLiteral("EDoms"));
    EDoms->setMaxLength(250);
    form->addRow(QStringLiteral("Omschrijving : "), EDoms);
    MEMOcomm = new QPlainTextEdit(PANELscale);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    MEMOcomm->setMaximumHeight(70);
    form->addRow(QStringLiteral("Commentaar : "), MEMOcomm);
    v->addLayout(form);
    BTNstap1 = ksb::imports::button(PANELscale, "BTNstap1", QStringLiteral("Stap 1 : Documenten inlezen van Excel"));
    BTNstap2 = ksb::imports::button(
        PANELscale, "BTNstap2", QStringLiteral("Stap 2 : Documenten Importeren, Controleren en boeken (op achtergrond)"));
    for (QPushButton *b : {BTNstap1, BTNstap2}) {
        b->setMinimumHeight(34);
        v->addWidget(b);
    }
    MEMOr = ksb::imports::logMemo(PANELscale, "MEMOr");
    v->addWidget(MEMOr, 1);

    connect(BTNfname, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(BTNstap1, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Stap1(); }, this); });
    connect(BTNstap2, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Stap2(); }, this); });
    // A change of either text makes the table read earlier count no longer: step 2 is closed until
    // step 1 has run again.
    for (QLineEdit *e : {EDfname, EDoms})
        connect(e, &QLineEdit::textChanged, this, [this] {
            NextStap = 1;
            UpdateButtons();
        });

    ksb::ui::installEnterAsTab(this);
    EDfname->clear();
    // Set explicitly, because clearing a field that is already empty emits no textChanged and the
    // buttons would keep their initial state.
    NextStap = 1;
    UpdateButtons();
}

TIMP1001Form::~TIMP1001Form() = default;

// Has to run before Stap1, which refuses any kind but "A" and "V". With another kind the general
// title of the constructor stays.
void TIMP1001Form::StelIn(const QString &pSoortDoc)
{
    CurrSoortDoc = pSoortDoc;
    if (CurrSoortDoc == QLatin1String("A"))
        setWindowTitle(QStringLiteral("Importeren Aankoopdocumenten vanuit Excel"));
    else if (CurrSoortDoc == QLatin1String("V"))
        setWindowTitle(QStringLiteral("Importeren Verkoopdocumenten vanuit Excel"));
}

void TIMP1001Form::ChooseFile()
{
    const QString name = ksb::ui::Presenter::instance().openFileName(
        this, QString(),
        QStringLiteral("Excel bestanden (xls) (*.xls);;Excel bestanden (xlsx) (*.xlsx);;Alle bestanden (*)"));
    // An empty name keeps the file chosen before. A different name fires textChanged and so leads
    // back to step 1.
    if (!name.isEmpty())
        EDfname->setText(name);
}

// NextStap has one value, so at most one step button is enabled. After a successful step 1 its own
// button stays off until the file name or the description is edited.
void TIMP1001Form::UpdateButtons()
{
    const bool filled = !EDfname->text().trimmed().isEmpty() && !EDoms->text().trimmed().isEmpty();
    BTNstap1->setEnabled(NextStap == 1 && filled);
    BTNstap2->setEnabled(NextStap == 2);
}

// Stages of the run go on top, so the latest is read first; messages about rows go to the bottom
// and keep the order of the sheet.
void TIMP1001Form::LogTop(const QString &line)
{
    m_log.prepend(line);
}

void TIMP1001Form::LogBottom(const QString &line)
{
    m_log.append(line);
}

// The memo changes only here, so each way out of Stap1 after the log was cleared has to call it.
void TIMP1001Form::ShowLog()
{
    MEMOr->setPlainText(m_log.join(QLatin1Char('\n')));
}

// The table must be the one of CurrSoortDoc, since the layout is chosen by that kind and matched
// by position. When something throws halfway, the new row is still unposted and Stap1 cancels it.
void TIMP1001Form::ReadRow(const ksb::office::XlsxReader &book, int row, TFDMemTable &table)
{
    const QList<LayoutField> &fields = layoutOf(CurrSoortDoc);
    table.Append();
    for (int i = 0; i < fields.size(); ++i) {
        const LayoutField &f = fields[i];
        auto &field = table.Fields(i);
        bool converted = true;
        switch (f.read) {
        case Read::Text:
            // Trimming comes before cutting, so leading spaces take no room: " AB" in a field of
            // size 1 becomes "A".
            field.SetAsString(book.cell(row, f.column).trimmed().left(f.size));
            break;
        case Read::Number: {
            const QString cell = book.cell(row, f.column);
            field.SetAsFloat(ksb::office::cellNumber(cell, &converted));
            // A bad cell does not stop the row; the message tells where to look. The three texts
            // go in through one arg call, which fills all markers at once, so a "%1" inside the
            // cell is not taken for a marker.
            if (!converted)
                LogBottom(QStringLiteral("Rij %1, kolom %2 (%3) : \"%4\" is geen getal, 0 genomen")
                              .arg(row)
                              .arg(f.column, f.name, cell.trimmed()));
            break;
        }
        case Read::Date: {
            const QString cell = book.cell(row, f.column);
            // The date is stored as a number, also in a field of type Date.
            field.SetAsFloat(ksb::office::cellDate(cell, &converted));
            if (!converted)
                LogBottom(QStringLiteral("Rij %1, kolom %2 (%3) : \"%4\" is geen datum, 0 genomen")
                              .arg(row)
                              .arg(f.column, f.name, cell.trimmed()));
            break;
        }
        case Read::Empty:
            field.SetAsString(QString());
            break;
        case Read::Unset:
            break;
        }
    }
    table.Post();
}

bool TIMP1001Form::Stap1()
{
    // Leaves before the log is touched, and keeps layoutOf from treating an unknown kind as sales.
    if (CurrSoortDoc != QLatin1String("A") && CurrSoortDoc != QLatin1String("V"))
        return false;
    TFDMemTable &table = CurrSoortDoc == QLatin1String("V") ? CDSdocv : CDSdoca;
    m_log.clear();
    LogTop(QStringLiteral("Importeren documenten vanuit Excel-bestand ..."));
    LogBottom(QStringLiteral("Openen Excel-bestand"));
    // True only between the successful opening and the release of the reader below.
    ExcelOpen = false;
    std::unique_ptr<ksb::office::XlsxReader> book;
    try {
        book = std::make_unique<ksb::office::XlsxReader>(EDfname->text().trimmed());
        ExcelOpen = true;
        LogTop(QStringLiteral("Excel-bestand succesvol geopend..."));
    } catch (const std::exception &e) {
        // Each line is put on top of the one before, so the last of these three heads the log.
        LogTop(QStringLiteral("FOUT : bij Openen Microsoft Excel 97/2000"));
        LogTop(ksb::session::failureText(e));
        LogTop(QStringLiteral("Importeren onderbroken !!!"));
        ShowLog();
        UpdateButtons();
        return false;
    }
    LogTop(QStringLiteral("Stap 1 : Importeren documenten"));
    bool ok = false;
    int row = qRound(double(EDstartrij->value()));
    // Keeps attached controls from following every row; the matching EnableControls stands after
    // the catch, so that it runs on failure too.
    table.DisableControls();
    try {
        // A second run replaces the rows of the first instead of adding to them.
        table.EmptyDataSet();
        for (;;) {
            ReadRow(*book, row, table);
            // Raised only after the row was read, so the error message names the failing row. The
            // test then looks at the next row: from start row 2 with numbers in A2 to A4, rows 2,
            // 3 and 4 are read and the empty A5 ends the loop.
            ++row;
            if (book->cell(row, QStringLiteral("A")).trimmed().isEmpty())
                break;
        }
        LogTop(QStringLiteral("Einde Stap 1 : Importeren documenten"));
        ok = true;
    } catch (const std::exception &e) {
        // Drops the half-filled row; rows posted before it stay in the table, but step 2 is not
        // opened by this run.
        if (table.State() != ksb::memtable::TDataSetState::dsBrowse)
            table.Cancel();
        LogBottom(QStringLiteral("FOUT : Bij importeren van gegevens op rij %1").arg(row));
        LogBottom(ksb::session::failureText(e));
    }
    table.EnableControls();
    book.reset();
    ExcelOpen = false;
    ShowLog();
    if (ok)
        NextStap = 2;
    UpdateButtons();
    return ok;
}

void TIMP1001Form::Stap2()
{
    if (MsgQuestion(1, {},
                    QStringLiteral("Weet u het zeker ? ,het doorsturen naar de Server en het verwerken zal in de "
                                   "achtergrond gebeuren !"),
                    this)
        != mrYes)
        return;
    const TFDMemTable &table = CurrSoortDoc == QLatin1String("V") ? CDSdocv : CDSdoca;
    auto stream = std::make_unique<QBuffer>();
    stream->open(QIODevice::ReadWrite);
    table.SaveToStream(*stream, ksb::memtable::TFDStorageFormat::sfXML);
    // Writing left the position at the end; without this the reader would find nothing.
    stream->seek(0);
    TIMPImportExcelEnVerwerkenMethod method(m_dm, CurrSoortDoc, EDoms->text(), MEMOcomm->toPlainText(),
                                            std::move(stream), true, true);
    // When this throws, accept is not reached and the window stays open with its table.
    const auto result = method.Run(m_dm ? m_dm->DSConnection() : nullptr);
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon niet importeren vanuit excel"), result.get(), nullptr);
    accept();
}
