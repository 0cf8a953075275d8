#pragma once

// The VAT-grid equivalences of one booking proposal ("Beheer Gelijkstelling
// BTW-Roosters"): a return box treated as another for documents booked with the
// proposal, optionally with the sign reversed. Rows are added, changed and deleted
// through a small parameter dialog; a refused write is shown with the server's texts.

#include "MemTable.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TDMForm;

class TKSB9102Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9102Form)
public:
    TKSB9102Form(TDMForm *dm, QWidget *owner);

    void OpenRoosters(const QString &pSoortDoc, const QString &pFc, const QString &pBvrst, const QString &pOms);
    void Lezen(int pPosition);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void ZetKnoppen();

    QString CurrSoortDoc, CurrFc, CurrBvrst;
    ksb::memtable::TFDMemTable CDSh;
    QLabel *LBLsoortdoc;
    QTableView *GRIDh;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;

private:
    // Asks the two boxes and the sign; false when cancelled.
    bool AskBoxes(const QString &caption, QString &van, QString &naar, bool &omkeren);

    TDMForm *m_dm; // not owned
};
