// CRM projects, activities, type lists, follow-up groups, view settings and tickets.

#include "DOS500Objects.h"
#include "ObjectTexts.h"

#include "RegisterRecordClasses.h"

#include "Format.h"
#include "MiscFunctions.h"

#include <QDateTime>

using ksb::datasnap::FieldVisitor;

namespace {


// Gives the CRM records of this program their behaviour: resetting to start values, copying,
// listing their fields to a FieldVisitor, and turning an activity into an HTML mail text. Projects
// and activities build on TCRM, and their methods call the TCRM part and then add their own
// fields; the ticket records stand apart and have no such base call. The visitFields methods pair
// a text name with a member, so a visitor can walk a record without knowing its type.
// RegisterDOS500ObjectsClasses hands these classes, along with address, Peppol, print and other
// record types, to registerRecordClass one by one. The helpers at the top supply the current time
// and the text formatting for the mail.
TDateTime now()
{
    // currentDateTime gives local time, so the stamps set in the ticket records follow the clock
    // and time zone of the machine that runs this.
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}

// Date and time as the program's settings show them, the time left out at midnight.
QString dateTimeText(TDateTime v)
{
    return ksb::rtl::FormatDateTime(QStringLiteral("c"), v);
}

// A text shown in the mail: escaped, then carriage returns as "<br>".
QString htmlLines(const QString &text)
{
    // Escaping has to come first: done after the replacements, it would turn the inserted "<br>"
    // into visible text.
    QString s = text.toHtmlEscaped();
    // The pair goes before the single carriage return, otherwise each "\r\n" would leave a stray
    // line feed behind its break. "A\r\nB\rC" becomes "A<br>B<br>C"; a line feed on its own is
    // left as it is.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    s.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    return s;
}

} // namespace

// ---- TCRM -----------------------------------------------------------------------------

void TCRM::Initialiseren()
{
    // The list holds pointers because a braced list of QString values would hold copies, and
    // clearing those would leave the members unchanged.
    for (QString *s : {&KL, &KLNR, &Commentaar, &Oms, &Aangemaakt, &Verwerker, &Status, &Opvolging})
        s->clear();
    ProjID = 0;
    StartDatum = 0;
    EindDatum = 0;
    Projtype = 0;
    EinddatumSoort = 0;
    VerwerkTS = 0;
    ContactID = 0;
    Verwerkstatus = 0;
}

// Copies the TCRM part for the Assign methods of TCRM, TCRMProj and TCRMActiviteit. It has no
// self-check of its own, as those callers make it first. A field added to TCRM that must survive
// Assign needs a line here, which then serves all three.
void TCRM::assignOwnFields(const TCRM &p)
{
    KL = p.KL;
    KLNR = p.KLNR;
    Aangemaakt = p.Aangemaakt;
    AangemaaktTS = p.AangemaaktTS;
    ProjID = p.ProjID;
    StartDatum = p.StartDatum;
    Oms = p.Oms;
    Commentaar = p.Commentaar;
    Opvolging = p.Opvolging;
    Projtype = p.Projtype;
    EindDatum = p.EindDatum;
    ContactID = p.ContactID;
    Status = p.Status;
    Klant = p.Klant;
    Termijn = p.Termijn;
    Verwerker = p.Verwerker;
    VerwerkTS = p.VerwerkTS;
    Verwerkstatus = p.Verwerkstatus;
}

// Copies only TCRM members, also when either object is really a project or an activity; StatusID
// or ActID, for example, then stay untouched in the target.
void TCRM::Assign(const TCRM &pCRM)
{
    if (&pCRM != this)
        assignOwnFields(pCRM);
}

// The quoted names are separate from the members, so renaming a member does not change the name
// the visitor sees. A member without a line here stays unknown to visitors, for TCRM and for the
// classes that build on it.
void TCRM::visitFields(FieldVisitor &v)
{
    v.field("KL", KL);
    v.field("KLNR", KLNR);
    v.field("Aangemaakt", Aangemaakt);
    v.field("AangemaaktTS", AangemaaktTS);
    v.field("Opvolging", Opvolging);
    v.field("ProjID", ProjID);
    v.field("StartDatum", StartDatum);
    v.field("EindDatum", EindDatum);
    v.field("Oms", Oms);
    v.field("Commentaar", Commentaar);
    v.field("Status", Status);
    v.field("Projtype", Projtype);
    v.field("EinddatumSoort", EinddatumSoort);
    v.field("Verwerker", Verwerker);
    v.field("Verwerkstatus", Verwerkstatus);
    v.field("VerwerkTS", VerwerkTS);
    v.field("ContactID", ContactID);
    v.field("Klant", Klant);
    v.field("Contact", Contact);
    v.field("Termijn", Termijn);
}

void TCRMProj::Assign(const TCRMProj &pProj)
{
    if (&pProj == this)
        return;
    // Goes straight to the shared copy instead of TCRM::Assign, since the self-check has already
    // been made above.
    assignOwnFields(pProj);
    StatusID = pProj.StatusID;
}

void TCRMProj::visitFields(FieldVisitor &v)
{
    // The base fields go first, so the visitor sees StatusID after the whole TCRM list.
    TCRM::visitFields(v);
    v.field("StatusID", StatusID);
}

// ---- TCRMActiviteit -------------------------------------------------------------------

void TCRMActiviteit::Initialiseren()
{
    // The base reset runs first and the activity's own values follow.
    TCRM::Initialiseren();
    ActID = 0;
    ActTypeID = 0;
    // Termijn is a TCRM field that the base reset does not touch, so this line is what zeroes it
    // for an activity.
    Termijn = 0;
    Soort = 0;
    Factureerstatus = 0;
    FactureerTS = 0;
    Factureerbaar = false;
}

void TCRMActiviteit::Assign(const TCRMActiviteit &pAct)
{
    if (&pAct == this)
        return;
    assignOwnFields(pAct);
    ActID = pAct.ActID;
    ActTypeID = pAct.ActTypeID;
    Locatie = pAct.Locatie;
    Soort = pAct.Soort;
    Factureerbaar = pAct.Factureerbaar;
    Factureerstatus = pAct.Factureerstatus;
    Factureerder = pAct.Factureerder;
}

// Builds an HTML fragment, a style block, a two-column table and a footer line, with no html or
// body element around it. The pieces are gathered in a string list and joined at the end. Both
// pointers may be null, which leaves out their row, and the activity itself is not changed.
QString TCRMActiviteit::GenerateEmail(const TADR *pCustomer, const TADRContact *pContact,
                                      const QString &pFooterAddress) const
{
    // Returns one table row as four list items, which "lines <<" appends one after the other.
    // Label and value go in as markup without escaping, so a caller must escape free text before
    // passing it.
    auto row = [](const char *cls, const QString &label, const QString &value) {
        // Only the class name goes through arg(). The value is added with "+", so a "%1" typed in
        // a customer name or project text stays literal.
        const QString td = QStringLiteral("<td class=\"%1\">").arg(QLatin1String(cls));
        return QStringList{QStringLiteral("<tr>"), td + label + QStringLiteral("</td>"),
                           td + value + QStringLiteral("</td>"), QStringLiteral("</tr>")};
    };

    // The table has a fixed layout, so the two column widths decide the split: 180 + 520 makes the
    // 700 pixels of the table. The class names in the style block must match those passed to row()
    // and used in the cells below. Oms is the heading and is written even when empty.
    QStringList lines{
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral(".tg  {border-collapse:collapse;border-spacing:0;border-color:#999;border:none;}"),
        QStringLiteral(".tg td{font-family:Arial, sans-serif;font-size:14px;padding:2px 5px;"
                       "border-style:nonce;border-width:0px;overflow:hidden;word-break:normal;"
                       "border-color:#fff;color:#fff;background-color:#404040;}"),
        QStringLiteral(".tg th{font-family:Arial, sans-serif;font-size:14px;font-weight:normal;"
                       "padding:10px 15px;border-style:none;border-width:0px;overflow:hidden;"
                       "word-break:normal;border-color:#fff;color:#fff;background-color:#0097D9;}"),
        QStringLiteral(".tg .tg-13pz{font-size:18px;text-align:center;vertical-align:top}"),
        QStringLiteral(".tg .tg-9hbo{vertical-align:top;padding:5px 5px}"),
        QStringLiteral(".tg .tg-vf8l{vertical-align:top;padding:10px 5px}"),
        QStringLiteral(".tg .tg-yw4l{vertical-align:top;}"),
        QStringLiteral("</style>"),
        QStringLiteral("<table class=\"tg\" style=\"undefined;table-layout: fixed; width: 700px\">"),
        QStringLiteral("<colgroup>"),
        QStringLiteral("<col style=\"width: 180px\">"),
        QStringLiteral("<col style=\"width: 520px\">"),
        QStringLiteral("</colgroup>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<th class=\"tg-13pz\" colspan=\"2\">") + Oms.toHtmlEscaped() + QStringLiteral("</th>"),
        QStringLiteral("</tr>"),
    };
    // ToString2 can give several lines, so its text goes through htmlLines, which both escapes it
    // and keeps the line breaks visible.
    if (pCustomer)
        lines << row("tg-9hbo", QStringLiteral("Klant"), htmlLines(pCustomer->ToString2()));
    if (pContact)
        lines << row("tg-9hbo", QStringLiteral("Contact"), htmlLines(pContact->ToString2()));
    // ProjOms is only escaped, so line breaks in it would show as plain spaces. An activity with
    // an empty ProjOms gets no project row.
    if (!ProjOms.isEmpty())
        lines << row("tg-yw4l", QStringLiteral("Project"), ProjOms.toHtmlEscaped());
    lines << row("tg-yw4l", QStringLiteral("Startdatum"), dateTimeText(StartDatum));
    lines << row("tg-yw4l", QStringLiteral("Einddatum"), dateTimeText(EindDatum));
    // The creator is named only when it differs from Opvolging. The comparison is case-sensitive,
    // so "JAN" against "jan" still gives the row.
    if (Aangemaakt != Opvolging)
        lines << row("tg-yw4l", QStringLiteral("Opgemaakt door"), Aangemaakt.toHtmlEscaped());
    lines << QStringLiteral("<tr><td colspan=\"2\"><br></td></tr>");
    // The comment is escaped before AddHtmlBreaks sees it, so markup added there is not escaped in
    // turn. "+" binds tighter than "<<", which makes the opening tag, text and closing tag of the
    // cell one list item.
    if (!Commentaar.isEmpty())
        lines << QStringLiteral("<tr>")
              << QStringLiteral("<td class=\"tg-vf8l\" colspan=\"2\">")
                + AddHtmlBreaks(Commentaar.toHtmlEscaped()) + QStringLiteral("</td>")
              << QStringLiteral("</tr>");
    lines << QStringLiteral("<tr><td colspan=\"2\"><br></td></tr>") << QStringLiteral("</table>");
    // The footer comes after the closing table tag, so the cell colours and font of the ".tg td"
    // style do not apply to it.
    lines << QStringLiteral("Gegenereerd door ") + pFooterAddress.toHtmlEscaped()
            + QStringLiteral("<br><br>");
    // join puts the separator between items only, so the text does not end in kCRLF.
    return lines.join(kCRLF);
}

void TCRMActiviteit::visitFields(FieldVisitor &v)
{
    // Adds twelve names after the twenty of TCRM; ProjOms, used in the mail text, is one of them.
    TCRM::visitFields(v);
    v.field("Soort", Soort);
    v.field("ActID", ActID);
    v.field("ActTypeID", ActTypeID);
    v.field("Locatie", Locatie);
    v.field("Factureerder", Factureerder);
    v.field("Factureerbaar", Factureerbaar);
    v.field("Factureerstatus", Factureerstatus);
    v.field("FactureerTS", FactureerTS);
    v.field("ProjOms", ProjOms);
    v.field("ProjStatus", ProjStatus);
    v.field("ProjOpvolging", ProjOpvolging);
    v.field("ProjStatusID", ProjStatusID);
}

void TCRMComLink::visitFields(FieldVisitor &v)
{
    // Passes through TCRMActiviteit, which itself starts with TCRM, so a visitor gets 20 + 12 + 9
    // = 41 fields in that order. Calling TCRM::visitFields here instead would drop the activity
    // fields.
    TCRMActiviteit::visitFields(v);
    v.field("Soortdoc", Soortdoc);
    v.field("Dagb", Dagb);
    v.field("Doc", Doc);
    v.field("revisie", revisie);
    v.field("mainsec", mainsec);
    v.field("subsec", subsec);
    v.field("lynnr", lynnr);
    v.field("lynnr2", lynnr2);
    v.field("bedrag", bedrag);
}

// ---- types, groups, view settings -----------------------------------------------------

void TCRMType::visitFields(FieldVisitor &v)
{
    // The names follow this record's own spelling: ProjId where TCRM has ProjID, and SoortDoc
    // where TCRMComLink has Soortdoc. A name copied from one record therefore need not match
    // another exactly.
    v.field("Soort", Soort);
    v.field("ProjId", ProjId);
    v.field("TaskId", TaskId);
    v.field("Typeid", Typeid);
    v.field("Oms", Oms);
    v.field("Termijn", Termijn);
    v.field("SoortDoc", SoortDoc);
    v.field("Dagb", Dagb);
    v.field("ArtNr", ArtNr);
    v.field("PrijsSoort", PrijsSoort);
    v.field("AantalSoort", AantalSoort);
    v.field("Factureerbaar", Factureerbaar);
}

void TCRMOpvGroep::visitFields(FieldVisitor &v)
{
    v.field("Groep", Groep);
    v.field("Omschrijving", Omschrijving);
    v.field("Gebruiker", Gebruiker);
    v.field("Emailadres", Emailadres);
}

// Resets the same ten fields that visitFields lists, so a new setting belongs in both places.
void TCRMVARS::Initialiseren()
{
    SelectieGebruiker = 0;
    SelectieGroep = 0;
    SorterenProject = 0;
    SorterenActiviteit = 0;
    Groeperen = 0;
    StatusProject = 0;
    StatusActiviteit = 0;
    EmailSturenOpvolging = false;
    StandaardCC.clear();
    ShowKlantDetails = false;
}

void TCRMVARS::visitFields(FieldVisitor &v)
{
    v.field("SelectieGebruiker", SelectieGebruiker);
    v.field("SelectieGroep", SelectieGroep);
    v.field("SorterenProject", SorterenProject);
    v.field("SorterenActiviteit", SorterenActiviteit);
    v.field("Groeperen", Groeperen);
    v.field("StatusProject", StatusProject);
    v.field("StatusActiviteit", StatusActiviteit);
    v.field("EmailSturenOpvolging", EmailSturenOpvolging);
    v.field("StandaardCC", StandaardCC);
    v.field("ShowKlantDetails", ShowKlantDetails);
}

// ---- tickets --------------------------------------------------------------------------

void TCRMTicket::Initialiseren()
{
    // These ids start at -1 while ContactID below starts at 0, so one test for "not filled in"
    // cannot serve both.
    TicketID = -1;
    GroepId = -1;
    ProjId = -1;
    StatusId = -1;
    PriorityId = -1;
    ContactID = 0;
    OrderBy = 0;
    IncludeDetail0 = false;
    MailOpvolger = false;
    MailKL = false;
    CreateTs = now();
    // Copies the stamp instead of calling now() again, so a new ticket starts with two equal
    // times; a second call could be some milliseconds later.
    LastActionTS = CreateTs;
    for (QString *s : {&Action, &Titel, &CreatedBy, &Opvolging, &Kl, &Klnr})
        s->clear();
}

// Stands on its own without a base call, so the full set of names a visitor sees for a ticket is
// listed here.
void TCRMTicket::visitFields(FieldVisitor &v)
{
    v.field("Action", Action);
    v.field("TicketID", TicketID);
    v.field("GroepId", GroepId);
    v.field("Titel", Titel);
    v.field("Opvolging", Opvolging);
    v.field("CreatedBy", CreatedBy);
    v.field("CreateTs", CreateTs);
    v.field("LastActionTS", LastActionTS);
    v.field("Kl", Kl);
    v.field("Klnr", Klnr);
    v.field("ContactID", ContactID);
    v.field("ProjId", ProjId);
    v.field("StatusId", StatusId);
    v.field("PriorityId", PriorityId);
    v.field("OrderBy", OrderBy);
    v.field("IncludeDetail0", IncludeDetail0);
    v.field("MailOpvolger", MailOpvolger);
    v.field("MailKL", MailKL);
    v.field("MailComment", MailComment);
}

void TCRMTicketDetail::Initialiseren()
{
    TicketID = -1;
    DetailId = -1;
    StartTs = now();
    // Start and end share one reading of the clock, so a fresh detail has a duration of exactly
    // zero.
    EindTs = StartTs;
    Soort = 0;
    for (QString *s : {&Action, &UserName, &Params, &MailTo_AAN, &MailTo_CC, &MailTo_BCC,
                       &MailTo_Onderwerp})
        s->clear();
    MailOpvolger = false;
    MailKL = false;
    MailTo_AttList.clear();
}

// The mail fields are part of the visited record, so recipients, subject and attachment list reach
// the visitor together with the detail itself.
void TCRMTicketDetail::visitFields(FieldVisitor &v)
{
    v.field("Action", Action);
    v.field("TicketID", TicketID);
    v.field("DetailId", DetailId);
    v.field("UserName", UserName);
    v.field("StartTs", StartTs);
    v.field("EindTs", EindTs);
    v.field("Soort", Soort);
    v.field("Params", Params);
    v.field("StatusId", StatusId);
    v.field("PriorityId", PriorityId);
    v.field("Invoiced", Invoiced);
    v.field("MailOpvolger", MailOpvolger);
    v.field("MailKL", MailKL);
    v.field("MailTo_AAN", MailTo_AAN);
    v.field("MailTo_CC", MailTo_CC);
    v.field("MailTo_BCC", MailTo_BCC);
    v.field("MailTo_Onderwerp", MailTo_Onderwerp);
    v.field("MailTo_AttList", MailTo_AttList);
}

void TCRMTicketAtt::visitFields(FieldVisitor &v)
{
    // An attachment carries both TicketID and DetailId, which ties it to one detail within a
    // ticket.
    v.field("Action", Action);
    v.field("TicketID", TicketID);
    v.field("DetailId", DetailId);
    v.field("AttId", AttId);
    v.field("Titel", Titel);
    v.field("Ext", Ext);
    v.field("Soort", Soort);
}

void TCRMTicketDoc::visitFields(FieldVisitor &v)
{
    // Unlike an attachment, this record has no DetailId, so it refers to a ticket as a whole.
    v.field("Action", Action);
    v.field("TicketID", TicketID);
    v.field("SoortDoc", SoortDoc);
    v.field("Dagb", Dagb);
    v.field("Doc", Doc);
    v.field("Revisie", Revisie);
}

void TAfdrukCRMPars::visitFields(FieldVisitor &v)
{
    // The general TRPars fields go first, then the ones specific to this CRM print.
    TRPars::visitFields(v);
    v.field("Titel", Titel);
    v.field("VerwerkStatus", VerwerkStatus);
    v.field("Groep", Groep);
    v.field("KL", KL);
    v.field("KLNR", KLNR);
    v.field("Filter", Filter);
    v.field("Gebruiker", Gebruiker);
}

// Registration works by exact type: a base class such as TCRM does not cover TCRMProj or
// TCRMActiviteit, so each has its own line. A new record class that must be registered with this
// group needs a line here too.
void RegisterDOS500ObjectsClasses()
{
    using ksb::datasnap::TObjectList;
    using ksb::objects::registerRecordClass;
    registerRecordClass<TADR>();
    registerRecordClass<TADRContact>();
    registerRecordClass<TLA>();
    registerRecordClass<TSA>();
    registerRecordClass<TBV>();
    registerRecordClass<TADRIS>();
    registerRecordClass<TADRCOM>();
    registerRecordClass<TADRCOMKL>();
    registerRecordClass<TADRKSB>();
    registerRecordClass<TADRKsbK>();
    registerRecordClass<TADRKsbL>();
    registerRecordClass<TADRFull>();
    registerRecordClass<TControleVatResult>();
    registerRecordClass<TADRSel>();
    registerRecordClass<TUserPar>();
    registerRecordClass<TDOSVar>();
    registerRecordClass<TCRM>();
    registerRecordClass<TCRMProj>();
    registerRecordClass<TCRMActiviteit>();
    registerRecordClass<TCRMComLink>();
    registerRecordClass<TCRMType>();
    registerRecordClass<TCRMOpvGroep>();
    registerRecordClass<TCRMVARS>();
    registerRecordClass<TCRMTicket>();
    registerRecordClass<TCRMTicketDetail>();
    registerRecordClass<TCRMTicketAtt>();
    registerRecordClass<TCRMTicketDoc>();
    registerRecordClass<TAfdrukCRMPars>();
    registerRecordClass<TDOSpeppol>();
    registerRecordClass<TDOSpeppolsel>();
    registerRecordClass<TDOSpeppolPars>();
    registerRecordClass<TDOSpeppolmailPars>();
    registerRecordClass<TDocTeksten>();
    registerRecordClass<TDOSBMP>();
    registerRecordClass<TDOSBMPList>();
    registerRecordClass<TDOSFCat>();
    registerRecordClass<TDOSImportPars>();
    registerRecordClass<TAfdrukDOSlijstPars>();
    // A list is a type of its own, separate from its element, so TObjectList<TADR> is registered
    // besides TADR. Only these three element types get a list registration here.
    registerRecordClass<TObjectList<TADR>>();
    registerRecordClass<TObjectList<TADRContact>>();
    registerRecordClass<TObjectList<TUserPar>>();
}
