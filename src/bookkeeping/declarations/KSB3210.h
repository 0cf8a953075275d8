#pragma once

// "BTW-Listing": one annual client (or supplier) listing of the open dossier. Its lines
// per relation with VAT number, turnover and VAT; a selection on name or number with the
// totals of what it lets through; the header (small-business turnover, farmer, nil
// listing) and the comment for the tax authority. A user adds, changes and removes lines
// while the listing is below status 2 and saves the header at any status. "Controle"
// lists duplicate and invalid numbers. Created without being shown, the same window
// writes the listing's Intervat file (ExportToXML).

#include "MemTable.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB3210Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3210Form)
public:
    explicit TKSB3210Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3210Form() override;

    void OpstartParams(int pJaar, const QString &pKL, int pStatus, const QString &pComm, const QString &pOpm);
    // The written file, or "" when nothing was written.
    QString ExportToXML();
    void Update(int pStatus, const QString &pBestand);
    void Controle();

    // False when the lines could not be read (the reason was shown).
    bool LeesLijnen();
    void ToonTotalen();
    void StelActiesIn();
    void ZetStatus(int pStatus);
    void VoegLijnToe();
    void WijzigLijn();
    void VerwijderLijn();
    void BewaarGegevens();

    // The 14-character Belgian form the change dialog insists on.
    static bool ControleerBTWnr(const QString &pBTWnr);
    // A line's number as the file carries it: "BE", points and blanks dropped, nine
    // digits get their leading 0; empty when what is left is not ten digits that pass
    // the check number.
    static QString NormalisedNumber(const QString &pBTWnr);

    int vJaar = 0;
    QString vKL;
    int FStatus = 0;
    double TotaalOmzet = 0, TotaalBtw = 0;
    ksb::memtable::TFDMemTable CDSbtwld;

    QTabWidget *PC;
    QCheckBox *CHFarmer, *CHNihil, *CHmanmodontop;
    QLineEdit *EDTurnover, *EDomzet, *EDbtw, *EDfilter;
    QComboBox *CBsort;
    QLabel *LBLAantal;
    QTableView *GRID;
    QPlainTextEdit *MemoComm, *MemoOpm;
    QAction *ACControle, *ACToevoegen, *ACVerwijderen, *ACWijzigen;
    QPushButton *BTNControle, *BTNToevoegen, *BTNVerwijderen, *BTNWijzigen, *BTNZoek, *BTNOpslaan, *BTNOpslaan2;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyFilter();
    bool hasCurrentLine() const;
    double turnover() const;

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
    bool m_loading = false;
};
