/*
 * Builds a read-only card and fills it from one stored pointer to the common base class TCRM, so
 * an activity and a project share the same rows. Both setters store that pointer and run
 * ShowSelected, which first undoes the hiding left by the previous item, then fills the shared
 * fields, and last branches on the real class for the icon, project and billing rows. The card
 * keeps no copy of the object, so its owner has to select something else, or null, before freeing
 * it.
 */
#include "DOS3005b.h"

#include "CrmKit.h"
#include "DOS3000CRMUnit.h"

#include "DOS500Objects.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using ksb::crm::crmByOn;
using ksb::crm::crmStamp;
using ksb::crm::named;

TCRMDetailFrame::TCRMDetailFrame(TdmCRM *crm, QWidget *parent) : QWidget(parent), m_crm(crm)
{
    setObjectName(QStringLiteral("CRM_DetailFrame1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(this);
    outer->addWidget(box);
    auto *l = new QVBoxLayout(box);

    auto *head = new QHBoxLayout;
    CRMDetail_BMPicoon = named(new QLabel(box), "CRMDetail_BMPicoon");
    CRMDetail_BMPicoon->setFixedSize(32, 32);
    CRMDetail_LBLOms = named(new QLabel(box), "CRMDetail_LBLOms");
    QFont big = CRMDetail_LBLOms->font();
    big.setPointSize(14);
    CRMDetail_LBLOms->setFont(big);
    CRMDetail_LBLOms->setWordWrap(true);
    CRMDetail_BTNBack = ksb::crm::roundButton(box, "CRMDetail_BTNBack", QStringLiteral("undo.svg"), QString(),
                                              QStringLiteral("Terug"));
    head->addWidget(CRMDetail_BMPicoon);
    head->addWidget(CRMDetail_LBLOms, 1);
    head->addWidget(CRMDetail_BTNBack);
    l->addLayout(head);

    auto *form = new QFormLayout;
    // Stores the new value label in the member passed by reference and returns the widget of the
    // whole row, so ShowSelected can hide a value together with its caption.
    const auto row = [&](const char *label, const char *layoutName, const char *valueName, QLabel *&value) {
        value = named(new QLabel(box), valueName);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return ksb::crm::labelledRow(form, QString::fromUtf8(label), value, layoutName, 140);
    };
    CRMDetail_LTStatus = row("Status :", "CRMDetail_LTStatus", "CRMDetail_LBLStatus", CRMDetail_LBLStatus);
    CRMDetail_LTOpvolging = row("Opvolging : ", "CRMDetail_LTOpvolging", "CRMDetail_LBLOPvolging", CRMDetail_LBLOPvolging);
    CRMDetail_LTProject = row("Project :", "CRMDetail_LTProject", "CRMDetail_LBLProject", CRMDetail_LBLProject);
    CRMDetail_LTAangemaakt =
        row("Aangemaakt door :", "CRMDetail_LTAangemaakt", "CRMDetail_LBLAangemaakt", CRMDetail_LBLAangemaakt);
    CRMDetail_LTVerwerkt = row("Verwerkt door :", "CRMDetail_LTVerwerkt", "CRMDetail_LBLVerwerkt", CRMDetail_LBLVerwerkt);
    CRMDetail_LTGefactureerd = row("Gefactureerd door :", "CRMDetail_LTGefactureerd", "CRMDetail_LBLGefactureerd",
                                   CRMDetail_LBLGefactureerd);
    CRMDetail_LTStartdatum =
        row("Startdatum :", "CRMDetail_LTStartdatum", "CRMDetail_LBLStartdatum", CRMDetail_LBLStartdatum);
    CRMDetail_LTEinddatum = row("Einddatum :", "CRMDetail_LTEinddatum", "CRMDetail_LBLEinddatum", CRMDetail_LBLEinddatum);
    l->addLayout(form);
    l->addWidget(new QLabel(QStringLiteral("Commentaar :"), box));
    CRMDetail_MEMOcomm = named(new QPlainTextEdit(box), "CRMDetail_MEMOcomm");
    CRMDetail_MEMOcomm->setReadOnly(true);
    l->addWidget(CRMDetail_MEMOcomm, 1);

    // OnBackClick is tested at the click, so the host may set it after construction.
    connect(CRMDetail_BTNBack, &QToolButton::clicked, this, [this] {
        if (OnBackClick)
            OnBackClick();
    });
    // Has to come last: it touches the icon and row widgets created above, even with nothing
    // selected.
    ShowSelected();
}

// The cast looks at the object itself, so FSelected must still point to a living one here.
TCRMActiviteit *TCRMDetailFrame::SelectedActiviteit() const
{
    return dynamic_cast<TCRMActiviteit *>(FSelected);
}

void TCRMDetailFrame::SetSelectedActiviteit(TCRMActiviteit *pAct)
{
    // There is no test for an unchanged pointer: setting the same activity again redraws the card
    // with its current values.
    FSelected = pAct;
    ShowSelected();
}

TCRMProj *TCRMDetailFrame::SelectedProj() const
{
    return dynamic_cast<TCRMProj *>(FSelected);
}

void TCRMDetailFrame::SetSelectedProj(TCRMProj *pProj)
{
    FSelected = pProj;
    ShowSelected();
}

void TCRMDetailFrame::ShowSelected()
{
    // Status, follow-up and start date are hidden further down for some kinds and shown again
    // nowhere else, so without this reset they would stay hidden for the next item.
    for (QWidget *w : {CRMDetail_LTOpvolging, CRMDetail_LTVerwerkt, CRMDetail_LTGefactureerd, CRMDetail_LTStatus,
                       CRMDetail_LTStartdatum})
        w->setVisible(true);
    CRMDetail_BMPicoon->clear();
    if (!FSelected)
        return;
    // Without the data module the bare login is shown in place of the user's name.
    const auto name = [this](const QString &login) { return m_crm ? m_crm->Users.GetName(login) : login; };
    const TCRM &s = *FSelected;
    CRMDetail_LBLOms->setText(s.Oms);
    CRMDetail_MEMOcomm->setPlainText(s.Commentaar);
    CRMDetail_LBLAangemaakt->setText(crmByOn(name(s.Aangemaakt), s.AangemaaktTS));
    CRMDetail_LBLOPvolging->setText(name(s.Opvolging));
    CRMDetail_LBLStartdatum->setText(crmStamp(s.StartDatum));
    // An end date counts only with EinddatumSoort 1; for other values the row disappears, whatever
    // EindDatum holds.
    const bool withEnd = s.EinddatumSoort == 1;
    CRMDetail_LBLEinddatum->setText(withEnd ? crmStamp(s.EindDatum) : QString());
    CRMDetail_LTEinddatum->setVisible(withEnd);
    CRMDetail_LBLStatus->setText(s.Status);
    // Verwerkstatus 0 means there is no processor to show, so both the row and its text go.
    CRMDetail_LTVerwerkt->setVisible(s.Verwerkstatus > 0);
    CRMDetail_LBLVerwerkt->setText(s.Verwerkstatus > 0 ? crmByOn(name(s.Verwerker), s.VerwerkTS) : QString());
    if (const auto *act = dynamic_cast<const TCRMActiviteit *>(FSelected)) {
        const QIcon icon = ksb::crm::timelineIcon(TdmCRM::GetIcoon(act->Soort, act->Verwerkstatus));
        // Without an icon the label stays empty, as it was cleared above.
        if (!icon.isNull())
            CRMDetail_BMPicoon->setPixmap(icon.pixmap(32, 32));
        CRMDetail_LBLProject->setText(act->ProjOms);
        // A project description of blanks counts as none.
        CRMDetail_LTProject->setVisible(!act->ProjOms.trimmed().isEmpty());
        CRMDetail_LTGefactureerd->setVisible(act->Factureerstatus > 0);
        CRMDetail_LBLGefactureerd->setText(act->Factureerstatus > 0 ? crmByOn(name(act->Factureerder), act->FactureerTS)
                                                                    : QString());
        // Kind 4, which the remark button of the menu adds, loses follow-up and status; kind 5
        // loses the start date as well.
        if (act->Soort == 4 || act->Soort == 5) {
            CRMDetail_LTOpvolging->setVisible(false);
            CRMDetail_LTStatus->setVisible(false);
        }
        if (act->Soort == 5)
            CRMDetail_LTStartdatum->setVisible(false);
    } else {
        // A project has no project or billing row of its own, and the old billing text is cleared
        // so it does not linger in the hidden label.
        CRMDetail_LTProject->setVisible(false);
        CRMDetail_LTGefactureerd->setVisible(false);
        CRMDetail_LBLGefactureerd->clear();
    }
}
