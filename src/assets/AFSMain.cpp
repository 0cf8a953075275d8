/*
 * Runs the window that manages a dossier's investments. The filter bar sets the Sel fields,
 * LeesInvesteringen sends them to the server and loads the answer into CDSh, and a change of row
 * leads through DSRh to DSRhDataChange, which fills the detail panel, fetches the depreciations
 * and purchase documents and decides which buttons work. The action buttons open a dialog or ask
 * for confirmation; where data may have changed, the list is read again afterwards. Opstarten has
 * to run first, because it fills the combos and the lists that run parallel to them.
 */
#include "AFSMain.h"
#include "NamedControls.h"
#include "FontSize.h"
#include "AFS1000.h"
#include "AFS1030.h"
#include "AFS2000.h"
#include "AFS2010.h"
#include "AFS2100.h"
#include "AFS2200.h"
#include "AFS2300.h"
#include "AFS2400.h"
#include "AFS2500.h"
#include "AFS2600.h"
#include "AFS3000.h"
#include "AFS9000.h"
#include "AssetsKit.h"

#include "AFS500Objects.h"
#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "EditParams.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ResourceStrings.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

using namespace ClientVar;
using ksb::assets::amountText;
using ksb::ui::plainButton;
using ksb::assets::shortDate;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// A field missing from the set reads as empty text, so the panel shows a blank for it.
QString text(const TFDMemTable &t, const char *field)
{
    const auto *f = t.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

// Null and missing fields count as 0. For a code field this picks the case 0: an investment with a
// null STATUS is treated like one with status 0, and a null date reads as no date.
double number(const TFDMemTable &t, const char *field)
{
    const auto *f = t.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// The cells of a numeric field of the rows being calculated, 0 where null, absent or of
// another type.
std::function<double(size_t)> numbersOf(const ksb::memtable::TCalcRows &rows, const ksb::memtable::TField *f)
{
    // The type is examined once per column, and the returned function only indexes by row. This
    // keeps the name and type lookups out of the loop that runs over thousands of rows.
    if (f && f->DataType() == FieldType::Integer) {
        const auto v = rows.integers(*f);
        return [v](size_t r) { return double(v[r]); };
    }
    if (f && (f->DataType() == FieldType::Float || f->DataType() == FieldType::Currency
              || f->DataType() == FieldType::Date || f->DataType() == FieldType::DateTime)) {
        const auto v = rows.numbers(*f);
        return [v](size_t r) { return v[r]; };
    }
    return [](size_t) { return 0.0; };
}

QString ampersands(const QString &s)
{
    return QString(s).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString exceptionText(const std::exception &e)
{
    return ksb::session::failureText(e);
}

QLabel *label(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A titled group of action buttons side by side, or one above the other where a page holds
// more than a laptop screen's width of them side by side.
QGroupBox *group(const char *name, const QString &title, std::initializer_list<QPushButton *> buttons,
                 Qt::Orientation orientation = Qt::Horizontal)
{
    // Created without a parent: the page whose layout receives the group becomes its parent. The
    // buttons move along in the same way, from PANELscale to this group, when they are added
    // below.
    auto *g = new QGroupBox(title);
    g->setObjectName(QLatin1String(name));
    QBoxLayout *l = orientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(g)) : new QVBoxLayout(g);
    for (QPushButton *b : buttons)
        l->addWidget(b);
    // Keeps the buttons together at the top when the page is taller than the column.
    if (orientation == Qt::Vertical)
        l->addStretch(1);
    return g;
}

// Indexed directly by the STATUS code, so the order is fixed: 0 is the first text and 3 the last.
// A new code needs a text here and a wider bound in the calculation of CFstatus.
const char16_t *const kStatusTexts[] = {u"(Actief)", u"(Afgeschreven)", u"(Verkocht)", u"(Def.Verkocht)"};

} // namespace

// Registers the calculated fields first, then builds the window from top to bottom, and connects
// DSRh last, when the labels, grids and buttons that its handler touches exist. No data is read
// here; Opstarten does that.
TAFSMainForm::TAFSMainForm(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm), DSRh(&CDSh)
{
    setObjectName(QStringLiteral("AFSMainForm"));
    setWindowTitle(QStringLiteral("Beheer Investeringen en Afschrijvingen"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    CDSh.AddCalcField(QStringLiteral("CFstatus"), FieldType::String, 30);
    CDSh.AddCalcField(QStringLiteral("CFdla"), FieldType::String, 20);
    // A column at a time: the register lists thousands of investments, and looking their
    // fields up by name for every row cost more than the texts themselves.
    CDSh.SetOnCalcColumns([this](ksb::memtable::TCalcRows &rows) {
        const auto status = numbersOf(rows, CDSh.FindField(QStringLiteral("STATUS")));
        const auto dla = numbersOf(rows, CDSh.FindField(QStringLiteral("DLA")));
        auto statusOut = rows.textWriter(CDSh.FieldByName(QStringLiteral("CFstatus")));
        auto dlaOut = rows.textWriter(CDSh.FieldByName(QStringLiteral("CFdla")));
        // Holds exactly the ten characters of a date without a terminator, which is why the view
        // below states its length. When shortDate reports that it could not fill the buffer, the
        // overload that returns a string is used.
        char16_t date[10];
        for (size_t r = rows.begin(); r < rows.end(); ++r) {
            // A code outside 0 to 3 gets an empty text: 3 gives "(Def.Verkocht)" and 4 gives a
            // blank cell.
            const int s = int(status(r));
            statusOut.set(r, s >= 0 && s <= 3 ? kStatusTexts[s] : QStringView());
            // A null or missing DLA arrives here as 0 and is shown as "(Nooit)".
            const double day = dla(r);
            if (day == 0)
                dlaOut.set(r, u"(Nooit)");
            else if (shortDate(day, date))
                dlaOut.set(r, QStringView(date, 10));
            else
                dlaOut.set(r, shortDate(day));
        }
    });
    CDSd.AddCalcField(QStringLiteral("CFdoc"), FieldType::String, 30);
    CDSd.AddCalcField(QStringLiteral("CFaantal"), FieldType::String, 40);
    CDSd.AddCalcField(QStringLiteral("CFstatus"), FieldType::String, 30);
    CDSd.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFdoc"))
            .SetAsString(text(t, "DIV_SOORTDOC") + u'.' + text(t, "DIV_DAGB").trimmed() + u'.' + text(t, "DIV_DOCNR").trimmed());
        // SAANTAL decides how the number is read: AANTAL 12 with "M" becomes "12 maand(en)" and
        // with "D" "12 dagen". For "X" and "A" the number is dropped and only the kind is shown;
        // another kind leaves the cell empty.
        const QString kind = text(t, "SAANTAL").trimmed();
        const QString n = ksb::rtl::FormatFloat(QStringLiteral("0"), number(t, "AANTAL"));
        QString aantal;
        if (kind == QLatin1String("D"))
            aantal = n + QStringLiteral(" dagen");
        else if (kind == QLatin1String("M"))
            aantal = n + QStringLiteral(" maand(en)");
        else if (kind == QLatin1String("Y"))
            aantal = n + QStringLiteral(" jaren");
        else if (kind == QLatin1String("X"))
            aantal = QStringLiteral("(Manuele Afschrijving)");
        else if (kind == QLatin1String("A"))
            aantal = QStringLiteral("(Annulering)");
        t.FieldByName(QStringLiteral("CFaantal")).SetAsString(aantal);
        // Here -1 marks a provisional booking and 0 a final one. These codes belong to a
        // depreciation line and are not those of kStatusTexts, which describe the investment.
        const int s = int(number(t, "STATUS"));
        t.FieldByName(QStringLiteral("CFstatus"))
            .SetAsString(s == -1 ? QStringLiteral("(Voorlopig geboekt)") : s == 0 ? QStringLiteral("(Ok)") : QString());
    });
    CDSd2.AddCalcField(QStringLiteral("CFdocnr"), FieldType::String, 30);
    CDSd2.SetOnCalcFields([](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFdocnr"))
            .SetAsString(text(t, "DOC_SOORTDOC") + u'-' + text(t, "DOC_DAGB").trimmed() + u'-' + text(t, "DOC_DOCNR"));
    });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    buildSelection(v);

    // Counters above the list.
    auto *counters = new QHBoxLayout;
    LBLdla = label(PANELscale, "LBLdla");
    LBLaantalInv = label(PANELscale, "LBLaantalInv");
    LBLaantalaan = label(PANELscale, "LBLaantalaan");
    LBLaantalver = label(PANELscale, "LBLaantalver");
    LBLaantalaan->setCursor(Qt::PointingHandCursor);
    LBLaantalver->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so these two counters work as links through eventFilter; the
    // hand cursor announces that.
    LBLaantalaan->installEventFilter(this);
    LBLaantalver->installEventFilter(this);
    for (QLabel *l : {LBLdla, LBLaantalInv, LBLaantalaan, LBLaantalver}) {
        counters->addWidget(l);
        counters->addSpacing(20);
    }
    counters->addStretch(1);
    v->addLayout(counters);

    auto *middle = new QHBoxLayout;
    GRIDh = ksb::assets::tableGrid(PANELscale, "GRIDh", &CDSh,
                                   {{QStringLiteral("bjkode"), QStringLiteral("Jaar"), Qt::AlignCenter},
                                    {QStringLiteral("niv2"), QStringLiteral("Subgroep"), Qt::AlignCenter},
                                    {QStringLiteral("oms"), QStringLiteral("Investering")},
                                    {QStringLiteral("CFdla"), QStringLiteral("Geboekt tot"), Qt::AlignCenter},
                                    {QStringLiteral("CFstatus"), QStringLiteral("Status"), Qt::AlignCenter}});
    // The spare width goes to column 2, the description, instead of the last column. The index
    // follows the column list above and must move with it.
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    GRIDh->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // With this policy Qt builds the context menu from the actions added to the grid, so the two
    // actions below need no menu of their own.
    GRIDh->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *pm1 = new QAction(QStringLiteral("Selecteer Alles van deze Hoofdgroep"), GRIDh);
    pm1->setObjectName(QStringLiteral("pmh_SelNiv1"));
    auto *pm2 = new QAction(QStringLiteral("Selecteer Alles van deze Subgroep"), GRIDh);
    pm2->setObjectName(QStringLiteral("pmh_SelNiv2"));
    GRIDh->addAction(pm1);
    GRIDh->addAction(pm2);
    const auto reporting = ksb::session::reportingFor(this);
    connect(pm1, &QAction::triggered, this, reporting([this] { pmh_SelNiv1Click(); }));
    connect(pm2, &QAction::triggered, this, reporting([this] { pmh_SelNiv2Click(); }));
    middle->addWidget(GRIDh, 5);
    middle->addWidget(buildDetails(), 6);
    v->addLayout(middle, 1);
    v->addWidget(buildActions());

    // Notifications that carry another value than -1 are ignored. DSRhDataChange rebuilds the
    // whole panel and makes a server call when there is a row, which is too much for a change
    // within one field.
    connect(&DSRh, &ksb::memtable::TDataSource::dataChanged, this, [this](int field) {
        if (field == -1)
            ksb::session::runReportingFailure([this] { DSRhDataChange(); }, this);
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(1351, UserSchaal), ksb::ui::scaled(700, UserSchaal));
    // The constructor accepts a null m_dm and then keeps the size set above. Opstarten and the
    // actions do need it.
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("AFSMAIN"), this);
    TCmain->setCurrentWidget(TIafs);
}

TAFSMainForm::~TAFSMainForm() = default;

void TAFSMainForm::buildSelection(QLayout *into)
{
    auto *bar = new QHBoxLayout;
    const auto combo = [this](const char *name) {
        auto *c = new QComboBox(PANELscale);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    CBbj = combo("CBbj");
    CBniv1 = combo("CBniv1");
    CBniv2 = combo("CBniv2");
    CBstatus = combo("CBstatus");
    // The position of an entry is what A_AFSh_Get receives, for the status as well as for the sort
    // order below. Reordering or inserting entries changes the query, and Opstarten relies on
    // index 1 being the active investments.
    CBstatus->addItems({QStringLiteral("(Allemaal)"), QStringLiteral("Enkel de Actieve investeringen"),
                        QStringLiteral("Enkel de Af te schrijven Investeringen"),
                        QStringLiteral("Enkel de Afgeschreven Investeringen"), QStringLiteral("Enkel de Verkochte Investeringen")});
    CBsorted = combo("CBsorted");
    CBsorted->addItems({QStringLiteral("Boekjaar, Omschrijving"), QStringLiteral("Hoofdgroep,SubGroep"),
                        QStringLiteral("Omschrijving")});
    EDsel = new QLineEdit(QStringLiteral("%"), PANELscale);
    EDsel->setObjectName(QStringLiteral("EDsel"));
    BTNzoek = plainButton(PANELscale, "BTNzoek", QStringLiteral("Zoek (F5)"), [this] { LeesInvesteringen(-1); });
    auto *form1 = new QFormLayout;
    form1->addRow(QStringLiteral("Boekjaar : "), CBbj);
    form1->addRow(QStringLiteral("Hoofdgroep : "), CBniv1);
    form1->addRow(QStringLiteral("Subgroep : "), CBniv2);
    auto *form2 = new QFormLayout;
    form2->addRow(QStringLiteral("Status : "), CBstatus);
    form2->addRow(QStringLiteral("Gesorteerd op : "), CBsorted);
    form2->addRow(QStringLiteral("Selectie (F3) : "), EDsel);
    bar->addLayout(form1, 1);
    bar->addLayout(form2, 1);
    bar->addWidget(BTNzoek, 0, Qt::AlignBottom);
    auto *panel = new QWidget(PANELscale);
    panel->setObjectName(QStringLiteral("PANELsel"));
    panel->setLayout(bar);
    into->addWidget(panel);
    // Choosing a year only stores its number and code; the list is read again with Zoek or F5. The
    // index is checked against SLbjnr because Qt reports -1 when the combo is cleared.
    connect(CBbj, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0 || i >= SLbjnr.size())
            return;
        SelBjNr = SLbjnr.at(i);
        SelBjKode = SLbjkode.at(i);
    });
    // Unlike the year, a new main group has to do work at once, since the subgroups on offer
    // depend on it.
    connect(CBniv1, &QComboBox::currentIndexChanged, this,
            [this] { ksb::session::runReportingFailure([this] { CBniv1Change(); }, this); });
    connect(CBniv2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0 && i < SLniv2.size())
            SelNiv2 = SLniv2.at(i);
    });
}

QWidget *TAFSMainForm::buildDetails()
{
    TCmain = new QTabWidget(PANELscale);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TIafs = new QWidget;
    TIafs->setObjectName(QStringLiteral("TIafs"));
    auto *v = new QVBoxLayout(TIafs);
    LBLomsinv = label(TIafs, "LBLomsinv");
    QFont big = LBLomsinv->font();
    big.setBold(true);
    big = ksb::ui::enlargedFont(big, 1.3);
    LBLomsinv->setFont(big);
    LBLomsinv->setAlignment(Qt::AlignCenter);
    LBLomsinv->setAutoFillBackground(true);
    // A fill colour of 0 means that none is set; the label then keeps the palette it inherited.
    if (GridFixedFillColor != 0) {
        QPalette p = LBLomsinv->palette();
        p.setColor(QPalette::Window, QColor::fromRgba(GridFixedFillColor));
        p.setColor(QPalette::WindowText, QColor::fromRgba(GridFixedFontColor));
        LBLomsinv->setPalette(p);
    }
    v->addWidget(LBLomsinv);
    auto *data = new QFormLayout;
    LBLniv1oms = label(TIafs, "LBLniv1oms");
    LBLniv2oms = label(TIafs, "LBLniv2oms");
    LBLdatumaank = label(TIafs, "LBLdatumaank");
    // A double click on the purchase date opens its correction; eventFilter passes it on to
    // LBLdatumaankDblClick.
    LBLdatumaank->installEventFilter(this);
    LBLdatumstart = label(TIafs, "LBLdatumstart");
    LBLmethodeduurtijd = label(TIafs, "LBLmethodeduurtijd");
    // Created by hand, unlike the captions above, because DSRhDataChange shows and hides the
    // caption together with its value.
    LBLvdoct = label(TIafs, "LBLvdoct", QStringLiteral("Journaalpost Verkoop : "));
    LBLvdoc = label(TIafs, "LBLvdoc");
    data->addRow(QStringLiteral("Hoofdgroep : "), LBLniv1oms);
    data->addRow(QStringLiteral("Subgroep : "), LBLniv2oms);
    data->addRow(QStringLiteral("Datum Aankoop : "), LBLdatumaank);
    data->addRow(QStringLiteral("Startdatum Afschrijvingen : "), LBLdatumstart);
    data->addRow(QStringLiteral("Methode/Duur/Einde :"), LBLmethodeduurtijd);
    data->addRow(LBLvdoct, LBLvdoc);
    auto *totals = new QFormLayout;
    const auto amount = [this](const char *name) {
        auto *l = label(TIafs, name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
        return l;
    };
    LBLaanschafwaarde = amount("LBLaanschafwaarde");
    LBLtotafgeschreven = amount("LBLtotafgeschreven");
    LBLtotafgeschrevenPerc = amount("LBLtotafgeschrevenPerc");
    LBLnettoboekwaarde = amount("LBLnettoboekwaarde");
    LBLmu1 = label(TIafs, "LBLmu1");
    LBLmu2 = label(TIafs, "LBLmu2");
    LBLmu3 = label(TIafs, "LBLmu3");
    // Puts an amount and its currency label in one form field, with room for a third label such as
    // the percentage. The currency labels stay empty until ToonToestand writes the symbol.
    const auto row = [](QLabel *a, QLabel *b, QLabel *c = nullptr) {
        auto *h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        if (c)
            h->addWidget(c);
        return h;
    };
    totals->addRow(QStringLiteral("Aanschafwaarde : "), row(LBLaanschafwaarde, LBLmu1));
    totals->addRow(QStringLiteral("Afgeschreven : "), row(LBLtotafgeschreven, LBLmu2, LBLtotafgeschrevenPerc));
    totals->addRow(QStringLiteral("Netto Boekwaarde : "), row(LBLnettoboekwaarde, LBLmu3));
    GRBrestwaarde = new QGroupBox;
    GRBrestwaarde->setObjectName(QStringLiteral("GRBrestwaarde"));
    auto *rest = new QFormLayout(GRBrestwaarde);
    LBLrestwaarde = label(GRBrestwaarde, "LBLrestwaarde");
    LBLmu4 = label(GRBrestwaarde, "LBLmu4");
    rest->addRow(QStringLiteral("Restwaarde : "), row(LBLrestwaarde, LBLmu4));
    auto *top = new QHBoxLayout;
    top->addLayout(data, 3);
    auto *right = new QVBoxLayout;
    right->addLayout(totals);
    right->addWidget(GRBrestwaarde);
    top->addLayout(right, 2);
    v->addLayout(top);
    GRIDd = ksb::assets::tableGrid(TIafs, "GRIDd", &CDSd,
                                   {{QStringLiteral("div_bjkode"), QStringLiteral("Boekjaar"), Qt::AlignCenter},
                                    {QStringLiteral("Datum"), QStringLiteral("Boekingsdatum"), Qt::AlignLeft | Qt::AlignVCenter,
                                     QStringLiteral("dd/mm/yyyy")},
                                    {QStringLiteral("CFaantal"), QStringLiteral("Aantal"), Qt::AlignRight | Qt::AlignVCenter},
                                    {QStringLiteral("Bedrag"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                                     QStringLiteral("#,##0.00")},
                                    {QStringLiteral("Perc"), QStringLiteral("%"), Qt::AlignRight | Qt::AlignVCenter,
                                     QStringLiteral("0.00")},
                                    {QStringLiteral("CFdoc"), QStringLiteral("Dagboek/Doc.Nr"), Qt::AlignCenter},
                                    {QStringLiteral("CFstatus"), QStringLiteral("Status"), Qt::AlignCenter}});
    v->addWidget(GRIDd, 1);
    TCmain->addTab(TIafs, QStringLiteral("Afschrijvingen"));

    TIinfo = new QWidget;
    TIinfo->setObjectName(QStringLiteral("TIinfo"));
    auto *info = new QVBoxLayout(TIinfo);
    info->addWidget(new QLabel(QStringLiteral("Commentaar")));
    MEMOcomm = new QPlainTextEdit(TIinfo);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    MEMOcomm->setReadOnly(true);
    info->addWidget(MEMOcomm, 1);
    info->addWidget(new QLabel(QStringLiteral("Aankoopdocumenten")));
    GRIDd2 = ksb::assets::tableGrid(TIinfo, "GRIDd2", &CDSd2,
                                    {{QStringLiteral("CFdocnr"), QStringLiteral("Doc.Nr"), Qt::AlignCenter},
                                     {QStringLiteral("NAAM1"), QStringLiteral("Leveranciers")}});
    info->addWidget(GRIDd2, 1);
    auto *lower = new QHBoxLayout;
    auto *gauge = new QVBoxLayout;
    gauge->addWidget(new QLabel(QStringLiteral("% Afgeschreven")));
    PBar = new QProgressBar(TIinfo);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setRange(0, 100);
    PBar->setFormat(QStringLiteral("%p%"));
    gauge->addWidget(PBar);
    gauge->addStretch(1);
    lower->addLayout(gauge, 1);
    auto *accounts = new QGroupBox(QStringLiteral("Grootboekrekeningen"));
    auto *af = new QFormLayout(accounts);
    const auto account = [accounts](const char *name) {
        auto *e = new QLineEdit(accounts);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    EDbrs_inv = account("EDbrs_inv");
    EDbrs_afs = account("EDbrs_afs");
    EDbrs_kos = account("EDbrs_kos");
    EDbrs_meer = account("EDbrs_meer");
    EDbrs_min = account("EDbrs_min");
    af->addRow(QStringLiteral("Investering : "), EDbrs_inv);
    af->addRow(QStringLiteral("Afschrijving : "), EDbrs_afs);
    af->addRow(QStringLiteral("Kostenrekening : "), EDbrs_kos);
    af->addRow(QStringLiteral("Meerwaarden : "), EDbrs_meer);
    af->addRow(QStringLiteral("Minwaarden : "), EDbrs_min);
    lower->addWidget(accounts, 1);
    info->addLayout(lower);
    TCmain->addTab(TIinfo, QStringLiteral("Informatie"));
    return TCmain;
}

QWidget *TAFSMainForm::buildActions()
{
    // The buttons are made first, then grouped, then divided over the pages. Their state is not
    // set here: DSRhDataChange and ToonToestand do that for the current row, the user's level and
    // the fiscal year.
    TCbottom = new QTabWidget(PANELscale);
    TCbottom->setObjectName(QStringLiteral("TCbottom"));
    TCbottom->setTabPosition(QTabWidget::South);
    const auto page = [this](const char *name, const QString &title, std::initializer_list<QGroupBox *> groups) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(name));
        auto *h = new QHBoxLayout(w);
        for (QGroupBox *g : groups)
            h->addWidget(g);
        h->addStretch(1);
        TCbottom->addTab(w, title);
        return w;
    };
    BTNbatch = plainButton(PANELscale, "BTNbatch", QStringLiteral("Batchverwerking Afschrijvingen"), [this] { BTNbatchClick(); });
    BTNem = plainButton(PANELscale, "BTNem", QStringLiteral("Eigen Methode"), [this] { BTNemClick(); });
    BTNaankoop = plainButton(PANELscale, "BTNaankoop", QStringLiteral("Verwerken Nieuwe Aankopen"), [this] { BTNaankoopClick(); });
    BTNboekenall = plainButton(PANELscale, "BTNboekenall",
                               QStringLiteral("Voorlopige Afschrijving(en) Defintief Boeken en/of Annuleren"),
                               [this] { BTNboekenallClick(); });
    BTNverkoop = plainButton(PANELscale, "BTNverkoop", QStringLiteral("Verkoop van Investering"), [this] { BTNverkoopClick(); });
    BTNedit = plainButton(PANELscale, "BTNedit", QStringLiteral("Basisgegevens Wijzigen"), [this] { BTNeditClick(); });
    BTNwijzigenGroep = plainButton(PANELscale, "BTNwijzigenGroep", QStringLiteral("Wijzigen van Groep"),
                                   [this] { BTNwijzigenGroepClick(); });
    // The three cancel buttons share one method; 0, 1 and 2 tell the dialog how far to go: the
    // last depreciation, those of the last fiscal year, or all of them.
    BTNannul1 = plainButton(PANELscale, "BTNannul1", QStringLiteral("Annuleren van laatste Afschrijving"),
                            [this] { Annuleren(0); });
    BTNannul2 = plainButton(PANELscale, "BTNannul2", QStringLiteral("Annuleren Alle Afschrijvingen van laatste Boekjaar"),
                            [this] { Annuleren(1); });
    BTNannul3 = plainButton(PANELscale, "BTNannul3", QStringLiteral("Alle Afschrijvingen Annuleren (reset)"),
                            [this] { Annuleren(2); });
    CornerButton1 = plainButton(PANELscale, "CornerButton1", QStringLiteral("Algemene Controle"), [this] { Controleren(true); });
    BTNsplitsen = plainButton(PANELscale, "BTNsplitsen", QStringLiteral("Investering Splitsen"), [this] { BTNsplitsenClick(); });
    BTNverwijderinvestering = plainButton(PANELscale, "BTNverwijderinvestering", QStringLiteral("Investering Verwijderen"),
                                          [this] { BTNverwijderinvesteringClick(); });
    BTNanl = plainButton(PANELscale, "BTNanl", QStringLiteral("Instellen Analytische Parameters"), [this] { BTNanlClick(); });
    BTNafstabel = plainButton(PANELscale, "BTNafstabel", QStringLiteral("Afschrijvingstabel"), [this] { Rapport(0); });
    CornerButton8 = plainButton(PANELscale, "CornerButton8", QStringLiteral("Investeringsaftrek"), [this] { Rapport(1); });
    BTNgroepen = plainButton(PANELscale, "BTNgroepen", QStringLiteral("Beheer Groepen en Wachtrekeningen"),
                             [this] { BTNgroepenClick(); });
    BTNverkoopongedaanmaken = plainButton(PANELscale, "BTNverkoopongedaanmaken",
                                          QStringLiteral("Verkoop Investering ongedaan maken "),
                                          [this] { BTNverkoopongedaanmakenClick(); });
    // Has no caption yet because it works in two directions; DSRhDataChange names the action that
    // fits the state of the current row.
    BTNbuitendienst = plainButton(PANELscale, "BTNbuitendienst", QString(), [this] { BTNbuitendienstClick(); });
    GRBafs = group("GRBafs", QStringLiteral("Afschrijvingen"), {BTNbatch, BTNem});
    GRBaan = group("GRBaan", QStringLiteral("Aankopen"), {BTNaankoop});
    GRBboeken = group("GRBboeken", QStringLiteral("Boeken Afschrijvingen"), {BTNboekenall});
    GRBver = group("GRBver", QStringLiteral("Verkopen"), {BTNverkoop});
    GRBwijzigen = group("GRBwijzigen", QStringLiteral("Wijzigen"), {BTNedit, BTNwijzigenGroep}, Qt::Vertical);
    GRBannuleren = group("GRBannuleren", QStringLiteral("Annuleren van Afschrijvingen"), {BTNannul1, BTNannul2, BTNannul3},
                         Qt::Vertical);
    GRBcontrole = group("GRBcontrole", QStringLiteral("Controle"), {CornerButton1});
    GRBdiv = group("GRBdiv", QStringLiteral("Diversen"), {BTNsplitsen});
    GRBverwijderen = group("GRBverwijderen", QStringLiteral("Verwijderen"), {BTNverwijderinvestering});
    GRBadminfuncties = group("GRBadminfuncties", QStringLiteral("Admin functies"), {BTNverkoopongedaanmaken, BTNbuitendienst});
    TIbasis = page("TIbasis", QStringLiteral("Basisfuncties"), {GRBafs, GRBaan, GRBboeken, GRBver});
    TIextrafuncties = page("TIextrafuncties", QStringLiteral("Extra functies"),
                           {GRBwijzigen, GRBannuleren, GRBcontrole, GRBdiv, GRBverwijderen});
    TIanl = page("TIanl", QStringLiteral("Analytisch"), {group("GRBanl", QString(), {BTNanl})});
    TIrapporten = page("TIrapporten", QStringLiteral("Rapporten"), {group("GRBrapporten", QString(), {BTNafstabel, CornerButton8})});
    Tipar = page("Tipar", QStringLiteral("Parameters"), {group("GRBpar", QString(), {BTNgroepen})});
    TIadmin = page("TIadmin", QStringLiteral("Admin"), {GRBadminfuncties});
    return TCbottom;
}

// Brings the window into its starting state and reads the first list; false when the module's
// parameters could not be read. Opgestart stays false during the work and after such a failure,
// and becomes true at the very end.
bool TAFSMainForm::Opstarten()
{
    Opgestart = false;
    TCbottom->setCurrentWidget(TIbasis);
    {
        // The block releases the proxy before the steps below ask for their own. Without a proxy
        // or a successful answer the two accounts keep their value and the start goes on;
        // LeesAFSPar decides whether it may.
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (proxy) {
            const auto par = proxy->A_SetAndLeesPar();
            if (par && par->IsSuccess) {
                A_BrsAankoop = par->BrsAankoop;
                A_BrsVerkoop = par->BrsVerkoop;
            }
        }
    }
    if (!m_dm->LeesAFSPar())
        return false;
    vulCBbj();
    CBbj->setCurrentIndex(0);
    // Set by hand, because the combo already stands on its first entry after vulCBbj and choosing
    // index 0 again emits no signal.
    SelBjNr = -1;
    SelBjKode = QStringLiteral("*");
    m_filling = true;
    ksb::assets::fillMainGroups(m_dm, CBniv1, SLniv1, true);
    m_filling = false;
    CBniv1->setCurrentIndex(0);
    // Called explicitly for the same reason: the index was set while m_filling held the handler
    // back. This fills the subgroups and sets SelNiv1 and SelNiv2.
    CBniv1Change();
    CBsorted->setCurrentIndex(0);
    // The window opens on the active investments, not on the whole register.
    CBstatus->setCurrentIndex(1);
    EDsel->setText(QStringLiteral("%"));
    // Comes before the list is read, because ToonToestand, which runs at the end of that reading,
    // enables BTNaankoop from the count refreshed here.
    ToonNieuweAanVer();
    Controleren(false);
    LeesInvesteringen(-1);
    Opgestart = true;
    return true;
}

void TAFSMainForm::vulCBbj()
{
    // The combo, SLbjnr and SLbjkode must stay equally long, with "(Allemaal)", -1 and "*" at
    // index 0. The flag keeps the combo's handler from reading them while they are being filled.
    m_filling = true;
    CBbj->clear();
    SLbjnr = {-1};
    SLbjkode = {QStringLiteral("*")};
    CBbj->addItem(QStringLiteral("(Allemaal)"));
    if (m_dm->Open_aTBL(QStringLiteral("KSBbj"), QStringLiteral("*"), QString(), QStringLiteral("nr"), -1, -1)) {
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
            CBbj->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            SLbjnr << m_dm->aTBL.FieldByName(QStringLiteral("nr")).AsInteger();
            SLbjkode << m_dm->aTBL.FieldByName(QStringLiteral("kode")).AsString().trimmed();
        }
    }
    // aTBL belongs to m_dm and is used for other tables too, so it is closed here whether or not
    // it could be opened.
    m_dm->aTBL.Close();
    m_filling = false;
}

void TAFSMainForm::CBniv1Change()
{
    if (m_filling)
        return;
    const int i = CBniv1->currentIndex();
    // Without a valid choice the filter falls back to "*", the same value vulCBbj uses for all
    // years.
    SelNiv1 = i >= 0 && i < SLniv1.size() ? SLniv1.at(i) : QStringLiteral("*");
    // Filling CBniv2 emits index changes that would store a subgroup from a half-filled list. As
    // its handler is held back, SelNiv2 is set by hand below, so a subgroup of the previous main
    // group cannot stay in the filter.
    m_filling = true;
    ksb::assets::fillSubGroups(m_dm, CBniv2, SLniv2, SelNiv1, true);
    CBniv2->setCurrentIndex(0);
    m_filling = false;
    SelNiv2 = QStringLiteral("*");
}

// Reads the list with the current filter and then refreshes everything that depends on it. pRecNo
// is the row to return to; the callers pass currRecNo() after an action on a row and -1 when the
// selection itself is new.
void TAFSMainForm::LeesInvesteringen(int pRecNo)
{
    // Closed before the call, so that a failure leaves an empty list and not rows that belong to
    // an earlier filter.
    CDSh.Close();
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy) {
            // Without a connection the details must still be cleared, since the list they
            // described has just been closed.
            DSRhDataChange();
            return;
        }
        std::unique_ptr<TResult> r;
        auto sets = proxy->A_AFSh_Get(SelNiv1, SelNiv2, EDsel->text(), SelBjKode, CBstatus->currentIndex(),
                                      CBsorted->currentIndex(), -1, -1, r);
        if (r && r->IsSuccess && sets && sets->GetDataSet(QStringLiteral("AFSH"))) {
            // The number of provisional bookings travels in a floating-point field, so it is
            // rounded rather than cut off: 2.9999 becomes 3.
            CurrAantalVoorlopige = int(std::lround(r->DPar1));
            CurrDLA = r->DPar2;
            ToonInvesteringen(std::move(*sets->GetDataSet(QStringLiteral("AFSH"))), pRecNo);
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Kan detail Afschrijvingen niet openen\r\r") + exceptionText(e), this);
    }
    // Needed after success and failure alike: the source was off while the rows were replaced, and
    // after an exception the panel has to be emptied.
    DSRhDataChange();
}

void TAFSMainForm::ToonInvesteringen(TFDMemTable &&pAFSH, int pRecNo)
{
    // The source is off while the rows are replaced, so that a half-filled table does not drive
    // the detail panel. It must be on again before placeRow puts the grid on its row. The set is
    // moved in, so the caller's copy is used up.
    DSRh.SetEnabled(false);
    CDSh.Close();
    CDSh.AppendData(std::move(pAFSH));
    if (!CDSh.Active())
        CDSh.Open();
    DSRh.SetEnabled(true);
    ksb::assets::placeRow(GRIDh, CDSh, pRecNo);
}

// Works from a clean slate: texts, detail tables and buttons are reset first, and the current row
// then enables what its state allows. A state that is not handled below therefore ends with the
// actions off, not with those of the previous row.
void TAFSMainForm::DSRhDataChange()
{
    for (QLabel *l : {LBLomsinv, LBLniv1oms, LBLniv2oms, LBLdatumaank, LBLmethodeduurtijd, LBLdatumstart, LBLvdoc})
        l->clear();
    for (QLineEdit *e : {EDbrs_inv, EDbrs_afs, EDbrs_kos, EDbrs_meer, EDbrs_min})
        e->clear();
    LBLvdoct->hide();
    LBLvdoc->hide();
    CDSd.Close();
    CDSd2.Close();
    for (QPushButton *b : {BTNbatch, BTNem, BTNaankoop, BTNverkoop, BTNverwijderinvestering, BTNedit, BTNwijzigenGroep,
                           BTNsplitsen, BTNverkoopongedaanmaken, BTNbuitendienst, BTNanl})
        b->setEnabled(false);
    GRBannuleren->setEnabled(false);
    MEMOcomm->clear();
    if (ksb::assets::onRow(CDSh)) {
        // These keys are what the detail query and several actions use, so they are set before
        // LeesAfschrijvingen runs.
        CurrNiv1 = text(CDSh, "NIV1").trimmed();
        CurrNiv2 = text(CDSh, "NIV2").trimmed();
        CurrBjnr = int(number(CDSh, "BJNR"));
        CurrVolgnr = int(number(CDSh, "VOLGNR"));
        LBLomsinv->setText(ampersands(text(CDSh, "OMS").trimmed()));
        LBLniv1oms->setText(ampersands(text(CDSh, "niv1oms").trimmed()));
        LBLniv2oms->setText(ampersands(text(CDSh, "niv2oms")));
        LBLdatumaank->setText(shortDate(number(CDSh, "DATUMAANK")));
        MEMOcomm->setPlainText(text(CDSh, "COMM"));
        // "J" is an investment that is depreciated, "N" one that is not, "X" one taken out of
        // service. For "N" the in-and-out-of-service button stays disabled; for "X" and "J" it is
        // enabled with opposite captions.
        const QString state = text(CDSh, "opafschrijven").trimmed();
        if (state != QLatin1String("J")) {
            LBLdatumstart->setText(QStringLiteral("-"));
            if (state == QLatin1String("N")) {
                LBLmethodeduurtijd->setText(QStringLiteral("Op deze investering wordt niet afgeschreven"));
            } else if (state == QLatin1String("X")) {
                LBLmethodeduurtijd->setText(QStringLiteral("Investering buiten dienst"));
                BTNbuitendienst->setEnabled(true);
                BTNbuitendienst->setText(QStringLiteral("Investering Activeren (terug op afschrijven)"));
            }
        } else {
            LBLdatumstart->setText(shortDate(number(CDSh, "DATUMSTART")));
            EDbrs_inv->setText(text(CDSh, "BRS_INV").trimmed());
            EDbrs_afs->setText(text(CDSh, "BRS_AFS").trimmed());
            EDbrs_kos->setText(text(CDSh, "BRS_KOS").trimmed());
            EDbrs_meer->setText(text(CDSh, "BRS_MEER").trimmed());
            EDbrs_min->setText(text(CDSh, "BRS_MIN").trimmed());
            const QString einde = shortDate(number(CDSh, "DATUMEINDE"));
            const QString duur = QString::number(int(number(CDSh, "DUURTIJD")));
            // The methods per day show the end date, those per month the duration: METHODE 1 with
            // DUURTIJD 60 gives "Lineair per maand - 60 Maanden". An unknown method leaves the
            // label empty.
            switch (int(number(CDSh, "METHODE"))) {
            case 0: LBLmethodeduurtijd->setText(QStringLiteral("Lineair per dag - Einddatum : ") + einde); break;
            case 1: LBLmethodeduurtijd->setText(QStringLiteral("Lineair per maand - ") + duur + QStringLiteral(" Maanden")); break;
            case 2: LBLmethodeduurtijd->setText(QStringLiteral("Degressief per dag - Einddatum : ") + einde); break;
            case 3: LBLmethodeduurtijd->setText(QStringLiteral("Degressief per maand - ") + duur + QStringLiteral(" Maanden")); break;
            case 4: LBLmethodeduurtijd->setText(QStringLiteral("Eigen Methode - Einddatum :  ") + einde); break;
            default: break;
            }
            BTNbuitendienst->setEnabled(true);
            BTNbuitendienst->setText(QStringLiteral("Investering ´buiten gebruik´ stellen"));
        }
        BTNbatch->setEnabled(true);
        BTNanl->setEnabled(true);
        // The actions shrink as the investment ends: status 0 allows them in full, status 1 no
        // longer allows editing or removal, and status 2 offers the undoing of the sale and shows
        // the sale's document. Status 3 enables nothing more here.
        switch (int(number(CDSh, "STATUS"))) {
        case 0:
            for (QPushButton *b : {BTNverkoop, BTNverwijderinvestering, BTNem, BTNedit, BTNwijzigenGroep, BTNsplitsen})
                b->setEnabled(true);
            break;
        case 1:
            for (QPushButton *b : {BTNverkoop, BTNem, BTNsplitsen, BTNwijzigenGroep})
                b->setEnabled(true);
            break;
        case 2:
            LBLvdoct->show();
            LBLvdoc->show();
            LBLvdoc->setText(text(CDSh, "DIVV_SOORTDOC") + u'-' + text(CDSh, "DIVV_DAGB").trimmed() + u'-' +
                             text(CDSh, "DIVV_DOCNR"));
            BTNverkoopongedaanmaken->setEnabled(true);
            break;
        default: break;
        }
        LeesAfschrijvingen(-1);
    } else {
        // Without a row there is nothing to fetch, but the amounts still have to go back to zero;
        // with a row LeesAfschrijvingen does this after loading.
        ToonTotalen();
    }
    // Has to come last: it takes away what the user's level, the fiscal year or waiting
    // provisional bookings forbid, and the code above enables buttons without looking at those.
    ToonToestand();
}

// Fetches the depreciation lines and the purchase documents of the investment in CurrBjnr and
// CurrVolgnr in one call. Both tables are closed first, so lines of another investment do not
// remain when the call gives nothing.
void TAFSMainForm::LeesAfschrijvingen(int pRecNo)
{
    CDSd.Close();
    CDSd2.Close();
    if (!m_dm)
        return;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        std::unique_ptr<TResult> r;
        auto sets = proxy->A_AFSd_Get(CurrBjnr, CurrVolgnr, -999, -1, -1, true, true, r);
        if (r && r->IsSuccess && sets) {
            if (auto *d = sets->GetDataSet(QStringLiteral("AFSD")))
                CDSd.AppendData(*d);
            if (auto *d2 = sets->GetDataSet(QStringLiteral("AFSD2")))
                CDSd2.AppendData(*d2);
            ksb::assets::placeRow(GRIDd, CDSd, pRecNo);
            // The totals are summed from the lines just loaded, so this cannot run earlier.
            ToonTotalen();
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Kan detail Afschrijvingen niet openen\r\r") + exceptionText(e), this);
    }
}

// Adds up the loaded lines and shows the result. An investment of 10,000 with two lines of 2,000
// at 20 percent shows 4,000 depreciated, 40.00%, a net book value of 6,000 and a bar at 40. The
// sums stay in the Curr fields, which the sale and the split pass to their dialogs.
void TAFSMainForm::ToonTotalen()
{
    const bool row = ksb::assets::onRow(CDSh);
    CurrAanschafWaarde = row ? number(CDSh, "BEDRAG") : 0;
    CurrRestWaarde = row ? number(CDSh, "RESTWAARDE") : 0;
    CurrTotaalAfgeschreven = 0;
    CurrTotaalAfgeschrevenPerc = 0;
    if (CDSd.Active()) {
        // Keeps the grid from following the scan; it is released after the table is back on its
        // first row.
        CDSd.DisableControls();
        for (CDSd.First(); !CDSd.Eof(); CDSd.Next()) {
            CurrTotaalAfgeschreven += number(CDSd, "BEDRAG");
            CurrTotaalAfgeschrevenPerc += number(CDSd, "PERC");
        }
        CDSd.First();
        CDSd.EnableControls();
    }
    LBLaanschafwaarde->setText(amountText(CurrAanschafWaarde));
    LBLtotafgeschreven->setText(amountText(CurrTotaalAfgeschreven));
    LBLnettoboekwaarde->setText(amountText(CurrAanschafWaarde - CurrTotaalAfgeschreven));
    LBLtotafgeschrevenPerc->setText(ksb::rtl::FormatFloat(QStringLiteral("0.00"), CurrTotaalAfgeschrevenPerc) + u'%');
    GRBrestwaarde->setVisible(CurrRestWaarde != 0);
    LBLrestwaarde->setText(amountText(CurrRestWaarde));
    // QProgressBar ignores a value outside its range and would keep showing the previous
    // investment's percentage; a total of 101 is therefore brought back to 100.
    PBar->setValue(int(std::lround(std::clamp(CurrTotaalAfgeschrevenPerc, 0.0, 100.0))));
}

// Applies the rules that do not depend on the row: counters, provisional bookings, user level and
// fiscal year. It can enable BTNboekenall and BTNaankoop first, because the branch for users who
// may not change anything disables them again further down.
void TAFSMainForm::ToonToestand()
{
    for (QLabel *l : {LBLmu1, LBLmu2, LBLmu3, LBLmu4})
        l->setText(DefaultMuntSymbool);
    LBLaantalInv->setText(QString::number(CDSh.Active() ? CDSh.RecordCount() : 0) + QStringLiteral(" Investeringen geslecteerd"));
    const QString boeken = QStringLiteral("Voorlopige Afschrijving(en) Defintief Boeken en/of Annuleren");
    BTNboekenall->setEnabled(CurrAantalVoorlopige != 0);
    // With three provisional bookings the caption ends in " (3x)"; with none it is the bare text
    // and the button is off.
    BTNboekenall->setText(CurrAantalVoorlopige != 0 ? boeken + QStringLiteral(" (%1x)").arg(CurrAantalVoorlopige) : boeken);
    LBLdla->setText(CurrDLA != 0 ? QStringLiteral("Afschrijvingen geboekt tot ") + shortDate(CurrDLA)
                                 : QStringLiteral("(Nog geen Afschrijvingen geboekt)"));
    BTNaankoop->setEnabled(AFSAantalNieuweAankopen >= 1);
    // Provisional bookings must be made final or cancelled first: while one waits, cancelling,
    // splitting, changing and removing are closed. A disabled group also holds back the buttons
    // that DSRhDataChange enabled one by one, so they need no separate treatment.
    const bool noneWaiting = CurrAantalVoorlopige < 1;
    for (QGroupBox *g : {GRBannuleren, GRBdiv, GRBwijzigen, GRBverwijderen})
        g->setEnabled(noneWaiting);
    // Two conditions at once: the fiscal year still accepts bookings and the user has at least
    // level ulUser. When only the year is closed, the pages stay reachable and BTNedit keeps the
    // state the row gave it.
    const bool mayChange = BJKanErGeboektWorden && KSBLevel >= ulUser;
    if (mayChange) {
        // The Admin page needs a level above ulUser, not equal to it.
        TCbottom->setTabVisible(TCbottom->indexOf(TIadmin), KSBLevel > ulUser);
    } else {
        for (QPushButton *b : {BTNboekenall, BTNbatch, BTNem, BTNaankoop, BTNverkoop, BTNverwijderinvestering, BTNwijzigenGroep,
                               BTNannul1, BTNannul2, BTNannul3, BTNsplitsen})
            b->setEnabled(false);
        if (KSBLevel < ulUser) {
            // Disabling the current tab makes Qt move to another one; painting is held back so
            // that the user sees only the final move to the reports.
            TCbottom->setUpdatesEnabled(false);
            BTNedit->setEnabled(false);
            for (QWidget *tab : {TIbasis, TIextrafuncties, Tipar, TIadmin})
                TCbottom->setTabEnabled(TCbottom->indexOf(tab), false);
            TCbottom->setCurrentWidget(TIrapporten);
            TCbottom->setUpdatesEnabled(true);
        }
    }
}

void TAFSMainForm::ToonNieuweAanVer()
{
    // Refreshes the two global counters read just below; the texts distinguish none, one and more.
    m_dm->AFS_LeesNieuweAanenVerkopen();
    const int a = AFSAantalNieuweAankopen, s = AFSAantalNieuweVerkopen;
    LBLaantalaan->setText(a == 0   ? QStringLiteral("(Er zijn geen nieuwe Investeringen)")
                          : a == 1 ? QStringLiteral("Er is één nieuwe investering")
                                   : QStringLiteral("Er zijn %1 nieuwe Investeringen").arg(a));
    LBLaantalver->setText(s == 0   ? QStringLiteral("(Er zijn geen nieuwe Desinvesteringen)")
                          : s == 1 ? QStringLiteral("Er is één nieuwe verkoop van een Investering")
                                   : QStringLiteral("Er werden %1 Investeringen verkocht").arg(s));
    // Repeats the conditions of ToonToestand, so the button is right even when no list is read
    // afterwards.
    BTNaankoop->setEnabled(a >= 1 && BJKanErGeboektWorden && KSBLevel >= ulUser);
}

// Has the server check the register and keeps the verdict in ControleOk, without which the batch
// and the own method refuse to start. Findings are shown in both modes; pToonOk only adds the
// message that all is well, which would be a nuisance at every start.
void TAFSMainForm::Controleren(bool pToonOk)
{
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto r = proxy->A_Controle();
        if (r && r->IsSuccess) {
            ControleOk = true;
            if (pToonOk)
                MsgSuccess(0, {}, QStringLiteral("Controle Investeringen/Afschrijvingen OK\r\r") + r->ExtMss, this);
        } else {
            // A missing result counts as a failed check too, with an empty explanation.
            MsgError(1, {}, QStringLiteral("FOUTEN gevonden bij Controle Investeringen/Afschrijvingen\r\r") +
                                (r ? r->ExtMss : QString()), this);
            ControleOk = false;
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : ...\r\r") + exceptionText(e), this);
    }
}

// Brings this window back to the front and gives it the focus after a dialog on top of it has
// closed.
void TAFSMainForm::afterDialog()
{
    activateWindow();
    raise();
}

void TAFSMainForm::BTNbatchClick()
{
    if (KSBLevel < ulUser)
        return;
    // Depreciating on a register that failed its check is refused before the dialog opens. The
    // user can repeat the check with "Algemene Controle", which sets ControleOk again.
    if (!ControleOk) {
        MsgError(1, {}, QStringLiteral("FOUT : De controle van de Investeringen is foutief, je kan niet afschrijven"), this);
        return;
    }
    // The dialog only collects the date, the journal and the comment; the booking follows below.
    // It lives until the end of the method because its fields are still read for the call.
    TAFS2000Form dialog(m_dm, this);
    dialog.StelIn(QStringLiteral("B"), CurrBjnr, CurrVolgnr, CurrDLA);
    const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
    afterDialog();
    if (!ok)
        return;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_Afschrijven(dialog.SelTotDatum, dialog.SelDagb, dialog.MEMOcomm->toPlainText());
        if (r && r->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("Batchverwerking succesvol uitgevoerd"), this);
            // The batch leaves out the investments with their own method; the server returns how
            // many of those still wait, and the user is reminded of them.
            if (r->DPar1 > 0)
                MsgSuccess(0, {},
                           QStringLiteral("OPGELET : Er zijn ook nog ") + ksb::rtl::FormatFloat(QStringLiteral("0"), r->DPar1) +
                               QStringLiteral(" Investeringen met \"Eigen Methode\" te boeken !"),
                           this);
        } else {
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Batchverwerking niet succesvol"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : FOUT : Batchverwerking kon niet worden uitgevoerd\r\r") + exceptionText(e), this);
    }
    // Reads the list again after a refusal or exception as well, so the window shows what the
    // server really holds, on the row where the user was.
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::BTNemClick()
{
    if (KSBLevel < ulUser)
        return;
    if (!ControleOk) {
        MsgError(1, {}, QStringLiteral("FOUT : De controle van de Investeringen is foutief, je kan niet afschrijven"), this);
        return;
    }
    // Taken from the row before the dialog opens and used for both the dialog and the call, so the
    // booking concerns the investment that was shown.
    const int bjnr = int(number(CDSh, "BJNR")), volgnr = int(number(CDSh, "VOLGNR"));
    TAFS2000Form dialog(m_dm, this);
    dialog.StelIn(QStringLiteral("M"), bjnr, volgnr, CurrDLA);
    const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
    afterDialog();
    if (!ok)
        return;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_AfschrijvenManueel(bjnr, volgnr, dialog.SelTotDatum, dialog.EDbedrag->FloatValue(),
                                                   dialog.SelDagb, 1, dialog.MEMOcomm->toPlainText());
        if (r && r->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Boeking Eigen Methode succesvol uitgevoerd"), this);
        else
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Boeking Eigen Methode mislukt"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Boeking Eigen Methode kon niet worden uitgevoerd\r\r") + exceptionText(e), this);
    }
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::BTNaankoopClick()
{
    if (KSBLevel < ulUser)
        return;
    {
        // The block destroys the window before the counters and the list are read again. The
        // handlers below that leave the remote call to their dialog do the same.
        TAFS1000Form window(m_dm, this);
        ksb::ui::Presenter::instance().exec(&window);
    }
    afterDialog();
    ToonNieuweAanVer();
    // Taking over purchases can add investments, so the old row number is not reused.
    LeesInvesteringen(-1);
}

void TAFSMainForm::BTNboekenallClick()
{
    if (KSBLevel < ulUser)
        return;
    {
        TAFS2100Form dialog(m_dm, this);
        ksb::ui::Presenter::instance().exec(&dialog);
    }
    afterDialog();
    // The dialog makes or cancels the bookings itself; reading the list also refreshes the number
    // of provisional ones that ToonToestand works with.
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::BTNeditClick()
{
    // Once depreciation lines exist, a different dialog is used and the server is told so with
    // mode 2; without lines the first dialog and mode 1 apply. The choice rests on CDSd, which
    // holds the lines of the current row.
    const bool restricted = CDSd.Active() && !CDSd.IsEmpty();
    std::unique_ptr<TAFSh> afsh;
    if (restricted) {
        TAFS2011Form dialog(m_dm, this);
        dialog.StelIn(CDSh);
        const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
        afterDialog();
        if (!ok)
            return;
        // The edited record is moved out because the dialog that owns it ends with this block,
        // while the update is sent after it.
        afsh = std::move(dialog.CurrAFSh);
    } else {
        TAFS2010Form dialog(m_dm, this);
        dialog.StelIn(CDSh);
        const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
        afterDialog();
        if (!ok)
            return;
        afsh = std::move(dialog.CurrAFSh);
    }
    const QString failed = QStringLiteral("FOUT : Basisgegevens van Investering konden niet worden gewijzigd");
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_AFSh_Update(restricted ? 2 : 1, afsh.get());
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {}, failed, r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, (restricted ? QStringLiteral("FOUT : ") : QString()) + failed + QStringLiteral("\r\r") + exceptionText(e),
                 this);
    }
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::BTNverkoopClick()
{
    if (KSBLevel < ulUser)
        return;
    {
        TAFS2200Form dialog(m_dm, this);
        // The purchase value and the total depreciated come from the last ToonTotalen, so the
        // dialog starts from the amounts on the screen.
        dialog.StelIn(CDSh, CurrAanschafWaarde, CurrTotaalAfgeschreven);
        ksb::ui::Presenter::instance().exec(&dialog);
    }
    afterDialog();
    // A sale can change the count of new sales, so the counters are refreshed as well as the list.
    ToonNieuweAanVer();
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::BTNwijzigenGroepClick()
{
    {
        TAFS2500Form dialog(m_dm, this);
        dialog.StelIn(int(number(CDSh, "BJNR")), int(number(CDSh, "VOLGNR")), text(CDSh, "OMS"));
        ksb::ui::Presenter::instance().exec(&dialog);
    }
    afterDialog();
    LeesInvesteringen(currRecNo());
}

// Opens the cancellation dialog for the current investment; pSoort is the scope given by the
// button, from 0 to 2. The dialog handles the cancellation, and the list is read again whatever
// its outcome.
void TAFSMainForm::Annuleren(int pSoort)
{
    {
        TAFS2300Form dialog(m_dm, this);
        dialog.StelIn(int(number(CDSh, "BJNR")), int(number(CDSh, "VOLGNR")), pSoort, text(CDSh, "OMS"));
        ksb::ui::Presenter::instance().exec(&dialog);
    }
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::BTNsplitsenClick()
{
    {
        TAFS2400Form dialog(m_dm, this);
        dialog.StelIn(int(number(CDSh, "BJNR")), int(number(CDSh, "VOLGNR")), text(CDSh, "OMS"), number(CDSh, "BEDRAG"),
                      CurrTotaalAfgeschreven);
        ksb::ui::Presenter::instance().exec(&dialog);
    }
    afterDialog();
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::BTNverwijderinvesteringClick()
{
    if (KSBLevel < ulUser)
        return;
    {
        TAFS2600Form dialog(m_dm, this);
        dialog.StelIn(CurrBjnr, CurrVolgnr, LBLomsinv->text());
        ksb::ui::Presenter::instance().exec(&dialog);
    }
    afterDialog();
    // The row may be gone after this, so there is no position to go back to.
    LeesInvesteringen(-1);
}

void TAFSMainForm::BTNanlClick()
{
    {
        TAFS1030Form window(m_dm, this);
        // The window is shown only when Open succeeds for this investment. The list is not read
        // again afterwards.
        if (window.Open(int(number(CDSh, "BJNR")), int(number(CDSh, "VOLGNR")), text(CDSh, "OMS")))
            ksb::ui::Presenter::instance().exec(&window);
    }
    afterDialog();
}

void TAFSMainForm::BTNgroepenClick()
{
    {
        TAFS9000Form window(m_dm, this);
        ksb::ui::Presenter::instance().exec(&window);
    }
    afterDialog();
}

void TAFSMainForm::BTNbuitendienstClick()
{
    // Switches between the two states: "J" becomes "X" and another value becomes "J". An "N" would
    // also become "J", but DSRhDataChange keeps the button disabled for those.
    const QString value = text(CDSh, "opafschrijven").trimmed() != QLatin1String("J") ? QStringLiteral("J") : QStringLiteral("X");
    // Only the answer 6 goes on to the call; the undoing of a sale below uses the same test.
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ? "), this) != 6)
        return;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_BuitenDienstStellen(int(number(CDSh, "BJNR")), int(number(CDSh, "VOLGNR")), value);
        if (r && r->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Investering werd succesvol aangepast !"), this);
        else
            MsgErrorEx(1, {}, QStringLiteral("FOUT bij aanpassen investering"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : ...\r\r") + exceptionText(e), this);
    }
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::BTNverkoopongedaanmakenClick()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ? "), this) != 6)
        return;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        // CurrBjnr and CurrVolgnr still point to the current row: DSRhDataChange sets them and
        // enables this button only for status 2.
        const auto r = proxy->A_VerkoopOngedaanMaken(CurrBjnr, CurrVolgnr);
        if (r && r->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Verkoop werd succesvol ongedaan gemaakt !"), this);
        else
            MsgErrorEx(1, {}, QStringLiteral("FOUT bij ongedaan maken verkoop"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : ...\r\r") + exceptionText(e), this);
    }
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::LBLdatumaankDblClick()
{
    // A label cannot be disabled by the rules for the buttons, so the level and the presence of a
    // row are tested here.
    if (KSBLevel < ulUser || !ksb::assets::onRow(CDSh))
        return;
    TEditParamsForm params(this, QStringLiteral("Wijzigen datum aankoop"));
    params.GroupStyle = QStringLiteral("groupboxnotitlestyle");
    params.SetBounds(350, 150, 5);
    params.CreateGroup(QStringLiteral("main"), QStringLiteral("main"));
    // The group and parameter names are the key with which the date is read back below; both
    // places must use the same pair. The field starts with the present purchase date.
    params.AddDateParam(QStringLiteral("main"), QStringLiteral("datum"), QStringLiteral("Datum : "), 100,
                        number(CDSh, "datumaank"));
    const bool ok = ksb::ui::Presenter::instance().exec(&params) == QDialog::Accepted;
    afterDialog();
    if (!ok)
        return;
    const QString failed = QStringLiteral("FOUT : Datum Aankoop van Investering konden niet worden gewijzigd");
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_AFSh_UpdateDatumAank(int(number(CDSh, "BJNR")), int(number(CDSh, "VOLGNR")),
                                                     params.GetValue(QStringLiteral("main"), QStringLiteral("datum")).AsDateTime());
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {}, failed, r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, failed + QStringLiteral("\r\r") + exceptionText(e), this);
    }
    LeesInvesteringen(currRecNo());
}

void TAFSMainForm::Rapport(int pSoort)
{
    TAFS3000Form dialog(m_dm, this);
    // The dialog fills this record through Vul, after which it goes to the background jobs. The
    // report is therefore not made while this window waits, and only a failure in preparing it is
    // reported here.
    auto pars = ksb::datasnap::makeRecord<TAfdrukAFStabelPars>();
    dialog.StelIn(pSoort);
    const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
    afterDialog();
    if (!ok)
        return;
    pars->RNaam = pSoort == 1 ? QStringLiteral("Investeringsaftrek") : QStringLiteral("Afschrijvingstabel");
    try {
        dialog.Vul(*pars, pSoort);
        if (m_dm->BGJobs)
            m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    } catch (const std::exception &) {
        MsgError(1, {}, QStringLiteral("FOUT : Bij opmaken Rapport :") + pars->RNaam, this);
    }
}

// Narrows the list to the main group of the current row. When there is no row, or its group is not
// in SLniv1, the filter stays as it was and the list is simply read again.
void TAFSMainForm::pmh_SelNiv1Click()
{
    if (ksb::assets::onRow(CDSh)) {
        const int i = SLniv1.indexOf(text(CDSh, "NIV1").trimmed());
        if (i >= 0) {
            CBniv1->setCurrentIndex(i);
            // Setting the combo emits no signal when this group was already chosen. The explicit
            // call makes sure that SelNiv2 returns to "*", so an earlier choice of subgroup does
            // not keep limiting the list.
            CBniv1Change();
        }
    }
    LeesInvesteringen(-1);
}

void TAFSMainForm::pmh_SelNiv2Click()
{
    if (ksb::assets::onRow(CDSh)) {
        const QString niv2 = text(CDSh, "NIV2").trimmed();
        const int i = SLniv1.indexOf(text(CDSh, "NIV1").trimmed());
        if (i >= 0) {
            CBniv1->setCurrentIndex(i);
            // Must run before SLniv2 is searched, because it fills that list with the subgroups of
            // this main group. It also resets SelNiv2, which is why the subgroup is set after it.
            CBniv1Change();
            const int j = SLniv2.indexOf(niv2);
            if (j >= 0) {
                CBniv2->setCurrentIndex(j);
                // Set directly for the case in which the combo already stands on this index and
                // stays silent.
                SelNiv2 = SLniv2.at(j);
            }
        }
    }
    LeesInvesteringen(-1);
}

void TAFSMainForm::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Goes through closeEvent, so Escape also saves the position and hides the window.
    case Qt::Key_Escape: close(); return;
    case Qt::Key_F5: ksb::session::runReportingFailure([this] { LeesInvesteringen(-1); }, this); return;
    case Qt::Key_F3: EDsel->setFocus(); return;
    default: QDialog::keyReleaseEvent(event);
    }
}

void TAFSMainForm::closeEvent(QCloseEvent *event)
{
    // The position of a minimized window says nothing about where the user had placed it, so it is
    // not saved.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("AFSMAIN"), this);
    // The window is hidden and the close itself refused: the object keeps its list and filters and
    // can be shown again. The base class is not called, because it would end the dialog.
    hide();
    event->ignore();
}

void TAFSMainForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The contents are scaled again at each new size, after the base class has handled the event.
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}

bool TAFSMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The counters act as shortcuts to the buttons and follow their enabled state, so the rules of
    // ToonToestand apply here without being repeated. The event still goes on to the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == LBLaantalaan && BTNaankoop->isEnabled())
            ksb::session::runReportingFailure([this] { BTNaankoopClick(); }, this);
        if (watched == LBLaantalver && BTNverkoop->isEnabled())
            BTNverkoop->click();
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == LBLdatumaank)
        ksb::session::runReportingFailure([this] { LBLdatumaankDblClick(); }, this);
    return QDialog::eventFilter(watched, event);
}
