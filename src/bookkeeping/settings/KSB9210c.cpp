/*
 * Builds the dialog for one payment kind, fills it from a stored row and turns it back into a
 * record. Five fixed code lists supply both the combo texts and the codes that are stored, and the
 * position in the combo is the link between the two. The constructor makes the controls, loads
 * accounts and currencies through the data module and sets the starting choices; VulInVelden can
 * then overwrite these with an existing row, so it needs a finished dialog. Confirming runs
 * ControlsNaarObject, which writes CurrBETpmt, and the dialog is accepted when that conversion
 * succeeds.
 */
#include "KSB9210c.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include <stdexcept>

using namespace ClientVar;
using namespace ksb::settings;

namespace ksb::settings::pain001 {

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference. The closing number is the zero-based position preselected for a new payment kind: 0
// is TRF.
const CodeList &PaymentMethods()
{
    static const CodeList list{{{"TRF : Transfer van de rekening naar de Rekening van een Crediteur", "TRF"},
                                {"CHK : Cheque uit te schrijven door de Bank", "CHK"}},
                               0};
    return list;
}

// A new payment kind starts at position 0, NORM. The long text is for display; the short code is
// what the record gets.
const CodeList &Priorities()
{
    static const CodeList list{{{"NORM - Prioriteitsniveau is Normaal", "NORM"}, {"HIGH - Prioriteitsniveau is Hoog", "HIGH"}},
                               0};
    return list;
}

const CodeList &ServiceLevels()
{
    static const CodeList list{{{"SEPA", "SEPA"}, {"PRPT - EBA Priority Service", "PRPT"}}, 0};
    return list;
}

// Counted from zero, DIVI is 0 and SUPP is 5, so a new payment kind starts as a supplier payment.
// With a row inserted above SUPP, position 5 would be SALA unless the number is raised too.
const CodeList &Purposes()
{
    static const CodeList list{{{"DIVI : Betaling van Dividenen", "DIVI"},
                                {"INTC : Betaling binnen een Onderneming", "INTC"},
                                {"INTE : Betaling van Intresten", "INTE"},
                                {"PENS : Betaling van Pensioenen", "PENS"},
                                {"SALA : Betaling van Salarissen", "SALA"},
                                {"SUPP : Betaling van Leveranciers", "SUPP"},
                                {"TAXS : Betaling van Belastingen", "TAXS"},
                                {"TREA : Betaling verbonden met thesaurie operaties", "TREA"}},
                               5};
    return list;
}

// Position 3 is SLEV, the last row, so appending a code keeps the starting choice while inserting
// one higher up shifts it.
const CodeList &ChargeBearers()
{
    static const CodeList list{{{"CRED : Alle kosten gedragen door de Crediteur", "CRED"},
                                {"DEBT : Alle kosten gedragen door de Debiteur", "DEBT"},
                                {"SHAR : Kosten gedragen door Debiteur en Crediteur", "SHAR"},
                                {"SLEV : Volgens het Service Level Agreement (SEPA)", "SLEV"}},
                               3};
    return list;
}

} // namespace ksb::settings::pain001

namespace {

using ksb::settings::pain001::CodeList;

// Adds the texts in list order, so that index i of the combo is entry i of the list. codeOf and
// chooseCode depend on this: the combo must not be sorted or given extra rows, and must be used
// with the same list later on.
QComboBox *codeCombo(QWidget *parent, const char *name, const CodeList &list)
{
    QStringList texts;
    for (const auto &c : list.codes)
        texts << QString::fromUtf8(c.text);
    QComboBox *cb = combo(parent, name, texts);
    cb->setCurrentIndex(list.fresh);
    return cb;
}

// The stored code of the chosen entry; a list without a choice cannot be converted.
QString codeOf(const QComboBox *cb, const CodeList &list)
{
    // No choice is -1 and is refused here before it can index the list. The exception ends in
    // ControlsNaarObject, which shows it and keeps the dialog open.
    const int i = cb->currentIndex();
    if (i < 0 || i >= list.codes.size())
        throw std::out_of_range("list index out of bounds");
    return QString::fromLatin1(list.codes[i].code);
}

// Chooses the entry of a stored code; a code not in the list leaves the choice as it was.
void chooseCode(QComboBox *cb, const CodeList &list, const QString &code)
{
    // The comparison is case-sensitive: "SLEV" selects position 3 of the charge bearers, "slev"
    // selects nothing. In a newly built dialog an unknown code therefore leaves the entry at
    // list.fresh selected.
    for (int i = 0; i < list.codes.size(); ++i)
        if (code == QLatin1String(list.codes[i].code))
            cb->setCurrentIndex(i);
}

} // namespace

// CurrBETpmt gets its record here because ControlsNaarObject writes through the pointer without
// testing it.
TKSB9210cForm::TKSB9210cForm(TDMForm *dm, QWidget *owner)
    : QDialog(owner), CurrBETpmt(ksb::datasnap::makeRecord<TBETpmt>()), m_dm(dm)
{
    namespace p = ksb::settings::pain001;
    setObjectName(QStringLiteral("KSB9210cForm"));
    setWindowTitle(QStringLiteral("Betalingssoort"));
    auto *v = new QVBoxLayout(this);
    // The number has a panel to itself, so that VulInVelden can lock it by disabling the panel and
    // leave the other fields editable.
    PANELheader = named<QWidget>(this, "PANELheader");
    auto *hf = new QFormLayout(PANELheader);
    EDpmtid = numberEdit(PANELheader, "EDpmtid", 0);
    hf->addRow(QStringLiteral("Nummer :"), EDpmtid);
    v->addWidget(PANELheader);

    auto *f = new QFormLayout;
    CBpmtsoort = combo(this, "CBpmtsoort",
                       {QStringLiteral("Europese Overschrijving (SEPA)"), QStringLiteral("Algemene Overschrijving")});
    f->addRow(QStringLiteral("Soort Betaling : "), CBpmtsoort);
    EDpmtoms = textEdit(this, "EDpmtoms");
    f->addRow(QStringLiteral("Omschrijving"), EDpmtoms);
    CBdbtrid = combo(this, "CBdbtrid", {});
    f->addRow(QStringLiteral("Rekening :"), CBdbtrid);
    CBpmtMtd = codeCombo(this, "CBpmtMtd", p::PaymentMethods());
    f->addRow(QStringLiteral("Betalingsmiddel : "), CBpmtMtd);
    CBInstrPrty = codeCombo(this, "CBInstrPrty", p::Priorities());
    f->addRow(QStringLiteral("Prioriteit : "), CBInstrPrty);
    v->addLayout(f);

    auto *service = group(this, "GBservicelevel", QStringLiteral("Service Level"));
    auto *sh = new QHBoxLayout(service);
    CBSvcLvl_Code = codeCombo(service, "CBSvcLvl_Code", p::ServiceLevels());
    EDSvcLvl_Prtry = textEdit(service, "EDSvcLvl_Prtry");
    sh->addWidget(new QLabel(QStringLiteral("Code : "), service));
    sh->addWidget(CBSvcLvl_Code);
    sh->addWidget(new QLabel(QStringLiteral("of "), service));
    sh->addWidget(new QLabel(QStringLiteral("Proprietary : "), service));
    sh->addWidget(EDSvcLvl_Prtry);
    v->addWidget(service);

    auto *f2 = new QFormLayout;
    EDClrChanl = textEdit(this, "EDClrChanl");
    f2->addRow(QStringLiteral("Clearing Channel : "), EDClrChanl);
    CBCtgyPurp = codeCombo(this, "CBCtgyPurp", p::Purposes());
    f2->addRow(QStringLiteral("Betalingsreden : "), CBCtgyPurp);
    EDreqdExctn = numberEdit(this, "EDreqdExctn", 0);
    auto *dh = new QHBoxLayout;
    dh->addWidget(EDreqdExctn);
    dh->addWidget(new QLabel(QStringLiteral("dagen na aanmaak Betalingsbestand"), this));
    dh->addStretch(1);
    f2->addRow(QStringLiteral("Datum Uitvoering : "), dh);
    v->addLayout(f2);

    auto *charges = group(this, "GBkosten", QStringLiteral("Behandeling Kosten"));
    auto *cf = new QFormLayout(charges);
    CBchrgBr = codeCombo(charges, "CBchrgBr", p::ChargeBearers());
    cf->addRow(QStringLiteral("Kosten : "), CBchrgBr);
    cf->addRow(new QLabel(QStringLiteral("Enkel in te vullen indien kosten moeten geboekt worden op Andere Rekening : "),
                          charges));
    EDChrgsAcct_Iban = textEdit(charges, "EDChrgsAcct_Iban");
    cf->addRow(QStringLiteral("IBAN-nummer :"), EDChrgsAcct_Iban);
    EDChrgsAcct_Bban = textEdit(charges, "EDChrgsAcct_Bban");
    cf->addRow(QStringLiteral("BBAN-nummer : "), EDChrgsAcct_Bban);
    CBChrgs_acct_Ccy = combo(charges, "CBChrgs_acct_Ccy", {});
    // The key press goes to the combo and not to the dialog, so a filter on the combo is needed to
    // let Delete clear the choice.
    CBChrgs_acct_Ccy->installEventFilter(this);
    cf->addRow(QStringLiteral("Munt : "), CBChrgs_acct_Ccy);
    v->addWidget(charges);

    auto *b = new QHBoxLayout;
    BTNok = button(this, "BTNok", QStringLiteral("Ok (F12)"));
    BTNcancel = button(this, "BTNcancel", QStringLiteral("Annuleren"));
    b->addStretch(1);
    b->addWidget(BTNok);
    b->addWidget(BTNcancel);
    v->addLayout(b);
    connect(BTNok, &QPushButton::clicked, this, &TKSB9210cForm::BTNokClick);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EDpmtoms, &QLineEdit::textChanged, this, &TKSB9210cForm::Check);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(640, UserSchaal), sizeHint().height());

    // A failure to load the lists is shown and then swallowed: the dialog still gets built, with
    // whatever was loaded up to that point.
    try {
        VulLijsten();
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Bij Invullen Controls\r\r") + ksb::session::failureText(e), this);
    }
    // With no accounts there is nothing to choose and the index is -1, which ControlsNaarObject
    // refuses.
    CBdbtrid->setCurrentIndex(CBdbtrid->count() > 0 ? 0 : -1);
    // Qt selects the first item added to an empty combo. The charges currency is optional, so that
    // automatic choice is undone after the filling.
    CBChrgs_acct_Ccy->setCurrentIndex(-1);
    // The text is still empty and no textChanged has been emitted, so the button needs this first
    // call to start disabled.
    Check();
}

// Loads the debtor accounts and the currencies. It has to run before VulInVelden, which looks up
// both by value.
void TKSB9210cForm::VulLijsten()
{
    // CBdbtrid and SLdbtrid are parallel: SLdbtrid[i] is the id of the account shown at index i.
    // They are cleared together and grow by one entry each per row; adding to just one of them
    // would store the wrong account.
    CBdbtrid->clear();
    SLdbtrid.clear();
    if (m_dm->Open_aTBL(QStringLiteral("BETDBTR"), QStringLiteral("dbtrid,iban,nm"), QString(), QStringLiteral("dbtrid"),
                        -1, -1)) {
        // The table belongs to the data module and is closed again after the loop, so the ids and
        // texts are copied out of it here.
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            CBdbtrid->addItem(t.FieldByName(QStringLiteral("iban")).AsString().trimmed() + QStringLiteral(" - (")
                              + t.FieldByName(QStringLiteral("nm")).AsString().trimmed() + QStringLiteral(")"));
            SLdbtrid << t.FieldByName(QStringLiteral("dbtrid")).AsInteger();
        }
        t.Close();
    }
    // This currency dataset is shared through the data module. Its filter is removed so that the
    // combo offers the full list, and it is not put back afterwards.
    auto &mu = m_dm->CDSmu;
    mu.SetFiltered(false);
    mu.SetFilter(nullptr);
    CBChrgs_acct_Ccy->clear();
    if (mu.Active())
        for (mu.First(); !mu.Eof(); mu.Next())
            CBChrgs_acct_Ccy->addItem(mu.FieldByName(QStringLiteral("afk")).AsString());
}

void TKSB9210cForm::Check()
{
    BTNok->setEnabled(!EDpmtoms->text().trimmed().isEmpty());
}

// Meant for a dialog whose lists are loaded. An exception halfway is reported here and the
// controls set before it keep their new values; Check runs in either case so the button follows
// the description.
void TKSB9210cForm::VulInVelden(const ksb::memtable::TFDMemTable &pDS)
{
    namespace p = ksb::settings::pain001;
    try {
        const auto text = [&pDS](const char *name) {
            return pDS.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
        };
        EDpmtid->setText(QString::number(pDS.FieldByName(QStringLiteral("pmtid")).AsInteger()));
        PANELheader->setEnabled(false);
        CBpmtsoort->setCurrentIndex(pDS.FieldByName(QStringLiteral("pmtsoort")).AsInteger());
        EDpmtoms->setText(text("pmtoms"));
        // Translates the stored id to a position: with ids 3 and 7 in the list, account 7 gives
        // index 1. An id that is no longer there gives -1, so no account is shown.
        CBdbtrid->setCurrentIndex(SLdbtrid.indexOf(pDS.FieldByName(QStringLiteral("dbtrid")).AsInteger()));
        chooseCode(CBpmtMtd, p::PaymentMethods(), text("pmtmtd"));
        chooseCode(CBInstrPrty, p::Priorities(), text("pmttpinf_instrprty"));
        chooseCode(CBSvcLvl_Code, p::ServiceLevels(), text("pmttpinf_svclvl_cd"));
        chooseCode(CBCtgyPurp, p::Purposes(), text("pmttpinf_ctgypurp"));
        chooseCode(CBchrgBr, p::ChargeBearers(), text("chrgbr"));
        EDSvcLvl_Prtry->setText(text("pmttpinf_svclvl_prtry"));
        EDClrChanl->setText(text("pmttpinf_clrchanl"));
        EDreqdExctn->setText(QString::number(pDS.FieldByName(QStringLiteral("reqdexctn")).AsInteger()));
        EDChrgsAcct_Iban->setText(text("chrgsacct_id_iban"));
        EDChrgsAcct_Bban->setText(text("chrgsacct_id_bban"));
        const QString ccy = text("chrgsacct_ccy");
        // MatchFixedString ignores case. An empty currency and one that is not in the list both
        // end at -1, that is, no choice.
        CBChrgs_acct_Ccy->setCurrentIndex(ccy.isEmpty() ? -1 : CBChrgs_acct_Ccy->findText(ccy, Qt::MatchFixedString));
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Bij Invullen Controls\r\r") + ksb::session::failureText(e), this);
    }
    Check();
}

// Writes straight into CurrBETpmt, field by field. If a later control does not convert, the
// earlier fields have already been changed, so the record is meaningful only after a true result.
bool TKSB9210cForm::ControlsNaarObject()
{
    namespace p = ksb::settings::pain001;
    try {
        TBETpmt &o = *CurrBETpmt;
        // toInt gives 0 for an empty or non-numeric text and does not throw; the same holds for
        // the number of days below.
        o.PmtId = EDpmtid->text().toInt();
        o.PmtSoort = CBpmtsoort->currentIndex();
        o.PmtOms = EDpmtoms->text();
        // Tested before SLdbtrid is indexed, since a deleted account or an empty list leaves the
        // index at -1. The throw jumps to the catch below, which shows the message and returns
        // false.
        const int account = CBdbtrid->currentIndex();
        if (account < 0 || account >= SLdbtrid.size())
            throw std::out_of_range("Geen rekening gekozen");
        o.DbtrId = SLdbtrid[account];
        o.PmtMtd = codeOf(CBpmtMtd, p::PaymentMethods());
        o.PmtTpInf_InstrPrty = codeOf(CBInstrPrty, p::Priorities());
        o.PmtTpInf_SvcLvl_Cd = codeOf(CBSvcLvl_Code, p::ServiceLevels());
        o.PmtTpInf_SvcLvl_Prtry = EDSvcLvl_Prtry->text();
        o.PmtTpInf_ClrChanl = EDClrChanl->text();
        o.PmtTpInf_CtgyPurp = codeOf(CBCtgyPurp, p::Purposes());
        o.Reqdexctn = EDreqdExctn->text().toInt();
        o.ChrgBr = codeOf(CBchrgBr, p::ChargeBearers());
        o.ChrgsAcct_id_Iban = EDChrgsAcct_Iban->text();
        o.ChrgsAcct_id_bban = EDChrgsAcct_Bban->text();
        // A cleared currency is stored as an empty text, which VulInVelden reads back as no
        // choice.
        o.ChrgsAcct_Ccy = CBChrgs_acct_Ccy->currentIndex() >= 0 ? CBChrgs_acct_Ccy->currentText() : QString();
        return true;
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Bij Converteren Controls naar Object\r\r") + ksb::session::failureText(e),
                 this);
        return false;
    }
}

// A failed conversion has already been reported, so the dialog just stays open for correction.
void TKSB9210cForm::BTNokClick()
{
    if (ControlsNaarObject())
        accept();
}

bool TKSB9210cForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CBChrgs_acct_Ccy && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        CBChrgs_acct_Ccy->setCurrentIndex(-1);
        // Returning true consumes the key, so the combo does not handle Delete as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// F12 calls the handler directly instead of clicking the button, so the enabled state has to be
// tested here; otherwise a payment kind without a description could be confirmed by key.
void TKSB9210cForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && BTNok->isEnabled()) {
        BTNokClick();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
