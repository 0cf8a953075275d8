#pragma once

// "Definitie Uitgebreide Selecties": the dossier's stored extended selections, listed by
// number; one is added through the composing dialog or deleted after a question. A stored
// selection is never changed. The list is read again after every change, and a refused
// change is shown with the server's texts.

#include "MemTable.h"

#include <QDialog>

class QPushButton;
class QTableView;
class TDMForm;

class TDOS9100Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9100Form)
public:
    explicit TDOS9100Form(TDMForm *dm, QWidget *parent = nullptr);

    void Lezen(int pPosition);
    void Toevoegen();
    void Verwijderen();
    void ZetKnoppen();

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QPushButton *BTNh_insert, *BTNh_delete;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
