#include "KSB9200b.h"
#include "SettingsWidgets.h"
#include "ImportCells.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace ClientVar;
using namespace ksb::settings;

TKSB9200bForm::TKSB9200bForm(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9200bForm"));
    setWindowTitle(QStringLiteral("Gegevens Overbrengen/Importeren"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    EDfname = textEdit(this, "EDfname");
    BTNdialog = button(this, "BTNdialog", QStringLiteral("..."));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(EDfname, 1);
    fileRow->addWidget(BTNdialog);
    f->addRow(QStringLiteral("Excel-bestand : "), fileRow);
    SBstartrij = named<QSpinBox>(this, "SBstartrij");
    SBstartrij->setRange(1, 10);
    SBstartrij->setValue(2);
    f->addRow(QStringLiteral("Startrij : "), SBstartrij);
    CBexcel_actie = combo(this, "CBexcel_actie",
                          {QStringLiteral("Nieuwe Rekeningen toevoegen aan Grootboek"),
                           QStringLiteral("Eerst alle Rekeningen verwijderen")});
    f->addRow(QStringLiteral("Actie : "), CBexcel_actie);
    v->addLayout(f);
    BTNExcel_Stap1 = button(this, "BTNExcel_Stap1", QStringLiteral("Stap 1 : Excel bestand Inlezen en Controleren"));
    BTNExcel_Stap2 = button(this, "BTNExcel_Stap2", QStringLiteral("Stap 2 : Importeren "));
    auto *steps = new QHBoxLayout;
    steps->addWidget(BTNExcel_Stap1);
    steps->addWidget(BTNExcel_Stap2);
    v->addLayout(steps);
    MEMOexcel = named<QPlainTextEdit>(this, "MEMOexcel");
    MEMOexcel->setReadOnly(true);
    v->addWidget(MEMOexcel, 1);
    resize(ksb::ui::scaled(600, UserSchaal), ksb::ui::scaled(440, UserSchaal));

    connect(BTNdialog, &QPushButton::clicked, this, [this] {
        const QString file = ksb::ui::Presenter::instance().openFileName(
            this, QString(), QStringLiteral("Excel (*.xlsx *.xls);;Alle bestanden (*.*)"));
        if (!file.isEmpty())
            EDfname->setText(file);
    });
    connect(BTNExcel_Stap1, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { CheckAccountsExcel(); }, this); });
    connect(BTNExcel_Stap2, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ImportAccounts(); }, this); });
}

void TKSB9200bForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyReleaseEvent(event);
}

void TKSB9200bForm::line(const QString &text)
{
    MEMOexcel->appendPlainText(text);
}

void TKSB9200bForm::CheckAccountsExcel()
{
    MEMOexcel->clear();
    CurrARList.Clear();
    line(QStringLiteral("Openen Excel-bestand ..."));
    const auto book = ksb::office::openImportWorkbook(EDfname->text(), [this](const QString &l) { line(l); });
    if (!book)
        return;
    int errors = 0, accepted = 0, read = 0;
    line(QStringLiteral("Bezig met controleren .. dit kan enkele minuten duren "));
    int row = SBstartrij->value();
    try {
        for (;; ++row) {
            if (++read % 201 == 0)
                line(QStringLiteral("Bezig met controleren .. dit kan enkele minuten duren "));
            const auto cell = [&](const char *col) { return book->cell(row, QLatin1String(col)).trimmed(); };
            auto ar = std::make_unique<TAr>();
            ar->Initialiseren();
            // Six digits: a number whose leading zero the sheet dropped, or a signed one, is
            // no account number.
            const QString brs = cell("A");
            bool valid = brs.size() == 6 && std::all_of(brs.begin(), brs.end(), [](QChar ch) { return ch.isDigit(); });
            ar->Brs = brs;
            ar->Oms = cell("B").left(40);
            ar->BtwCa = cell("C").left(5);
            ar->BtwCv = cell("D").left(5);
            ar->BtwCf = cell("E").left(5);
            ar->BtwCd = cell("F").left(5);
            ar->Groep = 1;
            const QChar first = brs.isEmpty() ? QChar() : brs.at(0);
            const int digit = first.isDigit() ? first.digitValue() : 1;
            ar->Soort = digit < 5 ? 0 : digit == 5 ? 2 : 3;
            QString pct = cell("G");
            if (pct.isEmpty())
                pct = QStringLiteral("100");
            bool converts = false;
            ar->AftrekP = pct.toDouble(&converts);
            valid = valid && converts;
            if (valid) {
                CurrARList.Add(std::move(ar));
                ++accepted;
            } else {
                ++errors;
            }
            if (book->cell(row + 1, QStringLiteral("A")).trimmed().isEmpty())
                break;
        }
        line(QStringLiteral("Einde Stap 1 : Controleren Importbestand"));
        if (accepted > 0)
            line(QStringLiteral("Er zullen ") + QString::number(accepted) + QStringLiteral(" Rekeningen geïmporteerd worden"));
        if (errors == 0) {
            line(QStringLiteral("Resultaat : Controle OK, u kunt dit bestand importeren"));
        } else {
            line(QStringLiteral("Aantal Fouten : ") + QString::number(errors));
            line(QStringLiteral("Resultaat : Controle Foutief, Niet alle Rekeningen zullen geïmporteerd worden"));
        }
    } catch (const std::exception &e) {
        line(QStringLiteral("FOUT : Bij Controleren gegevens van Rij ") + QString::number(row));
        line(QString::fromUtf8(e.what()));
    }
}

void TKSB9200bForm::ImportAccounts()
{
    // Nothing checked, nothing sent: above all the chart is not emptied for an empty list.
    if (CurrARList.Count() == 0) {
        line(QStringLiteral("FOUT : Geen rekeningen om te importeren, voer eerst Stap 1 uit."));
        return;
    }
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        auto result = proxy->B_AR_Import(CBexcel_actie->currentIndex() == 1, &CurrARList);
        if (result && result->IsSuccess) {
            line(QStringLiteral("Importeren Grootboekrekeningen Succesvol !"));
            if (!result->ExtMss.trimmed().isEmpty())
                line(result->ExtMss);
        } else {
            line(QStringLiteral("FOUT : Importeren mislukt !"));
            line(result ? result->ExtMss : QString());
            line(result ? result->IntMss : QString());
        }
    } catch (const std::exception &e) {
        line(QString::fromUtf8(e.what()));
    }
}
