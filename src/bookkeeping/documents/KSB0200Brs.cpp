// The ledger-account panel of the statement and entry window: the open items of one
// account, settled in full or in part, plain lines and the remaining balance. The lines
// gather in the pending set and go to the server together; the server books them and
// settles the items whose codes they carry.
#include "KSB0200.h"
#include "KSB0220.h"
#include "Settlement.h"
#include "ItemPanel.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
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

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::documents::ItemGrid;
using ksb::documents::ItemView;
using ksb::documents::labelText;

// Lets the user book lines on one ledger account. InitBrsPaneel has to run first, since it creates
// this structure, through which the other methods reach the controls. ToonBrsPaneel clears the
// panel, KiesBrsRekening picks an account and starts a search, and ZoekBrsOpenPosten fills
// CDShtbrs, the set behind the grid. The booking actions pass through VoegPendingLijnToe, which
// writes to CDStmp and then refreshes total, marks and buttons; BoekBrsLijnen sends that set and
// goes back to the document. The two sets are tied by code: brsafpcode in the list is matched with
// nr in the pending set.
struct TKSB0200Form::BrsPage : QObject {
    using QObject::QObject;
    QLineEdit *EDbrs_brs = nullptr, *EDbrs_zoek = nullptr, *EDbrs_aantaloptehalen = nullptr;
    TTMSFNCEdit *EDbrs_bedrag = nullptr, *EDbrs_afwijking = nullptr;
    QLabel *LBLbrs_brsoms = nullptr, *LBLbrs_htnotvisible = nullptr, *LBLbrs_htnotvisibleReason = nullptr;
    QLabel *LBLbrs_ref = nullptr, *LBLbrs_gm = nullptr, *LBLbrs_orig = nullptr, *LBLbrs_naam = nullptr;
    QPlainTextEdit *MEMObrs_comm = nullptr;
    QComboBox *CBbrs_sorted = nullptr;
    QCheckBox *CHBbrs_aan = nullptr, *CHBbrs_ver = nullptr, *CHBbrs_fin = nullptr, *CHBbrs_div = nullptr,
              *CHBbrs_open = nullptr, *CHBbrs_bdatum = nullptr;
    TQVCalendar *EDbrs_van = nullptr, *EDbrs_tot = nullptr;
    QGroupBox *GBbrs_datum = nullptr, *GBbrs_aantal = nullptr;
    QStackedWidget *TCbrs_body = nullptr;
    QWidget *PANELbrs_notvalid = nullptr, *PANELbrs_detail = nullptr;
    ItemGrid *GRIDhtbrs = nullptr;
    QPushButton *BTNbrs_volledig = nullptr, *BTNbrs_gedeeltelijk = nullptr, *BTNbrs_gewoon = nullptr,
                *BTNbrs_saldo = nullptr, *BTNbrs_zoek = nullptr, *BTNbrs_prior = nullptr, *BTNbrs_next = nullptr,
                *BTNbrs_annuleren = nullptr, *BTNbrs_boeken = nullptr;
    QLineEdit *EDbrs_totaalgeboekt = nullptr, *EDbrs_afteboekensaldo = nullptr;
    QLabel *LBLbrs_mu1 = nullptr, *LBLbrs_mu2 = nullptr;
};

namespace {

// Sets the object name and hands the same pointer back with its own type, so a control can be
// created, named and stored in one expression. The name is what a lookup by object name finds, so
// renaming one breaks such lookups without a compile error.
template <typename W>
W *brsNamed(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton *brsButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = brsNamed(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

// The settled and locked pictures and the code's colour.
const QList<std::pair<int, int>> kBrsFixedColumns = {{0, 26}, {1, 26}, {8, 40}};

} // namespace

// Runs once per window: it adds fields, widgets and connections without checking for earlier ones,
// so a second call would double them. The pending set is defined before the widgets and the
// connections come last, when the controls they use exist.
void TKSB0200Form::InitBrsPaneel()
{
    // The pending lines: one per key, the key an item's settlement code or "XXX." and a number.
    CDStmp.AddField(QStringLiteral("nr"), FieldType::String, 35);
    // The kind of line, as the booking methods here fill it: 1 for an item settled in full, 2 for
    // an item settled in part, 3 for a plain line or the remaining balance.
    CDStmp.AddField(QStringLiteral("soort"), FieldType::Integer);
    // The relation fields stay empty for lines made in this panel, which fill brs instead. The set
    // has both because the customer/supplier panel collects its lines in it too, and
    // ZendPendingLijnen sends either kind.
    CDStmp.AddField(QStringLiteral("kl"), FieldType::String, 1);
    CDStmp.AddField(QStringLiteral("klnr"), FieldType::String, 10);
    CDStmp.AddField(QStringLiteral("brs"), FieldType::String, 6);
    for (const char *f : {"dbdoc", "crdoc", "dbbasis", "crbasis"})
        CDStmp.AddField(QLatin1String(f), FieldType::Float);
    CDStmp.AddField(QStringLiteral("afpv"), FieldType::String, 1);
    CDStmp.AddField(QStringLiteral("comm"), FieldType::String, 0);
    // Opened after the last AddField, because the structure has to be complete before the set
    // takes records. From here on it stays open and is emptied rather than closed, so RecordCount
    // can be asked at any moment.
    CDStmp.Open();

    // Created with the window as its parent, so Qt deletes it together with the window. Until this
    // line m_brs is null, which is why eventFilter and BerekenBrsAfteboeken test it.
    m_brs = new BrsPage(this);
    BrsPage &p = *m_brs;
    TImain_brs = brsNamed(new QWidget(TCmain), "TImain_brs");
    TCmain->addWidget(TImain_brs);
    auto *v = new QVBoxLayout(TImain_brs);

    // Selection.
    auto *sel = new QGridLayout;
    p.EDbrs_brs = brsNamed(new QLineEdit(TImain_brs), "EDbrs_brs");
    p.EDbrs_brs->setFixedWidth(90);
    p.LBLbrs_brsoms = brsNamed(new QLabel(QStringLiteral("(Naam Rekening)"), TImain_brs), "LBLbrs_brsoms");
    p.EDbrs_zoek = brsNamed(new QLineEdit(TImain_brs), "EDbrs_zoek");
    p.EDbrs_bedrag = brsNamed(new TTMSFNCEdit(TImain_brs), "EDbrs_bedrag");
    p.EDbrs_afwijking = brsNamed(new TTMSFNCEdit(TImain_brs), "EDbrs_afwijking");
    for (TTMSFNCEdit *e : {p.EDbrs_bedrag, p.EDbrs_afwijking}) {
        e->SetEditType(etFloat);
        e->SetPrecision(2);
        e->setAlignment(Qt::AlignRight);
        e->SetFloatValue(0);
        e->setFixedWidth(110);
    }
    p.CBbrs_sorted = brsNamed(new QComboBox(TImain_brs), "CBbrs_sorted");
    p.CBbrs_sorted->addItems({QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"), QStringLiteral("Documentnummer"),
                              QStringLiteral("Afpuntcode"), QStringLiteral("Boekingsdatum (omgekeerd)"),
                              QStringLiteral("Naam Klant/Leverancier")});
    sel->addWidget(new QLabel(QStringLiteral("Rekening (F3) : "), TImain_brs), 0, 0);
    sel->addWidget(p.EDbrs_brs, 0, 1);
    sel->addWidget(p.LBLbrs_brsoms, 0, 2, 1, 2);
    sel->addWidget(new QLabel(QStringLiteral("Ref/Gm/Doc : "), TImain_brs), 1, 0);
    sel->addWidget(p.EDbrs_zoek, 1, 1, 1, 2);
    sel->addWidget(new QLabel(QStringLiteral("Bedrag/Afwijking : "), TImain_brs), 2, 0);
    auto *amounts = new QHBoxLayout;
    amounts->addWidget(p.EDbrs_bedrag);
    amounts->addWidget(p.EDbrs_afwijking);
    amounts->addStretch(1);
    sel->addLayout(amounts, 2, 1, 1, 2);
    sel->addWidget(new QLabel(QStringLiteral("Gesorteerd op  :"), TImain_brs), 3, 0);
    sel->addWidget(p.CBbrs_sorted, 3, 1, 1, 2);
    auto *journals = new QGroupBox(QStringLiteral("Dagboeken"), TImain_brs);
    auto *jl = new QHBoxLayout(journals);
    p.CHBbrs_aan = brsNamed(new QCheckBox(QStringLiteral("AAN"), journals), "CHBbrs_aan");
    p.CHBbrs_ver = brsNamed(new QCheckBox(QStringLiteral("VER"), journals), "CHBbrs_ver");
    p.CHBbrs_fin = brsNamed(new QCheckBox(QStringLiteral("FIN"), journals), "CHBbrs_fin");
    p.CHBbrs_div = brsNamed(new QCheckBox(QStringLiteral("DIV"), journals), "CHBbrs_div");
    p.CHBbrs_open = brsNamed(new QCheckBox(QStringLiteral("OPEN"), journals), "CHBbrs_open");
    for (QCheckBox *c : {p.CHBbrs_aan, p.CHBbrs_ver, p.CHBbrs_fin, p.CHBbrs_div, p.CHBbrs_open}) {
        // All boxes start checked, so a first search covers the four journal kinds. ResetBrsPaneel
        // leaves the journal boxes as they are, so a choice made here lasts through later visits
        // of the panel; the open-items box is cleared again when an account is chosen.
        c->setChecked(true);
        jl->addWidget(c);
    }
    sel->addWidget(journals, 0, 4, 2, 1);
    p.GBbrs_datum = brsNamed(new QGroupBox(TImain_brs), "GBbrs_datum");
    // The check box above the dates: the panel fits a 1024 pixel screen.
    auto *dl = new QGridLayout(p.GBbrs_datum);
    p.CHBbrs_bdatum = brsNamed(new QCheckBox(QStringLiteral("Selectie op Boekingsdatum"), p.GBbrs_datum), "CHBbrs_bdatum");
    p.EDbrs_van = brsNamed(new TQVCalendar(p.GBbrs_datum), "EDbrs_van");
    p.EDbrs_tot = brsNamed(new TQVCalendar(p.GBbrs_datum), "EDbrs_tot");
    p.EDbrs_van->setFixedWidth(110);
    p.EDbrs_tot->setFixedWidth(110);
    dl->addWidget(p.CHBbrs_bdatum, 0, 0, 1, 4);
    dl->addWidget(new QLabel(QStringLiteral("Van : "), p.GBbrs_datum), 1, 0);
    dl->addWidget(p.EDbrs_van, 1, 1);
    dl->addWidget(new QLabel(QStringLiteral("Tot : "), p.GBbrs_datum), 1, 2);
    dl->addWidget(p.EDbrs_tot, 1, 3);
    sel->addWidget(p.GBbrs_datum, 2, 4, 2, 1);
    p.GBbrs_aantal = brsNamed(new QGroupBox(QStringLiteral("# op te halen"), TImain_brs), "GBbrs_aantal");
    auto *al = new QHBoxLayout(p.GBbrs_aantal);
    // The text is read when the search button is pressed and not while typing. The step buttons go
    // on with the page size of the last search, so a number changed halfway does not shift the
    // pages.
    p.EDbrs_aantaloptehalen = brsNamed(new QLineEdit(QStringLiteral("100"), p.GBbrs_aantal), "EDbrs_aantaloptehalen");
    p.EDbrs_aantaloptehalen->setFixedWidth(60);
    p.BTNbrs_prior = brsButton(p.GBbrs_aantal, "BTNbrs_prior", QStringLiteral("<"));
    p.BTNbrs_next = brsButton(p.GBbrs_aantal, "BTNbrs_next", QStringLiteral(">"));
    for (QPushButton *b : {p.BTNbrs_prior, p.BTNbrs_next})
        b->setFixedWidth(40);
    al->addWidget(p.EDbrs_aantaloptehalen);
    al->addWidget(p.BTNbrs_prior);
    al->addWidget(p.BTNbrs_next);
    sel->addWidget(p.GBbrs_aantal, 0, 5, 2, 1);
    p.BTNbrs_zoek = brsButton(TImain_brs, "BTNbrs_zoek", QStringLiteral("Zoek (F5)"));
    sel->addWidget(p.BTNbrs_zoek, 2, 5, 2, 1);
    sel->setColumnStretch(3, 1);
    v->addLayout(sel);

    // Body: the reason no account is chosen, or the current item with the grid.
    p.TCbrs_body = brsNamed(new QStackedWidget(TImain_brs), "TCbrs_body");
    p.PANELbrs_notvalid = brsNamed(new QWidget(p.TCbrs_body), "PANELbrs_notvalid");
    auto *nv = new QVBoxLayout(p.PANELbrs_notvalid);
    p.LBLbrs_htnotvisible = brsNamed(new QLabel(p.PANELbrs_notvalid), "LBLbrs_htnotvisible");
    p.LBLbrs_htnotvisible->setStyleSheet(QStringLiteral("font-weight: bold;"));
    p.LBLbrs_htnotvisibleReason = brsNamed(new QLabel(p.PANELbrs_notvalid), "LBLbrs_htnotvisibleReason");
    nv->addStretch(1);
    nv->addWidget(p.LBLbrs_htnotvisible, 0, Qt::AlignCenter);
    nv->addWidget(p.LBLbrs_htnotvisibleReason, 0, Qt::AlignCenter);
    nv->addStretch(1);
    p.TCbrs_body->addWidget(p.PANELbrs_notvalid);
    p.PANELbrs_detail = brsNamed(new QWidget(p.TCbrs_body), "PANELbrs_detail");
    auto *dv = new QVBoxLayout(p.PANELbrs_detail);
    auto *detail = new QGridLayout;
    p.LBLbrs_ref = brsNamed(new QLabel(p.PANELbrs_detail), "LBLbrs_ref");
    p.LBLbrs_gm = brsNamed(new QLabel(p.PANELbrs_detail), "LBLbrs_gm");
    p.LBLbrs_orig = brsNamed(new QLabel(p.PANELbrs_detail), "LBLbrs_orig");
    p.LBLbrs_naam = brsNamed(new QLabel(p.PANELbrs_detail), "LBLbrs_naam");
    p.MEMObrs_comm = brsNamed(new QPlainTextEdit(p.PANELbrs_detail), "MEMObrs_comm");
    p.MEMObrs_comm->setReadOnly(true);
    p.MEMObrs_comm->setFixedHeight(48);
    detail->addWidget(new QLabel(QStringLiteral("Referentie : "), p.PANELbrs_detail), 0, 0);
    detail->addWidget(p.LBLbrs_ref, 0, 1);
    detail->addWidget(p.LBLbrs_naam, 0, 2);
    detail->addWidget(new QLabel(QStringLiteral("Gestructureerde Mededeling : "), p.PANELbrs_detail), 1, 0);
    detail->addWidget(p.LBLbrs_gm, 1, 1);
    detail->addWidget(p.LBLbrs_orig, 1, 2);
    detail->addWidget(new QLabel(QStringLiteral("Commentaar : "), p.PANELbrs_detail), 2, 0, Qt::AlignTop);
    detail->addWidget(p.MEMObrs_comm, 2, 1, 1, 2);
    auto *actions = new QVBoxLayout;
    p.BTNbrs_volledig = brsButton(p.PANELbrs_detail, "BTNbrs_volledig", QStringLiteral("1. Volledig   afpunten"));
    p.BTNbrs_gedeeltelijk = brsButton(p.PANELbrs_detail, "BTNbrs_gedeeltelijk", QStringLiteral("2. Deel afpunten"));
    p.BTNbrs_gewoon = brsButton(p.PANELbrs_detail, "BTNbrs_gewoon", QStringLiteral("3. Gewone boeking"));
    p.BTNbrs_saldo = brsButton(p.PANELbrs_detail, "BTNbrs_saldo", QStringLiteral("F9. Saldo afboeken"));
    for (QPushButton *b : {p.BTNbrs_volledig, p.BTNbrs_gedeeltelijk, p.BTNbrs_gewoon, p.BTNbrs_saldo})
        actions->addWidget(b);
    detail->addLayout(actions, 0, 3, 3, 1);
    detail->setColumnStretch(2, 1);
    dv->addLayout(detail);
    // The grid's two amount columns are in base currency and take the base format, with a plain
    // two-decimal format as fallback when none is set. The totals at the bottom use CurrDocFormat,
    // since they are in the document's currency.
    const QString amountsFormat = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    p.GRIDhtbrs = brsNamed(new ItemGrid(p.PANELbrs_detail), "GRIDhtbrs");
    // The 8 is the zero-based index of the CFafpcode column in the list below, the column coloured
    // by settlement code. Inserting or moving a column means changing this number, the stretched
    // column 5 and kBrsFixedColumns with it.
    auto *view = new ItemView(BRS_AfpCodeList, 8, p.GRIDhtbrs);
    view->setSourceModel(new ksb::memtable::TableModel(
        &CDShtbrs,
        {{QStringLiteral("afpstatus"), QStringLiteral(" "), Qt::AlignCenter, QString()},
         {QStringLiteral("lockstatus"), QStringLiteral(" "), Qt::AlignCenter, QString()},
         {QStringLiteral("bdatum"), QStringLiteral("B.datum"), left, QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("fc"), QStringLiteral("F/C"), Qt::AlignCenter, QString()},
         {QStringLiteral("dagb"), QStringLiteral("Dagboek"), left, QString()},
         {QStringLiteral("CFdoc"), QStringLiteral("Doc.nr"), left, QString()},
         {QStringLiteral("dbbasis"), QStringLiteral("Debet"), right, amountsFormat},
         {QStringLiteral("crbasis"), QStringLiteral("Credit"), right, amountsFormat},
         {QStringLiteral("CFafpcode"), QStringLiteral("Afp"), left, QString()}},
        view));
    // The model has to be set before the selection model is connected further down: setModel gives
    // the view a new selection model, and a connection made to the earlier one would no longer
    // report row changes.
    p.GRIDhtbrs->setModel(view);
    StyleGrid(p.GRIDhtbrs);
    m_brsGrid = p.GRIDhtbrs;
    // Column 5 is the document number. It takes up the width that the other columns leave.
    p.GRIDhtbrs->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    dv->addWidget(p.GRIDhtbrs, 1);
    p.TCbrs_body->addWidget(p.PANELbrs_detail);
    v->addWidget(p.TCbrs_body, 1);

    // Bottom: what is booked and what remains.
    auto *bottom = new QHBoxLayout;
    p.EDbrs_totaalgeboekt = brsNamed(new QLineEdit(TImain_brs), "EDbrs_totaalgeboekt");
    p.EDbrs_afteboekensaldo = brsNamed(new QLineEdit(TImain_brs), "EDbrs_afteboekensaldo");
    p.LBLbrs_mu1 = brsNamed(new QLabel(TImain_brs), "LBLbrs_mu1");
    p.LBLbrs_mu2 = brsNamed(new QLabel(TImain_brs), "LBLbrs_mu2");
    for (QLineEdit *e : {p.EDbrs_totaalgeboekt, p.EDbrs_afteboekensaldo}) {
        e->setReadOnly(true);
        // These fields only display what the methods compute, so they are kept out of the tab
        // order as well as read-only. Typing in them could not change the set that is sent.
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(120);
    }
    bottom->addWidget(new QLabel(QStringLiteral("Totaal Geboekt : "), TImain_brs));
    bottom->addWidget(p.EDbrs_totaalgeboekt);
    bottom->addWidget(p.LBLbrs_mu1);
    bottom->addWidget(new QLabel(QStringLiteral("Af te boeken Saldo : "), TImain_brs));
    bottom->addWidget(p.EDbrs_afteboekensaldo);
    bottom->addWidget(p.LBLbrs_mu2);
    bottom->addStretch(1);
    p.BTNbrs_annuleren = brsButton(TImain_brs, "BTNbrs_annuleren", QStringLiteral("Annuleren"));
    p.BTNbrs_boeken = brsButton(TImain_brs, "BTNbrs_boeken", QStringLiteral("Boeken (F12)"));
    bottom->addWidget(p.BTNbrs_annuleren);
    bottom->addWidget(p.BTNbrs_boeken);
    v->addLayout(bottom);

    // The items' calculated columns.
    CDShtbrs.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        // The calculated fields are added when a search result is loaded, so the callback looks
        // them up before writing. The number shown joins document and revision without blanks: doc
        // "1234 " with revisie "a" gives "1234a".
        if (auto *doc = t.FindField(QStringLiteral("CFdoc")))
            doc->SetAsString(t.FieldByName(QStringLiteral("doc")).AsString().trimmed()
                             + t.FieldByName(QStringLiteral("revisie")).AsString().trimmed());
        if (auto *code = t.FindField(QStringLiteral("CFafpcode")))
            code->SetAsString(t.FieldByName(QStringLiteral("brsafpcode")).AsString().trimmed());
    });

    // Connects a button so that an exception from its action, such as a failed server call, is
    // reported with this window as parent instead of escaping from a Qt slot, which Qt does not
    // support. Buttons added to this panel should be connected through it.
    const auto on = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this,
                [this, action = std::move(action)] { ksb::session::runReportingFailure(action, this); });
    };
    on(p.BTNbrs_zoek, [this] {
        bool ok = false;
        // Text that is no number, zero or a negative number falls back to 100, so the page size is
        // at least 1. With 50 typed, the first page asks for records 1 to 50; with "abc" or 0 it
        // asks for 1 to 100.
        const int n = m_brs->EDbrs_aantaloptehalen->text().toInt(&ok);
        BRS_AantalOpTehalen = ok && n > 0 ? n : 100;
        BRS_CurrFrom = 1;
        BRS_CurrTo = BRS_AantalOpTehalen;
        BRS_CurrPage = 1;
        // A new search starts a new set of lines.
        CDStmp.EmptyDataSet();
        ZoekBrsOpenPosten();
    });
    // Moves the window of records one page up and keeps the pending lines, unlike a new search.
    // With a page size of 100, records 1 to 100 become 101 to 200 and the page number goes from 1
    // to 2.
    on(p.BTNbrs_next, [this] {
        // A list shorter than the page size means the server had no more records, so there is no
        // next page to ask for. With 100 asked and 37 received, the button does nothing.
        if (CDShtbrs.Active() && CDShtbrs.RecordCount() >= BRS_AantalOpTehalen) {
            BRS_CurrFrom += BRS_AantalOpTehalen;
            BRS_CurrTo += BRS_AantalOpTehalen;
            ++BRS_CurrPage;
            ZoekBrsOpenPosten();
        }
    });
    on(p.BTNbrs_prior, [this] {
        // The page number guards the lower end: on page 1 the range would drop below record 1.
        // From page 2 with size 100, 101 to 200 goes back to 1 to 100.
        if (BRS_CurrPage > 1) {
            BRS_CurrFrom -= BRS_AantalOpTehalen;
            BRS_CurrTo -= BRS_AantalOpTehalen;
            --BRS_CurrPage;
            ZoekBrsOpenPosten();
        }
    });
    on(p.BTNbrs_volledig, [this] { BrsVolledig(); });
    on(p.BTNbrs_gedeeltelijk, [this] { BrsGedeeltelijk(); });
    on(p.BTNbrs_gewoon, [this] { BrsGewoneBoeking(); });
    on(p.BTNbrs_saldo, [this] { BrsSaldoAfboeken(); });
    on(p.BTNbrs_annuleren, [this] { SluitBrsPaneel(); });
    on(p.BTNbrs_boeken, [this] { BoekBrsLijnen(); });
    // Keeps the record cursor of CDShtbrs on the grid's current row, because the booking and
    // removal methods work on the cursor and not on the grid. Without it, they would act on
    // another item than the one highlighted.
    connect(p.GRIDhtbrs->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        // Grid rows count from 0 and record numbers from 1, so grid row 4 is record 5. The
        // comparison skips the move when the cursor is already there.
        if (i.isValid() && CDShtbrs.Active() && i.row() + 1 != CDShtbrs.RecNo())
            CDShtbrs.SetRecNo(i.row() + 1);
        ToonBrsDetail();
    });
    ksb::ui::keepEnter(p.EDbrs_brs);
    // Routes the key presses of the account field through eventFilter below, where Enter starts
    // the account choice.
    p.EDbrs_brs->installEventFilter(this);
}

// Opens the panel in its starting state; F3 inside the panel calls it again, which drops the
// pending lines and the chosen account. The order counts: the set is emptied before
// ResetBrsPaneel, whose last step, ToonBrsDetail, enables the booking button by the number of
// pending lines.
void TKSB0200Form::ToonBrsPaneel()
{
    setWindowTitle(CurrTitel + QStringLiteral(" - Boeking Rekening"));
    // Each visit of the panel starts with an empty set: nothing is sent twice.
    CDStmp.EmptyDataSet();
    BRS_TotaalGeboekt = 0;
    // With the booked total at 0 this gives the document's whole difference: debit 1500 and credit
    // 1200 leave 300 to book.
    BerekenBrsAfteboeken();
    ResetBrsPaneel();
    TCmain->setCurrentWidget(TImain_brs);
    m_brs->EDbrs_brs->setFocus();
}

// Brings the fields back to their defaults and closes the list. It does not touch the pending set
// or the journal boxes; the caller empties the set. BRS_SelectedBRS keeps its old value, so
// BRS_BRSokay is what tells whether an account is chosen.
void TKSB0200Form::ResetBrsPaneel()
{
    BrsPage &p = *m_brs;
    CDShtbrs.Close();
    // Cleared before ToonBrsDetail at the end, which then shows the page without an account and
    // disables the search and booking actions.
    BRS_BRSokay = false;
    p.EDbrs_bedrag->SetFloatValue(0);
    p.EDbrs_afwijking->SetFloatValue(0);
    p.EDbrs_brs->clear();
    p.LBLbrs_brsoms->clear();
    p.EDbrs_zoek->clear();
    p.CBbrs_sorted->setCurrentIndex(0);
    p.EDbrs_van->SetDate(BJVanDatum);
    p.EDbrs_tot->SetDate(BJTotDatum);
    p.CHBbrs_bdatum->setChecked(true);
    for (QLabel *l : {p.LBLbrs_ref, p.LBLbrs_gm, p.LBLbrs_orig, p.LBLbrs_naam})
        l->clear();
    p.MEMObrs_comm->clear();
    p.EDbrs_totaalgeboekt->setText(QStringLiteral("0.00"));
    p.LBLbrs_mu1->setText(CurrDOCh.Munt);
    p.LBLbrs_mu2->setText(CurrDOCh.Munt);
    p.LBLbrs_htnotvisible->setText(QStringLiteral("Geen geldige grootboekrekening geslecteerd"));
    p.LBLbrs_htnotvisibleReason->clear();
    ToonBrsDetail();
}

// Looks up the typed text, then sets the search options that the account allows and searches at
// once. An account whose afpunt field is "J" can have items settled; for others the date box and
// the open-items box are disabled and ToonBrsDetail keeps the two settling buttons off.
void TKSB0200Form::KiesBrsRekening()
{
    BrsPage &p = *m_brs;
    // Withdrawn before the lookup, so a cancelled or unavailable lookup leaves the panel without a
    // valid account rather than with the earlier one still bookable.
    BRS_BRSokay = false;
    const auto &lookup = ksb::session::accountLookup();
    const auto picked = lookup.installed() ? lookup.ZoekRekening(this, p.EDbrs_brs->text().trimmed(), 0) : std::nullopt;
    activateWindow();
    if (!picked) {
        ToonBrsDetail();
        return;
    }
    BRS_BRSokay = true;
    BRS_SelectedBRS = picked->brs.trimmed();
    // The options are first set back to one known state, since the account chosen before may have
    // disabled some of them. The branches below then change what differs for this account.
    p.GBbrs_datum->setEnabled(true);
    p.CHBbrs_bdatum->setChecked(true);
    p.CHBbrs_bdatum->setEnabled(true);
    p.CHBbrs_open->setChecked(false);
    p.CHBbrs_open->setEnabled(false);
    p.EDbrs_van->SetDate(BJVanDatum);
    p.EDbrs_tot->SetDate(BJTotDatum);
    BRS_BRSAfpunten = picked->afpunt.trimmed() == QLatin1String("J");
    if (!BRS_BRSAfpunten) {
        // Disabling the group also blocks the dates and the check box inside it. The box stays
        // checked, so the search is still limited to the fiscal year's dates set above.
        p.GBbrs_datum->setEnabled(false);
    } else {
        p.CHBbrs_open->setEnabled(true);
        // Result accounts search within the fiscal year only.
        if (BRS_SelectedBRS.startsWith(u'6') || BRS_SelectedBRS.startsWith(u'7')) {
            p.CHBbrs_bdatum->setEnabled(false);
            p.GBbrs_datum->setEnabled(false);
        }
    }
    p.EDbrs_brs->setText(BRS_SelectedBRS);
    p.LBLbrs_brsoms->setText(picked->oms.trimmed());
    // Has to come before the click: it enables the search button now that an account is valid, and
    // click() on a disabled button does nothing. The click runs the full handler, so paging
    // restarts at 1 and lines pending for an earlier account are dropped.
    ToonBrsDetail();
    p.BTNbrs_zoek->click();
}

// Reads one page of the account's items with the current options and the range in BRS_CurrFrom and
// BRS_CurrTo, which the callers set beforehand. The earlier list is closed before the request, so
// a failed read leaves the grid empty instead of showing rows of another search.
void TKSB0200Form::ZoekBrsOpenPosten()
{
    BrsPage &p = *m_brs;
    auto sel = ksb::datasnap::makeRecord<THT2Sel>();
    sel->Soort = 1;
    sel->Brs = BRS_SelectedBRS;
    // One letter for each checked journal box, in the fixed order A, V, F, D. With AAN and FIN
    // checked the server gets "AF".
    QString kinds;
    for (const auto &[box, letter] : {std::pair{p.CHBbrs_aan, u'A'}, std::pair{p.CHBbrs_ver, u'V'},
                                      std::pair{p.CHBbrs_fin, u'F'}, std::pair{p.CHBbrs_div, u'D'}})
        if (box->isChecked())
            kinds += QChar(letter);
    sel->SoortDoc = kinds;
    if (!p.EDbrs_zoek->text().trimmed().isEmpty())
        p.EDbrs_zoek->setText(MakeSearchPattern(p.EDbrs_zoek->text().trimmed(), false));
    sel->Zoek = p.EDbrs_zoek->text().trimmed();
    sel->Bedrag = p.EDbrs_bedrag->FloatValue();
    sel->Afwijking = p.EDbrs_afwijking->FloatValue();
    const bool byDate = p.CHBbrs_bdatum->isChecked();
    // Both limits are sent as -1 when the date box is off, in place of the dates still shown in
    // the fields.
    sel->VanDatum = byDate ? p.EDbrs_van->Date() : -1;
    sel->TotDatum = byDate ? p.EDbrs_tot->Date() : -1;
    sel->VO = p.CHBbrs_open->isChecked();
    sel->AfpStatus = 0;
    sel->Sorted = p.CBbrs_sorted->currentIndex();
    sel->FromRecords = BRS_CurrFrom;
    sel->ToRecords = BRS_CurrTo;
    p.GBbrs_aantal->setTitle(QStringLiteral("# Op te halen (%1/%2)").arg(BRS_CurrFrom).arg(BRS_CurrTo));
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    CDShtbrs.Close();
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_HT2_Get(sel.get(), result);
    const auto *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
    if (result && result->IsSuccess && rows) {
        // The structure comes from the server's rows, and the calculated columns are added before
        // Open because they are part of it. The FindField tests avoid a double field when the
        // copied structure already has one of that name.
        CDShtbrs.CopyStructure(*rows);
        if (!CDShtbrs.FindField(QStringLiteral("CFdoc")))
            CDShtbrs.AddCalcField(QStringLiteral("CFdoc"), FieldType::String, 10);
        if (!CDShtbrs.FindField(QStringLiteral("CFafpcode")))
            CDShtbrs.AddCalcField(QStringLiteral("CFafpcode"), FieldType::String, 35);
        CDShtbrs.Open();
        CDShtbrs.AppendData(*rows);
        // The pending lines outlive a step to another page, so the fresh rows have to be compared
        // with them again. Without this an item already in the pending set would look untouched
        // when the user pages back to it.
        MarkeerBrsAfgepunt();
        KleurBrsAfpuntcodes();
        BerekenBrsTotaalGeboekt();
        // Puts the cursor on the first record after the steps above and before the grid gets its
        // current row, so grid and cursor start at the same item.
        CDShtbrs.First();
        p.GRIDhtbrs->fitColumns(kBrsFixedColumns);
        if (CDShtbrs.RecordCount() > 0) {
            p.GRIDhtbrs->setCurrentIndex(p.GRIDhtbrs->model()->index(0, 2));
            p.GRIDhtbrs->setFocus();
        } else {
            // With an empty list there is no row to settle, but a plain line can still be booked.
            // BrsKey accepts the key 3 on this button for that reason.
            p.BTNbrs_gewoon->setFocus();
        }
    }
    ToonBrsDetail();
}

void TKSB0200Form::MarkeerBrsAfgepunt()
{
    ksb::documents::markSettled(CDShtbrs, CDStmp, QStringLiteral("brsafpcode"));
}

void TKSB0200Form::KleurBrsAfpuntcodes()
{
    ksb::documents::colourCodes(CDShtbrs, QStringLiteral("brsafpcode"), BRS_AfpCodeList);
}

// Derives the total from the pending set each time instead of adding up as lines come and go, so
// additions, removals and page changes cannot make it drift. The remaining balance depends on this
// total and is recomputed right after.
void TKSB0200Form::BerekenBrsTotaalGeboekt()
{
    BRS_TotaalGeboekt = RoundDec(ksb::documents::pendingTotal(CDStmp), CurrDocDec);
    m_brs->EDbrs_totaalgeboekt->setText(ksb::rtl::FormatFloat(CurrDocFormat, BRS_TotaalGeboekt));
    BerekenBrsAfteboeken();
}

// The remaining balance is the document's debit minus its credit minus what is pending, rounded to
// the document's decimals: 1000 debit, 250 credit and 500 pending leave 250. BrsSaldoAfboeken
// books this figure, so it has to be current whenever the pending set or the document totals
// change.
void TKSB0200Form::BerekenBrsAfteboeken()
{
    BRS_AfteboekenSaldo = RoundDec(TotDB - TotCR - BRS_TotaalGeboekt, CurrDocDec);
    if (m_brs)
        m_brs->EDbrs_afteboekensaldo->setText(ksb::rtl::FormatFloat(CurrDocFormat, BRS_AfteboekenSaldo));
}

// Brings labels and buttons in line with the current record, the chosen account and the pending
// set. It starts by clearing and disabling, and then enables what the state allows, so a path that
// stops early leaves the actions off. The keys test these same buttons, so the conditions here
// also govern the keyboard.
void TKSB0200Form::ToonBrsDetail()
{
    BrsPage &p = *m_brs;
    for (QPushButton *b : {p.BTNbrs_volledig, p.BTNbrs_gedeeltelijk, p.BTNbrs_gewoon, p.BTNbrs_saldo})
        b->setEnabled(false);
    for (QLabel *l : {p.LBLbrs_ref, p.LBLbrs_gm, p.LBLbrs_orig, p.LBLbrs_naam})
        l->clear();
    p.MEMObrs_comm->clear();
    if (!BRS_BRSokay) {
        p.TCbrs_body->setCurrentWidget(p.PANELbrs_notvalid);
        p.LBLbrs_htnotvisible->setText(QStringLiteral("Geen geldige Grootboekrekening geselecteerd"));
        p.BTNbrs_zoek->setEnabled(false);
    } else {
        p.TCbrs_body->setCurrentWidget(p.PANELbrs_detail);
        p.BTNbrs_zoek->setEnabled(true);
        // Plain lines and the balance need a valid account but no current item, so they are
        // enabled before the list is looked at.
        p.BTNbrs_gewoon->setEnabled(true);
        p.BTNbrs_saldo->setEnabled(true);
        if (CDShtbrs.Active() && CDShtbrs.RecNo() > 0) {
            const auto text = [this](const char *f) { return CDShtbrs.FieldByName(QLatin1String(f)).AsString(); };
            p.LBLbrs_naam->setText(labelText(text("naam1")) + QStringLiteral("  ") + labelText(text("gem")));
            p.LBLbrs_ref->setText(labelText(text("ref")));
            p.LBLbrs_gm->setText(labelText(text("gm")));
            // The original amount is shown for items in another currency than the default one.
            // Debit and credit are added, so an item with 0 debit and 120 credit in USD shows 120
            // followed by USD.
            const QString munt = text("munt").trimmed();
            if (!munt.isEmpty() && munt != DefaultMunt)
                p.LBLbrs_orig->setText(QStringLiteral("Origineel Bedrag : ")
                                       + ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"),
                                                               CDShtbrs.FieldByName(QStringLiteral("dbdoc")).AsFloat()
                                                                   + CDShtbrs.FieldByName(QStringLiteral("crdoc")).AsFloat())
                                       + u' ' + munt);
            p.MEMObrs_comm->setPlainText(text("d2_comm"));
            // An item can be settled when neither status field is set and its journal is not
            // "*TEMP*". Both settling buttons also need an account that allows settling.
            const bool free = CDShtbrs.FieldByName(QStringLiteral("lockstatus")).AsInteger() == 0
                              && CDShtbrs.FieldByName(QStringLiteral("afpstatus")).AsInteger() == 0
                              && text("dagb").trimmed() != QLatin1String("*TEMP*");
            p.BTNbrs_volledig->setEnabled(BRS_BRSAfpunten && free);
            p.BTNbrs_gedeeltelijk->setEnabled(BRS_BRSAfpunten && free);
        }
    }
    // Depends on the pending set alone and not on the current item, so lines collected on other
    // pages can be sent from any row.
    p.BTNbrs_boeken->setEnabled(CDStmp.RecordCount() > 0);
}

// The way in for each line this panel books. It writes the pending record, adds a row to the list
// when pDisplayRow is set, and then refreshes total, marks and buttons. Settling an item passes
// false because its row is already in the list. Callers use the result to decide whether to step
// on or to send.
bool TKSB0200Form::VoegPendingLijnToe(const QString &pNr, int pSoort, double pDb, double pCr, double pDbBasis,
                                      double pCrBasis, const QString &pComm, bool pDisplayRow)
{
    try {
        // The two empty texts are the relation fields, which an account line leaves blank.
        ksb::documents::appendPending(CDStmp, {pNr, pSoort, QString(), QString(), BRS_SelectedBRS, pDb, pCr, pDbBasis,
                                               pCrBasis, pComm});
        if (pDisplayRow && CDShtbrs.Active()) {
            // The new line shows in the list with its converted amounts.
            const double koers = CurrDOCh.Koers > 0 ? CurrDOCh.Koers : 1;
            CDShtbrs.Append();
            CDShtbrs.FieldByName(QStringLiteral("brs")).SetAsString(BRS_SelectedBRS);
            CDShtbrs.FieldByName(QStringLiteral("dagb")).SetAsString(CurrDOCh.Dagb);
            CDShtbrs.FieldByName(QStringLiteral("doc")).SetAsString(CurrDOCh.Dagb);
            CDShtbrs.FieldByName(QStringLiteral("bdatum")).SetAsFloat(CurrDOCh.BDatum);
            CDShtbrs.FieldByName(QStringLiteral("dbdoc")).SetAsFloat(pDb);
            CDShtbrs.FieldByName(QStringLiteral("crdoc")).SetAsFloat(pCr);
            CDShtbrs.FieldByName(QStringLiteral("dbbasis")).SetAsFloat(RoundDec(pDb * koers, DefaultDec));
            CDShtbrs.FieldByName(QStringLiteral("crbasis")).SetAsFloat(RoundDec(pCr * koers, DefaultDec));
            // The pending key goes into the code column, which is how VerwijderBrsLijn finds the
            // pending line that belongs to this row.
            CDShtbrs.FieldByName(QStringLiteral("brsafpcode")).SetAsString(pNr);
            CDShtbrs.FieldByName(QStringLiteral("afpstatus")).SetAsInteger(0);
            CDShtbrs.FieldByName(QStringLiteral("lockstatus")).SetAsInteger(0);
            CDShtbrs.Post();
            m_brs->GRIDhtbrs->fitColumns(kBrsFixedColumns);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Kan deze Verrichting niet boeken \r\r") + QString::fromUtf8(e.what()), this);
        return false;
    }
    // Runs after the pending record is in place, since total, marks and the booking button are all
    // derived from the set.
    BerekenBrsTotaalGeboekt();
    MarkeerBrsAfgepunt();
    ToonBrsDetail();
    return true;
}

namespace {

// The current item's code with its balance in the list and on the server, both in base
// currency; no code without a current item or a proxy.
struct ItemBalance {
    QString code;
    double row = 0, server = 0;
};

std::optional<ItemBalance> currentItemBalance(ksb::memtable::TFDMemTable &items, TDMForm *dm, const QString &brs)
{
    if (!items.Active() || items.RecNo() < 1)
        return std::nullopt;
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return std::nullopt;
    ItemBalance b;
    b.code = items.FieldByName(QStringLiteral("brsafpcode")).AsString().trimmed();
    // Debit minus credit, so a credit item is negative: debit 0 and credit 121 give -121. This and
    // the server's figure are rounded to the same decimals, which lets BrsVolledig compare them
    // with a plain inequality.
    b.row = RoundDec(items.FieldByName(QStringLiteral("dbbasis")).AsFloat() - items.FieldByName(QStringLiteral("crbasis")).AsFloat(),
                     DefaultDec);
    b.server = RoundDec(proxy->B_DOC_FD2_BerekenSaldoAfpBRS(brs, b.code), DefaultDec);
    return b;
}

} // namespace

// Settles the current item for its whole balance without asking for an amount. It does so when
// list and server agree: 121 in both books 121, but 121 in the list and 71 on the server opens the
// dialog of BrsGedeeltelijk with 71 as the maximum, before conversion to the document's currency.
void TKSB0200Form::BrsVolledig()
{
    // The position is remembered before the line is added, because adding it refreshes the marks
    // over the list. stepOn needs the row the user was on.
    const int at = CDShtbrs.RecNo();
    const auto b = currentItemBalance(CDShtbrs, m_dm, BRS_SelectedBRS);
    if (!b)
        return;
    // The server knows a balance the list does not show: settle only what is confirmed.
    if (b->server != b->row) {
        BrsGedeeltelijk();
        return;
    }
    if (b->row == 0) {
        MsgSuccess(0, {}, QStringLiteral("Af te punten bedrag is nul voor deze Rekening/Afpuntcode"), this);
        return;
    }
    const auto line = ksb::documents::fullSettlement(b->row, CurrDOCh.Koers, CurrDocDec, DefaultDec);
    if (VoegPendingLijnToe(b->code, 1, line.dbdoc, line.crdoc, line.dbbasis, line.crbasis, CurrDOCh.Comm, false))
        ksb::documents::stepOn(m_brs->GRIDhtbrs, CDShtbrs, at, 2);
}

// Asks for an amount and settles the item for it. The balance is read again from the server even
// when BrsVolledig has just done so. A cancelled dialog or an amount of zero leaves the pending
// set as it was.
void TKSB0200Form::BrsGedeeltelijk()
{
    const int at = CDShtbrs.RecNo();
    const auto b = currentItemBalance(CDShtbrs, m_dm, BRS_SelectedBRS);
    if (!b || (b->server == 0 && b->row == 0))
        return;
    const double koers = CurrDOCh.Koers > 0 ? CurrDOCh.Koers : 1;
    // The server's balance is in base currency and the dialog works in the document's, so it is
    // divided by the rate: 125 at rate 1.25 offers 100. The server's figure is used here, not the
    // one in the list.
    const double maximum = RoundDec(b->server / koers, CurrDocDec);
    TKSB0220Form dialog(this);
    dialog.StelIn(CurrDOCh.Munt, CurrDOCh.Comm, CurrDocDec, 0, maximum, maximum);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    // Rounded like the maximum, so the equality test below is exact. With a maximum of 100,
    // entering 100 makes a line of kind 1, a full settlement, and entering 40 makes one of kind 2.
    const double amount = RoundDec(dialog.EDbedrag->FloatValue(), CurrDocDec);
    if (amount == 0)
        return;
    const auto line = ksb::documents::amountLine(amount, koers, CurrDocDec, DefaultDec);
    if (VoegPendingLijnToe(b->code, amount == maximum ? 1 : 2, line.dbdoc, line.crdoc, line.dbbasis, line.crbasis,
                           dialog.MEMOcomm->toPlainText(), false))
        ksb::documents::stepOn(m_brs->GRIDhtbrs, CDShtbrs, at, 2);
}

// Books a line that settles no item, under a new key from nextPendingNumber, so several plain
// lines can be pending together. A statement asks for one signed amount, a journal entry for
// separate debit and credit amounts.
void TKSB0200Form::BrsGewoneBoeking()
{
    const QString nr = ksb::documents::nextPendingNumber(ksb::documents::pendingKeys(CDStmp));
    const double koers = CurrDOCh.Koers > 0 ? CurrDOCh.Koers : 1;
    if (IsFinancieel()) {
        TKSB0220Form dialog(this);
        dialog.StelIn(CurrDOCh.Munt, CurrDOCh.Comm, CurrDocDec, 1, 0, -1);
        if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
            return;
        // The sign picks the side: 40 becomes a credit of 40 and -40 a debit of 40. The base
        // amounts are passed as 0 here; the row in the list gets its own converted amounts in
        // VoegPendingLijnToe.
        const double amount = dialog.EDbedrag->FloatValue();
        if (amount == 0)
            return;
        // A positive amount is money received: the account is credited.
        VoegPendingLijnToe(nr, 3, amount > 0 ? 0 : -amount, amount > 0 ? amount : 0, 0, 0, dialog.MEMOcomm->toPlainText(),
                           true);
    } else {
        TKSB0222Form dialog(this);
        dialog.StelIn(CurrDOCh.Munt, CurrDOCh.Comm, CurrDocDec, 1, 0, -1);
        if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
            return;
        // Both sides are taken as entered and converted at the document's rate: a debit of 200 at
        // rate 1.25 carries 250 in base currency.
        const double db = dialog.EDdbdoc->FloatValue(), cr = dialog.EDcrdoc->FloatValue();
        VoegPendingLijnToe(nr, 3, db, cr, RoundDec(db * koers, DefaultDec), RoundDec(cr * koers, DefaultDec),
                           dialog.MEMOcomm->toPlainText(), true);
    }
    if (CDShtbrs.Active() && CDShtbrs.RecordCount() > 0)
        m_brs->GRIDhtbrs->setFocus();
    else
        m_brs->BTNbrs_gewoon->setFocus();
}

// Books what remains on the chosen account and sends the whole pending set at once, so one key
// press also books the lines collected before and leaves the panel. A balance of 300 becomes a
// credit of 300, one of -50 a debit of 50. If the line cannot be added, nothing is sent and the
// panel stays open.
void TKSB0200Form::BrsSaldoAfboeken()
{
    const double amount = RoundDec(BRS_AfteboekenSaldo, CurrDocDec);
    if (amount == 0)
        return;
    if (VoegPendingLijnToe(ksb::documents::nextPendingNumber(ksb::documents::pendingKeys(CDStmp)), 3, amount > 0 ? 0 : -amount, amount > 0 ? amount : 0, 0,
                           0, QString(), true))
        BoekBrsLijnen();
}

// Removes the pending line of the current row. A row whose code has no pending line is left alone,
// so items that were merely listed cannot be deleted.
void TKSB0200Form::VerwijderBrsLijn()
{
    if (!CDShtbrs.Active() || CDShtbrs.RecNo() < 1)
        return;
    const int at = CDShtbrs.RecNo();
    // Read before anything is deleted: the code decides afterwards whether the row goes too, and
    // by then the cursor may be on another record.
    const QString code = CDShtbrs.FieldByName(QStringLiteral("brsafpcode")).AsString().trimmed();
    if (!CDStmp.Locate(QStringLiteral("nr"), code))
        return;
    CDStmp.Delete();
    // Keys starting with "XXX" belong to rows that this panel added itself, so the row goes with
    // its line. Other rows are items from the server; they stay in the list and get their marks
    // refreshed below.
    if (code.startsWith(QLatin1String("XXX")))
        CDShtbrs.Delete();
    MarkeerBrsAfgepunt();
    BerekenBrsTotaalGeboekt();
    // Stays at the same position, or on the last record when the last one was removed: deleting
    // record 5 of 5 moves to 4.
    if (CDShtbrs.RecordCount() > 0)
        CDShtbrs.SetRecNo(std::min(at, CDShtbrs.RecordCount()));
    ToonBrsDetail();
}

// Sends the pending lines, closes the panel and reloads the document, so the window shows what the
// server holds after the call.
void TKSB0200Form::BoekBrsLijnen()
{
    if (CDStmp.RecordCount() == 0)
        return;
    try {
        ZendPendingLijnen(false);
    } catch (...) {
        SluitBrsPaneel();
        ToonDocument(true);
        throw;
    }
    SluitBrsPaneel();
    ToonDocument(true);
}

// Shared by both panels: pKL picks the customer/supplier method, otherwise the account method is
// called. The document is identified by fiscal year number, kind, journal and sequence number, so
// CurrDOCh still has to be the document for which the lines were collected.
void TKSB0200Form::ZendPendingLijnen(bool pKL)
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    // QBuffer works on this array without copying it, so the array has to live until the server
    // call has returned. The buffer also has to be open before it can be read.
    QByteArray bytes = CDStmp.SaveToBytes(ksb::memtable::TFDStorageFormat::sfJSON);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    const auto result =
        pKL ? proxy->B_DOC_FD_InsertKL(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, &stream)
            : proxy->B_DOC_FD_InsertBRS(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, &stream);
    // No result counts as a failure too. The set is emptied after a confirmed success and keeps
    // its lines otherwise, until the next opening of a panel or a new search empties it.
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Boekingslijn kon niet worden toegevoegd"), result.get(), this);
    else
        CDStmp.EmptyDataSet(); // sent once
}

// Goes back to the document page without reloading or sending, which suits cancelling;
// BoekBrsLijnen adds the reload itself. Lines still pending are left in the set and are dropped
// when ToonBrsPaneel opens the panel again.
void TKSB0200Form::SluitBrsPaneel()
{
    setWindowTitle(CurrTitel);
    TCmain->setCurrentWidget(TImain_boeking);
    GRIDd2->setFocus();
}

// Picks the action first and runs it at one place, so each key gets the same failure reporting.
// Most keys test the button of their action, which keeps keyboard and mouse under the conditions
// set by ToonBrsDetail. It returns false when no action was chosen, so the caller can tell that
// the key is still unhandled.
bool TKSB0200Form::BrsKey(QKeyEvent *event)
{
    BrsPage &p = *m_brs;
    std::function<void()> action;
    const QString ch = event->text();
    // The field that has (or, in a window not active, last had) the focus.
    const QWidget *at = focusWidget();
    const bool inGrid = at == p.GRIDhtbrs;
    switch (event->key()) {
    case Qt::Key_F5:
        if (p.BTNbrs_zoek->isEnabled())
            action = [&p] { p.BTNbrs_zoek->click(); };
        break;
    // Starts the panel afresh, including an empty pending set, instead of just moving to the
    // account field.
    case Qt::Key_F3: action = [this] { ToonBrsPaneel(); }; break;
    case Qt::Key_F12:
        if (p.BTNbrs_boeken->isEnabled())
            action = [this] { BoekBrsLijnen(); };
        break;
    case Qt::Key_F9:
        if (p.BTNbrs_saldo->isEnabled())
            action = [this] { BrsSaldoAfboeken(); };
        break;
    case Qt::Key_Escape: action = [this] { SluitBrsPaneel(); }; break;
    case Qt::Key_Delete:
        // Limited to the grid, so that Delete in a text field edits the text and does not remove a
        // booking line.
        if (inGrid)
            action = [this] { VerwijderBrsLijn(); };
        break;
    default:
        // The digits act as commands while the grid has the focus; in the search or amount fields
        // they have to remain ordinary input. Key 3 also works on the plain-line and balance
        // buttons, where the focus can be when the list is empty.
        if (inGrid && ch == QLatin1String("1") && p.BTNbrs_volledig->isEnabled())
            action = [this] { BrsVolledig(); };
        else if (inGrid && ch == QLatin1String("2") && p.BTNbrs_gedeeltelijk->isEnabled())
            action = [this] { BrsGedeeltelijk(); };
        else if ((inGrid || at == p.BTNbrs_gewoon || at == p.BTNbrs_saldo) && ch == QLatin1String("3")
                 && p.BTNbrs_gewoon->isEnabled())
            action = [this] { BrsGewoneBoeking(); };
    }
    if (!action)
        return false;
    ksb::session::runReportingFailure(action, this);
    return true;
}

// Handles Enter in the account field while this panel is the visible page. The test of m_brs comes
// first because the filter may be called before the panel is built. Other events go to the base
// class.
bool TKSB0200Form::eventFilter(QObject *watched, QEvent *event)
{
    if (m_brs && watched == m_brs->EDbrs_brs && TCmain->currentWidget() == TImain_brs) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Return is the main key and Key_Enter the one on the numeric keypad; Qt reports
            // them separately.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter chooses the typed account; in an empty field it moves on.
                if (m_brs->EDbrs_brs->text().trimmed().isEmpty())
                    focusNextChild();
                else
                    ksb::session::runReportingFailure([this] { KiesBrsRekening(); }, this);
                // Marks the key press as handled, so the line edit does not process the same Enter
                // after the account has been chosen or the focus has moved.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
