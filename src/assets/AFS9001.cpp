/*
 * Two dialogs edit one group record each and hand it back in CurrAFS. The caller fills a dialog
 * through VulVelden, or StelIn for a new sub group, and the user edits. Ok, Annuleren and Escape
 * then all end in done, which copies the widgets into the record before closing. The main-group
 * dialog only asks that both texts are filled. In the sub-group dialog Ok is granted by Controle
 * alone, and nearly every later edit withdraws it until Controle has run again.
 */
#include "AFS9001.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MemTable.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// The parent owns the field. The limit also holds for text set by code: setText cuts a longer
// value off at that length.
QLineEdit *edit(QWidget *parent, const char *name, int limit)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(limit);
    return e;
}

// The validator limits typing only; setText bypasses it, so a stored value with other characters
// is still shown. The pattern accepts an empty field too, which toInt later reads as 0.
QLineEdit *digits(QWidget *parent, const char *name, int limit)
{
    auto *e = edit(parent, name, limit);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setText(QStringLiteral("0"));
    return e;
}

// The layout starts without a parent and gets one from the addLayout call of the caller. The
// stretch comes first, so the buttons sit at the right, and a widget inserted at index 0 lands at
// the far left.
QHBoxLayout *okCancel(QPushButton *ok, QPushButton *cancel)
{
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(ok);
    h->addWidget(cancel);
    return h;
}

QPushButton *kindButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A column that the table lacks reads as empty text instead of failing, so number columns read
// through toInt become 0.
QString kindCell(const ksb::memtable::TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

// ---- the main-group dialog ----

TAFS9001Form::TAFS9001Form(QWidget *parent) : QDialog(parent), CurrAFS(ksb::datasnap::makeRecord<TAFSgroepen>())
{
    setObjectName(QStringLiteral("AFS9001Form"));
    setWindowTitle(QStringLiteral("Toevoegen Hoofdgroep"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EDniv1 = edit(this, "EDniv1", 6);
    EDoms = edit(this, "EDoms", 80);
    form->addRow(QStringLiteral("Afkorting : "), EDniv1);
    form->addRow(QStringLiteral("Omschrijving : "), EDoms);
    v->addLayout(form);
    BTNok = kindButton(this, "BTNok", QStringLiteral("Ok"));
    BTNannuleren = kindButton(this, "BTNannuleren", QStringLiteral("Annuleren"));
    v->addLayout(okCancel(BTNok, BTNannuleren));
    connect(EDniv1, &QLineEdit::textChanged, this, [this] { CheckOKButton(); });
    connect(EDoms, &QLineEdit::textChanged, this, [this] { CheckOKButton(); });
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    // Both fields start empty without sending textChanged, so the first state of Ok has to be set
    // by hand.
    CheckOKButton();
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(480, UserSchaal), ksb::ui::scaled(150, UserSchaal));
}

TAFS9001Form::~TAFS9001Form() = default;

// Turns the dialog from adding to changing. The code is locked, so the record that comes back
// carries the same Niv1 as the group that was opened.
void TAFS9001Form::VulVelden(const QString &pNiv1, const QString &pOms, const QString &pIsActief)
{
    setWindowTitle(QStringLiteral("Wijzigen Groep"));
    EDniv1->setText(pNiv1);
    EDniv1->setEnabled(false);
    EDoms->setText(pOms);
    // Only "N", blanks around it ignored, keeps the group inactive; an empty or other value
    // becomes "J". The dialog has no box for this state, so it is held here until done writes it
    // back.
    m_isActief = pIsActief.trimmed() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("J");
}

bool TAFS9001Form::CheckOKButton()
{
    const bool ok = !EDniv1->text().isEmpty() && !EDoms->text().isEmpty();
    BTNok->setEnabled(ok);
    return ok;
}

// Both accept and reject arrive here, so CurrAFS is filled after a cancel too. The caller must
// look at the dialog result before using the record.
void TAFS9001Form::done(int r)
{
    CurrAFS->Niv1 = EDniv1->text();
    // This dialog has no field for a sub code, so a fixed text takes the place of Niv2 in each
    // record it returns.
    CurrAFS->Niv2 = QStringLiteral("xxxxxx");
    CurrAFS->Oms = EDoms->text();
    CurrAFS->IsActief = m_isActief;
    QDialog::done(r);
}

void TAFS9001Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// ---- the sub-group dialog ----

TAFS9003Form::TAFS9003Form(TDMForm *dm, QWidget *parent)
    : QDialog(parent), CurrAFS(ksb::datasnap::makeRecord<TAFSgroepen>()), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS9003Form"));
    setWindowTitle(QStringLiteral("Toevoegen Subgroep"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EDniv2 = edit(this, "EDniv2", 6);
    EDoms = edit(this, "EDoms", 80);
    form->addRow(QStringLiteral("Afkorting : "), EDniv2);
    form->addRow(QStringLiteral("Omschrijving : "), EDoms);
    CBactief = new QCheckBox(QStringLiteral("Deze groep is actief"), this);
    CBactief->setObjectName(QStringLiteral("CBactief"));
    form->addRow(QString(), CBactief);
    // Builds one row of account number and description. The pointers come in by reference, so the
    // call sets the form's own members. The description takes no focus, which keeps it out of the
    // tab order.
    const auto account = [this, form](const char *name, const char *omsName, const QString &caption, QLineEdit *&brs,
                                      QLineEdit *&oms) {
        brs = digits(this, name, 6);
        brs->setMaximumWidth(90);
        oms = edit(this, omsName, 80);
        oms->setReadOnly(true);
        oms->setFocusPolicy(Qt::NoFocus);
        auto *h = new QHBoxLayout;
        h->addWidget(brs);
        h->addWidget(oms, 1);
        form->addRow(caption, h);
    };
    account("EDbrs_inv", "EDinv_oms", QStringLiteral("Rekening Investering : "), EDbrs_inv, EDinv_oms);
    account("EDbrs_afs", "EDafs_oms", QStringLiteral("Rekening Afschrijving : "), EDbrs_afs, EDafs_oms);
    account("EDbrs_kos", "EDkos_oms", QStringLiteral("Rekening Kost : "), EDbrs_kos, EDkos_oms);
    account("EDbrs_meer", "EDmeer_oms", QStringLiteral("Rekening Meerwaarde : "), EDbrs_meer, EDmeer_oms);
    account("EDbrs_min", "EDmin_oms", QStringLiteral("Rekening Minwaarde : "), EDbrs_min, EDmin_oms);
    CBmethode = new QComboBox(this);
    CBmethode->setObjectName(QStringLiteral("CBmethode"));
    // The position in this list is the value stored as Methode, from 0 for "Lineair per dag" to 4
    // for "Eigen methode". Reordering or inserting items would change the meaning of existing
    // groups.
    CBmethode->addItems({QStringLiteral("Lineair per dag"), QStringLiteral("Lineair per maand"),
                         QStringLiteral("Degressief per Dag"), QStringLiteral("Degressief per maand"),
                         QStringLiteral("Eigen methode")});
    // Filling an empty combo box selects its first item. Setting -1 undoes that, so Controle
    // counts the method as missing until the user picks one.
    CBmethode->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Methode : "), CBmethode);
    const auto years = [this, form](const char *name, const QString &caption) {
        QLineEdit *e = digits(this, name, 4);
        e->setMaximumWidth(60);
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(new QLabel(QStringLiteral("Jaar"), this));
        h->addStretch(1);
        form->addRow(caption, h);
        return e;
    };
    EDduurtijd = years("EDduurtijd", QStringLiteral("Duurtijd : "));
    EDbmtjaren = years("EDbmtjaren", QStringLiteral("Herzieningstermijn BTW : "));
    v->addLayout(form);
    BTNcontrole = kindButton(this, "BTNcontrole", QStringLiteral("Controle"));
    BTNok = kindButton(this, "BTNok", QStringLiteral("Ok"));
    BTNannuleren = kindButton(this, "BTNannuleren", QStringLiteral("Annuleren"));
    auto *buttons = okCancel(BTNok, BTNannuleren);
    buttons->insertWidget(0, BTNcontrole);
    v->addLayout(buttons);

    // A change of the code runs the full check at once, including five account lookups per
    // keystroke. The fields below only withdraw Ok.
    connect(EDniv2, &QLineEdit::textChanged, this, [this] { Controle(); });
    connect(BTNcontrole, &QPushButton::clicked, this, [this] { Controle(); });
    for (QLineEdit *e : {EDoms, EDbrs_inv, EDbrs_afs, EDbrs_kos, EDbrs_meer, EDbrs_min, EDduurtijd, EDbmtjaren})
        connect(e, &QLineEdit::textChanged, this, [this] { okOff(); });
    connect(CBmethode, &QComboBox::currentIndexChanged, this, [this] { okOff(); });
    for (QLineEdit *e : {EDbrs_inv, EDbrs_afs, EDbrs_kos, EDbrs_meer, EDbrs_min})
        e->installEventFilter(this);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing has been checked yet; StelIn or VulVelden runs the first Controle.
    CBactief->setEnabled(false);
    BTNok->setEnabled(false);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(620, UserSchaal), ksb::ui::scaled(420, UserSchaal));
}

TAFS9003Form::~TAFS9003Form() = default;

// Withdraws Ok because the last check no longer covers what is on screen. The active box keeps its
// state until the next Controle. While VulVelden loads the fields this does nothing, as that
// method ends with its own check.
void TAFS9003Form::okOff()
{
    if (!m_filling)
        BTNok->setEnabled(false);
}

// The check cannot pass on a fresh form, since code, description and method are missing, which
// already makes three errors. It does fill in the descriptions found for the starting account "0".
void TAFS9003Form::StelIn(const QString &pNiv1)
{
    CurrNiv1 = pNiv1;
    Controle();
}

void TAFS9003Form::VulVelden(const ksb::memtable::TFDMemTable &pCDS)
{
    setWindowTitle(QStringLiteral("Wijzigen Subgroep"));
    m_filling = true;
    CurrNiv1 = kindCell(pCDS, "niv1");
    // This setText already triggers Controle on a half-filled form, as that connection ignores
    // m_filling. The Controle after loading replaces its outcome.
    EDniv2->setText(kindCell(pCDS, "niv2"));
    EDniv2->setEnabled(false);
    EDoms->setText(kindCell(pCDS, "oms"));
    EDbrs_inv->setText(kindCell(pCDS, "brs_inv"));
    EDbrs_afs->setText(kindCell(pCDS, "brs_afs"));
    EDbrs_kos->setText(kindCell(pCDS, "brs_kos"));
    EDbrs_meer->setText(kindCell(pCDS, "brs_meer"));
    EDbrs_min->setText(kindCell(pCDS, "brs_min"));
    CBmethode->setCurrentIndex(kindCell(pCDS, "methode").toInt());
    // The detour through int turns an empty cell into "0" and "007" into "7".
    EDduurtijd->setText(QString::number(kindCell(pCDS, "duurtijd").toInt()));
    EDbmtjaren->setText(QString::number(kindCell(pCDS, "bmtjaren").toInt()));
    m_filling = false;
    Controle();
    // Has to follow Controle, which clears the box on errors and decides whether it is enabled. A
    // group stored as "J" with one unknown account therefore opens unticked, and the user must
    // tick it again after correcting the account.
    CBactief->setChecked(kindCell(pCDS, "isactief") == QLatin1String("J") && CBactief->isEnabled());
    EDoms->setFocus();
}

// Only zero or not zero matters to the buttons. An empty account may count twice, once as empty
// and once for its failed lookup. The two periods are not counted, so 0 years passes.
int TAFS9003Form::Controle()
{
    int errors = 0;
    for (QLineEdit *e : {EDniv2, EDoms, EDbrs_inv, EDbrs_afs, EDbrs_kos, EDbrs_meer, EDbrs_min})
        if (e->text().trimmed().isEmpty())
            ++errors;
    if (CBmethode->currentIndex() < 0)
        ++errors;
    const std::pair<QLineEdit *, QLineEdit *> accounts[] = {{EDbrs_inv, EDinv_oms}, {EDbrs_afs, EDafs_oms},
                                                            {EDbrs_kos, EDkos_oms}, {EDbrs_meer, EDmeer_oms},
                                                            {EDbrs_min, EDmin_oms}};
    for (const auto &[brs, oms] : accounts) {
        const auto r = m_dm->AFS_LeesBrs(BJnr, brs->text().trimmed());
        // The description is replaced even when the lookup fails, so the text of an earlier
        // account does not stay beside a new number.
        oms->setText(r->Par1);
        if (!r->IsSuccess)
            ++errors;
    }
    // Success only makes the box available and never ticks it. Failure also unticks it, so a group
    // with errors cannot stay marked active.
    if (errors == 0) {
        CBactief->setEnabled(true);
    } else {
        CBactief->setChecked(false);
        CBactief->setEnabled(false);
    }
    BTNok->setEnabled(errors == 0);
    return errors;
}

bool TAFS9003Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Leaving the cost, gain or loss account checks; leaving the others asks for it.
        if (watched == EDbrs_kos || watched == EDbrs_meer || watched == EDbrs_min)
            Controle();
        else if (watched == EDbrs_inv || watched == EDbrs_afs)
            okOff();
    }
    // The event is passed on, not consumed, so the field still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// Runs for Ok and cancel alike. After a cancel the record may hold unchecked values, such as
// Methode -1 when no method was chosen. An empty period becomes 0.
void TAFS9003Form::done(int r)
{
    CurrAFS->Niv1 = CurrNiv1;
    CurrAFS->Niv2 = EDniv2->text();
    CurrAFS->Oms = EDoms->text();
    CurrAFS->IsActief = CBactief->isChecked() ? QStringLiteral("J") : QStringLiteral("N");
    CurrAFS->Brs_Inv = EDbrs_inv->text();
    CurrAFS->Brs_Afs = EDbrs_afs->text();
    CurrAFS->Brs_Kos = EDbrs_kos->text();
    CurrAFS->Brs_Meer = EDbrs_meer->text();
    CurrAFS->Brs_Min = EDbrs_min->text();
    CurrAFS->Methode = CBmethode->currentIndex();
    CurrAFS->DuurTijd = EDduurtijd->text().toInt();
    CurrAFS->BMTjaren = EDbmtjaren->text().toInt();
    QDialog::done(r);
}

void TAFS9003Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
