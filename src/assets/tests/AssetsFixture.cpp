#include "AssetsFixture.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "Presenter.h"

#include <QDate>
#include <QPushButton>
#include <QTest>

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
}

void AssetsFixture::readParameters()
{
    DemoDossierFixture::readParameters();
    dm->LeesAFSPar();
}

void AssetsFixture::answerMessage(const char *button)
{
    ksb::ui::Presenter::instance().answer(QStringLiteral("MessageBoxForm"),
                                          ksb::ui::Presenter::pressButton(QLatin1String(button)));
}

void AssetsFixture::click(QWidget *w)
{
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton);
}
