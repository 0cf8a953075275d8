/*
 * Shows one access entry as a number field, two level lists and a check box. The constructor sets
 * up the state for a new entry; Inlezen, called afterwards, overwrites it with an existing record.
 * The dialog only closes with a result, 1 for OK or F12 and 2 for cancel or Escape, and leaves its
 * values in the controls.
 */
#include "DOS9060.h"

#include "MemTable.h"
#include "MiscFunctions.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ksb::dossiersettings::named;

TDOS9060Form::TDOS9060Form(QWidget *owner)
    : TScaledDialog(owner, "DOS9060Form", QStringLiteral("Instellen Extern Beheer"), 347, 200)
{
    auto *v = new QVBoxLayout(PANELscale);
    auto *f = new QFormLayout;
    EDklantID = named(new QLineEdit(QStringLiteral("0"), PANELscale), "EDklantID");
    EDklantID->setAlignment(Qt::AlignRight);
    EDklantID->setValidator(new QIntValidator(0, 999999999, EDklantID));
    CBksblvl = named(new QComboBox(PANELscale), "CBksblvl");
    CBcomlvl = named(new QComboBox(PANELscale), "CBcomlvl");
    for (QComboBox *cb : {CBksblvl, CBcomlvl}) {
        cb->addItems(LevelNames());
        // Starts with no level selected, so index -1 (nothing chosen yet) stays distinct from 0,
        // "Geen".
        cb->setCurrentIndex(-1);
    }
    CHmandataris = named(new QCheckBox(QStringLiteral("Mandataris BTW Aangiftes"), PANELscale), "CHmandataris");
    f->addRow(QStringLiteral("Klant-ID Externe Beheerder :"), EDklantID);
    f->addRow(QStringLiteral("Gebruikersniveau Boekhouding :"), CBksblvl);
    f->addRow(QStringLiteral("Gebruikersniveau Commercieel :"), CBcomlvl);
    f->addRow(QString(), CHmandataris);
    v->addLayout(f);
    v->addStretch(1);
    ksb::dossiersettings::okCancelButtons(this, v, BTNok, BTNcancel);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// The order carries meaning: Inlezen uses the stored level as the list index, so KSBLEVEL 2
// selects "User". A name inserted in between would shift the meaning of the levels after it.
QStringList TDOS9060Form::LevelNames()
{
    return {QStringLiteral("Geen"), QStringLiteral("Viewer"), QStringLiteral("User"), QStringLiteral("Admin"),
            QStringLiteral("Systeem Admin")};
}

// Reads whatever record the table stands on, so the caller must place it first.
void TDOS9060Form::Inlezen(const ksb::memtable::TFDMemTable &ds)
{
    EDklantID->setEnabled(false);
    EDklantID->setText(QString::number(ds.FieldByName(QStringLiteral("clid")).AsInteger()));
    CBksblvl->setCurrentIndex(ds.FieldByName(QStringLiteral("KSBLEVEL")).AsInteger());
    CBcomlvl->setCurrentIndex(ds.FieldByName(QStringLiteral("COMLEVEL")).AsInteger());
    CHmandataris->setChecked(JNToBoolean(ds.FieldByName(QStringLiteral("MANDATARIS")).AsString()));
}

void TDOS9060Form::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::dossiersettings::swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

void TDOS9060Form::keyReleaseEvent(QKeyEvent *event)
{
    // The check passes unconditionally, so F12 closes with 1 just as the OK button does, whatever
    // has been filled in.
    if (!ksb::dossiersettings::dialogKey(this, event, [] { return true; }))
        TScaledDialog::keyReleaseEvent(event);
}
