#pragma once

// The UBL reader for the bookkeeping: after reading a received invoice or credit note it
// fills a booking-document header with the totals, dates, references, relation number
// and document number a purchase ("A") or sales ("V") document needs.

#include "KSB500Objects.h"
#include "UBLBasis.h"

class TXMLLijnKSB : public TXMLLijn {
public:
    TXMLLijnKSB();
    ~TXMLLijnKSB() override;
    void ReadFromCreditNoteLine(const std::shared_ptr<TXMLCreditNoteLineType_cac> &pLine) override;
    void ReadFromInvoiceLine(const std::shared_ptr<TXMLInvoiceLineType_cac> &pLine) override;

private:
    // A booking line at its defaults; the reading leaves it so.
    std::unique_ptr<TDOCd1> aD1;
};

class TImportKSB : public TImportUBL {
public:
    explicit TImportKSB(const QString &pSoortDoc);
    ~TImportKSB() override;

    QString SoortDoc;
    // Filled once, at the end of LeesDocument.
    std::unique_ptr<TDOCh> MyKSB;

protected:
    void UBL21() override;
    void ReadLines() override;
};
