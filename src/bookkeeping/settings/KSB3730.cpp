/*
 * Asks for the group, the range of months and the format of a report, and leaves the choice in
 * SelGroep, SelVan and SelTot. A change in one of the four month and year boxes runs
 * BerekenMaanden, which derives the range and its length. ControleerSelectie then uses that length
 * to pick the format and to allow or refuse Ok. During setup m_bulk holds this chain back until
 * the boxes are filled.
 */
#include "KSB3730.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The position in this list plus one is the month number, so the order must stay that of the
// calendar.
const QStringList kMonths{QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maart"),
                          QStringLiteral("April"),   QStringLiteral("Mei"),      QStringLiteral("Juni"),
                          QStringLiteral("Juli"),    QStringLiteral("Augustus"), QStringLiteral("September"),
                          QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("December")};
// Year boxes are read and set as an offset from this value: index 24 is 2024. The list built from
// it ends at 2099.
constexpr int kFirstYear = 2000;

} // namespace

TKSB3730Form::TKSB3730Form(TDMForm *dm, QWidget *parent) : QDialog(parent)
{
    using namespace ksb::settings;
    setObjectName(QStringLiteral("KSB3730Form"));
    setWindowTitle(QStringLiteral("Rapport Periodieke Boekingen"));
    QStringList years;
    for (int y = kFirstYear; y < kFirstYear + 100; ++y)
        years << QString::number(y);
    CBgroepen = combo(this, "CBgroepen", {});
    CBvanmaand = combo(this, "CBvanmaand", kMonths);
    CBvanjaar = combo(this, "CBvanjaar", years);
    CBtotmaand = combo(this, "CBtotmaand", kMonths);
    CBtotjaar = combo(this, "CBtotjaar", years);
    CBtype = combo(this, "CBtype", {QStringLiteral("PDF"), QStringLiteral("XML")});
    BTNok = button(this, "BTNok", QStringLiteral("Ok"));
    BTNcancel = button(this, "BTNcancel", QStringLiteral("Annuleren"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Tegenrekening : "), CBgroepen);
    auto *van = new QHBoxLayout;
    van->addWidget(CBvanmaand);
    van->addWidget(CBvanjaar);
    form->addRow(QStringLiteral("Van : "), van);
    auto *tot = new QHBoxLayout;
    tot->addWidget(CBtotmaand);
    tot->addWidget(CBtotjaar);
    form->addRow(QStringLiteral("Tot : "), tot);
    form->addRow(QStringLiteral("Lay-out : "), CBtype);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BTNok);
    bar->addWidget(BTNcancel);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(bar);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(400, scale), ksb::ui::scaled(200, scale));

    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    // SLgroepen runs parallel to the items of the box. Adding the first item can already fire this
    // handler while the list is empty; value() then returns an empty string where indexing would
    // go out of range.
    connect(CBgroepen, &QComboBox::currentIndexChanged, this, [this](int i) { SelGroep = SLgroepen.value(i); });
    for (QComboBox *box : {CBvanmaand, CBvanjaar, CBtotmaand, CBtotjaar})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_bulk)
                BerekenMaanden();
        });

    // The accrual groups; the first item is every group.
    CBgroepen->addItem(QStringLiteral("(Allemaal)"));
    SLgroepen << QString();
    // Without a data module, or when the table does not open, the box simply keeps its first item
    // and the dialog stays usable.
    if (dm && dm->Open_aTBL(QStringLiteral("KSBJPGROEPEN"), QStringLiteral("*"), QStringLiteral("soort=0"),
                            QStringLiteral("groep,oms"), -1, -1)) {
        for (dm->aTBL.First(); !dm->aTBL.Eof(); dm->aTBL.Next()) {
            CBgroepen->addItem(dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            SLgroepen << dm->aTBL.FieldByName(QStringLiteral("groep")).AsString().trimmed();
        }
        dm->aTBL.Close();
    }
    CBgroepen->setCurrentIndex(0);
    SelGroep.clear();

    // The fiscal year's months.
    m_bulk = true;
    // Setting the boxes one by one would pass through half-filled ranges, so the handlers are
    // muted and the range is computed once afterwards. An invalid date leaves its boxes alone; a
    // year outside the list leaves the year box without a choice, which counts as no month.
    const QDate from = ksb::rtl::toQDate(ClientVar::BJVanDatum), to = ksb::rtl::toQDate(ClientVar::BJTotDatum);
    if (from.isValid()) {
        CBvanmaand->setCurrentIndex(from.month() - 1);
        CBvanjaar->setCurrentIndex(from.year() - kFirstYear);
    }
    if (to.isValid()) {
        CBtotmaand->setCurrentIndex(to.month() - 1);
        CBtotjaar->setCurrentIndex(to.year() - kFirstYear);
    }
    m_bulk = false;
    BerekenMaanden();
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Months are coded as year times 100 plus month, so they compare as plain numbers. November 2023
// to February 2024 is 202311 to 202402, and the length is 1 * 12 + 2 - 11 + 1 = 4, both ends
// included. A reversed range or a missing year gives 0.
void TKSB3730Form::BerekenMaanden()
{
    const auto month = [](const QComboBox *m, const QComboBox *y) {
        return y->currentIndex() < 0 ? 0 : (kFirstYear + y->currentIndex()) * 100 + m->currentIndex() + 1;
    };
    SelVan = month(CBvanmaand, CBvanjaar);
    SelTot = month(CBtotmaand, CBtotjaar);
    AantalMaanden = 0;
    if (SelVan > 0 && SelTot >= SelVan)
        AantalMaanden = (SelTot / 100 - SelVan / 100) * 12 + SelTot % 100 - SelVan % 100 + 1;
    ControleerSelectie();
}

// Runs after each change of the range, so a format picked by hand goes back to the default when a
// month or year changes.
void TKSB3730Form::ControleerSelectie()
{
    // Up to 12 months the report is a PDF by default; from 13 on only XML.
    CBtype->setCurrentIndex(AantalMaanden < 13 ? 0 : 1);
    CBtype->setEnabled(AantalMaanden < 13);
    BTNok->setEnabled(AantalMaanden > 0);
}

void TKSB3730Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        // Applies the same condition as the Ok button, so F12 cannot accept a range the button
        // refuses. The key is consumed either way.
        if (AantalMaanden > 0)
            accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
