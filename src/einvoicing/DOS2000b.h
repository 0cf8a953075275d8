#pragma once

// "Instellen Boekjaar en Dagboek": the fiscal year and journal in which a received PEPPOL
// document is to be booked. The fiscal years come from the session's cache; choosing one
// reads that year's journals of the document's kind and selects the first.

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QPushButton;
class TDMForm;

class TDOS2000bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS2000bForm)
public:
    TDOS2000bForm(TDMForm *dm, QWidget *owner);

    // Prepares the dialog for the document kind: every fiscal year, the open one chosen
    // (the first when it is not among them).
    void StelIn(const QString &pSoortDoc);

    int SelBjnr = -1;
    QString SelSoortDoc;
    QString SelDagb;

    QList<int> BjnrList;
    QStringList DagbList;
    QComboBox *CBbj, *CBdagb;
    QPushButton *BTNok, *BTNannuleren;

private:
    void CBbjChange();
    void CBdagbChange();

    TDMForm *m_dm; // not owned
};
