#include "KSB9147.h"

#include "BalanceKit.h"

#include "MemTable.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

const QStringList kTypes{QStringLiteral("Debet"), QStringLiteral("Credit"), QStringLiteral("Saldo")};

} // namespace

TFontStyles fontStyleOf(const QCheckBox *bold, const QCheckBox *italic, const QCheckBox *underline,
                        const QCheckBox *strikeOut)
{
    TFontStyles s;
    s.setFlag(TFontStyle::fsBold, bold->isChecked());
    s.setFlag(TFontStyle::fsItalic, italic->isChecked());
    s.setFlag(TFontStyle::fsUnderline, underline->isChecked());
    s.setFlag(TFontStyle::fsStrikeOut, strikeOut->isChecked());
    return s;
}

void showFontStyle(int styles, QCheckBox *bold, QCheckBox *italic, QCheckBox *underline, QCheckBox *strikeOut)
{
    bold->setChecked(styles & 1);
    italic->setChecked(styles & 2);
    underline->setChecked(styles & 4);
    strikeOut->setChecked(styles & 8);
}

TKSB9147Form::TKSB9147Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KSB9147Form"));
    setWindowTitle(QStringLiteral("Defnieer Kolom"));
    EDpositie = named(new QLineEdit(QStringLiteral("0.00")), "EDpositie");
    EDpositie->setAlignment(Qt::AlignRight);
    auto *number = new QDoubleValidator(-999.99, 999.99, 2, EDpositie);
    number->setNotation(QDoubleValidator::StandardNotation);
    number->setLocale(QLocale::c());
    EDpositie->setValidator(number);
    CBtype = named(new QComboBox, "CBtype");
    CBtype->addItems(kTypes);
    CBtype->setCurrentIndex(2);
    EDtitel = named(new QLineEdit, "EDtitel");
    EDtitel->setMaxLength(80);
    CHbold = named(new QCheckBox(QStringLiteral("Bold")), "CHbold");
    CHitalic = named(new QCheckBox(QStringLiteral("Italic")), "CHitalic");
    CHunderline = named(new QCheckBox(QStringLiteral("Underline")), "CHunderline");
    chStrikeout = named(new QCheckBox(QStringLiteral("Strike Out")), "chStrikeout");
    EDniv = named(new QSpinBox, "EDniv");
    EDniv->setRange(-1, 4);
    EDniv->setValue(-1);
    BTNOk = ksb::balance::textButton("BTNOk", QStringLiteral("Ok"));
    BTNCancel = ksb::balance::textButton("BTNCancel", QStringLiteral("Annuleren"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Positie :"), EDpositie);
    form->addRow(QStringLiteral("Type :"), CBtype);
    form->addRow(QStringLiteral("Titel :"), EDtitel);
    auto *font = new QGroupBox(QStringLiteral("Extra Font"));
    auto *styles = new QHBoxLayout(font);
    for (QCheckBox *c : {CHbold, CHitalic, CHunderline, chStrikeout})
        styles->addWidget(c);
    form->addRow(font);
    auto *level = new QHBoxLayout;
    level->addWidget(EDniv);
    level->addWidget(new QLabel(QStringLiteral("(-1 als je de kolom altijd wil weergeven )")));
    form->addRow(QStringLiteral("Niveau :"), level);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BTNOk);
    bar->addWidget(BTNCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch();
    outer->addLayout(bar);

    connect(BTNOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNCancel, &QPushButton::clicked, this, &QDialog::reject);
    // An empty title follows the type.
    connect(CBtype, &QComboBox::currentIndexChanged, this, [this] {
        if (EDtitel->text().isEmpty())
            EDtitel->setText(CBtype->currentText());
    });

    ksb::balance::sizeAndCentre(this, 420, 260);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    EDpositie->setFocus();
}

bool TKSB9147Form::LoadFormDS(const ksb::memtable::TFDMemTable &pDS)
{
    try {
        EDpositie->setText(pDS.FieldByName(QStringLiteral("positie")).AsString().trimmed());
        // "D" Debet, "C" Credit, "S" Saldo; another character leaves the choice.
        const QString code = pDS.FieldByName(QStringLiteral("DEBCRESAL")).AsString().left(1);
        const int type = code.isEmpty() ? -1 : int(QStringLiteral("DCS").indexOf(code));
        if (type >= 0)
            CBtype->setCurrentIndex(type);
        EDtitel->setText(pDS.FieldByName(QStringLiteral("Oms")).AsString().trimmed());
        EDniv->setValue(pDS.FieldByName(QStringLiteral("NIV")).AsInteger());
        showFontStyle(pDS.FieldByName(QStringLiteral("Fontstyle")).AsInteger(), CHbold, CHitalic, CHunderline,
                      chStrikeout);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

TFontStyles TKSB9147Form::GetFontStyle() const
{
    return fontStyleOf(CHbold, CHitalic, CHunderline, chStrikeout);
}

QString TKSB9147Form::TypeCode() const
{
    return CBtype->currentText().left(1);
}

double TKSB9147Form::Positie() const
{
    return QLocale::c().toDouble(EDpositie->text().trimmed());
}

void TKSB9147Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
