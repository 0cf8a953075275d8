// Converting a relation of another group into a customer or supplier from the relations
// window, against the stand-in's demo prospect.
#include "DOS1000.h"
#include "DOS1010.h"
#include "MailingFixture.h"

#include "DOS500Objects.h"
#include "TFDJSONDataSets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// Runs the conversion through the relations window and then checks the result in the database
// itself, so a window that merely looks right does not pass. Both tests start from the demo's one
// prospect and queue the answer for DOS1010Form before clicking the convert button, because the
// click is what opens that dialog. The tests change the stored relation, so the steps within a
// test build on each other and cannot be reordered.
class RelationConversion : public MailingFixture {
protected:
    // Gives one line per stored row: group, number and the group of its dosadrksb row, or "-" when
    // the left join finds none. The query does not filter on dossier or group, so comparing with a
    // one-element list also proves that no second row of that name is left under the old key.
    QStringList stored(const QString &name)
    {
        QStringList out;
        QSqlQuery q(server->storage().db());
        q.prepare(QStringLiteral("SELECT a.kl || ' ' || a.klnr || ' ' || COALESCE(k.kl, '-') FROM dosadr a LEFT JOIN "
                                 "dosadrksb k ON k.dossierid = a.dossierid AND k.kl = a.kl AND k.klnr = a.klnr "
                                 "WHERE a.naam1 = ?"));
        q.addBindValue(name);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(q.exec());
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_F(RelationConversion, AProspectBecomesASupplierOnlyAfterConfirming)
{
    TDOS1000Form w(dm.get());
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("P"), QStringLiteral("%"), 0, 0), 1);
    w.LoadCurrentRelation();
    w.SetButtonStates();
    ASSERT_EQ(w.CurrKL, QStringLiteral("P"));
    ASSERT_TRUE(w.BTNConverteerNaarKlant->isEnabled());
    auto &p = Presenter::instance();

    // Escape converts nothing; the dialog shows the address and starts on "Klant".
    p.answer(QStringLiteral("DOS1010Form"), [&w](QDialog &d) {
        auto &f = static_cast<TDOS1010Form &>(d);
        EXPECT_EQ(f.LBLAdres->text(), w.MEMOAdres->toPlainText());
        EXPECT_TRUE(f.RBKlant->isChecked());
        EXPECT_EQ(f.GetKL(), QStringLiteral("K"));
        Presenter::key(d, Qt::Key_Escape);
    });
    QTest::mouseClick(w.BTNConverteerNaarKlant, Qt::LeftButton);
    // The prospect keeps its number and, as the "-" shows, has no row in dosadrksb.
    EXPECT_EQ(stored(QStringLiteral("Nieuwbouw Desmet")), QStringList{QStringLiteral("P 000001/000 -")});

    // "Leverancier" and Ok: the next free supplier number, with bookkeeping parameters.
    p.answer(QStringLiteral("DOS1010Form"), [](QDialog &d) {
        static_cast<TDOS1010Form &>(d).RBLeverancier->setChecked(true);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::mouseClick(w.BTNConverteerNaarKlant, Qt::LeftButton);
    // One row, so the relation has moved and was not copied; the last "L" is its new dosadrksb
    // row, joined on the new group and number.
    EXPECT_EQ(stored(QStringLiteral("Nieuwbouw Desmet")), QStringList{QStringLiteral("L 000031/000 L")});
    EXPECT_TRUE(shownTexts().filter(QStringLiteral("FOUT : Kon het Adres niet converteren")).isEmpty());

    // The list is read again: the prospects no longer hold the relation.
    EXPECT_TRUE(w.CDSadr.Active() && w.CDSadr.IsEmpty());
    w.SetButtonStates();
    EXPECT_FALSE(w.BTNConverteerNaarKlant->isEnabled());
    // A supplier cannot be converted again.
    TKSBServerMethodsClient proxy(dm->DSConnection(), false);
    // Calls the server past the disabled button, with the number given out above: the refusal must
    // not depend on the window.
    EXPECT_FALSE(proxy.D_ADR_Converteer(QStringLiteral("L"), QStringLiteral("000031/000"), QStringLiteral("K"), QString())
                     ->IsSuccess);

    // Customers and suppliers cannot be converted.
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("K"), QStringLiteral("000001/000"), 2, 0), 1);
    w.LoadCurrentRelation();
    w.SetButtonStates();
    EXPECT_FALSE(w.BTNConverteerNaarKlant->isEnabled());
}

// The relation's files and extra fields go with it: the customer lists them, and no later
// prospect that gets the freed number finds them.
TEST_F(RelationConversion, FilesAndExtraFieldsGoWithTheRelation)
{
    // Both rows hang on group 'P' and number 000001/000, the key that the conversion is about to
    // change.
    sql(QStringLiteral("INSERT INTO dosadrfiles (dossierid, kl, klnr, volgnr, cat, oms, ext, content) VALUES "
                       "(1, 'P', '000001/000', 1, 0, 'offerte.txt', '.txt', 'offerte')"));
    sql(QStringLiteral("INSERT INTO dosadrextra (dossierid, tabel, kl, klnr, contactid, nr, waarde) VALUES "
                       "(1, 'K', 'P', '000001/000', 0, 1, 'Bouw')"));
    TDOS1000Form w(dm.get());
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("P"), QStringLiteral("%"), 0, 0), 1);
    w.LoadCurrentRelation();
    w.SetButtonStates();
    // Ok without touching the radio buttons keeps the dialog's starting choice, "Klant", so the
    // result is a customer.
    Presenter::instance().answer(QStringLiteral("DOS1010Form"), Presenter::pressButton(QStringLiteral("BTNOk")));
    QTest::mouseClick(w.BTNConverteerNaarKlant, Qt::LeftButton);
    const QStringList customer = stored(QStringLiteral("Nieuwbouw Desmet"));
    ASSERT_EQ(customer.size(), 1);
    ASSERT_TRUE(customer.first().startsWith(QStringLiteral("K "))) << customer.first().toStdString();
    // Takes the middle part of the line, as "000031/000" out of "L 000031/000 L"; the new number
    // is read back and not assumed.
    const QString klnr = customer.first().section(u' ', 1, 1);

    TKSBServerMethodsClient proxy(dm->DSConnection(), false);
    std::unique_ptr<TResult> r;
    auto sets = proxy.D_ADRF_Get(QStringLiteral("K"), klnr, r);
    ASSERT_TRUE(r && r->IsSuccess);
    const auto *files = sets ? sets->GetDataSet(QStringLiteral("ADRF")) : nullptr;
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->RecordCount(), 1);
    EXPECT_EQ(files->cellValue(0, files->FieldByName(QStringLiteral("oms")).Index()).toString(),
              QStringLiteral("offerte.txt"));
    sets = proxy.D_ADR_GetExtraFields(QStringLiteral("K"), QStringLiteral("K"), klnr, 0, r);
    ASSERT_TRUE(r && r->IsSuccess);
    const auto *extra = sets ? sets->GetDataSet(QStringLiteral("DOSADRBIJK")) : nullptr;
    ASSERT_NE(extra, nullptr);
    // The row with nr 1 comes back as the column EXTRAFIELD_1.
    EXPECT_EQ(extra->cellValue(0, extra->FieldByName(QStringLiteral("EXTRAFIELD_1")).Index()).toString(),
              QStringLiteral("Bouw"));

    // Finding the rows under the customer would also succeed after a copy; the zero counts prove
    // they were moved.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM dosadrfiles WHERE dossierid = 1 AND kl = 'P'")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM dosadrextra WHERE dossierid = 1 AND kl = 'P'")),
              QStringList{QStringLiteral("0")});
}

} // namespace
