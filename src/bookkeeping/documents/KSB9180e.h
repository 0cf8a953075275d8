#pragma once

// The payroll department conversion row: the department of the payroll statement and the
// analytic account of the dossier's department plan it is booked on, chosen in a grid of
// the plan's analytic accounts.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDMForm;

namespace ksb::memtable {
class TFDMemTable;
}

class TKSB9180eForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9180eForm)
public:
    explicit TKSB9180eForm(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB9180eForm() override;

    // Fills the grid with the analytic accounts of the plan.
    void StelInPlanKode(const QString &pPlanKode);
    // Change of the conversion row under the cursor of pDS: the department locked, its
    // analytic account chosen.
    void StelIn(ksb::memtable::TFDMemTable &pDS);
    bool Controle();

    QLineEdit *EDsodarek, *EDselarek;
    QLabel *LBLsodarek;
    QTableWidget *GRIDarek;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Kies(int row);
    void ToonGekozen();

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
