// Actions of the relations window: mailings to the current selection (bulk e-mail, the
// general address list and the address labels as background reports of module "DOS") and
// the conversion of a relation of another group into a customer or supplier.
#include "DOS1000.h"
#include "DOS1010.h"
#include "DOS1060.h"
#include "DOS1100.h"
#include "DOS1101.h"
#include "DOSMAP.h"

#include "BackgroundJobs.h"
#include "DMForm.h"
#include "ReportFailure.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "ServerMethods.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "Record.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

void TDOS1000Form::WireMailing()
{
    BTNemailselectie->setEnabled(true);
    connect(BTNemailselectie, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { MailSelection(); }, this); });
    auto *reports = TBrapportenKSB->layout() ? qobject_cast<QBoxLayout *>(TBrapportenKSB->layout())
                                             : new QHBoxLayout(TBrapportenKSB);
    if (!reports)
        return;
    auto *list = new QPushButton(QStringLiteral("Algemene Adressenlijst"));
    list->setObjectName(QStringLiteral("BTNadressenlijst"));
    auto *labels = new QPushButton(QStringLiteral("Adresetiketten"));
    labels->setObjectName(QStringLiteral("BTNetiketten"));
    for (QPushButton *b : {list, labels}) {
        b->setAutoDefault(false);
        reports->addWidget(b);
    }
    reports->addStretch();
    connect(BTNtoonmap, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ShowOnMap(); }, this); });
    connect(BTNConverteerNaarKlant, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ConvertRelation(); }, this); });
    connect(list, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { PrintAddressList(); }, this); });
    connect(labels, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { PrintLabels(); }, this); });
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

namespace {

// A report job of module "DOS" over the whole selection.
std::unique_ptr<TAfdrukDOSlijstPars> listJob(int report, std::unique_ptr<TADRSel> selection)
{
    auto pars = ksb::datasnap::makeRecord<TAfdrukDOSlijstPars>();
    pars->RNr = report;
    pars->RModule = QStringLiteral("DOS");
    pars->MSoort = 3;
    pars->Selectie = std::move(selection);
    return pars;
}

} // namespace

void TDOS1000Form::PrintAddressList()
{
    auto sel = BuildADRSel(-1, -1);
    TDOS1100Form dialog;
    dialog.StelIn(sel->Kl.trimmed());
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    auto pars = listJob(1100, std::move(sel));
    pars->RType = dialog.CBrtype->currentIndex() + 1;
    pars->RToestand = dialog.EDtoestand->text();
    pars->VeldenLijstADR = dialog.VeldenLijstADR;
    pars->VeldenLijstADRcontacts = dialog.VeldenLijstADRcontacts;
    pars->VeldenLijstADRksb = dialog.VeldenLijstADRksb;
    pars->VeldenLijstADRcom = dialog.VeldenLijstADRcom;
    pars->ExtraSelecties = dialog.ExtraSelecties;
    if (m_dm && m_dm->BGJobs)
        m_dm->BGJobs->AddBGMethod2(pars.get(), {});
}

void TDOS1000Form::PrintLabels()
{
    TDOS1101Form dialog(m_dm);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    auto pars = listJob(1101, BuildADRSel(-1, -1));
    pars->Par1D = dialog.ChosenLayout();
    pars->Par2D = dialog.EDae->value();
    pars->Par3D = dialog.EDstartetiket->value();
    pars->Par4D = dialog.CBlandafdruk->currentIndex();
    if (m_dm && m_dm->BGJobs)
        m_dm->BGJobs->AddBGMethod2(pars.get(), {});
}

void TDOS1000Form::SetActionStates()
{
    const bool filled = CDSadr.Active() && !CDSadr.IsEmpty();
    BTNtoonmap->setEnabled(filled && CurrADR);
    BTNConverteerNaarKlant->setEnabled(filled && ClientVar::KSBLevel >= ulAdmin && !CurrKL.isEmpty()
                                       && CurrKL != QLatin1String("K") && CurrKL != QLatin1String("L"));
    BTNcontacts->setEnabled(filled);
    BTNcontactbeheer->setEnabled(filled);
    const bool ksbRelation = CurrKL == QLatin1String("K") || CurrKL == QLatin1String("L");
    for (QPushButton *b : {BTNparkl, BTNparKSB, BTNparis})
        b->setEnabled(filled && ksbRelation && ClientVar::KSBLevel > ulViewer);
}

void TDOS1000Form::ConvertRelation()
{
    std::unique_ptr<TDOS1010Form> dialog(new TDOS1010Form(this));
    dialog->Startup(MEMOAdres->toPlainText(), QString());
    const int answer = ksb::ui::Presenter::instance().exec(dialog.get());
    raise();
    activateWindow();
    if (answer != QDialog::Accepted)
        return;
    const QString newKl = dialog->GetKL();
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto result = proxy->D_ADR_Converteer(CurrKL, CurrKLNR, newKl, QString());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon het Adres niet converteren"), result.get(), this);
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
    }
}

void TDOS1000Form::ShowOnMap()
{
    if (!CurrADR)
        return;
    auto *map = new TDOSMAPForm(this);
    map->ToonAdres(CurrADR->Naam1, CurrADR->Adres + u' ' + CurrADR->ISOLand + u' ' + CurrADR->GEM);
    ksb::ui::Presenter::instance().exec(map);
    activateWindow();
    raise();
    delete map;
}
