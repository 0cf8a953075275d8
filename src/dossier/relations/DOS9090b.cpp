/*
 * Builds the dialog for a sheet's header and loads a stored row into it. The constructor leaves
 * the fields ready for a new sheet; for a change, FillFields runs afterwards and overwrites the
 * values and the title. Nothing is stored from here: the entered values stay in the public fields
 * for whoever opened the dialog.
 */
#include "DOS9090b.h"
#include "DefinitionKit.h"

#include "DialogKeys.h"

#include "MemTable.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using ksb::relations::named;

TDOS9090bForm::TDOS9090bForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DOS9090bForm"));
    setWindowTitle(QStringLiteral("Toevoegen Adresetiket"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EDoms = named(new QLineEdit, "EDoms");
    EDoms->setMaxLength(40);
    EDoms->setMinimumWidth(260);
    CBpl = named(new QComboBox, "CBpl");
    CBpl->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    CBfont = named(new QComboBox, "CBfont");
    QStringList fonts = QFontDatabase::families();
    if (fonts.isEmpty())
        fonts << QStringLiteral("Arial");
    // Filling an empty combo box makes its first entry current, so a new sheet starts on the first
    // family listed.
    CBfont->addItems(fonts);
    EDfontsize = named(new QSpinBox, "EDfontsize");
    EDfontsize->setRange(1, 99);
    EDfontsize->setValue(8);
    form->addRow(QStringLiteral("Omschrijving :"), EDoms);
    form->addRow(QStringLiteral("Orientatie :"), CBpl);
    form->addRow(QStringLiteral("Lettertype :"), CBfont);
    form->addRow(QStringLiteral("Lettergrootte :"), EDfontsize);
    v->addLayout(form);
    ksb::relations::okCancelButtons(this, v, BTNok, BTNannuleren);
}

void TDOS9090bForm::FillFields(const ksb::memtable::TFDMemTable &pDS)
{
    const auto text = [&pDS](const char *f) { return pDS.FieldByName(QLatin1String(f)).AsString(); };
    EDoms->setText(text("oms").trimmed());
    // Only "P" selects Portrait; "L", a blank or another value gives index 1, Landscape.
    CBpl->setCurrentIndex(text("pl").trimmed() == QLatin1String("P") ? 0 : 1);
    // MatchFixedString ignores case, so a stored "arial" finds "Arial"; without a match findText
    // gives -1, which clears the choice.
    CBfont->setCurrentIndex(CBfont->findText(text("lefont").trimmed(), Qt::MatchFixedString));
    // The spin box keeps the value within 1 to 99: a stored 0 shows as 1.
    EDfontsize->setValue(pDS.FieldByName(QStringLiteral("lefontsize")).AsInteger());
    setWindowTitle(QStringLiteral("Wijzigen Etiket"));
}

void TDOS9090bForm::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::relations::editDialogKey(this, event, [this] { accept(); }))
        QDialog::keyPressEvent(event);
}

