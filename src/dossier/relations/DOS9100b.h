#pragma once

// "Toevoegen Uitgebreide Selectie": composes one extended selection from five rows (field,
// operator, value, each after the first with "en" or "of") and a free condition. "Controle"
// builds the condition text; a free condition is accepted only when the whole text parses
// in the grammar of extended selections. OK builds and checks the current rows again, so
// what is stored is what the dialog shows.

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

class TDOS9100bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9100bForm)
public:
    explicit TDOS9100bForm(QWidget *parent = nullptr);

    // Builds SelSQL from the rows; empty when they cannot be written or do not parse (the
    // reason in *why).
    void BouwSelectie(QString *why = nullptr);
    // OK is enabled when a description is given and SelSQL is not empty.
    bool CheckOk();
    // "Controle": builds, checks and tells what is missing.
    bool Controle();

    QString SelSQL;
    QLineEdit *EDoms;
    std::array<QComboBox *, 5> CBselveld, CBselop;
    std::array<QLineEdit *, 5> EDsel;
    std::array<QComboBox *, 5> CBenof; // rows 2 to 6
    QLineEdit *EDsel6;
    QPushButton *BTNcontroleer, *BTNok, *BTNannuleren;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Bevestig();

    QWidget *PANELscale;
};
