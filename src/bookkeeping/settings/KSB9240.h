#pragma once

// The dossier's payment methods of purchase and sales invoices ("Beheer Betalingwijzen
// (Aan- en Verkoop)"): number, description and whether documents paid with the method are
// left out of the XML payment orders. A new window on every opening, freed when it
// closes. Refused writes are shown with the server's texts and leave the list as it was.

#include "MemTable.h"

#include <QWidget>

class QPushButton;
class QTableView;
class TDMForm;

class TKSB9240Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9240Form)
public:
    TKSB9240Form(TDMForm *dm, QWidget *owner);
    ~TKSB9240Form() override;

    // Reads the list; the cursor on -9999 the last row, -1 the first, else that record.
    void LeesLijst(int pPosition);
    void BTNinsertClick();
    void BTNeditClick();
    void BTNdeleteClick();

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QPushButton *BTNinsert, *BTNedit, *BTNdelete;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ZetKnoppen();
    // One write; the message pair of the operation when it fails. True on success.
    bool Write(const QString &mode, int nr, const QString &oms, bool isVoldaan, const QString &refused,
               const QString &failed);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
