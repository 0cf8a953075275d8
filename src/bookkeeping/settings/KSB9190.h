#pragma once

// The miscellaneous journal-entry templates of the open fiscal year ("Parameters : Beheer
// Journaalposten Diverse Verrichtingen"): numbered, titled sets of booking lines, added,
// renamed and deleted here. Their lines are edited in the line editor of the financial
// and miscellaneous documents, which this window offers once it exists.

#include "MemTable.h"

#include <QWidget>

class QPushButton;
class QTableView;
class TDMForm;

class TKSB9190Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9190Form)
public:
    TKSB9190Form(TDMForm *dm, QWidget *owner);

    void Lezen(int pPosition);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void Definieren();
    void ZetKnoppen();

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QPushButton *BTNinsert, *BTNedit, *BTNdelete, *BTNdef;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Asks the description; false when cancelled.
    bool AskDescription(const QString &caption, QString &oms);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
