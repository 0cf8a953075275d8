#pragma once

// "Toevoegen/Wijzigen Boekingsvoorstel": one line of a booking proposal. The account is
// taken only after its check (Enter in the account field): "*1*" stands for the
// relation's own account, any other text goes through the ledger's account lookup. OK is
// enabled only while the warning is empty: a line number, a checked account that is no
// centralisation account.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDMForm;
namespace ksb::memtable {
class TFDMemTable;
}

class TDOS1054bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1054bForm)
public:
    explicit TDOS1054bForm(TDMForm *dm, QWidget *parent = nullptr);

    // A new line: mode "I", F/C, document kind ("A" or "V") and its line number.
    void SetPar(const QString &pMode, const QString &pFC, const QString &pSoortDoc, int pLynnr);
    // The current row of a proposal's lines.
    void FillFields(const ksb::memtable::TFDMemTable &pDS);
    // The account check of Enter in the account field.
    void CheckRekening();
    // Shows the warning; true when it is empty (OK enabled).
    bool Valideer();

    QString CurrFC, CurrSoortDoc, SelBvrst;
    QStringList SLbvrst;
    bool BrsOk = false;
    QWidget *PANELlynnr;
    QSpinBox *EDlynnr;
    QLineEdit *EDbrs;
    QLabel *LBLbrsoms, *LBLaftrekp, *LBLWarning;
    QComboBox *CBbvrst, *CBsoort, *CBbtwt;
    QDoubleSpinBox *EDbedrag, *EDaftrekp;
    QPushButton *BTNok, *BTNannuleren;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void VulLijsten();
    bool IsCentralisatie(const QString &brs);
    void Bevestig();

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
