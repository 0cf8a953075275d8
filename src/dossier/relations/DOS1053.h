#pragma once

// "Beheer Boekingsvoorstellen": the booking proposals of one customer or supplier, for
// invoices or for credit notes. A proposal is added or renamed through a parameter dialog,
// deleted after a question, and its lines are kept in the lines window. A refused change
// is shown with the server's texts; the list is read again after every change.

#include "MemTable.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QRadioButton;
class QTableView;
class TDMForm;

class TDOS1053Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1053Form)
public:
    explicit TDOS1053Form(TDMForm *dm, QWidget *parent = nullptr);

    // Prepares the window for one relation (kind "K" or "L"); the caller shows it.
    bool OpenBvrst(const QString &pKL, const QString &pKLNR, const QString &pNaamGem);
    void Lezen(int pPosition);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void Lijnen();
    void ZetKnoppen();

    QString CurrKL, CurrKLNR, CurrNaamGem, CurrFC = QStringLiteral("F");
    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QRadioButton *RBf, *RBc;
    QPushButton *BTNinsert, *BTNedit, *BTNdef, *BTNdelete;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The header dialog; nullopt when cancelled, else description and the two flags.
    struct Header {
        QString oms;
        bool samen = false, editd1 = false;
    };
    std::optional<Header> AskHeader(const QString &title, const QString &samenLabel, const Header &start);
    void Send(const QString &mode, const QString &kl, const QString &klnr, const QString &fc, int volgnr,
              const Header &h, const QString &failureText);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
