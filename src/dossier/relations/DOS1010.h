#pragma once

// "Adres converteren naar Klant/Leverancier": the user confirms turning a relation of
// another group into a customer or a supplier and chooses which. The relations window
// converts after OK with the kind GetKL gives.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class TDOS1010Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1010Form)
public:
    explicit TDOS1010Form(QWidget *parent = nullptr);

    // Shows the relation's address text; the number is not used.
    void Startup(const QString &pAdres, const QString &pKLNR);
    // "K" for "Klant", else "L".
    QString GetKL() const;

    QRadioButton *RBKlant, *RBLeverancier;
    QLabel *LBLError, *LBLAdres, *Label1;
    QPushButton *BTNOk, *BTNCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
