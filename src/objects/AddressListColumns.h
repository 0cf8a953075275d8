#pragma once

// The columns that the general address list can print, per field list, with the text the
// user ticks and the column code the report server receives. The order is the order of
// the items in the dialog: the position of a ticked item decides its code.

#include <QString>

#include <array>
#include <span>

namespace ksb::objects {

struct ListColumn {
    const char *item;
    const char *code;
};

inline constexpr ListColumn kAdrColumnsOfList[] = {
    {"K/L", "KL"},
    {"KL-Nummer", "KLNR"},
    {"ALFA-Code", "ALFA"},
    {"Voornaam", "VOORNAAM"},
    {"Naam 1", "NAAM1"},
    {"Naam 2", "NAAM2"},
    {"Naam 3", "NAAM3"},
    {"Adres", "ADRES"},
    {"Postcode", "PC"},
    {"Gemeente", "GEM"},
    {"Land", "ISOLAND"},
    {"BTW-Plicht", "BTWP"},
    {"Ond.Nr", "BTWNR"},
    {"Betalingsvoorwaarde", "BETVW"},
    {"Soort Adres", "SOORT"},
    {"Geboortedatum", "GEBDATUM"},
    {"Nationaal Nummer", "NATNR"},
    {"Zoek", "ZOEK"},
    {"Groep", "GROEP"},
    {"Munt", "MUNT"},
    {"Taal-Code", "TAAL"},
    {"Bijkomende Zone1", "BIJKZONE1"},
    {"Bijkomende Zone2", "BIJKZONE2"},
    {"Bijkomende Zone3", "BIJKZONE3"},
    {"Bijkomende Zone4", "BIJKZONE4"},
    {"Bijkomende Zone5", "BIJKZONE5"},
    {"Opmerkingen", "OPM"},
    {"Datum Creatie", "CREATEDATE"},
    {"Datum Wijziging", "MODIFYDATE"},
    {"Datum Laatste Actie", "LASTACTIONDATE"},
};

inline constexpr ListColumn kContactColumnsOfList[] = {
    {"Contact ID", "CONTACTID"},   {"Naam Contactpersoon", "NAAM"}, {"Telefoonnummer", "TELNR"},
    {"Telefaxnummer", "FAXNR"},    {"GSM nummer", "GSMNR"},         {"E-mailadres", "EMAILADRES"},
    {"Mailings", "MAILING"},       {"Mailingtype", "MAILINGTYPE"},  {"Commentaar", "COMMENTAAR"},
};

inline constexpr ListColumn kKsbColumnsOfList[] = {
    {"BTW-tarief", "BTWT"},
    {"Rappels ?", "RAPPELS"},
    {"RappeldMethode", "RAPMETHOD"},
    {"Rappel Contact Id", "RAPCONTACTID"},
    {"Kredietverzekering", "KVERZ"},
    {"Limiet", "LIMIET"},
    {"Centr.Rekening", "CENT"},
    {"Boekingsvoorstel Factuur", "BVRSTF"},
    {"Boekingsvoorsctel Creditnota", "BVRSTC"},
    {"Standaard Tegenboekingsrekening", "BRS1"},
    {"IBAN-Nummer", "IBAN"},
    {"BIC-Code", "BIC"},
    {"Betaling aan Derde", "BETDERDE"},
    {"IBAN-Nummer Derde", "IBANDERDE"},
    {"BIC-Code Derde", "BICDERDE"},
    {"Intrastat Bestemming/Herkomst", "ISBH"},
    {"Intrastat Goederencode", "ISGC"},
    {"Intrastat Vervoerswijze", "ISVERVOER"},
    {"Intrastat Incoterm", "ISINCO"},
    {"Intrastat Regio", "ISREGIO"},
    {"Betaalkorting", "BETKT"},
    {"Betaaldagen", "BETDAGEN"},
};

// Commercial columns of a supplier list (kind "L").
inline constexpr ListColumn kSupplierComColumnsOfList[] = {
    {"Facturen op Leverancier.Nr", "KLNRTOINVOICE"},
    {"Vertegenwoordiger", "VERTEG"},
    {"Soort Factuur", "SOORTF"},
    {"Soort Creditnota", "SOORTC"},
    {"Aankoop Prijscode", "KLPRIJS"},
    {"Verzendwijze Facturen", "FSENDMETHOD"},
    {"Contact voor Facturen E-mail", "FCONTACTID"},
    {"Levering", "LEVERING"},
    {"Regio", "REGIO"},
};

// Commercial columns of a customer list (kind "K").
inline constexpr ListColumn kCustomerComColumnsOfList[] = {
    {"Verzendwijze Facturen", "FSENDMETHOD"},
    {"Groeperen Artikellijnen", "FGROUPMETHOD"},
    {"Groeperen Documenten", "FGROUPFMETHOD"},
    {"Contact voor Facturen E-mail", "FCONTACTID"},
    {"Facturen op Klant.Nr", "KLNRTOINVOICE"},
    {"Vertegenwoordiger", "VERTEG"},
    {"Levering", "LEVERING"},
    {"Regio", "REGIO"},
    {"Vaste Handelskorting", "KT"},
    {"Kortinggroep", "KTGROEP"},
    {"Prijscode", "KLPRIJS"},
    {"Soort Factuur", "SOORTF"},
    {"Soort Creditnota", "SOORTC"},
    {"Artikelpunten", "ARTPTN"},
    {"Webpunten", "WEBPTN"},
    {"Hoeveelheidskorting ?", "HOEVKT"},
    {"Documenten In-Excl Btw", "DOCINCL"},
    {"Webkorting", "WEBKT"},
    {"Financiële Korting", "FINKT"},
    {"Berekenen Bijkomende Kosten ?", "ARTKOSTEN"},
    {"Groep Bijkomende kosten", "ARTKOSTENGROEP"},
};

// The commercial columns of a list kind; none for a kind other than "K" or "L".
inline std::span<const ListColumn> comColumnsOfList(const QString &kind)
{
    if (kind == QLatin1String("K"))
        return kCustomerComColumnsOfList;
    if (kind == QLatin1String("L"))
        return kSupplierComColumnsOfList;
    return {};
}

} // namespace ksb::objects
