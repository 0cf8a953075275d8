#pragma once

// The openings of customers and suppliers and of the annual VAT listing. The first page
// shows the server's totals of the provisional and definitive openings of the chosen
// kind, opens the entry template, starts the import, books the openings definitively
// (replacing or adding) and removes them. The second page lists the VAT-listing figures
// of a kind and calendar year, imports, removes and checks them.

#include "MemTable.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableView;
class TDMForm;
class TTMSFNCEdit;

class TKSB9220Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9220Form)
public:
    TKSB9220Form(TDMForm *dm, QWidget *owner);
    ~TKSB9220Form() override;

    void CBklChange();
    void RefreshTotals();
    void OpenTemplate();
    void ImportOpenings();
    void Process(bool pReplace);
    void DeleteProvisional();
    void DeleteProvisionalOfOne();
    void DeleteDefinitive();
    void ReadListing();
    void ImportListing();
    void DeleteListing();
    void CheckListing();

    QString CurrKL = QStringLiteral("K");
    QString CurrKLbtwl = QStringLiteral("K");
    bool ExcelOpen = false;

    ksb::memtable::TFDMemTable CDSbtwl;
    QListWidget *LB;
    QStackedWidget *TCmain;
    QWidget *TIov, *TIbtwl;
    QComboBox *CBkl;
    TTMSFNCEdit *EDtotdbv, *EDtotcrv, *EDsaldbv, *EDsalcrv, *EDtotdbd, *EDtotcrd, *EDsaldbd, *EDsalcrd;
    QLabel *LBLmu1, *LBLmu2, *LBLmu3, *LBLmu4;
    QPlainTextEdit *MEMOov;
    QTabWidget *TCov, *TCbtwl;
    QPushButton *BTNingave, *BTNimporteren, *BTNverwerken1, *BTNverwerken2, *BTNdelete1, *CornerButton2,
        *CornerButton3;
    QRadioButton *RBk, *RBl;
    QSpinBox *SBjaar;
    QPushButton *CornerButton1, *BTNbtwlimport, *BTNbtwldelete, *BTNbtwlcontrole;
    QTableView *GRIDh;
    TTMSFNCEdit *EDtotomzet, *EDtotbtw;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void Build();
    void SyncKindOfListing();
    int ListingYear() const;

    TDMForm *m_dm; // not owned
};
