#pragma once

// "Selecteer documenten ": whether a command acts on the current document only (0) or on
// every document of the browser's selection (1). Closes with 1 (Ok) or 2 (Annuleren,
// Escape); the caller reads the index of CBsel.

#include <QDialog>

class QComboBox;
class QPushButton;

class TKSB0006Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0006Form)
public:
    explicit TKSB0006Form(QWidget *owner = nullptr);

    QComboBox *CBsel;
    QPushButton *BTNok, *BTNcancel;

protected:
    void reject() override;
};
