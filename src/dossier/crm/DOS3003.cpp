/*
 * Asks how an activity or a project ended and gives the answers back through getters. A common
 * base creates the fields, the button bar and the switch between few and more options; each of the
 * two dialogs then places those fields in its own layout and adds its own. StelIn must be called
 * with the record before the dialog is used: it fills the lists from the data module and sets the
 * starting values. The lists of type records run parallel to the rows of their combo boxes, which
 * is how a chosen row becomes a type id.
 */
#include "DOS3003.h"
#include "ScaledDialog.h"
#include "FontSize.h"
#include "CrmKit.h"
#include "DOS3000CRMUnit.h"

#include "ClientVar.h"
#include "QVCalendar.h"
#include "WindowKit.h"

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
#include <QSpinBox>
#include <QTimeEdit>

#include <cmath>

using ksb::crm::named;

// ---- both dialogs ----

TCRMFinishBase::TCRMFinishBase(TdmCRM *crm, QWidget *parent, const char *name, int lessHeight)
    : QDialog(parent), m_crm(crm), m_lessHeight(lessHeight)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("Afwerken"));
    PanelScale = ksb::ui::scalePanel(this, QStringLiteral("PanelScale"));
    auto *v = new QVBoxLayout(PanelScale);
    LBLOms = named(new QLabel, "LBLOms");
    QFont heading = LBLOms->font();
    heading.setBold(true);
    heading = ksb::ui::enlargedFont(heading, 1.3);
    LBLOms->setFont(heading);
    v->addWidget(LBLOms);
    auto *group = new QGroupBox;
    m_body = new QVBoxLayout(group);
    v->addWidget(group, 1);

    // From here on the shared fields are created but not placed. Each derived constructor must add
    // them to a layout, which also gives them their parent; the activity keeps the comment in
    // sight, while the project puts it under the extra options.
    MEMOcomm = named(new QPlainTextEdit, "MEMOcomm");
    EDeindDatum = named(new TQVCalendar, "EDeindDatum");
    eDEndTime = named(new QTimeEdit, "eDEndTime");
    eDEndTime->setDisplayFormat(QStringLiteral("HH:mm"));
    RBPositief = named(new QRadioButton(QStringLiteral("Positief")), "RBPositief");
    RBNegatief = named(new QRadioButton(QStringLiteral("Negatief")), "RBNegatief");
    RBPositief->setChecked(true);
    BTNAlleOpties = named(new QPushButton(QStringLiteral("Meer opties tonen")), "BTNAlleOpties");
    BTNminderopties = named(new QPushButton(QStringLiteral("Minder opties tonen")), "BTNminderopties");
    BTNminderopties->hide();
    LTMeerOpties = named(new QWidget, "LTMeerOpties");
    LTMeerOpties->hide();
    connect(BTNAlleOpties, &QPushButton::clicked, this, [this] { MeerOpties(true); });
    connect(BTNminderopties, &QPushButton::clicked, this, [this] { MeerOpties(false); });

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    BTNok = named(new QPushButton(QStringLiteral("Afwerken")), "BTNok");
    BTNcancel = named(new QPushButton(QStringLiteral("Annuleren")), "BTNcancel");
    bar->addWidget(BTNok);
    bar->addWidget(BTNcancel);
    v->addLayout(bar);
    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);
}

// Shows or hides the extra options and changes the window height with them. Growing uses the size
// hint of the block, shrinking the fixed amount from the constructor (185 for the activity, 320
// for the project, scaled for the user).
void TCRMFinishBase::MeerOpties(bool show)
{
    if (show == LTMeerOpties->isVisible())
        return;
    LTMeerOpties->setVisible(show);
    BTNAlleOpties->setVisible(!show);
    BTNminderopties->setVisible(show);
    const int delta = show ? LTMeerOpties->sizeHint().height()
                           : -ksb::ui::scaled(m_lessHeight, ClientVar::UserSchaal);
    // The minimum size hint is the lower limit: a window of 400 that would lose 185 goes to 215,
    // or to the minimum if that is larger.
    resize(width(), std::max(minimumSizeHint().height(), height() + delta));
}

TDateTime TCRMFinishBase::endOfFields() const
{
    // Takes the whole day from the calendar and the time from the other field as a fraction of
    // 86400000 ms: 18:00 is 64800000 ms, so 0.75. The floor keeps a time in the calendar value
    // from being counted twice.
    return std::floor(EDeindDatum->Date()) + eDEndTime->time().msecsSinceStartOfDay() / 86400000.0;
}

void TCRMFinishBase::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::crm::dialogKey(this, event, {}, true))
        QDialog::keyPressEvent(event);
}

void TCRMFinishBase::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PanelScale, ClientVar::UserSchaal);
}

namespace {

// Puts widgets side by side, with the spare width at the right. The layout has no parent yet, so
// the caller has to add it to one.
QHBoxLayout *rowOf(std::initializer_list<QWidget *> widgets)
{
    auto *h = new QHBoxLayout;
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch(1);
    return h;
}


} // namespace

// ---- the activity ----

TDOS3003Form::TDOS3003Form(TdmCRM *crm, QWidget *parent) : TCRMFinishBase(crm, parent, "DOS3003Form", 185)
{
    LBLOms->setText(QStringLiteral("Taak :"));
    auto *form = new QFormLayout;
    CBoms = named(new QComboBox, "CBoms");
    CBoms->setEditable(true);
    // Typed text is not added as a row, so the rows stay in step with Resultaten.
    CBoms->setInsertPolicy(QComboBox::NoInsert);
    CBoms->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Resultaat :"), CBoms);
    LTEind = ksb::crm::labelledRow(form, QStringLiteral("Einddatum :"), rowOf({EDeindDatum, eDEndTime}), "LTEind");
    EDuur = named(new QSpinBox, "EDuur");
    EDuur->setRange(0, 9999);
    EDminuten = named(new QSpinBox, "EDminuten");
    EDminuten->setRange(0, 999999);
    LTDuur = ksb::crm::labelledRow(form, QStringLiteral("Duur :"),
                         rowOf({EDuur, new QLabel(QStringLiteral("Uur")), EDminuten, new QLabel(QStringLiteral("Minuten"))}),
                         "LTDuur");
    m_body->addLayout(form);
    m_body->addLayout(rowOf({BTNAlleOpties, BTNminderopties}));
    auto *comm = new QFormLayout;
    comm->addRow(QStringLiteral("Commentaar :"), MEMOcomm);
    m_body->addLayout(comm);

    auto *more = new QFormLayout(LTMeerOpties);
    more->setContentsMargins(0, 0, 0, 0);
    more->addRow(rowOf({RBPositief, RBNegatief}));
    SWFactureerbaar = named(new QCheckBox, "SWFactureerbaar");
    SWFactureerbaar->setChecked(true);
    more->addRow(QStringLiteral("Factureerbaar:"), SWFactureerbaar);
    CHProjUpdate = named(new QCheckBox(QStringLiteral("Projectstatus aanpassen")), "CHProjUpdate");
    more->addRow(CHProjUpdate);
    CBStatus = named(new QComboBox, "CBStatus");
    CBStatus->setEnabled(false);
    more->addRow(QStringLiteral("Status Project :"), CBStatus);
    EDProjStatus = named(new QLineEdit, "EDProjStatus");
    EDProjStatus->setEnabled(false);
    more->addRow(QStringLiteral("Status :"), EDProjStatus);
    m_body->addWidget(LTMeerOpties);

    // A chosen status supplies both the type id and the text. The text may be edited afterwards;
    // FStatusType then still holds the type of the chosen row.
    connect(CBStatus, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0 || i >= int(Statusen.size()))
            return;
        FStatusType = Statusen[size_t(i)]->Typeid;
        EDProjStatus->setText(Statusen[size_t(i)]->Oms);
    });
    connect(CHProjUpdate, &QCheckBox::toggled, this, [this](bool on) {
        // Without statuses there is nothing to choose from, so the list stays disabled while the
        // free text can still be filled in.
        CBStatus->setEnabled(on && !Statusen.empty());
        EDProjStatus->setEnabled(on);
    });
    resize(ksb::ui::scaled(520, ClientVar::UserSchaal), ksb::ui::scaled(320, ClientVar::UserSchaal));
}

void TDOS3003Form::StelIn(const TCRMActiviteit *pTask, int pProjType)
{
    // The pointer is kept and EindDatum reads from it later, so the activity must outlive the use
    // of this dialog.
    MyActiviteit = pTask;
    LBLOms->setText(pTask->Oms);
    MEMOcomm->setPlainText(pTask->Commentaar);
    if (pTask->Projtype < 0 || !m_crm) {
        CHProjUpdate->setEnabled(false);
    } else {
        CHProjUpdate->setEnabled(true);
        // The records come before the rows: adding the first row to an empty combo box already
        // makes it current, and the handler from the constructor then looks in Statusen.
        Statusen = m_crm->GetTypeList(3, pTask->Projtype, 0);
        for (const auto &t : Statusen)
            CBStatus->addItem(t->Oms);
        if (!Statusen.empty())
            CBStatus->setCurrentIndex(0);
    }
    if (m_crm) {
        auto taskType = ksb::datasnap::makeRecord<TCRMType>();
        // If the type is not found, the tick from the constructor stays.
        if (m_crm->FindCRMType(1, 0, 0, pTask->ActTypeID, *taskType))
            SWFactureerbaar->setChecked(taskType->Factureerbaar);
        Resultaten = m_crm->GetTypeList(2, pProjType, pTask->ActTypeID);
        for (const auto &t : Resultaten)
            CBoms->addItem(t->Oms);
        // Adding the first row selected it, so the selection and the text are cleared again; the
        // result starts empty instead of with the first suggestion.
        CBoms->setCurrentIndex(-1);
        CBoms->setEditText(QString());
    }
    // Comes after the lookup of the type on purpose, because it overrules that outcome for a
    // relation whose KL is not "K".
    if (pTask->KL != QLatin1String("K")) {
        SWFactureerbaar->setEnabled(false);
        SWFactureerbaar->setChecked(false);
    }
    LTEind->setVisible(pTask->EinddatumSoort == 1);
    LTDuur->setVisible(pTask->EinddatumSoort == 2);
    if (pTask->EinddatumSoort == 1) {
        // The moment is split over two fields, the day here and the time below; endOfFields joins
        // them again.
        EDeindDatum->SetDate(std::floor(pTask->EindDatum));
        eDEndTime->setTime(ksb::rtl::toQTime(pTask->EindDatum));
    } else if (pTask->EinddatumSoort == 2) {
        // The whole duration goes into the minutes: 10:00 to 11:30 gives 90, with the hours left
        // at 0. Rounding prevents a fraction just under 90 from becoming 89.
        EDminuten->setValue(int(std::lround((pTask->EindDatum - pTask->StartDatum) * 1440.0)));
    }
    BTNok->setEnabled(true);
}

QString TDOS3003Form::Status() const
{
    return CHProjUpdate->isChecked() ? EDProjStatus->text() : QString();
}

// Follows the end kind of the activity: the date fields for 1, the stored start plus the entered
// duration for 2, and otherwise the stored end unchanged. Before StelIn there is no activity and
// the answer is 0.
TDateTime TDOS3003Form::EindDatum() const
{
    if (!MyActiviteit)
        return 0;
    switch (MyActiviteit->EinddatumSoort) {
    case 1:
        return endOfFields();
    case 2:
        return MyActiviteit->StartDatum + EDuur->value() / 24.0 + EDminuten->value() / 1440.0;
    default:
        return MyActiviteit->EindDatum;
    }
}

// ---- the project ----

TDOS3003bForm::TDOS3003bForm(TdmCRM *crm, QWidget *parent) : TCRMFinishBase(crm, parent, "DOS3003bForm", 320)
{
    LBLOms->setText(QStringLiteral("Project :"));
    auto *form = new QFormLayout;
    cbStatus = named(new QComboBox, "cbStatus");
    cbStatus->setEditable(true);
    // Free text does not become a row, which keeps the row numbers valid as indexes into Statusen.
    cbStatus->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("Status Project :"), cbStatus);
    m_body->addLayout(form);
    m_body->addLayout(rowOf({BTNAlleOpties, BTNminderopties}));
    auto *more = new QFormLayout(LTMeerOpties);
    more->setContentsMargins(0, 0, 0, 0);
    more->addRow(QStringLiteral("Einddatum :"), rowOf({EDeindDatum, eDEndTime}));
    more->addRow(rowOf({RBPositief, RBNegatief}));
    CHAllesAfwerken = named(new QCheckBox(QStringLiteral("Alle activiteiten afwerken")), "CHAllesAfwerken");
    CHAllesAfwerken->setChecked(true);
    more->addRow(CHAllesAfwerken);
    more->addRow(QStringLiteral("Commentaar :"), MEMOcomm);
    m_body->addWidget(LTMeerOpties);
    m_body->addStretch(1);
    // Runs for a choice by the user, not when StelIn sets the row, which is why StelIn assigns
    // FStatusType itself.
    connect(cbStatus, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < int(Statusen.size()))
            FStatusType = Statusen[size_t(i)]->Typeid;
    });
    const QDateTime now = QDateTime::currentDateTime();
    EDeindDatum->SetDate(ksb::rtl::dateToDateTime(now.date()));
    // Seconds are dropped, so the value equals what the HH:mm field shows.
    eDEndTime->setTime(QTime(now.time().hour(), now.time().minute()));
    cbStatus->setFocus();
    resize(ksb::ui::scaled(480, ClientVar::UserSchaal), ksb::ui::scaled(200, ClientVar::UserSchaal));
}

// Selects the present status of the project, or else the first one. With type ids 7, 9 and 12,
// status 9 selects row 1 and status 15 row 0. With no statuses the row is -1 and FStatusType is
// left alone.
void TDOS3003bForm::StelIn(const TCRMProj *pProj)
{
    LBLOms->setText(pProj->Oms);
    MEMOcomm->setPlainText(pProj->Commentaar);
    if (m_crm)
        Statusen = m_crm->GetTypeList(3, pProj->Projtype, 0);
    int chosen = -1;
    for (const auto &t : Statusen) {
        cbStatus->addItem(t->Oms);
        // count() - 1 is the row just added. It matches the index in Statusen as long as the combo
        // box was empty at the start, so this expects one call per dialog.
        if (t->Typeid == pProj->StatusID)
            chosen = cbStatus->count() - 1;
    }
    if (chosen < 0 && !Statusen.empty())
        chosen = 0;
    cbStatus->setCurrentIndex(chosen);
    if (chosen >= 0)
        FStatusType = Statusen[size_t(chosen)]->Typeid;
    BTNok->setEnabled(true);
}

QString TDOS3003bForm::Status() const
{
    // Returns the text as shown, so a status typed by hand comes back too, while FStatusType still
    // holds the last type that was set.
    return cbStatus->currentText();
}
