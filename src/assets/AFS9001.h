#pragma once

// The two group dialogs: "Toevoegen Hoofdgroep" (a main group: code and description) and
// "Toevoegen Subgroep" (a sub group: code, description, its five ledger accounts checked
// against the open year's ledger, the default method and periods, and whether it is
// active). The caller reads CurrAFS after Ok.

#include "AFS500Objects.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TDMForm;
namespace ksb::memtable {
class TFDMemTable;
}

class TAFS9001Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS9001Form)
public:
    explicit TAFS9001Form(QWidget *parent = nullptr);
    ~TAFS9001Form() override;

    // Prepares a change of an existing main group; its state goes back as it was.
    void VulVelden(const QString &pNiv1, const QString &pOms, const QString &pIsActief = QStringLiteral("J"));
    bool CheckOKButton();

    std::unique_ptr<TAFSgroepen> CurrAFS;
    QLineEdit *EDniv1, *EDoms;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void done(int r) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QString m_isActief = QStringLiteral("J");
};

class TAFS9003Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS9003Form)
public:
    explicit TAFS9003Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS9003Form() override;

    // A new sub group of main group pNiv1.
    void StelIn(const QString &pNiv1);
    // A change of the sub group in the current row of pCDS.
    void VulVelden(const ksb::memtable::TFDMemTable &pCDS);
    // Counts what is missing or unknown, shows each account's description beside it and
    // enables Ok (and the active box) only when nothing is.
    int Controle();

    QString CurrNiv1;
    std::unique_ptr<TAFSgroepen> CurrAFS;
    QLineEdit *EDniv2, *EDoms, *EDbrs_inv, *EDbrs_afs, *EDbrs_kos, *EDbrs_meer, *EDbrs_min;
    QLineEdit *EDinv_oms, *EDafs_oms, *EDkos_oms, *EDmeer_oms, *EDmin_oms;
    QComboBox *CBmethode;
    QLineEdit *EDduurtijd, *EDbmtjaren;
    QCheckBox *CBactief;
    QPushButton *BTNcontrole, *BTNok, *BTNannuleren;

protected:
    void done(int r) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void okOff();

    TDMForm *m_dm; // not owned
    bool m_filling = false;
};
