#pragma once

// Splitting the amount of one waiting purchase line ("Investering uitsplitsen") or sales
// line ("Verkoopbedrag uitsplitsen") into parts with their own descriptions. The dialog
// sends nothing: its caller books the split (SplitsLijn).

#include "MemTable.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDMForm;
class TQVCalendar;

class TAFS1020Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS1020Form)
public:
    explicit TAFS1020Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS1020Form() override;

    void StelIn(const QString &pSoort, const QString &pOms, const QString &pBrs, const QString &pBrsAfpcode, double pBedrag);
    void BerekenSaldo();
    // Adds a part (the parameter dialog proposes the line's description and the balance).
    void VoegLijnToe();
    void VerwijderLijn();

    QString CurrSoort, CurrBrs, CurrBrsAfpcode, SelDagb;
    QStringList SLdagb;
    double tmpTotaal = 0, tmpSaldo = 0;
    // Row volgnr 0 is the line, 1.. the parts; the grid shows the parts only.
    ksb::memtable::TFDMemTable CDStmp;

    QLabel *LBLinvoms, *LBLboekjaar;
    QLineEdit *EDbedragInv, *EDtotaal, *EDsaldo;
    QPushButton *BTNtoevoegen, *BTNverwijderen, *BTNok, *BTNcancel;
    QTableView *GRIDh;
    TQVCalendar *EDbdatum;
    QComboBox *CBdagb;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void CheckOKButton();
    void zetKnoppen();

    TDMForm *m_dm; // not owned
};

namespace ksb::assets {

// The split protocol of the new-purchases and sale-price windows: the dialog for the
// line, then on Ok the server books the split. Nothing when the dialog was cancelled or
// its table could not be saved; else whether the server booked it (the outcome shown).
std::optional<bool> SplitsLijn(TDMForm *dm, QWidget *owner, const QString &kind, const QString &oms, const QString &brs,
                               const QString &code, double amount);

} // namespace ksb::assets
