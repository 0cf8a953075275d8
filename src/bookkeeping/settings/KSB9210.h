#pragma once

// The settings from which the server writes the payment files ("Parameters XML
// Betalingsopdrachten"): the identification of the initiating party and the account for
// payment differences (parameter rows 30 to 34, saved at every closing, only the rows that
// could be read and with their numbers and dates kept), the debtor bank accounts and the
// payment kinds. Refused writes of accounts and kinds show the server's texts.

#include "MemTable.h"

#include <QSet>
#include <QWidget>

class QAction;
class QLabel;
class TResult;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDMForm;
class TTMSFNCEdit;

class TKSB9210Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9210Form)
public:
    TKSB9210Form(TDMForm *dm, QWidget *owner);
    ~TKSB9210Form() override;

    void LeesParameters();
    void BewaarParameters();
    void LeesRekeningen(int pPosition);
    void LeesBetalingssoorten(int pPosition);
    void RekeningToevoegen();
    void RekeningWijzigen();
    void RekeningVerwijderen();
    void BetalingssoortToevoegen();
    void BetalingssoortWijzigen();
    void BetalingssoortVerwijderen();
    void EDbrsExit();

    ksb::memtable::TFDMemTable CDSiban, CDSpmt;
    QPushButton *BTNalg, *BTNrek, *BTNpmt;
    QStackedWidget *TCmain;
    QWidget *TIalg, *TIrek, *TIpmt, *TCfuncties;
    QTableView *GRIDiban, *GRIDpmt;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;
    QMenu *PMpmt;
    QAction *PM_Toevoegen, *PM_Wijzigen, *PM_Verwijderen;
    TTMSFNCEdit *EDbei, *EDtaxid, *EDpropid, *EDpropissuer, *EDbrs;
    QLabel *LBLbrsoms;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Build();
    void ShowPage(QWidget *page);
    void ZetKnoppen();
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    // Reads one list; the table stays closed when the read fails.
    void ReadList(ksb::memtable::TFDMemTable &table, QTableView *grid, const QString &name, const QString &order,
                  int position);
    // Shows a refused write; true when the result is a success.
    bool Stored(const TResult *result, const QString &text);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
    QSet<int> m_read; // parameter rows 30-34 that were read
};
