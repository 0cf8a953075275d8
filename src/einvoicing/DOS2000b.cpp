#include "DOS2000b.h"
#include "EInvoicingKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace ClientVar;

TDOS2000bForm::TDOS2000bForm(TDMForm *dm, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("DOS2000bForm"));
    setWindowTitle(QStringLiteral("Instellen Boekjaar en Dagboek"));
    auto *grid = new QGridLayout(this);
    CBbj = new QComboBox(this);
    CBbj->setObjectName(QStringLiteral("CBbj"));
    CBdagb = new QComboBox(this);
    CBdagb->setObjectName(QStringLiteral("CBdagb"));
    grid->addWidget(new QLabel(QStringLiteral("Boeken in Boekjaar : "), this), 0, 0);
    grid->addWidget(CBbj, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dagboek : "), this), 1, 0);
    grid->addWidget(CBdagb, 1, 1);
    auto *buttons = new QHBoxLayout;
    BTNok = ksb::einvoicing::button(this, "BTNok", QStringLiteral("Ok"));
    BTNannuleren = ksb::einvoicing::button(this, "BTNannuleren", QStringLiteral("Annuleren"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(CBbj, &QComboBox::currentIndexChanged, this, [this] { CBbjChange(); });
    connect(CBdagb, &QComboBox::currentIndexChanged, this, [this] { CBdagbChange(); });
    resize(ksb::ui::scaled(420, UserSchaal), ksb::ui::scaled(150, UserSchaal));
}

void TDOS2000bForm::StelIn(const QString &pSoortDoc)
{
    SelSoortDoc = pSoortDoc;
    const QSignalBlocker block(CBbj);
    CBbj->clear();
    BjnrList.clear();
    auto &bj = m_dm->CDSbj;
    if (bj.Active()) {
        bj.SetFiltered(false);
        for (bj.First(); !bj.Eof(); bj.Next()) {
            CBbj->addItem(bj.FieldByName(QStringLiteral("oms")).AsString());
            BjnrList << bj.FieldByName(QStringLiteral("nr")).AsInteger();
        }
    }
    const int open = BjnrList.indexOf(BJnr);
    CBbj->setCurrentIndex(open >= 0 ? open : (BjnrList.isEmpty() ? -1 : 0));
    CBbjChange();
}

void TDOS2000bForm::CBbjChange()
{
    const int index = CBbj->currentIndex();
    SelBjnr = index >= 0 && index < BjnrList.size() ? BjnrList.at(index) : -1;
    const QSignalBlocker block(CBdagb);
    CBdagb->clear();
    DagbList.clear();
    SelDagb.clear();
    if (SelBjnr < 0)
        return;
    // The kind is this window's own "A" or "V", quoted as the read's condition asks.
    const QString where = QStringLiteral("soortdoc='%1'").arg(QString(SelSoortDoc).remove(QLatin1Char('\'')));
    if (!m_dm->Open_aTBL(QStringLiteral("BJ%1dagb").arg(SelBjnr, 4, 10, QLatin1Char('0')), QStringLiteral("*"), where,
                         QString(), -1, -1))
        return;
    auto &t = m_dm->aTBL;
    for (t.First(); !t.Eof(); t.Next()) {
        CBdagb->addItem(t.FieldByName(QStringLiteral("oms")).AsString());
        DagbList << t.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
    }
    t.Close();
    if (!DagbList.isEmpty())
        CBdagb->setCurrentIndex(0);
    CBdagbChange();
}

void TDOS2000bForm::CBdagbChange()
{
    const int index = CBdagb->currentIndex();
    SelDagb = index >= 0 && index < DagbList.size() ? DagbList.at(index) : QString();
}
