/*
 * Runs the window in which one purchase or sales document is entered, completed, checked and
 * booked. A change in the bound list, a button or a key leads to OpenDoc, which clears the fields,
 * has LeesDoc fetch the document, lets VulTabellen spread the answer over the memory tables and
 * ToonDoc show the header. CurrDOCh carries the key and header of the shown document, and
 * CurrEditingLevel says which part may be edited; ZetKnoppen derives the buttons from it and has
 * to run after each change of level. m_updating is on while code fills fields, so that
 * m_headerDirty marks what the user typed. A refused save of the header or of a booking line
 * leaves the typed input on screen.
 */
#include "KSB0100.h"
#include "KSB0102.h"
#include "KSB0103.h"
#include "KSB0104.h"
#include "KSB0105.h"
#include "KSB0106.h"
#include "KSB0107.h"
#include "KSB0108.h"
#include "KSB0109.h"
#include "KSB0114.h"

#include "BASE500Objects.h"
#include "CheckPane.h"
#include "ColumnFoot.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DocumentRules.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "TextFile.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QHash>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace ClientVar;
using ksb::memtable::TableColumn;
using ksb::memtable::TableModel;
using ksb::memtable::TFDMemTable;

namespace {

constexpr int kYes = 6; // the answer Yes of a question

// Rounds with RoundDec before printing, so the text follows that rounding and not the one of
// QString::number. Fixed notation without group separators: 1234.5 with 2 decimals becomes
// "1234.50", a form that the amount fields can hold and parseAmount gets back later.
QString amountText(double v, int decimals)
{
    return QString::number(RoundDec(v, decimals), 'f', decimals);
}

// Returns whether the text could be read as an amount. Callers give value a start value first,
// because several of them carry on with it whatever the answer is, for instance HeaderGewijzigd
// and LineAmount.
bool parseAmount(const QString &text, double &value)
{
    return ksb::documents::ParseTypedAmount(text, value);
}

// An amount field: digits, one decimal point and a sign; a typed "," becomes ".", so
// letters never reach the amount.
QLineEdit *amountEdit(QWidget *parent, TEditType kind = etSignedFloat)
{
    auto *edit = new TTMSFNCEdit(parent);
    edit->SetEditType(kind);
    edit->SetPrecision(2);
    return edit;
}

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The amount cell of the completion grid accepts only the signs of an amount.
class AmountCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The pattern limits which signs can be typed, not their order: "1-2" gets past it and is
        // turned back by the cellChanged handler in BuildLayout, which also refuses a comma. The
        // cast skips editors that are no line edit, and the validator is a child of the edit, so
        // it goes away with it.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9,.=]*")), edit));
        return editor;
    }
};

// Gives the widget its object name and hands it back, so creating, naming and storing fit in one
// assignment. The names are more than labels: OpenDoc finds the relation box again as
// "GRBh_klnaam", so that name has to stay the same in both places.
template <typename W>
W *named(const char *name, W *w)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

TKSB0100Form::TKSB0100Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0100Form"));
    // Closing hides the window and keeps the object, so it can be shown again with OpenDoc; it
    // lives until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    CurrDOCh.Initialiseren();
    // Has to come before the calls below, which already use EDklnr, EDd1_brs and the other widgets
    // made here.
    BuildLayout();
    LoadDocTimer.setSingleShot(true);
    LoadDocTimer.setInterval(1000);
    connect(&LoadDocTimer, &QTimer::timeout, this, [this] {
        ksb::session::runReportingFailure([this] { LoadDocTimerTimer(); }, this);
    });
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB0100"), this);
    ksb::ui::installEnterAsTab(this);
    // The relation number and the account number keep Enter for themselves, because their
    // returnPressed starts a lookup (ZoekRelatie and D1ZoekRekening).
    ksb::ui::keepEnter(EDklnr);
    ksb::ui::keepEnter(EDd1_brs);
    ksb::ui::installKeyUpPreview(this);
    SetupScanPane();
}

TKSB0100Form::~TKSB0100Form()
{
    ReleaseFrames();
    m_binding.detach();
}

// Creates the widgets, fills the choice lists that do not depend on the document, and connects the
// signals last. With that order, filling a combo box here neither runs D1Controle nor marks the
// header as changed.
void TKSB0100Form::BuildLayout()
{
    setWindowTitle(QStringLiteral("Aankoop / Verkoop Document"));
    auto *root = new QVBoxLayout(this);

    // Relation and status.
    PANELdocinfo = named("PANELdocinfo", new QWidget(this));
    auto *info = new QHBoxLayout(PANELdocinfo);
    info->setContentsMargins(0, 0, 0, 0);
    auto *relBox = named("GRBh_klnaam", new QGroupBox(QStringLiteral("Leverancier"), PANELdocinfo));
    auto *relLay = new QVBoxLayout(relBox);
    LBLklnaamgem = named("LBLklnaamgem", new QLabel(relBox));
    LBLklbtwnr = named("LBLklbtwnr", new QLabel(relBox));
    relLay->addWidget(LBLklnaamgem);
    relLay->addWidget(LBLklbtwnr);
    auto *statusBox = named("GRBh_status", new QGroupBox(QStringLiteral("Status Document"), PANELdocinfo));
    auto *statusLay = new QHBoxLayout(statusBox);
    LBLstatus = named("LBLstatus", new QLabel(statusBox));
    BTNrefresh = button("BTNrefresh", QStringLiteral("Vernieuwen"), statusBox);
    BTNrefresh->setToolTip(QStringLiteral("Document opnieuw inlezen"));
    BTNedith = button("BTNedith", QStringLiteral("Hoofding wijzigen (F4)"), statusBox);
    statusLay->addWidget(LBLstatus, 1);
    statusLay->addWidget(BTNrefresh);
    statusLay->addWidget(BTNedith);
    info->addWidget(relBox, 2);
    info->addWidget(statusBox, 1);
    root->addWidget(PANELdocinfo);

    // Header fields.
    PANELh = named("PANELh", new QWidget(this));
    auto *h = new QGridLayout(PANELh);
    h->setContentsMargins(0, 0, 0, 0);
    LBLkl = named("LBLkl", new QLabel(QStringLiteral("Leverancier (F3) :"), PANELh));
    EDklnr = named("EDklnr", new QLineEdit(PANELh));
    EDklnr->setMaxLength(10);
    EDdocnr = named("EDdocnr", new QLineEdit(PANELh));
    EDdocnr->setMaxLength(8);
    EDrevisie = named("EDrevisie", new QLineEdit(PANELh));
    EDrevisie->setMaxLength(1);
    EDrevisie->setFixedWidth(30);
    // Tab passes over the revision; a click still reaches it.
    EDrevisie->setFocusPolicy(Qt::ClickFocus);
    LBLmu1 = named("LBLmu1", new QLabel(PANELh));
    LBLmu2 = named("LBLmu2", new QLabel(PANELh));
    LBLmu3 = named("LBLmu3", new QLabel(PANELh));
    LBLwerkelijkgebruik = named("LBLwerkelijkgebruik", new QLabel(QStringLiteral("Werkelijk gebruik : "), PANELh));
    CBwerkelijkgebruik = named("CBwerkelijkgebruik", new QComboBox(PANELh));
    // The position in this list is what is stored: OpslaanEnJPmaken writes the index to Es and
    // ToonDoc turns Es back into the index, so 1 is 100%, 2 is 0% and 3 is a variable percentage.
    // Reordering the entries would change the meaning of documents already saved.
    CBwerkelijkgebruik->addItems({QStringLiteral("(nog niet geselecteerd)"), QStringLiteral("Werkelijk gebruik aan 100%"),
                                  QStringLiteral("Werkelijk gebruik aan 0%"),
                                  QStringLiteral("Werkelijk gebruik met variabel %")});
    EDfdatum = named("EDfdatum", new TQVCalendar(PANELh));
    EDbdatum = named("EDbdatum", new TQVCalendar(PANELh));
    EDvdatum = named("EDvdatum", new TQVCalendar(PANELh));
    CBfc = named("CBfc", new QComboBox(PANELh));
    // The text itself goes into the header's FC and into the proposal queries, while ResetDoc and
    // ToonDoc select by position: 0 is the invoice, 1 the credit note.
    CBfc->addItems({QStringLiteral("F"), QStringLiteral("C")});
    CBmu = named("CBmu", new QComboBox(PANELh));
    EDkoers = named("EDkoers", amountEdit(PANELh, etFloat));
    EDtotaal = named("EDtotaal", amountEdit(PANELh));
    EDbtw = named("EDbtw", amountEdit(PANELh));
    EDref = named("EDref", new QLineEdit(PANELh));
    EDref->setMaxLength(30);
    EDgm = named("EDgm", new QLineEdit(PANELh));
    EDgm->setMaxLength(20);
    CBbw = named("CBbw", new QComboBox(PANELh));
    CBbvrst = named("CBbvrst", new QComboBox(PANELh));
    MEMOcomm = named("MEMOcomm", new QPlainTextEdit(PANELh));
    MEMOcomm->setMaximumHeight(50); // two lines: the window fits a 768 pixel screen
    BTNOpslaanEnJPmaken =
        button("BTNOpslaanEnJPmaken", QStringLiteral("Opslaan en/of Journaalpost Opmaken  (F12)"), PANELh);
    CHBjpmaken = named("CHBjpmaken", new QCheckBox(PANELh));
    // Puts the label in column c and the field in c + 1. The calls therefore use columns 0, 2 and
    // 4, and the stretch set further down goes to 1, 3 and 5, so extra width ends up in the
    // fields.
    const auto row = [h](int r, int c, const QString &label, QWidget *w) {
        h->addWidget(new QLabel(label), r, c);
        h->addWidget(w, r, c + 1);
    };
    // A field with what follows it on its line (the revision, the currency code).
    const auto pair = [this](QWidget *first, QWidget *second) {
        auto *box = new QWidget(PANELh);
        auto *lay = new QHBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(first, 1);
        lay->addWidget(second);
        return box;
    };
    h->addWidget(LBLkl, 0, 0);
    h->addWidget(EDklnr, 0, 1);
    row(0, 2, QStringLiteral("Doc.Nr : "), pair(EDdocnr, EDrevisie));
    row(0, 4, QStringLiteral("F/C"), CBfc);
    row(1, 0, QStringLiteral("Documentdatum : "), EDfdatum);
    row(1, 2, QStringLiteral("Boekingsdatum : "), EDbdatum);
    row(1, 4, QStringLiteral("Vervaldatum : "), EDvdatum);
    row(2, 0, QStringLiteral("Totaal : "), pair(EDtotaal, LBLmu1));
    row(2, 2, QStringLiteral("BTW :"), pair(EDbtw, LBLmu2));
    row(2, 4, QStringLiteral("Munt : "), CBmu);
    row(3, 0, QStringLiteral("Referentie : "), EDref);
    row(3, 2, QStringLiteral("G.M. : "), EDgm);
    row(3, 4, QStringLiteral("Koers : "), pair(EDkoers, LBLmu3));
    row(4, 0, QStringLiteral("Betalingswijze : "), CBbw);
    row(4, 2, QStringLiteral("Boekingsvoorstel : "), CBbvrst);
    // Placed by hand instead of through row, which makes a nameless label: OpenDoc has to show or
    // hide this label together with its field.
    h->addWidget(LBLwerkelijkgebruik, 4, 4);
    h->addWidget(CBwerkelijkgebruik, 4, 5);
    row(5, 0, QStringLiteral("Commentaar : "), MEMOcomm);
    auto *save = new QHBoxLayout;
    save->addWidget(CHBjpmaken);
    save->addWidget(BTNOpslaanEnJPmaken);
    h->addLayout(save, 5, 2, 1, 4);
    // Tab follows the fields as entered: the actual use, made before the dates, comes
    // after the booking proposal beside it, not between the relation and the dates.
    QWidget::setTabOrder(CBbvrst, CBwerkelijkgebruik);
    for (int c : {1, 3, 5})
        h->setColumnStretch(c, 1);
    root->addWidget(PANELh);

    // Journal lines with their VAT grids, or the completion of a proposal.
    PANELd = named("PANELd", new QWidget(this));
    auto *d = new QVBoxLayout(PANELd);
    d->setContentsMargins(0, 0, 0, 0);
    TCmain = named("TCmain", new QStackedWidget(PANELd));
    TImain_d23 = named("TImain_d23", new QWidget(TCmain));
    auto *d23 = new QGridLayout(TImain_d23);
    // Little room above and below: the totals' two rows and the window still fit a
    // 768 pixel screen.
    {
        const QMargins m = d23->contentsMargins();
        d23->setContentsMargins(m.left(), 2, m.right(), 2);
    }
    GRIDd2 = named("GRIDd2", new QTableView(TImain_d23));
    GRIDd3 = named("GRIDd3", new QTableView(TImain_d23));
    // Other code addresses these columns by number: the totals hang under 4 and 5, VulTabellen
    // hides 0 and 2, and the current cell is set in column 1. Inserting or moving a column means
    // changing those places too. The model shows CDSd2 itself, so grid row r is record r + 1.
    m_d2Model = new TableModel(&CDSd2,
                               {{QStringLiteral("lynnr"), QStringLiteral("Lijn"), Qt::AlignCenter},
                                {QStringLiteral("brs"), QStringLiteral("Rek.nr"), Qt::AlignCenter},
                                {QStringLiteral("arek"), QStringLiteral("Anal.Rek"), Qt::AlignCenter},
                                {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                                {QStringLiteral("dbdoc"), QStringLiteral("Debet"), Qt::AlignRight | Qt::AlignVCenter,
                                 QStringLiteral("#,##0.00")},
                                {QStringLiteral("crdoc"), QStringLiteral("Credit"), Qt::AlignRight | Qt::AlignVCenter,
                                 QStringLiteral("#,##0.00")}},
                               this);
    m_d3Model = new TableModel(&CDSd3,
                               {{QStringLiteral("lynnr"), QStringLiteral("Lijn"), Qt::AlignCenter},
                                {QStringLiteral("rooster"), QStringLiteral("Rooster"), Qt::AlignCenter},
                                {QStringLiteral("bdoc"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                                 QStringLiteral("#,##0.00")}},
                               this);
    GRIDd2->setMinimumHeight(100);
    GRIDd3->setMinimumHeight(100);
    GRIDd2->setModel(m_d2Model);
    GRIDd3->setModel(m_d3Model);
    StyleDataGrid(GRIDd2, 3);
    StyleGrid(GRIDd3);
    GRIDd3->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GRIDd2->installEventFilter(this);
    CHBanal = named("CHBanal", new QCheckBox(QStringLiteral("Analytische boekingslijnen ook weergeven"), TImain_d23));
    CHBd2en3detailed = named(
        "CHBd2en3detailed", new QCheckBox(QStringLiteral("Boekingen en Roosters gedetailleerd weergeven"), TImain_d23));
    // The debit and credit totals under their columns of the journal lines (not under the
    // VAT grids beside them), the balance below them on the side that lacks it; the two
    // options on the line below.
    auto *totals = new QHBoxLayout;
    auto *foot = new ksb::documents::ColumnFoot(GRIDd2, TImain_d23);
    LBLtotdb = named("LBLtotdb", new QLabel(foot));
    LBLtotcr = named("LBLtotcr", new QLabel(foot));
    LBLsaldoDB = named("LBLsaldoDB", new QLabel(foot));
    LBLsaldoCR = named("LBLsaldoCR", new QLabel(foot));
    for (QLabel *l : {LBLtotdb, LBLtotcr, LBLsaldoDB, LBLsaldoCR})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    foot->put(LBLtotdb, {4}, 0);
    foot->put(LBLtotcr, {5}, 0);
    foot->put(LBLsaldoDB, {4}, 1);
    foot->put(LBLsaldoCR, {5}, 1);
    totals->addWidget(foot, 1);
    auto *options = new QHBoxLayout;
    options->addWidget(CHBanal);
    options->addWidget(CHBd2en3detailed);
    options->addStretch();
    d23->addWidget(GRIDd2, 0, 0);
    d23->addWidget(GRIDd3, 0, 1);
    d23->setRowStretch(0, 1);
    d23->setColumnStretch(0, 3);
    d23->setColumnStretch(1, 1);
    d23->addLayout(totals, 1, 0);
    d23->addLayout(options, 2, 0, 1, 2);
    TCmain->addWidget(TImain_d23);

    TImain_d1 = named("TImain_d1", new QWidget(TCmain));
    auto *c1 = new QGridLayout(TImain_d1);
    LBLd1_bvrsttitel = named("LBLd1_bvrsttitel", new QLabel(QStringLiteral("Vervolledigen Boekingsvoorstel"), TImain_d1));
    EDd1_afteboeken = named("EDd1_afteboeken", new QLineEdit(TImain_d1));
    EDd1_afteboeken->setReadOnly(true);
    // Column 0 (line number) and column 5 (amount) are read back by number in D1Totalen,
    // VervolledigenKlaar and the cellChanged handler, and the amount delegate is set on column 5,
    // so the columns cannot be shifted on their own.
    GRIDd1 = named("GRIDd1", new QTableWidget(0, 6, TImain_d1));
    GRIDd1->setHorizontalHeaderLabels({QStringLiteral("Lijn"), QStringLiteral("Rek.Nr"), QStringLiteral("Omschrijving"),
                                       QStringLiteral("%Aftrekbaar"), QStringLiteral("BTW%"), QStringLiteral("Bedrag")});
    GRIDd1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    GRIDd1->setSelectionMode(QAbstractItemView::SingleSelection);
    EDd1_totaal = named("EDd1_totaal", new QLineEdit(TImain_d1));
    EDd1_saldo = named("EDd1_saldo", new QLineEdit(TImain_d1));
    EDd1_totaal->setReadOnly(true);
    EDd1_saldo->setReadOnly(true);
    BTNd1_klaar = button("BTNd1_klaar", QStringLiteral("Klaar, Journaalpost Opmaken (F12)"), TImain_d1);
    c1->addWidget(LBLd1_bvrsttitel, 0, 0, 1, 2);
    c1->addWidget(new QLabel(QStringLiteral("Te boeken :")), 0, 2);
    c1->addWidget(EDd1_afteboeken, 0, 3);
    c1->addWidget(GRIDd1, 1, 0, 1, 4);
    c1->addWidget(new QLabel(QStringLiteral("Totaal :")), 2, 0);
    c1->addWidget(EDd1_totaal, 2, 1);
    c1->addWidget(new QLabel(QStringLiteral("Saldo : ")), 2, 2);
    c1->addWidget(EDd1_saldo, 2, 3);
    c1->addWidget(BTNd1_klaar, 3, 3);
    TCmain->addWidget(TImain_d1);
    d->addWidget(TCmain);
    root->addWidget(PANELd, 1);

    // Bottom: the action buttons with the check pane, or the line pane.
    TCbottom = named("TCbottom", new QStackedWidget(this));
    TIbasis = named("TIbasis", new QWidget(TCbottom));
    auto *b = new QGridLayout(TIbasis);
    BTNtoevoegen = button("BTNtoevoegen", QStringLiteral("Toevoegen (Ins)"), TIbasis);
    BTNtoevoegen->setToolTip(QStringLiteral("Boekingslijn toevoegen"));
    BTNwijzigen = button("BTNwijzigen", QStringLiteral("Wijzigen (F2)"), TIbasis);
    BTNwijzigen->setToolTip(QStringLiteral("Wijzig geselecteerde boekingslijn"));
    BTNverwijderen = button("BTNverwijderen", QStringLiteral("Verwijderen (Del)"), TIbasis);
    BTNverwijderen->setToolTip(QStringLiteral("Verwijder geselecteerde boekingslijn"));
    BTNmain_checkdocument = button("BTNmain_checkdocument", QStringLiteral("Controleer Document (F9)"), TIbasis);
    BTNmain_defboeken = button("BTNmain_defboeken", QStringLiteral("9. Definitief Boeken"), TIbasis);
    BTNmain_prior = button("BTNmain_prior", QStringLiteral("(F8)"), TIbasis);
    BTNmain_next = button("BTNmain_next", QStringLiteral("(F7)"), TIbasis);
    BTNmain_insertnew = button("BTNmain_insertnew", QStringLiteral("Volgend Document Toevoegen (+)"), TIbasis);
    MEMOctrl = named("MEMOctrl", new QPlainTextEdit(TIbasis));
    MEMOctrl->setReadOnly(true);
    b->addWidget(BTNtoevoegen, 0, 0);
    b->addWidget(BTNwijzigen, 0, 1);
    b->addWidget(BTNverwijderen, 0, 2);
    b->addWidget(BTNmain_prior, 1, 0);
    b->addWidget(BTNmain_next, 1, 1);
    b->addWidget(BTNmain_insertnew, 1, 2);
    b->addWidget(BTNmain_checkdocument, 2, 0, 1, 2);
    b->addWidget(BTNmain_defboeken, 2, 2);
    b->addWidget(MEMOctrl, 0, 3, 3, 1);
    b->setColumnStretch(3, 1);
    TCbottom->addWidget(TIbasis);

    TIinsertedit = named("TIinsertedit", new QWidget(TCbottom));
    auto *e = new QGridLayout(TIinsertedit);
    LBLd1_titel = named("LBLd1_titel", new QLabel(TIinsertedit));
    EDd1_brs = named("EDd1_brs", new QLineEdit(TIinsertedit));
    EDd1_oms = named("EDd1_oms", new QLineEdit(TIinsertedit));
    EDd1_oms->setReadOnly(true);
    EDd1_oms->setFocusPolicy(Qt::NoFocus);
    EDd1_dbdoc = named("EDd1_dbdoc", amountEdit(TIinsertedit));
    EDd1_crdoc = named("EDd1_crdoc", amountEdit(TIinsertedit));
    CBd1_bvrst = named("CBd1_bvrst", new QComboBox(TIinsertedit));
    CBd1_btwc = named("CBd1_btwc", new QComboBox(TIinsertedit));
    CBd1_btwt = named("CBd1_btwt", new QComboBox(TIinsertedit));
    LBLd1_aftrekp = named("LBLd1_aftrekp", new QLabel(QStringLiteral("%-Aftrekbaar"), TIinsertedit));
    EDd1_aftrekp = named("EDd1_aftrekp", new QLineEdit(TIinsertedit));
    MEMOd1_comm = named("MEMOd1_comm", new QPlainTextEdit(TIinsertedit));
    BTNd1_ok = button("BTNd1_ok", QStringLiteral("Ok  (F12)"), TIinsertedit);
    BTNd1_cancel = button("BTNd1_cancel", QStringLiteral("Annuleren"), TIinsertedit);
    e->addWidget(LBLd1_titel, 0, 0, 1, 6);
    const auto cell = [e](int r, int c, const QString &label, QWidget *w) {
        e->addWidget(new QLabel(label), r, c);
        e->addWidget(w, r + 1, c);
    };
    cell(1, 0, QStringLiteral("Rek.Nr"), EDd1_brs);
    cell(1, 1, QStringLiteral("Omschrijving"), EDd1_oms);
    cell(1, 2, QStringLiteral("Debet"), EDd1_dbdoc);
    cell(1, 3, QStringLiteral("Credit"), EDd1_crdoc);
    cell(3, 0, QStringLiteral("Boeking"), CBd1_bvrst);
    cell(3, 1, QStringLiteral("BTW-Code"), CBd1_btwc);
    cell(3, 2, QStringLiteral("BTW%"), CBd1_btwt);
    // Added apart from the cell helper for the same reason as the actual use in the header: the
    // label is hidden with its field when the document is a sales document.
    e->addWidget(LBLd1_aftrekp, 3, 3);
    e->addWidget(EDd1_aftrekp, 4, 3);
    e->addWidget(MEMOd1_comm, 1, 4, 4, 1);
    e->addWidget(BTNd1_ok, 1, 5);
    e->addWidget(BTNd1_cancel, 2, 5);
    TCbottom->addWidget(TIinsertedit);
    TCbottom->setFixedHeight(kBottomHeight);
    root->addWidget(TCbottom);
    resize(1400, 860);

    // The rates of the open year, in cache order.
    if (m_dm && m_dm->CDSbtwt.Active()) {
        // The position in this list, counted from 1, is the rate number of a booking line:
        // D1Bewaren stores index + 1 and D1Wijzigen selects btwt - 1, so the third entry is saved
        // as 3. Each row of the table must therefore become an entry, in table order and without a
        // "none" entry in front.
        for (m_dm->CDSbtwt.First(); !m_dm->CDSbtwt.Eof(); m_dm->CDSbtwt.Next())
            CBd1_btwt->addItem(QStringLiteral("BTW Tarief ")
                               + ksb::rtl::FormatFloat(QStringLiteral("0.00"),
                                                       m_dm->CDSbtwt.FieldByName(QStringLiteral("tarief")).AsFloat())
                                     .trimmed()
                               + u'%');
        CBd1_btwt->setCurrentIndex(0);
    }
    FillCurrencies();
    FillPaymentMethods();

    const auto on = [this](QPushButton *btn, std::function<void()> action) {
        connect(btn, &QPushButton::clicked, this,
                [this, action = std::move(action)] { ksb::session::runReportingFailure(action, this); });
    };
    // Reading the document again starts with ResetDoc, which throws typed input away, hence the
    // question first.
    on(BTNrefresh, [this] {
        if (MayDropInput())
            OpenDoc(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, -1, -1);
    });
    on(BTNedith, [this] { EditHeader(); });
    on(BTNOpslaanEnJPmaken, [this] { OpslaanEnJPmaken(); });
    on(BTNtoevoegen, [this] { D1Toevoegen(); });
    on(BTNwijzigen, [this] { Wijzigen(); });
    on(BTNverwijderen, [this] { D1Verwijderen(); });
    on(BTNmain_checkdocument, [this] { ControleerDocument(true, true); });
    on(BTNmain_defboeken, [this] { DefinitiefBoeken(); });
    on(BTNmain_prior, [this] { Step(-1); });
    on(BTNmain_next, [this] { Step(1); });
    on(BTNmain_insertnew, [this] { CreateNextDoc(); });
    on(BTNd1_ok, [this] { D1Bewaren(); });
    on(BTNd1_cancel, [this] { D1Annuleren(); });
    on(BTNd1_klaar, [this] { VervolledigenKlaar(); });
    connect(EDklnr, &QLineEdit::returnPressed, this,
            [this] { ksb::session::runReportingFailure([this] { ZoekRelatie(); }, this); });
    connect(EDd1_brs, &QLineEdit::returnPressed, this,
            [this] { ksb::session::runReportingFailure([this] { D1ZoekRekening(); }, this); });
    // textEdited comes from typing and not from setText. Changing one digit of a found account
    // thus withdraws the confirmation, while D1ZoekRekening and D1Wijzigen can write the number
    // without undoing it.
    connect(EDd1_brs, &QLineEdit::textEdited, this, [this] {
        D1BrsOkay = false;
        D1Controle();
    });
    // textChanged does come from setText as well, so D1Controle runs several times while the pane
    // is being filled. That does no harm, because each run judges the whole pane afresh, and the
    // methods that fill it call D1Controle once more at the end.
    for (QLineEdit *edit : {EDd1_dbdoc, EDd1_crdoc, EDd1_aftrekp})
        connect(edit, &QLineEdit::textChanged, this, [this] { D1Controle(); });
    for (QComboBox *combo : {CBd1_bvrst, CBd1_btwc, CBd1_btwt})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { D1Controle(); });
    GRIDd1->setItemDelegateForColumn(5, new AmountCellDelegate(GRIDd1));
    connect(GRIDd1, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (m_updating || c != 5)
            return;
        // An amount is typed with "." as decimal point; anything else is refused and the
        // cell keeps its previous amount.
        QTableWidgetItem *item = GRIDd1->item(r, c);
        bool ok = false;
        item->text().trimmed().toDouble(&ok);
        m_updating = true;
        if (ok)
            item->setData(Qt::UserRole, item->text());
        else
            item->setText(item->data(Qt::UserRole).toString());
        m_updating = false;
        D1Totalen();
    });
    // Header edits make the header dirty; reading a document in does not.
    const auto dirty = [this] {
        if (!m_updating)
            m_headerDirty = true;
    };
    // textEdited and activated come from the user alone, whereas textChanged of the comment box
    // further down also comes when code sets the text. For such signals the m_updating test in
    // dirty is what keeps a freshly read document clean.
    for (QLineEdit *edit : {EDklnr, EDdocnr, EDrevisie, EDkoers, EDtotaal, EDbtw, EDref, EDgm})
        connect(edit, &QLineEdit::textEdited, this, dirty);
    for (QComboBox *combo : {CBfc, CBmu, CBbw, CBbvrst, CBwerkelijkgebruik})
        connect(combo, &QComboBox::activated, this, dirty);
    connect(MEMOcomm, &QPlainTextEdit::textChanged, this, dirty);
    for (TQVCalendar *cal : {EDfdatum, EDbdatum, EDvdatum})
        connect(cal, &TQVCalendar::OnChange, this, dirty);
    connect(CBfc, &QComboBox::activated, this, [this] { CBfcChange(); });
    connect(EDfdatum, &TQVCalendar::OnExit, this, [this] {
        // Only for a new document: once it has been booked provisionally, changing the document
        // date leaves the booking date and the due date as they are.
        if (CurrDOCh.Status != 0 || m_updating)
            return;
        // The booking date follows the document date within the fiscal year.
        const double d = std::floor(EDfdatum->Date());
        // The whole part of the date is the day, so any time of day is dropped above. The day is
        // then kept within the fiscal year, where a bound of 0 counts as not set. In a year from
        // 01/01/2024 to 31/12/2024 a document dated 28/12/2023 gets booking date 01/01/2024, and
        // one dated 15/03/2024 keeps 15/03/2024.
        EDbdatum->SetDate(BJVanDatum > 0 && d < BJVanDatum ? BJVanDatum : BJTotDatum > 0 && d > BJTotDatum ? BJTotDatum : d);
        // Remembers the date as typed, not the one moved into the year; ResetDoc offers it as the
        // start date of the next document.
        StartWerkDatum = d;
        BerekenVervaldatum();
    });
    connect(EDgm, &QLineEdit::editingFinished, this, [this] { EDgm->setText(ksb::documents::FormatGM(EDgm->text())); });
    connect(CBmu, &QComboBox::activated, this,
            [this] { ksb::session::runReportingFailure([this] { HaalKoers(); }, this); });
    // The two options are part of the question sent to the server (see NewInfo) and no filter on
    // rows already here, so a change needs a new read. The analytic option touches the journal
    // lines alone; the detail option also changes the VAT grid, which is why it reads that again
    // too.
    connect(CHBanal, &QCheckBox::toggled, this, [this] { LeesDoc(false, false, true, false, false, false); });
    connect(CHBd2en3detailed, &QCheckBox::toggled, this, [this] { LeesDoc(false, false, true, true, false, false); });
    // Keeps the record of CDSd2 on the selected grid row, since changing and deleting take their
    // line from the current record. Rows count from 0 and records from 1, so row 2 is record 3.
    // The buttons follow, because not every journal line may be changed.
    connect(GRIDd2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &idx) {
        if (idx.isValid() && CDSd2.Active())
            CDSd2.SetRecNo(idx.row() + 1);
        ZetKnoppen();
    });
    BuildFrameHost();
    TCmain->setCurrentWidget(TImain_d23);
    TCbottom->setCurrentWidget(TIbasis);
}

// SLmuntdec runs parallel to CBmu: entry i holds the decimals of currency i, so both are cleared
// and filled together. Without a currency table there is one entry, the default currency or EUR,
// with 2 decimals.
void TKSB0100Form::FillCurrencies()
{
    CBmu->clear();
    SLmuntdec.clear();
    if (!m_dm || !m_dm->CDSmu.Active()) {
        CBmu->addItem(DefaultMunt.isEmpty() ? QStringLiteral("EUR") : DefaultMunt);
        SLmuntdec << 2;
        return;
    }
    auto &mu = m_dm->CDSmu;
    // The table belongs to the data module and is shared; a filter left on it would make
    // currencies disappear from the list.
    mu.SetFiltered(false);
    for (mu.First(); !mu.Eof(); mu.Next()) {
        CBmu->addItem(mu.FieldByName(QStringLiteral("afk")).AsString().trimmed());
        SLmuntdec << mu.FieldByName(QStringLiteral("muntdec")).AsInteger();
    }
}

// SLbw runs parallel to CBbw and holds the number stored in the header. Entry 0, no specific
// method, has number 0; ToonDoc and NeemRelatieDefaults fall back to that entry when a number is
// not in the list.
void TKSB0100Form::FillPaymentMethods()
{
    CBbw->clear();
    SLbw.clear();
    CBbw->addItem(QStringLiteral("(Geen Specifieke Betaalwijze)"));
    SLbw << 0;
    if (!m_dm || !m_dm->CDSbw.Active())
        return;
    auto &bw = m_dm->CDSbw;
    for (bw.First(); !bw.Eof(); bw.Next()) {
        CBbw->addItem(bw.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        SLbw << bw.FieldByName(QStringLiteral("nr")).AsInteger();
    }
}

// ---- binding to the list ----

void TKSB0100Form::StartDSRBinding(bool pBrowseAndAddDoc, TFDMemTable *pDS)
{
    m_binding.follow(pDS);
    CurrBrowseAndAddDoc = pBrowseAndAddDoc;
    // ZetKnoppen enables the prior and next buttons without looking at this flag, so hiding them
    // is not enough: Step and the keys F7, F8 and + test CurrBrowseAndAddDoc themselves.
    BTNmain_prior->setVisible(pBrowseAndAddDoc);
    BTNmain_next->setVisible(pBrowseAndAddDoc);
    BTNmain_insertnew->setVisible(pBrowseAndAddDoc);
    BindScanPane(pDS);
    // An open list counts as a change of its current row.
    if (TFDMemTable *list = m_binding.list(); list && list->Active())
        DSRhDataChange();
}

// Stores the action behind the add button and its + key, and stops following the list. While the
// binding is off, DSRhDataChange ignores whatever happens to the list.
void TKSB0100Form::StelInDoCreateNextDoc(std::function<void()> pOnCreateNextDoc)
{
    OnCreateNextDoc = std::move(pOnCreateNextDoc);
    m_binding.setEnabled(false);
}

// Stops following the list but leaves a load that is already waiting in LoadDocTimer to finish;
// StopDSRBinding cancels that one as well.
void TKSB0100Form::DropDSRBinding()
{
    m_binding.setEnabled(false);
}

// Used on closing. The timer has to stop together with the binding, because LoadDocTimerTimer does
// not ask whether the binding is on and would still load a document into the closed window.
void TKSB0100Form::StopDSRBinding()
{
    m_binding.setEnabled(false);
    LoadDocTimer.stop();
    UnbindScanPane();
}

void TKSB0100Form::DSRhDataChange()
{
    if (!m_binding.enabled() || !m_binding.hasCurrentRow())
        return;
    const QString kind = m_binding.list()->FieldByName(QStringLiteral("soortdoc")).AsString().trimmed();
    // This window handles purchase (A) and sales (V) documents; when the list moves to another
    // kind it closes itself.
    if (kind != QLatin1String("A") && kind != QLatin1String("V")) {
        close();
        return;
    }
    // A running timer is left alone and not started again, so the load comes one second after the
    // first change and takes the row that is current by then. Moving through rows at 0.0, 0.4 and
    // 0.9 seconds gives one load at 1.0, of the last row.
    if (!LoadDocTimer.isActive())
        LoadDocTimer.start();
}

void TKSB0100Form::LoadDocTimerTimer()
{
    LoadDocTimer.stop();
    if (!m_binding.hasCurrentRow())
        return;
    const auto f = [this](const char *name) { return m_binding.list()->FieldByName(QLatin1String(name)); };
    const int bjnr = f("bjnr").AsInteger(), volgnr = f("volgnr").AsInteger();
    // Trimmed on both sides of the comparison below, so padding spaces in the list do not make the
    // same document look like another one.
    const QString soortdoc = f("soortdoc").AsString().trimmed(), dagb = f("dagb").AsString().trimmed();
    // The same document with input pending: keep it; another one: ask first.
    const bool same = bjnr == CurrDOCh.Bjnr && soortdoc == CurrDOCh.SoortDoc.trimmed()
                      && dagb == CurrDOCh.Dagb.trimmed() && volgnr == CurrDOCh.Volgnr;
    if (!same && !MayDropInput())
        return;
    // lynnr and lynnr2 of the list row let OpenDoc stand on that journal line.
    OpenDoc(bjnr, soortdoc, dagb, volgnr, f("lynnr").AsInteger(), f("lynnr2").AsInteger());
}

// Input is pending when header fields were edited at the header level, or when the line pane is
// open, even if nothing was typed in it. Without pending input the answer is true and no question
// appears. The method changes no state: a caller that goes on has to clear the flag or close the
// pane itself.
bool TKSB0100Form::MayDropInput()
{
    const bool pending = (CurrEditingLevel == TDocEditingLevel::elH && m_headerDirty)
                         || TCbottom->currentWidget() == TIinsertedit;
    if (!pending)
        return true;
    return MsgQuestion(7, {}, QStringLiteral("De ingegeven gegevens zijn nog niet bewaard. Toch verdergaan ?"), this)
           == kYes;
}

// The tests on the list come before MayDropInput, so the user is not asked anything when no step
// is possible.
void TKSB0100Form::Step(int pDirection)
{
    if (!m_binding.list() || !m_binding.list()->Active() || !CurrBrowseAndAddDoc || !MayDropInput())
        return;
    // The question is answered: the load that follows may drop the input.
    m_headerDirty = false;
    // An open line pane counts as pending in MayDropInput, which the delayed load asks again;
    // closing it here keeps the same question from appearing twice for one step.
    D1Annuleren();
    if (pDirection > 0)
        m_binding.list()->Next();
    else
        m_binding.list()->Prior();
}

void TKSB0100Form::CreateNextDoc()
{
    if (OnCreateNextDoc && MayDropInput()) {
        // The answer was given in MayDropInput; the flag is cleared first so that loading the new
        // document does not ask again.
        m_headerDirty = false;
        OnCreateNextDoc();
    }
}

// ---- loading ----

std::unique_ptr<TDOCInfo> TKSB0100Form::NewInfo() const
{
    auto info = std::make_unique<TDOCInfo>(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr);
    // Without the option lines of kind B alone are asked for; with it no kind is named.
    // ToonD2Totalen adds up B lines only, so analytic lines that come along do not enter the
    // totals.
    info->D2soortlyn = CHBanal->isChecked() ? QString() : QStringLiteral("B");
    info->D2Grouped = info->D3Grouped = !CHBd2en3detailed->isChecked();
    return info;
}

// Brings the fields that depend on the relation or on typed input back to a start state before
// another document is read, so nothing of the previous relation remains if that read fails. KLbv =
// -1 means no due date code is known, and BerekenVervaldatum then leaves the due date alone. The
// flag m_updating keeps the filling from counting as input.
void TKSB0100Form::ResetDoc()
{
    m_updating = true;
    // The last document date typed for a new document goes before the general working date, which
    // suits entering a pile of documents of the same day.
    const TDateTime start = StartWerkDatum > 0 ? StartWerkDatum : WerkDatum;
    EDfdatum->SetDate(start);
    EDbdatum->SetDate(start);
    EDvdatum->SetDate(start);
    EDklnr->clear();
    LBLklnaamgem->clear();
    LBLklbtwnr->clear();
    KLOkay = false;
    KLbv = -1;
    KLbvrstF.clear();
    KLbvrstC.clear();
    KLbrs.clear();
    CBfc->setCurrentIndex(CurrDType == 2 ? 1 : 0);
    EDtotaal->setText(QStringLiteral("0"));
    EDbtw->setText(QStringLiteral("0"));
    CurrD1Saldo = 0;
    TCbottom->setCurrentWidget(TIbasis);
    m_updating = false;
    m_headerDirty = false;
}

// Shows the document with this key and sets the level that goes with it. The answer says whether
// the kind is one this window handles, A or V; it does not tell whether the read succeeded. Input
// still pending is dropped without a question, so callers that may lose it ask MayDropInput first.
// A pLynnr of -1 means that no particular journal line is wanted.
bool TKSB0100Form::OpenDoc(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                           int pLynnr2)
{
    ResetDoc();
    // The tables are closed before the read, so a failed read cannot leave lines of the previous
    // document under the new key.
    CDSh.Close();
    CDSd1.Close();
    CDSd2.Close();
    CDSd3.Close();
    // The key has to be in CurrDOCh before LeesDoc, because NewInfo takes it from there for the
    // question to the server.
    CurrDOCh.Bjnr = pBjnr;
    CurrDOCh.SoortDoc = pSoortDoc.trimmed();
    CurrDOCh.Dagb = pDagb.trimmed();
    CurrDOCh.Volgnr = pVolgnr;
    const bool purchase = CurrDOCh.SoortDoc == QLatin1String("A");
    CurrKL = purchase ? QStringLiteral("L") : QStringLiteral("K");
    if (auto *box = findChild<QGroupBox *>(QStringLiteral("GRBh_klnaam")))
        box->setTitle(purchase ? QStringLiteral("Leverancier") : QStringLiteral("Klant"));
    LBLkl->setText(purchase ? QStringLiteral("Leverancier (F3) :") : QStringLiteral("Klant (F3) :"));
    // The actual use applies to purchases, and then only when BTWDossierSoort is 1; otherwise
    // label and field are hidden together.
    const bool actualUse = purchase && BTWDossierSoort == 1;
    LBLwerkelijkgebruik->setVisible(actualUse);
    CBwerkelijkgebruik->setVisible(actualUse);
    TCmain->setCurrentWidget(TImain_d23);
    if (LeesDoc(true, true, true, true, true, true))
        ToonDoc();
    // The journal settings and VAT codes are read again only when the kind or the journal differs
    // from the previous document. This comparison must stay before SetRefValues, which overwrites
    // the remembered kind and journal; after it the two would always be equal.
    if (CurrDOCh.SoortDoc != RefSoortDoc || CurrDOCh.Dagb != RefDagb)
        LeesDagboekPar();
    SetRefValues();
    switch (CurrDOCh.Status) {
    case 0: CurrEditingLevel = TDocEditingLevel::elH; break;
    case 1: CurrEditingLevel = TDocEditingLevel::elD2; break;
    default: CurrEditingLevel = TDocEditingLevel::elDefGeboekt; break;
    }
    // Comes after the status, so that a user below this level gets the viewer level whatever the
    // state of the document.
    if (KSBLevel < ulUser)
        CurrEditingLevel = TDocEditingLevel::elViewer;
    CurrViewLevel = TDocViewLevel::vlGrid;
    // Position on the asked journal line, else the last.
    if (CDSd2.Active() && CDSd2.RecordCount() > 0) {
        if (!(pLynnr >= 0 && CDSd2.Locate(QStringLiteral("lynnr;lynnr2"), {pLynnr, pLynnr2})))
            CDSd2.Last();
        // Records count from 1 and model rows from 0. Column 1 is used because column 0, the line
        // number, is hidden outside the detailed display, and a hidden cell makes a poor current
        // cell.
        GRIDd2->setCurrentIndex(m_d2Model->index(CDSd2.RecNo() - 1, 1));
    }
    // Has to follow the choice of level, the check counts from LeesDoc and the position in CDSd2,
    // since the buttons depend on all three.
    ZetKnoppen();
    if (CurrDOCh.Status == 0)
        EDklnr->setFocus();
    else
        GRIDd2->setFocus();
    return purchase || CurrDOCh.SoortDoc == QLatin1String("V");
}

void TKSB0100Form::CloseDoc()
{
    CDSh.Close();
    CDSd1.Close();
    CDSd2.Close();
    CDSd3.Close();
    CDSdf.Close();
}

// The flags choose which tables are read; tables not asked for keep their rows. Answers false
// without a connection, when the server refuses or when no data comes back, and then nothing has
// been changed here. DPar1 of the result is the balance still to be booked, which D1Toevoegen
// proposes as the amount of the next line. With pCheck the server also checks the document and the
// outcome is shown.
bool TKSB0100Form::LeesDoc(bool pH, bool pD1, bool pD2, bool pD3, bool pDF, bool pCheck)
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
    if (!proxy)
        return false;
    auto info = NewInfo();
    info->H = pH;
    info->D1 = pD1;
    info->D2 = pD2;
    info->D3 = pD3;
    info->DF = pDF;
    info->CheckH = info->CheckD = pCheck;
    info->CalcD1Saldo = true;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_GetD(info.get(), result);
    if (!result || !result->IsSuccess || !sets)
        return false;
    VulTabellen(*info, *sets);
    CurrD1Saldo = RoundDec(result->DPar1, CurrDocMuntDec);
    if (pCheck)
        ToonControle(*result);
    return true;
}

void TKSB0100Form::VulTabellen(const TDOCInfo &info, ksb::datasnap::TFDJSONDataSets &sets)
{
    // Closes the table first, so old rows do not stay next to the new ones. A data set that is
    // missing from the answer leaves the table closed, which is why the rest of the window tests
    // Active() before reading.
    const auto fill = [&sets](TFDMemTable &table, const char *name) {
        table.Close();
        if (auto *src = sets.GetDataSet(QLatin1String(name)))
            table.AppendData(*src);
    };
    if (info.H) {
        fill(CDSh, "KSBDOCH");
        // Without a header row CurrDOCh stays as it was, including the key that OpenDoc put in it.
        if (CDSh.Active() && CDSh.RecordCount() > 0) {
            CDSh.First();
            CurrDOCh.ReadFromDS(CDSh);
        }
    }
    if (info.D1)
        fill(CDSd1, "KSBDOCD1");
    if (info.D2) {
        fill(CDSd2, "KSBDOCD2");
        // The line number is shown in the detailed display alone, and the analytic account only
        // when analytic lines are asked for. The widths and hidden columns are set after each
        // read, as the options decide what a row contains.
        GRIDd2->setColumnWidth(0, CHBd2en3detailed->isChecked() ? 40 : 0);
        GRIDd2->setColumnHidden(0, !CHBd2en3detailed->isChecked());
        GRIDd2->setColumnHidden(2, !CHBanal->isChecked());
        ToonD2Totalen();
    }
    if (info.D3) {
        fill(CDSd3, "KSBDOCD3");
        GRIDd3->setColumnHidden(0, !CHBd2en3detailed->isChecked());
        // The VAT grid's own buttons depend on the rows just read, so they are set again here and
        // not left to the caller.
        ZetRoosterKnoppen();
    }
    if (info.DF)
        fill(CDSdf, "KSBDOCF");
}

// Adds up the debit and credit of the B lines in CDSd2. The loop moves the record that the grid
// selection relies on, so the position is remembered and put back; with an empty table there is
// none to restore.
void TKSB0100Form::ToonD2Totalen()
{
    TotDB = totCR = 0;
    if (CDSd2.Active()) {
        const int at = CDSd2.RecNo();
        for (CDSd2.First(); !CDSd2.Eof(); CDSd2.Next())
            if (CDSd2.FieldByName(QStringLiteral("soortlyn")).AsString().trimmed() == QLatin1String("B")) {
                TotDB += CDSd2.FieldByName(QStringLiteral("dbdoc")).AsFloat();
                totCR += CDSd2.FieldByName(QStringLiteral("crdoc")).AsFloat();
            }
        if (at > 0)
            CDSd2.SetRecNo(at);
    }
    // Builds the mask from the decimals of the document currency: 2 decimals give "#,##0.00".
    const QString f = QStringLiteral("#,##0.") + QString(CurrDocMuntDec, u'0');
    LBLtotdb->setText(ksb::rtl::FormatFloat(f, TotDB));
    LBLtotcr->setText(ksb::rtl::FormatFloat(f, totCR));
    // The difference goes under the side that falls short. Debit 121.00 against credit 100.00
    // shows 21.00 under credit and leaves the debit side empty. When both are equal the second
    // branch runs and shows a zero under debit.
    if (TotDB > totCR) {
        SaldoDB = 0;
        SaldoCR = TotDB - totCR;
        LBLsaldoCR->setText(ksb::rtl::FormatFloat(f, SaldoCR));
        LBLsaldoDB->clear();
    } else {
        SaldoDB = totCR - TotDB;
        SaldoCR = 0;
        LBLsaldoDB->setText(ksb::rtl::FormatFloat(f, SaldoDB));
        LBLsaldoCR->clear();
    }
}

void TKSB0100Form::ApplyStatusLabel()
{
    static const char *const texts[] = {"Nieuw Document", "Voorlopig Geboekt", "Definitief Geboekt"};
    static const char *const colours[] = {"#702D2D", "#CD7A30", "#4C654C"};
    // Keeps the index inside the two arrays of three: a status above 2 shows as booked
    // definitively, a negative one as new.
    const int s = std::clamp(CurrDOCh.Status, 0, 2);
    LBLstatus->setText(QLatin1String(texts[s]));
    LBLstatus->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colours[s])));
}

// Fills the header fields from CurrDOCh. The order matters: the currency comes first because its
// decimals format the amounts, invoice or credit note comes before the relation because the
// proposals are fetched per kind, and the stored proposal is selected last because ZoekRelatie
// fills the list it is looked up in.
void TKSB0100Form::ToonDoc()
{
    m_updating = true;
    ApplyStatusLabel();
    EDdocnr->setText(CurrDOCh.Doc.trimmed());
    EDrevisie->setText(CurrDOCh.Revisie.trimmed());
    // The number and the revision can be typed only while the document still carries the
    // placeholder *SCAN*; a document with a real number keeps it.
    EDdocnr->setEnabled(CurrDOCh.Doc.trimmed() == QLatin1String("*SCAN*"));
    EDrevisie->setEnabled(EDdocnr->isEnabled());
    CBfc->setCurrentIndex(CurrDOCh.FC.trimmed() == QLatin1String("C") ? 1 : 0);
    const int mu = CBmu->findText(CurrDOCh.Munt.trimmed());
    CBmu->setCurrentIndex(std::max(mu, 0));
    // A currency that is not in the list leaves the box on its first entry, and the amounts then
    // get 2 decimals instead of those of that entry.
    CurrDocMuntDec = mu >= 0 && mu < SLmuntdec.size() ? SLmuntdec.at(mu) : 2;
    EDkoers->setText(QString::number(CurrDOCh.Koers, 'f', 8));
    ToonMunt();
    EDtotaal->setText(amountText(CurrDOCh.Totaal, CurrDocMuntDec));
    EDbtw->setText(amountText(CurrDOCh.Btw, CurrDocMuntDec));
    EDfdatum->SetDate(CurrDOCh.FDatum);
    EDbdatum->SetDate(CurrDOCh.BDatum);
    EDvdatum->SetDate(CurrDOCh.VDatum);
    EDref->setText(CurrDOCh.Ref);
    EDgm->setText(CurrDOCh.GM);
    // Es is stored as a number and is the index in the list; a value outside the list shows as not
    // selected.
    const int es = int(std::round(CurrDOCh.Es));
    CBwerkelijkgebruik->setCurrentIndex(es >= 0 && es < CBwerkelijkgebruik->count() ? es : 0);
    MEMOcomm->setPlainText(CurrDOCh.Comm);
    const int bw = SLbw.indexOf(int(std::round(CurrDOCh.Bs)));
    CBbw->setCurrentIndex(std::max(bw, 0));
    EDklnr->setText(CurrDOCh.Klnr.trimmed());
    // The stored relation, looked up without taking its defaults.
    KLOkay = false;
    if (!CurrDOCh.Klnr.trimmed().isEmpty())
        ZoekRelatie();
    // SLBvrst was rebuilt by ZoekRelatie just above. A proposal that no longer exists for this
    // relation gives -1 and shows as the entry without a proposal.
    const int p = SLBvrst.indexOf(CurrDOCh.Bvrst);
    CBbvrst->setCurrentIndex(std::max(p, 0));
    m_updating = false;
    m_headerDirty = false;
}

// Looks up the typed relation number and keeps the relation's settings in the KL members. It
// serves two callers: Enter in the field, where the relation's defaults are taken over into the
// header, and ToonDoc, where the stored header must stay as it is. If nothing is found, the
// relation counts as unconfirmed, its settings are emptied and the proposals shrink to the entry
// without one.
void TKSB0100Form::ZoekRelatie()
{
    auto &pickers = ksb::session::relationPickers();
    auto picker = pickers.installed() ? pickers.Create(this) : nullptr;
    // ToonDoc calls this with m_updating on, which is how the two uses are told apart. The value
    // is kept because the flag is switched on for both below and has to return to what the caller
    // had.
    const bool showing = m_updating;
    if (!picker || picker->ZoekAdres2(CurrKL, EDklnr->text().trimmed(), 2, 0) != 1) {
        LBLklnaamgem->clear();
        LBLklbtwnr->clear();
        KLOkay = false;
        KLbvrstF.clear();
        KLbvrstC.clear();
        KLbrs.clear();
        KLbv = -1;
        VulBoekingsvoorstellen();
        return;
    }
    const TADR *adr = picker->GetCurrAdr();
    const TADRKSB *ksb = picker->GetCurrKSB();
    m_updating = true;
    EDklnr->setText(adr->KLNR.trimmed());
    LBLklnaamgem->setText(adr->NaamGem());
    LBLklbtwnr->setText(adr->BtwNr);
    KLOkay = true;
    // A missing code becomes -1, the value that makes BerekenVervaldatum do nothing.
    KLbv = adr->Betvw > 0 ? adr->Betvw : -1;
    KLbtwt = ksb->Btwt;
    KLbvrstF = ksb->BvrstF.trimmed();
    KLbvrstC = ksb->BvrstC.trimmed();
    KLbrs = ksb->Brs1.trimmed();
    // Index 0 holds the value for an invoice, index 1 the one for a credit note;
    // NeemRelatieDefaults picks by the same index.
    KLref[0] = ksb->RefF;
    KLref[1] = ksb->RefC;
    KLcomm[0] = ksb->CommF;
    KLcomm[1] = ksb->CommC;
    KLbw[0] = ksb->BwF;
    KLbw[1] = ksb->BwC;
    const bool choose = CurrEditingLevel == TDocEditingLevel::elH && !showing;
    if (choose && CurrDOCh.Status < 2) {
        NeemRelatieDefaults();
        BerekenVervaldatum();
        const int mu = CBmu->findText(adr->Munt.trimmed());
        // Setting the index from code does not raise activated, the signal that normally fetches
        // the rate, so HaalKoers is called here. An unknown currency, or the one already chosen,
        // leaves the rate alone.
        if (mu >= 0 && mu != CBmu->currentIndex()) {
            CBmu->setCurrentIndex(mu);
            HaalKoers();
        }
        // The fields were filled with m_updating on and therefore did not mark the header
        // themselves, but the user did choose another relation.
        m_headerDirty = true;
    }
    m_updating = showing;
    // Needs KLOkay and the number that the picker gave back, so it comes after both are set.
    VulBoekingsvoorstellen();
    // A newly chosen relation starts with its first proposal, entry 1, or with entry 0 when it has
    // none. When a stored document is shown, ToonDoc makes this choice.
    if (choose)
        CBbvrst->setCurrentIndex(CBbvrst->count() < 2 ? 0 : 1);
}

// The relation's reference, comment and payment method for the chosen invoice or credit note.
void TKSB0100Form::NeemRelatieDefaults()
{
    const int c = CBfc->currentText() == QLatin1String("C") ? 1 : 0;
    EDref->setText(KLref[c]);
    MEMOcomm->setPlainText(KLcomm[c]);
    // With entry 0 alone there is nothing to choose; a method that is not in the list falls back
    // to that entry.
    if (CBbw->count() > 1)
        CBbw->setCurrentIndex(std::max(int(SLbw.indexOf(KLbw[c])), 0));
}

// Invoice or credit note chosen: the relation's proposals and defaults of that kind.
void TKSB0100Form::CBfcChange()
{
    if (m_updating)
        return;
    VulBoekingsvoorstellen();
    CBbvrst->setCurrentIndex(CBbvrst->count() > 1 ? 1 : 0);
    // The payment method first goes back to the entry without one, because without a confirmed
    // relation no default follows to replace that of the other kind.
    CBbw->setCurrentIndex(CBbw->count() > 0 ? 0 : -1);
    if (KLOkay && !EDklnr->text().trimmed().isEmpty())
        NeemRelatieDefaults();
}

// Fills the proposals of the confirmed relation for the chosen invoice or credit note. SLBvrst
// runs parallel to the box and holds the stored numbers, with -1 for the entry without a proposal.
// That first entry is there even when the relation is unknown or the query fails, so the box
// always has something to select.
void TKSB0100Form::VulBoekingsvoorstellen()
{
    CBbvrst->clear();
    SLBvrst.clear();
    CBbvrst->addItem(QStringLiteral("(Geen Boekingsvoorstel)"));
    SLBvrst << -1;
    const QString klnr = EDklnr->text().trimmed();
    if (klnr.isEmpty() || !KLOkay || !m_dm)
        return;
    // Puts a value between quotes for the query and doubles quotes inside it: a number typed as
    // 12'3 becomes '12''3' and stays one text value.
    const auto q = [](const QString &v) { return u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\''; };
    // The table exists per fiscal year, with the year number filled up to four digits: number 7
    // gives BJ0007BVRSTKLH.
    const QString table = QStringLiteral("BJ%1BVRSTKLH").arg(CurrDOCh.Bjnr, 4, 10, QLatin1Char('0'));
    if (!m_dm->Open_aTBL(table, QStringLiteral("volgnr,oms"),
                         QStringLiteral("KL=%1 AND klnr=%2 AND fc=%3").arg(q(CurrKL), q(klnr), q(CBfc->currentText())),
                         QStringLiteral("volgnr"), -1, -1))
        return;
    auto &t = m_dm->aTBL;
    for (t.First(); !t.Eof(); t.Next()) {
        CBbvrst->addItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        SLBvrst << t.FieldByName(QStringLiteral("volgnr")).AsInteger();
    }
    t.Close();
}

// Works out the due date from the document date and the relation's code, which gives a number of
// days and a mode to DueDate. Does nothing when no code is known or the document is booked
// definitively. A code missing from the table is reported, and the due date then equals the
// document date.
void TKSB0100Form::BerekenVervaldatum()
{
    if (KLbv == -1 || CurrDOCh.Status == 2 || !m_dm)
        return;
    auto &bv = m_dm->CDSbv;
    bv.SetFiltered(false);
    if (!bv.Active() || !bv.Locate(QStringLiteral("nr"), KLbv)) {
        MsgError(1, {},
                 QStringLiteral("FOUT : Vervaldagcode \"%1\" niet gevonden van %2 !!!")
                     .arg(KLbv)
                     .arg(CurrKL == QLatin1String("L") ? QStringLiteral("Leverancier") : QStringLiteral("Klant")),
                 this);
        EDvdatum->SetDate(EDfdatum->Date());
        return;
    }
    EDvdatum->SetDate(ksb::documents::DueDate(EDfdatum->Date(), bv.FieldByName(QStringLiteral("dagen")).AsInteger(),
                                              bv.FieldByName(QStringLiteral("mf")).AsString()));
}

// Gets the rate of the chosen currency on the booking date, not on the document date. For the
// default currency the rate is set to 1 without asking the server, and while no default currency
// is known each currency is treated that way. The decimals and the currency labels follow
// afterwards.
void TKSB0100Form::HaalKoers()
{
    if (CurrDOCh.Status == 2 || CBmu->currentIndex() < 0)
        return;
    const QString code = CBmu->currentText().trimmed();
    const bool foreign = !DefaultMunt.isEmpty() && code != DefaultMunt;
    if (foreign) {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        const auto r = proxy->B_LeesKoers(code, EDbdatum->Date());
        if (r)
            EDkoers->setText(QString::number(r->DPar1, 'f', 8));
    } else {
        EDkoers->setText(QString::number(1.0, 'f', 8));
    }
    // Taken after the rate, from the list parallel to CBmu; amounts formatted from here on follow
    // the new currency.
    CurrDocMuntDec = SLmuntdec.value(CBmu->currentIndex(), 2);
    ToonMunt();
}

// Shows the currency code beside the amounts, and the rate only for a foreign currency. Hiding the
// rate field has an effect on saving: OpslaanEnJPmaken looks at its visibility and stores a rate
// of 1 when it is hidden.
void TKSB0100Form::ToonMunt()
{
    const QString code = CBmu->currentText().trimmed();
    for (QLabel *label : {LBLmu1, LBLmu2, LBLmu3})
        label->setText(code);
    const bool foreign = !DefaultMunt.isEmpty() && code != DefaultMunt;
    EDkoers->setVisible(foreign);
    EDkoers->setEnabled(foreign);
    LBLmu3->setVisible(foreign);
}

// Reads what depends on the kind and the journal: the journal's type, which ResetDoc uses to start
// on a credit note, and the VAT codes for the line pane. SLd1_btwc runs parallel to the box, with
// an empty code for the first entry. It ends by remembering kind and journal, so OpenDoc can skip
// this work for the next document of the same journal.
void TKSB0100Form::LeesDagboekPar()
{
    CurrKL = CurrDOCh.SoortDoc == QLatin1String("A") ? QStringLiteral("L") : QStringLiteral("K");
    if (m_dm && m_dm->CDSdagb.Active()
        && m_dm->CDSdagb.Locate(QStringLiteral("soortdoc;dagb"), {CurrDOCh.SoortDoc, CurrDOCh.Dagb}))
        CurrDType = m_dm->CDSdagb.FieldByName(QStringLiteral("dtype")).AsInteger();
    CBd1_btwc->clear();
    SLd1_btwc.clear();
    CBd1_btwc->addItem(QStringLiteral("(Geen)"));
    SLd1_btwc << QString();
    if (m_dm && m_dm->CDSbtwc.Active()) {
        auto &c = m_dm->CDSbtwc;
        c.SetFiltered(false);
        // The soortdoc of a VAT code can hold several kinds, hence contains and not a plain
        // comparison: a code marked "AV" is offered for purchases and for sales.
        for (c.First(); !c.Eof(); c.Next())
            if (c.FieldByName(QStringLiteral("soortdoc")).AsString().trimmed().contains(CurrDOCh.SoortDoc)) {
                CBd1_btwc->addItem(c.FieldByName(QStringLiteral("oms")).AsString().trimmed());
                SLd1_btwc << c.FieldByName(QStringLiteral("btwc")).AsString().trimmed();
            }
    }
    CBd1_btwc->setCurrentIndex(0);
    RefSoortDoc = CurrDOCh.SoortDoc;
    RefDagb = CurrDOCh.Dagb;
}

// Remembers the header as the server has it, for HeaderGewijzigd to compare with. It runs after a
// document has been opened and after a save that leads to the completion of a proposal.
void TKSB0100Form::SetRefValues()
{
    RefSoortDoc = CurrDOCh.SoortDoc;
    RefDagb = CurrDOCh.Dagb;
    RefMunt = CurrDOCh.Munt.trimmed();
    RefTotaal = CurrDOCh.Totaal;
    RefBtw = CurrDOCh.Btw;
    RefKlnr = CurrDOCh.Klnr.trimmed();
    RefBvrst = CurrDOCh.Bvrst;
    RefFc = CurrDOCh.FC.trimmed();
}

// ---- levels ----

void TKSB0100Form::ZetKnoppen()
{
    // Switches the line buttons off and then on again where level and line allow it. The enabled
    // states count beyond the mouse: the key handling and the D1 methods test them before acting,
    // so this is the place where an action is allowed or not.
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNmain_checkdocument})
        b->setEnabled(false);
    const auto L = CurrEditingLevel;
    PANELh->setEnabled(L == TDocEditingLevel::elH);
    BTNmain_prior->setEnabled(true);
    BTNmain_next->setEnabled(true);
    BTNmain_checkdocument->setEnabled(L == TDocEditingLevel::elD2 || L == TDocEditingLevel::elDefGeboekt);
    // CurrCrErr comes from the last check shown, so one critical error blocks the definitive
    // booking until a new check comes back without any.
    BTNmain_defboeken->setEnabled(L == TDocEditingLevel::elD2 && CurrCrErr == 0);
    bool next = L == TDocEditingLevel::elD2 || L == TDocEditingLevel::elDefGeboekt;
    // Adding a document also needs a fiscal year that accepts bookings and is not closed, and a
    // user above viewer.
    if (next && !(BJKanErGeboektWorden && !BJAfgesloten && KSBLevel > ulViewer))
        next = false;
    BTNmain_insertnew->setEnabled(next);
    BTNedith->setVisible(L == TDocEditingLevel::elH || L == TDocEditingLevel::elD1 || L == TDocEditingLevel::elD2);
    BTNedith->setEnabled(L == TDocEditingLevel::elD2);
    if (L == TDocEditingLevel::elD2 && CDSd2.Active()) {
        BTNtoevoegen->setEnabled(true);
        BTNmain_checkdocument->setEnabled(true);
        if (CDSd2.RecNo() >= 1) {
            // Some journal lines have no booking line behind them, and their lynnr_d1 is below 1.
            // They cannot be changed or deleted, because both actions name the booking line to the
            // server by this number.
            const bool fromLine = CDSd2.FieldByName(QStringLiteral("lynnr_d1")).AsInteger() >= 1;
            BTNverwijderen->setEnabled(fromLine);
            BTNwijzigen->setEnabled(fromLine);
        }
    }
    ZetFrameKnoppen();
    // Outside the grid view the document panels are off, so the document underneath cannot be
    // changed meanwhile.
    PANELdocinfo->setEnabled(CurrViewLevel == TDocViewLevel::vlGrid);
    PANELd->setEnabled(CurrViewLevel == TDocViewLevel::vlGrid);
}

// ---- header ----

bool TKSB0100Form::HeaderGewijzigd() const
{
    // Decides whether a save must make the journal entry again. That is so for a new document, and
    // after a change of kind, relation, currency, total, VAT or proposal. Changing a date, the
    // reference or the comment alone gives false.
    double totaal = 0, btw = 0;
    parseAmount(EDtotaal->text(), totaal);
    parseAmount(EDbtw->text(), btw);
    const int bvrst = CBbvrst->currentIndex() >= 0 && CBbvrst->currentIndex() < SLBvrst.size()
                          ? SLBvrst.at(CBbvrst->currentIndex())
                          : -1;
    // A relation number that was typed but not confirmed does not count as a change, in step with
    // the save, which then keeps the stored number. Amounts are compared with a small margin,
    // because they are doubles and one side comes from text.
    return CBfc->currentText() != RefFc || (KLOkay ? EDklnr->text().trimmed() : CurrDOCh.Klnr.trimmed()) != RefKlnr
           || CBmu->currentText().trimmed() != RefMunt || std::abs(totaal - RefTotaal) > 1e-9
           || std::abs(btw - RefBtw) > 1e-9 || bvrst != RefBvrst || CurrDOCh.Status == 0;
}

// Checks the header fields, sends them, and continues with either the completion of the proposal
// or the document read afresh. The entry is made when HeaderGewijzigd finds a reason or the user
// ticks the box. Runs at the header level alone.
void TKSB0100Form::OpslaanEnJPmaken()
{
    if (CurrEditingLevel != TDocEditingLevel::elH)
        return;
    const bool make = HeaderGewijzigd() || CHBjpmaken->isChecked();
    // The input goes into a copy, so CurrDOCh still holds the stored header when a field is wrong
    // or the server refuses.
    TDOCh h;
    h.Initialiseren();
    h.Assign(CurrDOCh);
    double totaal = 0, btw = 0, koers = 1;
    // Every field that is not filled in correctly is named, so the user knows where to look.
    QStringList wrong;
    if (!parseAmount(EDtotaal->text(), totaal))
        wrong << QStringLiteral("Totaal");
    if (!parseAmount(EDbtw->text(), btw))
        wrong << QStringLiteral("BTW");
    // A hidden rate field means the default currency and is not judged.
    if (EDkoers->isVisible() && !parseAmount(EDkoers->text(), koers))
        wrong << QStringLiteral("Koers");
    if (CBbw->currentIndex() < 0)
        wrong << QStringLiteral("Betalingswijze");
    if (CBbvrst->currentIndex() < 0)
        wrong << QStringLiteral("Boekingsvoorstel");
    // A date typed as a day the month does not have (31/02) was taken as the month's last
    // day: said once, so the user sees which date is kept.
    const std::pair<TQVCalendar *, const char *> dates[] = {
        {EDfdatum, "Documentdatum"}, {EDbdatum, "Boekingsdatum"}, {EDvdatum, "Vervaldatum"}};
    // The calendar leaves the typed day and month in a property when it had to change them. Typing
    // 31/02 in 2025 is reported as 31/02/2025 not existing and 28/02/2025 taken. The property is
    // cleared after the message, so pressing save a second time accepts the date that was taken.
    for (const auto &[field, name] : dates) {
        const QString typed = field->property("ksbClampedFrom").toString();
        if (typed.isEmpty())
            continue;
        const QDate taken = ksb::rtl::toQDate(field->Date());
        wrong << QStringLiteral("%1 %2/%3 bestaat niet, %4 genomen")
                     .arg(QLatin1String(name), typed)
                     .arg(taken.year())
                     .arg(taken.toString(QStringLiteral("dd/MM/yyyy")));
        field->setProperty("ksbClampedFrom", QVariant());
    }
    if (!wrong.isEmpty()) {
        MsgError(1, {},
                 QStringLiteral("FOUT : niet alle gegevens zijn correct ingevuld !\n\nNiet correct : ") + wrong.join(QStringLiteral(", ")),
                 this);
        return;
    }
    h.Doc = EDdocnr->text().trimmed();
    h.Revisie = EDrevisie->text();
    h.Es = CBwerkelijkgebruik->currentIndex();
    // The VAT or ledger date LDatum has no field in this window and follows the booking date.
    h.BDatum = h.LDatum = EDbdatum->Date();
    h.FDatum = EDfdatum->Date();
    h.VDatum = EDvdatum->Date();
    h.FC = CBfc->currentText();
    h.Bvrst = SLBvrst.value(CBbvrst->currentIndex(), -1);
    // An unconfirmed number is not saved; the copy then keeps the relation that was stored.
    if (KLOkay)
        h.Klnr = EDklnr->text().trimmed();
    h.Ref = EDref->text();
    h.GM = EDgm->text();
    h.Munt = CBmu->currentText().trimmed();
    h.Koers = EDkoers->isVisible() ? koers : 1.0;
    h.Totaal = totaal;
    h.Btw = btw;
    h.Btwt = KLbtwt;
    h.Bs = SLbw.value(CBbw->currentIndex(), 0);
    // The amount without VAT follows from the two typed amounts: a total of 121.00 with 21.00 VAT
    // gives 100.00.
    h.LOmzDoc = totaal - btw;
    h.LBtwDoc = btw;
    h.Comm = MEMOcomm->toPlainText();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result = proxy->B_DOC_H_Update(&h, make);
    if (!result || !result->IsSuccess) {
        // Refused: the input stays for the user to correct.
        MsgErrorEx(1, {}, QStringLiteral("De hoofding van het document kon niet worden bewaard !"), result.get(), this);
        return;
    }
    m_headerDirty = false;
    // DPar1 at 1, without DPar2 at 1, means the proposal's lines still need amounts from the user.
    // CurrDOCh then takes over the saved header, because the completion does not read the header
    // again. In the other cases OpenDoc reads the stored document, including its new status.
    if (result->DPar2 != 1 && result->DPar1 == 1) {
        CurrDOCh.Assign(h);
        OpenVervolledigen();
    } else {
        OpenDoc(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, -1, -1);
    }
}

// Goes from the booking lines back to the header of a document booked provisionally. The tests are
// here and not at the callers, as F4 calls this without looking at the level. The status stays as
// it is, so leaving the document date does not adjust the other dates here.
void TKSB0100Form::EditHeader()
{
    if (CurrEditingLevel != TDocEditingLevel::elD2 || !BTNedith->isEnabled())
        return;
    CurrEditingLevel = TDocEditingLevel::elH;
    ZetKnoppen();
    EDfdatum->setFocus();
}

// ---- booking lines ----

void TKSB0100Form::FillLineProposals()
{
    // Fills the booking proposals for a line: those of this kind of document, for the chosen
    // invoice or credit note, and active. SLd1_bvrst runs parallel with the codes. When none fits,
    // the box has no selection and D1Controle keeps Ok off.
    CBd1_bvrst->clear();
    SLd1_bvrst.clear();
    if (!m_dm || !m_dm->CDSbvrst.Active())
        return;
    auto &p = m_dm->CDSbvrst;
    const QString fc = CBfc->currentText();
    p.SetFiltered(false);
    for (p.First(); !p.Eof(); p.Next()) {
        const auto v = [&p](const char *n) { return p.FieldByName(QLatin1String(n)).AsString().trimmed(); };
        if (v("soortdoc") == CurrDOCh.SoortDoc && v("fc") == fc && v("isactief") == QLatin1String("J")) {
            CBd1_bvrst->addItem(v("oms"));
            SLd1_bvrst << v("bvrst");
        }
    }
    CBd1_bvrst->setCurrentIndex(CBd1_bvrst->count() > 0 ? 0 : -1);
}

void TKSB0100Form::ShowBottom(QWidget *page)
{
    TCbottom->setCurrentWidget(page);
}

// Reads an amount for saving, with 0 for text that is no amount. D1Bewaren can use it without a
// test of its own because D1Controle keeps Ok off while a field cannot be read.
double TKSB0100Form::LineAmount(const QLineEdit *edit) const
{
    double v = 0;
    return parseAmount(edit->text(), v) ? v : 0.0;
}

// Opens the line pane for a new line, with the balance still to be booked as its amount and the
// relation's VAT rate and proposal selected. The account starts unconfirmed, so Ok stays off until
// one has been looked up.
void TKSB0100Form::D1Toevoegen()
{
    if (CurrDOCh.Status == 2 || !BTNtoevoegen->isEnabled())
        return;
    CurrD1Mode = QStringLiteral("I");
    CurrD1Lynnr = -1;
    EDd1_brs->clear();
    EDd1_oms->clear();
    D1BrsOkay = false;
    LBLd1_titel->setText(QStringLiteral("Toevoegen Boekingslijn"));
    MEMOd1_comm->setPlainText(MEMOcomm->toPlainText());
    // A positive balance is proposed as debit and a negative one as credit, and a credit note
    // turns the sides round. A balance of 100.00 fills debit with 100.00 on an invoice and credit
    // with 100.00 on a credit note; the other field gets 0.
    double proposed = CurrD1Saldo;
    if (CurrDOCh.FC.trimmed() == QLatin1String("C"))
        proposed = -proposed;
    EDd1_dbdoc->setText(proposed > 0 ? amountText(std::abs(proposed), CurrDocMuntDec) : QStringLiteral("0"));
    EDd1_crdoc->setText(proposed > 0 ? QStringLiteral("0") : amountText(std::abs(proposed), CurrDocMuntDec));
    const bool purchase = CurrDOCh.SoortDoc == QLatin1String("A");
    EDd1_aftrekp->setText(QStringLiteral("100"));
    EDd1_aftrekp->setVisible(purchase);
    LBLd1_aftrekp->setVisible(purchase);
    FillLineProposals();
    CBd1_btwc->setCurrentIndex(0);
    // Rate numbers count from 1 and list positions from 0. A number outside the list leaves the
    // previous choice.
    if (KLbtwt >= 1 && KLbtwt <= CBd1_btwt->count())
        CBd1_btwt->setCurrentIndex(KLbtwt - 1);
    const int p = SLd1_bvrst.indexOf(CurrDOCh.FC.trimmed() == QLatin1String("C") ? KLbvrstC : KLbvrstF);
    if (CBd1_bvrst->count() > 0)
        CBd1_bvrst->setCurrentIndex(std::max(p, 0));
    D1Controle();
    ShowBottom(TIinsertedit);
    EDd1_brs->setFocus();
}

// Opens the line pane with an existing booking line. The line is read from the server by its
// number instead of being taken from the grid, since a grid row shows a journal line and not the
// booking line behind it. If the answer does not hold exactly one line, the pane stays closed.
void TKSB0100Form::D1Wijzigen()
{
    if (CurrDOCh.Status == 2 || !BTNwijzigen->isEnabled() || !CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    CurrD1Mode = QStringLiteral("U");
    FillLineProposals();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    auto info = std::make_unique<TDOCInfo>(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr);
    info->D1 = true;
    info->D1lynnr = CDSd2.FieldByName(QStringLiteral("lynnr_d1")).AsInteger();
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_GetD(info.get(), result);
    if (!result || !result->IsSuccess || !sets)
        return;
    CurrD1Saldo = RoundDec(result->DPar1, CurrDocMuntDec);
    VulTabellen(*info, *sets);
    if (!CDSd1.Active() || CDSd1.RecordCount() != 1)
        return;
    CDSd1.First();
    const auto f = [this](const char *n) { return CDSd1.FieldByName(QLatin1String(n)); };
    CurrD1Lynnr = f("lynnr").AsInteger();
    EDd1_brs->setText(f("brs").AsString().trimmed());
    EDd1_oms->setText(f("oms").AsString().trimmed());
    const bool purchase = CurrDOCh.SoortDoc == QLatin1String("A");
    const double basis = f("bbasis").AsFloat();
    // Undoes the sign rule of D1Bewaren. A base amount of 50.00 is shown as debit 50.00 on a
    // purchase and as credit 50.00 on a sale; a negative one goes to the other side.
    const double debit = purchase ? basis : -basis;
    EDd1_dbdoc->setText(debit > 0 ? amountText(debit, CurrDocMuntDec) : QStringLiteral("0"));
    EDd1_crdoc->setText(debit > 0 ? QStringLiteral("0") : amountText(-debit, CurrDocMuntDec));
    EDd1_aftrekp->setText(purchase ? QString::number(f("aftrekp").AsFloat()) : QStringLiteral("100"));
    EDd1_aftrekp->setVisible(purchase);
    LBLd1_aftrekp->setVisible(purchase);
    // A proposal or VAT code that is no longer offered gives -1, which leaves the box empty.
    // D1Controle counts that as a fault, so the user has to choose another one before saving.
    CBd1_bvrst->setCurrentIndex(SLd1_bvrst.indexOf(f("bvrst").AsString().trimmed()));
    CBd1_btwc->setCurrentIndex(SLd1_btwc.indexOf(f("btwc").AsString().trimmed()));
    CBd1_btwt->setCurrentIndex(f("btwt").AsInteger() - 1);
    MEMOd1_comm->setPlainText(f("comm").AsString());
    LBLd1_titel->setText(QStringLiteral("Wijzigen Boekingslijn"));
    // The account comes from a stored line and needs no new lookup; typing in the field withdraws
    // this again.
    D1BrsOkay = true;
    D1Controle();
    ShowBottom(TIinsertedit);
    (debit != 0 ? EDd1_dbdoc : EDd1_crdoc)->setFocus();
}

// Looks up the typed account and takes over its description, VAT code, deductible percentage and
// rate, so these replace what was in the pane. If no account comes back, the pane and its
// confirmation stay as they were. For sales the account's sales VAT code is used and the
// percentage is 100.
void TKSB0100Form::D1ZoekRekening()
{
    auto &lookup = ksb::session::accountLookup();
    if (!lookup.installed())
        return;
    const auto account = lookup.ZoekRekening(this, EDd1_brs->text().trimmed(), 0);
    if (!account)
        return;
    const bool purchase = CurrDOCh.SoortDoc == QLatin1String("A");
    EDd1_brs->setText(account->brs);
    EDd1_oms->setText(account->oms.trimmed());
    const QString code = (purchase ? account->btwca : account->btwcv).trimmed();
    CBd1_btwc->setCurrentIndex(code.isEmpty() ? 0 : std::max(0, int(SLd1_btwc.indexOf(code))));
    EDd1_aftrekp->setText(purchase ? QString::number(account->aftrekp) : QStringLiteral("100"));
    bool ok = false;
    // The account holds the rate number as text: "2" selects the second entry. Empty text, 0 or a
    // number beyond the list leaves the rate alone.
    const int rate = account->btwt.trimmed().toInt(&ok);
    if (ok && rate > 0 && rate <= CBd1_btwt->count())
        CBd1_btwt->setCurrentIndex(rate - 1);
    D1BrsOkay = true;
    D1Controle();
}

// Judges the whole line pane and enables Ok when nothing is wrong: readable numbers, a confirmed
// account, an amount on exactly one side, a choice in each box and a percentage from 0 to 100.
// Negative amounts are accepted. Reading stops at the first unreadable number and the rest stays
// 0, which can add faults but not hide one.
void TKSB0100Form::D1Controle()
{
    int errors = 0;
    double db = 0, cr = 0, pct = 0;
    const bool numbers = parseAmount(EDd1_dbdoc->text(), db) && parseAmount(EDd1_crdoc->text(), cr)
                         && parseAmount(EDd1_aftrekp->text(), pct);
    if (!numbers)
        ++errors;
    if (!D1BrsOkay)
        ++errors;
    if (db == 0 && cr == 0)
        ++errors;
    if (db != 0 && cr != 0)
        ++errors;
    if (CBd1_btwc->currentIndex() < 0 || CBd1_btwt->currentIndex() < 0 || CBd1_bvrst->currentIndex() < 0)
        ++errors;
    if (pct > 100 || pct < 0)
        ++errors;
    BTNd1_ok->setEnabled(errors == 0);
}

// Returns to the action buttons. The input exists in the fields alone, so there is nothing to
// undo, and saving and stepping use this too to close the pane.
void TKSB0100Form::D1Annuleren()
{
    ShowBottom(TIbasis);
    GRIDd2->setFocus();
}

// Sends the pane as one booking line, new or changed according to CurrD1Mode. The state of Ok
// stands for the checks of D1Controle, so F12 cannot save what the button would refuse.
void TKSB0100Form::D1Bewaren()
{
    if (CurrDOCh.Status == 2 || !BTNd1_ok->isEnabled())
        return;
    auto line = ksb::datasnap::makeRecord<TDOCd1>();
    line->Bjnr = CurrDOCh.Bjnr;
    line->SoortDoc = CurrDOCh.SoortDoc;
    line->Dagb = CurrDOCh.Dagb;
    line->Volgnr = CurrDOCh.Volgnr;
    line->Lynnr = CurrD1Lynnr;
    line->FC = CurrDOCh.FC;
    line->Brs = EDd1_brs->text().trimmed();
    line->Oms = EDd1_oms->text();
    const double db = LineAmount(EDd1_dbdoc), cr = LineAmount(EDd1_crdoc);
    // One signed amount replaces the two fields: debit minus credit for purchases, credit minus
    // debit for sales. Debit 50.00 on a purchase gives 50.00, credit 50.00 gives -50.00.
    // D1Wijzigen reverses this, so the two have to change together.
    line->BBasis = CurrDOCh.SoortDoc == QLatin1String("A") ? db - cr : cr - db;
    line->Bvrst = SLd1_bvrst.value(CBd1_bvrst->currentIndex());
    line->BtwC = SLd1_btwc.value(CBd1_btwc->currentIndex());
    line->BtwT = CBd1_btwt->currentIndex() + 1;
    line->AftrekP = LineAmount(EDd1_aftrekp);
    line->Comm = MEMOd1_comm->toPlainText();
    auto info = NewInfo();
    // One call saves the line, remakes the journal lines and returns these with the VAT grid, the
    // new balance and the check, so no separate read is needed afterwards.
    info->D2 = info->D3 = info->CheckH = info->CheckD = info->MakeD2 = info->CalcD1Saldo = true;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_AV_D1_InsertUpdate(CurrD1Mode, line.get(), info.get(), result);
    if (!result || !result->IsSuccess) {
        // Refused: the pane stays open with the input.
        MsgErrorEx(1, {}, QStringLiteral("De boekingslijn kon niet worden bewaard !"), result.get(), this);
        return;
    }
    D1Annuleren();
    CurrD1Saldo = RoundDec(result->DPar1, CurrDocMuntDec);
    ToonControle(*result);
    if (sets)
        VulTabellen(*info, *sets);
    // After a save the last journal line becomes the current one, also when an existing line was
    // changed.
    if (CDSd2.Active() && CDSd2.RecordCount() > 0) {
        CDSd2.Last();
        GRIDd2->setCurrentIndex(m_d2Model->index(CDSd2.RecNo() - 1, 1));
    }
    ZetKnoppen();
}

void TKSB0100Form::D1Verwijderen()
{
    if (CurrDOCh.Status == 2 || !BTNverwijderen->isEnabled() || !CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    auto info = NewInfo();
    info->D1 = info->D2 = info->D3 = info->CheckH = info->CheckD = info->CalcD1Saldo = true;
    // Both numbers go along: lynnr_d1 names the booking line behind the selected row, lynnr the
    // journal line itself. They are taken before the answer replaces the rows of CDSd2.
    info->D1lynnr = CDSd2.FieldByName(QStringLiteral("lynnr_d1")).AsInteger();
    info->D2lynnr = CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_AV_D1_Delete(info.get(), result);
    if (!result || !result->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("De boekingslijn kon niet worden verwijderd !"), result.get(), this);
        return;
    }
    CurrD1Saldo = RoundDec(result->DPar1, CurrDocMuntDec);
    ToonControle(*result);
    if (sets)
        VulTabellen(*info, *sets);
    ZetKnoppen();
}

// ---- completion of a proposal ----

void TKSB0100Form::OpenVervolledigen()
{
    // Starts the completion: reads the booking lines the server made from the proposal and lists
    // them with an editable amount. If the read fails, the window stays at the header level.
    if (!LeesDoc(false, true, false, false, false, false))
        return;
    QString title = QStringLiteral("Vervolledigen Boekingsvoorstel");
    if (CBbvrst->currentIndex() > 0)
        title += QStringLiteral(" (") + CBbvrst->currentText() + u')';
    LBLd1_bvrsttitel->setText(title);
    EDd1_afteboeken->setText(amountText(CurrDOCh.Totaal - CurrDOCh.Btw, CurrDocMuntDec));
    // Keeps the cellChanged handler quiet while the cells are filled; the totals are worked out
    // once afterwards.
    m_updating = true;
    GRIDd1->setRowCount(0);
    if (CDSd1.Active())
        for (CDSd1.First(); !CDSd1.Eof(); CDSd1.Next()) {
            const int r = GRIDd1->rowCount();
            GRIDd1->insertRow(r);
            const auto f = [this](const char *n) { return CDSd1.FieldByName(QLatin1String(n)); };
            const QStringList cells = {
                f("lynnr").AsString(),
                f("brs").AsString().trimmed(),
                f("oms").AsString().trimmed(),
                ksb::rtl::FormatFloat(QStringLiteral("0.##"), f("aftrekp").AsFloat()) + u'%',
                ksb::rtl::FormatFloat(QStringLiteral("0.00"), f("tarief").AsFloat()) + u'%',
                ksb::rtl::FormatFloat(QStringLiteral("0.00"), std::abs(f("bbasis").AsFloat()))};
            // The amount in column 5 is the one cell that can be edited; the others lose that
            // flag. It is shown without its sign. The same text goes into the user role, so the
            // first refused entry already has a value to return to.
            for (int c = 0; c < 6; ++c) {
                auto *item = new QTableWidgetItem(cells.at(c));
                if (c < 5)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setTextAlignment(c < 2 ? Qt::AlignCenter
                                             : c == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                item->setData(Qt::UserRole, cells.at(c));
                GRIDd1->setItem(r, c, item);
            }
        }
    m_updating = false;
    D1Totalen();
    SetRefValues();
    TCmain->setCurrentWidget(TImain_d1);
    // At this level the header is closed, and F12 ends the completion instead of saving the
    // header.
    CurrEditingLevel = TDocEditingLevel::elD1;
    ZetKnoppen();
    GRIDd1->setFocus();
    if (GRIDd1->rowCount() > 0)
        GRIDd1->setCurrentCell(0, 5);
}

// Adds up the amounts and shows what is left of the amount without VAT: with 100.00 to book and
// lines of 60.00 and 30.00 the total is 90.00 and the balance 10.00. Cells that hold no amount are
// passed over.
void TKSB0100Form::D1Totalen()
{
    double sum = 0;
    for (int r = 0; r < GRIDd1->rowCount(); ++r) {
        double v = 0;
        if (auto *item = GRIDd1->item(r, 5); item && parseAmount(item->text(), v))
            sum += v;
    }
    EDd1_totaal->setText(amountText(sum, CurrDocMuntDec));
    double todo = 0;
    parseAmount(EDd1_afteboeken->text(), todo);
    EDd1_saldo->setText(amountText(todo - sum, CurrDocMuntDec));
}

// Sends the amounts of the listed lines, changed or not, and then reads the document again.
void TKSB0100Form::VervolledigenKlaar()
{
    if (CurrDOCh.Status == 2 || TCmain->currentWidget() != TImain_d1)
        return;
    auto m = ksb::datasnap::makeRecord<TDOCd1ManualUpdate>();
    m->Bjnr = CurrDOCh.Bjnr;
    m->SoortDoc = CurrDOCh.SoortDoc;
    m->Dagb = CurrDOCh.Dagb;
    m->Volgnr = CurrDOCh.Volgnr;
    for (int r = 0; r < GRIDd1->rowCount(); ++r) {
        double v = 0;
        bool lineOk = false;
        const int lynnr = GRIDd1->item(r, 0)->text().toInt(&lineOk);
        // A row without a readable line number or amount is left out of what is sent and gets line
        // number 0.
        if (!lineOk || !parseAmount(GRIDd1->item(r, 5)->text(), v)) {
            GRIDd1->item(r, 0)->setText(QStringLiteral("0"));
            continue;
        }
        auto item = ksb::datasnap::makeRecord<TDOCd1ManualItem>();
        item->Lynnr = lynnr;
        item->BBasis = v;
        m->D1List->Add(std::move(item));
    }
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result = proxy->B_DOC_AV_D1_ManualUpdate(m.get());
    if (!result || !result->IsSuccess)
        MsgErrorEx(1, {}, QStringLiteral("Boekingsvoorstel kon niet worden verwerkt !"), result.get(), this);
    // Runs after a refusal as well, so the window then shows the document as the server has it.
    OpenDoc(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, -1, -1);
}

// ---- check and definitive booking ----

bool MayBookAfterCheck(const TResult *check, QWidget *owner)
{
    // Turns the outcome of a check into a yes or no. A check that is missing or did not run stops
    // the booking with a message, and so does a critical error; the user has no choice in either
    // case.
    if (!check || !check->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("SERVER ERROR : Dit Document kan NIET Definitief geboekt worden "), check,
                   owner);
        return false;
    }
    if (check->xCrErr > 0) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Dit Document kan NIET Definitief geboekt worden "), check, owner);
        return false;
    }
    // Ordinary errors and warnings leave the decision to the user; without any there is no
    // question.
    return check->xErr + check->xWarn == 0 || MsgQuestion(7, {8}, QString(), owner) == kYes;
}

// Has the server check the stored document and shows the outcome. Input that has not been saved
// yet plays no part in it.
void TKSB0100Form::ControleerDocument(bool pHeader, bool pDetail)
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result = proxy->B_DOC_AV_CheckDocument(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb,
                                                      CurrDOCh.Volgnr, pHeader, pDetail);
    if (result)
        ToonControle(*result);
}

// Shows the outcome of a check and keeps its counts for the buttons. Reading, saving and deleting
// pass their result through here too, as the server can run the check in the same call.
void TKSB0100Form::ToonControle(const TResult &pResult)
{
    CurrCrErr = pResult.xCrErr;
    CurrErr = pResult.xErr;
    CurrWarn = pResult.xWarn;
    // A check that did not run counts as a critical error: never "Document OK !".
    const bool ran = pResult.IsSuccess;
    if (!ran && CurrCrErr == 0)
        CurrCrErr = 1;
    QStringList texts;
    if (!pResult.ExtMss.trimmed().isEmpty())
        texts << pResult.ExtMss.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!pResult.Par1.isEmpty() || !pResult.Par2.isEmpty() || !pResult.Par3.isEmpty()) {
        const QString file = ParFolder + QStringLiteral("ControleBTWA2.txt");
        // The codes come in three texts that are joined and split into lines. The pattern tries
        // \r\n first, so such a line end counts once: "A\r\nB" gives two parts and not three.
        // Empty parts, also from an empty text among the three, are skipped.
        const QStringList codes = (pResult.Par1 + u'\n' + pResult.Par2 + u'\n' + pResult.Par3)
                                      .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (const QString &code : codes)
            if (!code.trimmed().isEmpty())
                texts << GetControleTekst(code.trimmed(), file, MaxBTWVerschilDoc)
                             .split(u'\r', Qt::SkipEmptyParts)
                             .join(u' ');
    }
    ksb::documents::ShowCheckPane(MEMOctrl, CurrCrErr, CurrErr, CurrWarn, texts);
    // Sets the booking button straight away, because a check on request is not followed by
    // ZetKnoppen.
    BTNmain_defboeken->setEnabled(CurrCrErr == 0
                                  && (CurrEditingLevel == TDocEditingLevel::elD2 || CurrDOCh.Status == 1));
}

// Books this one document definitively. It asks for a fresh check first and does not rely on the
// counts on screen, since the document may have changed on the server since then. After success
// the document is read again and shows its new status.
void TKSB0100Form::DefinitiefBoeken()
{
    if (CurrDOCh.Status == 2 || !BTNmain_defboeken->isEnabled())
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto check = proxy->B_DOC_AV_CheckDocument(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr,
                                                     true, true);
    if (!MayBookAfterCheck(check.get(), this))
        return;
    auto pars = ksb::datasnap::makeRecord<TDefBoekenPars>();
    pars->RNr = 0;
    pars->MSoort = 1;
    pars->AllOrCurrent = QStringLiteral("C");
    // The check has just been done and judged by MayBookAfterCheck, including the user's answer,
    // so the server need not start with one.
    pars->DoCheckFirst = false;
    pars->DOCSel->QRYnr = 3;
    pars->DOCSel->Bjnr = CurrDOCh.Bjnr;
    pars->DOCSel->SoortDoc = CurrDOCh.SoortDoc;
    pars->DOCSel->Dagb = CurrDOCh.Dagb;
    pars->DOCSel->Volgnr = CurrDOCh.Volgnr;
    auto booking = m_dm->GetKSBServerMethodsClient(false);
    if (!booking)
        return;
    const auto result = booking->B_DOC_H_DefBoeken(pars.get());
    if (result && result->IsSuccess) {
        OpenDoc(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, -1, -1);
        return;
    }
    // Refused: the user sees why; the window keeps the document as shown.
    MsgErrorEx(0, {}, QStringLiteral("FOUT : Dit Document kan NIET Definitief geboekt worden "), result.get(), this);
}

// ---- keys and closing ----

bool TKSB0100Form::eventFilter(QObject *watched, QEvent *event)
{
    // Catches these characters before the table view gets them, which would use them for its own
    // search by typing. Comparing the text instead of the key code treats the main keyboard and
    // the numeric keypad alike.
    if (watched == GRIDd2 && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->text() == QLatin1String("9")) {
            ksb::session::runReportingFailure([this] { DefinitiefBoeken(); }, this);
            return true;
        }
        if (FrameTypedKey(k->text()))
            return true;
        if (k->text() == QLatin1String("+") && CurrBrowseAndAddDoc && BTNmain_insertnew->isEnabled()) {
            ksb::session::runReportingFailure([this] { CreateNextDoc(); }, this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Handles the keys of the window when they are released. A shown line frame comes first and the
// scan pane next; the rest depends on the level and on which pane is open. The switch only picks
// the action, which then runs in one place under runReportingFailure.
void TKSB0100Form::keyReleaseEvent(QKeyEvent *event)
{
    // While a line frame is shown its own key handling has every key.
    if (CurrFrame) {
        bool handled = false;
        ksb::session::runReportingFailure([&] { handled = CurrFrame->FrameKey(event); }, this);
        if (handled)
            event->accept();
        else
            QWidget::keyReleaseEvent(event);
        return;
    }
    if (ScanPaneKey(event))
        return;
    const bool base = TCbottom->currentWidget() == TIbasis;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    std::function<void()> action;
    switch (event->key()) {
    case Qt::Key_Insert:
        if (BTNtoevoegen->isEnabled() && base)
            action = [this] { D1Toevoegen(); };
        break;
    case Qt::Key_F2:
        if (BTNwijzigen->isEnabled() && base)
            action = [this] { Wijzigen(); };
        break;
    case Qt::Key_F3:
        if (CurrEditingLevel == TDocEditingLevel::elH)
            EDklnr->setFocus();
        break;
    case Qt::Key_F4:
        // Needs no test here, because EditHeader checks level and button itself.
        action = [this] { EditHeader(); };
        break;
    case Qt::Key_F5:
        if (base && GRIDd2->hasFocus())
            action = [this] { LeesDoc(true, true, true, true, true, true); };
        break;
    case Qt::Key_F6:
        if (CurrEditingLevel == TDocEditingLevel::elH)
            action = [this] { OpslaanEnJPmaken(); };
        break;
    case Qt::Key_F7:
        if (CurrBrowseAndAddDoc && BTNmain_next->isEnabled())
            action = [this] { Step(1); };
        break;
    case Qt::Key_F8:
        if (CurrBrowseAndAddDoc && BTNmain_prior->isEnabled())
            action = [this] { Step(-1); };
        break;
    case Qt::Key_F9:
        if (BTNmain_checkdocument->isEnabled() && base)
            action = [this] { ControleerDocument(true, true); };
        break;
    case Qt::Key_F12:
        // Ctrl+F12 is left to others; F12 alone saves whatever is being entered: the header, the
        // completion or the line pane, in that order.
        if (ctrl)
            break;
        if (CurrEditingLevel == TDocEditingLevel::elH)
            action = [this] { OpslaanEnJPmaken(); };
        else if (TCmain->currentWidget() == TImain_d1)
            action = [this] { VervolledigenKlaar(); };
        else if (TCbottom->currentWidget() == TIinsertedit && BTNd1_ok->isEnabled())
            action = [this] { D1Bewaren(); };
        break;
    case Qt::Key_Escape:
        // With the line pane open Escape closes that pane; from the action buttons it closes the
        // window.
        if (TCbottom->currentWidget() == TIinsertedit)
            action = [this] { D1Annuleren(); };
        else if (base)
            action = [this] { close(); };
        break;
    case Qt::Key_Delete:
        if (GRIDd2->hasFocus() && BTNverwijderen->isEnabled())
            action = [this] { D1Verwijderen(); };
        break;
    default: break;
    }
    if (action) {
        ksb::session::runReportingFailure(action, this);
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TKSB0100Form::closeEvent(QCloseEvent *event)
{
    // A minimised window has no useful position, so the one saved earlier is kept.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB0100"), this);
    // The binding and its timer stop before the tables are closed, so no waiting load can fill
    // them again after closing.
    StopDSRBinding();
    SaveScanPaneWidth();
    CloseDoc();
    event->accept();
}
