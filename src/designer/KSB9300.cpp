/*
 * Builds the layout designer's window and joins its controls to a generator object that holds the
 * open documents and the actions. Controls are bound to actions by name, so a menu item and a
 * button can share one. Going the other way, the generator's events fill the property panel from
 * the selected object, the document or the section, with actions disabled or signals blocked so
 * that a value shown is not taken for an edit. Colours take their own path through two pickers,
 * the menus and a floating colour frame. The constructor's order matters: controls, generator,
 * actions, menus, bindings, lists.
 */
#include "KSB9300.h"

#include "ColorPicker.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DocRows.h"
#include "KSB9310.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "RappelGenerator.h"
#include "WindowKit.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Returns the same pointer with its own type, so a control can be created, named and stored in one
// expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QIcon swatch(quint32 colour)
{
    QPixmap pix(14, 14);
    pix.fill(QColor::fromRgba(colour));
    QPainter p(&pix);
    p.setPen(Qt::gray);
    // An outline of 13 by 13 covers pixels 0 to 13, which is the full edge of the 14 pixel square;
    // 14 would fall outside it.
    p.drawRect(0, 0, 13, 13);
    return QIcon(pix);
}

// Alpha comes first and leading zeros are kept: opaque green 0xFF00FF00 becomes #FF00FF00.
QString hexText(quint32 colour)
{
    return QStringLiteral("#%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

QDoubleSpinBox *decimalEdit(QWidget *parent, const char *name)
{
    auto *e = named(new QDoubleSpinBox(parent), name);
    e->setDecimals(2);
    e->setRange(-1000, 1000);
    e->setSingleStep(0.1);
    // Without keyboard tracking valueChanged waits until the entry is finished, so typing 12.5
    // does not first move an object to 1 and then to 12.
    e->setKeyboardTracking(false);
    return e;
}

// The spin box clamps silently: with the range 1 to 200 a stored 0 is shown as 1. Code that fills
// it must therefore keep the change signal from writing the clamped value back.
QSpinBox *integerEdit(QWidget *parent, const char *name, int low, int high)
{
    auto *e = named(new QSpinBox(parent), name);
    e->setRange(low, high);
    e->setKeyboardTracking(false);
    return e;
}

} // namespace

// The row table is made first because the generator receives a raw pointer to it. The same goes
// for the document tabs, so BuildControls has to run before the generator is created.
TKSB9300Form::TKSB9300Form(TDMForm *dm, QWidget *owner)
    : QWidget(owner, Qt::Window), m_dm(dm), CDSrgd(NewTemplateRowTable())
{
    setObjectName(QStringLiteral("KSB9300Form"));
    setWindowTitle(QStringLiteral("Rappel Generator"));
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(1150, scale), ksb::ui::scaled(842, scale));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // A screen lower or narrower than the designed size takes the window whole.
        const QRect free = screen->availableGeometry();
        resize(std::min(width(), free.width()), std::min(height(), free.height()));
        // Centres the window: on a free area 1920 wide at x 0, a window of 1150 gets x = 959 - 574
        // = 385.
        move(free.center() - rect().center());
    }
    BuildControls();
    MyRapportGenerator = std::make_unique<TRappelGenerator>(TCdocumenten, CDSrgd.get(), dm);
    TRappelGenerator *g = MyRapportGenerator.get();
    g->CreateActions();
    // These events call back into the panel. The handlers use the controls, and the colour handler
    // also uses the two colour menus made by BuildMenus.
    connect(g, &TDocGenerator::ChangeSectieEvent, this, [this](TSectie *s) { DoChangeSectie(s); });
    connect(g, &TDocGenerator::ChangeActiveObject, this, [this] { DoChangeActiveObject(); });
    connect(g, &TDocGenerator::ChangeActiveDocument, this, [this](TDocument *d) { DoChangeActiveDocument(d); });
    connect(g, &TDocGenerator::NewObject, this, [this](TSimpleDrawObject *o) { DoNewObject(o); });
    connect(g, &TDocGenerator::ColorsChange, this, [this] { RebuildColorMenus(); });
    // Menu items and controls are attached to actions by name, so CreateActions has to come before
    // both of these calls.
    BuildMenus();
    BindActions();
    g->ColorFrame = ColorPickerFrame1;
    // The generator asks for the frame's colour through this callback at the moment it needs it.
    g->ColorFrameColor = [this] { return ColorPickerFrame1->Color(); };
    connect(ColorPickerFrame1, &TColorPickerFrame::OnOk, this, [this] { ColorFrameOk(); });
    connect(ColorPickerFrame1, &TColorPickerFrame::OnCancel, this, [this] { ColorFrameCancel(); });
    connect(ColorPickerFrame1, &TColorPickerFrame::OnChange, this, [this] { ColorFrameChange(); });
    ColorPickerFrame1->hide();
    // The lists are filled after the bindings exist, so the loaders block the combos' signals
    // while they clear and refill them.
    LoadFonts();
    LoadImages();
    LoadLanguages();
    // Nothing has been selected yet. This call brings the panel into its empty state and puts the
    // groups in their final order.
    DoChangeActiveObject();
    g->UpdateActions();
    ksb::ui::installKeyUpPreview(this);
}

TKSB9300Form::~TKSB9300Form()
{
    // The generator holds raw pointers to the row table and the document tabs. Dropping it here,
    // before the members and child widgets are destroyed, keeps those pointers valid for its whole
    // life, whatever the order of the members.
    MyRapportGenerator.reset();
}

void TKSB9300Form::BuildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Holds what follows the user's scale; resizeEvent applies the scale to this panel and not to
    // the form.
    Panelscale = named(new QWidget(this), "Panelscale");
    outer->addWidget(Panelscale);
    auto *v = new QVBoxLayout(Panelscale);
    v->setContentsMargins(4, 4, 4, 4);
    auto *middle = new QHBoxLayout;
    TCdocumenten = named(new QTabWidget(Panelscale), "TCdocumenten");
    TCdocumenten->setDocumentMode(true);
    middle->addWidget(TCdocumenten, 1);
    TCItems = named(new QTabWidget(Panelscale), "TCItems");
    // ToggleColorFrame places the colour frame 270 from the right edge to stay clear of this
    // column, so the two widths belong together.
    TCItems->setFixedWidth(262);
    TCItems->addTab(BuildProperties(), QStringLiteral("Objecten"));
    middle->addWidget(TCItems);
    v->addLayout(middle, 1);
    v->addWidget(BuildBottom());
    // A child of the form and outside the layouts, so it can float over the documents;
    // ToggleColorFrame gives it its place.
    ColorPickerFrame1 = new TColorPickerFrame(this);
}

// Creates the groups for every kind of object once. DoChangeActiveObject later only shows, hides
// and fills them, so no control is created or deleted when the selection changes.
QWidget *TKSB9300Form::BuildProperties()
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget;
    m_groups = new QVBoxLayout(box);
    m_groups->setContentsMargins(2, 2, 2, 2);
    const auto group = [box](const char *name, const QString &title) {
        auto *g = named(new QGroupBox(title, box), name);
        // A layout constructed with a widget installs itself on that widget, which is what makes
        // the cast in the next helper valid.
        new QFormLayout(g);
        return g;
    };
    const auto form = [](QGroupBox *g) { return static_cast<QFormLayout *>(g->layout()); };

    GBsectie = group("GBsectie", QStringLiteral("Sectie"));
    EDlijnen = integerEdit(GBsectie, "EDlijnen", 1, 200);
    Edlijnhoogte = decimalEdit(GBsectie, "Edlijnhoogte");
    form(GBsectie)->addRow(QStringLiteral("Lijnen :"), EDlijnen);
    form(GBsectie)->addRow(QStringLiteral("Hoogte :"), Edlijnhoogte);

    GBVar1 = group("GBVar1", QStringLiteral("Tekst"));
    EDtext = named(new QLineEdit(GBVar1), "EDtext");
    BTNHelp = named(new QPushButton(QStringLiteral("Help"), GBVar1), "BTNHelp");
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(EDtext, 1);
    textRow->addWidget(BTNHelp);
    form(GBVar1)->addRow(textRow);
    CHVar9 = named(new QCheckBox(QStringLiteral("Documenttekst"), GBVar1), "CHVar9");
    CHVertalen = named(new QCheckBox(QStringLiteral("Vertalen"), GBVar1), "CHVertalen");
    BTNTranslateAll = named(new QPushButton(QStringLiteral("V"), GBVar1), "BTNTranslateAll");
    BTNTranslateAll->setFixedWidth(28);
    BTNTranslateAll->hide();
    auto *checks = new QHBoxLayout;
    checks->addWidget(CHVar9);
    checks->addWidget(CHVertalen);
    checks->addWidget(BTNTranslateAll);
    checks->addStretch(1);
    form(GBVar1)->addRow(checks);
    for (int i = 0; i < 9; ++i) {
        // Array index 0 belongs to language 2 and index 8 to language 10. LoadLanguages replaces
        // these captions by the languages' names where it has them.
        const int n = i + 2;
        EDVertaling[i] = new QLineEdit(GBVar1);
        EDVertaling[i]->setObjectName(QStringLiteral("EDVertaling%1").arg(n));
        LBVertaling[i] = new QLabel(n == 6 ? QStringLiteral("TAAL 6  :") : QStringLiteral("TAAL %1 :").arg(n), GBVar1);
        form(GBVar1)->addRow(LBVertaling[i], EDVertaling[i]);
        // The fields appear when the Vertalen box is ticked, through its toggled handler.
        EDVertaling[i]->setVisible(false);
        LBVertaling[i]->setVisible(false);
    }

    gbPositie = group("gbPositie", QStringLiteral("Positie"));
    EDx = decimalEdit(gbPositie, "EDx");
    EDy = decimalEdit(gbPositie, "EDy");
    EDlijn = integerEdit(gbPositie, "EDlijn", 0, 200);
    form(gbPositie)->addRow(QStringLiteral("X :"), EDx);
    form(gbPositie)->addRow(QStringLiteral("Y :"), EDy);
    form(gbPositie)->addRow(QStringLiteral("Lijn :"), EDlijn);

    GBAfmeetingen = group("GBAfmeetingen", QStringLiteral("Afmeetingen"));
    EDBreedte = decimalEdit(GBAfmeetingen, "EDBreedte");
    EDHoogte = decimalEdit(GBAfmeetingen, "EDHoogte");
    form(GBAfmeetingen)->addRow(QStringLiteral("Breedte :"), EDBreedte);
    form(GBAfmeetingen)->addRow(QStringLiteral("Hoogte :"), EDHoogte);

    GBtext = group("GBtext", QStringLiteral("Font"));
    CBfont = named(new QComboBox(GBtext), "CBfont");
    CBvar2 = named(new QComboBox(GBtext), "CBvar2");
    // The order is fixed: FillFont selects by position, with 0 for left, 1 for R, 2 for N and 3
    // for C.
    CBvar2->addItems({QStringLiteral("Links"), QStringLiteral("Rechts"), QStringLiteral("Numeriek"), QStringLiteral("Centraal")});
    edfontsize = integerEdit(GBtext, "edfontsize", 1, 200);
    edfontsize->setValue(9);
    form(GBtext)->addRow(CBfont);
    form(GBtext)->addRow(CBvar2);
    auto *styles = new QHBoxLayout;
    styles->addWidget(edfontsize);
    // Pointers to the member pointers, so that the loop can fill the four members. The order B, I,
    // U, S follows the style bits 1, 2, 4 and 8.
    QToolButton **buttons[] = {&BTNbold, &BTNitalic, &BTNunderline, &BTNstrikeout};
    const char *names[] = {"BTNbold", "BTNitalic", "BTNunderline", "BTNstrikeout"};
    const char *letters[] = {"B", "I", "U", "S"};
    for (int i = 0; i < 4; ++i) {
        auto *b = named(new QToolButton(GBtext), names[i]);
        b->setText(QLatin1String(letters[i]));
        b->setCheckable(true);
        b->setFixedWidth(26);
        *buttons[i] = b;
        styles->addWidget(b);
    }
    form(GBtext)->addRow(styles);

    GBkleur = group("GBkleur", QStringLiteral("Kleur"));
    EDfcolor = named(new QComboBox(GBkleur), "EDfcolor");
    EDbcolor = named(new QComboBox(GBkleur), "EDbcolor");
    BTNToonFColor = named(new QPushButton(QStringLiteral("Meer kleuren"), GBkleur), "BTNToonFColor");
    BTNToonBColor = named(new QPushButton(QStringLiteral("Meer kleuren"), GBkleur), "BTNToonBColor");
    auto *fore = new QHBoxLayout;
    fore->addWidget(EDfcolor, 1);
    fore->addWidget(BTNToonFColor);
    auto *back = new QHBoxLayout;
    back->addWidget(EDbcolor, 1);
    back->addWidget(BTNToonBColor);
    form(GBkleur)->addRow(QStringLiteral("Voorgrond "), fore);
    form(GBkleur)->addRow(QStringLiteral("Achtergrond "), back);
    // Ticked stands for Var7 equal to 0, the same inverse meaning the painting code gives it.
    EDvar7 = named(new QCheckBox(QStringLiteral("Achtergrond Opvullen"), GBkleur), "EDvar7");
    form(GBkleur)->addRow(EDvar7);

    GBbitmap = group("GBbitmap", QStringLiteral("Bitmap"));
    CBbitmap = named(new QComboBox(GBbitmap), "CBbitmap");
    form(GBbitmap)->addRow(CBbitmap);

    GBlijnen = group("GBlijnen", QStringLiteral("Lijnen"));
    EDLijnstijl = named(new QComboBox(GBlijnen), "EDLijnstijl");
    // The position is the stored style number, as StrokeStyle reads it: 0 dash, 1 solid, 2 dot, 3
    // dash-dot, 4 dash-dot-dot. Sorting or inserting items would change what existing layouts
    // show.
    EDLijnstijl->addItems({QStringLiteral("Dash"), QStringLiteral("Solid"), QStringLiteral("Dot"), QStringLiteral("DashDot"),
                           QStringLiteral("DashDotDot")});
    EDlijndikte = integerEdit(GBlijnen, "EDlijndikte", 0, 50);
    form(GBlijnen)->addRow(EDLijnstijl);
    form(GBlijnen)->addRow(EDlijndikte);

    gbMargins = group("gbMargins", QStringLiteral("Tekstbox"));
    EDxMargin = decimalEdit(gbMargins, "EDxMargin");
    CHVarHoogte = named(new QCheckBox(QStringLiteral("Variabele hoogte"), gbMargins), "CHVarHoogte");
    form(gbMargins)->addRow(QStringLiteral("Margins :"), EDxMargin);
    form(gbMargins)->addRow(CHVarHoogte);

    m_groups->addWidget(GBsectie);
    // The closing stretch is not in the layout yet, so the order after this call is not the final
    // one. The StackGroups call at the end of DoChangeActiveObject, which the constructor also
    // reaches, settles it.
    StackGroups();
    m_groups->addStretch(1);
    // The panel fits its column: the colour rows put their labels above the pickers, and
    // no list asks for the width of its longest item (a font name, a colour).
    form(GBkleur)->setRowWrapPolicy(QFormLayout::WrapAllRows);
    for (QComboBox *c : box->findChildren<QComboBox *>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(6);
    }
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(box);
    return scroll;
}

// The pages are addressed by position later: BindActions takes page 1 for adding objects and page
// 2 for working on them. A page inserted before these would shift the bindings.
QWidget *TKSB9300Form::BuildBottom()
{
    auto *bottom = new QWidget(Panelscale);
    auto *v = new QVBoxLayout(bottom);
    v->setContentsMargins(0, 0, 0, 0);
    TabControl1 = named(new QTabWidget(bottom), "TabControl1");
    TabControl1->setTabPosition(QTabWidget::South);
    TabControl1->setFixedHeight(92);
    const auto page = [this](const QString &title, const QStringList &captions, QList<QPushButton *> *out) {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(4, 4, 4, 4);
        // The tag is the button's place on its page, counted from 0: Nieuw kader is the fourth
        // caption and gets 3. Inserting a caption renumbers the ones after it.
        int tag = 0;
        for (const QString &c : captions) {
            auto *b = new QPushButton(c, w);
            // Spaces and slashes are removed, so Opslaan Als gives the object name BTNOpslaanAls.
            // Changing a caption changes the name with it.
            b->setObjectName(QStringLiteral("BTN") + QString(c).remove(QLatin1Char(' ')).remove(QLatin1Char('/')));
            b->setProperty("Tag", tag++);
            b->setMinimumHeight(36);
            ksb::ui::makePlainButton(b);
            h->addWidget(b);
            if (out)
                out->append(b);
        }
        h->addStretch(1);
        TabControl1->addTab(w, title);
    };
    // BindActions pairs these captions with action names by position, so the two lists must keep
    // the same length and order.
    page(QStringLiteral("Bestand"),
         {QStringLiteral("Nieuw"), QStringLiteral("Openen"), QStringLiteral("Importeren van XML"), QStringLiteral("Opslaan"),
          QStringLiteral("Exporteren van XLM"), QStringLiteral("Opslaan Als"), QStringLiteral("Overzicht Layouts"),
          QStringLiteral("Document Sluiten"), QStringLiteral("Afbeeldingen"), QStringLiteral("Sectie (de)blokkeren"),
          QStringLiteral("Test Rappel")},
         &m_bestand);
    QList<QPushButton *> add;
    page(QStringLiteral("Toevoegen"),
         {QStringLiteral("Nieuwe vaste tekst"), QStringLiteral("Nieuwe variabele / documenttekst"),
          QStringLiteral("Nieuw tekstvak"), QStringLiteral("Nieuw kader"), QStringLiteral("Nieuwe lijn"),
          QStringLiteral("Nieuwe afbeelding")},
         &add);
    QList<QPushButton *> objects;
    page(QStringLiteral("Object"),
         {QStringLiteral("Selecteer Alles"), QStringLiteral("Horizontaal Aligneren"), QStringLiteral("Verticaal Aligneren"),
          QStringLiteral("Plakken"), QStringLiteral("Kopiëren"), QStringLiteral("Verwijderen")},
         &objects);
    auto *colours = new QWidget;
    auto *ch = new QHBoxLayout(colours);
    ch->addWidget(new QLabel(QStringLiteral("Voorgrond :"), colours));
    ch->addStretch(1);
    ch->addWidget(new QLabel(QStringLiteral("Achtergrond :"), colours));
    ch->addStretch(1);
    TabControl1->addTab(colours, QStringLiteral("Kleur"));
    for (QPushButton *b : add)
        b->setProperty("palette", true);
    for (QPushButton *b : objects)
        b->setProperty("objects", true);
    v->addWidget(TabControl1);

    auto *Panel1 = named(new QWidget(bottom), "Panel1");
    auto *h = new QHBoxLayout(Panel1);
    h->setContentsMargins(4, 2, 4, 2);
    CBlayout = named(new QComboBox(Panel1), "CBlayout");
    // DoChangeActiveDocument selects by position here: 0 is portrait, 1 is landscape.
    CBlayout->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    EDBodyStart = decimalEdit(Panel1, "EDBodyStart");
    EDBottomMarge = decimalEdit(Panel1, "EDBottomMarge");
    CBSize = named(new QComboBox(Panel1), "CBSize");
    // Selected by text, so these captions must equal the paper sizes a document stores.
    CBSize->addItems({QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A6")});
    cbTaal = named(new QComboBox(Panel1), "cbTaal");
    TRZoom = named(new QSlider(Qt::Horizontal, Panel1), "TRZoom");
    // Percentages: 100 stands for scale 1.0. Zoom clamps to the same bounds.
    TRZoom->setRange(50, 200);
    TRZoom->setValue(100);
    TRZoom->setFixedWidth(160);
    h->addWidget(new QLabel(QStringLiteral("Layout :"), Panel1));
    h->addWidget(CBlayout);
    h->addWidget(new QLabel(QStringLiteral("Begin Inhoud :"), Panel1));
    h->addWidget(EDBodyStart);
    h->addWidget(new QLabel(QStringLiteral("Onderkant Pagina :"), Panel1));
    h->addWidget(EDBottomMarge);
    h->addWidget(CBSize);
    h->addWidget(cbTaal);
    h->addStretch(1);
    h->addWidget(new QLabel(QStringLiteral("Zoom :"), Panel1));
    h->addWidget(TRZoom);
    v->addWidget(Panel1);
    return bottom;
}

// Fills the menu bar and the context menu. Many items use the same action names as the buttons in
// BindActions, which joins them to the same behaviour.
void TKSB9300Form::BuildMenus()
{
    auto *bar = new QMenuBar(this);
    // The cast relies on BuildControls having given the form a vertical layout.
    static_cast<QVBoxLayout *>(layout())->setMenuBar(bar);
    TRappelGenerator *g = MyRapportGenerator.get();
    QMenu *file = bar->addMenu(QStringLiteral("Bestand"));
    const auto item = [](QMenu *m, const char *name, const QString &text) {
        QAction *a = m->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction *nieuw = item(file, "mnNieuw", QStringLiteral("Nieuw"));
    // Hidden but still bound, so the action keeps this item among its controls.
    nieuw->setVisible(false);
    g->AddControl(QStringLiteral("NieuwDoc"), nieuw);
    g->AddControl(QStringLiteral("LoadDoc"), item(file, "mnOpenen", QStringLiteral("Openen")));
    g->AddControl(QStringLiteral("ImportXML"), item(file, "mnImporteren", QStringLiteral("Importeren van XML-Bestand")));
    g->AddControl(QStringLiteral("Test"), item(file, "mnTest", QStringLiteral("Test Rappel")));
    file->addSeparator();
    g->AddControl(QStringLiteral("Opslaan"), item(file, "mnOpslaan", QStringLiteral("Opslaan")));
    g->AddControl(QStringLiteral("Opslaan Als"), item(file, "mnOpslaanAls", QStringLiteral("Opslaan Als")));
    g->AddControl(QStringLiteral("ExportXML"), item(file, "mnExporteer", QStringLiteral("Exporteer naar XML")));
    file->addSeparator();
    g->AddControl(QStringLiteral("CloseDoc"), item(file, "mnSluiten", QStringLiteral("Document Sluiten")));
    item(file, "mnOverzicht", QStringLiteral("Overzicht Layouts"))->setVisible(false);
    bar->addAction(QStringLiteral("Afbeeldingen"))->setObjectName(QStringLiteral("mnAfbeeldingen"));
    QMenu *section = bar->addMenu(QStringLiteral("Sectie"));
    g->AddControl(QStringLiteral("ToggleSectie"), item(section, "mnToggleSectie", QStringLiteral("Sectie (de)blokkeren")));

    pmWijzigen = named(new QMenu(this), "pmWijzigen");
    g->AddControl(QStringLiteral("DeleteItems"), item(pmWijzigen, "pmVerwijderen", QStringLiteral("Verwijderen")));
    pmWijzigen->addSeparator();
    g->AddControl(QStringLiteral("Copy"), item(pmWijzigen, "pmKopieren", QStringLiteral("Kopiëren")));
    g->AddControl(QStringLiteral("Paste"), item(pmWijzigen, "pmPlakken", QStringLiteral("Plakken")));
    pmWijzigen->addSeparator();
    QMenu *align = pmWijzigen->addMenu(QStringLiteral("Aligneren"));
    // Caption and action name are crossed here: Horizontaal runs AlignVerticaal and Verticaal runs
    // AlignHorizontaal. The buttons on the Object page are paired the same way, so a change has to
    // cover both places.
    g->AddControl(QStringLiteral("AlignVerticaal"), item(align, "pmHorizontaal", QStringLiteral("Horizontaal")));
    g->AddControl(QStringLiteral("AlignHorizontaal"), item(align, "pmVerticaal", QStringLiteral("Verticaal")));
    QMenu *moveTo = pmWijzigen->addMenu(QStringLiteral("Verplaats Naar"));
    const struct {
        const char *code, *caption;
    } sections[] = {{"DE", "Design"},        {"HE", "Header"},          {"PH", "Pagina Header"}, {"BH", "Body Header"},
                    {"BO", "Body : Document"}, {"BD", "Body : Details"}, {"BT", "Body : Totaal"}, {"BF", "Body Footer"},
                    {"PF", "Pagina Footer"}, {"FO", "Footer"},          {"VV", "Verkoopsvoorwaarden"}};
    // The eleven items share the action ChangeSectie and differ in their object name, which ends
    // in the section code: pm_ChangeToHE for the header. The caption is for the user and can
    // change freely, the name cannot.
    for (const auto &s : sections) {
        QAction *a = moveTo->addAction(QLatin1String(s.caption));
        a->setObjectName(QStringLiteral("pm_ChangeTo") + QLatin1String(s.code));
        g->AddControl(QStringLiteral("ChangeSectie"), a);
    }
    g->AddControl(QStringLiteral("SelectAll"), item(pmWijzigen, "pmSelecteerAlles", QStringLiteral("Selecteer Alles")));
    QMenu *colour = pmWijzigen->addMenu(QStringLiteral("Kleur"));
    pmVoorgrond = colour->addMenu(QStringLiteral("Voorgrond"));
    pmAchtergrond = colour->addMenu(QStringLiteral("Achtergrond"));
    TCdocumenten->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position relative to the tab widget, while popup expects screen
    // coordinates.
    connect(TCdocumenten, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmWijzigen->popup(TCdocumenten->mapToGlobal(at)); });
}

// Attaches the controls to the generator's actions. It needs the buttons and editors from
// BuildControls and the actions from CreateActions, and handles by hand what does not fit the
// plain pattern: the section's measures, the colours and the translation box.
void TKSB9300Form::BindActions()
{
    TRappelGenerator *g = MyRapportGenerator.get();
    g->AddControl(QStringLiteral("ChangeDoc"), TCdocumenten);
    // One entry for each button of the Bestand page, in caption order. An empty name leaves its
    // button unbound; these are positions 6 and 8.
    const char *const bestand[] = {"NieuwDoc", "LoadDoc", "ImportXML", "Opslaan", "ExportXML", "Opslaan Als", "",
                                   "CloseDoc", "",        "ToggleSectie", "Test"};
    // The bound is the number of buttons, so a caption added without an entry in the array above
    // would read past its end.
    for (int i = 0; i < m_bestand.size(); ++i)
        if (*bestand[i])
            g->AddControl(QLatin1String(bestand[i]), m_bestand[i]);
    // Position 8 is Afbeeldingen, which opens a window and has no action in the list.
    connect(m_bestand[8], &QPushButton::clicked, this, [this] { ShowImages(); });
    for (QPushButton *b : TabControl1->widget(1)->findChildren<QPushButton *>())
        g->AddControl(QStringLiteral("Toevoegen"), b);
    const char *const objects[] = {"SelectAll", "AlignVerticaal", "AlignHorizontaal", "Paste", "Copy", "DeleteItems"};
    // The children come back in the order they were created, which is the caption order, so
    // position pairs them with the names above.
    const auto objectButtons = TabControl1->widget(2)->findChildren<QPushButton *>();
    for (int i = 0; i < objectButtons.size() && i < 6; ++i)
        g->AddControl(QLatin1String(objects[i]), objectButtons[i]);
    g->AddControl(QStringLiteral("Zoom"), TRZoom);
    g->AddControl(QStringLiteral("BodyStart"), EDBodyStart);
    g->AddControl(QStringLiteral("BottomMarge"), EDBottomMarge);
    g->AddControl(QStringLiteral("PageLayout"), CBlayout);
    g->AddControl(QStringLiteral("PaperSize"), CBSize);
    g->AddControl(QStringLiteral("lijn"), EDlijn);
    g->AddControl(QStringLiteral("XPos"), EDx);
    g->AddControl(QStringLiteral("YPos"), EDy);
    g->AddControl(QStringLiteral("Breedte"), EDBreedte);
    g->AddControl(QStringLiteral("Hoogte"), EDHoogte);
    g->AddControl(QStringLiteral("MarginX"), EDxMargin);
    g->AddControl(QStringLiteral("VarHoogte"), CHVarHoogte);
    // Var1 has two editors: the bitmap list for the name of an image and the line edit below it
    // for a text.
    g->AddControl(QStringLiteral("Var1"), CBbitmap);
    g->AddControl(QStringLiteral("Var1"), EDtext);
    g->AddControl(QStringLiteral("Var2"), CBvar2);
    g->AddControl(QStringLiteral("FontSize"), edfontsize);
    g->AddControl(QStringLiteral("Font"), CBfont);
    for (QToolButton *b : {BTNbold, BTNitalic, BTNunderline, BTNstrikeout})
        g->AddControl(QStringLiteral("FontStyle"), b);
    g->AddControl(QStringLiteral("Var7"), EDvar7);
    g->AddControl(QStringLiteral("Var9"), CHVar9);
    g->AddControl(QStringLiteral("LineSize"), EDlijndikte);
    g->AddControl(QStringLiteral("LineStyle"), EDLijnstijl);
    g->AddControl(QStringLiteral("Taal"), cbTaal);
    // Runs from Vertaling2 to Vertaling10, the same shift by 2 as in the field names.
    for (int i = 0; i < 9; ++i)
        g->AddControl(QStringLiteral("Vertaling%1").arg(i + 2), EDVertaling[i]);
    // The pickers take only their enabled state from the binding; their colour runs below.
    if (TQVAction *a = g->MyActionList.Find(QStringLiteral("FColor")))
        a->AddObject(BTNToonFColor);
    if (TQVAction *a = g->MyActionList.Find(QStringLiteral("BColor")))
        a->AddObject(BTNToonBColor);

    // These two editors call the generator directly instead of through a named action, so they
    // check the enabled flag themselves. Without it, filling the panel could change the active
    // section.
    connect(EDlijnen, &QSpinBox::valueChanged, this, [this](int v) {
        if (MyRapportGenerator->MyActionList.Enabled)
            MyRapportGenerator->SetAantalLijnen(v);
    });
    connect(Edlijnhoogte, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (MyRapportGenerator->MyActionList.Enabled)
            MyRapportGenerator->SetLijnHoogte(v);
    });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // SetPickerColor can select a colour without running the action.
    connect(EDfcolor, &QComboBox::activated, this, [this] { MyRapportGenerator->ExcecuteAction("FColor", EDfcolor); });
    connect(EDbcolor, &QComboBox::activated, this, [this] { MyRapportGenerator->ExcecuteAction("BColor", EDbcolor); });
    connect(BTNToonFColor, &QPushButton::clicked, this, [this] { ToggleColorFrame(EDfcolor); });
    connect(BTNToonBColor, &QPushButton::clicked, this, [this] { ToggleColorFrame(EDbcolor); });
    // Also fires when DoChangeActiveObject changes the box, and this is how the language fields
    // follow the selected object. The actions are disabled during that call.
    connect(CHVertalen, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < 9; ++i) {
            EDVertaling[i]->setVisible(on);
            LBVertaling[i]->setVisible(on);
        }
        BTNTranslateAll->setVisible(on);
        MyRapportGenerator->ExcecuteAction(QStringLiteral("IsVertaald"), CHVertalen);
    });
    // Gives the nine languages the text of the main field.
    connect(BTNTranslateAll, &QPushButton::clicked, this, [this] {
        for (QLineEdit *e : EDVertaling)
            e->setText(EDtext->text());
        // Unticking runs the toggled handler above, which hides the language fields and this
        // button and runs IsVertaald.
        CHVertalen->setChecked(false);
    });
    connect(BTNHelp, &QPushButton::clicked, this, [this] { ChooseText(); });
}

// ---- the property panel ----

void TKSB9300Form::DoChangeActiveObject()
{
    TRappelGenerator *g = MyRapportGenerator.get();
    // Filling the editors below fires their change signals. With the actions off these do not
    // count as edits of the object being shown.
    g->DisableActions();
    // Turns the actions on again on each way out, also after an exception. It does not look at the
    // earlier state, unlike DoChangeActiveDocument.
    struct Enable {
        TRappelGenerator *g;
        ~Enable() { g->EnableActions(); }
    } enable{g};
    TCItems->setCurrentIndex(0);
    // The groups that depend on the kind start hidden and are shown again below where the kind has
    // them, so nothing stays visible from the previous selection.
    for (QGroupBox *b : {GBkleur, GBtext, GBlijnen, GBbitmap, GBAfmeetingen, gbMargins})
        b->hide();
    gbPositie->show();
    GBVar1->show();
    // With nothing selected neither branch runs: the position and text groups stay visible with
    // their last values.
    const TDrawList &sel = g->ActiveObjects;
    if (sel.size() == 1) {
        TSimpleDrawObject *o = sel[0];
        const int k = o->Kode;
        const auto is = [k](std::initializer_list<int> kinds) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };
        EDlijn->setValue(o->Lijn());
        EDx->setValue(o->Xpos);
        EDy->setValue(o->Ypos);
        auto *t = dynamic_cast<TVertaaldObject *>(o);
        const int taal = TVertaaldObject::CurrentTaal();
        // Languages 1 to 9 show a translation, where 1 reads Vertaling(0). Language 0, a number
        // out of range or an object without translations shows Var1.
        EDtext->setText(t && taal >= 1 && taal <= 9 ? t->Vertaling(taal - 1) : o->Var1());
        if (t) {
            CHVertalen->setChecked(t->IsVertaald());
            for (int n = 2; n <= 10; ++n)
                EDVertaling[n - 2]->setText(t->VertalingN(n));
        }
        // The lists of kinds decide which groups belong to an object: a text box (10) gets colour,
        // font, size, line and margin, while an image (3) gets bitmap and size. A new kind must be
        // added to each list that applies.
        if (is({1, 2, 4, 6, 7, 8, 10})) {
            GBkleur->show();
            SetPickerColor(EDfcolor, o->FntFColor);
            SetPickerColor(EDbcolor, o->FntBColor);
            // The stored value is inverse: 0 means the background is filled. Rounding matches the
            // test used when painting.
            EDvar7->setChecked(std::nearbyint(o->Var7) == 0);
        }
        if (is({1, 2, 7, 8, 10})) {
            GBtext->show();
            FillFont(o);
        }
        if (k == 3) {
            GBbitmap->show();
            // An image name that is not in the list gives -1, which leaves the combo without a
            // selection.
            CBbitmap->setCurrentIndex(CBbitmap->findText(o->Var1()));
        }
        if (is({3, 4, 6, 10})) {
            GBAfmeetingen->show();
            // Var4 is the width and Var3 the height, so the numbers run against the order of the
            // fields.
            EDBreedte->setValue(o->Var4());
            EDHoogte->setValue(o->Var3());
        }
        if (is({4, 6, 10})) {
            GBlijnen->show();
            // The style number is used directly as the position in the list.
            EDLijnstijl->setCurrentIndex(int(std::nearbyint(o->Var6)));
            EDlijndikte->setValue(int(std::nearbyint(o->Var5)));
        }
        if (is({2, 10}))
            CHVar9->setChecked(o->Var9.trimmed() == QLatin1String("T"));
        if (k == 10) {
            gbMargins->show();
            EDxMargin->setValue(o->Var8);
        }
    } else if (sel.size() > 1) {
        GBVar1->hide();
        // Several objects share only the font group. It shows the values of the first selected
        // object that has a font; the others may differ from it.
        for (TSimpleDrawObject *o : sel) {
            if (o->Kode == 1 || o->Kode == 2 || o->Kode == 7 || o->Kode == 8 || o->Kode == 10) {
                GBtext->show();
                FillFont(o);
                break;
            }
        }
    }
    StackGroups();
}

void TKSB9300Form::FillFont(const TSimpleDrawObject *o)
{
    CBfont->setCurrentIndex(CBfont->findText(o->FntName));
    const QString a = o->Var2().trimmed();
    // The position follows the order in which BuildProperties adds the items. An empty or unknown
    // letter falls back to left.
    CBvar2->setCurrentIndex(a == QLatin1String("R") ? 1 : a == QLatin1String("N") ? 2 : a == QLatin1String("C") ? 3 : 0);
    edfontsize->setValue(o->FntSize);
    QToolButton *buttons[] = {BTNbold, BTNitalic, BTNunderline, BTNstrikeout};
    // Bit i belongs to button i: style 5 is 1 + 4, so bold and underline are pressed and the other
    // two are not.
    for (int i = 0; i < 4; ++i)
        buttons[i]->setChecked(o->FntStyle & (1 << i));
}

// Puts the eight groups back in the order of this list, below the section group and above the
// stretch. With the stretch in place the layout has ten items: after a group is removed nine
// remain, and it goes in at 8, just before the stretch. Once the last group is done, they stand in
// list order.
void TKSB9300Form::StackGroups()
{
    for (QGroupBox *b : {GBVar1, gbPositie, GBAfmeetingen, GBtext, GBkleur, GBbitmap, GBlijnen, gbMargins}) {
        m_groups->removeWidget(b);
        m_groups->insertWidget(m_groups->count() - (m_groups->count() > 1 ? 1 : 0), b);
    }
}

void TKSB9300Form::DoChangeActiveDocument(TDocument *doc)
{
    TRappelGenerator *g = MyRapportGenerator.get();
    if (!doc) {
        // Without a document the last tab becomes the current one; with no tabs there is nothing
        // to select.
        if (TCdocumenten->count() > 0)
            TCdocumenten->setCurrentIndex(TCdocumenten->count() - 1);
        return;
    }
    // The earlier state is put back at the end instead of switching the actions on, so a call made
    // while they are off leaves them off for the caller.
    const bool wasEnabled = g->MyActionList.Enabled;
    g->DisableActions();
    EDBottomMarge->setValue(doc->BottomMarge());
    EDBodyStart->setValue(doc->BodyStart());
    CBSize->setCurrentIndex(CBSize->findText(doc->PaperSize()));
    // P is portrait; another value is shown as landscape.
    CBlayout->setCurrentIndex(doc->Layout() == QLatin1String("P") ? 0 : 1);
    // Rounding is needed because a scale of 1.15 times 100 comes out just under 115, and cutting
    // it off would put the slider on 114.
    if (TDocView *v = g->ViewOf(doc))
        TRZoom->setValue(int(std::lround(v->Schaal() * 100)));
    g->MyActionList.Enabled = wasEnabled;
}

void TKSB9300Form::DoChangeSectie(TSectie *s)
{
    if (!s)
        return;
    // Both editors are blocked because setting them would write to the section again. A section
    // with 0 lines is shown as 1, the lowest value of the editor, and keeps its 0.
    const QSignalBlocker b1(Edlijnhoogte), b2(EDlijnen);
    Edlijnhoogte->setValue(s->LijnHoogteInCM());
    EDlijnen->setValue(s->AantalLijnen());
}

// Leads the user straight to the text of a new object: kind 1 is typed in the panel, while for
// kind 2 the window to choose from opens at once.
void TKSB9300Form::DoNewObject(TSimpleDrawObject *o)
{
    if (!o)
        return;
    if (o->Kode == 1)
        EDtext->setFocus();
    else if (o->Kode == 2)
        ChooseText();
}

// ---- colours ----

quint32 TKSB9300Form::PickerColor(const QComboBox *picker)
{
    // A combo without a selection has no valid data and counts as opaque black.
    return picker->currentData().isValid() ? picker->currentData().toUInt() : 0xFF000000u;
}

void TKSB9300Form::AddPickerColor(QComboBox *picker, quint32 colour)
{
    // Keeps a colour from being listed twice, so callers may add without checking first.
    if (picker->findData(colour) >= 0)
        return;
    picker->addItem(swatch(colour), hexText(colour), colour);
}

void TKSB9300Form::SetPickerColor(QComboBox *picker, quint32 colour)
{
    // The alpha is forced to opaque, so 0x00FF0000 and 0xFFFF0000 become one entry. Colours are
    // compared as whole numbers, and a different alpha would otherwise add the same colour again.
    colour = (colour & 0xFFFFFFu) | 0xFF000000u;
    QList<quint32> &used = MyRapportGenerator->UsedColorList;
    if (!used.contains(colour)) {
        used.append(colour);
        // Rebuilding empties both pickers, so the colour is added and selected after it and not
        // before.
        RebuildColorMenus();
    }
    AddPickerColor(picker, colour);
    const QSignalBlocker quiet(picker);
    picker->setCurrentIndex(picker->findData(colour));
}

void TKSB9300Form::RebuildColorMenus()
{
    pmVoorgrond->clear();
    pmAchtergrond->clear();
    // The current choices are read before the pickers are cleared, because clearing loses them.
    const quint32 fore = PickerColor(EDfcolor), back = PickerColor(EDbcolor);
    for (QComboBox *picker : {EDfcolor, EDbcolor}) {
        const QSignalBlocker quiet(picker);
        picker->clear();
        // Black and white are offered even when no document uses them. Black comes first and
        // serves as the fallback below.
        AddPickerColor(picker, 0xFF000000u);
        AddPickerColor(picker, 0xFFFFFFFFu);
    }
    for (quint32 c : MyRapportGenerator->UsedColorList) {
        // Clearing the menus deletes the actions they own along with their connections, so these
        // are made anew each time. The handler passes the action itself as the sender.
        QAction *f = pmVoorgrond->addAction(swatch(c), hexText(c));
        QAction *b = pmAchtergrond->addAction(swatch(c), hexText(c));
        connect(f, &QAction::triggered, this, [this, f] { MyRapportGenerator->ExcecuteAction("FColor", f); });
        connect(b, &QAction::triggered, this, [this, b] { MyRapportGenerator->ExcecuteAction("BColor", b); });
        AddPickerColor(EDfcolor, c);
        AddPickerColor(EDbcolor, c);
    }
    for (auto [picker, colour] : {std::pair{EDfcolor, fore}, std::pair{EDbcolor, back}}) {
        const QSignalBlocker quiet(picker);
        // A colour that is no longer listed gives -1, which becomes 0 and so selects black.
        picker->setCurrentIndex(std::max(0, picker->findData(colour)));
    }
}

// A second click on the same picker's button closes the frame. A click for the other picker keeps
// it open and hands it over to that picker.
void TKSB9300Form::ToggleColorFrame(QComboBox *picker)
{
    if (picker == ColorControl)
        ColorPickerFrame1->setVisible(!ColorPickerFrame1->isVisible());
    else
        ColorPickerFrame1->show();
    ColorControl = picker;
    if (ColorPickerFrame1->isVisible()) {
        // Kept for Cancel, because changes in the frame are applied to the object right away.
        OldColor = PickerColor(picker);
        // Puts the frame left of the property column: in a window 1150 wide, a frame of 300 gets x
        // = 1150 - 300 - 270 = 580.
        ColorPickerFrame1->move(width() - ColorPickerFrame1->width() - 270, 60);
        ColorPickerFrame1->raise();
        // Setting the start colour must not fire OnChange, or merely opening the frame would run
        // the colour action.
        const QSignalBlocker quiet(ColorPickerFrame1);
        ColorPickerFrame1->SetColor(OldColor);
        ColorPickerFrame1->setFocus();
    }
}

void TKSB9300Form::ColorFrameChange()
{
    // Applies the colour while the user is still choosing, as a preview. Before a picker has been
    // chosen neither test holds and nothing happens.
    if (ColorControl == EDfcolor)
        MyRapportGenerator->ExcecuteAction(QStringLiteral("FColor"), ColorPickerFrame1);
    else if (ColorControl == EDbcolor)
        MyRapportGenerator->ExcecuteAction(QStringLiteral("BColor"), ColorPickerFrame1);
}

void TKSB9300Form::ColorFrameOk()
{
    const quint32 c = ColorPickerFrame1->Color();
    // Both pickers get the colour, so one chosen for the foreground can be picked for the
    // background as well. It also makes sure that the search below finds it.
    AddPickerColor(EDfcolor, c);
    AddPickerColor(EDbcolor, c);
    if (ColorControl) {
        ColorControl->setCurrentIndex(ColorControl->findData(c));
        // Selecting an item from code does not send activated, so the action has to be run here.
        MyRapportGenerator->ExcecuteAction(ColorControl == EDfcolor ? QStringLiteral("FColor") : QStringLiteral("BColor"),
                                           ColorControl);
    }
    ColorPickerFrame1->hide();
}

void TKSB9300Form::ColorFrameCancel()
{
    ColorPickerFrame1->hide();
    if (!ColorControl)
        return;
    // The menus and pickers may have been rebuilt during the preview, so the old colour is added
    // again if needed before it is selected.
    AddPickerColor(ColorControl, OldColor);
    ColorControl->setCurrentIndex(ColorControl->findData(OldColor));
    // The preview has already changed the object; running the action with the old colour puts it
    // back.
    MyRapportGenerator->ExcecuteAction(ColorControl == EDfcolor ? QStringLiteral("FColor") : QStringLiteral("BColor"),
                                       ColorControl);
}

// ---- lists and other windows ----

void TKSB9300Form::ChooseText()
{
    // Offers one of two windows to pick a text from: the list of document texts when the box is
    // ticked, otherwise the help window. Both are meant to end in the text field.
    if (CHVar9->isChecked()) {
        const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB9055Form"));
        // Windows are found by name in the registry; if this one is not registered, nothing
        // happens.
        if (!opener)
            return;
        // The form is its parent, but the pointer deletes it at the end of this block, so windows
        // do not pile up until the designer closes.
        std::unique_ptr<QWidget> w(opener->create(this));
        if (opener->entry)
            opener->entry(w.get(), QStringLiteral("Setup"), {1});
        // The text field changes only after the user accepts. The choice is read from a property,
        // so the window's own type is not needed here.
        if (auto *d = qobject_cast<QDialog *>(w.get()); d && ksb::ui::Presenter::instance().exec(d) == QDialog::Accepted)
            EDtext->setText(w->property("Tekst").toString());
        return;
    }
    TKSB9310Form help(this);
    // The help window lives on the stack and is handed the text field, which outlives it.
    help.CallbackEdit = EDtext;
    ksb::ui::Presenter::instance().exec(&help);
}

void TKSB9300Form::ShowImages()
{
    if (const auto *opener = ksb::session::findOpener(QStringLiteral("TDOS9050Form"))) {
        std::unique_ptr<QWidget> w(opener->create(this));
        if (auto *d = qobject_cast<QDialog *>(w.get()))
            ksb::ui::Presenter::instance().exec(d);
    }
    raise();
    activateWindow();
    // The list is read again even when the window was cancelled or could not be opened, since the
    // pictures may have changed meanwhile.
    LoadImages();
}

void TKSB9300Form::LoadFonts()
{
    QStringList fonts;
    // A failure here must not stop the designer from opening, as this runs in the constructor.
    try {
        fonts = MyRapportGenerator->GetFonts();
    } catch (const std::exception &) {
        // no font list: the combo stays empty
    }
    fonts.sort();
    const QSignalBlocker quiet(CBfont);
    CBfont->clear();
    for (const QString &f : fonts)
        if (!f.startsWith(QLatin1Char('@')) && !f.isEmpty())
            CBfont->addItem(f);
}

void TKSB9300Form::LoadImages()
{
    const QSignalBlocker quiet(CBbitmap);
    CBbitmap->clear();
    // Without a data module the list stays empty.
    if (!m_dm)
        return;
    m_dm->LoadDOSafbeeldingen();
    for (const auto &bmp : m_dm->SLDOSbmp)
        CBbitmap->addItem(bmp->Naam.trimmed());
    // Clearing the list lost the selection, so the active object's picture is looked up again.
    // Names are trimmed above, as Var1 is when rows are loaded.
    if (TSimpleDrawObject *o = MyRapportGenerator->ActiveObject())
        CBbitmap->setCurrentIndex(CBbitmap->findText(o->Var1()));
}

void TKSB9300Form::LoadLanguages()
{
    const QSignalBlocker quiet(cbTaal);
    cbTaal->clear();
    const QStringList languages = m_dm ? m_dm->SLtaal : QStringList{QStringLiteral("Nederlands")};
    cbTaal->addItems(languages);
    // Entry 0 is the main language and has no translation field. Entry 1 names the field of TAAL2
    // at index 0, up to entry 9 for TAAL10. A blank name keeps the numbered caption.
    for (int i = 1; i < languages.size() && i <= 9; ++i)
        if (!languages[i].trimmed().isEmpty())
            LBVertaling[i - 1]->setText(languages[i].trimmed() + QStringLiteral(" :"));
    cbTaal->setCurrentIndex(0);
}

// ---- window ----

void TKSB9300Form::Zoom(int delta)
{
    // Moves only the slider, which is itself bound to the Zoom action. From 198 a step of 5 ends
    // at 200.
    TRZoom->setValue(std::clamp(TRZoom->value() + delta, 50, 200));
}

void TKSB9300Form::keyReleaseEvent(QKeyEvent *event)
{
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    switch (event->key()) {
    // Goes through closeEvent, so Escape can still be refused like the window's close button.
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Plus:
        if (keypad)
            Zoom(5);
        return;
    case Qt::Key_Minus:
        if (!keypad)
            Zoom(-5);
        return;
    // There is no button behind the key, so the action is run without a sender.
    case Qt::Key_Insert: MyRapportGenerator->ExcecuteAction(QStringLiteral("Toevoegen"), nullptr); return;
    default: QWidget::keyReleaseEvent(event);
    }
}

void TKSB9300Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(Panelscale, ksb::ui::userScale());
    // The generator may not exist yet, or no longer, when a resize arrives. Otherwise the zoom
    // action runs again with the slider's present value after the new scale has been applied.
    if (MyRapportGenerator)
        MyRapportGenerator->ExcecuteAction(QStringLiteral("Zoom"), TRZoom);
}

void TKSB9300Form::closeEvent(QCloseEvent *event)
{
    // The generator may refuse, and ignoring the event then keeps the window open with its
    // documents.
    if (!MyRapportGenerator->MayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
