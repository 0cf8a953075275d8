#pragma once

// The groups of periodic bookings: accrual groups (kind 0) with their journal and counter
// account, recurring groups (kind 1) with their journal. A change is sent once more after
// a connection test only when the connection failed; a refusal is shown at once.

#include "MemTable.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TDMForm;
class TKSBServerMethodsClient;
class TTMSFNCEdit;

// One group: code (fixed once added), description, ordinary miscellaneous journal and,
// for an accrual group, the counter account ("*1*": the relation's own account).
class TKSB9260bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9260bForm)
public:
    TKSB9260bForm(TDMForm *dm, QWidget *owner);

    void SetSoort(int pSoort);
    void FillFields(const ksb::memtable::TFDMemTable &pDS);
    void ZoekBrs();
    void CheckFields();

    int CurrSoort = 0;
    bool BrsOk = false;
    QString SelDagb;
    QStringList SLdagb;
    QWidget *PANELheader;
    TTMSFNCEdit *EDgroep, *EDoms, *EDbrs;
    QComboBox *CBdagb;
    QLabel *LBLbrs, *LBLbrsoms;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};

class TKSB9260Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9260Form)
public:
    TKSB9260Form(TDMForm *dm, QWidget *owner);
    ~TKSB9260Form() override;

    void LeesGroepen(int pPosition);
    void GroepToevoegen();
    void GroepWijzigen();
    void GroepVerwijderen();

    int CurrSoort = 0;
    ksb::memtable::TFDMemTable CDSh;
    QRadioButton *RBafboekingen, *RBgewone;
    QTableView *GRIDh;
    QPushButton *BTNinsert, *BTNedit, *BTNdelete;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Runs `attempt` on a proxy; when the connection fails, once more after a connection
    // test. False (after the messages) when both failed to reach the server.
    bool Twice(const std::function<void(TKSBServerMethodsClient &)> &attempt);

    TDMForm *m_dm; // not owned
};
