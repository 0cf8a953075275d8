#pragma once

// "Weigeren document": the reason and a comment for rejecting a received invoice. Ok is
// enabled only with a reason chosen and a comment typed.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

class TDOS2000cForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS2000cForm)
public:
    explicit TDOS2000cForm(QWidget *owner);

    QString SelStatusReasoncode;
    QString SelStatusReason;

    QStringList SLstatusreasoncode;
    QComboBox *CBstatusreasoncode;
    QLineEdit *EDstatusreason;
    QPushButton *BTNok, *BTNannuleren;

private:
    void UpdateOk();
};
