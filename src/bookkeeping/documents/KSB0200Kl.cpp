// The customer/supplier panel of the statement and entry window: the open items of one
// relation, settled in full or in part, plain lines on the relation and the remaining
// balance. The lines gather in the pending set and go to the server together; the server
// books them on the relation's centralisation account and settles the items whose codes
// they carry. When the statement shows another amount than the lines, the difference is
// written off over the fiscal year's write-off accounts.
#include "ItemPanel.h"
#include "KSB0200.h"
#include "KSB0220.h"
#include "Settlement.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

using namespace ClientVar;
using ksb::memtable::FieldType;

// Gathers the pointers to the panel's controls, so that the form needs a single member for them.
// The controls belong to their Qt parents and this object to the form. The pointers are null until
// InitKlPaneel has filled them, and the methods below use them without a check.
struct TKSB0200Form::KlPage : QObject {
    using QObject::QObject;
    QRadioButton *RBkl_k = nullptr, *RBkl_l = nullptr, *RBkl_kl = nullptr;
    QLineEdit *EDkl_klnr = nullptr, *EDkl_zoek = nullptr, *EDkl_aantaloptehalen = nullptr;
    QPushButton *BTNkl_kies = nullptr;
    QLabel *LBLkl_naamgem = nullptr;
    TTMSFNCEdit *EDkl_bedrag = nullptr, *EDkl_afwijking = nullptr, *EDkl_bedraguittr = nullptr;
    QCheckBox *CHBkl_aan = nullptr, *CHBkl_ver = nullptr, *CHBkl_fin = nullptr, *CHBkl_div = nullptr,
              *CHBkl_bdatum = nullptr;
    TQVCalendar *EDkl_van = nullptr, *EDkl_tot = nullptr;
    QComboBox *CBkl_sorted = nullptr, *CBkl_betwijze = nullptr;
    QGroupBox *GBkl_aantal = nullptr;
    QLabel *LBLkl_fdatum = nullptr, *LBLkl_naam = nullptr, *LBLkl_ref = nullptr, *LBLkl_gm = nullptr,
           *LBLkl_orig = nullptr, *LBLkl_mu1 = nullptr, *LBLkl_mu2 = nullptr, *LBLkl_mu3 = nullptr;
    QPlainTextEdit *MEMOkl_comm = nullptr;
    ksb::documents::ItemGrid *GRIDhtkl = nullptr;
    QPushButton *BTNkl_volledig = nullptr, *BTNkl_gedeeltelijk = nullptr, *BTNkl_gewoon = nullptr,
                *BTNkl_saldo = nullptr, *BTNkl_zoek = nullptr, *BTNkl_prior = nullptr, *BTNkl_next = nullptr,
                *BTNkl_annuleren = nullptr, *BTNkl_boeken = nullptr;
    QLineEdit *EDkl_totaalgeboekt = nullptr, *EDkl_afteboekensaldo = nullptr;
};

namespace {

// Hands back the pointer it was given, so that a control can be created, named and stored in one
// expression with its own type kept.
template <typename W>
W *klNamed(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton *klButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = klNamed(new QPushButton(text, parent), name);
    // Enter has its own task in the relation field, so no button may take it as the default button
    // of a dialog.
    b->setAutoDefault(false);
    return b;
}

// The number field: Enter chooses the typed relation (moves on when empty); entering the
// field by the user forgets the chosen relation.
class RelationFieldHook : public QObject {
public:
    RelationFieldHook(QObject *parent, std::function<void()> onEnter, std::function<void()> onFocus)
        : QObject(parent), m_onEnter(std::move(onEnter)), m_onFocus(std::move(onFocus))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                // Enter stops here: the line edit does not see it, so the choice runs once per key
                // press.
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Coming back from the relations window is no new entry of the field.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_onFocus();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter, m_onFocus;
};

// Grid columns; kCode holds the settlement code's colour.
enum KlColumn { kAfp, kLock, kDagb, kDoc, kFc, kBdatum, kVdatum, kKlDebet, kKlCredit, kCode };
// The settled and locked pictures and the code's colour.
const QList<std::pair<int, int>> kKlFixedColumns = {{kAfp, 26}, {kLock, 26}, {kCode, 40}};

} // namespace

// Builds the panel once, as a page of TCmain: the selection on top, then the current item with its
// actions, the open items, the totals and the buttons, and at the end the wiring. It has to run
// before any method that dereferences m_kl; BerekenKlAfteboeken is the one here that tests for
// null.
void TKSB0200Form::InitKlPaneel()
{
    // One selection record serves every search; ZoekKlOpenPosten fills its fields again before
    // each call.
    HT1Sel = ksb::datasnap::makeRecord<THT1Sel>();
    m_kl = new KlPage(this);
    KlPage &p = *m_kl;
    TImain_kl = klNamed(new QWidget(TCmain), "TImain_kl");
    TCmain->addWidget(TImain_kl);
    auto *v = new QVBoxLayout(TImain_kl);

    // Selection.
    auto *sel = new QGridLayout;
    auto *kinds = new QGroupBox(TImain_kl);
    auto *kl = new QVBoxLayout(kinds);
    p.RBkl_k = klNamed(new QRadioButton(QStringLiteral("Enkel Klanten"), kinds), "RBkl_k");
    p.RBkl_l = klNamed(new QRadioButton(QStringLiteral("Enkel Leveranciers"), kinds), "RBkl_l");
    p.RBkl_kl = klNamed(new QRadioButton(QStringLiteral("Klanten en Leveranciers"), kinds), "RBkl_kl");
    for (QRadioButton *r : {p.RBkl_k, p.RBkl_l, p.RBkl_kl})
        kl->addWidget(r);
    sel->addWidget(kinds, 0, 0, 5, 1, Qt::AlignTop);
    p.EDkl_klnr = klNamed(new QLineEdit(TImain_kl), "EDkl_klnr");
    p.EDkl_klnr->setFixedWidth(110);
    p.BTNkl_kies = klButton(TImain_kl, "BTNkl_kies", QStringLiteral("..."));
    p.BTNkl_kies->setFixedWidth(30);
    p.LBLkl_naamgem = klNamed(new QLabel(QStringLiteral("(Naam Klant)"), TImain_kl), "LBLkl_naamgem");
    // A long name is cut at the panel's edge rather than widening the window.
    p.LBLkl_naamgem->setMinimumWidth(40);
    p.LBLkl_naamgem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *who = new QHBoxLayout;
    who->addWidget(p.EDkl_klnr);
    who->addWidget(p.BTNkl_kies);
    who->addWidget(p.LBLkl_naamgem, 1);
    sel->addWidget(new QLabel(QStringLiteral("Klant/Leverancier (F3) : "), TImain_kl), 0, 1);
    sel->addLayout(who, 0, 2, 1, 2);
    p.EDkl_zoek = klNamed(new QLineEdit(TImain_kl), "EDkl_zoek");
    sel->addWidget(new QLabel(QStringLiteral("Ref/Gm/Document : "), TImain_kl), 1, 1);
    sel->addWidget(p.EDkl_zoek, 1, 2, 1, 2);
    p.EDkl_bedrag = klNamed(new TTMSFNCEdit(TImain_kl), "EDkl_bedrag");
    p.EDkl_afwijking = klNamed(new TTMSFNCEdit(TImain_kl), "EDkl_afwijking");
    p.EDkl_bedraguittr = klNamed(new TTMSFNCEdit(TImain_kl), "EDkl_bedraguittr");
    for (TTMSFNCEdit *e : {p.EDkl_bedrag, p.EDkl_afwijking, p.EDkl_bedraguittr}) {
        e->SetEditType(etFloat);
        e->SetPrecision(2);
        e->setAlignment(Qt::AlignRight);
        e->SetFloatValue(0);
        e->setFixedWidth(110);
    }
    // The statement amount may lie below zero, unlike the searched amount and its margin, so it
    // replaces the type set in the loop. BerekenKlTotaalGeboekt writes the booked total into it,
    // whatever its sign.
    p.EDkl_bedraguittr->SetEditType(etSignedFloat);
    auto *amounts = new QHBoxLayout;
    amounts->addWidget(p.EDkl_bedrag);
    amounts->addWidget(p.EDkl_afwijking);
    amounts->addStretch(1);
    sel->addWidget(new QLabel(QStringLiteral("Bedrag/Afwijking : "), TImain_kl), 2, 1);
    sel->addLayout(amounts, 2, 2, 1, 2);
    auto *journals = new QGroupBox(QStringLiteral("Dagboeken"), TImain_kl);
    auto *jl = new QHBoxLayout(journals);
    p.CHBkl_aan = klNamed(new QCheckBox(QStringLiteral("AAN"), journals), "CHBkl_aan");
    p.CHBkl_ver = klNamed(new QCheckBox(QStringLiteral("VER"), journals), "CHBkl_ver");
    p.CHBkl_fin = klNamed(new QCheckBox(QStringLiteral("FIN"), journals), "CHBkl_fin");
    p.CHBkl_div = klNamed(new QCheckBox(QStringLiteral("DIV"), journals), "CHBkl_div");
    for (QCheckBox *c : {p.CHBkl_aan, p.CHBkl_ver, p.CHBkl_fin, p.CHBkl_div}) {
        // The four journals start ticked, which gives the selection "AVFD". ToonKlPaneel does not
        // reset them, so a changed choice stays in force on the next visit.
        c->setChecked(true);
        jl->addWidget(c);
    }
    // The journals, the dates and what to fetch stand in one column right of the fields,
    // so the panel fits a 1024 pixel screen.
    sel->addWidget(journals, 0, 4, 2, 1);
    auto *dates = new QGroupBox(TImain_kl);
    auto *dl = new QGridLayout(dates);
    p.CHBkl_bdatum = klNamed(new QCheckBox(QStringLiteral("Selectie op Boekingsdatum"), dates), "CHBkl_bdatum");
    p.EDkl_van = klNamed(new TQVCalendar(dates), "EDkl_van");
    p.EDkl_tot = klNamed(new TQVCalendar(dates), "EDkl_tot");
    p.EDkl_van->setFixedWidth(110);
    p.EDkl_tot->setFixedWidth(110);
    dl->addWidget(p.CHBkl_bdatum, 0, 0, 1, 4);
    dl->addWidget(new QLabel(QStringLiteral("Van : "), dates), 1, 0);
    dl->addWidget(p.EDkl_van, 1, 1);
    dl->addWidget(new QLabel(QStringLiteral("Tot : "), dates), 1, 2);
    dl->addWidget(p.EDkl_tot, 1, 3);
    sel->addWidget(dates, 2, 4, 2, 1);
    p.CBkl_sorted = klNamed(new QComboBox(TImain_kl), "CBkl_sorted");
    // The position in this list is what ZoekKlOpenPosten sends as Sorted: "Boekingsdatum" goes out
    // as 0, "Vervaldag" as 2. Moving or inserting an entry changes the order that is asked from
    // the server, so new entries can only go at the end, and only when the server knows their
    // number.
    p.CBkl_sorted->addItems({QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"), QStringLiteral("Vervaldag"),
                             QStringLiteral("DocumentNummer"), QStringLiteral("Afpuntcode"),
                             QStringLiteral("Vervaldag (omgekeerd)"), QStringLiteral("Naam Klant/Leverancier"),
                             QStringLiteral("Factuurdatum (omgekeerd)"), QStringLiteral("Boekingsdatum (Omgekeerd)")});
    p.CBkl_betwijze = klNamed(new QComboBox(TImain_kl), "CBkl_betwijze");
    for (QComboBox *combo : {p.CBkl_sorted, p.CBkl_betwijze}) {
        auto *line = new QHBoxLayout;
        line->addWidget(combo);
        line->addStretch(1);
        sel->addLayout(line, combo == p.CBkl_sorted ? 3 : 4, 2, 1, 2);
    }
    sel->addWidget(new QLabel(QStringLiteral("Sortering : "), TImain_kl), 3, 1);
    sel->addWidget(new QLabel(QStringLiteral("Betalingswijze : "), TImain_kl), 4, 1);
    p.GBkl_aantal = klNamed(new QGroupBox(QStringLiteral("# Op te halen"), TImain_kl), "GBkl_aantal");
    auto *al = new QHBoxLayout(p.GBkl_aantal);
    // The same number serves as the fallback in the search handler when this field holds no usable
    // count.
    p.EDkl_aantaloptehalen = klNamed(new QLineEdit(QStringLiteral("100"), p.GBkl_aantal), "EDkl_aantaloptehalen");
    p.EDkl_aantaloptehalen->setFixedWidth(60);
    p.BTNkl_prior = klButton(p.GBkl_aantal, "BTNkl_prior", QStringLiteral("<"));
    p.BTNkl_next = klButton(p.GBkl_aantal, "BTNkl_next", QStringLiteral(">"));
    for (QPushButton *b : {p.BTNkl_prior, p.BTNkl_next})
        b->setFixedWidth(40);
    al->addWidget(p.EDkl_aantaloptehalen);
    al->addWidget(p.BTNkl_prior);
    al->addWidget(p.BTNkl_next);
    p.BTNkl_zoek = klButton(TImain_kl, "BTNkl_zoek", QStringLiteral("Zoek (F5)"));
    auto *fetch = new QHBoxLayout;
    fetch->addWidget(p.GBkl_aantal);
    fetch->addWidget(p.BTNkl_zoek, 0, Qt::AlignBottom);
    sel->addLayout(fetch, 4, 4);
    sel->setColumnStretch(3, 1);
    v->addLayout(sel);

    // Body: the current item, the actions and the open items.
    auto *detail = new QGridLayout;
    p.LBLkl_naam = klNamed(new QLabel(TImain_kl), "LBLkl_naam");
    p.LBLkl_fdatum = klNamed(new QLabel(TImain_kl), "LBLkl_fdatum");
    p.LBLkl_ref = klNamed(new QLabel(TImain_kl), "LBLkl_ref");
    p.LBLkl_gm = klNamed(new QLabel(TImain_kl), "LBLkl_gm");
    p.LBLkl_orig = klNamed(new QLabel(TImain_kl), "LBLkl_orig");
    p.MEMOkl_comm = klNamed(new QPlainTextEdit(TImain_kl), "MEMOkl_comm");
    // Read-only for the user, but more than display: KlVolledigAfpunten books this text as the
    // comment of the settlement line, and KlDeelAfpunten hands it to its dialog as the starting
    // text.
    p.MEMOkl_comm->setReadOnly(true);
    p.MEMOkl_comm->setFixedHeight(48);
    detail->addWidget(p.LBLkl_naam, 0, 0, 1, 2);
    detail->addWidget(new QLabel(QStringLiteral("Documentdatum"), TImain_kl), 0, 2);
    detail->addWidget(p.LBLkl_fdatum, 0, 3);
    detail->addWidget(new QLabel(QStringLiteral("Referentie : "), TImain_kl), 1, 0);
    detail->addWidget(p.LBLkl_ref, 1, 1);
    detail->addWidget(new QLabel(QStringLiteral("Origineel Bedrag : "), TImain_kl), 1, 2);
    detail->addWidget(p.LBLkl_orig, 1, 3);
    detail->addWidget(new QLabel(QStringLiteral("Gestructureerde Mededeling : "), TImain_kl), 2, 0);
    detail->addWidget(p.LBLkl_gm, 2, 1);
    detail->addWidget(new QLabel(QStringLiteral("Commentaar : "), TImain_kl), 3, 0, Qt::AlignTop);
    detail->addWidget(p.MEMOkl_comm, 3, 1, 1, 3);
    auto *actions = new QVBoxLayout;
    p.BTNkl_volledig = klButton(TImain_kl, "BTNkl_volledig", QStringLiteral("1. Volledig afpunten"));
    p.BTNkl_gedeeltelijk = klButton(TImain_kl, "BTNkl_gedeeltelijk", QStringLiteral("2. Deel afpunten"));
    p.BTNkl_gewoon = klButton(TImain_kl, "BTNkl_gewoon", QStringLiteral("3. Gewone boeking"));
    p.BTNkl_saldo = klButton(TImain_kl, "BTNkl_saldo", QStringLiteral("F9. Saldo afboeken"));
    for (QPushButton *b : {p.BTNkl_volledig, p.BTNkl_gedeeltelijk, p.BTNkl_gewoon, p.BTNkl_saldo})
        actions->addWidget(b);
    detail->addLayout(actions, 0, 4, 4, 1);
    detail->setColumnStretch(1, 1);
    detail->setColumnStretch(3, 1);
    v->addLayout(detail);
    const QString amountsFormat = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    p.GRIDhtkl = klNamed(new ksb::documents::ItemGrid(TImain_kl), "GRIDhtkl");
    auto *view = new ksb::documents::ItemView(KL_AfpCodeList, kCode, p.GRIDhtkl);
    // The columns stand in the order of the KlColumn enum. The enum picks the fixed widths, the
    // stretched column, the code's colour and the cell that becomes current, so a column added
    // here needs its entry at the same place there.
    view->setSourceModel(new ksb::memtable::TableModel(
        &CDShtkl,
        {{QStringLiteral("afpstatus"), QStringLiteral(" "), Qt::AlignCenter, QString()},
         {QStringLiteral("lockstatus"), QStringLiteral(" "), Qt::AlignCenter, QString()},
         {QStringLiteral("dagb"), QStringLiteral("Dagboek"), left, QString()},
         {QStringLiteral("CFdoc"), QStringLiteral("Doc.nr"), left, QString()},
         {QStringLiteral("fc"), QStringLiteral("F/C"), Qt::AlignCenter, QString()},
         {QStringLiteral("bdatum"), QStringLiteral("B.datum"), left, QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("CFvdatum"), QStringLiteral("Vervaldag"), left, QString()},
         {QStringLiteral("dbbasis"), QStringLiteral("Debet"), right, amountsFormat},
         {QStringLiteral("crbasis"), QStringLiteral("Credit"), right, amountsFormat},
         {QStringLiteral("klafpcode"), QStringLiteral("Afp"), left, QString()}},
        view));
    p.GRIDhtkl->setModel(view);
    StyleGrid(p.GRIDhtkl);
    m_klGrid = p.GRIDhtkl;
    p.GRIDhtkl->horizontalHeader()->setSectionResizeMode(kDoc, QHeaderView::Stretch);
    v->addWidget(p.GRIDhtkl, 1);

    // Bottom: what is booked, the statement's amount and what remains.
    auto *bottom = new QHBoxLayout;
    p.EDkl_totaalgeboekt = klNamed(new QLineEdit(TImain_kl), "EDkl_totaalgeboekt");
    p.EDkl_afteboekensaldo = klNamed(new QLineEdit(TImain_kl), "EDkl_afteboekensaldo");
    // Both totals are computed, so the Tab key passes them by; of the three amounts on this line
    // only the statement amount between them takes input.
    for (QLineEdit *e : {p.EDkl_totaalgeboekt, p.EDkl_afteboekensaldo}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(110);
    }
    p.LBLkl_mu1 = klNamed(new QLabel(TImain_kl), "LBLkl_mu1");
    p.LBLkl_mu2 = klNamed(new QLabel(TImain_kl), "LBLkl_mu2");
    p.LBLkl_mu3 = klNamed(new QLabel(TImain_kl), "LBLkl_mu3");
    bottom->addWidget(new QLabel(QStringLiteral("Totaal Geboekt : "), TImain_kl));
    bottom->addWidget(p.EDkl_totaalgeboekt);
    bottom->addWidget(p.LBLkl_mu1);
    bottom->addWidget(new QLabel(QStringLiteral("4. Bedrag op het Uittreksel : "), TImain_kl));
    bottom->addWidget(p.EDkl_bedraguittr);
    bottom->addWidget(p.LBLkl_mu2);
    bottom->addWidget(new QLabel(QStringLiteral("Af te boeken Saldo : "), TImain_kl));
    bottom->addWidget(p.EDkl_afteboekensaldo);
    bottom->addWidget(p.LBLkl_mu3);
    bottom->addStretch(1);
    v->addLayout(bottom);
    // The buttons on a line of their own: with the amounts they would not fit a 1024
    // pixel screen.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    p.BTNkl_boeken = klButton(TImain_kl, "BTNkl_boeken", QStringLiteral("Boeken (F12)"));
    p.BTNkl_annuleren = klButton(TImain_kl, "BTNkl_annuleren", QStringLiteral("Annuleren"));
    buttons->addWidget(p.BTNkl_boeken);
    buttons->addWidget(p.BTNkl_annuleren);
    v->addLayout(buttons);

    // The items' calculated columns: the due date only for invoices and credit notes.
    CDShtkl.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        // The calculated columns are looked up with FindField because ZoekKlOpenPosten adds them
        // to the set later, and a set without them must not fail here. The number and its revision
        // are trimmed and joined: "1024 " with revision "B" shows as "1024B".
        if (auto *doc = t.FindField(QStringLiteral("CFdoc")))
            doc->SetAsString(t.FieldByName(QStringLiteral("doc")).AsString().trimmed()
                             + t.FieldByName(QStringLiteral("revisie")).AsString().trimmed());
        if (auto *code = t.FindField(QStringLiteral("CFafpcode")))
            code->SetAsString(t.FieldByName(QStringLiteral("klafpcode")).AsString().trimmed());
        if (auto *due = t.FindField(QStringLiteral("CFvdatum"))) {
            const QString kind = t.FieldByName(QStringLiteral("soortdoc")).AsString().trimmed();
            const double vdatum = t.FieldByName(QStringLiteral("vdatum")).AsFloat();
            // A kind other than A or V, or a date of zero, leaves the column empty. The column is
            // text for that reason: a date column would have to show something for zero.
            due->SetAsString((kind == QLatin1String("A") || kind == QLatin1String("V")) && vdatum > 0
                                 ? ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), vdatum)
                                 : QString());
        }
    });

    // Wires a button so that its action runs under the failure reporter. An exception thrown by an
    // action, such as the one BoekKlLijnen passes on, is reported there and does not escape into
    // Qt's event loop. A button connected directly would miss that.
    const auto on = [this](QAbstractButton *b, std::function<void()> action) {
        connect(b, &QAbstractButton::clicked, this,
                [this, action = std::move(action)] { ksb::session::runReportingFailure(action, this); });
    };
    // Clicking a kind starts the panel afresh, which also drops the lines gathered so far. The
    // connection is on clicked, which setChecked does not emit, so the setChecked calls inside
    // ToonKlPaneel do not call it again.
    on(p.RBkl_k, [this] { ToonKlPaneel(QStringLiteral("K")); });
    on(p.RBkl_l, [this] { ToonKlPaneel(QStringLiteral("L")); });
    on(p.RBkl_kl, [this] { ToonKlPaneel(QString()); });
    on(p.BTNkl_kies, [this] {
        KiesKlant();
        ToonKlDetail();
    });
    on(p.BTNkl_zoek, [this] {
        bool ok = false;
        const int n = m_kl->EDkl_aantaloptehalen->text().toInt(&ok);
        // Text that is no number, zero or a negative count falls back to 100. With 50 typed, the
        // first page asks for records 1 to 50. The size is read here alone, so the paging buttons
        // keep the size of the last search even when the field has changed since.
        KL_AantalOpTehalen = ok && n > 0 ? n : 100;
        KL_CurrFrom = 1;
        KL_CurrTo = KL_AantalOpTehalen;
        KL_CurrPage = 1;
        // A new search starts a new set of lines.
        CDStmp.EmptyDataSet();
        ZoekKlOpenPosten();
    });
    on(p.BTNkl_next, [this] {
        // A page with fewer rows than asked for is taken as the last one. With a size of 50 the
        // step goes from 1..50 to 51..100. When the last page happens to be exactly full, one more
        // step shows an empty page and the button stops there. Paging leaves the pending lines in
        // place, unlike a new search.
        if (CDShtkl.Active() && CDShtkl.RecordCount() >= KL_AantalOpTehalen) {
            KL_CurrFrom += KL_AantalOpTehalen;
            KL_CurrTo += KL_AantalOpTehalen;
            ++KL_CurrPage;
            ZoekKlOpenPosten();
        }
    });
    on(p.BTNkl_prior, [this] {
        // Page 1 is the floor, which keeps the first record number from dropping below 1.
        if (KL_CurrPage > 1) {
            KL_CurrFrom -= KL_AantalOpTehalen;
            KL_CurrTo -= KL_AantalOpTehalen;
            --KL_CurrPage;
            ZoekKlOpenPosten();
        }
    });
    on(p.BTNkl_volledig, [this] { KlVolledigAfpunten(); });
    on(p.BTNkl_gedeeltelijk, [this] { KlDeelAfpunten(); });
    on(p.BTNkl_gewoon, [this] { KlGewoneBoeking(); });
    on(p.BTNkl_saldo, [this] { KlSaldoAfboeken(); });
    on(p.BTNkl_annuleren, [this] { SluitKlPaneel(); });
    on(p.BTNkl_boeken, [this] { BoekKlLijnen(); });
    // The grid gets its selection model from setModel, so this connection has to come after that
    // call. Rows count from 0 and records from 1, hence the + 1. The set is moved only when it
    // stands elsewhere, and the detail is then drawn for the new record.
    connect(p.GRIDhtkl->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        if (i.isValid() && CDShtkl.Active() && i.row() + 1 != CDShtkl.RecNo())
            CDShtkl.SetRecNo(i.row() + 1);
        ToonKlDetail();
    });
    connect(p.GRIDhtkl, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (!i.isValid() || !CDShtkl.Active() || !m_dm)
            return;
        // OpenenDoc receives the whole set and not a row, so the cursor goes to the clicked item
        // first.
        CDShtkl.SetRecNo(i.row() + 1);
        ksb::session::runReportingFailure([this] { m_dm->OpenenDoc(CDShtkl, this); }, this);
    });
    ksb::ui::keepEnter(p.EDkl_klnr);
    p.EDkl_klnr->installEventFilter(new RelationFieldHook(
        p.EDkl_klnr,
        [this] {
            if (m_kl->EDkl_klnr->text().trimmed().isEmpty()) {
                focusNextChild();
                return;
            }
            ksb::session::runReportingFailure(
                [this] {
                    KiesKlant();
                    ToonKlDetail();
                    // Going through the button does all that a search does: it reads the page
                    // size, returns to page 1 and empties the pending lines. When the user cancels
                    // the choice, KL_KLokay is false and the list stays as it was.
                    if (KL_KLokay)
                        m_kl->BTNkl_zoek->click();
                },
                this);
        },
        [this] {
            // The typed text stays in the field; what goes is the stored number and the flag.
            // Until a relation is chosen again, a search goes out with an empty relation number.
            KL_SelectedKLNR.clear();
            KL_KLokay = false;
        }));
}

// Brings the panel back to its starting state and shows it, for "K", "L" or, with an empty string,
// both kinds. The radio buttons, F3 and the first opening all need the same clean start, so what
// must not survive from one visit to the next is reset here.
void TKSB0200Form::ToonKlPaneel(const QString &pKL)
{
    KlPage &p = *m_kl;
    KL_SelectedKL = pKL;
    // Each visit of the panel starts with an empty set: nothing is sent twice.
    CDStmp.EmptyDataSet();
    // The total is cleared before the remaining balance is computed, since that subtracts it. With
    // nothing pending, the balance is the document's debit less its credit.
    KL_TotaalGeboekt = 0;
    BerekenKlAfteboeken();
    setWindowTitle(CurrTitel + (pKL == QLatin1String("K") ? QStringLiteral(" - Boeking Klant")
                                                          : QStringLiteral(" - Boeking Leverancier")));
    // With the list closed, the pending set empty and KL_KLokay false, the call to ToonKlDetail
    // further down leaves all action buttons disabled. They come alive through a search or a
    // chosen relation.
    CDShtkl.Close();
    KL_KLokay = false;
    KL_SelectedKLNR.clear();
    p.EDkl_bedrag->SetFloatValue(0);
    p.EDkl_afwijking->SetFloatValue(0);
    p.EDkl_klnr->clear();
    p.EDkl_zoek->clear();
    p.LBLkl_naamgem->setText(QStringLiteral("(Naam Klant)"));
    p.LBLkl_naamgem->setToolTip(QString());
    p.CBkl_betwijze->clear();
    p.CBkl_betwijze->addItem(QStringLiteral("(Allemaal)"), -1);
    if (m_dm && m_dm->CDSbw.Active())
        for (m_dm->CDSbw.First(); !m_dm->CDSbw.Eof(); m_dm->CDSbw.Next())
            p.CBkl_betwijze->addItem(m_dm->CDSbw.FieldByName(QStringLiteral("oms")).AsString().trimmed(),
                                     m_dm->CDSbw.FieldByName(QStringLiteral("nr")).AsInteger());
    p.CBkl_betwijze->setCurrentIndex(0);
    // The range is filled in beforehand but has no effect until the check box is ticked; without
    // the tick ZoekKlOpenPosten sends -1 for both dates.
    p.EDkl_van->SetDate(BJVanDatum);
    p.EDkl_tot->SetDate(BJTotDatum);
    p.CHBkl_bdatum->setChecked(false);
    p.EDkl_bedraguittr->SetFloatValue(0);
    p.EDkl_totaalgeboekt->setText(QStringLiteral("0.00"));
    for (QLabel *l : {p.LBLkl_mu1, p.LBLkl_mu2, p.LBLkl_mu3})
        l->setText(CurrDOCh.Munt);
    p.GBkl_aantal->setTitle(QStringLiteral("# Op te halen"));
    p.RBkl_k->setChecked(pKL == QLatin1String("K"));
    p.RBkl_l->setChecked(pKL == QLatin1String("L"));
    p.RBkl_kl->setChecked(pKL.isEmpty());
    ToonKlDetail();
    TCmain->setCurrentWidget(TImain_kl);
    p.EDkl_klnr->setFocus();
}

// Lets the user pick a relation, with the typed text as the starting point and the radio buttons
// as filter. KL_KLokay goes down first and comes up again at the very end, so a cancelled choice
// or a missing picker leaves the plain booking unavailable once ToonKlDetail has run. Callers
// therefore call that method next.
void TKSB0200Form::KiesKlant()
{
    KlPage &p = *m_kl;
    KL_KLokay = false;
    const QString filter = p.RBkl_k->isChecked() ? QStringLiteral("K")
                           : p.RBkl_l->isChecked() ? QStringLiteral("L")
                                                   : QStringLiteral("KL");
    const auto &pickers = ksb::session::relationPickers();
    // The picker is made on first use and kept for later choices. As long as none is installed,
    // the method ends without a choice.
    if (!m_klPicker && pickers.installed())
        m_klPicker = pickers.Create(this);
    if (!m_klPicker)
        return;
    const int picked = m_klPicker->ZoekAdres2(filter, p.EDkl_klnr->text().trimmed(), 2, 0);
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
    if (picked != 1)
        return;
    const TADR *adr = m_klPicker->GetCurrAdr();
    // The chosen relation replaces the kind the panel was opened with. After a search over both
    // kinds KL_SelectedKL was empty, and a plain line needs the kind of the relation it is booked
    // on.
    KL_SelectedKL = adr->KL.trimmed();
    KL_SelectedKLNR = adr->KLNR.trimmed();
    p.EDkl_klnr->setText(KL_SelectedKLNR);
    QString name = adr->Naam1.trimmed();
    // Empty parts are skipped, so that no stray commas appear: a relation with nothing but a name
    // and the country BE reads as the name followed by ", BE".
    for (const QString &part : {adr->Adres, adr->ISOLand, adr->GEM, adr->BtwNr})
        if (!part.trimmed().isEmpty())
            name += QStringLiteral(", ") + part.trimmed();
    p.LBLkl_naamgem->setText(ksb::documents::labelText(name));
    // What the panel's edge cuts off reads whole as the label's tip.
    p.LBLkl_naamgem->setToolTip(name);
    KL_KLokay = true;
}

// Fetches one page of open items with the selection in the fields and rebuilds CDShtkl from the
// answer. The pending set is left alone: lines made on another page stay, and their items are
// marked again when they come into view. Each way out passes through ToonKlDetail, so the buttons
// match the list even after a failed call.
void TKSB0200Form::ZoekKlOpenPosten()
{
    KlPage &p = *m_kl;
    THT1Sel &sel = *HT1Sel;
    sel.Soort = 2;
    sel.KL = KL_SelectedKL;
    sel.KLNR = KL_SelectedKLNR;
    sel.KLnaam.clear();
    // The pattern is written back into the field, so the user sees what is really searched for. An
    // empty field is left empty.
    if (!p.EDkl_zoek->text().trimmed().isEmpty())
        p.EDkl_zoek->setText(MakeSearchPattern(p.EDkl_zoek->text().trimmed(), false));
    sel.Zoek = p.EDkl_zoek->text().trimmed();
    sel.Bedrag = p.EDkl_bedrag->FloatValue();
    sel.Afwijking = p.EDkl_afwijking->FloatValue();
    // The ticked journals become a string of letters in a fixed order: AAN and FIN give "AF". With
    // no box ticked the string is empty.
    QString kinds;
    for (const auto &[box, letter] : {std::pair{p.CHBkl_aan, u'A'}, std::pair{p.CHBkl_ver, u'V'},
                                      std::pair{p.CHBkl_fin, u'F'}, std::pair{p.CHBkl_div, u'D'}})
        if (box->isChecked())
            kinds += QChar(letter);
    sel.SoortDoc = kinds;
    const bool byDate = p.CHBkl_bdatum->isChecked();
    // -1 in both dates stands for no date selection.
    sel.VanDatum = byDate ? p.EDkl_van->Date() : -1;
    sel.TotDatum = byDate ? p.EDkl_tot->Date() : -1;
    sel.Sorted = p.CBkl_sorted->currentIndex();
    sel.Status = 2;
    sel.AfpStatus = 0;
    sel.Afp = QStringLiteral("N");
    sel.AfpCode.clear();
    // The chosen payment method narrows the items; "(Allemaal)" is -1.
    sel.BetWijze = p.CBkl_betwijze->currentIndex() >= 0 ? p.CBkl_betwijze->currentData().toInt() : -1;
    sel.FromRecords = KL_CurrFrom;
    sel.ToRecords = KL_CurrTo;
    p.GBkl_aantal->setTitle(QStringLiteral("# Op te halen (%1..%2)").arg(KL_CurrFrom).arg(KL_CurrTo));
    // The old items go before the call is made, so that a search without connection or with an
    // error does not leave items on screen that no longer fit the selection.
    CDShtkl.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy) {
        ToonKlDetail();
        return;
    }
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_HT1_Get(&sel, result);
    const auto *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
    if (result && result->IsSuccess && rows) {
        // The structure comes from the answer, and the calculated columns are added before the set
        // is opened and filled, so that they exist when the rows come in. A column the answer
        // already has is not added a second time.
        CDShtkl.CopyStructure(*rows);
        for (const char *f : {"CFdoc", "CFvdatum"})
            if (!CDShtkl.FindField(QLatin1String(f)))
                CDShtkl.AddCalcField(QLatin1String(f), FieldType::String, 10);
        if (!CDShtkl.FindField(QStringLiteral("CFafpcode")))
            CDShtkl.AddCalcField(QStringLiteral("CFafpcode"), FieldType::String, 35);
        CDShtkl.Open();
        CDShtkl.AppendData(*rows);
        // The total is computed anew from the pending set, which also puts it back in the
        // statement amount: an amount typed before the search has to be typed again.
        BerekenKlTotaalGeboekt();
        KleurKlAfpuntcodes();
        MarkeerKlAfgepunt();
        // Back to the first record after the helpers have gone over the set, so that the cursor
        // matches the grid row that is made current below. An empty list gets no current row.
        CDShtkl.First();
        p.GRIDhtkl->fitColumns(kKlFixedColumns);
        if (CDShtkl.RecordCount() > 0)
            p.GRIDhtkl->setCurrentIndex(p.GRIDhtkl->model()->index(0, kDagb));
        p.GRIDhtkl->setFocus();
    }
    ToonKlDetail();
}

// The settled marks are derived from the pending set by comparing codes, so they have to be
// refreshed after a page is loaded and after a settlement or plain line is added or removed.
// Otherwise the list would still offer an item that already has a pending line.
void TKSB0200Form::MarkeerKlAfgepunt()
{
    ksb::documents::markSettled(CDShtkl, CDStmp, QStringLiteral("klafpcode"));
}

// Gives the codes of the loaded page their colours in KL_AfpCodeList, the list the grid's view
// received when it was built.
void TKSB0200Form::KleurKlAfpuntcodes()
{
    ksb::documents::colourCodes(CDShtkl, QStringLiteral("klafpcode"), KL_AfpCodeList);
}

// Takes the total from the pending set each time and does not keep a running sum, so a removed
// line needs no correction. Call it after CDStmp has changed, not before. It also brings the
// remaining balance up to date.
void TKSB0200Form::BerekenKlTotaalGeboekt()
{
    KL_TotaalGeboekt = RoundDec(ksb::documents::pendingTotal(CDStmp), CurrDocDec);
    // The statement's amount follows what is booked; the user overwrites it when it differs.
    m_kl->EDkl_bedraguittr->SetFloatValue(KL_TotaalGeboekt);
    m_kl->EDkl_totaalgeboekt->setText(ksb::rtl::FormatFloat(CurrDocFormat, KL_TotaalGeboekt));
    BerekenKlAfteboeken();
}

void TKSB0200Form::BerekenKlAfteboeken()
{
    // What the document still has open after the pending lines. With a debit of 500, a credit of
    // 200 and 120 pending, 180 remains; more pending than open gives a negative figure. Rounding
    // keeps a tiny remainder of the subtraction from passing for an amount in KlSaldoAfboeken.
    KL_AfteboekenSaldo = RoundDec(TotDB - TotCR - KL_TotaalGeboekt, CurrDocDec);
    // The number is kept even when the panel has not been built yet; there is just no field to
    // show it in.
    if (m_kl)
        m_kl->EDkl_afteboekensaldo->setText(ksb::rtl::FormatFloat(CurrDocFormat, KL_AfteboekenSaldo));
}

// Draws the current item and decides which actions are open. It first clears and disables
// everything, then switches on what applies, so nothing of the previous item lingers. It reads the
// cursor, the marks, the pending set and KL_KLokay, and has to run after any of these has changed.
void TKSB0200Form::ToonKlDetail()
{
    KlPage &p = *m_kl;
    for (QPushButton *b : {p.BTNkl_volledig, p.BTNkl_gedeeltelijk, p.BTNkl_gewoon, p.BTNkl_saldo, p.BTNkl_boeken})
        b->setEnabled(false);
    for (QLabel *l : {p.LBLkl_fdatum, p.LBLkl_naam, p.LBLkl_ref, p.LBLkl_gm, p.LBLkl_orig})
        l->clear();
    p.MEMOkl_comm->clear();
    if (CDShtkl.Active() && CDShtkl.RecNo() > 0) {
        const auto text = [this](const char *f) { return CDShtkl.FieldByName(QLatin1String(f)).AsString(); };
        const double fdatum = CDShtkl.FieldByName(QStringLiteral("fdatum")).AsFloat();
        if (fdatum > 0)
            p.LBLkl_fdatum->setText(ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), fdatum));
        p.LBLkl_naam->setText(ksb::documents::labelText(text("naam1")) + QStringLiteral("  ")
                              + ksb::documents::labelText(text("gem")));
        p.LBLkl_ref->setText(ksb::documents::labelText(text("ref")));
        p.LBLkl_gm->setText(ksb::documents::labelText(text("gm")));
        // The original amount appears for foreign currency only, as the grid already shows the
        // base amounts. Debit and credit are added so that it does not matter which side the item
        // is on: a debit of 0 and a credit of 250 in USD read as "250.00 USD".
        const QString munt = text("munt").trimmed();
        if (!munt.isEmpty() && munt != DefaultMunt)
            p.LBLkl_orig->setText(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"),
                                                        CDShtkl.FieldByName(QStringLiteral("dbdoc")).AsFloat()
                                                            + CDShtkl.FieldByName(QStringLiteral("crdoc")).AsFloat())
                                  + u' ' + munt);
        QStringList memo;
        if (!text("comm").trimmed().isEmpty())
            memo << text("comm");
        // Adds the line comments without repeating what the memo already says. With "rent" and
        // "May" in comm, and "May " and "June" in d2_comm, the memo reads rent, May, June. The
        // comparison ignores surrounding spaces, and the memo is split again each time because one
        // entry can hold several lines.
        for (const QString &line : text("d2_comm").split(u'\n')) {
            const QString t = line.trimmed();
            if (t.isEmpty())
                continue;
            bool held = false;
            for (const QString &m : memo.join(u'\n').split(u'\n'))
                held = held || m.trimmed() == t;
            if (!held)
                memo << line;
        }
        p.MEMOkl_comm->setPlainText(memo.join(u'\n'));
        // A locked item or one that is already settled offers neither settlement, which keeps an
        // item from being settled twice in one set. KlKey tests these same enabled states for the
        // keys 1 and 2.
        const bool free = CDShtkl.FieldByName(QStringLiteral("lockstatus")).AsInteger() == 0
                          && CDShtkl.FieldByName(QStringLiteral("afpstatus")).AsInteger() == 0;
        p.BTNkl_volledig->setEnabled(free);
        p.BTNkl_gedeeltelijk->setEnabled(free);
    }
    // A plain line and the remaining balance need a relation but no item, so they do not depend on
    // the list.
    p.BTNkl_gewoon->setEnabled(KL_KLokay);
    p.BTNkl_saldo->setEnabled(KL_KLokay);
    p.BTNkl_boeken->setEnabled(CDStmp.RecordCount() > 0);
}

// Asks the server whether the current line has already been assigned through a statement file; if
// so, it tells the user and returns true, and the caller stops. Without a current item or a
// connection it returns false, and currentKlBalance then ends the settlement for the same reason.
// An unsuccessful answer also counts as not assigned.
bool TKSB0200Form::IsGeboektViaCoda()
{
    if (!CDShtkl.Active() || CDShtkl.RecNo() < 1)
        return false;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    // The return type is written out because a plain lambda would drop the reference and return a
    // copy of the field.
    const auto f = [this](const char *name) -> const auto & { return CDShtkl.FieldByName(QLatin1String(name)); };
    const auto result =
        proxy->B_CODA22_CheckBoekingOpCoda(f("bjnr").AsInteger(), f("soortdoc").AsString(), f("dagb").AsString(),
                                           f("volgnr").AsInteger(), f("lynnr").AsInteger(), f("lynnr2").AsInteger(), -1);
    if (result && result->IsSuccess && result->xRowsAffected > 0) {
        MsgErrorEx(0, {},
                   QStringLiteral("Deze boekingslijn is reeds toegewezen via een CODA bestand en kan dus niet afgepunt "
                                  "worden ! "),
                   result.get(), this);
        return true;
    }
    return false;
}

namespace {

// The current item's code with its balance in the list and on the server, both in base
// currency; none without a current item or a proxy.
struct KlItemBalance {
    // The list balance is debit less credit, so an item with 75 on the credit side has -75 here.
    double row = 0, server = 0;
};

std::optional<KlItemBalance> currentKlBalance(ksb::memtable::TFDMemTable &items, TDMForm *dm)
{
    if (!items.Active() || items.RecNo() < 1)
        return std::nullopt;
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return std::nullopt;
    const auto text = [&items](const char *f) { return items.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    KlItemBalance b;
    // Both balances are rounded to the same decimals, because KlVolledigAfpunten compares them
    // with !=. Unrounded, 0.3 less 0.1 does not equal 0.2 in floating point, and an equal balance
    // would be taken for a different one.
    b.row = RoundDec(items.FieldByName(QStringLiteral("dbbasis")).AsFloat() - items.FieldByName(QStringLiteral("crbasis")).AsFloat(),
                     DefaultDec);
    b.server = RoundDec(proxy->B_DOC_FD_BerekenSaldoAfpKL(text("kode"), text("klnr"), text("klafpcode")), DefaultDec);
    return b;
}

} // namespace

// Puts one settlement of the current item in the pending set; the callers pass 1 for a full and 2
// for a partial settlement. The item's own code becomes the number of the line, by which
// VerwijderKlLijn finds it back. On an error the message is shown here and false returned, so
// callers only need to refrain from moving on.
bool TKSB0200Form::VoegKlAfpuntLijnToe(int pSoort, double pDb, double pCr, double pDbBasis, double pCrBasis,
                                       const QString &pComm)
{
    try {
        const auto text = [this](const char *f) { return CDShtkl.FieldByName(QLatin1String(f)).AsString().trimmed(); };
        ksb::documents::appendPending(
            CDStmp, {text("klafpcode"), pSoort, text("kode"), text("klnr"), QString(), pDb, pCr, pDbBasis, pCrBasis, pComm});
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Kan deze Verrichting niet boeken \r\r") + QString::fromUtf8(e.what()), this);
        return false;
    }
    // The order counts: ToonKlDetail comes last because it reads the marks and the number of
    // pending lines to set the buttons.
    BerekenKlTotaalGeboekt();
    MarkeerKlAfgepunt();
    ToonKlDetail();
    return true;
}

// Books an amount on the chosen relation without settling an item. Unlike a settlement it has no
// code of its own, so it gets a new number, and it adds a row to the list as well, so that the
// user can see and remove it. It expects KL_SelectedKL and KL_SelectedKLNR to be filled by
// KiesKlant.
bool TKSB0200Form::VoegKlGewoneLijnToe(double pAmount, const QString &pComm)
{
    // The number is worked out from those already in the pending set, so it has to be asked for
    // right before the line is added.
    const QString nr = ksb::documents::nextPendingNumber(ksb::documents::pendingKeys(CDStmp));
    const auto line = ksb::documents::amountLine(pAmount, CurrDOCh.Koers, CurrDocDec, DefaultDec);
    try {
        // The pending line goes in before the row in the list. If it fails, the list has not been
        // touched and shows no line that will not be sent.
        ksb::documents::appendPending(CDStmp, {nr, 3, KL_SelectedKL, KL_SelectedKLNR, QString(), line.dbdoc, line.crdoc,
                                               line.dbbasis, line.crbasis, pComm});
        if (CDShtkl.Active()) {
            // The new line shows at the end of the list.
            CDShtkl.Append();
            CDShtkl.FieldByName(QStringLiteral("kode")).SetAsString(KL_SelectedKL);
            CDShtkl.FieldByName(QStringLiteral("klnr")).SetAsString(KL_SelectedKLNR);
            CDShtkl.FieldByName(QStringLiteral("dagb")).SetAsString(CurrDOCh.Dagb);
            CDShtkl.FieldByName(QStringLiteral("doc")).SetAsString(CurrDOCh.Dagb);
            CDShtkl.FieldByName(QStringLiteral("bdatum")).SetAsFloat(CurrDOCh.BDatum);
            CDShtkl.FieldByName(QStringLiteral("dbdoc")).SetAsFloat(line.dbdoc);
            CDShtkl.FieldByName(QStringLiteral("crdoc")).SetAsFloat(line.crdoc);
            CDShtkl.FieldByName(QStringLiteral("dbbasis")).SetAsFloat(line.dbbasis);
            CDShtkl.FieldByName(QStringLiteral("crbasis")).SetAsFloat(line.crbasis);
            // The row carries the number of its pending line. MarkeerKlAfgepunt marks it by that
            // number, and VerwijderKlLijn uses it to find the line to take out.
            CDShtkl.FieldByName(QStringLiteral("klafpcode")).SetAsString(nr);
            CDShtkl.FieldByName(QStringLiteral("afpstatus")).SetAsInteger(0);
            CDShtkl.FieldByName(QStringLiteral("lockstatus")).SetAsInteger(0);
            CDShtkl.Post();
            m_kl->GRIDhtkl->fitColumns(kKlFixedColumns);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Kan deze Verrichting niet boeken \r\r") + QString::fromUtf8(e.what()), this);
        return false;
    }
    BerekenKlTotaalGeboekt();
    MarkeerKlAfgepunt();
    ToonKlDetail();
    return true;
}

// Settles the current item for its whole balance without asking for an amount, then moves on to
// the next item. When the server gives another balance, the user decides in the dialog: with 100
// in the list and 60 on the server, the dialog works with the 60.
void TKSB0200Form::KlVolledigAfpunten()
{
    if (IsGeboektViaCoda())
        return;
    // The position is noted before the line is added, because the refresh that follows may move
    // the cursor, and stepOn has to start from the settled item.
    const int at = CDShtkl.RecNo();
    const auto b = currentKlBalance(CDShtkl, m_dm);
    if (!b)
        return;
    // The server knows a balance the list does not show: settle only what is confirmed.
    if (b->server != b->row) {
        KlDeelAfpunten();
        return;
    }
    // Both balances are equal at this point, so zero here means that the server has nothing open
    // either. The user gets a message, as no line would appear.
    if (b->row == 0) {
        MsgSuccess(0, {}, QStringLiteral("Af te punten bedrag is nul voor deze Klant/Leverancier/Afpuntcode"), this);
        return;
    }
    const auto line = ksb::documents::fullSettlement(b->row, CurrDOCh.Koers, CurrDocDec, DefaultDec);
    if (VoegKlAfpuntLijnToe(1, line.dbdoc, line.crdoc, line.dbbasis, line.crbasis, m_kl->MEMOkl_comm->toPlainText()))
        ksb::documents::stepOn(m_kl->GRIDhtkl, CDShtkl, at, kDagb);
}

// Asks how much of the current item to settle and books that. Cancelling, an amount of zero or an
// item without balance leaves the pending set as it was.
void TKSB0200Form::KlDeelAfpunten()
{
    if (IsGeboektViaCoda())
        return;
    const int at = CDShtkl.RecNo();
    const auto b = currentKlBalance(CDShtkl, m_dm);
    if (!b)
        return;
    // The server's balance counts and not the one in the list, since the list may have been
    // fetched before other bookings were made.
    const double balance = b->server;
    if (balance == 0)
        return;
    // A missing rate of zero, or a negative one, counts as 1, so that the division below is always
    // possible.
    const double koers = CurrDOCh.Koers > 0 ? CurrDOCh.Koers : 1;
    // The balance is in base currency and the dialog works in the document's: 100 at a rate of
    // 1.25 gives 80. At a rate of 3 it gives 33.33, and converting that back would yield 99.99 and
    // leave 0.01 open. That is why the full amount is settled from the balance itself further
    // down.
    const double maximum = RoundDec(balance / koers, CurrDocDec);
    TKSB0220Form dialog(this);
    dialog.StelIn(CurrDOCh.Munt, m_kl->MEMOkl_comm->toPlainText(), CurrDocDec, 0, maximum, maximum);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    if (answer != 1)
        return;
    // Rounded in the same way as the maximum, so that the test for equality recognises the full
    // amount.
    const double amount = RoundDec(dialog.EDbedrag->FloatValue(), CurrDocDec);
    if (amount == 0)
        return;
    // The whole balance clears the item in the base currency whatever the rounding.
    const auto line = amount == maximum ? ksb::documents::fullSettlement(balance, koers, CurrDocDec, DefaultDec)
                                        : ksb::documents::amountLine(amount, koers, CurrDocDec, DefaultDec);
    // Taking over the maximum makes it a full settlement, kind 1, even though it came through this
    // dialog; any other amount is kind 2.
    if (VoegKlAfpuntLijnToe(amount == maximum ? 1 : 2, line.dbdoc, line.crdoc, line.dbbasis, line.crbasis,
                            dialog.MEMOcomm->toPlainText()))
        ksb::documents::stepOn(m_kl->GRIDhtkl, CDShtkl, at, kDagb);
    m_kl->GRIDhtkl->setFocus();
}

// Asks for an amount and a comment for a line on the relation, starting from the document's own
// comment. There is no check here that a relation is chosen: the enabled state of the button
// guards that, and KlKey tests it before calling.
void TKSB0200Form::KlGewoneBoeking()
{
    TKSB0220Form dialog(this);
    dialog.StelIn(CurrDOCh.Munt, CurrDOCh.Comm, CurrDocDec, 1, 0, -1);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    if (answer == 1) {
        const double amount = RoundDec(dialog.EDbedrag->FloatValue(), CurrDocDec);
        if (amount != 0)
            VoegKlGewoneLijnToe(amount, dialog.MEMOcomm->toPlainText());
    }
    m_kl->GRIDhtkl->setFocus();
}

// Books what remains on the chosen relation and sends the whole set at once. Adding the line sets
// the statement amount equal to the new total, so BoekKlLijnen finds no difference and does not
// open the write-off dialog. If the line cannot be added, nothing is sent.
void TKSB0200Form::KlSaldoAfboeken()
{
    const double amount = RoundDec(KL_AfteboekenSaldo, CurrDocDec);
    if (amount == 0)
        return;
    // The comment of the general memo goes along for documents that are not financial; a financial
    // document gives an empty one.
    const QString comm = IsFinancieel() || !MEMOdiv_comm ? QString() : MEMOdiv_comm->toPlainText();
    if (VoegKlGewoneLijnToe(amount, comm))
        BoekKlLijnen();
}

// Takes back the pending line of the current row; nothing on the server changes, since the line
// had not been sent yet.
void TKSB0200Form::VerwijderKlLijn()
{
    if (!CDShtkl.Active() || CDShtkl.RecNo() < 1)
        return;
    const int at = CDShtkl.RecNo();
    const QString code = CDShtkl.FieldByName(QStringLiteral("klafpcode")).AsString().trimmed();
    // A row without a pending line is left alone, so Delete does not remove an open item from the
    // list.
    if (!CDStmp.Locate(QStringLiteral("nr"), code))
        return;
    CDStmp.Delete();
    // Marks and totals are worked out from the pending set, so they follow after the line has
    // gone.
    MarkeerKlAfgepunt();
    BerekenKlTotaalGeboekt();
    // Numbers that start with XXX belong to lines made in this panel. Their row exists only
    // because of the pending line and goes with it. A real item stays in the list, free to be
    // settled again, and the cursor moves on.
    if (code.startsWith(QLatin1String("XXX"))) {
        // Refreshing the marks may have moved the cursor, so it is put back first; otherwise
        // another row could be deleted.
        CDShtkl.SetRecNo(at);
        CDShtkl.Delete();
        // Stays at the same place, or on the new last row: after deleting row 5 of 5 the cursor
        // goes to 4. With an empty list there is no record to go to.
        if (CDShtkl.RecordCount() > 0)
            CDShtkl.SetRecNo(std::min(at, CDShtkl.RecordCount()));
    } else {
        ksb::documents::stepOn(m_kl->GRIDhtkl, CDShtkl, at, kDagb);
    }
    ToonKlDetail();
}

// Turns the amounts of the write-off dialog into pending lines of kind 4. These carry an account
// and no relation. The booked total is not computed again afterwards, so the set should be sent
// straight after this.
void TKSB0200Form::VoegVerschilLijnenToe(const TKSB0221Form &pDialog)
{
    // Field and account share an index: the amount in field i goes to CentRekFinDiv[i]. The order
    // in the dialog and in that array must stay the same.
    for (int i = 0; i < 8; ++i) {
        // The sign picks the side: -2.50 becomes a debit of 2.50, and 2.50 a credit of 2.50. An
        // empty or zero field makes no line. Each line asks for its number anew, because the
        // previous one has just taken one.
        const double amount = RoundDec(pDialog.EDbedrag[i]->FloatValue(), CurrDocDec);
        if (amount == 0)
            continue;
        // The server computes the base amounts from the document's rate.
        ksb::documents::appendPending(CDStmp, {ksb::documents::nextPendingNumber(ksb::documents::pendingKeys(CDStmp)), 4,
                                               QString(), QString(), CentRekFinDiv[i], amount < 0 ? -amount : 0,
                                               amount > 0 ? amount : 0, 0, 0, QString()});
    }
}

// Sends the pending lines, with write-off lines when the statement shows another amount, then
// closes the panel and reloads the document. With nothing pending it does nothing, and the panel
// stays open.
void TKSB0200Form::BoekKlLijnen()
{
    if (CDStmp.RecordCount() == 0)
        return;
    try {
        // The difference is the statement's amount less what is booked: 98.50 against 100.00 gives
        // -1.50, which the dialog then divides. Both sides are rounded to the document's decimals,
        // so that a remainder too small to see does not open the dialog.
        KL_BedragUittreksel = RoundDec(m_kl->EDkl_bedraguittr->FloatValue(), CurrDocDec);
        const double difference = RoundDec(KL_BedragUittreksel - KL_TotaalGeboekt, CurrDocDec);
        if (difference != 0) {
            TKSB0221Form dialog(this);
            dialog.StelIn(CurrDOCh.Munt, CurrDocFormat, CurrDocDec, difference);
            const int answer = ksb::ui::Presenter::instance().exec(&dialog);
            activateWindow();
            // Cancelled: the lines go without write-off.
            if (answer == 1)
                VoegVerschilLijnenToe(dialog);
        }
        // The write-off lines have to be in the set by now, as everything that is pending goes out
        // together in this call.
        ZendPendingLijnen(true);
    } catch (...) {
        // A failure also closes the panel and reloads the document, so that the window shows what
        // is really booked and the same set is not offered again. The exception then goes on to
        // the failure reporter around the button or key, which tells the user.
        SluitKlPaneel();
        ToonDocument(true);
        throw;
    }
    SluitKlPaneel();
    ToonDocument(true);
}

// Returns to the booking page and does no more than that. Pending lines are not sent, and they are
// not emptied here either: ToonKlPaneel does that on the next visit. Cancelling therefore simply
// leaves them behind.
void TKSB0200Form::SluitKlPaneel()
{
    setWindowTitle(CurrTitel);
    TCmain->setCurrentWidget(TImain_boeking);
    GRIDd2->setFocus();
}

// Translates a key into an action and runs it under the failure reporter, as the buttons do. False
// means that the panel has no use for the key and the caller may deal with it; that includes F9
// and F12 while their button is disabled.
bool TKSB0200Form::KlKey(QKeyEvent *event)
{
    KlPage &p = *m_kl;
    std::function<void()> action;
    const QString ch = event->text();
    // The digits act as shortcuts from the grid, and 3 also from two buttons. In the input fields
    // they must remain ordinary typing, so the focus decides.
    const QWidget *at = focusWidget();
    const bool inGrid = at == p.GRIDhtkl;
    switch (event->key()) {
    case Qt::Key_F5: action = [&p] { p.BTNkl_zoek->click(); }; break;
    // Starts the panel again for the current kind, with the cursor in the relation field. Lines
    // gathered so far are dropped.
    case Qt::Key_F3: action = [this] { ToonKlPaneel(KL_SelectedKL); }; break;
    case Qt::Key_F12:
        if (p.BTNkl_boeken->isEnabled())
            action = [this] { BoekKlLijnen(); };
        break;
    case Qt::Key_F9:
        if (p.BTNkl_saldo->isEnabled())
            action = [this] { KlSaldoAfboeken(); };
        break;
    case Qt::Key_Escape: action = [this] { SluitKlPaneel(); }; break;
    case Qt::Key_Delete:
        if (inGrid)
            action = [this] { VerwijderKlLijn(); };
        break;
    default:
        if (inGrid && ch == QLatin1String("1") && p.BTNkl_volledig->isEnabled())
            action = [this] { KlVolledigAfpunten(); };
        else if (inGrid && ch == QLatin1String("2") && p.BTNkl_gedeeltelijk->isEnabled())
            action = [this] { KlDeelAfpunten(); };
        else if ((inGrid || at == p.BTNkl_gewoon || at == p.BTNkl_saldo) && ch == QLatin1String("3")
                 && p.BTNkl_gewoon->isEnabled())
            action = [this] { KlGewoneBoeking(); };
        else if (inGrid && ch == QLatin1String("4"))
            action = [&p] {
                // The key matches the "4." in the label of this field. With the text selected, the
                // first digit typed replaces the proposed amount.
                p.EDkl_bedraguittr->setFocus();
                p.EDkl_bedraguittr->selectAll();
            };
    }
    if (!action)
        return false;
    ksb::session::runReportingFailure(action, this);
    return true;
}
