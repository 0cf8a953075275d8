#pragma once

// Balance layouts of a dossier: the print layouts in which balances are rendered. A layout
// header (B_BALH_*) fixes the periods side by side, paper, font and the automatic extras;
// its columns (B_BALC_*) say what each printed column shows, its level formats (B_BALF_*)
// how each level 0 to 4 and the titles (5) look.
// - A layout is (kind, number) within the dossier: kind "I" internal, "M" self-made. New
//   layouts are self-made, numbered here and get their six level rows at once; the header,
//   columns and levels of an internal layout never change. Converting between the kinds
//   needs level 3, every other write the level of a user.
// - Period rules: 0 at most "periodes" periods, 1 always that many, 2 the annual accounts
//   (one period, as the balances builder reads it).
// - Column ids are given here: one more than the layout's highest.

namespace ksb::standin {

class StandinServer;

// Creates the tables when missing, seeds the demo layouts into a demo file and adds the
// handlers.
void installBalanceLayouts(StandinServer &server);

} // namespace ksb::standin
