/*
 * Turns what the user types into a purchase or sale record of a business asset. A shared base
 * builds the common fields and runs one chain: the event filter notices when the relation field is
 * entered or finished, ZoekRelatie fills CurrKL, CurrKLNR and KLokay, and Controle reads KLokay
 * and the fields to decide whether Ok is enabled. The derived constructors add their own rows and
 * then call Controle themselves, because the base constructor cannot reach their relationFinding.
 * On closing, done copies the controls into CurrBMT, where the caller finds the result.
 */
#include "BMT1100.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "DOS500Objects.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "QV5Controls.h"
#include "WindowKit.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TFDMemTable;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

namespace {

QLineEdit *limitedEdit(QWidget *parent, const char *name, int limit)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(limit);
    return e;
}

// Starts at 0, which Controle reads as "no amount yet" for EDmvh. The signed type lets negative
// amounts through as well.
TTMSFNCEdit *amountEditor(QWidget *parent, const char *name)
{
    auto *e = new TTMSFNCEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetEditType(etSignedFloat);
    e->SetPrecision(2);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->SetFloatValue(0);
    e->setMaximumWidth(140);
    return e;
}

// The editor starts at today's date, so a date that nobody touches is stored as today.
QDateEdit *emptyDateEdit(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// The layout is created without a parent; it gets its owner when the caller hands it to
// m_form->addRow.
QHBoxLayout *currencyRow(QWidget *parent, QWidget *edit)
{
    auto *h = new QHBoxLayout;
    h->addWidget(edit);
    h->addWidget(new QLabel(DefaultMuntSymbool, parent));
    h->addStretch(1);
    return h;
}

// A field that the table lacks reads as an empty string, so callers need not check which columns
// the query delivered.
QString bookCell(const TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f ? f->AsString().trimmed() : QString();
}

// A missing field and a null one both read as 0, so the caller cannot tell them from a stored
// zero.
double bookNumber(const TFDMemTable &t, const char *name)
{
    const auto *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

} // namespace

TBMTEditorBase::TBMTEditorBase(QWidget *parent, const char *name, const QString &caption, const QString &kind)
    : QDialog(parent), m_kind(kind)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    m_form = new QFormLayout;
    EDklnr = limitedEdit(this, "EDklnr", 10);
    LBLklnaam = new QLabel(QStringLiteral("(...)"), this);
    LBLklnaam->setObjectName(QStringLiteral("LBLklnaam"));
    auto *relation = new QHBoxLayout;
    relation->addWidget(EDklnr);
    relation->addWidget(LBLklnaam, 1);
    m_form->addRow(kind == QLatin1String("L") ? QStringLiteral("Leverancier : ") : QStringLiteral("Klant : "), relation);
    EDoms = limitedEdit(this, "EDoms", 80);
    m_form->addRow(kind == QLatin1String("L") ? QStringLiteral("Omschrijving : ") : QStringLiteral("Commentaar  : "), EDoms);
    EDdatum = emptyDateEdit(this, "EDdatum");
    m_form->addRow(kind == QLatin1String("L") ? QStringLiteral("Datum Aankoop : ") : QStringLiteral("Datum Verkoop : "), EDdatum);
    EDdagb = limitedEdit(this, "EDdagb", 6);
    EDdocnr = limitedEdit(this, "EDdocnr", 9);
    m_form->addRow(QStringLiteral("Dagboek : "), EDdagb);
    m_form->addRow(QStringLiteral("Doc.Nr : "), EDdocnr);
    EDmvh = amountEditor(this, "EDmvh");
    EDbtw = amountEditor(this, "EDbtw");
    m_form->addRow(QStringLiteral("Maatstaf van Heffing : "), currencyRow(this, EDmvh));
    m_form->addRow(kind == QLatin1String("L") ? QStringLiteral("Aangerekende BTW : ") : QStringLiteral("Verschuldigde BTW : "),
                   currencyRow(this, EDbtw));
    // Created here but not placed: each derived constructor adds it to m_form after its own rows,
    // so that the regime comes at the right place in both dialogs.
    EDbtwr = limitedEdit(this, "EDbtwr", 6);
    // m_form goes into the layout above the check pane and the buttons, so rows that a derived
    // constructor adds later still appear above them.
    v->addLayout(m_form);
    MEMOcontrole = new QPlainTextEdit(this);
    MEMOcontrole->setObjectName(QStringLiteral("MEMOcontrole"));
    MEMOcontrole->setReadOnly(true);
    MEMOcontrole->setMaximumHeight(70);
    MEMOcontrole->setStyleSheet(QStringLiteral("QPlainTextEdit { color: crimson; }"));
    v->addWidget(MEMOcontrole);
    auto *buttons = new QHBoxLayout;
    BTNok = new QPushButton(QStringLiteral("Ok"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    v->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    // The relation field has its own branch in eventFilter; the fields in the loop below just
    // rerun Controle when they lose the focus. EDbtwr is not among them, as Controle does not look
    // at it.
    EDklnr->installEventFilter(this);
    for (QWidget *w : std::initializer_list<QWidget *>{EDoms, EDdatum, EDdagb, EDdocnr, EDmvh, EDbtw})
        w->installEventFilter(this);
    ksb::ui::installEnterAsTab(this);
    // For a supplier, Enter must reach eventFilter, which does the lookup and then moves the focus
    // itself. The customer editor looks up on leaving the field, so there Enter can act as Tab.
    if (kind == QLatin1String("L"))
        ksb::ui::keepEnter(EDklnr);
}

TBMTEditorBase::~TBMTEditorBase() = default;

// Accepts a relation only when the picker reports exactly 1. With an empty text, no installed
// picker or another result, the fields and KLokay stay as they were, which after entering the
// field means not valid. Controle runs in each case, so the pane and Ok follow the outcome.
void TBMTEditorBase::ZoekRelatie()
{
    const QString text = EDklnr->text().trimmed();
    auto &pickers = ksb::session::relationPickers();
    if (!text.isEmpty() && pickers.installed()) {
        auto picker = pickers.Create(this);
        const int found = picker->ZoekAdres2(m_kind, text, 0, 0);
        // The picker may have taken the activation with a window of its own, so the editor comes
        // back to the front before it goes on.
        if (!isActiveWindow()) {
            raise();
            activateWindow();
        }
        if (found == 1) {
            const TADR *adr = picker->GetCurrAdr();
            // The number found replaces the typed search text, so "kantoor" becomes the relation's
            // KLNR. The values are copied into the editor's own members because the picker is
            // destroyed at the end of this block.
            EDklnr->setText(adr->KLNR);
            CurrKL = adr->KL;
            CurrKLNR = adr->KLNR;
            KLokay = true;
            LBLklnaam->setText(QLatin1Char('(') + adr->Naam1.trimmed() + QLatin1Char(')'));
        }
    }
    Controle();
}

// Rebuilds the pane from nothing on each call, so it can be called at any time and in any state.
// An untouched editor has no relation, no description and amount 0, which gives three lines, a
// disabled Ok and the result 3. The relation counts through KLokay, not through the text in
// EDklnr.
int TBMTEditorBase::Controle()
{
    QStringList lines;
    if (!KLokay)
        lines << relationFinding();
    if (EDoms->text().trimmed().isEmpty())
        lines << descriptionFinding();
    if (EDmvh->FloatValue() == 0)
        lines << QStringLiteral("FOUT : nog geen bedrag ingegeven");
    MEMOcontrole->setPlainText(lines.join(u'\n'));
    BTNok->setEnabled(lines.isEmpty());
    return int(lines.size());
}

// The lookup is triggered differently per kind: Enter for "L", loss of focus for "K". Since
// FocusIn drops the relation, going back into the field means it has to be looked up again before
// Ok is possible.
bool TBMTEditorBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDklnr) {
        if (event->type() == QEvent::FocusIn) {
            // Entering the field forgets the relation chosen before.
            KLokay = false;
            CurrKL.clear();
            CurrKLNR.clear();
        } else if (event->type() == QEvent::KeyPress && m_kind == QLatin1String("L")) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ZoekRelatie();
                focusNextChild();
                // The key is used up here; passed on, Enter could also press the dialog's default
                // button.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && m_kind == QLatin1String("K")) {
            ZoekRelatie();
        }
    } else if (event->type() == QEvent::FocusOut) {
        Controle();
    }
    return QDialog::eventFilter(watched, event);
}

void TBMTEditorBase::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// ---- the item editor ----

TBMT1100Form::TBMT1100Form(QWidget *parent)
    : TBMTEditorBase(parent, "BMT1100Form", QStringLiteral("Toevoegen/Wijzigen item op Bedrijfsmiddelentabel"),
                     QStringLiteral("L")),
      CurrBMT(ksb::datasnap::makeRecord<TBMTh>())
{
    EDbtw59 = amountEditor(this, "EDbtw59");
    m_form->addRow(QStringLiteral("Aftrekbare BTW : "), currencyRow(this, EDbtw59));
    m_form->addRow(QStringLiteral("BTW-regime : "), EDbtwr);
    EDdatumherz = emptyDateEdit(this, "EDdatumherz");
    EDdatumherz->setDate(QDate::currentDate().addYears(5));
    m_form->addRow(QStringLiteral("Herzienbaar tot : "), EDdatumherz);
    EDbtw59->installEventFilter(this);
    EDdatumherz->installEventFilter(this);
    resize(ksb::ui::scaled(560, UserSchaal), ksb::ui::scaled(460, UserSchaal));
    // Virtual calls now reach this class, so the first check can already name the supplier as
    // missing and disable Ok.
    Controle();
}

TBMT1100Form::~TBMT1100Form() = default;

// Expects pCDS to stand on the item to change. Values without a control go straight into CurrBMT
// and survive until the caller reads them, since done does not write them; the others go through
// the controls and are copied back on closing.
void TBMT1100Form::FillFields(const TFDMemTable &pCDS)
{
    CurrBMT->Volgnr = int(bookNumber(pCDS, "volgnr"));
    EDoms->setText(bookCell(pCDS, "oms"));
    EDdatum->setDate(toQDate(bookNumber(pCDS, "datumaank")));
    CurrBMT->AfsBjnr = int(bookNumber(pCDS, "afsbjnr"));
    CurrBMT->AfsVolgnr = int(bookNumber(pCDS, "afsvolgnr"));
    CurrBMT->a_kl = bookCell(pCDS, "a_kl");
    EDklnr->setText(bookCell(pCDS, "a_klnr"));
    // Needs the number set just before. It fills CurrKL and CurrKLNR, which done stores instead of
    // the text in EDklnr, so without this lookup a changed item would lose its supplier.
    ZoekRelatie();
    CurrBMT->a_bjnr = int(bookNumber(pCDS, "a_bjnr"));
    // The purchase document's sequence number goes back as it is.
    CurrBMT->a_volgnr = int(bookNumber(pCDS, "a_volgnr"));
    CurrBMT->a_soortdoc = bookCell(pCDS, "a_soortdoc");
    EDdagb->setText(bookCell(pCDS, "a_dagb"));
    EDdocnr->setText(bookCell(pCDS, "a_docnr"));
    EDmvh->SetFloatValue(bookNumber(pCDS, "a_mvh"));
    EDbtw->SetFloatValue(bookNumber(pCDS, "a_btw"));
    EDbtw59->SetFloatValue(bookNumber(pCDS, "a_btw59"));
    EDbtwr->setText(bookCell(pCDS, "a_btwr"));
    EDdatumherz->setDate(toQDate(bookNumber(pCDS, "datumherz")));
    CurrBMT->verkocht = bookCell(pCDS, "verkocht");
    // Keeps the focus off EDklnr when the dialog opens: a FocusIn there would clear the supplier
    // that was just looked up.
    EDoms->setFocus();
    // The check inside ZoekRelatie ran while EDmvh was still unfilled, so its result is out of
    // date by now.
    Controle();
}

// Both accept and reject end here, so CurrBMT is also filled after a cancel; the caller has to go
// by the dialog's result, not by the record's contents.
void TBMT1100Form::done(int r)
{
    try {
        CurrBMT->Oms = EDoms->text();
        CurrBMT->DatumAank = dateToDateTime(EDdatum->date());
        CurrBMT->DatumHerz = dateToDateTime(EDdatumherz->date());
        CurrBMT->a_kl = CurrKL;
        CurrBMT->a_klnr = CurrKLNR;
        CurrBMT->a_dagb = EDdagb->text();
        CurrBMT->a_docnr = EDdocnr->text();
        // Amounts are rounded on the way out, not while typing: with DefaultDec 2, an entry of
        // 6000.004 is stored as 6000.00.
        CurrBMT->a_mvh = RoundDec(EDmvh->FloatValue(), DefaultDec);
        CurrBMT->a_btw = RoundDec(EDbtw->FloatValue(), DefaultDec);
        CurrBMT->a_btw59 = RoundDec(EDbtw59->FloatValue(), DefaultDec);
        CurrBMT->a_btwr = EDbtwr->text();
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Bij Conversie Controls naar Object\r\r") + QString::fromUtf8(e.what()), this);
    }
    QDialog::done(r);
}

// ---- the sale editor ----

TBMT1200Form::TBMT1200Form(QWidget *parent)
    : TBMTEditorBase(parent, "BMT1200Form", QStringLiteral("Verkoop van Item op Bedrijfsmiddelentabel"), QStringLiteral("K")),
      CurrBMT(ksb::datasnap::makeRecord<TBMTverkoop>())
{
    m_form->addRow(QStringLiteral("BTW-regime : "), EDbtwr);
    resize(ksb::ui::scaled(560, UserSchaal), ksb::ui::scaled(400, UserSchaal));
    Controle();
}

TBMT1200Form::~TBMT1200Form() = default;

// To be called before the dialog closes: done copies CurrVolgnr into the record, and it is -1
// until set here. The sale has no other link to the item being sold.
void TBMT1200Form::StelIn(int pVolgnr)
{
    CurrVolgnr = pVolgnr;
}

// Works like the item editor's done, for Ok and cancel alike. EDoms ends up in Comm here, because
// the sale carries a comment where the item has its description.
void TBMT1200Form::done(int r)
{
    try {
        CurrBMT->Volgnr = CurrVolgnr;
        CurrBMT->Comm = EDoms->text();
        CurrBMT->DatumVerk = dateToDateTime(EDdatum->date());
        CurrBMT->v_kl = CurrKL;
        CurrBMT->v_klnr = CurrKLNR;
        CurrBMT->v_dagb = EDdagb->text();
        CurrBMT->v_docnr = EDdocnr->text();
        CurrBMT->v_mvh = RoundDec(EDmvh->FloatValue(), DefaultDec);
        CurrBMT->v_btw = RoundDec(EDbtw->FloatValue(), DefaultDec);
        CurrBMT->v_btwr = EDbtwr->text();
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Bij Conversie Controls naar Object\r\r") + QString::fromUtf8(e.what()), this);
    }
    QDialog::done(r);
}
