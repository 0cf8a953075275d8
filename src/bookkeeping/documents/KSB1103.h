#pragma once

// A period (from and to date) under a caption and a question that the caller sets; any
// two dates are returned. Closes with 1 (OK, F12) or 2 (Annuleren, Escape).

#include "DateTime.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TQVCalendar;

class TKSB1103Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB1103Form)
public:
    explicit TKSB1103Form(QWidget *owner = nullptr);

    void StelIn(const QString &pTitel, const QString &pLabel, TDateTime pVan, TDateTime pTot);

    QLabel *LBLlabel;
    TQVCalendar *EDvandatum;
    TQVCalendar *EDTotdatum;
    QPushButton *BTNok;
    QPushButton *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void reject() override;
};
