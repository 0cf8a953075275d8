/*
 * Turns a parameter table into input rows and writes the answers back into that same table.
 * BuildLayout must run before the dialog is shown; it makes one panel per record and tags each
 * input with its record number. BTNokClick uses that tag to find the record again and then closes
 * with 1. Cancel and Escape close with 2 and leave the table's values as they were.
 */
#include "DOS9111.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "MemTable.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace ksb::dossiersettings;

namespace {

// Heights and width in design units, before the user's scale is applied. kRowHeight is a parameter
// row without help text, and kHelpLine is added per line of help.
constexpr int kRowHeight = 40;
constexpr int kHelpLine = 17;
constexpr int kDialogWidth = 640;

} // namespace

TDOS9111Form::TDOS9111Form(QWidget *owner)
    : TScaledDialog(owner, "DOS9111Form", QStringLiteral("Ingave Optionele Parameters"), kDialogWidth, 80)
{
    auto *v = new QVBoxLayout(PANELscale);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    LYh = named(new QWidget(PANELscale), "LYh");
    m_rows = new QVBoxLayout(LYh);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The stretch stays behind the rows, which are inserted at index 0, and takes up spare height
    // so that the rows keep together at the top.
    m_rows->addStretch(1);
    v->addWidget(LYh, 1);
    auto *bottom = named(new QWidget(PANELscale), "PANELbtn");
    bottom->setFixedHeight(kRowHeight);
    auto *b = new QHBoxLayout(bottom);
    b->setContentsMargins(8, 4, 8, 4);
    b->addStretch(1);
    BTNcancel = textButton(bottom, "BTNcancel", QStringLiteral("Annuleren"), [this] { done(2); });
    BTNok = textButton(bottom, "BTNok", QStringLiteral("Ok"), [this] { BTNokClick(); });
    b->addWidget(BTNcancel);
    b->addWidget(BTNok);
    v->addWidget(bottom);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Call it once per dialog: it adds panels and inputs without removing earlier ones. A null or
// closed table gives no rows, and the height then comes to 40 + 40 = 80, the same as the
// constructor's.
void TDOS9111Form::BuildLayout(const QString &pTitel, ksb::memtable::TFDMemTable *pCDS)
{
    setWindowTitle(pTitel + QStringLiteral(" : Ingave Optionele Parameters"));
    CurrCDS = pCDS;
    const int percent = ClientVar::UserSchaal;
    double total = 40;
    const int rows = pCDS && pCDS->Active() ? pCDS->RecordCount() : 0;
    QWidget *first = nullptr;
    // Built from the last row back, each new panel above the ones before, so the first
    // parameter ends up on top.
    for (int nr = rows; nr >= 1; --nr) {
        // The record number doubles as the input's tag, so the table must not be re-sorted or
        // refilled before BTNokClick has run.
        pCDS->SetRecNo(nr);
        auto *panel = new QWidget(LYh);
        panel->setObjectName(QStringLiteral("PANELparam%1").arg(nr));
        panel->setProperty("tag", nr);
        auto *label = new QLabel(pCDS->FieldByName(QStringLiteral("titel")).AsString() + QStringLiteral(" :"), panel);
        ksb::ui::setDesignGeometry(label, QRect(10, 10, 135, 21), percent);
        const int kind = pCDS->FieldByName(QStringLiteral("soortwaarde")).AsInteger();
        QWidget *input;
        // Kind 0 is text, 1 a whole number and 2 a signed number with two decimals; any other
        // value gets a calendar, preset to the current moment. BTNokClick relies on the same
        // division.
        if (kind >= 0 && kind <= 2) {
            auto *edit = new TTMSFNCEdit(panel);
            edit->SetEditType(kind == 0 ? etString : kind == 1 ? etNumeric : etSignedFloat);
            if (kind == 2)
                edit->SetPrecision(2);
            ksb::ui::setDesignGeometry(edit, QRect(150, 10, kind == 0 ? 460 : 100, 21), percent);
            input = edit;
        } else {
            auto *calendar = new TQVCalendar(panel);
            calendar->SetDate(ksb::rtl::toDateTime(QDateTime::currentDateTime()));
            ksb::ui::setDesignGeometry(calendar, QRect(150, 10, 100, 21), percent);
            input = calendar;
        }
        input->setObjectName(QStringLiteral("ED%1").arg(nr));
        input->setProperty("tag", nr);
        input->setProperty("soortwaarde", kind);
        // Counting down while prepending leaves the list in parameter order: with three records it
        // grows as 3, then 2 3, then 1 2 3.
        m_inputs.prepend(input);
        if (nr == 1)
            first = input;
        int height = kRowHeight;
        const QString comm = pCDS->FieldByName(QStringLiteral("comm")).AsString();
        if (!comm.trimmed().isEmpty()) {
            // The pair "\r\n" stands first in the pattern so that it counts as one break and not
            // as two with an empty line between.
            const QStringList lines = comm.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            QString text;
            for (const QString &line : lines)
                text += line + QLatin1Char('\r');
            // Each line was given a break at its end, and the last one is cut off here. The text
            // "a\r\nb" becomes "a\nb"; its two lines make the label 17 * 3 = 51 high and the row
            // 40 + 51 = 91.
            auto *help = new QLabel(text.replace(QLatin1Char('\r'), QLatin1Char('\n')).chopped(1), panel);
            help->setObjectName(QStringLiteral("LBLcomm%1").arg(nr));
            help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            // Every line, and once more after the last, makes label and panel 17 higher.
            const int helpHeight = kHelpLine * int(lines.size() + 1);
            ksb::ui::setDesignGeometry(help, QRect(150, 35, 460, helpHeight), percent);
            height += helpHeight;
        }
        panel->setFixedHeight(ksb::ui::scaled(height, percent));
        panel->setProperty("designHeight", height);
        m_rows->insertWidget(0, panel);
        total += height;
    }
    // With two parameters, one of them with a single line of help, the sum is 40 + 40 + (40 + 34)
    // = 154, and the final 40 makes it 194. The result is scaled only for the resize.
    DesignHeight = int(std::lround(total)) + 40;
    resize(width(), ksb::ui::scaled(DesignHeight, percent));
    // Waits until all rows exist, since the first parameter's input is the last one made.
    if (first)
        first->setFocus();
}

void TDOS9111Form::BTNokClick()
{
    if (CurrCDS && CurrCDS->Active()) {
        for (QWidget *input : m_inputs) {
            CurrCDS->SetRecNo(input->property("tag").toInt());
            CurrCDS->Edit();
            // All four value columns are blanked first, so that a value already in the record
            // cannot be sent along with the new one; after this exactly one column receives the
            // input.
            CurrCDS->FieldByName(QStringLiteral("waardestring")).SetAsString(QString());
            CurrCDS->FieldByName(QStringLiteral("waardeinteger")).SetAsInteger(0);
            CurrCDS->FieldByName(QStringLiteral("waardefloat")).SetAsFloat(0);
            CurrCDS->FieldByName(QStringLiteral("waardedate")).SetAsFloat(0);
            if (auto *calendar = qobject_cast<TQVCalendar *>(input)) {
                CurrCDS->FieldByName(QStringLiteral("waardedate")).SetAsFloat(calendar->Date());
            } else if (auto *edit = qobject_cast<TTMSFNCEdit *>(input)) {
                switch (input->property("soortwaarde").toInt()) {
                case 0: CurrCDS->FieldByName(QStringLiteral("waardestring")).SetAsString(edit->text()); break;
                case 1:
                    // Rounds to the nearest whole number, halves away from zero: 2.5 is stored as
                    // 3.
                    CurrCDS->FieldByName(QStringLiteral("waardeinteger")).SetAsInteger(int(std::lround(edit->FloatValue())));
                    break;
                case 2: CurrCDS->FieldByName(QStringLiteral("waardefloat")).SetAsFloat(edit->FloatValue()); break;
                default: break;
                }
            }
            CurrCDS->Post();
        }
    }
    done(1);
}

void TDOS9111Form::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

void TDOS9111Form::keyReleaseEvent(QKeyEvent *event)
{
    // Escape is the only key handled here. Closing with 1 must go through BTNokClick, because
    // otherwise the caller would go on with a table that lacks the entered values.
    if (event->key() == Qt::Key_Escape)
        done(2);
    else
        TScaledDialog::keyReleaseEvent(event);
}
