// Shows one toolkit dialog on a real display, for looking at it (screenshots).
//   ksb_misc_ui_demo error|question|details|params|memo|wait|calculator|grid [scale]
#include "BASE500Objects.h"
#include "ClientVar.h"
#include "EditMemo.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "PlatformCode.h"
#include "QVCalculator.h"
#include "ResourceStrings.h"
#include "Wait.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

// The first argument picks the dialog, with error as the default; a name that matches none ends
// the program at once with 0. Dialogs run with exec() have their own event loop, while the wait
// and grid windows are only shown and therefore need app.exec().
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Fonts need the QApplication, and the dialogs are built after this, so the call belongs
    // between the two.
    InstallDefaultFont();
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("error");
    // Set before any dialog is built. Text that is not a number gives 0, as toInt does on failure.
    if (argc > 2)
        ClientVar::UserSchaal = QString::fromLocal8Bit(argv[2]).toInt();
    ksb::ui::setResourceStringResolver([](int id) {
        return id == 1 ? QStringLiteral("Quarnel - Fout") : QStringLiteral("Quarnel");
    });

    if (what == QLatin1String("error")) {
        TResult r;
        r.ExtMss = QStringLiteral("Het document is vergrendeld door een andere gebruiker.");
        r.IntMss = QStringLiteral("B_DOC_H_Update: lock status 1 on BJ0003A, volgnr 118");
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Het document kon niet bewaard worden."), &r);
    } else if (what == QLatin1String("details")) {
        // Started before the message is shown, because the call below returns only once the dialog
        // is closed. The timer fires in the dialog's own event loop, 300 ms later, and clicks the
        // details button wherever a top-level window has one; windows without it are passed over.
        QTimer::singleShot(300, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = w->findChild<QPushButton *>(QStringLiteral("BTNDetails")))
                    b->click();
        });
        TResult r;
        r.ExtMss = QStringLiteral("Verbinding met de server verbroken.");
        r.IntMss = QStringLiteral("Socket Error # 10061\nConnection refused.");
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het wijzigen wachtwoord."), &r);
    } else if (what == QLatin1String("question")) {
        MsgQuestionCancel(0, {},
            QStringLiteral("Je gebruikt een onveilig wachtwoord. We raden je aan dit te "
                           "wijzigen.\n\nWil je dit nu wijzigen?"));
    } else if (what == QLatin1String("params")) {
        TEditParamsForm f(nullptr, QStringLiteral("Afdrukken rapport"));
        // A group must exist before fields are added to it, as each field names its group by this
        // first text.
        f.CreateGroup(QStringLiteral("per"), QStringLiteral("Periode"));
        f.AddDateParam(
            QStringLiteral("per"), QStringLiteral("van"), QStringLiteral("Van datum"), 110, 45292);
        f.AddDateParam(
            QStringLiteral("per"), QStringLiteral("tot"), QStringLiteral("Tot datum"), 110, 45382);
        f.CreateGroup(QStringLiteral("opt"), QStringLiteral("Opties"));
        f.AddComboboxParam(QStringLiteral("opt"), QStringLiteral("soort"),
            QStringLiteral("Dagboek"), 200, 1,
            { QStringLiteral("Aankopen"), QStringLiteral("Verkopen"),
                QStringLiteral("Financieel") });
        f.AddNumberParam(QStringLiteral("opt"), QStringLiteral("bedrag"), QStringLiteral("Minimum"),
            100, 250, 2, 0, 0, QStringLiteral("EUR"));
        f.AddSpinboxParam(QStringLiteral("opt"), QStringLiteral("kopies"), QStringLiteral("Kopies"),
            60, 1, 10, 1);
        f.AddCheckBoxParam(QStringLiteral("opt"), QStringLiteral("details"),
            QStringLiteral("Met details"), 200, true);
        f.AddKLNRSelect(QStringLiteral("opt"), QStringLiteral("klnr"), QStringLiteral("Klant"), 80,
            QStringLiteral("K"), QStringLiteral("400012"), QStringLiteral("Janssens BV"));
        f.AddFilename(QStringLiteral("opt"), QStringLiteral("file"), QStringLiteral("Bestand"), 300,
            QStringLiteral("/home/demo"), QStringLiteral("PDF (*.pdf)"),
            QStringLiteral("rapport.pdf"), false);
        f.AddMemoParam(QStringLiteral("opt"), QStringLiteral("reden"), QStringLiteral("Opmerking"),
            300, nullptr, 60);
        // Runs until the dialog is closed. The values entered are not read, as only the looks
        // matter here.
        f.exec();
    } else if (what == QLatin1String("memo")) {
        TEditMemoForm f;
        // Passed by address, so the list is kept in a variable that outlives the dialog.
        const QStringList lines { QStringLiteral("Kantoor"), QStringLiteral("Thuiswerk"),
            QStringLiteral("Laptop") };
        f.Stelin(QStringLiteral("Beheer weergaveprofielen"), &lines);
        f.exec();
    } else if (what == QLatin1String("wait")) {
        TWaitForm f;
        f.Stelin(QStringLiteral("Controle Documenten"),
            QStringLiteral("Controle van de documenten in de boekhouding."), true);
        // Shown without exec(), so the form must stay alive until app.exec() returns, which by
        // Qt's default happens when the last window closes.
        f.show();
        return app.exec();
    } else if (what == QLatin1String("calculator")) {
        TCalculatorForm f;
        f.setWindowTitle(QStringLiteral("Rekenmachine"));
        // Gives the calculator its starting amount before it opens.
        f.Start(1234.5);
        f.exec();
    } else if (what == QLatin1String("grid")) {
        UseDefaultGridStyle();
        // Declared before the view, so that the view is destroyed first and never outlives its
        // model.
        QStandardItemModel m(12, 3);
        m.setHorizontalHeaderLabels(
            { QStringLiteral("Dagboek"), QStringLiteral("Omschrijving"), QStringLiteral("Saldo") });
        for (int r = 0; r < 12; ++r) {
            // The model takes ownership of each item it is given.
            m.setItem(r, 0, new QStandardItem(QStringLiteral("AK%1").arg(r + 1)));
            m.setItem(r, 1, new QStandardItem(QStringLiteral("Aankopen %1").arg(r + 1)));
            // Plain text, not a number: the third row, r = 2, shows 3600.50.
            auto *saldo = new QStandardItem(QStringLiteral("%1.50").arg(1200 * (r + 1)));
            // Setting an alignment replaces the whole value, so the vertical centring has to be
            // named again.
            saldo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m.setItem(r, 2, saldo);
        }
        QTableView grid;
        grid.setWindowTitle(QStringLiteral("Dagboeken"));
        grid.setModel(&m);
        StyleDataGrid(&grid, 1);
        grid.resize(520, 360);
        // Rows count from 0, so this selects the third one. It needs the model, which is set
        // above.
        grid.selectRow(2);
        grid.show();
        return app.exec();
    }
    // Reached after the dialogs run with exec() and the message boxes, none of which need the
    // application's own event loop.
    return 0;
}
