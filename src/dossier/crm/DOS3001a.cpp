/*
 * Runs the activity wizard: five pages in a stack, a row of step buttons, and one gate that
 * decides how far the user may go. The constructor builds the pages first and the buttons after
 * them, then StelIn loads a context for a new activity, or Stelin loads a stored one by going
 * through StelIn first. Input handlers write the shared state (Kl, KLNR, KlantOk, FProjID, fSoort,
 * MyType) and then call UpdateSteps, which works out from that state which buttons and pages are
 * enabled. The tree and the project list refer to Tasks and Projects by index, so each pair has to
 * be rebuilt together. After Ok the getters compute the results from the widgets and this state.
 */
#include "DOS3001a.h"
#include "ScaledDialog.h"
#include "CrmKit.h"
#include "DOS3000CRMUnit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTimeField.h"
#include "DosServerMethods.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

using ksb::crm::named;

namespace {

// The marker colours (ARGB) the picker offers; red is preselected.
const struct {
    // The colour is kept as a quint32 but stored in the combo box as int, because Termijn returns
    // an int. Red, 0xFFFF0000, therefore travels as -65536, and SetTermijn finds it again by that
    // same value.
    const char *name;
    quint32 argb;
} kColours[] = {{"Zwart", 0xFF000000}, {"Kastanjebruin", 0xFF800000}, {"Groen", 0xFF008000}, {"Olijf", 0xFF808000},
                {"Marineblauw", 0xFF000080}, {"Paars", 0xFF800080}, {"Blauwgroen", 0xFF008080},
                {"Zilver", 0xFFC0C0C0}, {"Grijs", 0xFF808080}, {"Rood", 0xFFFF0000}, {"Limoen", 0xFF00FF00},
                {"Geel", 0xFFFFFF00}, {"Blauw", 0xFF0000FF}};

constexpr int kGroupNodeRole = Qt::UserRole + 1; // a group node
constexpr int kTaskRole = Qt::UserRole + 2;  // index of a task node's type in Tasks

// SetSoort uses the kind as index into this table, so the row order is part of the contract: row 3
// is "Afspraak", with end kind 1. A null step leaves the caption of the third button alone, and an
// end kind of -1 leaves the current end kind alone.
const struct {
    const char *caption, *step;
    int endKind;
} kKinds[] = {{"Activiteit", "3. Activiteit", 0}, {"Taak", "3. Taak", 0}, {"Contact", "3. Contact", 2},
              {"Afspraak", "3. Afspraak", 1},     {"Document", nullptr, -1}, {"Opmerking", nullptr, -1}};


// A date typed as in every date field, then the time to the minute.
ksb::ui::DateTimeField *dateTimeEdit(const char *name)
{
    return named(new ksb::ui::DateTimeField, name);
}

} // namespace

// The order in here matters. BuildPages creates the fields that the later lines fill, the step
// buttons must exist before OpenPage checks one of them, and UpdateSteps does nothing until BTNok
// is set.
TDOS3001aForm::TDOS3001aForm(TdmCRM *crm, QWidget *parent) : QDialog(parent), m_crm(crm)
{
    setObjectName(QStringLiteral("DOS3001aForm"));
    PanelScale = ksb::ui::scalePanel(this, QStringLiteral("PanelScale"));
    auto *v = new QVBoxLayout(PanelScale);
    TCMain = named(new QStackedWidget, "TCMain");
    v->addWidget(TCMain, 1);
    BuildPages();

    auto *bar = new QHBoxLayout;
    // Makes one step button. It is checkable to show the current step, but clicking toggles it, so
    // OpenPage sets the checked state of all five again and a click on the current step does not
    // leave it unchecked.
    const auto step = [this, bar](const char *name, const QString &text, int page) {
        auto *b = named(new QPushButton(text), name);
        b->setCheckable(true);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, page] { OpenPage(page); });
        return b;
    };
    BTN1 = step("BTN1", QStringLiteral("1.  Klant/Leverancier"), 0);
    BTN2 = step("BTN2", QStringLiteral("2. Project"), 1);
    BTN3 = step("BTN3", QStringLiteral("3.  Soort"), 2);
    BTN4 = step("BTN4", QStringLiteral("4. Type"), 3);
    BTN5 = step("BTN5", QStringLiteral("5. Details"), 4);
    bar->addStretch(1);
    BTNok = named(new QPushButton(QStringLiteral("Ok")), "BTNok");
    BTNannuleren = named(new QPushButton(QStringLiteral("Annuleren")), "BTNannuleren");
    bar->addWidget(BTNok);
    bar->addWidget(BTNannuleren);
    v->addLayout(bar);
    // The gate is computed again at the click, so the dialog closes with 1 only if the conditions
    // hold at that moment.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (UpdateSteps())
            done(1);
    });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });

    // The follow-up list without "(Allemaal)": users, then follow-up groups.
    if (m_crm)
        Users.Assign(m_crm->Users);
    Users.SetAllemaal(false);
    // The rows of the combo box are taken to be in the order of Users, so a row number can be
    // passed straight to GetLogin. Sorting or filtering one of the two alone would pair names with
    // the wrong login.
    CBopvolging->addItems(Users.GetNames());
    CBopvolging->setCurrentIndex(Users.GetIndexLogin(ClientVar::UserLoginName));
    MyUser = CBopvolging->currentIndex() >= 0 ? Users.GetLogin(CBopvolging->currentIndex()) : QString();
    // The activated signal fires for a choice by the user and not for setCurrentIndex. That lets
    // Stelin put the combo box on a row, or on none, without MyUser being overwritten from here.
    connect(CBopvolging, &QComboBox::activated, this, [this](int i) {
        MyUser = i >= 0 && i < Users.Count() ? Users.GetLogin(i) : QString();
    });

    EDstartdatum->setDateTime(QDateTime::currentDateTime());
    if (m_crm && m_crm->CRMVars) {
        CHMail->setChecked(m_crm->CRMVars->EmailSturenOpvolging);
        EDCC->setText(m_crm->CRMVars->StandaardCC);
    }
    // The toggled signal comes only when the state changes. If the box was unticked and stays so,
    // nothing has been emitted, so the first state of the CC field is set by hand.
    EDCC->setEnabled(CHMail->isChecked());

    TmrDuur = new QTimer(this);
    TmrDuur->setObjectName(QStringLiteral("TmrDuur"));
    TmrDuur->setInterval(60000);
    connect(TmrDuur, &QTimer::timeout, this, [this] { TmrDuurTimer(); });
    // Counting begins at once, which is why Start is disabled on the next line: Start and Stop are
    // enabled in turn, according to whether the timer runs.
    TmrDuur->start();
    BTNstart->setEnabled(false);

    ksb::ui::installEnterAsTab(this);
    OpenPage(0);
    SetSoort(0);
    UpdateSteps();
    resize(ksb::ui::scaled(640, ClientVar::UserSchaal), ksb::ui::scaled(520, ClientVar::UserSchaal));
}

// Builds the five pages and their signal connections. It runs before the footer buttons and
// TmrDuur exist: UpdateSteps returns early while BTNok is null, and the Start and Stop handlers
// look up TmrDuur only when clicked. A handler added here that runs during building may not rely
// on either.
void TDOS3001aForm::BuildPages()
{
    // Page 0: the relation.
    TIKlant = named(new QWidget, "TIKlant");
    {
        auto *v = new QVBoxLayout(TIKlant);
        auto *g = new QGroupBox(QStringLiteral("Klant / Leverancier"));
        auto *f = new QFormLayout(g);
        EDklnr = named(new QLineEdit, "EDklnr");
        ksb::ui::keepEnter(EDklnr);
        f->addRow(QStringLiteral("Naam / Nummer :"), EDklnr);
        LBLklnaam = named(new QLabel(QStringLiteral("(...)")), "LBLklnaam");
        f->addRow(QString(), LBLklnaam);
        MEMOklcomm = named(new QPlainTextEdit, "MEMOklcomm");
        MEMOklcomm->setReadOnly(true);
        MEMOklcomm->setStyleSheet(QStringLiteral("color: coral;"));
        f->addRow(QString(), MEMOklcomm);
        v->addWidget(g);
        v->addStretch(1);
        connect(EDklnr, &QLineEdit::returnPressed, this, [this] {
            if (!EDklnr->text().isEmpty())
                ZoekKlant();
        });
    }
    // Page 1: the project.
    TIProj = named(new QWidget, "TIProj");
    {
        auto *v = new QVBoxLayout(TIProj);
        auto *g = new QGroupBox(QStringLiteral("Project"));
        auto *grid = new QFormLayout(g);
        RBGeenProject = named(new QRadioButton(QStringLiteral("Geen Project")), "RBGeenProject");
        RBBestaandProj = named(new QRadioButton(QStringLiteral("Bestaand Project")), "RBBestaandProj");
        RBNieuwProj = named(new QRadioButton(QStringLiteral("Nieuw Project")), "RBNieuwProj");
        CBProjects = named(new QComboBox, "CBProjects");
        EDProjOms = named(new QLineEdit, "EDProjOms");
        EDProjOms->setMaxLength(80);
        RBGeenProject->setChecked(true);
        grid->addRow(RBGeenProject);
        grid->addRow(RBBestaandProj, CBProjects);
        grid->addRow(RBNieuwProj, EDProjOms);
        v->addWidget(g);
        v->addStretch(1);
        // Shared by the three radio buttons. Changing the choice toggles two of them, so this runs
        // twice per change; it works from the current state alone, so the repeat does no harm.
        const auto radios = [this] {
            CBProjects->setEnabled(RBBestaandProj->isChecked());
            EDProjOms->setEnabled(RBNieuwProj->isChecked());
            UpdateSteps();
        };
        for (QRadioButton *rb : {RBGeenProject, RBBestaandProj, RBNieuwProj})
            connect(rb, &QRadioButton::toggled, this, radios);
        // "Geen Project" was checked before the signals were connected, so the first enabled
        // states are set by this direct call.
        radios();
        // Translates the chosen row into a project id through Projects, which has one record per
        // row in the same order. No selection gives -1, which UpdateSteps does not accept as an
        // existing project.
        connect(CBProjects, &QComboBox::currentIndexChanged, this, [this](int i) {
            FProjID = i >= 0 && i < int(Projects.size()) ? Projects[size_t(i)]->ProjID : -1;
            UpdateSteps();
        });
        connect(EDProjOms, &QLineEdit::textChanged, this, [this] { UpdateSteps(); });
    }
    // Page 2: the kind.
    TI1 = named(new QWidget, "TI1");
    {
        auto *v = new QVBoxLayout(TI1);
        auto *g = new QGroupBox(QStringLiteral("Soort Activiteit"));
        auto *h = new QHBoxLayout(g);
        const auto kind = [this, h](const char *name, const QString &text, int soort) {
            auto *b = named(new QPushButton(text), name);
            b->setMinimumHeight(80);
            h->addWidget(b);
            // The kind is set before the page opens, because UpdateSteps, called from OpenPage,
            // enables the type page only when fSoort is not 0.
            connect(b, &QPushButton::clicked, this, [this, soort] {
                SetSoort(soort);
                OpenPage(3);
            });
            return b;
        };
        BTNask = kind("BTNask", QStringLiteral("Taak"), 1);
        BTNCall = kind("BTNCall", QStringLiteral("Contact"), 2);
        BTNafspraak = kind("BTNafspraak", QStringLiteral("Afspraak"), 3);
        v->addWidget(g);
        v->addStretch(1);
    }
    // Page 3: the type tree.
    TI2 = named(new QWidget, "TI2");
    {
        auto *v = new QVBoxLayout(TI2);
        TVGroep = named(new QTreeWidget, "TVGroep");
        TVGroep->setColumnCount(2);
        TVGroep->setHeaderHidden(true);
        TVGroep->header()->setStretchLastSection(false);
        TVGroep->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        StyleTreeView(TVGroep);
        v->addWidget(TVGroep);
        connect(TVGroep, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TypeChosen(item); });
        // Clicking the item that is already current gives no currentItemChanged, so clicks are
        // connected too. TypeChosen may run twice for one click, with the same outcome.
        connect(TVGroep, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TypeChosen(item); });
        connect(TVGroep, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
            if (!item || item->data(0, kGroupNodeRole).toBool() || MyType == -1)
                return;
            // The name of the type serves as description only while that field is empty, so text
            // already typed, or the "Contact" filled in by SetSoort, is kept.
            if (EDTaskOms->text().isEmpty())
                EDTaskOms->setText(tmpOms);
            OpenPage(4);
        });
    }
    // Page 4: the details.
    TI3 = named(new QWidget, "TI3");
    {
        auto *v = new QVBoxLayout(TI3);
        auto *f = new QFormLayout;
        EDTaskOms = named(new QLineEdit, "EDTaskOms");
        EDTaskOms->setMaxLength(255);
        ksb::crm::labelledRow(f, QStringLiteral("Omschrijving :"), EDTaskOms, "LTOms");
        MEMOcomm = named(new QPlainTextEdit, "MEMOcomm");
        ksb::crm::labelledRow(f, QStringLiteral("Commentaar :"), MEMOcomm, "LTComm");
        EDstartdatum = dateTimeEdit("EDstartdatum");
        ksb::crm::labelledRow(f, QStringLiteral("Startdatum :"), EDstartdatum, "LTStart");

        // The end-date kind and the marker sit in a row that is never shown.
        LTEindSoort = named(new QWidget, "LTEindSoort");
        auto *es = new QHBoxLayout(LTEindSoort);
        es->setContentsMargins(0, 0, 0, 0);
        CBEinddatum = named(new QComboBox, "CBEinddatum");
        CBEinddatum->addItems({QStringLiteral("(Geen)"), QStringLiteral("Datum"), QStringLiteral("Duur")});
        CHTermijn = named(new QCheckBox(QStringLiteral("Termijn")), "CHTermijn");
        CBtermijn = named(new QComboBox, "CBtermijn");
        for (const auto &c : kColours) {
            QPixmap p(16, 12);
            p.fill(QColor::fromRgba(c.argb));
            CBtermijn->addItem(QIcon(p), QString::fromUtf8(c.name), int(c.argb));
        }
        // Index 9 counts from 0 in kColours, so inserting or moving a colour there also means
        // changing this number.
        CBtermijn->setCurrentIndex(9);
        es->addWidget(CBEinddatum);
        es->addWidget(CHTermijn);
        es->addWidget(CBtermijn);
        f->addRow(LTEindSoort);
        // The hidden widgets still work as storage: CBEinddatum holds the end kind that eindSoort
        // reads, and CHTermijn with CBtermijn holds the marker for Termijn and SetTermijn.
        LTEindSoort->hide();

        EDeinddatum = dateTimeEdit("EDeinddatum");
        LTEind = ksb::crm::labelledRow(f, QStringLiteral("Einddatum :"), EDeinddatum, "LTEind");
        auto *duur = new QWidget;
        auto *dh = new QHBoxLayout(duur);
        dh->setContentsMargins(0, 0, 0, 0);
        EDuur = named(new QSpinBox, "EDuur");
        EDuur->setRange(0, 9999);
        EDminuten = named(new QSpinBox, "EDminuten");
        // The range is far above 59 because a whole duration can be held in minutes: SetEindDatum
        // writes it that way, and the timer adds minutes without carrying them over to the hours.
        EDminuten->setRange(0, 999999);
        BTNstart = named(new QPushButton(QStringLiteral("Start")), "BTNstart");
        BTNstop = named(new QPushButton(QStringLiteral("Stop")), "BTNstop");
        dh->addWidget(EDuur);
        dh->addWidget(new QLabel(QStringLiteral("Uur")));
        dh->addWidget(EDminuten);
        dh->addWidget(new QLabel(QStringLiteral("Minuten")));
        dh->addWidget(BTNstart);
        dh->addWidget(BTNstop);
        dh->addStretch(1);
        LTDuur = ksb::crm::labelledRow(f, QStringLiteral("Duur :"), duur, "LTDuur");
        LTEind->hide();
        LTDuur->hide();
        connect(BTNstart, &QPushButton::clicked, this, [this] {
            TmrDuur->start();
            BTNstart->setEnabled(false);
            BTNstop->setEnabled(true);
        });
        connect(BTNstop, &QPushButton::clicked, this, [this] {
            TmrDuur->stop();
            BTNstart->setEnabled(true);
            BTNstop->setEnabled(false);
        });
        // Turns a change of end kind into the visible row: the date for 1, the duration for 2,
        // neither for 0. A switch to a date starts the end at the start date, so a caller with its
        // own end date must set it after the kind.
        connect(CBEinddatum, &QComboBox::currentIndexChanged, this, [this](int kind) {
            LTEind->setVisible(kind == 1);
            LTDuur->setVisible(kind == 2);
            if (kind == 1)
                EDeinddatum->setDateTime(EDstartdatum->dateTime());
        });

        CBopvolging = named(new QComboBox, "CBopvolging");
        ksb::crm::labelledRow(f, QStringLiteral("Opvolging :"), CBopvolging, "LTOpvolging");
        CBContact = named(new QComboBox, "CBContact");
        LTContact = ksb::crm::labelledRow(f, QStringLiteral("Contactpersoon :"), CBContact, "LTContact");
        LTContact->hide();
        EDAdres = named(new QLineEdit, "EDAdres");
        EDAdres->setMaxLength(255);
        LTLocatie = ksb::crm::labelledRow(f, QStringLiteral("Locatie :"), EDAdres, "LTLocatie");
        CHMail = named(new QCheckBox(QStringLiteral("Mail sturen naar opvolging")), "CHMail");
        f->addRow(CHMail);
        EDCC = named(new QLineEdit, "EDCC");
        ksb::crm::labelledRow(f, QStringLiteral("Melding CC :"), EDCC, "LTCC");
        connect(CHMail, &QCheckBox::toggled, EDCC, &QWidget::setEnabled);
        for (QLineEdit *e : {EDTaskOms, EDAdres, EDCC})
            connect(e, &QLineEdit::textChanged, this, [this] { UpdateSteps(); });
        v->addLayout(f);
    }
    // The order of this list fixes the page numbers that OpenPage, the step buttons and the other
    // handlers use.
    for (QWidget *page : {TIKlant, TIProj, TI1, TI2, TI3})
        TCMain->addWidget(page);
}

// Fetches the contacts of the relation and passes them to the overload below, so lists from the
// server and lists from a caller are filled in by the same code.
void TDOS3001aForm::LaadContacts(const QString &pKL, const QString &pKLnr)
{
    LaadContacts(ksb::crm::relationContacts(m_crm ? m_crm->DM : nullptr, pKL, pKLnr));
}

void TDOS3001aForm::LaadContacts(const QList<QPair<int, QString>> &pContacts)
{
    ksb::crm::fillContacts(pContacts, CBContact, Contacts, LTContact);
}

// Applies a kind: window title, caption of step 3, end kind and location row. A value outside 0 to
// 5 is stored but changes nothing on screen, which also keeps the index into kKinds within range.
void TDOS3001aForm::SetSoort(int value)
{
    fSoort = value;
    if (value < 0 || value > 5)
        return;
    const auto &k = kKinds[value];
    setWindowTitle(QLatin1String(k.caption));
    if (k.step && BTN3)
        BTN3->setText(QLatin1String(k.step));
    if (k.endKind >= 0)
        SetEindSoort(k.endKind);
    // Replaces whatever the description held. Stelin therefore writes the stored description after
    // this has run.
    if (value == 2)
        EDTaskOms->setText(QStringLiteral("Contact"));
    LTLocatie->setVisible(value == 3);
}

void TDOS3001aForm::SetEindSoort(int kind)
{
    if (CBEinddatum->currentIndex() == kind)
        return;
    CBEinddatum->setCurrentIndex(kind);
}

int TDOS3001aForm::eindSoort() const
{
    return CBEinddatum->currentIndex();
}

// Rebuilds the tree from the groups and types of the data module. ProjType must be set beforehand,
// because it decides which branch comes first and is expanded.
void TDOS3001aForm::BuildTree()
{
    TVGroep->clear();
    Tasks.clear();
    if (!m_crm)
        return;
    auto &types = m_crm->CDSTYPES;
    // SLGroepen and Groepen are read as parallel lists of names and numbers, so the loop ends with
    // the shorter one. Entries 0 and 1 are passed over and get no node.
    for (int i = 2; i < m_crm->SLGroepen.size() && i < m_crm->Groepen.size(); ++i) {
        const int g = m_crm->Groepen.at(i);
        auto *node = new QTreeWidgetItem(QStringList{m_crm->SLGroepen.at(i)});
        node->setData(0, Qt::UserRole, g);
        node->setData(0, kGroupNodeRole, true);
        QFont bold = node->font(0);
        bold.setBold(true);
        node->setFont(0, bold);
        if (g == ProjType)
            TVGroep->insertTopLevelItem(0, node);
        else
            TVGroep->addTopLevelItem(node);
        // A tree item can be expanded only once it belongs to a tree widget, so this has to follow
        // the insertion above.
        node->setExpanded(g == ProjType);
        // types refers to the dataset of the data module itself, not to a copy, so the filter and
        // the cursor change there. Each row is read into a record of its own, which the dialog
        // keeps after the next group is filtered.
        types.SetFilter(crmTypeFilter(1, g));
        types.SetFiltered(true);
        if (!types.Active())
            continue;
        for (types.First(); !types.Eof(); types.Next()) {
            auto type = ksb::datasnap::makeRecord<TCRMType>();
            type->ReadFromDS(types);
            auto *child = new QTreeWidgetItem(node, QStringList{type->Oms});
            child->setData(0, Qt::UserRole, type->Typeid);
            // The size before the push_back is the index this record is about to get: the first
            // type gets 0, the next 1. The fields of the record are also read before it is moved
            // away.
            child->setData(0, kTaskRole, int(Tasks.size()));
            if (type->Factureerbaar)
                child->setIcon(1, ksb::crm::crmIcon(QStringLiteral("okgroen.svg")));
            Tasks.push_back(std::move(type));
        }
    }
}

// Takes over a type from the tree. Group nodes and an empty selection are ignored, so an earlier
// choice stays. The id comes from the record in Tasks, and the group from the parent node, whose
// UserRole holds a group number where a type node holds a type id.
void TDOS3001aForm::TypeChosen(QTreeWidgetItem *item)
{
    if (!item || item->data(0, kGroupNodeRole).toBool() || !item->data(0, kTaskRole).isValid())
        return;
    const TCRMType &type = *Tasks.at(size_t(item->data(0, kTaskRole).toInt()));
    MyType = type.Typeid;
    BTN4->setText(QStringLiteral("4. ") + type.Oms);
    tmpOms = type.Oms;
    FGroep = item->parent() ? item->parent()->data(0, Qt::UserRole).toInt() : 0;
}

// Reads the projects of Kl and KLNR and selects the one with id FProjID if it is among them. All
// three must be set before the call.
void TDOS3001aForm::LoadProjects()
{
    Projects.clear();
    {
        // Without the blockers, clearing the list and adding its first row would change the
        // current index, and the handler from BuildPages would overwrite FProjID before it could
        // be looked up.
        const QSignalBlocker block(CBProjects);
        CBProjects->clear();
    }
    if (!m_crm)
        return;
    try {
        TDOSServerMethodsClient proxy(m_crm->DM->DSConnection(), false);
        const auto sets = proxy.D_CRM_SelectProj(Kl, KLNR, -1, QString(), QStringLiteral("%"), 1, 0);
        ksb::memtable::TFDMemTable CDSPROJ;
        // If the answer or its PROJ table is absent, CDSPROJ stays inactive and the list simply
        // stays empty.
        if (const auto *rows = sets ? sets->GetDataSet(QStringLiteral("PROJ")) : nullptr)
            CDSPROJ.AppendData(*rows);
        int chosen = -1;
        if (CDSPROJ.Active())
            for (CDSPROJ.First(); !CDSPROJ.Eof(); CDSPROJ.Next()) {
                auto p = ksb::datasnap::makeRecord<TCRMProj>();
                p->ReadFromDS(CDSPROJ);
                const QSignalBlocker block(CBProjects);
                CBProjects->addItem(p->Oms);
                // The row was just added, so its number is count() - 1. The record joins Projects
                // in the same pass, which keeps row and index equal.
                if (p->ProjID == FProjID)
                    chosen = CBProjects->count() - 1;
                Projects.push_back(std::move(p));
            }
        const QSignalBlocker block(CBProjects);
        CBProjects->setCurrentIndex(chosen);
    } catch (const std::exception &e) {
        // A failed call ends in a message and the wizard stays open, so an activity without a
        // project or with a new one can still be entered.
        MsgError(0, {}, QStringLiteral("Fout bij openen tabellen : ") + QString::fromUtf8(e.what()), this);
    }
}

// Sets the context and picks the first page. An unknown relation starts at page 0. A known
// relation hides step 1 and starts at page 1, and with a project id of 1 or more step 2 is hidden
// too and page 2 opens. ProjType comes before BuildTree, and the relation and FProjID before
// LoadProjects, because those methods read them.
void TDOS3001aForm::StelIn(int pSoort, int pProjType, const QString &pKL, const QString &pKLNR, int pProjID)
{
    SetSoort(pSoort);
    ProjType = pProjType;
    BuildTree();
    Kl = pKL;
    KLNR = pKLNR;
    KlantOk = !Kl.isEmpty() && !KLNR.isEmpty();
    FProjID = pProjID;
    (pProjID < 0 ? RBGeenProject : RBBestaandProj)->setChecked(true);
    if (!Kl.isEmpty() && !KLNR.isEmpty()) {
        BTN1->hide();
        // For a given project, say 42, the list is not loaded at all: ProjID answers from FProjID
        // while the "Bestaand Project" button is checked. With 0 that button is checked as well,
        // but UpdateSteps waits for a real choice.
        if (FProjID >= 1) {
            BTN2->hide();
            OpenPage(2);
        } else {
            LoadProjects();
            OpenPage(1);
        }
    } else {
        OpenPage(0);
    }
    UpdateSteps();
}

// StelIn prepares the tree and the steps first, and the stored values then go over its defaults.
// Calling it later would, for a contact, replace the description again.
void TDOS3001aForm::Stelin(const TCRMActiviteit *pActiviteit)
{
    StelIn(pActiviteit->Soort, pActiviteit->Projtype, pActiviteit->KL, pActiviteit->KLNR, pActiviteit->ProjID);
    // The activity brings its own duration, so the count that began when the dialog opened stops
    // here; Start resumes it if the user wants.
    TmrDuur->stop();
    BTNstart->setEnabled(true);
    BTNstop->setEnabled(false);
    for (int i = 0; i < TVGroep->topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = TVGroep->topLevelItem(i);
        if (group->data(0, Qt::UserRole).toInt() != pActiviteit->Projtype)
            continue;
        group->setExpanded(true);
        // Making the node current runs TypeChosen, which sets the caption of step 4.
        for (int j = 0; j < group->childCount(); ++j)
            if (group->child(j)->data(0, Qt::UserRole).toInt() == pActiviteit->ActTypeID)
                TVGroep->setCurrentItem(group->child(j));
    }
    // Set directly as well, so that the stored type and group hold even if the tree has no node
    // for them.
    MyType = pActiviteit->ActTypeID;
    FGroep = pActiviteit->Projtype;
    EDTaskOms->setText(pActiviteit->Oms);
    MEMOcomm->setPlainText(pActiviteit->Commentaar);
    // The start and the end kind must be in place before SetEindDatum, which measures a duration
    // from the start and looks at the kind to choose the field.
    EDstartdatum->setDateTime(ksb::rtl::toQDateTime(pActiviteit->StartDatum));
    SetEindSoort(pActiviteit->EinddatumSoort);
    SetEindDatum(pActiviteit->EindDatum);
    // A follow-up that is no longer listed stays as stored until the user picks another.
    CBopvolging->setCurrentIndex(Users.GetIndexLogin(pActiviteit->Opvolging));
    MyUser = pActiviteit->Opvolging;
    SetTermijn(pActiviteit->Termijn);
    OpenPage(4);
    EDTaskOms->setFocus();
}

int TDOS3001aForm::ProjID() const
{
    if (RBBestaandProj->isChecked())
        return FProjID;
    return RBNieuwProj->isChecked() ? 0 : -1;
}

int TDOS3001aForm::Contact() const
{
    const int i = CBContact->currentIndex();
    return i >= 0 && i < Contacts.size() ? Contacts.at(i) : 0;
}

TDateTime TDOS3001aForm::StartDatum() const
{
    return ksb::rtl::toDateTime(EDstartdatum->dateTime());
}

// A TDateTime counts days, so an hour is 1/24 and a minute 1/1440. With 1 hour and 30 minutes the
// end lies 0.0625 day after the start; 0 hours and 90 minutes give the same.
TDateTime TDOS3001aForm::EindDatum() const
{
    switch (eindSoort()) {
    case 1:
        return ksb::rtl::toDateTime(EDeinddatum->dateTime());
    case 2:
        return StartDatum() + EDuur->value() / 24.0 + EDminuten->value() / 1440.0;
    default:
        return 0;
    }
}

void TDOS3001aForm::SetEindDatum(TDateTime value)
{
    LTEind->hide();
    // The reverse of EindDatum, with everything in minutes: 10:00 to 11:30 is 0.0625 day, times
    // 1440 is 90. Rounding is needed because the fraction may come out just below 90, and a plain
    // cast would then give 89.
    if (eindSoort() == 2)
        EDminuten->setValue(int(std::lround((value - StartDatum()) * 1440.0)));
    else
        EDeinddatum->setDateTime(ksb::rtl::toQDateTime(value));
}

int TDOS3001aForm::Termijn() const
{
    return CHTermijn->isChecked() ? CBtermijn->currentData().toInt() : 0;
}

// A value of 0 only unticks the box and leaves the colour selected.
void TDOS3001aForm::SetTermijn(int value)
{
    CHTermijn->setChecked(value != 0);
    if (value == 0)
        return;
    int index = CBtermijn->findData(value);
    if (index < 0) {
        // A colour outside kColours gets a row of its own, named by its eight hex digits, for
        // instance $ff123456. It can then be shown and read back unchanged.
        CBtermijn->addItem(QStringLiteral("$%1").arg(quint32(value), 8, 16, QLatin1Char('0')), value);
        index = CBtermijn->count() - 1;
    }
    CBtermijn->setCurrentIndex(index);
}

void TDOS3001aForm::ZoekKlant()
{
    ksb::crm::FoundRelation found;
    if (ksb::crm::lookupRelation(this, EDklnr->text(), found)) {
        Kl = found.kl;
        KLNR = found.klnr;
        EDklnr->setText(KLNR);
        LBLklnaam->setText(found.naam);
        KlantOk = true;
        MEMOklcomm->setPlainText(found.alert.join(u'\n'));
        // LoadProjects queries by Kl and KLNR, so it has to follow their assignment.
        LoadProjects();
        // Enables the project page before OpenPage tries to put the focus there, since Qt does not
        // focus a disabled widget.
        UpdateSteps();
    }
    if (KlantOk)
        OpenPage(1);
    else
        EDklnr->setFocus();
    UpdateSteps();
}

// The number indexes both arrays below without a check, so it must be 0 to 4. Page 2 has only
// buttons and sets no focus. The page opens whether or not its step is enabled.
void TDOS3001aForm::OpenPage(int page)
{
    TCMain->setCurrentIndex(page);
    QPushButton *steps[] = {BTN1, BTN2, BTN3, BTN4, BTN5};
    for (int i = 0; i < 5; ++i)
        steps[i]->setChecked(i == page);
    QWidget *focus[] = {EDklnr, CBProjects, nullptr, TVGroep, EDTaskOms};
    if (focus[page])
        focus[page]->setFocus();
    UpdateSteps();
}

// Each condition contains the one before it, so undoing an early step also closes the later ones.
// "Nieuw Project" with an empty name, for example, makes s3 false and with it s4, s5 and Ok. Pages
// are disabled along with their buttons, so a page opened too early cannot be edited.
bool TDOS3001aForm::UpdateSteps()
{
    if (!BTNok) // still being built
        return false;
    const bool s2 = KlantOk;
    const bool s3 = s2
                    && (RBGeenProject->isChecked() || ProjID() > 0
                        || (RBNieuwProj->isChecked() && !EDProjOms->text().isEmpty()));
    const bool s4 = s3 && fSoort != 0;
    const bool s5 = s4 && !Kl.isEmpty() && !KLNR.isEmpty();
    const bool ok = s5 && !EDTaskOms->text().trimmed().isEmpty();
    BTN2->setEnabled(s2);
    BTN3->setEnabled(s3);
    BTN4->setEnabled(s4);
    BTN5->setEnabled(s5);
    BTNok->setEnabled(ok);
    TIProj->setEnabled(s2);
    TI1->setEnabled(s3);
    TI2->setEnabled(s4);
    TI3->setEnabled(s5);
    return ok;
}

// Minutes are not carried over: after 60 ticks from zero the fields read 0 hours and 60 minutes,
// which EindDatum adds up to the same end.
void TDOS3001aForm::TmrDuurTimer()
{
    EDminuten->setValue(EDminuten->value() + 1);
}

void TDOS3001aForm::keyPressEvent(QKeyEvent *event)
{
    // Passes UpdateSteps along as the condition, so the keyboard follows the same gate as the Ok
    // button. Keys that dialogKey does not handle go on to QDialog.
    if (!ksb::crm::dialogKey(this, event, [this] { return UpdateSteps(); }))
        QDialog::keyPressEvent(event);
}

void TDOS3001aForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PanelScale, ClientVar::UserSchaal);
}
