/*
 * Edits one booking proposal, for purchase or for sales depending on the flag given to the
 * constructor. The two forms share most controls; those belonging to the other kind are not
 * created, so the methods test their pointers before use. VulInControls loads an existing row,
 * VulBvrst writes the controls to a record for the server, and CheckFields keeps OK disabled until
 * code and description are filled in. Yes/no values travel as letters, with J for yes.
 */
#include "KSB9100b.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace ksb::settings;

TKSB9100bForm::TKSB9100bForm(QWidget *owner, bool sales) : QDialog(owner), m_sales(sales)
{
    setObjectName(QLatin1String(sales ? "KSB9100cForm" : "KSB9100bForm"));
    setWindowTitle(QStringLiteral("Toevoegen Journaalpost"));
    auto *v = new QVBoxLayout(this);
    PANELtop = named<QWidget>(this, "PANELtop");
    auto *tf = new QFormLayout(PANELtop);
    tf->setContentsMargins(0, 0, 0, 0);
    EDbvrst = textEdit(PANELtop, "EDbvrst");
    EDbvrst->setMaxLength(5);
    // Turns typed letters into capitals. setText moves the cursor to the end, so its position is
    // put back: a b typed between A and C gives ABC with the cursor still after the B. textEdited
    // reacts to the user only, so the setText call does not trigger this handler again.
    connect(EDbvrst, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int at = EDbvrst->cursorPosition();
        EDbvrst->setText(text.toUpper());
        EDbvrst->setCursorPosition(at);
    });
    tf->addRow(QStringLiteral("Afkorting : "), EDbvrst);
    v->addWidget(PANELtop);
    auto *f = new QFormLayout;
    EDoms = textEdit(this, "EDoms");
    EDoms->setMaxLength(40);
    f->addRow(QStringLiteral("Omschrijving : "), EDoms);
    v->addLayout(f);

    auto *g = group(this, "GBafhandeling", QStringLiteral("BTW-afhandeling"));
    auto *gv = new QVBoxLayout(g);
    m_handling = new QButtonGroup(this);
    // Puts each option into the button group, which makes the choices exclusive, and into the
    // layout. The order of the calls is therefore the order on screen.
    const auto add = [&](const char *name, const QString &text) {
        auto *r = radio(g, name, text);
        m_handling->addButton(r);
        gv->addWidget(r);
        return r;
    };
    RBhandbtw = add("RBhandbtw", QStringLiteral("Afhandeling BTW"));
    RBhandmc = add("RBhandmc", QStringLiteral("Afhandeling Medecontractant"));
    // Sales has an I.C. code field but neither RBhandVERL nor CHBhandprive; purchase has those two
    // and no code field.
    if (sales) {
        RBhandIC = add("RBhandic", QStringLiteral("Afhandeling I.C."));
        auto *ic = new QFormLayout;
        EDiclcode = textEdit(g, "EDiclcode");
        ic->addRow(QStringLiteral("I.C.-Code : "), EDiclcode);
        gv->addLayout(ic);
        RBhanduitv = add("RBhanduitv", QStringLiteral("Afhandeling Uitvoer en/of vrijgestelde handelingen"));
        RBhandGeen = add("RBhandGeen", QStringLiteral("Geen"));
    } else {
        RBhandIC = add("RBhandIC", QStringLiteral("Afhandeling I.C. Verwerving"));
        RBhandVERL = add("RBhandVERL", QStringLiteral("Afhandeling Verlegging Heffing"));
        RBhanduitv = add("RBhanduitv", QStringLiteral("Afhandeling Invoer"));
        RBhandGeen = add("RBhandGeen", QStringLiteral("Geen "));
        CHBhandprive = check(g, "CHBhandprive", QStringLiteral("Voor dit Document is er een gedeelte Prive"));
        gv->addWidget(CHBhandprive);
    }
    CHBisints = check(g, "CHBisints", QStringLiteral("Voor dit Document moet de Intrastat ingevuld worden"));
    CHBisactief = check(g, "CHBisactief", QStringLiteral("Dit Boekingsvoorstel is uitgeschakeld "));
    gv->addWidget(CHBisints);
    gv->addWidget(CHBisactief);
    v->addWidget(g);

    auto *b = new QHBoxLayout;
    BTNok = button(this, "BTNok", QStringLiteral("OK"));
    BTNcancel = button(this, "BTNcancel", QStringLiteral("Annuleren"));
    b->addStretch(1);
    b->addWidget(BTNok);
    b->addWidget(BTNcancel);
    v->addLayout(b);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EDbvrst, &QLineEdit::textChanged, this, &TKSB9100bForm::CheckFields);
    connect(EDoms, &QLineEdit::textChanged, this, &TKSB9100bForm::CheckFields);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // The height comes from the content, because the two variants hold different numbers of
    // controls.
    resize(ksb::ui::scaled(520, ClientVar::UserSchaal), sizeHint().height());
    EDbvrst->setFocus();
    // Both fields are still empty here, so a new dialog starts with OK disabled.
    CheckFields();
}

// Call it after construction and before the dialog is shown. An exception while reading the fields
// is reported here and does not reach the caller.
void TKSB9100bForm::VulInControls(const ksb::memtable::TFDMemTable &pDS)
{
    try {
        setWindowTitle(QStringLiteral("Wijzigen Boekingsvoorstel"));
        const auto text = [&pDS](const char *f) { return pDS.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        CurrFC = text("fc");
        EDbvrst->setText(text("bvrst"));
        EDoms->setText(text("oms"));
        const std::pair<QRadioButton *, const char *> flags[] = {{RBhandbtw, "handbtw"}, {RBhandmc, "handmc"},
                                                                 {RBhandIC, "handic"},   {RBhandVERL, "handverl"},
                                                                 {RBhanduitv, "handuitv"}};
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // every flag is set as stored. RBhandGeen has no column: a row without a J leaves the
        // whole group unchecked.
        m_handling->setExclusive(false);
        for (const auto &[button, column] : flags)
            if (button)
                button->setChecked(text(column) == QLatin1String("J"));
        m_handling->setExclusive(true);
        if (CHBhandprive)
            CHBhandprive->setChecked(text("handprive") == QLatin1String("J"));
        CHBisints->setChecked(text("isints") == QLatin1String("J"));
        // The box says that the proposal is switched off, the reverse of the column: J leaves it
        // unchecked, and any other value, an empty one included, checks it.
        CHBisactief->setChecked(text("isactief") != QLatin1String("J"));
        if (EDiclcode)
            EDiclcode->setText(text("iclcode"));
        // The code is part of the key by which a proposal is deleted, so it cannot be changed
        // here; the focus goes to the first field still open.
        PANELtop->setEnabled(false);
        EDoms->setFocus();
        CheckFields();
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("Kan velden niet invullen"), ksb::session::failureText(e), QString(), this);
    }
}

// The document kind follows from the dialog variant and not from a loaded row. Controls that the
// variant lacks give a no or an empty text.
void TKSB9100bForm::VulBvrst(TBvrst &p) const
{
    p.SoortDoc = QLatin1String(m_sales ? "V" : "A");
    p.Fc = CurrFC;
    p.Bvrst = EDbvrst->text();
    p.Oms = EDoms->text();
    p.HandBtw = BooleanToJN(RBhandbtw->isChecked());
    // RBhandGeen is not written: choosing it simply leaves the five handling flags at no.
    p.HandMC = BooleanToJN(RBhandmc->isChecked());
    p.HandIC = BooleanToJN(RBhandIC->isChecked());
    p.HandVERL = BooleanToJN(RBhandVERL && RBhandVERL->isChecked());
    p.HandUitv = BooleanToJN(RBhanduitv->isChecked());
    p.HandPrive = BooleanToJN(CHBhandprive && CHBhandprive->isChecked());
    p.ICLCode = EDiclcode ? EDiclcode->text() : QString();
    p.IsInts = BooleanToJN(CHBisints->isChecked());
    // Reversed again on the way out, matching VulInControls: a checked box stores the proposal as
    // not active.
    p.isActief = BooleanToJN(!CHBisactief->isChecked());
}

// Text of spaces only counts as empty. The result serves the key handling as well as the OK
// button.
bool TKSB9100bForm::CheckFields()
{
    const bool ok = !EDbvrst->text().trimmed().isEmpty() && !EDoms->text().trimmed().isEmpty();
    BTNok->setEnabled(ok);
    return ok;
}

// Passes the same check that guards OK along to dialogKey; keys it does not handle go to the base
// class.
void TKSB9100bForm::keyReleaseEvent(QKeyEvent *event)
{
    if (!dialogKey(this, event, [this] { return CheckFields(); }))
        QDialog::keyReleaseEvent(event);
}
