/*
 * Shows the currencies in a grid over CDSh and sends each change to the server through a proxy
 * made for that one call, then reads the table again so the grid shows what the server holds. A
 * TDOS9020bForm collects the values for adding and changing, and a TDOS9021Form shows the dated
 * rates of the current row. Buttons and keys lead to the same methods. ZetKnoppen derives the
 * button states from CDSh, and the Insert, Delete and F2 keys obey those states, so it has to run
 * after every read and every move of the cursor.
 */
#include "DOS9020.h"
#include "DOS9020b.h"
#include "DOS9021.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::dossiersettings;

TDOS9020Form::TDOS9020Form(TDMForm *dm, QWidget *owner)
    : TScaledDialog(owner, "DOS9020Form", QStringLiteral("Beheer Munten en Koersen"), 620, 420, Qt::Window), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GRIDh = settingsGrid(PANELscale, "GRIDh", &CDSh,
                         {{QStringLiteral("afk"), QStringLiteral("Munt"), Qt::AlignCenter},
                          {QStringLiteral("munt"), QStringLiteral("Omschrijving")},
                          {QStringLiteral("symbool"), QStringLiteral("Symbool"), Qt::AlignCenter},
                          {QStringLiteral("koers"), QStringLiteral("Koers"), right, ClientVar::FormatKoers},
                          {QStringLiteral("muntdec"), QStringLiteral("# Dec"), right}},
                         1);
    v->addWidget(GRIDh, 1);
    PANELbuttons = named(new QWidget(PANELscale), "PANELbuttons");
    auto *buttons = new QHBoxLayout(PANELbuttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    BTNinsert = iconButton(PANELbuttons, "BTNinsert", QStringLiteral("add.svg"), QStringLiteral("Toevoegen Munt"),
                           [this] { Toevoegen(); });
    BTNedit = iconButton(PANELbuttons, "BTNedit", QStringLiteral("edit.svg"), QStringLiteral("Wijzigen Munt"),
                         [this] { Wijzigen(); });
    BTNdelete = iconButton(PANELbuttons, "BTNdelete", QStringLiteral("delete.svg"), QStringLiteral("Verwijderen Munt"),
                           [this] { Verwijderen(); });
    BTNkoersen = iconButton(PANELbuttons, "BTNkoersen", QStringLiteral("detail.svg"),
                            QStringLiteral("Beheer Koersen voor deze munt"), [this] { Koersen(); });
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete, BTNkoersen})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addWidget(PANELbuttons);
    // A view has a selection model only once a model is set, so this connection has to follow
    // settingsGrid.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZetKnoppen(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // The first read comes last because Lezen ends in ZetKnoppen, which touches all four buttons.
    Lezen(-1);
}

// When the read reports false the cursor is not placed, but the buttons are still set, so they
// match whatever state CDSh is left in.
void TDOS9020Form::Lezen(int pPosition)
{
    if (readDossierTable(m_dm, CDSh, QStringLiteral("DOSmu"), QString(), QStringLiteral("afk")))
        placeRow(GRIDh, CDSh, pPosition);
    ZetKnoppen();
}

void TDOS9020Form::ZetKnoppen()
{
    // Adding needs only an open table, so an empty one can get its first currency; the other three
    // act on a row and need the cursor on one.
    BTNinsert->setEnabled(CDSh.Active());
    for (QPushButton *b : {BTNedit, BTNdelete, BTNkoersen})
        b->setEnabled(onRow(CDSh));
}

namespace {

// Adding ("I") and changing ("U") share one server call. The widgets are read after the dialog has
// closed, which works because it is a local of the caller and still exists. The result can be
// empty, so callers test the pointer before IsSuccess.
std::unique_ptr<TResult> sendCurrency(TDMForm *dm, const QString &kind, const TDOS9020bForm &d)
{
    TDOSServerMethodsClient proxy(dm->DSConnection(), false);
    return proxy.D_MU_InsertUpdate(kind, d.EDafk->text(), d.EDoms->text(), d.EDsymbool->text(),
                                   RoundDec(d.EDkoers->FloatValue(), ClientVar::DefaultKoersDec),
                                   int(std::lround(d.SBdec->value())));
}

} // namespace

void TDOS9020Form::Toevoegen()
{
    TDOS9020bForm dialog(this);
    dialog.StelIn(QStringLiteral("I"));
    // The dialog ends with 1 on "Ok"; any other result leaves without a server call or a new read.
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    const auto result = sendCurrency(m_dm, QStringLiteral("I"), dialog);
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Munt toevoegen"), result.get(), this);
    // This runs after a refused insert too, so the grid follows the server and not what was typed.
    Lezen(-1);
}

// Changes the current row in the dialog. StelIn locks the code first, then FillFields copies the
// row and puts the focus on the description, the first field that can be edited.
void TDOS9020Form::Wijzigen()
{
    if (!onRow(CDSh))
        return;
    // Taken before anything else because Lezen refills CDSh and the old cursor is lost. Changing
    // record 3 gives 3 here, and Lezen(3) returns to it afterwards.
    const int position = CDSh.RecNo();
    TDOS9020bForm dialog(this);
    dialog.StelIn(QStringLiteral("U"));
    dialog.FillFields(CDSh);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    // The code of the row, whatever the locked field shows.
    dialog.EDafk->setText(CDSh.FieldByName(QStringLiteral("afk")).AsString().trimmed());
    const auto result = sendCurrency(m_dm, QStringLiteral("U"), dialog);
    // A missing result counts as a failure as well, with an empty message text.
    if (!result || !result->IsSuccess)
        MsgError(0, {}, result ? result->ExtMss : QString(), this);
    Lezen(position);
}

void TDOS9020Form::Verwijderen()
{
    // The row test comes first, so without a row no question is asked; any answer but 6 keeps the
    // currency.
    if (!onRow(CDSh) || MsgQuestion(0, {}, QStringLiteral("Weet U het zeker ? "), this) != 6)
        return;
    // The block covers the new read as well as the delete, so a failure in either is reported
    // here. A delete that throws skips the read and leaves the rows as they were.
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        const auto result = proxy.D_MU_Delete(CDSh.FieldByName(QStringLiteral("afk")).AsString());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Munt verwijderen"), result.get(), this);
        Lezen(-1);
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
}

void TDOS9020Form::Koersen()
{
    if (!onRow(CDSh))
        return;
    TDOS9021Form rates(m_dm, this);
    // The rates window does not read anything in its constructor, so it must be given its currency
    // before it is shown.
    rates.OpenKoersen(CDSh.FieldByName(QStringLiteral("afk")).AsString(),
                      CDSh.FieldByName(QStringLiteral("munt")).AsString(),
                      CDSh.FieldByName(QStringLiteral("koers")).AsFloat());
    ksb::ui::Presenter::instance().exec(&rates);
}

// QDialog brings accept, reject and the closing of a visible window together in done, so the
// reload here covers each of these ways out. The exception is caught because it would otherwise
// skip the base call below and keep the window open.
void TDOS9020Form::done(int result)
{
    // Whether or not anything changed, the other windows read the currencies afresh.
    try {
        m_dm->LoadDOSMunten();
    } catch (const std::exception &) {
        // A lost connection shows at the next call through the gate.
    }
    TScaledDialog::done(result);
}

void TDOS9020Form::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

// Actions run on release, and their exceptions go to runReportingFailure instead of escaping into
// the Qt event loop. A key whose button is disabled is still consumed and does nothing. F5 checks
// no button, so it can read again even when an earlier read left the table closed.
void TDOS9020Form::keyReleaseEvent(QKeyEvent *event)
{
    const auto run = [this](const std::function<void()> &f) { ksb::session::runReportingFailure(f, this); };
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Insert:
        if (BTNinsert->isEnabled())
            run([this] { Toevoegen(); });
        return;
    case Qt::Key_Delete:
        if (BTNdelete->isEnabled())
            run([this] { Verwijderen(); });
        return;
    case Qt::Key_F2:
        if (BTNedit->isEnabled())
            run([this] { Wijzigen(); });
        return;
    case Qt::Key_F5: run([this] { Lezen(-1); }); return;
    default: TScaledDialog::keyReleaseEvent(event);
    }
}
