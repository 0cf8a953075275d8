/*
 * Asks for the settings of the analytic matrix report; it collects choices and makes no report
 * itself. LoadPlans fills the plans, choosing one runs CBplannenChange and LoadAccounts, and
 * UpdateStart enables BTNstart once a plan and both ends of the account range are chosen. The
 * combo boxes show descriptions while SLplannen and SLarek hold the codes at the same index, so
 * they must be filled together. BTNstartClick stores the chosen accounts and accepts; dates and
 * document kinds are read from the controls through the getters.
 */
#include "ANL2000.h"
#include "NamedControls.h"

#include "AnalyticsKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MISC500Objects.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ksb::ui::plainButton;
using ksb::analytics::sqlText;

namespace {

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// A maxLength of 0 leaves Qt's default limit in place, as for EDtoestand.
QLineEdit *edit(QWidget *parent, const char *name, const QString &text, int maxLength)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

TANL2000Form::TANL2000Form(TDMForm *dm, QWidget *owner)
    : EntryDialog(owner, "ANL2000Form", QStringLiteral("Afdrukken Analytische Matrix"), 560, 460), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    auto *f = new QFormLayout;
    EDtoestand = edit(PANELscale, "EDtoestand", QString(), 0);
    EDvanbrs = edit(PANELscale, "EDvanbrs", QStringLiteral("100000"), 6);
    EDtotbrs = edit(PANELscale, "EDtotbrs", QStringLiteral("799999"), 6);
    CBplannen = combo(PANELscale, "CBplannen");
    CBvanarek = combo(PANELscale, "CBvanarek");
    CBtotarek = combo(PANELscale, "CBtotarek");
    EDvan = new TQVCalendar(PANELscale);
    EDvan->setObjectName(QStringLiteral("EDvan"));
    // The period starts out as BJVanDatum up to BJTotDatum; BTNperClick can replace both dates.
    EDvan->SetDate(ClientVar::BJVanDatum);
    EDtot = new TQVCalendar(PANELscale);
    EDtot->setObjectName(QStringLiteral("EDtot"));
    EDtot->SetDate(ClientVar::BJTotDatum);
    BTNper = plainButton(PANELscale, "BTNper", QStringLiteral("Selecteer Periode"));
    // The date fields have no size of their own in a row.
    for (TQVCalendar *date : {EDvan, EDtot})
        date->setFixedSize(120, EDvanbrs->sizeHint().height());
    auto *dates = new QHBoxLayout;
    dates->addWidget(EDvan);
    dates->addWidget(new QLabel(QStringLiteral("Tot : "), PANELscale));
    dates->addWidget(EDtot);
    dates->addWidget(BTNper);
    dates->addStretch(1);
    auto *kinds = new QHBoxLayout;
    // The array holds the addresses of the members, so the loop both creates each box and stores
    // it. The object name takes the caption's first letter in lower case: "VER" becomes CHBv. All
    // four start checked.
    const std::pair<QCheckBox **, const char *> boxes[] = {{&CHBa, "AAN"}, {&CHBv, "VER"}, {&CHBf, "FIN"}, {&CHBd, "DIV"}};
    for (const auto &[box, caption] : boxes) {
        *box = new QCheckBox(QLatin1String(caption), PANELscale);
        (*box)->setObjectName(QStringLiteral("CHB") + QString::fromLatin1(caption).left(1).toLower());
        (*box)->setChecked(true);
        kinds->addWidget(*box);
    }
    kinds->addStretch(1);
    CBstatus = combo(PANELscale, "CBstatus",
                     {QStringLiteral("Enkel de Definitief Geboekte Documenten"), QStringLiteral("Alle Documenten")});
    CBstatus->setCurrentIndex(0);
    CBrtype = combo(PANELscale, "CBrtype", {QStringLiteral("PDF-formaat"), QStringLiteral("XML-Formaat")});
    CBrtype->setCurrentIndex(0);
    f->addRow(QStringLiteral("Toestand op : "), EDtoestand);
    f->addRow(QStringLiteral("Van Grootboekrekening : "), EDvanbrs);
    f->addRow(QStringLiteral("Tot Grootboekrekening : "), EDtotbrs);
    f->addRow(QStringLiteral("Analytisch Plan : "), CBplannen);
    f->addRow(QStringLiteral("Van Analytische Rekening : "), CBvanarek);
    f->addRow(QStringLiteral("Tot Analytische Rekening : "), CBtotarek);
    f->addRow(QStringLiteral("Van : "), dates);
    f->addRow(QStringLiteral("Op te nemen boekingen : "), kinds);
    f->addRow(QStringLiteral("Documenten : "), CBstatus);
    f->addRow(QStringLiteral("Resultaat : "), CBrtype);
    v->addLayout(f);
    v->addStretch(1);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    BTNstart = plainButton(PANELscale, "BTNstart", QStringLiteral("Rapport Opmaken"));
    BTNcancel = plainButton(PANELscale, "BTNcancel", QStringLiteral("Annuleren"));
    bar->addWidget(BTNstart);
    bar->addWidget(BTNcancel);
    v->addLayout(bar);

    connect(BTNper, &QPushButton::clicked, this, [this] { BTNperClick(); });
    connect(BTNstart, &QPushButton::clicked, this, [this] { BTNstartClick(); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(CBplannen, &QComboBox::currentIndexChanged, this, [this] { CBplannenChange(); });
    connect(CBvanarek, &QComboBox::currentIndexChanged, this, [this] { UpdateStart(); });
    connect(CBtotarek, &QComboBox::currentIndexChanged, this, [this] { UpdateStart(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // Comes last because it ends in UpdateStart, which uses BTNstart and both account boxes.
    LoadPlans();
}

void TANL2000Form::LoadPlans()
{
    // Adding the first plan would make it current and load its accounts; with the signals blocked
    // the dialog opens without a chosen plan and with BTNstart disabled.
    const QSignalBlocker quiet(CBplannen);
    CBplannen->clear();
    SLplannen.clear();
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("ANLPLANH"), QStringLiteral("*"), QStringLiteral("islocked = 'N'"),
                                QStringLiteral("plankode"), -1, -1)) {
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            CBplannen->addItem(t.FieldByName(QStringLiteral("oms")).AsString());
            SLplannen << t.FieldByName(QStringLiteral("plankode")).AsString();
        }
        t.Close();
    }
    CBplannen->setCurrentIndex(-1);
    CBvanarek->setCurrentIndex(-1);
    CBtotarek->setCurrentIndex(-1);
    UpdateStart();
}

void TANL2000Form::CBplannenChange()
{
    const int i = CBplannen->currentIndex();
    // Without a chosen plan the stored plan and its accounts are emptied together, so UpdateStart
    // cannot accept an account of an earlier plan.
    if (i < 0 || i >= SLplannen.size()) {
        SelectedPlanKode.clear();
        SelectedPlanOms.clear();
        CBvanarek->clear();
        CBtotarek->clear();
        SLarek.clear();
        UpdateStart();
        return;
    }
    SelectedPlanKode = SLplannen[i];
    SelectedPlanOms = CBplannen->currentText();
    LoadAccounts();
}

void TANL2000Form::LoadAccounts()
{
    {
        // Blocked so that UpdateStart does not run against half-filled lists; it is called once
        // after the block instead.
        const QSignalBlocker quietFrom(CBvanarek), quietTo(CBtotarek);
        CBvanarek->clear();
        CBtotarek->clear();
        SLarek.clear();
        if (m_dm && m_dm->Open_aTBL(QStringLiteral("ANLPLAND"), QStringLiteral("*"),
                                    QStringLiteral("plankode = %1 AND islocked = 'N'").arg(sqlText(SelectedPlanKode)),
                                    QStringLiteral("arek"), -1, -1)) {
            auto &t = m_dm->aTBL;
            for (t.First(); !t.Eof(); t.Next()) {
                // The code is kept as read and trimmed only for display: "100  " with the
                // description "Algemeen" shows as "100 - Algemeen" while SLarek keeps the spaces.
                const QString arek = t.FieldByName(QStringLiteral("arek")).AsString();
                const QString text =
                    arek.trimmed() + QStringLiteral(" - ") + t.FieldByName(QStringLiteral("oms")).AsString().trimmed();
                CBvanarek->addItem(text);
                CBtotarek->addItem(text);
                SLarek << arek;
            }
            t.Close();
        }
        // Preselects the whole range: five accounts give 0 and 4. Without accounts both become -1,
        // which UpdateStart rejects.
        CBvanarek->setCurrentIndex(SLarek.isEmpty() ? -1 : 0);
        CBtotarek->setCurrentIndex(int(SLarek.size()) - 1);
    }
    UpdateStart();
}

void TANL2000Form::UpdateStart()
{
    // Checked against SLarek rather than the box's own count, because BTNstartClick uses the index
    // to fetch the code there.
    const auto inRange = [this](const QComboBox *c) { return c->currentIndex() >= 0 && c->currentIndex() < SLarek.size(); };
    BTNstart->setEnabled(!SelectedPlanKode.isEmpty() && inRange(CBvanarek) && inRange(CBtotarek));
}

void TANL2000Form::BTNperClick()
{
    if (!m_dm)
        return;
    const auto periode = m_dm->KiesPeriode(this);
    // Returning without a period leaves both dates as they were.
    if (!periode)
        return;
    EDvan->SetDate(periode->VanDatum);
    EDtot->SetDate(periode->TotDatum);
}

void TANL2000Form::BTNstartClick()
{
    // Repeats the button's condition for direct calls, so the indexes used below lie within
    // SLarek.
    if (!BTNstart->isEnabled())
        return;
    SelectedVanARek = SLarek.value(CBvanarek->currentIndex());
    SelectedTotARek = SLarek.value(CBtotarek->currentIndex());
    done(QDialog::Accepted);
}

// This getter and those below read the controls at the moment of the call, so the dialog object
// must still exist when the caller asks; the account codes, in contrast, are fixed by
// BTNstartClick.
double TANL2000Form::VanDatum() const
{
    return EDvan->Date();
}

double TANL2000Form::TotDatum() const
{
    return EDtot->Date();
}

bool TANL2000Form::SoortDocA() const
{
    return CHBa->isChecked();
}

bool TANL2000Form::SoortDocV() const
{
    return CHBv->isChecked();
}

// Reads CHBf, the box captioned "FIN"; left alone by the user it reports true, as it starts
// checked.
bool TANL2000Form::SoortDocF() const
{
    return CHBf->isChecked();
}

bool TANL2000Form::SoortDocD() const
{
    return CHBd->isChecked();
}
