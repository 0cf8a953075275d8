/*
 * Turns workbook rows into opening records, validates them and sends the accepted ones to the
 * server one at a time. The check fills a local vector and moves it into m_checked only when not a
 * single error was counted; the import then walks that vector without touching the workbook. Call
 * StelIn before the check, because the kind decides which document types are allowed, is copied
 * into each record and goes along with the server calls. Both steps collect their messages in two
 * lists, which a guard object writes to the memo on whichever path the step ends.
 */
#include "KSB9220b.h"
#include "SettingsWidgets.h"
#include "ImportCells.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "FormatSettings.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"
#include "XlsxReader.h"

#include <QBuffer>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>
#include <functional>

using namespace ClientVar;
using namespace ksb::settings;

namespace {

// Falls back to a pattern with grouped thousands and two decimals when FormatB is empty, so the
// amounts in an error report stay readable without a configured format.
QString amountB(double v)
{
    return ksb::rtl::FormatFloat(FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB, v);
}

} // namespace

TKSB9220bForm::TKSB9220bForm(TDMForm *dm, QWidget *owner)
    : WorkbookImportDialog(owner, "KSB9220bForm", QStringLiteral("Importeren Openingen vanuit Excel"),
                           QStringLiteral("Stap 1 : Openen Excel-document en Controleren"), 2)
    , m_dm(dm)
{
    // The check hands its verdict back to the base dialog, while the import returns nothing and
    // tells its outcome only in the report.
    setSteps([this] { return CheckOpeningsExcel(); }, [this] { ImportOpeningsExcel(); });
}

TKSB9220bForm::~TKSB9220bForm() = default;

void TKSB9220bForm::StelIn(const QString &pKL)
{
    CurrKL = pKL;
}

void TKSB9220bForm::top(const QString &line)
{
    m_top.append(line);
}

void TKSB9220bForm::bottom(const QString &line)
{
    m_bottom.append(line);
}

// Top lines are stored in order of arrival and turned round only here, so adding one never shifts
// the earlier lines. After top("a"), top("b") and bottom("c") the memo shows b, a, c.
void TKSB9220bForm::showReport()
{
    QStringList lines;
    lines.reserve(m_top.size() + m_bottom.size());
    for (auto it = m_top.crbegin(); it != m_top.crend(); ++it)
        lines.append(*it);
    lines += m_bottom;
    MEMOr->setPlainText(lines.join(QLatin1Char('\n')));
}

// Looks for the smallest start date and steps back one day: years of kind 500 or higher starting
// at day 44000 and 44365 give 43999. A closed table or one without the two fields gives 0, which
// the check takes as no limit.
TDateTime TKSB9220bForm::LatestOpeningDate() const
{
    TDateTime earliest = 0;
    auto &bj = m_dm->CDSbj;
    if (!bj.Active() || !bj.FindField(QStringLiteral("soort")) || !bj.FindField(QStringLiteral("van")))
        return 0;
    // The table belongs to the data module, so the scan remembers the current record and returns
    // to it afterwards. Without that, other users of the table would find its cursor moved.
    const int at = bj.RecNo();
    for (bj.First(); !bj.Eof(); bj.Next()) {
        if (bj.FieldByName(QStringLiteral("soort")).AsInteger() < 500)
            continue;
        // A record without a start date is passed over; its 0 would otherwise be mistaken for the
        // earliest start.
        const TDateTime van = bj.FieldByName(QStringLiteral("van")).AsDateTime();
        if (van > 0 && (earliest == 0 || van < earliest))
            earliest = van;
    }
    if (at > 0)
        bj.SetRecNo(at);
    return earliest > 0 ? earliest - 1 : 0;
}

// Runs all checks on a row instead of stopping at the first, so one row can count several errors
// and the user sees them together. An exception is different: it ends the whole check at that row.
bool TKSB9220bForm::CheckOpeningsExcel()
{
    m_top.clear();
    m_bottom.clear();
    // Emptied before the workbook is opened, so a failed check leaves no rows of an earlier one
    // for step 2 to send.
    m_checked.clear();
    // The report is shown once the step ends: a line per row of a large file would
    // otherwise redraw the whole memo each time.
    const std::unique_ptr<void, std::function<void(void *)>> shown(this, [this](void *) { showReport(); });
    const auto book = ksb::office::openImportWorkbook(EDfname->text(), [this](const QString &l) { bottom(l); });
    if (!book)
        return false;
    int errors = 0, warnings = 0;
    top(QStringLiteral("Controleren Excel-bestand ..."));
    top(QStringLiteral("Bezig met controleren... dit kan enkele minuten duren...."));
    // Each distinct pair of name and VAT number once, for the server's address check.
    ksb::memtable::TFDMemTable adr;
    adr.AddField(QStringLiteral("naam1"), ksb::memtable::FieldType::String, 40);
    adr.AddField(QStringLiteral("btwnr"), ksb::memtable::FieldType::String, 20);
    adr.Open();
    const TDateTime latest = LatestOpeningDate();
    top(QStringLiteral("Uiterste boekingsdatum openingen : ")
        + (latest > 0 ? ksb::rtl::FormatDateTime(ksb::rtl::formatSettings().ShortDateFormat, latest) : QString()));
    std::vector<TOpenBoeking> rows;
    int row = EDstartrij->value();
    const auto cell = [&](const char *col) { return book->cell(row, QLatin1String(col)); };
    try {
        for (;; ++row) {
            const QString n = QString::number(row);
            const QString naam = cell("A").trimmed(), btwnr = cell("B").trimmed();
            // The search uses the shortened texts because the fields hold no more than 40 and 20
            // characters. A name of 45 characters on two rows is looked up by its first 40 and
            // found the second time, so the pair goes to the server once.
            if (!adr.Locate(QStringLiteral("naam1;btwnr"), {naam.left(40), btwnr.left(20)})) {
                adr.Append();
                adr.FieldByName(QStringLiteral("naam1")).SetAsString(naam.left(40));
                adr.FieldByName(QStringLiteral("btwnr")).SetAsString(btwnr.left(20));
                adr.Post();
            }
            // Texts are cut to fixed lengths without an error: a document number of ten characters
            // keeps its first eight. Checks that must see the full cell therefore read it again
            // below.
            TOpenBoeking o;
            o.KL = CurrKL;
            o.Naam = cell("A").left(40);
            o.BtwNr = cell("B").left(20);
            o.SoortDoc = cell("C").trimmed().left(1);
            o.Dagb = cell("D").trimmed().left(6);
            o.Doc = cell("E").trimmed().left(8);
            o.Revisie = cell("F").trimmed().left(1);
            o.FC = cell("G").trimmed().left(1);
            o.FDatum = ksb::office::cellDate(cell("H"));
            o.VDatum = ksb::office::cellDate(cell("I"));
            o.TotaalDoc = ksb::office::cellNumber(cell("J"));
            o.Munt = cell("K").trimmed().left(3);
            o.Koers = ksb::office::cellNumber(cell("L"));
            o.Omzet = ksb::office::cellNumber(cell("M"));
            o.Btw = ksb::office::cellNumber(cell("N"));
            o.Ref = cell("O").trimmed().left(15);
            o.Gm = cell("P").trimmed().left(20);
            o.Comm = cell("Q").trimmed().left(255);

            // A missing date is an error, but one past the limit only a warning that does not
            // block the import. With a limit of 43999, day 43999 passes and 44000 warns.
            if (o.FDatum <= 0) {
                ++errors;
                top(QStringLiteral("FOUT : Ongeldig documentdatum op lijn ") + n);
            } else if (latest > 0 && o.FDatum > latest) {
                ++warnings;
                top(QStringLiteral("WAARSCHUWING : Documentdatum op lijn ") + n + QStringLiteral(" valt in een Quarnel5 boekjaar"));
            }
            // Tests the whole cell, not the single character kept in the record; "VX" is refused
            // here although SoortDoc would hold a valid "V".
            const QString soort = cell("C").trimmed();
            const QStringList kinds = CurrKL == QLatin1String("K") ? QStringList{"V", "F", "D"} : QStringList{"A", "F", "D"};
            if (!kinds.contains(soort)) {
                ++errors;
                top(QStringLiteral("FOUT : Ongeldig documentsoort op lijn ") + n);
            }
            if (o.Dagb.isEmpty()) {
                ++errors;
                top(QStringLiteral("FOUT : Geen Dagboek ingevuld op lijn ") + n);
            }
            if (o.Doc.isEmpty()) {
                ++errors;
                top(QStringLiteral("FOUT : Geen Documentnummer ingevuld op lijn ") + n);
            }
            // Column G matters only for type V of kind K and type A of kind L. For the other types
            // its content is neither required nor checked.
            const bool needsFC = (CurrKL == QLatin1String("K") && soort == QLatin1String("V"))
                                 || (CurrKL == QLatin1String("L") && soort == QLatin1String("A"));
            const QString fc = cell("G").trimmed();
            if (needsFC && fc != QLatin1String("F") && fc != QLatin1String("C")) {
                ++errors;
                top(QStringLiteral("FOUT : Ongeldige F/C op lijn ") + n);
            }
            if (o.Munt.isEmpty()) {
                ++errors;
                top(QStringLiteral("FOUT : Geen Munt ingegeven op lijn ") + n);
            }
            // Compared after rounding to eight decimals, so a rate of 0.000000001 counts as zero
            // and is refused.
            if (RoundDec(o.Koers, 8) == 0) {
                ++errors;
                top(QStringLiteral("FOUT : Foutieve koers lijn ") + n);
            }
            const double j = RoundDec(o.TotaalDoc, 2), m = RoundDec(o.Omzet, 2), btw = RoundDec(o.Btw, 2);
            if (j == 0) {
                ++errors;
                top(QStringLiteral("FOUT : Totaal=0 op lijn ") + n);
            }
            // The split is tested only when turnover and VAT add up to something. A total of 121
            // with both cells empty passes, 121 against 100 + 21 passes, and 121 against 100 + 20
            // is an error with a difference of 1.
            if (m + btw != 0) {
                // The difference is rounded again, since subtracting binary fractions can leave a
                // tiny remainder: 0.30 - (0.10 + 0.20) is not exactly zero.
                const double diff = RoundDec(j - (m + btw), DefaultDec);
                if (diff != 0) {
                    ++errors;
                    top(QStringLiteral("FOUT : Totaal Exclusief + BTW <> Totaal op lijn ") + n);
                    top(QStringLiteral("Totaal Incl : ") + amountB(j));
                    top(QStringLiteral("Totaal Excl : ") + amountB(m));
                    top(QStringLiteral("Totaal Btw  : ") + amountB(btw));
                    top(QStringLiteral("Verschil  : ") + ksb::rtl::FormatFloat(QStringLiteral("0.00"), diff));
                }
            }
            // Faulty rows are stored too, which does no harm because the vector is dropped as soon
            // as one error was counted.
            rows.push_back(o);
            // The end is sought one row ahead, after the current row was handled. The start row is
            // thus read even when it is empty, and then fails for want of a document type.
            if (book->cell(row + 1, QStringLiteral("A")).trimmed().isEmpty())
                break;
        }

        top(QStringLiteral("Controle Adressen ... dit kan enige tijd duren...."));
        // One call covers all collected pairs, and a refusal adds one error however many addresses
        // are concerned. The buffer reads directly from bytes, which has to stay alive until the
        // call returns.
        QByteArray bytes = adr.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        auto result = proxy->B_OPEN_ControleADR(CurrKL, &stream);
        if (!result || !result->IsSuccess) {
            ++errors;
            if (result && !result->ExtMss.trimmed().isEmpty())
                top(QStringLiteral("FOUT : Adres niet gevonden : ") + result->ExtMss.trimmed());
        }
        top(QStringLiteral("Einde Stap 1 : Controleren Importbestand"));
        if (warnings > 0)
            top(QStringLiteral("Aantal Waarschuwingen : ") + QString::number(warnings));
        if (errors == 0) {
            top(QStringLiteral("Resultaat : Controle OK, u kunt dit bestand importeren"));
            m_checked = std::move(rows);
            return true;
        }
        top(QStringLiteral("Aantal Fouten : ") + QString::number(errors));
        top(QStringLiteral("Aantal Waarschuwingen : ") + QString::number(warnings));
        top(QStringLiteral("Resultaat : Controle Foutief, u kunt dit bestand NIET importeren"));
        return false;
    } catch (const std::exception &e) {
        bottom(QStringLiteral("FOUT : Bij Controleren gegevens van Rij ") + QString::number(row));
        bottom(QString::fromUtf8(e.what()));
        return false;
    }
}

// Sends the records one by one. A refused record is counted and the loop goes on with the next,
// whereas an exception stops it; nothing here takes back records already sent.
void TKSB9220bForm::ImportOpeningsExcel()
{
    m_top.clear();
    m_bottom.clear();
    const std::unique_ptr<void, std::function<void(void *)>> shown(this, [this](void *) { showReport(); });
    // The rows the last passing check read, not a new read of a file that may have
    // changed since.
    int errors = 0;
    top(QStringLiteral("Importeren Excel-bestand ..."));
    top(QStringLiteral("Bezig met importeren... dit kan enkele minuten duren...."));
    // Runs in step with the vector, as the check stored one record per row without gaps: with
    // start row 2 the third record is reported as row 4.
    int row = EDstartrij->value();
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        // The removal has to precede the first insert, or it would take the new openings away as
        // well.
        if (RBvervangend->isChecked())
            proxy->B_OPEN_Delete(CurrKL, QString());
        for (TOpenBoeking &o : m_checked) {
            auto result = proxy->B_OPEN_Insert(&o);
            if (!result || !result->IsSuccess) {
                top(QStringLiteral("FOUT : Bij importeren opening van lijn ") + QString::number(row));
                top(result ? result->ExtMss : QString());
                ++errors;
            }
            ++row;
        }
        top(QStringLiteral("Einde importeren openingen"));
        if (errors == 0) {
            top(QStringLiteral("Resultaat : importeren succesvol"));
        } else {
            top(QStringLiteral("Aantal Fouten : ") + QString::number(errors));
            top(QStringLiteral("Resultaat : importeren niet volledig succesvol"));
        }
    } catch (const std::exception &e) {
        bottom(QStringLiteral("FOUT : Bij importeren gegevens van Rij ") + QString::number(row));
        bottom(QString::fromUtf8(e.what()));
    }
}
