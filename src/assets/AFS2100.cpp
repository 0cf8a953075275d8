#include "AFS2100.h"
#include "NamedControls.h"
#include "AssetsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;

TAFS2100Form::TAFS2100Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS2100Form"));
    setWindowTitle(QStringLiteral("Definitief Boeken Afschrijvingen"));
    auto *v = new QVBoxLayout(this);
    GRIDh = ksb::assets::tableGrid(this, "GRIDh", &CDSd,
                                   {{QStringLiteral("bjkode"), QStringLiteral("Boekjaar"), Qt::AlignCenter},
                                    {QStringLiteral("niv1"), QStringLiteral("Hoofdgroep")},
                                    {QStringLiteral("niv2"), QStringLiteral("Subgroep")},
                                    {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                                    {QStringLiteral("Datum"), QStringLiteral("Boekingsdatum"), Qt::AlignLeft | Qt::AlignVCenter,
                                     QStringLiteral("dd/mm/yyyy")},
                                    {QStringLiteral("Bedrag"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                                     QStringLiteral("#,##0.00")}});
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    GRIDh->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);
    AniIndicator = new QLabel(QStringLiteral("Bezig..."), this);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    AniIndicator->hide();
    v->addWidget(AniIndicator);
    TC = new QTabWidget(this);
    TC->setObjectName(QStringLiteral("TC"));
    TC->setTabPosition(QTabWidget::South);
    using ksb::ui::plainButton;
    BTNboek = plainButton(this, "BTNboek", QStringLiteral("Boek Huidige Afschrijving"), [this] { BTNboekClick(); });
    BTNboekAll = plainButton(this, "BTNboekAll", QStringLiteral("Alle Afschrijvingen Defintief Boeken"), [this] { BTNboekAllClick(); });
    BTNdelete = plainButton(this, "BTNdelete", QStringLiteral("Verwijder Huidige Afschrijving"), [this] { BTNdeleteClick(); });
    BTNdeleteAll = plainButton(this, "BTNdeleteAll", QStringLiteral("Verwijder alle voorlopig geboekte Afschrijvingen"),
                               [this] { BTNdeleteAllClick(); });
    const auto page = [this](const char *name, const QString &title, QPushButton *a, QPushButton *b) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(name));
        auto *h = new QHBoxLayout(w);
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch(1);
        TC->addTab(w, title);
        return w;
    };
    TIboeken = page("TIboeken", QStringLiteral("Boeken van Afschrijvingen"), BTNboek, BTNboekAll);
    TIcancel = page("TIcancel", QStringLiteral("Annuleren van Voorlopig geboekte Afschrijvingen"), BTNdelete, BTNdeleteAll);
    v->addWidget(TC);
    TC->setCurrentWidget(TIboeken);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(784, UserSchaal), ksb::ui::scaled(398, UserSchaal));
    LeesLijst();
}

TAFS2100Form::~TAFS2100Form() = default;

void TAFS2100Form::LeesLijst()
{
    CDSd.Close();
    try {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            std::unique_ptr<TResult> r;
            auto sets = proxy->A_AFSd_Get(-999, -999, -1, -1, -1, true, false, r);
            if (r && r->IsSuccess && sets && sets->GetDataSet(QStringLiteral("AFSD"))) {
                CDSd.AppendData(*sets->GetDataSet(QStringLiteral("AFSD")));
                ksb::assets::placeRow(GRIDh, CDSd, -1);
            }
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Kan detail Afschrijvingen niet openen\r\r") + ksb::session::failureText(e), this);
    }
    zetKnoppen();
}

void TAFS2100Form::zetKnoppen()
{
    // The single-row buttons need a row to name.
    const bool row = ksb::assets::onRow(CDSd);
    BTNboek->setEnabled(row);
    BTNdelete->setEnabled(row);
    BTNboekAll->setEnabled(row);
    BTNdeleteAll->setEnabled(row);
}

void TAFS2100Form::act(bool book, bool all)
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ? "), this) != 6)
        return;
    if (!all && !ksb::assets::onRow(CDSd))
        return;
    const int bjnr = all ? -999 : CDSd.FieldByName(QStringLiteral("bjnr")).AsInteger();
    const int volgnr = all ? -999 : CDSd.FieldByName(QStringLiteral("volgnr")).AsInteger();
    const int afsvolgnr = all ? -999 : CDSd.FieldByName(QStringLiteral("afsvolgnr")).AsInteger();
    if (all)
        AniIndicator->show();
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = book ? proxy->A_BoekAfschrijvingDefinitief(bjnr, volgnr, afsvolgnr)
                            : proxy->A_AnnuleerVoorlopigeAfschrijving(bjnr, volgnr, afsvolgnr);
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {},
                       book ? QStringLiteral("FOUT : Afschrijving(en) konden niet definitief geboekt worden")
                            : QStringLiteral("FOUT : ..."),
                       r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {},
                 (book ? QStringLiteral("FOUT : Defintief boekvan en Afschrijving niet gelukt !") : QStringLiteral("FOUT : ...")) +
                     QStringLiteral("\r\r") + ksb::session::failureText(e),
                 this);
    }
    AniIndicator->hide();
    LeesLijst();
}

void TAFS2100Form::BTNboekClick()
{
    act(true, false);
}

void TAFS2100Form::BTNboekAllClick()
{
    act(true, true);
}

void TAFS2100Form::BTNdeleteClick()
{
    act(false, false);
}

void TAFS2100Form::BTNdeleteAllClick()
{
    act(false, true);
}

void TAFS2100Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
