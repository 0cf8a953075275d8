/*
 * Splits a numeric transaction code into four parts and finds a Dutch text for each.
 * AnalyseerVerrichting cuts the code by fixed positions, turns each part into a number through
 * part, and passes the numbers to lookup with one of the tables. The type, family and category
 * tables each serve one part, while the table for the transaction part depends on the family found
 * before it. The tables are function-local statics, built on first use and shared by later calls,
 * so they hold constant data only.
 */
#include "KSB500Objects.h"

#include "Convert.h"
#include "Strings.h"

#include <map>

// Dutch descriptions of the parts of a CODA transaction code.

namespace {

using Table = std::map<int, const char *>;

// Keys are the parsed numbers, not the digits as typed, so a new entry is written without leading
// zeros; C++ would read 010 as octal 8. Types 5 to 9 share one text, and 4 has no entry, so it
// yields an empty description.
const Table &typeTexts()
{
    static const Table t = {
        {0, "Enkelvoudig bedrag"},
        {1, "Getotaliseerd bedrag door de Cliënt"},
        {2, "Getotaliseerd bedrag door de Bank"},
        {3, "Enkelvoudig bedrag met details"},
        {5, "Detailbedrag"},
        {6, "Detailbedrag"},
        {7, "Detailbedrag"},
        {8, "Detailbedrag"},
        {9, "Detailbedrag"},
    };
    return t;
}

// Having a text here does not mean that the family also has a transaction table. Only 1, 4 and 5
// have one, so adding a family with its own transactions also needs a branch in
// AnalyseerVerrichting.
const Table &familyTexts()
{
    static const Table t = {
        {1, "Binnenlandse overschrijvingen/SEPA"},
        {3, "Cheques"},
        {4, "Kaarten"},
        {5, "Domiciliëringen"},
        {7, "Binnenlands handelspapier"},
        {9, "Loketverrichtingen"},
        {11, "Effecten"},
        {13, "Kredieten"},
        {30, "Diverse Verrichtingen"},
        {35, "Afsluiting (periodieke afrekening van intresten, kosten, ..)"},
        {80, "Los aangerekende Kosten en Provisies"},
    };
    return t;
}

// Used for family 1 only. The same number means something else elsewhere: 1 is "Enkelvoudige
// overschrijving" here, "Opladen GSM" for cards and "Betaling" for direct debits.
const Table &transfersTexts()
{
    static const Table t = {
        {1, "Enkelvoudige overschrijving"},
        {2, "Enkelvoudige overschrijving door de Bank"},
        {3, "Doorlopende opdracht"},
        {5, "Betalingen (lonen e.d)"},
        {7, "Collectieve Overschrijving"},
        {13, "Overschrijving van uw rekening"},
        {17, "Financiële centralisatie"},
        {37, "Kosten"},
        {39, "Circulaire cheque"},
        {49, "Correctie"},
        {50, "Overschrijving"},
        {51, "Overschrijving door de Bank"},
        {52, "Storting"},
        {54, "Onuitvoerbare overschrijving"},
        {60, "Niet aangeboden circulaire cheque"},
        {62, "Niet uitbetaalde postassignatie"},
        {64, "Overschrijving naar uw Rekening"},
        {66, "Financiële centralisatie"},
        {87, "Terugstorting Kosten"},
        {99, "Correctie"},
    };
    return t;
}

// Used for family 4 only. A std::map keeps one entry per key, so a number listed twice would lose
// one of its texts without any error.
const Table &cardsTexts()
{
    static const Table t = {
        {1, "Opladen GSM"},
        {2, "Betaling binnen eurozone"},
        {3, "Afrekening Kredietkaarten"},
        {4, "Geldopneming via automaat"},
        {5, "Opladen Proton"},
        {6, "Betaling met tankkaart"},
        {7, "Betaling met GSM"},
        {8, "Betaling buiten eurozone"},
        {37, "Kosten"},
        {49, "Correctie"},
        {50, "Credit via terminal"},
        {51, "Ontlading Proton"},
        {52, "Opladen GSM kaarten"},
        {53, "Geldstorting aan automaat"},
        {55, "Ontvangsten Betalingen via GSM"},
        {68, "Betalingen via Proton"},
        {87, "Terugstorten kosten"},
        {99, "Correctie"},
    };
    return t;
}

// Used for family 5 only. Codes 5 and 54 carry the same text, so the description alone does not
// tell them apart; the number in Verrichting does.
const Table &directDebitTexts()
{
    static const Table t = {
        {1, "Betaling"},
        {3, "Onbetaalde invordering"},
        {5, "Terugbetaling"},
        {37, "Kosten"},
        {49, "Annulering of correctie"},
        {50, "Credit na inning"},
        {52, "Credit onder gewoon voorbehoud"},
        {54, "Terugbetaling"},
        {56, "Onuitvoerbare terugbetaling"},
        {58, "Terugboeking"},
        {87, "Terugstorten kosten"},
        {99, "Correctie"},
    };
    return t;
}

// The category is the one part with three digits, hence a key such as 100. It is looked up
// independently of the family, so one table covers all transactions.
const Table &categoryTexts()
{
    static const Table t = {
        {0, "Nettobedrag"},
        {1, "Ontvangen rente"},
        {2, "Betaalde rente"},
        {3, "Kredietprovisie"},
        {4, "Portkosten"},
        {5, "Huur Brievenbus"},
        {6, "Diverse Provisies/Kosten"},
        {7, "Toegangsrecht tot Databank"},
        {8, "Kosten voor Inlichtingen"},
        {9, "Reiskosten"},
        {10, "Kosten Deurwaarder"},
        {11, "BTW"},
        {12, "Wisselprovisie"},
        {13, "Betalingsprovisie"},
        {14, "Incassoprovisie"},
        {15, "Kosten Correspondent"},
        {17, "Studiekosten"},
        {18, "Kosten voor Huurgarantie"},
        {19, "Belasting op Materiële Levering"},
        {20, "Kosten voor Materiële Levering"},
        {21, "Kosten aanmaak Bankcheque"},
        {22, "Prioriteitskosten"},
        {23, "Uitoefenprovisie"},
        {24, "Aangroeipremie"},
        {25, "Indiv. Boeking voor Wisselkosten"},
        {26, "Behandelingscommissie"},
        {27, "Kosten Onbetaalde Wissels"},
        {28, "Getrouwheidspremie"},
        {29, "Protestkosten"},
        {30, "Rekeningverzekering"},
        {31, "Kosten Cheque Binnenland"},
        {32, "Aanmaak Circulaire Cheque"},
        {33, "Kosten Wissel Buitenland"},
        {34, "Herbeleggingsvergoeding"},
        {35, "Kosten Document Wissel Buitenland"},
        {36, "Kosten Geweigerde Cheque"},
        {37, "Provisie voor Dossierkosten"},
        {39, "Telecommunicatie"},
        {41, "Kosten Kredietkaart"},
        {42, "Kosten Betaalkaart"},
        {43, "Verzekeringskosten"},
        {45, "Dossierkosten"},
        {47, "Kosten verlening Wissel"},
        {49, "Fiscale Zegels/Zegelrecht"},
        {50, "Kapitael Termijnbelegging"},
        {51, "Roerende voorheffing"},
        {52, ""},
        {53, "Aanmaak Formulieren"},
        {55, "Aflossing Kapitaal of Krediet"},
        {57, "Rentesubsidie"},
        {58, "Kapitaalpremie"},
        {59, "Verwijlintrest"},
        {61, "Tarifering van Verrichtingen"},
        {63, "Afrondingsverschillen"},
        {65, "Bonficatiebericht"},
        {66, "Vast Voorschot Kredieten - Terugbetaling"},
        {67, "Vast Voorschot Kredieten - Verlenging"},
        {68, "Tegenwaarde van een Boeking"},
        {69, "Termijncontracten Aribtrage : som door de Klant"},
        {70, "Termijncontracten Aribtrage : som door de Bank"},
        {71, "Vast Voorschot Kredieten - Ter Beschikking stelling"},
        {72, "Tegenwaarde Commissie aan derden"},
        {73, "Kosten Buitenlandse Automaat"},
        {74, "Koerierkosten"},
        {100, "Brutobedrag"},
    };
    return t;
}

// Uses find rather than operator[], which cannot be called on a const map and would add missing
// keys. An unknown key gives a null QString, not an error. The literals hold accented letters and
// are decoded as UTF-8, so the source must stay in that encoding.
QString lookup(const Table &t, int key)
{
    const auto it = t.find(key);
    return it == t.end() ? QString() : QString::fromUtf8(it->second);
}

// One part of the code as a decimal number; characters beyond the end read as empty,
// which is no number.
bool part(const QString &code, int index, int count, int &value)
{
    // The index counts from 1, as the calls below show. The result is false when the cut-out text
    // is not a number, and value should then not be used.
    return ksb::rtl::TryStrToInt(ksb::rtl::Copy(code, index, count), value);
}

} // namespace

// Returns true once all four parts are numbers, even if no table knows them; an unknown number
// only leaves its description empty. For example, "00150000" splits into 0, 01, 50 and 000, giving
// "Enkelvoudig bedrag", "Binnenlandse overschrijvingen/SEPA", "Overschrijving" and "Nettobedrag".
// Characters after the eighth are not looked at.
bool TCodaVerrichting::AnalyseerVerrichting(const QString &pCode)
{
    // Parsing goes into locals so that the members change only after the outcome for the whole
    // code is known.
    int type = 0, family = 0, transaction = 0, category = 0;
    // Evaluation stops at the first part that fails. A code of five characters or fewer has
    // nothing left for the category and is therefore rejected here.
    if (!part(pCode, 1, 1, type) || !part(pCode, 2, 2, family) || !part(pCode, 4, 2, transaction)
        || !part(pCode, 6, 3, category)) {
        // On failure all numbers and texts are reset, so nothing of a previously analysed code
        // remains. Since 0 is also a valid type and category, callers must tell failure by the
        // return value, not by the zeros.
        Vtype = Familie = Verrichting = Rubriek = 0;
        VtypeOms.clear();
        FamilieOms.clear();
        VerrichtingOms.clear();
        RubriekOms.clear();
        return false;
    }
    Vtype = type;
    Familie = family;
    Verrichting = transaction;
    Rubriek = category;
    VtypeOms = lookup(typeTexts(), Vtype);
    FamilieOms = lookup(familyTexts(), Familie);
    // Cleared first because families other than 1, 4 and 5 take none of the branches; without this
    // a reused object would keep the text of its previous code.
    VerrichtingOms.clear();
    if (Familie == 1)
        VerrichtingOms = lookup(transfersTexts(), Verrichting);
    else if (Familie == 4)
        VerrichtingOms = lookup(cardsTexts(), Verrichting);
    else if (Familie == 5)
        VerrichtingOms = lookup(directDebitTexts(), Verrichting);
    RubriekOms = lookup(categoryTexts(), Rubriek);
    return true;
}
