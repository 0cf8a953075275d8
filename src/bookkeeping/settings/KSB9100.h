#pragma once

// The booking proposals of the open fiscal year ("Parameters - Boekingsvoorstellen") of one
// document kind and invoice/credit-note kind at a time: added, changed and deleted through
// the purchase or sales proposal dialog, with the VAT-grid equivalences of the current
// proposal one click away. A refused write is shown with the server's texts. Closing the
// window reads the data module's proposals again. The standard booking lines of a
// proposal open in the relations library's lines window, reached through the window
// registry (offered once it is registered).

#include "MemTable.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QTableView;
class TDMForm;

class TKSB9100Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9100Form)
public:
    TKSB9100Form(TDMForm *dm, QWidget *owner);

    // Purchase invoices, read anew; the menu calls it before showing.
    void OpenJP();
    void Lezen(int pPosition);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void Roosters();
    // The standard booking lines of the current proposal.
    void Standaard();
    void ZetKnoppen();

    QString CurrSoortDoc = QStringLiteral("A"), CurrFC = QStringLiteral("F");
    ksb::memtable::TFDMemTable CDSh;
    QComboBox *CBsoortdoc, *CBfc;
    QTableView *GRIDh;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNroosters, *BTNstandaard;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
    QList<QAction *> m_rowActions;
};
