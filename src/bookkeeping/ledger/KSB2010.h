#pragma once

// "Hoeveelheden": the units of quantity of one account in the open fiscal year, each with
// its display format. Add, change and remove are one remote call each, after which the
// list is read again. A list that cannot be read stays closed without a message (and
// nothing can be added) until F5 reads it.

#include "MemTable.h"

#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB2010Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2010Form)
public:
    // dm: the data module whose gate gives the proxies (not owned).
    explicit TKSB2010Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2010Form() override;

    void Opstarten(const QString &pBRS, const QString &pOms);
    // Reads the units of CurrBrs; pRecNo the row to return to, -1 the first.
    void HoeveelhedenOphalen(int pRecNo);
    void HoeveelheidToevoegen();
    void HoeveelheidWijzigen();
    // pAsk: from the popup item, which asks first; the icon removes at once.
    void HoeveelheidVerwijderen(bool pAsk);
    void EnableCommands();

    // The table of the units of the open fiscal year ("BJ0003Hoev").
    static QString TableName(int bjnr);

    QString CurrBrs;
    ksb::memtable::TFDMemTable CDShoev;
    QTableView *GRIDh;
    QPushButton *BTNadd, *BTNedit, *BTNdelete;
    QMenu *PopupMenu;
    QAction *MItoevoegen, *MIwijzigen, *MIverwijderen;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool HasCurrentRow() const;
    QString CurrentUnit() const;

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
};
