/*
 * Shows the columns and the level formats of one layout on two pages and sends changes to them to
 * the server. The caller must call Opstarten before showing the window: it stores the kind and
 * number of the layout, which go along with every remote call, and reads both lists. Columns are
 * added, changed and deleted, levels only changed, with the input coming from TKSB9147Form and
 * TKSB9148Form. After a change LeesKolommenEnNiveaus reads both tables again and sets the buttons
 * anew.
 */
#include "KSB9146.h"
#include "FontSize.h"
#include "KSB9147.h"
#include "KSB9148.h"

#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::balance;

namespace {

// The code is trimmed before it is compared; one other than "D", "C" or "S" leaves the cell empty
// instead of showing a raw letter.
QString columnTypeText(const QString &code)
{
    const QString c = code.trimmed();
    if (c == QLatin1String("D"))
        return QStringLiteral("Debet");
    if (c == QLatin1String("C"))
        return QStringLiteral("Credit");
    if (c == QLatin1String("S"))
        return QStringLiteral("Saldo");
    return QString();
}

QString levelText(const QVariant &niv)
{
    // A null level would convert to 0 and appear as "Niveau 0", so it is caught first.
    if (niv.isNull())
        return QString();
    const int n = niv.toInt();
    // Levels 0 to 4 are numbered, 5 is the title line: 3 gives "Niveau 3", 5 gives "Titel", and -1
    // or 6 an empty text.
    if (n >= 0 && n <= 4)
        return QStringLiteral("Niveau %1").arg(n);
    return n == 5 ? QStringLiteral("Titel") : QString();
}

// Builds one page of the stack: an enlarged bold caption, the grid taking all spare height, and a
// bar of buttons. The widgets are made by the caller and get their parent through the layouts.
QWidget *page(const QString &title, QTableView *grid, const QList<QPushButton *> &buttons)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *caption = new QLabel(title);
    QFont f = ksb::ui::enlargedFont(caption->font(), 1.2);
    f.setBold(true);
    caption->setFont(f);
    v->addWidget(caption);
    v->addWidget(grid, 1);
    auto *bar = new QHBoxLayout;
    // The stretch comes before the buttons and so pushes them to the right edge.
    bar->addStretch();
    for (QPushButton *b : buttons)
        bar->addWidget(b);
    v->addLayout(bar);
    return w;
}

} // namespace

// Reads no data, as the layout is not known yet; it leaves the column actions disabled until
// Opstarten has run.
TKSB9146Form::TKSB9146Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9146Form"));
    setWindowTitle(QStringLiteral("Definiëren Kolommen en Niveau's"));
    auto *columns = new DisplayModel(&CDSbalc,
                                     {{QStringLiteral("positie"), QStringLiteral("Positie"), Qt::AlignRight | Qt::AlignVCenter, {}},
                                      {QStringLiteral("OMS"), QStringLiteral("Titel"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                      {QStringLiteral("niv"), QStringLiteral("Niveau"), Qt::AlignRight | Qt::AlignVCenter, {}},
                                      {QStringLiteral("debcresal"), QStringLiteral("Type"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
                                     this);
    columns->setText(3, [](const ksb::memtable::TFDMemTable &t, int row) {
        return columnTypeText(cell(t, row, QStringLiteral("debcresal")).toString());
    });
    // Positions are fractional and shown with two decimals and a point: 1.5 becomes "1.50". An
    // empty position appears as "0.00".
    columns->setText(0, [](const ksb::memtable::TFDMemTable &t, int row) {
        return QString::number(cell(t, row, QStringLiteral("positie")).toDouble(), 'f', 2);
    });
    // The field "niv" is used for two columns on purpose: column 0 shows the bare number, column 1
    // gets the text from levelText.
    auto *levels = new DisplayModel(&CDSbalf,
                                    {{QStringLiteral("niv"), QStringLiteral("Niveau"), Qt::AlignRight | Qt::AlignVCenter, {}},
                                     {QStringLiteral("niv"), QStringLiteral("Niveau"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                     {QStringLiteral("font"), QStringLiteral("Lettertype (voorbeeld)"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                     {QStringLiteral("fontsize"), QStringLiteral("Grootte"), Qt::AlignRight | Qt::AlignVCenter, {}}},
                                    this);
    levels->setText(1, [](const ksb::memtable::TFDMemTable &t, int row) {
        return levelText(cell(t, row, QStringLiteral("niv")));
    });
    GRIDc = grid("GRIDc", columns);
    GRIDf = grid("GRIDf", levels);
    for (QTableView *g : {GRIDc, GRIDf}) {
        // The call without an index sets all sections, so it must come first; the other way round
        // it would undo the stretch. The stretched column is the title (1) in the columns grid and
        // the font (2) in the levels grid.
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        g->horizontalHeader()->setSectionResizeMode(g == GRIDc ? 1 : 2, QHeaderView::Stretch);
    }

    BTNkol = textButton("BTNkol", QStringLiteral("Kolommen"));
    BTNniv = textButton("BTNniv", QStringLiteral("Vormgeving Niveau's"));
    BTNtoevoegenCol = textButton("BTNtoevoegenCol", QStringLiteral("Toevoegen"));
    BTNwijzigenCol = textButton("BTNwijzigenCol", QStringLiteral("Wijzigen"));
    BTNverwijderenCol = textButton("BTNverwijderenCol", QStringLiteral("Verwijderen"));
    BTNwijzgenNiv = textButton("BTNwijzgenNiv", QStringLiteral("Wijzigen"));

    TABcontrol = new QStackedWidget;
    TABcontrol->setObjectName(QStringLiteral("TABcontrol"));
    // The order of adding fixes the page numbers, 0 for columns and 1 for levels. The side
    // buttons, Opstarten and keyReleaseEvent all count on them.
    TABcontrol->addWidget(page(QStringLiteral("Kolommen"), GRIDc, {BTNtoevoegenCol, BTNwijzigenCol, BTNverwijderenCol}));
    TABcontrol->addWidget(page(QStringLiteral("Vormgeving Niveau's"), GRIDf, {BTNwijzgenNiv}));
    auto *side = new QVBoxLayout;
    side->addWidget(BTNkol);
    side->addWidget(BTNniv);
    side->addStretch();
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(side);
    outer->addWidget(TABcontrol, 1);

    PopupColumns = new QMenu(this);
    PM_Toevoegen = menuEntry(PopupColumns, QStringLiteral("Toevoegen"), Qt::Key_Insert);
    pm_Wijzigen = menuEntry(PopupColumns, QStringLiteral("Wijzigen"), {});
    PM_Verwijderen = menuEntry(PopupColumns, QStringLiteral("Verwijderen"), Qt::Key_Delete);
    PopupLevels = new QMenu(this);
    pm_Wijzigen_Font = menuEntry(PopupLevels, QStringLiteral("Wijzigen"), {});
    keysByWindow(PopupColumns);
    keysByWindow(PopupLevels);
    popupOnGrid(GRIDc, PopupColumns);
    popupOnGrid(GRIDf, PopupLevels);

    for (auto [button, tab] : {std::pair{BTNkol, 0}, std::pair{BTNniv, 1}})
        onClick(this, button, nullptr, [this, tab = tab] {
            TABcontrol->setCurrentIndex(tab);
            LeesKolommenEnNiveaus();
        });
    for (auto [button, action, routine] : {std::tuple{BTNtoevoegenCol, PM_Toevoegen, &TKSB9146Form::ToevoegenKolom},
                                           std::tuple{BTNwijzigenCol, pm_Wijzigen, &TKSB9146Form::WijzigenKolom},
                                           std::tuple{BTNverwijderenCol, PM_Verwijderen, &TKSB9146Form::VerwijderenKolom},
                                           std::tuple{BTNwijzgenNiv, pm_Wijzigen_Font, &TKSB9146Form::WijzigenNiveau}})
        onClick(this, button, action, [this, routine = routine] { (this->*routine)(); });
    connect(GRIDc, &QTableView::doubleClicked, this,
        ksb::session::reportingFor(this)([this] { WijzigenKolom(); }));
    connect(GRIDf, &QTableView::doubleClicked, this,
        ksb::session::reportingFor(this)([this] { WijzigenNiveau(); }));
    followGrid(GRIDc, CDSbalc, [this] { ColumnRowChanged(); });
    // Nothing depends on which level is selected: the change button for levels is set once per
    // read in LeesKolommenEnNiveaus.
    followGrid(GRIDf, CDSbalf, [] {});

    sizeAndCentre(this, 720, 440);
    GRIDc->setColumnWidth(0, 80);
    GRIDc->setColumnWidth(2, 70);
    GRIDc->setColumnWidth(3, 90);
    GRIDf->setColumnWidth(0, 60);
    GRIDf->setColumnWidth(1, 90);
    GRIDf->setColumnWidth(3, 70);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    ColumnRowChanged();
}

TKSB9146Form::~TKSB9146Form() = default;

void TKSB9146Form::Opstarten(int pTabblad, const QString &pSoort, const QString &pOms, int pNR)
{
    Q_UNUSED(pOms) // the caption names no layout
    TABcontrol->setCurrentIndex(pTabblad == 1 ? 1 : 0);
    // Kind and number must be set before the read below, which sends them to the server.
    CurrSoort = pSoort.trimmed();
    CurrNR = pNR;
    LeesKolommenEnNiveaus();
    setWindowTitle(QStringLiteral("Definiëren Kolommen en Niveau's"));
}

// Switches the column actions off and reopens them as far as the state allows: adding needs an
// open list and the right to change, changing and deleting also need a current row. It runs on
// each row change and around each read.
void TKSB9146Form::ColumnRowChanged()
{
    for (QAction *a : {PM_Toevoegen, pm_Wijzigen, PM_Verwijderen})
        a->setEnabled(false);
    for (QPushButton *b : {BTNtoevoegenCol, BTNwijzigenCol, BTNverwijderenCol})
        b->setEnabled(false);
    // An internal layout is shown only.
    if (!CDSbalc.Active() || Internal())
        return;
    PM_Toevoegen->setEnabled(mayChange());
    BTNtoevoegenCol->setEnabled(mayChange());
    if (!hasRow(CDSbalc))
        return;
    for (QAction *a : {pm_Wijzigen, PM_Verwijderen})
        a->setEnabled(mayChange());
    for (QPushButton *b : {BTNwijzigenCol, BTNverwijderenCol})
        b->setEnabled(mayChange());
}

void TKSB9146Form::LeesKolommenEnNiveaus()
{
    // Both tables are closed first, so that rows of an earlier read are not left standing when a
    // read fails.
    CDSbalc.Close();
    CDSbalf.Close();
    ColumnRowChanged();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    try {
        // Does one read for either list: call gets an empty result to fill, and a null from
        // queryRows means there are no rows to show, so the result goes into the error message.
        // The returned sets are held in a local until showRows is done, because rows points to
        // data obtained from them.
        const auto read = [&](auto call, ksb::memtable::TFDMemTable &into, QTableView *g) {
            std::unique_ptr<TResult> result;
            auto sets = call(result);
            if (const auto *rows = queryRows(sets.get(), result.get())) {
                showRows(into, *rows, g, -1);
            } else {
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de regels niet inlezen"), result.get(), this);
            }
        };
        // A list that gives no rows pointer does not stop the second read, but an exception does:
        // if the columns throw, the levels are not read and their table stays closed.
        read([&](std::unique_ptr<TResult> &r) { return proxy->B_BALC_GET(CurrSoort, CurrNR, r); }, CDSbalc, GRIDc);
        read([&](std::unique_ptr<TResult> &r) { return proxy->B_BALF_GET(CurrSoort, CurrNR, r); }, CDSbalf, GRIDf);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
    ColumnRowChanged();
    // Despite its name this is also true for a user who may not change anything; both cases close
    // the level format.
    const bool internal = Internal() || !mayChange();
    BTNwijzgenNiv->setEnabled(!internal);
    pm_Wijzigen_Font->setEnabled(!internal);
}

void TKSB9146Form::ToevoegenKolom()
{
    if (Internal() || !mayChange())
        return;
    TKSB9147Form dialog;
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    // The outcome is not looked at: the lists are read again either way, so the grid shows what
    // the server holds.
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de regel niet toevoegen."), [&](TKSBServerMethodsClient &proxy) {
        return proxy.B_BALC_Insert(CurrSoort, CurrNR, dialog.EDniv->value(), dialog.EDtitel->text(), dialog.TypeCode(),
                                   FontStylesToInt(dialog.GetFontStyle()), dialog.Positie());
    });
    LeesKolommenEnNiveaus();
}

void TKSB9146Form::WijzigenKolom()
{
    if (Internal() || !mayChange() || !hasRow(CDSbalc))
        return;
    TKSB9147Form dialog;
    // Loads the current row into the dialog, so this must happen before exec.
    dialog.LoadFormDS(CDSbalc);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de regel niet wijzigen"), [&](TKSBServerMethodsClient &proxy) {
        // The column is identified by its "cid" within the layout, as level, title and position
        // can all be altered in the dialog. The "cid" is read from the current row after the
        // dialog has closed, so the table may not have moved in between.
        return proxy.B_BALC_Update(CurrSoort, CurrNR, CDSbalc.FieldByName(QStringLiteral("cid")).AsInteger(),
                                   dialog.EDniv->value(), dialog.EDtitel->text(), dialog.TypeCode(),
                                   FontStylesToInt(dialog.GetFontStyle()), dialog.Positie());
    });
    LeesKolommenEnNiveaus();
}

// Deletes the current column at once, without asking for confirmation. The guard covers the
// button, the menu and the Delete key.
void TKSB9146Form::VerwijderenKolom()
{
    if (Internal() || !mayChange() || !hasRow(CDSbalc))
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de regel niet verwijderen."), [this](TKSBServerMethodsClient &proxy) {
        return proxy.B_BALC_Delete(CurrSoort, CurrNR, CDSbalc.FieldByName(QStringLiteral("cid")).AsInteger());
    });
    LeesKolommenEnNiveaus();
}

void TKSB9146Form::WijzigenNiveau()
{
    // Double click and F2 come here without looking at the button state, so the rights and the row
    // are tested again.
    if (Internal() || !mayChange() || !hasRow(CDSbalf))
        return;
    TKSB9148Form dialog;
    dialog.LoadFormDS(CDSbalf);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    // A font the printer lacks leaves no choice: the level keeps the font it has.
    const QString font = dialog.CBfont->currentIndex() >= 0 ? dialog.CBfont->currentText()
                                                            : CDSbalf.FieldByName(QStringLiteral("font")).AsString();
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de regel niet wijzigen"), [&](TKSBServerMethodsClient &proxy) {
        // The level number identifies the row and cannot be changed here. The choice for printing
        // zeros is sent as its position in the box, so the order of the entries there carries the
        // meaning.
        return proxy.B_BALF_Update(CurrSoort, CurrNR, CDSbalf.FieldByName(QStringLiteral("niv")).AsInteger(), font,
                                   FontStylesToInt(dialog.GetFontStyle()), dialog.EDfontSize->value(),
                                   AlphaColorToBGR(dialog.CBcolor->Color()), dialog.Inspring(),
                                   dialog.CBprintZero->currentIndex());
    });
    LeesKolommenEnNiveaus();
}

void TKSB9146Form::keyReleaseEvent(QKeyEvent *event)
{
    // The keys act on the page shown: the columns (0) or the level formats.
    const auto columns = [this] { return TABcontrol->currentIndex() == 0; };
    onKeys(this, event,
           {{Qt::Key_F5, [this] { LeesKolommenEnNiveaus(); }},
            {Qt::Key_F2, [this, columns] { columns() ? WijzigenKolom() : WijzigenNiveau(); }},
            {Qt::Key_Insert, [this, columns] { if (columns() && PM_Toevoegen->isEnabled()) ToevoegenKolom(); }},
            {Qt::Key_Delete, [this, columns] {
                 // Delete works only with the focus in the columns grid, so pressing it while a
                 // button has the focus removes nothing.
                 if (columns() && focusWidget() == GRIDc && PM_Verwijderen->isEnabled())
                     VerwijderenKolom();
             }}});
    QDialog::keyReleaseEvent(event);
}
