/*
 * Reads the lines of one client listing from the server into CDSe and writes them to an Excel
 * sheet, in columns the user picks. OpstartParams has to come first: it stores the values that
 * select the listing and then fills CDSe through LeesListingLijnen. ExporteerNaarExcel turns those
 * lines into cell references with values and leaves the workbook itself to ExportCells. When CDSe
 * was not filled, the export gets an empty list of cells.
 */
#include "KSB3231.h"
#include "SheetExport.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

QLineEdit *columnField(const char *name, const char *letter)
{
    return ksb::declarations::ColumnField(name, letter, 3, 50, QString());
}

} // namespace

TKSB3231Form::TKSB3231Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3231Form"));
    setWindowTitle(QStringLiteral("Exporteren naar Excel"));
    EDfname = new QLineEdit;
    EDfname->setObjectName(QStringLiteral("EDfname"));
    EDStartRow = ksb::declarations::StartRowField(70);
    EDbtwnr = columnField("EDbtwnr", "A");
    EDOmzet = columnField("EDOmzet", "B");
    EDbtw = columnField("EDbtw", "C");
    Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    BTNexporteer = new QPushButton(QStringLiteral("Exporteer"));
    BTNexporteer->setObjectName(QStringLiteral("BTNexporteer"));
    connect(BTNexporteer, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ExporteerNaarExcel(); }, this); });
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Excel-bestand :"), EDfname);
    form->addRow(QStringLiteral("Startrij :"), EDStartRow);
    form->addRow(QStringLiteral("Kolom BTW-Nr :"), EDbtwnr);
    form->addRow(QStringLiteral("Kolom Omzet :"), EDOmzet);
    form->addRow(QStringLiteral("Kolom BTW :"), EDbtw);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(Memo, 1);
    outer->addWidget(BTNexporteer, 0, Qt::AlignRight);
    ksb::ui::installEnterAsTab(this);
    // A UserSchaal of zero or less counts as not set and becomes 100.
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(460, scale), ksb::ui::scaled(320, scale));
}

void TKSB3231Form::OpstartParams(int pPeriode, int pSort, const QString &pKL)
{
    // The values are stored before the read because LeesListingLijnen takes its query from these
    // members.
    vJaar = pPeriode;
    vSort = pSort;
    vKL = pKL;
    LeesListingLijnen();
}

void TKSB3231Form::LeesListingLijnen()
{
    // Closing first means that a failed read leaves no lines of an earlier listing to be exported.
    // Without a server proxy the method returns silently; a failed result or a std::exception is
    // shown here, so that the caller of OpstartParams does not have to catch it.
    CDSe.Close();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        double turnover = 0;
        bool farmer = false, nihil = false;
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_BTWLD_Select(vJaar, vKL, vSort, false, turnover, farmer, nihil, result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("BTWLD")) : nullptr;
        if (result && result->IsSuccess && rows)
            CDSe.AppendData(*rows);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens laden van BTW-Listing"), result.get(), this);
    } catch (const std::exception &e) {
        ksb::declarations::PlainMessage(this, QString::fromUtf8(e.what()));
    }
}

void TKSB3231Form::ExporteerNaarExcel()
{
    ExportFile = ksb::declarations::ExportCells(
        this, EDfname->text(), QStringLiteral("BTW-Listing%1_%2 - %3.xlsx").arg(vKL).arg(vJaar).arg(DossierNaam), [this] {
            QList<ksb::office::CellValue> cells;
            // With start row 2 and the letters A, B and C, the first line fills A2, B2 and C2 and
            // the second A3, B3 and C3. Each column is kept in one QChar, so it can only be a
            // single letter.
            int row = ksb::declarations::StartRow(EDStartRow->text());
            const QChar btwnr = ksb::declarations::ColumnLetter(EDbtwnr->text());
            const QChar omzet = ksb::declarations::ColumnLetter(EDOmzet->text());
            const QChar btw = ksb::declarations::ColumnLetter(EDbtw->text());
            if (CDSe.Active())
                for (CDSe.First(); !CDSe.Eof(); CDSe.Next(), ++row) {
                    const auto field = [this](const char *name) -> ksb::memtable::TField & { return CDSe.FieldByName(QLatin1String(name)); };
                    // The VAT number is passed as text, which keeps any leading zeros; the two
                    // amounts are passed as numbers.
                    cells.append({ksb::office::cellRef(btwnr, row), field("BTWNR").AsString()});
                    cells.append({ksb::office::cellRef(omzet, row), field("OMZET").AsFloat()});
                    cells.append({ksb::office::cellRef(btw, row), field("BTW").AsFloat()});
                }
            return cells;
        });
}

void TKSB3231Form::keyPressEvent(QKeyEvent *event)
{
    // Escape has to stop here, because QDialog would reject the dialog on it.
    if (event->key() == Qt::Key_Escape)
        return; // F5 closes this dialog
    if (!ksb::declarations::ExportDialogKey(this, event, EDfname, [this] { ExporteerNaarExcel(); }))
        QDialog::keyPressEvent(event);
}
