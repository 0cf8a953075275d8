#pragma once

// Stand-in methods of the dossier's bookkeeping parameters and of the user's mail
// settings:
// - B_PAR_KSBPM1_UPDATE writes one numbered parameter row of the open dossier (table
//   "ksbpm1": nr, oms, par1, par2, getal1, getal2, datum1, datum2). A text sent as "*X*"
//   and a number or date sent as -999 keep the stored value (a new row: empty text, 0);
//   every other value, the empty text, 0 and -1 included, is stored as sent.
// - B_PAR_BJpm1_Update does the same on the parameter rows of the fiscal year the session
//   opened last ("bjpm1", read as "BJ" + number + "PM1"); B_PAR_BJpm1_UpdateCent writes
//   the centralisation accounts there (account in par1, description in oms).
// - Rights: each of the three writes needs a user's level in the open dossier (a viewer's
//   B_PAR_BJpm1_Update answers false). Below the administrator level rows 5 and 6 and
//   the scanning switch (row 4 getal1) cannot be changed; the stored values written back
//   pass.
// - S_CL_Users_SendTestMail sends a test message with the settings it is given (a provider
//   without own settings for its users: the provider's server) and answers what the mail
//   server said; it stores nothing. Only the session's own user may try settings.
// - B_PARdagb_Get lists the journals of a fiscal year of the open dossier ("DAGB").
// - S_Open_Dossiers lists the dossiers of the session's own customer (a request for
//   another customer is refused) whose name matches the pattern, as "QRY" with the
//   columns the dossier chooser reads; xGood holds the number of rows.
// - Methods that take a customer, dossier or user id are answered only for the
//   session's own customer, its open dossier (or, where another dossier is read, a
//   dossier of its customer) and its customer's users; anything else is refused with
//   "Geen toegang." before the method's answer.
// registerParameterRowHandlers creates the tables when missing and adds the handlers.

namespace ksb::standin {

class StandinServer;

void registerParameterRowHandlers(StandinServer &server);

} // namespace ksb::standin
