/*
 * Implements input controls and tree items on top of Qt's widgets: lists that jump to an entry as
 * the user types, an edit field for amounts, and tree rows that carry their own data. The combo
 * box and the list box use the same search, which gathers quick keystrokes into a prefix. The
 * amount field filters single keys loosely and judges the whole text when editing ends; a text it
 * cannot read gives way to the last kept one. SetFloatValue() renews that kept text together with
 * the shown one, and typing, quick paste and the calculator all store their amounts through it.
 */
#include "QV5Controls.h"

#include "ClientVar.h"
#include "Convert.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QVCalculator.h"

#include <cmath>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {

// Only ASCII letters and digits feed the search. A space, an accented letter or the control
// character of Backspace stays out, and the key keeps its normal effect.
bool isSearchChar(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The layout under the widget's parent that holds the widget itself.
QLayout *layoutHolding(QLayout *layout, const QWidget *w)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(w) >= 0)
        return layout;
    // An item that holds a widget or a spacer has a null layout(), which the test at the top turns
    // into "not found".
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *found = layoutHolding(layout->itemAt(i)->layout(), w))
            return found;
    return nullptr;
}

// The label placed just before the widget in its layout: its row's label in a form, the
// cell to its left in a grid, the widget before it in a row or column.
const QLabel *labelBefore(const QWidget *w)
{
    QLayout *layout = w->parentWidget() ? layoutHolding(w->parentWidget()->layout(), w) : nullptr;
    if (!layout)
        return nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout))
        return qobject_cast<const QLabel *>(form->labelForField(const_cast<QWidget *>(w)));
    const int i = layout->indexOf(w);
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        // Column 0 has no cell to its left, and an empty cell gives a null item; both mean no
        // label.
        QLayoutItem *left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
        return left ? qobject_cast<const QLabel *>(left->widget()) : nullptr;
    }
    // Spacers and nested layouts have no widget and are stepped over. The nearest widget decides:
    // if it is not a label, the search ends there and does not reach back to a label that may
    // belong to another field.
    for (int j = i - 1; j >= 0; --j)
        if (QWidget *before = layout->itemAt(j)->widget())
            return qobject_cast<const QLabel *>(before);
    // The first of a row of its own (the field and its currency): the row's label.
    const QWidget *row = w->parentWidget();
    // Climbs only when the layout is the row widget's own and not one nested in it, since being
    // first in a nested layout does not mean being first in the row.
    return row && row->layout() == layout && row->parentWidget() ? labelBefore(row) : nullptr;
}

} // namespace

int TTypeAhead::Search(QChar c, int count, const std::function<QString(int)> &textAt)
{
    if (!isSearchChar(c))
        return -1;
    const QDateTime now = QDateTime::currentDateTime();
    // Keys less than 500 ms apart join up: "j" and, 200 ms later, "a" look for "ja", while an "a"
    // after 700 ms starts over as "a". The time is renewed for each searched character, so the
    // pause counts from the previous one, and a character that found nothing still stays in the
    // prefix.
    if (!LastTimeKeydown.isValid() || LastTimeKeydown.msecsTo(now) >= 500)
        Keys = c;
    else
        Keys += c;
    LastTimeKeydown = now;
    for (int i = 0; i < count; ++i) {
        // The first match in list order wins. A text shorter than Keys comes out of left() whole
        // and so cannot match.
        if (textAt(i).left(Keys.size()).compare(Keys, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TCombobox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1)
        showPopup();
    // With the list open, Enter goes on to QComboBox instead.
    if (isEnter(event->key()) && !view()->isVisible()) {
        event->ignore(); // the window's key handling still gets it
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        // On -1 the key falls through to QComboBox, so arrows and other keys keep working.
        const int i = TypeAhead.Search(text.at(0), count(), [this](int n) { return itemText(n); });
        if (i >= 0) {
            setCurrentIndex(i);
            event->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    // An ignored key event goes on to the parent widget. Enter thus never reaches QListWidget,
    // which could take it as activating the row.
    if (isEnter(event->key())) {
        event->ignore();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        const int i
            = TypeAhead.Search(text.at(0), count(), [this](int n) { return item(n)->text(); });
        if (i >= 0) {
            setCurrentRow(i);
            event->accept();
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

TTMSFNCEdit::TTMSFNCEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // editingFinished comes on Enter and again when the focus leaves; the second time ReadText()
    // finds the text equal to FKeptText and does nothing.
    connect(this, &QLineEdit::editingFinished, this, [this] { ReadText(); });
}

bool TTMSFNCEdit::IsNumericKind() const
{
    return FEditType == etNumeric || FEditType == etSignedNumeric || FEditType == etFloat
        || FEditType == etSignedFloat;
}

std::optional<double> TTMSFNCEdit::Read(const QString &text) const
{
    const std::optional<double> v = ReadAmount(text);
    const bool isSigned = FEditType == etSignedNumeric || FEditType == etSignedFloat;
    if (v && *v < 0 && !isSigned)
        return std::nullopt; // a pasted negative amount where the field takes none
    return v;
}

// Can be called in the middle of typing: while the shown text is no valid amount, the last kept
// text gives the value, and 0 if that cannot be read either.
double TTMSFNCEdit::FloatValue() const
{
    if (const std::optional<double> v = Read(text()))
        return *v;
    return Read(FKeptText).value_or(0.0);
}

// Whole-number kinds ignore FPrecision. For the float kinds a precision of 2 builds the format
// "0.00", while 0 or less means no fixed number of decimals and goes through FloatToStr().
void TTMSFNCEdit::SetFloatValue(double value)
{
    const bool whole = FEditType == etNumeric || FEditType == etSignedNumeric;
    const int decimals = whole ? 0 : std::max(0, FPrecision);
    QString format = QStringLiteral("0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    setText(
        whole || decimals > 0 ? ksb::rtl::FormatFloat(format, value) : ksb::rtl::FloatToStr(value));
    // Makes the new text the reference, so ReadText() does not take a value set by code for typed
    // input.
    FKeptText = text();
}

// Names the field in the error message. The sources run from explicit to guessed: accessible name,
// a label with this field as its buddy, the label beside it in the layout, and at last the object
// name.
QString TTMSFNCEdit::FieldName() const
{
    if (!accessibleName().isEmpty())
        return accessibleName();
    const QLabel *label = nullptr;
    if (const QWidget *top = window()) {
        for (const QLabel *l : top->findChildren<QLabel *>())
            if (l->buddy() == this)
                label = l;
    }
    if (!label)
        label = labelBefore(this);
    QString name = label ? label->text() : QString();
    name.remove(QLatin1Char('&'));
    // A label "&Bedrag :" loses the "&", then the colon, then the space, and leaves "Bedrag".
    while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed().isEmpty() ? objectName() : name.trimmed();
}

void TTMSFNCEdit::focusInEvent(QFocusEvent *event)
{
    // Taken on entry, so a text that the window put in with setText() also counts as unchanged
    // until the user edits it.
    FKeptText = text();
    QLineEdit::focusInEvent(event);
}

void TTMSFNCEdit::ReadText()
{
    if (!IsNumericKind())
        return;
    const QString typed = text();
    if (typed == FKeptText)
        return; // nothing typed: the value keeps the form its window gave it
    if (const std::optional<double> v = Read(typed)) {
        // A blank text that Read() accepts stays blank and is not rewritten as a number.
        if (!typed.trimmed().isEmpty())
            SetFloatValue(*v);
        FKeptText = text();
        return;
    }
    // The value comes back before the message, so that the focus the message takes does
    // not read the refused text a second time.
    setText(FKeptText);
    MsgError(0, {},
        FieldName() + QStringLiteral(" : \"") + typed + QStringLiteral("\" is geen bedrag.\r")
            + QStringLiteral("Een bedrag heeft één decimaalteken (\",\" of \".\"); duizendtallen worden gescheiden "
                             "door spaties of punten, telkens per drie cijfers (1.740,00 of 1 740,00)."),
        window());
}

// Judges one character against the text as it will be once the selection is replaced. Separators
// are let through in any number, because only ReadText() sees the finished amount.
bool TTMSFNCEdit::Accepts(QChar c) const
{
    if (c.isDigit() && c.unicode() < 128)
        return true;
    const bool floating = FEditType == etFloat || FEditType == etSignedFloat;
    const bool isSigned = FEditType == etSignedNumeric || FEditType == etSignedFloat;
    const QString t = text();
    const QString rest = t.left(selectionStart() >= 0 ? selectionStart() : cursorPosition())
        + t.mid(
            selectionStart() >= 0 ? selectionStart() + selectedText().size() : cursorPosition());
    if (c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char(' '))
        return floating; // decimal or thousands sign: told apart when the field reads its text
    // A minus must come first and be the only one. With "-12" wholly selected, rest is empty and
    // the start is 0, so a new minus is accepted; with the cursor before an unselected "-12" it is
    // refused.
    if (c == QLatin1Char('-'))
        return isSigned && !rest.contains(QLatin1Char('-'))
            && (selectionStart() >= 0 ? selectionStart() : cursorPosition()) == 0;
    return false;
}

void TTMSFNCEdit::OpenCalculator()
{
    auto calc = std::make_unique<TCalculatorForm>(this);
    QPointer<TCalculatorForm> alive(calc.get());
    CalculatorForm = calc.get();
    calc->Start(FloatValue());
    const int result = ksb::ui::Presenter::instance().exec(calc.get());
    CalculatorForm = nullptr;
    if (!alive) {
        // The field's window closed while the calculator was up and took the field and
        // the calculator with it.
        (void)calc.release();
        return;
    }
    // 1 is QDialog::Accepted. After any other result the amount stays as it was.
    if (result == 1)
        SetFloatValue(calc->Result());
    selectAll();
}

// Replaces the whole amount, whatever the cursor or selection, and formats it at once through
// SetFloatValue().
void TTMSFNCEdit::QuickPaste()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.trimmed().isEmpty())
        return;
    if (const std::optional<double> v = Read(text)) // no number on the clipboard: the amount stays
        SetFloatValue(*v);
}

void TTMSFNCEdit::keyPressEvent(QKeyEvent *event)
{
    if (!IsNumericKind()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    // With Ctrl or Alt a key is a command (Ctrl+V pastes the clipboard's text as typed).
    const bool typed = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Must come before the Accepts() test, which refuses "=". When UserRekenen is off, the sign
    // falls through to that test and is dropped.
    if (typed && text == QLatin1String("=") && ClientVar::UserRekenen) {
        OpenCalculator();
        event->accept();
        return;
    }
    if (typed && (text == QLatin1String("v") || text == QLatin1String("V"))) {
        QuickPaste();
        event->accept();
        return;
    }
    // Backspace and Enter can carry a control character as text; it is not printable, so they pass
    // on to QLineEdit.
    const bool printable = typed && text.size() == 1 && text.at(0).isPrint();
    if (printable && !Accepts(text.at(0))) {
        event->accept(); // not a character of a number
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TDOSAdresGroep::TDOSAdresGroep(const QString &pKL, const QString &pOMS, const QColor &pColor,
    int pLevel, QTreeWidgetItem *pParent)
    : QTreeWidgetItem(pParent, QStringList { pOMS })
    , Level(pLevel)
    , KL(pKL)
    , Kleur(pColor)
{ }

// Same as the constructor above, but places the item at the top level of the tree instead of under
// another item.
TDOSAdresGroep::TDOSAdresGroep(
    const QString &pKL, const QString &pOMS, const QColor &pColor, int pLevel, QTreeWidget *pParent)
    : QTreeWidgetItem(pParent, QStringList { pOMS })
    , Level(pLevel)
    , KL(pKL)
    , Kleur(pColor)
{ }

TTVIPeriode::TTVIPeriode(const QString &pOMS, TDateTime pVan, TDateTime pTot, int pNr, int pBJ,
    bool pGeblokkeerd, QTreeWidgetItem *pParent)
    : QTreeWidgetItem(pParent)
    , Periode(std::make_unique<TPeriode>())
{
    Periode->Titel = pOMS;
    Periode->BeginDat = pVan;
    Periode->EindDat = pTot;
    Periode->Nr = pNr;
    Periode->BJ = pBJ;
    Periode->Geblokkeerd = pGeblokkeerd;
    // Only the shown text gets the suffix; Periode->Titel keeps the plain title. Changing
    // Geblokkeerd later does not by itself renew this text.
    setText(0, pGeblokkeerd ? pOMS + QStringLiteral(" (geblokkeerd)") : pOMS);
}

// Defined here, where TPeriode is a complete type, as the unique_ptr needs in order to delete it.
TTVIPeriode::~TTVIPeriode() = default;

QVariant TKSBDagboekTVI::data(int column, int role) const
{
    // Built on each request, so the shown text follows the counters without setText(): 2 and 3
    // give Oms followed by " (5)", and a sum of 0 gives Oms alone. text(0) returns the same
    // string, count included. Changing a counter sends no signal, so the view shows it at its next
    // repaint.
    if (column == 0 && role == Qt::DisplayRole) {
        const int open = Aantal0 + Aantal1;
        return open > 0 ? Oms + QStringLiteral(" (") + QString::number(open) + QLatin1Char(')')
                        : Oms;
    }
    return QTreeWidgetItem::data(column, role);
}
