/*
 * Shows the unlocked fiche 281.50 models beside the one stored for the open fiscal year, and lets
 * the user replace that choice. Vullen reads both through the shared table m_dm->aTBL and fills
 * LBmodellen and SLmodellen in step, so a list row leads to its model code. BTNcopyClick writes
 * the selected code to parameter row 50 on the server, and BTNsyncClick has the server synchronize
 * the models and then calls Vullen again.
 */
#include "KSB9170.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "KSBParameterRows.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>

using namespace ClientVar;
using namespace ksb::settings;

TKSB9170Form::TKSB9170Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9170Form"));
    setWindowTitle(QStringLiteral("Parameters - Fiches 281.50"));
    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    BTNsync = button(PANELscale, "BTNsync", QStringLiteral("Synchroniseer Modellen met Systeemdatabase"));
    v->addWidget(BTNsync, 0, Qt::AlignLeft);
    auto *h = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Beschikbare modellen"), PANELscale));
    LBmodellen = named<QListWidget>(PANELscale, "LBmodellen");
    left->addWidget(LBmodellen, 1);
    h->addLayout(left, 1);
    BTNcopy = button(PANELscale, "BTNcopy", QStringLiteral("->"));
    h->addWidget(BTNcopy, 0, Qt::AlignVCenter);
    auto *used = group(PANELscale, "GBmodelused", QString());
    auto *uv = new QVBoxLayout(used);
    uv->addWidget(new QLabel(QStringLiteral("Te Gebruiken Model in dit Boekjaar : "), used));
    LBLmodelused = named<QLabel>(used, "LBLmodelused");
    LBLmodelused->setText(QStringLiteral("(XXXX)"));
    uv->addWidget(LBLmodelused);
    uv->addStretch(1);
    h->addWidget(used, 1);
    v->addLayout(h, 1);

    connect(LBmodellen, &QListWidget::itemSelectionChanged, this, &TKSB9170Form::Check);
    // The work runs inside runReportingFailure because an exception must not escape from a Qt slot
    // into the event loop.
    connect(BTNcopy, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { BTNcopyClick(); }, this); });
    connect(BTNsync, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { BTNsyncClick(); }, this); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(640, UserSchaal), ksb::ui::scaled(400, UserSchaal));
    Vullen();
    LBmodellen->setFocus();
    // Sets the first state of the copy button, which otherwise follows changes of the selection
    // only.
    Check();
}

// Both queries use the same aTBL, so the first result is read to its end and closed before the
// second is opened.
void TKSB9170Form::Vullen()
{
    LBmodellen->clear();
    SLmodellen.clear();
    if (m_dm->Open_aTBL(QStringLiteral("KSB28150H"), QStringLiteral("*"), QStringLiteral("islocked='N'"),
                        QStringLiteral("model"), -1, -1)) {
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            const QString model = t.FieldByName(QStringLiteral("model")).AsString();
            LBmodellen->addItem(QStringLiteral("Model ") + model + QStringLiteral(" :  ")
                                + t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            // One code is added per list item, in the same order; BTNcopyClick uses the row number
            // as index into SLmodellen and depends on this.
            SLmodellen << model.trimmed();
        }
        t.Close();
    }
    // The fiscal year number is padded to four digits: BJnr 12 gives table BJ0012PM1.
    const QString table = QStringLiteral("BJ%1PM1").arg(BJnr, 4, 10, QLatin1Char('0'));
    if (m_dm->Open_aTBL(table, QStringLiteral("*"), QStringLiteral("nr=50"), QStringLiteral("nr"), -1, -1)) {
        auto &t = m_dm->aTBL;
        t.First();
        // An opened table without row 50 empties the label; if the table can't be opened, the
        // label keeps its earlier text.
        LBLmodelused->setText(t.Eof() ? QString() : t.FieldByName(QStringLiteral("par1")).AsString().trimmed());
        t.Close();
    }
}

void TKSB9170Form::Check()
{
    BTNcopy->setEnabled(!LBmodellen->selectedItems().isEmpty());
}

void TKSB9170Form::BTNcopyClick()
{
    // currentRow is -1 without a current item, and the upper bound keeps the index inside
    // SLmodellen.
    const int i = LBmodellen->currentRow();
    if (i < 0 || i >= SLmodellen.size())
        return;
    // The label is set before the call because its text is what the update sends.
    LBLmodelused->setText(SLmodellen[i]);
    namespace pm1 = ksb::objects::pm1;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    // Only the model text is given for row 50; the KeepText and KeepNumber values take the places
    // of the other columns.
    if (!proxy->B_PAR_BJpm1_Update(50, pm1::KeepText, LBLmodelused->text(), pm1::KeepText, pm1::KeepNumber,
                                   pm1::KeepNumber, pm1::KeepNumber, pm1::KeepNumber))
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Parameter niet opgeslagen"), QString(), QString(), this);
}

void TKSB9170Form::BTNsyncClick()
{
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    const auto result = proxy->B_28150_SyncWithSYS();
    // The lists are read again only after a successful synchronization; otherwise they stay as
    // they are.
    if (result && result->IsSuccess)
        Vullen();
}

// Escape closes the window on release of the key; other keys go on to the base class.
void TKSB9170Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TKSB9170Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
