/*
 * Builds the common part of a journal dialog, reads journals from the year's table and keeps OK in
 * step with the check. The constructor makes the widgets, a derived dialog adds its rows to
 * m_form, and finishLayout then places the rest. A new journal keeps CurrMode "I" and uses
 * ReadCodes to know the codes in use; an existing one goes through ReadRow and then FillShared.
 * Each change of the code or the description runs CheckFields, and Values hands over the result.
 */
#include "JournalDialog.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace ClientVar;

namespace ksb::settings {

namespace {

// Doubles each single quote before wrapping the text, so a quote in a value cannot end the SQL
// literal early: O'Neil becomes 'O''Neil'.
QString literal(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace

// BJnr is padded with zeros to four digits, so 7 gives BJ0007dagb.
QString JournalDialog::JournalTable()
{
    return QStringLiteral("BJ%1dagb").arg(BJnr, 4, 10, QLatin1Char('0'));
}

// The test is on null, not on empty: leaving dagb out selects the whole kind, while an empty but
// non-null code still adds the condition dagb=''.
QString JournalDialog::KindCondition(const QString &soortDoc, const QString &dagb)
{
    QString condition = QStringLiteral("soortdoc=") + literal(soortDoc);
    if (!dagb.isNull())
        condition += QStringLiteral(" AND dagb=") + literal(dagb);
    return condition;
}

// The parameter memo, the error memo and the buttons are created here but get their place in
// finishLayout, because the rows of the derived dialog have to come above them.
JournalDialog::JournalDialog(TDMForm *dm, QWidget *owner, const char *name) : QDialog(owner), m_dm(dm)
{
    setObjectName(QString::fromLatin1(name));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *v = new QVBoxLayout(this);
    PANELheader = named<QWidget>(this, "PANELheader");
    auto *hf = new QFormLayout(PANELheader);
    hf->setContentsMargins(0, 0, 0, 0);
    EDdagb = textEdit(PANELheader, "EDdagb");
    EDdagb->setMaxLength(6);
    hf->addRow(QStringLiteral("Afkorting : "), EDdagb);
    v->addWidget(PANELheader);
    m_form = new QFormLayout;
    v->addLayout(m_form);

    EDoms = textEdit(this, "EDoms");
    EDoms->setMaxLength(30);
    EDscandagb = textEdit(this, "EDscandagb");
    EDscandagb->setMaxLength(10);
    CHBlcent = check(this, "CHBlcent", QStringLiteral("Dagboek opnemen op Lijst Centralisaties"));
    CHBlcent->setChecked(true);
    CHBdefault = check(this, "CHBdefault", QString());
    MEMOparams = named<QPlainTextEdit>(this, "MEMOparams");
    MEMOerr = named<QPlainTextEdit>(this, "MEMOerr");
    MEMOerr->setReadOnly(true);
    MEMOerr->setMaximumHeight(80);
    BTNok = button(this, "BTNok", QStringLiteral("Ok"));
    BTNcancel = button(this, "BTNcancel", QStringLiteral("Annuleren"));
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);

    // The connections come after the widgets that CheckFields touches, and no text is set between
    // here and the end of the constructor. A check run from here would reach the base ExtraChecks,
    // not the override of the derived dialog.
    connect(EDdagb, &QLineEdit::textChanged, this, &JournalDialog::CheckFields);
    connect(EDoms, &QLineEdit::textChanged, this, &JournalDialog::CheckFields);
    // NormalizesCode is asked each time the field is left, not once here, so the override of the
    // derived dialog counts.
    connect(EDdagb, &QLineEdit::editingFinished, this, [this] {
        if (NormalizesCode())
            EDdagb->setText(NormalizeName(EDdagb->text(), QStringLiteral(" ")));
    });
    connect(EDoms, &QLineEdit::editingFinished, this,
            [this] { EDoms->setText(NormalizeName(EDoms->text(), QStringLiteral(" "))); });
}

JournalDialog::~JournalDialog()
{
    // The fields lose their focus while they are destroyed: no check or normalising of a
    // dialog that is going away.
    for (QObject *field : findChildren<QObject *>())
        field->disconnect(this);
}

// The cast relies on the QVBoxLayout that the constructor installs on the dialog. The parameters
// are appended to m_form, so a row that a dialog adds after this call would end up below them.
// Without templates CBaddpar and BTNaddpar stay null.
void JournalDialog::finishLayout(bool templates)
{
    auto *v = static_cast<QVBoxLayout *>(layout());
    auto *params = new QVBoxLayout;
    params->addWidget(MEMOparams);
    if (templates) {
        auto *h = new QHBoxLayout;
        CBaddpar = combo(this, "CBaddpar", {});
        BTNaddpar = button(this, "BTNaddpar", QStringLiteral("Toevoegen"));
        h->addWidget(CBaddpar, 1);
        h->addWidget(BTNaddpar);
        params->addLayout(h);
        connect(BTNaddpar, &QPushButton::clicked, this, &JournalDialog::BTNaddparClick);
    }
    m_form->addRow(QStringLiteral("Parameters : "), params);
    v->addWidget(MEMOerr);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(BTNok);
    b->addWidget(BTNcancel);
    v->addLayout(b);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(560, UserSchaal), sizeHint().height());
    EDdagb->setFocus();
}

// An empty template list has current index -1, and then nothing is added. Otherwise the chosen
// template becomes a new last line of the memo, and existing text stays.
void JournalDialog::BTNaddparClick()
{
    if (!CBaddpar || CBaddpar->currentIndex() < 0)
        return;
    MEMOparams->appendPlainText(CBaddpar->currentText());
}

// SLdagb is emptied before the read, so a failed read leaves no codes to compare with. The
// accounts are appended without clearing the caller's list; when that starts empty, entry n
// belongs to code n in SLdagb.
void JournalDialog::ReadCodes(const QString &soortDoc, QStringList *accounts)
{
    SLdagb.clear();
    const QString fields = accounts ? QStringLiteral("dagb,brs") : QStringLiteral("dagb");
    if (!m_dm->Open_aTBL(JournalTable(), fields, KindCondition(soortDoc), QString(), -1, -1))
        return;
    auto &t = m_dm->aTBL;
    for (t.First(); !t.Eof(); t.Next()) {
        SLdagb << t.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
        if (accounts)
            *accounts << t.FieldByName(QStringLiteral("brs")).AsString().trimmed();
    }
    t.Close();
}

// Switches to mode "U" before reading, which turns off the duplicate check in CheckFields. False
// means a failed read or no such row. After true the table is left open on its first row, where
// FillShared expects it.
bool JournalDialog::ReadRow(const QString &soortDoc, const QString &dagb)
{
    CurrMode = QStringLiteral("U");
    if (!m_dm->Open_aTBL(JournalTable(), QStringLiteral("*"), KindCondition(soortDoc, dagb), QString(), -1, -1))
        return false;
    m_dm->aTBL.First();
    return !m_dm->aTBL.Eof();
}

// Needs the row that ReadRow left current. Setting the texts already triggers CheckFields, so the
// mode must be "U" by then, or the journal's own code could count as a duplicate.
void JournalDialog::FillShared()
{
    const auto &t = m_dm->aTBL;
    const auto text = [&t](const char *f) { return t.FieldByName(QLatin1String(f)).AsString(); };
    EDdagb->setText(text("dagb").trimmed());
    EDoms->setText(text("oms").trimmed());
    EDscandagb->setText(text("scandagb").trimmed());
    CHBdefault->setChecked(JNToBoolean(text("isdefault")));
    CHBlcent->setChecked(JNToBoolean(text("lcent")));
    MEMOparams->setPlainText(text("params"));
    // The code identifies the stored journal and is locked with its panel, so typing starts in the
    // description.
    PANELheader->setEnabled(false);
    EDoms->setFocus();
}

void JournalDialog::FillCurrencies(QComboBox *box)
{
    box->clear();
    auto &mu = m_dm->CDSmu;
    if (mu.Active())
        for (mu.First(); !mu.Eof(); mu.Next())
            box->addItem(mu.FieldByName(QStringLiteral("afk")).AsString().trimmed());
    // findText gives -1 when the dossier currency is not in the list, which leaves the box without
    // a selection.
    box->setCurrentIndex(box->findText(DefaultMunt.trimmed(), Qt::MatchExactly));
}

// Collects all errors instead of stopping at the first, so the user sees them together. The
// comparison with SLdagb ignores case: with "AANK" in use, "aank" is refused for a new journal.
bool JournalDialog::CheckFields()
{
    QStringList errors;
    if (EDdagb->text().trimmed().isEmpty())
        errors << QStringLiteral("FOUT : Nog geen Afkorting ingegeven");
    if (EDoms->text().trimmed().isEmpty())
        errors << QStringLiteral("FOUT : Nog geen Omschrijving ingegeven");
    if (CurrMode == QLatin1String("I") && SLdagb.contains(EDdagb->text(), Qt::CaseInsensitive))
        errors << QStringLiteral("FOUT : Afkorting bestaat reeds !!");
    ExtraChecks(errors);
    MEMOerr->setPlainText(errors.join(QLatin1Char('\n')));
    BTNok->setEnabled(errors.isEmpty());
    return errors.isEmpty();
}

// Fills only what the shared fields hold; munt, brs, iban and bic stay empty and dtype and dsoort
// stay 0 unless an override sets them.
JournalValues JournalDialog::Values() const
{
    JournalValues v;
    v.dagb = EDdagb->text();
    v.oms = EDoms->text();
    v.isDefault = BooleanToJN(CHBdefault->isChecked());
    v.lcent = BooleanToJN(CHBlcent->isChecked());
    v.scanDagb = EDscandagb->text();
    v.params = MEMOparams->toPlainText();
    return v;
}

// The check is passed as a callback, so dialogKey decides whether it runs. Only keys that
// dialogKey does not handle go on to QDialog.
void JournalDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (!dialogKey(this, event, [this] { return CheckFields(); }))
        QDialog::keyReleaseEvent(event);
}

} // namespace ksb::settings
