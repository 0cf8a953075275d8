// The relations map against the loopback tile source and geocoder, and without them.
#include "DOSMAP.h"
#include "MailingFixture.h"
#include "MapView.h"

#include "MapStandin.h"
#include "MemTable.h"
#include "TextFile.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

// Runs the map window against tile and geocoding services on the loopback address, then without
// usable ones. fill supplies the relations, useServices writes the service addresses to
// Session.ini, and the window turns the checked tree lines into markers or notices. Answers arrive
// through the event loop, so the tests wait with a time limit where a service is involved and
// check at once where nothing should be asked.
class RelationsMap : public MailingFixture {
protected:
    void SetUp() override
    {
        MailingFixture::SetUp();
        // The closing slash is needed: useServices appends the file name directly. The folder lies
        // in the fixture's temporary directory, so each test begins with its own settings.
        ClientVar::ParFolder = tmp.path() + QStringLiteral("/Par/");
        QDir().mkpath(ClientVar::ParFolder);
    }
    // Writes the whole [Map] section anew, so a second call replaces the earlier addresses and
    // key; an omitted key is written as empty.
    void useServices(const QString &tiles, const QString &geocoder, const QString &key = QString())
    {
        ASSERT_TRUE(ksb::rtl::writeTextFileLines(ClientVar::ParFolder + QStringLiteral("Session.ini"),
                                                 {QStringLiteral("[Map]"), QStringLiteral("TileUrl=") + tiles,
                                                  QStringLiteral("GeocoderUrl=") + geocoder,
                                                  QStringLiteral("Key=") + key}));
    }
    // Four relations: three in known towns, one nowhere.
    static void fill(ksb::memtable::TFDMemTable &t)
    {
        using ksb::memtable::FieldType;
        // The order of the fields must match the columns of rows below, which are stored by index.
        for (const char *f : {"naam1", "adres", "isoland", "pc", "gem"})
            t.AddField(QLatin1String(f), FieldType::String, 60);
        t.Open();
        const char *rows[][5] = {{"Bakkerij Vermeulen", "Kerkstraat 1", "BE", "9000", "Gent"},
                                 {"Slagerij Wuyts", "Molenstraat 3", "BE", "2000", "Antwerpen"},
                                 {"Nergens BV", "Onbekende weg 9", "ZZ", "0000", "Atlantis"},
                                 {"Apotheek Baert", "Dorpsstraat 4", "BE", "3000", "Leuven"}};
        for (const auto &r : rows) {
            t.Append();
            for (int i = 0; i < 5; ++i)
                t.Fields(i).SetAsString(QString::fromUtf8(r[i]));
            t.Post();
        }
    }
};

TEST_F(RelationsMap, MarksEveryGeocodableCheckedAddressAndNamesTheOthers)
{
    ksb::standin::MapStandin tiles({QStringLiteral("127.0.0.1"), 0, QStringLiteral("geheim-sleutel")});
    tiles.start();
    // Built after start(), because port 0 leaves the choice to the system and the real port is
    // known only then.
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(tiles.port());
    useServices(base + QStringLiteral("/tiles/{z}/{x}/{y}.png"), base + QStringLiteral("/geocode"),
                QStringLiteral("geheim-sleutel"));
    ksb::memtable::TFDMemTable relations;
    fill(relations);

    TDOSMAPForm w;
    // With -1 all rows are listed, unchecked; the second test passes a row number instead.
    w.ToonAdressen(relations, -1);
    ASSERT_EQ(w.TV->topLevelItemCount(), 4);
    EXPECT_EQ(w.TV->topLevelItem(0)->text(1), QStringLiteral("Kerkstraat 1 BE 9000 Gent"));
    EXPECT_EQ(w.TV->topLevelItem(0)->checkState(0), Qt::Unchecked);
    w.show();

    // The dossier's own marker about a second after opening, with tiles under it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MAP->markerCount() == 1; }, 5000));
    // This title has no country code, unlike the tree text of the relation at the same address;
    // the check further down uses that to tell the two markers apart.
    EXPECT_EQ(w.MAP->markerTitles(), QStringList{QStringLiteral("Kerkstraat 1 9000 Gent")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MAP->tilesShown() > 0; }, 5000));
    EXPECT_TRUE(w.MAP->notices().isEmpty()) << w.MAP->notices().join(u'\n').toStdString();

    // Everything checked: one marker per geocodable address, a line for the other; the
    // dossier's marker is gone.
    QTest::mouseClick(w.BTNselectall, Qt::LeftButton);
    QTest::mouseClick(w.BTNvernieuwen, Qt::LeftButton);
    // Waits for the markers and the notice together: the answers come separately, so three markers
    // alone would not mean that the fourth address is settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MAP->markerCount() == 3 && !w.MAP->notices().isEmpty(); }, 5000));
    EXPECT_EQ(w.MAP->markerCount(), 3);
    EXPECT_FALSE(w.MAP->markerTitles().contains(QStringLiteral("Kerkstraat 1 9000 Gent")));
    EXPECT_EQ(w.MAP->notices(), QStringList{QStringLiteral("Adres niet gevonden: Onbekende weg 9 ZZ 0000 Atlantis")});
    // One request for the dossier's own address and four for the relations, the unknown one
    // included.
    EXPECT_EQ(tiles.geocodesServed(), 5);

    // None checked: the map is cleared and nothing asked.
    QTest::mouseClick(w.BTNdeselectall, Qt::LeftButton);
    QTest::mouseClick(w.BTNmap_refresh, Qt::LeftButton);
    // Checked without waiting, since clearing needs no answer from a service; the request count
    // stays at 5.
    EXPECT_EQ(w.MAP->markerCount(), 0);
    EXPECT_EQ(tiles.geocodesServed(), 5);

    // A wrong key: the services' lines name them by host, never with the key.
    useServices(base + QStringLiteral("/tiles/{z}/{x}/{y}.png"), base + QStringLiteral("/geocode"),
                QStringLiteral("fout"));
    // The window is still the same one, so this refresh has to pick up the key just written to the
    // file.
    QTest::mouseClick(w.BTNselectall, Qt::LeftButton);
    QTest::mouseClick(w.BTNvernieuwen, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.MAP->notices().isEmpty(); }, 5000));
    EXPECT_TRUE(w.MAP->notices().first().startsWith(QStringLiteral("Geocodering (127.0.0.1): de dienst antwoordt 403")))
        << w.MAP->notices().join(u'\n').toStdString();
    // The key is a word that the expected message does not contain, so finding it would mean that
    // it leaked into a notice.
    EXPECT_FALSE(w.MAP->notices().join(u'\n').contains(QStringLiteral("fout")));
    EXPECT_EQ(w.MAP->markerCount(), 0);
}

TEST_F(RelationsMap, WithoutServicesTheTreeStaysAndTheMapNamesWhatIsMissing)
{
    ksb::memtable::TFDMemTable relations;
    fill(relations);
    {
        TDOSMAPForm w;
        // Row numbers count from 1, so 2 is the second relation. A single relation starts checked,
        // and its text is expected without the postal code.
        w.ToonAdressen(relations, 2);
        ASSERT_EQ(w.TV->topLevelItemCount(), 1);
        EXPECT_EQ(w.TV->topLevelItem(0)->text(1), QStringLiteral("Molenstraat 3 BE Antwerpen"));
        EXPECT_EQ(w.TV->topLevelItem(0)->checkState(0), Qt::Checked);
        // Both notices are there right after ToonAdressen, before the window is shown and without
        // any waiting.
        EXPECT_EQ(w.MAP->notices(),
                  (QStringList{QStringLiteral("Kaartdienst: geen adres van de kaarttegels ingesteld (Map/TileUrl)."),
                               QStringLiteral("Geocodering: geen adres van de geocoder ingesteld (Map/GeocoderUrl).")}));
        QTest::mouseClick(w.BTNvernieuwen, Qt::LeftButton);
        EXPECT_EQ(w.MAP->markerCount(), 0);
    }

    // Services that do not answer: one line each, no marker; eleven unchecked relations
    // still give the duration notice first.
    useServices(QStringLiteral("http://127.0.0.1:1/tiles/{z}/{x}/{y}.png"), QStringLiteral("http://127.0.0.1:1/geocode"));
    TDOSMAPForm w;
    w.ToonAdressen(relations, -1);
    // Added straight to the tree, without a row in the table: 4 + 8 = 12 lines.
    for (int i = 0; i < 8; ++i)
        new QTreeWidgetItem(w.TV, {QStringLiteral("Relatie %1").arg(i), QStringLiteral("Gent")});
    ASSERT_EQ(w.TV->topLevelItemCount(), 12);
    w.show();
    // Nothing is checked from here on, so the duration notice cannot depend on checked lines.
    QTest::mouseClick(w.BTNdeselectall, Qt::LeftButton);
    QTest::mouseClick(w.BTNvernieuwen, Qt::LeftButton);
    EXPECT_FALSE(shownTexts().filter(QStringLiteral("Het weergeven van meerdere adressen kan enige tijd duren")).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MAP->notices().size() == 2; }, 5000)) << w.MAP->notices().join(u'\n').toStdString();
    // Which of the two services fails first is not fixed, so either line may lead.
    EXPECT_TRUE(w.MAP->notices().first().startsWith(QStringLiteral("Kaartdienst (127.0.0.1): verbinding geweigerd")) ||
                w.MAP->notices().first().startsWith(QStringLiteral("Geocodering (127.0.0.1): verbinding geweigerd")))
        << w.MAP->notices().join(u'\n').toStdString();
    EXPECT_EQ(w.MAP->markerCount(), 0);
}

} // namespace
