// Converting a relation of another group into a customer or supplier from the relations
// window, against the stand-in's demo prospect.
#include "DOS1000.h"
#include "DOS1010.h"
#include "MailingFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using ksb::ui::Presenter;

namespace {

class RelationConversion : public MailingFixture {
protected:
    QStringList stored(const QString &name)
    {
        QStringList out;
        QSqlQuery q(server->storage().db());
        q.prepare(QStringLiteral("SELECT a.kl || ' ' || a.klnr || ' ' || COALESCE(k.kl, '-') FROM dosadr a LEFT JOIN "
                                 "dosadrksb k ON k.dossierid = a.dossierid AND k.kl = a.kl AND k.klnr = a.klnr "
                                 "WHERE a.naam1 = ?"));
        q.addBindValue(name);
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
    EXPECT_EQ(stored(QStringLiteral("Nieuwbouw Desmet")), QStringList{QStringLiteral("P 000001/000 -")});

    // "Leverancier" and Ok: the next free supplier number, with bookkeeping parameters.
    p.answer(QStringLiteral("DOS1010Form"), [](QDialog &d) {
        static_cast<TDOS1010Form &>(d).RBLeverancier->setChecked(true);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::mouseClick(w.BTNConverteerNaarKlant, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("Nieuwbouw Desmet")), QStringList{QStringLiteral("L 000031/000 L")});
    EXPECT_TRUE(shownTexts().filter(QStringLiteral("FOUT : Kon het Adres niet converteren")).isEmpty());

    // The list is read again: the prospects no longer hold the relation.
    EXPECT_TRUE(w.CDSadr.Active() && w.CDSadr.IsEmpty());
    w.SetButtonStates();
    EXPECT_FALSE(w.BTNConverteerNaarKlant->isEnabled());
    // A supplier cannot be converted again.
    TKSBServerMethodsClient proxy(dm->DSConnection(), false);
    EXPECT_FALSE(proxy.D_ADR_Converteer(QStringLiteral("L"), QStringLiteral("000031/000"), QStringLiteral("K"), QString())
                     ->IsSuccess);

    // Customers and suppliers cannot be converted.
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("K"), QStringLiteral("000001/000"), 2, 0), 1);
    w.LoadCurrentRelation();
    w.SetButtonStates();
    EXPECT_FALSE(w.BTNConverteerNaarKlant->isEnabled());
}

} // namespace
