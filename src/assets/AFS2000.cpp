/*
 * Asks up to which month depreciation is to be booked, in which journal and with what comment, and
 * leaves the booking itself to the caller. StelIn chooses between a batch run and a single
 * investment with its own amount, and has to be called before the dialog is shown. Each change of
 * month, year or journal updates SelTotDatum or SelDagb and ends in Controle, which lists the
 * problems in MEMOerr and decides whether the booking button is enabled.
 */
#include "AFS2000.h"
#include "AssetsKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "MessageBox.h"
#include "QV5Controls.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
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

TAFS2000Form::TAFS2000Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS2000Form"));
    setWindowTitle(QStringLiteral("Batchverwerking Afschrijvingen"));
    auto *v = new QVBoxLayout(this);
    LBLgeboekttot = new QLabel(this);
    LBLgeboekttot->setObjectName(QStringLiteral("LBLgeboekttot"));
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Afschrijvingen geboekt tot : ")));
    head->addWidget(LBLgeboekttot);
    head->addStretch(1);
    v->addLayout(head);
    auto *form = new QFormLayout;
    LBLboekjaar = new QLabel(BJKode, this);
    LBLboekjaar->setObjectName(QStringLiteral("LBLboekjaar"));
    form->addRow(QStringLiteral("Afshrijvingen in Boekjaar : "), LBLboekjaar);
    CBtotmaand = new QComboBox(this);
    CBtotmaand->setObjectName(QStringLiteral("CBtotmaand"));
    // The position in this list plus one is used as the month number, so the names have to run
    // from January to December.
    CBtotmaand->addItems(ksb::assets::monthNames());
    SBtotjaar = new QSpinBox(this);
    SBtotjaar->setObjectName(QStringLiteral("SBtotjaar"));
    // A year outside this range is moved to the nearest bound when the work date is filled in
    // below.
    SBtotjaar->setRange(2010, 2050);
    auto *date = new QHBoxLayout;
    date->addWidget(CBtotmaand);
    date->addWidget(SBtotjaar);
    form->addRow(QStringLiteral("Afschrijven tot : "), date);
    CBdagb = new QComboBox(this);
    CBdagb->setObjectName(QStringLiteral("CBdagb"));
    form->addRow(QStringLiteral("Boeken in Dagboek : "), CBdagb);
    PANELbedrag = new QWidget(this);
    PANELbedrag->setObjectName(QStringLiteral("PANELbedrag"));
    auto *amount = new QFormLayout(PANELbedrag);
    amount->setContentsMargins(0, 0, 0, 0);
    EDbedrag = new TTMSFNCEdit(PANELbedrag);
    EDbedrag->setObjectName(QStringLiteral("EDbedrag"));
    EDbedrag->SetEditType(etSignedFloat);
    EDbedrag->SetPrecision(2);
    EDbedrag->SetFloatValue(0);
    amount->addRow(QStringLiteral("Af te schrijven Bedrag : "), EDbedrag);
    form->addRow(PANELbedrag);
    MEMOcomm = new QPlainTextEdit(this);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    BTNcopycomm = new QPushButton(QStringLiteral("->"), this);
    BTNcopycomm->setObjectName(QStringLiteral("BTNcopycomm"));
    auto *comm = new QHBoxLayout;
    comm->addWidget(BTNcopycomm, 0, Qt::AlignTop);
    comm->addWidget(MEMOcomm, 1);
    form->addRow(QStringLiteral("Commentaar : "), comm);
    v->addLayout(form);
    MEMOerr = new QPlainTextEdit(this);
    MEMOerr->setObjectName(QStringLiteral("MEMOerr"));
    MEMOerr->setReadOnly(true);
    MEMOerr->setStyleSheet(QStringLiteral("color: red;"));
    MEMOerr->setMaximumHeight(70);
    v->addWidget(MEMOerr);
    auto *buttons = new QHBoxLayout;
    BTNok = new QPushButton(QStringLiteral("Batchverwerking Boeken"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    v->addLayout(buttons);

    connect(CBtotmaand, &QComboBox::currentIndexChanged, this, [this] { CBtotmaandChange(); });
    connect(SBtotjaar, &QSpinBox::valueChanged, this, [this] { CBtotmaandChange(); });
    connect(CBdagb, &QComboBox::currentIndexChanged, this, [this](int i) {
        SelDagb = i >= 0 && i < SLdagb.size() ? SLdagb.at(i) : QString();
        Controle();
    });
    // Replaces whatever is in the comment with a standard text. With March 2024 chosen it ends in
    // 31/03/2024.
    connect(BTNcopycomm, &QPushButton::clicked, this, [this] {
        MEMOcomm->setPlainText(QStringLiteral("Afschrijvingen tot : ") + toQDate(SelTotDatum).toString(QStringLiteral("dd/MM/yyyy")));
    });
    // Works out the date from the controls and checks everything once more, so the dialog closes
    // only on values that pass.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        CBtotmaandChange();
        if (Controle())
            accept();
    });
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);

    // Today stands in when no work date has been set.
    const QDate work = WerkDatum > 0 ? toQDate(WerkDatum) : QDate::currentDate();
    {
        // Both controls are set silently, so that no date is formed from a new month and an old
        // year; the call below then works it out once.
        const QSignalBlocker b1(CBtotmaand), b2(SBtotjaar);
        CBtotmaand->setCurrentIndex(work.month() - 1);
        SBtotjaar->setValue(work.year());
    }
    CBtotmaandChange();
    vulDagboeken();
    // CBtotmaandChange made its check before there was a journal, so the result has to be renewed
    // here.
    Controle();
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(640, UserSchaal), ksb::ui::scaled(420, UserSchaal));
}

TAFS2000Form::~TAFS2000Form() = default;

// Fills the journals and takes over the selected one. SelDagb is read from the combo directly, so
// it does not depend on a change signal during the fill.
void TAFS2000Form::vulDagboeken()
{
    bool none = false;
    ksb::assets::fillDepreciationJournals(m_dm, CBdagb, SLdagb, &none);
    if (none)
        MsgError(1, {}, QStringLiteral("Er zijn nog geen Afschrijvingsdagboeken aangemaakt !"));
    SelDagb = CBdagb->currentIndex() >= 0 ? SLdagb.value(CBdagb->currentIndex()) : QString();
}

// The end date is always the last day of the chosen month: index 1 with 2024 gives 29 February
// 2024.
void TAFS2000Form::CBtotmaandChange()
{
    SelTotDatum = dateToDateTime(ksb::assets::lastDayOfMonth(SBtotjaar->value(), CBtotmaand->currentIndex() + 1));
    Controle();
}

// Errors disable the booking button, while a warning is only shown. Both ends of the financial
// year are allowed. The whole text is rebuilt on each call, so a message disappears as soon as its
// cause is gone.
bool TAFS2000Form::Controle()
{
    QStringList lines;
    int errors = 0;
    if (SelTotDatum < BJVanDatum || SelTotDatum > BJTotDatum) {
        lines << QStringLiteral("FOUT : Datum valt buiten het boekjaar");
        ++errors;
    }
    if (SelDagb.trimmed().isEmpty()) {
        lines << QStringLiteral("FOUT : Geen dagboek geselecteerd");
        ++errors;
    }
    // A CurrDLA of 0 means that there is no earlier date to compare with. An equal date warns too:
    // after booking up to 31 March, choosing March again gives the warning and April does not.
    if (CurrDLA != 0 && CurrDLA >= SelTotDatum)
        lines << QStringLiteral("WAARSCHUWING : U heeft reeds later afgeschreven dan de gekozen afschrijvingdatum");
    MEMOerr->setPlainText(lines.join(u'\n'));
    BTNok->setEnabled(errors == 0);
    return errors == 0;
}

// For kind B the amount is hidden and the last date comes from pDLA. For any other kind the amount
// is shown, pDLA is not used, and the date is read from the AFSh record with the given bjnr and
// volgnr.
void TAFS2000Form::StelIn(const QString &pSoort, int pBjnr, int pVolgnr, double pDLA)
{
    if (pSoort == QLatin1String("B")) {
        setWindowTitle(QStringLiteral("Batchverwerking Afschrijven"));
        BTNok->setText(QStringLiteral("Batchverwerking Boeken"));
        PANELbedrag->hide();
        CurrDLA = pDLA;
    } else {
        setWindowTitle(QStringLiteral("Afschrijven volgens Eigen Methode"));
        BTNok->setText(QStringLiteral("Eigen Methode Boeken"));
        PANELbedrag->show();
        // The record counts as found only when exactly one row matches; none or several give the
        // error message.
        if (m_dm->Open_aTBL(QStringLiteral("AFSh"), QStringLiteral("dla"),
                            QStringLiteral("bjnr=%1 and volgnr=%2").arg(pBjnr).arg(pVolgnr), QStringLiteral("volgnr"), -1, -1) &&
            m_dm->aTBL.RecordCount() == 1) {
            m_dm->aTBL.First();
            CurrDLA = m_dm->aTBL.FieldByName(QStringLiteral("dla")).AsFloat();
        } else {
            MsgError(1, {}, QStringLiteral("FOUT : Investering niet gevonden"), this);
        }
        // The table is shared through m_dm, so it is closed on both paths before vulDagboeken goes
        // to m_dm again.
        m_dm->aTBL.Close();
    }
    LBLgeboekttot->setText(ksb::assets::shortDate(CurrDLA));
    vulDagboeken();
    // CurrDLA may have changed above, and the warning about a later date depends on it.
    Controle();
}

void TAFS2000Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
