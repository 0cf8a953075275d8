#pragma once

// "Instrastat ": the lines of one Intrastat declaration with the totals of mass and value
// of the listed lines. A user adds, changes and deletes lines through the line dialog
// while the declaration was not sent (status 3); each change goes to the server at once.
// The lines can be sorted and narrowed to the goods codes that match a pattern.

#include "MemTable.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDMForm;

class TKSB3410Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3410Form)
public:
    explicit TKSB3410Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3410Form() override;

    void OpstartParams(int pJaar, int pMaand, int pStelsel, int pStatus);
    // Reads the lines and goes to record pRecNo (-1 first, -9999 last); false when the
    // read was refused (the reason was shown).
    bool LeesLijnen(int pRecNo = -1);
    void StelKnoppenIn();
    void VoegToe();
    void Wijzig();
    void Verwijder();

    int Jaar = 0, Maand = 0, Stelsel = 0, Status = 0;
    ksb::memtable::TFDMemTable CDSintrd;

    QTableView *GRID;
    QComboBox *CBsort;
    QLineEdit *EDsel, *EDtotgewicht, *EDtotwaarde;
    QLabel *LBLsymbool;
    QPushButton *BTNzoek, *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool magWijzigen() const;
    bool heeftLijn() const;

    TDMForm *m_dm; // not owned
};
