/*
 * Builds the financial journal dialog, whose ledger account must be confirmed by a lookup before
 * it counts as valid. The constructor leaves it ready for adding; FillFields loads a stored
 * journal and confirms its account through the same ZoekBrs that Enter in the field uses. BrsOk
 * carries that confirmation: ZoekBrs sets it, entering the account field withdraws it, and
 * ExtraChecks turns a missing confirmation into an error. SLbrs, handed to ReadCodes at the start,
 * is the list against which a new account is compared.
 */
#include "KSB9160d.h"
#include "SettingsWidgets.h"

#include "DMForm.h"
#include "JournalParams.h"
#include "Pickers.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>

using namespace ksb::settings;

TKSB9160dForm::TKSB9160dForm(TDMForm *dm, QWidget *owner) : JournalDialog(dm, owner, "KSB9160dForm")
{
    setWindowTitle(QStringLiteral("Toevoegen Financieel Dagboek"));
    // The position in this list is stored as dsoort, and CBdsoortChange switches on the same
    // numbers.
    CBdsoort = combo(this, "CBdsoort",
                     {QStringLiteral("Financieel Dagboek (met CODA verwerking)"),
                      QStringLiteral("Fiancieel Dagboek (zonder CODA verwerking)"),
                      QStringLiteral("KASboek gekoppeld aan Kasstaten"),
                      QStringLiteral("Financieel Dagboek voor CARO verwerking")});
    m_form->addRow(QStringLiteral("Soort Dagboek : "), CBdsoort);
    m_form->addRow(QStringLiteral("Omschrijving : "), EDoms);
    EDbrs = accountEdit(this, "EDbrs");
    LBLbrsoms = named<QLabel>(this, "LBLbrsoms");
    LBLbrsoms->setText(QStringLiteral("(...)"));
    auto *account = new QHBoxLayout;
    account->addWidget(EDbrs);
    account->addWidget(LBLbrsoms, 1);
    m_form->addRow(QStringLiteral("Grootboekrekening : "), account);
    EDiban = textEdit(this, "EDiban");
    EDiban->setMaxLength(35);
    m_form->addRow(QStringLiteral("IBAN/BBAN (Coda) Nr : "), EDiban);
    EDbic = textEdit(this, "EDbic");
    EDbic->setMaxLength(11);
    m_form->addRow(QStringLiteral("BIC : "), EDbic);
    CBmu = combo(this, "CBmu", {});
    m_form->addRow(QStringLiteral("Munt : "), CBmu);
    LBLscanningofcodaext = named<QLabel>(this, "LBLscanningofcodaext");
    LBLscanningofcodaext->setText(QStringLiteral("Scandagboek : "));
    m_form->addRow(LBLscanningofcodaext, EDscandagb);
    CHBdefault->setText(QStringLiteral("Dagboek instellen als 'Default' Dagboek"));
    m_form->addRow(QString(), CHBlcent);
    m_form->addRow(QString(), CHBdefault);
    finishLayout(true);

    connect(CBdsoort, &QComboBox::currentIndexChanged, this, &TKSB9160dForm::CBdsoortChange);
    // editingFinished fires when a field is left or Enter is pressed, so these texts are checked
    // once per entry and not at every keystroke.
    for (QLineEdit *e : {static_cast<QLineEdit *>(EDbrs), static_cast<QLineEdit *>(EDiban),
                         static_cast<QLineEdit *>(EDbic), static_cast<QLineEdit *>(EDscandagb)})
        connect(e, &QLineEdit::editingFinished, this, &TKSB9160dForm::CheckFields);
    connect(CBmu, &QComboBox::activated, this, &TKSB9160dForm::CheckFields);
    // Enter in the account looks it up; entering the field asks for a new confirmation.
    ksb::ui::keepEnter(EDbrs);
    EDbrs->installEventFilter(this);

    CBaddpar->addItems(JournalParamTemplates(QStringLiteral("F")));
    FillCurrencies(CBmu);
    ReadCodes(QStringLiteral("F"), &SLbrs);
    CurrMode = QStringLiteral("I");
    EDbrs->clear();
    EDiban->clear();
    EDbic->clear();
    CHBlcent->setChecked(true);
    CBdsoort->setCurrentIndex(0);
    CheckFields();
}

void TKSB9160dForm::FillFields(const QString &pSoortDoc, const QString &pDagb)
{
    setWindowTitle(QStringLiteral("Wijzigen Financieel Dagboek"));
    // The row's values are copied out and the table closed before ZoekBrs runs. The account must
    // be filled in before that call, because ZoekBrs searches for the text in EDbrs.
    if (ReadRow(pSoortDoc, pDagb)) {
        FillShared();
        // The lookup below reads tables of its own: take the row's fields first.
        const auto &t = m_dm->aTBL;
        const auto text = [&t](const char *f) { return t.FieldByName(QLatin1String(f)).AsString(); };
        const QString munt = text("munt").trimmed();
        const int dsoort = t.FieldByName(QStringLiteral("dsoort")).AsInteger();
        EDbrs->setText(text("brs").trimmed());
        EDiban->setText(text("iban").trimmed());
        EDbic->setText(text("bic").trimmed());
        m_dm->aTBL.Close();
        ZoekBrs();
        CBmu->setCurrentIndex(CBmu->findText(munt, Qt::MatchExactly));
        CBdsoort->setCurrentIndex(dsoort);
        // setCurrentIndex emits nothing when the index stays the same. A stored dsoort of 0 meets
        // a combo already at 0, so the caption is refreshed by a direct call.
        CBdsoortChange();
    }
    m_dm->aTBL.Close();
    // A disabled field receives no focus, so the confirmation just given by ZoekBrs is not
    // withdrawn again by the FocusIn branch of eventFilter.
    EDbrs->setEnabled(false);
    CBmu->setEnabled(false);
    EDoms->setFocus();
    CheckFields();
}

// The confirmation is dropped first, so a cancelled lookup, or no lookup installed, leaves the
// account unconfirmed with the typed text still in place. A found account replaces the text by the
// ledger's own number and shows its description.
void TKSB9160dForm::ZoekBrs()
{
    BrsOk = false;
    const auto &lookup = ksb::session::accountLookup();
    std::optional<ksb::session::PickedAccount> picked;
    if (lookup.installed())
        picked = lookup.ZoekRekening(this, EDbrs->text(), 0);
    if (picked) {
        EDbrs->setText(picked->brs);
        LBLbrsoms->setText(picked->oms.trimmed());
        BrsOk = true;
    }
    CheckFields();
}

// Only the caption of EDscandagb changes with the kind: index 0 uses the field for the CODA
// extension, 1 and 2 for the scanning folder. Other indexes keep the caption last set.
void TKSB9160dForm::CBdsoortChange()
{
    switch (CBdsoort->currentIndex()) {
    case 0:
        LBLscanningofcodaext->setText(QStringLiteral("CODA extensie : "));
        break;
    case 1:
    case 2:
        LBLscanningofcodaext->setText(QStringLiteral("Map Scanning : "));
        break;
    default:
        break;
    }
}

void TKSB9160dForm::ExtraChecks(QStringList &errors) const
{
    // Comparing with the accounts in SLbrs matters only when adding; FillFields locks the account
    // of a stored journal.
    if (CurrMode == QLatin1String("I") && SLbrs.contains(EDbrs->text()))
        errors << QStringLiteral("FOUT : Grootboekrekening wordt reeds in een ander Dagboek gebruikt !!");
    if (!BrsOk)
        errors << QStringLiteral("FOUT : Grootboekrekening niet gevonden in Grootboek !!");
}

JournalValues TKSB9160dForm::Values() const
{
    JournalValues v = JournalDialog::Values();
    v.munt = CBmu->currentIndex() >= 0 ? CBmu->currentText() : QString();
    v.brs = EDbrs->text();
    v.iban = EDiban->text();
    v.bic = EDbic->text();
    // This dialog has no choice for dtype, so it is stored as 0; the kind travels in dsoort.
    v.dtype = 0;
    v.dsoort = CBdsoort->currentIndex();
    return v;
}

// Watches the account field alone and leaves other objects to the base class. Enter runs the
// lookup and moves the focus on only when it confirmed the account.
bool TKSB9160dForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDbrs) {
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Coming back from the ledger window is no new entry into the field.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                BrsOk = false;
                CheckFields();
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // ZoekBrs clears BrsOk before it searches, so after a failed lookup the test below
                // is false and the focus stays in the field.
                ksb::session::runReportingFailure([this] { ZoekBrs(); }, this);
                if (BrsOk)
                    focusNextChild();
                // The key is consumed here; otherwise Enter would also reach the field's normal
                // handling and whatever the dialog does with it.
                return true;
            }
        }
    }
    return JournalDialog::eventFilter(watched, event);
}
