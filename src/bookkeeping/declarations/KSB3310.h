#pragma once

// "IC-Listing": the lines of one intra-community listing (customer, foreign VAT number,
// code, amount, the period a line corrects), its comment for the tax authority and the
// internal remarks. A user adds, changes and removes lines and checks the numbers while
// the listing is below status 2. Created without being shown, the same window writes
// the listing's Intervat file (ExportToXML): one amount per period, code and number.

#include "MemTable.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB3310Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3310Form)
public:
    explicit TKSB3310Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3310Form() override;

    void OpstartParams(int pVolgNr, int pPeriode, int pKW, int pStatus, const QString &pOms, const QString &pComment,
                       const QString &pOpm);
    // The written file, or "" when nothing was written.
    QString ExportToXML();
    void Controle();

    // False when the lines could not be read (the reason was shown). pRecNo: the record
    // to go to afterwards (the first when it no longer exists).
    bool LeesLijnen(int pRecNo = 1);
    void StelActiesIn();
    void VoegToe();
    void Wijzig();
    void Verwijder();
    void BewaarCommentaar();

    int VolgNr = 0, Periode = 0, Kw = 0, Status = 0;
    ksb::memtable::TFDMemTable CDSicld;

    QTabWidget *PC;
    QTableView *GRID;
    QLineEdit *EDtotaal, *EDsel;
    QLabel *LBLSymbool;
    QComboBox *CBsort, *CBSel;
    QPlainTextEdit *MEMOCOMM, *MemoOpm;
    QAction *ACToevoegen, *ACWijzigen, *ACVerwijderen, *ACControle, *ACDocument;
    QPushButton *BTNzoek, *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNcommentaar;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool hasCurrentLine() const;
    bool canChange() const;
    void sendLine(bool insert);

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
};
