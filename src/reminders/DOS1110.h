#pragma once

// "Rappels Opmaken": the options of a reminder run. The relations window binds its
// relation list (SetDataset), sets OnOkButton and, after OK, reads the controls to submit
// the run. "Rappels opmaken" is enabled while the bound list's current row is a customer;
// it keeps the days overdue as the default of the next opening (bookkeeping parameter
// row 24 in the data module's cache, not sent to the server) and closes with OK.

#include "ReminderDialog.h"

#include "DataSource.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class TDMForm;
class TQVCalendar;

class TDOS1110Form : public ksb::reminders::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1110Form)
public:
    TDOS1110Form(TDMForm *dm, QWidget *owner);

    void SetDataset(ksb::memtable::TFDMemTable *pDS);
    bool CanRun() const;
    void BTNAfdrukkenClick();

    std::function<void(QObject *sender)> OnOkButton;

    QGroupBox *GRBopties;
    QComboBox *CBWie, *CBberekenop;
    TQVCalendar *EDverwerktTot;
    QCheckBox *CHvervallen, *CHnegatief, *CHBetUitsplitsen;
    QSpinBox *EDdagenvv;
    QPushButton *BTNAfdrukken, *BTNCancel;
    ksb::memtable::TDataSource DSRadr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
