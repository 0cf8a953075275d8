// Ledger accounts from a workbook against the stand-in: the rows in error counted and
// left out (a number of five digits, a signed one, a percentage with a decimal comma),
// the valid ones added with their kind, group and percentage; the chart emptied first of
// what nothing uses; and never emptied for an empty list.
#include "SettingsFixture.h"

#include "DMForm.h"
#include "KSB9200b.h"
#include "QV5Controls.h"
#include "ServerMethods.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <xlsxwriter.h>

namespace {


class AccountsImport : public SettingsFixture {
protected:
    QString book(const QList<QStringList> &rows)
    {
        const QString path = tmp.filePath(S("rekeningen.xlsx"));
        lxw_workbook *b = workbook_new(path.toLocal8Bit().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(b, nullptr);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                worksheet_write_string(sheet, r, c, rows[r][c].toUtf8().constData(), nullptr);
        // A number cell as a sheet keeps an account typed as a number: its leading zero lost.
        worksheet_write_number(sheet, rows.size(), 0, 40000, nullptr);
        worksheet_write_string(sheet, rows.size(), 1, "Kapitaal", nullptr);
        EXPECT_EQ(workbook_close(b), LXW_NO_ERROR);
        return path;
    }
    int chartSize() { return column(S("SELECT COUNT(*) FROM bjar WHERE dossierid = 1 AND bjnr = 1")).value(0).toInt(); }
    QStringList memo(TKSB9200bForm &d) { return d.MEMOexcel->toPlainText().split(QLatin1Char('\n')); }
};

TEST_F(AccountsImport, ValidRowsAreAddedAndRowsInErrorLeftOut)
{
    const QString longName = S("Huur en huurlasten van het magazijn aan de kaai nr 5"); // 52 characters
    const QString file = book({{S("Rekening"), S("Omschrijving")},
                               {S("604100"), longName, S("A81"), S(""), S(""), S(""), S("")},
                               {S("-12345"), S("Negatief")},
                               {S("550100"), S("Bank"), S(""), S(""), S("F0"), S(""), S("50.5")},
                               {S("610100"), S("Decimale komma"), S(""), S(""), S(""), S(""), S("12,5")},
                               {S("070000"), S("Oprichtingskosten")}});
    const int before = chartSize();
    TKSB9200bForm d(dm.get(), nullptr);
    d.EDfname->setText(file);
    d.BTNExcel_Stap2->click(); // nothing checked: nothing sent
    EXPECT_EQ(memo(d).last(), S("FOUT : Geen rekeningen om te importeren, voer eerst Stap 1 uit."));
    d.BTNExcel_Stap1->click();
    d.BTNExcel_Stap1->click(); // twice: each account once
    const QStringList lines = memo(d);
    EXPECT_EQ(lines.mid(lines.size() - 4),
              QStringList({S("Einde Stap 1 : Controleren Importbestand"), S("Er zullen 3 Rekeningen geïmporteerd worden"),
                           S("Aantal Fouten : 3"),
                           S("Resultaat : Controle Foutief, Niet alle Rekeningen zullen geïmporteerd worden")}));
    d.BTNExcel_Stap2->click();
    EXPECT_EQ(memo(d).last(), S("Importeren Grootboekrekeningen Succesvol !"));
    EXPECT_EQ(chartSize(), before + 3);
    EXPECT_EQ(column(S("SELECT brs || '|' || oms || '|' || soort || '|' || groep || '|' || aftrekp || '|' || btwca "
                       "|| btwcf FROM bjar WHERE dossierid = 1 AND bjnr = 1 AND brs IN ('604100', '550100', '070000') "
                       "ORDER BY brs")),
              QStringList({S("070000|Oprichtingskosten|0|1|100.0|"), S("550100|Bank|2|1|50.5|F0"),
                           S("604100|") + longName.left(40) + S("|3|1|100.0|A81")}));
}

TEST_F(AccountsImport, EmptyingFirstKeepsWhatIsUsedAndNeverRunsForNothing)
{
    // The stand-in refuses an empty list whatever the dialog does.
    ksb::datasnap::TObjectList<TAr> none;
    const int before = chartSize();
    auto refused = dm->GetKSBServerMethodsClient(false)->B_AR_Import(true, &none);
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_EQ(chartSize(), before);

    TKSB9200bForm d(dm.get(), nullptr);
    d.EDfname->setText(book({{S("Rekening")}, {S("604100"), S("Huur")}}));
    d.CBexcel_actie->setCurrentIndex(1);
    d.BTNExcel_Stap1->click();
    d.BTNExcel_Stap2->click();
    const QStringList lines = memo(d);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], S("Importeren Grootboekrekeningen Succesvol !"));
    EXPECT_TRUE(lines.last().startsWith(S("Rekeningen in gebruik behouden : "))) << lines.last().toStdString();
    // What remains: the new account and those with bookings or named for centralisation.
    const QStringList left = column(S("SELECT brs FROM bjar WHERE dossierid = 1 AND bjnr = 1 ORDER BY brs"));
    EXPECT_TRUE(left.contains(S("604100")));
    EXPECT_LT(left.size(), before);
    EXPECT_GT(left.size(), 1);
}

} // namespace
