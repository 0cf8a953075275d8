#pragma once

// "Toevoegen Terugkerende boeking": a recurring booking plan of one group: a journal entry
// of several lines that the server books a number of times from a start date, every
// month, quarter or year. The dialog shows the planned dates, checks the input and sends
// the plan. A plan the server refused, or whose answer was lost, keeps the dialog open
// with what was typed; it is sent again only when the server was not reached at all.

#include "MemTable.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class TDMForm;
class TPerJP;
class TQVCalendar;

class TKSB3720Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3720Form)
public:
    explicit TKSB3720Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3720Form() override;

    void StelIn(const QString &pGroep);
    // Fills CurrPerJP from the controls.
    void VulPerJP();
    void ToonPlanning();
    void ControleerBoeking();
    void BerekenTotalen();
    void ZetKnoppen();
    void ToevoegenLijn();
    void WijzigenLijn();
    void VerwijderenLijn();
    // Sends the plan; closes the dialog once it is stored.
    void ToevoegenPerJP();

    QString CurrGroep;
    std::unique_ptr<TPerJP> CurrPerJP;
    int CurrXErr = 0;
    ksb::memtable::TFDMemTable CDSjp;

    QLineEdit *EDoms;
    TQVCalendar *EDstartdatum;
    QSpinBox *SBaantal;
    QComboBox *CBsoortaantal, *CBboekingen;
    QTableView *GRIDjp;
    QTableWidget *GRIDp;
    QLabel *LBLtotdb, *LBLtotcr, *LBLsaldb, *LBLsalcr;
    QPlainTextEdit *MEMOctrl, *MEMOcomm;
    QPushButton *BTNok, *BTNannuleren, *BTNinsert, *BTNedit, *BTNdelete;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void done(int r) override;

private:
    // The line dialog's values as a row of CDSjp; false (with a message) when its number
    // is taken by another line.
    bool StoreLine(class TKSB9192Form &dialog, bool insert);

    TDMForm *m_dm; // not owned
};
