/*
 * Lets the user enter or change one automatic-booking rule and keeps "Ok" closed while the input
 * is incomplete. Each text change runs Controle, also when FillFields sets the text, so the button
 * follows a loaded row as it follows typing. Accepting only closes the dialog; the values stay in
 * the public controls for the caller to read. The error count is kept in ClientVar::AantalFouten,
 * outside the dialog, and is counted afresh on each check.
 */
#include "KSB9180b.h"

#include "ClientVar.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <exception>

namespace {

// A null `allowed` means no validator, and a maxLength of 0 leaves Qt's own limit. The pattern
// must match the whole text, so "[0-9]*" admits digits only, or nothing at all. QLineEdit applies
// a validator to typing but not to setText, so texts from FillFields are cut to the maximum length
// without being held to the pattern.
QLineEdit *maskedEdit(QWidget *parent, const char *name, const char *allowed, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (allowed)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(allowed)), e));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

TKSB9180bForm::TKSB9180bForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KSB9180bForm"));
    setWindowTitle(QStringLiteral("Automatische Boeking CODA"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *grid = new QGridLayout(PANELscale);

    EDoms = maskedEdit(PANELscale, "EDoms", nullptr, 80);
    EDvercode = maskedEdit(PANELscale, "EDvercode", "[0-9]*", 8);
    CBsoortmed = new QComboBox(PANELscale);
    CBsoortmed->setObjectName(QStringLiteral("CBsoortmed"));
    CBsoortmed->addItems({QStringLiteral("Gewone mededeling"), QStringLiteral("Gestructureerde mededeling")});
    EDtypemed = maskedEdit(PANELscale, "EDtypemed", "[0-9]*", 3);
    LBLtypenote = new QLabel(QStringLiteral("(bij een gewone mededeling moet Type mededeling 0 zijn)"), PANELscale);
    LBLtypenote->setObjectName(QStringLiteral("LBLtypenote"));
    MEMOmeddata = new QPlainTextEdit(PANELscale);
    MEMOmeddata->setObjectName(QStringLiteral("MEMOmeddata"));
    EDkl = maskedEdit(PANELscale, "EDkl", "[KL]*", 1);
    // No maximum length is set here; Controle demands exactly 10 characters, slashes included.
    EDklnr = maskedEdit(PANELscale, "EDklnr", "[0-9/]*", 0);
    EDbrs = maskedEdit(PANELscale, "EDbrs", "[0-9]*", 6);
    EDvercode->setFixedWidth(100);
    EDtypemed->setFixedWidth(50);
    EDkl->setFixedWidth(30);
    EDklnr->setFixedWidth(110);
    EDbrs->setFixedWidth(80);

    int row = 0;
    const auto line = [&](const QString &label, QWidget *field, QWidget *extra = nullptr) {
        grid->addWidget(new QLabel(label, PANELscale), row, 0);
        auto *h = new QHBoxLayout;
        // The description and the combo box take the free width; the other fields keep their size
        // and the stretch at the end holds them left.
        h->addWidget(field, field == EDoms || field == CBsoortmed ? 1 : 0);
        if (extra)
            h->addWidget(extra);
        h->addStretch();
        // The row number moves on only here, after label and field have both been placed on the
        // same row.
        grid->addLayout(h, row++, 1);
    };
    line(QStringLiteral("Omschrijving : "), EDoms);
    line(QStringLiteral("Verrichting : "), EDvercode);
    line(QStringLiteral("Soort Mededeling : "), CBsoortmed);
    line(QStringLiteral("Type Mededeling : "), EDtypemed, LBLtypenote);
    grid->addWidget(new QLabel(QStringLiteral("Mededeling : "), PANELscale), row, 0, Qt::AlignTop);
    grid->addWidget(MEMOmeddata, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Formaat :  XXXX:YYYY:waarde (x=van positie,y=tot positie)"), PANELscale), row++, 1);
    auto *boeken = new QGroupBox(QStringLiteral("Boeken op :"), PANELscale);
    boeken->setObjectName(QStringLiteral("GBboeken"));
    auto *bl = new QGridLayout(boeken);
    bl->addWidget(new QLabel(QStringLiteral("Klant/Leverancier : "), boeken), 0, 0);
    auto *klLine = new QHBoxLayout;
    klLine->addWidget(EDkl);
    klLine->addWidget(EDklnr);
    klLine->addStretch();
    bl->addLayout(klLine, 0, 1);
    bl->addWidget(new QLabel(QStringLiteral("of"), boeken), 1, 1);
    bl->addWidget(new QLabel(QStringLiteral("Grootboekrekening : "), boeken), 2, 0);
    bl->addWidget(EDbrs, 2, 1, Qt::AlignLeft);
    grid->addWidget(boeken, row++, 0, 1, 2);

    BTNok = new QPushButton(QStringLiteral("Ok"), PANELscale);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), PANELscale);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    grid->addLayout(buttons, row++, 0, 1, 2);

    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(CBsoortmed, &QComboBox::currentIndexChanged, this, [this](int i) { LBLtypenote->setVisible(i == 0); });
    for (QLineEdit *e : {EDoms, EDvercode, EDtypemed, EDkl, EDklnr, EDbrs})
        connect(e, &QLineEdit::textChanged, this, [this] { Controle(); });
    connect(MEMOmeddata, &QPlainTextEdit::textChanged, this, [this] { Controle(); });

    CBsoortmed->setCurrentIndex(0);
    // The combo box took index 0 when its items were added, before the signal was connected, so
    // setting 0 again signals nothing and the note has to be shown by hand.
    LBLtypenote->setVisible(true);
    const int scale = ClientVar::UserSchaal;
    resize(ksb::ui::scaled(560, scale), ksb::ui::scaled(470, scale));
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    EDoms->setFocus();
    // No text has changed yet, so the first check is made here. An empty dialog counts three
    // errors: no description, no transaction code and nothing to book on.
    Controle();
}

TKSB9180bForm::~TKSB9180bForm() = default;

bool TKSB9180bForm::FillFields(ksb::memtable::TFDMemTable &pDS)
{
    try {
        const auto text = [&pDS](const char *name) { return pDS.FieldByName(QLatin1String(name)).AsString(); };
        EDoms->setText(text("oms").trimmed());
        EDvercode->setText(text("vercode").trimmed());
        // Any value other than "0", an empty one included, selects the structured communication.
        CBsoortmed->setCurrentIndex(text("soortmed") != QLatin1String("0") ? 1 : 0);
        EDtypemed->setText(text("typemed").trimmed());
        MEMOmeddata->setPlainText(text("meddata"));
        EDkl->setText(text("kl").trimmed());
        EDklnr->setText(text("klnr").trimmed());
        EDbrs->setText(text("brs").trimmed());
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij invullen velden\r") + QString::fromUtf8(e.what()), this);
    }
    return true;
}

bool TKSB9180bForm::Controle()
{
    const QString oms = EDoms->text(), vercode = EDvercode->text(), kl = EDkl->text(), klnr = EDklnr->text(),
                  brs = EDbrs->text();
    int &fouten = ClientVar::AantalFouten;
    // A reference to the shared counter: it has to start at 0 on each run, or errors of an earlier
    // check, possibly in another dialog, would be added to these.
    fouten = 0;
    fouten += oms.isEmpty();
    fouten += vercode.isEmpty();
    // The letter and the number need each other, and a number or a ledger account must be there.
    // With "K", no number and account 400000 only the missing number counts, which makes one
    // error; with "K", the number 123 and no account only the length of the number counts.
    fouten += !klnr.isEmpty() && kl.isEmpty();
    fouten += !kl.isEmpty() && klnr.isEmpty();
    fouten += klnr.isEmpty() && brs.isEmpty();
    fouten += !klnr.isEmpty() && klnr.size() != 10;
    fouten += !brs.isEmpty() && brs.size() != 6;
    BTNok->setEnabled(fouten == 0);
    return fouten == 0;
}

void TKSB9180bForm::keyReleaseEvent(QKeyEvent *event)
{
    // F12 does not pass through the button, so the check is made again here; otherwise the key
    // would accept input for which "Ok" is disabled.
    if (event->key() == Qt::Key_F12 && Controle())
        accept();
    QDialog::keyReleaseEvent(event);
}

void TKSB9180bForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
