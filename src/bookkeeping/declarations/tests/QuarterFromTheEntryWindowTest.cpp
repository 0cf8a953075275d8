// A quarter as a bookkeeper books it and declares it: the documents typed with keys in
// the purchase and sales entry window of the journals browser, booked, and the quarter's
// return and IC listing made through the VAT documents hub, both windows reached through
// the window registry as the main menu reaches them.
#include "ReturnFixture.h"
#include "WriterFixture.h"

#include "DeclarationsWindows.h"
#include "DocumentWindows.h"
#include "KSB0000.h"
#include "KSB0100.h"
#include "KSB3020.h"
#include "KSB3500b.h"
#include "LedgerWindows.h"
#include "RelationsWindows.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

using ksb::ui::Presenter;

namespace {

class QuarterFromTheEntryWindow : public ReturnFixture {
protected:
    void setClientState() override
    {
        ReturnFixture::setClientState();
        ClientVar::WerkDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
        ClientVar::BTWAfrekeningOpmaken = true;
        ClientVar::MandatarisNaam = QStringLiteral("Demo Boekhouder");
    }
    // The dossier and its year opened as the main window opens them, with the windows of
    // the journals, relations, ledger and declarations registered as at program start.
    void readParameters() override
    {
        ReturnFixture::readParameters();
        ASSERT_TRUE(dm->OpenKSBDossier());
        dm->OpenBoekjaar(1);
        dm->BGJobs->FirstPauseMs = 50;
        dm->BGJobs->PauseMs = 30;
        RegisterRelationsWindows(dm.get());
        RegisterLedgerWindows(dm.get());
        RegisterDocumentWindows(dm.get());
        RegisterDeclarationsWindows(dm.get());
        Presenter::instance().takeHistory();
    }
    void TearDown() override
    {
        hub.reset();
        for (auto &b : browsers)
            b.reset();
        TDMForm::DocumentWindows().BrowseAankoopVerkoop = nullptr;
        TDMForm::DocumentWindows().OpenAankoopVerkoop = nullptr;
        ksb::session::accountLookup() = {};
        ksb::session::relationPickers() = {};
        ReturnFixture::TearDown();
    }

    // The module window the menu opens for the class, with its entry call.
    template <class Form>
    std::unique_ptr<Form> openThroughTheRegistry(const char *className, const QVariantList &args)
    {
        const ksb::session::ModuleOpener *opener = ksb::session::findOpener(QLatin1String(className));
        EXPECT_TRUE(opener) << className;
        if (!opener)
            return nullptr;
        std::unique_ptr<Form> form(qobject_cast<Form *>(opener->create(nullptr)));
        EXPECT_TRUE(form) << className;
        if (!form || !opener->entry(form.get(), QStringLiteral("Opstarten"), args))
            return nullptr;
        form->show();
        return form;
    }

    // A new document of the kind in its default journal: the browser's add button with the
    // number dialog confirmed; the entry window shows it new.
    TKSB0100Form *newDocument(char kind)
    {
        auto &browser = browsers[kind == 'A' ? 0 : 1];
        if (!browser)
            browser = openThroughTheRegistry<TKSB0000Form>("TKSB0000Form", {QString(QLatin1Char(kind))});
        if (!browser)
            return nullptr;
        // The next one from the entry window of the last: "+" in its journal lines.
        if (auto *w = qobject_cast<TKSB0100Form *>(browser->KSB0100Form); w && w->isVisible()) {
            const int last = w->CurrDOCh.Volgnr;
            EXPECT_EQ(QApplication::focusWidget(), w->GRIDd2);
            EXPECT_TRUE(w->BTNmain_insertnew->isEnabled());
            Presenter::instance().answer(QStringLiteral("KSB1101Form"), Presenter::pressButton(QStringLiteral("BTNok")));
            QTest::keyClick(QApplication::focusWidget(), '+');
            if (!waitFor([&] { return w->CurrDOCh.Volgnr > last && w->LBLstatus->text() == "Nieuw Document"; }))
                return nullptr;
            return w;
        }
        Presenter::instance().answer(QStringLiteral("KSB1101Form"), Presenter::pressButton(QStringLiteral("BTNok")));
        auto *add = browser->findChild<QPushButton *>(QStringLiteral("BTNtoevoegen"));
        EXPECT_TRUE(add && add->isEnabled());
        if (!add)
            return nullptr;
        QTest::mouseClick(add, Qt::LeftButton);
        // The browser's entry window is made by the click: the document it shows is the new one.
        auto *w = qobject_cast<TKSB0100Form *>(browser->KSB0100Form);
        EXPECT_TRUE(w);
        if (!w || !waitFor([&] { return w->CurrDOCh.Volgnr > 0 && w->LBLstatus->text() == "Nieuw Document"; }))
            return nullptr;
        QApplication::setActiveWindow(w);
        return w;
    }

    // Keys as a keyboard sends them: the press to the field, the release to whatever has
    // the focus once the press is handled.
    static void press(QWidget *field, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyPress(field, k, mods);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyRelease(focus && focus->isVisible() ? focus : field, k, mods);
    }
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // A choice in a list box by its arrow keys, as far as the item of that text.
    static bool choose(QComboBox *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        return box->currentText() == text;
    }
    // With KSB_SCREENSHOTS set, the window as the user sees it goes to that folder.
    static void grabTo(QWidget *w, const QString &name)
    {
        if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty()) {
            QApplication::processEvents();
            w->grab().save(out + u'/' + name + QStringLiteral(".png"));
        }
    }
    // A date typed into a date field, day, month and year, and left with Tab.
    static void typeDate(TQVCalendar *field, const QDate &date)
    {
        QTest::mouseClick(field->DayEdit(), Qt::LeftButton);
        for (const QChar c : date.toString(QStringLiteral("ddMMyyyy"))) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus, c.toLatin1());
        }
        press(QApplication::focusWidget(), Qt::Key_Tab);
    }

    struct Line {
        const char *brs;
        const char *amount;
        const char *btwc = nullptr; // the VAT code's description, when not the account's own
        const char *rate = nullptr; // the rate's text, when not the account's own
        const char *booking = nullptr; // the line's booking kind, when not the proposed one
    };
    // A document typed in the entry window, checked with F9 and booked definitively; the
    // next of the same kind follows with "+" there.
    void typeAndBook(char kind, bool creditNote, const char *klnr, const QDate &date, const char *total,
                     const char *vat, std::initializer_list<Line> lines, bool noProposal = false,
                     const char *screenshot = nullptr)
    {
        TKSB0100Form *w = newDocument(kind);
        ASSERT_TRUE(w) << messages().join(u'|').toStdString();
        if (creditNote) {
            w->CBfc->setFocus();
            QTest::keyClick(w->CBfc, Qt::Key_Down);
            ASSERT_EQ(w->CBfc->currentText(), QStringLiteral("C"));
        }
        typeInto(w->EDklnr, QLatin1String(klnr));
        press(w->EDklnr, Qt::Key_Return);
        ASSERT_TRUE(w->KLOkay) << klnr;
        if (noProposal) {
            w->CBbvrst->setFocus();
            QTest::keyClick(w->CBbvrst, Qt::Key_Home);
            ASSERT_EQ(w->CBbvrst->currentIndex(), 0);
        }
        typeDate(w->EDfdatum, date);
        EXPECT_EQ(ksb::rtl::toQDate(w->EDbdatum->Date()), date) << "the booking date follows the document date";
        typeInto(w->EDtotaal, QLatin1String(total));
        typeInto(w->EDbtw, QLatin1String(vat));
        press(QApplication::focusWidget(), Qt::Key_F12);
        ASSERT_EQ(w->CurrEditingLevel, TDocEditingLevel::elD2) << messages().join(u'|').toStdString();
        ASSERT_TRUE(messages().isEmpty());

        // Each line from where the focus is: Insert opens the line pane on the account with
        // the uncovered amount proposed on the document's side, F12 saves it.
        const bool debit = (kind == 'A') != creditNote;
        double uncovered = QString::fromLatin1(total).toDouble() - QString::fromLatin1(vat).toDouble();
        for (const Line &l : lines) {
            ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget())) << l.brs;
            press(QApplication::focusWidget(), Qt::Key_Insert);
            ASSERT_EQ(w->TCbottom->currentWidget(), w->TIinsertedit);
            ASSERT_EQ(QApplication::focusWidget(), w->EDd1_brs);
            EXPECT_EQ((debit ? w->EDd1_dbdoc : w->EDd1_crdoc)->text(), QString::number(uncovered, 'f', 2)) << l.brs;
            typeInto(w->EDd1_brs, QLatin1String(l.brs));
            press(w->EDd1_brs, Qt::Key_Return);
            ASSERT_FALSE(w->EDd1_oms->text().isEmpty()) << l.brs;
            typeInto(debit ? w->EDd1_dbdoc : w->EDd1_crdoc, QLatin1String(l.amount));
            uncovered -= QString::fromLatin1(l.amount).toDouble();
            for (const auto &[box, text] : {std::pair{w->CBd1_btwc, l.btwc}, std::pair{w->CBd1_btwt, l.rate},
                                            std::pair{w->CBd1_bvrst, l.booking}}) {
                if (text) {
                    ASSERT_TRUE(choose(box, QLatin1String(text))) << text;
                }
            }
            ASSERT_TRUE(w->BTNd1_ok->isEnabled()) << l.brs;
            press(QApplication::focusWidget(), Qt::Key_F12);
            ASSERT_EQ(w->TCbottom->currentWidget(), w->TIbasis) << messages().join(u'|').toStdString();
        }
        ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
        press(QApplication::focusWidget(), Qt::Key_F9);
        EXPECT_EQ(w->MEMOctrl->toPlainText(), QStringLiteral("Document OK !"));
        EXPECT_EQ(w->LBLtotdb->text(), w->LBLtotcr->text());
        EXPECT_EQ(w->LBLtotdb->text(), ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), QString::fromLatin1(total).toDouble()));
        // "9" in the journal lines books it definitively.
        ASSERT_TRUE(w->BTNmain_defboeken->isEnabled());
        ASSERT_EQ(QApplication::focusWidget(), w->GRIDd2);
        QTest::keyClick(w->GRIDd2, '9');
        ASSERT_EQ(w->LBLstatus->text(), QStringLiteral("Definitief Geboekt")) << messages().join(u'|').toStdString();
        ASSERT_TRUE(messages().isEmpty());
        if (screenshot)
            grabTo(w, QLatin1String(screenshot));
    }

    std::unique_ptr<TKSB0000Form> browsers[2];
    std::unique_ptr<TKSB3500bForm> hub;
    const int year = QDate::currentDate().year();
};

TEST_F(QuarterFromTheEntryWindow, TheQuartersReturnIsTheSumOfTheDocumentsTyped)
{
    const QDate on(year, 2, 10);
    const QDate from(year, 1, 1), to(year, 3, 31);
    QMap<QString, double> expected = bookedGrids(from, to);
    const double icBefore = bookedGrids(from, to, QStringLiteral("000001/000")).value(QStringLiteral("46"));

    // Two purchases of the energy supplier, goods at 21 % and services at 6 %.
    typeAndBook('A', false, "000003/000", on, "1210.00", "210.00", {{"604000", "1000"}});
    typeAndBook('A', false, "000003/000", on, "530.00", "30.00", {{"611000", "500", nullptr, "BTW Tarief 6.00%"}}, false,
                "entry-purchase");
    // A sale at 21 % and 6 %, a credit note of part of it, and a supply to a Dutch customer.
    typeAndBook('V', false, "000004/000", on, "3480.00", "480.00",
                {{"700000", "2000"}, {"700000", "1000", "Verkopen 6%", "BTW Tarief 6.00%"}}, false, "entry-sale");
    typeAndBook('V', true, "000004/000", on, "363.00", "63.00", {{"700000", "300"}});
    typeAndBook('V', false, "000001/000", on, "1500.00", "0.00",
                {{"700000", "1500", "Intracommunautaire leveringen", "BTW Tarief 0.00%", "Intracommunautair"}}, true);

    const QMap<QString, double> &added = quarterDocumentsGrids();
    expected = addedTo(expected, added);
    ASSERT_EQ(bookedGrids(from, to), expected) << "the bookings carry their grids";

    // The quarter's return and IC listing made through the hub the menu opens.
    hub = openThroughTheRegistry<TKSB3500bForm>("TKSB3500bForm", {ClientVar::BJVanDatum, ClientVar::BJTotDatum});
    ASSERT_TRUE(hub);
    declareFirstQuarter(*hub, expected, added, icBefore + 1500);

    // The return opened from the hub shows each typed amount in its grid.
    bool shown = false;
    Presenter::instance().answer(QStringLiteral("KSB3020Form"), [&](QDialog &d) {
        auto *form = qobject_cast<TKSB3020Form *>(&d);
        ASSERT_TRUE(form);
        shown = true;
        for (auto it = added.cbegin(); it != added.cend(); ++it) {
            QLineEdit *edit = form->Edits.value(it.key());
            ASSERT_TRUE(edit) << it.key().toStdString();
            EXPECT_EQ(edit->text(), ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), expected.value(it.key())))
                << it.key().toStdString();
        }
        d.show();
        grabTo(&d, QStringLiteral("quarter-return"));
        d.reject();
    });
    hub->RefreshDocs();
    selectInHub(*hub, hubKey("BTWA", 31));
    ASSERT_TRUE(hub->BTNopenen->isEnabled());
    QTest::mouseClick(hub->BTNopenen, Qt::LeftButton);
    EXPECT_TRUE(shown);
}

} // namespace
