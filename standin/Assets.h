#pragma once

// The fixed-asset register of the stand-in: investments with their depreciation lines and
// purchase documents, the module's parameter rows (the suspense accounts of purchases and
// sales of investments), the purchase and sales lines on those accounts that wait to
// become an investment or a sale, depreciation runs booked as provisional entries in a
// depreciation journal, definitive booking and cancelling, and the dashboard's investment
// panel. Every figure comes from bookings: a depreciation line is an entry of its journal
// (cost account against depreciation account), and turning purchase lines into an
// investment books them from the suspense account onto the investment account.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace ksb::standin {

class StandinServer;

// "Every one" for the register reads' year, number and status.
inline constexpr int kEveryAsset = -999;

// The register window's selection of investments (A_AFSh_Get): main and sub group and
// fiscal-year code ("" or "*" all), a LIKE pattern on the description, status 0 all, 1
// active, 2 active and depreciated, 3 sold, 4 written off or out; sorted 0 by year, 1 by
// group, 2 by description; rows from..to (-1 all).
struct InvestmentSelection {
    QString niv1, niv2, sel, bjkode;
    int status = 0, sorted = 0, from = -1, to = -1;
};
// The investments as the register lists them (its list "AFSH").
QSqlQuery investmentList(QSqlDatabase db, int dossier, const InvestmentSelection &selection);

// The depreciation lines of investment bjnr/volgnr (kEveryAsset both: of all) of status
// `status` (kEveryAsset all) as the register's lines read lists them ("AFSD"), by date.
QSqlQuery depreciationLines(QSqlDatabase db, int dossier, int bjnr, int volgnr, int status, int from = -1,
                            int to = -1);

// The business-assets table's selection (A_BMT_Get): a LIKE pattern on the description,
// sorted 0 by purchase date, 1 by revision date, and the purchase and revision date
// ranges, each -1, -1 for none.
struct BusinessAssetSelection {
    QString sel;
    int sorted = 0;
    double aankVan = -1, aankTot = -1, herzVan = -1, herzTot = -1;
};
// The items as the business-assets window lists them (its list "QRY"), every column.
QSqlQuery businessAssetList(QSqlDatabase db, int dossier, const BusinessAssetSelection &selection);

// Creates the tables (extending the asset groups with their accounts and defaults) and
// registers the handlers. Installed after the documents, the ledger and the dashboard,
// whose investment panel it answers.
void installAssets(StandinServer &server);

// The demo register of "Demo BV", made through the booking and register routines: the
// suspense and group accounts, purchases turned into investments, a definitive run, and
// purchases and a sale still waiting. Once per data file; qvstandin --demo calls it after
// installing the application server, and so do the tests that drive the register. It
// adds documents to the demo journals, which the other modules' tests do not count on.
void seedAssetsDemo(StandinServer &server);

} // namespace ksb::standin
