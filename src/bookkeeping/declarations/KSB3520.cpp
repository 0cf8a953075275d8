/*
 * Shows the settlement of one period in a two-column grid, keeps its totals up to date while the
 * user types and sends it to the server under a chosen status. OpenAfrekening must come first: it
 * sets Jaar, Kw and Status, then has the fields enabled, the stored amounts loaded and the buttons
 * set. The flag IsAanhetberekenen keeps amounts written by the code from starting another
 * calculation. Opslaan reads the amounts back from the edits, computed results included.
 */
#include "KSB3520.h"

#include "DialogParts.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "NamedControls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::ui::typedAmount;

namespace {


// Writes two decimals with a dot, whatever the system's locale: 1234.5 becomes 1234.50. That is
// the form the validator of gridAmountEdit accepts, as it uses the C locale.
void setAmount(QLineEdit *e, double v)
{
    e->setText(QString::number(v, 'f', 2));
}

// Makes an amount field that starts at 0.00, so a field that was not loaded or typed in adds
// nothing to a total. The validator has the edit as its parent and is deleted with it.
QLineEdit *gridAmountEdit(const char *name, bool editable)
{
    auto *e = new QLineEdit(QStringLiteral("0.00"));
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(130);
    e->setReadOnly(!editable);
    auto *v = new QDoubleValidator(e);
    v->setDecimals(2);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    e->setValidator(v);
    return e;
}

QLineEdit *shownText(const char *name, const QString &text)
{
    auto *e = new QLineEdit(text);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

TKSB3520Form::TKSB3520Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3520Form"));
    setWindowTitle(QStringLiteral("Eindafrekening"));
    EDNaam = shownText("EDNaam", DossierNaam);
    EDBTWNR = shownText("EDBTWNR", DossierBTWnrMet);
    EDMunt = shownText("EDMunt", DefaultMunt);
    CBkw = new QComboBox;
    CBkw->setObjectName(QStringLiteral("CBkw"));
    CBkw->addItems({QStringLiteral("Ja"), QStringLiteral("Nee")});
    // Not for the user to change: OpenAfrekening derives it from Kw, and periodeRegels reads it
    // back as the quarterly test, index 0 meaning Ja.
    CBkw->setEnabled(false);
    CBOverschot = new QComboBox;
    CBOverschot->setObjectName(QStringLiteral("CBOverschot"));
    CBOverschot->addItems({QStringLiteral("Ja"), QStringLiteral("Nee")});
    CBOverschot->setCurrentIndex(1);

    EDa71 = gridAmountEdit("EDa71", false);
    EDa72 = gridAmountEdit("EDa72", false);
    EDb = gridAmountEdit("EDb", true);
    EDc = gridAmountEdit("EDc", true);
    EDd = gridAmountEdit("EDd", true);
    EDe1 = gridAmountEdit("EDe1", true);
    EDe2 = gridAmountEdit("EDe2", true);
    EDtot1 = gridAmountEdit("EDtot1", false);
    EDtot2 = gridAmountEdit("EDtot2", false);
    EDkltot1 = gridAmountEdit("EDkltot1", false);
    EDklTOT2 = gridAmountEdit("EDklTOT2", false);
    EDF1 = gridAmountEdit("EDF1", false);
    EDF2 = gridAmountEdit("EDF2", false);
    EDG1 = gridAmountEdit("EDG1", true);

    PANELbedragen = new QWidget;
    PANELbedragen->setObjectName(QStringLiteral("PANELbedragen"));
    auto *g = new QGridLayout(PANELbedragen);
    g->setColumnStretch(0, 1);
    g->setVerticalSpacing(4);
    // The next free grid row, shared by section and line below. Both capture it by reference and
    // advance it, so the order of the calls is the order on screen.
    int row = 0;
    const auto section = [&](const QString &title) {
        auto *l = new QLabel(title);
        l->setWordWrap(true);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        g->addWidget(l, row++, 0, 1, 3);
    };
    const auto line = [&](const QString &label, QLineEdit *col1, QLineEdit *col2) {
        auto *l = new QLabel(label);
        l->setWordWrap(true);
        g->addWidget(l, row, 0);
        if (col1)
            g->addWidget(col1, row, 1);
        if (col2)
            g->addWidget(col2, row, 2);
        ++row;
    };
    for (const auto &[text, column] : {std::pair{QStringLiteral("Bedragen aan de Staat te betalen (kol.1 )"), 1},
                                       std::pair{QStringLiteral("Bedragen door de Staat verschuldigd (kol 2.)"), 2}}) {
        auto *heading = new QLabel(text);
        heading->setWordWrap(true);
        heading->setFixedWidth(130);
        g->addWidget(heading, row, column);
    }
    ++row;
    section(QStringLiteral("A. Saldo van het aangiftevak"));
    line(QStringLiteral("Aan de staat te betalen bedrag [71]"), EDa71, nullptr);
    line(QStringLiteral("Door de Staatberschuldigd bedrag [72]"), nullptr, EDa72);
    section(QStringLiteral("B. Betreft alleen de in december in te dienen maandaangifte met betrekking tot de  "
                           "handelingen van de maand november"));
    line(QStringLiteral("Bedrag van het voorschot dat verschuldigd is voor de handelingen van de maand december"), EDb,
         nullptr);
    section(QStringLiteral("C. Betreft alleen de in januari in te dienen maandaangifte met betrekking tot de "
                           "handelingen van de maand december "));
    line(QStringLiteral("Bedrag van het voorschot op de handelingen van de maand december dat werkelijk betaald is"),
         nullptr, EDc);
    section(QStringLiteral("D. Enkel voor kwartaalaangevers"));
    line(QStringLiteral("Betaalde voorschotten voor het aangiftetijdvak"), nullptr, EDd);
    section(QStringLiteral("E. Saldo van de vorige aangiftetijdvakken"));
    line(QStringLiteral("Aan de Staat te betalen bedrag"), EDe1, nullptr);
    line(QStringLiteral("Door de Staat verschuldigd bedrag"), nullptr, EDe2);
    section(QStringLiteral("TOTALEN"));
    line(QStringLiteral("Links : letters A+D / Rechts : letters A + (B of C) + D"), EDtot1, EDtot2);
    section(QStringLiteral("KLEINSTE TOTAAL"));
    line(QStringLiteral("(af te trekken van het grootste)"), EDkltot1, EDklTOT2);
    section(QStringLiteral("F. Eindresultaat"));
    line(QStringLiteral("Aan de Staat te betalen bedrag (totaal kol.1 min totaal kol.2)"), EDF1, nullptr);
    line(QStringLiteral("Door de Staat verschuldigd bedrag (totaal kol.2 min totaal kol.1)"), nullptr, EDF2);
    line(QStringLiteral("Overschot terugvorderen"), nullptr, nullptr);
    // line has already moved row on, so row - 1 is the row of the label just added.
    g->addWidget(CBOverschot, row - 1, 2);
    section(QStringLiteral("G. Betreft alleen de in oktober in te dienen kwartaalaangifte met betrekking op de "
                           "handelingen van het derde kwartaal"));
    line(QStringLiteral("Te betalen voorschotten voor het volgende aangiftetijdvak, December"), EDG1, nullptr);

    MemoOpm = new QPlainTextEdit;
    MemoOpm->setObjectName(QStringLiteral("MemoOpm"));
    auto *remarks = new QWidget;
    auto *rl = new QVBoxLayout(remarks);
    rl->addWidget(new QLabel(QStringLiteral("Interne Opmerkingen")));
    rl->addWidget(MemoOpm);

    auto *header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Naam :")), 0, 0);
    header->addWidget(EDNaam, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("BTW-nummer :")), 1, 0);
    header->addWidget(EDBTWNR, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("Munt :")), 2, 0);
    header->addWidget(EDMunt, 2, 1);
    header->addWidget(new QLabel(QStringLiteral("Kwartaalaangever :")), 3, 0);
    header->addWidget(CBkw, 3, 1);
    auto *settlement = new QWidget;
    auto *sl = new QVBoxLayout(settlement);
    sl->addLayout(header);
    sl->addWidget(PANELbedragen);
    sl->addStretch();
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PCmain"));
    tabs->addTab(settlement, QStringLiteral("Eindafrekening"));
    tabs->addTab(remarks, QStringLiteral("Opmerkingen"));

    const auto button = [](const char *name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        ksb::ui::makePlainButton(b);
        return b;
    };
    BTNgoedkeuren = button("BTNgoedkeuren", QStringLiteral("Goedkeuren"));
    BTNreset = button("BTNreset", QStringLiteral("Reset Wijzigingen"));
    BTNopslaan = button("BTNopslaan", QStringLiteral("Opslaan"));
    BTNbetaald = button("BTNbetaald", QStringLiteral("Betaald"));
    BTNafkeuren = button("BTNafkeuren", QStringLiteral("Afkeuren"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BTNgoedkeuren, BTNreset, BTNopslaan, BTNbetaald, BTNafkeuren})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(tabs, 1);
    outer->addLayout(buttons);

    const auto reporting = ksb::session::reportingFor(this);
    connect(BTNgoedkeuren, &QPushButton::clicked, this, reporting([this] { Opslaan(1); }));
    connect(BTNbetaald, &QPushButton::clicked, this, reporting([this] { Opslaan(2); }));
    connect(BTNafkeuren, &QPushButton::clicked, this, reporting([this] { Opslaan(0); }));
    // Status is read at the click, not when the connection is made, so the settlement is stored
    // without a change of state.
    connect(BTNopslaan, &QPushButton::clicked, this, reporting([this] { Opslaan(Status); }));
    connect(BTNreset, &QPushButton::clicked, this, reporting([this] { LeesAfrekening(); }));
    // EDG1 is left out because it enters no total. The computed fields are in the list too, so
    // Herbereken's own writes would start nested calculations if the flag did not hold them back.
    for (QLineEdit *e : {EDa71, EDa72, EDb, EDc, EDd, EDe1, EDe2, EDtot1, EDtot2, EDkltot1, EDklTOT2, EDF1, EDF2})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!IsAanhetberekenen)
                Herbereken();
        });
    // This handler does not look at the flag, and Herbereken clears it at its end. LeesAfrekening
    // therefore sets the choice after its last amount; set earlier, the remaining amounts would be
    // recalculated while half loaded.
    connect(CBOverschot, &QComboBox::currentIndexChanged, this, [this] { Herbereken(); });
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(860, scale), ksb::ui::scaled(900, scale));
}

// The order counts: periodeRegels reads CBkw and Kw, and ToonStatus reads Status. Kw 31 to 34 are
// quarters and other values count as monthly, so 33 gives Ja and 11 gives Nee.
void TKSB3520Form::OpenAfrekening(int pJaar, int pKW, int pStatus, const QString &pOms)
{
    Jaar = pJaar;
    Kw = pKW;
    Status = pStatus;
    setWindowTitle(pOms);
    CBkw->setCurrentIndex(pKW >= 31 && pKW <= 34 ? 0 : 1);
    periodeRegels();
    LeesAfrekening();
    ToonStatus();
}

// Opens only the sections that fit the period: Kw 11 gives EDb, Kw 12 gives EDc, a quarter gives
// EDd. EDG1 is narrowed further by Herbereken, which leaves it enabled for Kw 33 alone.
void TKSB3520Form::periodeRegels()
{
    const bool quarterly = CBkw->currentIndex() == 0;
    EDb->setEnabled(!quarterly && Kw == 11);
    EDc->setEnabled(!quarterly && Kw == 12);
    EDd->setEnabled(quarterly);
    EDG1->setEnabled(quarterly);
}

// Loads the stored settlement over unsaved edits, which is how BTNreset works. Without a server
// client or a record it returns before touching a field. When loading breaks off with an
// exception, the amounts set before it stay and are totalled.
void TKSB3520Form::LeesAfrekening()
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto a = proxy->B_BTWAF_Get2(Jaar, Kw);
        if (!a)
            return;
        // Holds back the textChanged handlers while the fields are filled one by one; the
        // Herbereken at the end then sees them all.
        IsAanhetberekenen = true;
        setAmount(EDa71, a->A71);
        setAmount(EDa72, a->A72);
        if (Kw == 11)
            setAmount(EDb, a->B1);
        if (Kw == 12)
            setAmount(EDc, a->C1);
        setAmount(EDd, a->D1);
        setAmount(EDe1, a->E1);
        setAmount(EDe2, a->E2);
        setAmount(EDG1, a->G1);
        // The stored choice, so that storing again keeps the refund the user asked for.
        CBOverschot->setCurrentIndex(a->Restit.trimmed() == QLatin1String("J") ? 0 : 1);
        MemoOpm->setPlainText(a->Opm);
        IsAanhetberekenen = false;
    } catch (const std::exception &) {
        // The window keeps the values it shows.
        IsAanhetberekenen = false;
    }
    Herbereken();
}

// Totals both columns, takes the smaller total off each and shows the rest as the result, so at
// least one of EDF1 and EDF2 is 0.00. With 1000 in EDa71, 50 in EDe1 and 400 in EDd, tot1 is 1050,
// tot2 is 400 and smallest is 400: EDF1 shows 650.00 and EDF2 0.00. CBOverschot has no effect on
// the amounts.
void TKSB3520Form::Herbereken()
{
    IsAanhetberekenen = true;
    const double tot1 = typedAmount(EDa71) + typedAmount(EDb) + typedAmount(EDe1);
    const double tot2 = typedAmount(EDa72) + typedAmount(EDc) + typedAmount(EDd) + typedAmount(EDe2);
    const double smallest = tot1 > tot2 ? tot2 : tot1;
    setAmount(EDtot1, tot1);
    setAmount(EDtot2, tot2);
    setAmount(EDkltot1, smallest);
    setAmount(EDklTOT2, smallest);
    setAmount(EDF1, tot1 - smallest);
    setAmount(EDF2, tot2 - smallest);
    EDG1->setEnabled(Kw == 33);
    IsAanhetberekenen = false;
}

// A status other than 1 or 2 counts as open. An open settlement can be edited, stored and
// approved, and an approved one can be marked paid. Rejecting is possible in each state and brings
// the settlement back to 0.
void TKSB3520Form::ToonStatus()
{
    // Storing changes the settlement: a viewer only looks at it.
    const bool user = KSBLevel >= ulUser;
    const bool open = Status != 1 && Status != 2;
    BTNopslaan->setEnabled(user && open);
    BTNgoedkeuren->setEnabled(user && open);
    // Needs no user level, since a reset only reads.
    BTNreset->setEnabled(open);
    BTNbetaald->setEnabled(user && Status == 1);
    BTNafkeuren->setEnabled(user);
    // Disabling the panel disables all its fields, CBOverschot included, and Qt keeps each field's
    // own setting for when the panel is enabled again. MemoOpm lies outside it, so remarks can
    // still change and go along with Betaald or Afkeuren.
    PANELbedragen->setEnabled(open);
}

// Sends the whole settlement under the new status, not just the changes. Only approving (1) and
// paying (2) ask first, and an answer other than OK leaves everything as it was.
void TKSB3520Form::Opslaan(int pStatus)
{
    if (pStatus == 1
        && MsgWarning2(1, {}, QStringLiteral("Ben je klaar met de BTW-Afrekening?"), this) != mrOk)
        return;
    if (pStatus == 2 && MsgWarning2(1, {}, QStringLiteral("Heb je de BTW betaald?"), this) != mrOk)
        return;
    auto a = ksb::datasnap::makeRecord<TBTWAfrekening>();
    a->Jaar = Jaar;
    a->Kw = Kw;
    a->Status = pStatus;
    a->Restit = CBOverschot->currentIndex() == 0 ? QStringLiteral("J") : QStringLiteral("N");
    a->A71 = typedAmount(EDa71);
    a->A72 = typedAmount(EDa72);
    a->B1 = typedAmount(EDb);
    a->C1 = typedAmount(EDc);
    a->D1 = typedAmount(EDd);
    a->E1 = typedAmount(EDe1);
    a->E2 = typedAmount(EDe2);
    a->G1 = typedAmount(EDG1);
    a->G2 = 0;
    a->F1 = typedAmount(EDF1);
    a->F2 = typedAmount(EDF2);
    a->Opm = MemoOpm->toPlainText();
    auto r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWAF_Update(a.get());
    if (r && r->IsSuccess) {
        // Taken over only after the server accepted it; on a failure the old status and buttons
        // stay, so the user can try again.
        Status = pStatus;
        ToonStatus();
    } else {
        MsgErrorEx(1, {}, QStringLiteral("Kon de BTW-Afrekening niet opslaan"), r.get(), this);
    }
}
