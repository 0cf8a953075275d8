#pragma once

// "Rapport Periodieke Boekingen": the choices of the report of accrual plans: one group or
// all, a range of months and the output. A range of 13 months or more is made as XML; an
// empty range cannot be confirmed. The dialog submits nothing: the plans window reads
// SelGroep, SelVan, SelTot (year x 100 + month) and the output choice after Ok.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class TDMForm;

class TKSB3730Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3730Form)
public:
    explicit TKSB3730Form(TDMForm *dm, QWidget *parent = nullptr);

    // The months of the range; SelVan and SelTot follow the four boxes.
    void BerekenMaanden();
    void ControleerSelectie();

    QString SelGroep;
    int SelVan = 0, SelTot = 0, AantalMaanden = 0;
    QStringList SLgroepen;

    QComboBox *CBgroepen, *CBvanmaand, *CBvanjaar, *CBtotmaand, *CBtotjaar, *CBtype;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool m_bulk = false; // the boxes are being set together: no range check per box
};
