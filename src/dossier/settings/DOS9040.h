#pragma once

// "Gegevens Overbrengen/Importeren": fills the open dossier from another dossier of the
// customer (reference data, copied on the server) or with customers or suppliers from a
// workbook. The workbook import has two steps: step 1 reads and checks the sheet and keeps
// the accepted rows, step 2 sends them; after a successful import the rows are gone, so a
// second press adds nothing.

#include "DossierSettingsKit.h"

#include "DOS500Objects.h"
#include "MemTable.h"
#include "Record.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class TDMForm;

class TDOS9040Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9040Form)
public:
    TDOS9040Form(TDMForm *dm, QWidget *owner);

    void BTNzoekClick();
    void LeesDossiers();
    void EnableStartButton();
    void BTNstartClick();
    void Importeren();
    void BTNdialogClick();
    // Step 1; the number of faults, -1 when the workbook could not be opened.
    int CheckRelationsExcel();
    void ImportRelationsExcel();

    QTabWidget *TC;
    QLineEdit *EDzoek, *EDfname;
    QComboBox *CBavdossiers, *CBexcel_kl, *CBformaat, *CBexcel_actie;
    QCheckBox *CHBkl, *CHBlev, *CHBbv, *CHBmu, *CHBzip, *CHBisgc, *CHMenu, *CHBdiv, *CHBdeletefirst;
    QPushButton *BTNzoek, *BTNstart, *BTNdialog, *BTNExcel_Stap1, *BTNExcel_Stap2;
    QSpinBox *SBstartrij;
    QPlainTextEdit *MEMOexcel;

    QList<int> SLavdossiers;
    ksb::memtable::TFDMemTable CDSdossiers;
    ksb::datasnap::TObjectList<TADR> CurrADRList;
    ksb::datasnap::TObjectList<TADRContact> CurrCONTACTList;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QWidget *CopyTab();
    QWidget *WorkbookTab();
    void Log(const QString &line);

    TDMForm *m_dm; // not owned
    bool m_filling = false;
};
