/*
 * Shows the proposal headers of one relation in a grid and sends changes to them to the server.
 * OpenBvrst stores the relation's keys, Lezen fetches the rows for those keys and the chosen radio
 * button into CDSh, and ZetKnoppen enables the buttons to match. Editing, deleting and opening the
 * lines all work on the current row of CDSh, so grid and table must stay on the same record.
 * Adding, changing and deleting finish with a new Lezen, also after a refusal.
 */
#include "DOS1053.h"
#include "NamedControls.h"
#include "DOS1054.h"
#include "DefinitionKit.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using ksb::relations::onRow;

// Builds the window without reading anything: the keys are still empty here, and the first read
// comes from OpenBvrst. All controls sit on PANELscale, the widget that resizeEvent scales.
TDOS1053Form::TDOS1053Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1053Form"));
    setWindowTitle(QStringLiteral("Beheer Boekingsvoorstellen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    auto *kinds = new QHBoxLayout;
    RBf = new QRadioButton(QStringLiteral("Boekingsvoorstellen voor Facturen"), PANELscale);
    RBf->setObjectName(QStringLiteral("RBf"));
    RBc = new QRadioButton(QStringLiteral("Boekingsvoorstellen voor Creditnota's"), PANELscale);
    RBc->setObjectName(QStringLiteral("RBc"));
    // Checked before the toggled signals are connected, so this default does not start a read
    // without a relation.
    RBf->setChecked(true);
    kinds->addWidget(RBf);
    kinds->addWidget(RBc);
    kinds->addStretch(1);
    v->addLayout(kinds);
    GRIDh = ksb::relations::definitionGrid(PANELscale, "GRIDh", &CDSh, {{QStringLiteral("oms"), QStringLiteral("Omschrijving")}});
    v->addWidget(GRIDh, 1);
    auto *buttons = new QHBoxLayout;
    using ksb::ui::plainButton;
    BTNinsert = plainButton(PANELscale, "BTNinsert", QStringLiteral("Toevoegen"), [this] { Toevoegen(); });
    BTNedit = plainButton(PANELscale, "BTNedit", QStringLiteral("Wijzigen"), [this] { Wijzigen(); });
    BTNdef = plainButton(PANELscale, "BTNdef", QStringLiteral("Boekingslijnen"), [this] { Lijnen(); });
    BTNdelete = plainButton(PANELscale, "BTNdelete", QStringLiteral("Verwijderen"), [this] { Verwijderen(); });
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdef, BTNdelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);

    auto *popup = new QAction(QStringLiteral("Wijzigen"), GRIDh);
    popup->setObjectName(QStringLiteral("PMwijzigen"));
    GRIDh->setContextMenuPolicy(Qt::ActionsContextMenu);
    GRIDh->addAction(popup);
    // The menu entry goes through the button, so it obeys the same enabled state and runs the same
    // action.
    connect(popup, &QAction::triggered, this, [this] { if (BTNedit->isEnabled()) BTNedit->click(); });
    for (QRadioButton *rb : {RBf, RBc})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // Switching makes both radio buttons emit toggled, one off and one on. Reacting to the
            // one that goes on gives a single read per switch.
            if (on)
                Lezen(-1);
        });
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        if (BTNdef->isEnabled())
            BTNdef->click();
    });
    // Moving through the grid changes whether there is a current row, which three of the buttons
    // depend on.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZetKnoppen(); });
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(520, ClientVar::UserSchaal), ksb::ui::scaled(400, ClientVar::UserSchaal));
    ZetKnoppen();
}

// The keys must be set before Lezen, which sends them to the server. Any kind other than "K" gets
// the supplier title. The result is true whatever the read brought; a list that could not be
// opened shows in the disabled buttons.
bool TDOS1053Form::OpenBvrst(const QString &pKL, const QString &pKLNR, const QString &pNaamGem)
{
    CurrKL = pKL;
    CurrKLNR = pKLNR;
    CurrNaamGem = pNaamGem;
    setWindowTitle((pKL == QLatin1String("K") ? QStringLiteral("Boekingsvoorstellen Klant")
                                               : QStringLiteral("Boekingsvoorstellen Leverancier"))
                   + QLatin1Char(' ') + pNaamGem);
    Lezen(-1);
    return true;
}

// Reads the list anew and hands pPosition to placeRow to choose the current row. The table is
// closed first, so when the call fails or brings no rows set, no proposals of the previous kind
// stay on screen under the new one.
void TDOS1053Form::Lezen(int pPosition)
{
    CurrFC = RBc->isChecked() ? QStringLiteral("C") : QStringLiteral("F");
    CDSh.Close();
    try {
        TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        const auto sets = proxy.B_PAR_BvrstKLh_Get(CurrKL, CurrKLNR, CurrFC, result);
        // rows points into sets, so sets has to live until AppendData has taken the rows over.
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("BVRSTKLH")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            ksb::relations::placeRow(GRIDh, CDSh, pPosition);
        }
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : Kan boekingsvoorstellen niet ophalen"), this);
    }
    // Stands after the catch so the buttons also follow a failed read, when CDSh is closed.
    ZetKnoppen();
}

// Adding needs only an open list and so works on an empty one; the other three need a row to act
// on.
void TDOS1053Form::ZetKnoppen()
{
    BTNinsert->setEnabled(CDSh.Active());
    for (QPushButton *b : {BTNedit, BTNdef, BTNdelete})
        b->setEnabled(onRow(CDSh));
}

// Shared by adding and changing, which differ in title, caption and start values. The values are
// read back by group "bv" and parameter name, so a name changed in an Add call must be changed in
// its GetValue call too. The description comes back trimmed.
std::optional<TDOS1053Form::Header> TDOS1053Form::AskHeader(const QString &title, const QString &samenLabel,
                                                            const Header &start)
{
    TEditParamsForm dialog(this, title);
    dialog.SetBounds(500, 150, 5);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.CreateGroup(QStringLiteral("bv"), QString());
    dialog.AddStringParam(QStringLiteral("bv"), QStringLiteral("oms"), QStringLiteral("Omschrijving :"), 300, start.oms, 40);
    dialog.AddCheckBoxParam(QStringLiteral("bv"), QStringLiteral("samen"), samenLabel, 300, start.samen);
    dialog.AddCheckBoxParam(QStringLiteral("bv"), QStringLiteral("editd1"),
                            QStringLiteral("Boekingslijnen vervolledigen vooraleer Opmaken Journaalpost"), 300,
                            start.editd1);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return Header{dialog.GetValue(QStringLiteral("bv"), QStringLiteral("oms")).AsString().trimmed(),
                  dialog.GetValue(QStringLiteral("bv"), QStringLiteral("samen")).AsBoolean(),
                  dialog.GetValue(QStringLiteral("bv"), QStringLiteral("editd1")).AsBoolean()};
}

// Serves insert ("I") and update ("U"). The flags travel as "J" or "N", the form in which Wijzigen
// reads them back from the row. Reloading is left to the caller.
void TDOS1053Form::Send(const QString &mode, const QString &kl, const QString &klnr, const QString &fc, int volgnr,
                        const Header &h, const QString &failureText)
{
    const auto jn = [](bool b) { return b ? QStringLiteral("J") : QStringLiteral("N"); };
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.B_PAR_BvrstKLh_InsertUpdateDelete(mode, kl, klnr, fc, volgnr, h.oms, jn(h.samen),
                                                                jn(h.editd1), QString(), QString());
    // The server's refusal is shown rather than lost; the reload shows what it holds.
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, failureText, result.get(), this);
}

void TDOS1053Form::Toevoegen()
{
    // The empty Header gives a blank description with both flags off.
    const auto h = AskHeader(QStringLiteral("Toevoegen Boekingvoorstel"), QStringLiteral("Boekingslijnen Samenvoegen"), {});
    if (!h)
        return;
    // A new proposal has no volgnr yet, so -1 goes in its place, and the keys come from the window
    // instead of a row.
    Send(QStringLiteral("I"), CurrKL, CurrKLNR, CurrFC, -1, *h, QStringLiteral("Boekingsvoorstel kon niet worden toegevoegd !"));
    Lezen(-1);
}

void TDOS1053Form::Wijzigen()
{
    if (!onRow(CDSh))
        return;
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString(); };
    // Position, start values and keys are all taken before the dialog opens, so the update goes to
    // the row the dialog was filled from.
    const int position = CDSh.RecNo();
    // Only exactly "J" counts as set; "N" or a blank value gives an unticked box.
    const Header start{text("oms").trimmed(), text("samen") == QLatin1String("J"), text("editd1") == QLatin1String("J")};
    const QString kl = text("kl"), klnr = text("klnr"), fc = text("fc");
    const int volgnr = CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger();
    const auto h = AskHeader(QStringLiteral("Wijzigen Boekingvoorstel"),
                             QStringLiteral("Identieke Boekingslijnen Samenvoegen"), start);
    if (!h)
        return;
    Send(QStringLiteral("U"), kl, klnr, fc, volgnr, *h, QStringLiteral("Boekingsvoorstel kon niet worden gewijzigd !"));
    // Passes the old record number so the list can return to the changed row, where adding and
    // deleting pass -1.
    Lezen(position);
}

// Deletes the current row, addressed by its own key fields.
void TDOS1053Form::Verwijderen()
{
    if (!onRow(CDSh))
        return;
    // Only answer 6 continues; any other outcome leaves the proposal as it is.
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker dat u dit Boekingsvoorstel wenst te verwijderen ? "), this) != 6)
        return;
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString(); };
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    // For mode "D" only the keys and volgnr are filled in; description and flags are sent empty.
    const auto result = proxy->B_PAR_BvrstKLh_InsertUpdateDelete(QStringLiteral("D"), text("kl"), text("klnr"), text("fc"),
                                                                 CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                                                                 QString(), QString(), QString(), QString(), QString());
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("Boekingsvoorstel kon niet worden verwijderd !"), result.get(), this);
    Lezen(-1);
}

// Hands the keys of the current row to the lines window, which reads its data in OpenBvrst before
// it is shown. CurrNaamGem comes from this window, as it was given to OpenBvrst here.
void TDOS1053Form::Lijnen()
{
    if (!onRow(CDSh))
        return;
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString(); };
    TDOS1054Form lines(m_dm, this);
    lines.OpenBvrst(text("kl"), text("klnr"), text("fc"), CurrNaamGem, text("oms"),
                    CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger());
    ksb::ui::Presenter::instance().exec(&lines);
}

// definitionListKey gets the reload as a callback; what it does not handle goes to QDialog.
void TDOS1053Form::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::relations::definitionListKey(this, event, [this] { Lezen(-1); }))
        QDialog::keyPressEvent(event);
}

// The scale is applied again on every resize, after the base class has handled the event.
void TDOS1053Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
