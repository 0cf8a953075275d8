/*
 * Loads the grid rows of one VAT return from the server and turns them into code and amount cells
 * for a workbook. OpstartParams has to run first: it sets the return number and lets LeesRoosters
 * fill CDSe, the table Exporteer later reads without asking the server again. Exporteer combines
 * those rows with the rates and the choices made in the dialog, and only then hands the finished
 * cell list over for writing. ExportFile keeps the outcome of the latest attempt.
 */
#include "KSB3031.h"
#include "MiscFunctions.h"
#include "SheetExport.h"


#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "NamedControls.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

const QString kParagraphBreak = QStringLiteral("\r\n\r\n");

// Makes the entry field for one column letter. The validator still lets the field be empty, so
// Exporteer tests the length again before it uses the letter.
QLineEdit *columnEdit(const char *name, const QString &value)
{
    auto *e = new QLineEdit(value);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(1);
    e->setMaximumWidth(40);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]")), e));
    // textEdited is emitted for typing only, not for setText, so putting the upper-case text back
    // does not call this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) { e->setText(t.toUpper()); });
    return e;
}

} // namespace

TKSB3031Form::TKSB3031Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3031Form"));
    setWindowTitle(QStringLiteral("Exporteren naar Excel"));
    CheckBox1 = new QCheckBox(QStringLiteral("Excel-Profielbestand :"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    EDfname = new QLineEdit;
    EDfname->setObjectName(QStringLiteral("EDfname"));
    Button1 = new QPushButton(QStringLiteral("..."));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedWidth(32);
    EDStartRow = ksb::declarations::StartRowField(60);
    EDbtwnr = columnEdit("EDbtwnr", QStringLiteral("A"));
    EDOmzet = columnEdit("EDOmzet", QStringLiteral("B"));
    CHxx = new QCheckBox(QStringLiteral("XX && YY"));
    CHxx->setObjectName(QStringLiteral("CHxx"));
    CH71 = new QCheckBox(QStringLiteral("71 && 72"));
    CH71->setObjectName(QStringLiteral("CH71"));
    CH91 = new QCheckBox(QStringLiteral("91 (voorschot)"));
    CH91->setObjectName(QStringLiteral("CH91"));
    ED91 = new QLineEdit;
    ED91->setObjectName(QStringLiteral("ED91"));
    ED91->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *amount = new QDoubleValidator(-1e12, 1e12, 2, ED91);
    amount->setNotation(QDoubleValidator::StandardNotation);
    // The C locale fixes the point as decimal separator, whatever the desktop's regional settings
    // are.
    amount->setLocale(QLocale::c());
    ED91->setValidator(amount);
    ED91->setMaximumWidth(120);
    BTNexporteer = new QPushButton(QStringLiteral("Exporteer"));
    BTNexporteer->setObjectName(QStringLiteral("BTNexporteer"));
    for (QCheckBox *c : {CHxx, CH71, CH91})
        c->setChecked(true);

    auto *profile = new QHBoxLayout;
    profile->addWidget(CheckBox1);
    profile->addWidget(EDfname, 1);
    profile->addWidget(Button1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Startrij :"), EDStartRow);
    form->addRow(QStringLiteral("Kolom Rooster :"), EDbtwnr);
    form->addRow(QStringLiteral("Kolom Bedrag :"), EDOmzet);
    auto *grids = new QGroupBox(QStringLiteral("Roosters mee exporteren :"));
    auto *gridLayout = new QVBoxLayout(grids);
    gridLayout->addWidget(CHxx);
    gridLayout->addWidget(CH71);
    auto *advance = new QHBoxLayout;
    advance->addWidget(CH91);
    advance->addWidget(ED91);
    advance->addStretch();
    gridLayout->addLayout(advance);
    auto *middle = new QHBoxLayout;
    middle->addLayout(form);
    middle->addWidget(grids, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(profile);
    outer->addLayout(middle);
    outer->addWidget(BTNexporteer, 0, Qt::AlignRight);

    // A file name needs the profile box ticked, and an advance amount needs the 91 box ticked. The
    // connections are made after the boxes got their first state, so the lambda is also called
    // once by hand; otherwise the file name field would start enabled beside an unticked box.
    const auto syncEnabled = [this] {
        EDfname->setEnabled(CheckBox1->isChecked());
        Button1->setEnabled(CheckBox1->isChecked());
        ED91->setEnabled(CH91->isChecked());
    };
    connect(CheckBox1, &QCheckBox::toggled, this, syncEnabled);
    connect(CH91, &QCheckBox::toggled, this, syncEnabled);
    syncEnabled();
    connect(Button1, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { KiesBestand(); }, this); });
    connect(BTNexporteer, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Exporteer(); }, this); });
    setFixedSize(ksb::ui::scaled(560, ksb::ui::userScale()), ksb::ui::scaled(230, ksb::ui::userScale()));
}

TKSB3031Form::~TKSB3031Form() = default;

void TKSB3031Form::plainMessage(const QString &text)
{
    ksb::declarations::PlainMessage(this, text);
}

void TKSB3031Form::OpstartParams(int pVolgnr)
{
    vVolgnr = pVolgnr;
    LeesRoosters();
}

// Fills CDSe with the grids of return vVolgnr, ordered by grid code. The table is closed first, so
// a failed read does not leave the rows of an earlier return behind for Exporteer.
void TKSB3031Form::LeesRoosters()
{
    CDSe.Close();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        std::unique_ptr<TResult> result;
        auto sets = proxy->D_Open_aTBL(QStringLiteral("KSBBTWAD"), QStringLiteral("*"),
                                       QStringLiteral(" volgnr=%1").arg(vVolgnr), QStringLiteral("rooster"), -1, -1,
                                       result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSe.AppendData(*rows);
            CDSe.First();
        }
    } catch (const std::exception &e) {
        plainMessage(QString::fromUtf8(e.what()));
    }
}

void TKSB3031Form::KiesBestand()
{
    const QString chosen = ksb::ui::Presenter::instance().openFileName(
        this, QFileInfo(EDfname->text()).absolutePath(),
        QStringLiteral("Excelbestand (*.xlsx *.xls);;Alle Bestanden (*)"), EDfname->text());
    // An empty answer means that no file was chosen; the name already in the field then stays.
    if (!chosen.isEmpty())
        EDfname->setText(chosen);
}

// Builds the complete cell list before anything is written, so wrong input ends with a message and
// no workbook. The catch covers this preparation only; an exception from the writing itself goes
// on to the caller.
void TKSB3031Form::Exporteer()
{
    // Cleared at the start, so that after a failed attempt the path of an earlier export is not
    // taken for the new one.
    ExportFile.clear();
    const QString profile = EDfname->text().trimmed();
    const bool useProfile = !profile.isEmpty(); // also when the box was unchecked again
    QList<ksb::office::CellValue> cells;
    try {
        const QString codeColumn = EDbtwnr->text().trimmed();
        const QString amountColumn = EDOmzet->text().trimmed();
        bool rowOk = false;
        int row = EDStartRow->text().trimmed().toInt(&rowOk);
        // The exception is caught further down in this method, which shows its text behind the
        // general export message. Row 0, a blank row and an empty column field all end here.
        if (codeColumn.size() != 1 || amountColumn.size() != 1 || !rowOk || row < 1)
            throw std::runtime_error("Geef een startrij en twee kolomletters op.");
        TBTWaangifte aangifte;
        // Rates missing from BtwTarieven count as 0. With three entries the valid indexes are 0 to
        // 2, so rate(2) reads the table while rate(3) and rate(4) give 0.0.
        const auto rate = [](int nr) { return nr < int(BtwTarieven.size()) ? BtwTarieven[std::size_t(nr)] : 0.0; };
        aangifte.StelInBtwT(rate(1), rate(2), rate(3), rate(4));
        if (CDSe.Active())
            aangifte.Inlezen(CDSe, QStringLiteral("BBASIS"));
        if (CH91->isChecked())
            aangifte.Add(QStringLiteral("91"), ksb::ui::typedAmount(ED91));
        if (!CHxx->isChecked()) {
            aangifte.Add(QStringLiteral("XX"), 0);
            aangifte.Add(QStringLiteral("YY"), 0);
        }
        // Without "71 & 72" neither balance grid is written (setting them to 0 would
        // keep 71 with an amount of 0).
        if (!CH71->isChecked()) {
            aangifte.Roosters.erase(QStringLiteral("71"));
            aangifte.Roosters.erase(QStringLiteral("72"));
        }
        // Each grid takes one row, with its code and amount side by side. With start row 5 and
        // columns A and B, the first grid goes to A5 and B5, the second to A6 and B6.
        for (const auto &[code, amount] : aangifte.Roosters) {
            cells.append({ksb::office::cellRef(codeColumn[0], row), code});
            cells.append({ksb::office::cellRef(amountColumn[0], row), amount});
            ++row;
        }
    } catch (const std::exception &e) {
        plainMessage(QStringLiteral("FOUT : bij exporteren naar Excel.") + kParagraphBreak + QString::fromUtf8(e.what()));
        return;
    }

    // For return 12 the suggested name is "BTW-Aangifte 12.xlsx" with a profile; without one the
    // dossier name follows the number. That name is filled in last, so a percent sign with a digit
    // inside it is not taken for a placeholder.
    ExportFile = ksb::declarations::WriteExportWorkbook(
        this, useProfile ? profile : QString(),
        useProfile ? QStringLiteral("BTW-Aangifte %1.xlsx").arg(vVolgnr)
                   : QStringLiteral("BTW-Aangifte %1 - %2.xlsx").arg(vVolgnr).arg(DossierNaam),
        cells);
}

// Keys that the shared export handler does not take go on to QDialog.
void TKSB3031Form::keyReleaseEvent(QKeyEvent *event)
{
    if (!ksb::declarations::ExportDialogKey(this, event, EDfname, [this] { Exporteer(); }))
        QDialog::keyReleaseEvent(event);
}
