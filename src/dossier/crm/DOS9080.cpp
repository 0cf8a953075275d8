#include "DOS9080.h"
#include "ScaledDialog.h"
#include "CrmKit.h"
#include "DOS9081.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DosServerMethods.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

using ksb::crm::named;

namespace {

struct KindText {
    const char *caption, *info;
};
const KindText kKindTexts[] = {
    {"Parameters CRM : Projectgroepen",
     "Verdeel je projecten op in verschillende groepen, voeg daarna mogelijke taken toe per groep"},
    {"Parameters CRM : Taken", "Per projectgroep kan je verschillende taken toevoegen"},
    {"Parameters CRM : Resultaten", "Als je een taak afwerkt kan je er een resultaat aan toekennen"},
    {"Parameters CRM : Status", "Elk project heeft een status, definieer hier enkele mogelijkheden"},
    {"", ""},
    {"Parameters CRM : Opvolgingsgroepen",
     "Groepeer verschillende gebruikers in één groep. Ze kunnen dan samen projecten en taken opvolgen."},
    {"CRM : Gebruikers : ", "Definieer hier de gebruikers die tot deze opvolginsgroep behoren."},
};

// A failure of a parameter write: the server's refusal with its texts, or the exception.
void report(QWidget *owner, const QString &text, const TResult *result)
{
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, text, result, owner);
}

// The generic dialog of a follow-up group or member, in the style of these windows.
std::unique_ptr<TEditParamsForm> groupDialog(QWidget *owner)
{
    auto d = std::make_unique<TEditParamsForm>(owner, QStringLiteral("Opvolgingsgroep"));
    d->ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    d->SetBounds(490, 150, 5);
    d->CreateGroup(QStringLiteral("groep"), QString());
    return d;
}

} // namespace

TDOS9080Form::TDOS9080Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS9080Form"));
    setWindowTitle(QStringLiteral("Parameters CRM-Module"));
    setAttribute(Qt::WA_DeleteOnClose);
    PanelScale = ksb::ui::scalePanel(this, QStringLiteral("PanelScale"));
    auto *v = new QVBoxLayout(PanelScale);
    auto *info = named(new QGroupBox, "info");
    auto *ih = new QHBoxLayout(info);
    LBLInfo = named(new QLabel, "LBLInfo");
    LBLInfo->setWordWrap(true);
    ih->addWidget(LBLInfo);
    v->addWidget(info);
    GRIDh = ksb::crm::listGrid(this, "GRIDh", &CDSh, {{QStringLiteral("Oms"), QStringLiteral("Omschrijving")}});
    v->addWidget(GRIDh, 1);
    auto *bar = new QHBoxLayout;
    const auto button = [this, bar](const char *name, const char *icon, const QString &tip, void (TDOS9080Form::*run)()) {
        auto *b = named(new QPushButton, name);
        b->setIcon(ksb::crm::crmIcon(QLatin1String(icon)));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(tip);
        ksb::ui::makePlainButton(b);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, run);
        return b;
    };
    BTNadd = button("BTNadd", "add.svg", QStringLiteral("Toevoegen"), &TDOS9080Form::Toevoegen);
    BTNedit = button("BTNedit", "edit.svg", QStringLiteral("Wijzigen"), &TDOS9080Form::Wijzigen);
    BTNstatus = button("BTNstatus", "checked.svg", QStringLiteral("Status / Resultaten"), &TDOS9080Form::StatusLijst);
    BTNdef = button("BTNdef", "list.svg", QStringLiteral("Taken / Gebruikers"), &TDOS9080Form::Definities);
    BTNdelete = button("BTNdelete", "delete.svg", QStringLiteral("Verwijderen"), &TDOS9080Form::Verwijderen);
    bar->addStretch(1);
    v->addLayout(bar);
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZetKnoppen(); });
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        if (BTNedit->isEnabled())
            Wijzigen();
    });
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(460, ClientVar::UserSchaal), ksb::ui::scaled(420, ClientVar::UserSchaal));
    ZetKnoppen();
}

void TDOS9080Form::StelIn(int pSoort, const QString &pGroep, const QString &pTitel)
{
    Soort = pSoort;
    Groep = pGroep;
    Prepare(pSoort == 6 ? QLatin1String(kKindTexts[6].caption) + pTitel : QString());
}

void TDOS9080Form::StelIn(int pSoort, int pProjID, int pTaskID, const QString &pTitel)
{
    Soort = pSoort;
    ProjID = pProjID;
    TaskID = pTaskID;
    QString caption = pSoort >= 0 && pSoort <= 6 ? QLatin1String(kKindTexts[pSoort].caption) : QString();
    if (!pTitel.trimmed().isEmpty())
        caption += QStringLiteral(": ") + pTitel;
    Prepare(caption);
}

void TDOS9080Form::Prepare(const QString &caption)
{
    Lezen(-1);
    const bool known = Soort >= 0 && Soort <= 6;
    setWindowTitle(caption.isEmpty() && known ? QString::fromUtf8(kKindTexts[Soort].caption) : caption);
    LBLInfo->setText(known ? QString::fromUtf8(kKindTexts[Soort].info) : QString());
    BTNstatus->setVisible(Soort == 0 || Soort == 1);
    BTNdef->setVisible(Soort == 0 || Soort == 5);
    ZetKnoppen();
}

void TDOS9080Form::Lezen(int pPosition)
{
    QString table = QStringLiteral("DOSCRMTYPES"), fields = QStringLiteral("*"), where;
    switch (Soort) {
    case 0:
        where = QStringLiteral("SOORT=0");
        break;
    case 1:
    case 3:
        where = QStringLiteral("SOORT=%1 AND PROJID=%2").arg(Soort).arg(ProjID);
        break;
    case 2:
        where = QStringLiteral("SOORT=2 AND TASKID=%1").arg(TaskID);
        break;
    case 5:
        table = QStringLiteral("DOSCRMOPVGR");
        fields = QStringLiteral("OMSCHRIJVING as OMS,GROEP,GEBRUIKER,OMSCHRIJVING,emailadres");
        where = QStringLiteral("GEBRUIKER='XXX'");
        break;
    case 6:
        table = QStringLiteral("DOSCRMOPVGR");
        fields = QStringLiteral("GEBRUIKER as OMS,GROEP,GEBRUIKER,OMSCHRIJVING,emailadres");
        where = QStringLiteral("GROEP=%1 AND GEBRUIKER<>'XXX'").arg(QuotedSQL(Groep));
        break;
    default:
        return;
    }
    CDSh.Close();
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        const auto sets = proxy.D_Open_aTBL(table, fields, where, QString(), -1, -1, result);
        if (result && result->IsSuccess)
            if (const auto *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr)
                CDSh.AppendData(*rows);
        if (Soort <= 3 && CDSh.Active()) {
            const int soort = Soort;
            CDSh.SetFilter([soort](const ksb::memtable::TFDMemTable &t) {
                return t.FieldByName(QStringLiteral("soort")).AsInteger() == soort;
            });
            CDSh.SetFiltered(true);
        }
        ksb::crm::placeRow(GRIDh, CDSh, pPosition);
    } catch (const std::exception &) {
        // A failed read leaves the list empty.
    }
    if (!CDSh.Active())
        CDSh.Open();
    ZetKnoppen();
}

void TDOS9080Form::ZetKnoppen()
{
    const bool row = ksb::crm::onRow(CDSh);
    BTNadd->setEnabled(CDSh.Active());
    BTNedit->setEnabled(row);
    BTNdelete->setEnabled(row);
    BTNdef->setEnabled(row && ProjID == 0);
    BTNstatus->setEnabled(row && TaskID == 0);
}

void TDOS9080Form::Toevoegen()
{
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    try {
        if (Soort <= 3) {
            TDOS9081Form dialog(m_dm);
            dialog.StelIn(Soort, QString());
            if (ksb::ui::Presenter::instance().exec(&dialog) == 1) {
                auto type = ksb::datasnap::makeRecord<TCRMType>();
                type->Soort = Soort;
                type->ProjId = ProjID;
                type->TaskId = TaskID;
                dialog.LeesFacturatie(*type);
                report(this, QStringLiteral("FOUT : Type kon niet worden toegevoegd"),
                       proxy.D_CRM_InsertUpdateType(QStringLiteral("I"), type.get()).get());
            }
        } else if (Soort == 5) {
            auto d = groupDialog(this);
            d->AddStringParam(QStringLiteral("groep"), QStringLiteral("afk"), QStringLiteral("Afkorting (15) :"), 150,
                              QString(), 15);
            d->AddStringParam(QStringLiteral("groep"), QStringLiteral("naam"), QStringLiteral("Opvolgingsgroep :"), 300,
                              QString(), 255);
            d->AddStringParam(QStringLiteral("groep"), QStringLiteral("email"), QStringLiteral("Emailadres :"), 300,
                              QString(), 255);
            if (ksb::ui::Presenter::instance().exec(d.get()) == 1) {
                auto g = ksb::datasnap::makeRecord<TCRMOpvGroep>();
                g->Groep = d->GetValue(QStringLiteral("groep"), QStringLiteral("afk")).AsString();
                g->Gebruiker = TCRMOpvGroep::kGroepRij;
                g->Omschrijving = d->GetValue(QStringLiteral("groep"), QStringLiteral("naam")).AsString();
                g->Emailadres = d->GetValue(QStringLiteral("groep"), QStringLiteral("email")).AsString();
                report(this, QStringLiteral("FOUT : Opvolginsgroep kon niet worden toegevoegd"),
                       proxy.D_CRM_OPVGroep_InsertUpdate(QStringLiteral("I"), g.get()).get());
            }
        } else if (Soort == 6) {
            auto d = groupDialog(this);
            d->AddComboboxParam(QStringLiteral("groep"), QStringLiteral("afk"), QStringLiteral("Gebruiker :"), 300, 0,
                                m_dm->GetUserList(false));
            if (ksb::ui::Presenter::instance().exec(d.get()) == 1) {
                auto g = ksb::datasnap::makeRecord<TCRMOpvGroep>();
                g->Groep = Groep;
                g->Gebruiker = m_dm->GetUserLogin(d->GetValue(QStringLiteral("groep"), QStringLiteral("afk")).AsInteger(), false);
                report(this, QStringLiteral("FOUT : Gebruiker kon niet worden toegevoegd"),
                       proxy.D_CRM_OPVGroep_InsertUpdate(QStringLiteral("I"), g.get()).get());
            }
        }
    } catch (const std::exception &e) {
        const QString text = Soort <= 3 ? QStringLiteral("FOUT : Type kon niet worden toegevoegd")
                             : Soort == 5 ? QStringLiteral("FOUT : Opvolginsgroep kon niet worden toegevoegd")
                                          : QStringLiteral("FOUT : Gebruiker kon niet worden toegevoegd");
        MsgError(0, {}, text + QStringLiteral("\r\r") + QString::fromUtf8(e.what()), this);
    }
    Lezen(-1);
}

void TDOS9080Form::Wijzigen()
{
    if (!ksb::crm::onRow(CDSh))
        return;
    const int position = CDSh.RecNo();
    const QString text = Soort <= 3 ? QStringLiteral("FOUT : Type kon niet worden gewijzigd")
                                    : QStringLiteral("FOUT : Opvolginsgroep kon niet worden toegevoegd");
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        if (Soort <= 3) {
            auto type = ksb::datasnap::makeRecord<TCRMType>();
            type->ReadFromDS(CDSh);
            TDOS9081Form dialog(m_dm, this);
            dialog.StelIn(type.get(), CDSh.FieldByName(QStringLiteral("oms")).AsString());
            if (ksb::ui::Presenter::instance().exec(&dialog) == 1) {
                dialog.LeesFacturatie(*type);
                report(this, text, proxy.D_CRM_InsertUpdateType(QStringLiteral("U"), type.get()).get());
            }
        } else if (Soort == 5) {
            auto d = groupDialog(this);
            d->AddStringParam(QStringLiteral("groep"), QStringLiteral("naam"), QStringLiteral("Opvolgingsgroep :"), 300,
                              CDSh.FieldByName(QStringLiteral("omschrijving")).AsString(), 255);
            d->AddStringParam(QStringLiteral("groep"), QStringLiteral("email"), QStringLiteral("Emailadres :"), 300,
                              CDSh.FieldByName(QStringLiteral("emailadres")).AsString(), 255);
            if (ksb::ui::Presenter::instance().exec(d.get()) == 1) {
                auto g = ksb::datasnap::makeRecord<TCRMOpvGroep>();
                g->Groep = CDSh.FieldByName(QStringLiteral("groep")).AsString();
                g->Gebruiker = TCRMOpvGroep::kGroepRij;
                g->Omschrijving = d->GetValue(QStringLiteral("groep"), QStringLiteral("naam")).AsString();
                g->Emailadres = d->GetValue(QStringLiteral("groep"), QStringLiteral("email")).AsString();
                report(this, text, proxy.D_CRM_OPVGroep_InsertUpdate(QStringLiteral("U"), g.get()).get());
            }
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, text + QStringLiteral("\r\r") + QString::fromUtf8(e.what()), this);
    }
    Lezen(position);
}

void TDOS9080Form::Verwijderen()
{
    if (!ksb::crm::onRow(CDSh) || MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ? "), this) != 6)
        return;
    const bool types = Soort <= 3;
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        if (types) {
            report(this, QStringLiteral("FOUT : Type kon niet worden verwijderd !"),
                   proxy.D_CRM_DeleteType(CDSh.FieldByName(QStringLiteral("Soort")).AsInteger(),
                                          CDSh.FieldByName(QStringLiteral("ProjID")).AsInteger(),
                                          CDSh.FieldByName(QStringLiteral("TaskID")).AsInteger(),
                                          CDSh.FieldByName(QStringLiteral("TypeID")).AsInteger())
                       .get());
        } else {
            auto g = ksb::datasnap::makeRecord<TCRMOpvGroep>();
            g->ReadFromDS(CDSh);
            report(this, QStringLiteral("FOUT : Groep kon niet worden verwijderd !"),
                   proxy.D_CRM_OPVGroep_Delete(g.get()).get());
        }
    } catch (const std::exception &e) {
        MsgError(0, {},
                 (types ? QStringLiteral("FOUT : Type kon niet worden verwijderd")
                        : QStringLiteral("FOUT : Groep kon niet worden verwijderd"))
                     + QStringLiteral("\r\r") + QString::fromUtf8(e.what()),
                 this);
    }
    Lezen(-1);
}

void TDOS9080Form::OpenNested(const std::function<void(TDOS9080Form *)> &prepare, bool besideThis)
{
    auto *nested = new TDOS9080Form(m_dm, this);
    prepare(nested);
    if (besideThis)
        nested->move(frameGeometry().right(), y());
    QPointer<TDOS9080Form> alive(nested);
    ksb::ui::Presenter::instance().exec(nested);
    delete alive.data(); // closed or not, it goes with its showing
}

void TDOS9080Form::Definities()
{
    if (!BTNdef->isEnabled())
        return;
    const QString oms = CDSh.FieldByName(QStringLiteral("oms")).AsString();
    if (Soort == 0) {
        const int group = CDSh.FieldByName(QStringLiteral("TypeID")).AsInteger();
        OpenNested([group, oms](TDOS9080Form *w) { w->StelIn(1, group, 0, oms); }, true);
    } else if (Soort == 5) {
        const QString groep = CDSh.FieldByName(QStringLiteral("GROEP")).AsString();
        OpenNested([groep, oms](TDOS9080Form *w) { w->StelIn(6, groep, oms); }, false);
    }
}

void TDOS9080Form::StatusLijst()
{
    if (!BTNstatus->isEnabled())
        return;
    const QString oms = CDSh.FieldByName(QStringLiteral("oms")).AsString();
    const int typeId = CDSh.FieldByName(QStringLiteral("TypeID")).AsInteger();
    const int group = ProjID;
    if (ProjID <= 0)
        OpenNested([typeId, oms](TDOS9080Form *w) { w->StelIn(3, typeId, 0, oms); }, true);
    else
        OpenNested([group, typeId, oms](TDOS9080Form *w) { w->StelIn(2, group, typeId, oms); }, true);
}

void TDOS9080Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(2);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDOS9080Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PanelScale, ClientVar::UserSchaal);
}
