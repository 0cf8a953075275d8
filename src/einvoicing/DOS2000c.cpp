#include "DOS2000c.h"
#include "EInvoicingKit.h"

#include "ClientVar.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ClientVar;

TDOS2000cForm::TDOS2000cForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DOS2000cForm"));
    setWindowTitle(QStringLiteral("Weigeren document"));
    auto *grid = new QGridLayout(this);
    CBstatusreasoncode = new QComboBox(this);
    CBstatusreasoncode->setObjectName(QStringLiteral("CBstatusreasoncode"));
    EDstatusreason = new QLineEdit(this);
    EDstatusreason->setObjectName(QStringLiteral("EDstatusreason"));
    grid->addWidget(new QLabel(QStringLiteral("Reden : "), this), 0, 0);
    grid->addWidget(CBstatusreasoncode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Commentaar : "), this), 1, 0);
    grid->addWidget(EDstatusreason, 1, 1);
    auto *buttons = new QHBoxLayout;
    BTNok = ksb::einvoicing::button(this, "BTNok", QStringLiteral("Ok"));
    BTNannuleren = ksb::einvoicing::button(this, "BTNannuleren", QStringLiteral("Annuleren"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // The status reasons of an invoice response, in their order.
    static const char *const reasons[][2] = {
        {"REF", "Referentiegegevens foutief"},   {"LEG", "Bedrijfsgegevens foutief"},
        {"REC", "Gegevens van ontvanger foutief"}, {"QUA", "Hoeveelheden wijken af of factuurlijnen"},
        {"DEL", "Leveringsproblemen"},           {"PRI", "Prijzen foutief"},
        {"QTY", "Hoeveelheden foutief"},         {"ITM", "Fouten op factuurlijnen"},
        {"PAY", "Betaalvoorwaarden foutief"},    {"UNR", "Factuur onbekend"},
        {"FIN", "Financiële gegevens foutief"},  {"OTH", "Andere reden"}};
    for (const auto &r : reasons) {
        SLstatusreasoncode << QLatin1String(r[0]);
        CBstatusreasoncode->addItem(QString::fromUtf8(r[1]));
    }
    CBstatusreasoncode->setCurrentIndex(-1);
    connect(CBstatusreasoncode, &QComboBox::currentIndexChanged, this, [this] { UpdateOk(); });
    connect(EDstatusreason, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(BTNok, &QPushButton::clicked, this, [this] {
        const int index = CBstatusreasoncode->currentIndex();
        if (index < 0 || EDstatusreason->text().isEmpty())
            return;
        SelStatusReasoncode = SLstatusreasoncode.at(index);
        SelStatusReason = EDstatusreason->text();
        accept();
    });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(ksb::ui::scaled(480, UserSchaal), ksb::ui::scaled(140, UserSchaal));
    UpdateOk();
}

void TDOS2000cForm::UpdateOk()
{
    BTNok->setEnabled(CBstatusreasoncode->currentIndex() >= 0 && !EDstatusreason->text().isEmpty());
}
