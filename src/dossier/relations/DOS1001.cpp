/*
 * Edits one relation and its primary contact in a tabbed dialog, with VAT, PEPPOL, postcode and
 * card lookups that fill in fields. The constructor builds the widgets and lists; StartParams then
 * sets the kind and the mode, 0 to add or 1 to change, and FillFields shows ADRES and CONTACT.
 * Edits lead to ControleerAdres, which decides whether Ok is enabled. Bevestig copies the widgets
 * back to the two records and accepts, leaving storage to the caller, though in mode 1 tags go to
 * the server at once. Combo boxes match the shared tables of m_dm by position.
 */
#include "DOS1001.h"
#include "DOS1040.h"
#include "RelationChecks.h"
#include "ViesClient.h"

#include "DMForm.h"
#include "EInvoicingServices.h"
#include "ReportFailure.h"
#include "SessionSettings.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "SafePath.h"
#include "ServerMethods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTimer>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::relations::checkVatApproxResponse;

namespace ksb::relations {

// Starts from the defaults of RelationSettings and replaces those that the ini file names. Without
// a parameter folder or file the defaults are returned as they are.
RelationSettings loadRelationSettings()
{
    RelationSettings s;
    const QString ini = ksb::misc::findFileNoCase(ParFolder, QStringLiteral("Session.ini"));
    if (ParFolder.isEmpty() || !QFile::exists(ini))
        return s;
    QSettings file(ini, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Relaties"));
    // The current value is passed as the fallback, so a missing key keeps its default.
    s.viesEndpoint = file.value(QStringLiteral("ViesEndpoint"), s.viesEndpoint).toString();
    s.eidLibrary = file.value(QStringLiteral("EidLibrary"), s.eidLibrary).toString();
    s.eidDownload = file.value(QStringLiteral("EidDownload"), s.eidDownload).toString();
    return s;
}

} // namespace ksb::relations

namespace {

// Bare file names; showIcon puts the resource folder in front.
const QString kIconOk = QStringLiteral("ok_green.svg");
const QString kIconWarning = QStringLiteral("warning_red.svg");
const QString kIconError = QStringLiteral("Error_red.svg");

// Gives back the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class T>
T *withObjectName(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A limit of 0 leaves the line edit's own maximum length in place.
QLineEdit *edit(const char *name, int limit)
{
    auto *e = withObjectName(new QLineEdit, name);
    if (limit > 0)
        e->setMaxLength(limit);
    return e;
}

// In a dialog a push button is auto-default and Enter would press it. That is switched off because
// keyPressEvent uses Enter to move to the next field.
QPushButton *relationButton(const char *name, const QString &text)
{
    auto *b = withObjectName(new QPushButton(text), name);
    b->setAutoDefault(false);
    return b;
}

void showIcon(QLabel *label, const QString &icon)
{
    // The file name is kept as a property because a pixmap cannot tell which icon it was made
    // from.
    label->setProperty("icon", icon);
    label->setPixmap(QIcon(QStringLiteral(":/ksb/icons/") + icon).pixmap(20, 20));
}

// Upper-case input: what the user types is shown and kept in capitals.
void upperCaseInput(QLineEdit *e)
{
    // textEdited reports typing by the user and not setText, so the correction does not call
    // itself. Text that code puts in a field is for the same reason not converted here;
    // VulVIESGegevens does that itself.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end. Without restoring it, typing in the middle of a
            // word would jump.
            const int pos = e->cursorPosition();
            e->setText(upper);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

// The order matters: the settings name the card library, BuildUi must precede everything that
// touches a widget, and the stored position comes after the default size. A failure is shown to
// the user and leaves Opgestart false, so that ControleerAdres does not enable Ok.
TDOS1001Form::TDOS1001Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1001Form"));
    setWindowTitle(QStringLiteral("Adres"));
    try {
        m_settings = ksb::relations::loadRelationSettings();
        // The card-reader probe: only a library the installation names by absolute path.
        EIDGevonden = false;
        Reader = ksb::relations::loadCardReader(m_settings.eidLibrary);
        if (Reader) {
            EIDGevonden = true;
            Reader->InitReaderEx(&Data);
        }
        BuildUi();
        m_dm->LoadPosition(QStringLiteral("DOS1001"), this);
        // From here on both records exist, so methods can use ADRES and CONTACT without a null
        // check, even when the caller fills in nothing.
        ADRES = ksb::datasnap::makeRecord<TADR>();
        ADRES->Initialiseren();
        CONTACT = ksb::datasnap::makeRecord<TADRContact>();
        CONTACT->Initialiseren();
        VulLijsten();
        TCmain->setCurrentIndex(0);
        // An empty list gets no selection, the others their first entry.
        for (QComboBox *cb : {CBaans1, CBaans2, CBaans3, CBland, CBmunt, CBbetalingsconditie})
            cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
        CBbtwp->addItems({QStringLiteral("?"), QStringLiteral("J"), QStringLiteral("N")});
        CBbtwp->setCurrentIndex(0);
        // Opens ControleerAdres, which until now returned without checking so that half-filled
        // lists gave no messages.
        Opgestart = true;
        // The e-mail address, the PEPPOL id and the memo fields are left out and keep the case
        // they are typed in.
        if (AdrHoofdletters == QLatin1String("J")) {
            for (QLineEdit *e : {EDnaam1, EDvoornaam, EDnaam2, EDnaam3, EDadres, EDgem, EDpc, EDgroepen, EDalfa, EDzoek,
                                 EDbtwnr, EDbijk[0], EDbijk[1], EDbijk[2], EDbijk[3], EDbijk[4], EDnaam, EDtel, EDfax,
                                 EDgsm, edmailings, EDmailingtype, EDnat, EDKLNR})
                upperCaseInput(e);
            // Drops the digits-only rule, so with this setting a relation number may contain
            // letters.
            EDKLNR->setValidator(nullptr);
        }
    } catch (const std::exception &e) {
        Opgestart = false;
        MsgError(0, {}, QStringLiteral("Kon Adresformulier niet openen!\r\r") + QString::fromUtf8(e.what()), this);
    }
}

TDOS1001Form::~TDOS1001Form() = default;

// Creates the widgets tab by tab and makes the connections at the end, so initial settings such as
// the checked radio button do not reach the handlers. Widgets created without a parent get one
// when their layout is placed.
void TDOS1001Form::BuildUi()
{
    auto *root = new QVBoxLayout(this);

    Panelh = withObjectName(new QWidget, "Panelh");
    auto *head = new QHBoxLayout(Panelh);
    head->setContentsMargins(0, 0, 0, 0);
    CBadres = withObjectName(new QComboBox, "CBadres");
    EDKLNR = edit("EDKLNR", 10);
    // The pattern also accepts an empty field, which stands for a number not yet given.
    // StartParams shortens the length to 6 for a new relation.
    EDKLNR->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), EDKLNR));
    BTNklnr = relationButton("BTNklnr", QStringLiteral("Nieuw nr."));
    head->addWidget(new QLabel(QStringLiteral("Soort Adres :")));
    head->addWidget(CBadres, 1);
    head->addWidget(new QLabel(QStringLiteral("Nummer : ")));
    head->addWidget(EDKLNR);
    head->addWidget(BTNklnr);
    head->addStretch();
    // Created here but placed on the first tab, outside Panelh. StartParams disables Panelh when a
    // relation is changed, and card reading stays available.
    BTNEID = relationButton("BTNEID", QStringLiteral("Lees E-ID"));
    root->addWidget(Panelh);

    TCmain = withObjectName(new QTabWidget, "TCmain");
    root->addWidget(TCmain, 1);

    // Basis Info
    auto *basis = withObjectName(new QWidget, "TBbasis");
    auto *form = new QFormLayout(basis);
    auto *persons = new QHBoxLayout;
    RBrechtspersoon = withObjectName(new QRadioButton(QStringLiteral("Rechtspersoon")), "RBrechtspersoon");
    RBnatuurlijk = withObjectName(new QRadioButton(QStringLiteral("Natuurlijk Persoon")), "RBnatuurlijk");
    RBrechtspersoon->setChecked(true);
    persons->addWidget(RBrechtspersoon);
    persons->addWidget(RBnatuurlijk);
    persons->addStretch();
    persons->addWidget(BTNEID);
    form->addRow(QString(), persons);

    EDbtwnr = edit("EDbtwnr", 20);
    // Wide enough for a Belgian number in its written form beside the check's verdict.
    EDbtwnr->setMinimumWidth(EDbtwnr->fontMetrics().horizontalAdvance(QStringLiteral("BE0000.000.000")) + 16);
    EDbtwnr->setToolTip(QStringLiteral("BEXXXX.XXX.XXX voor Belgische, CCYYYYYYYYYYY voor buitenlandse nummers"));
    CBbtwp = withObjectName(new QComboBox, "CBbtwp");
    BTNcontrole = relationButton("BTNcontrole", QStringLiteral("Controle"));
    BTNzoeken = relationButton("BTNzoeken", QStringLiteral("Opzoeken"));
    BTNcontrole->setToolTip(QStringLiteral("Controle BTW-nummer op VIES databank"));
    BTNzoeken->setToolTip(QStringLiteral("Opzoeken BTW-nummer op VIES databank"));
    BMPcontrole = withObjectName(new QLabel, "BMPcontrole");
    BMPcontrole->setFixedSize(22, 22);
    LBLControle = withObjectName(new QLabel, "LBLControle");
    auto *vat = new QHBoxLayout;
    vat->addWidget(EDbtwnr, 1);
    vat->addWidget(new QLabel(QStringLiteral("BTW-plichtig?")));
    vat->addWidget(CBbtwp);
    vat->addWidget(BTNcontrole);
    vat->addWidget(BTNzoeken);
    vat->addWidget(BMPcontrole);
    vat->addWidget(LBLControle, 1);
    auto *vatLabel = new QLabel(QStringLiteral("BTW Nr : "));
    vatLabel->setToolTip(QStringLiteral("Belgische nummers : BEXXXX.XXX.XXX"));
    form->addRow(vatLabel, vat);

    EDpeppolid = edit("EDpeppolid", 80);
    BTNpeppol_controle = relationButton("BTNpeppol_controle", QStringLiteral("Controle"));
    BTNpeppol_directorylookup = relationButton("BTNpeppol_directorylookup", QStringLiteral("Directory"));
    BTNbtwtopeppol = relationButton("BTNbtwtopeppol", QStringLiteral("BTW > PEPPOL"));
    BTNpeppol_controle->setToolTip(QStringLiteral("Controle PEPPOL id"));
    BTNpeppol_directorylookup->setToolTip(QStringLiteral("Opzoeken PEPPOL id op PEPPOL Directory"));
    const QString convert = QStringLiteral("BTW nummer omzetten naar PEPPOL-id (enkel voor BE btw nummers)");
    BTNbtwtopeppol->setToolTip(convert);
    // The directory lookup comes with the e-invoicing windows.
    BTNpeppol_directorylookup->setEnabled(bool(ksb::session::einvoicingWindows().ZoekPeppolDirectory));
    BMPpeppol_controle = withObjectName(new QLabel, "BMPpeppol_controle");
    BMPpeppol_controle->setFixedSize(22, 22);
    LBLpeppolid = withObjectName(new QLabel(QStringLiteral("PEPPOL id : ")), "LBLpeppolid");
    LBLpeppolid->setToolTip(convert);
    // Makes the label clickable: eventFilter treats a click on it like the BTW > PEPPOL button.
    LBLpeppolid->installEventFilter(this);
    auto *peppol = new QHBoxLayout;
    peppol->addWidget(EDpeppolid, 1);
    peppol->addWidget(BTNpeppol_controle);
    peppol->addWidget(BTNpeppol_directorylookup);
    peppol->addWidget(BTNbtwtopeppol);
    peppol->addWidget(BMPpeppol_controle);
    form->addRow(LBLpeppolid, peppol);

    // The combo box pointer is passed by reference because the member itself is assigned here. The
    // line edit is passed by value and so must be created before the call.
    const auto nameRow = [&](const char *cbName, QComboBox *&cb, QLineEdit *e, const QString &label) {
        cb = withObjectName(new QComboBox, cbName);
        auto *row = new QHBoxLayout;
        row->addWidget(cb);
        row->addWidget(e, 1);
        form->addRow(label, row);
    };
    EDnaam1 = edit("EDnaam1", 40);
    EDvoornaam = edit("EDvoornaam", 20);
    EDnaam2 = edit("EDnaam2", 40);
    EDnaam3 = edit("EDnaam3", 40);
    nameRow("CBaans1", CBaans1, EDnaam1, QStringLiteral("Naam :"));
    form->addRow(QStringLiteral("Voornaam :"), EDvoornaam);
    nameRow("CBaans2", CBaans2, EDnaam2, QStringLiteral("Naam (vervolg) :"));
    nameRow("CBaans3", CBaans3, EDnaam3, QStringLiteral("Naam (vervolg) :"));
    EDadres = edit("EDadres", 40);
    form->addRow(QStringLiteral("Adres :"), EDadres);
    EDpc = edit("EDpc", 8);
    EDgem = edit("EDgem", 30);
    auto *pcRow = new QHBoxLayout;
    EDpc->setMaximumWidth(90);
    pcRow->addWidget(EDpc);
    pcRow->addWidget(EDgem, 1);
    form->addRow(QStringLiteral("Postcode / Gemeente :"), pcRow);
    CBland = withObjectName(new QComboBox, "CBland");
    CBtaal = withObjectName(new QComboBox, "CBtaal");
    CBmunt = withObjectName(new QComboBox, "CBmunt");
    CBbetalingsconditie = withObjectName(new QComboBox, "CBbetalingsconditie");
    form->addRow(QStringLiteral("Land :"), CBland);
    auto *langRow = new QHBoxLayout;
    langRow->addWidget(CBtaal, 1);
    langRow->addWidget(new QLabel(QStringLiteral("Munt :")));
    langRow->addWidget(CBmunt);
    form->addRow(QStringLiteral("Taal :"), langRow);
    form->addRow(QStringLiteral("Betalingsconditie :"), CBbetalingsconditie);
    EDgroepen = edit("EDgroepen", 0);
    EDalfa = edit("EDalfa", 8);
    EDzoek = edit("EDzoek", 0);
    form->addRow(QStringLiteral("Groepen :"), EDgroepen);
    auto *alfaRow = new QHBoxLayout;
    alfaRow->addWidget(EDalfa);
    alfaRow->addWidget(new QLabel(QStringLiteral("Zoekfunctie :")));
    alfaRow->addWidget(EDzoek, 1);
    form->addRow(QStringLiteral("Alfa-Code :"), alfaRow);
    EDnat = edit("EDnat", 15);
    chGebDatum = withObjectName(new QCheckBox(QStringLiteral("Geboortedatum :")), "chGebDatum");
    EDgebdatum = withObjectName(new TQVCalendar, "EDgebdatum");
    EDgebdatum->setMinimumWidth(130);
    auto *natRow = new QHBoxLayout;
    natRow->addWidget(EDnat);
    natRow->addWidget(chGebDatum);
    natRow->addWidget(EDgebdatum);
    natRow->addStretch();
    form->addRow(QStringLiteral("Nat. Nr :"), natRow);
    TCmain->addTab(basis, QStringLiteral("Basis Info"));

    // Primaire Contactgegevens
    auto *contactTab = withObjectName(new QWidget, "TBcontact");
    auto *cform = new QFormLayout(contactTab);
    EDnaam = edit("EDnaam", 40);
    EDtel = edit("EDtel", 20);
    EDfax = edit("EDfax", 20);
    EDgsm = edit("EDgsm", 20);
    EDemail = edit("EDemail", 50);
    edmailings = edit("edmailings", 30);
    EDmailingtype = edit("EDmailingtype", 30);
    MEMOcommentaar = withObjectName(new QPlainTextEdit, "MEMOcommentaar");
    cform->addRow(QStringLiteral("Naam :"), EDnaam);
    cform->addRow(QStringLiteral("Telefoon :"), EDtel);
    cform->addRow(QStringLiteral("Telefax :"), EDfax);
    cform->addRow(QStringLiteral("GSM-nr : "), EDgsm);
    cform->addRow(QStringLiteral("E-mail adres :"), EDemail);
    cform->addRow(QStringLiteral("Mailings :"), edmailings);
    cform->addRow(QStringLiteral("MailingType :"), EDmailingtype);
    cform->addRow(QStringLiteral("Commentaar :"), MEMOcommentaar);
    GRTags = withObjectName(new QGroupBox(QStringLiteral("Tag's")), "GRTags");
    auto *tagBox = new QVBoxLayout(GRTags);
    auto *tagRow = new QHBoxLayout;
    CBTag = withObjectName(new QComboBox, "CBTag");
    CBTag->setEditable(true);
    BTNaddtag = relationButton("BTNaddtag", QStringLiteral("+"));
    tagRow->addWidget(new QLabel(QStringLiteral("Nieuwe Tag :")));
    tagRow->addWidget(CBTag, 1);
    tagRow->addWidget(BTNaddtag);
    tagBox->addLayout(tagRow);
    GLTags = withObjectName(new QWidget, "GLTags");
    // The constructor installs the layout on GLTags; ToonTags empties and fills it from then on.
    new QHBoxLayout(GLTags);
    GLTags->layout()->setContentsMargins(0, 0, 0, 0);
    tagBox->addWidget(GLTags);
    cform->addRow(GRTags);
    TCmain->addTab(contactTab, QStringLiteral("Primaire Contactgegevens"));

    // Bijkomende Info
    auto *extra = withObjectName(new QWidget, "TBbijk");
    auto *eform = new QFormLayout(extra);
    // The labels stay empty here, as their texts depend on the kind of relation and are set by
    // CBadresChange.
    for (int i = 0; i < 5; ++i) {
        // The temporary byte array lives until the end of this statement, long enough for edit to
        // copy the name.
        EDbijk[i] = edit(QStringLiteral("EDbijk%1").arg(i + 1).toLatin1().constData(), 15);
        LBLBijk[i] = new QLabel;
        LBLBijk[i]->setObjectName(QStringLiteral("LBLBijk%1").arg(i + 1));
        eform->addRow(LBLBijk[i], EDbijk[i]);
    }
    TCmain->addTab(extra, QStringLiteral("Bijkomende Info"));

    // Parameters
    auto *params = withObjectName(new QWidget, "TBparameters");
    auto *pbox = new QVBoxLayout(params);
    pbox->addWidget(new QLabel(QStringLiteral("Parameters :")));
    MEMOopm = withObjectName(new QPlainTextEdit, "MEMOopm");
    pbox->addWidget(MEMOopm, 1);
    CHdoslocked = withObjectName(new QCheckBox(QStringLiteral("Volledig geblokkeerd - Niet meer zichtbaar in overzicht")),
                        "CHdoslocked");
    CHcomlocked = withObjectName(new QCheckBox(QStringLiteral("Geblokkeerd in Commercieel Beheer")), "CHcomlocked");
    CHksblocked = withObjectName(new QCheckBox(QStringLiteral("Geblokkeerd in Boekhouding")), "CHksblocked");
    pbox->addWidget(CHdoslocked);
    pbox->addWidget(CHcomlocked);
    pbox->addWidget(CHksblocked);
    TCmain->addTab(params, QStringLiteral("Parameters"));

    auto *bottom = new QHBoxLayout;
    MEMOb = withObjectName(new QPlainTextEdit, "MEMOb");
    MEMOb->setReadOnly(true);
    MEMOb->setMaximumHeight(70);
    MEMOb->setFocusPolicy(Qt::NoFocus);
    BTNOk = relationButton("BTNOk", QStringLiteral("Ok"));
    BTNCancel = relationButton("BTNCancel", QStringLiteral("Annuleren"));
    // Stays off until ControleerAdres finds no errors.
    BTNOk->setEnabled(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BTNOk);
    buttons->addWidget(BTNCancel);
    bottom->addWidget(MEMOb, 1);
    bottom->addLayout(buttons);
    root->addLayout(bottom);
    resize(760, 640);

    // Wraps a handler so that an exception, for example for a missing server connection, is
    // reported and does not escape into Qt's event loop. The handler is captured by value because
    // the wrapped function outlives this call.
    const auto guarded = [this](auto f) { return [this, f] { ksb::session::runReportingFailure(f, this); }; };
    connect(CBadres, &QComboBox::currentIndexChanged, this, [this] { CBadresChange(); });
    // Brings a short number to the six positions that are stored: 123 becomes 000123.
    // LeesAdresVelden does the same for a number that did not pass through here.
    connect(EDKLNR, &QLineEdit::editingFinished, this, [this] {
        const QString t = EDKLNR->text();
        if (!t.isEmpty() && t.size() < 6)
            EDKLNR->setText(PadZeros(t, 6));
    });
    // Asks the server for a new number for the kind in CurrKL, so the kind should be chosen first.
    // The number is put in the field and can still be changed.
    connect(BTNklnr, &QPushButton::clicked, this, [this] {
        try {
            auto proxy = m_dm->GetKSBServerMethodsClient(false);
            if (!proxy)
                throw std::runtime_error("Geen verbinding met de server.");
            EDKLNR->setText(proxy->D_BerekenNieuwKLNR(CurrKL));
        } catch (const std::exception &e) {
            MsgError(0, {}, QStringLiteral("Fout tijdens het bereken van nieuw Adresnummer!\r\r") + QString::fromUtf8(e.what()),
                     this);
        }
    });
    connect(BTNEID, &QPushButton::clicked, this, guarded([this] { LeesEID(); }));
    // The alpha code is proposed once, from the first 8 characters, which is the length of its
    // field; a code already present stays. The contact name is replaced by the relation's name
    // when an edit of that name is finished.
    connect(EDnaam1, &QLineEdit::editingFinished, this, [this] {
        if (EDalfa->text().isEmpty())
            EDalfa->setText(EDnaam1->text().left(8));
        EDnaam->setText(EDnaam1->text());
        ControleerAdres();
    });
    connect(EDnaam1, &QLineEdit::textChanged, this, [this] { ControleerAdres(); });
    // A first name implies a natural person. Emptying the field does not switch back.
    connect(EDvoornaam, &QLineEdit::editingFinished, this, [this] {
        if (!EDvoornaam->text().isEmpty())
            RBnatuurlijk->setChecked(true);
        ControleerAdres();
    });
    // One button is enough: the two exclude each other, so this one toggles in both directions.
    connect(RBnatuurlijk, &QRadioButton::toggled, this, [this] { SoortChanged(); });
    // Together with the calendar's handler below this keeps box and date in step: unticking sets
    // the date to 0, and a date of 0 unticks the box. The two do not chase each other, since
    // toggled is sent only when the state changes.
    connect(chGebDatum, &QCheckBox::toggled, this, [this](bool on) {
        EDgebdatum->setVisible(on);
        if (!on)
            EDgebdatum->SetDate(0);
    });
    connect(EDgebdatum, &TQVCalendar::OnChange, this, [this] {
        if (EDgebdatum->Date() == 0)
            chGebDatum->setChecked(false);
    });
    // A doubtful phone number is coloured and marked but does not block Ok; ControleerAdres does
    // not look at it.
    connect(EDgsm, &QLineEdit::textChanged, this, [this](const QString &t) {
        EDgsm->setStyleSheet(CheckPhoneNumber(t) ? QString() : QStringLiteral("QLineEdit { color: #FFA500; }"));
        EDgsm->setProperty("phoneOk", CheckPhoneNumber(t));
    });
    connect(EDemail, &QLineEdit::textChanged, this, [this] { ControleerAdres(); });
    // Typing, leaving the field and changing the VAT liability lead to the same handler, because
    // the rules for the number depend on both fields.
    connect(EDbtwnr, &QLineEdit::textChanged, this, [this] { BTWnrChanged(); });
    connect(EDbtwnr, &QLineEdit::editingFinished, this, [this] { BTWnrChanged(); });
    connect(CBbtwp, &QComboBox::currentIndexChanged, this, [this] { BTWnrChanged(); });
    connect(BTNcontrole, &QPushButton::clicked, this, guarded([this] { ControleerBTWnr(false); }));
    connect(BTNzoeken, &QPushButton::clicked, this, guarded([this] { ControleerBTWnr(true); }));
    connect(BTNpeppol_controle, &QPushButton::clicked, this, guarded([this] {
                if (!EDpeppolid->text().isEmpty())
                    ControleerPeppolId();
            }));
    connect(BTNbtwtopeppol, &QPushButton::clicked, this, guarded([this] { BTWnrNaarPeppolId(true); }));
    // ZoekPeppolDirectory: the id chosen in the PEPPOL Directory, nothing on Cancel.
    connect(BTNpeppol_directorylookup, &QPushButton::clicked, this, guarded([this] {
                // Checked at the click as well, since the button's state was fixed when the window
                // was built.
                const auto &lookup = ksb::session::einvoicingWindows().ZoekPeppolDirectory;
                if (!lookup)
                    return;
                const std::optional<QString> id = lookup(this);
                // The lookup has its own window, so this one is brought back to the front whether
                // or not an id was chosen.
                raise();
                activateWindow();
                if (id)
                    EDpeppolid->setText(*id);
            }));
    connect(BTNaddtag, &QPushButton::clicked, this, guarded([this] { VoegTagToe(); }));
    connect(BTNOk, &QPushButton::clicked, this, [this] { Bevestig(false); });
    connect(BTNCancel, &QPushButton::clicked, this, &QDialog::reject);
    // CBadres was connected to CBadresChange earlier. Qt calls handlers in the order of
    // connection, so CurrKL is up to date when this check runs.
    for (QComboBox *cb : {CBadres, CBtaal, CBmunt})
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { ControleerAdres(); });
    EDgebdatum->setVisible(false);
    // Gives the birth date and national number fields the state that belongs to the initially
    // checked person kind.
    SoortChanged();
}

// Fills the combo boxes from the shared tables. The position in a combo box is later used as a
// record number, index 0 being record 1, so filter and sort order here must be the same as in
// FillFields and LeesAdresVelden.
void TDOS1001Form::VulLijsten()
{
    CBTag->addItems(m_dm->SLTags);
    CBTag->setCurrentIndex(-1);
    CBTag->setEditText(QString());

    // Runs a step for each row and returns the table to its first row. A closed table adds
    // nothing.
    const auto rows = [](ksb::memtable::TFDMemTable &t, const std::function<void()> &each) {
        if (!t.Active())
            return;
        // A filter would skip rows and shift the positions that the combo boxes rely on.
        t.SetFiltered(false);
        for (t.First(); !t.Eof(); t.Next())
            each();
        t.First();
    };
    {
        // Adding the first item selects it, and the handler would then call SetRecNo on the very
        // table this loop is stepping through.
        const QSignalBlocker block(CBadres);
        rows(m_dm->CDSsa, [&] { CBadres->addItem(m_dm->CDSsa.FieldByName(QStringLiteral("oms")).AsString().trimmed()); });
    }
    // Because the signals were blocked, CurrKL and the extra labels are set by an explicit call.
    if (CBadres->count() > 0) {
        CBadres->setCurrentIndex(0);
        CBadresChange();
    }
    rows(m_dm->CDSaans, [&] {
        // The three boxes get the same entries. FillFields and LeesAdresVelden translate their
        // index through m_dm->SLaans, whose order must match.
        const QString oms = m_dm->CDSaans.FieldByName(QStringLiteral("oms")).AsString().trimmed();
        for (QComboBox *cb : {CBaans1, CBaans2, CBaans3})
            cb->addItem(oms);
    });
    CBtaal->addItems(m_dm->SLtaal);
    CBtaal->setCurrentIndex(CBtaal->count() > 0 ? 0 : -1);
    rows(m_dm->CDSbv, [&] { CBbetalingsconditie->addItem(m_dm->CDSbv.FieldByName(QStringLiteral("oms")).AsString().trimmed()); });
    if (m_dm->CDSmu.Active()) {
        // The currencies are listed in order of afk although the text shown is munt. Both methods
        // that use the index set this order again before they work with record numbers, and the
        // table gets its previous order back.
        const QString order = m_dm->CDSmu.IndexFieldNames();
        m_dm->CDSmu.SetIndexFieldNames(QStringLiteral("afk"));
        rows(m_dm->CDSmu, [&] { CBmunt->addItem(m_dm->CDSmu.FieldByName(QStringLiteral("munt")).AsString().trimmed()); });
        m_dm->CDSmu.SetIndexFieldNames(order);
    }
    if (m_dm->CDSlanden.Active()) {
        // Countries are shown in order of name, and SLLanden collects the ISO code at the same
        // index as the name in CBland.
        m_dm->CDSlanden.SetIndexFieldNames(QStringLiteral("land"));
        rows(m_dm->CDSlanden, [&] {
            SLLanden << m_dm->CDSlanden.FieldByName(QStringLiteral("isoafk")).AsString().trimmed();
            CBland->addItem(m_dm->CDSlanden.FieldByName(QStringLiteral("land")).AsString().trimmed());
        });
        // Set to the ISO code for later use, not to the order found before.
        m_dm->CDSlanden.SetIndexFieldNames(QStringLiteral("isoafk"));
    }
}

// Takes over the chosen kind: its code in CurrKL and its five captions on the extra tab. Record
// numbers start at 1, so index 0 is record 1. If the record cannot be reached, kind and captions
// stay as they were. The call moves the current record of the shared CDSsa.
void TDOS1001Form::CBadresChange()
{
    auto &sa = m_dm->CDSsa;
    if (!sa.Active() || CBadres->currentIndex() < 0 || !sa.SetRecNo(CBadres->currentIndex() + 1))
        return;
    CurrKL = sa.FieldByName(QStringLiteral("afk")).AsString().trimmed();
    for (int i = 0; i < 5; ++i)
        LBLBijk[i]->setText(sa.FieldByName(QStringLiteral("bijkoms%1").arg(i + 1)).AsString().trimmed());
}

// To be called after construction and before FillFields, which reads Mode and CurrKL. Mode 0 adds
// a relation, and other values are titled as a change.
void TDOS1001Form::StartParams(const QString &pKL, int pMode)
{
    if (pMode == 0) {
        setWindowTitle(QStringLiteral("Adres toevoegen"));
        EDKLNR->setMaxLength(6);
    } else {
        const QString what = pKL == QLatin1String("K")   ? QStringLiteral("Klant")
                             : pKL == QLatin1String("L") ? QStringLiteral("Leverancier")
                                                         : QStringLiteral("Adres");
        setWindowTitle(what + QStringLiteral(" wijzigen"));
        // Kind and number of an existing relation are fixed. LeesAdresVelden also looks at this
        // state and then leaves the number alone.
        Panelh->setEnabled(false);
    }
    // A single letter other than X is a usable kind. A combination such as KL, the X for
    // everything or an empty text falls back to K.
    CurrKL = pKL.size() == 1 && pKL != QLatin1String("X") ? pKL : QStringLiteral("K");
    auto &sa = m_dm->CDSsa;
    if (sa.Active())
        for (int i = 0; i < CBadres->count(); ++i)
            if (sa.SetRecNo(i + 1) && sa.FieldByName(QStringLiteral("afk")).AsString().trimmed() == CurrKL) {
                CBadres->setCurrentIndex(i);
                // Called explicitly because setCurrentIndex sends no signal when the entry was
                // already selected.
                CBadresChange();
                break;
            }
    Mode = pMode;
}

// Shows the two records in the widgets. For a change the caller must have put the relation in
// ADRES and CONTACT first; for a new one they are filled here from the template of the kind, if it
// has one.
void TDOS1001Form::FillFields()
{
    // Holds back the checks and the automatic PEPPOL id while the fields are filled one after
    // another.
    BezigMetOpstarten = true;
    if (Mode == 0) {
        // Set before the template is read, so that a currency in the template takes its place.
        ADRES->Munt = DefaultMunt;
        auto &sa = m_dm->CDSsa;
        QString template_;
        // profnr holds the number of a relation of the same kind that serves as the template.
        // Empty means there is none, and the records stay as the constructor left them.
        if (sa.Active() && sa.Locate(QStringLiteral("afk"), CurrKL))
            template_ = sa.FieldByName(QStringLiteral("profnr")).AsString().trimmed();
        if (!template_.isEmpty()) {
            try {
                auto proxy = m_dm->GetKSBServerMethodsClient(false);
                if (!proxy)
                    throw std::runtime_error("Geen verbinding met de server.");
                auto full = proxy->D_ADR_ReadAll(CurrKL, template_, 0, false, false);
                // Copied into the existing records, because the reply is destroyed at the end of
                // this block. Either part may be missing.
                if (full && full->ADR)
                    ADRES->Assign(*full->ADR);
                if (full && full->ADRContact)
                    CONTACT->Assign(*full->ADRContact);
            } catch (const std::exception &e) {
                // A template that cannot be read is reported, and the dialog goes on with the
                // values it has.
                MsgError(0, {}, QStringLiteral("Kon default-adres niet laden\r\r") + QString::fromUtf8(e.what()), this);
            }
        }
        // The template's own number must not pass to the new relation.
        ADRES->KLNR.clear();
        CONTACT->KLnr.clear();
    } else {
        // Number and name are shown for an existing relation only, so a new one does not start
        // with the name of its template.
        EDKLNR->setText(ADRES->KLNR);
        EDnaam1->setText(ADRES->Naam1);
    }
    EDnaam2->setText(ADRES->Naam2);
    EDnaam3->setText(ADRES->Naam3);
    EDvoornaam->setText(ADRES->Voornaam);
    EDadres->setText(ADRES->Adres);
    EDgem->setText(ADRES->GEM);
    EDpc->setText(ADRES->PC);
    // Translates a stored number to its position in the list. Below 1 means none, and a number
    // missing from the list gives -1 as well, which clears the box.
    const auto aans = [this](QComboBox *cb, int nr) { cb->setCurrentIndex(nr < 1 ? -1 : int(m_dm->SLaans.indexOf(nr))); };
    aans(CBaans1, ADRES->Aans1);
    aans(CBaans2, ADRES->Aans2);
    aans(CBaans3, ADRES->Aans3);
    // A code that is empty or not in the list gives -1 and clears the box. LeesAdresVelden then
    // keeps the stored code.
    CBland->setCurrentIndex(int(SLLanden.indexOf(ADRES->ISOLand)));
    // A language is stored as its list position plus 100: 102 selects index 2. A position past the
    // end clears the selection, and a value below 100 leaves the box as it is.
    if (ADRES->Taal > 99)
        CBtaal->setCurrentIndex(ADRES->Taal - 100 < CBtaal->count() ? ADRES->Taal - 100 : -1);
    if (m_dm->CDSmu.Active()) {
        const QString order = m_dm->CDSmu.IndexFieldNames();
        // The record number fits the combo box only in the order used to fill it: in order of afk,
        // record 3 is index 2. The previous order is restored afterwards.
        m_dm->CDSmu.SetIndexFieldNames(QStringLiteral("afk"));
        if (m_dm->CDSmu.Locate(QStringLiteral("afk"), ADRES->Munt))
            CBmunt->setCurrentIndex(m_dm->CDSmu.RecNo() - 1);
        m_dm->CDSmu.SetIndexFieldNames(order);
    }
    if (m_dm->CDSbv.Active() && m_dm->CDSbv.Locate(QStringLiteral("nr"), ADRES->Betvw))
        CBbetalingsconditie->setCurrentIndex(m_dm->CDSbv.RecNo() - 1);
    // The locks of a template are not shown on a new relation.
    if (Mode == 1) {
        CHksblocked->setChecked(ADRES->KSBLocked == QLatin1String("J"));
        CHcomlocked->setChecked(ADRES->COMLocked == QLatin1String("J"));
        CHdoslocked->setChecked(ADRES->DOSLocked == QLatin1String("J"));
    }
    EDgroepen->setText(ADRES->Groep);
    EDalfa->setText(ADRES->Alfa);
    EDzoek->setText(ADRES->Zoek);
    EDbtwnr->setText(ADRES->BtwNr);
    EDpeppolid->setText(ADRES->PeppolID);
    // A value other than ?, J or N falls back to the question mark.
    const int btwp = CBbtwp->findText(ADRES->BTWp);
    CBbtwp->setCurrentIndex(btwp < 0 ? 0 : btwp);
    // A stored date of 0 means no birth date; the box is then unticked and the calendar hidden.
    chGebDatum->setChecked(ADRES->GebDatum != 0);
    EDgebdatum->SetDate(ADRES->GebDatum);
    EDnat->setText(ADRES->NatNr);
    (ADRES->Soort != 0 ? RBnatuurlijk : RBrechtspersoon)->setChecked(true);
    EDbijk[0]->setText(ADRES->BijkZone1);
    EDbijk[1]->setText(ADRES->BijkZone2);
    EDbijk[2]->setText(ADRES->BijkZone3);
    EDbijk[3]->setText(ADRES->BijkZone4);
    EDbijk[4]->setText(ADRES->BijkZone5);
    MEMOopm->setPlainText(ADRES->Opm);
    ToonTags();
    EDnaam->setText(CONTACT->Naam);
    EDtel->setText(CONTACT->TelNr);
    EDfax->setText(CONTACT->FaxNr);
    EDgsm->setText(CONTACT->GsmNr);
    EDemail->setText(CONTACT->EmailAdres);
    edmailings->setText(CONTACT->Mailing);
    EDmailingtype->setText(CONTACT->Mailingtype);
    // The replacement works on a copy, so the text in CONTACT is not touched.
    MEMOcommentaar->setPlainText(QString(CONTACT->Commentaar).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Must be cleared before the check below, which would otherwise return without looking at the
    // fields.
    BezigMetOpstarten = false;
    ControleerAdres();
    if (Mode == 1) {
        EDnaam1->selectAll();
        EDnaam1->setFocus();
    } else {
        // A new relation starts at the VAT number, because the lookup can fill in name and address
        // from it.
        EDbtwnr->setFocus();
    }
}

// Checks the fields, lists what is wrong in MEMOb and enables Ok when nothing is. While the form
// is being built or filled it checks nothing and returns the present state of the button.
bool TDOS1001Form::ControleerAdres()
{
    if (BezigMetOpstarten || !Opgestart)
        return BTNOk->isEnabled();
    MEMOb->clear();
    QStringList lines;
    int errors = 0;
    if (CBadres->currentIndex() < 0) {
        lines << QStringLiteral("Gelieve een adressoort te selecteren.");
        ++errors;
    }
    // Names of missing fields are collected with a comma and a space after each. The last two
    // characters are cut off later, so "Naam, Taal, " is shown as "Naam, Taal".
    QString missing;
    const auto need = [&](bool ok, const char *what) {
        if (!ok) {
            missing += QLatin1String(what);
            ++errors;
        }
    };
    need(!EDnaam1->text().isEmpty(), "Naam, ");
    need(CBtaal->currentIndex() >= 0, "Taal, ");
    need(CBmunt->currentIndex() >= 0, "munt, ");
    need(CBbtwp->currentIndex() >= 0, "Btw plichtig, ");
    if (!missing.isEmpty())
        lines << QStringLiteral("Volgende velden moeten nog worden ingevuld: \r") + missing.chopped(2);
    // The number is judged only when the relation is marked as liable for VAT. With ? or N a
    // foreign, odd or empty number does not block Ok.
    if (CBbtwp->currentText() == QLatin1String("J")) {
        // The format is tested only once the number starts with BE, so the user gets one message
        // about the number and not two.
        if (!EDbtwnr->text().startsWith(QLatin1String("BE"))) {
            lines << QStringLiteral("Alleen belgische bedrijven kunnen BTW-plichtig zijn.");
            ++errors;
        } else if (!CheckVatNumberFormat(QStringLiteral("J"), EDbtwnr->text(), false)) {
            lines << QStringLiteral("Geen geldig BTW.Nummer!");
            ++errors;
        }
    }
    MEMOb->setPlainText(lines.join(u'\n'));
    BTNOk->setEnabled(errors == 0);
    return errors == 0;
}

// Birth date and national number belong to a natural person. The fields are disabled but not
// emptied, so switching back shows what was entered.
void TDOS1001Form::SoortChanged()
{
    const bool natural = RBnatuurlijk->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(chGebDatum), static_cast<QWidget *>(EDgebdatum),
                       static_cast<QWidget *>(EDnat)})
        w->setEnabled(natural);
    ControleerAdres();
}

// Runs for changes in the number and in the VAT liability. The PEPPOL id is proposed for a new
// relation only; an existing one keeps the id it has, even if that is empty, until the user asks
// for it.
void TDOS1001Form::BTWnrChanged()
{
    if (BezigMetOpstarten)
        return;
    ControleerAdres();
    if (Mode == 0)
        BTWnrNaarPeppolId(false);
}

// Copies the widgets into ADRES, the reverse of FillFields. It throws on a number that is too
// long, after the kind has already been written, so a caller must not go on with the record after
// a failure.
void TDOS1001Form::LeesAdresVelden()
{
    ADRES->KL = CurrKL;
    const QString nr = EDKLNR->text();
    // A disabled panel means an existing relation, whose number stays. For a new one 42 becomes
    // 000042, seven characters are refused, and an empty field leaves the number empty.
    if (Panelh->isEnabled() && !nr.isEmpty()) {
        if (nr.size() > 6)
            throw std::runtime_error("Adresnummer te lang!");
        ADRES->KLNR = nr.size() == 6 ? nr : PadZeros(nr, 6);
    }
    ADRES->Naam1 = EDnaam1->text();
    ADRES->Naam2 = EDnaam2->text();
    ADRES->Naam3 = EDnaam3->text();
    ADRES->Voornaam = EDvoornaam->text();
    // The reverse of the translation in FillFields: no selection gives 0, and value gives 0 as
    // well for an index outside the list.
    const auto aans = [this](QComboBox *cb) {
        const int i = cb->currentIndex();
        return i < 0 ? 0 : m_dm->SLaans.value(i);
    };
    ADRES->Aans1 = aans(CBaans1);
    ADRES->Aans2 = aans(CBaans2);
    ADRES->Aans3 = aans(CBaans3);
    ADRES->Adres = EDadres->text();
    ADRES->PC = EDpc->text();
    ADRES->GEM = EDgem->text();
    ADRES->KSBLocked = BooleanToJN(CHksblocked->isChecked());
    ADRES->COMLocked = BooleanToJN(CHcomlocked->isChecked());
    ADRES->DOSLocked = BooleanToJN(CHdoslocked->isChecked());
    // Without a selection the stored code stays, so a country missing from the list is not lost by
    // saving.
    if (CBland->currentIndex() >= 0)
        ADRES->ISOLand = SLLanden.value(CBland->currentIndex());
    // The default holds unless the chosen currency is found. The record number again needs the
    // order of afk, which is undone afterwards.
    ADRES->Munt = DefaultMunt;
    if (m_dm->CDSmu.Active() && CBmunt->currentIndex() >= 0) {
        const QString order = m_dm->CDSmu.IndexFieldNames();
        m_dm->CDSmu.SetIndexFieldNames(QStringLiteral("afk"));
        if (m_dm->CDSmu.SetRecNo(CBmunt->currentIndex() + 1))
            ADRES->Munt = m_dm->CDSmu.FieldByName(QStringLiteral("afk")).AsString().trimmed();
        m_dm->CDSmu.SetIndexFieldNames(order);
    }
    // 0 stands for no payment condition and remains if nothing is chosen or the record cannot be
    // reached.
    ADRES->Betvw = 0;
    if (CBbetalingsconditie->currentIndex() >= 0 && m_dm->CDSbv.Active() && !m_dm->CDSbv.IsEmpty()
        && m_dm->CDSbv.SetRecNo(CBbetalingsconditie->currentIndex() + 1))
        ADRES->Betvw = m_dm->CDSbv.FieldByName(QStringLiteral("nr")).AsInteger();
    ADRES->Groep = EDgroepen->text();
    ADRES->Alfa = EDalfa->text();
    ADRES->Zoek = EDzoek->text();
    ADRES->BTWp = CBbtwp->currentText().isEmpty() ? QStringLiteral("?") : CBbtwp->currentText();
    ADRES->BtwNr = EDbtwnr->text();
    ADRES->PeppolID = EDpeppolid->text();
    ADRES->NatNr = EDnat->text();
    ADRES->Soort = RBnatuurlijk->isChecked() ? 1 : 0;
    // The date is stored only for a natural person with the box ticked. A date left in the
    // disabled calendar of a legal person becomes 0.
    ADRES->GebDatum = RBnatuurlijk->isChecked() && chGebDatum->isChecked() ? EDgebdatum->Date() : 0;
    ADRES->BijkZone1 = EDbijk[0]->text();
    ADRES->BijkZone2 = EDbijk[1]->text();
    ADRES->BijkZone3 = EDbijk[2]->text();
    ADRES->BijkZone4 = EDbijk[3]->text();
    ADRES->BijkZone5 = EDbijk[4]->text();
    ADRES->Opm = MEMOopm->toPlainText();
    // The list position plus 100, as FillFields expects it. ControleerAdres demands a language
    // before Ok, so the index is not negative there.
    ADRES->Taal = CBtaal->currentIndex() + 100;
    // Taken once, so that both time stamps are equal.
    const TDateTime now = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    ADRES->ModifyDate = now;
    ADRES->LastActionDate = now;
}

// Must run after LeesAdresVelden, because kind and number are copied from ADRES.
void TDOS1001Form::LeesContactVelden()
{
    CONTACT->KL = ADRES->KL;
    CONTACT->KLnr = ADRES->KLNR;
    CONTACT->Naam = EDnaam->text();
    CONTACT->TelNr = EDtel->text();
    CONTACT->FaxNr = EDfax->text();
    CONTACT->GsmNr = EDgsm->text();
    CONTACT->EmailAdres = EDemail->text();
    CONTACT->Mailing = edmailings->text();
    CONTACT->Mailingtype = EDmailingtype->text();
    // These two have no field in the dialog; confirming writes fixed values.
    CONTACT->Epw.clear();
    CONTACT->ECanOrder = QStringLiteral("J");
    CONTACT->Commentaar = MEMOcommentaar->toPlainText();
}

// Collects both records and closes the dialog as accepted. It does not check the fields itself and
// relies on its callers: Ok is enabled by ControleerAdres, and F12 runs that check first.
void TDOS1001Form::Bevestig(bool viaKey)
{
    try {
        LeesAdresVelden();
        LeesContactVelden();
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Kon Adres niet opslaan!\r\r") + QString::fromUtf8(e.what()), this);
        // A failure keeps the dialog open with what the user typed, and the result is not that of
        // an accepted dialog.
        setResult(0);
        return;
    }
    Q_UNUSED(viaKey);
    accept();
}

// ---- tags ------------------------------------------------------------------------------

void TDOS1001Form::ToonTags()
{
    // Rebuilds the badges from CONTACT->Tags. The old ones are deleted at once, so this must not
    // run while a badge is still handling an event; eventFilter delays the removal of a tag for
    // that reason.
    QLayout *layout = GLTags->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        // takeAt hands over the item but not the widget in it, so both are deleted. The stretch at
        // the end has no widget, and deleting null does nothing.
        delete item->widget();
        delete item;
    }
    GLTags->setVisible(!CONTACT->Tags.isEmpty());
    for (const QString &tag : CONTACT->Tags) {
        auto *badge = new QLabel(tag);
        badge->setObjectName(QStringLiteral("tag_") + tag);
        badge->setToolTip(tag);
        badge->setFocusPolicy(Qt::NoFocus);
        badge->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        badge->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #7a8ca5; border-radius: 5px; padding: 1px 5px; "
                                            "background: #e8eef7; }"));
        // The property carries the full tag and is also how eventFilter recognises a badge.
        badge->setProperty("tag", tag);
        badge->installEventFilter(this);
        layout->addWidget(badge);
    }
    // Keeps the badges together on the left. The cast relies on BuildUi having given GLTags a
    // horizontal layout.
    static_cast<QHBoxLayout *>(layout)->addStretch();
}

// Adds the typed tag to the contact. For an existing relation the server goes first, and the local
// list changes only after it reports success, so the two do not drift apart.
void TDOS1001Form::VoegTagToe()
{
    const QString tag = CBTag->currentText().trimmed();
    if (tag.isEmpty())
        return;
    const QLocale locale;
    // Compared without regard to capitals: with Vip present, VIP is not added.
    for (const QString &t : CONTACT->Tags)
        if (locale.toLower(t) == locale.toLower(tag))
            return;
    // A new relation has no stored record to attach a tag to, so its tags stay in CONTACT until
    // the caller saves.
    if (Mode == 1) {
        try {
            auto proxy = m_dm->GetKSBServerMethodsClient(false);
            if (!proxy)
                throw std::runtime_error("Geen verbinding met de server.");
            auto r = proxy->D_ADR_TAG_Insert(CONTACT->KL, CONTACT->KLnr, CONTACT->ContactId, tag);
            if (!r || !r->IsSuccess)
                return;
        } catch (const std::exception &) {
            MsgError(0, {}, QStringLiteral("FOUT : Tag kon niet worden toegevoegd !"), this);
            return;
        }
    }
    CONTACT->Tags << tag;
    // The list is shared through m_dm, so other windows that read it later offer the new tag as
    // well. The comparison is exact here, unlike the one above.
    if (!m_dm->SLTags.contains(tag)) {
        m_dm->SLTags << tag;
        CBTag->addItem(tag);
    }
    CBTag->setCurrentIndex(-1);
    CBTag->setEditText(QString());
    ToonTags();
}

// The mirror of VoegTagToe: in mode 1 the server deletes first, and a refusal or failure leaves
// the badge where it is.
void TDOS1001Form::VerwijderTag(const QString &pTag)
{
    if (Mode == 1) {
        try {
            auto proxy = m_dm->GetKSBServerMethodsClient(false);
            if (!proxy)
                throw std::runtime_error("Geen verbinding met de server.");
            auto r = proxy->D_ADR_TAG_Delete(CurrKL, ADRES->KLNR, 0, pTag);
            if (!r || !r->IsSuccess)
                return;
        } catch (const std::exception &e) {
            MsgError(0, {}, QString::fromUtf8(e.what()), this);
            return;
        }
    }
    CONTACT->Tags.removeAll(pTag);
    ToonTags();
}

// Handles the double click that removes a tag and the click on the PEPPOL label. Those two events
// are consumed; the rest goes on to QDialog.
bool TDOS1001Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->property("tag").isValid()) {
        const QString tag = watched->property("tag").toString();
        // Removing the tag deletes the badge that is receiving this very event. The timer lets the
        // event finish first, and the tag is captured by value because the badge will be gone.
        QTimer::singleShot(0, this, [this, tag] { ksb::session::runReportingFailure([&] { VerwijderTag(tag); }, this); });
        return true;
    }
    if (watched == LBLpeppolid && event->type() == QEvent::MouseButtonRelease) {
        ksb::session::runReportingFailure([this] { BTWnrNaarPeppolId(true); }, this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- keys and closing ------------------------------------------------------------------

void TDOS1001Form::keyPressEvent(QKeyEvent *event)
{
    // Enter moves to the next field instead of confirming, so a half-filled form is not closed by
    // accident; F12 confirms.
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *focus = focusWidget();
        // In the two memo fields Enter must not move the focus.
        if (focus == MEMOcommentaar || focus == MEMOopm)
            return;
        // With exactly one of the two filled, it is used to look up the other: postcode 9000
        // without a town searches for 9000. With both or neither filled, nothing is searched and
        // Enter just moves on.
        const bool pc = !EDpc->text().isEmpty(), gem = !EDgem->text().isEmpty();
        if (pc != gem)
            ksb::session::runReportingFailure([&] { ZoekPostcode(pc ? EDpc->text() : EDgem->text()); }, this);
        focusNextChild();
        return;
    }
    case Qt::Key_F12:
        // The key does not pass through the Ok button, so the check that normally disables the
        // button is made here.
        if (ControleerAdres())
            Bevestig(true);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TDOS1001Form::closeEvent(QCloseEvent *event)
{
    // The position of a minimised window is not worth restoring, so the stored one is kept.
    if (!isMinimized())
        m_dm->SavePosition(QStringLiteral("DOS1001"), this);
    QDialog::closeEvent(event);
}

// ---- postcode lookup -------------------------------------------------------------------

void TDOS1001Form::ZoekPostcode(const QString &pText)
{
    // Searches with the text in the postcode window and copies the choice back. The window is
    // owned here and exists only during the search.
    auto window = std::make_unique<TDOS1040Form>(m_dm, this);
    CurrDOS1040 = window.get();
    // Clears the pointer on each way out, exceptions included. Declared after the window, it runs
    // before the window is destroyed, so the member does not point to a dead object.
    const auto done = qScopeGuard([this] { CurrDOS1040 = nullptr; });
    window->EDsel->setText(pText);
    window->SetSQL(-1);
    // Exactly one hit is taken without showing the window. With none or several the user chooses,
    // and cancelling leaves the fields alone.
    if (window->RowCount() != 1 && ksb::ui::Presenter::instance().exec(window.get()) != QDialog::Accepted)
        return;
    // A pick without a row (F12 on an empty list) leaves the dialog's fields as they are.
    if (window->SelPc.isEmpty() && window->SelGem.isEmpty())
        return;
    EDpc->setText(window->SelPc);
    EDgem->setText(window->SelGem);
    // A country that is not in the list keeps the present selection.
    const int land = CBland->findText(window->SelLand);
    if (land >= 0)
        CBland->setCurrentIndex(land);
}

// ---- card reading ----------------------------------------------------------------------

void TDOS1001Form::LeesEID()
{
    using namespace ksb::relations;
    // Both conditions of the constructor's probe are needed: without a loaded library the user is
    // told where the driver can be found, and nothing is read.
    if (!EIDGevonden || !Reader) {
        MsgInfo(0, {},
                QStringLiteral("De Belgische e-ID kaartlezer is nog niet geïnstalleerd.\rJe kan de juiste driver "
                               "downloaden op : \r\r")
                    + m_settings.eidDownload,
                this);
        return;
    }
    // The reader knows two kinds of card; the message comes only if neither is present.
    if (Reader->IsEIDCard() == 0 && Reader->IsSISCard() == 0) {
        MsgWarning(0, {}, QStringLiteral("Geen e-ID kaart teruggevonden.\rControleer u kaartlezer en/of u e-ID kaart."),
                   this);
        return;
    }
    // The date goes in first and the box follows it, so a card text that yields 0 leaves the birth
    // date unticked.
    const auto birth = [this](const QString &text) {
        EDgebdatum->SetDate(LeesKaartDatum(text));
        chGebDatum->setChecked(EDgebdatum->Date() != 0);
    };
    unsigned char identity[kIdentityRecordSize] = {};
    // This card is tried first and gives just name, first names and birth date. Address and
    // national number keep what the form had.
    if (Reader->IsSISCard() != 0) {
        unsigned char sis[kSisRecordSize] = {};
        // A failed read ends here, before a single field has been changed.
        if (Reader->ReadSISCard(sis) == 0)
            return;
        const SisFields f = decodeSis(sis);
        EDnaam1->setText(f.naam);
        EDvoornaam->setText(f.voornamen);
        birth(f.geboorte);
        ControleerAdres();
        return;
    }
    if (Reader->ReadIDData(identity) != 0) {
        unsigned char address[kAddressRecordSize] = {};
        // Read before the fields are filled, but not required: if it fails, name, number and birth
        // date are still taken from the identity record.
        const bool addressRead = Reader->ReadAddress(address) != 0;
        const IdentityFields f = decodeIdentity(identity);
        EDnaam1->setText(f.naam);
        EDvoornaam->setText(f.voornamen);
        EDnat->setText(FormatNatNr(f.natNr));
        // The address fields only from an address the card gave.
        if (addressRead) {
            const AddressFields a = decodeAddress(address);
            EDadres->setText(a.straat);
            EDpc->setText(a.postcode);
            EDgem->setText(a.gemeente);
        }
        birth(f.geboorte);
    }
    ControleerAdres();
}

// ---- VAT number and PEPPOL id ----------------------------------------------------------

void TDOS1001Form::ToonControle(const QString &icon, const QString &text)
{
    showIcon(BMPcontrole, icon);
    LBLControle->setText(text);
}

// Checks the VAT number in two steps, first with VIES and then for duplicates among the relations,
// and shows one message for both. pInvullen is true for Opzoeken, which also fills in the data
// found; Controle only gives the verdict.
void TDOS1001Form::ControleerBTWnr(bool pInvullen)
{
    const QString nr = ksb::relations::NormaliseerBTWnr(EDbtwnr->text());
    if (nr.isEmpty()) {
        ToonControle(kIconWarning, QStringLiteral("Geen BTW-nummer ingevuld"));
        return;
    }
    QStringList lines;
    int errors = 0, warnings = 0;
    // Stays empty when the service could not be asked, which is different from an answer that says
    // the number is not valid.
    std::optional<checkVatApproxResponse> answer;
    ControleVIES(lines, errors, warnings, answer);
    ControleerDubbeleBTW(lines, errors, warnings);
    bool accepted = false;
    // Errors end in a message and nothing is filled in. Without errors or warnings the number
    // counts as accepted at once. Warnings leave it to the user: a valid number that two other
    // relations also have gives 2 warnings, and only confirming goes on.
    if (errors > 0)
        MsgError(0, {}, lines.join(u'\r'), this);
    else if (warnings == 0)
        accepted = true;
    else
        accepted = MsgSuccess(0, {10}, lines.join(u'\r'), this) == QDialog::Accepted;
    if (accepted && pInvullen && answer && answer->valid)
        VulVIESGegevens(*answer);
    ControleerAdres();
}

// Asks VIES about the number and reports through the parameters. An invalid number and a failed
// call both count as one error, but only the first leaves an answer behind.
void TDOS1001Form::ControleVIES(QStringList &lines, int &errors, int &warnings,
                                std::optional<checkVatApproxResponse> &answer)
{
    Q_UNUSED(warnings);
    const QString nr = ksb::relations::NormaliseerBTWnr(EDbtwnr->text());
    ksb::relations::checkVatApprox request;
    // The first two characters are the country and the rest is the number. Points are removed for
    // Belgium only: BE0123.456.789 is sent as BE and 0123456789.
    request.countryCode = nr.left(2);
    request.vatNumber = nr.mid(2);
    if (request.countryCode == QLatin1String("BE"))
        request.vatNumber.remove(QLatin1Char('.'));
    // An address from the settings comes first; without it the address is taken from the service
    // description in the parameter folder.
    QString endpoint = m_settings.viesEndpoint;
    if (endpoint.isEmpty())
        endpoint = ksb::relations::viesEndpointFromWsdl(
            ksb::misc::findFileNoCase(ParFolder, QStringLiteral("checkVatService.wsdl")));
    try {
        // Created inside the try block, so an address that cannot be used ends up as an error line
        // like a failed call.
        const ksb::relations::ViesClient client(endpoint, ksb::session::sessionSettings().readTimeoutMs);
        answer = client.CheckVatApprox(request);
        if (answer->valid) {
            ToonControle(kIconOk, QStringLiteral("Geldig BTW-nummer"));
            {
                // The number is put back in its normalised form. Without the block this would
                // start BTWnrChanged, and for a new relation the PEPPOL conversion with it.
                const QSignalBlocker block(EDbtwnr);
                EDbtwnr->setText(nr);
            }
            // A name or address that was not given becomes an empty line, so the block between the
            // dashes keeps its form.
            lines << QStringLiteral("-") << answer->traderName.value_or(QString())
                  << answer->traderAddress.value_or(QString()) << QStringLiteral("-");
        } else {
            ++errors;
            ToonControle(kIconWarning, QStringLiteral("Geen geldig BTW-nummer : ") + nr);
            lines << QStringLiteral("Geen geldig BTW-nummer");
        }
    } catch (const std::exception &e) {
        // Makes sure the caller has nothing to fill in after a failure.
        answer.reset();
        ++errors;
        ToonControle(kIconError, QStringLiteral("FOUT"));
        // A fault from the service carries its own text; other failures, such as a lost
        // connection, pass an empty one.
        const auto *fault = dynamic_cast<const ksb::relations::ViesFault *>(&e);
        lines << QString() << ksb::relations::ViesFoutTekst(fault ? fault->faultstring : QString(),
                                                             request.countryCode, request.vatNumber);
    }
}

// Asks the server for other relations with the same number. Without a connection it throws, which
// also skips the message of ControleerBTWnr, and the guarded handler reports it instead.
void TDOS1001Form::ControleerDubbeleBTW(QStringList &lines, int &errors, int &warnings)
{
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        throw std::runtime_error("Geen verbinding met de server.");
    auto r = proxy->D_ADR_ControleDubbeleBTW(CurrKL, ADRES->KLNR, EDbtwnr->text().trimmed());
    lines << QString();
    if (r && r->IsSuccess) {
        // xWarn is the number of other relations found. Added to the warnings, it makes
        // ControleerBTWnr ask the user before going on.
        warnings += r->xWarn;
        if (r->xWarn < 1)
            lines << r->Par1;
        else if (r->xWarn == 1)
            lines << QStringLiteral("Er is 1 ander adres met dit Ondernemingsnummer : ") << r->Par1;
        else
            lines << QStringLiteral("Er zijn %1 andere adressen met dit Ondernemingsnummer :").arg(r->xWarn) << r->Par1;
    } else {
        // No reply at all counts as one error, so a check that could not be made is not taken for
        // a number without duplicates.
        errors += r ? r->xErr : 1;
        warnings += r ? r->xWarn : 0;
        lines << QStringLiteral("Kon dubbele ondernemingsnummers niet controleren");
        if (r && !r->ExtMss.isEmpty())
            lines << r->ExtMss;
        if (r && !r->IntMss.isEmpty())
            lines << r->IntMss;
    }
}

// Puts the data of a valid answer in the form. Parts the answer lacks leave their fields alone,
// apart from the country, which is cleared if its code is not in the list.
void TDOS1001Form::VulVIESGegevens(const checkVatApproxResponse &answer)
{
    // Only an undecided ? is changed to J, and only for a Belgian number, as ControleerAdres
    // accepts J for no other. A J or N chosen by the user stays.
    if (CBbtwp->currentText() == QLatin1String("?") && EDbtwnr->text().startsWith(QLatin1String("BE")))
        CBbtwp->setCurrentIndex(CBbtwp->findText(QStringLiteral("J")));
    CBland->setCurrentIndex(int(SLLanden.indexOf(answer.countryCode)));
    if (answer.traderName) {
        // The field holds 40 characters: a name of 55 is split into 40 here and 15 in EDnaam2. A
        // shorter name leaves EDnaam2 as it was.
        EDnaam1->setText(answer.traderName->left(40));
        if (answer.traderName->size() > 40)
            EDnaam2->setText(answer.traderName->mid(40));
    }
    // A separate street is preferred. Otherwise the address given as one text is split into
    // street, postcode and town.
    if (answer.traderStreet) {
        EDadres->setText(answer.traderStreet->left(40));
    } else if (answer.traderAddress) {
        const auto split = ksb::relations::SplitsVIESAdres(*answer.traderAddress);
        EDadres->setText(split.adres);
        EDpc->setText(split.pc);
        EDgem->setText(split.gem);
    }
    // Comes after the split on purpose: a town or postcode that VIES gives separately replaces the
    // one derived from the text. The lengths are those of the fields.
    if (answer.traderCity)
        EDgem->setText(answer.traderCity->left(30));
    if (answer.traderPostcode)
        EDpc->setText(answer.traderPostcode->left(8));
    // upperCaseInput reacts to typing only, so text set by code is converted here.
    if (AdrHoofdletters == QLatin1String("J"))
        for (QLineEdit *e : {EDnaam1, EDnaam2, EDnaam3, EDadres, EDpc, EDgem})
            e->setText(e->text().toUpper());
}

// Derives the PEPPOL id from a Belgian VAT number. When the user asks, the new id is checked at
// once and a refusal is explained; while typing, both are left out. An id already filled in is not
// replaced in either case.
void TDOS1001Form::BTWnrNaarPeppolId(bool pGevraagd)
{
    // Unasked (while the number is typed) only a complete Belgian number is converted, so
    // the first characters typed do not leave a partial id behind.
    static const QRegularExpression tenDigits(QStringLiteral("^\\d{10}$"));
    if (!pGevraagd && !tenDigits.match(StripVatPrefix(EDbtwnr->text())).hasMatch())
        return;
    if (EDpeppolid->text().isEmpty() && EDbtwnr->text().startsWith(QLatin1String("BE"))) {
        // A number that leaves 0123456789 without its prefix gives 0208:0123456789.
        EDpeppolid->setText(QStringLiteral("0208:") + StripVatPrefix(EDbtwnr->text()));
        if (pGevraagd)
            ControleerPeppolId();
    } else if (pGevraagd) {
        MsgInfo(0, {}, QStringLiteral("BTW nummer kan niet worden omgezet naar een geldig PEPPOL-id"), this);
    }
}

// Asks the server about the id and has three outcomes: not registered, registered but unable to
// receive invoices, or registered with the list of documents it can receive.
void TDOS1001Form::ControleerPeppolId()
{
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        throw std::runtime_error("Geen verbinding met de server.");
    auto r = proxy->D_PEPPOL_IDLookup(0, EDpeppolid->text());
    if (!r || !r->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : PEPPOL id niet geregistreerd"), r.get(), this);
        showIcon(BMPpeppol_controle, kIconError);
        // An id that is not registered is removed. The empty field also allows a new conversion,
        // which BTWnrNaarPeppolId refuses while an id is present.
        EDpeppolid->clear();
    } else if (r->xErr != 0) {
        // The id exists, so it stays in the field; the icon shows that it cannot be used for
        // invoices.
        MsgError(0, {}, QStringLiteral("PEPPOL id geregisteerd maar kan GEEN facturen/creditnota´s ontvangen"), this);
        showIcon(BMPpeppol_controle, kIconError);
    } else {
        MsgSuccess(0, {}, QStringLiteral("PEPPOL id geregistreerd en kan volgende documenten ontvangen : \r") + r->Par1,
                   this);
        showIcon(BMPpeppol_controle, kIconOk);
    }
}
