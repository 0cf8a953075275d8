/*
 * Collects the choices for a report in a dialog and copies them into a parameter object; the
 * dialog starts no report itself. Combo handlers keep the Sel fields in step with the screen: the
 * fiscal year sets the end month and year, and a new main group refills the sub groups. While
 * lists are filled, m_filling silences those handlers, after which they are called once by hand.
 * The caller sets the report kind with StelIn and, after the dialog is accepted, reads the result
 * with Vul, passing the kind again because it is not stored.
 */
#include "AFS3000.h"
#include "AssetsKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

TAFS3000Form::TAFS3000Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS3000Form"));
    setWindowTitle(QStringLiteral("Afdrukken Afschrijvingstabel"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    const auto check = [this](const char *name, const QString &caption) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    EDtoestand = new QLineEdit(this);
    EDtoestand->setObjectName(QStringLiteral("EDtoestand"));
    EDtoestand->setMaxLength(255);
    CBbj = combo("CBbj");
    CBniv1 = combo("CBniv1");
    CBniv2 = combo("CBniv2");
    CBtotmaand = combo("CBtotmaand");
    // Filled before the signals are connected, so selecting the first month does not yet run
    // CBtotmaandChange.
    CBtotmaand->addItems(ksb::assets::monthNames());
    SBtotjaar = new QSpinBox(this);
    SBtotjaar->setObjectName(QStringLiteral("SBtotjaar"));
    // QSpinBox clamps to this range, also for the year that CBbjChange sets.
    SBtotjaar->setRange(2010, 2050);
    CBstatus = combo("CBstatus");
    // The index is what Vul sends as Selstatus: 0 for all, 1 for active only. The texts may
    // change, but their order may not. The same holds for CBrtype and CBlayout below.
    CBstatus->addItems({QStringLiteral("Allemaal"), QStringLiteral("Enkel de Actieve Investeringen")});
    CBstatus->setCurrentIndex(1);
    CHBcomm = check("CHBcomm", QStringLiteral("Afdrukken Commentaar van Investeringen"));
    CHBjp = check("CHBjp", QStringLiteral("Afdrukken Journaalposten"));
    CHBdrukd2 = check("CHBdrukd2", QStringLiteral("Afdrukken Aankoopdocument(en)"));
    CBrtype = combo("CBrtype");
    CBrtype->addItems({QStringLiteral("PDF-formaat"), QStringLiteral("XML-formaat")});
    CBlayout = combo("CBlayout");
    CBlayout->addItems({QStringLiteral("Volledige Afschrijvingstabel"), QStringLiteral("Silverfin import profiel")});
    form->addRow(QStringLiteral("Toestand op : "), EDtoestand);
    form->addRow(QStringLiteral("Van Boekjaar : "), CBbj);
    form->addRow(QStringLiteral("Hoofdgroep :"), CBniv1);
    form->addRow(QStringLiteral("Subgroep : "), CBniv2);
    auto *date = new QHBoxLayout;
    date->addWidget(CBtotmaand);
    date->addWidget(SBtotjaar);
    date->addStretch(1);
    form->addRow(QStringLiteral("Tot : "), date);
    form->addRow(QStringLiteral("Status : "), CBstatus);
    form->addRow(CHBcomm);
    form->addRow(CHBjp);
    form->addRow(CHBdrukd2);
    form->addRow(QStringLiteral("Resultaat : "), CBrtype);
    form->addRow(QStringLiteral("Lay-out : "), CBlayout);
    v->addLayout(form);
    MEMOerr = new QPlainTextEdit(this);
    MEMOerr->setObjectName(QStringLiteral("MEMOerr"));
    MEMOerr->setReadOnly(true);
    MEMOerr->setMaximumHeight(60);
    MEMOerr->setStyleSheet(QStringLiteral("color: red;"));
    v->addWidget(MEMOerr);
    auto *buttons = new QHBoxLayout;
    BTNstart = new QPushButton(QStringLiteral("Rapport Opmaken"), this);
    BTNstart->setObjectName(QStringLiteral("BTNstart"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addStretch(1);
    buttons->addWidget(BTNstart);
    buttons->addWidget(BTNcancel);
    v->addLayout(buttons);
    connect(BTNstart, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CBbj, &QComboBox::currentIndexChanged, this, [this] { CBbjChange(); });
    connect(CBtotmaand, &QComboBox::currentIndexChanged, this, [this] { CBtotmaandChange(); });
    connect(SBtotjaar, &QSpinBox::valueChanged, this, [this] { CBtotmaandChange(); });
    connect(CBniv1, &QComboBox::currentIndexChanged, this, [this] { CBniv1Change(); });
    // SelNiv2 follows the user's choice only. During a refill the index moves while SLniv2 may not
    // match it yet, hence the m_filling and range tests.
    connect(CBniv2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0 && i < SLniv2.size())
            SelNiv2 = SLniv2.at(i);
    });
    // The lay-out can be chosen for XML only, which is index 1 of CBrtype.
    connect(CBrtype, &QComboBox::currentIndexChanged, this, [this] { CBlayout->setEnabled(CBrtype->currentIndex() == 1); });

    m_filling = true;
    ksb::assets::fillMainGroups(m_dm, CBniv1, SLniv1, true);
    m_filling = false;
    CBniv1->setCurrentIndex(0);
    // If index 0 was already selected during the fill, setCurrentIndex sends no signal, so the
    // handler is called directly to load the sub groups.
    CBniv1Change();
    m_filling = true;
    CBbj->clear();
    SLbjnr.clear();
    if (m_dm->Open_aTBL(QStringLiteral("KSBbj"), QStringLiteral("*"), QString(), QStringLiteral("nr"), -1, -1))
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
            CBbj->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            // SLbjnr runs parallel to the combo: its entry i is the number of the year shown at
            // index i.
            SLbjnr << m_dm->aTBL.FieldByName(QStringLiteral("nr")).AsInteger();
        }
    m_dm->aTBL.Close();
    m_filling = false;
    // indexOf gives -1 when the open year is not in the list; max turns that into the first entry.
    CBbj->setCurrentIndex(std::max(0, int(SLbjnr.indexOf(BJnr))));
    // Needed when the open year is the first entry, since the index then does not change and no
    // signal comes.
    CBbjChange();
    CBrtype->setCurrentIndex(0);
    CBlayout->setEnabled(false);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(596, UserSchaal), ksb::ui::scaled(468, UserSchaal));
}

TAFS3000Form::~TAFS3000Form() = default;

void TAFS3000Form::CBbjChange()
{
    if (m_filling)
        return;
    const int i = CBbj->currentIndex();
    // -1 stands for no year when the combo is empty.
    SelBjnr = i >= 0 && i < SLbjnr.size() ? SLbjnr.at(i) : -1;
    auto &bj = m_dm->CDSbj;
    int found = 0;
    double van = 0, tot = 0;
    if (bj.Active())
        for (bj.First(); !bj.Eof(); bj.Next())
            if (bj.FieldByName(QStringLiteral("nr")).AsInteger() == SelBjnr) {
                ++found;
                van = bj.FieldByName(QStringLiteral("van")).AsFloat();
                tot = bj.FieldByName(QStringLiteral("tot")).AsFloat();
            }
    // The year's dates are taken over only when exactly one row carries the number.
    if (found == 1) {
        SelBjVanDatum = van;
        SelBjTotDatum = tot;
        const QDate end = toQDate(tot);
        // Without the blockers, setting the month would run CBtotmaandChange with the new month
        // and the old year. With both blocked it runs once, below. An end date of 31/12/2024 gives
        // index 11 and year 2024.
        const QSignalBlocker b1(CBtotmaand), b2(SBtotjaar);
        CBtotmaand->setCurrentIndex(end.month() - 1);
        SBtotjaar->setValue(end.year());
    }
    CBtotmaandChange();
}

void TAFS3000Form::CBtotmaandChange()
{
    // The combo counts months from 0 and lastDayOfMonth from 1, so February at index 1 is passed
    // as 2.
    SelTotDatum = dateToDateTime(ksb::assets::lastDayOfMonth(SBtotjaar->value(), CBtotmaand->currentIndex() + 1));
    // Both limits belong to the year: a date equal to its first or last day gives no message. The
    // result only changes the text; BTNstart stays usable.
    MEMOerr->setPlainText(SelTotDatum < SelBjVanDatum || SelTotDatum > SelBjTotDatum
                              ? QStringLiteral("FOUT : Datum valt buiten het boekjaar")
                              : QString());
}

void TAFS3000Form::CBniv1Change()
{
    if (m_filling)
        return;
    const int i = CBniv1->currentIndex();
    SelNiv1 = i >= 0 && i < SLniv1.size() ? SLniv1.at(i) : QStringLiteral("*");
    // Keeps the CBniv2 handler quiet during the refill. That is why SelNiv2 is put back to "*" by
    // hand afterwards; otherwise it would keep a code of the previous main group.
    m_filling = true;
    ksb::assets::fillSubGroups(m_dm, CBniv2, SLniv2, SelNiv1, true);
    CBniv2->setCurrentIndex(0);
    m_filling = false;
    SelNiv2 = QStringLiteral("*");
}

void TAFS3000Form::StelIn(int pSoortAfdruk)
{
    // Both kinds start as PDF. The lay-out is disabled explicitly because no signal comes when
    // index 0 was already selected.
    CBrtype->setCurrentIndex(0);
    CBlayout->setEnabled(false);
    if (pSoortAfdruk == 0) {
        setWindowTitle(QStringLiteral("Rapport Investeringstabel"));
        CBrtype->setEnabled(true);
    } else if (pSoortAfdruk == 1) {
        setWindowTitle(QStringLiteral("Rapport Investeringsaftrek"));
        // With the result type locked on PDF, the user cannot reach the XML choice that would
        // enable CBlayout.
        CBrtype->setEnabled(false);
    }
}

// Only reads the dialog, so it can run after the dialog has closed, as long as the object exists.
void TAFS3000Form::Vul(TAfdrukAFStabelPars &pars, int pSoortAfdruk) const
{
    pars.SoortAfdruk = pSoortAfdruk;
    pars.SelBjnr = SelBjnr;
    pars.SelTotDatum = SelTotDatum;
    pars.SelNiv1 = SelNiv1;
    pars.SelNiv2 = SelNiv2;
    pars.Selstatus = CBstatus->currentIndex();
    pars.AfdrukComm = CHBcomm->isChecked();
    pars.AfdrukJp = CHBjp->isChecked();
    pars.AfdrukD2 = CHBdrukd2->isChecked();
    pars.RNr = 9001;
    pars.RSoort = 6;
    pars.RType = CBrtype->currentIndex();
    pars.RNaam = pSoortAfdruk == 1 ? QStringLiteral("Investeringsaftrek") : QStringLiteral("Afschrijvingstabel");
    pars.RToestand = EDtoestand->text();
    // Case matters in the format: MM is the month and mm the minutes.
    pars.RDatum = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    pars.RModule = QStringLiteral("KSB");
    pars.FormatB = FormatB;
    pars.Par1D = CBlayout->currentIndex();
}
