#include "KSB9210.h"
#include "KSB9210b.h"
#include "KSB9210c.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DataSource.h"
#include "KSBParameterRows.h"
#include "MessageBox.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

using namespace ClientVar;
using namespace ksb::settings;
namespace pm1 = ksb::objects::pm1;

TKSB9210Form::TKSB9210Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9210Form"));
    setWindowTitle(QStringLiteral("Parameters XML Betalingsopdrachten"));
    CDSpmt.AddCalcField(QStringLiteral("CFsoort"), ksb::memtable::FieldType::String, 40);
    CDSpmt.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        const auto *soort = t.FindField(QStringLiteral("pmtsoort"));
        t.FieldByName(QStringLiteral("CFsoort"))
            .SetAsString(soort && soort->AsInteger() == 1 ? QStringLiteral("Algemene Overschrijving")
                                                          : QStringLiteral("Europese Overschrijving (SEPA)"));
    });
    Build();
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(900, UserSchaal), ksb::ui::scaled(520, UserSchaal));
    ksb::session::runReportingFailure([this] { LeesParameters(); }, this);
    ShowPage(TIalg);
}

// The lists go before the views and button handlers that follow them.
TKSB9210Form::~TKSB9210Form()
{
    for (QObject *source : findChildren<ksb::memtable::TDataSource *>())
        delete source;
}

void TKSB9210Form::Build()
{
    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *h = new QHBoxLayout(PANELscale);
    auto *left = new QVBoxLayout;
    BTNalg = button(PANELscale, "BTNalg", QStringLiteral("Algemene Parameters"));
    BTNrek = button(PANELscale, "BTNrek", QStringLiteral("IBAN Rekeningen"));
    BTNpmt = button(PANELscale, "BTNpmt", QStringLiteral("Betalingssoorten"));
    for (auto *b : {BTNalg, BTNrek, BTNpmt})
        left->addWidget(b);
    left->addStretch(1);
    h->addLayout(left);
    auto *right = new QVBoxLayout;
    h->addLayout(right, 1);
    TCmain = named<QStackedWidget>(PANELscale, "TCmain");
    right->addWidget(TCmain, 1);

    TIalg = named<QWidget>(nullptr, "TIalg");
    auto *av = new QVBoxLayout(TIalg);
    auto *info = group(TIalg, "GBgroupinfo", QStringLiteral("Group-Information"));
    auto *f = new QFormLayout(info);
    EDbei = textEdit(info, "EDbei");
    f->addRow(QStringLiteral("BEI - Identifier :"), EDbei);
    EDtaxid = textEdit(info, "EDtaxid");
    f->addRow(QStringLiteral("TaxIdentification Number : "), EDtaxid);
    EDpropid = textEdit(info, "EDpropid");
    f->addRow(QStringLiteral("Propereary Info : Identfication : "), EDpropid);
    EDpropissuer = textEdit(info, "EDpropissuer");
    f->addRow(QStringLiteral("Propereary Info : Issuer : "), EDpropissuer);
    av->addWidget(info);
    auto *diff = group(TIalg, "GBafboeken", QStringLiteral("Afboeken Betalingsverschillen"));
    auto *df = new QFormLayout(diff);
    EDbrs = accountEdit(diff, "EDbrs");
    LBLbrsoms = named<QLabel>(diff, "LBLbrsoms");
    LBLbrsoms->setText(QStringLiteral("(...)"));
    auto *bh = new QHBoxLayout;
    bh->addWidget(EDbrs);
    bh->addWidget(LBLbrsoms, 1);
    df->addRow(QStringLiteral("Grootboekrekening : "), bh);
    av->addWidget(diff);
    av->addStretch(1);
    TCmain->addWidget(TIalg);
    connect(EDbrs, &QLineEdit::editingFinished, this,
            [this] { ksb::session::runReportingFailure([this] { EDbrsExit(); }, this); });

    TIrek = named<QWidget>(nullptr, "TIrek");
    auto *rv = new QVBoxLayout(TIrek);
    GRIDiban = grid(TIrek, "GRIDiban", &CDSiban,
                    {{QStringLiteral("dbtrid"), QStringLiteral("Nr"), Qt::AlignCenter, {}},
                     {QStringLiteral("nm"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                     {QStringLiteral("iban"), QStringLiteral("IBAN nr"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                     {QStringLiteral("bic"), QStringLiteral("BIC"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                     {QStringLiteral("bban"), QStringLiteral("BBAN nr"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                     {QStringLiteral("ccy"), QStringLiteral("Munt"), Qt::AlignCenter, {}},
                     {QStringLiteral("qvkode"), QStringLiteral("Dagboek"), Qt::AlignCenter, {}}});
    rv->addWidget(GRIDiban);
    TCmain->addWidget(TIrek);

    TIpmt = named<QWidget>(nullptr, "TIpmt");
    auto *pv = new QVBoxLayout(TIpmt);
    GRIDpmt = grid(TIpmt, "GRIDpmt", &CDSpmt,
                   {{QStringLiteral("pmtid"), QStringLiteral("Nr"), Qt::AlignCenter, {}},
                    {QStringLiteral("pmtoms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                    {QStringLiteral("CFsoort"), QStringLiteral("Soort"), Qt::AlignLeft | Qt::AlignVCenter, {}}});
    pv->addWidget(GRIDpmt);
    TCmain->addWidget(TIpmt);
    PMpmt = new QMenu(GRIDpmt);
    PMpmt->setObjectName(QStringLiteral("PMpmt"));
    PM_Toevoegen = PMpmt->addAction(QStringLiteral("Toevoegen"));
    PM_Wijzigen = PMpmt->addAction(QStringLiteral("Wijzigen"));
    PM_Verwijderen = PMpmt->addAction(QStringLiteral("Verwijderen"));
    PM_Toevoegen->setObjectName(QStringLiteral("PM_Toevoegen"));
    PM_Wijzigen->setObjectName(QStringLiteral("PM_Wijzigen"));
    PM_Verwijderen->setObjectName(QStringLiteral("PM_Verwijderen"));
    GRIDpmt->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GRIDpmt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PMpmt->popup(GRIDpmt->viewport()->mapToGlobal(at)); });

    TCfuncties = named<QWidget>(PANELscale, "TCfuncties");
    auto *fh = new QHBoxLayout(TCfuncties);
    BTNtoevoegen = button(TCfuncties, "BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = button(TCfuncties, "BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNverwijderen = button(TCfuncties, "BTNverwijderen", QStringLiteral("Verwijderen"));
    for (auto *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        fh->addWidget(b);
    fh->addStretch(1);
    right->addWidget(TCfuncties);

    const auto act = [this](void (TKSB9210Form::*action)()) {
        return [this, action] { ksb::session::runReportingFailure([this, action] { (this->*action)(); }, this); };
    };
    connect(BTNtoevoegen, &QPushButton::clicked, this, act(&TKSB9210Form::Toevoegen));
    connect(BTNwijzigen, &QPushButton::clicked, this, act(&TKSB9210Form::Wijzigen));
    connect(BTNverwijderen, &QPushButton::clicked, this, act(&TKSB9210Form::Verwijderen));
    connect(PM_Toevoegen, &QAction::triggered, this, act(&TKSB9210Form::Toevoegen));
    connect(PM_Wijzigen, &QAction::triggered, this, act(&TKSB9210Form::Wijzigen));
    connect(PM_Verwijderen, &QAction::triggered, this, act(&TKSB9210Form::Verwijderen));
    connect(BTNalg, &QPushButton::clicked, this, [this] { ShowPage(TIalg); });
    connect(BTNrek, &QPushButton::clicked, this, [this] {
        ShowPage(TIrek);
        ksb::session::runReportingFailure([this] { LeesRekeningen(-1); }, this);
    });
    connect(BTNpmt, &QPushButton::clicked, this, [this] {
        ShowPage(TIpmt);
        ksb::session::runReportingFailure([this] { LeesBetalingssoorten(-1); }, this);
    });
    for (auto *table : {&CDSiban, &CDSpmt}) {
        auto *source = new ksb::memtable::TDataSource(table, this);
        connect(source, &ksb::memtable::TDataSource::dataChanged, this, &TKSB9210Form::ZetKnoppen);
        connect(source, &ksb::memtable::TDataSource::stateChanged, this, &TKSB9210Form::ZetKnoppen);
    }
}

void TKSB9210Form::ShowPage(QWidget *page)
{
    TCmain->setCurrentWidget(page);
    TCfuncties->setVisible(page != TIalg);
    ZetKnoppen();
}

void TKSB9210Form::ZetKnoppen()
{
    const ksb::memtable::TFDMemTable *t = TCmain->currentWidget() == TIrek   ? &CDSiban
                                         : TCmain->currentWidget() == TIpmt ? &CDSpmt
                                                                             : nullptr;
    const bool open = t && t->Active();
    const bool rows = open && t->RecordCount() > 0;
    BTNtoevoegen->setEnabled(open);
    PM_Toevoegen->setEnabled(open);
    for (QWidget *b : {static_cast<QWidget *>(BTNwijzigen), static_cast<QWidget *>(BTNverwijderen)})
        b->setEnabled(rows);
    PM_Wijzigen->setEnabled(rows);
    PM_Verwijderen->setEnabled(rows);
}

void TKSB9210Form::LeesParameters()
{
    m_read.clear();
    if (!m_dm->Open_aTBL(QStringLiteral("KSBpm1"), QStringLiteral("nr,oms,par1"), QStringLiteral("nr>=30 and nr<=35"),
                         QStringLiteral("nr"), -1, -1))
        return;
    TTMSFNCEdit *texts[] = {EDbei, EDtaxid, EDpropid, EDpropissuer};
    auto &t = m_dm->aTBL;
    for (t.First(); !t.Eof(); t.Next()) {
        const int nr = t.FieldByName(QStringLiteral("nr")).AsInteger();
        if (nr >= 30 && nr <= 33)
            texts[nr - 30]->setText(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        else if (nr == 34)
            EDbrs->setText(t.FieldByName(QStringLiteral("par1")).AsString().trimmed());
        m_read.insert(nr);
    }
    t.Close();
}

void TKSB9210Form::BewaarParameters()
{
    if (m_read.isEmpty())
        return;
    const QString X = pm1::KeepText;
    const double M = pm1::KeepNumber;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const TTMSFNCEdit *texts[] = {EDbei, EDtaxid, EDpropid, EDpropissuer};
        for (int nr = 30; nr <= 34; ++nr) {
            // A row that could not be read is not replaced by a field that never showed it.
            if (!m_read.contains(nr))
                continue;
            const auto result = nr < 34 ? proxy->B_PAR_KSBPM1_UPDATE(nr, texts[nr - 30]->text(), X, X, M, M, M, M)
                                        : proxy->B_PAR_KSBPM1_UPDATE(nr, X, EDbrs->text(), X, M, M, M, M);
            if (!Stored(result.get(), QStringLiteral("FOUT : Parameters niet opgeslagen")))
                return;
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Parameters niet opgeslagen\r\r") + ksb::session::failureText(e), this);
    }
}

bool TKSB9210Form::Stored(const TResult *result, const QString &text)
{
    if (result && result->IsSuccess)
        return true;
    MsgErrorEx(1, {}, text, result, this);
    return false;
}

void TKSB9210Form::EDbrsExit()
{
    if (!EDbrs->isModified())
        return;
    EDbrs->setModified(false);
    const auto &lookup = ksb::session::accountLookup();
    if (!lookup.installed())
        return;
    const auto picked = lookup.ZoekRekening(this, EDbrs->text(), 0);
    if (!picked)
        return; // the typed text stays and is stored at closing
    EDbrs->setText(picked->brs);
    LBLbrsoms->setText(picked->oms.trimmed());
}

void TKSB9210Form::ReadList(ksb::memtable::TFDMemTable &table, QTableView *grid, const QString &name,
                            const QString &order, int position)
{
    table.Close();
    try {
        if (m_dm->Open_aTBL(name, QStringLiteral("*"), QString(), order, -1, -1)) {
            table.AppendData(m_dm->aTBL);
            m_dm->aTBL.Close();
            placeCursor(grid, table, position);
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Lijst kon niet worden ingelezen\r\r") + ksb::session::failureText(e), this);
    }
    ZetKnoppen();
}

void TKSB9210Form::LeesRekeningen(int pPosition)
{
    ReadList(CDSiban, GRIDiban, QStringLiteral("BETDBTR"), QStringLiteral("dbtrid"), pPosition);
}

void TKSB9210Form::LeesBetalingssoorten(int pPosition)
{
    ReadList(CDSpmt, GRIDpmt, QStringLiteral("BETPMT"), QStringLiteral("pmtid"), pPosition);
}

void TKSB9210Form::Toevoegen()
{
    if (TCmain->currentWidget() == TIrek)
        RekeningToevoegen();
    else if (TCmain->currentWidget() == TIpmt)
        BetalingssoortToevoegen();
}

void TKSB9210Form::Wijzigen()
{
    if (TCmain->currentWidget() == TIrek)
        RekeningWijzigen();
    else if (TCmain->currentWidget() == TIpmt)
        BetalingssoortWijzigen();
}

void TKSB9210Form::Verwijderen()
{
    if (TCmain->currentWidget() == TIrek)
        RekeningVerwijderen();
    else if (TCmain->currentWidget() == TIpmt)
        BetalingssoortVerwijderen();
}

namespace {

// The number after the list's last row, 1 for an empty list; the cursor goes to the last row.
int nextNumber(ksb::memtable::TFDMemTable &t, const char *field)
{
    if (!t.Active() || t.RecordCount() == 0)
        return 1;
    t.Last();
    return t.FieldByName(QString::fromLatin1(field)).AsInteger() + 1;
}

} // namespace

void TKSB9210Form::RekeningToevoegen()
{
    try {
        const int recNo = CDSiban.Active() ? CDSiban.RecNo() : -1;
        const int proposed = nextNumber(CDSiban, "dbtrid");
        auto dialog = std::make_unique<TKSB9210bForm>(m_dm, this);
        if (!dialog->Prepare())
            return;
        dialog->EDdbtrid->setText(QString::number(proposed));
        dialog->CheckFields();
        if (ksb::ui::Presenter::instance().exec(dialog.get()) != QDialog::Accepted)
            return;
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto &d = *dialog;
        const auto result = proxy->B_BET_DBTR_InsertUpdate(
            QStringLiteral("I"), d.EDdbtrid->text().toInt(), d.EDiban->text(), d.EDbban->text(), d.EDnm->text(),
            d.EDadrline1->text(), d.EDadrline2->text(), d.CBctry->currentText(), d.EDbic->text(),
            d.CBccy->currentText(), d.CBqvkode->currentText());
        Stored(result.get(), QStringLiteral("FOUT : Toevoegen niet mogelijk"));
        LeesRekeningen(recNo);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Toevoegen niet mogelijk\r\r") + ksb::session::failureText(e), this);
    }
}

void TKSB9210Form::RekeningWijzigen()
{
    if (!CDSiban.Active() || CDSiban.RecordCount() == 0)
        return;
    try {
        const int recNo = CDSiban.RecNo();
        auto dialog = std::make_unique<TKSB9210bForm>(m_dm, this);
        if (!dialog->Prepare())
            return;
        dialog->VulInControls(CDSiban);
        const int answer = ksb::ui::Presenter::instance().exec(dialog.get());
        raise();
        activateWindow();
        if (answer != QDialog::Accepted)
            return;
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto &d = *dialog;
        const auto result = proxy->B_BET_DBTR_InsertUpdate(
            QStringLiteral("U"), d.EDdbtrid->text().toInt(), d.EDiban->text(), d.EDbban->text(), d.EDnm->text(),
            d.EDadrline1->text(), d.EDadrline2->text(), d.CBctry->currentText(), d.EDbic->text(),
            d.CBccy->currentText(), d.CBqvkode->currentText());
        Stored(result.get(), QStringLiteral("FOUT : Wijzigen niet mogelijk"));
        LeesRekeningen(recNo);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Wijzigen niet mogelijk\r\r") + ksb::session::failureText(e), this);
    }
}

void TKSB9210Form::RekeningVerwijderen()
{
    if (!CDSiban.Active() || CDSiban.RecordCount() == 0)
        return;
    try {
        if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker ? "), this) != mrYes)
            return;
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto result = proxy->B_BET_DBTR_Delete(CDSiban.FieldByName(QStringLiteral("dbtrid")).AsInteger());
        Stored(result.get(), QStringLiteral("FOUT : Verwijderen niet mogelijk"));
        LeesRekeningen(-1);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk\r\r") + ksb::session::failureText(e), this);
    }
}

void TKSB9210Form::BetalingssoortToevoegen()
{
    try {
        const int recNo = CDSpmt.Active() ? CDSpmt.RecNo() : -1;
        const int proposed = nextNumber(CDSpmt, "pmtid");
        auto dialog = std::make_unique<TKSB9210cForm>(m_dm, this);
        dialog->EDpmtid->setText(QString::number(proposed));
        if (ksb::ui::Presenter::instance().exec(dialog.get()) != QDialog::Accepted)
            return;
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto result = proxy->B_BET_PMT_InsertUpdate(QStringLiteral("I"), dialog->CurrBETpmt.get());
        Stored(result.get(), QStringLiteral("FOUT : Toevoegen niet mogelijk"));
        LeesBetalingssoorten(recNo);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Toevoegen niet mogelijk\r\r") + ksb::session::failureText(e), this);
    }
}

void TKSB9210Form::BetalingssoortWijzigen()
{
    if (!CDSpmt.Active() || CDSpmt.RecordCount() == 0)
        return;
    try {
        const int recNo = CDSpmt.RecNo();
        auto dialog = std::make_unique<TKSB9210cForm>(m_dm, this);
        dialog->VulInVelden(CDSpmt);
        const int answer = ksb::ui::Presenter::instance().exec(dialog.get());
        raise();
        activateWindow();
        if (answer != QDialog::Accepted)
            return;
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto result = proxy->B_BET_PMT_InsertUpdate(QStringLiteral("U"), dialog->CurrBETpmt.get());
        Stored(result.get(), QStringLiteral("FOUT : Wijzigen niet mogelijk"));
        LeesBetalingssoorten(recNo);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Wijzigen niet mogelijk\r\r") + ksb::session::failureText(e), this);
    }
}

void TKSB9210Form::BetalingssoortVerwijderen()
{
    if (!CDSpmt.Active() || CDSpmt.RecordCount() == 0)
        return;
    try {
        if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker ? "), this) != mrYes)
            return;
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto result = proxy->B_BET_PMT_Delete(CDSpmt.FieldByName(QStringLiteral("pmtid")).AsInteger());
        Stored(result.get(), QStringLiteral("FOUT : Verwijderen niet mogelijk"));
        LeesBetalingssoorten(-1);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk\r\r") + ksb::session::failureText(e), this);
    }
}

void TKSB9210Form::closeEvent(QCloseEvent *event)
{
    ksb::session::runReportingFailure([this] { BewaarParameters(); }, this);
    QWidget::closeEvent(event);
}

void TKSB9210Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure([this] {
            LeesRekeningen(-1);
            LeesBetalingssoorten(-1);
        }, this);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TKSB9210Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
