/*
 * Lets the user enter or edit one listing line in a modal form and hands the values back through
 * its widgets and the getters Bedrag, CorrectieKw and CorrectieJaar. Opstart fills the fields from
 * a dataset row or empties them, and has to run again before the dialog is reused for another
 * line. Valideer alone decides whether Ok is available, so edits, the customer lookup and the Ok
 * button all go through it. The dialog closes with 1 for Ok and 2 for cancel, and writes nothing
 * back to the dataset itself.
 */
#include "KSB3311.h"
#include "DialogParts.h"
#include "ICPeriods.h"
#include "WindowKeys.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "NamedControls.h"
#include "Pickers.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::ui::typedAmount;

TKSB3311Form::TKSB3311Form(QWidget *parent) : QDialog(parent)
{
    // Registers the compiled-in icon resources. It must come before the ":/declarations" path is
    // used below, or the pixmap can stay empty.
    Q_INIT_RESOURCE(declarations);
    setObjectName(QStringLiteral("KSB3311Form"));
    setWindowTitle(QStringLiteral("IC-Listing"));
    EDklnr = new QLineEdit;
    EDklnr->setObjectName(QStringLiteral("EDklnr"));
    LBLklant = new QLabel;
    LBLklant->setObjectName(QStringLiteral("LBLklant"));
    EDbtwnr = new QLineEdit;
    EDbtwnr->setObjectName(QStringLiteral("EDbtwnr"));
    EDbtwnr->setMaxLength(20);
    BMPbtwnr = new QLabel;
    BMPbtwnr->setObjectName(QStringLiteral("BMPbtwnr"));
    BMPbtwnr->setPixmap(QIcon(QStringLiteral(":/declarations/icons/Error_red.svg")).pixmap(18, 18));
    BMPbtwnr->setToolTip(QStringLiteral("Ongeldig BTW-nummer"));
    CBiccode = new QComboBox;
    CBiccode->setObjectName(QStringLiteral("CBiccode"));
    CBiccode->addItems({QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("T")});
    EDbedrag = new QLineEdit(QStringLiteral("0"));
    EDbedrag->setObjectName(QStringLiteral("EDbedrag"));
    auto *amount = new QDoubleValidator(EDbedrag);
    // The C locale makes the dot the decimal separator, which matches the text QString::number
    // produces in Opstart. A DefaultDec of 0 or less falls back to 2 decimals, in both places.
    amount->setLocale(QLocale::c());
    amount->setDecimals(DefaultDec > 0 ? DefaultDec : 2);
    amount->setNotation(QDoubleValidator::StandardNotation);
    EDbedrag->setValidator(amount);
    EDbedrag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBLmunt = new QLabel(DefaultMuntSymbool.isEmpty() ? QStringLiteral("EUR") : DefaultMuntSymbool);
    LBLmunt->setObjectName(QStringLiteral("LBLmunt"));
    CHcorrectie = new QCheckBox(QStringLiteral("Correctie vorige periode?"));
    CHcorrectie->setObjectName(QStringLiteral("CHcorrectie"));
    CBmaand = new QComboBox;
    CBmaand->setObjectName(QStringLiteral("CBmaand"));
    CBmaand->addItems(ksb::declarations::CorrectionPeriodNames());
    EDjaar = new QLineEdit;
    EDjaar->setObjectName(QStringLiteral("EDjaar"));
    EDjaar->setMaxLength(4);
    EDjaar->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), EDjaar));
    EDjaar->setMaximumWidth(60);
    BTNok = new QPushButton(QStringLiteral("Ok"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"));
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    // Validates once more at the click, so the dialog closes with 1 only when the fields are valid
    // at that moment.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (Valideer())
            done(1);
    });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });
    // The toggled signal fires only when the state changes, so Opstart also sets both fields'
    // enabled state itself.
    connect(CHcorrectie, &QCheckBox::toggled, this, [this](bool on) {
        CBmaand->setEnabled(on);
        EDjaar->setEnabled(on);
    });
    // The textChanged signal also fires for setText, so Valideer runs several times while Opstart
    // is still filling the fields. The call at the end of Opstart gives the final state.
    for (QLineEdit *e : {EDklnr, EDbtwnr, EDbedrag})
        connect(e, &QLineEdit::textChanged, this, [this] { Valideer(); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Klant :"), EDklnr);
    form->addRow(QString(), LBLklant);
    auto *btw = new QHBoxLayout;
    btw->addWidget(EDbtwnr);
    btw->addWidget(BMPbtwnr);
    form->addRow(QStringLiteral("BTW-Nr :"), btw);
    form->addRow(QStringLiteral("Code :"), CBiccode);
    auto *bedrag = new QHBoxLayout;
    bedrag->addWidget(EDbedrag);
    bedrag->addWidget(LBLmunt);
    form->addRow(QStringLiteral("Bedrag :"), bedrag);
    form->addRow(CHcorrectie);
    auto *periode = new QHBoxLayout;
    periode->addWidget(CBmaand);
    periode->addWidget(EDjaar);
    form->addRow(QStringLiteral("Periode :"), periode);
    auto *buttons = ksb::declarations::DialogButtonRow(nullptr, BTNok, BTNannuleren);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(buttons);
    // Return looks the number up, then moves on as Enter does elsewhere.
    OnReturnIn(EDklnr, [this] {
        ksb::session::runReportingFailure([this] { ZoekKlant(); }, this);
        focusNextChild();
    });
    ksb::ui::installEnterAsTab(this);
    // UserSchaal is a percentage; 0 or less counts as 100.
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    setFixedSize(ksb::ui::scaled(400, scale), ksb::ui::scaled(260, scale));
    // Starts from the empty state, so Ok is disabled until a number and an amount are entered. All
    // widgets must exist by now, because Opstart and Valideer use them.
    Opstart(nullptr, 0);
}

// Resets the correction fields first, then loads the row, so nothing from an earlier line remains.
// An open dataset without rows is treated like a null pointer.
void TKSB3311Form::Opstart(const ksb::memtable::TFDMemTable *pData, int pPeriode)
{
    Periode = pPeriode;
    CHcorrectie->setChecked(false);
    CBmaand->setCurrentIndex(0);
    // The year is filled in even without a correction, so it is already there as a default when
    // the user ticks the box.
    EDjaar->setText(QString::number(pPeriode));
    if (!pData || pData->IsEmpty()) {
        EDklnr->clear();
        LBLklant->clear();
        EDbtwnr->clear();
        CBiccode->setCurrentIndex(0);
        EDbedrag->setText(QStringLiteral("0"));
    } else {
        const auto field = [pData](const char *name) { return pData->FieldByName(QLatin1String(name)); };
        EDklnr->setText(field("klnr").AsString().trimmed());
        LBLklant->setText(field("NAAM1").AsString().trimmed());
        EDbtwnr->setText(field("btwnr").AsString().trimmed());
        // An unknown code gives index -1, which leaves the combo box without a selection instead
        // of silently showing "S".
        CBiccode->setCurrentIndex(CBiccode->findText(field("iccode").AsString().trimmed()));
        // Fixed notation without thousands separators, so the validator accepts the text: with 2
        // decimals 1234.5 becomes "1234.50".
        EDbedrag->setText(QString::number(field("bedrag").AsFloat(), 'f', DefaultDec > 0 ? DefaultDec : 2));
        // The year marks a correction: 0 means an ordinary line, and the period code is then not
        // read.
        const int jaar = field("jaar").AsInteger();
        if (jaar != 0) {
            CHcorrectie->setChecked(true);
            const int index = ksb::declarations::CorrectionIndex(field("kw").AsInteger());
            // A period code that is not in the list keeps the first entry chosen above.
            if (index >= 0)
                CBmaand->setCurrentIndex(index);
            EDjaar->setText(QString::number(jaar));
        }
    }
    CBmaand->setEnabled(CHcorrectie->isChecked());
    EDjaar->setEnabled(CHcorrectie->isChecked());
    Valideer();
}

double TKSB3311Form::Bedrag() const
{
    return typedAmount(EDbedrag);
}

// Returns 0 when the box is not ticked, even though the combo box keeps its selection. The index
// is translated by CorrectionKw, the counterpart of the CorrectionIndex used when loading.
int TKSB3311Form::CorrectieKw() const
{
    return CHcorrectie->isChecked() ? ksb::declarations::CorrectionKw(CBmaand->currentIndex()) : 0;
}

int TKSB3311Form::CorrectieJaar() const
{
    return CHcorrectie->isChecked() ? EDjaar->text().trimmed().toInt() : 0;
}

// Sets the icon from the number alone, but Ok from number and amount together. A good number with
// amount 0 therefore hides the icon and still keeps Ok disabled, while a negative amount such as
// -50 passes.
bool TKSB3311Form::Valideer()
{
    const QString btwnr = EDbtwnr->text();
    bool numberOk = !btwnr.trimmed().isEmpty() && !btwnr.trimmed().startsWith(QLatin1String("BE"));
    if (numberOk) {
        try {
            numberOk = CheckVatNumberFormat(QStringLiteral("N"), btwnr, false);
        } catch (const std::exception &) {
            // An exception from the format check counts as an invalid number, so it can't escape
            // into the signal handlers that call this method.
            numberOk = false;
        }
    }
    BMPbtwnr->setVisible(!numberOk);
    const bool ok = numberOk && Bedrag() != 0;
    BTNok->setEnabled(ok);
    return ok;
}

// Copies number, VAT number and name from the chosen customer into the fields. When nothing is
// found, the typed customer number and VAT number stay as they are and only the label changes.
void TKSB3311Form::ZoekKlant()
{
    const QString text = EDklnr->text().trimmed();
    if (text.isEmpty()) {
        LBLklant->setText(QStringLiteral("Zonder klant"));
        Valideer();
        return;
    }
    auto &pickers = ksb::session::relationPickers();
    // Without an installed picker the pointer is null and the lookup ends as "not found".
    std::unique_ptr<ksb::session::RelationPicker> picker = pickers.installed() ? pickers.Create(this) : nullptr;
    bool found = false;
    if (picker) {
        const QString kl = QStringLiteral("K");
        // Two searches are tried, differing only in their third argument; the picker window opens
        // only when neither returns 1.
        if (picker->ZoekAdres(kl, EDklnr->text(), 2, 1) != 1 && picker->ZoekAdres(kl, EDklnr->text(), 0, 1) != 1)
            picker->ShowModal();
        const int picked = picker->ZoekAdres2(kl, EDklnr->text(), 0, 0);
        raise();
        activateWindow();
        // The address is a raw pointer obtained from the picker, so it is read here while the
        // picker still exists.
        TADR *adr = picked == 1 ? picker->GetCurrAdr() : nullptr;
        if (adr && !adr->KLNR.isEmpty()) {
            EDklnr->setText(adr->KLNR);
            EDbtwnr->setText(adr->BtwNr);
            LBLklant->setText(adr->Naam1 + QStringLiteral(", ") + adr->GEM);
            found = true;
        }
    }
    if (!found)
        LBLklant->setText(QStringLiteral("Zonder klant"));
    Valideer();
}

// Passes Valideer as the condition for the Ok key, so the keyboard follows the same rule as the
// button. Keys the helper does not handle go to QDialog.
void TKSB3311Form::keyPressEvent(QKeyEvent *event)
{
    if (!OkOrCancelKey(this, event, [this] { return Valideer(); }))
        QDialog::keyPressEvent(event);
}
