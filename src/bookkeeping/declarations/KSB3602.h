#pragma once

// "Beheer Fiches" of one fiche set: its fiches with their marks, searched by beneficiary;
// add the next or a numbered fiche, open one in the editor, delete, renumber, mark,
// copy the marked fiches into a new set of another year ("Fiches Kopieren") and print
// them as a background job ("Afdrukken Fiches"). A set at status 2 or more is read-only.

#include "MemTable.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class TDMForm;
class TAfdrukFICHESPars;

namespace ksb::memtable {
class TableModel;
}

// "Afdrukken Fiches": the state text and which fiches are printed.
class TKSB3612Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3612Form)
public:
    explicit TKSB3612Form(QWidget *parent = nullptr);
    QLineEdit *EDtoestand, *EDblznr;
    QComboBox *CBresultaat; // 0 the selected fiche, 1 all
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// "Fiches Kopieren": the target year, the kind of sending and which fiches are copied.
class TKSB3613Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3613Form)
public:
    explicit TKSB3613Form(QWidget *parent = nullptr);
    int Ref0026() const;
    QSpinBox *EDjaar;
    QComboBox *CB0025, *CBsel;
    QLineEdit *ED0026;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class TKSB3602Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3602Form)
public:
    explicit TKSB3602Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3602Form() override;

    void StelIn(const QString &pOms, const QString &pFiche, int pJaar, int pJaarVolgnr, int pStatus);
    // Reads the list; the wanted record number (1-based) becomes current, -1 the first.
    void LeesLijst(int pRecNo = -1);

    void VolgendeFiche();
    void NieuweFiche();
    void OpenFiche();
    void VerwijderFiche();
    void VerwijderAlles();
    void Hernummeren();
    void Markeer(bool pAlle, int pSelStatus);
    void Kopieren();
    void Rapport();

    // The print job's parameters as the dialog's choice gives them.
    std::unique_ptr<TAfdrukFICHESPars> AfdrukParameters(const QString &pToestand, int pResultaat) const;
    // 1-based number of the current row, 0 without one.
    int RecNo() const;
    int HuidigeFiche() const;

    QString CurrFiche, CurrModelF28150;
    int CurrJaar = 0, CurrJaarVolgnr = 0, CurrStatus = 0;
    ksb::memtable::TFDMemTable CDSd;

    QLabel *LBLtitel;
    QLineEdit *EDsel;
    QTableView *GRIDd;
    QTabWidget *TCmain;
    QPushButton *BTNzoek, *BTNvolgende, *BTNwijzigen, *BTNnieuwe, *BTNkopieren, *BTNrapport;
    QPushButton *BTNverwijderen, *BTNallesverwijderen, *BTNhernummeren;
    QPushButton *BTNmarkeer, *BTNontmarkeer, *BTNallesmarkeren, *BTNallesontmarkeren;
    QPushButton *BTN2ToevoegenFiche, *BTN2Openen;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void toonKnoppen();
    void toevoegen(int pFicheVolgnr);
    void openEditor(int pFicheVolgnr);
    void actie(const QString &failText, const std::function<void()> &work);

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
};
