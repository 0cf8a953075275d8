#pragma once

// The lists of statement files the server received for the dossier, with each file's
// status and the server's check messages, and the steps the server carries out on them:
// "Beheer CODA-Bestanden" (bank statement files, TKSB1360Form) and "Beheer
// SODA-Bestanden" (payroll statement files, TKSB1460Form). Both page through the list
// the same way and show the same comment column.

#include "MemTable.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class TDMForm;
class TKSBServerMethodsClient;

namespace ksb::datasnap {
class TFDJSONDataSets;
}

// The comment of one file: its check messages ("(Geen)" without any), and a line that
// counts errors and warnings when there are any; joined by carriage returns and cut to
// `maxLength`. `lines` gets the number of lines (all of them, also when cut).
QString StatementFileComment(const QString &checkMessages, int xerr, int xwarn, int maxLength, int *lines = nullptr);

// What the two lists share: the grid over the file list with its status and comment
// columns, the selection tab with paging, and the function tabs.
class TStatementFilesForm : public QDialog {
    Q_OBJECT
public:
    TStatementFilesForm(TDMForm *dm, QWidget *owner);

    // Reads the list: the cursor on row `recNo` (from 1), the last row for -9999, the first
    // for -1.
    void LeesBestanden(int recNo);
    void Zoek();
    void VolgendePagina();
    void VorigePagina();
    // The current row's value of a column, or `fallback` without a current row.
    QVariant Current(const char *field, const QVariant &fallback = {}) const;
    int CurrentRecNo() const;

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QTabWidget *TCmain;
    QComboBox *CBstatus, *CBsort;
    QSpinBox *EDaantal;
    QCheckBox *CHKalles;
    QPushButton *BTNvorige, *BTNvolgende, *BTNzoek;
    QList<int> ILHeights;
    int CurrStatus = -1, CurrFrom = 1, CurrTo = 50, CurrPage = 1, AantalOpTeHalen = 50;
    QString CurrDagb;

protected:
    struct Kind {
        const char *dataset, *numberField, *numberHeader;
        QStringList statusTexts; // by status
        QStringList statusIcons;
        int statusWidth, commentLength;
        int rowHeight; // per comment line
    };
    // Builds the grid, the selection tab and two function tabs of these buttons.
    void Build(const Kind &kind, const QStringList &statusChoices, const QStringList &sortChoices,
               const QStringList &basic, const QStringList &extra, QWidget *extraSelection = nullptr);
    QPushButton *Button(const QString &text) const;
    // The server's list of rows.
    virtual std::unique_ptr<ksb::datasnap::TFDJSONDataSets> Fetch(TKSBServerMethodsClient &proxy, bool &ok) = 0;
    virtual void ApplyEnableRules() = 0;
    // Runs one server step on a proxy from the gate; an exception is shown as `failureText`
    // with the message. The list is read again afterwards at `recNo` in every case.
    void RunStep(const QString &failureText, const std::function<void(TKSBServerMethodsClient &)> &step, int recNo);
    void keyPressEvent(QKeyEvent *event) override;

    TDMForm *m_dm; // not owned
    Kind m_kind;
    QList<QPushButton *> m_functionButtons;
};

// "Beheer CODA-Bestanden".
class TKSB1360Form : public TStatementFilesForm {
    Q_OBJECT
public:
    explicit TKSB1360Form(TDMForm *dm, QWidget *owner = nullptr);

    QComboBox *CBdagb;
    QStringList SLdagb;

protected:
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> Fetch(TKSBServerMethodsClient &proxy, bool &ok) override;
    void ApplyEnableRules() override;

private:
    void Verwijderen();
};
