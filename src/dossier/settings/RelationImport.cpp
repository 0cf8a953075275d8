/*
 * Turns sheet rows into relation and contact records in one pass from options.startRow down,
 * ending before the next row whose column B is empty. Each row fills a fresh pair of records,
 * collects its faults through a local lambda and joins the two lists only when it had none, so the
 * lists stay in step. A Belgian VAT number is first rewritten to its full form and then tested,
 * since the test gets the rewritten text.
 */
#include "RelationImport.h"

#include "ImportCells.h"
#include "MiscFunctions.h"

#include <QSet>

namespace ksb::dossiersettings {

namespace {

// A relation number typed in column A: six digits at most.
constexpr qint64 kMaxNumber = 999999;

} // namespace

// Cuts by position and checks nothing: for format 1, BE0123456789 falls into BE0123, 456 and 789
// and gives BE0123.456.789. Format 0 or an unknown value returns the text as it came.
QString FullBelgianVatNumber(const QString &number, int vatFormat)
{
    switch (vatFormat) {
    case 1: return number.mid(0, 6) + QLatin1Char('.') + number.mid(6, 3) + QLatin1Char('.') + number.mid(9, 3);
    case 2: return QStringLiteral("BE") + number;
    case 3:
        return QStringLiteral("BE") + number.mid(0, 4) + QLatin1Char('.') + number.mid(4, 3) + QLatin1Char('.')
               + number.mid(7, 3);
    default: return number;
    }
}

RelationSheetResult CheckRelationsSheet(const SheetCell &cell, const RelationSheetOptions &options,
                                        ksb::datasnap::TObjectList<TADR> &adrs,
                                        ksb::datasnap::TObjectList<TADRContact> &contacts,
                                        const std::function<void(const QString &)> &log)
{
    const QString progress = QStringLiteral("Bezig met controleren .. dit kan enkele minuten duren ");
    adrs.Clear();
    contacts.Clear();
    log(progress);
    RelationSheetResult result;
    QSet<qint64> seen;
    int sinceProgress = 0;
    int row = options.startRow;
    // Holds row by reference, so the same lambda reads the next row once row is raised.
    const auto text = [&cell, &row](const char *column, int length) {
        return cell(row, QLatin1String(column)).trimmed().left(length);
    };
    for (;;) {
        // The counter passes 200 after 201 rows, so the message returns at the 202nd row read and
        // then every 201 rows.
        if (sinceProgress > 200) {
            log(progress);
            sinceProgress = 0;
        }
        ++sinceProgress;
        ++result.rowsRead;
        auto adr = ksb::datasnap::makeRecord<TADR>();
        auto contact = ksb::datasnap::makeRecord<TADRContact>();
        adr->KL = options.kind;
        contact->KL = options.kind;
        contact->KLnr.clear();
        contact->ContactId = 0;
        bool rejected = false;
        // One row can raise two faults, for its number and for its VAT number, and both count
        // towards the limit.
        const auto fault = [&](const QString &line) {
            ++result.errors;
            log(line);
            rejected = true;
        };
        // The whole cell, so that a longer number is refused rather than cut to another.
        const QString a = cell(row, QStringLiteral("A")).trimmed();
        if (!a.isEmpty()) {
            bool isNumber = false;
            const qint64 nr = a.toLongLong(&isNumber);
            if (!isNumber || nr < 0 || nr > kMaxNumber) {
                fault(QStringLiteral("FOUT : Ongeldig KL-nummer op rij %1, deze zal niet geïmporteerd worden!").arg(row));
            } else if (seen.contains(nr)) {
                fault(QStringLiteral("FOUT : KL-nummer op rij %1 komt meerdere keren voor !").arg(row));
            } else {
                // Remembered even when the VAT number rejects this row later on, so a second row
                // with the same number is still a duplicate.
                seen.insert(nr);
                // Padded to six digits: 1234 becomes 001234/000.
                adr->KLNR = QStringLiteral("%1/000").arg(nr, 6, 10, QLatin1Char('0'));
            }
        }
        adr->Naam1 = text("B", 40);
        contact->Naam = adr->Naam1;
        adr->Naam2 = text("C", 40);
        adr->Naam3 = text("D", 40);
        adr->Voornaam = text("E", 20);
        adr->Adres = text("F", 40);
        adr->PC = text("G", 8);
        adr->GEM = text("H", 40);
        adr->ISOLand = text("I", 2);
        const QString status = text("J", 1);
        adr->BtwNr = text("K", 20);
        // Status P is stored as N with Soort 1, and only then are columns L and M read.
        if (status == QLatin1String("P")) {
            adr->BTWp = QStringLiteral("N");
            adr->Soort = 1;
            adr->NatNr = text("L", 15);
            const QString born = text("M", 40);
            adr->GebDatum = born.isEmpty() ? 0 : ksb::office::cellDate(born);
        } else {
            adr->BTWp = status;
            adr->Soort = 0;
            adr->NatNr.clear();
            adr->GebDatum = 0;
        }
        contact->TelNr = text("N", 20);
        contact->FaxNr = text("O", 20);
        contact->GsmNr = text("P", 20);
        contact->EmailAdres = text("Q", 50);
        contact->Commentaar = text("R", 255);
        QString *zones[] = {&adr->BijkZone1, &adr->BijkZone2, &adr->BijkZone3, &adr->BijkZone4, &adr->BijkZone5};
        const char *zoneColumns[] = {"S", "T", "U", "V", "W"};
        for (int i = 0; i < 5; ++i)
            *zones[i] = text(zoneColumns[i], 15);
        // Only the Belgian number of a relation liable to VAT is written in full and tested.
        if (!adr->BtwNr.isEmpty() && adr->ISOLand == QLatin1String("BE") && adr->BTWp == QLatin1String("J")) {
            adr->BtwNr = FullBelgianVatNumber(adr->BtwNr, options.vatFormat);
            if (!CheckBEVatNumber(adr->BtwNr, 0))
                fault(QStringLiteral("FOUT : Ongeldig BTW-nummer op rij %1, deze zal niet geïmporteerd worden!").arg(row));
        }
        if (!rejected) {
            adrs.Add(std::move(adr));
            contacts.Add(std::move(contact));
        }
        ++row;
        // Tested after a row is handled, so the first row is read even when its own B is empty.
        if (cell(row, QStringLiteral("B")).trimmed().isEmpty())
            break;
        // Reached with the eleventh fault, and only when another row follows. The rows accepted so
        // far stay in the lists.
        if (result.errors > 10) {
            log(QStringLiteral("FOUT : Controle onderbroken, teveel fouten... "));
            break;
        }
    }
    return result;
}

} // namespace ksb::dossiersettings
