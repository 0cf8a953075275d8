#pragma once

// The optional parameters of one export, as rows built at run time from the export's
// parameter table: a label, an input of the parameter's kind of value (text, whole
// number, signed decimal number or date) and its help text. "Ok" writes what was entered
// into the table's value columns.

#include "DossierSettingsKit.h"

class QVBoxLayout;

class TDOS9111Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9111Form)
public:
    explicit TDOS9111Form(QWidget *owner);

    // Builds the rows of the parameter table (not owned; it must outlive the dialog's use)
    // under the caption of the export's title.
    void BuildLayout(const QString &pTitel, ksb::memtable::TFDMemTable *pCDS);
    void BTNokClick();
    // The designed height of the dialog (before the user's scale).
    int DesignHeight = 80;

    QWidget *LYh;
    QPushButton *BTNok, *BTNcancel;
    ksb::memtable::TFDMemTable *CurrCDS = nullptr; // not owned

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_rows;
    QList<QWidget *> m_inputs; // in the order they were made
};
