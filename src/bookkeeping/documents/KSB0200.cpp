/*
 * Shows one statement or entry with its booking lines and lets the user change, check and
 * definitively book it through server calls. A move in the followed list starts a short timer,
 * which leads to OpenDoc; that loads the tables through HerlaadDocument, sets the editing level
 * and has ZetKnoppen derive the buttons from it. The key handlers test those buttons, so a
 * button's state is also a permission. Frames replace the bottom pane while a line or balance is
 * edited, and FrameGesloten reloads what they may have changed. CurrDOCh must hold the document
 * key before a reload, since the request is built from it.
 */
#include "KSB0200.h"
#include "LineFrame.h"

#include "KSB0110.h"
#include "KSB0111.h"
#include "KSB0112.h"
#include "KSB0113.h"

#include "BASE500Objects.h"
#include "CheckPane.h"
#include "ColumnFoot.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "Marshal.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace ClientVar;
using ksb::documents::TKSBDocFrame;
using ksb::memtable::FieldType;
using ksb::memtable::TableModel;
using ksb::memtable::TFDMemTable;

namespace {

// The window's panels, one shown at a time: the window is measured by the panel it
// shows, so that the wider settlement panels do not keep the document panel from fitting
// a small screen.
class PanelStack : public QStackedWidget {
public:
    explicit PanelStack(QWidget *parent) : QStackedWidget(parent)
    {
        // The size hints depend on the page shown, so a page change must make the parent layout
        // ask for them again. Without this the window would keep the measures of the former page.
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    // Before a page is added there is no current widget, and the base class answers instead.
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QStackedWidget::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QStackedWidget::minimumSizeHint();
    }
};

// Height of one text line in a grid row. ZetRijHoogtes multiplies it: a description with two
// comment lines takes 3 x 24 = 72.
constexpr int kLineHeight = 24;
// Height of the bottom pane while no frame is open. SetCurrFrame restores it after a frame has
// brought its own height.
constexpr int kBottomHeight = 281;

// Hands the same pointer back with its own type, so that a widget can be created, named and stored
// in one statement.
template <typename W>
W *named(const char *name, W *w)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QPushButton *captionButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = named(name, new QPushButton(text, parent));
    b->setAutoDefault(false);
    return b;
}

// A round icon button of the line actions, with its hint.
QPushButton *iconButton(const char *name, const QString &text, const QString &hint, QWidget *parent)
{
    auto *b = captionButton(name, text, parent);
    b->setToolTip(hint);
    b->setFixedSize(34, 34);
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 17px; border: 1px solid #8a8a8a; }"
                                    "QPushButton:disabled { color: #b0b0b0; border-color: #d0d0d0; }"));
    return b;
}

QLineEdit *readOnly(const char *name, QWidget *parent, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *e = named(name, new QLineEdit(parent));
    e->setReadOnly(true);
    e->setAlignment(align);
    return e;
}

} // namespace

// Prepares the line table before the layout, because the grid model made in BuildLayout shows the
// calculated fields added here. The binding starts switched off, so nothing loads until
// StartDSRBinding is called.
TKSB0200Form::TKSB0200Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0200Form"));
    // Closing only hides the window; the object stays and can be started again. That is why
    // closeEvent releases the document's data itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    CurrDOCh.Initialiseren();
    // The booking lines: the statement's own account line (999999 and up) is the
    // movement the header shows; the line number and the description with its comment
    // are calculated.
    CDSd2.SetFilter([](const TFDMemTable &t) { return t.FieldByName(QStringLiteral("lynnr")).AsInteger() < 999999; });
    // With the filter on, a walk over the lines skips the statement's own account line.
    // BerekenTotalen therefore adds the statement's movement separately.
    CDSd2.SetFiltered(true);
    CDSd2.AddCalcField(QStringLiteral("CFlijn"), FieldType::String, 20);
    CDSd2.AddCalcField(QStringLiteral("CFcomm"), FieldType::String, 0);
    CDSd2.SetOnCalcFields([this](TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFlijn"))
            .SetAsString(t.FieldByName(QStringLiteral("lynnr")).AsString() + u'.'
                         + t.FieldByName(QStringLiteral("lynnr2")).AsString());
        QString text = t.FieldByName(QStringLiteral("oms")).AsString().trimmed();
        // The comment column can be absent from the loaded set. It is looked up first, and without
        // it the description stands alone.
        const QString comm = t.FindField(QStringLiteral("comm")) ? t.FieldByName(QStringLiteral("comm")).AsString() : QString();
        // Each kind of line end becomes a single \n, the character ZetRijHoogtes counts to size
        // the row. The checkbox is tested for null because BuildLayout creates it only after this
        // calculation is installed.
        if (CHBcomm && CHBcomm->isChecked() && !comm.trimmed().isEmpty())
            text += u'\n' + comm.trimmed().split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).join(u'\n');
        t.FieldByName(QStringLiteral("CFcomm")).SetAsString(text);
    });
    BuildLayout();
    // Single shot: each start gives one load at most, and the next move in the list has to start
    // it again.
    LoadDocTimer.setSingleShot(true);
    LoadDocTimer.setInterval(250);
    connect(&LoadDocTimer, &QTimer::timeout, this, [this] {
        ksb::session::runReportingFailure([this] { LoadDocTimerTimer(); }, this);
    });
    // Comes after BuildLayout, whose resize would otherwise overwrite what is loaded here.
    // closeEvent saves under the same name.
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB0200"), this);
    StopDSRBinding();
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

TKSB0200Form::~TKSB0200Form()
{
    // The page lists' tables go before their grids: their last notices must not reach
    // this half-destroyed window.
    for (QTableView *grid : {GRIDjph, GRIDxml, m_brsGrid, m_klGrid})
        if (grid) {
            grid->model()->disconnect(this);
            grid->selectionModel()->disconnect(this);
        }
    m_binding.detach();
}

// Builds the window from top to bottom: a header stack with a page for statements and one for
// entries, the lines with their totals and booking buttons, and a bottom stack that shows either
// the check pane or a frame. Then it creates the frames and wires the buttons. ZetKnoppen comes
// last, because it touches buttons from each of these parts.
void TKSB0200Form::BuildLayout()
{
    setWindowTitle(QStringLiteral("Financieel / Divers document"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The contents hang under this one panel, because resizeEvent scales the panel and not the
    // window itself.
    m_scalePanel = named("PANELscale", new QWidget(this));
    outer->addWidget(m_scalePanel);
    auto *pages = new QVBoxLayout(m_scalePanel);
    pages->setContentsMargins(0, 0, 0, 0);
    TCmain = named("TCmain", new PanelStack(m_scalePanel));
    pages->addWidget(TCmain);
    TImain_boeking = named("TImain_boeking", new QWidget(TCmain));
    TCmain->addWidget(TImain_boeking);
    auto *root = new QVBoxLayout(TImain_boeking);

    // Header: a statement or an entry.
    TCh = named("TCh", new QStackedWidget(m_scalePanel));
    TIh_fin = named("TIh_fin", new QWidget(TCh));
    auto *fin = new QGridLayout(TIh_fin);
    EDfin_dagb = readOnly("EDfin_dagb", TIh_fin);
    EDfin_saldobrs = readOnly("EDfin_saldobrs", TIh_fin, Qt::AlignRight | Qt::AlignVCenter);
    LBLfin_mudefault = named("LBLfin_mudefault", new QLabel(TIh_fin));
    EDfin_doc = readOnly("EDfin_doc", TIh_fin);
    EDfin_bdatum = readOnly("EDfin_bdatum", TIh_fin);
    EDfin_bs = readOnly("EDfin_bs", TIh_fin, Qt::AlignRight | Qt::AlignVCenter);
    EDfin_es = readOnly("EDfin_es", TIh_fin, Qt::AlignRight | Qt::AlignVCenter);
    EDfin_koers = readOnly("EDfin_koers", TIh_fin, Qt::AlignRight | Qt::AlignVCenter);
    LBLfin_mu1 = named("LBLfin_mu1", new QLabel(TIh_fin));
    LBLfin_mu2 = named("LBLfin_mu2", new QLabel(TIh_fin));
    for (QLabel *l : {LBLfin_mudefault, LBLfin_mu1, LBLfin_mu2})
        l->setMinimumWidth(40);
    BTNmain_koers_f = captionButton("BTNmain_koers_f", QStringLiteral("..."), TIh_fin);
    BTNmain_koers_f->setToolTip(QStringLiteral("Wijzig koers van uittreksel"));
    // Places a label in column c, its box in c + 1 and an optional extra in c + 2. The end
    // balance, given column 3, fills columns 3, 4 and 5, which is why columns 1 and 4 are the ones
    // that stretch.
    const auto finRow = [fin, this](int r, int c, const QString &label, QWidget *w, QWidget *extra = nullptr) {
        fin->addWidget(new QLabel(label, TIh_fin), r, c);
        fin->addWidget(w, r, c + 1);
        if (extra)
            fin->addWidget(extra, r, c + 2);
    };
    finRow(0, 0, QStringLiteral("Dagboek : "), EDfin_dagb);
    finRow(0, 3, QStringLiteral("Saldo Grootboek : "), EDfin_saldobrs, LBLfin_mudefault);
    finRow(1, 0, QStringLiteral("Uittreksel : "), EDfin_doc);
    finRow(1, 3, QStringLiteral("Beginsaldo : "), EDfin_bs, LBLfin_mu1);
    finRow(2, 0, QStringLiteral("Datum : "), EDfin_bdatum);
    finRow(2, 3, QStringLiteral("Eindsaldo  : "), EDfin_es, LBLfin_mu2);
    finRow(3, 0, QStringLiteral("Koers : "), EDfin_koers, BTNmain_koers_f);
    fin->setColumnStretch(1, 1);
    fin->setColumnStretch(4, 1);
    TCh->addWidget(TIh_fin);

    TIh_div = named("TIh_div", new QWidget(TCh));
    auto *div = new QGridLayout(TIh_div);
    EDdiv_dagb = readOnly("EDdiv_dagb", TIh_div);
    EDdiv_doc = readOnly("EDdiv_doc", TIh_div);
    EDdiv_bdatum = readOnly("EDdiv_bdatum", TIh_div);
    EDdiv_munt = readOnly("EDdiv_munt", TIh_div);
    EDdiv_koers = readOnly("EDdiv_koers", TIh_div, Qt::AlignRight | Qt::AlignVCenter);
    BTNmain_koers_d = captionButton("BTNmain_koers_d", QStringLiteral("..."), TIh_div);
    BTNmain_koers_d->setToolTip(QStringLiteral("Wijzig koers van uittreksel"));
    MEMOdiv_comm = named("MEMOdiv_comm", new QPlainTextEdit(TIh_div));
    MEMOdiv_comm->setReadOnly(true);
    MEMOdiv_comm->setMaximumHeight(70);
    div->addWidget(new QLabel(QStringLiteral("Dagboek : "), TIh_div), 0, 0);
    div->addWidget(EDdiv_dagb, 0, 1);
    div->addWidget(new QLabel(QStringLiteral("Journaalpost : "), TIh_div), 1, 0);
    div->addWidget(EDdiv_doc, 1, 1);
    div->addWidget(new QLabel(QStringLiteral("Datum : "), TIh_div), 2, 0);
    div->addWidget(EDdiv_bdatum, 2, 1);
    div->addWidget(new QLabel(QStringLiteral("Munt : "), TIh_div), 0, 3);
    div->addWidget(EDdiv_munt, 0, 4);
    div->addWidget(new QLabel(QStringLiteral("Koers : "), TIh_div), 1, 3);
    div->addWidget(EDdiv_koers, 1, 4);
    div->addWidget(BTNmain_koers_d, 1, 5);
    div->addWidget(new QLabel(QStringLiteral("Commentaar : "), TIh_div), 2, 3);
    div->addWidget(MEMOdiv_comm, 2, 4, 2, 2);
    div->setColumnStretch(1, 1);
    div->setColumnStretch(4, 1);
    TCh->addWidget(TIh_div);
    // One fixed height for both header pages, so the lines below do not shift when the window goes
    // from a statement to an entry.
    TCh->setFixedHeight(140);
    root->addWidget(TCh);

    // Body: the lines with their totals, and the booking buttons on the right.
    auto *bodyRow = new QHBoxLayout;
    PANELmain_body = named("PANELmain_body", new QWidget(m_scalePanel));
    auto *body = new QVBoxLayout(PANELmain_body);
    body->setContentsMargins(0, 0, 0, 0);
    GRIDd2 = named("GRIDd2", new QTableView(PANELmain_body));
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Other methods address these columns by position: 4 is the description that gets the current
    // cell, 5 the analytic account, 6 and 7 debit and credit, 8 the amount. Inserting or moving a
    // column means changing ZetKolommen, StelMuntIn, the totals foot and the calls that set the
    // current cell.
    m_d2Model = new TableModel(&CDSd2,
                               {{QStringLiteral("CFlijn"), QStringLiteral("Lijn"), centre, {}},
                                {QStringLiteral("kode"), QStringLiteral("K/L"), centre, {}},
                                {QStringLiteral("klnr"), QStringLiteral("K/L nr"), centre, {}},
                                {QStringLiteral("brs"), QStringLiteral("Rek.nr"), centre, {}},
                                {QStringLiteral("CFcomm"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("arek"), QStringLiteral("A.rek"), centre, {}},
                                {QStringLiteral("dbdoc"), QStringLiteral("Debet"), right, CurrDocFormat},
                                {QStringLiteral("crdoc"), QStringLiteral("Credit"), right, CurrDocFormat},
                                {QStringLiteral("bedrag"), QStringLiteral("Bedrag"), right, CurrDocFormat}},
                               this);
    GRIDd2->setModel(m_d2Model);
    StyleDataGrid(GRIDd2, 4);
    // The description can hold several lines, its comment below its text, and the row height is
    // computed for that.
    GRIDd2->setWordWrap(true);
    body->addWidget(GRIDd2, 1);
    auto *totals = new QHBoxLayout;
    CHBanal = named("CHBanal", new QCheckBox(QStringLiteral("Analytische boekingslijnen ook weergeven"), PANELmain_body));
    CHBcomm = named("CHBcomm", new QCheckBox(QStringLiteral("Commentaar lijnen ook weergeven"), PANELmain_body));
    auto *options = new QHBoxLayout;
    options->addWidget(CHBanal);
    options->addWidget(CHBcomm);
    options->addStretch();
    // The debit and credit totals under their columns, an entry's balance below them on
    // the side that lacks it; a statement's one total, what is still to be booked, under
    // the amount column.
    auto *foot = new ksb::documents::ColumnFoot(GRIDd2, PANELmain_body);
    m_foot = foot;
    LBLtotdb = named("LBLtotdb", new QLabel(foot));
    LBLtotcr = named("LBLtotcr", new QLabel(foot));
    LBLsaldoDB = named("LBLsaldoDB", new QLabel(foot));
    LBLsaldoCR = named("LBLsaldoCR", new QLabel(foot));
    LBLmain_mu3 = named("LBLmain_mu3", new QLabel(foot));
    for (QLabel *l : {LBLtotdb, LBLtotcr, LBLsaldoDB, LBLsaldoCR}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    }
    foot->put(LBLtotdb, {6}, 0);
    // Two columns, because exactly one of them is visible: ZetKolommen hides 7 for a statement and
    // 8 for an entry.
    foot->put(LBLtotcr, {7, 8}, 0);
    foot->put(LBLsaldoDB, {6}, 1);
    foot->put(LBLsaldoCR, {7}, 1);
    foot->setUnit(LBLmain_mu3);
    totals->addWidget(foot, 1);
    body->addLayout(totals);
    body->addLayout(options);
    bodyRow->addWidget(PANELmain_body, 1);

    PANELmain_body_buttonsright = named("PANELmain_body_buttonsright", new QWidget(m_scalePanel));
    auto *rightCol = new QVBoxLayout(PANELmain_body_buttonsright);
    rightCol->setContentsMargins(0, 0, 0, 0);
    BTNmain_klant = captionButton("BTNmain_klant", QStringLiteral("1. Klant"), PANELmain_body_buttonsright);
    BTNmain_leverancier = captionButton("BTNmain_leverancier", QStringLiteral("2. Leverancier"), PANELmain_body_buttonsright);
    BTNmain_rekening = captionButton("BTNmain_rekening", QStringLiteral("3. Rekening"), PANELmain_body_buttonsright);
    BTNmain_journaalpost = captionButton("BTNmain_journaalpost", QStringLiteral("4. Journaalpost"), PANELmain_body_buttonsright);
    BTNmain_betalingen = captionButton("BTNmain_betalingen", QStringLiteral("5. Betalings bestand"), PANELmain_body_buttonsright);
    BTNmain_forced = captionButton("BTNmain_forced", QStringLiteral("Wijzigen/Boeken toelaten\nvan dit document"),
                            PANELmain_body_buttonsright);
    for (QPushButton *b : {BTNmain_klant, BTNmain_leverancier, BTNmain_rekening, BTNmain_journaalpost, BTNmain_betalingen}) {
        b->setMinimumHeight(36);
        rightCol->addWidget(b);
    }
    rightCol->addStretch();
    rightCol->addWidget(BTNmain_forced);
    PANELmain_body_buttonsright->setFixedWidth(170);
    bodyRow->addWidget(PANELmain_body_buttonsright);
    root->addLayout(bodyRow, 1);

    // Bottom: the check pane with the line and document buttons, or the open frame.
    TCbottom = named("TCbottom", new QStackedWidget(m_scalePanel));
    TIbottom_basis = named("TIbottom_basis", new QWidget(TCbottom));
    auto *b = new QGridLayout(TIbottom_basis);
    MEMOctrl = named("MEMOctrl", new QPlainTextEdit(TIbottom_basis));
    MEMOctrl->setReadOnly(true);
    BTNmain_anal = captionButton("BTNmain_anal", QStringLiteral("&Analytisch"), TIbottom_basis);
    BTNmain_f28150 = captionButton("BTNmain_f28150", QStringLiteral("&Fiche 281.50"), TIbottom_basis);
    BTNmain_hoev = captionButton("BTNmain_hoev", QStringLiteral("&Hoeveelheden"), TIbottom_basis);
    BTNmain_btw = captionButton("BTNmain_btw", QStringLiteral("&BTW Roosters"), TIbottom_basis);
    BTNmain_edit = iconButton("BTNmain_edit", QStringLiteral("✎"), QStringLiteral("Wijzig geselecteerde boekingslijn"),
                              TIbottom_basis);
    BTNmain_delete = iconButton("BTNmain_delete", QStringLiteral("−"), QStringLiteral("Verwijder geselecteerde boekingslijn"),
                                TIbottom_basis);
    BTNmain_deleteall = iconButton("BTNmain_deleteall", QStringLiteral("✕"), QStringLiteral("Verwijder alle boekingslijnen"),
                                   TIbottom_basis);
    BTNmain_bses = iconButton("BTNmain_bses", QStringLiteral("±"),
                              QStringLiteral("Wijzigen begin- en eindsaldo van uittreksel"), TIbottom_basis);
    BTNmain_ganaarKL = iconButton("BTNmain_ganaarKL", QStringLiteral("K"), QStringLiteral("Ga naar klant/leveranciersfiche"),
                                  TIbottom_basis);
    BTNmain_ganaarbrs = iconButton("BTNmain_ganaarbrs", QStringLiteral("R"), QStringLiteral("Ga naar grootboekrekening"),
                                   TIbottom_basis);
    BTNmain_perjp = iconButton("BTNmain_perjp", QStringLiteral("P"), QStringLiteral("Periodieke Boekingen"), TIbottom_basis);
    BTNmain_docdf = iconButton("BTNmain_docdf", QStringLiteral("≡"), QStringLiteral("Open gekoppelde bestanden"),
                               TIbottom_basis);
    BTNmain_checkdocument = captionButton("BTNmain_checkdocument", QStringLiteral("Controleer Document (F9)"), TIbottom_basis);
    BTNmain_defboeken = captionButton("BTNmain_defboeken", QStringLiteral("9. Definitief Boeken"), TIbottom_basis);
    BTNmain_insertnew = captionButton("BTNmain_insertnew", QStringLiteral("Volgend Document Toevoegen (+)"), TIbottom_basis);
    BTNmain_next = captionButton("BTNmain_next", QStringLiteral("(F7)  ▼"), TIbottom_basis);
    BTNmain_prior = captionButton("BTNmain_prior", QStringLiteral("(F8)  ▲"), TIbottom_basis);
    auto *lineButtons = new QHBoxLayout;
    for (QPushButton *x : {BTNmain_anal, BTNmain_f28150, BTNmain_hoev, BTNmain_btw})
        lineButtons->addWidget(x);
    lineButtons->addStretch();
    auto *icons = new QHBoxLayout;
    for (QPushButton *x : {BTNmain_edit, BTNmain_delete, BTNmain_deleteall, BTNmain_bses, BTNmain_ganaarKL,
                           BTNmain_ganaarbrs, BTNmain_perjp, BTNmain_docdf})
        icons->addWidget(x);
    icons->addStretch();
    auto *docButtons = new QVBoxLayout;
    for (QPushButton *x : {BTNmain_checkdocument, BTNmain_defboeken, BTNmain_insertnew}) {
        x->setMinimumHeight(32);
        docButtons->addWidget(x);
    }
    auto *steps = new QHBoxLayout;
    steps->addWidget(BTNmain_prior);
    steps->addWidget(BTNmain_next);
    docButtons->addLayout(steps);
    docButtons->addStretch();
    b->addWidget(MEMOctrl, 0, 0);
    b->addLayout(lineButtons, 1, 0);
    b->addLayout(icons, 2, 0);
    b->addLayout(docButtons, 0, 1, 3, 1);
    b->setColumnStretch(0, 1);
    b->setRowStretch(0, 1);
    TCbottom->addWidget(TIbottom_basis);
    // An empty host page. SetCurrFrame moves a frame into its layout to show it.
    TIframe = named("TIframe", new QWidget(TCbottom));
    auto *frameLay = new QVBoxLayout(TIframe);
    frameLay->setContentsMargins(0, 0, 0, 0);
    TCbottom->addWidget(TIframe);
    TCbottom->setFixedHeight(kBottomHeight);
    root->addWidget(TCbottom);
    resize(ksb::ui::scaled(1011, ksb::ui::userScale()), ksb::ui::scaled(772, ksb::ui::userScale()));

    // The line frames, created once, unparented until shown.
    Frame_Edit = new TKSB0111Frame(m_dm, nullptr);
    Frame_BtwRoosters = new TKSB0110Frame(m_dm, nullptr);
    Frame_BsEs = new TKSB0112Frame(m_dm, nullptr);
    Frame_ChangeKoers = new TKSB0113Frame(m_dm, nullptr);
    // As children of the form the frames are destroyed with it. They move to the host page while
    // shown, and FrameGesloten brings them back here.
    for (TKSBDocFrame *f : std::initializer_list<TKSBDocFrame *>{Frame_Edit, Frame_BtwRoosters, Frame_BsEs, Frame_ChangeKoers}) {
        f->setParent(this);
        f->hide();
        // The frames share one handler, which uses the sender to decide what has to be reloaded.
        connect(f, &TKSBDocFrame::OnClose, this, [this](QObject *sender) {
            ksb::session::runReportingFailure([this, sender] { FrameGesloten(sender); }, this);
        });
    }

    // Wires a button so that its action runs through runReportingFailure, the wrapper that the
    // load timer and the keys use too.
    const auto on = [this](QPushButton *btn, std::function<void()> action) {
        connect(btn, &QPushButton::clicked, this,
                [this, action = std::move(action)] { ksb::session::runReportingFailure(action, this); });
    };
    on(BTNmain_checkdocument, [this] { ControleerDocument(); });
    on(BTNmain_defboeken, [this] { DefinitiefBoeken(); });
    on(BTNmain_next, [this] { Step(1); });
    on(BTNmain_prior, [this] { Step(-1); });
    on(BTNmain_insertnew, [this] { CreateNextDoc(); });
    on(BTNmain_edit, [this] { EditLijn(); });
    on(BTNmain_delete, [this] {
        // The line numbers are read from the current row, so there must be one.
        if (HasCurrentLine())
            VerwijderLijn(CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger(),
                          CDSd2.FieldByName(QStringLiteral("lynnr2")).AsInteger());
    });
    // Only the question is asked there; the deletion itself goes through VerwijderLijn.
    on(BTNmain_deleteall, [this] { VerwijderAlleLijnen(); });
    on(BTNmain_btw, [this] { OpenBtwRoosters(); });
    on(BTNmain_bses, [this] { OpenBsEs(); });
    on(BTNmain_koers_f, [this] { OpenKoers(); });
    on(BTNmain_koers_d, [this] { OpenKoers(); });
    on(BTNmain_ganaarbrs, [this] { GaNaarRekening(); });
    on(BTNmain_ganaarKL, [this] { GaNaarRelatie(); });
    on(BTNmain_docdf, [this] { OpenGekoppeldeBestanden(); });
    on(BTNmain_forced, [this] { ForceerWijzigen(); });
    on(BTNmain_hoev, [this] { OpenHoeveelheden(); });
    on(BTNmain_anal, [this] { OpenAnalytisch(); });
    on(BTNmain_f28150, [this] { OpenFiche28150(); });
    on(BTNmain_perjp, [this] { PeriodiekeBoeking(); });
    MaakLijnFrames();
    // Only the lines are loaded again, without a new check. The analytic box changes which lines
    // are asked for, the comment box changes the calculated description and with it the row
    // heights.
    for (QCheckBox *c : {CHBanal, CHBcomm})
        connect(c, &QCheckBox::toggled, this, [this] {
            ksb::session::runReportingFailure([this] { HerlaadDocument(false, true, false, false, false, false); }, this);
        });
    connect(GRIDd2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &idx) {
        // Grid rows count from 0 and record numbers from 1: row 0 is record 1. Keeping the table
        // on the selected row matters because the line actions read their values from the table,
        // not from the grid.
        if (idx.isValid() && CDSd2.Active())
            CDSd2.SetRecNo(idx.row() + 1);
        // The buttons depend on fields of the current line, so each change of row needs a new
        // pass.
        ZetKnoppen();
    });
    TCh->setCurrentWidget(TIh_fin);
    TCbottom->setCurrentWidget(TIbottom_basis);
    // Hidden until StartDSRBinding says that the host lets the user browse and add.
    for (QPushButton *x : {BTNmain_prior, BTNmain_next, BTNmain_insertnew})
        x->setVisible(false);
    // A colour value of 0 leaves the style sheet empty, so the two buttons keep their normal text
    // colour.
    const QString gridColour =
        GridFontColor == 0 ? QString() : QStringLiteral("color: %1;").arg(QColor::fromRgba(GridFontColor).name());
    BTNmain_prior->setStyleSheet(gridColour);
    BTNmain_next->setStyleSheet(gridColour);
    // VulDatasets shows it once a loaded header meets its conditions.
    BTNmain_forced->hide();
    InitPanelen();
    on(BTNmain_klant, [this] { ToonKlPaneel(QStringLiteral("K")); });
    on(BTNmain_leverancier, [this] { ToonKlPaneel(QStringLiteral("L")); });
    on(BTNmain_rekening, [this] { ToonBrsPaneel(); });
    on(BTNmain_journaalpost, [this] { ToonJpPaneel(); });
    on(BTNmain_betalingen, [this] { ToonXmlPaneel(); });
    ZetKnoppen();
}

void TKSB0200Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs after the base class, so the scaling works on the size the window has just received.
    ksb::ui::applyUserScale(m_scalePanel, UserSchaal);
}

// ---- binding to the list ----

void TKSB0200Form::StartDSRBinding(bool pBrowseAndAddDoc, TFDMemTable *pDS)
{
    // Starts following the host's list. The browse flag does more than show the buttons: Step and
    // CreateNextDoc do nothing without it.
    m_binding.follow(pDS);
    CurrBrowseAndAddDoc = pBrowseAndAddDoc;
    for (QPushButton *x : {BTNmain_prior, BTNmain_next, BTNmain_insertnew})
        x->setVisible(pBrowseAndAddDoc);
    // The list's current row is the first document to load.
    if (TFDMemTable *list = m_binding.list(); list && list->Active())
        DSRhDataChange();
}

// The pending timer must be stopped as well: its handler tests only for a current row, not whether
// the binding is enabled, and could otherwise load a document after the window was closed.
void TKSB0200Form::StopDSRBinding()
{
    m_binding.setEnabled(false);
    LoadDocTimer.stop();
}

// Stores the host's action for adding a document. Without one, CreateNextDoc does nothing, even
// when the window was started for browsing.
void TKSB0200Form::StelInDoCreateNextDoc(std::function<void()> pOnCreateNextDoc)
{
    OnCreateNextDoc = std::move(pOnCreateNextDoc);
}

// Reacts to a new current row in the list by scheduling a load; the document itself is not touched
// yet.
void TKSB0200Form::DSRhDataChange()
{
    if (!m_binding.enabled() || !m_binding.hasCurrentRow())
        return;
    const QString kind = m_binding.list()->FieldByName(QStringLiteral("soortdoc")).AsString().trimmed();
    // The window can show only statements (F) and entries (D). It closes on a row of another kind,
    // so that the former document does not stay open beside it.
    if (kind != QLatin1String("F") && kind != QLatin1String("D")) {
        close();
        return;
    }
    // The permission given through ForceerWijzigen holds for one document and ends when the list
    // moves.
    ForcedDtype0 = false;
    // A burst of moves loads once: the running timer is not restarted.
    if (!LoadDocTimer.isActive())
        LoadDocTimer.start();
}

// Reads the list's row at the moment the timer fires, not at the move that started it. With moves
// at 0, 100 and 200 ms, the single load at 250 ms takes the row reached at 200 ms.
void TKSB0200Form::LoadDocTimerTimer()
{
    LoadDocTimer.stop();
    if (!m_binding.hasCurrentRow())
        return;
    const auto f = [this](const char *name) { return m_binding.list()->FieldByName(QLatin1String(name)); };
    // The list row also carries a line number, so that OpenDoc can select that line.
    OpenDoc(f("bjnr").AsInteger(), f("soortdoc").AsString().trimmed(), f("dagb").AsString().trimmed(),
            f("volgnr").AsInteger(), f("lynnr").AsInteger(), f("lynnr2").AsInteger());
}

// Moves the list only. It does not load the document here.
void TKSB0200Form::Step(int pDirection)
{
    if (!m_binding.list() || !m_binding.list()->Active() || !m_binding.enabled() || !CurrBrowseAndAddDoc)
        return;
    if (pDirection > 0)
        m_binding.list()->Next();
    else
        m_binding.list()->Prior();
}

// Tests visible as well as enabled: the + key looks only at the enabled state, and the button can
// be enabled while the host allows no adding.
void TKSB0200Form::CreateNextDoc()
{
    if (OnCreateNextDoc && CurrBrowseAndAddDoc && BTNmain_insertnew->isVisible() && BTNmain_insertnew->isEnabled())
        OnCreateNextDoc();
}

// ---- loading ----

bool TKSB0200Form::OpenDoc(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                           int pLynnr2)
{
    // An open frame belongs to a line of the former document and is put away before that
    // document's tables close.
    if (FrameOpen())
        SetCurrFrame(nullptr);
    TCbottom->setCurrentWidget(TIbottom_basis);
    // Emptied first, so that a failed load leaves no lines of the former document on the screen.
    SluitDocument();
    MEMOdiv_comm->clear();
    // The key has to stand in CurrDOCh before the reload, which builds its request from it.
    // IsFinancieel is asked only after the kind is set here, because it decides whether the
    // transactions are loaded too.
    CurrDOCh.Bjnr = pBjnr;
    CurrDOCh.SoortDoc = pSoortDoc.trimmed();
    CurrDOCh.Dagb = pDagb.trimmed();
    CurrDOCh.Volgnr = pVolgnr;
    bool ok = HerlaadDocument(true, true, true, true, IsFinancieel(), true);
    // The header is filled only after a successful load, and the return value covers both steps.
    if (ok)
        ok = ToonHoofding();
    // The editing level follows from the status, the journal type and the user's rights.
    CurrViewLevel = TDocViewLevel::vlGrid;
    // With status 1, journal type 2 or higher gives limited editing and a lower type gives full
    // line editing. ForceerWijzigen works through this line: it makes the type 0, so the same
    // document comes out as elD2.
    if (CurrDOCh.Status == 1)
        CurrEditLevel = CurrDType >= 2 ? TDocEditLevel::elLimited : TDocEditLevel::elD2;
    else if (CurrDOCh.Status == 2)
        CurrEditLevel = TDocEditLevel::elDefGeboekt;
    // Comes last, so that a user below the normal level is a viewer whatever the status says.
    if (KSBLevel < ulUser)
        CurrEditLevel = TDocEditLevel::elViewer;
    // Selects the requested line, or the last one when the number is negative or not found.
    // Callers pass -1, -1 when they have no particular line.
    if (CDSd2.Active() && CDSd2.RecordCount() > 0) {
        if (!(pLynnr >= 0 && CDSd2.Locate(QStringLiteral("lynnr;lynnr2"), {pLynnr, pLynnr2})))
            CDSd2.Last();
        // Record 3 is grid row 2, hence the minus one.
        GRIDd2->setCurrentIndex(m_d2Model->index(CDSd2.RecNo() - 1, 4));
    }
    // Needs the editing level and the current line, so it follows both.
    ZetKnoppen();
    GRIDd2->setFocus();
    SyncCodaWindow();
    return ok;
}

// Closes the document's tables but keeps CurrDOCh, so the key remains known after the data is
// gone.
void TKSB0200Form::SluitDocument()
{
    CDSh.Close();
    CDSd2.Close();
    CDSd3.Close();
    CDSdf.Close();
    CDScoda.Close();
}

// Fetches the chosen parts of the document that CurrDOCh names. The flags stand for header, lines,
// details, linked files, transactions and check. The chosen tables are closed first, so after a
// false result they are closed and not out of date; tables that were not chosen keep their
// contents.
bool TKSB0200Form::HerlaadDocument(bool pH, bool pD2, bool pD3, bool pDF, bool pCoda, bool pCheck)
{
    if (pH)
        CDSh.Close();
    if (pD2)
        CDSd2.Close();
    if (pD3)
        CDSd3.Close();
    if (pDF)
        CDSdf.Close();
    if (pCoda)
        CDScoda.Close();
    // Follows the kind of document and the analytic box, both known before the data arrives.
    ZetKolommen();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    TDOCInfo info(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr);
    info.H = pH;
    info.D2 = pD2;
    info.D3 = pD3;
    info.DF = pDF;
    info.Coda = pCoda;
    info.CheckH = info.CheckD = pCheck;
    // With the analytic box off the request names line type B, the same type BerekenTotalen adds
    // up.
    info.D2soortlyn = CHBanal->isChecked() ? QString() : QStringLiteral("B");
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_GetD(&info, result);
    if (!result || !result->IsSuccess)
        return false;
    // The ledger balance comes with each answer, so it is refreshed even when only the lines were
    // asked for.
    EDfin_saldobrs->setText(ksb::rtl::FormatFloat(FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB, result->DPar1));
    if (sets)
        VulDatasets(info, *sets);
    // Without a check the pane and its error counts keep what the previous check left.
    if (pCheck)
        ToonControle(*result);
    return true;
}

// Copies the answer into the window's tables. The header goes first, because it sets the currency
// decimals and formats that the totals of the lines need.
void TKSB0200Form::VulDatasets(const TDOCInfo &info, ksb::datasnap::TFDJSONDataSets &sets)
{
    // A set that is missing from the answer leaves its table closed, which is why readers test
    // Active() first.
    const auto fill = [&sets](TFDMemTable &table, const char *name) {
        table.Close();
        if (auto *src = sets.GetDataSet(QLatin1String(name)))
            table.AppendData(*src);
    };
    if (info.H) {
        fill(CDSh, "KSBDOCH");
        if (CDSh.Active() && CDSh.RecordCount() > 0) {
            CDSh.First();
            CurrDOCh.ReadFromDS(CDSh);
            CurrDagbOms = CDSh.FieldByName(QStringLiteral("dagb_oms")).AsString().trimmed();
            // A forced document counts as type 0 whatever its journal says, and OpenDoc then
            // allows editing its lines.
            CurrDType = ForcedDtype0 ? 0 : CDSh.FieldByName(QStringLiteral("dagb_type")).AsInteger();
            // Must come before the lines are handled below: BerekenTotalen rounds with the
            // decimals set here.
            StelMuntIn();
            // Offered for journal types above 1, on a document that is not yet booked, to users
            // above the normal level. Once forced, the type is 0 and the button disappears by the
            // same test.
            BTNmain_forced->setVisible(CurrDType > 1 && CurrDOCh.Status < 2 && KSBLevel > ulUser);
        }
    }
    if (info.D2) {
        fill(CDSd2, "KSBDOCD2");
        ZetRijHoogtes();
        BerekenTotalen();
    }
    if (info.D3)
        fill(CDSd3, "KSBDOCD3");
    if (info.DF)
        fill(CDSdf, "KSBDOCF");
    if (info.Coda)
        fill(CDScoda, "CODA2H");
}

// Chooses the columns by kind of document: debit and credit for an entry, one amount for a
// statement. StelMuntIn calls it again after replacing the model's column list.
void TKSB0200Form::ZetKolommen()
{
    // Painting is held back until the widths and hidden columns are set, so the grid changes in
    // one step.
    GRIDd2->setUpdatesEnabled(false);
    const bool statement = IsFinancieel();
    const int keyWidths[] = {55, 40, 90, 70};
    for (int c = 0; c < 4; ++c)
        GRIDd2->setColumnWidth(c, keyWidths[c]);
    // The analytic account is shown only when the analytic lines are loaded too.
    GRIDd2->setColumnHidden(5, !CHBanal->isChecked());
    GRIDd2->setColumnWidth(5, 70);
    GRIDd2->setColumnHidden(6, statement);
    GRIDd2->setColumnHidden(7, statement);
    GRIDd2->setColumnHidden(8, !statement);
    for (int c : {6, 7, 8})
        GRIDd2->setColumnWidth(c, 100);
    GRIDd2->setUpdatesEnabled(true);
}

// Gives each row the height of its calculated description. The count is taken from the table and
// applied by position, so the grid rows must stand in the table's order.
void TKSB0200Form::ZetRijHoogtes()
{
    GRIDd2->setUpdatesEnabled(false);
    ILHeights.clear();
    if (CDSd2.Active()) {
        // The walk moves the table's cursor, so the record number is kept and put back. A value of
        // 0 means there was no current row to return to.
        const int at = CDSd2.RecNo();
        for (CDSd2.First(); !CDSd2.Eof(); CDSd2.Next())
            ILHeights << int(CDSd2.FieldByName(QStringLiteral("CFcomm")).AsString().count(u'\n')) + 1;
        if (at > 0)
            CDSd2.SetRecNo(at);
    }
    // A text with two line breaks counts as three lines.
    for (int r = 0; r < ILHeights.size(); ++r)
        GRIDd2->setRowHeight(r, kLineHeight * ILHeights.at(r));
    GRIDd2->setUpdatesEnabled(true);
}

// Takes decimals and symbol from the currency table and builds the amount format from them. When
// the currency is not found it shows a message and leaves the former decimals and formats in
// place.
void TKSB0200Form::StelMuntIn()
{
    const QString munt = CurrDOCh.Munt.trimmed();
    auto *mu = m_dm ? &m_dm->CDSmu : nullptr;
    // A filter still on the currency table could hide the document's currency from Locate.
    if (mu)
        mu->SetFiltered(false);
    if (!mu || !mu->Active() || !mu->Locate(QStringLiteral("afk"), munt)) {
        MsgError(1, {}, QStringLiteral("FOUT : Uittreksel niet gevonden"), this);
        return;
    }
    CurrDocDec = mu->FieldByName(QStringLiteral("muntdec")).AsInteger();
    const QString symbool = mu->FindField(QStringLiteral("symbool"))
                                ? mu->FieldByName(QStringLiteral("symbool")).AsString().trimmed()
                                : QString();
    // A currency without a symbol is shown by its code.
    CurrDocMuntSymbool = symbool.isEmpty() ? munt : symbool;
    // With 2 decimals the format becomes "#,##0.00"; with 0 it stays "#,##0", without a point.
    CurrDocFormat = QStringLiteral("#,##0");
    if (CurrDocDec > 0)
        CurrDocFormat += u'.' + QString(CurrDocDec, u'0');
    EDfin_bs->setText(ksb::rtl::FormatFloat(CurrDocFormat, CurrDOCh.Bs));
    EDfin_es->setText(ksb::rtl::FormatFloat(CurrDocFormat, CurrDOCh.Es));
    // Amount columns in both layouts get the format, including those hidden for this kind of
    // document.
    auto columns = m_d2Model->columns();
    for (int c : {6, 7, 8})
        columns[c].format = CurrDocFormat;
    m_d2Model->setColumns(columns);
    ZetKolommen();
    const bool statement = IsFinancieel();
    // A statement has one total, what remains to be booked, and it is shown in the credit label.
    // That label therefore stays visible for both kinds.
    LBLtotdb->setVisible(!statement);
    LBLsaldoDB->setVisible(!statement);
    LBLsaldoCR->setVisible(!statement);
    LBLtotcr->setVisible(true);
    // Comes after the columns and labels are shown or hidden, because the labels stand under the
    // visible columns. The cast holds because BuildLayout stores a ColumnFoot in this pointer.
    static_cast<ksb::documents::ColumnFoot *>(m_foot)->place();
    BTNmain_bses->setVisible(statement);
}

// Fills the header page that fits the kind of document and sets the window title. It reads
// CurrDOCh and the journal name, so the header must be loaded first. A standard exception on the
// way gives false, which OpenDoc passes on.
bool TKSB0200Form::ToonHoofding()
{
    try {
        const QString journal = CurrDagbOms + QStringLiteral(" (") + CurrDOCh.Dagb + u')';
        const QString date = ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), CurrDOCh.BDatum);
        const QString koers = ksb::rtl::FormatFloat(FormatKoers.isEmpty() ? QStringLiteral("0.00000000") : FormatKoers,
                                                    CurrDOCh.Koers);
        // The revision is joined to the number without a space: 125 and A read as 125A.
        const QString doc = CurrDOCh.Doc.trimmed() + CurrDOCh.Revisie.trimmed();
        if (IsFinancieel()) {
            CurrTitel = QStringLiteral("Financieel Uittreksel ");
            TCh->setCurrentWidget(TIh_fin);
            EDfin_dagb->setText(journal);
            EDfin_doc->setText(doc);
            EDfin_bdatum->setText(date);
            EDfin_bs->setText(ksb::rtl::FormatFloat(CurrDocFormat, CurrDOCh.Bs));
            EDfin_es->setText(ksb::rtl::FormatFloat(CurrDocFormat, CurrDOCh.Es));
            LBLfin_mudefault->setText(DefaultMunt);
            for (QLabel *l : {LBLfin_mu1, LBLfin_mu2, LBLmain_mu3})
                l->setText(CurrDOCh.Munt.trimmed());
            EDfin_koers->setText(koers);
            // Sets only whether the button is shown; ZetKnoppen decides whether it can be used.
            BTNmain_betalingen->setVisible(true);
            MEMOdiv_comm->setPlainText(CurrDOCh.Comm);
        } else {
            CurrTitel = QStringLiteral("Diverse Journaalpost ");
            TCh->setCurrentWidget(TIh_div);
            EDdiv_dagb->setText(journal);
            EDdiv_bdatum->setText(date);
            EDdiv_doc->setText(doc);
            EDdiv_munt->setText(CurrDOCh.Munt.trimmed());
            EDdiv_koers->setText(koers);
            MEMOdiv_comm->setPlainText(CurrDOCh.Comm);
            LBLmain_mu3->setText(CurrDOCh.Munt.trimmed());
            BTNmain_betalingen->setVisible(false);
        }
        // For bookkeeping number 3, kind F, journal BNK and number 12 the title ends in
        // "(Boekstuknummer 3.F.BNK.12)".
        CurrTitel += QStringLiteral(" (Boekstuknummer %1.%2.%3.%4)")
                         .arg(CurrDOCh.Bjnr)
                         .arg(CurrDOCh.SoortDoc, CurrDOCh.Dagb)
                         .arg(CurrDOCh.Volgnr);
        setWindowTitle(CurrTitel);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Adds up the lines and works out what is still missing. Example for a statement: lines of 100
// debit and 250 credit, balance from 1000 to 1200. The movement of 200 makes the debit 300, so
// SaldoFin is 50, and OpenBsEs passes that on to propose an end balance of 1150.
void TKSB0200Form::BerekenTotalen()
{
    TotDB = TotCR = 0;
    if (CDSd2.Active()) {
        const int at = CDSd2.RecNo();
        // Only lines of type B count, so the totals stay the same whether the analytic lines are
        // shown or not.
        for (CDSd2.First(); !CDSd2.Eof(); CDSd2.Next())
            if (CDSd2.FieldByName(QStringLiteral("soortlyn")).AsString().trimmed() == QLatin1String("B")) {
                TotDB += CDSd2.FieldByName(QStringLiteral("dbdoc")).AsFloat();
                TotCR += CDSd2.FieldByName(QStringLiteral("crdoc")).AsFloat();
            }
        if (at > 0)
            CDSd2.SetRecNo(at);
    }
    // Floating-point sums can be off by a tiny fraction, which would show as a difference.
    // Rounding to the currency's decimals removes it before the two sides are compared.
    TotDB = RoundDec(TotDB, CurrDocDec);
    TotCR = RoundDec(TotCR, CurrDocDec);
    const bool statement = IsFinancieel();
    if (statement) {
        // The bank account's own movement balances the booked lines.
        Bedrag = RoundDec(CurrDOCh.Es - CurrDOCh.Bs, CurrDocDec);
        // A rise of the balance goes to the debit side. A fall goes to the credit side as a
        // positive amount: from 500 to 420 adds 80 to the credit.
        if (Bedrag > 0)
            TotDB += Bedrag;
        else
            TotCR += -Bedrag;
    }
    LBLtotdb->setText(ksb::rtl::FormatFloat(CurrDocFormat, TotDB));
    LBLtotcr->setText(ksb::rtl::FormatFloat(CurrDocFormat, TotCR));
    // Overwrites the credit text set just above with the remainder. The method then returns, since
    // a statement does not use the two balance labels below.
    if (statement) {
        SaldoFin = RoundDec(TotDB - TotCR, CurrDocDec);
        LBLtotcr->setText(ksb::rtl::FormatFloat(CurrDocFormat, SaldoFin));
        return;
    }
    // The difference goes to the side that is short: 500 debit against 420 credit gives 80 under
    // credit. Equal sides take the other branch and show a zero under debit.
    if (TotDB > TotCR) {
        SaldoDB = 0;
        SaldoCR = RoundDec(TotDB - TotCR, CurrDocDec);
        LBLsaldoDB->clear();
        LBLsaldoCR->setText(ksb::rtl::FormatFloat(CurrDocFormat, SaldoCR));
    } else {
        SaldoDB = RoundDec(TotCR - TotDB, CurrDocDec);
        SaldoCR = 0;
        LBLsaldoDB->setText(ksb::rtl::FormatFloat(CurrDocFormat, SaldoDB));
        LBLsaldoCR->clear();
    }
}

// ---- enable rules ----

bool TKSB0200Form::HasCurrentLine() const
{
    // Record number 0 means that the table has no current row. Active is tested first.
    return CDSd2.Active() && CDSd2.RecNo() > 0;
}

// Sets the state of the buttons in passes: everything listed goes off, the editing level switches
// on what it allows, and the fiscal year, the kind of document and an open frame then take away
// again. The order matters, because a later pass overrules an earlier one. Call it after a change
// of line, level or frame.
void TKSB0200Form::ZetKnoppen()
{
    const QList<QPushButton *> lineAndDoc = {BTNmain_edit,      BTNmain_delete,   BTNmain_deleteall,     BTNmain_bses,
                                             BTNmain_ganaarKL,  BTNmain_ganaarbrs, BTNmain_perjp,        BTNmain_checkdocument,
                                             BTNmain_hoev,      BTNmain_anal,     BTNmain_f28150,        BTNmain_klant,
                                             BTNmain_leverancier, BTNmain_rekening, BTNmain_journaalpost, BTNmain_betalingen};
    for (QPushButton *x : lineAndDoc)
        x->setEnabled(false);
    // Hidden as well as disabled: the rate buttons appear only in the one case further down where
    // the rate may change.
    for (QPushButton *x : {BTNmain_koers_f, BTNmain_koers_d}) {
        x->setEnabled(false);
        x->setVisible(false);
    }
    BTNmain_next->setEnabled(CurrBrowseAndAddDoc);
    BTNmain_prior->setEnabled(CurrBrowseAndAddDoc);
    const auto L = CurrEditLevel;
    const bool open = CDSd2.Active();
    const bool line = HasCurrentLine();
    // The buttons of the current line that every level with a line offers.
    const auto lineButtons = [this] {
        // Reads the current row, so the callers below test for a line first.
        const QString kode = CDSd2.FieldByName(QStringLiteral("kode")).AsString().trimmed();
        BTNmain_ganaarKL->setEnabled(kode == QLatin1String("K") || kode == QLatin1String("L")
                                     || !CurrDOCh.Klnr.trimmed().isEmpty());
        BTNmain_ganaarbrs->setEnabled(true);
        // These three depend on the line itself: two need the flag J in their field, the third a
        // field that is not empty.
        BTNmain_hoev->setEnabled(CDSd2.FieldByName(QStringLiteral("hoev")).AsString().trimmed() == QLatin1String("J"));
        BTNmain_anal->setEnabled(CDSd2.FieldByName(QStringLiteral("anal")).AsString().trimmed() == QLatin1String("J"));
        BTNmain_f28150->setEnabled(!CDSd2.FieldByName(QStringLiteral("f28150")).AsString().trimmed().isEmpty());
    };
    bool check = false, book = false, next = false;
    switch (L) {
    case TDocEditLevel::elViewer:
        PANELmain_body_buttonsright->setVisible(false);
        break;
    case TDocEditLevel::elH: break;
    case TDocEditLevel::elLimited:
        PANELmain_body_buttonsright->setVisible(true);
        // Limited editing offers the check and the buttons that belong to a line, but neither
        // editing, deleting nor definitive booking.
        check = true;
        if (open && line)
            lineButtons();
        break;
    case TDocEditLevel::elD2:
        PANELmain_body_buttonsright->setVisible(true);
        // The one level that allows definitive booking, subject to the error count tested further
        // down.
        check = book = next = true;
        if (open) {
            BTNmain_bses->setEnabled(true);
            for (QPushButton *x :
                 {BTNmain_klant, BTNmain_leverancier, BTNmain_rekening, BTNmain_journaalpost, BTNmain_betalingen})
                x->setEnabled(true);
            // Without a known default currency nothing counts as foreign, so the rate buttons stay
            // away.
            const bool foreign = CurrDOCh.Munt.trimmed() != DefaultMunt && !DefaultMunt.isEmpty();
            // The rate can change only while there are no lines. The first line that is booked
            // makes these buttons disappear at the next pass.
            if (CDSd2.RecordCount() == 0 && foreign)
                for (QPushButton *x : {BTNmain_koers_f, BTNmain_koers_d}) {
                    x->setVisible(true);
                    x->setEnabled(true);
                }
            if (line) {
                BTNmain_edit->setEnabled(true);
                BTNmain_delete->setEnabled(true);
                BTNmain_deleteall->setEnabled(true);
                lineButtons();
            }
        }
        break;
    case TDocEditLevel::elDefGeboekt:
        PANELmain_body_buttonsright->setVisible(false);
        check = next = true;
        if (open && line) {
            // Editing stays possible on a booked document, but EditLijn then opens another frame
            // than the one for amounts.
            BTNmain_edit->setEnabled(true);
            BTNmain_perjp->setEnabled(true);
            lineButtons();
        }
        break;
    }
    BTNmain_checkdocument->setEnabled(check && open);
    // A check with critical errors keeps the booking off.
    BTNmain_defboeken->setEnabled(book && CurrCrErr == 0);
    // Only the enabled state is set here; whether the button is visible was decided by
    // StartDSRBinding.
    BTNmain_insertnew->setEnabled(next);
    if (L != TDocEditLevel::elDefGeboekt)
        PANELmain_body->setEnabled(CurrViewLevel == TDocViewLevel::vlGrid);
    // The fiscal year: nothing new in a year that takes no bookings, no line frames in a
    // closed one.
    if (!(BJKanErGeboektWorden && !BJAfgesloten))
        for (QPushButton *x : {BTNmain_insertnew, BTNmain_edit, BTNmain_perjp})
            x->setEnabled(false);
    // Set after the fiscal year was handled, so the closed year has to be tested once more right
    // below.
    BTNmain_btw->setEnabled(line && L != TDocEditLevel::elViewer && L != TDocEditLevel::elH);
    if (BJAfgesloten)
        for (QPushButton *x : {BTNmain_btw, BTNmain_hoev, BTNmain_f28150, BTNmain_anal})
            x->setEnabled(false);
    // Payment files are booked into statements only.
    if (!IsFinancieel())
        BTNmain_betalingen->setEnabled(false);
    // While a frame is open the grid and the booking buttons are locked, so the current line
    // cannot move away from the one in the frame.
    if (FrameOpen()) {
        PANELmain_body->setEnabled(false);
        PANELmain_body_buttonsright->setEnabled(false);
    } else {
        PANELmain_body_buttonsright->setEnabled(true);
    }
}

// ---- check and definitive booking ----

void TKSB0200Form::ControleerDocument()
{
    // Has the server check the document and shows the outcome without loading anything again.
    // Without an answer the pane and the counts stay as they were.
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result =
        proxy->B_DOC_FD_CheckDocument(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr);
    if (result)
        ToonControle(*result);
}

// Keeps the three counts for later, because ZetKnoppen needs the critical one each time it sets
// the booking button. During OpenDoc this runs while the editing level is still that of the former
// document; ZetKnoppen decides again once the new level is set.
void TKSB0200Form::ToonControle(const TResult &pResult)
{
    CurrCrErr = pResult.xCrErr;
    CurrErr = pResult.xErr;
    CurrWarn = pResult.xWarn;
    QStringList texts;
    if (!pResult.ExtMss.trimmed().isEmpty())
        texts = pResult.ExtMss.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    ksb::documents::ShowCheckPane(MEMOctrl, CurrCrErr, CurrErr, CurrWarn, texts);
    // Critical errors keep the booking off; otherwise the editing level decides.
    BTNmain_defboeken->setEnabled(CurrCrErr == 0 && CurrEditLevel == TDocEditLevel::elD2);
}

// Books the document in three steps: a fresh check on the server, a question when there are
// ordinary errors, and then the booking call. The fresh check matters because the counts on the
// screen can be older than the document.
void TKSB0200Form::DefinitiefBoeken()
{
    if (CurrDOCh.Status == 2 || !BTNmain_defboeken->isEnabled())
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto check =
        proxy->B_DOC_FD_CheckDocument(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr);
    // A failed check call is kept apart from a check that finds errors, which is handled next.
    if (!check || !check->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("SERVER ERROR : Dit Document kan NIET Definitief geboekt worden "), check.get(),
                   this);
        return;
    }
    // The call itself can succeed and still report critical errors. They end the booking without a
    // question.
    if (check->xCrErr > 0) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Dit Document kan NIET Definitief geboekt worden "), check.get(), this);
        return;
    }
    // Errors ask first; warnings alone do not.
    if (check->xErr > 0 && MsgQuestion(7, {8}, QString(), this) != mrYes)
        return;
    auto pars = ksb::datasnap::makeRecord<TDefBoekenPars>();
    pars->MSoort = 1;
    pars->RNr = 0;
    pars->AllOrCurrent = QStringLiteral("C");
    // The check has already run above, so the request does not ask for another one.
    pars->DoCheckFirst = false;
    pars->DOCSel->QRYnr = 3;
    // The four key fields name the document on the screen as the one to book.
    pars->DOCSel->Bjnr = CurrDOCh.Bjnr;
    pars->DOCSel->SoortDoc = CurrDOCh.SoortDoc;
    pars->DOCSel->Dagb = CurrDOCh.Dagb;
    pars->DOCSel->Volgnr = CurrDOCh.Volgnr;
    auto booking = m_dm->GetKSBServerMethodsClient(false);
    if (!booking)
        return;
    const auto result = booking->B_DOC_H_DefBoeken(pars.get());
    if (result && result->IsSuccess) {
        // Opens the document again to take over its status from the server, from which the editing
        // level follows. The numbers -1, -1 select the last line.
        OpenDoc(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, -1, -1);
        return;
    }
    // Refused: the user sees why; the document stays as shown.
    MsgErrorEx(0, {}, QStringLiteral("FOUT : Dit Document kan NIET Definitief geboekt worden "), result.get(), this);
}

// ---- lines ----

void TKSB0200Form::VerwijderAlleLijnen()
{
    if (!BTNmain_deleteall->isEnabled())
        return;
    // Only a yes goes on. The pair -1, -1 takes the place of a line number and is passed unchanged
    // to the same server call that deletes one line.
    if (MsgQuestion(0, {24, 5}, QString(), this) == mrYes)
        VerwijderLijn(-1, -1);
}

void TKSB0200Form::VerwijderLijn(int pLynnr, int pLynnr2)
{
    // Also needed when all lines are to go, because the document key for the call is read from the
    // current row.
    if (!HasCurrentLine())
        return;
    // Kept before the reload below, which closes the table and loses the position.
    const int at = CDSd2.RecNo();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        const auto f = [this](const char *n) { return CDSd2.FieldByName(QLatin1String(n)); };
        const auto result = proxy->B_DOC_FD_Delete(f("bjnr").AsInteger(), f("soortdoc").AsString().trimmed(),
                                                   f("dagb").AsString().trimmed(), f("volgnr").AsInteger(), pLynnr,
                                                   pLynnr2);
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Lijn kon niet verwijderd worden"), result.get(), this);
    }
    // Loaded again after a refusal too, so that the grid shows what the server holds.
    HerlaadDocument(false, true, false, false, false, true);
    if (CDSd2.Active() && CDSd2.RecordCount() > 0) {
        // Goes to the line above the deleted one: of 5 lines, deleting the 3rd selects record 2.
        // Deleting the 1st would give 0, which is raised to 1.
        CDSd2.SetRecNo(std::clamp(at - 1, 1, CDSd2.RecordCount()));
        GRIDd2->setCurrentIndex(m_d2Model->index(CDSd2.RecNo() - 1, 4));
    }
    ZetKnoppen();
    GRIDd2->setFocus();
}

// ---- frames ----

void TKSB0200Form::SetCurrFrame(TKSBDocFrame *pFrame)
{
    // Switches the bottom pane between the buttons and a frame. A frame moves into the host page
    // and the grid is locked; a null pointer brings the buttons back and also puts away an open
    // line frame.
    if (pFrame) {
        PANELmain_body->setEnabled(false);
        PANELmain_body_buttonsright->setEnabled(false);
        // Set before ZetKnoppen runs at the end, which locks or frees the panels by asking whether
        // a frame is open.
        FCurrFrame = pFrame;
        pFrame->setParent(TIframe);
        TIframe->layout()->addWidget(pFrame);
        pFrame->show();
        // The pane takes the height of the frame; ToonFrame may replace it afterwards.
        TCbottom->setFixedHeight(pFrame->height());
        TCbottom->setCurrentWidget(TIframe);
        CurrViewLevel = TDocViewLevel::vlEditing;
    } else {
        PANELmain_body->setEnabled(true);
        PANELmain_body_buttonsright->setEnabled(true);
        FCurrFrame = nullptr;
        // The line frame goes back to the form before its pointer is cleared, since afterwards
        // nothing here could reach it.
        if (FCurrLineFrame) {
            TIframe->layout()->removeWidget(FCurrLineFrame);
            FCurrLineFrame->hide();
            FCurrLineFrame->setParent(this);
            FCurrLineFrame = nullptr;
        }
        TCbottom->setCurrentWidget(TIbottom_basis);
        // A frame may have left the pane higher or lower than the buttons need.
        TCbottom->setFixedHeight(kBottomHeight);
        CurrViewLevel = TDocViewLevel::vlGrid;
    }
    ZetKnoppen();
}

// Shows a frame and puts the cursor in its first field. A positive height overrules the one
// SetCurrFrame took from the frame, so it has to be set after that call; -1 keeps the frame's own
// height.
void TKSB0200Form::ToonFrame(TKSBDocFrame *pFrame, int pHeight)
{
    SetCurrFrame(pFrame);
    if (pHeight > 0)
        TCbottom->setFixedHeight(pHeight);
    if (QWidget *first = pFrame->FirstField())
        first->setFocus();
}

// Opens the editing frame for the current line. The conditions are tested again here, because F2
// and the button both lead to this method.
void TKSB0200Form::EditLijn()
{
    if (!BTNmain_edit->isEnabled() || !HasCurrentLine() || FrameOpen())
        return;
    // A definitively booked document has status 2 and gets the other frame, not the one that
    // changes amounts.
    if (CurrDOCh.Status > 1) {
        OpenWijzigRekening();
        return;
    }
    const int lynnr = CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
    const int lynnr2 = CDSd2.FieldByName(QStringLiteral("lynnr2")).AsInteger();
    // A false result means the frame has nothing to edit, and it is not shown.
    if (!Frame_Edit->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr, lynnr2,
                            CurrDOCh.Munt, CurrDocDec))
        return;
    ToonFrame(Frame_Edit, 261);
}

void TKSB0200Form::OpenBtwRoosters()
{
    if (!BTNmain_btw->isEnabled() || !HasCurrentLine() || FrameOpen())
        return;
    // CFcomm can hold comment lines under the description. Only the part before the first line
    // break is passed on, so the frame gets the description alone.
    const auto f = [this](const char *n) { return CDSd2.FieldByName(QLatin1String(n)); };
    if (!Frame_BtwRoosters->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr,
                                   f("lynnr").AsInteger(), f("lynnr2").AsInteger(), CurrDOCh.Munt, f("brs").AsString(),
                                   f("CFcomm").AsString().section(u'\n', 0, 0), CurrDocDec, CurrDOCh.Koers))
        return;
    ToonFrame(Frame_BtwRoosters, 375);
}

void TKSB0200Form::OpenBsEs()
{
    if (!BTNmain_bses->isEnabled() || !IsFinancieel() || FrameOpen())
        return;
    // SaldoFin comes from the last BerekenTotalen and is what the frame takes off the end balance
    // for its proposal.
    if (!Frame_BsEs->StelIn(CurrDOCh, CurrDocDec, SaldoFin))
        return;
    ToonFrame(Frame_BsEs, -1);
}

void TKSB0200Form::OpenKoers()
{
    // Either button will do: each belongs to one header page, and ZetKnoppen switches both
    // together.
    if (!(BTNmain_koers_f->isEnabled() || BTNmain_koers_d->isEnabled()) || FrameOpen())
        return;
    if (!Frame_ChangeKoers->StelIn(CurrDOCh))
        return;
    ToonFrame(Frame_ChangeKoers, -1);
}

// Reloads what the closed frame may have changed, puts the frame away and checks the document
// again. The signal carries only the sender and not whether something was saved, so this happens
// after a cancel as well.
void TKSB0200Form::FrameGesloten(QObject *pSender)
{
    // A frame that is no longer the current one is ignored.
    if (pSender != FCurrFrame)
        return;
    // Read before the reload closes the table.
    const int at = CDSd2.Active() ? CDSd2.RecNo() : 0;
    if (pSender == Frame_Edit) {
        // A changed line affects the lines and their totals, so the header is left alone.
        HerlaadDocument(false, true, false, false, false, true);
        // Returns to the line that was edited. Should there be fewer lines now, the last one is
        // taken.
        if (CDSd2.Active() && at > 0 && CDSd2.SetRecNo(std::min(at, CDSd2.RecordCount())))
            GRIDd2->setCurrentIndex(m_d2Model->index(CDSd2.RecNo() - 1, 4));
    } else if (pSender == Frame_BsEs || pSender == Frame_ChangeKoers) {
        // Balances and rate stand in the header, so it is loaded again along with the lines, and
        // its boxes are then refilled.
        HerlaadDocument(true, true, false, false, false, true);
        ToonHoofding();
    }
    // Has to happen before SetCurrFrame clears the pointer to the frame.
    FCurrFrame->setParent(this);
    FCurrFrame->hide();
    SetCurrFrame(nullptr);
    ControleerDocument();
    GRIDd2->setFocus();
}

// ---- other document actions ----

void TKSB0200Form::GaNaarRekening()
{
    // Does nothing as long as no account lookup is installed in the session.
    auto &lookup = ksb::session::accountLookup();
    if (!BTNmain_ganaarbrs->isEnabled() || !HasCurrentLine() || !lookup.installed())
        return;
    lookup.ZoekRekening(this, CDSd2.FieldByName(QStringLiteral("brs")).AsString().trimmed(), 0);
}

void TKSB0200Form::GaNaarRelatie()
{
    auto &pickers = ksb::session::relationPickers();
    if (!BTNmain_ganaarKL->isEnabled() || !HasCurrentLine() || !pickers.installed())
        return;
    const QString kode = CDSd2.FieldByName(QStringLiteral("kode")).AsString().trimmed();
    // The button can also be enabled by the relation of the document, while the line itself has no
    // kind to search with.
    if (kode.isEmpty())
        return;
    auto picker = pickers.Create(this);
    if (!picker)
        return;
    // The search comes before the modal call, which blocks until the picker is closed.
    picker->ZoekAdres(kode, CDSd2.FieldByName(QStringLiteral("klnr")).AsString().trimmed(), 2, 0);
    picker->ShowModal();
}

void TKSB0200Form::OpenGekoppeldeBestanden()
{
    auto &windows = TDMForm::DocumentWindows();
    // The viewer receives the header table, so that table has to be open.
    if (!windows.DocumentViewer || !CDSh.Active())
        return;
    windows.DocumentViewer(this, CDSh);
    // Brings this window to the front again after the viewer call.
    activateWindow();
}

void TKSB0200Form::ForceerWijzigen()
{
    // The button is shown only when VulDatasets found the conditions met, so its visibility serves
    // as the test.
    if (!BTNmain_forced->isVisible())
        return;
    // Set before OpenDoc, because the journal type is read during the load. It stays set for later
    // reloads of this document, until the list moves.
    ForcedDtype0 = true;
    OpenDoc(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, -1, -1);
}

// ---- keys and closing ----

bool TKSB0200Form::DocumentKey(QKeyEvent *event)
{
    // The transactions get the key first; only what they leave is taken as a shortcut.
    if (CodaKey(event))
        return true;
    // Compares the typed character and not the key, so the digits also work on a keyboard where
    // they need Shift. Keys without text, such as the arrows, fall through.
    const QString ch = event->text().toUpper();
    if (ch.isEmpty())
        return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    std::function<void()> action;
    // The letters count only without Shift, and each shortcut works only while its button is
    // enabled.
    if (ch == QLatin1String("B") && !shift && BTNmain_btw->isEnabled())
        action = [this] { OpenBtwRoosters(); };
    else if (ch == QLatin1String("A") && !shift && BTNmain_anal->isEnabled())
        action = [this] { OpenAnalytisch(); };
    else if (ch == QLatin1String("F") && !shift && BTNmain_f28150->isEnabled())
        action = [this] { OpenFiche28150(); };
    else if (ch == QLatin1String("H") && !shift && BTNmain_hoev->isEnabled())
        action = [this] { OpenHoeveelheden(); };
    else if (ch == QLatin1String("+") && BTNmain_insertnew->isEnabled())
        action = [this] { CreateNextDoc(); };
    else if (ch == QLatin1String("9") && BTNmain_defboeken->isEnabled())
        action = [this] { DefinitiefBoeken(); };
    else if (ch == QLatin1String("1") && BTNmain_klant->isEnabled())
        action = [this] { ToonKlPaneel(QStringLiteral("K")); };
    else if (ch == QLatin1String("2") && BTNmain_leverancier->isEnabled())
        action = [this] { ToonKlPaneel(QStringLiteral("L")); };
    else if (ch == QLatin1String("3") && BTNmain_rekening->isEnabled())
        action = [this] { ToonBrsPaneel(); };
    else if (ch == QLatin1String("4") && BTNmain_journaalpost->isEnabled())
        action = [this] { ToonJpPaneel(); };
    else if (ch == QLatin1String("5") && BTNmain_betalingen->isEnabled() && BTNmain_betalingen->isVisible())
        action = [this] { ToonXmlPaneel(); };
    // False lets keyReleaseEvent hand the key on to the base class.
    if (!action)
        return false;
    ksb::session::runReportingFailure(action, this);
    return true;
}

void TKSB0200Form::keyReleaseEvent(QKeyEvent *event)
{
    // A page that adds lines has every key.
    if (TCmain->currentWidget() != TImain_boeking) {
        // Whatever the page leaves goes to the base class and not to the shortcuts below, so a
        // digit typed on a page cannot open another panel.
        if (PageKey(event))
            event->accept();
        else
            QWidget::keyReleaseEvent(event);
        return;
    }
    // An open frame has every key.
    if (FrameOpen()) {
        // When FCurrFrame is null, the open frame is the line frame. Escape goes to the frame here
        // and so does not reach the case below that closes the window.
        if (FCurrFrame ? FCurrFrame->FrameKey(event) : FCurrLineFrame->FrameKey(event))
            event->accept();
        else
            QWidget::keyReleaseEvent(event);
        return;
    }
    // Stays empty when the button of a key is disabled; the event then goes to the base class.
    std::function<void()> action;
    switch (event->key()) {
    case Qt::Key_F5:
        // Leaves the header out, so status, currency and editing level stay as they were when the
        // document was opened.
        action = [this] { HerlaadDocument(false, true, true, true, IsFinancieel(), true); };
        break;
    case Qt::Key_F7:
        if (BTNmain_next->isEnabled())
            action = [this] { Step(1); };
        break;
    case Qt::Key_F8:
        if (BTNmain_prior->isEnabled())
            action = [this] { Step(-1); };
        break;
    case Qt::Key_F9: action = [this] { ControleerDocument(); }; break;
    case Qt::Key_F2:
        if (BTNmain_edit->isEnabled())
            action = [this] { EditLijn(); };
        break;
    case Qt::Key_Delete:
        // ZetKnoppen enables this button only with a current line, so the row can be read without
        // another test.
        if (BTNmain_delete->isEnabled())
            action = [this] {
                VerwijderLijn(CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger(),
                              CDSd2.FieldByName(QStringLiteral("lynnr2")).AsInteger());
            };
        break;
    case Qt::Key_Escape: action = [this] { close(); }; break;
    default:
        if (DocumentKey(event)) {
            event->accept();
            return;
        }
        break;
    }
    if (action) {
        ksb::session::runReportingFailure(action, this);
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Saves the position, stops following the list and releases the document. The object itself stays
// alive, so the host can start it again.
void TKSB0200Form::closeEvent(QCloseEvent *event)
{
    // A minimized window has no size worth restoring, so the earlier position is kept.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB0200"), this);
    // Comes before the tables close, so that a waiting load cannot open a document again.
    StopDSRBinding();
    if (FrameOpen())
        SetCurrFrame(nullptr);
    SluitDocument();
    SyncCodaWindow(); // no statement open: its transactions close too
    event->accept();
}
