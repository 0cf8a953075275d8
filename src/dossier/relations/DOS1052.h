#pragma once

// "Wijzigen Parameters Intrastat ": a customer's or supplier's Intrastat defaults (country
// of destination or origin, goods code, transport mode, incoterm, region), each chosen
// from a list that starts with a "none" item and keeps the code of every item beside it;
// saved with D_ISGC_Update.
//
// When the relation's row cannot be read (a failure, not a missing row), saving is not
// offered, so the stored codes are never overwritten with empty ones.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class TDMForm;

class TDOS1052Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1052Form)
public:
    explicit TDOS1052Form(TDMForm *dm, QWidget *parent = nullptr);

    void OpenKL(const QString &pKL, const QString &pKlnr, const QString &pNaamGem);
    bool CheckOk();
    // Sends the selected codes; false (dialog stays open) when that failed.
    bool Save();

    QString CurrKL, CurrKlnr;
    QStringList SLbh, SLgc, SLvervoer, SLinco, SLregio;
    QComboBox *CBbh, *CBgc, *CBvervoer, *CBinco, *CBregio;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Bevestig();

    TDMForm *m_dm;
    bool m_rowRead = true;
};
