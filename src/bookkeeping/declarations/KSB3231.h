#pragma once

// "Exporteren naar Excel": the VAT number, turnover and VAT of every line of a client
// listing into three columns of a worksheet, from a start row; a new workbook or a copy
// of the user's own profile workbook.

#include "MemTable.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDMForm;

class TKSB3231Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3231Form)
public:
    explicit TKSB3231Form(TDMForm *dm, QWidget *parent = nullptr);

    void OpstartParams(int pPeriode, int pSort, const QString &pKL);
    void LeesListingLijnen();
    void ExporteerNaarExcel();

    int vJaar = 0, vSort = 0;
    QString vKL;
    ksb::memtable::TFDMemTable CDSe;
    QString ExportFile; // the workbook the last export wrote

    QLineEdit *EDfname, *EDStartRow, *EDbtwnr, *EDOmzet, *EDbtw;
    QPlainTextEdit *Memo;
    QPushButton *BTNexporteer;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
