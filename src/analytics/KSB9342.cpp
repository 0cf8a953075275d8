/*
 * Lays out the IBAN/BIC check window and runs one check per request. The button and StartCheckIBAN
 * meet in BTNcheckClick, which leads to RunCheck. That empties the results, asks the server
 * through the data module's client, copies the answer into the read-only fields and colours the
 * validation text by the worst finding. The checkbox decides both the kind of check and whether
 * the bank box is visible.
 */
#include "KSB9342.h"
#include "FontSize.h"

#include "DMForm.h"
#include "IBANapi.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QCheckBox>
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

namespace {

QLineEdit *readOnlyField(QWidget *parent, const char *name)
{
    // Read-only instead of disabled, so the user can still select and copy the text.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

// The base constructor has to run first, because LYscale is only a second name for the panel it
// made. The data module is kept as a plain pointer and must outlive the window.
TKSB9342Form::TKSB9342Form(TDMForm *dm, QWidget *owner)
    : EntryDialog(owner, "KSB9342Form", QStringLiteral("Controle IBAN/BIC"), 640, 560), LYscale(PANELscale), m_dm(dm)
{
    LYscale->setObjectName(QStringLiteral("LYscale"));
    auto *v = new QVBoxLayout(LYscale);

    auto *input = new QGridLayout;
    EDiban = new QLineEdit(LYscale);
    EDiban->setObjectName(QStringLiteral("EDiban"));
    EDbic = new QLineEdit(LYscale);
    EDbic->setObjectName(QStringLiteral("EDbic"));
    BTNcheck = new QPushButton(QStringLiteral("Controleer"), LYscale);
    BTNcheck->setObjectName(QStringLiteral("BTNcheck"));
    input->addWidget(new QLabel(QStringLiteral("IBAN : "), LYscale), 0, 0);
    input->addWidget(EDiban, 0, 1);
    input->addWidget(BTNcheck, 0, 2);
    input->addWidget(new QLabel(QStringLiteral("BIC : "), LYscale), 1, 0);
    input->addWidget(EDbic, 1, 1);
    v->addLayout(input);
    CHBextended = new QCheckBox(QStringLiteral("Controle met weergave BANK gegevens en controle BIC code "), LYscale);
    CHBextended->setObjectName(QStringLiteral("CHBextended"));
    v->addWidget(CHBextended);

    LBLresultmessage = new QLabel(LYscale);
    LBLresultmessage->setObjectName(QStringLiteral("LBLresultmessage"));
    LBLresultmessage->setAlignment(Qt::AlignCenter);
    QFont big = LBLresultmessage->font();
    big = ksb::ui::enlargedFont(big, 1.6);
    big.setBold(true);
    LBLresultmessage->setFont(big);
    v->addWidget(LBLresultmessage);

    GRBrek = new QGroupBox(QStringLiteral("Gegevens rekening : "), LYscale);
    GRBrek->setObjectName(QStringLiteral("GRBrek"));
    auto *rek = new QGridLayout(GRBrek);
    EDdata_country = readOnlyField(GRBrek, "EDdata_country");
    // The country code and the postal code get a narrow field so that the name and the city beside
    // them have the room.
    EDdata_country->setMaximumWidth(50);
    EDdata_country_name = readOnlyField(GRBrek, "EDdata_country_name");
    EDdata_currency = readOnlyField(GRBrek, "EDdata_currency");
    EDdata_sepa = readOnlyField(GRBrek, "EDdata_sepa");
    rek->addWidget(new QLabel(QStringLiteral("Land : "), GRBrek), 0, 0);
    rek->addWidget(EDdata_country, 0, 1);
    rek->addWidget(EDdata_country_name, 0, 2, 1, 3);
    rek->addWidget(new QLabel(QStringLiteral("Munt : "), GRBrek), 1, 0);
    rek->addWidget(EDdata_currency, 1, 1, 1, 2);
    rek->addWidget(new QLabel(QStringLiteral("Sepa lid : "), GRBrek), 1, 3);
    rek->addWidget(EDdata_sepa, 1, 4);
    v->addWidget(GRBrek);

    GRBbank = new QGroupBox(QStringLiteral("Bankgegevens"), LYscale);
    GRBbank->setObjectName(QStringLiteral("GRBbank"));
    auto *bank = new QGridLayout(GRBbank);
    EDbank_name = readOnlyField(GRBbank, "EDbank_name");
    EDbank_address = readOnlyField(GRBbank, "EDbank_address");
    EDbank_zip = readOnlyField(GRBbank, "EDbank_zip");
    EDbank_zip->setMaximumWidth(80);
    EDbank_city = readOnlyField(GRBbank, "EDbank_city");
    EDbank_bic = readOnlyField(GRBbank, "EDbank_bic");
    EDbank_phone = readOnlyField(GRBbank, "EDbank_phone");
    bank->addWidget(new QLabel(QStringLiteral("Bank : "), GRBbank), 0, 0);
    bank->addWidget(EDbank_name, 0, 1, 1, 2);
    bank->addWidget(EDbank_address, 1, 1, 1, 2);
    bank->addWidget(EDbank_zip, 2, 1);
    bank->addWidget(EDbank_city, 2, 2);
    bank->addWidget(new QLabel(QStringLiteral("BIC code : "), GRBbank), 3, 0);
    bank->addWidget(EDbank_bic, 3, 1, 1, 2);
    bank->addWidget(new QLabel(QStringLiteral("Telefoon : "), GRBbank), 4, 0);
    bank->addWidget(EDbank_phone, 4, 1, 1, 2);
    v->addWidget(GRBbank);

    v->addWidget(new QLabel(QStringLiteral("Validaties : "), LYscale));
    MEMOr = new QPlainTextEdit(LYscale);
    MEMOr->setObjectName(QStringLiteral("MEMOr"));
    MEMOr->setReadOnly(true);
    // The stretch factor gives the validation text the spare height when the window grows.
    v->addWidget(MEMOr, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNclose = new QPushButton(QStringLiteral("Ok"), LYscale);
    BTNclose->setObjectName(QStringLiteral("BTNclose"));
    buttons->addWidget(BTNclose);
    v->addLayout(buttons);

    connect(BTNcheck, &QPushButton::clicked, this, [this] { BTNcheckClick(); });
    // Ticking the box only shows or hides the bank data. No new check runs, so the fields keep
    // what the last check put there until the next one.
    connect(CHBextended, &QCheckBox::toggled, this, [this](bool on) { GRBbank->setVisible(on); });
    connect(BTNclose, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // Must stay after the creation of the widgets, since it touches every result field. It also
    // gives the bank box its first visibility from the checkbox.
    ClearResult();
}

void TKSB9342Form::StartCheckIBAN(const QString &pIBAN, const QString &pBIC)
{
    // Both fields are filled before the check because RunCheck takes its input from them and has
    // no parameters.
    EDiban->setText(pIBAN);
    EDbic->setText(pBIC);
    BTNcheckClick();
}

void TKSB9342Form::BTNcheckClick()
{
    RunCheck();
}

void TKSB9342Form::ClearResult()
{
    // Visibility is set again here, so each check starts with the bank box matching the checkbox.
    GRBbank->setVisible(CHBextended->isChecked());
    for (QLineEdit *e : {EDdata_country, EDdata_country_name, EDdata_currency, EDdata_sepa, EDbank_name, EDbank_address,
                         EDbank_zip, EDbank_city, EDbank_bic, EDbank_phone})
        e->clear();
    MEMOr->clear();
    LBLresultmessage->clear();
}

void TKSB9342Form::RunCheck()
{
    // Clearing comes first, so a check that ends early or throws leaves empty fields and not the
    // verdict on an earlier account.
    ClearResult();
    int errors = 0;
    int warnings = 0;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    // Read once, so the request and the BIC comparison further down use the same choice. The
    // server call takes the opposite flag, hence the negation.
    const bool extended = CHBextended->isChecked();
    const std::unique_ptr<TIBANapiValidateResult> r = proxy->B_CheckIBAN(EDiban->text(), EDbic->text(), !extended);
    if (!r)
        return;
    LBLresultmessage->setText(r->ResultMessage);
    // Any code other than found counts as an error, but the data and validations that came with it
    // are still shown.
    if (r->ResultCode != TIBANapiValidateResult::kResultFound)
        ++errors;
    // Stays empty when the answer carries no account data or no bank. An extended check then warns
    // if a BIC was typed, while two empty texts compare as equal.
    QString bankBic;
    if (const TIBANapiData *d = r->Data.get()) {
        EDdata_country->setText(d->country_code);
        EDdata_country_name->setText(d->country_name);
        EDdata_currency->setText(d->currency_code);
        EDdata_sepa->setText(d->sepa_member);
        if (const TIBANapiBank *b = d->Bank.get()) {
            EDbank_name->setText(b->bank_name);
            EDbank_address->setText(b->address);
            EDbank_zip->setText(b->zip);
            EDbank_city->setText(b->city);
            EDbank_bic->setText(b->bic);
            EDbank_phone->setText(b->phone);
            bankBic = b->bic;
        }
    }
    QStringList lines;
    if (r->Validations)
        for (int i = 0; i < r->Validations->Count(); ++i)
            if (const TIBANapiValidation *check = (*r->Validations)[i])
                lines << check->resultmessage;
    // Exact comparison: a BIC that differs only in case is still flagged.
    if (extended && bankBic != EDbic->text()) {
        ++warnings;
        lines << QStringLiteral("WAARSCHUWING : BIC code van Bank verschillend van Quarnel");
    }
    MEMOr->setPlainText(lines.join(QLatin1Char('\n')));
    // One colour covers the whole memo and an error outranks a warning: 1 error and 1 warning give
    // red, 0 and 1 orange, 0 and 0 green.
    setMemoColor(errors > 0 ? kInvalid : warnings > 0 ? kWarning : kValid);
}

void TKSB9342Form::setMemoColor(unsigned argb)
{
    // The value is also stored, so MemoColor answers without reading the palette back.
    m_memoColor = argb;
    QPalette p = MEMOr->palette();
    // fromRgba takes the top byte as alpha, so the constants need their leading FF to be opaque.
    p.setColor(QPalette::Text, QColor::fromRgba(argb));
    MEMOr->setPalette(p);
}
