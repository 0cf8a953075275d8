/*
 * Fills five combo boxes from lookup tables and keeps, for each box, a string list with the code
 * of every item at the same index. The constructor loads the lists, OpenKL turns the stored codes
 * of one relation into item indexes, and Save turns the chosen indexes back into codes for the
 * server. OpenKL must therefore run on filled lists, and it reuses the shared aTBL that some of
 * those lists were read through. CheckOk decides from the five indexes and m_rowRead whether
 * Bevestig may save.
 */
#include "DOS1052.h"

#include "DMForm.h"
#include "DialogKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DosServerMethods.h"
#include "MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The description column of the system lists in the user's language.
QString languageColumn()
{
    // Any language number other than 1 or 2 falls back to the plain "oms" column, so the result is
    // always usable as a field name.
    switch (ClientVar::UserTaal) {
    case 1:
        return QStringLiteral("oms2");
    case 2:
        return QStringLiteral("oms3");
    default:
        return QStringLiteral("oms");
    }
}

} // namespace

// Reads all five tables before the dialog is shown. Each box pointer is set inside the fill
// helper, so no code that walks all boxes may run before the last fill call has returned.
TDOS1052Form::TDOS1052Form(TDMForm *dm, QWidget *parent)
    : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1052Form"));
    setWindowTitle(QStringLiteral("Wijzigen Parameters Intrastat "));
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    root->addLayout(form);

    // One list: its "none" item, then the table's rows. A list whose read failed stays
    // empty, so OK stays disabled; the goods codes keep their "none" item.
    const auto fill = [&](QComboBox *&box, const char *name, const QString &label, QStringList &codes, const QString &none,
                          bool systemTable, const QString &table, const QString &order, const QString &codeColumn,
                          const QString &textColumn, bool needsSuccess) {
        // box is a reference to the member pointer, so this assignment is what sets CBbh, CBgc and
        // the others.
        box = new QComboBox;
        box->setObjectName(QLatin1String(name));
        box->setMinimumWidth(320);
        form->addRow(label, box);
        const bool read = systemTable ? m_dm->Open_sTBL(table, QStringLiteral("*"), QString(), order, 0, 0)
                                      : m_dm->Open_aTBL(table, QStringLiteral("*"), QString(), order, 0, 0);
        if (!read && needsSuccess)
            return;
        // Item and code are added in pairs from here on. The empty code at index 0 makes a blank
        // stored value select the "none" item, and skipping one half of a pair would shift every
        // later code.
        box->addItem(none);
        codes << QString();
        // After a failed read the table still holds an earlier table's rows: only the
        // "none" item then.
        auto &t = systemTable ? m_dm->sTBL : m_dm->aTBL;
        if (!read || !t.Active())
            return;
        for (t.First(); !t.Eof(); t.Next()) {
            box->addItem(t.FieldByName(textColumn).AsString());
            // Trimmed because OpenKL looks up a trimmed value; a code padded with blanks would
            // otherwise not be found.
            codes << t.FieldByName(codeColumn).AsString().trimmed();
        }
    };
    const QString lang = languageColumn();
    fill(CBbh, "CBbh", QStringLiteral("Bestemming/Herkomst : "), SLbh, QStringLiteral("(Geen Land Geselecteerd)"), false,
         QStringLiteral("DOSlanden"), QStringLiteral("land"), QStringLiteral("isoafk"), QStringLiteral("land"), true);
    fill(CBgc, "CBgc", QStringLiteral("Goederencode : "), SLgc, QStringLiteral("(Geen Goederencode Geselecteerd)"), false,
         QStringLiteral("DOSISGC"), QStringLiteral("iscode"), QStringLiteral("iscode"), QStringLiteral("oms"), false);
    fill(CBvervoer, "CBvervoer", QStringLiteral("Vervoerswijze : "), SLvervoer,
         QStringLiteral("(Geen Vervoerswijze Geselecteerd)"), true, QStringLiteral("is001"), QStringLiteral("nr"),
         QStringLiteral("nr"), lang, true);
    fill(CBinco, "CBinco", QStringLiteral("Incoterm : "), SLinco, QStringLiteral("(Geen Incoterm Geselecteerd)"), true,
         QStringLiteral("is003"), QStringLiteral("incoterm"), QStringLiteral("incoterm"), lang, true);
    fill(CBregio, "CBregio", QStringLiteral("Regio : "), SLregio, QStringLiteral("(Geen Regio Geselecteerd)"), true,
         QStringLiteral("is004"), QStringLiteral("regio"), QStringLiteral("regio"), lang, true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BTNok = new QPushButton(QStringLiteral("Ok"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"));
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    for (QPushButton *b : {BTNok, BTNcancel}) {
        // Push buttons in a QDialog react to Enter by default. That is switched off here, as
        // keyPressEvent hands the keys to editDialogKey.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    for (QComboBox *c : {CBbh, CBgc, CBvervoer, CBinco, CBregio}) {
        // Qt selects index 0 as soon as a box gets its first item, so this clears that choice. The
        // signal is connected only afterwards, because CheckOk reads all five boxes and BTNok,
        // which do not exist yet while the lists are being filled.
        c->setCurrentIndex(-1);
        connect(c, &QComboBox::currentIndexChanged, this, [this] { CheckOk(); });
    }
    connect(BTNok, &QPushButton::clicked, this, [this] { Bevestig(); });
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    CheckOk();
}

// Selects the stored codes of the relation identified by pKL and pKlnr. A read that succeeds with
// no row still gives the message, but m_rowRead stays true: the boxes go to their "none" item and
// OK becomes available.
void TDOS1052Form::OpenKL(const QString &pKL, const QString &pKlnr, const QString &pNaamGem)
{
    CurrKL = pKL;
    CurrKlnr = pKlnr;
    setWindowTitle(windowTitle() + QStringLiteral(" ") + pNaamGem);
    const QString where = QStringLiteral("kl=%1 AND klnr=%2").arg(QuotedSQL(pKL), QuotedSQL(pKlnr));
    m_rowRead = m_dm->Open_aTBL(QStringLiteral("DOSADRKSB"), QStringLiteral("*"), where, QString(), 0, 0);
    const bool one = m_rowRead && m_dm->aTBL.RecordCount() == 1;
    if (!one)
        MsgError(0, {}, QStringLiteral("Intrastatgegevens kunnen niet worden ingelezen !!!"), this);
    if (one)
        m_dm->aTBL.First();
    const struct {
        QComboBox *box;
        const QStringList &codes;
        const char *column;
    } fields[] = {{CBbh, SLbh, "isbh"}, {CBgc, SLgc, "isgc"}, {CBvervoer, SLvervoer, "isvervoer"},
                  {CBinco, SLinco, "isinco"}, {CBregio, SLregio, "isregio"}};
    for (const auto &f : fields) {
        const auto *field = one ? m_dm->aTBL.FindField(QLatin1String(f.column)) : nullptr;
        // A code that is not in the list gives -1, so the box shows nothing and OK waits for a
        // choice. Without a row or column the "none" item at 0 is taken, or -1 when the list
        // itself is empty.
        f.box->setCurrentIndex(field ? int(f.codes.indexOf(field->AsString().trimmed())) : (f.box->count() > 0 ? 0 : -1));
    }
    // Needed besides the signals: a box whose index does not change emits none, while m_rowRead
    // may just have become false.
    CheckOk();
}

// One box at -1 is enough to block saving, which includes a box whose list could not be read.
bool TDOS1052Form::CheckOk()
{
    bool ok = m_rowRead;
    for (QComboBox *c : {CBbh, CBgc, CBvervoer, CBinco, CBregio})
        ok = ok && c->currentIndex() >= 0;
    BTNok->setEnabled(ok);
    return ok;
}

// Looks each code up by the index of its box. A refusal and an exception both end in a message and
// false, so the caller keeps the dialog open.
bool TDOS1052Form::Save()
{
    auto is = ksb::datasnap::makeRecord<TADRIS>();
    is->Initialiseren();
    is->KL = CurrKL;
    is->KLnr = CurrKlnr;
    is->IsBh = SLbh.value(CBbh->currentIndex());
    is->IsGc = SLgc.value(CBgc->currentIndex());
    is->IsVervoer = SLvervoer.value(CBvervoer->currentIndex());
    is->IsInco = SLinco.value(CBinco->currentIndex());
    is->IsRegio = SLregio.value(CBregio->currentIndex());
    try {
        TDOSServerMethodsClient proxy(m_dm->FDSconnection.get(), false);
        const auto result = proxy.D_ISGC_Update(is.get());
        if (result && result->IsSuccess)
            return true;
        MsgErrorEx(0, {}, QStringLiteral("Parameters konden niet worden opgeslagen"), result.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
    return false;
}

// CheckOk is asked again because the keyboard also leads here, past the disabled OK button. The
// dialog is accepted only after the server took the record.
void TDOS1052Form::Bevestig()
{
    if (CheckOk() && Save())
        accept();
}

// Keys that editDialogKey does not handle go on to QDialog, which keeps its standard behaviour for
// them.
void TDOS1052Form::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::relations::editDialogKey(this, event, [this] { Bevestig(); }))
        QDialog::keyPressEvent(event);
}
