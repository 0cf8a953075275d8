#pragma once

// "Toevoegen Financieel uittreksel": the header of a new bank or cash statement. It
// proposes the next number and the begin balance from the journal's last statement and
// shows the balance of the journal's account; it creates nothing itself: the journals
// browser reads the fields after OK (1) and inserts the statement. Cancel gives 2.

#include "DateTime.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TDMForm;
class TQVCalendar;
class TTMSFNCEdit;

class TKSB0201Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0201Form)
public:
    // dm: the data module whose gate hands out the proxy (not owned).
    explicit TKSB0201Form(TDMForm *dm, QWidget *owner = nullptr);

    // Presets the dialog for journal pDagb on account pBrs in currency pMunt, with the
    // date pDatum kept inside the fiscal year. pOms is not used.
    bool StelIn(const QString &pDagb, const QString &pOms, const QString &pBrs, const QString &pMunt, int pMuntDec,
                TDateTime pDatum);
    // The date checks; OK is enabled exactly when they pass.
    bool Controle();

    // The date checks shared by the new-document dialogs: one "FOUT : ..." line per rule
    // the date breaks (outside the fiscal year, outside the active period).
    static QStringList DateErrors(TDateTime date);
    // The date kept inside the open fiscal year.
    static TDateTime ClampIntoYear(TDateTime date);

    TTMSFNCEdit *EDfin_doc;
    QLineEdit *EDfin_revisie;
    TQVCalendar *EDfin_bdatum;
    TTMSFNCEdit *EDfin_bs;
    TTMSFNCEdit *EDfin_es;
    TTMSFNCEdit *EDfin_koers;
    QPlainTextEdit *MEMOcomm;
    QLabel *LBLfin_mu1, *LBLfin_mu2, *LBLfin_saldo, *LBLerr;
    QPushButton *BTNok, *BTNcancel;

    QString CurrDagb, CurrBrs, CurrMunt, CurrMuntSymbool;
    int CurrMuntDec = 2;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void LeesMuntKoers();
    void LeesLaatsteUittreksel();

    TDMForm *m_dm; // not owned
    QWidget *LYscale;
};
