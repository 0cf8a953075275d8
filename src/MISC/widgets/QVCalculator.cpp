/*
 * Builds the calculator window and keeps its running sum. Buttons and released keys lead to the
 * same few methods: digits build NewValue, and an operator first folds that operand into CalcValue
 * with the pending CalcMode and then becomes the pending one itself. So 2 + 3 * 4 gives 20,
 * because the addition is done when "*" arrives. Start has to be called before each use to drop
 * what an earlier calculation left.
 */
#include "QVCalculator.h"

#include "Format.h"
#include "WindowKit.h"

#include <cmath>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TCalculatorForm *CalculatorForm = nullptr;

TCalculatorForm::TCalculatorForm(QWidget *owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CalculatorForm"));
    // The display and the keys sit at fixed coordinates without a layout, so the size is fixed
    // too: the bottom row ends at 176 + 28 = 204 of 216.
    setFixedSize(212, 216);

    auto *display = new QFrame(this);
    display->setObjectName(QStringLiteral("RECTdisplay"));
    display->setGeometry(10, 15, 192, 50);
    display->setStyleSheet(QStringLiteral(
        "#RECTdisplay { border: 2px solid rgba(0, 151, 217, 136); border-radius: 3px; }"));
    LBLCurrent = new QLabel(QStringLiteral("0.00"), display);
    LBLCurrent->setObjectName(QStringLiteral("LBLCurrent"));
    LBLCurrent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont mono(QStringLiteral("Courier"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(15);
    LBLCurrent->setFont(mono);
    auto *displayLayout = new QVBoxLayout(display);
    displayLayout->setContentsMargins(20, 0, 20, 0);
    displayLayout->addWidget(LBLCurrent);

    struct Key {
        const char *caption;
        int left, top, width;
    };
    static const Key keys[] = {
        { "7", 16, 80, 28 },
        { "8", 48, 80, 28 },
        { "9", 80, 80, 28 },
        { "+", 128, 80, 28 },
        { "*", 164, 80, 28 },
        { "-", 128, 112, 28 },
        { "/", 164, 112, 28 },
        { "4", 16, 112, 28 },
        { "5", 48, 112, 28 },
        { "6", 80, 112, 28 },
        { "1", 16, 144, 28 },
        { "2", 48, 144, 28 },
        { "3", 80, 144, 28 },
        { "C", 128, 144, 28 },
        { "<", 164, 144, 28 },
        { "0", 16, 176, 28 },
        { ".", 52, 176, 28 },
        { "=", 88, 176, 97 },
    };
    for (const Key &k : keys) {
        const QString caption = QString::fromLatin1(k.caption);
        auto *b = new QToolButton(this);
        b->setText(caption);
        b->setObjectName(QStringLiteral("BTN") + caption);
        b->setFocusPolicy(Qt::NoFocus); // the keys go to the window
        b->setGeometry(k.left, k.top, k.width, 28);
        const QChar c = caption.at(0);
        if (c.isDigit()) {
            connect(b, &QToolButton::clicked, this, [this, c]() { AddDigit(c.digitValue()); });
        } else if (QStringLiteral("+-*/").contains(c)) {
            b->setCheckable(true);
            m_operators[QStringLiteral("+-*/").indexOf(c)] = b;
            connect(b, &QToolButton::clicked, this, [this, c]() { SetOperator(c); });
        } else if (c == QLatin1Char('C')) {
            connect(b, &QToolButton::clicked, this, [this]() { ClearEntry(); });
        } else if (c == QLatin1Char('<')) {
            connect(b, &QToolButton::clicked, this, [this]() { Backspace(); });
        } else if (c == QLatin1Char('.')) {
            connect(b, &QToolButton::clicked, this, [this]() { SetDecimal(); });
        } else {
            connect(b, &QToolButton::clicked, this, [this]() { SetOperator(QLatin1Char('=')); });
        }
    }
}

void TCalculatorForm::Start(double pValue)
{
    // ClearEntry shows 0, so the start value has to be shown after it.
    ClearEntry();
    CalcMode = 0;
    CalcValue = pValue;
    ShowValue(CalcValue);
}

void TCalculatorForm::ShowValue(double x)
{
    // The pattern asks for at least two and at most nine decimals; this shapes the label only, the
    // stored value keeps its precision.
    LBLCurrent->setText(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00#######"), x));
}

void TCalculatorForm::ClearEntry()
{
    NewValue = 0;
    IsFloat = false;
    FloatIndex = 0;
    HasOperand = false;
    ShowValue(0);
}

void TCalculatorForm::AddDigit(int d)
{
    if (CalcMode == 0 && d == 0)
        CalcValue = 0;
    if (IsFloat) {
        // FloatIndex is the decimal place of the next digit. For 12.34 the whole part is 12, then
        // 3 adds 3/10 and 4 adds 4/100.
        NewValue += d / std::pow(10.0, FloatIndex);
        ++FloatIndex;
    } else {
        NewValue = NewValue * 10 + d;
    }
    HasOperand = true;
    ShowValue(NewValue);
}

void TCalculatorForm::SetDecimal()
{
    IsFloat = true;
    FloatIndex = 1;
    // A lone "." already counts as an operand with the value 0.
    HasOperand = true;
}

void TCalculatorForm::Calculate()
{
    // Without a typed operand the value stays, so in 5 + * 3 the "+" is simply replaced by "*" and
    // the result is 15.
    if (HasOperand) {
        switch (CalcMode) {
        case 1:
            CalcValue += NewValue;
            break;
        case 2:
            CalcValue -= NewValue;
            break;
        case 3:
            CalcValue *= NewValue;
            break;
        case 4:
            if (NewValue != 0) // a division by zero is refused
                CalcValue /= NewValue;
            break;
        default:
            // With no operation pending, the typed number replaces the old value.
            CalcValue = NewValue;
            break;
        }
    }
    ClearEntry();
    CalcMode = 0;
    ShowValue(CalcValue);
}

void TCalculatorForm::SetOperator(QChar c)
{
    // Must come before the new mode is set, since it applies the old mode and then resets it to 0.
    Calculate();
    static const QString ops = QStringLiteral("+-*/");
    CalcMode = static_cast<int>(ops.indexOf(c)) + 1; // 0 for "=" and anything else
    // A click toggles a checkable button by itself, so all four are set again to mark just the
    // pending one. setChecked does not emit clicked, so this does not call back here.
    for (int i = 0; i < 4; ++i)
        m_operators[i]->setChecked(CalcMode == i + 1);
}

void TCalculatorForm::Backspace()
{
    // Drops the last character of the number's text and types the rest again, which restores
    // IsFloat and FloatIndex as well. From 12.3 the text "12." remains, so the next digit is again
    // a tenth. From a single digit nothing remains and HasOperand becomes false.
    QString text = QString::number(NewValue, 'g', QLocale::FloatingPointShortest);
    text.chop(1);
    ClearEntry();
    for (QChar c : text) {
        if (c.isDigit())
            AddDigit(c.digitValue());
        else if (c == QLatin1Char('.'))
            SetDecimal();
    }
}

void TCalculatorForm::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handling would close the window on Escape at the press, before the release
    // handler could give its result code.
    event->accept(); // everything happens when the key is released
}

void TCalculatorForm::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    const QString text = event->text();
    // Keys with no text or several characters give a null character, which matches none of the
    // character tests and leaves the decision to the key code.
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    // isDigit also accepts digits of other scripts; only 0 to 9 are taken.
    if (c.isDigit() && c.unicode() < 128)
        AddDigit(c.digitValue());
    else if (c == QLatin1Char('.'))
        SetDecimal();
    else if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*')
        || c == QLatin1Char('/') || c == QLatin1Char('='))
        SetOperator(c);
    else if (c == QLatin1Char('C') || c == QLatin1Char('c'))
        ClearEntry();
    else if (key == Qt::Key_Backspace)
        Backspace();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F12) {
        // Applies the operand still being typed: Start(10), "+", 5 and Enter give 15, while Escape
        // skips this and leaves 10.
        Calculate();
        done(1);
    } else if (key == Qt::Key_Escape)
        done(2);
    event->accept();
}
