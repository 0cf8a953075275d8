/*
 * Adds up turnover and VAT per VAT number in the memory table CDSi and uploads that table in a
 * single call. The check empties CDSi, refills it and sets m_checked as its last act; the import
 * refuses to run without that flag and never opens the workbook itself. StelIn comes before both,
 * because kind and year are part of the key of each record and of the server calls. Messages go
 * straight to the memo, in the order in which things happen.
 */
#include "KSB9220c.h"
#include "SettingsWidgets.h"
#include "ImportCells.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"
#include "XlsxReader.h"

#include <QBuffer>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace ClientVar;
using namespace ksb::settings;

namespace {

QString amountString(double v)
{
    return ksb::rtl::FormatFloat(FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB, v);
}

// A cell that must hold a number: its text converted, or an exception naming it.
double numberFor(const QString &text, const QString &ref)
{
    const QString t = text.trimmed();
    // An empty cell counts as zero, so a row may give only a turnover or only a VAT amount.
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' in cel %2 is geen getal.").arg(t, ref).toStdString());
    return v;
}

} // namespace

// Leaves opening the table to the caller, who must do so after this call, as the constructor below
// does.
void DefineListingFields(ksb::memtable::TFDMemTable &t)
{
    using FT = ksb::memtable::FieldType;
    t.AddField(QStringLiteral("kl"), FT::String, 1);
    t.AddField(QStringLiteral("jaar"), FT::Integer);
    t.AddField(QStringLiteral("btwnr"), FT::String, 20);
    t.AddField(QStringLiteral("omzet"), FT::Float);
    t.AddField(QStringLiteral("btw"), FT::Float);
}

TKSB9220cForm::TKSB9220cForm(TDMForm *dm, QWidget *owner)
    : WorkbookImportDialog(owner, "KSB9220cForm", QStringLiteral("Importeren BTW-listing gegevens vanuit Excel"),
                           QStringLiteral("Stap 1 : Openen Excel-document en Controle"), 1)
    , m_dm(dm)
{
    // The position of each entry is passed to Normalised as its form number, so entries and switch
    // cases must keep the same order.
    CBformaat = combo(this, "CBformaat",
                      {QStringLiteral("BE0XXX.XXX.XXX"), QStringLiteral("BE0XXXXXXXXX"), QStringLiteral("0XXX.XXX.XXX"),
                       QStringLiteral("0XXXXXXXXX")});
    CBformaat->setCurrentIndex(0);
    Fields->addRow(QStringLiteral("Formaat Btw-nr : "), CBformaat);
    DefineListingFields(CDSi);
    CDSi.Open();
    setSteps([this] { return CheckVatListingExcel(); }, [this] { ImportVatListing(); });
}

// Meant to be called once per dialog, since the kind and year are appended to the title already
// there.
void TKSB9220cForm::StelIn(const QString &pKL, int pJaar)
{
    CurrKL = pKL;
    CurrJaar = pJaar;
    setWindowTitle(windowTitle() + (pKL == QLatin1String("K") ? QStringLiteral(" - Klanten ") : QStringLiteral(" - Leveranciers "))
                   + QString::number(pJaar));
}

void TKSB9220cForm::line(const QString &text)
{
    MEMOr->appendPlainText(text);
}

// Like the title, this reads any kind other than "K" as suppliers.
QString TKSB9220cForm::kindAndYear() const
{
    return (CurrKL == QLatin1String("K") ? QStringLiteral("Klanten ") : QStringLiteral("Leveranciers "))
           + QString::number(CurrJaar);
}

// Only places characters and judges nothing; the caller tests the outcome. Form 1 turns
// "BE0123456789" into "BE0123", "456" and "789" joined by dots, form 2 puts "BE" before
// "0123.456.789", and form 3 does both for "0123456789". All three give "BE0123.456.789". Where a
// text is too short, the missing parts are empty and the dots remain, so it does not have the
// expected shape.
QString TKSB9220cForm::Normalised(const QString &t, int form)
{
    switch (form) {
    case 1:
        return t.mid(0, 6) + QLatin1Char('.') + t.mid(6, 3) + QLatin1Char('.') + t.mid(9, 3);
    case 2:
        return QStringLiteral("BE") + t;
    case 3:
        return QStringLiteral("BE") + t.mid(0, 4) + QLatin1Char('.') + t.mid(4, 3) + QLatin1Char('.') + t.mid(7, 3);
    default:
        return t;
    }
}

bool TKSB9220cForm::CheckVatListingExcel()
{
    MEMOr->clear();
    // Withdrawn before the workbook is opened: when opening fails, CDSi still holds the sums of an
    // earlier check, and this flag keeps step 2 from sending them.
    m_checked = false;
    line(QStringLiteral("Openen Excel-bestand ..."));
    const auto book = ksb::office::openImportWorkbook(EDfname->text(), [this](const QString &l) { line(l); });
    if (!book)
        return false;
    m_errors = 0;
    line(QStringLiteral("Controleren BTW Listing ") + kindAndYear());
    // Needed because rows are added to records already present; a second check of the same file
    // would otherwise double the amounts.
    CDSi.EmptyDataSet();
    line(QStringLiteral("Bezig met controleren .. dit kan enkele minuten duren "));
    double totalOmzet = 0, totalBtw = 0;
    int row = EDstartrij->value();
    int read = 0;
    try {
        for (;; ++row) {
            const QString n = QString::number(row);
            // Counts rows read, not row numbers, to show a sign of life at every 201st. With start
            // row 5 the first such line comes at row 205.
            if (++read % 201 == 0)
                line(QStringLiteral("Bezig met controleren .. dit kan enkele minuten duren "));
            const QString number = Normalised(book->cell(row, QStringLiteral("A")), CBformaat->currentIndex());
            const double omzet = numberFor(book->cell(row, QStringLiteral("B")), QStringLiteral("B") + n);
            const double btw = numberFor(book->cell(row, QStringLiteral("C")), QStringLiteral("C") + n);
            if (CheckBEVatNumber(number, 0)) {
                try {
                    // A number that occurs again is added to its record: rows of 100 and 50 leave
                    // one record of 150. Kind, year and number together form the key.
                    if (CDSi.Locate(QStringLiteral("kl;jaar;btwnr"), {CurrKL, CurrJaar, number})) {
                        CDSi.Edit();
                        CDSi.FieldByName(QStringLiteral("omzet")).SetAsFloat(CDSi.FieldByName(QStringLiteral("omzet")).AsFloat() + omzet);
                        CDSi.FieldByName(QStringLiteral("btw")).SetAsFloat(CDSi.FieldByName(QStringLiteral("btw")).AsFloat() + btw);
                    } else {
                        CDSi.Append();
                        CDSi.FieldByName(QStringLiteral("kl")).SetAsString(CurrKL);
                        CDSi.FieldByName(QStringLiteral("jaar")).SetAsInteger(CurrJaar);
                        CDSi.FieldByName(QStringLiteral("btwnr")).SetAsString(number);
                        CDSi.FieldByName(QStringLiteral("omzet")).SetAsFloat(omzet);
                        CDSi.FieldByName(QStringLiteral("btw")).SetAsFloat(btw);
                    }
                    CDSi.Post();
                    // Raised only after Post succeeded, so the reported totals match what CDSi
                    // holds and leave out refused rows.
                    totalOmzet += omzet;
                    totalBtw += btw;
                } catch (const std::exception &e) {
                    // A failure halfway leaves the record in edit or insert state. It is abandoned
                    // to bring the table back to browsing before the next row searches it.
                    if (CDSi.State() != ksb::memtable::TDataSetState::dsBrowse)
                        CDSi.Cancel();
                    ++m_errors;
                    line(QStringLiteral("FOUT : bij importeren gegevens van rij ") + n);
                    line(QStringLiteral("FOUT : ") + QString::fromUtf8(e.what()));
                }
            } else {
                ++m_errors;
                line(QStringLiteral("FOUT : Ongeldig BTW-nummer op rij ") + n);
            }
            // Looks for the end before testing the error limit. Ten errors let the reading go on
            // and the eleventh stops it, but when that one falls on the last row the check ends
            // normally, without the message about breaking off.
            if (book->cell(row + 1, QStringLiteral("A")).trimmed().isEmpty())
                break;
            if (m_errors >= 11) {
                line(QStringLiteral("FOUT : Controle onderbroken, teveel fouten... "));
                break;
            }
        }
        line(QStringLiteral("Einde Stap 1 : Controleren Importbestand"));
        line(QStringLiteral("Totaal Omzet : ") + amountString(totalOmzet));
        line(QStringLiteral("Totaal Btw : ") + amountString(totalBtw));
        if (m_errors == 0) {
            line(QStringLiteral("Resultaat : Controle OK, u kunt dit bestand importeren"));
            m_checked = true;
            return true;
        }
        line(QStringLiteral("Aantal Fouten : ") + QString::number(m_errors));
        line(QStringLiteral("Resultaat : Controle Foutief, u kunt dit bestand NIET importeren"));
        return false;
    } catch (const std::exception &e) {
        line(QStringLiteral("FOUT : Bij Controleren gegevens van Rij ") + QString::number(row));
        line(QString::fromUtf8(e.what()));
        return false;
    }
}

// Sends the whole table at once, so the outcome holds for the upload as a whole and not per row.
void TKSB9220cForm::ImportVatListing()
{
    MEMOr->clear();
    line(QStringLiteral("Importeren BTW Listing ") + kindAndYear());
    if (!m_checked) // only what a passing check added up is sent
        return line(QStringLiteral("FOUT : Eerst het bestand controleren (Stap 1)."));
    // The buffer refers to bytes without copying it, so both must live until the import call has
    // returned.
    QByteArray bytes = CDSi.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    bool removed = false;
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        if (RBvervangend->isChecked()) {
            line(QStringLiteral("Verwijderen bestaande gegevens... "));
            auto deleted = proxy->B_OPEN_BTWL_Delete(CurrKL, CurrJaar);
            // Remembers that the stored figures are really gone. A removal that was refused leaves
            // this false, and a later failure then gives no warning about lost data.
            removed = deleted && deleted->IsSuccess;
        }
        line(QStringLiteral("Uploaden en verwerken BTW Listing gegevens (kan enkele minuten duren) ... "));
        auto result = proxy->B_OPEN_BTWL_Import(CurrKL, CurrJaar, &stream);
        if (result && result->IsSuccess) {
            line(QStringLiteral("Resultaat : Importeren succesvol"));
            return;
        }
        line(QStringLiteral("FOUT : Bij Importeren gegevens BTW-listing"));
        line(QStringLiteral("Aantal Fouten : ") + QString::number(result ? result->xErr : 0));
        line(QStringLiteral("FOUT : ") + (result ? result->ExtMss : QString()));
    } catch (const std::exception &e) {
        line(QString::fromUtf8(e.what()));
    }
    // Reached after a refused import as well as after an exception, as success has already
    // returned. The user must learn that the old figures were removed and no new ones took their
    // place.
    if (removed)
        line(QStringLiteral("Let op : de bestaande gegevens van ") + kindAndYear()
             + QStringLiteral(" werden verwijderd, er zijn nu geen BTW-listing gegevens bewaard."));
}
