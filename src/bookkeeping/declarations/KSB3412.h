#pragma once

// "Toevoegen/Wijzigen Intrastat detaillijn": the values of one Intrastat line (partner
// country, transport mode, delivery terms, region, nature of the transaction, goods code
// of the dossier's nomenclature, net mass, supplementary units, value, and for dispatches
// the country of origin and the partner's VAT number). "Ok" is offered only for a
// complete line; the lines editor sends the chosen values.

#include "MemTable.h"
#include "QV5Controls.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDMForm;

class TKSB3412Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3412Form)
public:
    explicit TKSB3412Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3412Form() override;

    // A new line of the flow: the first entry of each list, every goods code, 0 amounts.
    void StelIn(int pStelsel);
    // The change of the current row of the editor's line table.
    void FillFields(const ksb::memtable::TFDMemTable &pDS);
    // Lists the goods codes that match the goods field (as a pattern).
    void ZoekGoederencode();
    // Whether the line is complete; enables "Ok" accordingly.
    bool Controle();
    // The goods code of the current nomenclature row, empty without one.
    QString Goederencode() const;
    double Waarde() const;
    double Massa() const;
    double Aanvullend() const;

    int Stelsel = 19;
    QString SelBh, SelInco, SelOorsprong, SelBtwNr;
    int SelVervoer = 1, SelRegio = 1, SelAard = 1;
    QStringList SLbh, SLvervoer, SLaard, SLinco, SLregio;
    ksb::memtable::TFDMemTable CDSh;

    QComboBox *CBbh, *CBoorsprong, *CBvervoer, *CBaard, *CBinco, *CBregio;
    QGroupBox *GB29;
    QLineEdit *EDbtwnr, *EDgc;
    TTMSFNCEdit *EDmassa, *EDaanv, *EDwdoc;
    QLabel *LBLaanve, *LBLmunt;
    QPushButton *BTNzoek, *BTNok, *BTNcancel;
    QTableView *GRIDgc;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void laadCodes();
    void huidigeCode();
    void kiesCode(QComboBox *combo, const QStringList &codes, const QString &code);
    void neemKeuzes();
    void sluitOk();

    TDMForm *m_dm; // not owned
    bool m_filling = false;
};
