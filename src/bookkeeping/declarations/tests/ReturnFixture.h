#pragma once

// The demo dossier of DemoDossierFixture (dossier 1 "Demo BV" is a mixed taxable person)
// with the dossier's and the year's VAT parameters read, the check texts in a Par folder
// and the declaration windows registered. The demo holds two returns of this year: 1
// (June, made) and 2 (fourth quarter, checked, with a deduction ratio).

#include "DemoDossierFixture.h"

#include <memory>

class TKSB3020Form;

class ReturnFixture : public DemoDossierFixture {
protected:
    void setClientState() override;
    void readParameters() override;

    void exec(const QString &sql, const QVariantList &values = {});
    void bookFixedReturns();
    // The editor opened on a return as the documents hub opens it (flags from the store).
    std::unique_ptr<TKSB3020Form> openReturn(int volgnr);
};

// The first sheet inside a written workbook.
inline const QString kSheet1 = QStringLiteral("xl/worksheets/sheet1.xml");
