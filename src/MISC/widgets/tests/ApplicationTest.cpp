// The program's application object: an error let go by a window's event handler is shown
// as an error message and the event loop goes on.
#include "Application.h"
#include "Presenter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <stdexcept>

using ksb::ui::Presenter;

namespace {

// Stands for a window whose handler calls a server that cannot be reached.
class FailingWindow : public QObject {
public:
    int handled = 0;

    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++handled;
        throw std::runtime_error("Geen verbinding met de server.");
    }
};

} // namespace

TEST(Application, AnErrorOfAnEventHandlerIsShownAndTheProgramGoesOn)
{
    auto &p = Presenter::instance();
    p.reset();
    p.setScripted(true);
    FailingWindow window;
    QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.handled, 2) << "the event loop went on after the first error";
    const auto shown = p.takeHistory();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(0).text.contains(QStringLiteral("Geen verbinding met de server.")))
        << shown.at(0).text.toStdString();
    p.reset();
}

int main(int argc, char **argv)
{
    ksb::test::initTests(argc, argv);
    TKSBApplication app(argc, argv);
    return ksb::test::runAllTests();
}
