#include "Login2.h"

#include "SessionSettings.h"
#include "WindowKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int kDesignWidth = 476;
constexpr int kDesignHeight = 242;
} // namespace

TLogin2Form::TLogin2Form(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Login2Form"));
    setWindowTitle(QStringLiteral("Inloggen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);

    auto *grid = new QGridLayout(PANELscale);
    LBLauth = new QLabel(QStringLiteral("Quarnel Authenthicatieserver : "), PANELscale);
    LBLauth->setObjectName(QStringLiteral("LBLauth"));
    grid->addWidget(LBLauth, 0, 0, 1, 3);

    auto field = [&](int row, const QString &label, const QString &name, const QString &text) {
        auto *l = new QLabel(label, PANELscale);
        l->setObjectName(QStringLiteral("LBL") + name.mid(2));
        auto *e = new QLineEdit(text, PANELscale);
        e->setObjectName(name);
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    EDklantid = field(1, QStringLiteral("Klant ID : "), QStringLiteral("EDklantid"), QStringLiteral("0"));
    EDklantid->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EDklantid));
    EDpopserver = field(2, QStringLiteral("Adres :"), QStringLiteral("EDpopserver"),
                        ksb::session::sessionSettings().defaultAuthHost);
    EDpopport = field(3, QStringLiteral("Poort :"), QStringLiteral("EDpopport"), QStringLiteral("61350"));

    auto *presets = new QVBoxLayout;
    auto preset = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, PANELscale);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
        ksb::ui::makePlainButton(b);
        presets->addWidget(b);
        return b;
    };
    BTNdefault = preset(QStringLiteral("BTNdefault"), QStringLiteral("Default"));
    BTNsecond = preset(QStringLiteral("BTNsecond"), QStringLiteral("Back-up"));
    BTNbeta = preset(QStringLiteral("BTNbeta"), QStringLiteral("Test/Beta"));
    BTNlocal = preset(QStringLiteral("BTNlocal"), QStringLiteral("Lokaal"));
    grid->addLayout(presets, 1, 2, 3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPopOk = new QPushButton(QStringLiteral("Ok"), PANELscale);
    btnPopOk->setObjectName(QStringLiteral("btnPopOk"));
    btnPopOk->setEnabled(false);
    btnpopAnn = new QPushButton(QStringLiteral("Annuleren"), PANELscale);
    btnpopAnn->setObjectName(QStringLiteral("btnpopAnn"));
    for (auto *b : {btnPopOk, btnpopAnn}) {
        ksb::ui::makePlainButton(b);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 4, 0, 1, 3);

    const auto &s = ksb::session::sessionSettings();
    connect(BTNdefault, &QPushButton::clicked, this, [this, &s] { Preset(s.defaultAuthHost, QStringLiteral("61350")); });
    connect(BTNsecond, &QPushButton::clicked, this, [this, &s] { Preset(s.backupAuthHost, QStringLiteral("61350")); });
    connect(BTNbeta, &QPushButton::clicked, this, [this, &s] { Preset(s.defaultAuthHost, QStringLiteral("61370")); });
    connect(BTNlocal, &QPushButton::clicked, this, [this, &s] { Preset(s.localAuthHost, QStringLiteral("61350")); });
    connect(btnPopOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnpopAnn, &QPushButton::clicked, this, [this] { done(2); });
    connect(EDpopserver, &QLineEdit::textChanged, this, [this] { CheckServerFields(); });
    connect(EDpopserver, &QLineEdit::editingFinished, this, [this] { CheckServerFields(); });
    connect(EDpopport, &QLineEdit::textChanged, this, [this] { CheckServerFields(); });

    setTabOrder(EDklantid, EDpopserver);
    setTabOrder(EDpopserver, EDpopport);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(kDesignWidth, scale), ksb::ui::scaled(kDesignHeight, scale));
    ksb::ui::installEnterAsTab(this);
}

void TLogin2Form::SetVar(int pKlantID, const QString &pHostName, const QString &pPort)
{
    EDklantid->setText(QString::number(pKlantID));
    EDpopserver->setText(pHostName);
    EDpopport->setText(pPort);
    EDklantid->selectAll();
    EDklantid->setFocus();
}

bool TLogin2Form::CheckServerFields()
{
    btnPopOk->setEnabled(true);
    if (EDpopport->text().trimmed().isEmpty() || EDpopserver->text().trimmed().isEmpty())
        btnPopOk->setEnabled(false);
    return btnPopOk->isEnabled();
}

void TLogin2Form::Preset(const QString &host, const QString &port)
{
    EDpopserver->setText(host);
    EDpopport->setText(port);
    EDklantid->setFocus();
}

void TLogin2Form::keyPressEvent(QKeyEvent *event)
{
    // Escape and F12 act on release; keep QDialog from closing on the press.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F12) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLogin2Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(2);
        return;
    }
    if (event->key() == Qt::Key_F12) {
        if (CheckServerFields())
            done(1);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void TLogin2Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (ClientVar::UserSchaal > 0)
        ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}

void TLogin2Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CheckServerFields();
    if (EDklantid->text().toInt() == 0)
        EDklantid->setFocus();
}
