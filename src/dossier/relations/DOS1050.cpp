/*
 * Edits the bookkeeping parameters of one relation in a dialog, with a shared base and one form
 * each for suppliers and customers. The base constructor builds the common fields and fills the
 * choice lists; OpenLev or OpenKlant then reads the relation's DOSADRKSB row into the fields. Ok
 * or the keyboard runs Bevestig, which checks the mandatory choices, lets the form's own Send
 * write a record to the server and closes only on success. Each choice box has a parallel list of
 * numbers or codes, and a position in the box must mean the same position in the list. Rows are
 * read through the data module's single aTBL, so a new Open_aTBL replaces what the previous one
 * delivered.
 */
#include "DOS1050.h"

#include "DMForm.h"
#include "DialogKeys.h"
#include "ModuleDialogs.h"
#include "Pickers.h"
#include "ReportFailure.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

namespace {

// Returns the widget it was given, so that creating, naming and assigning fit in one expression.
// The template keeps the concrete type. The widget has no parent yet; it gets one when its layout
// is installed in the dialog or a group box.
template <class T>
T *nameAs(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The maximum length also cuts text that is set from code, so a stored value longer than `max`
// would be shown, and saved again, in its shortened form.
QLineEdit *limitedEdit(const char *name, int max)
{
    auto *e = nameAs(new QLineEdit, name);
    e->setMaxLength(max);
    return e;
}

// The box starts without items; whoever fills it must append to the matching SL list in the same
// order.
QComboBox *combo(const char *name)
{
    auto *c = nameAs(new QComboBox, name);
    c->setMinimumWidth(260);
    return c;
}

// The item carrying `value` in the parallel list, or -1.
template <class T>
int itemOf(const QList<T> &list, const T &value)
{
    // A value that is not in the list gives -1, which as a combo index means no selection. With
    // the list 21, 22, 23 the value 22 gives index 1 and 30 gives -1.
    return int(list.indexOf(value));
}

// Turns a missing connection into an exception, so callers can use the proxy without a null check,
// but must run inside a try block. The caller owns the proxy; used as a temporary it lives for
// just the one server call.
std::unique_ptr<TKSBServerMethodsClient> methodsOf(TDMForm *dm)
{
    auto proxy = dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        throw std::runtime_error("Geen verbinding met de server.");
    return proxy;
}

// Builds the name of a table of the current fiscal year, with the number padded to four digits:
// BJnr 7 and "PM1" give "BJ0007PM1". ClientVar::BJnr must therefore be set before a dialog is
// constructed.
QString fiscalYearTable(const char *name)
{
    return QStringLiteral("BJ%1%2").arg(ClientVar::BJnr, 4, 10, QLatin1Char('0')).arg(QLatin1String(name));
}

} // namespace

// ---- what both dialogs share -------------------------------------------------------------

TDOS105xForm::TDOS105xForm(TDMForm *dm, bool supplier, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_supplier(supplier)
{
    // The constructor runs in a fixed order: build the widgets, fill the lists, clear the
    // selections, connect the signals. The derived constructors run after it and add their own
    // rows to m_extra.
    m_root = new QVBoxLayout(this);
    auto *general = new QGroupBox(QStringLiteral("Algemeen"));
    auto *form = new QFormLayout(general);
    CBcent = combo("CBcent");
    CBbvrstF = combo("CBbvrstF");
    CBbvrstC = combo("CBbvrstC");
    EDbrs1 = limitedEdit("EDbrs1", 6);
    LBLbrsoms1 = nameAs(new QLabel, "LBLbrsoms1");
    auto *account = new QHBoxLayout;
    account->addWidget(EDbrs1);
    account->addWidget(LBLbrsoms1, 1);
    CBbtwt = combo("CBbtwt");
    EDexternklnr = limitedEdit("EDexternklnr", 10);
    form->addRow(QStringLiteral("Centralisatierekening : "), CBcent);
    form->addRow(QStringLiteral("Standaard Journaalpost (Factuur) :"), CBbvrstF);
    form->addRow(QStringLiteral("Standaard Journaalpost (Creditnota) :"), CBbvrstC);
    form->addRow(QStringLiteral("Grootboekrekening : "), account);
    form->addRow(QStringLiteral("Standaard BTW-tarief : "), CBbtwt);
    form->addRow(supplier ? QStringLiteral("Extern Leveranciernummer : ") : QStringLiteral("Extern Klantnummer : "),
                 EDexternklnr);
    EDlimiet = nameAs(new QDoubleSpinBox, "EDlimiet");
    // The spin box's default range ends at 99.99 and would clamp a larger stored limit on loading.
    // Negative limits are accepted as well.
    EDlimiet->setRange(-999999999.0, 999999999.0);
    // A spin box rounds its value to its number of decimals, so this also sets the precision with
    // which the limit is saved: the dossier's default for a supplier, two decimals for a customer.
    EDlimiet->setDecimals(supplier ? ClientVar::DefaultDec : 2);
    EDlimiet->setButtonSymbols(QAbstractSpinBox::NoButtons);
    LBLmu = nameAs(new QLabel(ClientVar::DefaultMuntSymbool), "LBLmu");
    auto *limit = new QHBoxLayout;
    limit->addWidget(EDlimiet);
    limit->addWidget(LBLmu);
    limit->addStretch();
    form->addRow(QStringLiteral("Limiet : "), limit);
    EDiban = limitedEdit("EDiban", 35);
    EDbic = limitedEdit("EDbic", 11);
    BTNcheckiban = nameAs(new QPushButton(QStringLiteral("Controleer")), "BTNcheckiban");
    // Tested once, at construction; the button keeps this state while the dialog is open.
    BTNcheckiban->setEnabled(ksb::session::ibanCheckAvailable());
    auto *iban = new QHBoxLayout;
    iban->addWidget(EDiban, 1);
    iban->addWidget(BTNcheckiban);
    form->addRow(QStringLiteral("IBAN-nummer : "), iban);
    form->addRow(QStringLiteral("BIC : "), EDbic);
    m_root->addWidget(general);

    auto *defaults = new QHBoxLayout;
    // The widget pointers are taken by reference because the lambda assigns the members
    // themselves. One call builds the group for invoices and the other the group for credit notes,
    // side by side in `defaults`.
    const auto documentGroup = [&](const QString &title, QComboBox *&bw, const char *bwName, QLineEdit *&ref,
                                   const char *refName, QPlainTextEdit *&memo, const char *memoName) {
        auto *g = new QGroupBox(title);
        auto *f = new QFormLayout(g);
        bw = combo(bwName);
        ref = limitedEdit(refName, 30);
        memo = nameAs(new QPlainTextEdit, memoName);
        memo->setMaximumHeight(60);
        f->addRow(QStringLiteral("Betalingswijze : "), bw);
        f->addRow(QStringLiteral("Referentie : "), ref);
        f->addRow(QStringLiteral("Commentaar : "), memo);
        defaults->addWidget(g);
    };
    documentGroup(QStringLiteral("Standaardwaarden Facturen"), CBbwf, "CBbwf", EDreff, "EDreff", MEMOcommf, "MEMOcommf");
    documentGroup(QStringLiteral("Standaardwaarden Creditnota's"), CBbwc, "CBbwc", EDrefc, "EDrefc", MEMOcommC, "MEMOcommC");
    m_root->addLayout(defaults);

    // The group stays empty here. TDOS1050Form adds the discount and third-party payment,
    // TDOS1051Form the reminders and credit insurance.
    m_extraGroup = new QGroupBox(supplier ? QStringLiteral("Betalingen") : QStringLiteral("Betalingen/Rappels"));
    m_extra = new QFormLayout(m_extraGroup);
    m_root->addWidget(m_extraGroup);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BTNok = nameAs(new QPushButton(QStringLiteral("Ok")), "BTNok");
    BTNcancel = nameAs(new QPushButton(QStringLiteral("Annuleren")), "BTNcancel");
    // Push buttons in a QDialog are auto-default, and a focused one would take Enter for itself.
    // Switching that off lets Enter reach keyPressEvent, where it can start the account lookup.
    for (QPushButton *b : {BTNok, BTNcancel, BTNcheckiban})
        b->setAutoDefault(false);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    m_root->addLayout(buttons);

    // The choice lists, each item with its number or code beside it.
    const int first = supplier ? 21 : 1;
    // Five centralisation accounts are offered: numbers 21 to 25 for a supplier, 1 to 5 for a
    // customer. If the table can't be opened the box stays empty, and Ok remains disabled because
    // a choice is mandatory.
    if (m_dm->Open_aTBL(fiscalYearTable("PM1"), QStringLiteral("*"),
                        QStringLiteral("nr >= %1 AND nr <= %2").arg(first).arg(first + 4), QStringLiteral("nr"), 0, 0)) {
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
            const QString oms = m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString();
            // An account without a description still gets an item, since skipping it would shift
            // the later items against SLcent.
            CBcent->addItem(oms.trimmed().isEmpty() ? QStringLiteral("(Niet Gedefinieerd)") : oms);
            SLcent << m_dm->aTBL.FieldByName(QStringLiteral("nr")).AsInteger();
        }
    }
    const QString soortdoc = supplier ? QStringLiteral("A") : QStringLiteral("V");
    // Fills both journal entry boxes with one loop: the document kind is A for a supplier and V
    // for a customer, and fc separates invoices (F) from credit notes (C). The codes are stored
    // trimmed because LoadCommon looks them up with trimmed text.
    for (const auto &[box, codes, fc] : {std::tuple{CBbvrstF, &SLbvrstF, "F"}, std::tuple{CBbvrstC, &SLbvrstC, "C"}}) {
        if (!m_dm->Open_aTBL(fiscalYearTable("BVRST"), QStringLiteral("*"),
                             QStringLiteral("soortdoc='%1' AND fc='%2'").arg(soortdoc, QLatin1String(fc)),
                             QStringLiteral("bvrst"), 0, 0))
            continue;
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
            box->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            *codes << m_dm->aTBL.FieldByName(QStringLiteral("bvrst")).AsString().trimmed();
        }
    }
    // The VAT rates come from a data set that is already held by the data module, so it is only
    // walked, not opened. When it isn't active the box stays empty and Ok can't be enabled.
    if (m_dm->CDSbtwt.Active()) {
        for (m_dm->CDSbtwt.First(); !m_dm->CDSbtwt.Eof(); m_dm->CDSbtwt.Next()) {
            const int nr = m_dm->CDSbtwt.FieldByName(QStringLiteral("nr")).AsInteger();
            const double rate = m_dm->CDSbtwt.FieldByName(QStringLiteral("tarief")).AsFloat();
            // Rate number 3 of 21 percent reads "BTW-tarief 03 : 21.00%", while SLbtwt keeps the
            // plain 3 that is saved.
            CBbtwt->addItem(QStringLiteral("BTW-tarief %1 : %2%").arg(nr, 2, 10, QLatin1Char('0')).arg(double(qRound(rate)), 0, 'f', 2));
            SLbtwt << nr;
        }
    }
    // Every payment method of the dossier, not only the first five rows.
    SLbw << 0;
    // This first item belongs to the 0 already placed in SLbw, so the two lists stay level: the
    // rows from KSBbw start at index 1 in both. It is present even if the table can't be opened.
    QStringList methods = {QStringLiteral("(Geen Specifieke Betaalwijze)")};
    if (m_dm->Open_aTBL(QStringLiteral("KSBbw"), QStringLiteral("*"), QString(), QStringLiteral("nr"), 0, 0)) {
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
            methods << m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString();
            SLbw << m_dm->aTBL.FieldByName(QStringLiteral("nr")).AsInteger();
        }
    }
    CBbwf->addItems(methods);
    CBbwc->addItems(methods);
    // Adding items to an empty combo box selects the first one. Without this reset a default
    // nobody chose would pass CheckOk and could be saved.
    for (QComboBox *c : {CBcent, CBbvrstF, CBbvrstC, CBbtwt, CBbwf, CBbwc})
        c->setCurrentIndex(-1);

    // Just the four mandatory boxes are watched. The payment methods are left out, because no
    // choice there is stored as 0.
    for (QComboBox *c : {CBcent, CBbvrstF, CBbvrstC, CBbtwt})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { CheckOk(); });
    connect(BTNok, &QPushButton::clicked, this, [this] { Bevestig(); });
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTNcheckiban, &QPushButton::clicked, this, [this] { BTNcheckibanClick(EDiban, EDbic); });
    CheckOk();
}

// Serves both the relation's own account and the supplier's third-party account, hence the fields
// as parameters. The BIC is replaced only when the check returns one; otherwise the field keeps
// its text.
void TDOS105xForm::BTNcheckibanClick(QLineEdit *iban, QLineEdit *bic)
{
    if (const auto found = ksb::session::CheckIbanBic(this, iban->text(), bic->text()))
        bic->setText(*found);
}

// Sets the state of Ok and also returns it, so the same rule serves the change signals and
// Bevestig. Index -1 in one of the four boxes is enough to refuse.
bool TDOS105xForm::CheckOk()
{
    bool ok = true;
    for (QComboBox *c : {CBcent, CBbvrstF, CBbvrstC, CBbtwt})
        ok = ok && c->currentIndex() >= 0;
    BTNok->setEnabled(ok);
    return ok;
}

// On success aTBL is left on the relation's row, and LoadCommon and the open methods read from
// there, so nothing may reopen aTBL in between. On failure the fields aren't filled; in a new
// dialog the mandatory boxes then have no selection and Ok stays disabled.
bool TDOS105xForm::ReadRow(const QString &pKlnr, const QString &pNaamGem)
{
    // Kept for StoreCommon, which writes it as the key of the record; the number is not an
    // editable field.
    CurrKlnr = pKlnr;
    setWindowTitle(windowTitle() + QStringLiteral(" ") + pNaamGem);
    const QString where = QStringLiteral("kl='%1' AND klnr=%2").arg(m_supplier ? QStringLiteral("L") : QStringLiteral("K"),
                                                                      QuotedSQL(pKlnr));
    // Exactly one row is required: none and more than one are both refused with the same message.
    if (!m_dm->Open_aTBL(QStringLiteral("DOSADRKSB"), QStringLiteral("*"), where, QString(), 0, 0)
        || m_dm->aTBL.RecordCount() != 1) {
        MsgError(0, {}, m_supplier ? QStringLiteral("Leveranciergegevens bestaan niet !!!")
                                   : QStringLiteral(" Klantgegevens bestaan niet !"),
                 this);
        return false;
    }
    m_dm->aTBL.First();
    return true;
}

void TDOS105xForm::LoadCommon()
{
    // A reference to the shared table, not a copy, so the values read are those of its current
    // row.
    const auto &t = m_dm->aTBL;
    const auto text = [&t](const char *f) { return t.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    const auto number = [&t](const char *f) { return t.FieldByName(QLatin1String(f)).AsInteger(); };
    // A stored number or code that no longer occurs in the lists gives index -1. For the four
    // mandatory boxes this means the user must choose again before Ok is enabled.
    CBcent->setCurrentIndex(itemOf(SLcent, number("cent")));
    CBbvrstF->setCurrentIndex(itemOf(SLbvrstF, text("bvrstf")));
    CBbvrstC->setCurrentIndex(itemOf(SLbvrstC, text("bvrstc")));
    EDbrs1->setText(text("brs1"));
    CBbtwt->setCurrentIndex(itemOf(SLbtwt, number("btwt")));
    EDexternklnr->setText(text("externklnr"));
    CBbwf->setCurrentIndex(itemOf(SLbw, number("bwf")));
    EDreff->setText(text("reff"));
    MEMOcommf->setPlainText(text("commf"));
    CBbwc->setCurrentIndex(itemOf(SLbw, number("bwc")));
    EDrefc->setText(text("refc"));
    MEMOcommC->setPlainText(text("commc"));
    const double limit = t.FieldByName(QStringLiteral("limiet")).AsFloat();
    EDlimiet->setValue(m_supplier ? RoundDec(limit, ClientVar::DefaultDec) : limit);
    EDiban->setText(text("iban"));
    EDbic->setText(text("bic"));
    CheckOk();
}

// Copies the shared fields into the record of either kind, through the common base TADRKSB. The
// list lookups use value(), which returns 0 or an empty string for index -1 instead of reading out
// of range; CheckOk is what rules that out for the mandatory boxes.
void TDOS105xForm::StoreCommon(TADRKSB &r) const
{
    // Only a supplier's IBAN and BIC are put in capitals; those of a customer are stored as typed.
    const auto upper = [this](const QString &s) { return m_supplier ? s.toUpper() : s; };
    r.KL = m_supplier ? QStringLiteral("L") : QStringLiteral("K");
    r.KLnr = CurrKlnr;
    r.Cent = SLcent.value(CBcent->currentIndex());
    r.BvrstF = SLbvrstF.value(CBbvrstF->currentIndex());
    r.BvrstC = SLbvrstC.value(CBbvrstC->currentIndex());
    r.Brs1 = EDbrs1->text();
    r.Btwt = SLbtwt.value(CBbtwt->currentIndex());
    r.ExternKlnr = EDexternklnr->text();
    // No selection becomes 0, the same number as the item for no specific payment method.
    r.BwF = SLbw.value(CBbwf->currentIndex(), 0);
    r.RefF = EDreff->text();
    r.CommF = MEMOcommf->toPlainText();
    r.BwC = SLbw.value(CBbwc->currentIndex(), 0);
    r.RefC = EDrefc->text();
    r.CommC = MEMOcommC->toPlainText();
    r.Limiet = EDlimiet->value();
    r.Iban = upper(EDiban->text());
    r.Bic = upper(EDbic->text());
}

// Uses the typed text as the search term. An empty field only clears the description, and without
// an installed lookup or a picked account the typed number and the label stay as they were.
void TDOS105xForm::ZoekRekening()
{
    const QString text = EDbrs1->text().trimmed();
    if (text.isEmpty()) {
        LBLbrsoms1->clear();
        return;
    }
    auto &lookup = ksb::session::accountLookup();
    if (!lookup.installed())
        return;
    if (const auto picked = lookup.ZoekRekening(this, text, 0)) {
        EDbrs1->setText(picked->brs);
        LBLbrsoms1->setText(picked->oms.trimmed());
    }
    CheckOk();
}

// Wraps the virtual Send so that an exception, such as the missing connection from methodsOf,
// becomes a message and a plain false. Refusals by the server are reported within Send itself.
bool TDOS105xForm::Save()
{
    try {
        return Send();
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
        return false;
    }
}

void TDOS105xForm::Bevestig()
{
    // The check is repeated here because the keyboard reaches this method without going through
    // the Ok button and its disabled state. The order matters: a failed save leaves the dialog
    // open with the input intact.
    if (CheckOk() && Save())
        accept();
}

void TDOS105xForm::keyPressEvent(QKeyEvent *event)
{
    // The supplier looks the account up on Enter wherever the focus is, the customer only
    // from the account field.
    const bool lookup = m_supplier || focusWidget() == EDbrs1;
    // An empty function tells the key handler that there is no lookup for this key press. Keys it
    // doesn't handle go on to QDialog.
    if (!ksb::relations::editDialogKey(this, event, [this] { Bevestig(); },
                                       lookup ? std::function<void()>([this] { ZoekRekening(); }) : nullptr))
        QDialog::keyPressEvent(event);
}

// ---- the supplier ------------------------------------------------------------------------

TDOS1050Form::TDOS1050Form(TDMForm *dm, QWidget *parent)
    : TDOS105xForm(dm, true, parent)
{
    setObjectName(QStringLiteral("DOS1050Form"));
    setWindowTitle(QStringLiteral("Wijzigen Parameters Leverancier"));
    EDbetkt = nameAs(new QDoubleSpinBox, "EDbetkt");
    EDbetkt->setDecimals(2);
    // Values outside a range are clamped on loading too: the discount is a percentage from 0 to
    // 100, the term 0 to 999 days.
    EDbetkt->setRange(0, 100);
    EDbetkt->setButtonSymbols(QAbstractSpinBox::NoButtons);
    EDbetdagen = nameAs(new QSpinBox, "EDbetdagen");
    EDbetdagen->setRange(0, 999);
    EDbetdagen->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto *discount = new QHBoxLayout;
    discount->addWidget(EDbetkt);
    discount->addWidget(new QLabel(QStringLiteral("bij betaling binnen de")));
    discount->addWidget(EDbetdagen);
    discount->addWidget(new QLabel(QStringLiteral("dagen")));
    discount->addStretch();
    m_extra->addRow(QStringLiteral("Korting Contante Betaling : "), discount);
    CHBbeto = nameAs(new QCheckBox(QStringLiteral("Leverancier opnemen bij betalingsopdrachten XML")), "CHBbeto");
    m_extra->addRow(CHBbeto);
    CHBbetderde = nameAs(new QCheckBox(QStringLiteral("Betaling aan derde : ")), "CHBbetderde");
    m_extra->addRow(CHBbetderde);
    EDibanderde = limitedEdit("EDibanderde", 35);
    EDbicderde = limitedEdit("EDbicderde", 11);
    BTNcheckibanderde = nameAs(new QPushButton(QStringLiteral("Controleer")), "BTNcheckibanderde");
    BTNcheckibanderde->setAutoDefault(false);
    BTNcheckibanderde->setEnabled(ksb::session::ibanCheckAvailable());
    connect(BTNcheckibanderde, &QPushButton::clicked, this, [this] { BTNcheckibanClick(EDibanderde, EDbicderde); });
    auto *iban = new QHBoxLayout;
    iban->addWidget(EDibanderde, 1);
    iban->addWidget(BTNcheckibanderde);
    m_extra->addRow(QStringLiteral("IBAN-nummer : "), iban);
    m_extra->addRow(QStringLiteral("BIC : "), EDbicderde);
}

void TDOS1050Form::OpenLev(const QString &pKlnr, const QString &pNaamGem)
{
    // ReadRow has already reported the failure, so there is nothing left to do but leave the
    // fields empty.
    if (!ReadRow(pKlnr, pNaamGem))
        return;
    LoadCommon();
    const auto &t = m_dm->aTBL;
    const auto text = [&t](const char *f) { return t.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    EDbetkt->setValue(t.FieldByName(QStringLiteral("betkt")).AsFloat());
    EDbetdagen->setValue(t.FieldByName(QStringLiteral("betdagen")).AsInteger());
    // Flags are stored as the letters J and N; anything other than J, an empty field included,
    // loads as unticked.
    CHBbeto->setChecked(text("beto") == QLatin1String("J"));
    CHBbetderde->setChecked(text("betderde") == QLatin1String("J"));
    EDibanderde->setText(text("ibanderde"));
    EDbicderde->setText(text("bicderde"));
    CheckOk();
}

bool TDOS1050Form::Send()
{
    auto r = ksb::datasnap::makeRecord<TADRKsbL>();
    // Initialiseren comes before the assignments, so that it can't overwrite the values taken from
    // the dialog.
    r->Initialiseren();
    StoreCommon(*r);
    r->BetKt = EDbetkt->value();
    r->BetDagen = EDbetdagen->value();
    r->Beto = CHBbeto->isChecked() ? QStringLiteral("J") : QStringLiteral("N");
    r->BetDerde = CHBbetderde->isChecked() ? QStringLiteral("J") : QStringLiteral("N");
    r->IbanDerde = EDibanderde->text().toUpper();
    r->BicDerde = EDbicderde->text().toUpper();
    // Success needs both a result and its IsSuccess flag. In all other cases the result, possibly
    // null, goes to the message and false keeps the dialog open.
    const auto result = methodsOf(m_dm)->D_ADRKSB_L_Update(r.get());
    if (result && result->IsSuccess)
        return true;
    MsgErrorEx(0, {}, QStringLiteral("Parameters konden niet worden opgeslagen !"), result.get(), this);
    return false;
}

// ---- the customer ------------------------------------------------------------------------

TDOS1051Form::TDOS1051Form(TDMForm *dm, QWidget *parent)
    : TDOS105xForm(dm, false, parent)
{
    setObjectName(QStringLiteral("DOS1051Form"));
    setWindowTitle(QStringLiteral("Wijzigen Parameters Klant "));
    CHBrappels = nameAs(new QCheckBox(QStringLiteral("Klant mag Rappels ontvangen")), "CHBrappels");
    m_extra->addRow(CHBrappels);
    CHrapmethod1 = nameAs(new QCheckBox(QStringLiteral("Afdrukken op Papier")), "CHrapmethod1");
    CHrapmethod2 = nameAs(new QCheckBox(QStringLiteral("Verzenden via email")), "CHrapmethod2");
    auto *methods = new QHBoxLayout;
    methods->addWidget(CHrapmethod1);
    methods->addWidget(CHrapmethod2);
    methods->addStretch();
    m_extra->addRow(methods);
    CBrapcontactid = combo("CBrapcontactid");
    m_extra->addRow(QStringLiteral("Verzenden naar : "), CBrapcontactid);
    CBkverz = combo("CBkverz");
    CBkverz->addItems({QStringLiteral("Geen"), QStringLiteral("Kredietverzekering"), QStringLiteral("Domiciliëring"),
                       QStringLiteral("Factoring")});
    m_extra->addRow(QStringLiteral("Kredietverzekering : "), CBkverz);
    SBkrating = nameAs(new QSpinBox, "SBkrating");
    SBkrating->setRange(0, 9999);
    m_extra->addRow(QStringLiteral("Krediet-rating : "), SBkrating);
    // The rating applies to the item "Kredietverzekering" (index 1) only; with the other choices
    // the field is disabled.
    connect(CBkverz, &QComboBox::currentIndexChanged, this, [this](int i) { SBkrating->setEnabled(i == 1); });
    CBkverz->setCurrentIndex(0);
    // Needed explicitly: adding the items had already selected index 0, so setting it again emits
    // no change signal and the handler above doesn't run.
    SBkrating->setEnabled(false);
}

// The contacts are loaded first, because the stored contact id can only be selected once SLcontact
// is filled. Failing to read them is reported but doesn't stop the rest: the customer's parameters
// still load, with an empty contact box.
void TDOS1051Form::OpenKlant(const QString &pKlnr, const QString &pNaamGem)
{
    try {
        std::unique_ptr<TResult> result;
        const auto sets = methodsOf(m_dm)->D_CONTACT_SELECT(QStringLiteral("K"), pKlnr, QStringLiteral("%"), QString(), result);
        const ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("CONTACT")) : nullptr;
        if (rows) {
            // The rows received are const, so they are copied into a local table that can be
            // walked. It is separate from aTBL.
            ksb::memtable::TFDMemTable list;
            list.AppendData(*rows);
            for (list.First(); !list.Eof(); list.Next()) {
                CBrapcontactid->addItem(list.FieldByName(QStringLiteral("naam")).AsString().trimmed());
                SLcontact << list.FieldByName(QStringLiteral("contactid")).AsString().trimmed().toInt();
            }
        }
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : kan contactpersonen niet inlezen"), this);
    }
    // Undoes the automatic selection of the first contact, so that no contact is suggested when
    // the row names none.
    CBrapcontactid->setCurrentIndex(-1);
    if (!ReadRow(pKlnr, pNaamGem))
        return;
    LoadCommon();
    const auto &t = m_dm->aTBL;
    const auto text = [&t](const char *f) { return t.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    CHBrappels->setChecked(text("rappels") == QLatin1String("J"));
    const int method = t.FieldByName(QStringLiteral("rapmethod")).AsInteger();
    // Stored 0 and 1 tick paper alone, 2 ticks email alone and 3 ticks both.
    CHrapmethod1->setChecked(method == 0 || method == 1 || method == 3);
    CHrapmethod2->setChecked(method == 2 || method == 3);
    CBrapcontactid->setCurrentIndex(itemOf(SLcontact, t.FieldByName(QStringLiteral("rapcontactid")).AsInteger()));
    // The position of the letter in "NVDF" is the index in the box: "D" gives 2, "Domiciliëring".
    // An unknown letter gives -1 and falls back to 0.
    const int kverz = int(QStringLiteral("NVDF").indexOf(text("kverz").left(1)));
    // The separate test for an empty field makes the fallback to "Geen" explicit, because
    // searching for an empty string doesn't return -1 but 0.
    CBkverz->setCurrentIndex(text("kverz").isEmpty() || kverz < 0 ? 0 : kverz);
    SBkrating->setValue(t.FieldByName(QStringLiteral("krating")).AsInteger());
    // Set directly as well, since the change signal stays silent when the loaded index equals the
    // current one.
    SBkrating->setEnabled(CBkverz->currentIndex() == 1);
    CheckOk();
}

// Saves without closing the dialog and returns whether the server accepted it. CheckOk is not part
// of this path, so the mandatory boxes must already have a selection.
bool TDOS1051Form::SaveKlant()
{
    return Save();
}

bool TDOS1051Form::Send()
{
    auto r = ksb::datasnap::makeRecord<TADRKsbK>();
    r->Initialiseren();
    StoreCommon(*r);
    r->Rappels = CHBrappels->isChecked() ? QStringLiteral("J") : QStringLiteral("N");
    // The two choices are added into one number, so ticking both gives the sum of the constants.
    r->RapMethod = (CHrapmethod1->isChecked() ? TADRKsbK::kRapPapier : 0) + (CHrapmethod2->isChecked() ? TADRKsbK::kRapEmail : 0);
    // Without a selected contact the id is stored as 0.
    r->RapContactId = SLcontact.value(CBrapcontactid->currentIndex(), 0);
    // The reverse of the lookup in OpenKlant: index 3 gives "F". The bounds keep the position
    // inside the four letters, so that index -1 becomes "N".
    r->KVerz = QString(QStringLiteral("NVDF").at(qBound(0, CBkverz->currentIndex(), 3)));
    r->KRating = SBkrating->value();
    const auto result = methodsOf(m_dm)->D_ADRKSB_K_Update(r.get());
    if (result && result->IsSuccess)
        return true;
    MsgErrorEx(0, {}, QStringLiteral("Parameters konden niet worden opgeslagen"), result.get(), this);
    return false;
}
