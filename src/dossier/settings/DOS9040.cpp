/*
 * Brings data into the open dossier in two ways, each on its own tab. The first tab searches for
 * other dossiers, lets the user tick kinds of data and has the server copy them in one call. The
 * second works in two steps: CheckRelationsExcel reads a workbook into CurrADRList and
 * CurrCONTACTList and logs what it finds, and ImportRelationsExcel sends those two lists to the
 * server. The lists are the link between the steps, so step 1 has to run before step 2 has
 * anything to send.
 */
#include "DOS9040.h"
#include "RelationImport.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "ImportCells.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"
#include "XlsxReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ksb::dossiersettings;

namespace {

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text)
{
    return named(new QCheckBox(text, parent), name);
}

} // namespace

TDOS9040Form::TDOS9040Form(TDMForm *dm, QWidget *owner)
    : TScaledDialog(owner, "DOS9040Form", QStringLiteral("Gegevens Overbrengen/Importeren"), 640, 520, Qt::Window), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    TC = named(new QTabWidget(PANELscale), "TC");
    TC->setTabPosition(QTabWidget::South);
    TC->addTab(CopyTab(), QStringLiteral("Gegevens Importeren van Ander dossier"));
    TC->addTab(WorkbookTab(), QStringLiteral("Gegevens Importeren van Excel"));
    TC->setCurrentIndex(0);
    v->addWidget(TC);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // Must follow CopyTab, which creates the combo box and the button used here. With no dossiers
    // read yet the index is -1 and the start button begins disabled.
    EnableStartButton();
}

QWidget *TDOS9040Form::CopyTab()
{
    // Created without a parent; addTab in the constructor hands the page to the tab widget, which
    // then owns it.
    auto *tab = named(new QWidget, "TIimport1");
    auto *v = new QVBoxLayout(tab);
    auto *PANELvan = named(new QWidget(tab), "PANELvan");
    auto *f = new QFormLayout(PANELvan);
    f->setContentsMargins(0, 0, 0, 0);
    auto *search = new QHBoxLayout;
    EDzoek = named(new QLineEdit(PANELvan), "EDzoek");
    BTNzoek = textButton(PANELvan, "BTNzoek", QStringLiteral("Zoek"), [this] { BTNzoekClick(); });
    search->addWidget(EDzoek, 1);
    search->addWidget(BTNzoek);
    f->addRow(QStringLiteral("Zoek Dossiers : "), search);
    CBavdossiers = named(new QComboBox(PANELvan), "CBavdossiers");
    f->addRow(QStringLiteral("Kies Dossier : "), CBavdossiers);
    v->addWidget(PANELvan);
    auto *GRBkl = named(new QGroupBox(QStringLiteral("Klanten/Leveranciers"), tab), "GRBkl");
    auto *kl = new QVBoxLayout(GRBkl);
    CHBkl = checkBox(GRBkl, "CHBkl", QStringLiteral("Overbrengen van Klanten"));
    CHBlev = checkBox(GRBkl, "CHBlev", QStringLiteral("Overbrengen van Leveranciers"));
    kl->addWidget(CHBkl);
    kl->addWidget(CHBlev);
    v->addWidget(GRBkl);
    auto *GRBdiv = named(new QGroupBox(QStringLiteral("Andere Gegevens"), tab), "GRBdiv");
    auto *div = new QVBoxLayout(GRBdiv);
    CHBbv = checkBox(GRBdiv, "CHBbv", QStringLiteral("Betalingsvoorwaarden"));
    CHBmu = checkBox(GRBdiv, "CHBmu", QStringLiteral("Munten"));
    CHBzip = checkBox(GRBdiv, "CHBzip", QStringLiteral("Landen, Postcodes en Gemeenten"));
    CHBisgc = checkBox(GRBdiv, "CHBisgc", QStringLiteral("Intrastat goederencodes"));
    CHMenu = checkBox(GRBdiv, "CHMenu", QStringLiteral("Menus van vensters overnemen"));
    CHBdiv = checkBox(GRBdiv, "CHBdiv", QStringLiteral("Diverse Parameters (talen,groepen grootboek...)"));
    for (QCheckBox *c : {CHBbv, CHBmu, CHBzip, CHBisgc, CHMenu, CHBdiv})
        div->addWidget(c);
    v->addWidget(GRBdiv);
    v->addStretch(1);
    auto *PANELstart = named(new QWidget(tab), "PANELstart");
    auto *s = new QHBoxLayout(PANELstart);
    s->setContentsMargins(0, 0, 0, 0);
    CHBdeletefirst = checkBox(PANELstart, "CHBdeletefirst",
                           QStringLiteral("Aanwezige Gegevens verwijderen alvorens het Importeren te starten"));
    BTNstart = textButton(PANELstart, "BTNstart", QStringLiteral("Importeren Beginnen"), [this] { BTNstartClick(); });
    s->addWidget(CHBdeletefirst, 1);
    s->addWidget(BTNstart);
    v->addWidget(PANELstart);
    connect(CBavdossiers, &QComboBox::currentIndexChanged, this, [this](int index) {
        // While LeesDossiers refills the list, clearing it and adding the first item both change
        // the current index. Those changes are ignored, and LeesDossiers sets the button itself
        // when it is done.
        if (m_filling)
            return;
        // The dossier that is now open cannot be its own source, so choosing it disables the
        // button. This is the same rule as in EnableStartButton; change both together.
        BTNstart->setEnabled(index >= 0 && SLavdossiers.value(index) != ClientVar::DossierID);
    });
    // Enter in this field starts the search, unlike the Enter-as-Tab handling installed for the
    // rest of the form.
    ksb::ui::keepEnter(EDzoek);
    connect(EDzoek, &QLineEdit::returnPressed, this, [this] { ksb::session::runReportingFailure([this] { BTNzoekClick(); }, this); });
    return tab;
}

QWidget *TDOS9040Form::WorkbookTab()
{
    auto *tab = named(new QWidget, "TIimport2");
    auto *v = new QVBoxLayout(tab);
    auto *f = new QFormLayout;
    auto *file = new QHBoxLayout;
    EDfname = named(new QLineEdit(tab), "EDfname");
    BTNdialog = textButton(tab, "BTNdialog", QStringLiteral("..."), [this] { BTNdialogClick(); });
    file->addWidget(EDfname, 1);
    file->addWidget(BTNdialog);
    f->addRow(QStringLiteral("Excel-bestand : "), file);
    CBexcel_kl = named(new QComboBox(tab), "CBexcel_kl");
    // The order matters: both steps turn index 0 into "K" and any other index into "L".
    CBexcel_kl->addItems({QStringLiteral("Importeren van Klanten"), QStringLiteral("Importeren van Leveranciers")});
    f->addRow(QStringLiteral("Klanten/Leveranciers : "), CBexcel_kl);
    SBstartrij = named(new QSpinBox(tab), "SBstartrij");
    SBstartrij->setRange(1, 10);
    SBstartrij->setValue(2);
    f->addRow(QStringLiteral("Startrij : "), SBstartrij);
    CBformaat = named(new QComboBox(tab), "CBformaat");
    // The index of the chosen item goes to the sheet check as the number of the format, so an item
    // inserted or moved here changes what the later numbers mean.
    CBformaat->addItems({QStringLiteral("BEXXXX.XXX.XXX"), QStringLiteral("BEXXXXXXXXXX"), QStringLiteral("XXXX.XXX.XXX"),
                         QStringLiteral("XXXXXXXXXX")});
    f->addRow(QStringLiteral("Formaat BE Btw-Nummer : "), CBformaat);
    CBexcel_actie = named(new QComboBox(tab), "CBexcel_actie");
    // The index is sent to the server as the action: 0 adds, 1 replaces. Keep the order.
    CBexcel_actie->addItems({QStringLiteral("Nieuwe Klanten/Leveranciers toevoegen aan Quarnel"),
                             QStringLiteral("Nieuwe Klanten/Leveranciers vervangen")});
    f->addRow(QStringLiteral("Actie : "), CBexcel_actie);
    v->addLayout(f);
    auto *steps = new QHBoxLayout;
    BTNExcel_Stap1 = textButton(tab, "BTNExcel_Stap1", QStringLiteral("Stap 1 : Excel bestand Inlezen en Controleren"),
                                [this] { CheckRelationsExcel(); });
    BTNExcel_Stap2 = textButton(tab, "BTNExcel_Stap2", QStringLiteral("Stap 2 : Importeren "),
                                [this] { ImportRelationsExcel(); });
    steps->addWidget(BTNExcel_Stap1);
    steps->addWidget(BTNExcel_Stap2);
    steps->addStretch(1);
    v->addLayout(steps);
    MEMOexcel = named(new QPlainTextEdit(tab), "MEMOexcel");
    MEMOexcel->setReadOnly(true);
    v->addWidget(MEMOexcel, 1);
    return tab;
}

void TDOS9040Form::BTNzoekClick()
{
    // The pattern is written back into the field, where the user sees it and LeesDossiers picks it
    // up. LeesDossiers uses the text as it stands, so a caller that skips this step searches
    // without the conversion.
    EDzoek->setText(MakeSearchPattern(EDzoek->text(), false));
    LeesDossiers();
}

// Reads the dossiers that match the search field and fills the combo box, with their ids in
// SLavdossiers at the same indexes. The rows pass through CDSdossiers, which is closed again once
// they are copied.
void TDOS9040Form::LeesDossiers()
{
    try {
        CDSdossiers.Close();
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.S_Open_Dossiers(ClientVar::KlantID, EDzoek->text().toUpper(), ClientVar::ModuleCode, 0, true, result);
        // Stays null unless the call succeeded and returned sets; the list from the previous
        // search is then left in place.
        if (auto *rows = result && result->IsSuccess && sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr) {
            CDSdossiers.AppendData(std::move(*rows));
            m_filling = true;
            SLavdossiers.clear();
            CBavdossiers->clear();
            for (CDSdossiers.First(); !CDSdossiers.Eof(); CDSdossiers.Next()) {
                // Id and name are added in pairs, so item 3 of the combo box belongs to entry 3 of
                // SLavdossiers. Skipping or sorting one of the two alone would make the import use
                // the wrong dossier.
                SLavdossiers << CDSdossiers.FieldByName(QStringLiteral("dossierid")).AsInteger();
                CBavdossiers->addItem(CDSdossiers.FieldByName(QStringLiteral("naam")).AsString());
            }
            m_filling = false;
            CDSdossiers.Close();
        }
        if (CBavdossiers->count() > 0)
            CBavdossiers->setCurrentIndex(0);
    } catch (const std::exception &e) {
        // The exception may have come halfway through the filling. Left set, the flag would make
        // the combo box ignore each later choice.
        m_filling = false;
        MsgError(0, {}, QStringLiteral("FOUT : Bij inlezen Boekjaren\r\r") + ksb::session::failureText(e), this);
    }
    // Needed even though index 0 was just selected: adding the first item had already made it
    // current while m_filling was set, so setCurrentIndex(0) signals no change and the handler has
    // not updated the button.
    EnableStartButton();
}

void TDOS9040Form::EnableStartButton()
{
    const int index = CBavdossiers->currentIndex();
    BTNstart->setEnabled(index >= 0 && SLavdossiers.value(index) != ClientVar::DossierID);
}

void TDOS9040Form::BTNstartClick()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker dat u gegevens wenst te importeren ?"), this) == 6)
        Importeren();
}

// Packs the chosen dossier and the ticked boxes into one record and lets the server do the
// copying. The confirmation is asked in BTNstartClick, so a direct call starts without a question.
void TDOS9040Form::Importeren()
{
    const int index = CBavdossiers->currentIndex();
    // A second guard besides the disabled button, since an index of -1 has no dossier id.
    if (index < 0) {
        MsgWarning2(0, {}, QStringLiteral("Kies een dossier om uit te importeren"), this);
        return;
    }
    auto pars = ksb::datasnap::makeRecord<TDOSImportPars>();
    pars->VanDossier = SLavdossiers.value(index);
    pars->KL = CHBkl->isChecked();
    pars->LEV = CHBlev->isChecked();
    pars->BV = CHBbv->isChecked();
    pars->MU = CHBmu->isChecked();
    pars->ZIP = CHBzip->isChecked();
    // This dialog has no check box for this kind, so it is switched off here and pBALsoort is
    // given -1 below.
    pars->BAL = false;
    pars->Intrastat = CHBisgc->isChecked();
    pars->Diversen = CHBdiv->isChecked();
    pars->Menus = CHMenu->isChecked();
    pars->DeleteFirst = CHBdeletefirst->isChecked();
    pars->pBALsoort = -1;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_CopyData(pars.get());
    if (result && result->IsSuccess) {
        MsgSuccess(0, {}, QStringLiteral("Importeren Gegevens succesvol"), this);
        // Runs after a successful copy, since the copied data may differ from what the program
        // read earlier.
        m_dm->LeesDOSPar(true, true, true, true, true, true, true, true, true, false, true);
    } else {
        MsgError(0, {},
                 QStringLiteral("FOUT : Bij Importeren van gegevens van ander Dossier\r\r") + (result ? result->IntMss : QString()),
                 this);
    }
}

void TDOS9040Form::BTNdialogClick()
{
    const QString file = ksb::ui::Presenter::instance().openFileName(
        this, QString(), QStringLiteral("Excel-bestanden (*.xlsx *.xls);;Alle bestanden (*)"), EDfname->text());
    // An empty name means that no file was chosen; the name already in the field is then kept.
    if (!file.isEmpty())
        EDfname->setText(file);
}

void TDOS9040Form::Log(const QString &line)
{
    MEMOexcel->appendPlainText(line);
}

// Step 1: reads the workbook, checks the rows and leaves the accepted data in the two lists for
// step 2. Returns -1 if the workbook cannot be opened, otherwise the number of errors, so 0 is the
// one result that means a clean check.
int TDOS9040Form::CheckRelationsExcel()
{
    MEMOexcel->clear();
    Log(QStringLiteral("Openen Excel-bestand ..."));
    const auto book = ksb::office::openImportWorkbook(EDfname->text(), [this](const QString &l) { Log(l); });
    if (!book)
        return -1;
    RelationSheetOptions options;
    options.kind = CBexcel_kl->currentIndex() == 0 ? QStringLiteral("K") : QStringLiteral("L");
    options.startRow = SBstartrij->value();
    options.vatFormat = CBformaat->currentIndex();
    // The check reads cells through a callback and so does not depend on the workbook class. The
    // callback refers to the local book and is valid just for this call.
    const RelationSheetResult r = CheckRelationsSheet(
        [&book](int row, const QString &column) { return book->cell(row, column); }, options, CurrADRList, CurrCONTACTList,
        [this](const QString &l) { Log(l); });
    Log(QStringLiteral("Einde Stap 1 : Controleren Importbestand"));
    // Errors do not block step 2; the log tells the user that not all addresses will be imported.
    if (r.errors == 0) {
        Log(QStringLiteral("Resultaat : Controle OK, u kunt dit bestand importeren"));
    } else {
        Log(QStringLiteral("Aantal Fouten : %1").arg(r.errors));
        Log(QStringLiteral("Resultaat : Controle Foutief, Niet alle adressen zullen geïmporteerd worden"));
    }
    return r.errors;
}

// Step 2: sends the lists built by step 1 together with the chosen kind and action. The workbook
// is not opened again, so edits made to the file after step 1 have no effect until that step is
// repeated.
void TDOS9040Form::ImportRelationsExcel()
{
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        const auto result = proxy.D_ADR_Import(CBexcel_kl->currentIndex() == 0 ? QStringLiteral("K") : QStringLiteral("L"),
                                               CBexcel_actie->currentIndex(), &CurrADRList, &CurrCONTACTList);
        if (result && result->IsSuccess) {
            Log(QStringLiteral("Adressen Succesvol geïmporteerd"));
        } else {
            Log(QStringLiteral("FOUT : Importeren mislukt !"));
            // The result can be null here, in which case empty lines are logged.
            Log(result ? result->ExtMss : QString());
            Log(result ? result->IntMss : QString());
        }
        // Sent once: what the server stored must not be added again by a second press.
        if (result && (result->IsSuccess || result->xGood > 0)) {
            // A partial success clears the lists too: with 40 addresses stored out of 50, xGood is
            // 40 and sending all again would repeat those 40. Step 1 has to be run again for the
            // rest. With nothing stored the lists stay, and so does the chance to press step 2
            // again.
            CurrADRList.Clear();
            CurrCONTACTList.Clear();
        }
    } catch (const std::exception &e) {
        // An exception skips the clearing above, so the lists are still filled afterwards.
        Log(QStringLiteral("FOUT : bij Importeren Klanten/Leveranciers !"));
        Log(ksb::session::failureText(e));
    }
}

void TDOS9040Form::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

void TDOS9040Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    } else if (event->key() == Qt::Key_F3) {
        // F3 brings the first tab forward before setting the focus, because a field on a hidden
        // tab cannot take it.
        TC->setCurrentIndex(0);
        EDzoek->setFocus();
    } else {
        TScaledDialog::keyReleaseEvent(event);
    }
}
