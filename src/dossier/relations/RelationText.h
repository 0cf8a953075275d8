#pragma once

// Plain rules of the relations window that need no window: the relation-number form,
// the list's name column, the country column by language, the saved selection's flags
// and the mail link of an address. Qt Core only.

#include <QString>

namespace ksb::relations {

// A relation number in its 10-character form "000123/000": a text of exactly 10
// characters stays as it is; without "/" the text padded to 6 digits and "/000"; with "/"
// the part before it padded to 6, "/", the part after it padded to 3 (blanks become 0).
QString RelationNumberForm(const QString &pNumber);

// The list's name: [salutation " "] first name " " name, trimmed; with the municipality
// (when not blank) after ", ".
QString ListName(const QString &pAans, const QString &pVoornaam, const QString &pNaam1, const QString &pGem,
                 bool pWithGem);
// The same composed in `pBuffer` (which keeps its room for the next name); the view
// lies in the buffer and holds until it changes.
QStringView ListNameInto(QString &pBuffer, QStringView pAans, QStringView pVoornaam, QStringView pNaam1,
                         QStringView pGem, bool pWithGem);

// The column of the country cache that holds the country's name in a language:
// "LAND" for 100 and any language outside 101-109, "LAND2" .. "LAND10" for 101 .. 109.
QString CountryColumn(int pTaal);

// The saved selection's seven flag characters: the group (one character, "X" for "KL"
// and for no group), the person kind ("R" legal, "N" natural, "B" both), then "J"/"N" for
// balance, fully locked, locked in the commercial module, locked in the bookkeeping and
// one row per contact.
struct SelectionFlags {
    QString groep = QStringLiteral("X");
    QChar persoon = u'B';
    bool saldo = false;
    bool dosLocked = false;
    bool comLocked = false;
    bool ksbLocked = false;
    bool contactp = false;
};
QString SelectionPar2(const SelectionFlags &pFlags);
// Reads what SelectionPar2 wrote; missing characters keep the defaults.
SelectionFlags ParseSelectionPar2(const QString &pPar2);

// "mailto:" with the address percent-encoded, so that "?" or "&" in it cannot add
// headers or a body to the mail.
QString MailtoUrl(const QString &pAddress);

// A text shown in a label: every "&" doubled, so it shows as itself.
QString LabelText(const QString &pText);

} // namespace ksb::relations
