#pragma once

// A booking proposal of purchases (TKSB9100bForm) or sales (TKSB9100cForm): its code
// (locked once created), description, one VAT handling or none, the private part
// (purchases), the IC code (sales), Intrastat and whether it is switched off. OK is
// enabled while code and description are filled; F12 confirms after the check.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class TBvrst;
class TTMSFNCEdit;
namespace ksb::memtable {
class TFDMemTable;
}

class TKSB9100bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9100bForm)
public:
    explicit TKSB9100bForm(QWidget *owner) : TKSB9100bForm(owner, false) {}

    void SetInfo(const QString &pFC) { CurrFC = pFC; }
    void VulInControls(const ksb::memtable::TFDMemTable &pDS);
    void VulBvrst(TBvrst &pBvrst) const;
    bool CheckFields();

    QString CurrFC;
    QWidget *PANELtop;
    TTMSFNCEdit *EDbvrst, *EDoms, *EDiclcode = nullptr;
    QRadioButton *RBhandbtw, *RBhandmc, *RBhandIC, *RBhandVERL = nullptr, *RBhanduitv, *RBhandGeen;
    QCheckBox *CHBhandprive = nullptr, *CHBisints, *CHBisactief;
    QPushButton *BTNok, *BTNcancel;

protected:
    TKSB9100bForm(QWidget *owner, bool sales);
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool m_sales;
    QButtonGroup *m_handling;
};

class TKSB9100cForm : public TKSB9100bForm {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9100cForm)
public:
    explicit TKSB9100cForm(QWidget *owner) : TKSB9100bForm(owner, true) {}
};
