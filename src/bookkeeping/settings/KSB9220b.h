#pragma once

// The openings import from a workbook: one opening of a customer or supplier per row,
// columns A to Q, from the start row to the first row with an empty column A, on the
// sheet that was active when the workbook was saved. Step 1 reads and checks every row
// and asks the server whether each name and VAT number is a relation; the report reads
// newest first. Step 2 sends the rows that the last passing check read as provisional
// openings, after removing the earlier ones when asked; it may be repeated.

#include "KSB500Objects.h"
#include "WorkbookImport.h"

#include <QStringList>

#include <vector>

class TDMForm;

class TKSB9220bForm : public ksb::settings::WorkbookImportDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9220bForm)
public:
    TKSB9220bForm(TDMForm *dm, QWidget *owner);
    ~TKSB9220bForm() override;

    void StelIn(const QString &pKL);
    // Step 1: true when the check passed (no errors; warnings allowed).
    bool CheckOpeningsExcel();
    // Step 2.
    void ImportOpeningsExcel();

    // The latest document date of an opening: the day before the earliest start of the
    // fiscal years of kind 500 or higher known to the data module (0: none known).
    TDateTime LatestOpeningDate() const;

    QString CurrKL = QStringLiteral("K");

private:
    // The report: lines put on top (newest first) or at the bottom; shown in the memo at
    // the end of a step.
    void top(const QString &line);
    void bottom(const QString &line);
    void showReport();

    TDMForm *m_dm; // not owned
    QStringList m_top;    // lines put on top, oldest first
    QStringList m_bottom; // lines at the bottom, in order
    // The rows of the last check that passed: what step 2 sends.
    std::vector<TOpenBoeking> m_checked;
};
