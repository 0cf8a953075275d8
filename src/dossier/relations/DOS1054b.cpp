#include "DOS1054b.h"

#include "DMForm.h"
#include "DefinitionKit.h"
#include "DialogKeys.h"
#include "Pickers.h"

#include "ClientVar.h"
#include "Format.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using ksb::relations::named;


QDoubleSpinBox *amountBox(const char *name, double max)
{
    auto *box = named(new QDoubleSpinBox, name);
    box->setDecimals(2);
    box->setRange(-max, max);
    box->setAlignment(Qt::AlignRight);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

} // namespace

TDOS1054bForm::TDOS1054bForm(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1054bForm"));
    setWindowTitle(QStringLiteral("Toevoegen/Wijzigen Boekingsvoorstel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);

    auto *form = new QFormLayout;
    PANELlynnr = named(new QWidget(PANELscale), "PANELlynnr");
    auto *lynnrRow = new QHBoxLayout(PANELlynnr);
    lynnrRow->setContentsMargins(0, 0, 0, 0);
    EDlynnr = named(new QSpinBox, "EDlynnr");
    EDlynnr->setRange(0, 99999);
    EDlynnr->setButtonSymbols(QAbstractSpinBox::NoButtons);
    EDlynnr->setAlignment(Qt::AlignRight);
    EDlynnr->setMinimumWidth(90);
    lynnrRow->addWidget(EDlynnr);
    lynnrRow->addStretch(1);
    form->addRow(QStringLiteral("Lijnnummer :"), PANELlynnr);
    EDbrs = named(new QLineEdit, "EDbrs");
    EDbrs->setMaxLength(6);
    EDbrs->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*]{0,6}")), EDbrs));
    EDbrs->installEventFilter(this);
    ksb::ui::keepEnter(EDbrs);
    LBLbrsoms = named(new QLabel, "LBLbrsoms");
    auto *account = new QHBoxLayout;
    account->addWidget(EDbrs);
    account->addWidget(LBLbrsoms, 1);
    form->addRow(QStringLiteral("Rek.Nr :"), account);
    CBbvrst = named(new QComboBox, "CBbvrst");
    form->addRow(QStringLiteral("Algemeen Boekingsvoorstel :"), CBbvrst);
    CBsoort = named(new QComboBox, "CBsoort");
    CBsoort->addItems({QStringLiteral("% van Totaal Exclusief BTW"), QStringLiteral("% van Totaal Inclusief BTW"),
                       QStringLiteral("Vast Bedrag"), QStringLiteral("Saldo"), QStringLiteral("% van het BTW bedrag")});
    form->addRow(QStringLiteral("Soort :"), CBsoort);
    EDbedrag = amountBox("EDbedrag", 999999999.99);
    form->addRow(QStringLiteral("Bedrag :"), EDbedrag);
    EDaftrekp = amountBox("EDaftrekp", 100);
    EDaftrekp->setMinimum(0);
    LBLaftrekp = named(new QLabel(QStringLiteral("% Aftrekbaar")), "LBLaftrekp");
    form->addRow(LBLaftrekp, EDaftrekp);
    CBbtwt = named(new QComboBox, "CBbtwt");
    form->addRow(QStringLiteral("BTW tarief :"), CBbtwt);
    v->addLayout(form);
    LBLWarning = named(new QLabel, "LBLWarning");
    LBLWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
    LBLWarning->setWordWrap(true);
    v->addWidget(LBLWarning);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNok = named(new QPushButton(QStringLiteral("Ok")), "BTNok");
    BTNannuleren = named(new QPushButton(QStringLiteral("Annuleren")), "BTNannuleren");
    for (QPushButton *b : {BTNok, BTNannuleren}) {
        ksb::ui::makePlainButton(b);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    // Enter checks the account; the dialog then moves on as Tab.
    connect(EDbrs, &QLineEdit::returnPressed, this, [this] { CheckRekening(); });
    connect(EDbrs, &QLineEdit::textEdited, this, [this] {
        BrsOk = false;
        LBLbrsoms->clear();
        Valideer();
    });
    connect(EDlynnr, &QSpinBox::valueChanged, this, [this] { Valideer(); });
    // Leaving the amount or the percentage validates (through the event filter, which a
    // dialog being destroyed no longer runs).
    EDbedrag->installEventFilter(this);
    EDaftrekp->installEventFilter(this);
    for (QComboBox *box : {CBbvrst, CBbtwt})
        connect(box, &QComboBox::activated, this, [this] { Valideer(); });
    connect(BTNok, &QPushButton::clicked, this, [this] { Bevestig(); });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(560, ClientVar::UserSchaal), ksb::ui::scaled(330, ClientVar::UserSchaal));
}

void TDOS1054bForm::VulLijsten()
{
    CBbvrst->clear();
    SLbvrst.clear();
    const QString table = QStringLiteral("BJ%1bvrst").arg(ClientVar::BJnr, 4, 10, QLatin1Char('0'));
    const QString where = QStringLiteral("soortdoc = %1 AND fc = %2 AND isactief = 'J'")
                              .arg(QuotedSQL(CurrSoortDoc), QuotedSQL(CurrFC));
    if (m_dm->Open_aTBL(table, QStringLiteral("oms,bvrst"), where, QStringLiteral("bvrst"), -1, -1)) {
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            CBbvrst->addItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            SLbvrst << t.FieldByName(QStringLiteral("bvrst")).AsString().trimmed();
        }
    }
    CBbtwt->clear();
    CBbtwt->addItem(QStringLiteral("(Geen BTW tarief gedefinieerd)"));
    auto &rates = m_dm->CDSbtwt;
    rates.SetFiltered(false);
    if (rates.Active())
        for (rates.First(); !rates.Eof(); rates.Next())
            CBbtwt->addItem(QStringLiteral("BTW tarief ")
                            + ksb::rtl::FormatFloat(QStringLiteral("0.00"), rates.FieldByName(QStringLiteral("tarief")).AsFloat())
                            + QLatin1Char('%'));
    LBLaftrekp->setText(CurrSoortDoc == QLatin1String("V") ? QStringLiteral("% Verschuldigd") : QStringLiteral("% Aftrekbaar"));
}

void TDOS1054bForm::SetPar(const QString &pMode, const QString &pFC, const QString &pSoortDoc, int pLynnr)
{
    Q_UNUSED(pMode)
    CurrFC = pFC;
    CurrSoortDoc = pSoortDoc;
    VulLijsten();
    EDlynnr->setValue(pLynnr);
    EDbrs->clear();
    LBLbrsoms->clear();
    BrsOk = false;
    CBbvrst->setCurrentIndex(CBbvrst->count() > 0 ? 0 : -1);
    CBsoort->setCurrentIndex(0);
    CBbtwt->setCurrentIndex(0);
    EDbedrag->setValue(0);
    EDaftrekp->setValue(100);
    Valideer();
}

void TDOS1054bForm::FillFields(const ksb::memtable::TFDMemTable &pDS)
{
    const auto text = [&pDS](const char *f) { return pDS.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    CurrFC = text("fc");
    const QString kl = text("kl");
    CurrSoortDoc = kl == QLatin1String("K") ? QStringLiteral("V") : kl == QLatin1String("L") ? QStringLiteral("A") : kl;
    VulLijsten();
    EDlynnr->setValue(pDS.FieldByName(QStringLiteral("lynnr")).AsInteger());
    EDbrs->setText(text("brs"));
    CheckRekening();
    CBbvrst->setCurrentIndex(int(SLbvrst.indexOf(text("bvrst"))));
    EDbedrag->setValue(pDS.FieldByName(QStringLiteral("bedrag")).AsFloat());
    CBsoort->setCurrentIndex(pDS.FieldByName(QStringLiteral("soort")).AsInteger());
    EDaftrekp->setValue(pDS.FieldByName(QStringLiteral("aftrekp")).AsFloat());
    CBbtwt->setCurrentIndex(qBound(-1, pDS.FieldByName(QStringLiteral("btwt")).AsInteger(), CBbtwt->count() - 1));
    PANELlynnr->setEnabled(false);
    EDbedrag->setFocus();
    Valideer();
}

void TDOS1054bForm::CheckRekening()
{
    const QString text = EDbrs->text().trimmed();
    if (text == QLatin1String("*1*")) {
        BrsOk = true;
        LBLbrsoms->setText(QStringLiteral("Grootboekrekening van Klant/Leverancier"));
    } else if (const auto &lookup = ksb::session::accountLookup(); lookup.installed()) {
        if (const auto picked = lookup.ZoekRekening(this, text, 0)) {
            EDbrs->setText(picked->brs.trimmed());
            LBLbrsoms->setText(picked->oms.trimmed());
            BrsOk = true;
        }
    }
    Valideer();
}

bool TDOS1054bForm::IsCentralisatie(const QString &brs)
{
    try {
        TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
        return proxy.B_IsCentRekening(brs, true, true, true, true);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kan niet controleren als grootboekrekening een centralisatierekening is !"),
                   QString::fromUtf8(e.what()), QString(), this);
        return false;
    }
}

bool TDOS1054bForm::Valideer()
{
    QString warning;
    if (EDlynnr->value() == 0)
        warning += QStringLiteral(" -Kies een lynnr.");
    if (!BrsOk)
        warning += QStringLiteral(" -Kies een Rek.Nr.");
    else if (IsCentralisatie(EDbrs->text().trimmed()))
        warning += QStringLiteral(" -Rek.Nr. is een centralisatierekening");
    LBLWarning->setText(warning.trimmed());
    BTNok->setEnabled(warning.isEmpty());
    return warning.isEmpty();
}

void TDOS1054bForm::Bevestig()
{
    if (!Valideer())
        return;
    // No proposal chosen (none offered, or the stored one is no longer active): no code.
    SelBvrst = SLbvrst.value(CBbvrst->currentIndex());
    accept();
}

bool TDOS1054bForm::eventFilter(QObject *watched, QEvent *event)
{
    // A typed account counts only after its check: entering the field by the user
    // (not its return after the lookup closed) takes the confirmation back.
    if (watched == EDbrs && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason) {
            BrsOk = false;
            Valideer();
        }
    }
    if ((watched == EDbedrag || watched == EDaftrekp) && event->type() == QEvent::FocusOut)
        Valideer();
    return QDialog::eventFilter(watched, event);
}

void TDOS1054bForm::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::relations::editDialogKey(this, event, [this] { Bevestig(); }))
        QDialog::keyPressEvent(event);
}

void TDOS1054bForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
