/*
 * Builds the column dialog and the font style part it shares with the level dialog. The base
 * constructor creates the style boxes and buttons, and the derived constructor places them in its
 * own form. LoadFormDS fills the controls from a stored column; the result is taken back through
 * TypeCode, Positie, GetFontStyle and the public controls, which are the only state.
 */
#include "KSB9147.h"

#include "BalanceKit.h"

#include "MemTable.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using ksb::balance::named;

namespace {

// The order must match the "DCS" lookup in LoadFormDS, and the first letters are the codes
// TypeCode returns, so a translated or reordered text changes what is stored.
const QStringList kTypes{QStringLiteral("Debet"), QStringLiteral("Credit"), QStringLiteral("Saldo")};

} // namespace

// The check boxes have no parent yet; they get one when a derived dialog puts StyleRow() into its
// form.
TFontStyleDialog::TFontStyleDialog(QWidget *parent) : QDialog(parent)
{
    CHbold = named(new QCheckBox(QStringLiteral("Bold")), "CHbold");
    CHitalic = named(new QCheckBox(QStringLiteral("Italic")), "CHitalic");
    CHunderline = named(new QCheckBox(QStringLiteral("Underline")), "CHunderline");
    chStrikeout = named(new QCheckBox(QStringLiteral("Strike Out")), "chStrikeout");
    BTNOk = ksb::balance::textButton("BTNOk", QStringLiteral("Ok"));
    BTNCancel = ksb::balance::textButton("BTNCancel", QStringLiteral("Annuleren"));
}

TFontStyles TFontStyleDialog::GetFontStyle() const
{
    TFontStyles s;
    s.setFlag(TFontStyle::fsBold, CHbold->isChecked());
    s.setFlag(TFontStyle::fsItalic, CHitalic->isChecked());
    s.setFlag(TFontStyle::fsUnderline, CHunderline->isChecked());
    s.setFlag(TFontStyle::fsStrikeOut, chStrikeout->isChecked());
    return s;
}

QHBoxLayout *TFontStyleDialog::StyleRow() const
{
    auto *row = new QHBoxLayout;
    for (QCheckBox *c : {CHbold, CHitalic, CHunderline, chStrikeout})
        row->addWidget(c);
    return row;
}

// The bits are tested one by one: 5 is 1 + 4, so it checks Bold and Underline and clears the other
// two.
void TFontStyleDialog::ShowFontStyle(int styles)
{
    CHbold->setChecked(styles & 1);
    CHitalic->setChecked(styles & 2);
    CHunderline->setChecked(styles & 4);
    chStrikeout->setChecked(styles & 8);
}

void TFontStyleDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (!ksb::balance::confirmOnF12(this, event))
        QDialog::keyReleaseEvent(event);
}

TKSB9147Form::TKSB9147Form(QWidget *parent) : TFontStyleDialog(parent)
{
    setObjectName(QStringLiteral("KSB9147Form"));
    setWindowTitle(QStringLiteral("Defnieer Kolom"));
    EDpositie = ksb::balance::amountField("EDpositie", -999.99);
    CBtype = named(new QComboBox, "CBtype");
    CBtype->addItems(kTypes);
    // Saldo is chosen before the signal below is connected, so a new column starts with an empty
    // title.
    CBtype->setCurrentIndex(2);
    EDtitel = named(new QLineEdit, "EDtitel");
    EDtitel->setMaxLength(80);
    EDniv = named(new QSpinBox, "EDniv");
    EDniv->setRange(-1, 4);
    EDniv->setValue(-1);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Positie :"), EDpositie);
    form->addRow(QStringLiteral("Type :"), CBtype);
    form->addRow(QStringLiteral("Titel :"), EDtitel);
    auto *font = new QGroupBox(QStringLiteral("Extra Font"));
    font->setLayout(StyleRow());
    form->addRow(font);
    auto *level = new QHBoxLayout;
    level->addWidget(EDniv);
    level->addWidget(new QLabel(QStringLiteral("(-1 als je de kolom altijd wil weergeven )")));
    form->addRow(QStringLiteral("Niveau :"), level);
    ksb::balance::okCancelFrame(this, form, BTNOk, BTNCancel);
    // An empty title follows the type.
    connect(CBtype, &QComboBox::currentIndexChanged, this, [this] {
        if (EDtitel->text().isEmpty())
            EDtitel->setText(CBtype->currentText());
    });

    ksb::balance::sizeAndCentre(this, 420, 260);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    EDpositie->setFocus();
}

bool TKSB9147Form::LoadFormDS(const ksb::memtable::TFDMemTable &pDS)
{
    try {
        EDpositie->setText(pDS.FieldByName(QStringLiteral("positie")).AsString().trimmed());
        // "D" Debet, "C" Credit, "S" Saldo; another character leaves the choice.
        const QString code = pDS.FieldByName(QStringLiteral("DEBCRESAL")).AsString().left(1);
        // The empty code is caught first because indexOf finds an empty string at 0, which would
        // choose Debet. "C" is found at 1 and chooses Credit.
        const int type = code.isEmpty() ? -1 : int(QStringLiteral("DCS").indexOf(code));
        if (type >= 0)
            CBtype->setCurrentIndex(type);
        // Set after the type: changing the type may put its name in an empty title, and the stored
        // title, even an empty one, must replace that.
        EDtitel->setText(pDS.FieldByName(QStringLiteral("Oms")).AsString().trimmed());
        // The spin box limits the value to its range, so a stored 7 would show as 4.
        EDniv->setValue(pDS.FieldByName(QStringLiteral("NIV")).AsInteger());
        ShowFontStyle(pDS.FieldByName(QStringLiteral("Fontstyle")).AsInteger());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString TKSB9147Form::TypeCode() const
{
    return CBtype->currentText().left(1);
}

double TKSB9147Form::Positie() const
{
    // Read with a decimal point whatever the system's language: "12.50" gives 12.5. Empty text
    // gives 0.
    return QLocale::c().toDouble(EDpositie->text().trimmed());
}
