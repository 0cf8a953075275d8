#pragma once

// "Adresgroep": one address group (`SA`): its name, profile relation, salutations, the
// captions of its five extra fields and its colour. The caller fills `SA`, calls
// FillFields, shows the dialog and on OK stores `SA` itself; the dialog makes no remote
// call. Enter in the profile field looks the relation up among the group's relations
// (one match is taken at once; cancelling the picker empties the field).

#include "DOS500Objects.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TDOS1011Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1011Form)
public:
    explicit TDOS1011Form(QWidget *parent = nullptr);

    void FillFields();
    // The profile lookup of Enter in EDprofiel.
    void ZoekProfiel();
    // The colour of the combo; `EDhex` follows it, and the combo follows `EDhex`.
    void ZetKleur(int color);

    std::unique_ptr<TSA> SA;
    QLineEdit *EDgroepsnaam, *EDprofiel, *EDhex;
    std::array<QLineEdit *, 5> EDbijk;
    QCheckBox *CHaans;
    QComboBox *EDkleur;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Bevestig();

    QWidget *PANELscale;
};
