#pragma once

// "Periodes Toevoegen": the fiscal year whose months and/or quarters are generated, and
// the addition their titles get ("Geen", the year, or a text of the user's).

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDMForm;

class TKSB9152Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9152Form)
public:
    explicit TKSB9152Form(TDMForm *dm, QWidget *parent = nullptr);

    // Refills the fiscal years, last first, and selects pBJ.
    void SetBJ(int pBJ);
    // The selected fiscal year; -1 when none.
    int MyBJ = -1;
    QMap<int, int> SLBJ; // combo item -> fiscal-year number

    QComboBox *CBbj;
    QCheckBox *CHmaanden, *CHkwartalen;
    QRadioButton *RBgeen, *RBjaar, *RBandere;
    QLineEdit *EDanex;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
