/*
 * Collects the choices for making a new fiche set and closes with 1 when the set may be made. The
 * caller then reads them through the getters of the dialog. The second dialog builds on the first
 * and puts a check of the year's unfinished documents in front: its OK button starts disabled, a
 * successful check enables it, and changing the year disables it again. CurrXTotal carries the
 * number of unfinished sales from the check to the question asked in Opmaken and to the
 * provisional mark.
 */
#include "KSB3610.h"
#include "DialogParts.h"
#include "DocumentCounters.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;

TKSB3611Form::TKSB3611Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KSB3611Form"));
    setWindowTitle(QStringLiteral("Fiches Opmaken (Manueel)"));
    EDjaar = ksb::declarations::CalendarYearField();
    // The year that has just ended is proposed: opened in 2025 the field shows 2024.
    EDjaar->setValue(QDate::currentDate().year() - 1);
    CB0025 = new QComboBox;
    CB0025->setObjectName(QStringLiteral("CB0025"));
    CB0025->addItems({QStringLiteral("Originele Verzending"), QStringLiteral("Gegroepeerde Verbeteringen")});
    ED0026 = new QLineEdit;
    ED0026->setObjectName(QStringLiteral("ED0026"));
    ED0026->setEnabled(false);
    CBfiche = new QComboBox;
    CBfiche->setObjectName(QStringLiteral("CBfiche"));
    CBfiche->addItem(QStringLiteral("Fiches 281.50"));
    BTNok = new QPushButton(QStringLiteral("Fiches Opmaken"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"));
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    for (QPushButton *b : {BTNok, BTNannuleren})
        ksb::ui::makePlainButton(b);
    // The reference to an earlier sending applies to index 1, the grouped corrections. The field
    // was disabled above because the combo's first entry is set before this connection exists.
    connect(CB0025, &QComboBox::currentIndexChanged, this, [this](int i) { ED0026->setEnabled(i == 1); });
    // Opmaken is virtual and called at the click, so in the derived dialog this same button runs
    // the override with its extra question.
    connect(BTNok, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Opmaken(); }, this); });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });

    m_body = new QWidget;
    auto *form = new QFormLayout(m_body);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Kalenderjaar :"), EDjaar);
    form->addRow(QStringLiteral("Soort opmaak : "), CB0025);
    form->addRow(QStringLiteral("Oorspronkelijke Verzending : "), ED0026);
    form->addRow(QStringLiteral("Soort Fiche : "), CBfiche);
    auto *buttons = ksb::declarations::DialogButtonRow(nullptr, BTNok, BTNannuleren);
    // The order is fields, stretch, buttons. The derived constructor inserts at positions 1 and 2
    // and relies on this, as well as on the layout being a QVBoxLayout.
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_body);
    outer->addStretch();
    outer->addLayout(buttons);
    ksb::ui::installEnterAsTab(this);
}

// The code follows the position in the combo, not its text, so a new entry needs a case here. No
// selection (-1) gives an empty string.
QString TKSB3611Form::Fiche() const
{
    return CBfiche->currentIndex() == 0 ? QStringLiteral("28150") : QString();
}

int TKSB3611Form::Jaar() const
{
    return EDjaar->value();
}

int TKSB3611Form::Soort0025() const
{
    return CB0025->currentIndex();
}

// This dialog accepts free text in the field, so "12a" or an empty field gives 0, while " 12 "
// gives 12.
int TKSB3611Form::Ref0026() const
{
    bool ok = false;
    const int n = ED0026->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void TKSB3611Form::Opmaken()
{
    done(1);
}

void TKSB3611Form::keyPressEvent(QKeyEvent *event)
{
    if (!OkOrCancelKey(this, event, [this] { return BTNok->isEnabled(); }))
        QDialog::keyPressEvent(event);
}

// The base constructor has already built the fields and buttons; the name and title it set are
// replaced here.
TKSB3610Form::TKSB3610Form(TDMForm *dm, QWidget *parent) : TKSB3611Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3610Form"));
    setWindowTitle(QStringLiteral("Fiches Opmaken"));
    // Here the reference of the first sending is a number.
    ED0026->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), ED0026));
    Tellers = new TDocumentCounters;
    Tellers->setTitle(QStringLiteral("Resultaat controle "));
    // The counters bring their own caption in the first form row. It is replaced if the layout is
    // a form and that row has a label; otherwise the casts give null and the caption stays.
    if (auto *form = qobject_cast<QFormLayout *>(Tellers->layout()))
        if (auto *label = qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget()))
            label->setText(QStringLiteral("Onafgewerkte documenten :"));
    BTNcontrole = new QPushButton(QStringLiteral("Voorafgaande Controle"));
    BTNcontrole->setObjectName(QStringLiteral("BTNcontrole"));
    ksb::ui::makePlainButton(BTNcontrole);
    // The counters and the check button go between the fields and the stretch, giving fields,
    // counters, check, stretch, buttons.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->insertWidget(1, Tellers);
    outer->insertWidget(2, BTNcontrole, 0, Qt::AlignLeft);
    connect(BTNcontrole, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Controle(); }, this); });
    // The counts belong to the year they were made for.
    connect(EDjaar, &QSpinBox::valueChanged, this, [this] { wisTellers(); });
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(460, scale), ksb::ui::scaled(400, scale));
    wisTellers();
}

// Count, display and OK button are reset together, so a result for one year can never be used to
// make fiches for another. Until the next check Voorlopig answers "N".
void TKSB3610Form::wisTellers()
{
    CurrXTotal = 0;
    Tellers->Wis();
    BTNok->setEnabled(false);
}

void TKSB3610Form::Controle()
{
    const TDocumentCheckWait waiting;
    // Cleared before the call, so a check that throws does not leave the count of an earlier run
    // behind.
    CurrXTotal = 0;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto r = proxy->B_FICHE_Check(EDjaar->value());
        if (!r || !r->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens controle."), r.get(), this);
            CurrXTotal = r ? r->xErr + r->xCrErr : 0;
            return;
        }
        const std::pair<TDocumentCounters::Kind, int> counts[] = {{TDocumentCounters::Aankoop, r->xAANKerr},
                                                                  {TDocumentCounters::Verkoop, r->xVERKerr},
                                                                  {TDocumentCounters::Financieel, r->xFINerr},
                                                                  {TDocumentCounters::Divers, r->xDIVerr}};
        // With 2 purchase, 3 sales, 0 financial and 1 miscellaneous documents the sum is 6.
        // CurrXTotal then becomes 3, and ToonTotaal gets 3 and the remaining 3. A kind with count
        // 0 gets an empty icon name; sales use the warning icon because they do not block but make
        // the set provisional.
        int sum = 0;
        for (const auto &[kind, n] : counts) {
            sum += n;
            Tellers->SetCount(kind, n);
            const QString icon = kind == TDocumentCounters::Verkoop ? QStringLiteral("warning_red.svg")
                                                                    : QStringLiteral("Error_red.svg");
            Tellers->SetIcon(kind, n != 0 ? icon : QString());
        }
        // Only unfinished sales make the fiches provisional.
        CurrXTotal = r->xVERKerr;
        Tellers->ToonTotaal(CurrXTotal, sum - CurrXTotal);
        // Reached once all counts are shown; an exception on the way lands in the handler below,
        // which keeps the button off.
        BTNok->setEnabled(true);
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
        BTNok->setEnabled(false);
    }
}

// The method is public and can be reached without a click, so the button's state is tested again.
// The dialog closes with 1 when MakeWithErrorsLeft agrees; with 3 unfinished sales Voorlopig then
// returns "J".
void TKSB3610Form::Opmaken()
{
    if (!BTNok->isEnabled())
        return;
    if (MakeWithErrorsLeft(CurrXTotal, QStringLiteral("Wilt u voorlopige fiches opmaken?"), this))
        done(1);
}
