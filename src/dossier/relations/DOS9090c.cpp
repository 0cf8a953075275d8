/*
 * Builds the dialog for one label and loads a stored label into it. The constructor prepares a new
 * label, with the number open and focused; FillFields, run after it, turns the same dialog into
 * one that changes only the position.
 */
#include "DOS9090c.h"
#include "DefinitionKit.h"

#include "DialogKeys.h"

#include "MemTable.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using ksb::relations::named;


// Both coordinates get the same limits here. The box rounds to two decimals and clamps to 0 to 99,
// so 4.236 becomes 4.24 and 120 becomes 99.
QDoubleSpinBox *position(const char *name)
{
    auto *box = named(new QDoubleSpinBox, name);
    box->setDecimals(2);
    box->setRange(0, 99);
    box->setSuffix(QStringLiteral(" cm"));
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TDOS9090cForm::TDOS9090cForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DOS9090cForm"));
    setWindowTitle(QStringLiteral("Toevoegen Etiket"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EDlynnr = named(new QSpinBox, "EDlynnr");
    EDlynnr->setRange(1, 9999);
    EDxpos = position("EDxpos");
    EDypos = position("EDypos");
    form->addRow(QStringLiteral("Etiket :"), EDlynnr);
    form->addRow(QStringLiteral("X-positie :"), EDxpos);
    form->addRow(QStringLiteral("Y-positie :"), EDypos);
    v->addLayout(form);
    ksb::relations::okCancelButtons(this, v, BTNok, BTNannuleren);
    EDlynnr->setFocus();
}

void TDOS9090cForm::FillFields(const ksb::memtable::TFDMemTable &pDS)
{
    EDlynnr->setValue(pDS.FieldByName(QStringLiteral("lynnr")).AsInteger());
    EDxpos->setValue(pDS.FieldByName(QStringLiteral("xpos")).AsFloat());
    EDypos->setValue(pDS.FieldByName(QStringLiteral("ypos")).AsFloat());
    // A disabled field cannot keep the focus that the constructor gave it, so the focus moves to
    // the X position, the first field that can still be edited.
    EDlynnr->setEnabled(false);
    EDxpos->setFocus();
    setWindowTitle(QStringLiteral("Wijzigen Etiket"));
}

void TDOS9090cForm::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::relations::editDialogKey(this, event, [this] { accept(); }))
        QDialog::keyPressEvent(event);
}
