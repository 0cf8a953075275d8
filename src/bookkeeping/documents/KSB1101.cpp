/*
 * Asks for the number and revision of a new document, proposing the number that follows the last
 * one known to the server. ZoekLaatste fetches that last number and NextNumber turns it into the
 * proposal, which the user may overwrite. Each change runs CheckNewDocNr, which allows OK only for
 * a full eight-character number. The dialog closes with 1 for OK and 2 for cancel.
 */
#include "KSB1101.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TKSB1101Form::TKSB1101Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB1101Form"));
    setWindowTitle(QStringLiteral("Toevoegen Document"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Nieuw Documentnummer :"), this);
    label->setObjectName(QStringLiteral("LBLdoc"));
    EDdocnr = new QLineEdit(this);
    EDdocnr->setObjectName(QStringLiteral("EDdocnr"));
    EDdocnr->setMaxLength(8);
    // Shorter input has to be accepted or nobody could type a number digit by digit; the full
    // length is left to CheckNewDocNr.
    EDdocnr->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), EDdocnr));
    EDrevisie = new QLineEdit(this);
    EDrevisie->setObjectName(QStringLiteral("EDrevisie"));
    EDrevisie->setMaxLength(1);
    EDrevisie->setFixedWidth(30);
    row->addWidget(label);
    row->addWidget(EDdocnr, 1);
    row->addWidget(new QLabel(QStringLiteral("/"), this));
    row->addWidget(EDrevisie);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNok = new QPushButton(QStringLiteral("Ok (F12)"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    layout->addLayout(buttons);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(339, scale), ksb::ui::scaled(73, scale));

    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(EDdocnr, &QLineEdit::textChanged, this, [this] { CheckNewDocNr(); });
    connect(EDrevisie, &QLineEdit::textChanged, this, [this] { CheckNewDocNr(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // The field is still empty, so this starts the dialog with OK disabled.
    CheckNewDocNr();
    EDdocnr->setFocus();
}

// Numbering starts at 00000001 when the call failed or the last number is empty or not whole, such
// as "2024A". Otherwise the number is padded to eight, since CheckNewDocNr would refuse a bare
// "42".
QString TKSB1101Form::NextNumber(bool success, const QString &last)
{
    const QString t = last.trimmed();
    bool whole = false;
    t.toLongLong(&whole);
    if (!success || t == QLatin1String("*SCAN*") || !whole)
        return QStringLiteral("00000001");
    return PadZeros(IncNumberString(t), 8);
}

void TKSB1101Form::ZoekLaatste(const QString &pSoortDoc, const QString &pDagb)
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
        // The empty text marks a missing connection: the handler below then shows its general
        // message without a detail.
        if (!proxy)
            throw std::runtime_error(std::string());
        const auto result = proxy->B_DOC_H_GetLastDocnr(ClientVar::BJnr, pSoortDoc, pDagb);
        // A null result is treated like a refusal and proposes 00000001; only an exception leads
        // to the error message and an empty field.
        EDdocnr->setText(NextNumber(result && result->IsSuccess, result ? result->Par1 : QString()));
    } catch (const std::exception &e) {
        EDdocnr->clear();
        QString text = QStringLiteral("FOUT : Bij opzoeken laatste documentnummer");
        if (*e.what())
            text += QStringLiteral("\r\r") + QString::fromUtf8(e.what());
        MsgError(0, {}, text, this);
    }
    // Runs after success and failure alike. After a failure the empty field keeps OK disabled
    // until the user has typed eight digits.
    CheckNewDocNr();
    EDdocnr->setFocus();
    EDdocnr->selectAll();
}

// Counting is enough for typed input because the validator lets only digits through. The revision
// is not tested and may stay empty.
void TKSB1101Form::CheckNewDocNr()
{
    BTNok->setEnabled(EDdocnr->text().size() == 8);
}

void TKSB1101Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        CheckNewDocNr();
        if (BTNok->isEnabled())
            done(1);
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == BTNok
               && BTNok->isEnabled()) {
        done(1);
    }
    QDialog::keyReleaseEvent(event);
}

// Escape and closing the window arrive here, and the inherited version would return 0 instead of
// 2.
void TKSB1101Form::reject()
{
    done(2);
}
