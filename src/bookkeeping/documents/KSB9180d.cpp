/*
 * Asks for a payroll account and the ledger account it converts to. "Ok" depends on BrsOK, which
 * only a look-up that returns an account sets to true. Entering the ledger field withdraws that
 * confirmation and Enter in it starts ZoekBrs, so the event filter on that field drives the
 * dialog. StelIn prepares the same dialog for changing an existing row.
 */
#include "KSB9180d.h"

#include "ClientVar.h"
#include "MemTable.h"
#include "Pickers.h"
#include "WindowKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TKSB9180dForm::TKSB9180dForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KSB9180dForm"));
    setWindowTitle(QStringLiteral("Toevoegen SODA Rekening"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *grid = new QGridLayout(PANELscale);
    LBLsodarek = new QLabel(QStringLiteral("Rek.Nr Soda : "), PANELscale);
    EDsodarek = new QLineEdit(PANELscale);
    EDsodarek->setObjectName(QStringLiteral("EDsodarek"));
    EDsodarek->setMaxLength(30);
    EDqvbrs = new QLineEdit(PANELscale);
    EDqvbrs->setObjectName(QStringLiteral("EDqvbrs"));
    EDqvbrs->setFixedWidth(100);
    LBLoms = new QLabel(QStringLiteral("(...)"), PANELscale);
    LBLoms->setObjectName(QStringLiteral("LBLoms"));
    grid->addWidget(LBLsodarek, 0, 0);
    grid->addWidget(EDsodarek, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Quarnel Rek.Nr : "), PANELscale), 1, 0);
    grid->addWidget(EDqvbrs, 1, 1);
    grid->addWidget(LBLoms, 1, 2);
    grid->setColumnStretch(2, 1);
    BTNok = new QPushButton(QStringLiteral("Ok"), PANELscale);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), PANELscale);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    grid->addLayout(buttons, 2, 0, 1, 3);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);

    ksb::ui::installEnterAsTab(this);
    ksb::ui::keepEnter(EDqvbrs);
    // Qt asks the filter installed last first, so the dialog sees Enter in this field before
    // filters installed earlier on it.
    EDqvbrs->installEventFilter(this);
    const int scale = ClientVar::UserSchaal;
    resize(ksb::ui::scaled(545, scale), ksb::ui::scaled(112, scale));
    EDsodarek->setFocus();
    Controle();
}

TKSB9180dForm::~TKSB9180dForm() = default;

// Ends with BrsOK false, so "Ok" stays disabled until Enter in the ledger field, even if its text
// is left as it was.
void TKSB9180dForm::StelIn(ksb::memtable::TFDMemTable &pDS)
{
    EDsodarek->setText(pDS.FieldByName(QStringLiteral("sodarek")).AsString().trimmed());
    EDqvbrs->setText(pDS.FieldByName(QStringLiteral("qvbrs")).AsString().trimmed());
    setWindowTitle(QStringLiteral("Wijzigen SODA rekening"));
    LBLsodarek->setEnabled(false);
    EDsodarek->setEnabled(false);
    EDqvbrs->setFocus();
    EnterQvbrs(); // the focus may not arrive before the dialog is shown
}

void TKSB9180dForm::EnterQvbrs()
{
    BrsOK = false;
    Controle();
}

void TKSB9180dForm::ZoekBrs()
{
    // Withdrawn before the look-up, so without a lookup, or with nothing picked, the account stays
    // unconfirmed while the typed text remains.
    BrsOK = false;
    LBLoms->clear();
    const auto &lookup = ksb::session::accountLookup();
    if (lookup.installed()) {
        const std::optional<ksb::session::PickedAccount> picked = lookup.ZoekRekening(this, EDqvbrs->text(), 0);
        raise();
        activateWindow();
        if (picked) {
            // The picked number replaces what was typed, so the caller reads the account that was
            // confirmed.
            EDqvbrs->setText(picked->brs);
            LBLoms->setText(picked->oms.trimmed());
            BrsOK = true;
        }
    }
    Controle();
}

bool TKSB9180dForm::Controle()
{
    int &fouten = ClientVar::AantalFouten;
    fouten = 0;
    fouten += EDsodarek->text().isEmpty();
    // With a payroll account filled in and no confirmation the count is 1 and "Ok" stays disabled.
    fouten += !BrsOK;
    BTNok->setEnabled(fouten == 0);
    return fouten == 0;
}

bool TKSB9180dForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDqvbrs) {
        if (event->type() == QEvent::FocusIn) {
            // Coming back from the ledger window is no new entry of the field.
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            // Without this test, the focus coming back after ZoekBrs could clear the BrsOK that it
            // had just set.
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                EnterQvbrs();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ZoekBrs();
                // Enter is consumed here, so the step to the next field is made by hand, whether
                // or not an account was found. Passed on, the key could reach QDialog and press
                // its default button.
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TKSB9180dForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
