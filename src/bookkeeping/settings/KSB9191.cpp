/*
 * Edits the booking lines of one journal-entry template: TKSB9191Form is the list with its totals,
 * TKSB9192Form the dialog for a single line. Openen sets the template number and LeesLijnen loads
 * its lines into CDSh, the table behind the grid. EditLine opens the line dialog, fills it from
 * CDSh and sends the accepted values to the server, after which the list is read again; a deletion
 * is carried out on the server first and then repeated in CDSh. In the line dialog, Controle
 * decides whether Ok is available, and an account counts only after ZoekBrs has confirmed it.
 */
#include "KSB9191.h"
#include "SettingsWidgets.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using namespace ksb::settings;

// Numbers lines in steps of ten, which leaves room to put lines in between: after 20 comes 30,
// after 25 comes 35. An empty template passes 0 and starts at 10.
int ksb::settings::nextTemplateLine(int lastLynnr)
{
    return lastLynnr > 0 ? lastLynnr + 10 : 10;
}

// ---- TKSB9192Form ----

TKSB9192Form::TKSB9192Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9192Form"));
    setWindowTitle(QStringLiteral("Wijzigen Journaalpostlijn"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    EDlynnr = numberEdit(this, "EDlynnr", 0);
    EDlynnr->setFixedWidth(80);
    EDbrs = accountEdit(this, "EDbrs");
    EDbrs->setFixedWidth(80);
    LBLoms = named<QLabel>(this, "LBLoms");
    EDdbdoc = numberEdit(this, "EDdbdoc", DefaultDec);
    EDcrdoc = numberEdit(this, "EDcrdoc", DefaultDec);
    LBLmu1 = named<QLabel>(this, "LBLmu1");
    LBLmu2 = named<QLabel>(this, "LBLmu2");
    for (QLabel *l : {LBLmu1, LBLmu2})
        l->setText(DefaultMunt);
    g->addWidget(new QLabel(QStringLiteral("Lijn : "), this), 0, 0);
    g->addWidget(EDlynnr, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Rek.Nr : "), this), 1, 0);
    g->addWidget(EDbrs, 1, 1);
    g->addWidget(LBLoms, 1, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Bedrag Debet : "), this), 2, 0);
    g->addWidget(EDdbdoc, 2, 1);
    g->addWidget(LBLmu1, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Bedrag Credit : "), this), 3, 0);
    g->addWidget(EDcrdoc, 3, 1);
    g->addWidget(LBLmu2, 3, 2);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    PANELanl = group(this, "PANELanl", QStringLiteral("Analytische verdeling"));
    auto *a = new QGridLayout(PANELanl);
    CBplankode = combo(PANELanl, "CBplankode", {});
    CBarek = combo(PANELanl, "CBarek", {});
    a->addWidget(new QLabel(QStringLiteral("Analytische Plan : "), PANELanl), 0, 0);
    a->addWidget(CBplankode, 0, 1);
    a->addWidget(new QLabel(QStringLiteral("Analytische Rekening : "), PANELanl), 1, 0);
    a->addWidget(CBarek, 1, 1);
    a->setColumnStretch(1, 1);
    v->addWidget(PANELanl);
    auto *buttons = new QHBoxLayout;
    BTNok = button(this, "BTNok", QStringLiteral("Ok"));
    BTNannuleren = button(this, "BTNannuleren", QStringLiteral("Annuleren"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    v->addLayout(buttons);
    // The checks run once more at the click, and only without errors does the dialog end with 1.
    // Cancelling ends with 2; EditLine treats a result other than 1 as cancelled.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (Controle())
            done(1);
    });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });
    for (TTMSFNCEdit *e : {EDlynnr, EDdbdoc, EDcrdoc})
        connect(e, &QLineEdit::editingFinished, this, [this] { Controle(); });
    // Enter in the account looks it up and moves on only with a confirmed account.
    ksb::ui::keepEnter(EDbrs);
    EDbrs->installEventFilter(this);
    // Clearing and refilling the combo emits this signal as well. m_filling keeps those steps from
    // being taken for a choice by the user, which would start a new read halfway through filling.
    connect(CBplankode, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling)
            return;
        SelARek.clear();
        // value returns an empty string for an index outside the list, such as -1 for an emptied
        // combo, so no separate check is needed.
        SelPlanKode = SLplankode.value(i);
        // The analytic accounts depend on the plan, so a new plan drops the chosen account and
        // loads its own list.
        LeesRekeningen();
    });
    connect(CBarek, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling)
            return;
        SelARek = SLarek.value(i);
        Controle();
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    StelIn(false);
}

// The child widgets are destroyed by the base class, after the members of this class are gone. A
// signal or event they give off at that moment, for example when a field loses the focus, would
// still reach Controle or eventFilter; cutting the connections and filters first prevents that.
TKSB9192Form::~TKSB9192Form()
{
    for (QObject *child : findChildren<QObject *>()) {
        child->disconnect(this);
        child->removeEventFilter(this);
    }
}

// Shows or hides the analytic part and fixes the size to match, 315 or 198 high before scaling.
// Call it before FillFields, because ToonANL also decides there and in ZoekBrs whether analytic
// data is used.
void TKSB9192Form::StelIn(bool pToonANL)
{
    ToonANL = pToonANL;
    PANELanl->setVisible(pToonANL);
    const int scale = ksb::ui::userScale();
    setFixedSize(ksb::ui::scaled(460, scale), ksb::ui::scaled(pToonANL ? 315 : 198, scale));
}

// Mode "I" starts an empty line with the next number; another mode copies the current record of
// pDS, which must therefore stand on a line.
void TKSB9192Form::FillFields(const QString &pMode, ksb::memtable::TFDMemTable &pDS)
{
    if (pMode == QLatin1String("I")) {
        int last = 0;
        if (pDS.Active() && pDS.RecordCount() > 0) {
            // LeesLijnen reads the lines ordered by lynnr, so the last record holds the highest
            // number. Moving to it also moves the cursor of the caller's table.
            pDS.Last();
            last = pDS.FieldByName(QStringLiteral("lynnr")).AsInteger();
        }
        Reset(ksb::settings::nextTemplateLine(last));
    } else {
        EDlynnr->SetFloatValue(pDS.FieldByName(QStringLiteral("lynnr")).AsInteger());
        EDbrs->setText(pDS.FieldByName(QStringLiteral("brs")).AsString().trimmed());
        EDdbdoc->SetFloatValue(pDS.FieldByName(QStringLiteral("dbdoc")).AsFloat());
        EDcrdoc->SetFloatValue(pDS.FieldByName(QStringLiteral("crdoc")).AsFloat());
        // Confirms the stored account and fetches its description. For an analytic account it also
        // reloads the plans and resets both choices, so the stored plan and analytic account can
        // be selected only after this call.
        ZoekBrs();
        const auto *plan = pDS.FindField(QStringLiteral("plankode"));
        // FindField gives null when the table has no such column, so tables without analytic
        // columns pass here too.
        if (ToonANL && plan && !plan->AsString().trimmed().isEmpty()) {
            LeesPlannen();
            // A code that is not in the list gives -1, which max turns into 0, the entry for no
            // plan. Selecting another entry fires the combo's signal and loads SLarek for that
            // plan, so this must come before the account is looked up in SLarek.
            CBplankode->setCurrentIndex(std::max<int>(0, SLplankode.indexOf(plan->AsString().trimmed())));
            const auto *arek = pDS.FindField(QStringLiteral("arek"));
            CBarek->setCurrentIndex(std::max<int>(0, SLarek.indexOf(arek ? arek->AsString().trimmed() : QString())));
        }
    }
    EDbrs->setFocus();
}

// Empties the dialog for a new line. Without a confirmed account Controle counts an error, so Ok
// stays disabled until an account has been looked up.
void TKSB9192Form::Reset(int pLynnr)
{
    EDlynnr->SetFloatValue(pLynnr);
    EDbrs->clear();
    LBLoms->clear();
    EDdbdoc->SetFloatValue(0);
    EDcrdoc->SetFloatValue(0);
    CBplankode->clear();
    CBarek->clear();
    SLplankode.clear();
    SLarek.clear();
    BrsOk = false;
    Controle();
    EDbrs->setFocus();
}

// Looks up the typed account and returns whether it is confirmed. BrsOk is cleared first, so a
// cancelled lookup or a missing lookup window ends unconfirmed, with Ok disabled by the Controle
// call at the end.
bool TKSB9192Form::ZoekBrs()
{
    BrsOk = false;
    const auto &lookup = ksb::session::accountLookup();
    const auto picked = lookup.installed() ? lookup.ZoekRekening(this, EDbrs->text().trimmed(), 0) : std::nullopt;
    if (picked) {
        EDbrs->setText(picked->brs.trimmed());
        LBLoms->setText(picked->oms.trimmed());
        // The account is treated as analytic only if the ledger marks it "J" and the analytic part
        // is in use. With ToonANL false an account marked "J" still gives "N", so Controle does
        // not ask for a plan the user can't see.
        BrsAnl = picked->anal.trimmed() == QLatin1String("J") && ToonANL ? QStringLiteral("J") : QStringLiteral("N");
        PANELanl->setEnabled(BrsAnl == QLatin1String("J"));
        if (BrsAnl == QLatin1String("J"))
            LeesPlannen();
        BrsOk = true;
    }
    Controle();
    return BrsOk;
}

// Leaves its result in the table shared through m_dm, so one result must be read completely before
// the next call replaces it. Without a data module it returns false and the callers show only
// their entry for no choice.
bool TKSB9192Form::ReadTable(const QString &table, const QString &where, const QString &order)
{
    return m_dm && m_dm->Open_aTBL(table, QStringLiteral("*"), where, order, -1, -1);
}

// Fills the plan combo and SLplankode side by side, so a combo index is also the index of its
// code. Both start with an entry for no plan, whose code is empty, and plans not marked "N" in
// islocked are left out.
void TKSB9192Form::LeesPlannen()
{
    m_filling = true;
    CBplankode->clear();
    SLplankode = {QString()};
    CBplankode->addItem(QStringLiteral("Geen Analytische verwerking"));
    if (ReadTable(QStringLiteral("ANLPLANH"), QString(), QStringLiteral("plankode")))
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next())
            if (m_dm->aTBL.FieldByName(QStringLiteral("islocked")).AsString().trimmed() == QLatin1String("N")) {
                CBplankode->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
                SLplankode << m_dm->aTBL.FieldByName(QStringLiteral("plankode")).AsString().trimmed();
            }
    m_filling = false;
    // The first addItem normally made index 0 current while m_filling was set, so this call may
    // emit nothing. The plan code is therefore cleared and the accounts reloaded explicitly.
    CBplankode->setCurrentIndex(0);
    SelPlanKode.clear();
    LeesRekeningen();
}

// Loads the analytic accounts of SelPlanKode, keeping CBarek and SLarek aligned in the same way as
// the plans. Without a plan no query is made and only the entry for no account remains.
void TKSB9192Form::LeesRekeningen()
{
    m_filling = true;
    CBarek->clear();
    SLarek = {QString()};
    CBarek->addItem(QStringLiteral("Geen Analytische Rekening"));
    // The plan code travels as a quoted SQL text, its quotes doubled.
    if (!SelPlanKode.isEmpty()
        && ReadTable(QStringLiteral("ANLPLAND"), QStringLiteral("plankode=") + QuotedSQL(SelPlanKode),
                     QStringLiteral("plankode")))
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next())
            if (m_dm->aTBL.FieldByName(QStringLiteral("islocked")).AsString().trimmed() == QLatin1String("N")) {
                const QString arek = m_dm->aTBL.FieldByName(QStringLiteral("arek")).AsString().trimmed();
                CBarek->addItem(arek + QStringLiteral(" - ") + m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
                SLarek << arek;
            }
    m_filling = false;
    CBarek->setCurrentIndex(0);
    // Cleared by hand for the same reason as the plan code: selecting index 0 again may not emit a
    // signal. Controle then judges the new state.
    SelARek.clear();
    Controle();
}

// Counts the errors from scratch, switches Ok accordingly and returns true when there are none. It
// only reads the fields, so it can be called after each change.
bool TKSB9192Form::Controle()
{
    AantalFouten = 0;
    if (!BrsOk)
        ++AantalFouten;
    // A line is booked on one side: debit 100 with credit 50 is an error, debit 100 with credit 0
    // is not. Two zero amounts pass.
    if (EDdbdoc->FloatValue() != 0 && EDcrdoc->FloatValue() != 0)
        ++AantalFouten;
    // An analytic account needs both a plan and an analytic account; the entries at index 0 have
    // empty codes and so count as not chosen.
    if (BrsAnl == QLatin1String("J") && (SelPlanKode.isEmpty() || SelARek.isEmpty()))
        ++AantalFouten;
    BTNok->setEnabled(AantalFouten == 0);
    return AantalFouten == 0;
}

bool TKSB9192Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDbrs) {
        if (event->type() == QEvent::FocusIn) {
            // Entering the field withdraws the confirmation, because the number can now be
            // altered. Ok stays disabled until Enter has looked the account up again.
            BrsOk = false;
            Controle();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (ZoekBrs())
                    EDdbdoc->setFocus();
                // Enter is consumed whether or not the account was found, so it can't press a
                // default button or move the focus past an unconfirmed account.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TKSB9192Form::keyReleaseEvent(QKeyEvent *event)
{
    if (!dialogKey(this, event, [this] { return Controle(); }))
        QDialog::keyReleaseEvent(event);
}

// Gives closing by the dialog's own means the same result as the Cancel button; the standard
// reject would end with 0.
void TKSB9192Form::reject()
{
    done(2);
}

// ---- TKSB9191Form ----

TKSB9191Form::TKSB9191Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9191Form"));
    setWindowTitle(QStringLiteral("Definiëren Journaalpost Diverse Verrichtingen"));
    auto *v = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("Journaalpost : "), this));
    LBLjournaalpost = named<QLabel>(this, "LBLjournaalpost");
    LBLjournaalpost->setStyleSheet(QStringLiteral("font-weight: bold;"));
    title->addWidget(LBLjournaalpost, 1);
    v->addLayout(title);
    // The user's amount format is used when there is one, with a two-decimal format as fallback;
    // Totalen makes the same choice for the sums.
    const QString amounts = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    GRIDh = grid(this, "GRIDh", &CDSh,
                 {{QStringLiteral("lynnr"), QStringLiteral("Lijn"), Qt::AlignCenter, QString()},
                  {QStringLiteral("brs"), QStringLiteral("Rek.Nr"), Qt::AlignCenter, QString()},
                  {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, QString()},
                  {QStringLiteral("dbdoc"), QStringLiteral("Debet"), Qt::AlignRight | Qt::AlignVCenter, amounts},
                  {QStringLiteral("crdoc"), QStringLiteral("Credit"), Qt::AlignRight | Qt::AlignVCenter, amounts}});
    // Column 2 is the description in the list above; it takes the spare width, so moving columns
    // means changing this number.
    GRIDh->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);
    auto *bottom = new QGridLayout;
    BTNinsert = button(this, "BTNinsert", QStringLiteral("+"));
    BTNedit = button(this, "BTNedit", QStringLiteral("✎"));
    BTNdelete = button(this, "BTNdelete", QStringLiteral("−"));
    BTNinsert->setToolTip(QStringLiteral("Toevoegen"));
    BTNedit->setToolTip(QStringLiteral("Wijzigen"));
    BTNdelete->setToolTip(QStringLiteral("Verwijderen"));
    auto *icons = new QHBoxLayout;
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete}) {
        b->setFixedSize(32, 32);
        icons->addWidget(b);
    }
    icons->addStretch(1);
    bottom->addLayout(icons, 0, 0, 2, 1);
    // Makes an output field for a sum: read-only, and without focus so that Tab skips it.
    const auto total = [this](const char *name) {
        auto *e = named<QLineEdit>(this, name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(130);
        return e;
    };
    EDtotdb = total("EDtotdb");
    EDtotcr = total("EDtotcr");
    EDsaldb = total("EDsaldb");
    EDsalcr = total("EDsalcr");
    bottom->addWidget(EDtotdb, 0, 1);
    bottom->addWidget(EDtotcr, 0, 2);
    bottom->addWidget(EDsaldb, 1, 1);
    bottom->addWidget(EDsalcr, 1, 2);
    bottom->setColumnStretch(0, 1);
    v->addLayout(bottom);
    listCommand(GRIDh, BTNinsert, "PMtoevoegen", QStringLiteral("Toevoegen"), Qt::Key_Insert, [this] { Toevoegen(); });
    listCommand(GRIDh, BTNedit, "PMwijzigen", QStringLiteral("Wijzigen"), Qt::Key_F2, [this] { Wijzigen(); });
    listCommand(GRIDh, BTNdelete, "PMverwijderen", QStringLiteral("Verwijderen"), Qt::Key_Delete, [this] { Verwijderen(); });
    // A double click does not pass through the button, so its enabled state is checked here to
    // keep both ways to the same condition.
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        if (BTNedit->isEnabled())
            Wijzigen();
    });
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TKSB9191Form::ZetKnoppen);
    ksb::ui::installKeyUpPreview(this);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(652, scale), ksb::ui::scaled(595, scale));
    ZetKnoppen();
}

// The template number must be set before the read, since LeesLijnen filters on CurrVolgnr. The
// result is true regardless of the read; CDSh is active only if the lines were loaded.
bool TKSB9191Form::Openen(int pVolgnr, const QString &pOms)
{
    LBLjournaalpost->setText(pOms);
    CurrVolgnr = pVolgnr;
    LeesLijnen(-1);
    return true;
}

// Replaces the contents of CDSh by the lines of the current template, in order of lynnr. The old
// rows are dropped first, so after a failed read the table is inactive and ZetKnoppen disables the
// commands.
void TKSB9191Form::LeesLijnen(int pPosition)
{
    CDSh.Close();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> result;
        // The table name carries the year in four digits, for example BJ0012JDD for BJnr 12.
        auto sets = proxy->D_Open_aTBL(QStringLiteral("BJ%1JDD").arg(BJnr, 4, 10, QLatin1Char('0')), QStringLiteral("*"),
                                       QStringLiteral("volgnr=%1").arg(CurrVolgnr), QStringLiteral("lynnr"), -1, -1, result);
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            // The sums come before the cursor is placed, because Totalen walks through the same
            // table.
            Totalen();
            placeCursor(GRIDh, CDSh, pPosition);
        }
    }
    ZetKnoppen();
}

// Adds up debit and credit over the lines and shows the sums and the difference. The walk moves
// the table's own cursor, so the current record is remembered and put back; otherwise the next
// command would act on another line.
void TKSB9191Form::Totalen()
{
    double db = 0, cr = 0;
    if (CDSh.Active()) {
        const int at = CDSh.RecNo();
        for (CDSh.First(); !CDSh.Eof(); CDSh.Next()) {
            db += CDSh.FieldByName(QStringLiteral("dbdoc")).AsFloat();
            cr += CDSh.FieldByName(QStringLiteral("crdoc")).AsFloat();
        }
        if (at > 0)
            CDSh.SetRecNo(at);
    }
    // Rounding follows the summation, so small floating-point remainders neither show in the sums
    // nor appear as a difference between equal sides.
    db = RoundDec(db, DefaultDec);
    cr = RoundDec(cr, DefaultDec);
    const QString format = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    const auto show = [&](QLineEdit *e, double v) {
        e->setText(ksb::rtl::FormatFloat(format, v) + u' ' + DefaultMuntSymbool);
    };
    show(EDtotdb, db);
    show(EDtotcr, cr);
    // The difference stands on the side that would balance the template.
    show(EDsaldb, cr < db ? 0 : cr - db);
    // With debit 100 and credit 60 the debit side shows 0 and the credit side 40; with equal sums
    // both show 0.
    show(EDsalcr, cr < db ? db - cr : 0);
}

void TKSB9191Form::ZetKnoppen()
{
    BTNinsert->setEnabled(CDSh.Active());
    const bool onRow = CDSh.Active() && CDSh.RecNo() > 0;
    BTNedit->setEnabled(onRow);
    BTNdelete->setEnabled(onRow);
}

// Runs the line dialog for adding ("I") or changing and stores the result. It returns true only
// when the server accepted the line, which is the callers' signal to reload; cancelling, no
// connection and a refusal give false.
bool TKSB9191Form::EditLine(const QString &pMode)
{
    const bool insert = pMode == QLatin1String("I");
    // The line number itself can be edited, so the number before the change is kept and sent along
    // with the new one. A new line has none and sends -1.
    const int oldLynnr = insert ? -1 : CDSh.FieldByName(QStringLiteral("lynnr")).AsInteger();
    TKSB9192Form dialog(m_dm, this);
    // The lines are edited here without the analytic part, and the call below sends no plan or
    // analytic account.
    dialog.StelIn(false);
    dialog.FillFields(pMode, CDSh);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    const auto result = proxy->B_PAR_JDD_InsertUpdate(pMode, CurrVolgnr, int(dialog.EDlynnr->FloatValue()), oldLynnr,
                                                      dialog.EDbrs->text().trimmed(), dialog.LBLoms->text(),
                                                      dialog.EDdbdoc->FloatValue(), dialog.EDcrdoc->FloatValue());
    if (result && result->IsSuccess)
        return true;
    MsgErrorEx(0, {},
               insert ? QStringLiteral("FOUT : Lijn kon niet worden toegevoegd ! ")
                      : QStringLiteral("FOUT : Lijn kon niet worden gewijzigd ! "),
               result.get(), this);
    return false;
}

void TKSB9191Form::Toevoegen()
{
    if (!CDSh.Active())
        return;
    // -9999 is the position Lezen of the template list also gets after adding; a changed line
    // below returns to its own record number instead.
    if (EditLine(QStringLiteral("I")))
        LeesLijnen(-9999);
}

void TKSB9191Form::Wijzigen()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    const int at = CDSh.RecNo();
    if (EditLine(QStringLiteral("U")))
        LeesLijnen(at);
}

void TKSB9191Form::Verwijderen()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    // Only answer 6 continues; the line is then identified by its template number and line number
    // together.
    if (MsgQuestion(0, {}, QStringLiteral("Verwijderen Journaalpostlijn ?"), this) != 6)
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result = proxy->B_PAR_JDD_Delete(CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                                                CDSh.FieldByName(QStringLiteral("lynnr")).AsInteger());
    if (!result || !result->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Journaalpostlijn kon niet worden verwijderd"), result.get(), this);
        return;
    }
    // The row leaves the local table only after the server has deleted it, so a refusal keeps the
    // list unchanged. No reload follows; the sums, the cursor and the buttons are brought up to
    // date separately.
    CDSh.Delete();
    // Comes before showCursor, since Totalen moves through the records and then restores the
    // position the grid has to show.
    Totalen();
    showCursor(GRIDh, CDSh);
    ZetKnoppen();
}

void TKSB9191Form::keyReleaseEvent(QKeyEvent *event)
{
    // A refresh reads the lines of the same template again, because CurrVolgnr is kept between
    // reads.
    if (!ksb::session::closeOrRefreshKey(this, event, [this] { LeesLijnen(-1); }))
        QDialog::keyReleaseEvent(event);
}

void TKSB9191Form::reject()
{
    done(2);
}
