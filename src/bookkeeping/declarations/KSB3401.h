#pragma once

// "Intrastat Aangifte": month, calendar year, flow and which documents count for a new
// Intrastat declaration. A pre-check counts the month's unfinished documents; "Ok " is
// offered only after it, and unfinished documents of the flow's own kind (purchases for
// arrivals, sales for dispatches) ask before a provisional declaration is made.

#include <QDialog>

class QComboBox;
class QPushButton;
class QSpinBox;
class TDMForm;
class TDocumentCounters;

class TKSB3401Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3401Form)
public:
    explicit TKSB3401Form(TDMForm *dm, QWidget *parent = nullptr);

    // pKw: the month's index 0 to 11; a year below 1950 becomes last year.
    void OpstartParam(int pJaar, int pKw);
    void Controle();
    void Bevestig();

    // The flow of the chosen entry: 19 or 29.
    int Stelsel() const;
    int CurrXErr() const { return m_currXErr; }
    int CurrXTotal() const { return m_currXTotal; }

    QComboBox *CBkw, *CBstelsel, *CBstatus;
    QSpinBox *EDjaar;
    TDocumentCounters *Tellers;
    QPushButton *BTNcontrole, *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void wisTellers();

    TDMForm *m_dm; // not owned
    int m_currXErr = 0, m_currXTotal = 0;
};
