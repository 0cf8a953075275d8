#include "QV5Controls.h"

#include "ClientVar.h"
#include "Convert.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "Presenter.h"
#include "QVCalculator.h"

#include <cmath>
#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

bool isSearchChar(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Reads a number as the client writes it: "." decimal, " " between thousands.
bool parseNumber(QString text, double &value)
{
    text.remove(ksb::rtl::formatSettings().ThousandSeparator);
    text.remove(QChar(0x00A0));
    return ksb::rtl::TryStrToFloat(text.trimmed(), value);
}

} // namespace

int TTypeAhead::Search(QChar c, int count, const std::function<QString(int)> &textAt)
{
    if (!isSearchChar(c))
        return -1;
    const QDateTime now = QDateTime::currentDateTime();
    if (!LastTimeKeydown.isValid() || LastTimeKeydown.msecsTo(now) >= 500)
        Keys = c;
    else
        Keys += c;
    LastTimeKeydown = now;
    for (int i = 0; i < count; ++i) {
        if (textAt(i).left(Keys.size()).compare(Keys, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TCombobox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1)
        showPopup();
    if (isEnter(event->key()) && !view()->isVisible()) {
        event->ignore(); // the window's key handling still gets it
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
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
{ }

bool TTMSFNCEdit::IsNumericKind() const
{
    return FEditType == etNumeric || FEditType == etSignedNumeric || FEditType == etFloat
        || FEditType == etSignedFloat;
}

double TTMSFNCEdit::FloatValue() const
{
    double v = 0;
    return parseNumber(text(), v) ? v : 0.0;
}

void TTMSFNCEdit::SetFloatValue(double value)
{
    const bool whole = FEditType == etNumeric || FEditType == etSignedNumeric;
    const int decimals = whole ? 0 : std::max(0, FPrecision);
    QString format = QStringLiteral("0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    setText(
        whole || decimals > 0 ? ksb::rtl::FormatFloat(format, value) : ksb::rtl::FloatToStr(value));
}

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
    if (c == QLatin1Char('.'))
        return floating && !rest.contains(QLatin1Char('.'));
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
    if (result == 1)
        SetFloatValue(calc->Result());
    selectAll();
}

void TTMSFNCEdit::QuickPaste()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty())
        return;
    double v = 0;
    if (parseNumber(text, v)) // no number on the clipboard: the amount stays
        SetFloatValue(v);
}

void TTMSFNCEdit::keyPressEvent(QKeyEvent *event)
{
    if (!IsNumericKind()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QString text = event->text();
    if (text == QLatin1String(",")) {
        QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), QStringLiteral("."));
        keyPressEvent(&point);
        event->setAccepted(point.isAccepted());
        return;
    }
    if (text == QLatin1String("=") && ClientVar::UserRekenen) {
        OpenCalculator();
        event->accept();
        return;
    }
    if (text == QLatin1String("v") || text == QLatin1String("V")) {
        QuickPaste();
        event->accept();
        return;
    }
    const bool printable = text.size() == 1 && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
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
    setText(0, pGeblokkeerd ? pOMS + QStringLiteral(" (geblokkeerd)") : pOMS);
}

TTVIPeriode::~TTVIPeriode() = default;

QVariant TKSBDagboekTVI::data(int column, int role) const
{
    if (column == 0 && role == Qt::DisplayRole) {
        const int open = Aantal0 + Aantal1;
        return open > 0 ? Oms + QStringLiteral(" (") + QString::number(open) + QLatin1Char(')')
                        : Oms;
    }
    return QTreeWidgetItem::data(column, role);
}
