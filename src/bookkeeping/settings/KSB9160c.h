#pragma once

// A miscellaneous journal: its kind (ordinary, correction, depreciation, openings or SODA
// processing) and currency; its parameter lines are free text. Created ready to add one.

#include "JournalDialog.h"

class TKSB9160cForm : public ksb::settings::JournalDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9160cForm)
public:
    TKSB9160cForm(TDMForm *dm, QWidget *owner);

    // Fills the dialog for a change of the stored journal.
    void FillFields(const QString &pSoortDoc, const QString &pDagb);
    ksb::settings::JournalValues Values() const override;

    QComboBox *CBdtype, *CBmu;

protected:
    bool NormalizesCode() const override;
};
