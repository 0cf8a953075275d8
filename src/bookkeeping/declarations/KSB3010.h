#pragma once

// "Toevoegen BTW aangifte": the period of a new VAT return, the documents that count, the
// advance of grid 91 for December or the fourth quarter, and the pre-check that counts
// the period's unfinished documents (purchase and sales ones make the return provisional,
// financial and miscellaneous ones are warnings). The caller reads the choices after OK.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TDMForm;
class TDocumentCounters;

class TKSB3010Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3010Form)
public:
    explicit TKSB3010Form(TDMForm *dm, QWidget *parent = nullptr);

    // pMode 1: year and period fixed. pKwartaal 1-12 a month, 31-34 a quarter.
    void Opstarten(int pMode, int pJaar, int pKwartaal);
    void Controle();
    void Opmaken();
    // F12: the input check; closes with OK when it passes.
    void InvoerControle();
    double Voorschot() const;

    int Mode = 0;
    int CurrXTotal = 0, CurrWTotal = 0;
    QSpinBox *EDjaar;
    QComboBox *CBkw, *CBstatus;
    QWidget *Panel91;
    QLineEdit *EDvoorschot;
    TDocumentCounters *Tellers;
    QPushButton *BTNcontrole, *BTNok, *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void keuzeGewijzigd();

    TDMForm *m_dm; // not owned
    bool m_gecontroleerd = false; // a pre-check of the chosen period succeeded
};
