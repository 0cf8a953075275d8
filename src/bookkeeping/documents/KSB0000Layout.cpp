// The controls of the journals browser: the selection tabs, the command tabs and the
// row of icon buttons below the list, with the commands wired to their buttons.
#include "KSB0000.h"
#include "QV5Controls.h"

#include "ClientVar.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The helpers in this namespace give a control its parent and its object name in one step. Callers
// pass the name of the form's member where there is one, so the control can be found with
// findChild or addressed in a style sheet under that name. The parent owns the control; the form's
// members are plain pointers that must not delete it.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // As wide as the selection tab gives it, down to eight characters: the window fits a
    // 1024 pixel screen; the open list still shows the entries whole.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    c->addItems(entries);
    // On an empty list this does nothing and the index stays -1, so the helper also works for a
    // combo that gets its entries later.
    c->setCurrentIndex(0);
    return c;
}

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// A button whose caption gives way when the window is narrow (down to 1024 pixels wide):
// it can be made as narrow as 120 pixels and then shows its caption shortened with "...",
// the whole caption as its tool tip.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // The layout reads this as the lower limit for the button. A caption that needs 300 pixels
    // reports 120, while one that needs 60 keeps 60, so short buttons are not stretched. The
    // height stays that of the base class.
    QSize minimumSizeHint() const override
    {
        QSize s = QPushButton::minimumSizeHint();
        s.setWidth(std::min(s.width(), 120));
        return s;
    }

protected:
    // Replaces the base class painting altogether: the style option is filled as QPushButton would
    // do it, only its text is exchanged, and the style then draws the button. The text property
    // keeps the whole caption, so widening the button brings it back.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The icon takes its own width plus 4 pixels of spacing; a 24 pixel icon takes 28 away
        // from the caption.
        const int iconRoom = icon().isNull() ? 0 : iconSize().width() + 4;
        // Pixels left for the caption. With a style margin of 6 and no icon, a button of 120 wide
        // leaves 120 - 12 - 0 - 8 = 100. On a very narrow button this can go below zero, which is
        // why it is cut off at 0 before the text is shortened.
        const int room = width() - 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) - iconRoom - 8;
        // At its natural width (or wider) the button shows its whole caption.
        if (width() < sizeHint().width())
            option.text = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(room, 0));
        // initStyleOption copied the caption into the option, so the two differ only when the text
        // was really shortened. A button that is narrower than its size hint but still has room
        // for its caption does not count as shortened.
        const bool shortened = option.text != text();
        // The tool tip is touched only when it does not match the state, so not at every repaint.
        // A button without a caption is never shortened, so the hint of an icon button stays. A
        // captioned button should not get a tool tip of its own: shortening overwrites it with the
        // caption, and widening then clears it.
        if (shortened != (toolTip() == text()))
            setToolTip(shortened ? text() : QString());
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

// Returns the base type, so callers treat it as an ordinary push button; the shrinking and the
// shortened caption come along through the virtual methods.
QPushButton *textButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new CommandButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // A push button keeps its whole caption unless its policy lets it shrink.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ksb::ui::makePlainButton(b);
    return b;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

QLabel *label(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Made without a parent because addTab places the page in the tab widget, which then owns it. A
// page that is never added would have no owner.
QWidget *page(const char *name)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// Needs TCselectie to exist already. The tabs appear in the order of the addTab calls, and
// BuildCommandTabs adds to the same widget, so the order in which the two methods are called
// decides which tabs come first.
void TKSB0000Form::BuildSelectionTabs()
{
    TABstandaard = page("TABstandaard");
    // Five columns of two rows: documents, dates, status and scan each fill a whole column, while
    // paging and relation share column 2, one above the other. A new group needs a free cell or a
    // sixth column.
    auto *grid = new QGridLayout(TABstandaard);
    grid->setContentsMargins(4, 4, 4, 4);

    auto *docs = new QGroupBox(QStringLiteral("Documenten"), TABstandaard);
    auto *docsLayout = new QGridLayout(docs);
    EDdocnr = edit(docs, "EDdocnr");
    // The position in this list is what currentIndex gives: 0 is the booking date, 6 is the name,
    // 8 the ascending document date. An entry put in the middle shifts the ones after it, so code
    // that works with the index must change along with the list.
    CBsorted = combo(docs, "CBsorted",
                     {QStringLiteral("Boekingsdatum"), QStringLiteral("Boekingsdatum (oplopend)"),
                      QStringLiteral("Documentnummer"), QStringLiteral("Documentnummer (oplopend)"),
                      QStringLiteral("Bedrag"), QStringLiteral("Bedrag (oplopend)"), QStringLiteral("Naam"),
                      QStringLiteral("Documentdatum"), QStringLiteral("Documentdatum (oplopend)")});
    // Entry 0 stands for no restriction and is the one selected at the start; the two lock and
    // acceptance combos on the extended page follow the same pattern.
    CBfc = combo(docs, "CBfc",
                 {QStringLiteral("(Allemaal)"), QStringLiteral("Enkel Facturen"), QStringLiteral("Enkel Creditnota's")});
    docsLayout->addWidget(new QLabel(QStringLiteral("Doc.nr : "), docs), 0, 0);
    docsLayout->addWidget(EDdocnr, 0, 1);
    docsLayout->addWidget(new QLabel(QStringLiteral("Gesorteerd op : "), docs), 1, 0);
    docsLayout->addWidget(CBsorted, 1, 1);
    docsLayout->addWidget(new QLabel(QStringLiteral("Fac/Cn : "), docs), 2, 0);
    docsLayout->addWidget(CBfc, 2, 1);
    grid->addWidget(docs, 0, 0, 2, 1);

    auto *dates = new QGroupBox(QStringLiteral("Van/Tot Datum"), TABstandaard);
    auto *datesLayout = new QGridLayout(dates);
    CBselsoortdatum = combo(dates, "CBselsoortdatum",
                            {QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"), QStringLiteral("Vervaldag")});
    EDvandatum = new TQVCalendar(dates);
    EDvandatum->setObjectName(QStringLiteral("EDvandatum"));
    EDtotdatum = new TQVCalendar(dates);
    EDtotdatum->setObjectName(QStringLiteral("EDtotdatum"));
    for (TQVCalendar *c : {EDvandatum, EDtotdatum})
        c->setFixedSize(110, 24);
    BTNperiode = textButton(dates, "BTNperiode", QStringLiteral("Selecteer Periode"));
    // From and to one under the other: the selection page fits a 1024 pixel screen.
    datesLayout->addWidget(CBselsoortdatum, 0, 0, 1, 2);
    datesLayout->addWidget(new QLabel(QStringLiteral("Van"), dates), 1, 0);
    datesLayout->addWidget(EDvandatum, 1, 1);
    datesLayout->addWidget(new QLabel(QStringLiteral("Tot"), dates), 2, 0);
    datesLayout->addWidget(EDtotdatum, 2, 1);
    datesLayout->addWidget(BTNperiode, 3, 0, 1, 2);
    grid->addWidget(dates, 0, 1, 2, 1);

    auto *paging = new QGroupBox(QStringLiteral("# Op te halen Documenten"), TABstandaard);
    auto *pagingLayout = new QGridLayout(paging);
    BTNprev = textButton(paging, "BTNprev", QStringLiteral("<"));
    BTNnext = textButton(paging, "BTNnext", QStringLiteral(">"));
    // The fixed width takes precedence over the size hints. With a style margin of 6 the painting
    // has 32 - 12 - 8 = 12 pixels for the sign, so a wider caption would be shortened here.
    for (QPushButton *b : {BTNprev, BTNnext})
        b->setFixedWidth(32);
    EDrecordstoshow = edit(paging, "EDrecordstoshow");
    // The validator guards typing, not the value itself: an empty field and 0 count as unfinished
    // input and can remain in the text, and setText is not checked. Code that reads the number has
    // to handle those cases.
    EDrecordstoshow->setValidator(new QIntValidator(1, 1000000, EDrecordstoshow));
    CHBgetall = new QCheckBox(QStringLiteral("Alle Documenten"), paging);
    CHBgetall->setObjectName(QStringLiteral("CHBgetall"));
    pagingLayout->addWidget(BTNprev, 0, 0);
    pagingLayout->addWidget(EDrecordstoshow, 0, 1);
    pagingLayout->addWidget(BTNnext, 0, 2);
    pagingLayout->addWidget(CHBgetall, 1, 0, 1, 3);
    grid->addWidget(paging, 0, 2);

    auto *relation = new QGroupBox(QStringLiteral("Selectie op Klant/Leverancier"), TABstandaard);
    auto *relationLayout = new QGridLayout(relation);
    BTNselklnr = textButton(relation, "BTNselklnr", QStringLiteral("Selecteer"));
    BTNwisklnr = textButton(relation, "BTNwisklnr", QStringLiteral("Wis Selectie"));
    LBLklnaam = label(relation, "LBLklnaam");
    LBLklgem = label(relation, "LBLklgem");
    for (QLabel *l : {LBLklnaam, LBLklgem})
        l->setWordWrap(true); // a long name takes two lines, not the window's width
    relationLayout->addWidget(BTNselklnr, 0, 0);
    relationLayout->addWidget(BTNwisklnr, 0, 1);
    relationLayout->addWidget(LBLklnaam, 1, 0, 1, 2);
    relationLayout->addWidget(LBLklgem, 2, 0, 1, 2);
    grid->addWidget(relation, 1, 2);

    auto *status = new QGroupBox(QStringLiteral("Status Documenten"), TABstandaard);
    auto *statusLayout = new QVBoxLayout(status);
    // Radio buttons exclude each other within one parent. The status and scan choices each have
    // their own group box as parent, so a choice in one leaves the other alone; under a shared
    // parent only one of the seven could be on.
    RBstatus_all = radio(status, "RBstatus_all", QStringLiteral("Alle Documenten"));
    RBstatus_0 = radio(status, "RBstatus_0", QStringLiteral("Nieuwe "));
    RBstatus_1 = radio(status, "RBstatus_1", QStringLiteral("Voorlopig geboekte"));
    RBstatus_2 = radio(status, "RBstatus_2", QStringLiteral("Definitief geboekte "));
    for (QRadioButton *r : {RBstatus_all, RBstatus_0, RBstatus_1, RBstatus_2})
        statusLayout->addWidget(r);
    // Checked after all four exist, so the group starts with a choice, and that choice leaves no
    // status out.
    RBstatus_all->setChecked(true);
    grid->addWidget(status, 0, 3, 2, 1);

    auto *scan = new QGroupBox(QStringLiteral("Doc zonder doc.nr"), TABstandaard);
    auto *scanLayout = new QVBoxLayout(scan);
    RBscan0 = radio(scan, "RBscan0", QStringLiteral("Geen weergave"));
    RBscan1 = radio(scan, "RBscan1", QStringLiteral("Wel weergave"));
    RBscan2 = radio(scan, "RBscan2", QStringLiteral("Enkel zonder nummer"));
    for (QRadioButton *r : {RBscan0, RBscan1, RBscan2})
        scanLayout->addWidget(r);
    // The middle choice is the start value: documents without a number are shown together with the
    // others.
    RBscan1->setChecked(true);
    grid->addWidget(scan, 0, 4, 2, 1);
    TCselectie->addTab(TABstandaard, QStringLiteral("Standaard Selecties"));

    TABuitgebreid = page("TABuitgebreid");
    auto *ext = new QGridLayout(TABuitgebreid);
    auto *search = new QGroupBox(QStringLiteral("Uitgebreid zoeken"), TABuitgebreid);
    auto *searchLayout = new QGridLayout(search);
    // Signed amounts with two decimals, typed the Belgian way or the program's own.
    EDselbedrag = new TTMSFNCEdit(search);
    EDselbedrag->setObjectName(QStringLiteral("EDselbedrag"));
    EDselbedrag->setAccessibleName(QStringLiteral("Bedrag"));
    EDselAfwijking = new TTMSFNCEdit(search);
    EDselAfwijking->setObjectName(QStringLiteral("EDselAfwijking"));
    EDselAfwijking->setAccessibleName(QStringLiteral("Afwijking"));
    for (TTMSFNCEdit *s : {EDselbedrag, EDselAfwijking}) {
        // The kind of number and the precision are set before the value, so the starting zero is
        // already handled as a signed amount with two decimals.
        s->SetEditType(etSignedFloat);
        s->SetPrecision(2);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        s->SetFloatValue(0);
    }
    EDextrazoekstring = edit(search, "EDextrazoekstring");
    // Starts empty with index -1. When the first entries are added, Qt selects the first one by
    // itself, so code that fills the list must set the index afterwards if it wants another choice
    // or none.
    CBbetwijze = combo(search, "CBbetwijze", {});
    searchLayout->addWidget(new QLabel(QStringLiteral("Bedrag/Afwijking : "), search), 0, 0);
    searchLayout->addWidget(EDselbedrag, 0, 1);
    searchLayout->addWidget(EDselAfwijking, 0, 2);
    searchLayout->addWidget(new QLabel(QStringLiteral("Zoek Tekst/Ref/Comm : "), search), 1, 0);
    searchLayout->addWidget(EDextrazoekstring, 1, 1, 1, 2);
    searchLayout->addWidget(new QLabel(QStringLiteral("Betalingswijze : "), search), 2, 0);
    searchLayout->addWidget(CBbetwijze, 2, 1, 1, 2);
    ext->addWidget(search, 0, 0, 2, 1);
    auto *refgm = new QGroupBox(QStringLiteral("Referentie/GM"), TABuitgebreid);
    auto *refLayout = new QGridLayout(refgm);
    EDselRef = edit(refgm, "EDselRef");
    EDselgm = edit(refgm, "EDselgm");
    refLayout->addWidget(new QLabel(QStringLiteral("Ref : "), refgm), 0, 0);
    refLayout->addWidget(EDselRef, 0, 1);
    refLayout->addWidget(new QLabel(QStringLiteral("GM : "), refgm), 1, 0);
    refLayout->addWidget(EDselgm, 1, 1);
    ext->addWidget(refgm, 0, 1);
    auto *lock = new QGroupBox(QStringLiteral("Blokkeren/Accepteren"), TABuitgebreid);
    auto *lockLayout = new QVBoxLayout(lock);
    CBlockstatus = combo(lock, "CBlockstatus",
                         {QStringLiteral("(Allemaal)"), QStringLiteral("Enkel de geblokkeerde documenten"),
                          QStringLiteral("Enkel de niet-geblokkeerde documenten")});
    CBaccstatus = combo(lock, "CBaccstatus",
                        {QStringLiteral("(Allemaal)"), QStringLiteral("Enkel de geweigerde documenten"),
                         QStringLiteral("Enkel de geaccepteerde documenten")});
    lockLayout->addWidget(CBlockstatus);
    lockLayout->addWidget(CBaccstatus);
    ext->addWidget(lock, 1, 1);
    auto *account = new QGroupBox(QStringLiteral("Selecteer op Rekening"), TABuitgebreid);
    auto *accountLayout = new QGridLayout(account);
    BTNselbrs = textButton(account, "BTNselbrs", QStringLiteral("Selecteer"));
    BTNwisbrs = textButton(account, "BTNwisbrs", QStringLiteral("Wis Selectie"));
    LBLselbrsoms = label(account, "LBLselbrsoms");
    accountLayout->addWidget(BTNselbrs, 0, 0);
    accountLayout->addWidget(BTNwisbrs, 0, 1);
    accountLayout->addWidget(LBLselbrsoms, 1, 0, 1, 2);
    ext->addWidget(account, 0, 2);
    auto *range = new QGroupBox(QStringLiteral("Van/Tot document"), TABuitgebreid);
    auto *rangeLayout = new QGridLayout(range);
    EDvandocnr = edit(range, "EDvandocnr");
    EDtotdocnr = edit(range, "EDtotdocnr");
    // Both ends of the range take digits only, at most eight, and may stay empty. "00012345" is
    // accepted with its zeros, "12a" is refused while typing. The content is text, so a comparison
    // must take leading zeros into account.
    for (QLineEdit *e : {EDvandocnr, EDtotdocnr}) {
        e->setMaxLength(8);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), e));
    }
    rangeLayout->addWidget(new QLabel(QStringLiteral("Van Doc.Nr : "), range), 0, 0);
    rangeLayout->addWidget(EDvandocnr, 0, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("Tot Doc.Nr : "), range), 1, 0);
    rangeLayout->addWidget(EDtotdocnr, 1, 1);
    ext->addWidget(range, 1, 2);
    TCselectie->addTab(TABuitgebreid, QStringLiteral("Uitgebreide Selecties"));
}

// The panel is returned without a parent; the caller has to put it in a layout or give it one, and
// the controls in it go with the panel.
QWidget *TKSB0000Form::BuildListButtons()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("PANELviewlevel"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    BTNchangeviewlevel = textButton(panel, "BTNchangeviewlevel", QStringLiteral("(Overzichtmodus)"));
    row->addWidget(BTNchangeviewlevel);
    // One line per icon button, in the order shown from left to right. The name is also the key in
    // Commands under which the button gets its action, so a new line here needs a matching wire
    // call before a click does anything.
    const struct {
        const char *name, *icon, *hint;
    } icons[] = {{"BTN2toevoegen", "add.svg", "Document toevoegen"},
                 {"BTN2openen", "open.svg", "Document openen"},
                 {"BTN2boeken", "ok.svg", "Document definitief boeken"},
                 {"BTN2boekenall", "ok_green.svg", "Alle document definitief boeken"},
                 {"BTN2controleren", "checked.svg", "Dagboek controleren"},
                 {"BTN2afdrukken", "print.svg", "Dagboek afdrukken"}};
    for (const auto &i : icons) {
        // An empty caption leaves just the icon, so the hint below is the only text the user gets
        // about the button.
        auto *b = textButton(panel, i.name, QString());
        b->setIcon(QIcon(QStringLiteral(":/ksb/icons/") + QLatin1String(i.icon)));
        b->setIconSize(QSize(24, 24));
        // Read as UTF-8, so a hint with accents comes out right.
        b->setToolTip(QString::fromUtf8(i.hint));
        Commands.insert(QLatin1String(i.name), b);
        row->addWidget(b);
    }
    AniIndicator = new QProgressBar(panel);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    // Equal minimum and maximum put a Qt progress bar in its busy state: it moves without showing
    // a percentage, for work whose length is not known.
    AniIndicator->setRange(0, 0);
    AniIndicator->setFixedWidth(80);
    // Hidden at the start, and a hidden control takes no room in the row, so the buttons to its
    // right move when it appears.
    AniIndicator->setVisible(false);
    AniIndicator->setEnabled(false);
    row->addWidget(AniIndicator);
    BTNresetselectie = textButton(panel, "BTNresetselectie", QStringLiteral("Reset Selectie"));
    row->addWidget(BTNresetselectie);
    LBLisereenselectieactief = label(panel, "LBLisereenselectieactief", QStringLiteral("OPGELET : Er is een selectie actief !"));
    LBLisereenselectieactief->setStyleSheet(QStringLiteral("color: #FF7F50; font-weight: bold;"));
    row->addWidget(LBLisereenselectieactief);
    // Takes up the spare width, so the buttons stay on the left and the count stands at the right
    // edge.
    row->addStretch(1);
    LBLcount = label(panel, "LBLcount");
    row->addWidget(LBLcount);
    return panel;
}

// Fills the pages first and wires afterwards, because the wiring looks the buttons up by name. The
// BTN2 buttons are made by BuildListButtons, so that method must have run before this one.
void TKSB0000Form::BuildCommandTabs()
{
    // Makes one page from a list of names and captions and enters each button in Commands. The
    // page comes in as a reference to a pointer, so the form's own member is set.
    const auto addPage = [this](QWidget *&page, const char *name, const QString &title,
                                std::initializer_list<std::pair<const char *, const char *>> buttons) {
        // The leading colons are needed: without them the name means the parameter, which hides
        // the function.
        page = ::page(name);
        auto *row = new QGridLayout(page);
        int i = 0;
        for (const auto &[n, text] : buttons) {
            // The captions are plain char literals with accents, such as "Kopiëren", so they are
            // converted from UTF-8; the names are plain ASCII.
            auto *b = textButton(page, n, QString::fromUtf8(text));
            Commands.insert(QLatin1String(n), b);
            // Fills downwards first, two rows per column: buttons 0 and 1 form column 0, button 2
            // starts column 1. Changing the order of the list therefore moves buttons in both
            // directions.
            row->addWidget(b, i % 2, i / 2);
            ++i;
        }
        // Gives the spare width to an empty column behind the last button, so the buttons keep to
        // the left. Seven buttons use columns 0 to 3 and 7 / 2 + 1 = 4 stretches; eight use the
        // same columns and column 5 stretches.
        row->setColumnStretch(i / 2 + 1, 1);
        // Only rows 0 and 1 hold buttons; row 2 is empty and takes the spare height, which keeps
        // them at the top.
        row->setRowStretch(2, 1);
        TCselectie->addTab(page, title);
    };
    // Eight buttons give four columns. As each can shrink to 120 pixels, the page can go down to
    // about 480 pixels plus spacing, however long the captions are.
    addPage(TABbasis, "TABbasis", QStringLiteral("Basisfuncties"),
            {{"BTNtoevoegen", "Nieuw Document Toevoegen"},
             {"BTNopenen", "Document Openen"},
             {"BTNboeken", "Document Definitief Boeken"},
             {"BTNboekenAll", "Alle Documenten Definitief Boeken (Achtergrond)"},
             {"BTNControleren", "Dagboek Controleren"},
             {"BTNAfdrukken", "Dagboek Afdrukken"},
             {"BTNimporteren", "Documenten Importeren"},
             {"BTNimportother", "Importeren uit andere toepassingen"}});
    addPage(TABextra, "TABextra", QStringLiteral("Extra Functies"),
            {{"BTNterugopenen", "Definitief Boeken ongedaan maken"},
             {"BTNverwijderen", "Document Verwijderen"},
             {"BTNverwijderenAll", "Alle Documenten Verwijderen"},
             {"BTNedith", "Wijzigen Basisgegevens"},
             {"BTNcopydoc", "Document Kopiëren of Tegenboeken"},
             {"BTNverplaatsen", "Document(en) verplaatsen naar ander Boekjaar/Dagboek"},
             {"BTNdeleteafpunting", "Verwijderen Afpunting"}});
    addPage(TABlock, "TABlock", QStringLiteral("Blokkeren/Accepteren"),
            {{"BTNlockstatus", "Document Blokkeren"},
             {"BTNaccept", "Document Snel-Accepteren "},
             {"BTNreject", "Document Weigeren"},
             {"BTNsnelreject", "Document Snel-Weigeren"},
             {"BTNacceptdata", "Bekijk Historiek"}});
    addPage(TABscan, "TABscan", QStringLiteral("SCAN/PEPPOL/UPLOAD Functies"),
            {{"BTNscan_verplaats", "Documenten zonder nummer  verplaatsen naar ander Boekjaar/Dagboek"},
             {"BTNscan_GeefDefNummer", "Documenten zonder nummer een documentnummer toekennen"},
             {"BTNscan_setmarkeronpdf", "Quarnel Documentnummer toevoegen op gekoppelde PDF's"},
             {"BTNuploaddocumenten", "Documenten Uploaden"},
             {"BTNdospeppol", "PEPPOL documenten en manueel documenten opladen"}});
    addPage(TABfindiv, "TABfindiv", QStringLiteral("Functies voor Financiële en Diverse Verrrichtingen"),
            {{"BTNcoda", "Beheer CODA-bestanden"},
             {"BTNcoda_uploadwatchfolder", "Uploaden en verwerken CODA-bestanden uit Watch-folder "},
             {"BTNsoda", "Beheer SODA-bestanden"},
             {"BTNbetxml", "Beheer Betalingsopdrachten XML"}});
    addPage(TABrapporten, "TABrapporten", QStringLiteral("Rapporten"), {{"BTNrapport_wg", "Rapport Verhoudingsgetal"}});

    // Connects one named button to an action. The action is copied into the connection, since the
    // parameter is gone by the time of a click. Every click passes through runReportingFailure, so
    // an action added here needs no handling of its own around it. With the form as context the
    // connection ends when the form is destroyed.
    const auto wire = [this](const char *name, std::function<void()> action) {
        connect(command(QLatin1String(name)), &QPushButton::clicked, this,
                [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    // A command that is on a tab and in the icon row is wired in one loop, so both buttons do the
    // same. The names must match those in the lists exactly, capitals included: BTNboekenAll, but
    // BTN2boekenall.
    for (const char *n : {"BTNtoevoegen", "BTN2toevoegen"})
        wire(n, [this] { AddDocument(); });
    for (const char *n : {"BTNopenen", "BTN2openen"})
        wire(n, [this] { OpenDocument(CurrBrowseAndAddDoc); });
    for (const char *n : {"BTNboeken", "BTN2boeken"})
        wire(n, [this] { BookDocument(); });
    for (const char *n : {"BTNboekenAll", "BTN2boekenall"})
        wire(n, [this] { BookAllDocuments(); });
    for (const char *n : {"BTNControleren", "BTN2controleren"})
        wire(n, [this] { CheckJournal(); });
    for (const char *n : {"BTNAfdrukken", "BTN2afdrukken"})
        wire(n, [this] { PrintJournal(); });
    wire("BTNterugopenen", [this] { ReopenDocument(); });
    wire("BTNverwijderen", [this] { DeleteDocument(); });
    wire("BTNverwijderenAll", [this] { DeleteAllDocuments(); });
    // Comes last, when all pages are filled and their buttons are in Commands. The commands not
    // wired above, such as BTNcopydoc or BTNlockstatus, have no action yet at this point.
    WireDocumentActions();
}

