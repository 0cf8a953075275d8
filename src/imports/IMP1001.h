#pragma once

// "Importeren Documenten vanuit Excel": step 1 reads one purchase or sales document per
// sheet row, from the start row down to the first row without a document number, into
// the document table of the kind, with its progress in the log; step 2 sends that table
// with a description and a comment to the server, which makes an import file of it,
// checks and books it. Cells that are not empty but no number or date are read as 0, and
// the log names them.

#include "MemTable.h"
#include "QVThread.h"

#include "ScaledDialog.h"

#include <memory>

class QBuffer;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TDMForm;

namespace ksb::office {
class XlsxReader;
}

// The remote work of step 2: B_IMP_FromExcel with the table's stream, owned here.
class TIMPImportExcelEnVerwerkenMethod : public TCustomBgMethod {
public:
    TIMPImportExcelEnVerwerkenMethod(TDMForm *dm, const QString &pSoortDoc, const QString &pOms, const QString &pComm,
                                     std::unique_ptr<QBuffer> pStream, bool pVerwerken, bool pBoeken);
    ~TIMPImportExcelEnVerwerkenMethod() override;
    std::unique_ptr<TResult> Run(ksb::datasnap::TDSConnection *pConnection) override;

    QString SoortDoc, Oms, Comm;
    std::unique_ptr<QBuffer> Stream;

private:
    TDMForm *m_dm; // not owned
};

class TIMP1001Form : public ksb::ui::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TIMP1001Form)
public:
    TIMP1001Form(TDMForm *dm, QWidget *owner);
    ~TIMP1001Form() override;

    void StelIn(const QString &pSoortDoc);

    void ChooseFile();
    // Step 1; true when every row was read.
    bool Stap1();
    void Stap2();
    void UpdateButtons();

    // The document table of the kind: purchases (CDSdoca) or sales (CDSdocv).
    ksb::memtable::TFDMemTable CDSdoca, CDSdocv;
    QString CurrSoortDoc;
    int NextStap = 1;
    bool ExcelOpen = false;

    QLineEdit *EDfname, *EDoms;
    QPushButton *BTNfname, *BTNstap1, *BTNstap2;
    QSpinBox *EDstartrij;
    QPlainTextEdit *MEMOcomm, *MEMOr;

    // The log's lines, first line on top.
    QStringList LogLines() const { return m_log; }

private:
    void LogTop(const QString &line);
    void LogBottom(const QString &line);
    void ShowLog();
    // One sheet row into a new row of the table, by the kind's layout.
    void ReadRow(const ksb::office::XlsxReader &book, int row, ksb::memtable::TFDMemTable &table);

    TDMForm *m_dm; // not owned
    QStringList m_log;
};
