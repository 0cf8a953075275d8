/*
 * Lets the user choose a new main group and sub group for one investment and supplies the base
 * form with the call that books the change. The two combos form a chain: a new main group refills
 * the sub groups, and a combo's index looks up the code in the string list filled beside it.
 * StelIn has to run before a booking, because it sets the numbers that readSum filters on and
 * reads the three amounts that book sends. The reads share one table of the data module, so an
 * opened read is closed before the next one starts.
 */
#include "AFS2500.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "ServerMethods.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// The three amount fields differ only in their object name, so their type, precision and alignment
// are set in one place. The parent passed in owns the field.
TTMSFNCEdit *twoPlaceEdit(QWidget *parent, const char *name)
{
    auto *e = new TTMSFNCEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetEditType(etSignedFloat);
    e->SetPrecision(2);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->SetFloatValue(0);
    return e;
}

// A code as an SQL string literal, a quote in it doubled.
QString literal(const QString &s)
{
    // replace() works in place, so it runs on a copy of the const argument. The code a'b becomes
    // 'a''b', which keeps the quote from ending the literal early.
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

TAFS2500Form::TAFS2500Form(TDMForm *dm, QWidget *parent)
    : TAFSBookingForm(dm, parent,
                      {"AFS2500Form", QStringLiteral("Wijzigen van een Groep van een Investering"),
                       QStringLiteral("Boeken in Boekjaar : "), QStringLiteral("Op datum van : "),
                       QStringLiteral("Investering overboeken"), QStringLiteral("FOUT : Boekingsdatum valt buiten het boekjaar"),
                       QStringLiteral("FOUT : Wijzigen van Groep kon niet worden geboekt"), 640, 551})
{
    auto *v = new QVBoxLayout(PANELverkoop);
    v->setContentsMargins(0, 0, 0, 0);
    auto *groups = new QFormLayout;
    CBniv1 = new QComboBox(PANELverkoop);
    CBniv1->setObjectName(QStringLiteral("CBniv1"));
    CBniv2 = new QComboBox(PANELverkoop);
    CBniv2->setObjectName(QStringLiteral("CBniv2"));
    groups->addRow(QStringLiteral("Nieuwe Groep : "), CBniv1);
    groups->addRow(QStringLiteral("Nieuwe subgroep :"), CBniv2);
    v->addLayout(groups);
    auto *box = new QGroupBox(PANELverkoop);
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto *amounts = new QFormLayout(box);
    EDbedraginvestering = twoPlaceEdit(box, "EDbedraginvestering");
    EDreedsafgeschreven = twoPlaceEdit(box, "EDreedsafgeschreven");
    EDreedsafgeschrevenBoekjaar = twoPlaceEdit(box, "EDreedsafgeschrevenBoekjaar");
    amounts->addRow(QStringLiteral("Bedrag Investering : "), EDbedraginvestering);
    amounts->addRow(QStringLiteral("Totaal reeds afgeschreven : "), EDreedsafgeschreven);
    amounts->addRow(QStringLiteral("Afgeschreven in gekozen Boekjaar : "), EDreedsafgeschrevenBoekjaar);
    v->addWidget(box);
    // A group change books no comment: the field is not offered.
    LBLcomm->hide();
    MEMOcomm->hide();

    // The handlers take no index; they read it from the combo, so they can also be called
    // directly, as the constructor and CBniv1Change do.
    connect(CBniv1, &QComboBox::currentIndexChanged, this, [this] { CBniv1Change(); });
    connect(CBniv2, &QComboBox::currentIndexChanged, this, [this] { CBniv2Change(); });
    VulHoofdgroepen();
    if (CBniv1->count() > 0)
        CBniv1->setCurrentIndex(0);
    // Called by hand because the signal may not come: the first addItem already selected index 0
    // while signals were blocked, so setCurrentIndex(0) changes nothing. Without this call SelNiv1
    // and the sub groups would stay empty.
    CBniv1Change();
    VulDagboeken();
}

TAFS2500Form::~TAFS2500Form() = default;

void TAFS2500Form::VulHoofdgroepen()
{
    // Two guards cover the refill: the blocker holds back the combo's signals, and m_filling makes
    // the change handlers return at once if they are called anyway.
    m_filling = true;
    {
        const QSignalBlocker block(CBniv1);
        CBniv1->clear();
        SLniv1.clear();
        if (m_dm->Open_aTBL(QStringLiteral("AFSgroepen"), QStringLiteral("*"), QStringLiteral("niv2='xxxxxx'"),
                            QStringLiteral("niv1"), -1, -1)) {
            for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
                // The description goes to the combo and the code to SLniv1 in the same pass, so
                // index i means the same group in both.
                CBniv1->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
                SLniv1 << m_dm->aTBL.FieldByName(QStringLiteral("niv1")).AsString().trimmed();
            }
            m_dm->aTBL.Close();
        }
    }
    m_filling = false;
}

// Only sub groups that are not blocked can take an investment.
void TAFS2500Form::VulSubgroepen()
{
    m_filling = true;
    {
        const QSignalBlocker block(CBniv2);
        CBniv2->clear();
        SLniv2.clear();
        // Without a main group no query is sent, and the combo and SLniv2 both stay empty.
        if (!SelNiv1.isEmpty() &&
            m_dm->Open_aTBL(QStringLiteral("AFSgroepen"), QStringLiteral("*"),
                            QStringLiteral("niv1=%1 and niv2<>'xxxxxx' and isactief='J'").arg(literal(SelNiv1)),
                            QStringLiteral("niv2"), -1, -1)) {
            for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
                CBniv2->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
                SLniv2 << m_dm->aTBL.FieldByName(QStringLiteral("niv2")).AsString().trimmed();
            }
            m_dm->aTBL.Close();
        }
    }
    m_filling = false;
}

void TAFS2500Form::CBniv1Change()
{
    if (m_filling)
        return;
    // value() returns an empty string for an index outside the list, so an empty combo with index
    // -1 clears the code.
    SelNiv1 = SLniv1.value(CBniv1->currentIndex());
    VulSubgroepen();
    {
        // Blocked so that CBniv2Change runs exactly once, through the direct call below, whether
        // or not the index moves.
        const QSignalBlocker block(CBniv2);
        CBniv2->setCurrentIndex(CBniv2->count() > 0 ? 0 : -1);
    }
    CBniv2Change();
}

void TAFS2500Form::CBniv2Change()
{
    if (m_filling)
        return;
    SelNiv2 = SLniv2.value(CBniv2->currentIndex());
}

double TAFS2500Form::readSum(const QString &table, const QString &fields, const QString &extra)
{
    double value = 0;
    // The extra condition is pasted on directly and so has to start with a space: numbers 2024 and
    // 7 with " and div_bjnr=2024" give "bjnr=2024 and volgnr=7 and div_bjnr=2024".
    if (m_dm->Open_aTBL(table, fields, QStringLiteral("bjnr=%1 and volgnr=%2%3").arg(CurrBjnr).arg(CurrVolgnr).arg(extra),
                        QString(), -1, -1)) {
        m_dm->aTBL.First();
        // An SQL sum over no rows still returns one row, holding NULL, so the null test is what
        // turns "nothing booked" into 0.
        if (!m_dm->aTBL.Eof() && m_dm->aTBL.FieldCount() > 0 && !m_dm->aTBL.Fields(0).IsNull())
            value = m_dm->aTBL.Fields(0).AsFloat();
        m_dm->aTBL.Close();
    }
    return RoundDec(value, DefaultDec);
}

void TAFS2500Form::StelIn(int pBjnr, int pVolgnr, const QString &pOms)
{
    CurrBjnr = pBjnr;
    CurrVolgnr = pVolgnr;
    setHeading(pOms);
    TotaalAfgeschreven = readSum(QStringLiteral("AFSd"), QStringLiteral("convert(numeric(15,4),sum(bedrag))"), QString());
    EDreedsafgeschreven->SetFloatValue(TotaalAfgeschreven);
    TotaalInvestering = readSum(QStringLiteral("AFSh"), QStringLiteral("bedrag"), QString());
    EDbedraginvestering->SetFloatValue(TotaalInvestering);
    // The same sum as the first read, narrowed to the open year BJnr.
    TotaalAfgeschrevenBoekjaar = readSum(QStringLiteral("AFSd"), QStringLiteral("convert(numeric(15,4),sum(bedrag)) as bedrag"),
                                         QStringLiteral(" and div_bjnr=%1").arg(BJnr));
    EDreedsafgeschrevenBoekjaar->SetFloatValue(TotaalAfgeschrevenBoekjaar);
    toWorkDate();
}

int TAFS2500Form::laterTest(QStringList &lines)
{
    if (CurrVolgnr == 0 && CurrBjnr == 0)
        return 0; // not set up yet
    // Strictly greater than BJnr: depreciation in the open year itself does not count here. Only a
    // positive sum adds the two lines and returns 1.
    const double later = readSum(QStringLiteral("AFSd"), QStringLiteral("convert(numeric(15,4),sum(bedrag)) as bedrag"),
                                 QStringLiteral(" and div_bjnr>%1").arg(BJnr));
    if (later <= 0)
        return 0;
    lines << QStringLiteral("FOUT : Onmogelijk de groep te wijzigen in dit Boekjaar")
          << QStringLiteral("Er zijn afschrijvingen geboekt na dit boekjaar");
    return 1;
}

std::unique_ptr<TResult> TAFS2500Form::book(TKSBServerMethodsClient &proxy)
{
    // The label shows "&" doubled, so "R&&D" is sent as "R&D". The amounts are those StelIn read,
    // and SelWijzigDatum is another name for the base form's SelDatum.
    return proxy.A_WijzigGroep(CurrBjnr, CurrVolgnr, SelNiv1, SelNiv2, LBLomsinv->text().trimmed().replace(QStringLiteral("&&"), QStringLiteral("&")),
                               SelDagb, SelWijzigDatum, TotaalInvestering, TotaalAfgeschreven, TotaalAfgeschrevenBoekjaar);
}
