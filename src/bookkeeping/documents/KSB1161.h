#pragma once

// "Historiekgegevens Document (Accepteren/Weigeren)": the acceptance decisions of one
// document, newest first, with the reason of the selected one; a row or all rows of the
// document can be deleted. One window per document, not modal; it frees itself on
// closing.
//
// Errors: a failed read leaves the list empty without a message; a refused delete is
// shown with the server's reason, and the list is read again to show what remains.

#include "MemTable.h"

#include <QWidget>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB1161Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB1161Form)
public:
    // dm: the gate (not owned).
    explicit TKSB1161Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB1161Form() override;

    // Sets the window up for one document (pDoc as shown to the user) and reads its
    // history; true.
    bool OpenHistoriek(int pBjnr, const QString &pSoortDoc, const QString &pDagb, const QString &pDoc, int pVolgnr);
    // Reads the history again: -9999 on the last row, -1 on the first, else that record.
    void LoadList(int pPosition);
    // Deletes the current row, or all rows of the document.
    void DeleteCurrent();
    void DeleteAll();

    int CurrBjnr = 0, CurrVolgnr = 0;
    QString CurrSoortDoc, CurrDagb, CurrDoc;
    ksb::memtable::TFDMemTable CDSh;

    QLabel *LBLsoort, *LBLdoc;
    QTableView *GRIDh;
    QPlainTextEdit *MEMO;
    QPushButton *BTNdelete, *BTNdeleteall;
    QAction *PM_delete, *PM_DeleteAll;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void CurrentRowChanged();
    void Delete(double pAccTs);

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
};
