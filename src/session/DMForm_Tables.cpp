// The generic table reads of the data module and the sending of table requests.
#include "DMForm.h"

#include "DosServerMethods.h"
#include "MessageBox.h"
#include "TFDJSONDataSets.h"

using namespace ClientVar;
using ksb::datasnap::TFDJSONDataSets;

QString QuotedSQL(const QString &pValue)
{
    QString v = pValue;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

std::unique_ptr<TFDJSONDataSets> TDMForm::OpenTabellen(ksb::datasnap::TObjectList<TTableDef> &defs)
{
    TDOSServerMethodsClient proxy(DSConnection(), false);
    std::unique_ptr<TResult> result;
    auto sets = proxy.D_OpenTabellen(&defs, result);
    if (!result || !result->IsSuccess || !sets)
        return nullptr;
    return sets;
}

bool TDMForm::Open_aTBL(const QString &pTable, const QString &pFields, const QString &pWhere, const QString &pOrder,
                        int pFrom, int pTo)
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        aTBL.Close();
        aTBL.SetFilter(nullptr);
        aTBL.SetFiltered(false);
        std::unique_ptr<TResult> result;
        std::unique_ptr<TFDJSONDataSets> sets;
        try {
            auto proxy = GetKSBServerMethodsClient(attempt == 2);
            if (!proxy)
                continue;
            sets = proxy->D_Open_aTBL(pTable, pFields, pWhere, pOrder, pFrom, pTo, result);
        } catch (const std::exception &) {
            continue;
        }
        if (!result || !result->IsSuccess) {
            // The server answered: the connection is sound, and the same read would be
            // refused again.
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij inlezen tabel ") + pTable, result.get());
            return false;
        }
        aTBL.Close();
        if (sets && sets->GetDataSet(QStringLiteral("TBL")))
            aTBL.AppendData(*sets->GetDataSet(QStringLiteral("TBL")));
        else
            aTBL.Open();
        return true;
    }
    MsgError(0, {}, QStringLiteral("Verbinding verbroken, Gelieve opnieuw op te starten"));
    return false;
}

bool TDMForm::Open_sTBL(const QString &pTable, const QString &pFields, const QString &pWhere, const QString &pOrder,
                        int pFrom, int pTo)
{
    if (!FDSconnection->Connected())
        return false;
    sTBL.Close();
    sTBL.SetFiltered(false);
    try {
        TKSBServerMethodsClient proxy(DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.S_Open_aTBL(pTable, pFields, pWhere, pOrder, pFrom, pTo, result);
        if (!result || !result->IsSuccess)
            return false;
        if (sets && sets->GetDataSet(QStringLiteral("TBL")))
            sTBL.AppendData(*sets->GetDataSet(QStringLiteral("TBL")));
        else
            sTBL.Open();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TDMForm::LeesAFSPar()
{
    CDSafsgroepen.Close();
    try {
        TKSBServerMethodsClient proxy(DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.D_Open_aTBL(QStringLiteral("AFSgroepen"), QStringLiteral("*"), QString(),
                                      QStringLiteral("niv1,niv2"), -1, -1, result);
        if (result && result->IsSuccess && sets && sets->GetDataSet(QStringLiteral("TBL")))
            CDSafsgroepen.AppendData(*sets->GetDataSet(QStringLiteral("TBL")));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
