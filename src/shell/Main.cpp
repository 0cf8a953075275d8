/*
 * Builds the narrow main menu window and leads the user from login to an opened dossier. The
 * constructor creates all buttons, hooks the form into the session layer by global callbacks and
 * restores style and position; the destructor takes those callbacks away again. The first
 * activation starts the login, whose result comes back through LoginFinished and, for a user with
 * rights, goes on to opening the dossier and year. ResetMenu and UpdateMenuState bring the buttons
 * in line with the session globals. Menu buttons wrap their own text to the column, and closing
 * the window ends the session before the remaining objects are deleted.
 */
#include "Main.h"

#include "WindowRegistry.h"
#include "MenuCounters.h"
#include "ShellServices.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "IniFile.h"
#include "LoginMain.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "SafePath.h"
#include "WindowKit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using namespace ClientVar;

// QPointers turn null by themselves when their object is destroyed, so a null test is enough to
// learn whether a window still exists.
QPointer<QWidget> RelationsWindow;
QPointer<QWidget> LedgerWindow;
QPointer<QWidget> ReportArchiveWindow;
QPointer<QWidget> UserPrefsWindow;
QPointer<QObject> dmCRM;
// A plain pointer, which does not clear itself; the destructor does so when it points to the form
// being destroyed.
TMainForm *MainForm = nullptr;

// Q_INIT_RESOURCE must not be used inside a namespace, so this function stands outside the
// anonymous one below. It has to run before the first shellIcon() call.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

const QString kMainFormIni = QStringLiteral("KSB_MainForm.ini");
const QString kStyleIni = QStringLiteral("KSBstyle.ini");

QIcon shellIcon(const QString &name)
{
    return QIcon(QStringLiteral(":/shell/") + name);
}

// A button of the menu column. The column is as narrow as the user made the window, so
// the button takes the column's width whatever its text; a line of text that does not fit
// goes on over more lines (the button grows), a single word that does not fit ends in
// "…", and the whole text shows as the button's hint then.
class MenuButton : public QPushButton {
public:
    // The Ignored policy lets the layout make the button narrower than its text, and
    // height-for-width lets the layout ask how tall the wrapped text then becomes.
    explicit MenuButton(const QString &text, QWidget *parent = nullptr) : QPushButton(text, parent)
    {
        QSizePolicy policy = sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }

    // QPushButton's own hint already counts the line breaks in the text, so just the lines added
    // by wrapping are paid for. With a hint of 30, a line spacing of 16 and one line wrapped into
    // three, extra is 2 and the height 62. The minimum height still holds as the lower bound.
    int heightForWidth(int width) const override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect.setWidth(width);
        const int extra = fittedText(option).count(QLatin1Char('\n')) - option.text.count(QLatin1Char('\n'));
        return std::max(minimumHeight(), QPushButton::sizeHint().height() + extra * option.fontMetrics.lineSpacing());
    }

    // A push button's height is fixed at its hint: the hint is the height of its lines at
    // its present width.
    QSize sizeHint() const override
    {
        const QSize hint = QPushButton::sizeHint();
        return QSize(hint.width(), std::max(hint.height(), heightForWidth(width())));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // A new width can change the number of lines and so the hint. A change of height alone
        // cannot, and asking for a new layout then would be needless work.
        if (event->oldSize().width() != width())
            updateGeometry();
        QPushButton::resizeEvent(event);
    }

    // Draws the text from fittedText(), the function heightForWidth() counts with, so the drawn
    // lines match the reserved height. The button's own text() stays whole, which the hint in
    // event() relies on.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text = fittedText(option);
        painter.drawControl(QStyle::CE_PushButton, option);
    }

    bool event(QEvent *event) override
    {
        // A tooltip set by hand goes first; the automatic one is for buttons without it.
        if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
            QStyleOptionButton option;
            initStyleOption(&option);
            // The ellipsis is the sign that a word was cut. Text that was merely wrapped can be
            // read in full and needs no hint.
            if (fittedText(option).contains(QChar(0x2026))) {
                QString whole = text();
                // In a button's text "&&" stands for one visible ampersand; the tooltip gets the
                // text as the user sees it.
                whole.replace(QStringLiteral("&&"), QStringLiteral("&"));
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), whole, this);
                return true;
            }
        }
        return QPushButton::event(event);
    }

private:
    QString fittedText(const QStyleOptionButton &option) const
    {
        // Works out the width left for text inside the style's frame, less 4 pixels of slack and,
        // with an icon, the icon and 4 more. A contents width of 120 with an icon of 24 leaves 120
        // - 4 - 24 - 4 = 88.
        int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() - 4;
        if (!option.icon.isNull())
            room -= option.iconSize.width() + 4;
        return MenuButtonLines(option.text, option.fontMetrics, room).join(QLatin1Char('\n'));
    }
};

} // namespace

// Breaks greedily: words join the current line while they fit. If "Investeringen &&
// Afschrijvingen" is too wide but "Investeringen &&" fits, the result is that part and
// "Afschrijvingen". A line of input gives at least one line of output, even when empty, so the
// count of extra lines in heightForWidth() does not go below zero.
QStringList MenuButtonLines(const QString &text, const QFontMetrics &metrics, int room)
{
    // Measured with the mnemonic flag, so "&&" counts as the single ampersand that is drawn.
    const auto width = [&metrics](const QString &s) { return metrics.size(Qt::TextShowMnemonic, s).width(); };
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // A line that fits is kept untouched, spaces included; one that must be broken loses its
        // leading and doubled spaces in the split below.
        if (width(line) <= room) {
            out << line;
            continue;
        }
        QString current;
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (width(joined) <= room) {
                current = joined;
                continue;
            }
            // Nothing is pending when the first word of a line is already too wide; without this
            // test an empty line would appear above it.
            if (!current.isEmpty())
                out << current;
            // A word that fits starts the next line. One that is too wide even alone is cut with
            // an ellipsis, since words themselves are not broken.
            current = width(word) <= room ? word : metrics.elidedText(word, Qt::ElideRight, room, Qt::TextShowMnemonic);
        }
        out << current;
    }
    return out;
}

// Without a style file the built-in grid style applies as a whole. With one, a missing key falls
// back on its own: index, description and font colour keep their present values, the other colours
// become opaque black or white, and the row height becomes 26.
void LoadGridStyleSettings(const QString &parFolder)
{
    const QString file = ksb::misc::findFileNoCase(parFolder, kStyleIni);
    if (!QFileInfo::exists(file)) {
        UseDefaultGridStyle();
        return;
    }
    const ksb::rtl::IniFile ini(file, false);
    StyleIndex = ini.ReadInteger(QStringLiteral("Style"), QStringLiteral("Index"), StyleIndex);
    StyleDescription = ini.ReadString(QStringLiteral("Style"), QStringLiteral("Description"), StyleDescription);
    // Colours are stored as decimal numbers, opaque ones negative; the low 32 bits count.
    auto colour = [&ini](const char *key, quint32 fallback) {
        // Read as 64 bits and then masked, so both notations work: -16777216 and 4278190080 each
        // give 0xFF000000.
        return quint32(ini.ReadInt64(QStringLiteral("Grid"), QLatin1String(key), qint64(fallback)) & 0xFFFFFFFF);
    };
    GridFontColor = colour("FontColor", GridFontColor);
    GridFillColor = colour("FillColor", 0xFF000000);
    GridBandFontColor = colour("BandFontColor", 0xFFFFFFFF);
    GridBandFillColor = colour("BandFillColor", 0xFF000000);
    GridSelectedFontColor = colour("SelectedFontColor", 0xFFFFFFFF);
    GridSelectedFillColor = colour("SelectedFillColor", 0xFF000000);
    GridFixedFontColor = colour("FixedFontColor", 0xFFFFFFFF);
    GridFixedFillColor = colour("FixedFillColor", 0xFF000000);
    GridRowHeight = ini.ReadInteger(QStringLiteral("Grid"), QStringLiteral("RowHeight"), 26);
}

// Writes the keys that LoadGridStyleSettings() reads; a key added to one belongs in the other too,
// or it falls back to its default at the next load.
void SaveGridStyleSettings(const QString &parFolder)
{
    ksb::rtl::IniFile ini(ksb::misc::findFileNoCase(parFolder, kStyleIni), false);
    ini.WriteInteger(QStringLiteral("Style"), QStringLiteral("Index"), StyleIndex);
    ini.WriteString(QStringLiteral("Style"), QStringLiteral("Description"), StyleDescription);
    auto colour = [&ini](const char *key, quint32 value) {
        // The cast gives the signed notation of the file: 0xFF000000 is written as -16777216,
        // which the mask at loading turns back into the same colour.
        ini.WriteInteger(QStringLiteral("Grid"), QLatin1String(key), qint32(value));
    };
    colour("FontColor", GridFontColor);
    colour("FillColor", GridFillColor);
    colour("BandFontColor", GridBandFontColor);
    colour("BandFillColor", GridBandFillColor);
    colour("SelectedFontColor", GridSelectedFontColor);
    colour("SelectedFillColor", GridSelectedFillColor);
    colour("FixedFontColor", GridFixedFontColor);
    colour("FixedFillColor", GridFixedFillColor);
    ini.WriteInteger(QStringLiteral("Grid"), QStringLiteral("RowHeight"), GridRowHeight);
    ini.UpdateFile();
}

// The order matters: BuildControls() comes first because the resets, the style and the scale all
// work on its widgets, and ResetMenu() comes before UpdateMenuState() because the reset overwrites
// button texts that the update fills in again.
TMainForm::TMainForm(TDMForm *dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    initShellResources();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("QV5 Ksb"));
    BuildControls();
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);

    RDWebStart = IsRDWebStart(QCoreApplication::arguments());
    // These callbacks are global and hold this form's pointer. One added here must also be cleared
    // in the destructor, or it would be called on a destroyed form.
    TLoginMainForm::MainFormRescale = [this] { ApplyScale(); };
    auto &calls = ksb::session::mainWindowCalls();
    calls.CloseAllForms = [this](bool pBoekjaar) { CloseAllForms(pBoekjaar); };
    calls.UpdateStartButtonText = [this] { UpdateStartButtonText(); };
    ksb::session::updateMenuCounters() = [this] { UpdateVoorlopigeBoekingen(); };
    Opgestart = false;
    LoggedIN = false;
    UserSchaal = 100;
    ModuleCode = QStringLiteral("KSB");
    m_dm->Install();
    ksb::misc::setLocalFolders(ProgramFolder, DataFolder);
    ResetDossierVars();
    ResetBoekjaarVars();
    ResetMenu();
    UpdateMenuState();
    MainForm_LoadStyle();
    RelationsWindow = nullptr;
    LedgerWindow = nullptr;
    ReportArchiveWindow = nullptr;
    UserPrefsWindow = nullptr;
    LTparCRM->hide();
    BTNparcrm->hide();

    if (QFileInfo::exists(ParFolder + kMainFormIni)) {
        LoadMainFormPosition();
    } else {
        if (isMaximized())
            showNormal();
        const QScreen *screen = QGuiApplication::primaryScreen();
        const int screenHeight = screen ? screen->geometry().height() : 900;
        // With no stored position the window stands at the left edge, 200 wide and 100 lower than
        // the screen: 980 on a screen of 1080, 800 when no screen is reported, and not under 200.
        setGeometry(2, 0, 200, qMax(200, screenHeight - 100));
    }
}

// Argument 0 is the program itself. The switch counts as the first argument after it and in this
// exact lower-case spelling; further on it is not seen.
bool IsRDWebStart(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("-rdweb");
}

TMainForm::~TMainForm()
{
    TLoginMainForm::MainFormRescale = nullptr;
    ksb::session::mainWindowCalls() = {};
    ksb::session::updateMenuCounters() = nullptr;
    // Another form may have taken the global pointer meanwhile; that one is left alone.
    if (MainForm == this)
        MainForm = nullptr;
}

// The button is made without a parent; adding it to the column's layout hands it to the page's
// content widget, which then owns it. With toggle set the button is checkable, so a click also
// flips its checked state.
QPushButton *TMainForm::AddGroupButton(QVBoxLayout *column, const QString &name, const QString &text, bool toggle)
{
    auto *b = new MenuButton(text);
    b->setObjectName(name);
    b->setCheckable(toggle);
    b->setMinimumHeight(40);
    ksb::ui::makePlainButton(b);
    column->addWidget(b);
    return b;
}

// The container for the buttons under a group button, indented 12 pixels to show that they belong
// to it. Opening and closing a group is showing and hiding this one widget.
QWidget *TMainForm::AddGroupLayout(QVBoxLayout *column, const QString &name)
{
    auto *g = new QWidget;
    g->setObjectName(name);
    auto *l = new QVBoxLayout(g);
    l->setContentsMargins(12, 0, 0, 4);
    l->setSpacing(2);
    column->addWidget(g);
    return g;
}

// The object name is the key by which menuButton() finds the button later, so it has to be unique
// within the form. The group must come from AddGroupLayout(), as the cast below counts on its
// vertical layout.
QPushButton *TMainForm::AddMenuButton(QWidget *group, const QString &name, const QString &text)
{
    auto *b = new MenuButton(text, group);
    b->setObjectName(name);
    b->setProperty("ksbMenuButton", true);
    b->setMinimumHeight(30);
    ksb::ui::makePlainButton(b);
    static_cast<QVBoxLayout *>(group->layout())->addWidget(b);
    return b;
}

// Searches all levels below the form and gives null for an unknown name.
QPushButton *TMainForm::menuButton(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

void TMainForm::BuildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The stored size holds even when it is narrower than the buttons' texts.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *panel = new QVBoxLayout(PANELscale);
    panel->setContentsMargins(2, 2, 2, 2);
    panel->setSpacing(2);

    // Makes a row with a wide text button and a narrow icon button, and stores both in the members
    // passed by reference.
    auto topRow = [&](const QString &rowName, QPushButton *&main, const QString &mainName, const QString &text,
                      QPushButton *&icon, const QString &iconName, const QString &svg) {
        auto *row = new QWidget(PANELscale);
        row->setObjectName(rowName);
        row->setFixedHeight(50);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        main = new MenuButton(text, row);
        main->setObjectName(mainName);
        // This replaces the policy set by MenuButton, height-for-width included: the row has a
        // fixed height of 50 and the button fills it, so it must not ask for more.
        main->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        icon = new QPushButton(row);
        icon->setObjectName(iconName);
        icon->setIcon(shellIcon(svg));
        icon->setIconSize(QSize(24, 24));
        icon->setFixedWidth(44);
        icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        ksb::ui::makePlainButton(main);
        ksb::ui::makePlainButton(icon);
        h->addWidget(main);
        h->addWidget(icon);
        panel->addWidget(row);
        return row;
    };
    LYlogin = topRow(QStringLiteral("LYlogin"), BTNgebruiker, QStringLiteral("BTNgebruiker"), QStringLiteral("Gebruiker"),
                     BTNlogin, QStringLiteral("BTNlogin"), QStringLiteral("logout.svg"));
    BTNlogin->setToolTip(QStringLiteral("Opnieuw inloggen"));
    LYdossier = topRow(QStringLiteral("LYdossier"), BTNdossier, QStringLiteral("BTNdossier"), QStringLiteral("Dossier"),
                       BTNswitch, QStringLiteral("BTNswitch"), QStringLiteral("Settings.svg"));
    BTNswitch->setToolTip(QStringLiteral("Parameters"));

    TCmain = new QStackedWidget(PANELscale);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    panel->addWidget(TCmain, 1);
    // Keeps the two top rows at the top while the menu is hidden.
    panel->addStretch(0);

    // Adds a scrolling page to TCmain and returns the column to which the caller adds buttons. The
    // tab and scroll area go into the members passed by reference.
    auto page = [&](QWidget *&tab, const QString &tabName, QScrollArea *&scroll, const QString &scrollName) {
        tab = new QWidget;
        tab->setObjectName(tabName);
        auto *l = new QVBoxLayout(tab);
        l->setContentsMargins(0, 0, 0, 0);
        scroll = new QScrollArea(tab);
        scroll->setObjectName(scrollName);
        // The content widget follows the viewport's width; that is what makes the buttons wrap
        // again when the window changes size.
        scroll->setWidgetResizable(true);
        // The menu follows the column's width (its buttons shorten their texts).
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        scroll->setWidget(content);
        l->addWidget(scroll);
        TCmain->addWidget(tab);
        return column;
    };
    // The order of these two calls fixes the page numbers, 0 for Dossier and 1 for Parameters, on
    // which ShowMenuPage() and SwitchMenuTab() depend.
    QVBoxLayout *dos = page(TSdossier, QStringLiteral("TSdossier"), SBdos, QStringLiteral("SBdos"));
    TSdossier->setWindowTitle(QStringLiteral("Dossier"));
    QVBoxLayout *par = page(TSpar, QStringLiteral("TSpar"), SBpar, QStringLiteral("SBpar"));
    TSpar->setWindowTitle(QStringLiteral("Parameters"));

    // The Dossier page.
    BTNdashboard = AddGroupButton(dos, QStringLiteral("BTNdashboard"), QStringLiteral("Dashboard"), false);
    BTNstart = AddGroupButton(dos, QStringLiteral("BTNstart"), QStringLiteral("Start"), true);
    BTNstart->setMinimumHeight(70);
    LTStart = AddGroupLayout(dos, QStringLiteral("LTStart"));
    // Buttons without a member of their own can still be reached by their object name through
    // menuButton().
    AddMenuButton(LTStart, QStringLiteral("BTNwerkdatum"), QStringLiteral("Werkdatum / Actieve Periode"));
    AddMenuButton(LTStart, QStringLiteral("BTNbj"), QStringLiteral("Beheer Boekjaren"));
    AddMenuButton(LTStart, QStringLiteral("BTNadr"), QStringLiteral("Klanten / Leveranciers"));
    BTNbrs = AddMenuButton(LTStart, QStringLiteral("BTNbrs"), QStringLiteral("Grootboek"));
    BTNbtwa = AddMenuButton(LTStart, QStringLiteral("BTNbtwa"), QStringLiteral("BTW Documenten"));
    BTNperjp = AddMenuButton(LTStart, QStringLiteral("BTNperjp"), QStringLiteral("Periodieke Boekingen"));
    AddMenuButton(LTStart, QStringLiteral("BTNfiches"), QStringLiteral("Fiches"));
    BTNrap = AddMenuButton(LTStart, QStringLiteral("BTNrap"), QStringLiteral("Rapporten"));
    BTNopvolging = AddGroupButton(dos, QStringLiteral("BTNopvolging"), QStringLiteral("Opvolging"), false);
    BTNdagboeken = AddGroupButton(dos, QStringLiteral("BTNdagboeken"), QStringLiteral("Dagboeken"), true);
    LTDagboeken = AddGroupLayout(dos, QStringLiteral("LTDagboeken"));
    BTNver = AddMenuButton(LTDagboeken, QStringLiteral("BTNver"), QStringLiteral("Verkoop"));
    BTNaan = AddMenuButton(LTDagboeken, QStringLiteral("BTNaan"), QStringLiteral("Aankoop"));
    BTNfin = AddMenuButton(LTDagboeken, QStringLiteral("BTNfin"), QStringLiteral("Financieel"));
    BTNdiv = AddMenuButton(LTDagboeken, QStringLiteral("BTNdiv"), QStringLiteral("Diverse Verrichtingen"));
    AddMenuButton(LTDagboeken, QStringLiteral("BTNcentralisatie"), QStringLiteral("Lijst Centralisaties"));
    BTNbalansen = AddGroupButton(dos, QStringLiteral("BTNbalansen"), QStringLiteral("Balansen"), true);
    BTNinv = AddGroupButton(dos, QStringLiteral("BTNinv"), QStringLiteral("Investeringen"), true);
    LTinv = AddGroupLayout(dos, QStringLiteral("LTinv"));
    // The doubled ampersand shows as one; a single one would turn the next character into a
    // shortcut key.
    AddMenuButton(LTinv, QStringLiteral("BTNafs"), QStringLiteral("Investeringen && Afschrijvingen"));
    AddMenuButton(LTinv, QStringLiteral("BTNbmt"), QStringLiteral("Bedrijfsmiddelen"));
    BTNanalytisch = AddGroupButton(dos, QStringLiteral("BTNanalytisch"), QStringLiteral("Analytisch"), true);
    LTanl = AddGroupLayout(dos, QStringLiteral("LTanl"));
    AddMenuButton(LTanl, QStringLiteral("BTNanl"), QStringLiteral("Analytische Plannen"));
    AddMenuButton(LTanl, QStringLiteral("BTNanal2"), QStringLiteral("Historiek Analytische Rekeningen"));
    AddMenuButton(LTanl, QStringLiteral("BTNanlmatrix"), QStringLiteral("Analytische Matrix"));
    BTNextra = AddGroupButton(dos, QStringLiteral("BTNextra"), QStringLiteral("Extra"), true);
    LTExtra = AddGroupLayout(dos, QStringLiteral("LTExtra"));
    AddMenuButton(LTExtra, QStringLiteral("BTNints"), QStringLiteral("Intrastat"));
    AddMenuButton(LTExtra, QStringLiteral("BTNoss"), QStringLiteral("OSS"));
    AddMenuButton(LTExtra, QStringLiteral("BTNexport"), QStringLiteral("Exporteren Gegevens"));
    auto *line = new QFrame(LTExtra);
    line->setObjectName(QStringLiteral("LINEextra"));
    line->setFrameShape(QFrame::HLine);
    LTExtra->layout()->addWidget(line);
    AddMenuButton(LTExtra, QStringLiteral("BTNrealignforms"), QStringLiteral("Reset Vensters"));
    AddMenuButton(LTExtra, QStringLiteral("BTNdoscontrole"), QStringLiteral("Controle Dossier"));
    AddMenuButton(LTExtra, QStringLiteral("BTNksbcontrole"), QStringLiteral("Boekhoudcontroles"));
    // The stretch takes the spare height, so the buttons stay together at the top when groups are
    // closed.
    dos->addStretch(1);

    // The Parameters page.
    BTNparalg = AddGroupButton(par, QStringLiteral("BTNparalg"), QStringLiteral("Parameters Dossier"), true);
    LTparAlgemeen = AddGroupLayout(par, QStringLiteral("LTparAlgemeen"));
    AddMenuButton(LTparAlgemeen, QStringLiteral("BTNdosparams"), QStringLiteral("Dossierparameters"));
    AddMenuButton(LTparAlgemeen, QStringLiteral("BTNmu"), QStringLiteral("Munten && Koersen"));
    AddMenuButton(LTparAlgemeen, QStringLiteral("BTNzipcodes"), QStringLiteral("Landen && Gemeenten"));
    AddMenuButton(LTparAlgemeen, QStringLiteral("BTNoverbrengendos"), QStringLiteral("Gegevens Importeren"));
    BTNparksb = AddGroupButton(par, QStringLiteral("BTNparksb"), QStringLiteral("Parameters Boekhouding"), true);
    LTparKSB = AddGroupLayout(par, QStringLiteral("LTparKSB"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNksbpar"), QStringLiteral("Parameters Boekhouding"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNargroepen"), QStringLiteral("Groepen Grootboekrekeningen"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNperiodes"), QStringLiteral("Beheer Periodes"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNbalanslayouts"), QStringLiteral("Balans Lay-outs"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNbalansstructuren"), QStringLiteral("Balans Structuren"));
    BTNperjppar = AddMenuButton(LTparKSB, QStringLiteral("BTNperjppar"), QStringLiteral("Periodieke Boekingen"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNisgc"), QStringLiteral("Intrastat"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNparcoda"), QStringLiteral("CODA / SODA"));
    BTNparbet = AddMenuButton(LTparKSB, QStringLiteral("BTNparbet"), QStringLiteral("Betalingsopdrachten XML"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNparubl"), QStringLiteral("Verwerking PEPPOL/UBL"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNopeningen"), QStringLiteral("Beheer Openingen"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNrappelgenerator"), QStringLiteral("Rappelgenerator"));
    AddMenuButton(LTparKSB, QStringLiteral("BTNteksten"), QStringLiteral("Rappelteksten"));
    BTNosspar = AddMenuButton(LTparKSB, QStringLiteral("BTNosspar"), QStringLiteral("OSS"));
    BTNparbj = AddGroupButton(par, QStringLiteral("BTNparbj"), QStringLiteral("Parameters per Boekjaar"), true);
    LTparBJ = AddGroupLayout(par, QStringLiteral("LTparBJ"));
    AddMenuButton(LTparBJ, QStringLiteral("BTNpardagb"), QStringLiteral("Dagboeken"));
    AddMenuButton(LTparBJ, QStringLiteral("BTNparcent"), QStringLiteral("Centralisatierekeningen"));
    AddMenuButton(LTparBJ, QStringLiteral("BTNparjd"), QStringLiteral("Journaalposten Divers"));
    AddMenuButton(LTparBJ, QStringLiteral("BTNparjav"), QStringLiteral("Journaalposten Aan/Verkoop"));
    AddMenuButton(LTparBJ, QStringLiteral("BTNparbtwt"), QStringLiteral("BTW Tarieven"));
    AddMenuButton(LTparBJ, QStringLiteral("BTNbtwc"), QStringLiteral("BTW codes"));
    AddMenuButton(LTparBJ, QStringLiteral("BTN28150"), QStringLiteral("Fiches 281.50"));
    AddMenuButton(LTparBJ, QStringLiteral("BTNoverbrengenbj"), QStringLiteral("Boekjaargegevens Importeren"));
    BTNparcrm = AddGroupButton(par, QStringLiteral("BTNparcrm"), QStringLiteral("Parameters CRM"), true);
    LTparCRM = AddGroupLayout(par, QStringLiteral("LTparCRM"));
    AddMenuButton(LTparCRM, QStringLiteral("BTNcrmprojecten"), QStringLiteral("Projectgroepen"));
    AddMenuButton(LTparCRM, QStringLiteral("BTNopvgr"), QStringLiteral("Opvolgingsgroepen"));
    BTNparafs = AddGroupButton(par, QStringLiteral("BTNparafs"), QStringLiteral("Investeringen"), true);
    LTparafs = AddGroupLayout(par, QStringLiteral("LTparafs"));
    AddMenuButton(LTparafs, QStringLiteral("BTNafsgroepen"), QStringLiteral("Groepen"));
    AddMenuButton(LTparafs, QStringLiteral("BTNafsopeningen"), QStringLiteral("Openingen"));
    par->addStretch(1);

    PMsaveposition = new QMenu(this);
    PMsaveposition->setObjectName(QStringLiteral("PMsaveposition"));
    QAction *save = PMsaveposition->addAction(QStringLiteral("Sla huidige Positie en Grootte op"));
    save->setObjectName(QStringLiteral("PMmi_saveposition"));
    connect(save, &QAction::triggered, this, [this] { SaveMainFormPosition(); });
    SBdos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SBdos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMsaveposition->popup(SBdos->mapToGlobal(p)); });

    const std::pair<QPushButton *, QWidget *> dossierGroups[] = {
        {BTNstart, LTStart}, {BTNdagboeken, LTDagboeken}, {BTNinv, LTinv}, {BTNanalytisch, LTanl}, {BTNextra, LTExtra}};
    // The pair is copied into the lambda under new names, because structured bindings cannot be
    // captured directly in C++17. Opening the Dagboeken group alone also refreshes its pending
    // counts.
    for (const auto &[button, group] : dossierGroups)
        connect(button, &QPushButton::clicked, this,
                [this, b = button, g = group] { ToggleGroup(b, g, b == BTNdagboeken); });
    const std::pair<QPushButton *, QWidget *> parGroups[] = {{BTNparalg, LTparAlgemeen},
                                                             {BTNparksb, LTparKSB},
                                                             {BTNparbj, LTparBJ},
                                                             {BTNparafs, LTparafs},
                                                             {BTNparcrm, LTparCRM}};
    for (const auto &[button, group] : parGroups)
        connect(button, &QPushButton::clicked, this, [this, b = button, g = group] { ToggleGroup(b, g, false); });
    connect(BTNswitch, &QPushButton::clicked, this, [this] { SwitchMenuTab(); });
    connect(BTNgebruiker, &QPushButton::clicked, this, [this] { BTNgebruikerClick(); });
    connect(BTNlogin, &QPushButton::clicked, this, [this] { BTNloginClick(); });
    connect(BTNdossier, &QPushButton::clicked, this, [this] { BTNdossierClick(); });
    // Comes last, when the buttons of both pages exist.
    WireOpeners();
}

void TMainForm::ToggleGroup(QPushButton *button, QWidget *group, bool dagboeken)
{
    // Painting stops on both pages while the layout moves, so the user does not see the steps
    // between. An exit added before the two calls at the end would leave the pages without
    // repainting.
    SBdos->widget()->setUpdatesEnabled(false);
    SBpar->widget()->setUpdatesEnabled(false);
    // isHidden() looks at the group's own state. isVisible() would also be false when a parent is
    // hidden, and the toggle would then go the wrong way.
    group->setVisible(group->isHidden());
    // The group opens even when the pending documents cannot be counted.
    if (dagboeken && !group->isHidden())
        ksb::shell::runReportingFailure([this] { UpdateVoorlopigeBoekingen(); }, this);
    SBdos->widget()->setUpdatesEnabled(true);
    SBpar->widget()->setUpdatesEnabled(true);
    Q_UNUSED(button);
}

// The icon and tooltip of BTNswitch tell where a click leads, not which page is open. Page changes
// go through here so that they stay in step with the page.
void TMainForm::ShowMenuPage(int index)
{
    TCmain->setCurrentIndex(index);
    const QString icon = index == 0 ? QStringLiteral("Settings.svg") : QStringLiteral("Menu.svg");
    BTNswitch->setIcon(shellIcon(icon));
    // A QIcon does not tell which file it came from, so the name is kept as a property that can be
    // read back.
    BTNswitch->setProperty("iconName", icon);
    BTNswitch->setToolTip(index == 0 ? QStringLiteral("Parameters") : QStringLiteral("Terug naar hoofdmenu"));
}

void TMainForm::SwitchMenuTab()
{
    // The way to the parameters is shut while that page is disabled; the way back to the menu
    // stays open.
    if (TCmain->currentIndex() == 0 && !TSpar->isEnabled())
        return;
    ShowMenuPage(TCmain->currentIndex() == 0 ? 1 : 0);
}

void TMainForm::keyReleaseEvent(QKeyEvent *event)
{
    // Escape on the Parameters page returns to the menu. The event still goes on to the base
    // class, as with other keys.
    if (event->key() == Qt::Key_Escape && TCmain->currentIndex() != 0)
        ShowMenuPage(0);
    QWidget::keyReleaseEvent(event);
}

// Puts the menu in the state without a user or dossier: first page, menu hidden, parameters
// disabled, groups closed. UpdateMenuState() does not show TCmain again, so whoever opens a
// dossier has to do that.
void TMainForm::ResetMenu()
{
    ShowMenuPage(0);
    TCmain->hide();
    TSpar->setEnabled(false);
    BTNswitch->setEnabled(false);
    for (QWidget *g : {LTStart, LTDagboeken, LTinv, LTanl, LTExtra, LTparAlgemeen, LTparKSB, LTparBJ, LTparCRM, LTparafs})
        g->hide();
    // setChecked() does not emit clicked, so ToggleGroup() does not run here; that is why the
    // groups are hidden separately above.
    for (QPushButton *b : {BTNstart, BTNdagboeken, BTNanalytisch, BTNbalansen, BTNinv, BTNextra, BTNparalg, BTNparksb,
                           BTNparafs, BTNparbj, BTNparcrm})
        b->setChecked(false);
    BTNgebruiker->setText(QStringLiteral("Login"));
    BTNdossier->setText(QStringLiteral("Dossier"));
    BTNstart->setText(QStringLiteral("Start"));
}

void TMainForm::UpdateMenuState()
{
    // With an empty name the button keeps the text it had, which after ResetMenu() is "Dossier".
    if (!DossierNaam.isEmpty()) {
        BTNdossier->setText(QStringLiteral(" ") + DossierNaam);
        BTNdossier->setToolTip(DossierNaam);
    }
    for (QWidget *w : {static_cast<QWidget *>(BTNopvolging), static_cast<QWidget *>(BTNanalytisch),
                       static_cast<QWidget *>(BTNinv), static_cast<QWidget *>(BTNparafs)})
        w->setVisible(true);
    // The CRM parameters and follow-up need the CRM data module.
    BTNparcrm->setVisible(!dmCRM.isNull());
    BTNopvolging->setVisible(!dmCRM.isNull());

    // Every menu button whose window or job exists; the booking buttons need an opened
    // fiscal year (a fiscal-year number 0 is none).
    for (const auto &[button, available] : m_available)
        button->setEnabled(available());
    const bool yearOpen = BJnr > 0;
    // This pass must follow the one over m_available and can just switch buttons off: a button
    // whose window does not exist stays disabled even with an open year.
    for (QPushButton *b : {BTNbrs, BTNaan, BTNver, BTNfin, BTNdiv, BTNbtwa, BTNbalansen})
        if (!yearOpen)
            b->setEnabled(false);
}

// Scales the panel and not the window, so the size chosen by the user is kept. A scale of zero or
// less leaves the panel as it is.
void TMainForm::ApplyScale()
{
    if (UserSchaal > 0)
        ksb::ui::applyUserScale(PANELscale, UserSchaal);
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ApplyScale();
}

// A missing key has its own default, so a partly filled file still gives a usable rectangle. The
// values are those of geometry(), without the window frame, and setGeometry() takes them the same
// way; saving and loading therefore does not shift the window.
void TMainForm::LoadMainFormPosition()
{
    const ksb::rtl::IniFile ini(ParFolder + kMainFormIni, false);
    const int top = ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Top"), 0);
    const int left = ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Left"), 0);
    const int height = ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Height"), 800);
    const int width = ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Width"), 100);
    setGeometry(left, top, width, height);
}

void TMainForm::SaveMainFormPosition()
{
    ksb::rtl::IniFile ini(ParFolder + kMainFormIni, false);
    const QRect g = geometry();
    ini.WriteInteger(QStringLiteral("Form"), QStringLiteral("Top"), g.top());
    ini.WriteInteger(QStringLiteral("Form"), QStringLiteral("Left"), g.left());
    ini.WriteInteger(QStringLiteral("Form"), QStringLiteral("Width"), g.width());
    ini.WriteInteger(QStringLiteral("Form"), QStringLiteral("Height"), g.height());
    ini.UpdateFile();
}

// The grid settings load first, so they apply even when there is no style sheet. A missing
// KSB.style is normal and passes silently, while one that exists but cannot be opened is reported.
// The sheet is set on the application and so reaches its other windows too.
void TMainForm::MainForm_LoadStyle()
{
    LoadGridStyleSettings(ParFolder);
    const QString styleFile = ksb::misc::findFileNoCase(ParFolder, QStringLiteral("KSB.style"));
    if (!QFileInfo::exists(styleFile))
        return;
    QFile f(styleFile);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgError(1, {}, QStringLiteral("FOUT bij inladen stijl : ") + f.errorString());
        return;
    }
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Some window systems (and the headless one) report no activation for a window that
    // is already active; ask once more after the window is on screen.
    if (!Opgestart)
        QTimer::singleShot(0, this, [this] {
            // Asked again when the timer fires, because changeEvent() may have started the login
            // in the meantime or the window may be hidden. The form is the timer's context, so the
            // call lapses if the form is destroyed first.
            if (!Opgestart && isVisible())
                FirstActivation();
        });
}

void TMainForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !Opgestart)
        FirstActivation();
}

void TMainForm::FirstActivation()
{
    // Set before the login starts: the login window takes and returns the focus, and those
    // activation changes would otherwise start a second login.
    Opgestart = true;
    Login();
}

// Used for the first login and by the user button. The server and application names are set after
// ResetLoginVars(), so the reset cannot undo them, and OnLogin is in place before Login() can
// report a result.
void TMainForm::Login()
{
    ResetLoginVars();
    ServerClassName = QStringLiteral("TKSBServerMethods");
    ApplicationName = QStringLiteral("KSB");
    BTNgebruiker->setText(QStringLiteral(" Login"));
    m_dm->OnLogin = [this](QObject *sender) { LoginFinished(sender); };
    m_dm->Login();
}

void TMainForm::LoginFinished(QObject *Sender)
{
    // Stays 0, which counts as not logged in, when there is no sender or the sender has no
    // ModalResult property. Result 1 is the one that means success.
    int modalResult = 0;
    if (auto *login = qobject_cast<TLoginMainForm *>(Sender))
        modalResult = login->ModalResult();
    else if (Sender)
        modalResult = Sender->property("ModalResult").toInt();
    // Giving up the first login closes the window, since nothing can be done without a user. When
    // LoggedIN is already true, the form stays open.
    if (modalResult != 1) {
        if (!LoggedIN)
            close();
        return;
    }
    ApplyScale();
    LoggedIN = true;
    BTNgebruiker->setText(QStringLiteral(" ") + UserFullName.trimmed());
    // The login itself succeeded, so the name is shown and LoggedIN stays true, but the dossier
    // button is not enabled and no dossier opens.
    if (KSBLevel == ulNone) {
        MsgWarning2(0, {}, QStringLiteral("Deze gebruiker heeft geen rechten in de boekhouding"));
        return;
    }
    BTNdossier->setEnabled(true);
    ksb::shell::runReportingFailure([this] { OpenDossierAndYear(); }, this);
    activateWindow();
}

// One button with two jobs: without a user name it starts a login, otherwise it shows the
// preferences window. That window is made at the first click and used again while it exists.
void TMainForm::BTNgebruikerClick()
{
    if (UserLoginName.isEmpty()) {
        Login();
        return;
    }
    if (!UserPrefsWindow) {
        // Owned by nobody but this reference, so it survives a dossier switch.
        const auto *opener = ksb::session::findOpener(QStringLiteral("TUSER1000Form"));
        // Without a registered opener for this class name the click does nothing.
        if (!opener)
            return;
        UserPrefsWindow = opener->create(nullptr);
    }
    ShowBesideMenu(UserPrefsWindow);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_resetting) {
        // A dossier switch or new login is stopping the job poller: close once it has
        // stopped, before anything it uses is freed.
        m_closeAfterReset = true;
        event->ignore();
        return;
    }
    // Set before ResetSession(), so that code running during the reset can already tell that the
    // window is closing.
    m_closing = true;
    // Failures are swallowed in both blocks so that the steps after them still run, and because an
    // exception must not leave a Qt event handler.
    try {
        ResetSession();
    } catch (...) {
    }
    try {
        // Created without a parent, so no other object deletes this window; it has to go here.
        // Deleting a null pointer does nothing, so it need not have been opened.
        delete UserPrefsWindow.data();
        UserPrefsWindow = nullptr;
    } catch (...) {
    }
    delete dmCRM.data();
    dmCRM = nullptr;
    event->accept();
    // Emitted last, when the session is reset and both objects are gone, so a receiver must not
    // count on them any more.
    emit Closed();
}
