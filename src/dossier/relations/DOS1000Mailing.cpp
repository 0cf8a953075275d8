// The relations window's mailings: bulk e-mail to the current selection.
#include "DOS1000.h"
#include "DOS1060.h"

#include "ReportFailure.h"

#include "DOS500Objects.h"
#include "Presenter.h"

#include <QPushButton>

void TDOS1000Form::WireMailing()
{
    BTNemailselectie->setEnabled(true);
    connect(BTNemailselectie, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { MailSelection(); }, this); });
}

void TDOS1000Form::MailSelection()
{
    // The whole selection, one row per contact.
    auto sel = BuildADRSel(-1, -1);
    sel->Cp = true;
    auto *form = new TDOS1060Form(m_dm, this);
    form->InlezenSelectie(sel.get());
    ksb::ui::Presenter::instance().exec(form);
    delete form;
}
