// PEPPOL documents and settings, the dossier variables, document texts, images, copy
// and print-list parameters.

#include "DOS500Objects.h"
#include "ObjectTexts.h"
#include "ClearFields.h"

#include "Convert.h"
#include "Strings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <climits>
#include <cmath>

using ksb::objects::clearAll;

using ksb::datasnap::FieldVisitor;
using ksb::rtl::Trim;

namespace {



} // namespace

// ======================================================================================
// PEPPOL

void TDOSpeppol::Initialiseren()
{
    // Puts the record back to its unfilled state. The start values differ per field: Period,
    // Volgnr, ap_id, ksb_bjnr and ksb_volgnr go to -1, while ts, invoiced_ts, xerr and xwarn go to
    // 0. A test for an unfilled field has to use the value that belongs to it.
    clearAll({&soortdoc, &doc_type, &doc_content, &ap_documentid, &ksb_soortdoc, &ksb_dagb,
              &params, &process_messages});
    Period = -1;
    Volgnr = -1;
    ts = 0;
    ap_id = -1;
    processed = false;
    invoiced = false;
    invoiced_ts = 0;
    ksb_bjnr = -1;
    ksb_volgnr = -1;
    xerr = 0;
    xwarn = 0;
}

// Builds the JSON text by hand: pBjnr is written as a bare number and both strings go through the
// quoted helper, so a quote or backslash in them cannot end the string early. An empty argument
// still gives its member, with "" as value.
QString TDOSpeppol::MakeUploadParams(int pBjnr, const QString &pSoortdoc, const QString &pDagb)
{
    auto quoted = [](const QString &s) {
        QString out = QStringLiteral("\"");
        for (QChar c : s) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\') + c;
            else if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
        return out + QLatin1Char('"');
    };
    // The pieces are joined with line ends, so each comma has to stand at the end of its own
    // piece: after bjnr and soortdoc, but not after dagb, the last member. A member added behind
    // dagb needs a comma there first, or the text is no longer valid JSON.
    return QStringList{QStringLiteral("{"),
                       QStringLiteral("\"bjnr\" : ") + QString::number(pBjnr) + QLatin1Char(','),
                       QStringLiteral("\"soortdoc\" : ") + quoted(pSoortdoc) + QLatin1Char(','),
                       QStringLiteral("\"dagb\" : ") + quoted(pDagb), QStringLiteral("}")}
        .join(kCRLF);
}

// The visitor knows a field by the quoted name, not by the C++ member. Renaming a member therefore
// changes nothing for the visitor, while changing the quoted text does.
void TDOSpeppol::visitFields(FieldVisitor &v)
{
    v.field("soortdoc", soortdoc);
    v.field("Period", Period);
    v.field("Volgnr", Volgnr);
    v.field("ts", ts);
    v.field("doc_type", doc_type);
    v.field("doc_content", doc_content);
    v.field("ap_id", ap_id);
    v.field("ap_documentid", ap_documentid);
    v.field("processed", processed);
    v.field("invoiced", invoiced);
    v.field("invoiced_ts", invoiced_ts);
    v.field("ksb_bjnr", ksb_bjnr);
    v.field("ksb_volgnr", ksb_volgnr);
    v.field("ksb_soortdoc", ksb_soortdoc);
    v.field("ksb_dagb", ksb_dagb);
    v.field("xerr", xerr);
    v.field("xwarn", xwarn);
    v.field("params", params);
    v.field("process_messages", process_messages);
}

void TDOSpeppolsel::Initialiseren()
{
    SelNr = 0;
    clearAll({&soortdoc, &doc_type, &docnr, &ap_documentid, &ksb_soortdoc, &ksb_dagb});
    vandatum = 0;
    totdatum = 0;
    ap_id = -1;
    ksb_bjnr = -1;
    ksb_volgnr = -1;
    OrderBy = 0;
    FromRecord = -1;
    ToRecord = -1;
}

void TDOSpeppolsel::visitFields(FieldVisitor &v)
{
    v.field("SelNr", SelNr);
    v.field("soortdoc", soortdoc);
    v.field("vandatum", vandatum);
    v.field("totdatum", totdatum);
    v.field("doc_type", doc_type);
    v.field("docnr", docnr);
    v.field("ap_id", ap_id);
    v.field("ap_documentid", ap_documentid);
    v.field("ksb_bjnr", ksb_bjnr);
    v.field("ksb_volgnr", ksb_volgnr);
    v.field("ksb_soortdoc", ksb_soortdoc);
    v.field("ksb_dagb", ksb_dagb);
    v.field("OrderBy", OrderBy);
    v.field("FromRecord", FromRecord);
    v.field("ToRecord", ToRecord);
}

void TDOSpeppolPars::Initialiseren()
{
    peppol_ap_id = -1;
    peppol_id.clear();
    process_aan_id = 0;
    process_aan_email_send = false;
    process_ver_id = 0;
    process_ver_email_send = false;
    clearAll({&process_aan_email_to, &process_aan_email_cc, &process_aan_email_bcc,
              &process_ver_email_to, &process_ver_email_cc, &process_ver_email_bcc, &axway_token,
              &axway_secretkey, &axway_participantname});
}

void TDOSpeppolPars::SetData(int pApId, const QString &pPeppolId, const QString &pJson)
{
    // The reset has to come first, because it also wipes peppol_ap_id and peppol_id, which are set
    // right after it. It gives the settings their defaults too, so nothing from an earlier call
    // remains when the JSON is read only in part or not at all.
    Initialiseren();
    peppol_ap_id = pApId;
    peppol_id = pPeppolId;
    const QJsonDocument doc = QJsonDocument::fromJson(pJson.toUtf8());
    // Text that does not parse gives a null document, and a JSON array is not an object either.
    // Both end here with the two ids set and the settings at their defaults; the caller gets no
    // result that tells the difference.
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();

    // Members in this order; the first one missing or of another type ends the reading.
    enum Kind { Int, Bool, Text };
    // The field pointer is untyped, so the compiler cannot check it against kind. Int must go with
    // an int, Bool with a bool and Text with a QString, because the switch below casts on kind
    // alone and a wrong pair would write through the wrong type.
    struct Member {
        const char *name;
        Kind kind;
        void *field;
    };
    const Member members[] = {
        {"PROCESS_AAN_Id", Int, &process_aan_id},
        {"PROCESS_AAN_EMAIL_Send", Bool, &process_aan_email_send},
        {"PROCESS_AAN_EMAIL_TO", Text, &process_aan_email_to},
        {"PROCESS_AAN_EMAIL_CC", Text, &process_aan_email_cc},
        {"PROCESS_AAN_EMAIL_BCC", Text, &process_aan_email_bcc},
        {"PROCESS_VER_Id", Int, &process_ver_id},
        {"PROCESS_VER_EMAIL_Send", Bool, &process_ver_email_send},
        {"PROCESS_VER_EMAIL_TO", Text, &process_ver_email_to},
        {"PROCESS_VER_EMAIL_CC", Text, &process_ver_email_cc},
        {"PROCESS_VER_EMAIL_BCC", Text, &process_ver_email_bcc},
        {"AXWAY_Token", Text, &axway_token},
        {"AXWAY_Secretkey", Text, &axway_secretkey},
        {"AXWAY_ParticipantName", Text, &axway_participantname},
    };
    // What was read before the stop is kept. If PROCESS_AAN_EMAIL_CC is missing, the id, the send
    // flag and the TO address hold their JSON values, while CC and the rows after it, AXWAY ones
    // included, stay at their defaults even if the JSON has them. A new member is best added at
    // the end of the table, where JSON without it loses nothing else.
    for (const Member &m : members) {
        const QJsonValue v = o.value(QLatin1String(m.name));
        switch (m.kind) {
        case Int: {
            const double d = v.toDouble();
            if (!v.isDouble() || !(d >= INT_MIN && d <= INT_MAX) || d != std::trunc(d))
                return;
            *static_cast<int *>(m.field) = static_cast<int>(d);
            break;
        }
        case Bool:
            if (!v.isBool())
                return;
            *static_cast<bool *>(m.field) = v.toBool();
            break;
        case Text:
            if (!v.isString())
                return;
            *static_cast<QString *>(m.field) = v.toString();
            break;
        }
    }
}

void TDOSpeppolPars::visitFields(FieldVisitor &v)
{
    v.field("peppol_ap_id", peppol_ap_id);
    v.field("peppol_id", peppol_id);
    v.field("process_aan_id", process_aan_id);
    v.field("process_aan_email_send", process_aan_email_send);
    v.field("process_aan_email_to", process_aan_email_to);
    v.field("process_aan_email_cc", process_aan_email_cc);
    v.field("process_aan_email_bcc", process_aan_email_bcc);
    v.field("process_ver_id", process_ver_id);
    v.field("process_ver_email_send", process_ver_email_send);
    v.field("process_ver_email_to", process_ver_email_to);
    v.field("process_ver_email_cc", process_ver_email_cc);
    v.field("process_ver_email_bcc", process_ver_email_bcc);
    v.field("axway_token", axway_token);
    v.field("axway_secretkey", axway_secretkey);
    v.field("axway_participantname", axway_participantname);
}

void TDOSpeppolmailPars::visitFields(FieldVisitor &v)
{
    // The inherited fields go first, so a visitor meets them before the ones added here. Moving
    // this call changes the order the visitor sees.
    TRPars::visitFields(v);
    v.field("Soortdoc", Soortdoc);
    v.field("vandatum", vandatum);
    v.field("totdatum", totdatum);
    v.field("OnlyNotMailed", OnlyNotMailed);
    v.field("Aan", Aan);
    v.field("Onderwerp", Onderwerp);
    v.field("Bericht", Bericht);
    v.field("AantalPerBericht", AantalPerBericht);
}

// ======================================================================================
// TDOSVar

TDOSVar::TDOSVar() : DossierPEPPOLPars(ksb::datasnap::makeRecord<TDOSpeppolPars>()) {}

void TDOSVar::Initialiseren()
{
    // FormatB and FormatA are left empty here, so MakeFormats has to run again after a reset, once
    // DefaultDec has its real value.
    SLlanden.clear();
    clearAll({&DossierNaam, &DossierMZetel, &DossierAdres, &DossierPC, &DossierGem, &DossierTel,
              &DossierFax, &DossierEmail, &DossierBTWnrMet, &DossierBTWnrZonder,
              &DossierCountryCode, &DossierContactpersoon, &DefaultMunt, &DefaultMuntSymbool,
              &FormatB, &FormatA});
    DefaultDec = 0;
    DefaultKoersDec = 8;
}

void TDOSVar::Assign(const TDOSVar &pVar)
{
    // Copying onto itself would change nothing, so it stops before the base class is involved.
    if (&pVar == this)
        return;
    TQVVar::Assign(pVar);
    // The formats are copied as finished text and not rebuilt. They fit the copy because
    // DefaultDec comes along below; a later change of DefaultDec in either object needs a new
    // MakeFormats there.
    FormatB = pVar.FormatB;
    FormatA = pVar.FormatA;
    DossierId = pVar.DossierId;
    DossierNaam = pVar.DossierNaam;
    DossierMZetel = pVar.DossierMZetel;
    DossierAdres = pVar.DossierAdres;
    DossierPC = pVar.DossierPC;
    DossierGem = pVar.DossierGem;
    DossierTel = pVar.DossierTel;
    DossierFax = pVar.DossierFax;
    DossierEmail = pVar.DossierEmail;
    DossierBTWnrMet = pVar.DossierBTWnrMet;
    DossierBTWnrZonder = pVar.DossierBTWnrZonder;
    DossierCountryCode = pVar.DossierCountryCode;
    DossierContactpersoon = pVar.DossierContactpersoon;
    DossierIBAN = pVar.DossierIBAN;
    DossierBIC = pVar.DossierBIC;
    DefaultMunt = pVar.DefaultMunt;
    DefaultMuntSymbool = pVar.DefaultMuntSymbool;
    DefaultDec = pVar.DefaultDec;
    DefaultKoersDec = pVar.DefaultKoersDec;
}

void TDOSVar::SetDossierParameter(int pNr, const QString &pOms)
{
    // Trimming comes before the switch, so the cases may count positions from the first real
    // character, as number 8 does. A number without a case is ignored, which lets a caller pass on
    // a whole parameter list.
    const QString value = Trim(pOms);
    switch (pNr) {
    case 1: DossierNaam = value; break;
    case 2: DossierAdres = value; break;
    case 3: DossierPC = value; break;
    case 4: DossierGem = value; break;
    case 5: DossierTel = value; break;
    case 6: DossierFax = value; break;
    case 7: DossierEmail = value; break;
    case 8:
        DossierBTWnrMet = value;
        // One VAT number fills three fields. "BE0123.456.789" stays as it is in DossierBTWnrMet;
        // from the third character on and without dots it gives "0123456789" for
        // DossierBTWnrZonder, and its first two characters give the country code "BE". At most 15
        // characters are taken, counted before the dots are removed.
        DossierBTWnrZonder = ksb::rtl::Copy(value, 3, 15).remove(QLatin1Char('.'));
        DossierCountryCode = ksb::rtl::Copy(value, 1, 2);
        break;
    case 11: DossierContactpersoon = value; break;
    case 13: DossierIBAN = value; break;
    case 14: DossierBIC = value; break;
    case 18: DefaultMunt = value; break;
    case 19:
        // Text that is not a whole number, such as an empty value, gives two decimals, not the 0
        // that Initialiseren sets.
        if (!ksb::rtl::TryStrToInt(value, DefaultDec))
            DefaultDec = 2;
        break;
    default: break;
    }
}

void TDOSVar::SetMuntSymbool(bool pReadOk, const QString &pSymbool)
{
    // Without a successful read the symbol is the euro sign, whatever DefaultMunt holds.
    if (!pReadOk) {
        DefaultMuntSymbool = QStringLiteral("€");
        return;
    }
    const QString symbol = Trim(pSymbool);
    // A currency without a symbol of its own shows its code instead. DefaultMunt must be set by
    // then, so parameter 18 has to be handled before this call.
    DefaultMuntSymbool = symbol.isEmpty() ? DefaultMunt : symbol;
}

void TDOSVar::MakeFormats()
{
    // Depends on DefaultDec, so it has to run after parameter 19 is set. With 2 decimals FormatB
    // becomes "#,##0.00", with 3 "#,##0.000"; with 0 or less the decimal point is left out too.
    // FormatA does not follow DefaultDec and has room for at most two optional decimals.
    FormatB = QStringLiteral("#,##0");
    if (DefaultDec > 0)
        FormatB += QLatin1Char('.') + QString(DefaultDec, QLatin1Char('0'));
    FormatA = QStringLiteral("#,##0.##");
}

void TDOSVar::SetLanden(const std::map<QString, QStringList> &pLanden)
{
    SLlanden.clear();
    for (const auto &[code, names] : pLanden) {
        QStringList ten;
        // Each code gets exactly ten names, so a lookup by index 0 to 9 stays within the list. A
        // shorter input list is filled up with empty strings, since value(i) gives one past the
        // end, and names after the tenth are dropped.
        for (int i = 0; i < 10; ++i)
            ten << Trim(names.value(i));
        // Codes are stored trimmed. If two input codes differ only in outer spaces, the one later
        // in the map's order replaces the other.
        SLlanden[Trim(code)] = ten;
    }
}

TDOSVar::DossierInfo TDOSVar::S_DossierInfo() const
{
    DossierInfo info;
    info.Naam = DossierNaam;
    info.Adres = DossierAdres;
    info.Gem = DossierGem;
    info.PC = DossierPC;
    info.Land = DossierCountryCode;
    int number = 0;
    // A remainder that reads as a whole number is used whole: "0123456789" goes out unchanged,
    // with its leading zero, because the text and not the parsed number is stored. Otherwise its
    // first two characters are skipped.
    if (ksb::rtl::TryStrToInt(DossierBTWnrZonder, number) && number != -1)
        info.BTWnr = DossierBTWnrZonder;
    else
        info.BTWnr = ksb::rtl::Copy(DossierBTWnrZonder, 3);
    info.Tel = DossierTel;
    info.Fax = DossierFax;
    info.Email = DossierEmail;
    return info;
}

void TDOSVar::visitFields(FieldVisitor &v)
{
    TQVVar::visitFields(v);
    v.field("SLlanden", SLlanden);
    v.field("SLAans", SLAans);
    v.field("DossierNaam", DossierNaam);
    v.field("DossierMZetel", DossierMZetel);
    v.field("DossierAdres", DossierAdres);
    v.field("DossierPC", DossierPC);
    v.field("DossierGem", DossierGem);
    v.field("DossierTel", DossierTel);
    v.field("DossierFax", DossierFax);
    v.field("DossierEmail", DossierEmail);
    v.field("DossierBTWnrMet", DossierBTWnrMet);
    v.field("DossierBTWnrZonder", DossierBTWnrZonder);
    v.field("DossierCountryCode", DossierCountryCode);
    v.field("DossierContactpersoon", DossierContactpersoon);
    v.field("DossierIBAN", DossierIBAN);
    v.field("DossierBIC", DossierBIC);
    v.field("DossierPEPPOLPars", DossierPEPPOLPars);
    v.field("DefaultMunt", DefaultMunt);
    v.field("DefaultMuntSymbool", DefaultMuntSymbool);
    v.field("DefaultDec", DefaultDec);
    v.field("DefaultKoersDec", DefaultKoersDec);
    v.field("FormatB", FormatB);
    v.field("FormatA", FormatA);
}

// ======================================================================================
// Document texts, images, copy and print-list parameters

void TDocTeksten::Initialiseren()
{
    Titel.clear();
    Soort = 0;
    clearAll({&Tekst, &Tekst2, &Tekst3, &Tekst4, &Tekst5, &Tekst6, &Tekst7, &Tekst8, &Tekst9,
              &Tekst10});
}

void TDocTeksten::visitFields(FieldVisitor &v)
{
    v.field("Titel", Titel);
    v.field("Soort", Soort);
    v.field("Tekst", Tekst);
    v.field("Tekst2", Tekst2);
    v.field("Tekst3", Tekst3);
    v.field("Tekst4", Tekst4);
    v.field("Tekst5", Tekst5);
    v.field("Tekst6", Tekst6);
    v.field("Tekst7", Tekst7);
    v.field("Tekst8", Tekst8);
    v.field("Tekst9", Tekst9);
    v.field("Tekst10", Tekst10);
}

void TDOSBMP::visitFields(FieldVisitor &v)
{
    v.field("Naam", Naam);
    v.field("BType", BType);
    v.field("BWidth", BWidth);
    v.field("BHeight", BHeight);
    v.field("LocalFName", LocalFName);
    v.field("Volgnr", Volgnr);
}

// Gives the first image with exactly this name, case included. The list keeps ownership: the
// pointer handed out must not be deleted and is valid only while the entry stays in Items. On a
// miss pBMP becomes null, so a pointer from an earlier call cannot be taken for a hit.
bool TDOSBMPList::TryGetValue(const QString &pNaam, TDOSBMP *&pBMP) const
{
    for (const auto &bmp : Items)
        if (bmp->Naam == pNaam) {
            pBMP = bmp.get();
            return true;
        }
    pBMP = nullptr;
    return false;
}

bool TDOSBMPList::TryGetValue(int pVolgnr, TDOSBMP *&pBMP) const
{
    const int i = IndexOf(pVolgnr);
    // IndexOf gives -1 for an unknown number, so the sign has to be tested before the cast; -1 as
    // size_t would be a huge index.
    pBMP = i >= 0 ? Items[static_cast<std::size_t>(i)].get() : nullptr;
    return i >= 0;
}

// Searches by the image's own Volgnr, not by its place in the list. With duplicate numbers the
// first one wins, also for the TryGetValue and TrySetFName that take a number.
int TDOSBMPList::IndexOf(int pVolgnr) const
{
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (Items[i]->Volgnr == pVolgnr)
            return static_cast<int>(i);
    return -1;
}

bool TDOSBMPList::TrySetFName(int pVolgnr, const QString &pFName)
{
    const int i = IndexOf(pVolgnr);
    if (i < 0)
        return false;
    // By number an existing file name is overwritten, unlike the variant by name below.
    Items[static_cast<std::size_t>(i)]->LocalFName = pFName;
    return true;
}

bool TDOSBMPList::TrySetFName(const QString &pNaam, const QString &pFName)
{
    // Images may share a name, so only an entry without a file name is filled. With two images
    // "logo", the first call fills the first, the second call the second, and a third returns
    // false. An empty pFName leaves the entry open for the next call.
    for (const auto &bmp : Items)
        if (bmp->Naam == pNaam && bmp->LocalFName.isEmpty()) {
            bmp->LocalFName = pFName;
            return true;
        }
    return false;
}

void TDOSBMPList::visitFields(FieldVisitor &v)
{
    // The count is worked out from the list into a local, so a value written into it by a visitor
    // would not change the list.
    int count = Count();
    v.field("FItems", Items);
    v.field("FCount", count);
}

void TDOSFCat::visitFields(FieldVisitor &v)
{
    v.field("Volgnr", Volgnr);
    v.field("Oms", Oms);
}

void TDOSImportPars::visitFields(FieldVisitor &v)
{
    v.field("VanDossier", VanDossier);
    v.field("KL", KL);
    v.field("LEV", LEV);
    v.field("BV", BV);
    v.field("MU", MU);
    v.field("ZIP", ZIP);
    v.field("BAL", BAL);
    v.field("Intrastat", Intrastat);
    v.field("Diversen", Diversen);
    v.field("Menus", Menus);
    v.field("DeleteFirst", DeleteFirst);
    v.field("pBALsoort", pBALsoort);
}

// Selectie gets its record at construction, so it is there before Initialiseren or visitFields
// runs. Initialiseren does not replace it.
TAfdrukDOSlijstPars::TAfdrukDOSlijstPars() : Selectie(ksb::datasnap::makeRecord<TADRSel>()) {}

void TAfdrukDOSlijstPars::Initialiseren()
{
    TRPars::Initialiseren();
    clearAll({&VeldenLijstADR, &VeldenLijstADRcontacts, &VeldenLijstADRksb, &ExtraSelecties});
}

void TAfdrukDOSlijstPars::visitFields(FieldVisitor &v)
{
    TRPars::visitFields(v);
    v.field("Selectie", Selectie);
    v.field("VeldenLijstADR", VeldenLijstADR);
    v.field("VeldenLijstADRcontacts", VeldenLijstADRcontacts);
    v.field("VeldenLijstADRksb", VeldenLijstADRksb);
    v.field("VeldenLijstADRcom", VeldenLijstADRcom);
    v.field("ExtraSelecties", ExtraSelecties);
}
