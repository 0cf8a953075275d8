#pragma once

// The catalogue of the dossier's numbered bookkeeping parameter rows (table KSBPM1): the
// row numbers the client reads and writes, and the two rows whose slot packs several
// values into one text.

#include <QString>

#include <array>

namespace ksb::objects::pm1 {

// Row numbers of KSBPM1. Slots per row as the parameters window and the data module use them.
enum Row : int {
    RowBalansOverdracht = 1, // par1 account, getal1 option bits, getal2 records per fetch
    RowAfboekVerschil = 2,   // getal2 maximum difference booked off automatically
    RowBtwCentralisatie = 3, // par1 VAT to receive, par2 VAT to pay
    RowScanning = 4,         // par1 four J/N flags, getal1 scanning, getal2 fiscal year of scans
    RowCodaVerschil = 5,     // par1 account for differences, par2 SODA analytic plan
    RowCoda = 6,             // Oms watch folder, par1 extension, par2 kind, getal1 percentage
    RowSaldo = 7,            // par1 balance of the active period, par2 of the fiscal year
    RowSilverFin = 8,        // getal1 reference fiscal year
    RowBtwDossier = 15,      // getal1 kind of VAT dossier
    RowBtwAfrekening = 19,   // par1 settlement, getal1 default year, getal2 rounding of advances
    RowBtwVerschil = 21,     // Oms corrected-return text, getal1/getal2 maximum differences
    RowMandataris = 22,      // Oms
    RowKlantenlisting = 23,  // getal2 minimum amount
    RowRappelOnderwerp = 24, // Oms subject, getal1 days past due
    RowRappelTekst = 25,     // Oms title of the body text
    RowVervaldagen = 27,     // Oms limits, getal1 kind of active period, Datum1/Datum2
    RowSortering = 28,       // getal1 financial journals, getal2 open items
    RowBetInitiator = 30,    // 30-33 Oms identification of the initiating party
    RowBetVerschil = 34,     // par1 account for payment differences
    RowMapBtwAangifte = 40,  // 40-44 Oms local folders
    RowMapOss = 44,
    RowDashboardSoort = 50,  // getal1
    RowDashboardPer1 = 51,   // getal1, Datum1, Datum2
    RowDashboardPer2 = 52,
    RowBillitParty = 54,     // par1 accountant J/N, getal1 dossier party, getal2 accountant party
    RowBillitVerkoop = 55,   // Oms access token, par1 numbering, getal1 check, getal2 attachments
    RowBillitAankoop = 56,   // Oms refresh token, same slots for purchases
    RowWinst60 = 60,         // 60-62 par1/par2 from and to account
    RowOssSchema = 70,       // getal1 scheme, par1 issue country, Oms Union number
    RowOssNietUnie = 71,     // Oms
    RowOssInvoer = 72,       // Oms
    RowXmlMap = 122,         // Oms
    RowTeamleaderClient = 170,
    RowTeamleaderRedirect = 171,
};

// The unchanged markers of a row write: a slot sent as its marker keeps its stored value.
inline const QString KeepText = QStringLiteral("*X*");
constexpr double KeepNumber = -999;

// Row 27 Oms: three whole numbers of days at characters 1-4, 6-9 and 11-14; a part that is
// no number reads as 30, 60 and 90.
struct DueLimits {
    int first = 30, second = 60, third = 90;
};
DueLimits parseDueLimits(const QString &oms);
// Each limit with the format "0000", joined by ",": 0030,0060,0090. A limit above 9999
// takes more digits.
QString formatDueLimits(const DueLimits &limits);

// Row 4 par1: send messages back for purchase, sales, financial and miscellaneous
// documents, one "J"/"N" each. An empty or short text counts "N" for what is missing.
using DocumentFlags = std::array<bool, 4>;
DocumentFlags parseDocumentFlags(const QString &par1);
QString formatDocumentFlags(const DocumentFlags &flags);

} // namespace ksb::objects::pm1
