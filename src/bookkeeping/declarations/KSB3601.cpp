/*
 * Shows one fiche 281.50 in a dialog, lets the user edit it, and has the server store and check
 * it. StelIn must come first: it sets the mode and the key fields that the later server calls use,
 * clears the fields and loads the fiche. Values travel as zones, a code with a text or an amount:
 * LeesFiche spreads the zones over the widgets and MaakFiche collects them again, so a change to
 * one usually needs the matching change in the other. Storing goes through Opslaan, and Controleer
 * then reports on the fiche as the server has it.
 */
#include "KSB3601.h"
#include "DialogParts.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "ClientVar.h"
#include "Convert.h"
#include "DMForm.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::session::NamedCombo;

namespace {

// Zone codes of the amount fields, in grid order. The codes double as the keys of Bedragen, so a
// zone looked up there by a literal must occur in this list, or the map returns a null pointer.
const char *const kAmountZones[] = {"2060", "2061", "2062", "2063", "2064", "2065", "2066", "2067"};
// Runs parallel to kAmountZones: entry i labels zone i, so both lists must change together. For
// example, index 4 pairs "Totaal : " with 2064.
const char *const kAmountLabels[] = {"Commissies, makelaarslonen,...", "Erelonen of vacatiegelden : ",
                                     "Voordelen van alle aard : ", "Kosten gedaan voor de verkrijger : ",
                                     "Totaal : ", "Werkelijk betaald bedrag : ", "aan Sportbeoefenaars : ",
                                     "aan Opleiders, trainers,..."};

// The field is made without a parent. It becomes a child of the dialog, which then deletes it,
// once it sits in an installed layout.
QLineEdit *edit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

// A null dm still gives a dialog, with an empty country list. StelIn, Opslaan and Controleer do
// need a dm, because the server calls go through it.
TKSB3601Form::TKSB3601Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3601Form"));
    setWindowTitle(QStringLiteral("Fiche 281.50"));
    EDf2002 = edit("EDf2002");
    EDf2009 = edit("EDf2009");
    // These two show the key given to StelIn. They are read-only because MaakFiche takes the key
    // from the Curr fields and not from these texts.
    for (QLineEdit *e : {EDf2002, EDf2009}) {
        e->setReadOnly(true);
        e->setMaximumWidth(80);
    }
    // The order of the items is part of the stored data: zone 2028 holds the index itself, 0 to 3,
    // so "Toevoeging" is stored as 2.
    CBF2028 = NamedCombo("CBF2028", {QStringLiteral("Gewone Fiche"), QStringLiteral("Wijziging "),
                                     QStringLiteral("Toevoeging"), QStringLiteral("Annulatie")});
    // Here the stored code is the index plus one: 1 for "Natuurlijk Persoon", 2 for
    // "Rechtspersoon". The handler that shows or hides the birth date also relies on index 0 being
    // the natural person.
    CBf2030 = NamedCombo("CBf2030", {QStringLiteral("Natuurlijk Persoon"), QStringLiteral("Rechtspersoon")});
    CBf2018 = NamedCombo("CBf2018", {});
    CBf50_2031 =
        NamedCombo("CBf50_2031", {QStringLiteral("Niet van toepassing"), QStringLiteral("Van toepassing")});
    EDf2013 = edit("EDf2013");
    EDf2114 = edit("EDf2114");
    EDf2015 = edit("EDf2015");
    EDf2016 = edit("EDf2016");
    EDf2112 = edit("EDf2112");
    EDf2017 = edit("EDf2017");
    EDf50_2107 = edit("EDf50_2107");
    EDf2011 = edit("EDf2011");
    EDf50_2110 = edit("EDf50_2110");
    EDf2105 = edit("EDf2105");
    EDf50_2109 = edit("EDf50_2109");
    EDf50_2103 = edit("EDf50_2103");
    EDf50_2103->setMinimumWidth(120);
    EDf2012 = new TQVCalendar;
    EDf2012->setObjectName(QStringLiteral("EDf2012"));
    LBLf2012 = new QLabel(QStringLiteral("Geboortedatum : "));
    MEMOf2099 = new QPlainTextEdit;
    MEMOf2099->setObjectName(QStringLiteral("MEMOf2099"));
    MEMOf2099->setMaximumHeight(80);
    MEMOctrl = new QPlainTextEdit;
    MEMOctrl->setObjectName(QStringLiteral("MEMOctrl"));
    MEMOctrl->setReadOnly(true);
    MEMOctrl->setMaximumHeight(80);
    BTNcontrole = new QPushButton(QStringLiteral("Controleer Fiche"));
    BTNcontrole->setObjectName(QStringLiteral("BTNcontrole"));
    BTNok = new QPushButton(QStringLiteral("Ok"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"));
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    for (QPushButton *b : {BTNcontrole, BTNok, BTNcancel})
        ksb::ui::makePlainButton(b);

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Inkomstenjaar : ")));
    head->addWidget(EDf2002);
    head->addWidget(new QLabel(QStringLiteral("Volgnr : ")));
    head->addWidget(EDf2009);
    head->addWidget(new QLabel(QStringLiteral("Soort Fiche : ")));
    head->addWidget(CBF2028);
    head->addStretch();

    auto *who = new QGroupBox(QStringLiteral("Verkrijger"));
    auto *wf = new QFormLayout(who);
    wf->addRow(QStringLiteral("Aard van de Verkrijger : "), CBf2030);
    wf->addRow(QStringLiteral("Naam : "), EDf2013);
    wf->addRow(QStringLiteral("Voornamen : "), EDf2114);
    wf->addRow(QStringLiteral("Adres : "), EDf2015);
    wf->addRow(QStringLiteral("Belgische Postcode : "), EDf2016);
    wf->addRow(QStringLiteral("Buitenlandse Postcode : "), EDf2112);
    wf->addRow(QStringLiteral("Gemeente : "), EDf2017);
    wf->addRow(QStringLiteral("Land : "), CBf2018);
    wf->addRow(QStringLiteral("Uitgeoefend Beroep :"), EDf50_2107);
    wf->addRow(QStringLiteral("Nationaal Nummer : "), EDf2011);
    wf->addRow(QStringLiteral("KBO-nr natuurlijk persoon : "), EDf50_2110);
    wf->addRow(LBLf2012, EDf2012);
    wf->addRow(QStringLiteral("Geboorteplaats : "), EDf2105);
    wf->addRow(QStringLiteral("Fiscaal Identificatienummer : "), EDf50_2109);

    auto *paid = new QGroupBox(QStringLiteral("Bedragen"));
    auto *pg = new QGridLayout(paid);
    pg->addWidget(new QLabel(QStringLiteral("NIHIL-aangifte : ")), 0, 0);
    pg->addWidget(CBf50_2031, 0, 1);
    // Grid row 0 holds the NIHIL choice, so amount i goes to row i + 1: the eight amounts fill
    // rows 1 to 8 and the comment field follows in row 9. Zone 2062 (i = 2) lands in row 3 and
    // shares it with the text field for zone 2103.
    for (int i = 0; i < 8; ++i) {
        auto *e = new TTMSFNCEdit;
        e->setObjectName(QStringLiteral("EDf50_") + QLatin1String(kAmountZones[i]));
        e->SetEditType(etSignedFloat);
        e->SetPrecision(2);
        e->SetFloatValue(0);
        e->setAlignment(Qt::AlignRight);
        Bedragen.insert(QLatin1String(kAmountZones[i]), e);
        pg->addWidget(new QLabel(QLatin1String(kAmountLabels[i])), i + 1, 0);
        pg->addWidget(e, i + 1, 1);
        if (i == 2) {
            pg->addWidget(new QLabel(QStringLiteral("Aard : ")), i + 1, 2);
            pg->addWidget(EDf50_2103, i + 1, 3);
        }
    }
    // The total is filled by LeesFiche and BerekenTotaal, so typing in it is blocked.
    Bedragen.value(QStringLiteral("2064"))->setReadOnly(true);
    pg->addWidget(new QLabel(QStringLiteral("Commentaar (max. 4 lijnen")), 9, 0);
    pg->addWidget(MEMOf2099, 9, 1, 1, 3);
    pg->setRowStretch(10, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(who, 1);
    body->addWidget(paid, 1);
    auto *buttons = ksb::declarations::DialogButtonRow(BTNcontrole, BTNok, BTNcancel);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addLayout(body, 1);
    outer->addWidget(MEMOctrl);
    outer->addLayout(buttons);

    // The birth date belongs to a natural person.
    connect(CBf2030, &QComboBox::currentIndexChanged, this, [this](int i) {
        EDf2012->setVisible(i == 0);
        // The label is a separate widget in the form row and has to be hidden along with the
        // field, or it would stay behind alone.
        LBLf2012->setVisible(i == 0);
    });
    // Just the four zones that make up the total trigger a new sum. It runs when editing ends, on
    // Enter or on leaving the field, and not at each keystroke.
    for (const char *zone : {"2060", "2061", "2062", "2063"})
        connect(Bedragen.value(QLatin1String(zone)), &QLineEdit::editingFinished, this, [this] { BerekenTotaal(); });
    connect(BTNcontrole, &QPushButton::clicked, this, [this] {
        // Storing comes before checking because the check sends the server nothing but the fiche's
        // key. Without this step, changes just typed would not be part of the check.
        ksb::session::runReportingFailure([this] { Opslaan(); }, this);
        Controleer();
    });
    // "Ok" closes only after the fiche was stored; a refusal keeps what was typed.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        // Stays false when Opslaan throws, since the assignment is then not reached. An exception
        // thus keeps the dialog open just as a refusal does.
        bool stored = false;
        ksb::session::runReportingFailure([&] { stored = Opslaan(); }, this);
        if (stored)
            done(1);
    });
    // Result 2 means left without "Ok"; result 1 is given after a successful store.
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);

    // The country list of the system, in code order.
    if (m_dm && m_dm->Open_sTBL(QStringLiteral("BELCOctry"), QStringLiteral("*"), QString(), QStringLiteral("ctry"), -1, -1)) {
        // Both lists grow in the same loop, so combo index i belongs to code SLctry[i]. LeesFiche
        // and MaakFiche translate through that index; sorting the combo or adding an item to one
        // list alone would pair countries with the wrong codes.
        auto &t = m_dm->sTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            SLctry << t.FieldByName(QStringLiteral("ctry")).AsString().trimmed();
            CBf2018->addItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        }
        t.Close();
    }
    // A zero or negative UserSchaal counts as 100.
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(1000, scale), ksb::ui::scaled(640, scale));
}

TKSB3601Form::~TKSB3601Form() = default;

// Needed before each load, because LeesFiche touches just the zones it receives: a zone missing
// from the new fiche would otherwise keep the value of the previous one. The year and number
// fields are left alone, as StelIn has already set them.
void TKSB3601Form::wisVelden()
{
    // Index 0 is the default choice. An empty combo, such as the country list when it could not be
    // read, gets -1, which means no selection.
    for (QComboBox *c : {CBF2028, CBf2030, CBf2018, CBf50_2031})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    for (QLineEdit *e : {EDf2013, EDf2114, EDf2015, EDf2016, EDf2112, EDf2017, EDf50_2107, EDf2011, EDf50_2110, EDf2105,
                         EDf50_2109, EDf50_2103})
        e->clear();
    // Date 0 stands for no date; MaakFiche tests for it and then writes an empty zone.
    EDf2012->SetDate(0);
    for (TTMSFNCEdit *e : Bedragen)
        e->SetFloatValue(0);
    MEMOf2099->clear();
}

// Prepares the dialog for one fiche and can be called again for another. The key must be in the
// Curr fields before LeesFiche runs, since that method and the check after it take no arguments.
void TKSB3601Form::StelIn(const QString &pMode, const QString &pModel, int pJaar, int pJaarVolgnr, int pFicheVolgnr)
{
    // Both buttons are off during loading and stay off unless the mode proves to be "U".
    BTNok->setEnabled(false);
    BTNcontrole->setEnabled(false);
    CurrFiche = QStringLiteral("28150");
    CurrMode = pMode;
    CurrModelF28150 = pModel;
    CurrJaar = pJaar;
    CurrJaarVolgnr = pJaarVolgnr;
    CurrFicheVolgnr = pFicheVolgnr;
    EDf2002->setText(QString::number(pJaar));
    EDf2009->setText(QString::number(pFicheVolgnr));
    wisVelden();
    LeesFiche();
    // In a mode other than "U" the fiche can be looked at and left, but the buttons that store it
    // remain disabled.
    if (CurrMode == QLatin1String("U")) {
        BTNok->setEnabled(true);
        BTNcontrole->setEnabled(true);
    }
}

// Fetches the fiche as rows of one zone each and puts each known zone in its widget. Without a
// successful result or a "QRY" set the fields stay as wisVelden left them. Zones without a branch
// here, such as 2029 and 2059, are passed over; MaakFiche writes those anew each time.
void TKSB3601Form::LeesFiche()
{
    try {
        std::unique_ptr<TResult> r;
        auto sets = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Getd2(CurrFiche, CurrJaar, CurrJaarVolgnr,
                                                                          CurrFicheVolgnr, 0, r);
        const auto *qry = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (r && r->IsSuccess && qry) {
            ksb::memtable::TFDMemTable t;
            t.AppendData(*qry);
            MEMOf2099->clear();
            QStringList memo;
            // Zones whose text goes into a field unchanged. The keys are the bare codes: the
            // "f50_" in some widget names is not part of the zone.
            const QMap<QString, QLineEdit *> texts{
                {QStringLiteral("2013"), EDf2013},    {QStringLiteral("2114"), EDf2114},
                {QStringLiteral("2015"), EDf2015},    {QStringLiteral("2016"), EDf2016},
                {QStringLiteral("2112"), EDf2112},    {QStringLiteral("2017"), EDf2017},
                {QStringLiteral("2107"), EDf50_2107}, {QStringLiteral("2011"), EDf2011},
                {QStringLiteral("2110"), EDf50_2110}, {QStringLiteral("2105"), EDf2105},
                {QStringLiteral("2109"), EDf50_2109}, {QStringLiteral("2103"), EDf50_2103}};
            for (t.First(); !t.Eof(); t.Next()) {
                const QString zone = t.FieldByName(QStringLiteral("fzone")).AsString().trimmed();
                const QString oms = t.FieldByName(QStringLiteral("oms")).AsString().trimmed();
                const double bedrag = t.FieldByName(QStringLiteral("bbasis")).AsFloat();
                if (texts.contains(zone))
                    texts.value(zone)->setText(oms);
                else if (Bedragen.contains(zone))
                    Bedragen.value(zone)->SetFloatValue(bedrag);
                else if (zone == QLatin1String("2028")) {
                    // Exactly one character from 0 to 3 is accepted as an index. An empty text or
                    // "12" fails the size test and leaves the default choice in place.
                    const int i = oms.toInt();
                    if (oms.size() == 1 && i >= 0 && i <= 3)
                        CBF2028->setCurrentIndex(i);
                } else if (zone == QLatin1String("2030")) {
                    // Reverses the plus one of MaakFiche: "2" selects index 1, which also hides
                    // the birth date through the connected handler. Other texts leave the choice
                    // unchanged.
                    if (oms == QLatin1String("1") || oms == QLatin1String("2"))
                        CBf2030->setCurrentIndex(oms.toInt() - 1);
                } else if (zone == QLatin1String("2031")) {
                    if (oms == QLatin1String("0") || oms == QLatin1String("1"))
                        CBf50_2031->setCurrentIndex(oms.toInt());
                } else if (zone == QLatin1String("2018")) {
                    // A code that is not in the list gives -1, so no country is selected and
                    // MaakFiche then writes an empty zone.
                    CBf2018->setCurrentIndex(SLctry.indexOf(oms));
                } else if (zone == QLatin1String("2012")) {
                    TDateTime d = 0;
                    // An empty or unreadable date becomes 0, the value for no date. The text has
                    // to be in the short date format that MaakFiche writes with "ddddd".
                    EDf2012->SetDate(!oms.isEmpty() && ksb::rtl::TryStrToDate(oms, d) ? d : 0);
                } else if (zone >= QLatin1String("2099") && zone <= QLatin1String("2102") && zone.size() == 4) {
                    // The comment lines are collected in the order of the rows and joined after
                    // the loop.
                    memo << oms;
                }
            }
            MEMOf2099->setPlainText(memo.join(QLatin1Char('\n')));
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Inlezen Fiche niet mogelijk : ") + ksb::session::failureText(e), this);
    }
    // Runs after a failed load as well, so the check panel is refreshed for the current key either
    // way.
    Controleer();
}

// Adds zones 2060 to 2063 into 2064: 100.00, 50.25, 0 and 10.00 give 160.25. Zones 2065 to 2067 do
// not count. Rounding to two decimals removes the small remainders of adding doubles.
void TKSB3601Form::BerekenTotaal()
{
    double sum = 0;
    for (const char *zone : {"2060", "2061", "2062", "2063"})
        sum += Bedragen.value(QLatin1String(zone))->FloatValue();
    Bedragen.value(QStringLiteral("2064"))->SetFloatValue(RoundDec(sum, 2));
}

// Builds a new record from the key and the widgets without contacting the server. The caller owns
// the record, and each zone item is moved into its FicheData.
std::unique_ptr<TFiche> TKSB3601Form::MaakFiche() const
{
    auto f = ksb::datasnap::makeRecord<TFiche>();
    f->Jaar = CurrJaar;
    f->JaarVolgnr = CurrJaarVolgnr;
    f->Fiche = CurrFiche;
    f->FicheVolgnr = CurrFicheVolgnr;
    f->FicheModel = CurrModelF28150;
    // Composes one line from first names, name, address and town, for example "Voornaam Naam,
    // Straat 1, Gent". The outer trim drops the loose space when one of the names is empty, as a
    // company has no first names; an empty address or town is skipped together with its comma.
    QString naam = (EDf2114->text().trimmed() + QLatin1Char(' ') + EDf2013->text().trimmed()).trimmed();
    if (!EDf2015->text().trimmed().isEmpty())
        naam += QStringLiteral(", ") + EDf2015->text().trimmed();
    if (!EDf2017->text().trimmed().isEmpty())
        naam += QStringLiteral(", ") + EDf2017->text().trimmed();
    f->NaamGem = naam;
    const auto text = [&](const char *zone, const QString &oms) {
        auto item = ksb::datasnap::makeRecord<TFicheDataItem>();
        item->FZone = QLatin1String(zone);
        item->Oms = oms;
        f->FicheData->Add(std::move(item));
    };
    // Amount zones carry their value in BBasis and text zones in Oms, the same split that
    // LeesFiche uses when reading.
    const auto amount = [&](const char *zone, double value) {
        auto item = ksb::datasnap::makeRecord<TFicheDataItem>();
        item->FZone = QLatin1String(zone);
        item->Oms = QStringLiteral("");
        item->BBasis = RoundDec(value, 2);
        f->FicheData->Add(std::move(item));
    };
    text("2028", QString::number(CBF2028->currentIndex()));
    text("2030", QString::number(CBf2030->currentIndex() + 1));
    text("2013", EDf2013->text());
    text("2114", EDf2114->text());
    text("2015", EDf2015->text());
    text("2016", EDf2016->text());
    text("2112", EDf2112->text());
    text("2017", EDf2017->text());
    // No country chosen leaves the zone empty; the server's check names it.
    const int land = CBf2018->currentIndex();
    text("2018", land >= 0 && land < SLctry.size() ? SLctry.at(land) : QStringLiteral(""));
    // A fixed value: the dialog has no field for this zone.
    text("2029", QStringLiteral("0"));
    text("2107", EDf50_2107->text());
    text("2011", EDf2011->text());
    text("2110", EDf50_2110->text());
    // An empty birth date stays empty rather than becoming day 0.
    text("2012", EDf2012->Date() == 0 ? QStringLiteral("")
                                      : ksb::rtl::FormatDateTime(QStringLiteral("ddddd"), EDf2012->Date()));
    text("2105", EDf2105->text());
    text("2109", EDf50_2109->text());
    text("2031", QString::number(CBf50_2031->currentIndex()));
    // Zone 2059 is the sum of all eight amounts, the total in 2064 included, so the parts 2060 to
    // 2063 weigh twice. With 2060 = 100, 2061 = 50, 2064 = 150 and 2065 = 150 it becomes 450.
    double control = 0;
    for (const char *zone : kAmountZones)
        control += Bedragen.value(QLatin1String(zone))->FloatValue();
    amount("2059", control);
    for (const char *zone : kAmountZones)
        amount(zone, Bedragen.value(QLatin1String(zone))->FloatValue());
    text("2103", EDf50_2103->text());
    const QStringList lines = MEMOf2099->toPlainText().split(QLatin1Char('\n'));
    static const char *const memoZones[] = {"2099", "2100", "2101", "2102"};
    for (int n = 0; n < 4 && n < lines.size(); ++n)
        if (!lines.at(n).trimmed().isEmpty())
            text(memoZones[n], lines.at(n).trimmed());
    return f;
}

// Returns true only when the server reports success; a refusal shows its message and returns
// false. Exceptions are not caught here, so callers wrap the call in runReportingFailure.
bool TKSB3601Form::Opslaan()
{
    auto fiche = MaakFiche();
    // CurrMode tells the server which kind of store this is. The record stays owned by this
    // method, which lends it to the call as a raw pointer.
    auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_InsertUpdate(CurrMode, fiche.get());
    if (r && r->IsSuccess)
        return true;
    MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij Toevoegen/Wijzigen Fiche"), r.get(), this);
    return false;
}

// Has the server check the fiche it holds under the current key and shows the outcome in MEMOctrl.
// Values not yet stored have no influence on the result.
void TKSB3601Form::Controleer()
{
    try {
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Controleer(CurrFiche, CurrJaar, CurrJaarVolgnr,
                                                                            CurrFicheVolgnr);
        if (!r)
            return;
        // Two errors and one warning give "2 Fout(en), 1 Waarschuwing(en)"; success with one
        // warning gives "Fiche 281.50 Ok, 1 Waarschuwing(en)". Without success and without counts
        // the first line stays empty and the server's own text follows.
        QString summary;
        if (r->IsSuccess)
            summary = QStringLiteral("Fiche 281.50 Ok");
        else if (r->xErr > 0)
            summary = QStringLiteral("%1 Fout(en)").arg(r->xErr);
        if (r->xWarn > 0)
            summary += (summary.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("%1 Waarschuwing(en)").arg(r->xWarn);
        MEMOctrl->setPlainText(summary + QLatin1Char('\n') + r->ExtMss);
        // Errors take precedence over warnings: with both present the error colour is used. The
        // third colour applies when both counts are zero.
        const char *colour = r->xErr > 0 ? "#702D2D" : r->xWarn > 0 ? "#CD7A30" : "#4C654C";
        MEMOctrl->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
        // Keeps the chosen colour readable as a property, so that it need not be parsed out of the
        // style sheet.
        MEMOctrl->setProperty("colour", QLatin1String(colour));
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Controleren Fiche niet mogelijk : ") + ksb::session::failureText(e), this);
    }
}

void TKSB3601Form::keyPressEvent(QKeyEvent *event)
{
    // Handled here because QDialog would close on Escape with result 0, while this dialog reports
    // 2 for leaving without "Ok", as its cancel button does.
    if (event->key() == Qt::Key_Escape) {
        done(2);
        return;
    }
    QDialog::keyPressEvent(event);
}
