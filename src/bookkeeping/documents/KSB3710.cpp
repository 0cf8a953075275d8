/*
 * Lets the user add a periodic booking that spreads an amount over a number of months, quarters or
 * years, and shows the resulting plan while the input changes. A caller prepares the dialog with
 * StelInBoeking for an existing line or StelInManueel for free input. From then on the widgets are
 * the source: VulPerJP copies them into CurrPerJP, BerekenPlanning has that record work out the
 * plan, and Controle decides whether BTNok is enabled. Toevoegen repeats the check, fills the
 * record once more and sends it to the server.
 */
#include "KSB3710.h"

#include "FrameKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "Pickers.h"
#include "QVCalendar.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

using namespace ClientVar;
using namespace ksb::documents::frames;

TKSB3710Form::TKSB3710Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3710Form"));
    setWindowTitle(QStringLiteral("Toevoegen Overlopende boeking"));
    // Must exist before the signals are connected, as a date or count change runs BerekenPlanning,
    // and VulPerJP dereferences this record without a check.
    CurrPerJP = ksb::datasnap::makeRecord<TPerJP>();
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    PANELvan = named("PANELvan", new QWidget(this));
    auto *van = new QHBoxLayout(PANELvan);
    van->setContentsMargins(0, 0, 0, 0);
    EDvanbrs = named("EDvanbrs", new QLineEdit(PANELvan));
    EDvanbrs->setMaxLength(6);
    LBLvanbrsoms = named("LBLvanbrsoms", new QLabel(QStringLiteral("(...)"), PANELvan));
    van->addWidget(EDvanbrs);
    van->addWidget(LBLvanbrsoms, 1);
    EDbedrag = amountEdit("EDbedrag", this);
    EDoms = named("EDoms", new QLineEdit(this));
    EDoms->setMaxLength(255);
    CBtegenbrs = named("CBtegenbrs", new QComboBox(this));
    EDbdatum = named("EDbdatum", new TQVCalendar(this));
    EDstartdatum = named("EDstartdatum", new TQVCalendar(this));
    SBaantal = named("SBaantal", new QSpinBox(this));
    SBaantal->setRange(1, 9999);
    SBaantal->setValue(12);
    CBsoortaantal = named("CBsoortaantal", new QComboBox(this));
    // The order is part of the data: VulPerJP stores the index as SoortAantal, so 0 is Maanden, 1
    // Kwartalen and 2 Jaren. The calculation method below is stored by index in the same way.
    CBsoortaantal->addItems({QStringLiteral("Maanden"), QStringLiteral("Kwartalen"), QStringLiteral("Jaren")});
    CBberekeningswijze = named("CBberekeningswijze", new QComboBox(this));
    CBberekeningswijze->addItems({QStringLiteral("Berekenen op dagbasis"), QStringLiteral("Berekenen op Maandbasis")});
    int r = 0;
    // A field without a companion spans columns 1 and 2; with one, as for the count and its unit,
    // each gets a column of its own. The shared counter r moves down one row per call.
    const auto row = [&](const QString &label, QWidget *w, QWidget *extra = nullptr) {
        g->addWidget(new QLabel(label, this), r, 0);
        g->addWidget(w, r, 1, 1, extra ? 1 : 2);
        if (extra)
            g->addWidget(extra, r, 2);
        ++r;
    };
    row(QStringLiteral("Rekening : "), PANELvan);
    row(QStringLiteral("Bedrag : "), EDbedrag);
    row(QStringLiteral("Omschrijving"), EDoms);
    row(QStringLiteral("Tegenrekening : "), CBtegenbrs);
    row(QStringLiteral("Boekingsdatum : "), EDbdatum);
    row(QStringLiteral("Startdatum : "), EDstartdatum);
    row(QStringLiteral("Aantal : "), SBaantal, CBsoortaantal);
    row(QStringLiteral("Berekeningswijze : "), CBberekeningswijze);
    root->addLayout(g);
    root->addWidget(new QLabel(QStringLiteral("Planning : "), this));
    GRIDp = named("GRIDp", new QTableWidget(0, 2, this));
    GRIDp->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Bedrag")});
    GRIDp->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GRIDp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(GRIDp, 1);
    auto *tot = new QHBoxLayout;
    LBLtotaal = named("LBLtotaal", new QLabel(this));
    LBLtotaal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tot->addStretch();
    tot->addWidget(new QLabel(QStringLiteral("Totaal : "), this));
    tot->addWidget(LBLtotaal);
    root->addLayout(tot);
    auto *bottom = new QHBoxLayout;
    MEMOctrl = named("MEMOctrl", new QPlainTextEdit(this));
    MEMOctrl->setReadOnly(true);
    MEMOctrl->setMaximumHeight(70);
    BTNok = button("BTNok", QStringLiteral("Toevoegen"), this);
    BTNannuleren = button("BTNannuleren", QStringLiteral("Annuleren"), this);
    bottom->addWidget(MEMOctrl, 1);
    bottom->addWidget(BTNok);
    bottom->addWidget(BTNannuleren);
    root->addLayout(bottom);
    resize(640, 620);
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB3710"), this);
    ksb::ui::installEnterAsTab(this);
    // Enter in this field has to arrive as returnPressed, which starts the account lookup, instead
    // of moving on like a Tab.
    ksb::ui::keepEnter(EDvanbrs);

    connect(BTNok, &QPushButton::clicked, this, [this] { Toevoegen(); });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { reject(); });
    connect(EDvanbrs, &QLineEdit::returnPressed, this, [this] { ZoekRekening(); });
    EDvanbrs->installEventFilter(this);
    EDbedrag->installEventFilter(this);
    EDoms->installEventFilter(this);
    connect(EDoms, &QLineEdit::textChanged, this, [this] { Controle(); });
    // Dates, count, unit and method each recalculate at once. The amount does so only when its
    // field loses focus, through eventFilter, so a half-typed amount is not planned.
    for (TQVCalendar *cal : {EDbdatum, EDstartdatum})
        connect(cal, &TQVCalendar::OnChange, this, [this] { BerekenPlanning(); });
    connect(SBaantal, &QSpinBox::valueChanged, this, [this] { BerekenPlanning(); });
    for (QComboBox *combo : {CBsoortaantal, CBberekeningswijze})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { BerekenPlanning(); });

    LeesGroepen();
    EDbdatum->SetDate(WerkDatum);
    EDstartdatum->SetDate(WerkDatum);
}

TKSB3710Form::~TKSB3710Form() = default;

// Runs a server read at most twice and returns true at the first success. `read` gets a proxy and
// an empty result, and returns false for a failure. Whatever goes wrong the first time stays
// silent; only the second failure is shown, so the user sees one message at most. Meant for reads
// that can be repeated without effect: the insert in Toevoegen stays outside it.
template <typename Read>
bool TKSB3710Form::TweePogingen(const QString &fault, Read read)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool last = attempt == 1;
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(last) : nullptr;
            if (!proxy) {
                if (last)
                    MsgErrorEx(0, {}, fault, QString(), QString());
                continue;
            }
            // Declared inside the loop, so a second attempt never sees the result of the first.
            std::unique_ptr<TResult> result;
            if (read(*proxy, result))
                return true;
            if (last)
                MsgErrorEx(0, {}, fault, result.get());
        } catch (const std::exception &e) {
            if (last)
                MsgError(2, {}, QString::fromUtf8(e.what()));
        }
    }
    return false;
}

// Fills the contra account combo and two lists that run parallel to it: row i of CBtegenbrs
// belongs to SLtegenbrs[i] and SLgroepen[i]. VulPerJP and StelInManueel rely on this shared index,
// so a row must be added to or removed from all three together.
void TKSB3710Form::LeesGroepen()
{
    TweePogingen(QStringLiteral("FOUT : Periodieke boeking kon niet worden toegevoegd !"),
                 [this](TKSBServerMethodsClient &proxy, std::unique_ptr<TResult> &result) {
                     auto sets = proxy.B_PERJP_GetGroepen(CurrSoort, result);
                     auto *groups = sets ? sets->GetDataSet(QStringLiteral("GROEPEN")) : nullptr;
                     if (!result || !result->IsSuccess || !groups)
                         return false;
                     // Emptied only after the answer has proved usable, so a failed read leaves
                     // the previous choices in place.
                     CBtegenbrs->clear();
                     SLtegenbrs.clear();
                     SLgroepen.clear();
                     for (groups->First(); !groups->Eof(); groups->Next()) {
                         const auto v = [groups](const char *n) {
                             return groups->FieldByName(QLatin1String(n)).AsString().trimmed();
                         };
                         CBtegenbrs->addItem(v("brs") + QStringLiteral(" - ") + v("ar_oms"));
                         SLtegenbrs << v("brs");
                         SLgroepen << v("groep");
                     }
                     return true;
                 });
    if (CBtegenbrs->count() > 0)
        CBtegenbrs->setCurrentIndex(0);
}

// Prepares the dialog for an existing booking line. The keys of that line are kept in the Curr_b_
// members and travel along in VulPerJP. The account is taken as given and locked, while the
// description is left empty, so BTNok stays disabled until the user types one.
void TKSB3710Form::StelInBoeking(int pSoort, int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr,
                                 int pLynnr, int pLynnr2, int pVolgnr2, const QString &pBrs, const QString &pOms,
                                 const QString &pAnal, double pBedrag, double pDatum)
{
    CurrSoort = pSoort;
    CurrVolgnr = -1;
    Curr_b_Bjnr = pBjnr;
    Curr_b_SoortDoc = pSoortDoc;
    Curr_b_Dagb = pDagb;
    Curr_b_Volgnr = pVolgnr;
    Curr_b_Lynnr = pLynnr;
    Curr_b_Lynnr2 = pLynnr2;
    Curr_b_Volgnr2 = pVolgnr2;
    Curr_b_Anal = pAnal.trimmed();
    // A line that already has a periodic booking: the user is told, and may go on.
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            throw std::runtime_error("");
        const auto check = proxy->B_PERJP_Check(pBjnr, pSoortDoc, pDagb, pVolgnr, pLynnr, pLynnr2, pVolgnr2);
        if (!check || !check->IsSuccess)
            MsgErrorEx(0, {}, check ? check->ExtMss : QString(), QString(), QString());
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : bij controleren op dubbele boeking"), QString::fromUtf8(e.what()),
                   QString());
    }
    // Closed first, so analytic lines of an earlier booking cannot stay behind when this line has
    // none or the read fails. Only a line marked "J" has them fetched.
    CDSanal.Close();
    if (Curr_b_Anal == QLatin1String("J"))
        TweePogingen(QStringLiteral("FOUT : Niet mogelijk om Analytische gegevens in te lezen !"),
                     [&](TKSBServerMethodsClient &proxy, std::unique_ptr<TResult> &result) {
                         auto sets = proxy.B_PERJP_GetAnal(pBjnr, pSoortDoc, pDagb, pVolgnr, pLynnr, pLynnr2, result);
                         auto *anal = sets ? sets->GetDataSet(QStringLiteral("ANAL")) : nullptr;
                         if (!result || !result->IsSuccess || !anal)
                             return false;
                         CDSanal.AppendData(*anal);
                         return true;
                     });
    EDvanbrs->setText(pBrs);
    VanBrsOkay = true;
    LBLvanbrsoms->setText(pOms.trimmed());
    EDoms->clear();
    EDbedrag->setText(amountText(pBedrag, 2));
    EDbdatum->SetDate(WerkDatum);
    EDstartdatum->SetDate(pDatum);
    // Besides locking the account, this keeps the field from getting focus, which would reset
    // VanBrsOkay in eventFilter.
    PANELvan->setEnabled(false);
    // Called explicitly, because setting the amount text does not recalculate and a date that
    // stays the same need not report a change.
    BerekenPlanning();
    Controle();
}

// Prepares the dialog for input without a source line: the keys become -1 or empty, and the
// account has to be looked up before the booking can be added. An unknown group falls back to the
// first contra account.
void TKSB3710Form::StelInManueel(const QString &pGroep)
{
    Curr_b_Bjnr = Curr_b_Volgnr = Curr_b_Lynnr = Curr_b_Lynnr2 = Curr_b_Volgnr2 = -1;
    Curr_b_SoortDoc.clear();
    Curr_b_Dagb.clear();
    const int at = SLgroepen.indexOf(pGroep.trimmed());
    if (CBtegenbrs->count() > 0)
        CBtegenbrs->setCurrentIndex(at >= 0 ? at : 0);
    // Curr_b_Anal keeps its old value here; it is the closed dataset that keeps analytic lines out
    // of VulPerJP.
    CDSanal.Close();
    PANELvan->setEnabled(true);
    EDvanbrs->clear();
    LBLvanbrsoms->clear();
    VanBrsOkay = false;
    EDvanbrs->setFocus();
    Controle();
}

// Copies the whole input into CurrPerJP. It runs at every recalculation and again just before
// sending, so it must give the same record when repeated. It does not validate; that is up to
// Controle.
void TKSB3710Form::VulPerJP()
{
    TPerJP &p = *CurrPerJP;
    p.Soort = CurrSoort;
    p.Volgnr = -1;
    p.VanBrs = EDvanbrs->text();
    // The index is -1 while the combo is empty, and the contra account and group are then left
    // empty.
    const int g = CBtegenbrs->currentIndex();
    p.TegenBrs = g >= 0 ? SLtegenbrs.value(g) : QString();
    p.Groep = g >= 0 ? SLgroepen.value(g) : QString();
    p.Bedrag = amountOf(EDbedrag);
    p.BDatum = EDbdatum->Date();
    p.StartDatum = EDstartdatum->Date();
    p.Aantal = SBaantal->value();
    p.SoortAantal = CBsoortaantal->currentIndex();
    p.Boekingen = 2;
    p.Berekeningswijze = CBberekeningswijze->currentIndex();
    p.Oms = EDoms->text().left(255);
    p.b_bjnr = Curr_b_Bjnr;
    p.b_soortdoc = Curr_b_SoortDoc;
    p.b_dagb = Curr_b_Dagb;
    p.b_volgnr = Curr_b_Volgnr;
    p.b_lynnr = Curr_b_Lynnr;
    p.b_lynnr2 = Curr_b_Lynnr2;
    p.b_volgnr2 = Curr_b_Volgnr2;
    p.JournaalPost->Clear();
    // The same record is filled again and again; without clearing, each recalculation would add
    // the analytic lines once more.
    p.Anal->Clear();
    if (Curr_b_Anal == QLatin1String("J") && CDSanal.Active() && CDSanal.RecordCount() > 0)
        for (CDSanal.First(); !CDSanal.Eof(); CDSanal.Next()) {
            const auto v = [this](const char *n) { return CDSanal.FieldByName(QLatin1String(n)); };
            auto line = ksb::datasnap::makeRecord<TPerJPAnalLijn>();
            line->Brs = p.VanBrs;
            line->PlanKode = v("plankode").AsString();
            line->PlanKode_Oms = v("plankode_oms").AsString();
            line->ARek = v("arek").AsString();
            line->ARek_Oms = v("arek_oms").AsString();
            // Debit minus credit, the sign OpenAccrualForLine also uses for the amount: debit 0
            // and credit 75 give -75.
            line->Bedrag = v("dbbasis").AsFloat() - v("crbasis").AsFloat();
            p.Anal->Add(std::move(line));
        }
}

// Refills the grid and the total from the current input. The plan itself comes from the record,
// which rounds by DefaultDec; this method only displays it.
void TKSB3710Form::BerekenPlanning()
{
    VulPerJP();
    const auto plan = CurrPerJP->BerekenPlanning(DefaultDec);
    GRIDp->setRowCount(plan->Count());
    double total = 0;
    for (int i = 0; i < plan->Count(); ++i) {
        const TPerJPPlanning &b = *(*plan)[i];
        auto *date = new QTableWidgetItem(ksb::rtl::toQDate(b.ExecDatum).toString(QStringLiteral("dd/MM/yyyy")));
        date->setTextAlignment(Qt::AlignCenter);
        auto *amount = new QTableWidgetItem(amountText(b.Bedrag, 2));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GRIDp->setItem(i, 0, date);
        GRIDp->setItem(i, 1, amount);
        total += b.Bedrag;
    }
    // Adding doubles leaves small residues, so the sum is rounded before it is shown.
    LBLtotaal->setText(amountText(RoundDec(total, DefaultDec), 2));
}

// Collects all faults instead of stopping at the first, lists them one per line in MEMOctrl and
// enables BTNok only when there are none. It must be called after every change of VanBrsOkay,
// which has no signal of its own.
void TKSB3710Form::Controle()
{
    QStringList faults;
    if (!VanBrsOkay)
        faults << QStringLiteral("Geen rekening ingegeven");
    if (EDoms->text().isEmpty())
        faults << QStringLiteral("Geen omschrijving ingegeven");
    // Only zero is refused; a negative amount is valid, as a credit line gives one.
    if (amountOf(EDbedrag) == 0)
        faults << QStringLiteral("Geen bedrag ingegeven");
    if (SBaantal->value() < 1)
        faults << QStringLiteral("Ongeldig aantal boekingen");
    CurrXErr = int(faults.size());
    MEMOctrl->setPlainText(faults.join(u'\n'));
    BTNok->setEnabled(CurrXErr == 0);
}

bool TKSB3710Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDvanbrs && event->type() == QEvent::FocusIn) {
        // Entering the field withdraws the approval of the account, even if nothing is typed: it
        // has to be confirmed again with Enter through ZoekRekening.
        VanBrsOkay = false;
        Controle();
    } else if (event->type() == QEvent::FocusOut && watched == EDbedrag) {
        BerekenPlanning();
        Controle();
    } else if (event->type() == QEvent::FocusOut && watched == EDoms) {
        Controle();
    }
    // The events are only observed and passed on, so the fields keep their normal focus handling.
    return QDialog::eventFilter(watched, event);
}

// Looks up the typed account and takes over the number and description that were picked. Without a
// pick the text stays as typed and VanBrsOkay is left as it was, false since the field got focus.
void TKSB3710Form::ZoekRekening()
{
    auto &lookup = ksb::session::accountLookup();
    if (lookup.installed()) {
        const auto picked = lookup.ZoekRekening(this, EDvanbrs->text().trimmed(), 0);
        activateWindow();
        raise();
        if (picked) {
            EDvanbrs->setText(picked->brs.trimmed());
            LBLvanbrsoms->setText(picked->oms.trimmed());
            // Set after the window is activated again, since focus returning to EDvanbrs clears
            // it. Moving to the next field then leaves the approval standing.
            VanBrsOkay = true;
            focusNextChild();
        }
    }
    Controle();
}

// Checks, fills and sends the booking. The dialog closes only on a confirmed success; after an
// exception, a refusal or a missing proxy it stays open with the input intact.
void TKSB3710Form::Toevoegen()
{
    // Checked afresh, so the decision rests on the current input and not on the last state of the
    // button.
    Controle();
    if (!BTNok->isEnabled())
        return;
    VulPerJP();
    // Sent once: a second try could store the booking twice.
    std::unique_ptr<TResult> result;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy)
            result = proxy->B_PERJP_Insert(CurrPerJP.get());
    } catch (const std::exception &e) {
        MsgError(2, {}, QString::fromUtf8(e.what()));
        return;
    }
    if (result && result->IsSuccess) {
        MsgSuccess(0, {}, QStringLiteral("Periodieke boeking succesvol toegevoegd !"), this);
        accept();
        return;
    }
    // Refused: the input stays for the user to correct or cancel.
    MsgErrorEx(0, {}, QStringLiteral("FOUT : Periodieke boeking kon niet worden toegevoegd !"), result.get(), this);
}

// Both accept() and reject() end here, so the position is saved whichever way the dialog closes. A
// minimized window is skipped, which keeps the last usable position.
void TKSB3710Form::done(int r)
{
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB3710"), this);
    QDialog::done(r);
}

// Opens the dialog for the current row of `lines`, which must be positioned on the wanted line.
// `pDatum` becomes the start date; the booking date stays the working date.
void OpenAccrualForLine(TDMForm *dm, QWidget *owner, ksb::memtable::TFDMemTable &lines, double pDatum)
{
    const auto i = [&lines](const char *n) { return lines.FieldByName(QLatin1String(n)).AsInteger(); };
    const auto s = [&lines](const char *n) { return lines.FieldByName(QLatin1String(n)).AsString(); };
    // One signed amount from two columns: debit 0 and credit 120.50 give -120.50, debit 120.50 and
    // credit 0 give 120.50.
    const double basis =
        lines.FieldByName(QStringLiteral("dbbasis")).AsFloat() - lines.FieldByName(QStringLiteral("crbasis")).AsFloat();
    TKSB3710Form dialog(dm, owner);
    dialog.StelInBoeking(0, i("bjnr"), s("soortdoc").trimmed(), s("dagb").trimmed(), i("volgnr"), i("lynnr"), i("lynnr2"),
                         i("volgnr2"), s("brs").trimmed(), s("oms"), s("anal"), RoundDec(basis, DefaultDec), pDatum);
    ksb::ui::Presenter::instance().exec(&dialog);
}
