/*
 * Writes the optional details under one document of a journal print: Intrastat notes, quantity
 * notes and analytic rows, as far as `asked` turns them on. printDocumentDetails() walks the
 * document's journal lines, fills a TDOCInfo per line and lets addLineDetailParts() put that
 * line's detail sets in a fresh container, from which the notes are built. The analytic rows come
 * from a second pass over journalLineRows() and so follow after the notes of the whole document.
 * The output goes straight to the ReportWriter in reading order; nothing is handed back to the
 * caller.
 */
#include "JournalPrintDetails.h"

#include "DocumentEntry.h"
#include "DocumentLineDetails.h"
#include "Documents.h"
#include "ReportWriter.h"

#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <cmath>

namespace ksb::standin {

namespace {

// Half a cent is the limit: 0.004 gives an empty cell, 0.01 or -0.01 a printed amount, so the
// unused side of a booking stays blank instead of showing zero.
QString amountOrEmpty(double v, const QString &format)
{
    return std::abs(v) >= 0.005 ? reportAmount(v, format) : QString();
}

// A mass or a number of units as the dossier writes numbers, without trailing decimals.
QString number(double v)
{
    return reportAmount(v, QStringLiteral("#,##0.###"));
}

} // namespace

void printDocumentDetails(ReportWriter &w, QSqlDatabase db, int dossier, const DocKey &key,
                          const JournalDetailsAsked &asked, const QString &format)
{
    if (asked.intrastat || asked.quantities) {
        // Per journal line its Intrastat lines and its numbers per unit, as the line's
        // detail panes read them.
        const auto lines = journalLineRows(db, dossier, key);
        for (lines->First(); !lines->Eof(); lines->Next()) {
            auto info = ksb::datasnap::makeRecord<TDOCInfo>();
            info->StelDocIn(key.bjnr, key.soortdoc, key.dagb, key.volgnr);
            info->D2lynnr = lines->FieldByName(QStringLiteral("lynnr")).AsInteger();
            info->D2lynnr2 = lines->FieldByName(QStringLiteral("lynnr2")).AsInteger();
            info->D4 = asked.intrastat;
            info->D5 = asked.quantities;
            ksb::datasnap::TFDJSONDataSets sets;
            addLineDetailParts(db, dossier, *info, sets);
            const QString brs = lines->FieldByName(QStringLiteral("brs")).AsString().trimmed();
            // Without the Intrastat option, or when the line has no such set, the pointer is null
            // and the loop is skipped.
            if (auto *d4 = asked.intrastat ? sets.GetDataSet(QStringLiteral("KSBDOCD4")) : nullptr)
                for (d4->First(); !d4->Eof(); d4->Next()) {
                    auto f = [&](const char *name) -> ksb::memtable::TField & { return d4->FieldByName(QLatin1String(name)); };
                    QString text = QStringLiteral("        Intrastat %1 : goederencode %2, land %3, oorsprong %4, aard %5, "
                                                  "vervoer %6, massa %7 kg")
                                       .arg(brs, f("gc").AsString().trimmed(), f("herkbest").AsString().trimmed(),
                                            f("oorsprong").AsString().trimmed(), f("aard").AsString().trimmed(),
                                            f("vervoer").AsString().trimmed(), number(f("massa").AsFloat()));
                    if (f("aanv").AsFloat() != 0)
                        text += QStringLiteral(", aanvullende eenheden %1 %2")
                                    .arg(number(f("aanv").AsFloat()), f("aanve").AsString().trimmed());
                    w.note(text + QStringLiteral(", waarde ") + reportAmount(f("wbasis").AsFloat(), format));
                }
            if (auto *d5 = asked.quantities ? sets.GetDataSet(QStringLiteral("KSBDOCD5")) : nullptr) {
                QStringList counted;
                // Units with a zero number are left out, and a line left with none gets no note.
                // Two counted units share one note, as in "Hoeveelheden 612000 : 40 LITER, 350
                // KM".
                for (d5->First(); !d5->Eof(); d5->Next())
                    if (const double n = d5->FieldByName(QStringLiteral("aantal")).AsFloat(); n != 0)
                        counted << QStringLiteral("%1 %2").arg(number(n), d5->FieldByName(QStringLiteral("hoev")).AsString().trimmed());
                if (!counted.isEmpty())
                    w.note(QStringLiteral("        Hoeveelheden %1 : ").arg(brs) + counted.join(QStringLiteral(", ")));
            }
        }
    }
    if (asked.analytic) {
        // The analytic rows beside the booking lines, as the entry window lists them.
        const auto rows = journalLineRows(db, dossier, key, -1, -1, QStringLiteral("A"));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            auto f = [&](const char *name) -> ksb::memtable::TField & { return rows->FieldByName(QLatin1String(name)); };
            // Eight cells for the eight columns of the journal print: the account in the third,
            // the description in the fourth, debit and credit in the sixth and seventh. Document,
            // date, status and total stay empty.
            w.row({QString(), QString(),
                   QStringLiteral("    %1 %2").arg(f("plankode").AsString().trimmed(), f("arek").AsString().trimmed()),
                   QStringLiteral("    Analytisch %1 : %2").arg(f("brs").AsString().trimmed(), f("oms").AsString().trimmed()),
                   QString(), amountOrEmpty(f("dbbasis").AsFloat(), format), amountOrEmpty(f("crbasis").AsFloat(), format),
                   QString()});
        }
    }
}

} // namespace ksb::standin
