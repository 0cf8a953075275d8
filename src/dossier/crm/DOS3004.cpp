/*
 * Lets the user pick one project of a relation, or fill in the data of a project link, and hands
 * the outcome back as a modal result plus public fields. One of the StelIn overloads prepares the
 * dialog: it sets the relation keys and decides which rows are shown. Two of them call
 * LoadProjects, which fills Projects and cbGroep in step, so that Project() can turn the chosen
 * row into a record. Changing the description or the chosen row leads to UpdateButtons, which
 * holds the rule for finishing; Ok and BTNNieuw ask it again before they close the dialog.
 */
#include "DOS3004.h"
#include "ScaledDialog.h"
#include "CrmKit.h"
#include "DOS3000CRMUnit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DosServerMethods.h"
#include "MessageBox.h"
#include "QVCalendar.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using ksb::crm::named;

TDOS3004Form::TDOS3004Form(TdmCRM *crm, QWidget *parent) : QDialog(parent), m_crm(crm)
{
    setObjectName(QStringLiteral("DOS3004Form"));
    setWindowTitle(QStringLiteral("Project"));
    PanelScale = ksb::ui::scalePanel(this, QStringLiteral("PanelScale"));
    auto *v = new QVBoxLayout(PanelScale);
    auto *group = new QGroupBox;
    auto *g = new QVBoxLayout(group);
    // Returns the row's layout, so the row widget itself is looked up by name afterwards. This
    // works because g already belongs to group: addWidget makes the row a child of group at once.
    const auto line = [g](const char *name) {
        auto *w = named(new QWidget, name);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        g->addWidget(w);
        return h;
    };
    QHBoxLayout *h = line("LTGroep");
    LTGroep = group->findChild<QWidget *>(QStringLiteral("LTGroep"));
    cbGroep = named(new QComboBox, "cbGroep");
    h->addWidget(new QLabel(QStringLiteral("Project :")));
    h->addWidget(cbGroep, 1);
    h = line("LTOpvolging");
    LTOpvolging = group->findChild<QWidget *>(QStringLiteral("LTOpvolging"));
    EDoms = named(new QLineEdit, "EDoms");
    CBopvolging = named(new QComboBox, "CBopvolging");
    EDStartDatum = named(new TQVCalendar, "EDStartDatum");
    h->addWidget(new QLabel(QStringLiteral("Omschrijving :")));
    h->addWidget(EDoms, 1);
    h->addWidget(new QLabel(QStringLiteral("Opvolging :")));
    h->addWidget(CBopvolging);
    h->addWidget(new QLabel(QStringLiteral("Datum")));
    h->addWidget(EDStartDatum);
    h = line("LTBedrag");
    LTBedrag = group->findChild<QWidget *>(QStringLiteral("LTBedrag"));
    EDbedrag = named(new QDoubleSpinBox, "EDbedrag");
    EDbedrag->setDecimals(2);
    // The spin box's default range is 0 to 99.99 and setValue clamps silently: without this line
    // an amount of 250.00 would show as 99.99 and -50.00 as 0.00.
    EDbedrag->setRange(-1e12, 1e12);
    h->addWidget(new QLabel(QStringLiteral("Bedrag :")));
    h->addWidget(EDbedrag);
    h->addStretch(1);
    auto *f = new QFormLayout;
    MEMOcomm = named(new QPlainTextEdit, "MEMOcomm");
    f->addRow(QStringLiteral("Commentaar :"), MEMOcomm);
    g->addLayout(f);
    v->addWidget(group, 1);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    BTNNieuw = named(new QPushButton(QStringLiteral("Koppelen + Taak")), "BTNNieuw");
    BTNok = named(new QPushButton(QStringLiteral("Ok")), "BTNok");
    BTNcancel = named(new QPushButton(QStringLiteral("Annuleren")), "BTNcancel");
    BTNNieuw->setEnabled(false);
    BTNok->setEnabled(false);
    bar->addWidget(BTNNieuw);
    bar->addWidget(BTNok);
    bar->addWidget(BTNcancel);
    v->addLayout(bar);
    // The rule is checked again at the click; when it fails the dialog stays open. The modal
    // results are 1 here, 11 for BTNNieuw and 2 for cancelling.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (UpdateButtons())
            done(1);
    });
    connect(BTNNieuw, &QPushButton::clicked, this, [this] {
        if (UpdateButtons())
            done(11);
    });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(cbGroep, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    connect(EDoms, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });

    if (m_crm)
        Users.Assign(m_crm->Users);
    Users.SetAllemaal(false);
    // Row i of this combo is read back as Users.GetLogin(i), so its rows must keep the order of
    // Users.
    CBopvolging->addItems(Users.GetNames());
    CBopvolging->setCurrentIndex(Users.GetIndexLogin(ClientVar::UserLoginName));
    MyUser = CBopvolging->currentIndex() >= 0 ? Users.GetLogin(CBopvolging->currentIndex()) : QString();
    // activated fires for a choice by the user, not for setCurrentIndex. Code that sets the index
    // therefore has to set MyUser itself, as the line above does.
    connect(CBopvolging, &QComboBox::activated, this, [this](int i) {
        MyUser = i >= 0 && i < Users.Count() ? Users.GetLogin(i) : QString();
    });
    EDStartDatum->SetDate(ksb::rtl::dateToDateTime(QDate::currentDate()));
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(640, ClientVar::UserSchaal), ksb::ui::scaled(260, ClientVar::UserSchaal));
}

// Fills Projects and cbGroep for CurrKL and CurrKLNR, which must be set first. Row i of the combo
// belongs to Projects[i]. Without a data module both stay empty; after an exception the message is
// shown and the projects read so far remain.
void TDOS3004Form::LoadProjects()
{
    Projects.clear();
    cbGroep->clear();
    if (!m_crm)
        return;
    try {
        TDOSServerMethodsClient proxy(m_crm->DM->DSConnection(), false);
        const auto sets = proxy.D_CRM_SelectProj(CurrKL, CurrKLNR, -1, QString(), QStringLiteral("%"), -1, 0);
        ksb::memtable::TFDMemTable CDSPROJ;
        if (const auto *rows = sets ? sets->GetDataSet(QStringLiteral("PROJ")) : nullptr)
            CDSPROJ.AppendData(*rows);
        if (CDSPROJ.Active())
            for (CDSPROJ.First(); !CDSPROJ.Eof(); CDSPROJ.Next()) {
                auto p = ksb::datasnap::makeRecord<TCRMProj>();
                p->ReadFromDS(CDSPROJ);
                // Stored before the combo row is added: the first addItem on an empty combo makes
                // that row current, which runs UpdateButtons and through it Project(). The record
                // must be in place by then.
                Projects.push_back(std::move(p));
                cbGroep->addItem(Projects.back()->Oms);
            }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Fout bij openen tabellen : ") + QString::fromUtf8(e.what()), this);
    }
    cbGroep->setCurrentIndex(cbGroep->count() > 0 ? 0 : -1);
}

void TDOS3004Form::StelIn(const QString &pKL, const QString &pKLNR)
{
    // Set before LoadProjects, because filling the combo already triggers UpdateButtons, which
    // chooses its rule by this flag.
    m_moveMode = true;
    CurrKL = pKL;
    CurrKLNR = pKLNR;
    LoadProjects();
    cbGroep->setFocus();
    LTOpvolging->hide();
    LTBedrag->hide();
    BTNNieuw->hide();
    UpdateButtons();
}

void TDOS3004Form::StelIn(const QString &pKL, const QString &pKLNR, const QString &pSoortDoc, const QString &pDoc,
                          TDateTime, double pBedrag)
{
    CurrKL = pKL;
    CurrKLNR = pKLNR;
    static const std::pair<const char *, const char *> kinds[] = {
        {"OF", "Offerte "}, {"BB", "Bestelbon "}, {"LB", "Leveringsbon "}, {"FC", "Factuur "}};
    // A known kind puts its name before the number: "FC" with "123" gives "Factuur 123". An
    // unknown kind leaves the bare number.
    QString oms = pDoc;
    for (const auto &[code, name] : kinds)
        if (pSoortDoc == QLatin1String(code))
            oms = QLatin1String(name) + pDoc;
    EDoms->setText(oms);
    EDbedrag->setValue(pBedrag);
    LoadProjects();
    cbGroep->setFocus();
    UpdateButtons();
}

// Shows an existing link, so pLink may not be null. No projects are loaded here and the choice is
// hidden; m_moveMode is not set, so Ok depends on the description.
void TDOS3004Form::StelIn(const TCRMComLink *pLink)
{
    CurrKL = pLink->KL;
    CurrKLNR = pLink->KLNR;
    EDoms->setText(pLink->Oms);
    LTGroep->hide();
    cbGroep->setEnabled(false);
    int index = -1;
    if (m_crm && m_crm->DM)
        index = int(m_crm->DM->SLUsers.indexOf(pLink->Opvolging));
    CBopvolging->setCurrentIndex(index < CBopvolging->count() ? index : -1);
    MyUser = CBopvolging->currentIndex() >= 0 ? Users.GetLogin(CBopvolging->currentIndex()) : QString();
    EDbedrag->setValue(pLink->bedrag);
    MEMOcomm->setPlainText(pLink->Commentaar);
    EDStartDatum->SetDate(pLink->StartDatum);
    UpdateButtons();
}

TCRMProj *TDOS3004Form::Project() const
{
    // Without a chosen row the index is -1 and the result null. The upper bound also covers the
    // moment in LoadProjects when Projects is already empty but the combo is not.
    const int i = cbGroep->currentIndex();
    return i >= 0 && i < int(Projects.size()) ? Projects[size_t(i)].get() : nullptr;
}

bool TDOS3004Form::UpdateButtons()
{
    if (!BTNok)
        return false;
    bool ok;
    if (m_moveMode) {
        ok = Project() != nullptr;
    } else {
        // isHidden tells whether the row was hidden explicitly. isVisible would be false here
        // until the dialog itself is on screen, and StelIn runs this check before that. A
        // description of blanks counts as empty.
        ok = !LTOpvolging->isHidden() && !EDoms->text().trimmed().isEmpty();
        BTNNieuw->setEnabled(ok);
    }
    BTNok->setEnabled(ok);
    return ok;
}

void TDOS3004Form::keyPressEvent(QKeyEvent *event)
{
    // The finishing rule goes along as a callable, so the keyboard is held to the same check as
    // the buttons. Keys that dialogKey does not take go to QDialog.
    if (!ksb::crm::dialogKey(this, event, [this] { return UpdateButtons(); }))
        QDialog::keyPressEvent(event);
}

void TDOS3004Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PanelScale, ClientVar::UserSchaal);
}
