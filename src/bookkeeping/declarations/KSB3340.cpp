/*
 * Turns the lines of one intra-community listing into worksheet cells. OpstartParams has to run
 * first: it reads the listing from the server into CDSe and keeps the listing number, which later
 * becomes part of the proposed file name. Exporteer gives ExportCells a callback that combines
 * CDSe with the start row and column letters in the fields. The button and the dialog's key
 * handler both lead to Exporteer, and a CDSe that is closed or empty yields no cells.
 */
#include "KSB3340.h"
#include "SheetExport.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// The pattern accepts one letter or nothing, so a column field can be empty when the export reads
// it.
QLineEdit *letterField(const char *name, const char *letter)
{
    return ksb::declarations::ColumnField(name, letter, 1, 40, QStringLiteral("[A-Za-z]?"));
}

} // namespace

TKSB3340Form::TKSB3340Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3340Form"));
    setWindowTitle(QStringLiteral("Exporteren naar Excel"));
    CHprofiel = new QCheckBox(QStringLiteral("Excel-Profiel bestand :"));
    CHprofiel->setObjectName(QStringLiteral("CHprofiel"));
    EDfname = new QLineEdit;
    EDfname->setObjectName(QStringLiteral("EDfname"));
    EDStartRow = ksb::declarations::StartRowField(70);
    EDbtwnr = letterField("EDbtwnr", "A");
    EDcode = letterField("EDcode", "B");
    EDbedrag = letterField("EDbedrag", "C");
    EDcorrectie = letterField("EDcorrectie", "D");
    EDkw = letterField("EDkw", "E");
    BTNexporteer = new QPushButton(QStringLiteral("Exporteer"));
    BTNexporteer->setObjectName(QStringLiteral("BTNexporteer"));
    // Exporteer catches nothing itself, so the click runs it through the failure wrapper.
    connect(BTNexporteer, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Exporteer(); }, this); });
    auto *profile = new QHBoxLayout;
    profile->addWidget(CHprofiel);
    profile->addWidget(EDfname, 1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Startrij :"), EDStartRow);
    form->addRow(QStringLiteral("Kolom BTW-Nr :"), EDbtwnr);
    form->addRow(QStringLiteral("Kolom Code :"), EDcode);
    form->addRow(QStringLiteral("Kolom Bedrag :"), EDbedrag);
    form->addRow(QStringLiteral("Kolom Correctie (Jaar) :"), EDcorrectie);
    form->addRow(QStringLiteral("Periode :"), EDkw);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(profile);
    outer->addLayout(form);
    outer->addWidget(BTNexporteer, 0, Qt::AlignRight);
    ksb::ui::installEnterAsTab(this);
    // A stored scale of zero or less counts as 100, which keeps the fixed size from shrinking to
    // nothing.
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    setFixedSize(ksb::ui::scaled(460, scale), ksb::ui::scaled(300, scale));
}

void TKSB3340Form::OpstartParams(int pVolgnr, int pJaar, int pKw)
{
    VolgNr = pVolgnr;
    Jaar = pJaar;
    Kw = pKw;
    // Closing before the read keeps the previous listing's lines from being exported under the new
    // number when the read fails.
    CDSe.Close();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_ICLD_Select(VolgNr, 0, 1, QStringLiteral("%"), result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("ICLD")) : nullptr;
        // An answer marked successful but without an ICLD set is reported as an error as well.
        if (result && result->IsSuccess && rows)
            CDSe.AppendData(*rows);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Openen IC-Listing"), result.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
}

void TKSB3340Form::Exporteer()
{
    ExportFile = ksb::declarations::ExportCells(
        this, EDfname->text(), QStringLiteral("IC-Listing %1 - %2.xlsx").arg(VolgNr).arg(DossierNaam), [this] {
            QList<ksb::office::CellValue> cells;
            int row = ksb::declarations::StartRow(EDStartRow->text());
            const QChar btwnr = ksb::declarations::ColumnLetter(EDbtwnr->text());
            const QChar code = ksb::declarations::ColumnLetter(EDcode->text());
            const QChar bedrag = ksb::declarations::ColumnLetter(EDbedrag->text());
            const QChar correctie = ksb::declarations::ColumnLetter(EDcorrectie->text());
            const QChar kw = ksb::declarations::ColumnLetter(EDkw->text());
            // Pads with zeros and returns text, so period 3 at width 2 becomes "03" and keeps its
            // zero in the sheet.
            const auto twoOrFour = [](int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };
            // The row number moves on with each record, whether or not it is a correction line, so
            // lines stay on consecutive rows. With start row 2, the third line lands on row 4.
            if (CDSe.Active())
                for (CDSe.First(); !CDSe.Eof(); CDSe.Next(), ++row) {
                    const auto field = [this](const char *name) -> ksb::memtable::TField & { return CDSe.FieldByName(QLatin1String(name)); };
                    cells.append({ksb::office::cellRef(btwnr, row), field("BTWNR").AsString()});
                    cells.append({ksb::office::cellRef(code, row), field("ICCODE").AsString()});
                    cells.append({ksb::office::cellRef(bedrag, row), field("BEDRAG").AsFloat()});
                    // Only a correction line has a year and period.
                    if (const int jaar = field("JAAR").AsInteger(); jaar != 0) {
                        cells.append({ksb::office::cellRef(correctie, row), twoOrFour(jaar, 4)});
                        cells.append({ksb::office::cellRef(kw, row), twoOrFour(field("KW").AsInteger(), 2)});
                    }
                }
            return cells;
        });
}

void TKSB3340Form::keyPressEvent(QKeyEvent *event)
{
    // Keys the shared handler does not take go on to QDialog, which keeps its own key behaviour.
    if (!ksb::declarations::ExportDialogKey(this, event, EDfname, [this] { Exporteer(); }))
        QDialog::keyPressEvent(event);
}
