/*
 * Prepares server data and client state for the tests of the asset windows. The client state and
 * the parameters are laid on top of what the base fixture sets, so its versions run first.
 */
#include "AssetsFixture.h"

#include "Assets.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "Presenter.h"

#include <QDate>
#include <QPushButton>
#include <QTest>

void AssetsFixture::prepareServer()
{
    ksb::standin::seedAssetsDemo(*server);
}

void AssetsFixture::setClientState()
{
    DemoDossierFixture::setClientState();
    using namespace ClientVar;
    FormatB = QStringLiteral("#,##0.00");
    DefaultDec = 2;
    DefaultMuntSymbool = QStringLiteral("EUR");
    BJKode = QString::number(QDate::currentDate().year());
    BJKanErGeboektWorden = true;
    WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
    // The grid colours of the user's style, as the preferences give them.
    GridFillColor = GridBandFillColor = 0xFFFFFFFF;
    GridFontColor = GridBandFontColor = GridFixedFontColor = 0xFF000000;
    GridSelectedFillColor = 0xFF3D7AB8;
    GridSelectedFontColor = 0xFFFFFFFF;
    GridFixedFillColor = 0xFFDCE6F0;
}

void AssetsFixture::readParameters()
{
    DemoDossierFixture::readParameters();
    // Comes after the base's parameters, which this fixture extends.
    dm->LeesAFSPar();
}

void AssetsFixture::answerMessage(const char *button)
{
    ksb::ui::Presenter::instance().answer(QStringLiteral("MessageBoxForm"),
                                          ksb::ui::Presenter::pressButton(QLatin1String(button)));
}

// A failed ASSERT leaves only this helper, not the calling test, so the test goes on without the
// click.
void AssetsFixture::click(QWidget *w)
{
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
}

// Does nothing unless KSB_SCREENSHOTS, or else KSB_SCREENSHOT_DIR, names a folder.
void AssetsFixture::picture(QWidget *w, const QString &name)
{
    QString dir = qEnvironmentVariable("KSB_SCREENSHOTS");
    if (dir.isEmpty())
        dir = qEnvironmentVariable("KSB_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w->show();
    QTest::qWait(50);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
