#pragma once

// "IC-Listing Opmaken": the period, calendar year and document status of a new
// intra-community listing. A pre-check counts the documents of the period that are not
// finished; "Ok " is offered only after it, and unfinished purchases or sales make the
// listing a provisional one. Any change of period, year or status asks for a new check.

#include <QDate>
#include <QDialog>

#include <utility>

class QComboBox;
class QPushButton;
class QSpinBox;
class TDMForm;
class TDocumentCounters;

class TKSB3301Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3301Form)
public:
    explicit TKSB3301Form(TDMForm *dm, QWidget *parent = nullptr);

    void OpstartParam(int pMode, int pJaar, int pKw);
    void Controle();
    void Opmaken();
    // The first and last day of the chosen period.
    std::pair<QDate, QDate> PeriodeDatums() const;

    int Mode = 0;
    int CurrXTotal = 0, CurrWTotal = 0;
    QComboBox *CBkw, *CBstatus;
    QSpinBox *EDjaar;
    TDocumentCounters *Tellers;
    QPushButton *BTNcontrole, *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void wisTellers();

    TDMForm *m_dm; // not owned
};
