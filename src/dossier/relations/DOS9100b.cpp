/*
 * Turns up to five rows of choices and a free condition into one condition text, SelSQL.
 * BouwSelectie collects the rows, has the text built and keeps it only if it parses; CheckOk then
 * sets the OK button from the description and SelSQL. Controle joins these two steps and reports a
 * failure, and Bevestig closes the dialog only after Controle succeeds. SelSQL is not updated
 * while the user types, so it can lag behind the rows until the next build.
 */
#include "DOS9100b.h"

#include "DialogKeys.h"

#include "ClientVar.h"
#include "ExtendedSelection.h"
#include "MessageBox.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ksb::objects;

TDOS9100bForm::TDOS9100bForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DOS9100bForm"));
    setWindowTitle(QStringLiteral("Toevoegen Uitgebreide Selectie"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    auto *top = new QHBoxLayout;
    EDoms = new QLineEdit(PANELscale);
    EDoms->setObjectName(QStringLiteral("EDoms"));
    EDoms->setMaxLength(40);
    // Lets eventFilter see the focus entering and leaving the description, which is when the OK
    // button is set again.
    EDoms->installEventFilter(this);
    top->addWidget(new QLabel(QStringLiteral("Omschrijving :"), PANELscale));
    top->addWidget(EDoms, 1);
    v->addLayout(top);

    auto *rows = new QGridLayout;
    rows->addWidget(new QLabel(QStringLiteral("Veld"), PANELscale), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Vergelijking"), PANELscale), 0, 2);
    rows->addWidget(new QLabel(QStringLiteral("Waarde"), PANELscale), 0, 3);
    QStringList fields, operators;
    // The lists follow the order of kSelectionFields and kSelectionOperators without sorting,
    // because BouwSelectie passes on the chosen index and not the text. Sorting or filtering the
    // entries here would select another field or operator.
    for (const auto &f : kSelectionFields)
        fields << QString::fromUtf8(f.choice);
    for (const auto &o : kSelectionOperators)
        operators << QString::fromUtf8(o.choice);
    const auto combo = [this](const QString &name, const QStringList &items) {
        auto *c = new QComboBox(PANELscale);
        c->setObjectName(name);
        c->addItems(items);
        return c;
    };
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        CBselveld[i] = combo(QStringLiteral("CBselveld") + n, fields);
        CBselop[i] = combo(QStringLiteral("CBselop") + n, operators);
        EDsel[i] = new QLineEdit(PANELscale);
        EDsel[i]->setObjectName(QStringLiteral("EDsel") + n);
        CBenof[i] = combo(QStringLiteral("CBenof") + QString::number(i + 2), {QStringLiteral("en"), QStringLiteral("of")});
        if (i > 0)
            rows->addWidget(CBenof[i - 1], i + 1, 0);
        rows->addWidget(CBselveld[i], i + 1, 1);
        rows->addWidget(CBselop[i], i + 1, 2);
        rows->addWidget(EDsel[i], i + 1, 3);
    }
    EDsel6 = new QLineEdit(PANELscale);
    EDsel6->setObjectName(QStringLiteral("EDsel6"));
    rows->addWidget(CBenof[4], 6, 0);
    rows->addWidget(new QLabel(QStringLiteral("Vrije voorwaarde :"), PANELscale), 6, 1);
    rows->addWidget(EDsel6, 6, 2, 1, 2);
    rows->setColumnStretch(3, 1);
    v->addLayout(rows);
    v->addStretch(1);

    auto *buttons = new QHBoxLayout;
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, PANELscale);
        b->setObjectName(QLatin1String(name));
        ksb::ui::makePlainButton(b);
        return b;
    };
    BTNcontroleer = button("BTNcontroleer", QStringLiteral("Controle"));
    BTNok = button("BTNok", QStringLiteral("Ok"));
    BTNannuleren = button("BTNannuleren", QStringLiteral("Annuleren"));
    buttons->addWidget(BTNcontroleer);
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    v->addLayout(buttons);
    connect(BTNcontroleer, &QPushButton::clicked, this, [this] { Controle(); });
    connect(BTNok, &QPushButton::clicked, this, [this] { Bevestig(); });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);

    // Row 1 starts on "Naam1 bevat"; rows 2-5 without field and operator, all "en".
    CBselveld[0]->setCurrentIndex(0);
    CBselop[0]->setCurrentIndex(0);
    for (int i = 1; i < 5; ++i) {
        CBselveld[i]->setCurrentIndex(-1);
        CBselop[i]->setCurrentIndex(-1);
    }
    for (QComboBox *c : CBenof)
        c->setCurrentIndex(0);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(760, ClientVar::UserSchaal), ksb::ui::scaled(330, ClientVar::UserSchaal));
    // SelSQL is still empty, so OK starts disabled and stays so until a build succeeds and a
    // description is present.
    CheckOk();
}

void TDOS9100bForm::BouwSelectie(QString *why)
{
    std::vector<SelectionRow> rows;
    // The first row has no joining word and passes 0; row i takes its own from CBenof[i - 1], so
    // the third row (i = 2) reads CBenof[1], named "CBenof3". An unused row passes -1 for its
    // field and operator.
    for (int i = 0; i < 5; ++i)
        rows.push_back({CBselveld[i]->currentIndex(), CBselop[i]->currentIndex(), EDsel[i]->text(),
                        i > 0 ? CBenof[i - 1]->currentIndex() : 0});
    const auto built = BuildSelectionCondition(rows, EDsel6->text(), CBenof[4]->currentIndex());
    // Cleared before the checks, so that each early return leaves SelSQL empty and a failed build
    // cannot keep the text of an earlier one.
    SelSQL.clear();
    if (!built) {
        if (why)
            *why = QStringLiteral("Kies een vergelijking voor elke rij met een veld en een waarde.");
        return;
    }
    // Nothing was filled in. That leaves SelSQL empty without a reason in *why, so Controle shows
    // just its general text.
    if (built->isEmpty())
        return;
    // Only a text of the selection grammar is kept: a free condition outside it is refused.
    const ParsedSelection parsed = ParseSelectionCondition(*built);
    if (!parsed.ok()) {
        if (why)
            *why = parsed.error;
        return;
    }
    SelSQL = *built;
}

// Tests the SelSQL of the last build and builds nothing itself; call BouwSelectie first when the
// rows may have changed.
bool TDOS9100bForm::CheckOk()
{
    const bool ok = !EDoms->text().isEmpty() && !SelSQL.isEmpty();
    BTNok->setEnabled(ok);
    return ok;
}

bool TDOS9100bForm::Controle()
{
    QString why;
    BouwSelectie(&why);
    // A good condition without a description fails here too; why is then empty and the general
    // text names the description.
    if (CheckOk())
        return true;
    QString text = QStringLiteral("Velden niet volledig/correct of geen Omschrijving ingegeven");
    if (!why.isEmpty())
        text += QLatin1Char('\r') + why;
    MsgError(1, {}, text, this);
    return false;
}

void TDOS9100bForm::Bevestig()
{
    // The rows as they are now, not as at the last "Controle".
    if (Controle())
        accept();
}

bool TDOS9100bForm::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: it goes on to the base class, so the field still handles its
    // focus as usual.
    if (watched == EDoms && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        CheckOk();
    return QDialog::eventFilter(watched, event);
}

void TDOS9100bForm::keyPressEvent(QKeyEvent *event)
{
    // The accepting key gets Bevestig and not accept, so the keyboard cannot skip the build and
    // the check that the OK button performs.
    if (!ksb::relations::editDialogKey(this, event, [this] { Bevestig(); }))
        QDialog::keyPressEvent(event);
}

void TDOS9100bForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
