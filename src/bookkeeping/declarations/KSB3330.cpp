/*
 * Shows the lines of a listing whose VAT numbers the server rejects and lets the user correct them
 * one at a time or all equal numbers at once. OpstartParams sets the listing number and starts the
 * first check, so it must be called before the window is of use. Controleer asks the server for
 * the wrong lines and loads them into CDSverkeerd, which feeds the grid and decides whether Ok is
 * enabled. Wijzig sends a correction to the server and then runs Controleer again, so the grid is
 * refreshed from the server instead of being edited locally.
 */
#include "KSB3330.h"
#include "DialogParts.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIODevice>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;

TKSB3330Form::TKSB3330Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3330Form"));
    setWindowTitle(QStringLiteral("Controle IC-Listing op BTW-Nrs"));
    // The model gets the address of CDSverkeerd, so the grid shows that dataset itself and
    // Controleer can reload it without building a new model.
    m_model = new ksb::memtable::TableModel(
        &CDSverkeerd,
        {{QStringLiteral("klnr"), QStringLiteral("Klnr"), Qt::AlignLeft | Qt::AlignVCenter, {}},
         {QStringLiteral("naam1"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignVCenter, {}},
         {QStringLiteral("btwnr"), QStringLiteral("BTW nummer"), Qt::AlignLeft | Qt::AlignVCenter, {}},
         {QStringLiteral("bedrag"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
          FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB}},
        this);
    GRIDverkeerd = ksb::declarations::RowGrid("GRIDverkeerd", m_model);
    GRIDverkeerd->setContextMenuPolicy(Qt::ActionsContextMenu);
    StyleDataGrid(GRIDverkeerd, 1);
    // Ties the grid to the dataset's current record. Wijzig reads that record, not the grid's
    // selection, to know which line to change.
    ksb::declarations::FollowRow(GRIDverkeerd, CDSverkeerd, this);
    const auto reporting = ksb::session::reportingFor(this);
    const auto button = [](const char *name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    BTNwijzigen = button("BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNalles = button("BTNalles", QStringLiteral("Alle Overeenkomende BTW-Nr's Wijzigen"));
    BTNcontrole = button("BTNcontrole", QStringLiteral("Controleer wijzigingen"));
    BTNannuleren = button("BTNannuleren", QStringLiteral("Annuleren"));
    BTNok = button("BTNok", QStringLiteral("Ok"));
    // Disabled until a check has run; after this only Controleer changes it.
    BTNok->setEnabled(false);
    connect(BTNwijzigen, &QPushButton::clicked, this, reporting([this] { Wijzig(false); }));
    connect(BTNalles, &QPushButton::clicked, this, reporting([this] { Wijzig(true); }));
    connect(BTNcontrole, &QPushButton::clicked, this, reporting([this] { Controleer(); }));
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });
    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    // The text after the tab is only displayed in the menu and registers no shortcut. The F2 key
    // itself is handled in keyPressEvent.
    auto *one = new QAction(QStringLiteral("Wijzigen\tF2"), GRIDverkeerd);
    auto *all = new QAction(QStringLiteral("Alles Overeenkomende BTW-Nr's Wijzigen"), GRIDverkeerd);
    connect(one, &QAction::triggered, this, reporting([this] { Wijzig(false); }));
    connect(all, &QAction::triggered, this, reporting([this] { Wijzig(true); }));
    GRIDverkeerd->addActions({one, all});

    auto *top = new QHBoxLayout;
    top->addWidget(BTNwijzigen);
    top->addWidget(BTNalles);
    top->addStretch();
    top->addWidget(BTNcontrole);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BTNannuleren);
    bottom->addWidget(BTNok);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(GRIDverkeerd, 1);
    outer->addLayout(bottom);
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    setFixedSize(ksb::ui::scaled(620, scale), ksb::ui::scaled(400, scale));
}

// The number must be stored first, because Controleer sends it to the server.
void TKSB3330Form::OpstartParams(int pVolgnr)
{
    Volgnr = pVolgnr;
    Controleer();
}

// Replaces the rows only after a successful check. Without a connection, or when the server
// reports a failure, the rows of the previous check stay in the grid.
void TKSB3330Form::Controleer()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        std::unique_ptr<TResult> result;
        // The call returns the wrong lines as a stream and its outcome separately through result,
        // so both are tested for null before use.
        auto stream = proxy->B_ICL_Controle(Volgnr, result);
        if (result && result->IsSuccess) {
            // Closed before loading, so old rows disappear even when the server sends no stream.
            CDSverkeerd.Close();
            if (stream) {
                // Rewinds the stream, since loading reads from the current position.
                stream->seek(0);
                CDSverkeerd.LoadFromStream(*stream);
            }
            CDSverkeerd.First();
            if (!CDSverkeerd.IsEmpty())
                GRIDverkeerd->selectRow(0);
            // xErr carries the number of wrong VAT numbers: 0 reports approval, 1 uses the
            // singular text, and 3 gives "Er zijn nog 3 fouten".
            if (result->xErr < 1)
                MsgSuccess(0, {}, QStringLiteral("Gecontroleerd en goedgekeurd."), this);
            else if (result->xErr == 1)
                MsgError(0, {}, QStringLiteral("Er is nog één fout btwnr."), this);
            else
                MsgError(0, {}, QStringLiteral("Er zijn nog %1 fouten met de btwnr's.").arg(result->xErr), this);
        } else {
            MsgErrorEx(0, {}, QStringLiteral("Fout tijdens controle IC-Listing"), result.get(), this);
        }
    }
    // Ok depends on the rows, not on xErr. A closed dataset counts as having no wrong lines, which
    // covers a successful check that returned no stream.
    BTNok->setEnabled(!CDSverkeerd.Active() || CDSverkeerd.IsEmpty());
}

// Asks for a new number and sends it for the current line, or with pAlle for the lines of this
// listing that share the old number. Does nothing when there is no current line.
void TKSB3330Form::Wijzig(bool pAlle)
{
    if (!CDSverkeerd.Active() || CDSverkeerd.IsEmpty())
        return;
    // The old number, customer and line number are copied now, because the reload at the end
    // replaces the record. The old number is also what the server needs to find the matching
    // lines.
    const QString btwnr = CDSverkeerd.FieldByName(QStringLiteral("btwnr")).AsString().trimmed();
    const QString klnr = CDSverkeerd.FieldByName(QStringLiteral("klnr")).AsString().trimmed();
    const int nr = CDSverkeerd.FieldByName(QStringLiteral("nr")).AsInteger();
    TEditParamsForm dialog(this, pAlle ? QStringLiteral("Listing Wijzigen: Overeenkomende BTW-Nrs")
                                       : QStringLiteral("Listing Wijzigen"));
    dialog.GroupStyle = QStringLiteral("groupboxnotitlestyle");
    dialog.SetBounds(230, 70, 5);
    dialog.CreateGroup(QStringLiteral("btwl"), QString());
    dialog.AddStringParam(QStringLiteral("btwl"), QStringLiteral("btwnr"),
                          pAlle ? QStringLiteral("BTW-Nr :") : QStringLiteral("BtwnNr :"), 120, btwnr, 20);
    // The address option is offered only when the line has a customer, as there is otherwise no
    // address to change.
    if (!klnr.isEmpty())
        dialog.AddCheckBoxParam(QStringLiteral("btwl"), QStringLiteral("chadres"), QStringLiteral("Adres mee wijzigen?"),
                                120, false);
    // Decides whether the dialog's Ok is allowed: a number starting with "BE" is refused, and an
    // exception from the format check counts as a refusal too.
    dialog.OnCheckOkButton = [](TEditParamsForm *sender) {
        const QString n = sender->GetValue(QStringLiteral("btwl"), QStringLiteral("btwnr")).AsString();
        try {
            return !n.startsWith(QLatin1String("BE")) && CheckVatNumberFormat(QStringLiteral("N"), n, false);
        } catch (const std::exception &) {
            return false;
        }
    };
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    raise();
    activateWindow();
    if (answer != 1)
        return;
    const QString nieuw = dialog.GetValue(QStringLiteral("btwl"), QStringLiteral("btwnr")).AsString();
    // The customer test comes first because the "chadres" parameter exists only when klnr is
    // filled; the short circuit avoids asking for a missing one.
    const bool adres = !klnr.isEmpty() && dialog.GetValue(QStringLiteral("btwl"), QStringLiteral("chadres")).AsBoolean();
    // Only the bulk change asks for confirmation. Any answer other than mrOk stops here, before
    // anything has been sent.
    if (pAlle && MsgWarning2(0, {}, QStringLiteral("Al de rijen aanpassen met dit BTW-Nr?"), this) != mrOk)
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    // The bulk call selects lines by their old number, the single call by the line's own nr, so
    // other lines with the same number stay unchanged.
    auto result = pAlle ? proxy->B_ICLD_UpdateAllBTWNR(Volgnr, btwnr, nieuw) : proxy->B_ICLD_UpdateBTWNR(Volgnr, nr, nieuw);
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, pAlle ? QStringLiteral("FOUT : BTW-Nr niet wijzigen.") : QStringLiteral("FOUT : Kon BTW-Nr niet wijzigen."),
                   result.get(), this);
    // Updates the customer of the current line only, also after a bulk change in which other
    // customers' lines may have matched.
    if (adres) {
        auto changed = proxy->D_ADR_UpdateBTWNr(QStringLiteral("K"), klnr, nieuw.trimmed());
        if (!changed || !changed->IsSuccess)
            MsgErrorEx(0, {}, pAlle ? QStringLiteral("FOUT : Kon Adres niet wijzigen.") : QStringLiteral("FOUT : Adres aanpassen"),
                       changed.get(), this);
    }
    // Checks again after a failed update as well, so the grid and Ok reflect what the server now
    // holds.
    Controleer();
}

// F2 does the same as the "Wijzigen" button. For the Ok key the button's enabled state is the
// condition, so the keyboard can't accept a listing that still shows wrong lines.
void TKSB3330Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        ksb::session::runReportingFailure([this] { Wijzig(false); }, this);
        return;
    default:
        if (!OkOrCancelKey(this, event, [this] { return BTNok->isEnabled(); }))
            QDialog::keyPressEvent(event);
    }
}
