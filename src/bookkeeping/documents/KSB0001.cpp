/*
 * Builds the print options dialog in its constructor and closes it with a numeric result. The
 * caller finds the choices in the public widgets, which live as long as the dialog. One rule ties
 * them together: the grouping box governs four detail boxes, applied once at construction and
 * again at each toggle.
 */
#include "KSB0001.h"

#include "WindowKit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, bool checked)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}

} // namespace

TKSB0001Form::TKSB0001Form(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KSB0001Form"));
    setWindowTitle(QStringLiteral("Documenten Afdrukken : "));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EDtoestand = new QLineEdit(this);
    EDtoestand->setObjectName(QStringLiteral("EDtoestand"));
    form->addRow(QStringLiteral("Toestand op : "), EDtoestand);
    layout->addLayout(form);
    CHBafdrukkenpermaand = checkBox(this, "CHBafdrukkenpermaand", QStringLiteral("Centralisatie per Maand"), true);
    CHBgroupD2 = checkBox(this, "CHBgroupD2", QStringLiteral("Boekingslijnen gegroepeerd afdrukken"), true);
    layout->addWidget(CHBafdrukkenpermaand);
    layout->addWidget(CHBgroupD2);
    auto *group = new QGroupBox(QStringLiteral("Opties : "), this);
    auto *options = new QVBoxLayout(group);
    CHBdruk_d3 = checkBox(group, "CHBdruk_d3", QStringLiteral("Afdrukken BTW-roosters"), true);
    CHBdruk_CommH = checkBox(group, "CHBdruk_CommH", QStringLiteral("Afdrukken Commentaar Document"), false);
    CHBdruk_CommD = checkBox(group, "CHBdruk_CommD", QStringLiteral("Afdrukken Commentaar Detaillijnen"), false);
    CHBdruk_d4 = checkBox(group, "CHBdruk_d4", QStringLiteral("Afdrukken Intrastat gegevens"), false);
    CHBdruk_D5 = checkBox(group, "CHBdruk_D5", QStringLiteral("Afdrukken Hoeveelheden"), false);
    CHBdruk_klnr = checkBox(group, "CHBdruk_klnr", QStringLiteral("Afdrukken Klant/Leverancier nummer"), false);
    CHBdruk_boekstuknummer = checkBox(group, "CHBdruk_boekstuknummer", QStringLiteral("Afdrukken Boekstuknummer"), false);
    CHBdruk_anal = checkBox(group, "CHBdruk_anal", QStringLiteral("Afdrukken Analytische boekingen"), false);
    for (QCheckBox *c : {CHBdruk_d3, CHBdruk_CommH, CHBdruk_CommD, CHBdruk_d4, CHBdruk_D5, CHBdruk_klnr,
                         CHBdruk_boekstuknummer, CHBdruk_anal})
        options->addWidget(c);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNok = new QPushButton(QStringLiteral("Ok"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    layout->addLayout(buttons);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(420, scale), ksb::ui::scaled(380, scale));
    // 1 equals QDialog::Accepted, but 2 is not QDialog::Rejected, which is 0; callers have to test
    // for 1, not for a rejected result.
    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(CHBgroupD2, &QCheckBox::toggled, this, [this] { ApplyGrouping(); });
    // The box was checked before its signal was connected, so the starting state has to be applied
    // by hand.
    ApplyGrouping();
    ksb::ui::installEnterAsTab(this);
}

void TKSB0001Form::ApplyGrouping()
{
    const bool grouped = CHBgroupD2->isChecked();
    for (QCheckBox *c : {CHBdruk_CommD, CHBdruk_d4, CHBdruk_D5, CHBdruk_anal}) {
        // The clearing is one way. Turning grouping off makes the boxes available again but leaves
        // them unchecked, so earlier choices are lost.
        if (grouped)
            c->setChecked(false);
        c->setEnabled(!grouped);
    }
}

// QDialog comes here on Escape and when the window is closed by its title bar. The inherited
// version would end with 0; this one gives the same result as the Annuleren button.
void TKSB0001Form::reject()
{
    done(2);
}
