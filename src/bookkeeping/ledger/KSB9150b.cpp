/*
 * Builds a new period out of two periods picked one after the other in a tree. ActivePeriode
 * drives the steps: 1 while the start is being picked, 2 while the end is, 3 once both are in.
 * Moving through the tree previews the dates in the group of the current step (SelectionChanged);
 * Selecteer confirms them, moves to the next step and lets Herbereken derive the result dates.
 * LeesPeriodes fills CDSperiodes and BouwBoom turns it into the tree while selection handling is
 * switched off. The caller gets the outcome from Periode, which takes what the two result fields
 * hold at that moment.
 */
#include "KSB9150b.h"
#include "KSB9150.h"

#include "BalanceKit.h"
#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"
#include "TFDJSONDataSets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ksb::balance;

namespace {

QLabel *arrow(const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QLatin1String(name));
    l->setPixmap(QIcon(QStringLiteral(":/ledger/icons/right.svg")).pixmap(24, 24));
    return l;
}

// The caller makes the calendars; adding them to the layout makes the group box their parent, so
// they are freed with it.
QGroupBox *pairGroup(const char *name, const QString &title, TQVCalendar *van, TQVCalendar *tot)
{
    auto *g = new QGroupBox(title);
    g->setObjectName(QLatin1String(name));
    auto *l = new QGridLayout(g);
    l->addWidget(new QLabel(QStringLiteral("Van :")), 0, 0);
    l->addWidget(van, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Tot :")), 1, 0);
    l->addWidget(tot, 1, 1);
    return g;
}

} // namespace

TKSB9150bForm::TKSB9150bForm(TDMForm *dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), FPeriode(ksb::datasnap::makeRecord<TPeriode>())
{
    setObjectName(QStringLiteral("KSB9150bForm"));
    setWindowTitle(QStringLiteral("Periodes"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    auto *heading = new QLabel(QStringLiteral("Selecteer links 2 periodes om een nieuwe periode aan te maken"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));

    TVperiodes = new QTreeWidget;
    TVperiodes->setObjectName(QStringLiteral("TVperiodes"));
    TVperiodes->setHeaderHidden(true);
    // The tree shows its own action list as context menu, so adding an action to it is enough.
    TVperiodes->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *select = new QAction(QStringLiteral("Selecteer"), TVperiodes);
    select->setObjectName(QStringLiteral("MIselecteer"));
    TVperiodes->addAction(select);

    CHdatum = new QCheckBox(QStringLiteral("Selecteren op datum"));
    CHdatum->setObjectName(QStringLiteral("CHdatum"));
    EDvan = dateField("EDvan");
    EDtot = dateField("EDtot");
    EDvan->setEnabled(false);
    EDtot->setEnabled(false);
    EDzoek = new QLineEdit;
    EDzoek->setObjectName(QStringLiteral("EDzoek"));
    BTNZoek = textButton("BTNZoek", QStringLiteral("Zoek (F5)"));
    auto *filter = new QGridLayout;
    filter->addWidget(CHdatum, 0, 0, 1, 4);
    filter->addWidget(new QLabel(QStringLiteral("Van :")), 1, 0);
    filter->addWidget(EDvan, 1, 1);
    filter->addWidget(new QLabel(QStringLiteral("Tot :")), 1, 2);
    filter->addWidget(EDtot, 1, 3);
    filter->addWidget(new QLabel(QStringLiteral("Zoek :")), 2, 0);
    filter->addWidget(EDzoek, 2, 1, 1, 2);
    filter->addWidget(BTNZoek, 2, 3);
    auto *left = new QVBoxLayout;
    left->addWidget(TVperiodes, 1);
    left->addLayout(filter);

    EDp1Van = dateField("EDp1Van");
    EDp1tot = dateField("EDp1tot");
    EDp2Van = dateField("EDp2Van");
    EDp2Tot = dateField("EDp2Tot");
    for (TQVCalendar *d : {EDp1Van, EDp1tot, EDp2Van, EDp2Tot})
        d->setEnabled(false); // only the tree fills them
    EDtotaalVan = dateField("EDtotaalVan");
    EDtotaalTot = dateField("EDtotaalTot");
    GBvan = pairGroup("GBvan", QStringLiteral("Van"), EDp1Van, EDp1tot);
    GBtot = pairGroup("GBtot", QStringLiteral("Tot"), EDp2Van, EDp2Tot);
    GBtotaal = pairGroup("GBtotaal", QStringLiteral("Geselecteerde periode"), EDtotaalVan, EDtotaalTot);
    IMGarrow1 = arrow("IMGarrow1");
    IMGarrow2 = arrow("IMGarrow2");
    IMGarrow3 = arrow("IMGarrow3");
    BTNOK = textButton("BTNOK", QStringLiteral("Periode Toevoegen (F12)"));
    BTNWissel = textButton("BTNWissel", QStringLiteral("Periodes omwisselen"));
    BTNWissel->setEnabled(false);
    auto *right = new QGridLayout;
    right->addWidget(IMGarrow1, 0, 0);
    right->addWidget(GBvan, 0, 1);
    right->addWidget(IMGarrow2, 1, 0);
    right->addWidget(GBtot, 1, 1);
    right->addWidget(IMGarrow3, 2, 0);
    right->addWidget(GBtotaal, 2, 1);
    right->addWidget(BTNWissel, 3, 1);
    right->addWidget(BTNOK, 4, 1);
    right->setRowStretch(5, 1);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto *main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addLayout(body, 1);

    const auto reporting = ksb::session::reportingFor(this);
    connect(BTNZoek, &QPushButton::clicked, this, reporting([this] { LeesPeriodes(); }));
    connect(CHdatum, &QCheckBox::toggled, this, [this](bool on) {
        EDvan->setEnabled(on);
        EDtot->setEnabled(on);
    });
    connect(TVperiodes, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    connect(TVperiodes, &QTreeWidget::itemDoubleClicked, this, reporting([this] { Selecteer(); }));
    connect(select, &QAction::triggered, this, reporting([this] { Selecteer(); }));
    connect(BTNWissel, &QPushButton::clicked, this, reporting([this] { Omwisselen(); }));
    connect(BTNOK, &QPushButton::clicked, this, [this] { accept(); });

    sizeAndCentre(this, 849, 627);
    // CurrNR is still -1 here, so the first BouwBoom opens this fiscal year but finds no period to
    // select.
    CurrBJ = ClientVar::BJnr;
    // Each is hidden on its own because SelectionChanged uses isHidden() of a result field to
    // learn whether it has a date yet. That flag belongs to the field itself: showing GBtotaal for
    // the start date does not make the end date count as filled.
    GBtotaal->hide();
    EDtotaalVan->hide();
    EDtotaalTot->hide();
    ShowActive();
    ksb::ui::installEnterAsTab(this);
}

TKSB9150bForm::~TKSB9150bForm() = default;

// The first read waits until the window is shown. m_read is set before the read, so a failed read
// is not repeated at the next show, and a LeesPeriodes called earlier by the owner makes this one
// unnecessary.
void TKSB9150bForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_read) {
        m_read = true;
        ksb::session::runReportingFailure([this] { LeesPeriodes(); }, this);
    }
}

// Reads the periods that match the search text and, if chosen, the dates, then rebuilds the tree.
// A refused read gives a message and still rebuilds, from the table closed above; without a
// connection or after an exception it returns before BouwBoom and the tree keeps its items.
void TKSB9150bForm::LeesPeriodes()
{
    m_read = true;
    EDzoek->setText(MakeSearchPattern(EDzoek->text(), false));
    CDSperiodes.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> r;
    try {
        const bool byDate = CHdatum->isChecked();
        // With the check box off both date bounds go out as -1, whatever the disabled fields
        // contain.
        auto sets = proxy->B_Periodes_Get(-1, byDate ? EDvan->Date() : -1, byDate ? EDtot->Date() : -1, EDzoek->text(), r);
        if (r && r->IsSuccess && sets && sets->GetDataSet(QStringLiteral("QRY")))
            CDSperiodes.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
        else
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de Periodes niet inlezen."), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, QString::fromUtf8(e.what()), this);
        return;
    }
    BouwBoom();
}

// Refills the tree without touching the date fields: m_building makes SelectionChanged return at
// once. CurrNR and CurrBJ therefore keep their values, so a period that a search leaves out is
// selected again when a later read brings it back.
void TKSB9150bForm::BouwBoom()
{
    m_building = true;
    try {
        QTreeWidgetItem *select = nullptr;
        QTreeWidgetItem *root = FillPeriodTree(TVperiodes, CDSperiodes, CurrBJ, CurrNR, &select);
        TVperiodes->setCurrentItem(select ? select : root);
    } catch (const std::exception &e) {
        // The flag has to be cleared on this path too, or later selections in the tree would be
        // ignored.
        m_building = false;
        MsgError(1, {}, QStringLiteral("Fout bij het aannmaken TreeVieuw: Periodes\r\r") + QString::fromUtf8(e.what()),
                 this);
        return;
    }
    m_building = false;
}

// Shows the step that ActivePeriode holds, so call it after each change of that field. Steps 1 and
// 2 frame their group and show its arrow; step 3 frames neither and shows only the arrow of the
// result.
void TKSB9150bForm::ShowActive()
{
    const auto glow = [](QGroupBox *g, bool on) {
        g->setStyleSheet(on ? QStringLiteral("QGroupBox { border: 2px solid #34699D; border-radius: 4px; margin-top: 8px; }"
                                             "QGroupBox::title { subcontrol-origin: margin; left: 8px; }")
                            : QString());
    };
    glow(GBvan, ActivePeriode == 1);
    glow(GBtot, ActivePeriode == 2);
    IMGarrow1->setVisible(ActivePeriode == 1);
    IMGarrow2->setVisible(ActivePeriode == 2);
    IMGarrow3->setVisible(ActivePeriode == 3);
}

// Previews the current item in the fields of the active step without confirming it. Items that are
// not TTVIPeriode, such as the root, give null in the cast: they reset CurrNR and CurrBJ to -1 and
// leave the dates alone.
void TKSB9150bForm::SelectionChanged()
{
    if (m_building)
        return;
    auto *item = dynamic_cast<TTVIPeriode *>(TVperiodes->currentItem());
    CurrNR = item ? item->Periode->Nr : -1;
    CurrBJ = item ? item->Periode->BJ : -1;
    // Both periods were already chosen, so moving on in the tree starts a new choice at the start
    // period.
    if (ActivePeriode == 3) {
        ActivePeriode = 1;
        ShowActive();
    }
    if (!item)
        return;
    const TPeriode &p = *item->Periode;
    if (ActivePeriode == 1) {
        EDp1Van->SetDate(p.BeginDat);
        EDp1tot->SetDate(p.EindDat);
        // During the preview the result start only moves back in time. With 01/04 shown, an item
        // starting 01/01 makes it 01/01, and one starting 01/07 then leaves it there. The end date
        // in step 2 works the other way round and only moves forward.
        if (EDtotaalVan->isHidden() || EDtotaalVan->Date() > p.BeginDat) {
            EDtotaalVan->SetDate(p.BeginDat);
            EDtotaalVan->show();
            GBtotaal->show();
        }
    } else if (ActivePeriode == 2) {
        EDp2Van->SetDate(p.BeginDat);
        EDp2Tot->SetDate(p.EindDat);
        if (EDtotaalTot->isHidden() || EDtotaalTot->Date() < p.EindDat) {
            EDtotaalTot->SetDate(p.EindDat);
            EDtotaalTot->show();
            GBtotaal->show();
        }
    }
}

// Confirms the current item for the active step and goes on to the next. In step 3 no branch
// applies and only the display and the result are refreshed.
void TKSB9150bForm::Selecteer()
{
    auto *item = dynamic_cast<TTVIPeriode *>(TVperiodes->currentItem());
    if (!item)
        return;
    const TPeriode &p = *item->Periode;
    if (ActivePeriode == 1) {
        // Written again although the preview does the same: an item made current by BouwBoom had
        // no preview, and a double click on it does not change the current item.
        EDp1Van->SetDate(p.BeginDat);
        EDp1tot->SetDate(p.EindDat);
        ActivePeriode = 2;
    } else if (ActivePeriode == 2) {
        EDp2Van->SetDate(p.BeginDat);
        EDp2Tot->SetDate(p.EindDat);
        ActivePeriode = 3;
        GBtotaal->show();
        EDtotaalVan->show();
        EDtotaalTot->show();
        BTNWissel->setEnabled(true);
        BTNOK->setFocus();
    }
    ShowActive();
    Herbereken();
}

// The start dates alone decide which period comes first. With 01/04-30/06 chosen first and
// 01/01-31/03 second, the second starts earlier and the result is 01/01-30/06. Equal starts take
// the second branch. Both result fields are overwritten, including dates typed by hand.
void TKSB9150bForm::Herbereken()
{
    if (EDp2Van->Date() < EDp1Van->Date()) {
        EDtotaalVan->SetDate(EDp2Van->Date());
        EDtotaalTot->SetDate(EDp1tot->Date());
    } else {
        EDtotaalVan->SetDate(EDp1Van->Date());
        EDtotaalTot->SetDate(EDp2Tot->Date());
    }
}

// Swaps the two pairs, keeping the first in locals because its fields are overwritten first. With
// different starts the computed span stays the same; with equal starts the end changes:
// 01/01-31/12 and 01/01-31/03 give 01/01-31/03, and after the swap 01/01-31/12.
void TKSB9150bForm::Omwisselen()
{
    const TDateTime van = EDp1Van->Date(), tot = EDp1tot->Date();
    EDp1Van->SetDate(EDp2Van->Date());
    EDp1tot->SetDate(EDp2Tot->Date());
    EDp2Van->SetDate(van);
    EDp2Tot->SetDate(tot);
    Herbereken();
}

// Refills the same record at each call, so a pointer from an earlier call sees the new values too.
// The dates must be set before ToString, which makes the title from them.
TPeriode *TKSB9150bForm::Periode()
{
    if (!FPeriode)
        FPeriode = ksb::datasnap::makeRecord<TPeriode>();
    FPeriode->BeginDat = EDtotaalVan->Date();
    FPeriode->EindDat = EDtotaalTot->Date();
    FPeriode->Titel = FPeriode->ToString();
    FPeriode->Nr = -1;
    FPeriode->BJ = -1;
    return FPeriode.get();
}

// F5 can fail in the read, hence the wrapper around the switch. Handled keys are passed on to
// QDialog as well.
void TKSB9150bForm::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_Escape: reject(); break;
            case Qt::Key_F5: LeesPeriodes(); break;
            case Qt::Key_F3: EDzoek->setFocus(); break;
            case Qt::Key_F12: accept(); break;
            default: break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}
