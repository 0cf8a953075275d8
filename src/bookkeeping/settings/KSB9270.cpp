/*
 * Maintains the VAT rates per country and a block of OSS parameters below them. A stacked widget
 * switches between the list page and an edit page, while the parameters stay visible under both.
 * The Toevoegen and Wijzigen buttons set m_mode and fill the edit page, and BTNokClick sends that
 * mode with the fields and reads the list again. The parameters follow another path: they are read
 * once when the window is built and written when it closes, provided that the read succeeded.
 */
#include "KSB9270.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

using namespace ClientVar;
using namespace ksb::settings;

// Build has to run first, because the country list and both reads fill widgets that it creates.
TKSB9270Form::TKSB9270Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9270Form"));
    setWindowTitle(QStringLiteral("Beheer OSS parameters"));
    Build();
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(760, UserSchaal), ksb::ui::scaled(520, UserSchaal));

    auto &landen = m_dm->CDSlanden;
    // The country table belongs to the data module, so a filter set elsewhere could still be
    // active. It is cleared to let the loop see each country.
    landen.SetFiltered(false);
    landen.SetFilter(nullptr);
    if (landen.Active())
        for (landen.First(); !landen.Eof(); landen.Next())
            if (landen.FieldByName(QStringLiteral("eu")).AsString() == QLatin1String("J")) {
                // Combo and SLisoafk grow together, one entry each per country with eu \"J\", so a
                // combo index is also the index of its ISO code. Sorting or extending one of them
                // alone would save rates under the wrong country.
                CBlanden->addItem(landen.FieldByName(QStringLiteral("land")).AsString());
                SLisoafk << landen.FieldByName(QStringLiteral("isoafk")).AsString();
            }
    // The parameters come first; an exception there also skips the list read, as the steps share
    // one guarded call.
    ksb::session::runReportingFailure([this] {
        LeesParameters();
        PCmain->setCurrentWidget(TIbasis);
        LeesLijst(-1);
    }, this);
}

// Creates both pages, the parameter block and the button connections. Everything hangs under
// LYscale, the one widget that resizeEvent scales.
void TKSB9270Form::Build()
{
    LYscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(LYscale);
    auto *v = new QVBoxLayout(LYscale);
    PCmain = named<QStackedWidget>(LYscale, "PCmain");
    v->addWidget(PCmain, 1);

    // Created without a parent; PCmain takes ownership when the page is added further down. The
    // same holds for TIiu.
    TIbasis = named<QWidget>(nullptr, "TIbasis");
    auto *bv = new QVBoxLayout(TIbasis);
    auto *bh = new QHBoxLayout;
    BTNtoevoegen = button(TIbasis, "BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = button(TIbasis, "BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNverwijderen = button(TIbasis, "BTNverwijderen", QStringLiteral("Verwijderen"));
    for (auto *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        bh->addWidget(b);
    bh->addStretch(1);
    bv->addLayout(bh);
    GRIDh = grid(TIbasis, "GRIDh", &CDSh,
                 {{QStringLiteral("land"), QStringLiteral("Land"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                  {QStringLiteral("isoafk"), QStringLiteral("ISO Code"), Qt::AlignCenter, {}},
                  {QStringLiteral("rooster"), QStringLiteral("BTW rooster"), Qt::AlignCenter, {}},
                  {QStringLiteral("tarief"), QStringLiteral("BTW%"), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("0.00")}});
    bv->addWidget(GRIDh, 1);
    PCmain->addWidget(TIbasis);

    TIiu = named<QWidget>(nullptr, "TIiu");
    auto *iv = new QVBoxLayout(TIiu);
    LBLiu_titel = named<QLabel>(TIiu, "LBLiu_titel");
    LBLiu_titel->setText(QStringLiteral("Toevoegen/Wijzigen"));
    iv->addWidget(LBLiu_titel);
    auto *f = new QFormLayout;
    CBlanden = combo(TIiu, "CBlanden", {});
    f->addRow(QStringLiteral("Land : "), CBlanden);
    EDrooster = textEdit(TIiu, "EDrooster");
    EDrooster->setMaxLength(5);
    EDrooster->setMaximumWidth(80);
    f->addRow(QStringLiteral("Rooster :"), EDrooster);
    EDtarief = numberEdit(TIiu, "EDtarief", 2);
    auto *th = new QHBoxLayout;
    th->addWidget(EDtarief);
    th->addWidget(new QLabel(QStringLiteral("%"), TIiu));
    th->addStretch(1);
    f->addRow(QStringLiteral("BTW-percentage : "), th);
    // The texts of this combo and the next are themselves the values sent to the server and
    // searched for when a row is edited. Translating or rewording them would change the stored
    // data.
    CBsupplytype = combo(TIiu, "CBsupplytype", {QStringLiteral("GOODS"), QStringLiteral("SERVICES")});
    f->addRow(QStringLiteral("OSS Supplytype : "), CBsupplytype);
    CBvatratetype = combo(TIiu, "CBvatratetype", {QStringLiteral("STANDARD"), QStringLiteral("REDUCED")});
    f->addRow(QStringLiteral("OSS VatRateType : "), CBvatratetype);
    iv->addLayout(f);
    auto *ih = new QHBoxLayout;
    BTNok = button(TIiu, "BTNok", QStringLiteral("Ok"));
    BTNannuleren = button(TIiu, "BTNannuleren", QStringLiteral("Annuleren"));
    ih->addStretch(1);
    ih->addWidget(BTNok);
    ih->addWidget(BTNannuleren);
    iv->addLayout(ih);
    iv->addStretch(1);
    PCmain->addWidget(TIiu);

    auto *lower = group(LYscale, "PANELparameters", QString());
    auto *lf = new QFormLayout(lower);
    // Here the index is stored, not the text, so the order of the entries is part of the data: 0
    // is Unie-regeling, 1 Niet-Unieregeling and 2 Invoerregeling. New entries belong at the end.
    CBsoort = combo(lower, "CBsoort",
                    {QStringLiteral("Unie-regeling"), QStringLiteral("Niet-Unieregeling"), QStringLiteral("Invoerregeling")});
    lf->addRow(QString(), CBsoort);
    EDissuectry = textEdit(lower, "EDissuectry");
    EDissuectry->setMaxLength(2);
    EDissuectry->setMaximumWidth(60);
    lf->addRow(QStringLiteral("Issue Country Code : "), EDissuectry);
    EDunie_nr = textEdit(lower, "EDunie_nr");
    lf->addRow(QStringLiteral("Unie-regeling : VAT number : "), EDunie_nr);
    EDnietunie_nr = textEdit(lower, "EDnietunie_nr");
    lf->addRow(QStringLiteral("Niet-Unieregeling : Voes Nr : "), EDnietunie_nr);
    EDinvoer_nr = textEdit(lower, "EDinvoer_nr");
    lf->addRow(QStringLiteral("Invoerregeling : IOSS Nr : "), EDinvoer_nr);
    v->addWidget(lower);

    // Connects a button to a member function and runs each click through runReportingFailure, so
    // the handlers need no exception handling of their own.
    const auto wire = [this](QPushButton *b, void (TKSB9270Form::*action)()) {
        connect(b, &QPushButton::clicked, this,
                [this, action] { ksb::session::runReportingFailure([this, action] { (this->*action)(); }, this); });
    };
    wire(BTNtoevoegen, &TKSB9270Form::BTNtoevoegenClick);
    wire(BTNwijzigen, &TKSB9270Form::BTNwijzigenClick);
    wire(BTNverwijderen, &TKSB9270Form::BTNverwijderenClick);
    wire(BTNok, &TKSB9270Form::BTNokClick);
    wire(BTNannuleren, &TKSB9270Form::BTNannulerenClick);
}

// Fills the parameter block from rows 70, 71 and 72, using the data module's shared table aTBL,
// which is closed again after use. When a row is absent its fields keep their initial contents.
void TKSB9270Form::LeesParameters()
{
    if (!m_dm->Open_aTBL(QStringLiteral("KSBPM1"), QStringLiteral("*"), QStringLiteral("nr in (70,71,72)"),
                         QStringLiteral("nr"), -1, -1))
        return;
    auto &t = m_dm->aTBL;
    for (t.First(); !t.Eof(); t.Next()) {
        const QString oms = t.FieldByName(QStringLiteral("oms")).AsString();
        switch (t.FieldByName(QStringLiteral("nr")).AsInteger()) {
        // Row 70 carries three values: the scheme index in getal1, the country code in par1 and
        // the number in oms. The other two rows supply only oms.
        case 70:
            CBsoort->setCurrentIndex(t.FieldByName(QStringLiteral("getal1")).AsInteger());
            EDissuectry->setText(t.FieldByName(QStringLiteral("par1")).AsString());
            EDunie_nr->setText(oms);
            break;
        case 71: EDnietunie_nr->setText(oms); break;
        case 72: EDinvoer_nr->setText(oms); break;
        default: break;
        }
    }
    t.Close();
    // Set as the last step, so a failed open or an exception halfway leaves it false and
    // BewaarParameters will not write half-filled fields over the stored ones.
    m_parametersRead = true;
}

// Called from closeEvent. It sends all five values on each close, changed or not. After an
// unsuccessful read it does nothing, since the fields then do not show what is stored.
void TKSB9270Form::BewaarParameters()
{
    if (!m_parametersRead)
        return;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    const auto result = proxy->B_OSSpar_Save(CBsoort->currentIndex(), EDissuectry->text(), EDunie_nr->text(),
                                             EDnietunie_nr->text(), EDinvoer_nr->text());
    if (!result || !result->IsSuccess)
        MsgErrorEx(1, {}, QStringLiteral("FOUT : bij opslaan parameters"), result.get(), this);
}

void TKSB9270Form::LeesLijst(int pPosition)
{
    // Closed before the read, so a failed read leaves an empty grid. The Active checks in the edit
    // and delete handlers then stop those actions.
    CDSh.Close();
    // The list is read on the session's connection without the gate's connection test.
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    std::unique_ptr<TResult> result;
    const auto sets = proxy.B_OSSpar_Get(QString(), result);
    if (!result || !result->IsSuccess || !sets || !sets->GetDataSet(QStringLiteral("OSSPAR")))
        return;
    CDSh.AppendData(*sets->GetDataSet(QStringLiteral("OSSPAR")));
    placeCursor(GRIDh, CDSh, pPosition);
}

// Opens the edit page for a new rate. The fields that BTNwijzigenClick locks are enabled again
// here, and each field is reset because the page still holds the values of its last use.
void TKSB9270Form::BTNtoevoegenClick()
{
    m_mode = QStringLiteral("I");
    LBLiu_titel->setText(QStringLiteral("Toevoegen OSS land/rooster"));
    for (QWidget *w : std::initializer_list<QWidget *>{CBlanden, EDrooster, CBsupplytype, CBvatratetype})
        w->setEnabled(true);
    CBlanden->setCurrentIndex(CBlanden->count() > 0 ? 0 : -1);
    EDrooster->clear();
    EDtarief->SetFloatValue(0);
    CBsupplytype->setCurrentIndex(0);
    CBvatratetype->setCurrentIndex(0);
    PCmain->setCurrentWidget(TIiu);
    CBlanden->setFocus();
}

// Opens the edit page on the current row. Country and rooster are locked, so an update keeps the
// values the row already had for them.
void TKSB9270Form::BTNwijzigenClick()
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0)
        return;
    m_mode = QStringLiteral("U");
    LBLiu_titel->setText(QStringLiteral("Wijzigen OSS land/rooster"));
    CBlanden->setEnabled(false);
    EDrooster->setEnabled(false);
    // The values are trimmed because they are compared as whole texts below; trailing spaces would
    // make indexOf and findText miss.
    const auto field = [this](const char *name) { return CDSh.FieldByName(QString::fromLatin1(name)).AsString().trimmed(); };
    CBlanden->setCurrentIndex(SLisoafk.indexOf(field("isoafk")));
    EDrooster->setText(field("rooster"));
    EDtarief->SetFloatValue(CDSh.FieldByName(QStringLiteral("tarief")).AsFloat());
    // A stored \"GOODS\" selects index 0 and \"SERVICES\" index 1. Other text gives -1, an empty
    // choice that BTNokClick reports as missing.
    CBsupplytype->setCurrentIndex(CBsupplytype->findText(field("supplytype"), Qt::MatchExactly));
    CBvatratetype->setCurrentIndex(CBvatratetype->findText(field("vatratetype"), Qt::MatchExactly));
    PCmain->setCurrentWidget(TIiu);
    EDtarief->setFocus();
}

// Serves adding and editing alike; m_mode, \"I\" or \"U\", tells the server which of the two it
// is. The missing choices are gathered first, so the user gets them in one message and the page
// stays open.
void TKSB9270Form::BTNokClick()
{
    QStringList missing;
    // This range check also protects the SLisoafk lookup below, which uses the same index.
    if (CBlanden->currentIndex() < 0 || CBlanden->currentIndex() >= SLisoafk.size())
        missing << QStringLiteral("Land");
    if (CBsupplytype->currentIndex() < 0)
        missing << QStringLiteral("OSS Supplytype");
    if (CBvatratetype->currentIndex() < 0)
        missing << QStringLiteral("OSS VatRateType");
    if (!missing.isEmpty()) {
        MsgError(1, {}, QStringLiteral("FOUT : Niet gekozen : ") + missing.join(QStringLiteral(", ")), this);
        return;
    }
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result = proxy->B_OSSpar_IUD(m_mode, SLisoafk[CBlanden->currentIndex()], EDrooster->text(),
                                                CBsupplytype->currentText(), CBvatratetype->currentText(),
                                                EDtarief->FloatValue());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("FOUT : bij opslaan Rooster"), result.get(), this);
    }
    PCmain->setCurrentWidget(TIbasis);
    LeesLijst(-1);
}

// Nothing was sent, so the list needs no new read and keeps its cursor. The leftover field values
// and m_mode do no harm, as both ways into the page set them again.
void TKSB9270Form::BTNannulerenClick()
{
    PCmain->setCurrentWidget(TIbasis);
}

// Deletes the current row after a confirmation. The row's own values are sent, untrimmed, and not
// those of the edit page, which may hold an earlier entry.
void TKSB9270Form::BTNverwijderenClick()
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0)
        return;
    if (MsgQuestion(9, {5}, QString(), this) != mrYes)
        return;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    const auto field = [this](const char *name) { return CDSh.FieldByName(QString::fromLatin1(name)).AsString(); };
    const auto result = proxy->B_OSSpar_IUD(QStringLiteral("D"), field("isoafk"), field("rooster"), field("supplytype"),
                                            field("vatratetype"), CDSh.FieldByName(QStringLiteral("tarief")).AsFloat());
    // The list is read again only after a successful delete; otherwise it stays as it was, with
    // the cursor on the same row.
    if (result && result->IsSuccess)
        LeesLijst(-1);
    else
        MsgErrorEx(1, {}, QStringLiteral("FOUT : bij verwijderen Rooster"), result.get(), this);
}

// The parameters have no save button: closing the window is what stores them. The event goes on to
// the base class after the save, also when the server refused it.
void TKSB9270Form::closeEvent(QCloseEvent *event)
{
    ksb::session::runReportingFailure([this] { BewaarParameters(); }, this);
    QWidget::closeEvent(event);
}

void TKSB9270Form::keyReleaseEvent(QKeyEvent *event)
{
    // Escape closes the window from either page and is not a cancel: it passes through closeEvent,
    // so the parameters are saved while an unfinished entry on the edit page is dropped.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TKSB9270Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(LYscale, UserSchaal);
}
