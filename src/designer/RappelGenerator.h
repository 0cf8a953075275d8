#pragma once

// The designer engine for reminder-letter templates: documents are TRappelDoc, opened
// and stored per reminder level on the application server (B_RG_OpenDoc, B_RG_SaveDoc),
// the level chosen in "Model Openen"; the action "Test" has the server render a test
// reminder of the active template's level (report 9310).
//
// Errors: a refused save shows "Kon bestand niet opslaan" with the server's texts and
// keeps the document as it is; a refused or empty read gives an empty document.

#include "DocGenerator.h"

class TRappelGenerator : public TDocGenerator {
    Q_OBJECT
public:
    TRappelGenerator(QTabWidget *pPaginaControl, ksb::memtable::TFDMemTable *pCDS, TDMForm *dm);

    void CreateActions() override;
    std::unique_ptr<TDocument> CreateDocument() override;
    void OpenDocument(QObject *sender) override;
    void SaveDocumentAs(QObject *sender) override;
    void SaveDocument(ksb::memtable::TFDMemTable *pCDS) override;

    TRappelDoc *ActivePAge() const { return static_cast<TRappelDoc *>(ActivePage()); }
    void OpenTemplate(int pSoort, int pModel, const QString &pTitel);
    void LoadTemplateRows(int pSoort, int pModel);
    void RunTestReport();

private:
    // Stores the rows of pCDS as the active document's template; false when refused.
    bool StoreTemplate(ksb::memtable::TFDMemTable &rows);
};
