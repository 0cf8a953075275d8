/*
 * Opens, stores and test-prints reminder templates on top of the general document generator.
 * Opening goes from the level dialog to a new page, then fetches the template's rows from the
 * server into CDSrg and builds the page from them. Saving lets the base class handle the rows
 * first and then sends them, with the page's settings, to the server. The level and model kept on
 * each page decide which template a save addresses.
 */
#include "RappelGenerator.h"

#include "BackgroundJobs.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "KSB9302.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QTabWidget>

using ksb::memtable::TFDMemTable;

TRappelGenerator::TRappelGenerator(QTabWidget *pPaginaControl, TFDMemTable *pCDS, TDMForm *dm)
    : TDocGenerator(pPaginaControl, pCDS, dm)
{
}

void TRappelGenerator::CreateActions()
{
    TDocGenerator::CreateActions();
    MyActionList.AddAction(QStringLiteral("Test"), [this](QObject *) { RunTestReport(); },
                           [this] { return ActivePage() != nullptr; });
}

std::unique_ptr<TDocument> TRappelGenerator::CreateDocument()
{
    return std::make_unique<TRappelDoc>();
}

void TRappelGenerator::OpenDocument(QObject *)
{
    TKSB9302Form dialog(PageControl);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted)
        OpenTemplate(dialog.Soort(), dialog.Model(), dialog.SoortText());
}

// The page must exist before the rows are read into it. A load error is reported, yet the page
// stays open and still gets its level, model and title. Modified is cleared after these steps, so
// that opening does not count as an edit.
void TRappelGenerator::OpenTemplate(int pSoort, int pModel, const QString &pTitel)
{
    if (!NewDocument())
        return;
    LoadTemplateRows(pSoort, pModel);
    if (const QString error = LoadFromRows(); !error.isEmpty())
        MsgError(0, {}, error, PageControl);
    TRappelDoc *doc = ActivePAge();
    doc->Soort = pSoort;
    doc->Model = pModel;
    doc->SetTitel(pTitel);
    doc->Modified = false;
    PageControl->setTabText(PageControl->indexOf(ActiveView()->Tab), pTitel);
}

void TRappelGenerator::LoadTemplateRows(int pSoort, int pModel)
{
    // Closing first means that every early return below leaves the table closed, not filled with
    // the rows of the previously opened template.
    CDSrg->Close();
    if (!DM)
        return;
    auto proxy = DM->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    std::unique_ptr<TResult> r;
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> sets;
    try {
        sets = proxy->B_RG_OpenDoc(pSoort, pModel, r);
    } catch (const std::exception &) {
        return; // an empty document, as after a refused read
    }
    if (!r || !r->IsSuccess || !sets)
        return;
    if (TFDMemTable *rg = sets->GetDataSet(QStringLiteral("RG"))) {
        // The structure is copied before opening because the loop below matches fields purely by
        // index.
        CDSrg->CopyStructure(*rg);
        CDSrg->Open();
        for (rg->First(); !rg->Eof(); rg->Next()) {
            CDSrg->Append();
            for (int i = 0; i < rg->FieldCount(); ++i)
                CDSrg->Fields(i).SetAsVariant(rg->Fields(i).AsVariant());
            CDSrg->Post();
        }
    }
}

void TRappelGenerator::SaveDocumentAs(QObject *)
{
    TRappelDoc *doc = ActivePAge();
    if (!doc)
        return;
    TKSB9302Form dialog(PageControl);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    // Set before saving, since StoreTemplate sends the level it finds on the page. Cancelling the
    // dialog leaves it untouched.
    doc->Soort = dialog.Soort();
    SaveDocument(CDSrgd);
}

// The base class runs first because StoreTemplate sends these same rows. Modified is cleared here
// only once the server has accepted them; a null table skips the sending.
void TRappelGenerator::SaveDocument(TFDMemTable *pCDS)
{
    TDocGenerator::SaveDocument(pCDS);
    if (pCDS && ActivePAge() && StoreTemplate(*pCDS))
        ActivePAge()->Modified = false;
}

// Needs an active page, which SaveDocument checks beforehand. Returns false without a message when
// there is no connection object, but reports both an exception and a refusal by the server.
bool TRappelGenerator::StoreTemplate(TFDMemTable &rows)
{
    TRappelDoc *doc = ActivePAge();
    std::unique_ptr<TResult> r;
    try {
        auto proxy = DM ? DM->RequireKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return false;
        r = proxy->B_RG_SaveDoc(doc->Soort, doc->Model, doc->Titel(), doc->Layout(), doc->BodyStart(),
                                doc->BottomMarge(), doc->PaperSize(), QString(), QString(), &rows);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Kon bestand niet opslaan\r\r") + QString::fromUtf8(e.what()), PageControl);
        return false;
    }
    if (!r || !r->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("Kon bestand niet opslaan"), r.get(), PageControl);
        return false;
    }
    return true;
}

// Queues the test report as a background job. Of the page itself, only its level is passed on
// here.
void TRappelGenerator::RunTestReport()
{
    TRappelDoc *doc = ActivePAge();
    if (!doc || !DM || !DM->BGJobs)
        return;
    auto pars = TRappelTestPars::Create(doc->Soort);
    pars->MSoort = 0;
    pars->RNr = 9310;
    DM->BGJobs->AddBGMethod2(pars.get(), {});
}
