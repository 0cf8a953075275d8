#pragma once

// "Toevoegen/Wijzigen Munt": one currency of the dossier, its code (locked when changing),
// description, symbol, current rate and the decimals of its amounts. "Ok" only while the
// code and the description are filled in and the rate is not 0.

#include "DossierSettingsKit.h"

class QLabel;
class QSpinBox;
class TTMSFNCEdit;

class TDOS9020bForm : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9020bForm)
public:
    explicit TDOS9020bForm(QWidget *owner);

    // "I" adds a currency; any other kind changes one, with the code locked.
    void StelIn(const QString &pKind);
    // The fields from the current row of a currency list.
    void FillFields(const ksb::memtable::TFDMemTable &pDS);
    // The validity check: sets and returns the state of "Ok".
    bool CheckOk();

    QWidget *PANELh, *PANELd;
    TTMSFNCEdit *EDafk, *EDoms, *EDsymbool, *EDkoers;
    QSpinBox *SBdec;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};
