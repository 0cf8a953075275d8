#pragma once

// The fixed-asset register of the stand-in: investments with their depreciation lines and
// purchase documents, the module's parameter rows (the suspense accounts of purchases and
// sales of investments), the purchase and sales lines on those accounts that wait to
// become an investment or a sale, depreciation runs booked as provisional entries in a
// depreciation journal, definitive booking and cancelling, and the dashboard's investment
// panel. Every figure comes from bookings: a depreciation line is an entry of its journal
// (cost account against depreciation account), and turning purchase lines into an
// investment books them from the suspense account onto the investment account.

namespace ksb::standin {

class StandinServer;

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
