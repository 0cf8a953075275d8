#pragma once

// "Instellen Extern Beheer": the customer id of another office and its rights levels in
// the bookkeeping and the commercial module, and whether it files the VAT returns as
// mandatary. The caller reads the controls after OK and calls the server itself.

#include "DossierSettingsKit.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ksb::memtable {
class TFDMemTable;
}

class TDOS9060Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9060Form)
public:
    explicit TDOS9060Form(QWidget *owner);

    // Fills the dialog from the current row of an access list; the customer id then
    // cannot be changed.
    void Inlezen(const ksb::memtable::TFDMemTable &ds);

    // The level names, index = level.
    static QStringList LevelNames();

    QLineEdit *EDklantID;
    QComboBox *CBksblvl, *CBcomlvl;
    QCheckBox *CHmandataris;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};
