#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

// A four-function pop-up calculator for amounts that works strictly from left to right.
// Start with a value, compute with the keys or the buttons; Enter or F12 folds the typed
// operand in and ends with 1, Escape ends with 2; Result() gives the value.
//
// An operator (or "=") applies the pending operation only when an operand was typed
// since the last operator, so a typed 0 counts: 5 x 0 = 0, and a division by a typed 0
// is refused (the accumulator stays); without a typed operand the accumulator stays.
class TCalculatorForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCalculatorForm)
public:
    explicit TCalculatorForm(QWidget *owner = nullptr);

    void Start(double pValue); // clears the operand, CalcValue := pValue, shows it
    double Result() const { return CalcValue; }

    // The pending operation: 0 none, 1 add, 2 subtract, 3 multiply, 4 divide.
    int CalcMode = 0;
    bool IsFloat = false;
    int FloatIndex = 0;
    double CalcValue = 0;
    double NewValue = 0;
    bool HasOperand = false; // an operand was typed since the last operator

    QLabel *LBLCurrent;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void ShowValue(double x);
    void ClearEntry();
    void AddDigit(int d);
    void SetDecimal();
    void Calculate();
    void SetOperator(QChar c);
    void Backspace();

    QToolButton *m_operators[4];
};

// The calculator window of the running program (the program's start creates one; the
// numeric edit makes its own while it is open). Not owned here.
extern TCalculatorForm *CalculatorForm;
