#pragma once

// What the two-step workbook imports share: the file with its chooser, the start row,
// whether the earlier imported figures go first, the two step buttons and the report.
// Step 1 is enabled once a file is named, step 2 once the last check passed; typing a
// new file name sends the user back to step 1. The step actions come from the dialog.

#include <QDialog>

class QFormLayout;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TTMSFNCEdit;

namespace ksb::settings {

class WorkbookImportDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkbookImportDialog)
public:
    int NextStep = 0;
    TTMSFNCEdit *EDfname;
    QPushButton *BRNopenen, *BTNstap1, *BTNstap2;
    QSpinBox *EDstartrij;
    QRadioButton *RBvervangend, *RBbehouden;
    QPlainTextEdit *MEMOr;

protected:
    WorkbookImportDialog(QWidget *owner, const char *name, const QString &title, const QString &step1, int startRow);
    // Binds the steps: `check` answers whether the check passed.
    void setSteps(std::function<bool()> check, std::function<void()> import);
    void keyReleaseEvent(QKeyEvent *event) override;
    // The rows of the file, start row and any rows a dialog adds.
    QFormLayout *Fields;

private:
    void SetButtons();
};

} // namespace ksb::settings
