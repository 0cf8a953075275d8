#pragma once

// "Rekening": the account card. Empty for a new account or loaded from the current row of
// the ledger list (FillFields); Ok (or F12 after a passing check) copies every control
// into CurrAR, which the ledger window sends. The card calls no server; it reads the VAT
// codes, VAT rates and account groups from the data module's caches.

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TAr;
class TDMForm;

namespace ksb::memtable {
class TFDMemTable;
}

class TKSB2001Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2001Form)
public:
    // dm: the data module whose caches fill the lists (not owned; may be null in tests).
    explicit TKSB2001Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2001Form() override;

    // Loads the current row of pCDS; nothing without a current row.
    void FillFields(const ksb::memtable::TFDMemTable &pCDS);
    // The check of the card: the memo's lines; Ok enabled exactly when there are none.
    bool ControleKaart();
    void VulRekening();

    std::unique_ptr<TAr> CurrAR;
    QStringList SLbtwc;
    QList<int> SLGroep;

    QTabWidget *TABcontrol;
    QLineEdit *EDbrs, *EDoms, *EDzoek, *EDaftrekp, *EDoms2, *EDoms3, *EDoms4;
    QCheckBox *CHKlocked, *CHKca, *CHKcv, *CHKcf, *CHKcd, *CHKanal, *CHKhoev, *CHKafpunt, *CHKf28150;
    QComboBox *CBgroep, *CBbtwt, *CBsoort, *CBca, *CBcv, *CBcf, *CBcd;
    QLineEdit *EDfbprive, *EDfpprive, *EDfbverworpen, *EDfpverworpen, *EDfbmanueel;
    QPushButton *BTNok, *BTNannuleren;
    QPlainTextEdit *MEMOfouten;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildBasisTab();
    QWidget *BuildBtwTab();
    QWidget *BuildExtraTab();
    // Shows the VAT-return grids of the code chosen in `combo` in its six fields.
    void ShowGrids(QComboBox *combo);
    void ClampAftrekP();

    TDMForm *m_dm; // not owned
};
