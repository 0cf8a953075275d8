#pragma once

// "BTW-Listing Opmaken": the choices for a new annual client (or supplier) listing:
// calendar year, customers or suppliers, minimum turnover, imported listing data and
// which documents count. A pre-check counts the documents of the year that are not
// finished; the listing can be asked for only after it, and unfinished sales make it a
// provisional one. The dialog makes nothing itself: its caller reads the choices.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDMForm;
class TDocumentCounters;

class TKSB3220Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3220Form)
public:
    explicit TKSB3220Form(TDMForm *dm, QWidget *parent = nullptr);

    void Opstarten(int pMode, int pJaar);
    void WisTellers();
    void VoerControleUit();
    void Opmaken();
    double Minimum() const;

    int Mode = 0;
    int CurrXTotal = 0;
    QSpinBox *EDjaar;
    QLabel *LBLmunt;
    QComboBox *CBsel, *CBstatus;
    QCheckBox *CHminimum, *chImport;
    QLineEdit *EDminimum;
    TDocumentCounters *Tellers;
    QPushButton *BTNcontrole, *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void counterIcons();

    TDMForm *m_dm; // not owned
};
