// Document and user services of the data module that many windows share.
#include "DMForm.h"

#include "DosServerMethods.h"
#include "KSB500Objects.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "TFDJSONDataSets.h"
#include "TableFields.h"

#include <QWidget>

#include <cmath>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;
using ksb::session::fieldInt;
using ksb::session::fieldText;

namespace {

// Rounds halves to the even neighbour.
int roundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

void TDMForm::InitDossierModule()
{
    auto fixed = [](TFDMemTable &t, std::initializer_list<std::tuple<const char *, FieldType, int>> fields) {
        for (const auto &[name, type, size] : fields)
            t.AddField(QString::fromLatin1(name), type, size);
    };
    fixed(CDSsa, {{"afk", FieldType::String, 1}, {"oms", FieldType::String, 30}, {"scolor", FieldType::Integer, 0},
                  {"aans", FieldType::String, 1}, {"profnr", FieldType::String, 10}, {"BijkOms1", FieldType::String, 30},
                  {"BijkOms2", FieldType::String, 30}, {"BijkOms3", FieldType::String, 30},
                  {"BijkOms4", FieldType::String, 30}, {"BijkOms5", FieldType::String, 30}});
    fixed(CDSaans, {{"nr", FieldType::Integer, 0}, {"oms", FieldType::String, 30}});
    fixed(CDSbv, {{"nr", FieldType::Integer, 0}, {"oms", FieldType::String, 30}});
    for (int i = 2; i <= 10; ++i)
        CDSbv.AddField(QStringLiteral("oms%1").arg(i), FieldType::String, 30);
    fixed(CDSbv, {{"mf", FieldType::String, 1}, {"dagen", FieldType::Integer, 0}});

    BGJobs = std::make_unique<TBGJobs>([this] { return DSConnection(); },
                                       [this](const QString &title, const QString &text) { TrayMessage(title, text, -1); });
    OnStopJobPoller = [this] { StopJobPoller(); };
    OnReloadDossierAndYear = [this] {
        if (!OpenKSBDossier())
            return;
        // A dossier worked in without a fiscal year gets none on a reconnect either.
        if (BJnr <= 0)
            return;
        try {
            OpenBoekjaar(BJnr);
        } catch (const ksb::rtl::Exception &e) {
            MsgError(0, {}, e.message());
        } catch (const std::exception &e) {
            MsgError(0, {}, QString::fromUtf8(e.what()));
        }
    };
}

TDMForm::TDocumentWindows &TDMForm::DocumentWindows()
{
    static TDocumentWindows windows;
    return windows;
}

void TDMForm::OpenenDoc(TFDMemTable &pDS, QWidget *pParent)
{
    const int bjnr = fieldInt(pDS, "bjnr");
    const QString soortdoc = fieldText(pDS, "soortdoc");
    const QString dagb = fieldText(pDS, "dagb");
    const int volgnr = fieldInt(pDS, "volgnr");
    const int lynnr = fieldInt(pDS, "lynnr");
    const int lynnr2 = fieldInt(pDS, "lynnr2");
    {
        auto proxy = GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        bool exists = false;
        try {
            exists = proxy->B_DOC_H_Exists(bjnr, soortdoc, dagb, volgnr);
        } catch (const std::exception &e) {
            MsgError(0, {}, QStringLiteral("ERROR : ") + QString::fromUtf8(e.what()));
            return;
        }
        if (!exists) {
            MsgWarning(0, {}, QStringLiteral("Document kan niet geopend worden, dit is geen Quarnel5 Document !"));
            return;
        }
    }
    const auto &windows = DocumentWindows();
    if (soortdoc == QLatin1String("A") || soortdoc == QLatin1String("V")) {
        if (windows.OpenAankoopVerkoop)
            windows.OpenAankoopVerkoop(pParent, pDS, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2);
    } else if (soortdoc == QLatin1String("F") || soortdoc == QLatin1String("D")) {
        if (windows.OpenFinancieelDivers)
            windows.OpenFinancieelDivers(pParent, pDS, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2);
    }
}

// Lock and accept statuses are single writes: sent once, never repeated after an error.
void TDMForm::DocBlokkeren(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLockstatus)
{
    TKSBServerMethodsClient proxy(DSConnection(), false);
    proxy.B_DOCA_LockAndAcceptStatus(pBjnr, pSoortDoc, pDagb, pVolgnr, pLockstatus, -999, QString());
}

void TDMForm::DocAccepteren(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pAccStatus,
                            const QString &pComm)
{
    TKSBServerMethodsClient proxy(DSConnection(), false);
    proxy.B_DOCA_LockAndAcceptStatus(pBjnr, pSoortDoc, pDagb, pVolgnr, -999, pAccStatus, pComm);
}

void TDMForm::DocAcceptData(int pBjnr, const QString &pSoortDoc, const QString &pDagb, const QString &pDoc, int pVolgnr)
{
    if (DocumentWindows().OpenAcceptHistoriek)
        DocumentWindows().OpenAcceptHistoriek(this, pBjnr, pSoortDoc, pDagb, pDoc, pVolgnr);
}

std::unique_ptr<TSelectedPeriode> TDMForm::KiesPeriode(QWidget *pOwner)
{
    if (!DocumentWindows().KiesPeriode)
        return nullptr;
    const std::unique_ptr<TPeriode> periode = DocumentWindows().KiesPeriode(pOwner);
    if (!periode)
        return nullptr;
    auto selected = ksb::datasnap::makeRecord<TSelectedPeriode>();
    selected->VanDatum = periode->BeginDat;
    selected->TotDatum = periode->EindDat;
    selected->Periode = periode->Titel;
    return selected;
}

void TDMForm::SavePosition(const QString &pProg, QWidget *pForm)
{
    const QRect g = pForm->geometry();
    SaveFormPosition(UserProfileKey, pProg, ParFolder, g.left(), g.top(), g.width(), g.height(), UserSchaal);
}

void TDMForm::LoadPosition(const QString &pProg, QWidget *pForm)
{
    const auto stored = LoadFormPosition(UserProfileKey, pProg, ParFolder);
    if (stored && stored->IsSuccess)
        pForm->setGeometry(stored->Left, stored->Top, stored->Width, stored->Height);
    const int width = roundHalfEven(pForm->width() * double(UserSchaal) / 100.0);
    const int height = roundHalfEven(pForm->height() * double(UserSchaal) / 100.0);
    pForm->resize(width, height);
}

TUserPar *TDMForm::GetUserPar(const QString &pApp, int pNr)
{
    const TUserParKey key(pApp, UserParID, pNr);
    auto it = SLUserParams.find(key);
    if (it == SLUserParams.end()) {
        auto par = ksb::datasnap::makeRecord<TUserPar>();
        par->Key = key;
        it = SLUserParams.insert(key, std::shared_ptr<TUserPar>(std::move(par)));
    }
    return it.value().get();
}

void TDMForm::UpdateUserPar(TUserPar *pParam)
{
    if (!pParam)
        return;
    TDOSServerMethodsClient proxy(DSConnection(), false);
    const auto result = proxy.D_UserPars_Update(pParam);
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Parameter niet opgeslaan"), result.get());
}

QString TDMForm::GetLand(const QString &pIsoAfk)
{
    QString land;
    if (!CDSlanden.Active() || !CDSlanden.FindField(QStringLiteral("isoafk")))
        return land;
    try {
        CDSlanden.SetFilter([pIsoAfk](const TFDMemTable &t) { return fieldText(t, "isoafk") == pIsoAfk; });
        CDSlanden.SetFiltered(true);
        CDSlanden.First();
        if (!CDSlanden.Eof())
            land = fieldText(CDSlanden, "land").trimmed();
    } catch (...) {
    }
    CDSlanden.SetFiltered(false);
    CDSlanden.SetFilter(nullptr);
    return land;
}

void TDMForm::GetDagbOms(const QString &pSoortDoc, const QString &pDagb, QString &pOms)
{
    pOms = QStringLiteral("?");
    if (!CDSdagb.Active())
        return;
    const QString pattern = MakeSearchPattern(pDagb, false);
    CDSdagb.SetFilter([pSoortDoc, pattern](const TFDMemTable &t) {
        return fieldText(t, "SOORTDOC") == pSoortDoc && ksb::memtable::LikeMatch(fieldText(t, "DAGB"), pattern);
    });
    CDSdagb.SetFiltered(true);
    CDSdagb.First();
    if (!CDSdagb.Eof())
        pOms = fieldText(CDSdagb, "oms").trimmed();
    CDSdagb.SetFiltered(false);
    CDSdagb.SetFilter(nullptr);
}

QString TDMForm::KLGegSleutel(const TADR &pAdr, int pLayout)
{
    const auto part = [](const QString &s) { return NormalizeName(s.trimmed(), QStringLiteral(" ")); };
    QString key;
    switch (pLayout) {
    case 0:
        key = part(pAdr.Naam1);
        if (!pAdr.GEM.trimmed().isEmpty())
            key += QLatin1Char(',') + part(pAdr.GEM);
        break;
    case 1:
        key = part(pAdr.Naam1);
        break;
    case 2:
        key = part(pAdr.Naam1);
        if (!pAdr.Adres.trimmed().isEmpty())
            key += QLatin1Char(',') + part(pAdr.Adres);
        if (!pAdr.GEM.trimmed().isEmpty())
            key += QLatin1Char(',') + part(pAdr.GEM);
        break;
    default:
        break;
    }
    return key;
}

QString TDMForm::LeesKLGeg(const QString &pKL, const QString &pKLNR, int pLayout)
{
    TKSBServerMethodsClient proxy(DSConnection(), false);
    const auto adr = proxy.D_ADR_Read(pKL, pKLNR);
    return adr ? KLGegSleutel(*adr, pLayout) : QString();
}

std::unique_ptr<TResult> TDMForm::AFS_LeesBrs(int pBjnr, const QString &pBrs)
{
    auto result = ksb::datasnap::makeRecord<TResult>();
    result->IsSuccess = false;
    result->Par1 = QStringLiteral("?????");
    const QString table = QStringLiteral("BJ%1ar").arg(pBjnr, 4, 10, QLatin1Char('0'));
    if (Open_aTBL(table, QStringLiteral("brs,oms"), QStringLiteral("brs = ") + QuotedSQL(pBrs), QStringLiteral("brs"), -1, -1)
        && aTBL.RecordCount() == 1) {
        aTBL.First();
        result->IsSuccess = true;
        result->Par1 = QLatin1Char('(') + fieldText(aTBL, "oms").trimmed() + QLatin1Char(')');
    }
    aTBL.Close();
    return result;
}

void TDMForm::AFS_LeesNieuweAanenVerkopen()
{
    TKSBServerMethodsClient proxy(DSConnection(), false);
    const auto result = proxy.A_LeesAantalNieuweAanVer();
    if (result && result->IsSuccess) {
        AFSAantalNieuweAankopen = int(std::lround(result->DPar1));
        AFSAantalNieuweVerkopen = int(std::lround(result->DPar2));
    }
}
