/*
 * Holds the button row and the two list fillers that the document dialogs have in common, followed
 * by two small dialogs that ask for a selection and for a period. The fillers read through the
 * data module and write a combo and a list of keys side by side, so that a combo index finds its
 * key in the list. They block the combo's signals, which leaves it to the calling form to run its
 * own handler afterwards. Both dialogs only close with a result code; their fields are read from
 * outside.
 */
#include "KSB0006.h"
#include "KSB0007.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DocumentDialogs.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ksb::documents {

// Hands the new buttons back through the reference parameters, with the dialog as their parent. It
// connects nothing, so each dialog must attach its own click handling, as some save before they
// close.
void addOkCancelRow(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = new QPushButton(QStringLiteral("Ok"), dialog);
    ok->setObjectName(QStringLiteral("BTNok"));
    cancel = new QPushButton(QStringLiteral("Annuleren"), dialog);
    cancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

// Both containers are emptied first, also without a data module or with an inactive table; the
// result is then an empty combo at index -1.
void fillOpenYears(TDMForm *dm, QComboBox *combo, QList<int> &numbers)
{
    const QSignalBlocker block(combo);
    combo->clear();
    numbers.clear();
    if (dm && dm->CDSbj.Active()) {
        auto &bj = dm->CDSbj;
        // The loop moves the current record of a table that belongs to the data module. Its
        // position is kept and restored, so other users of the table find it on the same record.
        const int at = bj.RecNo();
        for (bj.First(); !bj.Eof(); bj.Next()) {
            // A year is listed only with "soort" 500 or higher and "afgesloten" equal to "N" after
            // trimming: 500 with "N " is kept, 499 or an empty "afgesloten" is skipped. Skipping
            // both additions together keeps the two lists aligned.
            if (bj.FieldByName(QStringLiteral("soort")).AsInteger() < 500
                || bj.FieldByName(QStringLiteral("afgesloten")).AsString().trimmed() != QLatin1String("N"))
                continue;
            combo->addItem(bj.FieldByName(QStringLiteral("oms")).AsString());
            numbers << bj.FieldByName(QStringLiteral("nr")).AsInteger();
        }
        bj.SetRecNo(at);
    }
    combo->setCurrentIndex(numbers.isEmpty() ? -1 : 0);
}

// Returns false before touching combo or codes, so a failed read leaves the previous list usable.
// On success an empty table is also true, with index -1.
bool fillJournals(TDMForm *dm, int bjnr, const QString &soortdoc, QComboBox *combo, QStringList &codes)
{
    // Each year has its own journal table, with the number padded to four digits: 7 gives
    // "BJ0007DAGB".
    const QString table = QStringLiteral("BJ%1DAGB").arg(bjnr, 4, 10, QLatin1Char('0'));
    if (!dm || !dm->Open_aTBL(table, QStringLiteral("*"), QStringLiteral("soortdoc=") + QuotedSQL(soortdoc),
                              QStringLiteral("dagb"), -1, -1))
        return false;
    const QSignalBlocker block(combo);
    combo->clear();
    codes.clear();
    auto &t = dm->aTBL;
    for (t.First(); !t.Eof(); t.Next()) {
        combo->addItem(t.FieldByName(QStringLiteral("oms")).AsString());
        // Trimmed so that callers can compare the codes with a trimmed journal code.
        codes << t.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
    }
    // aTBL belongs to the data module and is used for other reads as well, so it is closed once
    // the rows are copied.
    t.Close();
    combo->setCurrentIndex(codes.isEmpty() ? -1 : 0);
    return true;
}

} // namespace ksb::documents

namespace {

// Ok closes with 1, Annuleren with 2; Enter moves on as Tab.
void addOkCancel(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel)
{
    ksb::documents::addOkCancelRow(dialog, layout, ok, cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
    ksb::ui::installEnterAsTab(dialog);
}

} // namespace

TKSB0006Form::TKSB0006Form(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KSB0006Form"));
    setWindowTitle(QStringLiteral("Selecteer documenten "));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    CBsel = new QComboBox(this);
    CBsel->setObjectName(QStringLiteral("CBsel"));
    CBsel->addItems({QStringLiteral("Enkel het geselecteerde Document"), QStringLiteral("Alle Documenten van de Selectie")});
    CBsel->setCurrentIndex(0);
    form->addRow(QStringLiteral("Selectie : "), CBsel);
    layout->addLayout(form);
    addOkCancel(this, layout, BTNok, BTNcancel);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(560, scale), ksb::ui::scaled(75, scale));
}

// Keeps Escape and the window's close button at result 2; the default of QDialog would be 0.
void TKSB0006Form::reject()
{
    done(2);
}

TKSB0007Form::TKSB0007Form(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KSB0007Form"));
    setWindowTitle(QStringLiteral("Rapport Verhoudingsgetal"));
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EDvan = new TQVCalendar(this);
    EDvan->setObjectName(QStringLiteral("EDvan"));
    EDtot = new TQVCalendar(this);
    EDtot->setObjectName(QStringLiteral("EDtot"));
    for (TQVCalendar *date : {EDvan, EDtot})
        date->setFixedSize(110, 24);
    form->addRow(QStringLiteral("Van : "), EDvan);
    form->addRow(QStringLiteral("Tot : "), EDtot);
    layout->addLayout(form);
    addOkCancel(this, layout, BTNok, BTNcancel);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(360, scale), ksb::ui::scaled(124, scale));
    // The period is taken when the dialog is constructed; an instance kept while another fiscal
    // year is opened would still show the old dates.
    EDvan->SetDate(ClientVar::BJVanDatum);
    EDtot->SetDate(ClientVar::BJTotDatum);
}

void TKSB0007Form::reject()
{
    done(2);
}
