#pragma once

// The dossier's OSS declarations (tables oss_h, oss_d): per year a numbered declaration of
// a quarter ("K") or month ("M") under one scheme, its booking lines (from the period's
// sales to consumers in other member states when it is made, or entered by hand), the
// summary per country, supply type and rate, and the return's XML text. Every write needs
// a user's level.
// With demo data, dossier 1 gets the first two quarters of this year with French and
// Dutch lines (one customer with an accented name).

namespace ksb::standin {

class StandinServer;

void installOssDeclarations(StandinServer &server);

} // namespace ksb::standin
