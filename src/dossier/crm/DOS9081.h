#pragma once

// One CRM type: its name and, for project groups and task types, whether it is billable
// with the commercial document kind and journal (groups and task types) and the
// article, price kind and quantity kind (task types). Ok is enabled when the name is not
// blank and, when billable, a document kind and journal are chosen and, for a task type,
// the article is confirmed (Enter or F5 in the article field). The dialog saves nothing.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCRMType;
class TDMForm;

class TDOS9081Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9081Form)
public:
    TDOS9081Form(TDMForm *dm, QWidget *parent = nullptr);

    // A new type of that kind (0 group, 1 task, 2 result, 3 status).
    void StelIn(int pSoort, const QString &pTitel);
    // Changing a type (the caller keeps it).
    void StelIn(const TCRMType *pType, const QString &pTitel);

    QString SoortDoc() const;
    QString Dagb() const;
    bool CheckOk();
    // The name and billing settings into `pType`; switched off, only the flag is cleared.
    void LeesFacturatie(TCRMType &pType) const;
    // Enter or F5 in the article field.
    void BevestigArtikel();

    int Soort = 0;
    bool ArtikelOk = false;
    QStringList SoortDocs, Dagbs;

    QLineEdit *EDOms, *EDArt;
    QCheckBox *SWFactureerbaar;
    QLabel *LBLfactureerbaar;
    QGroupBox *GRBFactureren, *GRBFactureren2;
    QComboBox *CBSoortDoc, *CBDagb, *CBPrijsSoort, *CBAantalSoort;
    QPushButton *BTNok = nullptr, *BTNcancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void VulDagboeken();
    void Factureerbaar();

    TDMForm *m_dm; // not owned
    QWidget *PanelScale;
};
