/*
 * Edits one address group held in SA, with a colour that can be chosen by name or typed as
 * hexadecimal. FillFields copies SA into the widgets and Bevestig copies them back just before
 * accepting, so a cancelled dialog leaves SA as it was. ZetKleur is the meeting point of both
 * colour inputs and keeps them equal without setting off their handlers again. The combo's item
 * data is the colour that gets stored; the hexadecimal text is only a view of it and a way to type
 * it.
 */
#include "DOS1011.h"
#include "DefinitionKit.h"

#include "DialogKeys.h"
#include "Pickers.h"

#include "ClientVar.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

using ksb::relations::named;

namespace {

// The colours the combo offers, as stored colour values (blue, green, red from high to low).
const struct {
    const char *name;
    int color;
} kColors[] = {{"Zwart", 0x000000},  {"Kastanjebruin", 0x000080}, {"Groen", 0x008000}, {"Olijf", 0x008080},
               {"Marineblauw", 0x800000}, {"Paars", 0x800080},  {"Blauwgroen", 0x808000}, {"Grijs", 0x808080},
               {"Zilver", 0xC0C0C0}, {"Rood", 0x0000FF},         {"Limoen", 0x00FF00}, {"Geel", 0x00FFFF},
               {"Blauw", 0xFF0000},  {"Fuchsia", 0xFF00FF},      {"Aqua", 0xFFFF00},  {"Wit", 0xFFFFFF}};

// Red sits in the lowest byte, the reverse of the usual RGB notation: 0x000080 gives red 128,
// green 0, blue 0.
QIcon swatch(int color)
{
    QPixmap p(16, 12);
    p.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    return QIcon(p);
}

// The cast to unsigned keeps a colour with its top bit set from being written with a minus sign.
// 255 becomes "000000FF".
QString hex8(int color)
{
    return QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TDOS1011Form::TDOS1011Form(QWidget *parent) : QDialog(parent), SA(ksb::datasnap::makeRecord<TSA>())
{
    setObjectName(QStringLiteral("DOS1011Form"));
    setWindowTitle(QStringLiteral("Adresgroep"));
    auto *outer = new QVBoxLayout(this);
    PANELscale = new QWidget(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    auto *form = new QFormLayout;
    EDgroepsnaam = named(new QLineEdit, "EDgroepsnaam");
    EDgroepsnaam->setMaxLength(30);
    form->addRow(QStringLiteral("Groepsnaam :"), EDgroepsnaam);
    EDprofiel = named(new QLineEdit, "EDprofiel");
    EDprofiel->setMaxLength(10);
    EDprofiel->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), EDprofiel));
    ksb::ui::keepEnter(EDprofiel);
    form->addRow(QStringLiteral("Profiel"), EDprofiel);
    CHaans = named(new QCheckBox(QStringLiteral("Gebruik maken van aansprekingen")), "CHaans");
    form->addRow(QString(), CHaans);
    for (int i = 0; i < 5; ++i) {
        EDbijk[i] = new QLineEdit;
        EDbijk[i]->setObjectName(QStringLiteral("EDbijk%1").arg(i + 1));
        form->addRow(QStringLiteral("Bijkomend veld %1 :").arg(i + 1), EDbijk[i]);
    }
    EDkleur = named(new QComboBox, "EDkleur");
    for (const auto &c : kColors)
        EDkleur->addItem(swatch(c.color), QString::fromUtf8(c.name), c.color);
    EDhex = named(new QLineEdit, "EDhex");
    EDhex->setMaxLength(8);
    EDhex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,8}")), EDhex));
    auto *colour = new QHBoxLayout;
    colour->addWidget(EDkleur, 1);
    colour->addWidget(EDhex);
    form->addRow(QStringLiteral("Kleur :"), colour);
    v->addLayout(form);
    ksb::relations::okCancelButtons(this, v, BTNok, BTNannuleren);
    // Ok must run Bevestig first; a direct accept would close the dialog with the old values still
    // in SA.
    disconnect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNok, &QPushButton::clicked, this, [this] { Bevestig(); });

    connect(EDkleur, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            ZetKleur(EDkleur->itemData(i).toInt());
    });
    // Reacts to typing only, so the setText calls here and in ZetKleur don't start it again. An
    // emptied field doesn't parse as a number and leaves the last colour in force.
    connect(EDhex, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const quint32 value = text.toUInt(&ok, 16);
        if (ok) {
            const int cursor = EDhex->cursorPosition();
            ZetKleur(int(value));
            // ZetKleur has just padded the text to eight digits: after typing "F" it would read
            // "0000000F" and the next digit would land in the wrong place.
            EDhex->setText(text); // keep what is being typed
            EDhex->setCursorPosition(cursor);
        }
    });
    connect(EDprofiel, &QLineEdit::returnPressed, this, [this] { ZoekProfiel(); });
    resize(ksb::ui::scaled(460, ClientVar::UserSchaal), ksb::ui::scaled(360, ClientVar::UserSchaal));
}

void TDOS1011Form::ZetKleur(int color)
{
    int index = EDkleur->findData(color);
    // A colour outside the fixed list gets an entry of its own, since Bevestig reads the colour
    // from the current item. 0x123456 appears as "$00123456".
    if (index < 0) {
        EDkleur->addItem(swatch(color), QStringLiteral("$") + hex8(color), color);
        index = EDkleur->count() - 1;
    }
    // Without the blocker the index change would call ZetKleur again from the combo's handler.
    const QSignalBlocker blockCombo(EDkleur);
    EDkleur->setCurrentIndex(index);
    EDhex->setText(hex8(color));
}

void TDOS1011Form::FillFields()
{
    EDgroepsnaam->setText(SA->OMS);
    EDprofiel->setText(SA->profnr);
    CHaans->setChecked(SA->Aans == QLatin1String("J"));
    const QString captions[] = {SA->Bijkoms1, SA->Bijkoms2, SA->Bijkoms3, SA->Bijkoms4, SA->Bijkoms5};
    for (int i = 0; i < 5; ++i)
        EDbijk[i]->setText(captions[i]);
    ZetKleur(SA->SColor);
}

// Searches with the typed text and replaces it by the number of the relation found. Any result
// other than 1 empties the field, while an empty text or a missing picker leaves everything as it
// is.
void TDOS1011Form::ZoekProfiel()
{
    const QString text = EDprofiel->text().trimmed();
    if (text.isEmpty())
        return;
    auto &pickers = ksb::session::relationPickers();
    if (!pickers.installed())
        return;
    auto picker = pickers.Create(this);
    // A group without an abbreviation is searched under kind "X".
    const QString kind = SA->AFK.trimmed().isEmpty() ? QStringLiteral("X") : SA->AFK.trimmed();
    if (picker && picker->ZoekAdres2(kind, text, 0, 0) == 1)
        EDprofiel->setText(picker->CurrentRowValue(QStringLiteral("klnr")).trimmed());
    else
        EDprofiel->clear();
}

void TDOS1011Form::Bevestig()
{
    SA->OMS = EDgroepsnaam->text().trimmed();
    // Pointers in the same order as the captions in FillFields, so field i goes back to the member
    // it came from.
    QString *captions[] = {&SA->Bijkoms1, &SA->Bijkoms2, &SA->Bijkoms3, &SA->Bijkoms4, &SA->Bijkoms5};
    for (int i = 0; i < 5; ++i)
        *captions[i] = EDbijk[i]->text().trimmed();
    SA->SColor = EDkleur->currentData().toInt();
    SA->profnr = EDprofiel->text();
    SA->Aans = CHaans->isChecked() ? QStringLiteral("J") : QStringLiteral("N");
    accept();
}

void TDOS1011Form::keyPressEvent(QKeyEvent *event)
{
    // The helper gets Bevestig as its confirm action, so confirming by key also stores the fields.
    // Keys it doesn't handle go on to QDialog.
    if (!ksb::relations::editDialogKey(this, event, [this] { Bevestig(); }))
        QDialog::keyPressEvent(event);
}

void TDOS1011Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
