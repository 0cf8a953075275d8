/*
 * Builds the dialog for the print format of one level, with a colour button and a hexadecimal
 * field that show the same colour. The button holds the colour that counts: SetColor stores it and
 * calls OnChange, which rewrites the field, while typed text goes back through ColorFromText when
 * the field loses focus or F12 is released. LoadFormDS fills the controls from a stored level and
 * fixes the level choice.
 */
#include "KSB9148.h"
#include "KSB9147.h"

#include "BalanceKit.h"

#include "ClientVar.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

using ksb::balance::named;

namespace {

// Pads with zeros on the left to eight digits, so 0x000000FF gives "000000FF" and the alpha digits
// stay visible even when they are zero.
QString hexOf(quint32 color)
{
    return QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TColorBox::TColorBox(QWidget *parent) : QPushButton(parent)
{
    setMinimumWidth(120);
    connect(this, &QPushButton::clicked, this, [this] { Choose(); });
    SetColor(m_color);
}

void TColorBox::SetColor(quint32 color)
{
    m_color = color;
    const QColor c = QColor::fromRgba(color);
    // The button is painted without the alpha part: 0x80FF0000 shows as #ff0000, although m_color
    // keeps the 80.
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; min-height: 20px; }")
                      .arg(c.name(QColor::HexRgb)));
    // OnChange is still empty when the constructor calls SetColor, and calling an empty
    // std::function throws. It also runs when the same colour is set again, which lets
    // ColorFromText normalise the typed text.
    if (OnChange)
        OnChange();
}

void TColorBox::Choose()
{
    QColorDialog dialog(QColor::fromRgba(m_color), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::ShowAlphaChannel, false);
    // A cancelled dialog leaves the colour and the field as they were.
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted)
        SetColor(dialog.selectedColor().rgb()); // opaque
}

TKSB9148Form::TKSB9148Form(QWidget *parent) : TFontStyleDialog(parent)
{
    setObjectName(QStringLiteral("KSB9148Form"));
    setWindowTitle(QStringLiteral("Balans : Vormgeving per Niveau"));
    CBniv = named(new QComboBox, "CBniv");
    CBniv->addItems({QStringLiteral("Niveau 0"), QStringLiteral("Niveau 1"), QStringLiteral("Niveau 2"),
                     QStringLiteral("Niveau 3"), QStringLiteral("Niveau 4"), QStringLiteral("Titel")});
    CBniv->setCurrentIndex(0);
    EDinspring = ksb::balance::amountField("EDinspring", 0);
    CBprintZero = named(new QComboBox, "CBprintZero");
    CBprintZero->addItems({QStringLiteral("Debet en/of Credit <> van 0"), QStringLiteral("Saldo verschillend van 0"),
                           QStringLiteral("Altijd")});
    CBprintZero->setCurrentIndex(0);
    CBfont = named(new QComboBox, "CBfont");
    EDfontSize = named(new QSpinBox, "EDfontSize");
    EDfontSize->setRange(5, 20);
    EDfontSize->setValue(7);
    EDcolor = named(new QLineEdit(QStringLiteral("00000000")), "EDcolor");
    EDcolor->setMaxLength(8);
    // Lets eventFilter see the field lose focus, the moment at which typed text is taken over.
    EDcolor->installEventFilter(this);
    CBcolor = named(new TColorBox, "CBcolor");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Niveau :"), CBniv);
    form->addRow(QStringLiteral("Inspringing :"), EDinspring);
    form->addRow(QStringLiteral("Bedragen weergeven :"), CBprintZero);
    auto *font = new QGroupBox(QStringLiteral("Font"));
    auto *fontForm = new QFormLayout(font);
    fontForm->addRow(QStringLiteral("Font :"), CBfont);
    fontForm->addRow(QStringLiteral("Size :"), EDfontSize);
    fontForm->addRow(StyleRow());
    auto *colour = new QHBoxLayout;
    colour->addWidget(CBcolor);
    colour->addWidget(EDcolor);
    fontForm->addRow(QStringLiteral("Kleur :"), colour);
    form->addRow(font);
    ksb::balance::okCancelFrame(this, form, BTNOk, BTNCancel);
    // Every colour the box takes shows in the field as alpha, red, green, blue.
    CBcolor->OnChange = [this] { EDcolor->setText(hexOf(CBcolor->Color())); };

    CBfont->addItems(ksb::balance::printerFonts());
    // findText gives -1 when the printer fonts have no Arial, and the box then shows no choice.
    CBfont->setCurrentIndex(CBfont->findText(QStringLiteral("Arial")));
    // Comes after OnChange is set, so that the field changes from its first text to "FF000000" and
    // agrees with the button.
    CBcolor->SetColor(0xFF000000);

    ksb::balance::sizeAndCentre(this, 460, 330);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

bool TKSB9148Form::LoadFormDS(const ksb::memtable::TFDMemTable &pDS)
{
    try {
        // The index is the level number itself, with 5 for the titles, so the items of CBniv must
        // keep their order.
        CBniv->setCurrentIndex(pDS.FieldByName(QStringLiteral("NIV")).AsInteger());
        CBniv->setEnabled(false);
        // A stored font that is not in the list clears the choice, since findText then gives -1.
        CBfont->setCurrentIndex(CBfont->findText(pDS.FieldByName(QStringLiteral("fONt")).AsString().trimmed()));
        EDfontSize->setValue(pDS.FieldByName(QStringLiteral("Fontsize")).AsInteger());
        ShowFontStyle(pDS.FieldByName(QStringLiteral("Fontstyle")).AsInteger());
        // The stored colour has another byte order and is converted first. SetColor then updates
        // the field through OnChange as well.
        CBcolor->SetColor(BGRToAlphaColor(pDS.FieldByName(QStringLiteral("fontcolor")).AsInteger()));
        EDinspring->setText(QLocale::c().toString(pDS.FieldByName(QStringLiteral("inspring")).AsFloat(), 'f', 2));
        CBprintZero->setCurrentIndex(pDS.FieldByName(QStringLiteral("printzero")).AsInteger());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

double TKSB9148Form::Inspring() const
{
    return QLocale::c().toDouble(EDinspring->text().trimmed());
}

// Parses a padded copy, so the message can quote the text as typed. "80FF0000" becomes 0x80FF0000,
// and an empty field becomes eight zeros and thus colour 0. Text that is no number is reported and
// replaced by the button's colour, so that field and button agree again.
bool TKSB9148Form::ColorFromText()
{
    QString text = EDcolor->text().trimmed();
    PadRightZeros(8, text);
    bool ok = false;
    const quint32 color = text.toUInt(&ok, 16);
    if (!ok) {
        MsgError(0, {}, QStringLiteral("'%1' is geen geldige hexadecimale waarde.").arg(EDcolor->text()), this);
        EDcolor->setText(hexOf(CBcolor->Color()));
        return false;
    }
    CBcolor->SetColor(color);
    return true;
}

bool TKSB9148Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDcolor && event->type() == QEvent::FocusOut)
        ColorFromText();
    // The event is passed on, because the field still has to handle losing its focus itself.
    return QDialog::eventFilter(watched, event);
}

void TKSB9148Form::keyReleaseEvent(QKeyEvent *event)
{
    // A colour typed and not yet left counts.
    if (event->key() == Qt::Key_F12 && EDcolor->hasFocus())
        ColorFromText();
    // The base class confirms on F12, so the typed colour has to be taken over before this call.
    TFontStyleDialog::keyReleaseEvent(event);
}
