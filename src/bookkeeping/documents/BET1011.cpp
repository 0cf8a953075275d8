/*
 * Builds the dialog for one payment, fills it, checks it and turns it into CurrBETd2. StelIn has
 * to run first, since it sets the mode and clears the document keys; in mode "A" StelDocIn then
 * fills the fields from the open item, while in mode "M" the user types them. The relation and the
 * difference account each have a flag, KLokay and BRSokay, which a successful lookup sets and
 * entering the field clears. Controle judges the fields together with those flags, and BTNokClick
 * lets ControlsNaarObject fill the record only when no error is left. The table reads share aTBL
 * of the TDMForm, so each closes it when done.
 */
#include "BET1011.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "NamedControls.h"
#include "Pickers.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"
#include "ModuleDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

using namespace ClientVar;

// The discount is worked out on the whole document, not on the part still open. With open 121,
// total 121, VAT 21 and 2 percent, the base is 100, the discount 2 and the result 119.00.
double AmountAfterDiscount(double open, double total, double vat, double percentage, int decimals)
{
    return RoundDec(open - (total - vat) * percentage / 100, decimals);
}

// Only the length is tested, not whether the characters are digits; Controle judges the content
// later. A text that is already formatted has 20 characters and comes back unchanged, so a second
// call does no harm.
QString StructuredCommunication(const QString &typed)
{
    if (typed.size() != 12)
        return typed;
    return QStringLiteral("+++") + typed.left(3) + QLatin1Char('/') + typed.mid(3, 4) + QLatin1Char('/') + typed.mid(7, 5)
           + QStringLiteral("+++");
}

namespace {

// A maxLength of 0 keeps the default limit of QLineEdit, which is how amount() asks for a field
// without a limit of its own.
QLineEdit *limitedField(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLineEdit *amount(QWidget *parent, const char *name)
{
    auto *e = limitedField(parent, name, 0);
    e->setAlignment(Qt::AlignRight);
    e->setText(QStringLiteral("0.00"));
    e->setFixedWidth(130);
    return e;
}

} // namespace

// Creates the widgets first and connects them last, so that no handler can run while some of the
// fields are still unset pointers. The initial values given here do not start a check; StelIn runs
// the first one.
TBET1011Form::TBET1011Form(TDMForm *dm, QWidget *owner) : QDialog(owner), CurrBETd2(std::make_unique<TBETd2>()), m_dm(dm)
{
    setObjectName(QStringLiteral("BET1011Form"));
    setWindowTitle(QStringLiteral("Toevoegen SEPA Betaling"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(ksb::ui::scaled(953, ksb::ui::userScale()), ksb::ui::scaled(483, ksb::ui::userScale()));

    auto *main = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;

    auto *idBox = new QGroupBox(QStringLiteral("Betalings-ID"), this);
    auto *il = new QGridLayout(idBox);
    EDendtoendid = limitedField(idBox, "EDendtoendid", 35);
    EDamt_instamd_amt = amount(idBox, "EDamt_instamd_amt");
    LBLmu1 = new QLabel(DefaultMunt, idBox);
    CBkl = new QComboBox(idBox);
    CBkl->setObjectName(QStringLiteral("CBkl"));
    CBkl->addItems({QStringLiteral("L"), QStringLiteral("K")});
    EDklnr = limitedField(idBox, "EDklnr", 10);
    LBLklnaamgem = new QLabel(QStringLiteral("(...)"), idBox);
    LBLklnaamgem->setObjectName(QStringLiteral("LBLklnaamgem"));
    il->addWidget(new QLabel(QStringLiteral("Betalings-ID : "), idBox), 0, 0);
    il->addWidget(EDendtoendid, 0, 1, 1, 3);
    il->addWidget(new QLabel(QStringLiteral("Bedrag : "), idBox), 1, 0);
    il->addWidget(EDamt_instamd_amt, 1, 1);
    il->addWidget(LBLmu1, 1, 2);
    il->addWidget(new QLabel(QStringLiteral("Begunstigde : "), idBox), 2, 0);
    auto *rel = new QHBoxLayout;
    rel->addWidget(CBkl);
    rel->addWidget(EDklnr);
    il->addLayout(rel, 2, 1);
    il->addWidget(LBLklnaamgem, 2, 2, 1, 2);
    left->addWidget(idBox);

    GBafpunten = new QGroupBox(QStringLiteral("Afpunten :"), this);
    GBafpunten->setObjectName(QStringLiteral("GBafpunten"));
    auto *al = new QGridLayout(GBafpunten);
    CHBklafp = new QCheckBox(QStringLiteral("Volledig Afpunten"), GBafpunten);
    CHBklafp->setObjectName(QStringLiteral("CHBklafp"));
    EDamt_TeBetalen = amount(GBafpunten, "EDamt_TeBetalen");
    LBLmu2 = new QLabel(DefaultMunt, GBafpunten);
    EDperc = amount(GBafpunten, "EDperc");
    EDperc->setFixedWidth(60);
    // Click focus keeps the percentage, its button and the difference account out of the Tab
    // order. They are reached with the mouse only, so keyboard entry moves straight past them.
    EDperc->setFocusPolicy(Qt::ClickFocus);
    BTNcalc = new QPushButton(QStringLiteral("<-"), GBafpunten);
    BTNcalc->setObjectName(QStringLiteral("BTNcalc"));
    BTNcalc->setFocusPolicy(Qt::ClickFocus);
    BTNcalc->setFixedWidth(36);
    EDverschil_brs = limitedField(GBafpunten, "EDverschil_brs", 6);
    EDverschil_brs->setFocusPolicy(Qt::ClickFocus);
    EDverschil_brs->setFixedWidth(80);
    LBLbrsoms = new QLabel(QStringLiteral("(...)"), GBafpunten);
    LBLbrsoms->setObjectName(QStringLiteral("LBLbrsoms"));
    al->addWidget(CHBklafp, 0, 1, 1, 4);
    al->addWidget(new QLabel(QStringLiteral("Te Betalen : "), GBafpunten), 1, 0);
    al->addWidget(EDamt_TeBetalen, 1, 1);
    al->addWidget(LBLmu2, 1, 2);
    auto *disc = new QHBoxLayout;
    disc->addWidget(EDperc);
    disc->addWidget(new QLabel(QStringLiteral("%"), GBafpunten));
    disc->addWidget(BTNcalc);
    al->addLayout(disc, 1, 3);
    al->addWidget(new QLabel(QStringLiteral("Op Rekening : "), GBafpunten), 2, 0);
    al->addWidget(EDverschil_brs, 2, 1);
    al->addWidget(LBLbrsoms, 2, 2, 1, 2);
    al->setColumnStretch(4, 1);
    left->addWidget(GBafpunten);

    auto *medBox = new QGroupBox(QStringLiteral("Mededeling : "), this);
    auto *ml = new QGridLayout(medBox);
    CBsoortmed = new QComboBox(medBox);
    CBsoortmed->setObjectName(QStringLiteral("CBsoortmed"));
    CBsoortmed->addItems({QStringLiteral("Gestructureerde Mededeling"), QStringLiteral("Gewone Mededeling")});
    EDrmt_inf = limitedField(medBox, "EDrmt_inf", 140);
    // Only these characters can be typed; a structured communication is typed as its twelve
    // digits and formatted on leaving.
    EDrmt_inf->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z0-9 +\\-*._]*")), EDrmt_inf));
    ml->addWidget(new QLabel(QStringLiteral("Soort : "), medBox), 0, 0);
    ml->addWidget(CBsoortmed, 0, 1);
    ml->addWidget(new QLabel(QStringLiteral("Mededeling : "), medBox), 1, 0);
    ml->addWidget(EDrmt_inf, 1, 1);
    left->addWidget(medBox);
    left->addStretch(1);
    columns->addLayout(left, 1);

    auto *cdtrBox = new QGroupBox(QStringLiteral("Begunstigde : "), this);
    auto *cl = new QGridLayout(cdtrBox);
    EDcdtr_nm = limitedField(cdtrBox, "EDcdtr_nm", 70);
    EDcdtr_adrline1 = limitedField(cdtrBox, "EDcdtr_adrline1", 70);
    EDcdtr_adrpc = limitedField(cdtrBox, "EDcdtr_adrpc", 70);
    EDcdtr_adrgem = limitedField(cdtrBox, "EDcdtr_adrgem", 70);
    EDcdtr_ctry = limitedField(cdtrBox, "EDcdtr_ctry", 2);
    EDcdtracct_id_iban = limitedField(cdtrBox, "EDcdtracct_id_iban", 40);
    BTNcheckiban = new QPushButton(cdtrBox);
    BTNcheckiban->setObjectName(QStringLiteral("BTNcheckiban"));
    BTNcheckiban->setIcon(QIcon(QStringLiteral(":/ksb/icons/check-file.svg")));
    BTNcheckiban->setFixedSize(30, 30);
    EDfininstnid_bic = limitedField(cdtrBox, "EDfininstnid_bic", 15);
    EDfininstn_ClearSys = limitedField(cdtrBox, "EDfininstn_ClearSys", 35);
    EDfininstnid_Nm = limitedField(cdtrBox, "EDfininstnid_Nm", 70);
    EDfininstnid_AdrLine1 = limitedField(cdtrBox, "EDfininstnid_AdrLine1", 70);
    EDfininstnid_AdrLine2 = limitedField(cdtrBox, "EDfininstnid_AdrLine2", 70);
    EDfininstnid_Ctry = limitedField(cdtrBox, "EDfininstnid_Ctry", 2);
    int r = 0;
    // Each call takes the next grid row through the shared counter r. An extra widget shares the
    // cell with the main one, which gets the stretch. The heading further down spans two columns,
    // so it is added without this helper and has to raise r itself.
    const auto rowOf = [&](const QString &text, QWidget *w, QWidget *extra = nullptr) {
        cl->addWidget(new QLabel(text, cdtrBox), r, 0);
        if (extra) {
            auto *h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(extra);
            cl->addLayout(h, r, 1);
        } else {
            cl->addWidget(w, r, 1);
        }
        ++r;
    };
    rowOf(QStringLiteral("Naam : "), EDcdtr_nm);
    rowOf(QStringLiteral("Adres :"), EDcdtr_adrline1);
    rowOf(QStringLiteral("Postcode/Gemeente : "), EDcdtr_adrpc, EDcdtr_adrgem);
    EDcdtr_adrpc->setFixedWidth(80);
    rowOf(QStringLiteral("Land : "), EDcdtr_ctry);
    EDcdtr_ctry->setFixedWidth(40);
    rowOf(QStringLiteral("IBAN-Nummer : "), EDcdtracct_id_iban, BTNcheckiban);
    cl->addWidget(new QLabel(QStringLiteral("Fin. Instelling Begunstigde :"), cdtrBox), r++, 0, 1, 2);
    rowOf(QStringLiteral("BIC-Code : "), EDfininstnid_bic);
    rowOf(QStringLiteral("Clear SysMem ID : "), EDfininstn_ClearSys);
    rowOf(QStringLiteral("Naam : "), EDfininstnid_Nm);
    rowOf(QStringLiteral("Adres :"), EDfininstnid_AdrLine1);
    rowOf(QString(), EDfininstnid_AdrLine2);
    rowOf(QStringLiteral("Land : "), EDfininstnid_Ctry);
    EDfininstnid_Ctry->setFixedWidth(40);
    columns->addWidget(cdtrBox, 1);
    main->addLayout(columns, 1);

    auto *bottom = new QHBoxLayout;
    MEMOerr = new QPlainTextEdit(this);
    MEMOerr->setObjectName(QStringLiteral("MEMOerr"));
    MEMOerr->setReadOnly(true);
    MEMOerr->setMaximumHeight(110);
    MEMOerr->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; color: #b00020; }"));
    bottom->addWidget(MEMOerr, 1);
    auto *buttons = new QVBoxLayout;
    BTNok = new QPushButton(QStringLiteral("Ok (F12)"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    buttons->addStretch(1);
    bottom->addLayout(buttons);
    main->addLayout(bottom);

    // Chosen before the signal is connected, so making the free communication the default does not
    // run Controle yet.
    CBsoortmed->setCurrentIndex(1);
    connect(BTNok, &QPushButton::clicked, this, [this] { BTNokClick(); });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTNcalc, &QPushButton::clicked, this, [this] { BTNcalcClick(); });
    // The signal comes only when the index really changes. Code that selects the index already
    // shown therefore has to set CurrKL itself, as StelIn does.
    connect(CBkl, &QComboBox::currentIndexChanged, this, [this](int i) { CurrKL = i == 1 ? QStringLiteral("K") : QStringLiteral("L"); });
    connect(CBsoortmed, &QComboBox::currentIndexChanged, this, [this] { Controle(); });
    // textEdited reports typing by the user but not setText. Methods that fill these fields from
    // code must therefore call Controle themselves, or leave it to their caller.
    for (QLineEdit *e : {EDendtoendid, EDrmt_inf, EDcdtr_nm, EDcdtr_adrline1, EDcdtr_adrpc, EDcdtr_adrgem, EDcdtr_ctry,
                         EDcdtracct_id_iban, EDfininstnid_bic, EDfininstn_ClearSys, EDfininstnid_Nm, EDfininstnid_AdrLine1,
                         EDfininstnid_AdrLine2, EDfininstnid_Ctry})
        connect(e, &QLineEdit::textEdited, this, [this] { Controle(); });
    // Leaving the amount copies it to the amount to pay, so the two start without a difference. In
    // mode "M" the group with the amount to pay is hidden, and this copy is what gives it the
    // value Controle requires.
    connect(EDamt_instamd_amt, &QLineEdit::editingFinished, this, [this] {
        SetAmount(EDamt_TeBetalen, Amount(EDamt_instamd_amt));
        Controle();
    });
    connect(EDklnr, &QLineEdit::editingFinished, this, [this] { Controle(); });
    connect(EDrmt_inf, &QLineEdit::editingFinished, this, [this] {
        if (CBsoortmed->currentIndex() == 0 && EDrmt_inf->text().size() == 12)
            EDrmt_inf->setText(StructuredCommunication(EDrmt_inf->text()));
        Controle();
    });
    // The BIC is replaced only when the check returns a different one. Without a result, what the
    // user typed stays as it is.
    connect(BTNcheckiban, &QPushButton::clicked, this, [this] {
        const QString bic = EDfininstnid_bic->text().trimmed();
        if (const auto found = ksb::session::CheckIbanBic(this, EDcdtracct_id_iban->text(), bic)) {
            if (found->trimmed() != bic) {
                EDfininstnid_bic->setText(found->trimmed());
                Controle();
            }
        }
    });
    BTNcheckiban->setEnabled(ksb::session::ibanCheckAvailable());
    // Both fields are watched for focus, because entering them cancels their earlier lookup. Enter
    // in them starts a new one in keyReleaseEvent, which also moves the focus on afterwards.
    EDklnr->installEventFilter(this);
    EDverschil_brs->installEventFilter(this);
    ksb::ui::keepEnter(EDklnr);
    ksb::ui::keepEnter(EDverschil_brs);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Defined here because the header only forward-declares TBETd2, while the unique_ptr needs the
// complete type to delete it.
TBET1011Form::~TBET1011Form() = default;

double TBET1011Form::Amount(const QLineEdit *f) const
{
    return ksb::ui::typedAmount(f);
}

// Writes two decimals with a point, whatever the locale. The fields are also the storage: later
// calculations read the text back through Amount, so finer decimals are lost here, for the
// discount percentage as well.
void TBET1011Form::SetAmount(QLineEdit *f, double value)
{
    f->setText(QString::number(value, 'f', 2));
}

// The flag is cleared on entering, even when the text is not changed afterwards. The event itself
// is passed on, so the field still receives its focus.
bool TBET1011Form::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the relation number or the difference account asks for a new lookup.
    if (event->type() == QEvent::FocusIn) {
        if (watched == EDklnr) {
            KLokay = false;
            Controle();
        } else if (watched == EDverschil_brs) {
            BRSokay = false;
            Controle();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Prepares the dialog for a payment and must come before StelDocIn, which relies on the mode and
// the execution date set here and overwrites the document keys cleared here. The value -999 stands
// for "no document", and ControlsNaarObject writes the same value in mode "M".
void TBET1011Form::StelIn(const QString &pMode, int pBetnr, int pPayId, const QString &pVerschil_brs, bool pVolledig,
                          TDateTime pReqdExctn)
{
    CurrMode = pMode;
    CurrBetNr = pBetnr;
    CurrPayId = pPayId;
    CurrReqdExctn = pReqdExctn;
    CurrBjnr = CurrVolgnr = CurrLynnr = CurrLynnr2 = -999;
    CurrSoortDoc.clear();
    CurrDagb.clear();
    CurrKL.clear();
    CurrKLNR.clear();
    CurrKLAfpcode.clear();
    GBafpunten->setVisible(CurrMode != QLatin1String("M"));
    CHBklafp->setChecked(pVolledig);
    // The account text has to be in place before the next call, which looks up whatever the field
    // holds.
    EDverschil_brs->setText(pVerschil_brs);
    StelVerschilRekeningIn();
    CBkl->setCurrentIndex(0);
    // Set explicitly because CurrKL was just cleared, and the combo box sends no signal when it
    // already stood on index 0.
    CurrKL = QStringLiteral("L");
    EDklnr->setFocus();
    Controle();
}

// Reads the account table of the current bookkeeping, whose name carries BJnr padded to four
// digits: 7 gives BJ0007AR. An empty number, a failed open, an exception and a number found not at
// all or more than once all give false. The field and its description are filled on a unique match
// only.
bool TBET1011Form::SilentAccount(const QString &brs)
{
    const QString number = brs.trimmed();
    if (!m_dm || number.isEmpty())
        return false;
    try {
        if (!m_dm->Open_aTBL(QStringLiteral("BJ%1AR").arg(BJnr, 4, 10, QLatin1Char('0')), QStringLiteral("brs,oms"),
                             QStringLiteral("brs=") + QuotedSQL(number), QStringLiteral("brs"), -1, -1))
            return false;
        auto &t = m_dm->aTBL;
        const bool one = t.RecordCount() == 1;
        if (one) {
            t.First();
            EDverschil_brs->setText(t.FieldByName(QStringLiteral("brs")).AsString().trimmed());
            LBLbrsoms->setText(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        }
        t.Close();
        return one;
    } catch (const std::exception &) {
        return false;
    }
}

// Checks a proposed account without ever opening the picker, so that showing the dialog does not
// bring up a second window. An empty account leaves BRSokay false, which Controle accepts as long
// as there is no difference to book.
void TBET1011Form::StelVerschilRekeningIn()
{
    BRSokay = false;
    if (SilentAccount(EDverschil_brs->text()))
        BRSokay = true;
}

// Expects StelIn to have run and the dataset to stand on the chosen item. The order matters: the
// keys come first, then the relation read with them, which also supplies the percentage and the
// payment term, then the open balance, and last the discount that needs all of these.
void TBET1011Form::StelDocIn(ksb::memtable::TFDMemTable &pDS)
{
    const auto text = [&pDS](const char *name) { return pDS.FieldByName(QLatin1String(name)).AsString().trimmed(); };
    const auto number = [&pDS](const char *name) { return pDS.FieldByName(QLatin1String(name)).AsInteger(); };
    CurrBjnr = number("bjnr");
    CurrSoortDoc = text("SoortDoc");
    CurrDagb = text("dagb");
    CurrVolgnr = number("Volgnr");
    CurrLynnr = number("Lynnr");
    CurrLynnr2 = number("Lynnr2");
    CurrKL = text("kode");
    CurrKLNR = text("KLNR");
    CurrKLAfpcode = text("klafpcode");
    CurrTotaal = pDS.FieldByName(QStringLiteral("totaal")).AsFloat();
    CurrBTW = pDS.FieldByName(QStringLiteral("btw")).AsFloat();
    // Journal, document number and revision form the payment ID: "AK", "123" and an empty revision
    // give "AK-123". It is cut to 35 characters, the limit of the field.
    EDendtoendid->setText((text("dagb") + QLatin1Char('-') + text("doc") + text("revisie")).left(35));
    // A structured communication in gm goes first, then the reference of the document, and
    // otherwise the payment ID, so the communication is not left empty.
    if (!text("gm").isEmpty()) {
        CBsoortmed->setCurrentIndex(0);
        EDrmt_inf->setText(text("gm"));
    } else {
        CBsoortmed->setCurrentIndex(1);
        EDrmt_inf->setText(text("ref").isEmpty() ? EDendtoendid->text() : text("ref"));
    }
    // LeesRelatie takes the relation kind from this box, so it has to be set before that call. Any
    // code other than "L" selects "K".
    CBkl->setCurrentIndex(text("kode") == QLatin1String("L") ? 0 : 1);
    EDklnr->setText(CurrKLNR);
    LeesRelatie();
    double open = 0;
    try {
        // The server's balance has its sign turned, so that -121 becomes 121 to pay. Without a
        // connection or after a failure the amount stays 0, and Controle then blocks OK.
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr)
            open = -proxy->B_DOC_FD_BerekenSaldoAfpKL(CurrKL, CurrKLNR, CurrKLAfpcode);
    } catch (const std::exception &e) {
        open = 0;
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Saldo kan niet ingelezen worden"), ksb::session::failureText(e), QString(), this);
    }
    SetAmount(EDamt_instamd_amt, open);
    // In mode "A" the open amount is a given figure. The field is locked, and only the amount to
    // pay can differ from it.
    EDamt_instamd_amt->setEnabled(false);
    SetAmount(EDamt_TeBetalen, open);
    // The cash discount while nothing was paid and the term still covers the execution date.
    const TDateTime fdatum = pDS.FieldByName(QStringLiteral("fdatum")).AsFloat();
    // floor drops the time of day, so whole days are compared and the last day still counts: a
    // document of 1 March with a term of 10 days keeps its discount for execution on 11 March.
    // Half a cent of tolerance absorbs the rounding of doubles when total and open amount are
    // compared.
    if (std::abs(CurrTotaal - open) < 0.005 && CurrMode == QLatin1String("A")
        && std::floor(fdatum) + CurrKLBetDagen >= std::floor(CurrReqdExctn))
        BTNcalcClick();
    // The focus goes to the amount and not to the relation number, because entering EDklnr would
    // clear the KLokay just obtained.
    EDamt_TeBetalen->setFocus();
    Controle();
}

// Reads the relation by the kind in the combo box and the number in CurrKLNR, not by the text of
// EDklnr. Without a connection or a matching address it returns without a message and leaves
// KLokay as it was; Controle is what reports a missing relation.
void TBET1011Form::LeesRelatie()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    auto adr = proxy->D_ADR_Read(CBkl->currentText(), CurrKLNR);
    if (!adr)
        return;
    KLokay = true;
    CurrKL = adr->KL.trimmed();
    CurrKLNR = adr->KLNR.trimmed();
    EDklnr->setText(adr->KLNR.trimmed());
    LBLklnaamgem->setText(adr->NaamGem());
    EDcdtr_nm->setText(adr->Naam1.trimmed());
    EDcdtr_adrline1->setText(adr->Adres.trimmed());
    EDcdtr_adrpc->setText(adr->PC.trimmed());
    EDcdtr_adrgem->setText(adr->GEM.trimmed());
    EDcdtr_ctry->setText(adr->ISOLand.trimmed());
    // Comes last because it searches with the CurrKL and CurrKLNR that were just taken from the
    // address.
    LeesBetaalParameters();
}

// Lets the user pick the relation, starting from the kind and number in the fields. KLokay is
// withdrawn first, so a cancelled search leaves the payment refused until a relation is really
// chosen. The amounts are not touched: a new percentage takes effect only through BTNcalcClick.
void TBET1011Form::ZoekLeverancier()
{
    KLokay = false;
    auto &pickers = ksb::session::relationPickers();
    if (!pickers.installed()) {
        Controle();
        return;
    }
    auto picker = pickers.Create(this);
    if (!picker)
        return;
    const int result = picker->ZoekAdres2(CBkl->currentText(), EDklnr->text().trimmed(), -1, 0);
    // The picker is a window of its own, so this dialog is brought back to the front, whatever the
    // result.
    raise();
    activateWindow();
    if (result != 1) {
        Controle();
        return;
    }
    const TADR *adr = picker->GetCurrAdr();
    KLokay = true;
    CurrKL = adr->KL.trimmed();
    CurrKLNR = adr->KLNR.trimmed();
    EDklnr->setText(CurrKLNR);
    LBLklnaamgem->setText(adr->NaamGem());
    EDcdtr_nm->setText(adr->Naam1.trimmed());
    EDcdtr_adrline1->setText(adr->Adres.trimmed());
    EDcdtr_adrpc->setText(adr->PC.trimmed());
    EDcdtr_adrgem->setText(adr->GEM.trimmed());
    EDcdtr_ctry->setText(adr->ISOLand.trimmed());
    LeesBetaalParameters();
    Controle();
}

// Term and percentage start at 0, so nothing of a previous relation lingers; with these zeros the
// discount comes out as nothing. The row must be unique for CurrKL and CurrKLNR.
void TBET1011Form::LeesBetaalParameters()
{
    double percentage = 0;
    CurrKLBetDagen = 0;
    bool found = false;
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("DOSADRKSB"), QStringLiteral("*"),
                                QStringLiteral("kl=%1 AND klnr=%2").arg(QuotedSQL(CurrKL), QuotedSQL(CurrKLNR)), QString(), -1,
                                -1)) {
        auto &t = m_dm->aTBL;
        if (t.RecordCount() == 1) {
            t.First();
            found = true;
            // With "J" the account of a third party is paid. IBAN and BIC switch together, so that
            // the bank code keeps belonging to the account.
            const bool third = t.FieldByName(QStringLiteral("betderde")).AsString().trimmed() == QLatin1String("J");
            EDcdtracct_id_iban->setText(t.FieldByName(third ? QStringLiteral("ibanderde") : QStringLiteral("iban")).AsString().trimmed());
            EDfininstnid_bic->setText(t.FieldByName(third ? QStringLiteral("bicderde") : QStringLiteral("bic")).AsString().trimmed());
            percentage = t.FieldByName(QStringLiteral("betkt")).AsFloat();
            CurrKLBetDagen = t.FieldByName(QStringLiteral("betdagen")).AsInteger();
        }
        t.Close();
    }
    // The account fields are emptied so that the IBAN of an earlier relation cannot stay behind
    // under the new name. The empty IBAN is then an error in Controle.
    if (!found) {
        MsgError(0, {}, QStringLiteral("FOUT : Parameters Boekhouding van Leverancier niet gevonden"), this);
        EDcdtracct_id_iban->clear();
        EDfininstnid_bic->clear();
    }
    SetAmount(EDperc, percentage);
}

// An exact number is accepted at once; the account list opens only when that fails, with the typed
// text as its starting point. After a cancelled choice BRSokay remains false.
void TBET1011Form::ZoekVerschilRekening()
{
    BRSokay = false;
    auto &lookup = ksb::session::accountLookup();
    if (SilentAccount(EDverschil_brs->text())) {
        BRSokay = true;
    } else if (lookup.installed()) {
        const auto picked = lookup.ZoekRekening(this, EDverschil_brs->text().trimmed(), 0);
        raise();
        activateWindow();
        if (picked) {
            BRSokay = true;
            EDverschil_brs->setText(picked->brs.trimmed());
            LBLbrsoms->setText(picked->oms.trimmed());
        }
    }
    Controle();
}

// Starts from the open amount and not from the amount to pay, so pressing the button again does
// not take the discount twice.
void TBET1011Form::BTNcalcClick()
{
    SetAmount(EDamt_TeBetalen,
              AmountAfterDiscount(Amount(EDamt_instamd_amt), CurrTotaal, CurrBTW, Amount(EDperc), DefaultDec));
}

// Rebuilds the whole list of messages on every call, so a solved problem disappears by itself.
// Errors disable OK, warnings are only shown. Amounts count as zero or as equal when they are less
// than half a cent apart.
bool TBET1011Form::Controle()
{
    MEMOerr->clear();
    AantalFouten = 0;
    AantalWaarschuwingen = 0;
    QStringList lines;
    const auto error = [&](const char *text) {
        lines << QString::fromUtf8(text);
        ++AantalFouten;
    };
    const auto warning = [&](const char *text) {
        lines << QString::fromUtf8(text);
        ++AantalWaarschuwingen;
    };
    const bool modeA = CurrMode == QLatin1String("A");
    const QString iban = EDcdtracct_id_iban->text().trimmed();
    const double toPay = Amount(EDamt_TeBetalen), amountField = Amount(EDamt_instamd_amt);
    if (!KLokay)
        error("FOUT : Geen juiste Leverancier geslecteerd");
    if (std::abs(toPay) < 0.005)
        error("FOUT : Geen Bedrag ingegeven");
    // An IBAN that is filled in but wrong and an empty one are tested apart, so only one of the
    // two messages appears.
    if (!iban.isEmpty() && !CheckIBAN(iban))
        error("FOUT : Ongeldig IBAN-nummer");
    if (EDendtoendid->text().trimmed().isEmpty())
        error("FOUT : Geen Betalings-ID ingegeven");
    if (iban.isEmpty())
        error("FOUT : Geen IBAN Rekeningnummer ingegeven");
    if (std::abs(amountField) < 0.005)
        error("FOUT : Er is geen geldig bedrag ingevuld");
    else if (toPay < 0)
        warning("WAARSCHUWING : U hebt een negatief bedrag ingegeven");
    // Both account checks apply to mode "A" only, since the field is hidden otherwise. An account
    // that is filled in must have been looked up, even when there is no difference. With 121 open
    // and 119 to pay an account is required; with 121 in both fields it may stay empty.
    if (modeA && !EDverschil_brs->text().trimmed().isEmpty() && !BRSokay)
        error("FOUT : Geen geldig Rekeningnummer voor afboeken Verschil");
    if (modeA && std::abs(amountField - toPay) >= 0.005 && EDverschil_brs->text().trimmed().isEmpty())
        error("FOUT : Geen Geldig Rekeningnummer voor afboeken Verschil");
    if (EDrmt_inf->text().trimmed().isEmpty())
        warning("WAARSCHUWING : Er is geen Mededeling ingegeven");
    if (CBsoortmed->currentIndex() == 0 && !CheckStructuredMessage(EDrmt_inf->text().trimmed()))
        error("FOUT : Ongeldige Gestructureerde Mededeling");
    if (!EDfininstnid_bic->text().trimmed().isEmpty() && !CheckBIC(EDfininstnid_bic->text()))
        error("FOUT : foutieve BIC-code");
    MEMOerr->setPlainText(lines.join(QLatin1Char('\n')));
    BTNok->setEnabled(AantalFouten == 0);
    return AantalFouten == 0;
}

// Copies the fields without checking them, so Controle has to pass first. Initialiseren comes
// before everything else, because only one of the two kinds of communication is written below and
// the other must not keep an older value.
void TBET1011Form::ControlsNaarObject()
{
    TBETd2 &p = *CurrBETd2;
    p.Initialiseren();
    const bool modeA = CurrMode == QLatin1String("A");
    const double amountField = Amount(EDamt_instamd_amt), toPay = Amount(EDamt_TeBetalen);
    p.BetNr = CurrBetNr;
    p.PayId = CurrPayId;
    p.Volgnr = -1;
    p.Status = 0;
    p.EndtoEndId = EDendtoendid->text().trimmed();
    p.Amt_InstAmt_Ccy = p.Amt_EqvtAmt_Ccy = p.Amt_EqvtAmt_CcyOfTrf = QStringLiteral("EUR");
    p.Amt_EqvtAmt_Amt = amountField;
    // The payment carries the amount to pay in mode "A", while the equivalent amount above keeps
    // the full open amount.
    p.Amt_InstAmt_Amt = RoundDec(modeA ? toPay : amountField, DefaultDec);
    // With 121 open and 119 to pay, full settlement gives a difference of 2.00 and "J"; without
    // the tick the difference is 0 and the item stays open with "N". Equal amounts give "J" with
    // or without the tick, and mode "M" always gives 0 and "N".
    p.Verschil_Amt = modeA && CHBklafp->isChecked() ? RoundDec(amountField - toPay, DefaultDec) : 0;
    p.KLAfp = !modeA ? QStringLiteral("N")
                     : (CHBklafp->isChecked() || std::abs(toPay - amountField) < 0.005 ? QStringLiteral("J") : QStringLiteral("N"));
    p.KLAfpCode = modeA ? CurrKLAfpcode : QString();
    p.Verschil_Brs = EDverschil_brs->text().trimmed();
    p.FinInstnId_Bic = EDfininstnid_bic->text().trimmed();
    p.FinInstnId_ClrSysMMBid_Id = EDfininstn_ClearSys->text().trimmed();
    p.FinInstnId_Nm = EDfininstnid_Nm->text().trimmed();
    p.FinInstnId_AdrLine1 = EDfininstnid_AdrLine1->text().trimmed();
    p.FinInstnId_AdrLine2 = EDfininstnid_AdrLine2->text().trimmed();
    p.FinInstnId_Ctry = EDfininstnid_Ctry->text().trimmed();
    p.Cdtr_Nm = EDcdtr_nm->text().trimmed();
    p.Cdtr_AdrLine1 = EDcdtr_adrline1->text().trimmed();
    // Postal code and town share one address line, with a semicolon as the border: "9000;Gent".
    p.Cdtr_AdrLine2 = EDcdtr_adrpc->text().trimmed() + QLatin1Char(';') + EDcdtr_adrgem->text().trimmed();
    p.Cdtr_Ctry = EDcdtr_ctry->text().trimmed();
    p.CdtrAcct_Id_Iban = EDcdtracct_id_iban->text().trimmed();
    // The index of the combo box is stored as the kind, 0 for structured and 1 for free. The order
    // of its items is therefore part of the data and must not change.
    p.SoortMed = CBsoortmed->currentIndex();
    if (p.SoortMed == 0) {
        p.RmtInf_Strd_CdtrRef = EDrmt_inf->text().trimmed();
        p.RmtInf_Strd_Cd = QStringLiteral("SCOR");
        p.RmtInf_Strd_Issr = QStringLiteral("BBA");
    } else {
        p.RmtInf_Ustrd = EDrmt_inf->text().trimmed();
    }
    p.DOC_Bjnr = modeA ? CurrBjnr : -999;
    p.DOC_SoortDoc = modeA ? CurrSoortDoc : QString();
    p.DOC_Dagb = modeA ? CurrDagb : QString();
    p.DOC_Volgnr = modeA ? CurrVolgnr : -999;
    p.DOC_lynnr = modeA ? CurrLynnr : -999;
    p.DOC_lynnr2 = modeA ? CurrLynnr2 : -999;
    p.DOC_Kl = CBkl->currentText();
    p.DOC_Klnr = EDklnr->text().trimmed();
}

// F12 also comes here, whether or not the button is enabled, and not every field repeats the
// checks while it is edited; hence the new call to Controle. When filling the record fails, the
// dialog stays open with its input, so an accepted dialog has a complete CurrBETd2.
void TBET1011Form::BTNokClick()
{
    if (!Controle())
        return;
    try {
        ControlsNaarObject();
    } catch (const std::exception &e) {
        MsgError(9, {}, QStringLiteral("FOUT : Bij Conversie Controls naar Object\r\r") + ksb::session::failureText(e), this);
        return;
    }
    accept();
}

// Enter in the relation number or the difference account runs its lookup and then moves on,
// whatever the outcome. Returning there keeps the key from being handled a second time by the base
// class.
void TBET1011Form::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        reject();
        return;
    }
    if (key == Qt::Key_F12) {
        BTNokClick();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget *focus = focusWidget();
        if (focus == EDklnr) {
            ZoekLeverancier();
            focusNextChild();
            return;
        }
        if (focus == EDverschil_brs) {
            ZoekVerschilRekening();
            focusNextChild();
            return;
        }
    }
    QDialog::keyReleaseEvent(event);
}
