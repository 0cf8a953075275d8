/*
 * Shows two constant tables of reminder variables as a tree and hands the chosen name to an edit
 * of the caller. The constructor turns each table into a top node with groups and variables below
 * it; a double-click goes to Choose, which takes the name from the item's text through VariableOf.
 * The caller has to set CallbackEdit first, since without it a double-click does nothing.
 */
#include "KSB9310.h"

#include "WindowKit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The list only refers to an array that lives as long as the table it is written in, so a Group
// should not be copied out of a temporary. Texts are read as UTF-8.
struct Group {
    const char *caption;
    std::initializer_list<const char *> items;
};

// The variables the server replaces when it renders a reminder.
const Group kHeader[] = {
    {"Gegevens Klant",
     {"#FULLKLADRES : Volledig Adres opverschillende regels (Naam1 + Naam2 + Naam3 + PCGEM + LAND)",
      "#NAAM : Aanspreken1 + Voornaam + Naam1", "#NAAM1 : Aanspreking1 + Naam1", "#NAAM2 : Aanspreking2 + Naam2",
      "#VOORNAAM : Voornaam", "#KLNR : Klantnummer", "#KLADRES :  (ADRES + PCGEM + LAND)", "#ADRES : Adres",
      "#GEM : Gemeente", "#PC : Postcode", "#PCGEM : Postcode + Gemeente", "#ISOLAND :  De Isocode van het Land",
      "#TEL : Telefoonnummer", "#FAX : Faxnummer", "#GSM : GSMnummer", "#EMAIL : Emailadres", "#BTWNR : BTW Nr",
      "#ZONE1-5 : De Bijkomstige Velden, zelf te definïeren van 1 tot 5"}},
    {"Extra",
     {"#VANDAAG : Huidige Datum", "#DATUM : Rappeldatum (betalingen bijgewerkt)", "#PAGNR : Paginanummering",
      "#BLZNR : Paginanummering", "#MUNT : De munt van het dossier"}},
    {"Totalen",
     {"#TOTDEBET : Totaal Debet", "#TOTCREDIT : Totaal Credit", "#TOTSALDO : Totaal Saldo",
      "#TOTINTREST : Totaal van de intrest op de documenten", "#TOTAK : Totaal Administratieve Kosten",
      "#TOTSCHADE : Totaal Schadevergoeding", "#TOTKOSTEN : Totaal van alle kosten",
      "#GROOTTOTAAL : Totaal bedrag facturen + Totaal  kosten", "#MAXRAP : Hoeveel keer werd de klant herinnerd",
      "#MAXVVD : Aantal dagen langst vervallen factuur"}},
};
// The text between "#" and the first colon is what ends up in the caller's edit, so "#*DOCNR* :
// ..." yields "*DOCNR*" with its asterisks. The rest of the line is only explanation for the user.
const Group kBody[] = {
    {"Gegevens Document",
     {"#BJNR : Boekjaar nr", "#SOORTDOC : Soort Document", "#DAGB : Dagboek", "#VOLGNR : Volgnummer document",
      "#DOCNR : DocNr", "#*DOCNR* : *+DocNr+*, wordt gebruikt om barcodes weer te geven", "#DOCR : DocNr + Revisie",
      "#DOC : (F/C) + Docnr + Revisie", "#REVISIE : Revisie", "#MUNT : De munt waarin het document geboekt is",
      "#KOERS : De Koers waarin het document geboekt is", "#FDATUM : Facturatiedatum van het document",
      "#BDATUM : Boekingsdatum", "#VDATUM : Vervaldatum", "#GM : Gestructureerde Mededeling", "#REF : Referentie",
      "#AFPCODE : Afpunt Code", "#COMM : Commentaar"}},
    {"Rappelgegevens",
     {"#DEBET : Debet per factuur", "#CREDIT : Credit per factuur", "#SALDO : Saldo per factuur",
      "#SALDOVM : Saldo min koers vreemde munt", "#INTREST : Intrest op document", "#ADMINKOST : Administratiekosten",
      "#SCHADE : Schadevergoeding", "#KOST : Totaal van de verschillende kosten", "#VVD : Aantal Dagen Vervallen",
      "#VERVALLEN : Aantal Dagen Vervallen in tekstvorm", "#RAPPELS : Aantal Rappels van dit document tot nu toe",
      "#TOTAAL : Saldo + Kosten per factuur"}},
};

// N is deduced from the table, so a Group added there shows up without a count to update. Only the
// top node is expanded; the groups below it start collapsed.
template <std::size_t N>
void addTop(QTreeWidget *tree, const QString &caption, const Group (&groups)[N])
{
    auto *top = new QTreeWidgetItem(tree, {caption});
    for (const Group &g : groups) {
        auto *sub = new QTreeWidgetItem(top, {QString::fromUtf8(g.caption)});
        for (const char *item : g.items)
            new QTreeWidgetItem(sub, {QString::fromUtf8(item)});
    }
    top->setExpanded(true);
}

} // namespace

TKSB9310Form::TKSB9310Form(QWidget *owner)
    : TDesignerDialog(owner, "KSB9310Form", QStringLiteral("Parameters Rappels"), 575, 686, true)
{
    auto *v = new QVBoxLayout(Panelscale);
    TVHelp = new QTreeWidget(Panelscale);
    TVHelp->setObjectName(QStringLiteral("TVHelp"));
    TVHelp->setHeaderHidden(true);
    v->addWidget(TVHelp);
    addTop(TVHelp, QStringLiteral("Variabelen voor de hoofding / voettekst"), kHeader);
    addTop(TVHelp, QStringLiteral("Variabelen voor de body"), kBody);
    connect(TVHelp, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { Choose(item); });
}

// For "#NAAM : Voornaam" the colon is at index 6, so mid(1, 5) gives "NAAM " and trimming leaves
// "NAAM". The "#" test also guarantees that the colon is at 1 or later, which keeps the length
// from going negative.
QString TKSB9310Form::VariableOf(const QString &itemText)
{
    const qsizetype colon = itemText.indexOf(QLatin1Char(':'));
    if (!itemText.startsWith(QLatin1Char('#')) || colon < 0)
        return QString();
    return itemText.mid(1, colon - 1).trimmed();
}

// Double-clicks on captions arrive here too and leave the window open, because their name is
// empty. CallbackEdit becomes null by itself if the caller's edit is destroyed meanwhile. Modus
// plays no part in this method.
void TKSB9310Form::Choose(QTreeWidgetItem *item)
{
    if (!CallbackEdit || !item)
        return;
    const QString name = VariableOf(item->text(0));
    if (name.isEmpty())
        return;
    CallbackEdit->setText(name);
    done(QDialog::Accepted);
}
