/*
 * Lists the dated rates of one currency and adds or deletes them on the server, reading the list
 * again afterwards; existing rates are not edited in place. OpenKoersen has to come before the
 * window is shown, because it sets CurrAfk, which filters every read and goes along with every
 * insert. CurrKoers only feeds the dialog for a new rate.
 */
#include "DOS9021.h"
#include "DOS9021b.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::dossiersettings;

TDOS9021Form::TDOS9021Form(TDMForm *dm, QWidget *owner)
    : TScaledDialog(owner, "DOS9021Form", QStringLiteral("Beheer Koersen"), 380, 420), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    LBLmunt = named(new QLabel(QStringLiteral("(MUNT)"), PANELscale), "LBLmunt");
    LBLmunt->setAlignment(Qt::AlignCenter);
    v->addWidget(LBLmunt);
    GRIDh = settingsGrid(PANELscale, "GRIDh", &CDSh,
                         {{QStringLiteral("van"), QStringLiteral("Geldig vanaf"), Qt::AlignCenter, QStringLiteral("dd/mm/yyyy")},
                          {QStringLiteral("koers"), QStringLiteral("Koers"), Qt::AlignRight | Qt::AlignVCenter,
                           ClientVar::FormatKoers}},
                         0);
    v->addWidget(GRIDh, 1);
    auto *buttons = new QHBoxLayout;
    BTNinsert = iconButton(PANELscale, "BTNinsert", QStringLiteral("add.svg"), QStringLiteral("Toevoegen Koers"),
                           [this] { Toevoegen(); });
    BTNdelete = iconButton(PANELscale, "BTNdelete", QStringLiteral("delete.svg"), QStringLiteral("Verwijderen Koers"),
                           [this] { Verwijderen(); });
    buttons->addWidget(BTNinsert);
    buttons->addWidget(BTNdelete);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZetKnoppen(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // No currency is known yet, so nothing is read here; this only gives the buttons a state that
    // fits the unread table.
    ZetKnoppen();
}

// The code must be stored before Lezen, which builds its filter from it. The label joins both
// texts: "Dollar  " and "USD" become "Dollar (USD)".
void TDOS9021Form::OpenKoersen(const QString &pAfk, const QString &pOms, double pKoers)
{
    CurrAfk = pAfk;
    CurrKoers = pKoers;
    LBLmunt->setText(pOms.trimmed() + QStringLiteral(" (") + pAfk + QStringLiteral(")"));
    Lezen(-1);
}

// The newest date sorts first, so position -1 puts the cursor on the most recent rate. As in the
// currency window, the buttons are set whether or not the read succeeded.
void TDOS9021Form::Lezen(int pPosition)
{
    // The code goes as one quoted value that the server binds.
    if (readDossierTable(m_dm, CDSh, QStringLiteral("DOSkoersen"), QStringLiteral("afk=") + QuotedSQL(CurrAfk),
                         QStringLiteral("van DESC")))
        placeRow(GRIDh, CDSh, pPosition);
    ZetKnoppen();
}

void TDOS9021Form::ZetKnoppen()
{
    // A currency without rates still allows adding, since only an open table is needed.
    BTNinsert->setEnabled(CDSh.Active());
    BTNdelete->setEnabled(onRow(CDSh));
}

void TDOS9021Form::Toevoegen()
{
    TDOS9021bForm dialog(this);
    dialog.StelIn(CurrKoers);
    // Set after StelIn, so this date stands whatever StelIn does with the field. The date and rate
    // sent are the ones the dialog holds when it closes with 1.
    dialog.EDvan->SetDate(ClientVar::BJVanDatum);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    const double van = dialog.EDvan->Date();
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result =
        proxy.D_KOERS_Insert(CurrAfk, van, van, RoundDec(dialog.EDkoers->FloatValue(), ClientVar::DefaultKoersDec));
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Koers kon niet worden toegevoegd !"), result.get(), this);
    // CurrKoers is not touched by an insert, so the next new rate starts from the same value that
    // OpenKoersen received.
    Lezen(-1);
}

void TDOS9021Form::Verwijderen()
{
    if (!onRow(CDSh) || MsgQuestion(0, {}, QStringLiteral("Weet U het zeker ? "), this) != 6)
        return;
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        // The row is identified by its code and volgnr, not by its date. The grid has no column
        // for volgnr, but CDSh must contain it for this to work.
        const auto result = proxy.D_KOERS_Delete(CDSh.FieldByName(QStringLiteral("afk")).AsString(),
                                                 CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Koers Verwijderen"), result.get(), this);
        // Reads again after a refused delete too; only an exception skips it, and then the list
        // stays as it was.
        Lezen(-1);
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
}

void TDOS9021Form::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

// Escape and F12 close with different results, but TDOS9020Form::Koersen ignores the result, so
// there both simply close; rates already added or deleted stay so. Insert and Delete follow the
// button states that ZetKnoppen last set, while F5 always reads and returns to the first row.
void TDOS9021Form::keyReleaseEvent(QKeyEvent *event)
{
    const auto run = [this](const std::function<void()> &f) { ksb::session::runReportingFailure(f, this); };
    switch (event->key()) {
    case Qt::Key_Escape: done(2); return;
    case Qt::Key_F12: done(1); return;
    case Qt::Key_Insert:
        if (BTNinsert->isEnabled())
            run([this] { Toevoegen(); });
        return;
    case Qt::Key_Delete:
        if (BTNdelete->isEnabled())
            run([this] { Verwijderen(); });
        return;
    case Qt::Key_F5: run([this] { Lezen(-1); }); return;
    default: TScaledDialog::keyReleaseEvent(event);
    }
}
