#pragma once

// "BTW documenten": per calendar year and VAT period the VAT documents the open dossier
// has to produce (returns, settlements, IC listings and the annual client listing), how
// far each one is, and every action on the selected one: make, open, check and approve,
// nil return, delete, the statutory XML file, Excel, print, upload to the accountant.
// Which documents are due follows from the dossier's VAT duties per period of validity.

#include "DateTime.h"

#include <QDialog>
#include <QList>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TAchtergrondItem;
class TBTWDoc;
class TDMForm;
class TQVCalendar;

class TKSB3500bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3500bForm)
public:
    // dm: the data module whose gate gives the proxies and runs the jobs (not owned).
    explicit TKSB3500bForm(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3500bForm() override;

    // Sets the range, selects the first tab and searches.
    void Opstarten(TDateTime pVan, TDateTime pTot);
    // "Zoek (F5)": the tree rebuilt from the duties, then filled from the server.
    void Zoek();
    // False when the duties could not be read (the tree is then empty).
    bool CreateTV();
    void RefreshDocs();
    void RefreshDoc(QTreeWidgetItem *pNode);
    void UpdateNode(QTreeWidgetItem *pNode);
    void SetActiveNode(QTreeWidgetItem *pNode);
    void SelecteerPeriode();

    // The actions on the selected document.
    void Toevoegen();
    void Openen();
    void Verwijderen();
    void Controleren();
    void Uploaden();
    void ExporterenXML();
    void ExporterenExcel();
    void Afdrukken();
    void NihilAangifte();
    void BTWCentralisatie();
    // The VAT reports: 0 summary, 1 turnover check, 2 comparison.
    void Rapport(int pSoort);

    // Completion of the jobs this window submitted.
    void OnCreateFinished(const TAchtergrondItem &pItem);
    void OnUploadFinished(const TAchtergrondItem &pItem);

    // The document entry with this key ("BTWA202431", "BTWL2024", ...), or none.
    QTreeWidgetItem *FindNode(const QString &pKey) const;
    // Every document entry of the tree, in tree order.
    QList<QTreeWidgetItem *> DocNodes() const;
    // The document an entry holds, or none.
    static TBTWDoc *DocOf(QTreeWidgetItem *pNode);

    TBTWDoc *ActiveDoc = nullptr;
    QTreeWidgetItem *ActiveNode = nullptr;

    QTreeWidget *TV;
    QTabWidget *TCmain;
    TQVCalendar *EDvandatum, *EDtotdatum;
    QPushButton *BTNperiode, *BTNzoek;
    QPushButton *BTNControleren, *BTNUploaden, *BTNexporterenXML, *BTNexporterenExcel, *BTNbtwcentralisatie;
    QPushButton *BTNsamenvatting, *BTNomzetbtw, *BTNafdrukken, *BTNvergelijking;
    QPushButton *BTNnihilbtwa;
    QPushButton *BTNtoevoegen, *BTNopenen, *BTNverwijderen, *BTNcontroleren2, *BTNuploaden2, *BTNexporterenXML2;
    QWidget *PANELbestand;
    QLabel *LBLbestand;
    QLabel *AniIndicator;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearTree();
    void showBusy(bool on);
    // Runs an action only with a selected document entry (add needs the document alone).
    void onSelected(void (TKSB3500bForm::*action)(), bool needsNode = true);
    void afterDelete();
    void openFileRow();
    // False when the server refused the check (the entry is then not re-read).
    bool checkReturn(TBTWDoc &doc);
    bool checkListing(TBTWDoc &doc);
    bool checkIcListing(TBTWDoc &doc);
    void setReturnStatus(TBTWDoc &doc, int status);
    void submitCreation(TBTWDoc &doc);

    TDMForm *m_dm; // not owned
    QList<int> PeriodeList;
};
