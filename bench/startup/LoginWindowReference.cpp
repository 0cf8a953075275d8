// The reference of the start-up bench: a bare Qt program that starts as KSB does, up to
// its login window, and nothing more. A main window is shown; once it is on screen a
// window titled "Inloggen" with a user name, a password and two buttons is shown on
// its own. bench/startup/login_window.sh starts it in turns with KSB.
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget main;
    main.setWindowTitle(QStringLiteral("Referentie"));
    main.setGeometry(2, 0, 200, 800);
    QDialog login;
    login.setWindowTitle(QStringLiteral("Inloggen"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Gebruiker"), new QLineEdit);
    auto *pass = new QLineEdit;
    pass->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Wachtwoord"), pass);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("Inloggen")));
    buttons->addWidget(new QPushButton(QStringLiteral("Annuleren")));
    auto *outer = new QVBoxLayout(&login);
    outer->addLayout(form);
    outer->addLayout(buttons);
    main.show();
    QTimer::singleShot(0, &login, [&login] { login.show(); });
    return app.exec();
}
