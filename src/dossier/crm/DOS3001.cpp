/*
 * Builds the dialog in which a project's relation, group, description, start, status and remarks
 * are entered, and reports the outcome through its result code without changing the project it was
 * filled from. StelIn prepares it for a new project, and Stelin runs StelIn first and then lays an
 * existing project's values over it. A change of group passes through GroepChanged, which
 * refreshes the description, the status list and the Ok button in turn. Groups and statuses come
 * from the shared CRM module, and without that module no group can be chosen, so Ok stays
 * disabled.
 */
#include "DOS3001.h"
#include "ScaledDialog.h"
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
#include <QSignalBlocker>
#include <QTimeEdit>

using ksb::crm::named;

namespace {


} // namespace

TDOS3001Form::TDOS3001Form(TdmCRM *crm, QWidget *parent) : QDialog(parent), m_crm(crm)
{
    setObjectName(QStringLiteral("DOS3001Form"));
    setWindowTitle(QStringLiteral("Project"));
    PanelScale = ksb::ui::scalePanel(this, QStringLiteral("PanelScale"));
    auto *v = new QVBoxLayout(PanelScale);
    auto *group = new QGroupBox;
    auto *form = new QFormLayout(group);

    auto *klant = new QWidget;
    auto *kh = new QHBoxLayout(klant);
    kh->setContentsMargins(0, 0, 0, 0);
    EDklnr = named(new QLineEdit, "EDklnr");
    EDklnr->setMaxLength(40);
    ksb::ui::keepEnter(EDklnr);
    LBLklnaam = named(new QLabel(QStringLiteral("(...)")), "LBLklnaam");
    kh->addWidget(EDklnr);
    kh->addWidget(LBLklnaam, 1);
    LTKlant = ksb::crm::labelledRow(form, QStringLiteral("Klant / Leverancier :"), klant, "LTKlant", 130);
    MEMOklcomm = named(new QPlainTextEdit, "MEMOklcomm");
    MEMOklcomm->setReadOnly(true);
    MEMOklcomm->setMaximumHeight(50);
    MEMOklcomm->setStyleSheet(QStringLiteral("color: coral;"));
    MEMOklcomm->hide();
    form->addRow(MEMOklcomm);

    auto *groep = new QWidget;
    auto *gh = new QHBoxLayout(groep);
    gh->setContentsMargins(0, 0, 0, 0);
    cbGroep = named(new QComboBox, "cbGroep");
    EDOms = named(new QLineEdit, "EDOms");
    EDOms->setMaxLength(80);
    gh->addWidget(cbGroep, 1);
    gh->addWidget(new QLabel(QStringLiteral("Projectomschrijving :")));
    gh->addWidget(EDOms, 2);
    ksb::crm::labelledRow(form, QStringLiteral("Projectgroep :"), groep, "LTGroep", 130);

    auto *start = new QWidget;
    auto *sh = new QHBoxLayout(start);
    sh->setContentsMargins(0, 0, 0, 0);
    EDStartDatum = named(new TQVCalendar, "EDStartDatum");
    EDStartTime = named(new QTimeEdit, "EDStartTime");
    EDStartTime->setDisplayFormat(QStringLiteral("HH:mm"));
    sh->addWidget(EDStartDatum);
    sh->addWidget(EDStartTime);
    sh->addStretch(1);
    ksb::crm::labelledRow(form, QStringLiteral("Startdatum :"), start, "LTStart", 130);
    CBContact = named(new QComboBox, "CBContact");
    LTContact = ksb::crm::labelledRow(form, QStringLiteral("Contactpersoon :"), CBContact, "LTContact", 130);
    LTContact->hide();
    CBStatus = named(new QComboBox, "CBStatus");
    CBStatus->setEditable(true);
    CBStatus->setInsertPolicy(QComboBox::NoInsert);
    ksb::crm::labelledRow(form, QStringLiteral("Status :"), CBStatus, "LTStatus", 130);
    MEMOcomm = named(new QPlainTextEdit, "MEMOcomm");
    ksb::crm::labelledRow(form, QStringLiteral("Commentaar :"), MEMOcomm, "LTComm", 130);
    v->addWidget(group, 1);

    LTActiviteit = named(new QWidget, "LTActiviteit");
    auto *ah = new QHBoxLayout(LTActiviteit);
    ah->setContentsMargins(0, 0, 0, 0);
    CHActiviteit = named(new QCheckBox(QStringLiteral("Activiteit Toevoegen")), "CHActiviteit");
    ah->addWidget(CHActiviteit);
    v->addWidget(LTActiviteit);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    BTNok = named(new QPushButton(QStringLiteral("Ok")), "BTNok");
    BTNcancel = named(new QPushButton(QStringLiteral("Annuleren")), "BTNcancel");
    bar->addWidget(BTNok);
    bar->addWidget(BTNcancel);
    v->addLayout(bar);
    // The condition is tested again at the click, so the dialog closes with 1 only with a relation
    // and a group. Cancelling gives 2, not QDialog's usual 0, so a caller must compare with 1 and
    // not test for non-zero.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (UpdateOk())
            done(1);
    });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(EDklnr, &QLineEdit::returnPressed, this, [this] {
        if (EDklnr->text().isEmpty())
            return;
        ZoekKlant();
        if (KlantOK)
            focusNextChild();
        else
            EDklnr->setFocus();
    });
    connect(EDOms, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(cbGroep, &QComboBox::currentIndexChanged, this, [this] { GroepChanged(); });
    ksb::ui::installEnterAsTab(this);

    const QDateTime now = QDateTime::currentDateTime();
    EDStartDatum->SetDate(ksb::rtl::dateToDateTime(now.date()));
    // Seconds are dropped because the field shows only hours and minutes: 14:37:52 becomes 14:37.
    EDStartTime->setTime(QTime(now.time().hour(), now.time().minute()));
    resize(ksb::ui::scaled(620, ClientVar::UserSchaal), ksb::ui::scaled(460, ClientVar::UserSchaal));
}

void TDOS3001Form::LaadContacts(const QString &pKL, const QString &pKLnr)
{
    LaadContacts(ksb::crm::relationContacts(m_crm ? m_crm->DM : nullptr, pKL, pKLnr));
}

// Contacts holds the ids in the same order as the rows of CBContact; Contact() relies on that to
// turn the selected row into an id.
void TDOS3001Form::LaadContacts(const QList<QPair<int, QString>> &pContacts)
{
    ksb::crm::fillContacts(pContacts, CBContact, Contacts, LTContact);
}

void TDOS3001Form::StelIn(int pProjType, const QString &pKL, const QString &pKLNR)
{
    Kl = pKL;
    KLNR = pKLNR;
    // The customer row disappears only when both code and number are given; otherwise the user has
    // to look up the relation first.
    if (!Kl.isEmpty() && !KLNR.isEmpty())
        LTKlant->hide();
    else
        EDklnr->setFocus();
    UpdateOk();
    {
        // Clearing and filling the combo moves its current index, and without the blocker
        // GroepChanged would run on a half-built list.
        const QSignalBlocker block(cbGroep);
        cbGroep->clear();
        if (m_crm)
            cbGroep->addItems(m_crm->SLGroepen.mid(2));
        cbGroep->setCurrentIndex(-1);
    }
    // The combo leaves out the first two entries of SLGroepen, so a position in Groepen is two
    // higher than its row: position 5 becomes row 3. A type below 1 selects the first row; an
    // unknown type gives -1 - 2 = -3 and so no selection.
    const int index = pProjType < 1 ? 0 : (m_crm ? int(m_crm->Groepen.indexOf(pProjType)) : -1) - 2;
    cbGroep->setCurrentIndex(index >= 0 && index < cbGroep->count() ? index : -1);
    // Called explicitly because setCurrentIndex sends no signal when the index stays at -1, and
    // the status list and Ok button must be set then too.
    GroepChanged();
}

void TDOS3001Form::Stelin(const TCRMProj *pProj)
{
    LTActiviteit->hide();
    // Must come before the fields below: selecting the group can put its name in the description,
    // which the project's own text then replaces.
    StelIn(pProj->Projtype, pProj->KL, pProj->KLNR);
    cbGroep->setEnabled(false);
    EDOms->setText(pProj->Oms);
    MEMOcomm->setPlainText(pProj->Commentaar);
    // The whole part of the stored value is the day and the fraction is the time, so the two are
    // split over two fields.
    EDStartDatum->SetDate(std::floor(pProj->StartDatum));
    EDStartTime->setTime(ksb::rtl::toQTime(pProj->StartDatum));
    CBStatus->setEditText(pProj->Status);
}

int TDOS3001Form::Groep() const
{
    // Undoes the shift of two made when the combo was filled; the result is 0 when no group is
    // selected, which UpdateOk treats as not valid.
    const int i = cbGroep->currentIndex() + 2;
    return cbGroep->currentIndex() >= 0 && m_crm && i < m_crm->Groepen.size() ? m_crm->Groepen.at(i) : 0;
}

int TDOS3001Form::Contact() const
{
    const int i = CBContact->currentIndex();
    return i >= 0 && i < Contacts.size() ? Contacts.at(i) : 0;
}

TDateTime TDOS3001Form::StartDatum() const
{
    const QTime t = EDStartTime->time();
    // Joins day and time again as a day fraction: 13:30 is 48600000 ms, or 0.5625 of a day.
    return std::floor(EDStartDatum->Date()) + (t.msecsSinceStartOfDay() / 86400000.0);
}

void TDOS3001Form::GroepChanged()
{
    QStringList groups;
    for (int i = 0; i < cbGroep->count(); ++i)
        groups << cbGroep->itemText(i);
    // The description follows the group only while it is empty or equal to one of the group names,
    // so text the user typed survives a change of group.
    if (cbGroep->currentIndex() >= 0 && (EDOms->text().isEmpty() || groups.contains(EDOms->text())))
        EDOms->setText(cbGroep->currentText());
    VulStatus();
    UpdateOk();
}

void TDOS3001Form::VulStatus()
{
    // Clearing the combo and adding the first item both overwrite the edit text, so it is saved
    // here and put back at the end, even if it isn't in the new list.
    const QString kept = CBStatus->currentText();
    CBStatus->clear();
    if (m_crm) {
        auto &types = m_crm->CDSTYPES;
        const int groep = Groep();
        const auto forAll = crmTypeFilter(3, 0), forGroup = crmTypeFilter(3, groep);
        // Takes the types of kind 3 that belong to group 0 or to the chosen group. The filter and
        // the cursor are those of the module's shared table and stay changed afterwards, so other
        // readers must set their own filter.
        types.SetFilter([forAll, forGroup](const ksb::memtable::TFDMemTable &t) { return forAll(t) || forGroup(t); });
        types.SetFiltered(true);
        if (types.Active())
            for (types.First(); !types.Eof(); types.Next())
                CBStatus->addItem(types.FieldByName(QStringLiteral("Oms")).AsString());
    }
    CBStatus->setEditText(kept);
}

void TDOS3001Form::ZoekKlant()
{
    ksb::crm::FoundRelation found;
    if (ksb::crm::lookupRelation(this, EDklnr->text(), found)) {
        Kl = found.kl;
        KLNR = found.klnr;
        EDklnr->setText(KLNR);
        LBLklnaam->setText(found.naam);
        KlantOK = true;
        MEMOklcomm->setPlainText(found.alert.join(u'\n'));
        MEMOklcomm->setVisible(!found.alert.isEmpty());
    }
    UpdateOk();
}

bool TDOS3001Form::UpdateOk()
{
    const bool ok = !Kl.isEmpty() && !KLNR.isEmpty() && Groep() > 0;
    BTNok->setEnabled(ok);
    return ok;
}

void TDOS3001Form::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::crm::dialogKey(this, event, [this] { return UpdateOk(); }))
        QDialog::keyPressEvent(event);
}

void TDOS3001Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PanelScale, ClientVar::UserSchaal);
}
