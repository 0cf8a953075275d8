#pragma once

// The text rules of the relation dialog: the VAT number in its checked form, the VIES
// address split into street, postcode and municipality, the national register number
// as shown, the birth date of an identity card, and the message line of a VIES fault.

#include "DateTime.h"

#include <QString>

namespace ksb::relations {

// Trimmed, upper-cased, without dots; a number starting with two digits gets "BE"; a
// Belgian number of 11 characters gets the leading "0" and then, with 12, the dotted
// form "BE0123.456.789". Other countries keep their form without dots.
QString NormaliseerBTWnr(const QString &pBtwNr);

struct ViesAdres {
    QString adres, pc, gem;
};
// The trimmed address split in lines: line 1 (40 characters) is the street; line 2 is
// postcode and municipality at its first blank (no blank: all municipality); postcode
// cut to 8 and municipality to 30 characters.
ViesAdres SplitsVIESAdres(const QString &pAdres);

// YY.MM.DD XXX-CC of an 11-digit national register number; a shorter text gives the
// parts it has.
QString FormatNatNr(const QString &pNatNr);

// YYYYMMDD of a card as a date; any other length, or a text that makes no calendar date
// (month 13), gives 0. A part that is no number counts as year 1889, month 12 or day 30.
TDateTime LeesKaartDatum(const QString &pDatum);

// The message line of a VIES call that raised, by the fault text.
QString ViesFoutTekst(const QString &pFault, const QString &pCountry, const QString &pNumber);

} // namespace ksb::relations
