// Filling the dossier from elsewhere: the dossier list and start button of the copy, and
// the relation import from a workbook: which rows step 1 accepts and logs, what step 2
// stores (exactly the accepted rows, once), a damaged file, the stop after too many
// faults and the progress lines.
#include "DOS9040.h"
#include "DossierSettingsFixture.h"
#include "RelationImport.h"

#include "ClientVar.h"
#include "DateTime.h"
#include "NewWorkbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using ksb::office::CellValue;
using ksb::ui::Presenter;

namespace {

// Builds small workbooks for the import and reads back what it logged and stored. The tests drive
// the import through the window's buttons, through CheckRelationsExcel, or through
// CheckRelationsSheet with a function in place of a workbook.
class RelationImport : public DossierSettingsFixture {
protected:
    // Writes a workbook of rows from row 2 (row 1 a heading); each row's cells by column.
    QString workbook(const QString &name, const QList<QList<std::pair<char, std::variant<QString, double>>>> &rows)
    {
        // The heading fills row 1 and the data starts in row 2, so the first entry in a test's
        // list is sheet row 2. The log lines use these sheet numbers.
        QList<CellValue> cells = {{QStringLiteral("A1"), QStringLiteral("Nummer")}, {QStringLiteral("B1"), QStringLiteral("Naam")}};
        int row = 2;
        for (const auto &r : rows) {
            for (const auto &[column, value] : r)
                cells << CellValue{QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(row), value};
            ++row;
        }
        const QString path = dir.filePath(name);
        ksb::office::WriteNewWorkbook(path, cells);
        return path;
    }
    // Empty lines are kept, so positions in the list match the lines of the memo and a stray blank
    // line would fail a test.
    static QStringList log(const TDOS9040Form &w) { return w.MEMOexcel->toPlainText().split(QLatin1Char('\n')); }
    QStringList stored(const QString &names)
    {
        // The names go into the IN list as they stand, so the caller supplies them with their SQL
        // quotes and commas.
        return column(QStringLiteral("SELECT klnr || '|' || naam1 || '|' || btwp || '|' || btwnr || '|' || soort FROM dosadr "
                                     "WHERE dossierid = 1 AND kl = 'K' AND naam1 IN (%1) ORDER BY naam1").arg(names));
    }
};

TEST_F(RelationImport, OnlyTheAcceptedRowsAreStoredAndOnlyOnce)
{
    const QString s = QStringLiteral("BE");
    // These are sheet rows 2 to 9. Rows 2, 6, 7 and 9 are accepted. Row 3 repeats 512, since the
    // text 0512 counts as the same number; row 4 has a letter and row 5 has seven digits. Row 8
    // fails on its check digits: 1234567 mod 97 is 48 and 97 - 48 = 49, so 0123456749 in row 2 is
    // valid and 0123456700 is not.
    const QString path = workbook(QStringLiteral("klanten.xlsx"), {
        {{'A', 512.0}, {'B', QStringLiteral("Twaalf")}, {'I', s}, {'J', QStringLiteral("J")}, {'K', QStringLiteral("0123456749")},
         {'N', QStringLiteral("09/123.45.67")}},
        {{'A', QStringLiteral("0512")}, {'B', QStringLiteral("Twaalf dubbel")}},
        {{'A', QStringLiteral("12A")}, {'B', QStringLiteral("Met letter")}},
        {{'A', 1234567.0}, {'B', QStringLiteral("Zeven cijfers")}},
        {{'B', QStringLiteral("Particulier")}, {'J', QStringLiteral("P")}, {'L', QStringLiteral("85011512345")},
         {'M', QStringLiteral("15/01/1985")}},
        {{'A', 520.0}, {'B', QStringLiteral("Buitenland")}, {'I', QStringLiteral("NL")}, {'J', QStringLiteral("J")},
         {'K', QStringLiteral("NL123456789B01")}},
        {{'A', 521.0}, {'B', QStringLiteral("Fout nummer")}, {'I', s}, {'J', QStringLiteral("J")}, {'K', QStringLiteral("0123456700")}},
        {{'A', 522.0}, {'B', QStringLiteral("Niet plichtig")}, {'I', s}, {'J', QStringLiteral("N")}, {'K', QStringLiteral("los")}},
    });
    TDOS9040Form w(dm.get(), nullptr);
    w.EDfname->setText(path);
    // Format 3 is a number of ten digits without prefix or dots, which is how column K holds the
    // Belgian numbers here.
    w.CBformaat->setCurrentIndex(3);
    QTest::mouseClick(w.BTNExcel_Stap1, Qt::LeftButton);
    const QStringList lines = log(w);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QStringLiteral("Openen Excel-bestand ..."), QStringLiteral("Openen Excel-bestand"),
                                           QStringLiteral("Excel-bestand succesvol geopend..."),
                                           QStringLiteral("Bezig met controleren .. dit kan enkele minuten duren ")}));
    // Four faults for four rejected rows. Row 9 has "los" as its VAT number and gives no fault,
    // because its J column says N; the foreign number in row 7 is accepted as well.
    EXPECT_EQ(lines.mid(4), (QStringList{
        QStringLiteral("FOUT : KL-nummer op rij 3 komt meerdere keren voor !"),
        QStringLiteral("FOUT : Ongeldig KL-nummer op rij 4, deze zal niet geïmporteerd worden!"),
        QStringLiteral("FOUT : Ongeldig KL-nummer op rij 5, deze zal niet geïmporteerd worden!"),
        QStringLiteral("FOUT : Ongeldig BTW-nummer op rij 8, deze zal niet geïmporteerd worden!"),
        QStringLiteral("Einde Stap 1 : Controleren Importbestand"), QStringLiteral("Aantal Fouten : 4"),
        QStringLiteral("Resultaat : Controle Foutief, Niet alle adressen zullen geïmporteerd worden")}));
    ASSERT_EQ(w.CurrADRList.Count(), 4);
    ASSERT_EQ(w.CurrCONTACTList.Count(), 4);
    // Index 1 is the second accepted row, sheet row 6: the rejected rows leave no gaps in the
    // list. The date arrives as text, day first.
    EXPECT_EQ(w.CurrADRList[1]->GebDatum, ksb::rtl::dateToDateTime(QDate(1985, 1, 15)));
    EXPECT_EQ(w.CurrADRList[1]->NatNr, QStringLiteral("85011512345"));

    QTest::mouseClick(w.BTNExcel_Stap2, Qt::LeftButton);
    EXPECT_EQ(log(w).last(), QStringLiteral("Adressen Succesvol geïmporteerd"));
    const QString names = QStringLiteral("'Twaalf','Twaalf dubbel','Met letter','Zeven cijfers','Particulier','Buitenland',"
                                         "'Fout nummer','Niet plichtig'");
    // Sorted by name. The number 512 is stored as 000512/000 and the VAT number gets its prefix
    // and dots. The entry for Particulier is read from the database, because its number is handed
    // out while storing; the check further down covers the rest of that line.
    const QStringList expected = {QStringLiteral("000520/000|Buitenland|J|NL123456789B01|0"),
                                  QStringLiteral("000522/000|Niet plichtig|N|los|0"),
                                  stored(QStringLiteral("'Particulier'")).value(0),
                                  QStringLiteral("000512/000|Twaalf|J|BE0123.456.749|0")};
    EXPECT_EQ(stored(names), expected);
    EXPECT_TRUE(expected[2].endsWith(QLatin1String("|Particulier|N||1"))) << "a private person gets the next number";
    // The telephone number in column N goes to the contacts table, tied to the address by the same
    // klnr.
    EXPECT_EQ(column(QStringLiteral("SELECT telnr FROM doscontacts WHERE dossierid = 1 AND kl = 'K' AND klnr = '000512/000'")),
              QStringList{QStringLiteral("09/123.45.67")});

    // A second press sends nothing more.
    QTest::mouseClick(w.BTNExcel_Stap2, Qt::LeftButton);
    // Still four rows. A second sending of the list would have left duplicates or a new private
    // person with the next number.
    EXPECT_EQ(stored(names).size(), 4);
}

TEST_F(RelationImport, EachFormatOfABelgianNumberIsWrittenInFull)
{
    // The format says how the number was typed, with or without BE and with or without dots. All
    // four spellings of one number must come out the same.
    const struct {
        int format;
        const char *typed;
    } cases[] = {{0, "BE0123.456.749"}, {1, "BE0123456749"}, {2, "0123.456.749"}, {3, "0123456749"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.format);
        EXPECT_EQ(ksb::dossiersettings::FullBelgianVatNumber(QLatin1String(k.typed), k.format), QStringLiteral("BE0123.456.749"));
        TDOS9040Form w(dm.get(), nullptr);
        // The same number goes through a one-row workbook as well, to check that the window passes
        // its chosen format on. Column A is left empty, which is allowed.
        w.EDfname->setText(workbook(QStringLiteral("f%1.xlsx").arg(k.format),
                                    {{{'B', QStringLiteral("Klant")}, {'I', QStringLiteral("BE")}, {'J', QStringLiteral("J")},
                                      {'K', QLatin1String(k.typed)}}}));
        // The format has to be chosen before the check runs, since the check converts the numbers
        // while reading.
        w.CBformaat->setCurrentIndex(k.format);
        EXPECT_EQ(w.CheckRelationsExcel(), 0);
        ASSERT_EQ(w.CurrADRList.Count(), 1);
        EXPECT_EQ(w.CurrADRList[0]->BtwNr, QStringLiteral("BE0123.456.749"));
    }
}

TEST_F(RelationImport, ADamagedFileIsLogged)
{
    const QString path = dir.filePath(QStringLiteral("kapot.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An xlsx file is a zip archive and starts with these four signature bytes. The beginning
    // looks right here while the archive behind it is absent, so it is the opening that fails.
    f.write("PK\x03\x04 geen werkmap");
    f.close();
    TDOS9040Form w(dm.get(), nullptr);
    w.EDfname->setText(path);
    // -1 means that the file could not be checked, as opposed to 0, which is a check without
    // faults.
    EXPECT_EQ(w.CheckRelationsExcel(), -1);
    const QStringList lines = log(w);
    // Two opening lines, the fault, its reason and the closing line. The reason comes from the
    // reader, so the test asks just that it isn't empty.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], QStringLiteral("FOUT : bij Openen Microsoft Excel 97/2000"));
    EXPECT_FALSE(lines[3].isEmpty());
    EXPECT_EQ(lines[4], QStringLiteral("Controle onderbroken !!!"));
}

TEST_F(RelationImport, TheCheckStopsAfterTooManyFaultsAndShowsProgress)
{
    using namespace ksb::dossiersettings;
    ksb::datasnap::TObjectList<TADR> adrs;
    ksb::datasnap::TObjectList<TADRContact> contacts;
    QStringList lines;
    const auto collect = [&lines](const QString &l) { lines << l; };
    // 450 good rows: the progress line again after 201 and after 402 rows.
    RelationSheetResult r = CheckRelationsSheet(
        [](int row, const QString &column) {
            // Names exist up to row 451 and reading starts at row 2, so 451 - 2 + 1 = 450 rows.
            // The empty name in row 452 ends the sheet.
            return row <= 451 && column == QLatin1String("B") ? QStringLiteral("Rij %1").arg(row) : QString();
        },
        {}, adrs, contacts, collect);
    EXPECT_EQ(r.rowsRead, 450);
    EXPECT_EQ(adrs.Count(), 450);
    // Once at the start and once at each of the two repeats, so three times in all.
    EXPECT_EQ(lines.count(QStringLiteral("Bezig met controleren .. dit kan enkele minuten duren ")), 3);

    // Every row a bad number: the eleventh fault stops the reading.
    lines.clear();
    // This sheet has a name in every row and so never ends by itself; the limit on faults is what
    // stops the loop.
    r = CheckRelationsSheet([](int, const QString &column) { return column == QLatin1String("A") ? QStringLiteral("x") : QStringLiteral("Naam"); },
                            {}, adrs, contacts, collect);
    // Rows 2 to 12 are eleven rows with one fault each, which is why the last fault logged names
    // row 12.
    EXPECT_EQ(r.errors, 11);
    // The list still held the 450 addresses of the run before. Zero shows that a check empties it
    // before it starts.
    EXPECT_EQ(adrs.Count(), 0);
    EXPECT_EQ(lines.last(), QStringLiteral("FOUT : Controle onderbroken, teveel fouten... "));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("FOUT : Ongeldig KL-nummer op rij 12, deze zal niet geïmporteerd worden!"));

    // The start row is read even when its name is empty; the check ends after it.
    r = CheckRelationsSheet([](int, const QString &) { return QString(); }, {}, adrs, contacts, collect);
    EXPECT_EQ(r.rowsRead, 1);
    // The empty start row is counted and also accepted as an address, without a fault.
    EXPECT_EQ(adrs.Count(), 1);
}

TEST_F(RelationImport, TheOpenDossierCannotBeTheSourceOfACopy)
{
    TDOS9040Form w(dm.get(), nullptr);
    EXPECT_FALSE(w.BTNstart->isEnabled()) << "no dossier chosen";
    QTest::mouseClick(w.BTNzoek, Qt::LeftButton);
    // An empty search text is replaced by the wildcard %, which lists all dossiers.
    EXPECT_EQ(w.EDzoek->text(), QStringLiteral("%"));
    ASSERT_EQ(w.CBavdossiers->count(), 2);
    EXPECT_EQ(w.CBavdossiers->itemText(0), QStringLiteral("Demo BV")) << "the open dossier first";
    // The search leaves the first entry selected. That is the open dossier, so the button stays
    // off until another one is picked.
    EXPECT_FALSE(w.BTNstart->isEnabled());
    w.CBavdossiers->setCurrentIndex(1);
    EXPECT_TRUE(w.BTNstart->isEnabled());
    w.CHBisgc->setChecked(true);
    // The code is put in dossier 2, the source. Finding it under dossier 1 afterwards can then
    // come from the copy alone.
    sql(QStringLiteral("INSERT INTO dosisgc (dossierid, iscode, oms) VALUES (2, '61091000', 'T-shirts')"));
    QTest::mouseClick(w.BTNstart, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Weet u het zeker dat u gegevens wenst te importeren ?"),
                                       QStringLiteral("Importeren Gegevens succesvol")}));
    EXPECT_EQ(column(QStringLiteral("SELECT oms FROM dosisgc WHERE dossierid = 1 AND iscode = '61091000'")),
              QStringList{QStringLiteral("T-shirts")});
    w.CBavdossiers->setCurrentIndex(0);
    EXPECT_FALSE(w.BTNstart->isEnabled());
}

} // namespace
