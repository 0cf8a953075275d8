#include "UBLKSB.h"

TXMLLijnKSB::TXMLLijnKSB()
    : aD1(std::make_unique<TDOCd1>())
{
    aD1->Initialiseren();
}

TXMLLijnKSB::~TXMLLijnKSB() = default;

void TXMLLijnKSB::ReadFromCreditNoteLine(const std::shared_ptr<TXMLCreditNoteLineType_cac> &pLine)
{
    TXMLLijn::ReadFromCreditNoteLine(pLine);
}

void TXMLLijnKSB::ReadFromInvoiceLine(const std::shared_ptr<TXMLInvoiceLineType_cac> &pLine)
{
    TXMLLijn::ReadFromInvoiceLine(pLine);
}

TImportKSB::TImportKSB(const QString &pSoortDoc)
    : SoortDoc(pSoortDoc)
    , MyKSB(std::make_unique<TDOCh>())
{
    MyKSB->Initialiseren();
}

TImportKSB::~TImportKSB() = default;

void TImportKSB::UBL21()
{
    TImportUBL::UBL21();
    // Each value is read through its property as it is assigned.
    // The document's total includes what was paid in advance: its lines and VAT add up to
    // the tax-inclusive amount, the payable amount is what remains of it. A document
    // without a tax-inclusive amount counts the payable and the prepaid amount.
    MyKSB->Totaal = TotaalIncl() != 0 ? TotaalIncl() : TotaalTeBetalen() + TotaalVoorschot();
    MyKSB->Btw = TotaalBtw();
    MyKSB->LOmzDoc = TotaalExcl();
    MyKSB->LBtwDoc = TotaalBtw();
    MyKSB->LOmzBasis = TotaalExcl();
    MyKSB->LBtwBasis = TotaalBtw();
    MyKSB->FC = FC();
    MyKSB->BDatum = Datum();
    MyKSB->FDatum = Datum();
    MyKSB->VDatum = VervalDatum();
    MyKSB->LDatum = Datum();
    MyKSB->Ref = Referentie();
    MyKSB->GM = GestructuureerdeMededeling();
    if (SoortDoc == QLatin1String("A")) {
        MyKSB->Klnr = Supplier->MyAdr->KLNR;
        MyKSB->Doc = QStringLiteral("*SCAN*");
    } else if (SoortDoc == QLatin1String("V")) {
        MyKSB->Klnr = Customer->MyAdr->KLNR;
        MyKSB->Doc = Doc();
    }
}

void TImportKSB::ReadLines()
{
    FillLines<TXMLLijnKSB>();
}
