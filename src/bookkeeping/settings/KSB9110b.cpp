/*
 * Edits one VAT code and leaves the result in its public fields for the caller to read; it makes
 * no server call itself. Constructed alone it is ready for a new code, while VulInControls, called
 * before the dialog is run, turns it into a change. CheckFields decides whether OK is available,
 * both on typing and for the confirm key. On closing, done turns the tick boxes into the letters
 * of SelSoortDoc.
 */
#include "KSB9110b.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

using namespace ksb::settings;

TKSB9110bForm::TKSB9110bForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KSB9110bForm"));
    setWindowTitle(QStringLiteral("Toevoegen BTW-Code"));
    auto *v = new QVBoxLayout(this);
    PANELtop = named<QWidget>(this, "PANELtop");
    auto *tf = new QFormLayout(PANELtop);
    tf->setContentsMargins(0, 0, 0, 0);
    EDbtwc = textEdit(PANELtop, "EDbtwc");
    EDbtwc->setMaxLength(10);
    tf->addRow(QStringLiteral("BTW-Code : "), EDbtwc);
    v->addWidget(PANELtop);
    auto *f = new QFormLayout;
    EDoms = textEdit(this, "EDoms");
    EDoms->setMaxLength(100);
    f->addRow(QStringLiteral("Omschrijving : "), EDoms);
    v->addLayout(f);

    // Builds one group of edits and stores each edit in the member meant for it. Both lists are
    // walked in step, so they need the same length and order: the first name "EDr1db" belongs to
    // the first address, that of EDr1db. The loop counts names only.
    const auto boxes = [this, v](const char *groupName, const QString &title, std::initializer_list<const char *> names,
                                 std::initializer_list<TTMSFNCEdit **> edits) {
        auto *g = group(this, groupName, title);
        auto *h = new QHBoxLayout(g);
        auto target = edits.begin();
        for (const char *name : names) {
            auto *e = textEdit(g, name);
            e->setMaxLength(5);
            e->setMaximumWidth(70);
            h->addWidget(e);
            **target++ = e;
        }
        h->addStretch(1);
        v->addWidget(g);
    };
    boxes("GBdebet", QStringLiteral("Roosters Debet"), {"EDr1db", "EDr2db", "EDr3db"}, {&EDr1db, &EDr2db, &EDr3db});
    boxes("GBcredit", QStringLiteral("Roosters Credit"), {"EDr1cr", "EDr2cr", "EDr3cr"}, {&EDr1cr, &EDr2cr, &EDr3cr});

    auto *kinds = group(this, "GBsoortdoc", QStringLiteral("Bruikbaar in volgende Documenten : "));
    auto *kv = new QVBoxLayout(kinds);
    CHBaan = check(kinds, "CHBaan", QStringLiteral("Aankoopdocumenten"));
    CHBver = check(kinds, "CHBver", QStringLiteral("Verkoopdocumenten"));
    CHBfin = check(kinds, "CHBfin", QStringLiteral("Financiële documenten"));
    CHBdiv = check(kinds, "CHBdiv", QStringLiteral("Documenten Diverse Verrichtingen"));
    // A new code starts with every kind ticked; left untouched, SelSoortDoc becomes "AVFD".
    for (QCheckBox *c : {CHBaan, CHBver, CHBfin, CHBdiv}) {
        c->setChecked(true);
        kv->addWidget(c);
    }
    v->addWidget(kinds);

    auto *af = new QFormLayout;
    EDbrs = accountEdit(this, "EDbrs");
    af->addRow(QStringLiteral("Gekoppeld aan Grootboekrekening (voor boeken BTW centralisatie) : "), EDbrs);
    v->addLayout(af);

    auto *b = new QHBoxLayout;
    BTNok = button(this, "BTNok", QStringLiteral("OK"));
    BTNcancel = button(this, "BTNcancel", QStringLiteral("Annuleren"));
    b->addStretch(1);
    b->addWidget(BTNok);
    b->addWidget(BTNcancel);
    v->addLayout(b);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    // CheckFields uses BTNok, so these connections come after the button is made. They also fire
    // when VulInControls sets the texts.
    connect(EDbtwc, &QLineEdit::textChanged, this, &TKSB9110bForm::CheckFields);
    connect(EDoms, &QLineEdit::textChanged, this, &TKSB9110bForm::CheckFields);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // The height comes from the size hint, so this stays after the last layout is filled.
    resize(ksb::ui::scaled(560, ClientVar::UserSchaal), sizeHint().height());
    EDbtwc->setFocus();
    // Code and description are still empty here, so OK starts disabled.
    CheckFields();
}

void TKSB9110bForm::VulInControls(const ksb::memtable::TFDMemTable &pDS)
{
    try {
        setWindowTitle(QStringLiteral("Wijzigen BTW-Code"));
        const auto text = [&pDS](const char *f) { return pDS.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        EDbtwc->setText(text("btwc"));
        EDoms->setText(text("oms"));
        EDr1db->setText(text("r1db"));
        EDr2db->setText(text("r2db"));
        EDr3db->setText(text("r3db"));
        EDr1cr->setText(text("r1cr"));
        EDr2cr->setText(text("r2cr"));
        EDr3cr->setText(text("r3cr"));
        EDbrs->setText(text("brs"));
        // Each letter is looked up on its own, whatever the order: "AF" ticks purchases and
        // financial documents and clears the two ticks the constructor had set for the others.
        const QString kinds = text("soortdoc");
        CHBaan->setChecked(kinds.contains(QLatin1Char('A')));
        CHBver->setChecked(kinds.contains(QLatin1Char('V')));
        CHBfin->setChecked(kinds.contains(QLatin1Char('F')));
        CHBdiv->setChecked(kinds.contains(QLatin1Char('D')));
        // Locks the code by disabling the panel around it. The constructor had put the focus
        // there, so it moves to the first debit box.
        PANELtop->setEnabled(false);
        EDr1db->setFocus();
        CheckFields();
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("Kan velden niet invullen"), ksb::session::failureText(e), QString(), this);
    }
}

// Blanks alone count as empty. Return boxes, ledger account and document kinds are not checked and
// may be left empty.
bool TKSB9110bForm::CheckFields()
{
    int errors = 0;
    for (const TTMSFNCEdit *e : {EDbtwc, EDoms})
        if (e->text().trimmed().isEmpty())
            ++errors;
    BTNok->setEnabled(errors == 0);
    return errors == 0;
}

// Accepting and rejecting both pass through here, so the letters are built on every close. The
// string is cleared first, or a second run would append to the old letters, and filled before the
// base call ends the dialog. Purchases and financial ticked give "AF"; no ticks give an empty
// string.
void TKSB9110bForm::done(int result)
{
    SelSoortDoc.clear();
    const std::pair<QCheckBox *, char> kinds[] = {{CHBaan, 'A'}, {CHBver, 'V'}, {CHBfin, 'F'}, {CHBdiv, 'D'}};
    for (const auto &[box, letter] : kinds)
        if (box->isChecked())
            SelSoortDoc += QLatin1Char(letter);
    QDialog::done(result);
}

void TKSB9110bForm::keyReleaseEvent(QKeyEvent *event)
{
    // The check is passed as a function, so it runs on the fields as they are when the key
    // arrives.
    if (!dialogKey(this, event, [this] { return CheckFields(); }))
        QDialog::keyReleaseEvent(event);
}
