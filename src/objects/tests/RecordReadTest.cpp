// Filling records from table rows: column lookup without regard to case, trimming, null
// values, optional columns, and all-or-nothing reading.

#include "BASE500Objects.h"
#include "DOS500Objects.h"

#include "MemTable.h"

#include <gtest/gtest.h>

using ksb::datasnap::makeRecord;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// A column name with its value in the first row; the type of that value also decides the type of
// the column.
struct Cell {
    const char *name;
    QVariant value; // an invalid QVariant leaves the cell null
};

// A table with one column per cell name (texts unless the value says otherwise) and one
// row per list of values, positioned on the first row.
std::unique_ptr<TFDMemTable> table(const std::vector<Cell> &columns,
                                   const std::vector<std::vector<QVariant>> &moreRows = {})
{
    auto t = std::make_unique<TFDMemTable>();
    for (const Cell &c : columns) {
        FieldType type = FieldType::String;
        // Only the first row is looked at, so values in later rows must suit the type chosen here.
        // A cell with an invalid QVariant becomes a text column.
        switch (c.value.typeId()) {
        case QMetaType::Int: type = FieldType::Integer; break;
        case QMetaType::Double: type = FieldType::Float; break;
        case QMetaType::Bool: type = FieldType::Boolean; break;
        default: break;
        }
        // Columns get lower-case names whatever the cell says, so a reader that asks for a
        // mixed-case name finds its column only if the lookup ignores case.
        t->AddField(QString::fromLatin1(c.name).toLower(), type);
    }
    t->Open();
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> first;
    for (const Cell &c : columns)
        first.push_back(c.value);
    rows.push_back(first);
    rows.insert(rows.end(), moreRows.begin(), moreRows.end());
    for (const auto &row : rows) {
        t->Append();
        // A row may be shorter than the column list, and its remaining cells then stay null. It
        // must not be longer, since the index goes straight to Fields.
        for (std::size_t i = 0; i < row.size(); ++i)
            if (row[i].isValid())
                t->Fields(static_cast<int>(i)).SetAsVariant(row[i]);
        t->Post();
    }
    // Appending leaves the cursor on the last row, while the record readers under test mostly take
    // the current one.
    t->First();
    return t;
}

// A complete relation row. Other code addresses its cells by position, 30 for "betvw" and 34 for
// "GebDatum", so a cell inserted before those shifts both.
std::vector<Cell> relationRow()
{
    std::vector<Cell> cells = {
        {"KL", "K"}, {"KLNR", " 1001 "}, {"Naam1", "\tPeeters \r"}, {"Naam2", ""}, {"Naam3", ""},
        {"Voornaam", "Jan"}, {"Adres", "Kerkstraat 1"}, {"PC", "9000"}, {"GEM", "Gent"},
        {"ISOLand", "BE"}, {"Groep", ""}, {"Alfa", ""}, {"Zoek", ""}, {"Munt", "EUR"},
        {"doslocked", "N"}, {"ksblocked", "J"}, {"comlocked", "N"}, {"Btwp", "J"},
        {"BTWNR", "BE0123456749"}, {"peppolid", ""}, {"BijkZone1", ""}, {"BijkZone2", ""},
        {"BijkZone3", ""}, {"BijkZone4", ""}, {"BijkZone5", ""}, {"opm", "  lijn 1\r\nlijn 2  "},
        {"aans1", 2}, {"aans2", 1}, {"aans3", 1}, {"taal", 100}, {"betvw", 3}, {"Soort", 1},
        {"CreateDate", 45000.5}, {"ModifyDate", 0.0}, {"GebDatum", QVariant()},
        {"LastActionDate", 45001.0}, {"NatNr", ""},
    };
    // A typed null still reports Double, so the column becomes Float. The plain QVariant() in the
    // list would have made it a text column.
    cells[34].value = QVariant(QMetaType(QMetaType::Double)); // a null date column
    return cells;
}

TEST(RecordReadTest, RelationTrimsTextsAndKeepsDatesOfZero)
{
    auto t = table(relationRow());
    TADR adr;
    // Values from before the read. A date of 0 or null in the row must not overwrite them, so a
    // record that is reused keeps its earlier date.
    adr.ModifyDate = 44000;
    adr.GebDatum = 30000;
    adr.ReadFromDS(*t);
    EXPECT_EQ(adr.KLNR, "1001");
    EXPECT_EQ(adr.Naam1, "Peeters");
    EXPECT_EQ(adr.Opm, "  lijn 1\r\nlijn 2  "); // the remark is not trimmed
    EXPECT_EQ(adr.KSBLocked, "J");
    EXPECT_EQ(adr.Aans1, 2);
    EXPECT_EQ(adr.Betvw, 3);
    EXPECT_EQ(adr.CreateDate, 45000.5);
    EXPECT_EQ(adr.ModifyDate, 44000); // 0 in the row
    EXPECT_EQ(adr.GebDatum, 30000);   // null in the row
    EXPECT_EQ(adr.LastActionDate, 45001.0);
}

TEST(RecordReadTest, AMissingColumnLeavesTheRecordAsItWas)
{
    auto cells = relationRow();
    // "betvw" comes late in the row, after KL, Naam1 and Aans1. Those columns are present and
    // differ from the record, so a reader that assigned fields as it went would have changed them
    // before the exception.
    cells.erase(cells.begin() + 30); // "betvw"
    auto t = table(cells);
    TADR adr;
    adr.Initialiseren();
    adr.KL = "L";
    adr.Naam1 = "Vorige rij";
    EXPECT_THROW(adr.ReadFromDS(*t), std::exception);
    EXPECT_EQ(adr.KL, "L");
    EXPECT_EQ(adr.Naam1, "Vorige rij");
    // Still the 1 from Initialiseren, not the 2 in the row.
    EXPECT_EQ(adr.Aans1, 1);
}

TEST(RecordReadTest, SupplierParametersReadTheBankAccountAgain)
{
    auto t = table({{"kl", "L"}, {"klnr", "2001"}, {"btwt", 2}, {"bvrstf", "A1"}, {"bvrstc", ""},
                    {"bwf", 1}, {"bwc", 0}, {"reff", ""}, {"refc", ""}, {"commf", ""},
                    {"commc", ""}, {"brs1", "604000"}, {"externklnr", ""}, {"cent", 21},
                    {"iban", " BE68539007547034 "}, {"bic", "GKCCBEBB"}, {"beto", "J"},
                    {"betderde", "N"}, {"ibanderde", ""}, {"bicderde", ""}, {"betkt", 2.0},
                    {"betdagen", 8}, {"limiet", 1500.0}});
    TADRKsbL l;
    l.ReadFromDS(*t);
    EXPECT_EQ(l.Iban, "BE68539007547034");
    EXPECT_EQ(l.Cent, 21);
    EXPECT_EQ(l.BetDagen, 8);
    EXPECT_EQ(l.Limiet, 1500.0);

    TADRKsbK k; // the customer kind needs its own columns
    // The row does have "kl", but the columns specific to a customer are absent, so the read
    // throws and KL stays empty instead of becoming "L".
    EXPECT_THROW(k.ReadFromDS(*t), std::exception);
    EXPECT_TRUE(k.KL.isEmpty());
}

TEST(RecordReadTest, ContactTagsAndUserParameters)
{
    auto tags = table({{"tag", " vip "}}, {{QString("nieuwsbrief")}});
    // Starts the reader on the second row. Both tags still arrive in table order, so
    // ReadTagsFromDS goes back to the first row itself.
    tags->Last();
    TADRContact c;
    c.ReadTagsFromDS(*tags);
    EXPECT_EQ(c.Tags, QStringList({"vip", "nieuwsbrief"}));
    EXPECT_TRUE(c.TagsIngelezen);

    auto pars = table({{"App", "KSB"}, {"ID", 1}, {"Nr", 12}, {"Oms", " Laatste keuze "},
                       {"Par1", " A "}, {"Par2", ""}, {"Getal1", 3.0}, {"Getal2", 0.0},
                       {"Datum1", 45000.0}, {"Datum2", 0.0}});
    // The constructor reads the current row directly. It trims the description but keeps the
    // spaces in par1.
    TUserPar p(*pars);
    EXPECT_EQ(p.Key.Nr, 12);
    EXPECT_EQ(p.Oms, "Laatste keuze");
    EXPECT_EQ(p.par1, " A "); // not trimmed
    EXPECT_EQ(p.datum1, 45000.0);
}

// Without invoicing the two columns are absent altogether, which is not the same as being present
// with null values.
std::vector<Cell> activityRow(bool withInvoicing)
{
    std::vector<Cell> cells = {
        {"kl", "K"}, {"klnr", "1001"}, {"projid", 4}, {"Startdatum", 45000.0},
        {"Commentaar", " tekst "}, {"oms", "Bellen"}, {"Aangemaakt", "jan"}, {"taskid", 9},
        {"opvolging", "els"}, {"tasktype", 2}, {"VerwerkTS", 0.0}, {"Soort", 2}, {"Locatie", ""},
        {"ProjOms", "Project A"},
    };
    if (withInvoicing) {
        cells.push_back({"Factureerbaar", true});
        cells.push_back({"Factureerstatus", 1});
    }
    return cells;
}

TEST(RecordReadTest, ActivityWithAndWithoutInvoicingColumns)
{
    auto bare = table(activityRow(false));
    TCRMActiviteit act;
    // Old values, to show how absent optional columns are treated. Factureerstatus keeps its 5,
    // while ProjStatus is emptied, so a reused record can carry an old invoicing status along.
    act.Factureerstatus = 5;
    act.ProjStatus = "oud";
    act.ReadFromDS(*bare);
    EXPECT_EQ(act.ActID, 9);
    EXPECT_EQ(act.Opvolging, "els");
    EXPECT_EQ(act.Commentaar, " tekst "); // CRM texts are not trimmed
    EXPECT_FALSE(act.Factureerbaar);
    EXPECT_EQ(act.Factureerstatus, 5); // column absent: left alone
    EXPECT_TRUE(act.ProjStatus.isEmpty());
    EXPECT_EQ(act.ProjOms, "Project A");

    auto full = table(activityRow(true));
    TCRMActiviteit billed;
    billed.ReadFromDS(*full);
    EXPECT_TRUE(billed.Factureerbaar);
    EXPECT_EQ(billed.Factureerstatus, 1);

    // The activity row also serves for a project. It has no status column, and StatusID then goes
    // from 7 to 0 instead of staying as it was.
    TCRMProj proj;
    proj.StatusID = 7;
    proj.ReadFromDS(*bare);
    EXPECT_EQ(proj.StatusID, 0);
}

TEST(RecordReadTest, CRMViewSettingsReadEveryRow)
{
    // Column "nr" selects the setting and "getal1" holds its value: 2 is the user, 3 the group, 8
    // the activity status. Rows may come in any order, here 9 before 8. The value is cut off, not
    // rounded, so 6.9 gives 6. Row 9 doesn't touch Groeperen.
    auto t = table({{"nr", 2}, {"getal1", 5.0}}, {{3, 6.9}, {9, 1.0}, {8, 4.0}});
    TCRMVARS vars;
    vars.ReadFromDS(*t);
    EXPECT_EQ(vars.SelectieGebruiker, 5);
    EXPECT_EQ(vars.SelectieGroep, 6);
    EXPECT_EQ(vars.StatusActiviteit, 4);
    EXPECT_EQ(vars.Groeperen, 0);
}

TEST(RecordReadTest, PeppolRowWithoutItsContent)
{
    auto t = table({{"soortdoc", "A"}, {"Period", 3}, {"Volgnr", 14}, {"ts", 45000.25},
                    {"doc_type", "PDF"}, {"doc_content", "QUJD"}, {"ap_id", -1},
                    {"ap_documentid", ""}, {"processed", true}, {"invoiced", false},
                    {"invoiced_ts", 0.0}, {"ksb_bjnr", -1}, {"ksb_volgnr", -1},
                    {"ksb_soortdoc", ""}, {"ksb_dagb", ""}, {"xerr", 0}, {"xwarn", 1},
                    {"params", "{}"}, {"process_messages", " "}});
    auto doc = makeRecord<TDOSpeppol>();
    // With false the content is left out although the row has it, and the other fields are filled
    // as usual. The second read, with true, adds the content to the same record.
    doc->ReadFromDS(*t, false);
    EXPECT_EQ(doc->Volgnr, 14);
    EXPECT_TRUE(doc->processed);
    EXPECT_TRUE(doc->doc_content.isEmpty());
    EXPECT_EQ(doc->process_messages, " ");
    doc->ReadFromDS(*t, true);
    EXPECT_EQ(doc->doc_content, "QUJD");

    auto images = table({{"naam", " Logo"}, {"bType", 1}, {"BWidth", 200}, {"BHeight", 80},
                         {"volgnr", 3}});
    TDOSBMPList list;
    // AddRecord appends one image from the current row and doesn't trim its name. The table has no
    // column for LocalFName, which stays empty.
    list.AddRecord(*images);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->Naam, " Logo");
    EXPECT_TRUE(list[0]->LocalFName.isEmpty());
}

// A job row in which only the two JSON texts vary. The error log ends in a space so that trimming
// shows.
std::vector<Cell> jobRow(const QString &params, const QString &resultaat)
{
    return {{"AGSMID", 31}, {"DossierID", 2}, {"Gebruiker", "demo"}, {"KlantIDGebruiker", 1000},
            {"Module", "KSB"}, {"Soort", 1}, {"Method", 3500}, {"Prioriteit", 1},
            {"Status", 99}, {"AangemaaktTS", 45000.1}, {"StartTS", 45000.2},
            {"StopTS", 45000.3}, {"Errorlog", "Afgebroken. "}, {"Params", params},
            {"Resultaat", resultaat}};
}

TEST(RecordReadTest, JobRowWithDamagedParameters)
{
    // Neither text is JSON, yet the read doesn't throw: the plain columns are filled, and Pars and
    // Result stay null. The log is trimmed first and the message is added straight after it, which
    // gives "Afgebroken.Fout Par bestand: " followed by further detail.
    auto t = table(jobRow("{niet json", "ook kapot"));
    TAchtergrondItem job;
    job.ReadFromDS(*t);
    EXPECT_EQ(job.AGSMID, 31);
    EXPECT_EQ(job.Status, TAchtergrondItem::kStatusFailed);
    EXPECT_FALSE(job.Pars);
    EXPECT_FALSE(job.Result);
    EXPECT_TRUE(job.Errorlog.startsWith("Afgebroken.Fout Par bestand: "));
    EXPECT_GT(job.Errorlog.size(), QString("Afgebroken.Fout Par bestand: ").size());
}

TEST(RecordReadTest, JobRowWithEmptyOrValidTexts)
{
    auto empty = table(jobRow("", ""));
    TAchtergrondItem job;
    // Parameters from an earlier job. An empty text must clear them, or the record would pair this
    // row with the wrong parameters; it also adds nothing to the log.
    job.Pars = makeRecord<TRPars>();
    job.ReadFromDS(*empty);
    EXPECT_FALSE(job.Pars);
    EXPECT_FALSE(job.Result);
    EXPECT_EQ(job.Errorlog, "Afgebroken.");

    auto pars = makeRecord<TAfdrukDOSlijstPars>();
    pars->RNr = 1100;
    pars->Selectie->Kl = "KL";
    auto result = makeRecord<TResult>();
    result->ExtMss = "Klaar";
    // The texts come from ToJSON, so this covers the round trip of writing and reading. The same
    // job record is filled again after the empty row.
    auto filled = table(jobRow(pars->ToJSON(), result->ToJSON()));
    job.ReadFromDS(*filled);
    // Pars is held through a more general type, and the cast succeeds only if reading the JSON
    // restored the concrete class. The pointer is borrowed from job.Pars and is valid only until
    // that is replaced. ASSERT_NE stops the test before a null would be used.
    auto *list = dynamic_cast<TAfdrukDOSlijstPars *>(job.Pars.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RNr, 1100);
    EXPECT_EQ(list->Selectie->Kl, "KL");
    ASSERT_TRUE(job.Result);
    EXPECT_EQ(job.Result->ExtMss, "Klaar");
}

} // namespace
