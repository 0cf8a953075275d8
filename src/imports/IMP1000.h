#pragma once

// The import files of one document kind of the open dossier ("Importeren
// Aankoopdocumenten", ...): their status, and from here the review of one file, the
// spreadsheet import, the upload of an XML import file and the deletes. Every change is a
// remote call; the window closes by hiding and goes with its owner.

#include "MemTable.h"
#include "ScaledDialog.h"

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

class TIMP1000Form : public ksb::ui::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TIMP1000Form)
public:
    TIMP1000Form(TDMForm *dm, QWidget *owner);
    ~TIMP1000Form() override;

    void StelIn(const QString &pSoortDoc);
    // pRecNo: -1 the first row, else that record (the first when missing).
    void LeesLijst(int pRecNo);
    void UpdateStates();
    // The review window of the current file, shown; null when there is none.
    QWidget *OpenFile();
    void DeleteFile();
    void DeleteFinished();
    void ImportFromExcel();
    void UploadXML();

    ksb::memtable::TFDMemTable CDSh;
    QString CurrSoortDoc;

    QPushButton *BTNuploadxml, *BTNopenen, *BTNVerwijderen, *BTNImpExcell, *BTNdeletestatus2, *BTNftp;
    QComboBox *CBsel;
    QTableView *GRIDh;
    QTabWidget *TCfuncties;
    QMenu *PM;
    QAction *pm_Openen, *pm_Verwijderen, *pm_ToevoegenExcel, *pm_UploadXML;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void AfterModal();

    TDMForm *m_dm; // not owned
};
