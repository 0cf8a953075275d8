/*
 * Builds the common frame of the dialogs that book one operation on an investment and runs its
 * cycle of input, check and booking. A change of month, year or journal updates SelDatum or
 * SelDagb and then reruns Controleer, which rewrites the findings in MEMOerr but leaves BTNok
 * enabled. BTNok asks mayBook and then runs book, the derived dialog's own remote call, whose
 * result decides whether the dialog closes. The constructor computes neither the date nor the
 * journal, so a derived dialog has to run toWorkDate and VulDagboeken before SelDatum and SelDagb
 * mean anything.
 */
#include "AFSBookingFrame.h"
#include "AssetsKit.h"
#include "HeadingBand.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

// The two messages are copied into members because Controleer and BTNokClick need them long after
// the Texts passed in is gone.
TAFSBookingForm::TAFSBookingForm(TDMForm *dm, QWidget *parent, const Texts &texts)
    : QDialog(parent), m_dm(dm), m_dateMessage(texts.dateMessage), m_failure(texts.failure)
{
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(texts.caption);
    auto *v = new QVBoxLayout(this);
    RoundRect = ksb::assets::headingBand(this, LBLomsinv);
    v->addWidget(RoundRect);

    auto *form = new QFormLayout;
    LBLvbj = new QLabel(texts.yearLabel, this);
    LBLvbj->setObjectName(QStringLiteral("LBLvbj"));
    LBLboekjaar = new QLabel(BJKode, this);
    LBLboekjaar->setObjectName(QStringLiteral("LBLboekjaar"));
    form->addRow(LBLvbj, LBLboekjaar);
    Label3 = new QLabel(texts.dateLabel, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    CBtotmaand = new QComboBox(this);
    CBtotmaand->setObjectName(QStringLiteral("CBtotmaand"));
    CBtotmaand->addItems(ksb::assets::monthNames());
    SBtotjaar = new QSpinBox(this);
    SBtotjaar->setObjectName(QStringLiteral("SBtotjaar"));
    SBtotjaar->setRange(2010, 2050);
    auto *date = new QHBoxLayout;
    date->addWidget(CBtotmaand);
    date->addWidget(SBtotjaar);
    date->addStretch(1);
    form->addRow(Label3, date);
    CBdagb = new QComboBox(this);
    CBdagb->setObjectName(QStringLiteral("CBdagb"));
    CBdagb->setMinimumWidth(260);
    form->addRow(QStringLiteral("Boeken in Dagboek : "), CBdagb);
    v->addLayout(form);
    // Left empty here; a derived dialog places its own fields in it, between the journal and the
    // comment.
    PANELverkoop = new QWidget(this);
    PANELverkoop->setObjectName(QStringLiteral("PANELverkoop"));
    v->addWidget(PANELverkoop);
    MEMOcomm = new QPlainTextEdit(this);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    MEMOcomm->setMaximumHeight(80);
    LBLcomm = new QLabel(QStringLiteral("Commentaar : "), this);
    LBLcomm->setObjectName(QStringLiteral("LBLcomm"));
    auto *comm = new QFormLayout;
    comm->addRow(LBLcomm, MEMOcomm);
    v->addLayout(comm);
    MEMOerr = new QPlainTextEdit(this);
    MEMOerr->setObjectName(QStringLiteral("MEMOerr"));
    MEMOerr->setReadOnly(true);
    MEMOerr->setFrameShape(QFrame::NoFrame);
    MEMOerr->setStyleSheet(QStringLiteral("QPlainTextEdit { color: crimson; background: transparent; }"));
    MEMOerr->setMaximumHeight(70);
    v->addWidget(MEMOerr);
    // Spare height goes under the messages, not between the panels and the comment.
    v->addStretch(1);
    auto *buttons = new QHBoxLayout;
    BTNok = new QPushButton(texts.okCaption, this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    v->addLayout(buttons);

    // Connected after the combos and the spin box got their first contents, so construction does
    // not run Controleer. That matters because ownTest and laterTest are virtual and would not
    // reach the derived dialog from this constructor.
    connect(CBtotmaand, &QComboBox::currentIndexChanged, this, [this] { CBtotmaandChange(); });
    connect(SBtotjaar, &QSpinBox::valueChanged, this, [this] { CBtotmaandChange(); });
    connect(CBdagb, &QComboBox::currentIndexChanged, this, [this] { CBdagbChange(); });
    connect(BTNok, &QPushButton::clicked, this, [this] { BTNokClick(); });
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(texts.width, UserSchaal), ksb::ui::scaled(texts.height, UserSchaal));
}

TAFSBookingForm::~TAFSBookingForm() = default;

void TAFSBookingForm::toWorkDate()
{
    // A WerkDatum of 0 means that no work date is set; today is used then.
    const QDate work = WerkDatum > 0 ? toQDate(WerkDatum) : QDate::currentDate();
    {
        // Both signals are blocked so that the check does not run on a new month with the old
        // year. CBtotmaandChange below then runs once, also when neither value changed. The spin
        // box clamps to its range, so a work date in 2008 shows 2010.
        const QSignalBlocker b1(CBtotmaand), b2(SBtotjaar);
        CBtotmaand->setCurrentIndex(work.month() - 1);
        SBtotjaar->setValue(work.year());
    }
    CBtotmaandChange();
}

void TAFSBookingForm::setHeading(const QString &oms)
{
    LBLomsinv->setText(QString(oms.trimmed()).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void TAFSBookingForm::CBtotmaandChange()
{
    // The combo counts months from 0, so index 1 with year 2024 gives 29 February 2024.
    SelDatum = dateToDateTime(ksb::assets::lastDayOfMonth(SBtotjaar->value(), CBtotmaand->currentIndex() + 1));
    Controleer();
}

void TAFSBookingForm::VulDagboeken()
{
    // Filling the combo emits index changes while SLdagb may not match it yet; CBdagbChange
    // ignores them and is called once when both are complete.
    m_filling = true;
    ksb::assets::fillDepreciationJournals(m_dm, CBdagb, SLdagb);
    m_filling = false;
    CBdagbChange();
}

void TAFSBookingForm::CBdagbChange()
{
    if (m_filling)
        return;
    const int i = CBdagb->currentIndex();
    // SLdagb runs parallel to the items of CBdagb. Without a selection SelDagb becomes empty,
    // which Controleer reports as a missing journal.
    SelDagb = i >= 0 && i < SLdagb.size() ? SLdagb.at(i).trimmed() : QString();
    Controleer();
}

bool TAFSBookingForm::Controleer()
{
    QStringList lines;
    int errors = ownTest(lines);
    // Both bounds belong to the fiscal year: a booking date equal to BJTotDatum passes.
    if (SelDatum < BJVanDatum || SelDatum > BJTotDatum) {
        lines << m_dateMessage;
        ++errors;
    }
    if (SelDagb.isEmpty()) {
        lines << QStringLiteral("FOUT : Geen dagboek geselecteerd");
        ++errors;
    }
    errors += laterTest(lines);
    MEMOerr->setPlainText(lines.join(u'\n'));
    return errors == 0;
}

void TAFSBookingForm::BTNokClick()
{
    if (!mayBook())
        return;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = book(*proxy);
        if (r && r->IsSuccess) {
            accept();
            return;
        }
        // Reached for a null result as well as for a refusal; r.get() may therefore be null here.
        MsgErrorEx(0, {}, m_failure, r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, m_failure + QStringLiteral("\r\r") + ksb::session::failureText(e), this);
    }
}

void TAFSBookingForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
