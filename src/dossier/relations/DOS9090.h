#pragma once

// "Definitie Adresetiketten": the dossier's label sheets (kind "E") and, on a second page,
// the labels of one sheet. Sheets and labels are added, changed and deleted through their
// dialogs; the wizard lets the server lay out a regular sheet of rows and columns. A
// refused change is shown with the server's texts; the list is read again either way.

#include "MemTable.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDMForm;
class TResult;

class TDOS9090Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9090Form)
public:
    explicit TDOS9090Form(TDMForm *dm, QWidget *parent = nullptr);

    void LezenH(int pPosition);
    void LezenD(int pPosition);
    // Opens the current sheet's labels.
    void OpenEtiket();
    void ToonBladen();
    void ToevoegenH();
    void WijzigenH();
    void VerwijderenH();
    void ToevoegenD();
    void WijzigenD();
    void VerwijderenD();
    void Wizard();
    void ZetKnoppen();

    QString CurrLE;
    int CurrVolgnr = 0;
    ksb::memtable::TFDMemTable CDSh, CDSd;
    QStackedWidget *PCetiketten;
    QWidget *TIh, *TId;
    QTableView *GRIDh, *GRIDd;
    QLabel *LBLetiketoms;
    QPushButton *BTNh_insert, *BTNh_edit, *BTNh_delete;
    QPushButton *BTNd_insert, *BTNd_def, *BTNd_edit, *BTNd_delete, *BTNd_ok;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Meld(const TResult *result, const QString &text);
    void Lees(ksb::memtable::TFDMemTable &table, QTableView *grid, const QString &tableName, const QString &where,
              const QString &order, int position);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
