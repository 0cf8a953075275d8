#pragma once

// "Overzicht gekoppelde XML/UBL bestanden": the XML files linked to one purchase or sales
// document, each UBL invoice or credit note among them shown readable (header, amounts,
// both parties, the lines) or as raw XML. The user links and unlinks files, opens, saves
// and prints them, makes a customer or supplier of a party, and has the server make a PDF
// of the UBL or fill the document from it again; NeedToReload then tells the entry window
// to read its document again.
//
// A linked file is outside input: it is read only through the UBL binding, which refuses
// a DOCTYPE; a file that does not read shows "Dit bestand is een ongeldig XML/UBL
// document". Failures of remote work are shown where the user acted; nothing throws out
// of a button.

#include "MemTable.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDMForm;
class TDOCh;
class TImportKSB;
class TQVCalendar;
class TXMLDocument;
namespace ksb::memtable {
class TDataSource;
}

class TKSB0030Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0030Form)
public:
    TKSB0030Form(TDMForm *dm, QWidget *owner);
    ~TKSB0030Form() override;

    // Sets the window up for the document of the header and lists its XML files.
    // pIncludePDF has no effect here.
    void OpenDoc(const TDOCh &pDOCh, bool pIncludePDF);
    void RefreshFileList();
    // Reads CurrFileName into the raw view and the UBL view; false when it is no UBL
    // invoice or credit note that the reader accepts.
    bool LoadUBLFile();
    // "Klant" or "Leverancier" asked of the user: "K", "L", or empty on Cancel.
    QString AskRelationKind();
    void GeneratePDF();
    void ReprocessUBL();

    // True after the server made a PDF or filled the document again.
    bool NeedToReload = false;
    int CurrBjnr = 0;
    QString CurrSoortDoc, CurrDagb;
    int CurrVolgnr = 0;
    int CurrStatus = 0;
    QString CurrFileName;
    std::unique_ptr<TImportKSB> CurrUBL;
    // Where "Afdrukken" prints instead of the default printer: a PDF file (empty: the
    // default printer).
    QString PrintToPdfFile;

    ksb::memtable::TFDMemTable CDSh, CDSLijnen;
    QTableView *GRIDh, *GRIDlijnen;
    QPushButton *BTNadd, *BTNsave, *BTNprint, *BTNopen, *BTNdelete;
    QStackedWidget *TCxml, *TCublviewer;
    QWidget *TIxml_ubl, *TIxml_xml, *TIxml_unknown, *TIublviewer_basis, *TIublviewer_invoicelines;
    QPushButton *BTNbasisoflijnen, *BTNublpar, *BTNublverwerken, *BTNxml_xmlweergave, *BTNgeneratePDF,
        *BTNxml_ublviewer;
    QPlainTextEdit *MEMOxml, *MEMOopm;
    QLineEdit *EDxml_docnr, *EDTotaalExcl, *EDBTW, *EDTotaalIncl, *EDTotaalKorting, *EDTotalToPay;
    TQVCalendar *EDDatum, *EDVVD;
    QLabel *LBLmu1, *LBLmu2, *LBLmu3, *LBLmu4, *LBLmu5;
    // The eleven fields of each party: naam1, naam2, naam3, adres, pc, gem, isoland,
    // btwnr, telnr, faxnr, emailadres.
    QLineEdit *EDsupplier_naam1, *EDsupplier_naam2, *EDsupplier_naam3, *EDsupplier_adres, *EDsupplier_pc,
        *EDsupplier_gem, *EDsupplier_isoland, *EDsupplier_btwnr, *EDsupplier_telnr, *EDsupplier_faxnr,
        *EDsupplier_emailadres;
    QLineEdit *EDcustomer_naam1, *EDcustomer_naam2, *EDcustomer_naam3, *EDcustomer_adres, *EDcustomer_pc,
        *EDcustomer_gem, *EDcustomer_isoland, *EDcustomer_btwnr, *EDcustomer_telnr, *EDcustomer_faxnr,
        *EDcustomer_emailadres;
    QPushButton *BTNsupplier_add, *BTNcustomer_add;

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *basicDataPage();
    void DSRhDataChange();
    bool ShowUBLDocument(const std::shared_ptr<TXMLDocument> &pXML);
    void ShowSubPage();
    void BTNaddClick();
    void BTNdeleteClick();
    void BTNsaveClick();
    void BTNprintClick();
    void BTNublparClick();
    // Makes a relation of the party block: the supplier's ("Van") or the customer's ("Aan").
    void AddRelationFromParty(bool pSupplier);

    TDMForm *m_dm; // not owned
    QWidget *LYscale;
    ksb::memtable::TDataSource *m_files; // the file list's cursor
};
