// The contact persons of a relation as a user manages them against the stand-in: add,
// change and remove with tags, the primary contact kept, a viewer's read-only list, the
// tag strip and the mail link of an e-mail cell.
#include "DOS1000.h"
#include "DOS1030.h"
#include "RelationsFixture.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "Presenter.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using ksb::ui::Presenter;

namespace {

// QDesktopServices calls a URL handler by its slot name through the meta-object system. The class
// therefore needs Q_OBJECT, a slot with the name passed to setUrlHandler, and the .moc include at
// the end of the file.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class ContactsWindow : public RelationsFixture {
protected:
    // The presenter is a singleton and outlives the test, so scripts left unused or dialogs
    // recorded here would carry over into the next test without this reset.
    void TearDown() override
    {
        Presenter::instance().reset();
        RelationsFixture::TearDown();
    }
    // "id:naam:tags" of customer 1's stored contacts.
    QStringList stored()
    {
        // The inner SELECT sorts the tags before group_concat joins them, so expected texts are
        // alphabetical whatever the order of entry: vip, then boekhouding, reads back as
        // "boekhouding,vip". COALESCE covers a contact without tags; its null would otherwise make
        // the whole joined text null.
        return column(QStringLiteral(
            "SELECT c.contactid || ':' || c.naam || ':' || COALESCE((SELECT group_concat(tag, ',') FROM "
            "(SELECT tag FROM dosadrtag t WHERE t.dossierid = 1 AND t.kl = c.kl AND t.klnr = c.klnr "
            "AND t.contactid = c.contactid ORDER BY tag)), '') FROM doscontacts c WHERE c.dossierid = 1 AND c.kl = 'K' "
            "AND c.klnr = '000001/000' ORDER BY c.contactid"));
    }
    std::unique_ptr<TDOS1030Form> open()
    {
        // The window is returned without being shown. Tests that need real cell positions on
        // screen call show() themselves.
        auto w = std::make_unique<TDOS1030Form>(dm.get());
        w->ZetProgramMode(QString(), QStringLiteral("K"), QStringLiteral("000001/000"), QStringLiteral("Bakkerij Vermeulen"));
        return w;
    }
    static void doubleClick(QTableWidget *grid, int row, int col)
    {
        // visualRect gives viewport coordinates, so the mouse events below go to the viewport and
        // not to the grid itself.
        const QRect r = grid->visualRect(grid->model()->index(row, col));
        // A double click follows the press of its first click, as a user's does.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    QStringList shown()
    {
        QStringList texts;
        for (const auto &s : Presenter::instance().takeHistory())
            texts << s.text;
        return texts;
    }
};

TEST_F(ContactsWindow, AddChangeAndRemoveContactsWithTags)
{
    auto w = open();
    auto &p = Presenter::instance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Contacten Bakkerij Vermeulen"));
    ASSERT_EQ(w->GRID->rowCount(), 2);
    // The primary mark is a bool in the Qt::UserRole of column 0, not a text in the cell.
    EXPECT_TRUE(w->GRID->item(0, 0)->data(Qt::UserRole).toBool()) << "the primary contact is marked";
    EXPECT_FALSE(w->GRID->item(1, 0)->data(Qt::UserRole).toBool());
    // isVisibleTo asks whether the button would show if the window did. isVisible would be false
    // for every button here, because the window is not on screen.
    EXPECT_FALSE(w->BTNsms->isVisibleTo(w.get()));
    EXPECT_EQ(w->GLtags->findChildren<QLabel *>().size(), 2) << "vip and bouw of the primary contact";
    // 27 is the height of one row of tags; a second row makes it 54.
    EXPECT_EQ(w->GLtags->height(), 27);

    // A new contact with its tags in lower case, each once.
    p.answer(QStringLiteral("DOS1031Form"), [](QDialog &d) {
        auto &f = static_cast<TDOS1031Form &>(d);
        EXPECT_FALSE(f.BTNOk->isEnabled()) << "no name yet";
        // "VIP " is trimmed and lowered to "vip", "Vip" then gives the same tag and is dropped, so
        // three clicks leave two tags. They stay in order of entry here, unlike in stored().
        for (const char *tag : {"VIP ", "Vip", "Boekhouding"}) {
            f.CBTag->setEditText(QLatin1String(tag));
            QTest::mouseClick(f.BTNaddtag, Qt::LeftButton);
        }
        EXPECT_EQ(f.CurrContact->Tags, (QStringList{QStringLiteral("vip"), QStringLiteral("boekhouding")}));
        Presenter::setText(d, QStringLiteral("EDnaam"), QStringLiteral("Piet Boekhouder"));
        Presenter::setText(d, QStringLiteral("EDemail"), QStringLiteral("piet@vermeulen.be"));
        f.MEMOcommentaar->setPlainText(QStringLiteral("Enkel voormiddag"));
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    // The dialog opens inside this click and the script above runs in it, so the answer has to be
    // registered first.
    QTest::mouseClick(w->BTNtoevoegen, Qt::LeftButton);
    // The stored contacts had ids 0 and 1, so the new one gets 2.
    EXPECT_EQ(stored(), (QStringList{"0:Bakkerij Vermeulen:bouw,vip", "1:Jan Vermeulen:", "2:Piet Boekhouder:boekhouding,vip"}));
    ASSERT_EQ(w->GRID->rowCount(), 3);

    // F2 changes the current one; the list stays on it.
    w->GRID->setCurrentCell(2, 1);
    EXPECT_EQ(w->MEMOCOMM->toPlainText(), QStringLiteral("Enkel voormiddag"));
    p.answer(QStringLiteral("DOS1031Form"), [](QDialog &d) {
        auto &f = static_cast<TDOS1031Form &>(d);
        EXPECT_EQ(f.EDnaam->text(), QStringLiteral("Piet Boekhouder"));
        Presenter::setText(d, QStringLiteral("EDnaam"), QStringLiteral("Piet Peeters"));
        // F12 confirms the dialog in place of a click on the OK button.
        Presenter::key(d, Qt::Key_F12);
    });
    QTest::keyClick(w.get(), Qt::Key_F2);
    // Only the name was changed, so the tags have to survive the update. value(2) gives an empty
    // text if the row is missing, where an index would go out of range.
    EXPECT_EQ(stored().value(2), QStringLiteral("2:Piet Peeters:boekhouding,vip"));
    EXPECT_EQ(w->GRID->currentRow(), 2);

    // The primary contact is never removed; answering Nee removes nothing.
    w->GRID->setCurrentCell(0, 1);
    // The scripted answer is Ja, so it cannot be a Nee from the user that keeps the contact.
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::mouseClick(w->BTNverwijderen, Qt::LeftButton);
    EXPECT_TRUE(shown().contains(QStringLiteral("Kan de primaire Contactpersoon niet verwijderen!")));
    w->GRID->setCurrentCell(2, 1);
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    QTest::keyClick(w.get(), Qt::Key_Delete);
    EXPECT_EQ(stored().size(), 3);

    // The row is chosen again so that the Delete below does not depend on where the list stood
    // after the refusal.
    w->GRID->setCurrentCell(2, 1);
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    QTest::keyClick(w.get(), Qt::Key_Delete);
    EXPECT_EQ(stored(), (QStringList{"0:Bakkerij Vermeulen:bouw,vip", "1:Jan Vermeulen:"}));
}

TEST_F(ContactsWindow, ATagThatCannotBeRemovedStays)
{
    // The dialog is driven directly here, without the contacts window, so the test can stop the
    // server between filling it and removing a tag.
    TDOS1031Form d(dm.get());
    auto contact = ksb::datasnap::makeRecord<TADRContact>();
    contact->KL = QStringLiteral("K");
    contact->KLnr = QStringLiteral("000001/000");
    contact->Naam = QStringLiteral("Bakkerij Vermeulen");
    contact->Tags = {QStringLiteral("vip"), QStringLiteral("bouw")};
    d.StelIn(*contact);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // A tag's label is found by its object name, which is "tag_" followed by the tag.
    auto *label = d.GLTags->findChild<QLabel *>(QStringLiteral("tag_vip"));
    ASSERT_NE(label, nullptr);
    // The server stops only once the dialog is filled and the label is found, so the removal is
    // the call that fails.
    server->stop();
    QTest::mouseDClick(label, Qt::LeftButton);
    // The message may come after the double click has returned, so the test waits for the history
    // to fill before reading it.
    ASSERT_TRUE(waitFor([&] { return !Presenter::instance().history().isEmpty(); }));
    EXPECT_EQ(messages(), QStringList{"Fout kon tag niet verwijderen"});
    EXPECT_EQ(d.CurrContact->Tags, (QStringList{QStringLiteral("vip"), QStringLiteral("bouw")}));
}

TEST_F(ContactsWindow, AViewerOnlyReads)
{
    // The level is set before open(), so the window is a viewer's from the start.
    ClientVar::KSBLevel = ulViewer;
    auto w = open();
    for (QPushButton *b : {w->BTNtoevoegen, w->BTNwijzigen, w->BTNverwijderen})
        EXPECT_FALSE(b->isVisibleTo(w.get())) << b->objectName().toStdString();
    // Row 1 is not the primary contact, so the rule that protects that one cannot be what stops
    // the Delete.
    w->GRID->setCurrentCell(1, 1);
    // The keys are tried as well, since hiding a button does not by itself disable a shortcut
    // handled by the window.
    for (Qt::Key key : {Qt::Key_Insert, Qt::Key_F2, Qt::Key_Delete})
        QTest::keyClick(w.get(), key);
    EXPECT_TRUE(Presenter::instance().history().isEmpty()) << "no dialog or question came up";
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(ContactsWindow, SearchTagStripAndMailLinks)
{
    // Contact 1 has no tags in the demo data, so these make exactly four.
    sql(QStringLiteral("INSERT INTO dosadrtag (dossierid, tag, kl, klnr, contactid) VALUES (1, 'a', 'K', '000001/000', 1), "
                       "(1, 'b', 'K', '000001/000', 1), (1, 'c', 'K', '000001/000', 1), (1, 'd', 'K', '000001/000', 1)"));
    sql(QStringLiteral("UPDATE doscontacts SET emailadres = 'jan@vermeulen.be;boekhouding@vermeulen.be' "
                       "WHERE dossierid = 1 AND kl = 'K' AND klnr = '000001/000' AND contactid = 1"));
    // The second part has no "@", which makes the whole cell invalid although its first address is
    // good.
    sql(QStringLiteral("UPDATE doscontacts SET emailadres = 'info@vermeulen.be;geen-adres' "
                       "WHERE dossierid = 1 AND kl = 'K' AND klnr = '000001/000' AND contactid = 0"));
    auto w = open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    // Four tags fill one row of the strip, five make two.
    w->GRID->setCurrentCell(1, 1);
    EXPECT_EQ(w->GLtags->height(), 27);
    sql(QStringLiteral("INSERT INTO dosadrtag (dossierid, tag, kl, klnr, contactid) VALUES (1, 'e', 'K', '000001/000', 1)"));
    // The fifth tag was written past the window. Choosing the same cell again would not count as a
    // change, so the list leaves the row and comes back to have the tags read anew.
    w->GRID->setCurrentCell(0, 1);
    w->GRID->setCurrentCell(1, 1);
    EXPECT_EQ(w->GLtags->height(), 54);

    // Only a cell whose every address is valid opens a mail.
    OpenedLinks links;
    // While this handler is set, mailto links go to the slot and no mail program starts.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &links, "open");
    doubleClick(w->GRID, 0, 5);
    doubleClick(w->GRID, 1, 5);
    // The handler points at a local object, so it is unset before the assertion below, which could
    // leave the test early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_EQ(w->SelCellType, QStringLiteral("EMAIL"));
    // Row 0 holds the invalid address and opens nothing; the single link comes from row 1.
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened.first().toString(QUrl::FullyDecoded),
              QStringLiteral("mailto:jan@vermeulen.be;boekhouding@vermeulen.be"));
    EXPECT_EQ(w->SelCellType, QStringLiteral("EMAIL"));

    // A search by name; "*" stands for any text, an empty one lists all.
    w->EDsel->setText(QStringLiteral("jan*"));
    QTest::keyClick(w->EDsel, Qt::Key_Return);
    // The replaced wildcard is also visible in the search field itself.
    EXPECT_EQ(w->EDsel->text(), QStringLiteral("jan%"));
    ASSERT_EQ(w->GRID->rowCount(), 1);
    EXPECT_EQ(w->GRID->item(0, 1)->text(), QStringLiteral("Jan Vermeulen"));
    w->EDsel->clear();
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(w->GRID->rowCount(), 2);
}

TEST_F(ContactsWindow, TheRelationsWindowOpensContactsAndParameters)
{
    TDOS1000Form w(dm.get());
    ASSERT_EQ(w.ZoekAdres(QStringLiteral("K"), QStringLiteral("000001/000"), 2, 0), 1);
    w.LoadCurrentRelation();
    w.SetButtonStates();
    auto &p = Presenter::instance();
    QStringList seen;
    // Each dialog is rejected once its title is noted, so none of them saves anything.
    const auto look = [&seen](QDialog &d) {
        seen << d.windowTitle();
        d.reject();
    };
    for (const char *name : {"DOS1030Form", "DOS1051Form", "DOS1052Form"})
        p.answer(QLatin1String(name), look);
    for (QPushButton *b : {w.BTNcontacts, w.BTNparkl, w.BTNparis}) {
        // The list was read again after the contacts: its relation loads as the timer does.
        w.LoadCurrentRelation();
        w.SetButtonStates();
        // A click on a disabled button does nothing, so without this check the failure would only
        // show up later as a missing title.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], QStringLiteral("Contacten Bakkerij Vermeulen"));
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("Wijzigen Parameters Klant  Bakkerij Vermeulen"))) << seen[1].toStdString();
    EXPECT_TRUE(seen[2].startsWith(QStringLiteral("Wijzigen Parameters Intrastat  Bakkerij Vermeulen")));
}

} // namespace

#include "ContactsWindowTest.moc"
