/*
 * Shows the user's preferences on five pages, filled from the client state, the user parameters
 * and the server, and stores them on Ok or F12. Row n of the list shows page n of the stack, so
 * both have to be built in the same order. Two controls store as soon as they change; m_filling
 * stops them while the fields are being loaded. Colour edits go straight into the global grid
 * colours and reach the settings file only through the save button. Actions that may raise run
 * inside runReportingFailure, which reports the failure.
 */
#include "USER1000.h"

#include "Main.h"
#include "ShellServices.h"
#include "USER1001.h"
#include "USER1002.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "SafePath.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace ClientVar;
using ksb::shell::runReportingFailure;
using ksb::shell::sessionServices;

namespace {

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// Hands back the same pointer with its own type, so that a control can be created, named and
// assigned in one expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Turns an ARGB number into style sheet text: 0x80FF0000 becomes rgba(255, 0, 0, 128).
// QColor::fromRgba is needed because the plain QColor constructor for such a number ignores the
// alpha.
QString colourCss(quint32 argb)
{
    const QColor c = QColor::fromRgba(argb);
    return QStringLiteral("background-color: rgba(%1, %2, %3, %4); border: 1px solid gray;")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

} // namespace

// The order matters: the controls are built first because the resizing, the sample grid and the
// loading all use them. Loading comes last and overwrites the defaults set while building.
TUSER1000Form::TUSER1000Form(TDMForm *dm, QWidget *parent) : QWidget(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("USER1000Form"));
    setWindowTitle(QStringLiteral("Parameters"));
    BuildControls();
    resize(ksb::ui::scaled(857, UserSchaal), ksb::ui::scaled(638, UserSchaal));
    // Centring follows resize(), since rect() has to give the final size. Without a primary screen
    // the window stays where the system puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    TCMain->setCurrentIndex(0);
    RebuildSampleGrid();
    EDGridRowHeight->setValue(GridRowHeight);
    LBLappstyledescription->setText(StyleDescription);
    LBsoorten->setCurrentRow(0);
    LoadUserData();
}

// Builds the list, the stack and the buttons inside Panelscale, the one panel that resizeEvent
// scales.
void TUSER1000Form::BuildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panelscale = named(new QWidget(this), "Panelscale");
    outer->addWidget(Panelscale);
    auto *main = new QVBoxLayout(Panelscale);
    auto *body = new QHBoxLayout;
    LBsoorten = named(new QListWidget(Panelscale), "LBsoorten");
    LBsoorten->setFixedWidth(173);
    LBsoorten->addItems({QStringLiteral("Gegevens"), QStringLiteral("Kleurenschema"), QStringLiteral("Facturatie"),
                         QStringLiteral("Opvolging"), QStringLiteral("Popup")});
    // The follow-up settings need the CRM data module.
    LBsoorten->item(3)->setHidden(dmCRM.isNull());
    // Hiding a row in the list does not renumber the others, so the last row is still 4 and still
    // matches the last page when the CRM row is hidden.
    TCMain = named(new QStackedWidget(Panelscale), "TCMain");
    TCMain->addWidget(BuildGegevensPage());
    TCMain->addWidget(BuildKleurenPage());
    TCMain->addWidget(BuildFacturatiePage());
    TCMain->addWidget(BuildOpvolgingPage());
    TCMain->addWidget(BuildPopupPage());
    body->addWidget(LBsoorten);
    body->addWidget(TCMain, 1);
    main->addLayout(body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNok = named(new QPushButton(QStringLiteral("Ok"), Panelscale), "BTNok");
    BTNtoepassen = named(new QPushButton(QStringLiteral("Toepassen"), Panelscale), "BTNtoepassen");
    BTNtoepassen->setEnabled(false);
    BTNannuleren = named(new QPushButton(QStringLiteral("Annuleren"), Panelscale), "BTNannuleren");
    for (QPushButton *b : {BTNok, BTNtoepassen, BTNannuleren})
        buttons->addWidget(b);
    main->addLayout(buttons);

    connect(LBsoorten, &QListWidget::currentRowChanged, TCMain, &QStackedWidget::setCurrentIndex);
    connect(BTNok, &QPushButton::clicked, this, [this] {
        // A failed store keeps the window open with what the user entered.
        if (runReportingFailure([this] { ApplyChanges(); }, this))
            close();
    });
    connect(BTNannuleren, &QPushButton::clicked, this, &QWidget::close);
}

// The mail address and the provider are read-only here; they change through the mail settings
// dialog, after which LoadUserData fills them again.
QWidget *TUSER1000Form::BuildGegevensPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *data = new QGroupBox(QStringLiteral("Gegevens"), page);
    auto *form = new QFormLayout(data);
    EDfullname = named(new QLineEdit(data), "EDfullname");
    EDemail = named(new QLineEdit(data), "EDemail");
    EDemail->setReadOnly(true);
    EDmail_providername = named(new QLineEdit(data), "EDmail_providername");
    EDmail_providername->setReadOnly(true);
    BTNmailsettings = named(new QPushButton(QStringLiteral("Wijzigen E-mail instellingen"), data), "BTNmailsettings");
    form->addRow(QStringLiteral("Naam :"), EDfullname);
    form->addRow(QStringLiteral("Emailadres :"), EDemail);
    form->addRow(QStringLiteral("E-mail provider :"), EDmail_providername);
    form->addRow(QString(), BTNmailsettings);
    l->addWidget(data);
    auto *pass = new QGroupBox(QStringLiteral("Passwoord"), page);
    BTNpasswoord = named(new QPushButton(QStringLiteral("Passwoord Wijzigen"), pass), "BTNpasswoord");
    (new QVBoxLayout(pass))->addWidget(BTNpasswoord);
    l->addWidget(pass);
    auto *taal = new QGroupBox(QStringLiteral("Taal"), page);
    BTNtaal = named(new QPushButton(QStringLiteral("Taal Wijzigen"), taal), "BTNtaal");
    (new QVBoxLayout(taal))->addWidget(BTNtaal);
    l->addWidget(taal);
    l->addStretch(1);
    connect(BTNmailsettings, &QPushButton::clicked, this,
            [this] { runReportingFailure([this] { EditMailSettings(); }, this); });
    connect(BTNpasswoord, &QPushButton::clicked, this,
            [this] { runReportingFailure([this] { m_dm->ResetWachtwoord(); }, this); });
    connect(BTNtaal, &QPushButton::clicked, this, [this] { runReportingFailure([this] { ChangeLanguage(); }, this); });
    return page;
}

// Builds the sample grid on the left and the colour editor on the right. The pickers, the hex
// field and the three number fields lead to the same two steps: show the colour, then store it in
// the chosen global.
QWidget *TUSER1000Form::BuildKleurenPage()
{
    auto *page = new QGroupBox(QStringLiteral("Kleurenschema"));
    auto *l = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *style = new QHBoxLayout;
    LBLappstyledescription = named(new QLabel(page), "LBLappstyledescription");
    style->addWidget(new QLabel(QStringLiteral("Stijl :"), page));
    style->addWidget(LBLappstyledescription, 1);
    left->addLayout(style);
    auto *height = new QHBoxLayout;
    EDGridRowHeight = named(new QSpinBox(page), "EDGridRowHeight");
    EDGridRowHeight->setRange(10, 100);
    height->addWidget(new QLabel(QStringLiteral("Rijhoogte : "), page));
    height->addWidget(EDGridRowHeight);
    height->addWidget(new QLabel(QStringLiteral("Pixels"), page));
    height->addStretch(1);
    left->addLayout(height);
    GRIDstyle = named(new QTableWidget(page), "GRIDstyle");
    GRIDstyle->setFixedSize(369, 453);
    left->addWidget(GRIDstyle);
    BTNinstallstyle = named(new QPushButton(QStringLiteral("Installeer nieuw kleurenschema"), page), "BTNinstallstyle");
    left->addWidget(BTNinstallstyle);
    l->addLayout(left);

    auto *manual = new QGroupBox(QStringLiteral("Manuele aanpassingen"), page);
    auto *m = new QVBoxLayout(manual);
    // The order of these eight items has to match the array in ChosenColour, which is indexed with
    // the position in this list.
    CBgridkleuren = combo(manual, "CBgridkleuren",
                          {QStringLiteral("Standaard : TekstKleur"), QStringLiteral("Standaard : Opvulkleur"),
                           QStringLiteral("Band : Tekstkleur"), QStringLiteral("Band : Opvulkleur"),
                           QStringLiteral("Geselecteerde rij : Tekstkleur"), QStringLiteral("Geselecteerde rij : Opvulkleur"),
                           QStringLiteral("Titels : Tekstkleur"), QStringLiteral("Titels : Opvulkleur")});
    // Starts without a choice, so StoreColour has no target and the pickers change no grid colour
    // until the user selects one.
    CBgridkleuren->setCurrentIndex(-1);
    m->addWidget(CBgridkleuren);
    auto *picker = new QHBoxLayout;
    CQuad = named(new TColorQuad(manual), "CQuad");
    CQuad->setFixedSize(185, 229);
    HuePicker = named(new THuePicker(manual), "HuePicker");
    HuePicker->setFixedSize(10, 229);
    picker->addWidget(CQuad);
    picker->addWidget(HuePicker);
    picker->addStretch(1);
    m->addLayout(picker);
    auto *values = new QHBoxLayout;
    ColorBox = named(new QLabel(manual), "ColorBox");
    ColorBox->setFixedSize(105, 105);
    values->addWidget(ColorBox, 0, Qt::AlignTop);
    auto *edits = new QFormLayout;
    EDhex = named(new QLineEdit(manual), "EDhex");
    edr = named(new QLineEdit(manual), "edr");
    edg = named(new QLineEdit(manual), "edg");
    edb = named(new QLineEdit(manual), "edb");
    for (QLineEdit *e : {edr, edg, edb})
        e->setMaxLength(3);
    EDAlpha = named(new QSlider(Qt::Horizontal, manual), "EDAlpha");
    EDAlpha->setRange(0, 255);
    // Set before the slider is connected further down, so the valueChanged handler does not run
    // while the page is being built.
    EDAlpha->setValue(FAlpha);
    edits->addRow(QStringLiteral("Hex :"), EDhex);
    edits->addRow(QStringLiteral("R :"), edr);
    edits->addRow(QStringLiteral("G :"), edg);
    edits->addRow(QStringLiteral("B :"), edb);
    edits->addRow(QStringLiteral("Alpha :"), EDAlpha);
    values->addLayout(edits, 1);
    m->addLayout(values);
    BTNsavestyle = named(new QPushButton(QStringLiteral("Manuele aanpassingen opslaan"), manual), "BTNsavestyle");
    m->addWidget(BTNsavestyle);
    m->addStretch(1);
    l->addWidget(manual);

    connect(CBgridkleuren, &QComboBox::currentIndexChanged, this, [this] {
        if (quint32 *c = ChosenColour())
            ShowColour(*c);
    });
    // A colour picked in the quad, or the quad's colour under a new hue, with the alpha
    // being edited.
    CQuad->OnChange = [this](const QColor &picked) {
        const quint32 c = (quint32(FAlpha) << 24) | (picked.rgb() & 0xFFFFFF);
        ShowColourValues(c);
        StoreColour(c);
    };
    HuePicker->OnChange = [this](double hue) { CQuad->SetHue(hue); };
    // Accepts the digits with or without "#". Text that is no hexadecimal number leaves the colour
    // as it was, and digits beyond the last six are masked away: "12345678" gives 345678. The
    // alpha is not typed here but taken from FAlpha.
    connect(EDhex, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const quint32 rgb = EDhex->text().trimmed().remove(QLatin1Char('#')).toUInt(&ok, 16);
        if (!ok)
            return;
        const quint32 c = (quint32(FAlpha) << 24) | (rgb & 0xFFFFFF);
        ShowColour(c);
        StoreColour(c);
    });
    for (QLineEdit *e : {edr, edg, edb})
        connect(e, &QLineEdit::editingFinished, this, [this] { ReadRgbEdits(); });
    // The colour box keeps its colour in a property, since a style sheet cannot easily be read
    // back. Its old alpha is masked off and replaced by the slider's value, which also goes into
    // the next colour picked or typed.
    connect(EDAlpha, &QSlider::valueChanged, this, [this](int v) {
        FAlpha = v;
        const QColor c = ColorBox->property("colour").value<QColor>();
        ColorBox->setStyleSheet(colourCss((quint32(FAlpha) << 24) | (c.rgba() & 0xFFFFFF)));
    });
    connect(EDGridRowHeight, &QSpinBox::editingFinished, this,
            [this] { GRIDstyle->verticalHeader()->setDefaultSectionSize(EDGridRowHeight->value()); });
    connect(GRIDstyle, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The title row, then the rows as the grid bands them (every second one).
        const quint32 fill = row == 0 ? GridFixedFillColor : (row % 2 ? GridBandFillColor : GridFillColor);
        ColorBox->setStyleSheet(colourCss(fill));
    });
    connect(BTNsavestyle, &QPushButton::clicked, this,
            [this] { runReportingFailure([this] { SaveStyleChanges(); }, this); });
    connect(BTNinstallstyle, &QPushButton::clicked, this,
            [this] { runReportingFailure([this] { InstallStyle(); }, this); });
    return page;
}

QWidget *TUSER1000Form::BuildFacturatiePage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *werking = new QGroupBox(QStringLiteral("Werking"), page);
    CHControleNaActie = named(new QCheckBox(QStringLiteral("Document controleren na elke actie"), werking), "CHControleNaActie");
    (new QVBoxLayout(werking))->addWidget(CHControleNaActie);
    l->addWidget(werking);
    auto *mail = new QGroupBox(QStringLiteral("Emails verzenden"), page);
    auto *form = new QFormLayout(mail);
    cbHandtekening = combo(mail, "cbHandtekening", {});
    EDBCC = named(new QLineEdit(mail), "EDBCC");
    form->addRow(QStringLiteral("Handtekening"), cbHandtekening);
    form->addRow(QStringLiteral("BCC :"), EDBCC);
    l->addWidget(mail);
    l->addStretch(1);
    connect(CHControleNaActie, &QCheckBox::toggled, this, [this](bool on) {
        // setChecked in LoadUserData also emits toggled; without the m_filling test, opening the
        // window would send the value just read back to the store. Both services are required,
        // since changing the parameter is of no use without storing it.
        if (m_filling || !sessionServices().GetUserPar || !sessionServices().UpdateUserPar)
            return;
        TUserPar *par = sessionServices().GetUserPar(QStringLiteral("COM"), 3);
        par->par1 = on ? QStringLiteral("J") : QStringLiteral("N");
        par->Oms = QStringLiteral("Controle Document");
        sessionServices().UpdateUserPar(par);
    });
    return page;
}

QWidget *TUSER1000Form::BuildOpvolgingPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *summary = new QGroupBox(QStringLiteral("Samenvatting"), page);
    auto *sf = new QFormLayout(summary);
    CBCRMOpstarten = combo(summary, "CBCRMOpstarten",
                           {QStringLiteral("Nooit"), QStringLiteral("Facturatie"), QStringLiteral("Boekhouding"),
                            QStringLiteral("Altijd")});
    sf->addRow(QStringLiteral("Tonen bij opstarten :"), CBCRMOpstarten);
    l->addWidget(summary);
    auto *sel = new QGroupBox(QStringLiteral("Selectie"), page);
    auto *f = new QFormLayout(sel);
    // Radio buttons with the same parent exclude each other. The two user buttons get a panel of
    // their own, as do the four status buttons below, so that a choice in one group does not clear
    // the other.
    auto *users = new QWidget(sel);
    auto *ul = new QHBoxLayout(users);
    RBGebruiker = named(new QRadioButton(QStringLiteral("Gebruiker"), users), "RBGebruiker");
    RBAllemaal = named(new QRadioButton(QStringLiteral("Allemaal"), users), "RBAllemaal");
    RBGebruiker->setChecked(true);
    ul->addWidget(RBGebruiker);
    ul->addWidget(RBAllemaal);
    f->addRow(QStringLiteral("Selectie gebruiker :"), users);
    CBGroep = combo(sel, "CBGroep", {});
    f->addRow(QStringLiteral("Selectie groep :"), CBGroep);
    CBsort = combo(sel, "CBsort",
                   {QStringLiteral("Klant"), QStringLiteral("Startdatum"), QStringLiteral("Startdatum (nieuw eerst)")});
    f->addRow(QStringLiteral("Sorteren projecten :"), CBsort);
    CHGroep = named(new QCheckBox(QStringLiteral("Groeperen per groep"), sel), "CHGroep");
    CHKlant = named(new QCheckBox(QStringLiteral("Groeperen per klant"), sel), "CHKlant");
    f->addRow(QStringLiteral("Groeperen :"), CHGroep);
    f->addRow(QString(), CHKlant);
    auto *status = new QWidget(sel);
    auto *st = new QHBoxLayout(status);
    RBStatusAlle = named(new QRadioButton(QStringLiteral("Alles"), status), "RBStatusAlle");
    RBStatusActief = named(new QRadioButton(QStringLiteral("Actief"), status), "RBStatusActief");
    RBStatusVerwerkt = named(new QRadioButton(QStringLiteral("Afgewerkt"), status), "RBStatusVerwerkt");
    RBStatusFact = named(new QRadioButton(QStringLiteral("Gefactureerd"), status), "RBStatusFact");
    RBStatusActief->setChecked(true);
    for (QRadioButton *r : {RBStatusAlle, RBStatusActief, RBStatusVerwerkt, RBStatusFact})
        st->addWidget(r);
    f->addRow(QStringLiteral("Status projecten :"), status);
    CBSort2 = combo(sel, "CBSort2",
                    {QStringLiteral("Startdatum (nieuw eerst)"), QStringLiteral("Startdatum"),
                     QStringLiteral("Aangemaakt (Nieuw eerst)"), QStringLiteral("Aangemaakt"), QStringLiteral("Status"),
                     QStringLiteral("Omschrijving")});
    f->addRow(QStringLiteral("Sortering activiteiten :"), CBSort2);
    l->addWidget(sel);
    l->addStretch(1);
    connect(CBCRMOpstarten, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || !sessionServices().GetUserPar || !sessionServices().UpdateUserPar)
            return;
        TUserPar *par = sessionServices().GetUserPar(QStringLiteral("CRM"), 1);
        // The position in the list is itself the stored value, 0 to 3, and LoadUserData uses it as
        // an index again. Reordering the items would change the meaning of values already stored.
        par->getal1 = index;
        par->Oms = QStringLiteral("Controle Document");
        sessionServices().UpdateUserPar(par);
    });
    return page;
}

QWidget *TUSER1000Form::BuildPopupPage()
{
    auto *page = new QGroupBox(QStringLiteral("Popup"));
    auto *f = new QFormLayout(page);
    CBplaatsing = combo(page, "CBplaatsing", {QStringLiteral("Donker"), QStringLiteral("Licht")});
    BTNlocatie = named(new QPushButton(QStringLiteral("Locatie aanpassen"), page), "BTNlocatie");
    BTNtest = named(new QPushButton(QStringLiteral("Test"), page), "BTNtest");
    f->addRow(QStringLiteral("Plaatsing :"), CBplaatsing);
    f->addRow(QString(), BTNlocatie);
    f->addRow(QString(), BTNtest);
    connect(BTNtest, &QPushButton::clicked, this,
            [this] { m_dm->TrayMessage(QStringLiteral("Titel"), QStringLiteral("Message"), -1); });
    return page;
}

// Fills the sample with one title row and four data rows. clear() deletes the old items and the
// table owns the new ones, so the method can be called again.
void TUSER1000Form::RebuildSampleGrid()
{
    GRIDstyle->clear();
    GRIDstyle->setColumnCount(2);
    GRIDstyle->setRowCount(5);
    GRIDstyle->horizontalHeader()->hide();
    GRIDstyle->verticalHeader()->hide();
    for (int col = 0; col < 2; ++col)
        GRIDstyle->setItem(0, col, new QTableWidgetItem(QStringLiteral("Kolom Titel")));
    // Two cells go in each row, below the title: i = 5 lands in row 3, column 1, as "Data 6".
    // Eight cells fill rows 1 to 4 exactly, which matches the row count of 5.
    for (int i = 0; i < 8; ++i)
        GRIDstyle->setItem(1 + i / 2, i % 2, new QTableWidgetItem(QStringLiteral("Data %1").arg(i + 1)));
    GRIDstyle->horizontalHeader()->setStretchLastSection(true);
    StyleSampleGrid();
}

// Expects the items of row 0 to exist, so RebuildSampleGrid has to run first. The title colours
// are applied after the general styling, so that they are the last ones set on that row.
void TUSER1000Form::StyleSampleGrid()
{
    StyleGrid(GRIDstyle);
    // The first row stands for the titles of a grid and shows their colours.
    for (int col = 0; col < GRIDstyle->columnCount(); ++col) {
        QTableWidgetItem *title = GRIDstyle->item(0, col);
        title->setBackground(QColor::fromRgba(GridFixedFillColor));
        title->setForeground(QColor::fromRgba(GridFixedFontColor));
    }
}

// Fills the pages at the start and again after the mail settings dialog. That second run also
// replaces input that has not been stored yet, such as the name.
void TUSER1000Form::LoadUserData()
{
    // The flag has to be lowered again on the way out. The catch below takes each exception and
    // there is no early return, so the last line is reached; a return added in between would leave
    // the immediate stores switched off.
    m_filling = true;
    auto &services = sessionServices();
    try {
        // Without the CRM module or either of the two services the controls keep the defaults from
        // BuildOpvolgingPage.
        if (!dmCRM.isNull() && services.CRMGroepen && services.CRMVars) {
            CBGroep->clear();
            CBGroep->addItems(services.CRMGroepen());
            CBGroep->setCurrentIndex(0);
            if (const TCRMVARS *v = services.CRMVars()) {
                CBsort->setCurrentIndex(v->SorterenProject);
                CBGroep->setCurrentIndex(v->SelectieGroep);
                // A stored group number beyond the present list leaves the combo box without a
                // selection, so the first group is taken. With an empty list the index stays -1.
                if (CBGroep->currentIndex() < 0)
                    CBGroep->setCurrentIndex(0);
                (v->SelectieGebruiker != 0 ? RBGebruiker : RBAllemaal)->setChecked(true);
                // The values 2, 3 and 5 have a button of their own and anything else selects
                // RBStatusActief. SaveCRMSelection does the reverse and writes 0 for that button,
                // so a stored 1 would come back as 0.
                QRadioButton *status = v->StatusProject == 2   ? RBStatusVerwerkt
                                       : v->StatusProject == 3 ? RBStatusFact
                                       : v->StatusProject == 5 ? RBStatusAlle
                                                               : RBStatusActief;
                status->setChecked(true);
                // Groeperen is a sum of flags, 1 for the group and 2 for the customer: 3 ticks
                // both boxes, 2 only the second.
                CHGroep->setChecked(v->Groeperen & 1);
                CHKlant->setChecked(v->Groeperen & 2);
                CBSort2->setCurrentIndex(v->SorterenActiviteit);
            }
        }
        EDfullname->setText(UserFullName);
        EDemail->setText(UserEmailAddress);
        {
            TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
            std::unique_ptr<TResult> result;
            auto sets = proxy.S_Open_aTBL(QStringLiteral("cl_emailservers"), QStringLiteral("*"),
                                          QStringLiteral("ms_serverid=") + QString::number(User_Mail_ServerId),
                                          QStringLiteral("ms_serverid"), -1, -1, result);
            // The answer, its success flag and the data are tested in turn before the table is
            // asked for, so a failed call ends in the "unknown" text just as a missing row does.
            auto *t = result && result->IsSuccess && sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
            if (t && t->RecordCount() == 1) {
                t->First();
                EDmail_providername->setText(t->FieldByName(QStringLiteral("ms_omschrijving")).AsString());
            } else {
                EDmail_providername->setText(QStringLiteral("Onbekend !!! "));
            }
        }
        if (services.GetUserPar) {
            // The stored number is rounded to the nearest whole one before it serves as an index.
            CBCRMOpstarten->setCurrentIndex(int(std::lround(services.GetUserPar(QStringLiteral("CRM"), 1)->getal1)));
            CHControleNaActie->setChecked(services.GetUserPar(QStringLiteral("COM"), 3)->par1 == QLatin1String("J"));
            EDBCC->setText(services.GetUserPar(QStringLiteral("COM"), 6)->Oms);
            // The stored signature is offered so that applying keeps it.
            const QString signature = services.GetUserPar(QStringLiteral("COM"), 5)->Oms;
            cbHandtekening->clear();
            // Entry 0 stays empty and means no signature; a stored one becomes entry 1.
            // SaveMailOptions depends on this and stores text only for an index above 0.
            cbHandtekening->addItem(QString());
            if (!signature.isEmpty())
                cbHandtekening->addItem(signature);
            cbHandtekening->setCurrentIndex(signature.isEmpty() ? 0 : 1);
        }
    } catch (...) {
        MsgError(0, {}, QStringLiteral("FOUT : Kan de Algemene Parameters niet inlezen."));
    }
    m_filling = false;
}

// Stores the signature in parameter 5 and the BCC address in parameter 6 of "COM", the same ones
// that LoadUserData reads. Nothing is changed unless both the reading and the storing service are
// installed.
void TUSER1000Form::SaveMailOptions()
{
    auto &services = sessionServices();
    if (!services.GetUserPar || !services.UpdateUserPar)
        return;
    TUserPar *signature = services.GetUserPar(QStringLiteral("COM"), 5);
    signature->Oms = cbHandtekening->currentIndex() > 0 ? cbHandtekening->currentText() : QString();
    services.UpdateUserPar(signature);
    TUserPar *bcc = services.GetUserPar(QStringLiteral("COM"), 6);
    bcc->Oms = EDBCC->text();
    services.UpdateUserPar(bcc);
}

// Sends the whole CRM settings record and then has the module read it again. Without the CRM
// module or its settings there is nothing to store and the method returns quietly.
void TUSER1000Form::SaveCRMSelection()
{
    auto &services = sessionServices();
    if (dmCRM.isNull() || !services.CRMVars)
        return;
    auto vars = ksb::datasnap::makeRecord<TCRMVARS>();
    // These four fields have no control in this window. They are copied from the current settings,
    // because the update sends a new record and would otherwise pass on their initial values.
    if (const TCRMVARS *current = services.CRMVars()) {
        vars->StatusActiviteit = current->StatusActiviteit;
        vars->EmailSturenOpvolging = current->EmailSturenOpvolging;
        vars->StandaardCC = current->StandaardCC;
        vars->ShowKlantDetails = current->ShowKlantDetails;
    }
    vars->SelectieGebruiker = RBGebruiker->isChecked() ? 1 : 0;
    vars->SelectieGroep = CBGroep->currentIndex();
    vars->SorterenProject = CBsort->currentIndex();
    vars->SorterenActiviteit = CBSort2->currentIndex();
    vars->Groeperen = (CHGroep->isChecked() ? 1 : 0) + (CHKlant->isChecked() ? 2 : 0);
    // Exactly one of the four status buttons is checked, so the order of the tests does not
    // matter; the 0 at the end stands for RBStatusActief.
    vars->StatusProject = RBStatusVerwerkt->isChecked() ? 2 : RBStatusFact->isChecked() ? 3 : RBStatusAlle->isChecked() ? 5 : 0;
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_CRM_UpdateVars(vars.get());
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("Kon parameters niet opslaan."), result.get(), this);
    // The reload also runs after a failed update, so the module goes on with what the server holds
    // and not with what was entered here.
    if (services.LoadCRMParams)
        services.LoadCRMParams();
}

// The style index and the scale go along unchanged, because the server call takes them together
// with the name. UserFullName follows only after success, so that the client keeps showing what
// the server has.
void TUSER1000Form::SaveUser()
{
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.S_CL_Users_Update2(UserLoginName, EDfullname->text(), StyleIndex, UserSchaal);
    if (!result || !result->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens wijzigen gebruiker"), result.get());
        return;
    }
    UserFullName = EDfullname->text();
}

// An exception in one step skips the steps after it, while what was stored before stays stored. A
// refused server call only shows a message, and the next step still runs.
void TUSER1000Form::ApplyChanges()
{
    SaveMailOptions();
    SaveUser();
    SaveCRMSelection();
}

void TUSER1000Form::ChangeLanguage()
{
    TEditParamsForm dialog(this, QStringLiteral("Wijzigen Taal"));
    dialog.SetBounds(450, 180, 5);
    dialog.CreateGroup(QStringLiteral("ww"), QString());
    dialog.AddComboboxParam(QStringLiteral("ww"), QStringLiteral("taal"), QStringLiteral("Taal : "), 230, UserTaal,
                            {QStringLiteral("Nederlands"), QStringLiteral("Frans"), QStringLiteral("Engels")});
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    const int taal = dialog.GetValue(QStringLiteral("ww"), QStringLiteral("taal")).AsInteger();
    // Choosing the present language ends here with a message and without a server call.
    if (taal == UserTaal) {
        MsgError(0, {}, QStringLiteral("Taal niet gewijzigd"));
        return;
    }
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.S_CL_USERS_UpdateParam(QStringLiteral("Taal"), QString::number(taal));
    if (result && result->IsSuccess) {
        // The client's language number changes only once the server has accepted it, so the two
        // cannot drift apart after a failure.
        UserTaal = taal;
        MsgSuccess(0, {}, QStringLiteral("Taal Gewijzigd"));
    } else {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens wijzigen taal."), result.get());
    }
}

// The inner block destroys the dialog before this window is raised and its fields are loaded
// again. The reload runs whatever the dialog's result was.
void TUSER1000Form::EditMailSettings()
{
    {
        TUSER1001Form mail(m_dm, this);
        ksb::ui::Presenter::instance().exec(&mail);
    }
    raise();
    activateWindow();
    LoadUserData();
}

// Gives the address of the global colour that belongs to the chosen item, so writing through it
// changes the colour at once. Even positions are text colours and odd ones fill colours: index 3
// gives GridBandFillColor. Null when nothing is chosen.
quint32 *TUSER1000Form::ChosenColour() const
{
    quint32 *colours[] = {&GridFontColor,         &GridFillColor,         &GridBandFontColor,  &GridBandFillColor,
                          &GridSelectedFontColor, &GridSelectedFillColor, &GridFixedFontColor, &GridFixedFillColor};
    const int i = CBgridkleuren->currentIndex();
    return i >= 0 && i < 8 ? colours[i] : nullptr;
}

// Brings all the colour controls to c, including the alpha slider and both pickers, but stores
// nothing.
void TUSER1000Form::ShowColour(quint32 c)
{
    const QColor colour = QColor::fromRgba(c);
    ShowColourValues(c);
    // The slider's signal is held back because its handler would repaint the colour box a second
    // time; FAlpha, which that handler normally sets, is therefore assigned by hand.
    EDAlpha->blockSignals(true);
    EDAlpha->setValue(colour.alpha());
    EDAlpha->blockSignals(false);
    FAlpha = colour.alpha();
    CQuad->SetColour(colour);
    // The hue is asked from the quad after it has taken the colour, so that both pickers stand at
    // the same hue.
    HuePicker->SetHue(CQuad->Hue());
}

// Leaves the alpha slider and the pickers alone, which makes it fit for a colour that comes from
// the quad itself. setText does not emit editingFinished, so filling the fields does not start
// their handlers.
void TUSER1000Form::ShowColourValues(quint32 c)
{
    const QColor colour = QColor::fromRgba(c);
    edr->setText(QString::number(colour.red()));
    edg->setText(QString::number(colour.green()));
    edb->setText(QString::number(colour.blue()));
    // The alpha is masked off and the rest padded to six digits: 0x800000FF is shown as 0000FF.
    EDhex->setText(QStringLiteral("%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
    ColorBox->setProperty("colour", colour);
    ColorBox->setStyleSheet(colourCss(c));
}

// Writes the colour into the chosen global and repaints the sample from the globals. Without a
// choice nothing happens; the settings file is not touched here.
void TUSER1000Form::StoreColour(quint32 c)
{
    if (quint32 *target = ChosenColour()) {
        *target = c;
        StyleSampleGrid();
    }
}

void TUSER1000Form::ReadRgbEdits()
{
    // Each text as a whole number taken as one byte (300 gives 44); no number gives 0.
    auto byteOf = [](QLineEdit *e) { return quint32(e->text().trimmed().toInt()) & 0xFF; };
    // With alpha 255 and the texts 16, 32 and 48 the result is 0xFF102030. ShowColour then writes
    // the used values back into the fields, so a typed 300 turns into 44 before the user's eyes.
    const quint32 c = (quint32(FAlpha) << 24) | (byteOf(edr) << 16) | (byteOf(edg) << 8) | byteOf(edb);
    ShowColour(c);
    StoreColour(c);
}

// The row height reaches its global only here, whereas the colours were put into theirs while
// editing; one call then writes the settings.
void TUSER1000Form::SaveStyleChanges()
{
    GridRowHeight = EDGridRowHeight->value();
    SaveGridStyleSettings(ParFolder);
}

// Downloads the chosen style, loads it and renews the controls that show it. A cancelled choice or
// a failed download leaves the loaded style as it is.
void TUSER1000Form::InstallStyle()
{
    QString name;
    {
        TUSER1002Form chooser(this);
        if (ksb::ui::Presenter::instance().exec(&chooser) != 1)
            return;
        // The name is copied out while the dialog still exists; the block then destroys it before
        // the download starts.
        name = chooser.ChosenStyle();
    }
    if (!DownloadStyle(name))
        return;
    // The main form loads the style when there is one; without it just the grid settings are read.
    // Either way this precedes the lines below, which show the globals that were just loaded.
    if (MainForm)
        MainForm->MainForm_LoadStyle();
    else
        LoadGridStyleSettings(ParFolder);
    StyleSampleGrid();
    LBLappstyledescription->setText(StyleDescription);
    EDGridRowHeight->setValue(GridRowHeight);
}

// True only when both files have been put in place. The server delivers them as Base64 text in one
// answer, the style sheet in Par1 and the grid settings in Par2.
bool TUSER1000Form::DownloadStyle(const QString &pStyleName)
{
    auto proxy = m_dm->GetKSBServerMethodsClient(true);
    if (!proxy)
        return false;
    const auto result = proxy->D_DownloadStyle(QStringLiteral("Win"), pStyleName);
    if (!result || !result->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : bij downloaden Stijl"), result.get());
        return false;
    }
    const QByteArray style = QByteArray::fromBase64(result->Par1.toLatin1());
    const QByteArray settings = QByteArray::fromBase64(result->Par2.toLatin1());
    // Both files are written in full before either replaces the old one, so a failure
    // never leaves a new style sheet with the old grid settings.
    QSaveFile styleFile(ksb::misc::findFileNoCase(ParFolder, QStringLiteral("KSB.Style")));
    QSaveFile settingsFile(ksb::misc::findFileNoCase(ParFolder, QStringLiteral("KSBstyle.ini")));
    // The pairs hold pointers, because a QSaveFile cannot be copied and the files are still needed
    // for the commit after the loop.
    for (auto [file, data] : {std::pair{&styleFile, &style}, std::pair{&settingsFile, &settings}}) {
        // write() gives the number of bytes taken or -1, so comparing it with the size catches a
        // partial write too. Returning without a commit discards the temporary files and leaves
        // the old ones in place.
        if (!file->open(QIODevice::WriteOnly) || file->write(*data) != data->size()) {
            MsgError(0, {}, QStringLiteral("FOUT : bij opslaan Stijl\n\n") + file->fileName() + QStringLiteral("\n")
                                + file->errorString());
            return false;
        }
    }
    // commit() moves the temporary file over the old one. If the first commit fails the second is
    // not tried, so both old files remain.
    if (!styleFile.commit() || !settingsFile.commit()) {
        MsgError(0, {}, QStringLiteral("FOUT : bij opslaan Stijl\n\n") + ParFolder);
        return false;
    }
    return true;
}

// F12 does the same as the Ok button and stays open after a reported failure. Escape closes
// without ApplyChanges, but what the immediate stores and the colour editor have already changed
// is not undone. Both keys end here and are not passed on.
void TUSER1000Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        if (runReportingFailure([this] { ApplyChanges(); }, this))
            close();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Panelscale has to exist by now, which is one more reason to build the controls before the
// constructor's resize(). A scale of zero or less leaves the panel unscaled.
void TUSER1000Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (UserSchaal > 0)
        ksb::ui::applyUserScale(Panelscale, UserSchaal);
}
