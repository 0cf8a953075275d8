#pragma once

// "Controle BTW-Listing": the lines of a client listing that share a VAT number (as the
// server finds them) and those whose number is not a valid Belgian one (as the editor
// hands them over). The user merges duplicates or corrects numbers and amounts; "Ok" is
// offered once both lists are empty.

#include "MemTable.h"

#include <QDialog>

class QPushButton;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB3230Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3230Form)
public:
    explicit TKSB3230Form(TDMForm *dm, QWidget *parent = nullptr);

    void OpstartParams(int pJaar, const QString &pKL);
    // The number of lines sharing a number; -1 when they could not be read (the reason
    // was shown), so that a failed read never passes for "no duplicates".
    int SelectDups();
    void AddVerkeerd(const QString &pKLNR, const QString &pBTWNR, const QString &pNaam, double pOmzet, double pBTW,
                     const QString &pManmod);
    void StelOkKnopIn();
    void VoegDubbeleSamen();
    void WijzigDubbele();
    void WijzigVerkeerd();

    int Jaar = 0;
    QString KL;
    ksb::memtable::TFDMemTable CDSdups, CDSverkeerd;
    QTableView *GRIDdups, *GRIDverkeerd;
    QPushButton *BTNwijzigDubbele, *BTNsamenvoegen, *BTNwijzigVerkeerd, *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ControleerParams() const;
    void actionRule();
    // The "Listing Wijzigen" dialog on a number and two amounts; false when cancelled.
    bool editLine(QString &btwnr, double &omzet, double &btw);

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_dupsModel, *m_verkeerdModel;
};
