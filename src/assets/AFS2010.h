#pragma once

// "Investering Wijzigen": the full edit of an investment without depreciation lines
// (groups, description, amount, depreciation method and accounts, investment
// deduction). The check only informs: Ok always closes with the record filled, and the
// server decides.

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
class TAFSh;
class TDMForm;
class TQVCalendar;
class TTMSFNCEdit;

namespace ksb::memtable {
class TFDMemTable;
}
namespace ksb::assets {
class AssetFields;
}

class TAFS2010Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2010Form)
public:
    explicit TAFS2010Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2010Form() override;

    // Fills the dialog from the current row of the register's list.
    void StelIn(ksb::memtable::TFDMemTable &pCDS);
    bool Controleer();
    void Bewaar();

    int CurrBjnr = 0, CurrVolgnr = 0, CurrSoortInv = 0, LocalErr = 0;
    QStringList SLniv1, SLniv2;
    QString SelNiv1, SelNiv2;
    std::unique_ptr<TAFSh> CurrAFSh;

    QLabel *LBLomsinv;
    QTabWidget *TC;
    QWidget *TIbasis, *TIafs;
    QComboBox *CBniv1, *CBniv2;
    QLineEdit *EDoms;
    QPlainTextEdit *MEMOcomm, *MEMOctrl;
    TQVCalendar *EDdatumaank;
    TTMSFNCEdit *EDbedrag;
    QCheckBox *CHBopafschrijven;
    ksb::assets::AssetFields *F;
    QPushButton *BTNcheck, *BTNok, *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void CBniv1Change();
    void CBniv2Change();
    void ZetGroepGegevens();
    void ZetZichtbaarheid();

    TDMForm *m_dm; // not owned
    bool m_filling = false;
    // The stored depreciation state: "X" (out of service) is kept while the box is untouched.
    QString m_opafschrijven;
    bool m_stateTouched = false;
};

// "Investering Wijzigen" for an investment with depreciation lines: description,
// information, purchase date, depreciation switch and investment deduction only.
class TAFS2011Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2011Form)
public:
    explicit TAFS2011Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2011Form() override;

    void StelIn(ksb::memtable::TFDMemTable &pCDS);
    bool Controleer();
    void Bewaar();

    int CurrBjnr = 0, CurrVolgnr = 0, CurrSoortInv = 0, LocalErr = 0;
    std::unique_ptr<TAFSh> CurrAFSh;

    QLabel *LBLomsinv;
    QLineEdit *EDoms;
    QPlainTextEdit *MEMOcomm, *MEMOctrl;
    TQVCalendar *EDdatumaank;
    QCheckBox *CHBopafschrijven, *CHBinvaftrek1, *CHBinvaftrek2;
    TTMSFNCEdit *EDinvaftrek1, *EDinvaftrek2;
    QLabel *LBLinvaftrek1, *LBLinvaftrek2;
    QPushButton *BTNcheck, *BTNok, *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void ZetZichtbaarheid();

    TDMForm *m_dm; // not owned
    QString m_opafschrijven;
    bool m_stateTouched = false;
};
