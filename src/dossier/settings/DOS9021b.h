#pragma once

// "Toevoegen Koers": one dated rate of a currency, the date it holds from and the rate.
// Any date is accepted; "Ok" only while the rate is not 0.

#include "DossierSettingsKit.h"

class TQVCalendar;
class TTMSFNCEdit;

class TDOS9021bForm : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9021bForm)
public:
    explicit TDOS9021bForm(QWidget *owner);

    // The rate the field starts with.
    void StelIn(double pKoers);
    bool CheckOk();

    TQVCalendar *EDvan;
    TTMSFNCEdit *EDkoers;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};
