#pragma once

// "Detail van BTW Rooster": the bookings behind one grid of a VAT return, searched on the
// server (optionally around an amount), their total against the return's amount, and a
// report of the list as a background job.

#include "DateTime.h"
#include "MemTable.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TBTWARPars;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB3021Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3021Form)
public:
    TKSB3021Form(TDMForm *dm, QWidget *owner);
    ~TKSB3021Form() override;

    void Open(int pVolgnr, const QString &pRooster, double pTotaal);
    void Zoek();
    void Rapport();
    // The report parameters of the current search (what Rapport submits).
    std::unique_ptr<TBTWARPars> RapportParameters() const;

    int CurrVolgnr = 0;
    QString CurrRooster;
    double CurrAangifteTotaal = 0;
    TDateTime CurrVanDatum = 0, CurrTotDatum = 0;
    ksb::memtable::TFDMemTable CDSh;

    QTableView *GRIDh;
    QComboBox *CBsorted;
    QPushButton *BTNzoek, *BTNrapport;
    QCheckBox *CHBbedrag;
    QLineEdit *EDbedrag, *EDafwijking, *EDberekendtotaal, *EDaangiftetotaal, *EDverschil;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void searchAmounts(double &bedrag, double &afwijking) const;
    void Totalen();

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
};
