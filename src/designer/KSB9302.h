#pragma once

// "Model Openen": the reminder level of a template ("1ste Rappel" .. "Alle Andere"),
// chosen before a template is opened or stored under another level.

#include "DesignerDialog.h"

class QComboBox;
class QPushButton;

class TKSB9302Form : public TDesignerDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9302Form)
public:
    explicit TKSB9302Form(QWidget *owner = nullptr);

    QComboBox *CBSoort;
    QPushButton *BTNok;
    QPushButton *BTNcancel;

    int Soort() const; // -1 when nothing is chosen
    int Model() const { return 0; }
    QString SoortText() const;

protected:
    bool MayConfirm() override { return Soort() >= 0 && Model() >= 0; }
};
