#include "DOS2601.h"

#include "BASE500Objects.h"
#include "DosServerMethods.h"
#include "MessageBox.h"
#include "WindowKit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::function<bool(QString &, QString &)> TDOS2601Form::ZoekAdres;

namespace {

QLineEdit *lineEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton *plainButton(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

} // namespace

TDOS2601Form::TDOS2601Form(ksb::datasnap::TDSConnection *connection, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("DOS2601Form"));
    setWindowTitle(QStringLiteral("Email Verzenden"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);

    EDemails = lineEdit("EDemails");
    BTNContactTo = plainButton("BTNContactTo", QStringLiteral("..."));
    BTNAdres = plainButton("BTNAdres", QStringLiteral("Adres"));
    EDcc = lineEdit("EDcc");
    EDbcc = lineEdit("EDbcc");
    EDonderwerp = lineEdit("EDonderwerp");
    MEMObody = new QPlainTextEdit;
    MEMObody->setObjectName(QStringLiteral("MEMObody"));
    EDbestand = lineEdit("EDbestand");
    EDbestand->setEnabled(false);
    BTNteksten = plainButton("BTNteksten", QStringLiteral("Teksten"));
    BTNVerzenden = plainButton("BTNVerzenden", QStringLiteral("Verzenden"));

    LTcontacten = new QWidget;
    LTcontacten->setObjectName(QStringLiteral("LTcontacten"));
    LBcontacten = new QListWidget;
    LBcontacten->setObjectName(QStringLiteral("LBcontacten"));
    auto *contactsLayout = new QVBoxLayout(LTcontacten);
    contactsLayout->setContentsMargins(0, 0, 0, 0);
    contactsLayout->addWidget(new QLabel(QStringLiteral("Contacten :")));
    contactsLayout->addWidget(LBcontacten);
    LTcontacten->hide();

    LTteksten = new QWidget;
    LTteksten->setObjectName(QStringLiteral("LTteksten"));
    LBTeksten = new QListWidget;
    LBTeksten->setObjectName(QStringLiteral("LBTeksten"));
    auto *textsLayout = new QVBoxLayout(LTteksten);
    textsLayout->setContentsMargins(0, 0, 0, 0);
    textsLayout->addWidget(new QLabel(QStringLiteral("Teksten :")));
    textsLayout->addWidget(LBTeksten);
    LTteksten->hide();

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Aan :")), 0, 0);
    grid->addWidget(EDemails, 0, 1);
    grid->addWidget(BTNContactTo, 0, 2);
    grid->addWidget(BTNAdres, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("CC :")), 1, 0);
    grid->addWidget(EDcc, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("BCC :")), 2, 0);
    grid->addWidget(EDbcc, 2, 1, 1, 3);
    // The contacts list sits under "BCC" and pushes the subject down while it shows.
    grid->addWidget(LTcontacten, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Onderwerp :")), 4, 0);
    grid->addWidget(EDonderwerp, 4, 1, 1, 3);

    auto *body = new QHBoxLayout;
    body->addWidget(MEMObody, 3);
    body->addWidget(LTteksten, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Bijlage : ")));
    bottom->addWidget(EDbestand, 1);
    bottom->addWidget(BTNteksten);
    bottom->addWidget(BTNVerzenden);

    auto *main = new QVBoxLayout(PANELscale);
    main->addLayout(grid);
    main->addLayout(body, 1);
    main->addLayout(bottom);

    resize(ksb::ui::scaled(640, ksb::ui::userScale()), ksb::ui::scaled(480, ksb::ui::userScale()));

    connect(EDemails, &QLineEdit::textChanged, this, [this](const QString &t) {
        SLEmails = SplitAddresses(t);
        CheckVerzenden();
    });
    connect(EDcc, &QLineEdit::textChanged, this, [this](const QString &t) { SLCC = SplitAddresses(t); });
    connect(EDbcc, &QLineEdit::textChanged, this, [this](const QString &t) { SLBCC = SplitAddresses(t); });
    connect(EDonderwerp, &QLineEdit::textChanged, this, [this] { CheckVerzenden(); });
    connect(EDbestand, &QLineEdit::textChanged, this, [this] { CheckVerzenden(); });
    connect(BTNVerzenden, &QPushButton::clicked, this, [this] {
        if (CheckVerzenden())
            done(1);
    });
    connect(BTNContactTo, &QPushButton::clicked, this, [this] { LTcontacten->setVisible(!LTcontacten->isVisible()); });
    connect(BTNteksten, &QPushButton::clicked, this, [this] { LTteksten->setVisible(!LTteksten->isVisible()); });
    connect(BTNAdres, &QPushButton::clicked, this, [this] { BTNAdresClick(); });
    connect(LBcontacten, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { ContactDoubleClick(LBcontacten->row(item)); });
    connect(LBTeksten, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { TekstDoubleClick(LBTeksten->row(item)); });

    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    BTNAdres->installEventFilter(this);
    CheckVerzenden();
}

TDOS2601Form::~TDOS2601Form() = default;

QStringList TDOS2601Form::SplitAddresses(const QString &text)
{
    QStringList out;
    QString current;
    bool quoted = false;
    for (QChar ch : text) {
        if (ch == u'"') {
            quoted = !quoted;
        } else if (!quoted && (ch == u';' || ch.isSpace())) {
            if (!current.isEmpty())
                out << current;
            current.clear();
        } else {
            current += ch;
        }
    }
    if (!current.isEmpty())
        out << current;
    return out;
}

bool TDOS2601Form::CheckVerzenden()
{
    const bool ok = EDemails->text().trimmed().length() > 4 && !EDonderwerp->text().trimmed().isEmpty()
                    && !EDbestand->text().trimmed().isEmpty();
    BTNVerzenden->setEnabled(ok);
    return ok;
}

void TDOS2601Form::OpstartParams(const QString &pOnderwerp, const QString &pBestand)
{
    EDonderwerp->setText(pOnderwerp);
    LeesTeksten();
    EDbestand->setText(pBestand);
}

void TDOS2601Form::LeesTeksten()
{
    CDSteksten.Close();
    LBTeksten->clear();
    TDOSServerMethodsClient proxy(m_connection, false);
    std::unique_ptr<TResult> result;
    auto sets = proxy.D_Open_aTBL(QStringLiteral("KSBTEKSTEN"), QStringLiteral("Titel,Tekst"), QString(), QString(),
                                  -1, -1, result);
    if (!result || !result->IsSuccess || !sets || !sets->GetDataSet(QStringLiteral("TBL")))
        return;
    CDSteksten.AppendData(*sets->GetDataSet(QStringLiteral("TBL")));
    for (CDSteksten.First(); !CDSteksten.Eof(); CDSteksten.Next())
        LBTeksten->addItem(CDSteksten.FieldByName(QStringLiteral("TITEL")).AsString());
}

void TDOS2601Form::LeesContacten()
{
    CDScontact.Close();
    LBcontacten->clear();
    try {
        TDOSServerMethodsClient proxy(m_connection, false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.D_CONTACT_SELECT(KL, KLNR, QStringLiteral("%"), QString(), result);
        if (!result || !result->IsSuccess || !sets || !sets->GetDataSet(QStringLiteral("CONTACT")))
            return;
        CDScontact.AppendData(*sets->GetDataSet(QStringLiteral("CONTACT")));
        for (CDScontact.First(); !CDScontact.Eof(); CDScontact.Next())
            LBcontacten->addItem(CDScontact.FieldByName(QStringLiteral("NAAM")).AsString());
        CDScontact.First();
        EDemails->setText(CDScontact.IsEmpty() ? QString()
                                               : CDScontact.FieldByName(QStringLiteral("EMAILADRES")).AsString());
    } catch (const std::exception &e) {
        MsgError(0, {},
                 QStringLiteral("FOUT : Bij Openen Contacts: ") + KLNR + QStringLiteral("\r\r")
                     + QString::fromUtf8(e.what()),
                 this);
    }
}

void TDOS2601Form::BTNAdresClick()
{
    QString kind, number;
    if (ZoekAdres && ZoekAdres(kind, number)) {
        KL = kind.trimmed();
        KLNR = number.trimmed();
        LeesContacten();
    }
    EDemails->setFocus();
}

void TDOS2601Form::ContactDoubleClick(int row)
{
    if (row < 0 || !CDScontact.Active() || !CDScontact.SetRecNo(row + 1))
        return;
    const QString address = CDScontact.FieldByName(QStringLiteral("EMAILADRES")).AsString().trimmed();
    if (address.isEmpty() || SLEmails.contains(address))
        return;
    QStringList addresses = SLEmails;
    addresses << address;
    EDemails->setText(addresses.join(u';'));
}

void TDOS2601Form::TekstDoubleClick(int row)
{
    if (row < 0 || !CDSteksten.Active() || !CDSteksten.SetRecNo(row + 1))
        return;
    // Through the cursor, so Ctrl+Z takes the insertion back.
    MEMObody->textCursor().insertText(CDSteksten.FieldByName(QStringLiteral("TEKST")).AsString());
    MEMObody->setFocus();
}

void TDOS2601Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        if (CheckVerzenden())
            done(1);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

bool TDOS2601Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == BTNAdres && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BTNAdresClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDOS2601Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ksb::ui::userScale());
}

void TDOS2601Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EDemails->setFocus();
}
