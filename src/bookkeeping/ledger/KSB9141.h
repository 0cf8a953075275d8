#pragma once

// "Definiëren Balansstructuur": the lines of one balance structure, with adding, changing
// and deleting lines (the line dialog), turning a total into a subtotal, the ranges of a
// line's subtotal, and the lines file: all lines exported to and imported from one FDBS
// XML document. The lines of an internal structure ("I") are not changed here; importing
// into one is reserved to the login named by the installation's setting (none when empty).
// Every change is one remote call after which the lines are read again.

#include "BalanceKit.h"

class QLabel;

namespace ksb::balance {

// The login that may import a lines file into an internal structure, from the Par
// folder's "Balans.ini" (section "Structuren", key "ImportIntern"); empty: nobody.
QString internalImportLogin();
void setInternalImportLoginForTests(const QString &login);
} // namespace ksb::balance

class TKSB9141Form : public ksb::balance::ScaledWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9141Form)
public:
    explicit TKSB9141Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB9141Form() override;

    void Opstarten(const QString &pSoort, const QString &pOms, int pNR);
    // pPos: -1 or 0 the first row, 9999 the last, another number that record.
    void LeesRegels(int pPos);
    void ToevoegenRegel();
    void WijzigenRegel();
    void VerwijderenRegel();
    void TotalenNaarSubtotaal();
    void OpenSubtotaal();
    void ExporterenRegels();
    void ImporterenRegels();
    void RowChanged();
    int VolgendNummer() const { return VlgndNR; }

    QString CurrSoort;
    int CurrNR = 0;
    ksb::memtable::TFDMemTable CDSsbald;
    QLabel *LBLbalans;
    QTableView *GRIDh;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNomzetten, *BTNWijzigenSub, *BTNimport, *BTNexport;
    QTabWidget *TABcontrol;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Sends the line dialog's values as an insert or an update; false when refused.
    void SendLine(class TKSB9142Form &dialog, bool insert);

    int VlgndNR = 100;
    ksb::balance::DisplayModel *m_model;
};
