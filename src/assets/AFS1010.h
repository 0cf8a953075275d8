#pragma once

// "Nieuwe Investering Afwerken": completes one candidate of the new purchases (group,
// description, depreciation, accounts, investment deduction, business-assets data and the
// journal, year and date it is booked in) and writes it back into the caller's row,
// complete (status 1) or not (0) as the check finds it.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDMForm;
class TQVCalendar;
class TTMSFNCEdit;

namespace ksb::memtable {
class TFDMemTable;
}
namespace ksb::assets {
class AssetFields;
}

class TAFS1010Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS1010Form)
public:
    explicit TAFS1010Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS1010Form() override;

    // Sets the dialog up for the current row of the caller's candidates (not owned).
    void StelIn(ksb::memtable::TFDMemTable &pCDS);
    bool Controleer();
    // Writes the row with the status of a check run now; false (reported, the row
    // unchanged) when it cannot be written.
    bool Bewaar();
    void ZoekLeverancier();

    QStringList SLniv1, SLniv2, SLdagb;
    QString SelNiv1, SelNiv2;
    int LocalErr = 0;
    ksb::memtable::TFDMemTable *CDStmp = nullptr; // not owned

    QLabel *LBLboekjaar, *LBLbmt_klnaam;
    TQVCalendar *EDbdatum, *EDdatumaank, *EDbmt_datumherz;
    QComboBox *CBdagb, *CBniv1, *CBniv2;
    QTabWidget *TC;
    QWidget *TIbasis, *TIafs, *TIbmt;
    QLineEdit *EDoms, *EDbmt_klnr, *EDbmt_btwr;
    QPlainTextEdit *MEMOcomm, *MEMOctrl;
    QCheckBox *CHBopafschrijven, *CHBbmt;
    TTMSFNCEdit *EDbedrag, *EDbmt_mvh, *EDbmt_btw, *EDbmt_btw59;
    ksb::assets::AssetFields *F;
    QPushButton *BTNcheck, *BTNok, *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CBniv1Change();
    void CBniv2Change();
    void ZetGroepGegevens();
    void ZetZichtbaarheid();

    TDMForm *m_dm; // not owned
    bool m_filling = false;
};
