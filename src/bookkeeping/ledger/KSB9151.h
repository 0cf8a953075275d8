#pragma once

// "Periode Toevoegen": one period's fiscal year (or "Diverse Periodes"), title and
// dates, for adding a period or changing one. The window that opens it sends them.

#include "DateTime.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDMForm;
class TQVCalendar;

class TKSB9151Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9151Form)
public:
    explicit TKSB9151Form(TDMForm *dm, QWidget *parent = nullptr);

    // Refills the fiscal years, last first, and selects pBJ ("Diverse Periodes" for -1).
    void SetBJ(int pBJ);
    // The chosen fiscal year: -1 for "Diverse Periodes"; set when the dialog closes.
    int MyBJ = -1;
    TDateTime Van() const;
    TDateTime Tot() const;

    QComboBox *CBbj;
    QLineEdit *EDoms;
    TQVCalendar *EDvan, *EDtot;
    QPushButton *BTNok, *BTNcancel;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ControleerOK();

    TDMForm *m_dm; // not owned
    QList<int> m_years; // fiscal-year number per combo item
};
