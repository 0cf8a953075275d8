// Reading a received invoice through the UBL binding, as the e-invoice import does:
// parse, bind, then every line's id, quantity with unit, amount, item name and tax
// category. Input: a generated invoice of 100 and of 2000 lines (about 1 KB per line).
// Reference: the parse alone (BM_ParseOnly), the floor the binding adds to.
// BM_LeesDocument: the reader of received invoices on the same input (parse, root check,
// parties, every line and the VAT list, then the header of the booking document); the
// goal is at most 3x BM_ParseOnly at 2000 lines.
#include "Ratio.h"
#include "UBLInvoice21.h"
#include "UBLKSB.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray invoiceText(int lines)
{
    QByteArray xml
        = "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
          "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
          "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
          "<cbc:ID>F1</cbc:ID><cbc:IssueDate>2024-03-05</cbc:IssueDate>"
          "<cac:LegalMonetaryTotal><cbc:PayableAmount "
          "currencyID=\"EUR\">1</cbc:PayableAmount></cac:LegalMonetaryTotal>";
    for (int i = 0; i < lines; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        xml += "<cac:InvoiceLine><cbc:ID>" + n
            + "</cbc:ID>"
              "<cbc:InvoicedQuantity unitCode=\"C62\">2</cbc:InvoicedQuantity>"
              "<cbc:LineExtensionAmount currencyID=\"EUR\">100.00</cbc:LineExtensionAmount>"
              "<cac:Item><cbc:Name>Article "
            + n
            + "</cbc:Name>"
              "<cac:SellersItemIdentification><cbc:ID>A"
            + n
            + "</cbc:ID></cac:SellersItemIdentification>"
              "<cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>21</cbc:Percent>"
              "<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></"
              "cac:Item>"
              "<cac:Price><cbc:PriceAmount currencyID=\"EUR\">50.00</cbc:PriceAmount></cac:Price>"
              "</cac:InvoiceLine>";
    }
    return xml + "</Invoice>";
}

void BM_ParseOnly(benchmark::State &state)
{
    const QByteArray xml = invoiceText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = TXMLDocument::Create();
        doc->LoadFromBytes(xml);
        benchmark::DoNotOptimize(doc->Active());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void BM_BindAndReadLines(benchmark::State &state)
{
    const QByteArray xml = invoiceText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = TXMLDocument::Create();
        doc->LoadFromBytes(xml);
        auto invoice = GetInvoice(doc);
        qsizetype total = invoice->ID()->Text().size()
            + invoice->LegalMonetaryTotal()->PayableAmount()->Text().size();
        auto lines = invoice->InvoiceLine();
        for (int i = 0; i < lines->Count(); ++i) {
            auto line = lines->Items(i);
            auto quantity = line->InvoicedQuantity();
            auto item = line->Item();
            total += line->ID()->Text().size() + quantity->Text().size()
                + quantity->GetAttribute(QStringLiteral("unitCode")).toString().size()
                + line->LineExtensionAmount()->Text().size() + item->Name()->Text().size()
                + item->ClassifiedTaxCategory()->Items(0)->Percent()->Text().size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void BM_LeesDocument(benchmark::State &state)
{
    const QByteArray xml = invoiceText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = TXMLDocument::Create();
        doc->LoadFromBytes(xml);
        TImportKSB reader(QStringLiteral("A"));
        reader.ImportXML(QString(), doc);
        benchmark::DoNotOptimize(reader.LeesDocument());
        benchmark::DoNotOptimize(reader.InvoiceLines.size());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

// The reader against the parse alone at 2000 lines, in turns.
const QByteArray &invoice2000()
{
    static const QByteArray xml = invoiceText(2000);
    return xml;
}

const bool readerGoal = ksb::bench::registerRatio({"received invoice reading / parse (2000 lines)", 3.0,
    [] {
        auto doc = TXMLDocument::Create();
        doc->LoadFromBytes(invoice2000());
        benchmark::DoNotOptimize(doc->Active());
    },
    [] {
        auto doc = TXMLDocument::Create();
        doc->LoadFromBytes(invoice2000());
        TImportKSB reader(QStringLiteral("A"));
        reader.ImportXML(QString(), doc);
        benchmark::DoNotOptimize(reader.LeesDocument());
    }});

} // namespace

BENCHMARK(BM_ParseOnly)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindAndReadLines)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeesDocument)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
