#pragma once

// A purchase or sales journal: its kind of journal (ordinary or reading PEPPOL documents,
// for sales also the POS daily receipts), which documents it takes, and the upload and
// sort settings among its parameter lines. A journal without a choice of documents
// cannot be confirmed.

#include "JournalDialog.h"

class TKSB9160bForm : public ksb::settings::JournalDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9160bForm)
public:
    TKSB9160bForm(TDMForm *dm, QWidget *owner);

    // Prepares adding a journal of the kind ("A" purchase, else sales).
    void StelIn(const QString &pSoort);
    // Fills the dialog for a change of the stored journal.
    void FillFields(const QString &pSoortDoc, const QString &pDagb);
    ksb::settings::JournalValues Values() const override;

    QComboBox *CBdsoort, *CBdtype;

protected:
    void ExtraChecks(QStringList &errors) const override;
};
