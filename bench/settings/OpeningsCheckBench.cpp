// Checking a workbook of 20,000 customer openings (step 1 of the openings import), against
// the stand-in in this process, compared with reading the same cells with the workbook
// reader alone.
//
// Input: 20,000 rows of columns A to Q (ten customers, dates as date cells, amounts that
// add up), written once with libxlsxwriter.
// Measured: BM_CheckOpenings = CheckOpeningsExcel (opening the workbook, every cell, the
// rules, the report and the address check of the distinct name and VAT-number pairs).
// BM_ReadCells = opening the workbook and reading every cell of the same rows: the
// reference.
// Goal: the check at most 3 times the reading.
#include "KSB9220b.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Documents.h"
#include "DossierTables.h"
#include "FiscalYears.h"
#include "JobInterface.h"
#include "LoginContract.h"
#include "Openings.h"
#include "ParameterRows.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QuarnelMethods.h"
#include "RegisterRecordClasses.h"
#include "Relations.h"
#include "SessionSettings.h"
#include "ShellMethods.h"
#include "StandinServer.h"
#include "TextFile.h"
#include "XlsxReader.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

using namespace ClientVar;

namespace {

constexpr int kRows = 20'000;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<TDMForm> dm;
    std::unique_ptr<TKSB9220bForm> dialog;
    QString book;

    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("prog"));
        QDir::setCurrent(dir.filePath(QStringLiteral("prog")));
        ksb::rtl::writeTextFileLines(QStringLiteral("Local.Par"), {dir.filePath(QStringLiteral("data"))});
        ksb::standin::Options o;
        o.dataFile = dir.filePath(QStringLiteral("bench.db"));
        o.demo = true;
        o.appPort = 0;
        server = std::make_unique<ksb::standin::StandinServer>(o);
        ksb::standin::installLoginContract(*server);
        ksb::standin::registerJobHandlers(*server);
        ksb::standin::registerParameterRowHandlers(*server);
        ksb::standin::installShellMethods(*server);
        ksb::standin::installDossierTables(*server);
        ksb::standin::installDocuments(*server);
        ksb::standin::installRelations(*server);
        ksb::standin::installFiscalYears(*server);
        ksb::standin::installOpenings(*server);
        server->start();

        ServerClassName = QStringLiteral("TKSBServerMethods");
        ApplicationName = QStringLiteral("KSB");
        KlantID = 1000;
        UserLoginName = QStringLiteral("demo");
        KSBLevel = LoginKSBLevel = ulAdmin;
        UserSchaal = 100;
        WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
        ConnMaxCount = ConnMaxSeconds = -1;
        ksb::ui::Presenter::instance().setScripted(true);
        dm = std::make_unique<TDMForm>();
        dm->Install();
        auto *c = dm->DSConnection();
        c->setHostName(QStringLiteral("127.0.0.1"));
        c->setPort(server->appPort());
        c->setUserName(QStringLiteral("KSB"));
        c->Open();
        UserPassHash = ksb::session::InnerPassHash(1000, QStringLiteral("demo1234"));
        TQuarnelMethodsClient login(c, false);
        if (!login.QV_Login(1000, QStringLiteral("demo"), ksb::session::WirePassword(QDate::currentDate(), UserPassHash))
                 ->IsSuccess)
            throw std::runtime_error("login on the stand-in failed");
        TKSBServerMethodsClient proxy(c, false);
        proxy.B_OpenSession(1, QString());
        DossierID = 1;
        if (!dm->OpenKSBDossier())
            throw std::runtime_error("the demo dossier did not open");
        dm->OpenBoekjaar(1);
        dm->StopJobPoller();

        book = dir.filePath(QStringLiteral("openingen.xlsx"));
        writeBook();
        dialog = std::make_unique<TKSB9220bForm>(dm.get(), nullptr);
        dialog->StelIn(QStringLiteral("K"));
        dialog->EDfname->setText(book);
    }

    // The demo's first ten customers, each row a sale of 121 (100 + 21) in the year before.
    void writeBook()
    {
        QList<std::pair<QByteArray, QByteArray>> customers;
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT naam1, btwnr FROM dosadr WHERE dossierid = 1 AND kl = 'K' ORDER BY klnr LIMIT 10"));
        while (q.next())
            customers.append({q.value(0).toString().toUtf8(), q.value(1).toString().toUtf8()});
        if (customers.isEmpty())
            throw std::runtime_error("the demo has no customers");
        lxw_workbook *wb = workbook_new(book.toLocal8Bit().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(wb, nullptr);
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "d/mm/yyyy");
        const double day = ksb::rtl::dateToDateTime(QDate(QDate::currentDate().year() - 1, 6, 1));
        worksheet_write_string(sheet, 0, 0, "Naam", nullptr);
        for (int r = 1; r <= kRows; ++r) {
            const auto &[naam, btwnr] = customers[r % customers.size()];
            worksheet_write_string(sheet, r, 0, naam.constData(), nullptr);
            worksheet_write_string(sheet, r, 1, btwnr.constData(), nullptr);
            worksheet_write_string(sheet, r, 2, "V", nullptr);
            worksheet_write_string(sheet, r, 3, "VERK", nullptr);
            worksheet_write_string(sheet, r, 4, QByteArray::number(240000 + r).constData(), nullptr);
            worksheet_write_string(sheet, r, 6, r % 7 == 0 ? "C" : "F", nullptr);
            worksheet_write_number(sheet, r, 7, day + r % 180, date);
            worksheet_write_number(sheet, r, 8, day + r % 180 + 30, date);
            worksheet_write_number(sheet, r, 9, 121, nullptr);
            worksheet_write_string(sheet, r, 10, "EUR", nullptr);
            worksheet_write_number(sheet, r, 11, 1, nullptr);
            worksheet_write_number(sheet, r, 12, 100, nullptr);
            worksheet_write_number(sheet, r, 13, 21, nullptr);
            worksheet_write_string(sheet, r, 14, "REF", nullptr);
            worksheet_write_string(sheet, r, 16, "Opening", nullptr);
        }
        if (workbook_close(wb) != LXW_NO_ERROR)
            throw std::runtime_error("the workbook could not be written");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_CheckOpenings(benchmark::State &state)
{
    Fixture &f = fixture();
    bool passed = false;
    for (auto _ : state)
        passed = f.dialog->CheckOpeningsExcel();
    if (!passed)
        state.SkipWithError(f.dialog->MEMOr->toPlainText().left(400).toStdString().c_str());
}
BENCHMARK(BM_CheckOpenings)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

void BM_ReadCells(benchmark::State &state)
{
    Fixture &f = fixture();
    const QStringList columns = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q"};
    for (auto _ : state) {
        ksb::office::XlsxReader reader(f.book);
        qsizetype size = 0;
        for (int row = 2; row <= kRows + 2; ++row)
            for (const QString &col : columns)
                size += reader.cell(row, col).size();
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_ReadCells)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterRecordClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fixture().dialog.reset();
    fixture().dm.reset();
    fixture().server->stop();
    benchmark::Shutdown();
    return 0;
}
