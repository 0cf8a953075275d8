#pragma once

// "Rapport Verhoudingsgetal": the period of the ratio report, proposed as the opened
// fiscal year's first and last day. Closes with 1 (Ok) or 2 (Annuleren, Escape); the
// caller reads EDvan and EDtot.

#include <QDialog>

class QPushButton;
class TQVCalendar;

class TKSB0007Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0007Form)
public:
    explicit TKSB0007Form(QWidget *owner = nullptr);

    TQVCalendar *EDvan, *EDtot;
    QPushButton *BTNok, *BTNcancel;

protected:
    void reject() override;
};
