#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// The choice of a colour scheme the server can deliver: "Downloaden en toepassen" ends
// with 1, "Annuleren" or Escape with 2; the caller reads the chosen name.
class TUSER1002Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TUSER1002Form)
public:
    explicit TUSER1002Form(QWidget *owner = nullptr);

    QString ChosenStyle() const;

    QComboBox *CBstyle;
    QPushButton *BTNannuleren;
    QPushButton *BTNtoepassen;

private:
    void StyleChanged();
};
