#pragma once

// "Documenten Afdrukken : ": the print options of a journal print. While lines are
// printed grouped, the detail options (line comments, Intrastat, quantities, analytic
// bookings) are off and cannot be chosen. Closes with 1 (Ok) or 2 (Annuleren, Escape).

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TKSB0001Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0001Form)
public:
    explicit TKSB0001Form(QWidget *owner = nullptr);

    QLineEdit *EDtoestand;
    QCheckBox *CHBafdrukkenpermaand;
    QCheckBox *CHBgroupD2;
    QCheckBox *CHBdruk_d3;
    QCheckBox *CHBdruk_CommH;
    QCheckBox *CHBdruk_CommD;
    QCheckBox *CHBdruk_d4;
    QCheckBox *CHBdruk_D5;
    QCheckBox *CHBdruk_klnr;
    QCheckBox *CHBdruk_boekstuknummer;
    QCheckBox *CHBdruk_anal;
    QPushButton *BTNok;
    QPushButton *BTNcancel;

protected:
    void reject() override;

private:
    void ApplyGrouping();
};
