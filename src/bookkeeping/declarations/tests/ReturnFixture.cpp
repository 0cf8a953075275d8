#include "ReturnFixture.h"

#include "DeclarationsWindows.h"
#include "KSB3020.h"

#include "ClientVar.h"
#include "QVBasisDM.h"

#include <QDir>
#include <QSqlQuery>

void ReturnFixture::setClientState()
{
    DemoDossierFixture::setClientState();
    using namespace ClientVar;
    GridRowHeight = 24;
    ParFolder = dir.filePath(QStringLiteral("Par")) + u'/';
    DownloadFolder = dir.filePath(QStringLiteral("Download")) + u'/';
    TempFolder = dir.filePath(QStringLiteral("Temp")) + u'/';
    QDir().mkpath(ParFolder);
    RegisterDeclarationsWindows(nullptr);
    TQVBasisDM::LoadQVResource(QStringLiteral("CONTROLEBTW"), ParFolder + QStringLiteral("ControleBTWA2.txt"));
}

void ReturnFixture::readParameters()
{
    ASSERT_TRUE(dm->LeesDOSPar(true, false, false, false, true, false, false, false, false, false, false));
    ASSERT_TRUE(dm->LeesKSBPar(false, false, true, false, false));
    ASSERT_TRUE(dm->LeesBJtabellen(false, false, true, false, false));
}

void ReturnFixture::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << sql.toStdString();
}

std::unique_ptr<TKSB3020Form> ReturnFixture::openReturn(int volgnr)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT jaar, kw, status, oms, nihil, restit, payment, comment, opm FROM btwah "
                             "WHERE dossierid = 1 AND volgnr = ?"));
    q.addBindValue(volgnr);
    EXPECT_TRUE(q.exec() && q.next());
    auto form = std::make_unique<TKSB3020Form>(dm.get());
    form->OpenAangifte(volgnr, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                       q.value(4).toBool(), q.value(5).toBool(), q.value(6).toBool(), q.value(7).toString(),
                       q.value(8).toString());
    return form;
}
