#include "KSB1000.h"
#include "KSB1010.h"
#include "KSB1011.h"
#include "KSB9150.h"

#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::balance;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;

namespace {

const int kScanColumn = 6;
const QString kNoProxy = QStringLiteral("Geen verbinding met de server");

// The grid's model: the "Scanning" column shows the green mark on the scan fiscal year.
class YearsModel : public ksb::memtable::TableModel {
public:
    using TableModel::TableModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid() && index.column() == kScanColumn) {
            if (role == Qt::DisplayRole)
                return QVariant();
            if (role == Qt::DecorationRole) {
                static const QIcon mark(QStringLiteral(":/ksb/icons/ok_green.svg"));
                return TableModel::data(index, RawValueRole).toInt() == 1 ? QVariant(mark) : QVariant();
            }
        }
        return TableModel::data(index, role);
    }
};

std::unique_ptr<TKSBServerMethodsClient> proxyOf(TDMForm *dm)
{
    auto proxy = dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        throw std::runtime_error(kNoProxy.toStdString());
    return proxy;
}

QString withMessage(const QString &head, const std::exception &e)
{
    return head + QStringLiteral("\n\n") + ksb::session::failureText(e);
}

} // namespace

TKSB1000Form::TKSB1000Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB1000Form"));
    setWindowTitle(QStringLiteral("Beheer Boekjaren"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);

    CDSh.AddField(QStringLiteral("NR"), FieldType::Integer);
    CDSh.AddField(QStringLiteral("KODE"), FieldType::String, 4);
    CDSh.AddField(QStringLiteral("OMS"), FieldType::String, 30);
    CDSh.AddField(QStringLiteral("VAN"), FieldType::Date);
    CDSh.AddField(QStringLiteral("TOT"), FieldType::Date);
    CDSh.AddField(QStringLiteral("AFGESLOTEN"), FieldType::String, 1);
    CDSh.AddField(QStringLiteral("SOORT"), FieldType::Integer);
    CDSh.AddCalcField(QStringLiteral("CFscanboekjaar"), FieldType::Integer);
    CDSh.AddCalcField(QStringLiteral("CFafgesloten"), FieldType::String, 10);
    CDSh.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFscanboekjaar"))
            .SetAsInteger(t.FieldByName(QStringLiteral("NR")).AsInteger() == ClientVar::ParRij4Getal2 ? 1 : 0);
        t.FieldByName(QStringLiteral("CFafgesloten"))
            .SetAsString(t.FieldByName(QStringLiteral("AFGESLOTEN")).AsString() == QLatin1String("J")
                             ? QStringLiteral("Ja")
                             : QStringLiteral("Neen"));
    });

    CBbj = new QComboBox;
    CBbj->setObjectName(QStringLiteral("CBbj"));
    CBbj->addItems({QStringLiteral("Quarnel 5 Boekjaren"), QStringLiteral("Alle Boekjaren")});
    const Qt::Alignment centre = Qt::AlignCenter;
    const QString date = QStringLiteral("dd/mm/yyyy");
    m_model = new YearsModel(&CDSh,
                             {{QStringLiteral("NR"), QStringLiteral("Nr"), centre, {}},
                              {QStringLiteral("KODE"), QStringLiteral("Afkorting"), centre, {}},
                              {QStringLiteral("OMS"), QStringLiteral("Omschrijving")},
                              {QStringLiteral("VAN"), QStringLiteral("Van"), centre, date},
                              {QStringLiteral("TOT"), QStringLiteral("Tot"), centre, date},
                              {QStringLiteral("CFafgesloten"), QStringLiteral("Afgesloten"), centre, {}},
                              {QStringLiteral("CFscanboekjaar"), QStringLiteral("Scanning"), centre, {}}},
                             this);
    GRIDh = grid("GRIDh", m_model);
    StyleDataGrid(GRIDh, 2);
    GRIDh->verticalHeader()->hide();
    for (const auto &[column, width] :
         std::initializer_list<std::pair<int, int>>{{0, 40}, {1, 70}, {2, 100}, {3, 100}, {4, 100}, {6, 100}})
        GRIDh->setColumnWidth(column, ksb::ui::scaled(width, ksb::ui::userScale()));

    BTNinsert = textButton("BTNinsert", QStringLiteral("Nieuw Boekjaar Toevoegen"));
    BTNopenen = textButton("BTNopenen", QStringLiteral("Boekjaar Openen"));
    BTNsetAsDefault = textButton("BTNsetAsDefault", QStringLiteral("Als Opstartboekjaar Instellen"));
    BTNscanboekjaar = textButton("BTNscanboekjaar", QStringLiteral("Als SCAN-boekjaar instellen"));
    BTNperiodes = textButton("BTNperiodes", QStringLiteral("Beheer Periodes"));
    BTNverlengen = textButton("BTNverlengen", QStringLiteral("Boekjaar Verlengen"));
    BTNverkorten = textButton("BTNverkorten", QStringLiteral("Boekjaar Verkorten"));
    BTNdelete = textButton("BTNdelete", QStringLiteral("Boekjaar Verwijderen"));
    BTNafsluiten = textButton("BTNafsluiten", QStringLiteral("Boekjaar Afsluiten"));
    BTNafsluitenTemp = textButton("BTNafsluitenTemp", QStringLiteral("Voorlopige Overdracht Boeken"));
    BTNremoveTijdelijkeOverdracht
        = textButton("BTNremoveTijdelijkeOverdracht", QStringLiteral("Voorlopige Overdracht terug Verwijderen"));
    BTNedit = textButton("BTNedit", QStringLiteral("Wijzigen Omschrijving,Kode,..."));
    BTNterugopenen = textButton("BTNterugopenen", QStringLiteral("Afgesloten Boekjaar terug Openen"));

    TABcontrol = new QTabWidget;
    TABcontrol->setObjectName(QStringLiteral("TABcontrol"));
    TABcontrol->setTabPosition(QTabWidget::South);
    TABcontrol->addTab(buttonPage({BTNinsert, BTNopenen, BTNsetAsDefault, BTNscanboekjaar, BTNperiodes}),
                       QStringLiteral("Basisfuncties"));
    TABcontrol->addTab(buttonPage({BTNverlengen, BTNverkorten, BTNdelete}), QStringLiteral("Extra Functies"));
    TABcontrol->addTab(buttonPage({BTNafsluiten}), QStringLiteral("Boekjaren Afsluiten"));
    TABcontrol->addTab(buttonPage({BTNafsluitenTemp, BTNremoveTijdelijkeOverdracht}),
                       QStringLiteral("Voorlopige Overdracht (optioneel)"));
    TSadmin = buttonPage({BTNedit, BTNterugopenen});
    TABcontrol->addTab(TSadmin, QStringLiteral("Admin"));

    auto *main = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Selectie : ")));
    top->addWidget(CBbj);
    top->addStretch();
    main->addLayout(top);
    main->addWidget(GRIDh, 1);
    main->addWidget(TABcontrol);

    const auto reporting = ksb::session::reportingFor(this);
    const auto onClick = [this, reporting](QPushButton *b, std::function<void()> routine) {
        connect(b, &QPushButton::clicked, this, reporting(std::move(routine)));
    };
    onClick(BTNinsert, [this] { BoekjaarToevoegen(); });
    onClick(BTNopenen, [this] { BoekjaarOpenen(); });
    onClick(BTNsetAsDefault, [this] { AlsOpstartboekjaar(); });
    onClick(BTNscanboekjaar, [this] { AlsScanboekjaar(); });
    onClick(BTNperiodes, [this] { BeheerPeriodes(); });
    onClick(BTNverlengen, [this] { BoekjaarVerkortenVerlengen(QStringLiteral("L")); });
    onClick(BTNverkorten, [this] { BoekjaarVerkortenVerlengen(QStringLiteral("K")); });
    onClick(BTNdelete, [this] { BoekjaarVerwijderen(); });
    onClick(BTNafsluiten, [this] { BoekjaarAfsluiten(); });
    onClick(BTNafsluitenTemp, [this] { VoorlopigeOverdracht(); });
    onClick(BTNremoveTijdelijkeOverdracht, [this] { TijdelijkeOverdrachtVerwijderen(); });
    onClick(BTNedit, [this] { BoekjaarWijzigen(); });
    onClick(BTNterugopenen, [this] { BoekjaarTerugOpenen(); });
    connect(GRIDh, &QTableView::doubleClicked, this, reporting([this] {
                if (BTNopenen->isEnabled())
                    BoekjaarOpenen();
            }));
    connect(CBbj, &QComboBox::currentIndexChanged, this, reporting([this] {
                CurrSoort = CBbj->currentIndex() == 1 ? -1 : 500;
                LeesBoekjaren(-1);
            }));
    followGrid(GRIDh, CDSh, [this] { ZetKnoppen(); });

    sizeAndCentre(this, 717, 669);
    m_dm->LeesKSBPar(false, false, false, true, false);
    TABcontrol->setCurrentIndex(0);
    LeesBoekjaren(-1);
    TABcontrol->setTabVisible(TABcontrol->indexOf(TSadmin), ClientVar::KSBLevel == ulSysAdmin);
    ZetKnoppen();
}

TKSB1000Form::~TKSB1000Form() = default;

bool TKSB1000Form::hasRow() const
{
    return ksb::balance::hasRow(CDSh);
}

int TKSB1000Form::currentNr() const
{
    return CDSh.FieldByName(QStringLiteral("NR")).AsInteger();
}

void TKSB1000Form::done(int result)
{
    // Other windows see the fiscal years as this window left them.
    ksb::session::runReportingFailure([this] { m_dm->LeesKSBPar(false, false, false, true, false); }, this);
    QDialog::done(result);
}

void TKSB1000Form::LeesBoekjaren(int pRecNo)
{
    CDSh.Close();
    try {
        auto proxy = proxyOf(m_dm);
        std::unique_ptr<TResult> r;
        auto sets = proxy->B_BJ_Get(-1, CurrSoort, r);
        CDSh.Open();
        auto *list = sets ? sets->GetDataSet(QStringLiteral("BJ")) : nullptr;
        if (r && r->IsSuccess && list)
            CDSh.AppendData(*list);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij openen boekjaren"), ksb::session::failureText(e), QString(),
                   this);
    }
    if (CDSh.Active())
        CDSh.RestoreRecNo(pRecNo);
    showCurrent(GRIDh, CDSh);
    ZetKnoppen();
}

void TKSB1000Form::ZetKnoppen()
{
    using namespace ClientVar;
    for (QPushButton *b : {BTNopenen, BTNsetAsDefault, BTNscanboekjaar, BTNverlengen, BTNverkorten, BTNdelete,
                           BTNafsluiten, BTNafsluitenTemp, BTNremoveTijdelijkeOverdracht, BTNedit, BTNterugopenen})
        b->setEnabled(false);
    BTNinsert->setEnabled(KSBLevel >= ulUser);
    BTNperiodes->setEnabled(true);
    if (!hasRow() || CDSh.FieldByName(QStringLiteral("SOORT")).AsInteger() < 500)
        return;
    BTNopenen->setEnabled(true);
    const bool admin = KSBLevel >= ulAdmin;
    BTNsetAsDefault->setEnabled(admin);
    BTNdelete->setEnabled(admin);
    BTNedit->setEnabled(admin);
    if (CDSh.FieldByName(QStringLiteral("AFGESLOTEN")).AsString() != QLatin1String("N")) {
        // Reopening ignores opening entries already booked: the system administrator's.
        BTNterugopenen->setEnabled(KSBLevel >= ulSysAdmin);
        return;
    }
    BTNafsluiten->setText(QStringLiteral("Afsluiten Boekjaar ") + BJKode);
    for (QPushButton *b : {BTNafsluiten, BTNverlengen, BTNverkorten, BTNafsluitenTemp, BTNremoveTijdelijkeOverdracht})
        b->setEnabled(admin);
    // The scan fiscal year is a dossier parameter: a user's to set, not a viewer's.
    BTNscanboekjaar->setEnabled(KSBLevel >= ulUser);
}

void TKSB1000Form::BoekjaarToevoegen()
{
    TKSB1010Form dialog(this);
    dialog.FillFields(CDSh);
    const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
    raise();
    activateWindow();
    if (ok) {
        auto proxy = proxyOf(m_dm);
        const TDateTime van = dialog.EDvan->Date(), tot = dialog.EDtot->Date();
        const auto r = proxy->B_BJ_Insert(dialog.EDkode->text(), dialog.EDoms->text(), van, tot,
                                          dialog.CHBsetdefaultbj->isChecked(), dialog.CHBsetasscan->isChecked(),
                                          dialog.CBoverbrengen->currentIndex());
        if (r && r->IsSuccess) {
            const auto [kind, anex] = periodAddition(dialog.RBjaar, dialog.RBandere, dialog.EDanex);
            PeriodesToevoegen(int(r->DPar1), van, tot, kind, anex, dialog.CHmaanden->isChecked(),
                              dialog.CHkwartalen->isChecked());
        } else {
            MsgErrorEx(0, {}, QStringLiteral("Kon Boekjaar niet toevoegen."), r.get(), this);
        }
    }
    // The server may have set the start-up and scan rows.
    m_dm->LeesKSBPar(false, false, true, true, false);
    LeesBoekjaren(-1);
}

void TKSB1000Form::PeriodesToevoegen(int pBJ, TDateTime pVan, TDateTime pTot, int pTypeAnex, const QString &pAnex,
                                     bool pMaanden, bool pKwartalen)
{
    try {
        auto proxy = proxyOf(m_dm);
        const auto r = proxy->B_Periodes_InsertAutomatisch(pBJ, pVan, pTot, pTypeAnex, pAnex, pMaanden, pKwartalen);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de periodes niet toevoegen"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, withMessage(QStringLiteral("FOUT : ."), e), this);
    }
}

void TKSB1000Form::BoekjaarOpenen()
{
    if (!hasRow())
        return;
    const int nr = currentNr();
    try {
        auto &main = ksb::session::mainWindowCalls();
        if (main.CloseAllForms)
            main.CloseAllForms(true);
        m_dm->OpenBoekjaar(nr);
        WerkdatumInstellen();
        if (main.UpdateStartButtonText)
            main.UpdateStartButtonText();
    } catch (const std::exception &e) {
        MsgError(1, {}, withMessage(QStringLiteral("FOUT : Het boekjaar kon niet worden geopend"), e), this);
        return;
    }
    close();
}

void TKSB1000Form::WerkdatumInstellen()
{
    using namespace ClientVar;
    WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    AktPerVanDatum = CDSh.FieldByName(QStringLiteral("VAN")).AsDateTime();
    AktPerTotDatum = CDSh.FieldByName(QStringLiteral("TOT")).AsDateTime();
    if (WerkDatum < AktPerVanDatum || WerkDatum > AktPerTotDatum)
        WerkDatum = AktPerTotDatum;
    try {
        auto proxy = proxyOf(m_dm);
        if (!proxy->B_PAR_Werkdatum(SoortAktPer, WerkDatum, AktPerVanDatum, AktPerTotDatum))
            MsgError(0, {}, QStringLiteral("FOUT : De Werkdatum werd NIET aangepast"), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, withMessage(QStringLiteral("FOUT : Aanpassen Werkdatum niet mogelijk"), e), this);
    }
}

void TKSB1000Form::AlsOpstartboekjaar()
{
    if (!hasRow())
        return;
    try {
        const QString keep = QStringLiteral("*X*");
        const auto r = proxyOf(m_dm)->B_PAR_KSBPM1_UPDATE(19, keep, keep, keep, currentNr(), -999, -999, -999);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Boekjaar kon NIET als opstartboekjaar ingesteld worden"), r.get(),
                       this);
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
}

void TKSB1000Form::AlsScanboekjaar()
{
    if (!hasRow())
        return;
    const int nr = currentNr();
    try {
        const QString keep = QStringLiteral("*X*");
        const auto r = proxyOf(m_dm)->B_PAR_KSBPM1_UPDATE(4, keep, keep, keep, -999, nr, -999, -999);
        if (r && r->IsSuccess)
            ClientVar::ParRij4Getal2 = nr;
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Boekjaar kon NIET als SCAN boekjaar ingesteld worden"), r.get(),
                       this);
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
    LeesBoekjaren(CDSh.RecNo());
}

void TKSB1000Form::BoekjaarVerkortenVerlengen(const QString &pActie)
{
    if (!hasRow())
        return;
    const int recNo = CDSh.RecNo();
    tmpActie = pActie;
    // Both change the year's last day: shortening moves it before the current one (and
    // after the first day), extending after it.
    const bool shorten = pActie == QLatin1String("K");
    const TDateTime first = CDSh.FieldByName(QStringLiteral("VAN")).AsDateTime();
    tmpOldDate = CDSh.FieldByName(QStringLiteral("TOT")).AsDateTime();
    TEditParamsForm dialog(this, shorten ? QStringLiteral("Boekjaar verkorten") : QStringLiteral("Boekjaar verlengen"));
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(350, 150, 5);
    dialog.CreateGroup(QStringLiteral("main"), QString());
    dialog.AddDateParam(QStringLiteral("main"), QStringLiteral("newdate"), QStringLiteral("Geef nieuwe datum in :"), 100,
                        tmpOldDate);
    dialog.OnCheckOkButton = [this, shorten, first](TEditParamsForm *sender) {
        const TDateTime chosen = sender->GetValue(QStringLiteral("main"), QStringLiteral("newdate")).AsDateTime();
        return shorten ? chosen < tmpOldDate && chosen > first : chosen > tmpOldDate;
    };
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    tmpNewDate = dialog.GetValue(QStringLiteral("main"), QStringLiteral("newdate")).AsDateTime();
    try {
        const auto r = proxyOf(m_dm)->B_BJ_VerkortenVerlengen(currentNr(), tmpActie, tmpNewDate);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Verlengen/verkorten boekjaar niet mogelijk"), r.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij verlengen/verkorten boekjaar"), ksb::session::failureText(e),
                   QString(), this);
    }
    LeesBoekjaren(recNo);
}

void TKSB1000Form::BoekjaarVerwijderen()
{
    if (!hasRow())
        return;
    const int recNo = CDSh.RecNo();
    if (MsgQuestion(0, {}, QStringLiteral("Weet U zeker dat u het Boekjaar wenst te verwijderen ? "), this) != mrYes)
        return;
    try {
        const auto r = proxyOf(m_dm)->B_BJ_Delete(currentNr());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Boekjaar kon NIET worden verwijderd !"), r.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij verwijderen Boekjaar"), ksb::session::failureText(e), QString(),
                   this);
    }
    LeesBoekjaren(recNo);
}

void TKSB1000Form::BoekjaarWijzigen()
{
    if (!hasRow())
        return;
    const int recNo = CDSh.RecNo();
    const int nr = currentNr();
    TKSB1013Form dialog(this);
    dialog.FillFields(CDSh);
    const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
    activateWindow();
    raise();
    if (!ok)
        return;
    try {
        const auto r = proxyOf(m_dm)->B_BJ_Update(nr, dialog.EDkode->text(), dialog.EDoms->text(),
                                                  dialog.EDvan->Date(), dialog.EDtot->Date());
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon boekjaargegevens niet wijzigen !"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, withMessage(QStringLiteral("FOUT : ."), e), this);
    }
    LeesBoekjaren(recNo);
}

void TKSB1000Form::BoekjaarAfsluiten()
{
    const int recNo = CDSh.RecNo();
    try {
        TKSB1011Form closing(m_dm, this);
        ksb::ui::Presenter::instance().exec(&closing);
    } catch (const std::exception &e) {
        MsgError(0, {}, withMessage(QStringLiteral("FOUT : Bij Openen Programma Afsluiten Boekjaar"), e), this);
    }
    LeesBoekjaren(recNo);
}

void TKSB1000Form::VoorlopigeOverdracht()
{
    try {
        auto *transfer = new TKSB1012Form(m_dm, this); // frees itself when closed
        transfer->show();
    } catch (const std::exception &e) {
        MsgError(0, {}, withMessage(QStringLiteral("FOUT : Bij Openen Programma Afsluiten Boekjaar"), e), this);
    }
}

void TKSB1000Form::TijdelijkeOverdrachtVerwijderen()
{
    if (!hasRow())
        return;
    try {
        const auto r = proxyOf(m_dm)->B_BJ_TijdOverdrachtDelete(currentNr());
        if (r && r->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Voorlopige Overdracht werd succesvol verwijderd !"), this);
        else
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de Tijdelijke Overdracht niet verwijderen !"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, withMessage(QStringLiteral("FOUT : ."), e), this);
    }
}

void TKSB1000Form::BoekjaarTerugOpenen()
{
    if (!hasRow())
        return;
    const int recNo = CDSh.RecNo();
    if (MsgQuestion(5, {},
                    QStringLiteral("Het terug openen van een Boekjaar houdt geen rekening met reeds geboekte "
                                   "Openingsjournaalposten !"),
                    this)
        != mrYes)
        return;
    const auto r = proxyOf(m_dm)->B_BJ_TerugOpenen(currentNr());
    if (!r || !r->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("Kon Boekjaar niet terug Openen."), r.get(), this);
    LeesBoekjaren(recNo);
}

void TKSB1000Form::BeheerPeriodes()
{
    auto *periods = new TKSB9150Form(m_dm, this);
    periods->setAttribute(Qt::WA_DeleteOnClose);
    periods->show();
}
