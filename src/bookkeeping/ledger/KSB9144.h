#pragma once

// "Subtotaal": the account ranges of one subtotal, each added, changed or deleted with one
// remote call after which the ranges are read again. A range list the server refuses
// stays closed and empty without a message.

#include "BalanceKit.h"

class TKSB9144Form : public ksb::balance::ScaledWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9144Form)
public:
    explicit TKSB9144Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB9144Form() override;

    void SetSubtot(int pDossier, int pSub, const QString &pOMS);
    // pRecNo the record to return to; -1 the first row.
    void LeesBereiken(int pRecNo);
    void ToevoegenBereik();
    void WijzigenBereik();
    void VerwijderenBereik();
    void RowChanged();

    ksb::memtable::TFDMemTable CDSbalsd;
    QTableView *GRIDh;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;
    QMenu *PopupMenu;
    QAction *pm_Toevoegen, *pm_Wijzigen, *pm_Verwijderen;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool RangeDialog(const QString &title, QString &van, QString &tot);

    int Dossier = 0;
    int Subtot = 0;
    ksb::balance::DisplayModel *m_model;
};
