#pragma once

// "Inlezen Openingen": takes over the investments ("INV") or the business-assets table
// ("BMT") of a dossier that starts with the module from a workbook: the sheet's rows are
// read into a table, checked, and sent whole to the server, which stores them. Every step
// writes its lines in the log; nothing is sent while a row has a finding.

#include "MemTable.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TDMForm;

class TAFS9010Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS9010Form)
public:
    explicit TAFS9010Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS9010Form() override;

    // "INV" or "BMT".
    bool StelIn(const QString &pSoort);
    // One run of the five steps; true when all succeeded.
    bool Inlezen();

    QString CurrSoort = QStringLiteral("INV");
    ksb::memtable::TFDMemTable CDStmp;
    QLineEdit *EDfile;
    QPushButton *BTNfile, *BTNinlezen, *BTNannuleren;
    QSpinBox *SEstartrij;
    QCheckBox *CBoverschrijven;
    QPlainTextEdit *MEMOlog;
    QProgressBar *PBbusy;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void checkButton();
    void log(const QString &line);

    TDMForm *m_dm; // not owned
};
