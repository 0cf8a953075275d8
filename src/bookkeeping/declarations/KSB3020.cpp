/*
 * Shows one VAT return with its grids, checks it, lets the user change it while its status allows,
 * and writes it out as an Intervat XML file. OpenAangifte takes over the header data and calls
 * LeesAangifte, which fills CDSh from the server; ToonRoosters copies those rows into BTWA and
 * Controleer checks them there. A grid change goes to the server first and is followed by a new
 * LeesAangifte, so the fields show what was stored rather than what was typed. Status, KSBLevel
 * and the current row of CDSh together decide which row buttons work.
 */
#include "KSB3020.h"
#include "BTWGenerator.h"
#include "DialogParts.h"
#include "KSB3020b.h"
#include "KSB3021.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "SafePath.h"
#include "TableModel.h"
#include "WindowKit.h"

#include "Format.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// Puts an empty line between the headline of an error message and the text of the exception.
const QString kTwoBreaks = QStringLiteral("\r\n\r\n");

// The icon path points into the declarations resource, which the constructor registers with
// Q_INIT_RESOURCE before it builds the tabs.
QPushButton *iconButton(const char *name, const char *icon, const QString &hint)
{
    auto *b = new QPushButton;
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    b->setIcon(QIcon(QStringLiteral(":/declarations/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(30, 30);
    b->setFlat(true);
    b->setToolTip(hint);
    return b;
}

// Starts at 0 so that whole has a number to read before anything is typed. The validator is a
// child of the field and is deleted with it.
QLineEdit *wholeNumberEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setValidator(new QIntValidator(-999999, 999999, e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMaximumWidth(90);
    e->setText(QStringLiteral("0"));
    return e;
}

// toInt gives 0 for an empty text or a lone minus sign, both of which can stand in the field while
// the user is typing, so a half-filled field counts as 0 and not as an error.
int whole(const QLineEdit *e)
{
    return e->text().trimmed().toInt();
}

// The program's own exceptions hand over their message directly; others offer the bytes of what(),
// read here as UTF-8.
QString exceptionText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const ksb::rtl::Exception *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

// Months are numbered 1 to 12 and quarters 31 to 34, so 12 is December and 34 the fourth quarter.
// A plain 4 would mean April.
bool periodHas91(int kw)
{
    return kw == 12 || kw == 34;
}

} // namespace

// Holds the same codes in the same order as the frames of buildAangifteTab, XX and YY included.
// The list is built at the first call and handed out by reference after that.
const QStringList &TKSB3020Form::EditRoosters()
{
    static const QStringList codes{"00", "01", "02", "03", "44", "45", "46", "47", "48", "49", "81", "82", "83",
                                   "84", "85", "86", "87", "88", "54", "55", "56", "57", "61", "63", "XX", "59",
                                   "62", "64", "YY", "71", "72", "91"};
    return codes;
}

// Cuts the code out of an object name such as ED81: two characters from position 2 give 81. This
// relies on codes of exactly two characters. A null pointer gives an empty string, which
// WijzigRooster and VerwijderRooster refuse.
QString TKSB3020Form::RoosterVan(const QObject *edit)
{
    return edit ? edit->objectName().mid(2, 2) : QString();
}

// The tabs and check boxes must exist before StelKnoppenIn runs, since it uses the menu actions,
// the field of grid 91 and the row buttons without testing the pointers. The tab signal is
// connected after the pages are added, because the first addTab already emits currentChanged.
TKSB3020Form::TKSB3020Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    Q_INIT_RESOURCE(declarations);
    setObjectName(QStringLiteral("KSB3020Form"));
    setWindowTitle(QStringLiteral("BTW-Aangifte "));
    BTWA = std::make_unique<TBTWaangifte>();
    // A list of rates that is too short gives 0.0 instead of a read past its end: with three
    // entries, index 0 to 2, rates 3 and 4 become 0.0. Entry 0 is not passed on.
    const auto rate = [](int nr) { return nr < int(BtwTarieven.size()) ? BtwTarieven[std::size_t(nr)] : 0.0; };
    BTWA->StelInBtwT(rate(1), rate(2), rate(3), rate(4));

    PC = new QTabWidget;
    PC->setObjectName(QStringLiteral("PC"));
    PC->setTabPosition(QTabWidget::South);
    buildAangifteTab();
    buildGemengdTab();
    buildControleTab();
    buildOverzichtTab();
    buildLogTab();

    CHNihil = new QCheckBox(QStringLiteral("Nihil BTW-Listing"));
    CHNihil->setObjectName(QStringLiteral("CHNihil"));
    CHrestit = new QCheckBox(QStringLiteral("Aanvraag Terugbetaling"));
    CHrestit->setObjectName(QStringLiteral("CHrestit"));
    CHpayment = new QCheckBox(QStringLiteral("Aanvraag Betalingsformulieren"));
    CHpayment->setObjectName(QStringLiteral("CHpayment"));
    auto *flags = new QHBoxLayout;
    for (QCheckBox *c : {CHNihil, CHrestit, CHpayment}) {
        flags->addWidget(c);
        // Opgestart keeps a box that OpenAangifte fills in from being sent back to the server as
        // if the user had ticked it.
        connect(c, &QCheckBox::toggled, this, [this] {
            if (Opgestart)
                ksb::session::runReportingFailure([this] { UpdateInfo(); }, this);
        });
    }
    flags->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PC, 1);
    outer->addLayout(flags);

    connect(PC, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });
    // The page is hidden rather than left out, so the ratio controls exist for every dossier; the
    // kind of dossier decides whether the user sees them.
    PC->setTabVisible(PC->indexOf(TIgemengd), BTWDossierSoort == 1);
    PC->setCurrentIndex(0);
    resize(ksb::ui::scaled(980, ksb::ui::userScale()), ksb::ui::scaled(720, ksb::ui::userScale()));
    ksb::ui::installEnterAsTab(this);
    StelKnoppenIn();
    Opgestart = true;
}

TKSB3020Form::~TKSB3020Form() = default;

// One menu serves all grid fields: a right click stores its field in m_menuEdit, and the chosen
// action derives the grid code from that. The fields are read-only, so an amount changes through a
// dialog and the server, not by typing in the field.
void TKSB3020Form::buildAangifteTab()
{
    TIaangifte = new QWidget;
    TIaangifte->setObjectName(QStringLiteral("TIaangifte"));
    pmRoosters = new QMenu(this);
    pmRoosters->setObjectName(QStringLiteral("pmRoosters"));
    MIToevoegen = pmRoosters->addAction(QStringLiteral("Toevoegen (Ins)"));
    MIWijzigen = pmRoosters->addAction(QStringLiteral("Wijzigen (F2)"));
    MIVerwijderen = pmRoosters->addAction(QStringLiteral("Verwijderen (Del)"));
    // Wraps an action in a slot that looks up the code when the menu item is triggered. Looking it
    // up here would be too early, as no field has been clicked while the menu is being built.
    const auto onMenuEdit = [this](std::function<void(const QString &)> action) {
        return [this, action] {
            const QString code = RoosterVan(m_menuEdit);
            ksb::session::runReportingFailure([&] { action(code); }, this);
        };
    };
    connect(MIToevoegen, &QAction::triggered, this, onMenuEdit([this](const QString &c) { VoegRoosterToe(c); }));
    connect(MIWijzigen, &QAction::triggered, this,
            onMenuEdit([this](const QString &c) { WijzigRooster(c, BTWA->Get(c)); }));
    connect(MIVerwijderen, &QAction::triggered, this, onMenuEdit([this](const QString &c) { VerwijderRooster(c); }));

    // Builds one box and registers its fields in Edits under their grid code. ToonRoosters,
    // StelKnoppenIn and eventFilter find a field through that map; RoosterVan goes the other way,
    // through the object name of ED plus the code.
    const auto frame = [this](const QString &title, const QStringList &codes) {
        auto *box = new QGroupBox(title);
        auto *form = new QFormLayout(box);
        form->setLabelAlignment(Qt::AlignRight);
        for (const QString &code : codes) {
            auto *e = new QLineEdit;
            e->setObjectName(QStringLiteral("ED") + code);
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            e->setMinimumWidth(130);
            e->setContextMenuPolicy(Qt::CustomContextMenu);
            // Lets the dialog see the keys before the field does, which is how Ins, F2 and Del
            // work on a read-only field.
            e->installEventFilter(this);
            connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint &pos) {
                m_menuEdit = e;
                pmRoosters->popup(e->mapToGlobal(pos));
            });
            Edits.insert(code, e);
            form->addRow(code + QStringLiteral(" :"), e);
        }
        return box;
    };
    auto *grid = new QGridLayout(TIaangifte);
    grid->addWidget(frame(QStringLiteral("II. Uitgaande Handelingen"),
                          {"00", "01", "02", "03", "44", "45", "46", "47", "48", "49"}),
                    0, 0, 2, 1);
    grid->addWidget(frame(QStringLiteral("III. Inkomende Handelingen"),
                          {"81", "82", "83", "84", "85", "86", "87", "88"}),
                    0, 1, 2, 1);
    grid->addWidget(frame(QStringLiteral("IV. Verschuldigde Belasting"), {"54", "55", "56", "57", "61", "63", "XX"}),
                    0, 2);
    grid->addWidget(frame(QStringLiteral("V. Aftrekbare Belasting"), {"59", "62", "64", "YY"}), 1, 2);
    grid->addWidget(frame(QStringLiteral("Saldo"), {"71", "72"}), 2, 0);
    auto *advance = frame(QStringLiteral("VII. Voorschot (December)"), {"91"});
    LBL91message = new QLabel;
    LBL91message->setObjectName(QStringLiteral("LBL91message"));
    BTN91 = new QPushButton(QStringLiteral("Ingave voorschot"));
    BTN91->setObjectName(QStringLiteral("BTN91"));
    BTN91->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The cast holds as long as frame gives its box a QFormLayout.
    static_cast<QFormLayout *>(advance->layout())->addRow(LBL91message);
    static_cast<QFormLayout *>(advance->layout())->addRow(BTN91);
    connect(BTN91, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Voorschot91(); }, this); });
    grid->addWidget(advance, 2, 1, 1, 2);
    grid->setRowStretch(3, 1);
    PC->addTab(TIaangifte, QStringLiteral("Belgische BTW-Aangifte"));
}

// The page has two states: no ratio yet, with BTNwv_add, or one ratio, with the input group and
// BTNwv_delete. All three start hidden, and LeesVerhoudingsgetal shows the ones that apply after
// reading.
void TKSB3020Form::buildGemengdTab()
{
    TIgemengd = new QWidget;
    TIgemengd->setObjectName(QStringLiteral("TIgemengd"));
    BTNwv_add = new QPushButton(
        QStringLiteral("Er is nog geen verhoudingsgetal opgenomen op deze Aangifte, klik hier om dit toe te voegen"));
    BTNwv_add->setObjectName(QStringLiteral("BTNwv_add"));
    GRBwv_main = new QGroupBox(QStringLiteral("Verhoudingsgetal"));
    GRBwv_main->setObjectName(QStringLiteral("GRBwv_main"));
    EDwv_Period = wholeNumberEdit("EDwv_Period");
    EDwv_Value = wholeNumberEdit("EDwv_Value");
    EDwv_a1 = wholeNumberEdit("EDwv_a1");
    EDwv_a2 = wholeNumberEdit("EDwv_a2");
    EDwv_a3 = wholeNumberEdit("EDwv_a3");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Jaar "), EDwv_Period);
    form->addRow(QStringLiteral("Algemeen verhoudingsgetal"), EDwv_Value);
    form->addRow(QStringLiteral("100% recht op aftrek :"), EDwv_a1);
    form->addRow(QStringLiteral("0% recht op aftrek : "), EDwv_a2);
    form->addRow(QStringLiteral("% via bijzonder verhoudingsgetal : "), EDwv_a3);
    auto *special = new QGroupBox(QStringLiteral("Bijzondere verhoudingsgetallen"));
    auto *specialForm = new QFormLayout(special);
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "EDwv_b" + QByteArray::number(i + 1);
        EDwv_b[i] = wholeNumberEdit(name.constData());
        specialForm->addRow(QStringLiteral("B%1 :").arg(i + 1), EDwv_b[i]);
    }
    CHBwv_morespecialprorata = new QCheckBox(QStringLiteral("Ik wil meer dan 5 Bijzondere verhoudingsgetallen indienen"));
    CHBwv_morespecialprorata->setObjectName(QStringLiteral("CHBwv_morespecialprorata"));
    BTNwv_save = new QPushButton(QStringLiteral("Opslaan"));
    BTNwv_save->setObjectName(QStringLiteral("BTNwv_save"));
    auto *main = new QVBoxLayout(GRBwv_main);
    auto *columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addWidget(special);
    main->addLayout(columns);
    main->addWidget(CHBwv_morespecialprorata);
    main->addWidget(BTNwv_save, 0, Qt::AlignRight);
    BTNwv_delete = new QPushButton(QStringLiteral("Verwijder verhoudingsgetal van deze Aangifte"));
    BTNwv_delete->setObjectName(QStringLiteral("BTNwv_delete"));
    auto *layout = new QVBoxLayout(TIgemengd);
    layout->addWidget(BTNwv_add);
    layout->addWidget(GRBwv_main);
    layout->addWidget(BTNwv_delete, 0, Qt::AlignLeft);
    layout->addStretch();
    // Save follows the check at every change of text. The B fields are left out because
    // ControleerVerhoudingsgetal does not look at them.
    for (QLineEdit *e : {EDwv_Period, EDwv_Value, EDwv_a1, EDwv_a2, EDwv_a3})
        connect(e, &QLineEdit::textChanged, this, [this] { BTNwv_save->setEnabled(ControleerVerhoudingsgetal()); });
    const auto reporting = ksb::session::reportingFor(this);
    connect(BTNwv_add, &QPushButton::clicked, this, reporting([this] { VerhoudingsgetalToevoegen(); }));
    connect(BTNwv_save, &QPushButton::clicked, this, reporting([this] { VerhoudingsgetalOpslaan(); }));
    connect(BTNwv_delete, &QPushButton::clicked, this, reporting([this] { VerhoudingsgetalVerwijderen(); }));
    BTNwv_add->setVisible(false);
    BTNwv_delete->setVisible(false);
    GRBwv_main->setVisible(false);
    PC->addTab(TIgemengd, QStringLiteral("Gemengde BTW plicht"));
}

// The remarks reach the server through BTNOpslaan, but also along with a toggled check box, as
// both run UpdateInfo.
void TKSB3020Form::buildControleTab()
{
    TIcontrole = new QWidget;
    TIcontrole->setObjectName(QStringLiteral("TIcontrole"));
    MemoComm = new QPlainTextEdit;
    MemoComm->setObjectName(QStringLiteral("MemoComm"));
    MemoOpm = new QPlainTextEdit;
    MemoOpm->setObjectName(QStringLiteral("MemoOpm"));
    BTNOpslaan = new QPushButton(QStringLiteral("Opslaan"));
    BTNOpslaan->setObjectName(QStringLiteral("BTNOpslaan"));
    ksb::declarations::RemarksLayout(TIcontrole, MemoComm, MemoOpm)->addWidget(BTNOpslaan, 0, Qt::AlignRight);
    connect(BTNOpslaan, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { UpdateInfo(); }, this); });
    PC->addTab(TIcontrole, QStringLiteral("Commentaar / Opmerkingen"));
}

// The view, its model and the row buttons all work on CDSh. Selecting a line moves the current
// record of the table, and the buttons act on that record instead of asking the view for its
// selection.
void TKSB3020Form::buildOverzichtTab()
{
    TIoverzicht = new QWidget;
    TIoverzicht->setObjectName(QStringLiteral("TIoverzicht"));
    MEMOcontrole = new QPlainTextEdit;
    MEMOcontrole->setObjectName(QStringLiteral("MEMOcontrole"));
    MEMOcontrole->setReadOnly(true);
    // An empty FormatB falls back to two decimals with thousands separators, the same fallback as
    // in ToonRoosters, so both pages show an amount alike.
    const QString amountFormat = (FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB);
    m_roosterModel = new ksb::memtable::TableModel(
        &CDSh,
        {{QStringLiteral("rooster"), QStringLiteral("BTW rooster"), Qt::AlignLeft | Qt::AlignVCenter, {}},
         {QStringLiteral("bbasis"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter, amountFormat},
         {QStringLiteral("manmod"), QStringLiteral("Maneel gewijzigd"), Qt::AlignCenter, {}}},
        this);
    GRIDrooster = ksb::declarations::RowGrid("GRIDrooster", m_roosterModel);
    StyleGrid(GRIDrooster);
    GRIDrooster->setColumnWidth(0, 90);
    GRIDrooster->setColumnWidth(1, 95);
    GRIDrooster->setColumnWidth(2, 120);
    ksb::declarations::FitHeadings(GRIDrooster);
    connect(GRIDrooster->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Model rows count from 0 and records from 1: the third line is row 2 and becomes
                // record 3. The table may be closed while the view still reports a change, hence
                // the second test.
                if (current.isValid() && CDSh.Active())
                    CDSh.SetRecNo(current.row() + 1);
                rowChanged();
            });
    BTNAddRooster2 = iconButton("BTNAddRooster2", "add.svg", QStringLiteral("Rooster toevoegen"));
    BTNWijzigenRooster2 = iconButton("BTNWijzigenRooster2", "edit.svg", QStringLiteral("Bedrag van dit rooster wijzigen"));
    BTNVerwijderenRooster2 =
        iconButton("BTNVerwijderenRooster2", "delete.svg", QStringLiteral("Rooster/Bedrag verwijderen van BTW aangifte"));
    BTNDetailRooster = iconButton("BTNDetailRooster", "detail.svg", QStringLiteral("Toon Detail van dit BTW rooster"));
    const auto reporting = ksb::session::reportingFor(this);
    // No code is given, so the dialog opens with an empty field and the user types the grid.
    connect(BTNAddRooster2, &QPushButton::clicked, this, reporting([this] { VoegRoosterToe(QString()); }));
    connect(BTNWijzigenRooster2, &QPushButton::clicked, this, reporting([this] {
                // The arguments read a field of the current record, so the test for such a record
                // has to come first.
                if (hasCurrentRow(CDSh))
                    WijzigRooster(currentRooster(), CDSh.FieldByName(QStringLiteral("BBASIS")).AsFloat());
            }));
    connect(BTNVerwijderenRooster2, &QPushButton::clicked, this, reporting([this] {
                if (hasCurrentRow(CDSh))
                    VerwijderRooster(currentRooster());
            }));
    connect(BTNDetailRooster, &QPushButton::clicked, this, reporting([this] { ToonDetail(); }));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {BTNAddRooster2, BTNWijzigenRooster2, BTNVerwijderenRooster2, BTNDetailRooster})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Controle Aangifte")));
    left->addWidget(MEMOcontrole, 1);
    auto *layout = new QHBoxLayout(TIoverzicht);
    layout->addLayout(left, 3);
    layout->addWidget(GRIDrooster, 2);
    layout->addLayout(buttons);
    PC->addTab(TIoverzicht, QStringLiteral("Controle / Overzicht Roosters"));
}

// Coupled like the grid overview: the chosen line becomes the current record of CDSlog, and
// showLogRow puts its PARAMS text in the memo below. StelKnoppenIn hides the page for users up to
// and including ulUser.
void TKSB3020Form::buildLogTab()
{
    TIAanpassingen = new QWidget;
    TIAanpassingen->setObjectName(QStringLiteral("TIAanpassingen"));
    m_logModel = new ksb::memtable::TableModel(
        &CDSlog,
        {{QStringLiteral("ts"), QStringLiteral("Datum"), Qt::AlignLeft | Qt::AlignVCenter,
          QStringLiteral("dd/mm/yyyy hh:nn")},
         {QStringLiteral("gebruiker"), QStringLiteral("Gebruiker"), Qt::AlignLeft | Qt::AlignVCenter, {}},
         {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
        this);
    GRIDlog = ksb::declarations::RowGrid("GRIDlog", m_logModel);
    StyleGrid(GRIDlog);
    GRIDlog->setColumnWidth(0, 150);
    GRIDlog->setColumnWidth(1, 120);
    GRIDlog->setColumnWidth(2, 400);
    MEMOlog = new QPlainTextEdit;
    MEMOlog->setObjectName(QStringLiteral("MEMOlog"));
    MEMOlog->setReadOnly(true);
    connect(GRIDlog->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && CDSlog.Active())
                    CDSlog.SetRecNo(current.row() + 1);
                showLogRow();
            });
    auto *layout = new QVBoxLayout(TIAanpassingen);
    layout->addWidget(GRIDlog, 2);
    layout->addWidget(new QLabel(QStringLiteral("Manueel aangebrachte wijzigingen ")));
    layout->addWidget(MEMOlog, 1);
    PC->addTab(TIAanpassingen, QStringLiteral("Log"));
}

// ---- opening and reading ---------------------------------------------------------------

bool TKSB3020Form::OpenAangifte(int pVolgnr, int pJaar, int pKw, int pStatus, const QString &pOms,
                                bool pNihilBTWL, bool pRestit, bool pPayment, const QString &pComment,
                                const QString &pOpm)
{
    // Off while the stored values go into the check boxes. Otherwise a setChecked that changes a
    // box would run UpdateInfo and send the other boxes and remarks while they still hold old
    // values.
    Opgestart = false;
    Status = pStatus;
    // VolgNr, Kw and Status must be in place before LeesAangifte runs: its query filters on
    // VolgNr, and Controleer and rowChanged look at Kw and Status.
    VolgNr = pVolgnr;
    Kw = pKw;
    Jaar = pJaar;
    CHNihil->setChecked(pNihilBTWL);
    CHrestit->setChecked(pRestit);
    CHpayment->setChecked(pPayment);
    MemoComm->setPlainText(pComment);
    MemoOpm->setPlainText(pOpm);
    // Kept for the file name that CreateXML proposes.
    Oms = pOms.trimmed();
    setWindowTitle(pOms);
    // After a failed read Opgestart stays false, so toggling a check box sends nothing.
    Opgestart = LeesAangifte();
    StelKnoppenIn();
    return Opgestart;
}

// Reads the grids, the log and, for a dossier of kind 1, the deduction ratio from the server. The
// result speaks for the grids: a log that the server refuses gives a message but leaves ok as it
// was, while an exception that reaches the outer catch makes it false. Without a proxy the result
// is false as well.
bool TKSB3020Form::LeesAangifte()
{
    bool ok = true;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        // Closed before the read, so that a failure leaves no rows of an earlier read behind.
        // CreateXML writes nothing while CDSh is closed.
        CDSh.Close();
        CDSwv.Close();
        // A return whose grids cannot be read is not shown as an empty one: the export
        // would otherwise write a file with nothing but grid 71.
        ok = false;
        if (proxy) {
            std::unique_ptr<TResult> result;
            auto sets = proxy->D_Open_aTBL(QStringLiteral("KSBBTWAD"), QStringLiteral("*"),
                                           QStringLiteral("volgnr=%1").arg(VolgNr), QStringLiteral("rooster"), -1, -1,
                                           result);
            ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
            if (result && result->IsSuccess && rows) {
                CDSh.AppendData(*rows);
                CDSh.First();
                // A failure while showing or checking marks the return as unread, but the inner
                // catch lets the log below still be read.
                try {
                    // Has to come before Controleer: it fills BTWA, and Controleer checks what
                    // BTWA holds.
                    ToonRoosters();
                    Controleer();
                    ok = true;
                } catch (const std::exception &) {
                    ok = false;
                }
            } else {
                MsgErrorEx(0, {}, QStringLiteral("De roosters van de BTW-Aangifte konden niet worden ingelezen !"),
                           result.get(), this);
            }

            CDSlog.Close();
            std::unique_ptr<TResult> logResult;
            auto logSets = proxy->D_DOSLOG_Read(BJnr, VolgNr, QStringLiteral("KSB"), QStringLiteral("3000"), logResult);
            ksb::memtable::TFDMemTable *logRows = logSets ? logSets->GetDataSet(QStringLiteral("DOSLOG")) : nullptr;
            if (logResult && logResult->IsSuccess && logRows) {
                CDSlog.AppendData(*logRows);
                CDSlog.First();
                showLogRow();
            } else {
                MsgErrorEx(0, {}, QStringLiteral("Logbestand kon niet worden ingelezen !"), logResult.get(), this);
            }
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij Openen BTW-Aangifte") + kTwoBreaks + exceptionText(e), this);
        ok = false;
    }
    if (BTWDossierSoort == 1)
        LeesVerhoudingsgetal();
    // Runs after success and failure alike. With CDSh closed it switches the four row buttons off.
    rowChanged();
    return ok;
}

// BTWA is emptied first, so a grid that was deleted does not linger there. Then all fields in
// Edits are rewritten, also those whose code has no row, which removes the amounts of the previous
// read.
void TKSB3020Form::ToonRoosters()
{
    BTWA->Roosters.clear();
    BTWA->Inlezen(CDSh, QStringLiteral("BBASIS"));
    CDSh.First();
    const QString format = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    for (auto it = Edits.cbegin(); it != Edits.cend(); ++it)
        it.value()->setText(ksb::rtl::FormatFloat(format, BTWA->Get(it.key())));
}

// Runs the checks of BTWA and turns the resulting codes into the text of MEMOcontrole: critical
// errors first, then errors, then warnings. On the way it sets the message and the button for grid
// 91. BTWA must have been filled by ToonRoosters.
void TKSB3020Form::Controleer()
{
    MEMOcontrole->clear();
    BTWA->ControleV1(true, MaxBTWVerschilAangifte, DefaultDec);
    // This warning is not in BTWA->Warnings and is therefore added to the count separately. One
    // warning there plus a ticked box in March, Kw 3, gives 2; in December the box adds nothing.
    const bool nihilWarning = CHNihil->isChecked() && !periodHas91(Kw);
    const int warnings = int(BTWA->Warnings.size()) + (nihilWarning ? 1 : 0);

    LBL91message->clear();
    BTN91->setVisible(false);
    if (periodHas91(Kw)) {
        BTN91->setVisible(Status < 2);
        bool found = false;
        double amount = 0;
        if (CDSh.Active()) {
            // The search moves the current record, which the overview and the row buttons share,
            // so the position is noted and put back afterwards. When there was no record, at is
            // not above 0 and nothing is restored.
            const int at = CDSh.RecNo();
            for (CDSh.First(); !CDSh.Eof(); CDSh.Next()) {
                if (CDSh.FieldByName(QStringLiteral("ROOSTER")).AsString().trimmed() == QLatin1String("91")) {
                    found = true;
                    amount = CDSh.FieldByName(QStringLiteral("BBASIS")).AsFloat();
                    break;
                }
            }
            if (at > 0)
                CDSh.SetRecNo(at);
        }
        // Three outcomes: without a row grid 91 is not part of the return, with a row of 0 it is
        // declared as zero, and with another amount the label stays empty.
        if (!found)
            LBL91message->setText(QStringLiteral("Rooster 91 wordt niet opgenomen op BTW aangifte"));
        else if (amount == 0)
            LBL91message->setText(QStringLiteral("Rooster 91 wordt opgenomen met 0.00"));
    }

    const QString checkFile = ParFolder + QStringLiteral("ControleBTWA2.txt");
    const auto text = [&](const QString &code) {
        // Carriage returns in the text become spaces and the ends are trimmed, so that it fits
        // behind its dash in the list.
        return GetControleTekst(code, checkFile, MaxBTWVerschilAangifte).replace(QLatin1Char('\r'), QLatin1Char(' ')).trimmed();
    };
    QStringList lines;
    // Writes one block: a heading, a line for each code and an empty line. The count is passed
    // separately because the warnings can include the listing line, which has no code. A count of
    // 0 writes nothing, so lines is still empty after three such calls and the message without
    // errors appears.
    const auto list = [&](const QStringList &codes, int count, const QString &one, const QString &many,
                          bool withNihil) {
        if (count <= 0)
            return;
        lines << (count == 1 ? one : many.arg(count));
        for (const QString &code : codes)
            lines << QStringLiteral(" - ") + text(code);
        if (withNihil)
            lines << QStringLiteral(" - BTW-Listing wordt alleen verwacht in December");
        lines << QString();
    };
    list(BTWA->CrErrors, int(BTWA->CrErrors.size()), QStringLiteral("Er is 1 kritieke Fout :"),
         QStringLiteral("Er zijn %1 kritieke Fouten :"), false);
    list(BTWA->Errors, int(BTWA->Errors.size()), QStringLiteral("Er is 1 Fout :"), QStringLiteral("Er zijn %1 Fouten :"),
         false);
    list(BTWA->Warnings, warnings, QStringLiteral("Er is 1 Waarschuwing :"),
         QStringLiteral("Er zijn %1 Waarschuwingen :"), nihilWarning);
    if (lines.isEmpty())
        lines << QStringLiteral("Gecontroleerd.") << QStringLiteral("Er zijn 0 Fouten.")
              << QStringLiteral("Er zijn 0 Waarschuwingen.");
    MEMOcontrole->setPlainText(lines.join(QLatin1Char('\n')));
}

// From status 2 on the return is locked. sendGrid does not need to call this again: canChange lets
// a change start at status 1 or lower, and the 0 that follows leaves the same controls enabled.
void TKSB3020Form::StelKnoppenIn()
{
    const bool user = KSBLevel > ulViewer;
    for (QAction *a : {MIToevoegen, MIWijzigen, MIVerwijderen})
        a->setEnabled(user);
    CHNihil->setEnabled(Status <= 1 && periodHas91(Kw));
    CHrestit->setEnabled(Status < 2);
    CHpayment->setEnabled(Status < 2);
    // MemoComm goes into the exported file, so it is locked together with the return. MemoOpm is
    // not written there and is left as it is.
    MemoComm->setReadOnly(Status >= 2);
    MemoComm->setEnabled(Status < 2);
    // value gives a null pointer for an unknown code, so buildAangifteTab must have registered 91
    // before this line.
    Edits.value(QStringLiteral("91"))->setEnabled(periodHas91(Kw));
    PC->setTabVisible(PC->indexOf(TIAanpassingen), KSBLevel > ulUser);
    rowChanged();
}

// An open table can be empty or stand on no record; all three tests must pass before a field of
// the row is read.
bool TKSB3020Form::hasCurrentRow(const ksb::memtable::TFDMemTable &t) const
{
    return t.Active() && !t.IsEmpty() && t.RecNo() > 0;
}

QString TKSB3020Form::currentRooster() const
{
    return hasCurrentRow(CDSh) ? CDSh.FieldByName(QStringLiteral("ROOSTER")).AsString().trimmed() : QString();
}

// Starts with all four buttons off and switches on what applies. Adding needs an open table but no
// row, so the first grid of an empty return can be entered. Changing and deleting need a row and a
// status below 2, while the detail needs a row and works at any status. A viewer gets none of the
// four.
void TKSB3020Form::rowChanged()
{
    for (QPushButton *b : {BTNAddRooster2, BTNWijzigenRooster2, BTNVerwijderenRooster2, BTNDetailRooster})
        b->setEnabled(false);
    if (KSBLevel > ulViewer && CDSh.Active()) {
        BTNAddRooster2->setEnabled(Status < 2);
        if (hasCurrentRow(CDSh)) {
            BTNWijzigenRooster2->setEnabled(Status < 2);
            BTNVerwijderenRooster2->setEnabled(Status < 2);
            BTNDetailRooster->setEnabled(true);
        }
    }
}

// With a closed or empty log the memo is cleared, so no text of an earlier line stays behind.
void TKSB3020Form::showLogRow()
{
    MEMOlog->setPlainText(hasCurrentRow(CDSlog) ? CDSlog.FieldByName(QStringLiteral("PARAMS")).AsString() : QString());
}

// Entering the overview runs the check again, so its text matches the current contents of BTWA.
// The focus then goes to the grid, where the arrow keys change the row.
void TKSB3020Form::tabChanged(int index)
{
    QWidget *page = PC->widget(index);
    if (page == TIoverzicht) {
        Controleer();
        GRIDrooster->setFocus();
    } else if (page == TIAanpassingen) {
        GRIDlog->setFocus();
    }
}

// ---- grid changes ----------------------------------------------------------------------

bool TKSB3020Form::canChange() const
{
    // The actions test this themselves, apart from the state of the buttons, because Ins, F2 and
    // Del on a grid field reach them without passing a button.
    return Status <= 1 && KSBLevel > ulViewer;
}

// Sends one change with mode I, U or D and reads the return again whatever the outcome, so the
// screen shows the state on the server after a refusal too. pFailure heads the message when the
// server refuses the change, pError the one when an exception is thrown.
void TKSB3020Form::sendGrid(const QString &pMode, const QString &pRooster, double pBedrag, const QString &pFailure,
                            const QString &pError)
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            auto result = proxy->B_BTWAD_Update(pMode, VolgNr, pRooster, pBedrag);
            // A successful change brings the return back to status 0, also when it stood at 1.
            if (result && result->IsSuccess)
                Status = 0;
            else
                MsgErrorEx(0, {}, pFailure, result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, pError + kTwoBreaks + exceptionText(e), this);
    }
    LeesAangifte();
}

// pRooster merely fills the code field in advance and may be empty; the code that is sent comes
// from the dialog. OnCheckOkButton refuses an amount of 0, so a zero advance for grid 91 goes
// through Voorschot91 instead.
void TKSB3020Form::VoegRoosterToe(const QString &pRooster)
{
    if (!canChange())
        return;
    TEditParamsForm dialog(this, QStringLiteral("Rooster Toevoegen"));
    dialog.SetBounds(250, 70, 5);
    dialog.CreateGroup(QStringLiteral("rooster"), QString());
    dialog.AddStringParam(QStringLiteral("rooster"), QStringLiteral("rooster"), QStringLiteral("Rooster :"), 50,
                          pRooster, 5);
    dialog.AddNumberParam(QStringLiteral("rooster"), QStringLiteral("bbasis"), QStringLiteral("Waarde :"), 100, 0, 2, 0,
                          0, QStringLiteral("€"));
    // Copied, so the callback carries the value itself. Code 91 with amount 500 is refused when Kw
    // is 3 and accepted when it is 34.
    const int kw = Kw;
    // Grid 91, the December advance, belongs only in a return of December or the fourth quarter.
    dialog.OnCheckOkButton = [kw](TEditParamsForm *sender) {
        const QString code = sender->GetValue(QStringLiteral("rooster"), QStringLiteral("rooster")).AsString().trimmed();
        const double amount = sender->GetValue(QStringLiteral("rooster"), QStringLiteral("bbasis")).AsExtended();
        if (amount == 0)
            return false;
        return code != QLatin1String("91") || periodHas91(kw);
    };
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    sendGrid(QStringLiteral("I"), dialog.GetValue(QStringLiteral("rooster"), QStringLiteral("rooster")).AsString(),
             dialog.GetValue(QStringLiteral("rooster"), QStringLiteral("bbasis")).AsExtended(),
             QStringLiteral("Kon rooster niet toevoegen."), QStringLiteral("FOUT : Bij Toevoegen Rooster"));
}

// An amount of 0 in BTWA is treated as a grid that is not there yet, and the call turns into an
// addition with the code filled in. Otherwise the code is fixed in the group heading and the
// amount alone can be edited, starting from pBedrag.
void TKSB3020Form::WijzigRooster(const QString &pRooster, double pBedrag)
{
    if (!canChange() || pRooster.trimmed().isEmpty())
        return;
    if (BTWA->Get(pRooster) == 0) {
        VoegRoosterToe(pRooster);
        return;
    }
    TEditParamsForm dialog(this, QStringLiteral("Rooster Wijzigen"));
    dialog.SetBounds(250, 70, 5);
    dialog.CreateGroup(QStringLiteral("rooster"), QStringLiteral("Rooster ") + pRooster);
    dialog.AddNumberParam(QStringLiteral("rooster"), QStringLiteral("bbasis"), QStringLiteral("Waarde :"), 100, pBedrag,
                          DefaultDec, 0, 0, DefaultMuntSymbool);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    sendGrid(QStringLiteral("U"), pRooster, dialog.GetValue(QStringLiteral("rooster"), QStringLiteral("bbasis")).AsExtended(),
             QStringLiteral("Kon rooster niet wijzigen."), QStringLiteral("FOUT : Bij wijzigen rooster"));
}

// An empty code, which currentRooster gives when there is no row, stops here before a request is
// sent.
void TKSB3020Form::VerwijderRooster(const QString &pRooster)
{
    if (!canChange() || pRooster.trimmed().isEmpty())
        return;
    sendGrid(QStringLiteral("D"), pRooster, 0, QStringLiteral("Kon rooster niet verwijderen."),
             QStringLiteral("FOUT : Bij verwijderen rooster"));
}

void TKSB3020Form::Voorschot91()
{
    if (!canChange())
        return;
    TKSB3020bForm dialog(this);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    QString mode = QStringLiteral("I");
    double amount = 0;
    if (dialog.RBnietopnemen->isChecked())
        mode = QStringLiteral("D");
    else if (dialog.RBvoorschot->isChecked())
        amount = dialog.Bedrag();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        auto result = proxy->B_BTWAD_Update(mode, VolgNr, QStringLiteral("91"), amount);
        if (result && result->IsSuccess)
            Status = 0;
        else
            MsgErrorEx(0, {}, QStringLiteral("Kon rooster 91 niet instellen !"), result.get(), this);
    }
    LeesAangifte();
}

// Needs a current row for the code and the amount it passes on. It does not ask canChange, as
// looking at the detail changes nothing in this dialog.
void TKSB3020Form::ToonDetail()
{
    if (!hasCurrentRow(CDSh))
        return;
    TKSB3021Form detail(m_dm, this);
    detail.Open(VolgNr, currentRooster(), CDSh.FieldByName(QStringLiteral("BBASIS")).AsFloat());
    ksb::ui::Presenter::instance().exec(&detail);
}

// Sends the three flags and both memos in one call, so toggling a check box also stores remarks
// that were typed but not yet saved. Without a connection it returns without a message.
void TKSB3020Form::UpdateInfo()
{
    if (!m_dm || !m_dm->DSConnection() || !m_dm->DSConnection()->Connected())
        return;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        auto result = proxy->B_BTWA_UpdateDetails(VolgNr, CHNihil->isChecked(), CHrestit->isChecked(),
                                                  CHpayment->isChecked(), MemoComm->toPlainText(),
                                                  MemoOpm->toPlainText());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("Kon de instellingen niet wijzigen."), result.get(), this);
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("Kon de instellingen niet wijzigen"), this);
    }
}

// ---- deduction ratio -------------------------------------------------------------------

void TKSB3020Form::LeesVerhoudingsgetal()
{
    // The row that comes back decides which of the two states of the page is shown. A read that
    // fails returns early, without a message, and leaves the controls as they were.
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> sets;
    try {
        sets = proxy->D_Open_aTBL(QStringLiteral("KSBBTWAWV"), QStringLiteral("*"),
                                  QStringLiteral("volgnr=%1").arg(VolgNr), QString(), -1, -1, result);
    } catch (const std::exception &) {
        return;
    }
    ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
    if (!result || !result->IsSuccess || !rows)
        return;
    // Closed after the new rows have come in, so a failed read does not empty the table at this
    // point. LeesAangifte has already closed it when the call comes from there.
    CDSwv.Close();
    CDSwv.AppendData(*rows);
    CDSwv.First();
    // Exactly one row counts as a ratio, the same test that CreateXML uses. With none, or more
    // than one, the add button comes back and the input group is hidden.
    if (CDSwv.RecordCount() == 1) {
        BTNwv_add->setVisible(false);
        BTNwv_delete->setVisible(true);
        try {
            const auto value = [this](const char *field) {
                return QString::number(CDSwv.FieldByName(QLatin1String(field)).AsInteger());
            };
            EDwv_Period->setText(value("adjustedperiod"));
            EDwv_Value->setText(value("adjustedvalue"));
            EDwv_a1->setText(value("useprorataa1"));
            EDwv_a2->setText(value("useprorataa2"));
            EDwv_a3->setText(value("useprorataa3"));
            CHBwv_morespecialprorata->setChecked(CDSwv.FieldByName(QStringLiteral("moreSpecialProrata")).AsInteger() != 0);
            // Field names count from 1 and the array from 0: i = 2 reads SpecialProRataB3. The
            // bytes made by toLatin1 live until the end of the statement, which is long enough for
            // value.
            for (int i = 0; i < 5; ++i)
                EDwv_b[i]->setText(value(QStringLiteral("SpecialProRataB%1").arg(i + 1).toLatin1().constData()));
        } catch (const std::exception &) {
            // a row that does not read leaves the rest unfilled
        }
        GRBwv_main->setVisible(true);
        GRBwv_main->setEnabled(Status < 2);
        BTNwv_delete->setEnabled(Status < 2);
    } else {
        BTNwv_add->setVisible(true);
        BTNwv_add->setEnabled(Status < 2);
        BTNwv_delete->setVisible(false);
        GRBwv_main->setVisible(false);
    }
    // Needed besides the textChanged handlers, because a field that gets the text it already had
    // emits no signal.
    BTNwv_save->setEnabled(ControleerVerhoudingsgetal());
}

// Asks for a year other than 0 and three shares that add up to exactly 100. Shares of 60, 30 and
// 10 pass; 60, 30 and 5 give 95 and keep the save button off. The general ratio and the B fields
// are not tested.
bool TKSB3020Form::ControleerVerhoudingsgetal() const
{
    return whole(EDwv_Period) != 0 && whole(EDwv_a1) + whole(EDwv_a2) + whole(EDwv_a3) == 100;
}

void TKSB3020Form::sendRatio(const QString &pMode, bool pAllFields)
{
    TBTWWerkelijkGebruik wg;
    wg.Volgnr = VolgNr;
    if (pMode == QLatin1String("I")) {
        wg.AdjustedPeriod = Jaar;
        wg.MoreSpecialProRata = CHBwv_morespecialprorata->isChecked();
    } else if (pAllFields) {
        wg.AdjustedPeriod = whole(EDwv_Period);
        wg.AdjustedValue = whole(EDwv_Value);
        wg.A1 = whole(EDwv_a1);
        wg.A2 = whole(EDwv_a2);
        wg.A3 = whole(EDwv_a3);
        wg.MoreSpecialProRata = CHBwv_morespecialprorata->isChecked();
        // The B values are separate members of wg, so a table of pointers lets one loop fill them:
        // index 0 goes to B1 and index 4 to B5.
        int *b[] = {&wg.B1, &wg.B2, &wg.B3, &wg.B4, &wg.B5};
        for (int i = 0; i < 5; ++i)
            *b[i] = whole(EDwv_b[i]);
    }
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    auto result = proxy->B_BTWA_WG_IUD(pMode, &wg);
    const bool ok = result && result->IsSuccess;
    if (pMode == QLatin1String("I")) {
        if (ok)
            MsgSuccess(0, {}, QStringLiteral("Verhoudingsgetal succesvol toegevoegd aan BTW aangifte!"), this);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : bij toevoegen!"), result.get(), this);
    } else if (pMode == QLatin1String("U")) {
        if (ok)
            MsgSuccess(0, {}, QStringLiteral("Gegevens succesvol opgeslagen!"), this);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : bij opslaan gegevens!"), result.get(), this);
    } else if (!ok) {
        MsgErrorEx(0, {}, QString(), result.get(), this);
    }
}

// Reading again after the insert replaces the add button by the input group, filled from the
// stored row.
void TKSB3020Form::VerhoudingsgetalToevoegen()
{
    sendRatio(QStringLiteral("I"), false);
    LeesVerhoudingsgetal();
}

void TKSB3020Form::VerhoudingsgetalOpslaan()
{
    // Repeats the test behind the save button, so an incomplete ratio is not sent even if this is
    // called another way.
    if (!ControleerVerhoudingsgetal())
        return;
    sendRatio(QStringLiteral("U"), true);
}

// Any answer other than yes ends it here. After a successful delete the new read finds no row and
// the add button returns.
void TKSB3020Form::VerhoudingsgetalVerwijderen()
{
    if (MsgQuestion(9, {}, QString(), this) != mrYes)
        return;
    sendRatio(QStringLiteral("D"), false);
    LeesVerhoudingsgetal();
}

// ---- the Intervat file -----------------------------------------------------------------

QString TKSB3020Form::CreateXML()
{
    using ksb::declarations::TIV2207Object;
    // Without the grids of the return there is nothing true to declare.
    if (!CDSh.Active())
        return QString();
    // The title and the dossier's name come from outside: one safe name component.
    const QString name =
        ksb::misc::safePathComponent(Oms + QStringLiteral(" - ") + DossierNaam + QStringLiteral(".xml"));
    // The folder set for VAT returns is proposed first; when it is blank the download folder takes
    // its place.
    const QString folder = MapBTWAangifte.trimmed().isEmpty() ? DownloadFolder : MapBTWAangifte.trimmed();
    TEditParamsForm dialog(this, QStringLiteral("XML-bestand aanmaken van BTW-Aangifte"));
    dialog.SetBounds(750, 130, 5);
    dialog.CreateGroup(QStringLiteral("xml"), QString());
    dialog.AddFilename(QStringLiteral("xml"), QStringLiteral("fname"), QStringLiteral("Bestand :"), 500, folder,
                       QStringLiteral("XML-bestand (*.xml)|*.xml"), name, false);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    // Brings this window back to the front once the file dialog has closed, also after a cancel,
    // hence before the answer is tested.
    raise();
    activateWindow();
    if (answer != 1)
        return QString();
    QString path = dialog.GetValue(QStringLiteral("xml"), QStringLiteral("fname")).AsString().trimmed();
    if (path.isEmpty())
        return QString();
    // A name typed as Aangifte becomes Aangifte.xml, while a suffix that the user typed is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xml");

    // The writer is called in document order: start, VAT record, optional deduction, data record,
    // the closing calls and then the save. A block must be closed before the next one opens. An
    // exception in one of these steps ends in a message and an empty result.
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        TIV2207Object writer;
        writer.Start(1);
        writer.StartVatRecord(QStringLiteral("1"), DossierBTWnrZonder, Kw, QString::number(Jaar), DossierNaam,
                              DossierAdres, DossierPC, DossierGem, DossierCountryCode, DossierEmail,
                              DigitsOnly(DossierTel));
        // The deduction block goes between the opening of the VAT record and the grids. It is left
        // out when the dossier is of another kind or when no single ratio row has been read.
        if (BTWDossierSoort == 1 && CDSwv.Active() && CDSwv.RecordCount() == 1) {
            CDSwv.First();
            const auto n = [this](const QString &field) { return CDSwv.FieldByName(field).AsInteger(); };
            writer.StartDeduction();
            writer.AddDeduction(n(QStringLiteral("AdjustedPeriod")), n(QStringLiteral("AdjustedValue")));
            writer.AddDeductionSpecial(n(QStringLiteral("UseProRataA1")), n(QStringLiteral("UseProRataA2")),
                                       n(QStringLiteral("UseProRataA3")), n(QStringLiteral("moreSpecialProrata")) != 0,
                                       n(QStringLiteral("SpecialProRataB1")), n(QStringLiteral("SpecialProRataB2")),
                                       n(QStringLiteral("SpecialProRataB3")), n(QStringLiteral("SpecialProRataB4")),
                                       n(QStringLiteral("SpecialProRataB5")));
            writer.EndDeduction();
        }
        writer.StartDataRecord();
        // Grids of 0 are left out, except 91: a row with 0 there means that the advance is
        // declared as zero, which differs from not declaring it.
        for (const auto &[code, amount] : BTWA->Roosters)
            if (amount != 0 || code == QLatin1String("91"))
                writer.AddDataElement(code, ksb::declarations::AmountText(amount));
        // When both 71 and 72 are 0 the loop above has written neither, so adding 71 with 0.00
        // cannot produce a second line for it. With 71 at 150 the test fails and the line from the
        // loop stands.
        if (BTWA->Get(QStringLiteral("71")) == 0 && BTWA->Get(QStringLiteral("72")) == 0)
            writer.AddDataElement(QStringLiteral("71"), QStringLiteral("0.00"));
        writer.EndDataRecord();
        writer.EndVatRecord(CHNihil->isChecked(), CHrestit->isChecked(), CHpayment->isChecked(),
                            MemoComm->toPlainText());
        writer.TheEnd();
        writer.SaveToFile(path);
        ShellOpen(path);
        // A result that is not empty is the path of the saved file, including a suffix added
        // above; a cancel, an empty name or a failure gives an empty string.
        return path;
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("Kon XML niet aanmaken."), QString(), exceptionText(e), this);
        return QString();
    }
}

// ---- keys ------------------------------------------------------------------------------

bool TKSB3020Form::eventFilter(QObject *watched, QEvent *event)
{
    // The comparison with Edits makes sure that the object is a registered grid field and not
    // another line edit whose name happens to contain a code. A handled key returns true and goes
    // no further; other events pass on to QDialog.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::KeyPress && Edits.value(RoosterVan(edit)) == edit) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QString code = RoosterVan(edit);
        if (key == Qt::Key_Insert) {
            ksb::session::runReportingFailure([&] { VoegRoosterToe(code); }, this);
            return true;
        }
        if (key == Qt::Key_F2) {
            ksb::session::runReportingFailure([&] { WijzigRooster(code, BTWA->Get(code)); }, this);
            return true;
        }
        if (key == Qt::Key_Delete) {
            ksb::session::runReportingFailure([&] { VerwijderRooster(code); }, this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// F5 reads grids, log and ratio again. The three flags and the remarks keep what is on the screen,
// since LeesAangifte does not touch them.
void TKSB3020Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure([this] { LeesAangifte(); }, this);
        return;
    }
    QDialog::keyReleaseEvent(event);
}
