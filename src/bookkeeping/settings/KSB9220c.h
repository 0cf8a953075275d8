#pragma once

// The opening figures of the annual VAT listing from a workbook: a VAT number in the
// chosen form, the turnover and the VAT per row, from the start row to the first row
// with an empty column A. Step 1 normalises each number to "BE0XXX.XXX.XXX", checks it
// and adds the rows up per number (more than ten errors stop it); step 2 sends what the
// last check added up, after removing the stored figures of the kind and year when asked.

#include "MemTable.h"
#include "WorkbookImport.h"

class QComboBox;
class TDMForm;

// The columns of the VAT-listing figures: kl, jaar, btwnr, omzet and btw.
void DefineListingFields(ksb::memtable::TFDMemTable &t);

class TKSB9220cForm : public ksb::settings::WorkbookImportDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9220cForm)
public:
    TKSB9220cForm(TDMForm *dm, QWidget *owner);

    void StelIn(const QString &pKL, int pJaar);
    bool CheckVatListingExcel();
    void ImportVatListing();
    // Column A's text in the chosen form as "BE0XXX.XXX.XXX" (form 0 unchanged).
    static QString Normalised(const QString &text, int form);

    QString CurrKL = QStringLiteral("K");
    int CurrJaar = 0;
    ksb::memtable::TFDMemTable CDSi;
    QComboBox *CBformaat;

private:
    void line(const QString &text);
    QString kindAndYear() const;

    TDMForm *m_dm; // not owned
    int m_errors = 0;
    bool m_checked = false; // the last check passed: CDSi is what step 2 sends
};
