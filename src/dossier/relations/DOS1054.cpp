/*
 * Shows and edits the lines of one booking proposal. OpenBvrst stores the proposal's keys, loads
 * the general proposals into CDSbvrst and then calls Lezen, which fills CDSh with the lines. For
 * each line Bereken works out three display texts, one of them looked up in CDSbvrst, which is why
 * that table has to be loaded first. Adding and changing go through a TDOS1054bForm whose controls
 * Stuur sends to the server, and afterwards the lines are read again.
 */
#include "DOS1054.h"
#include "NamedControls.h"
#include "DOS1054b.h"
#include "DefinitionKit.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "Format.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using ksb::memtable::FieldType;
using ksb::relations::onRow;

namespace {

// The value is already a percentage and is not multiplied: 21 is shown as 21 with two decimals and
// a percent sign.
QString percentage(double v)
{
    return ksb::rtl::FormatFloat(QStringLiteral("0.00"), v) + QLatin1Char('%');
}

} // namespace

// Sets up the calculated fields, the grid and the buttons, but reads no data; that waits for
// OpenBvrst.
TDOS1054Form::TDOS1054Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1054Form"));
    setWindowTitle(QStringLiteral("Opmaken Boekingsvoorstel"));
    // The grid below uses these three fields as columns and Bereken fills them, so the names must
    // agree in all three places.
    CDSh.AddCalcField(QStringLiteral("CFsoort"), FieldType::String, 40);
    CDSh.AddCalcField(QStringLiteral("CFbedrag"), FieldType::String, 30);
    CDSh.AddCalcField(QStringLiteral("CFbvrstoms"), FieldType::String, 40);
    CDSh.SetOnCalcFields([this](ksb::memtable::TFDMemTable &t) { Bereken(t); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    auto *head = new QFormLayout;
    const auto label = [this](const char *name) {
        auto *l = new QLabel(PANELscale);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    LBLkl = label("LBLkl");
    LBLklnaamgem = label("LBLklnaamgem");
    LBLoms = label("LBLoms");
    QFont bold = LBLklnaamgem->font();
    bold.setBold(true);
    LBLklnaamgem->setFont(bold);
    head->addRow(LBLkl, LBLklnaamgem);
    head->addRow(QStringLiteral("Boekingsvoorstel"), LBLoms);
    v->addLayout(head);
    GRIDh = ksb::relations::definitionGrid(
        PANELscale, "GRIDh", &CDSh,
        {{QStringLiteral("LYNNR"), QStringLiteral("Lijnnr"), Qt::AlignCenter},
         {QStringLiteral("BRS"), QStringLiteral("Rek.Nr")},
         {QStringLiteral("CFbvrstoms"), QStringLiteral("Algemeen Boekingsvoorstel")},
         {QStringLiteral("CFbedrag"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("CFsoort"), QStringLiteral("Soort")},
         {QStringLiteral("AFTREKP"), QStringLiteral("% Aftrekbaar"), Qt::AlignRight | Qt::AlignVCenter,
          QStringLiteral("0.00")}});
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    // Section 2, counted from zero, is the CFbvrstoms column. It takes the spare width instead of
    // the last column.
    GRIDh->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);
    auto *buttons = new QHBoxLayout;
    using ksb::ui::plainButton;
    BTNinsert = plainButton(PANELscale, "BTNinsert", QStringLiteral("Toevoegen"), [this] { Toevoegen(); });
    BTNedit = plainButton(PANELscale, "BTNedit", QStringLiteral("Wijzigen"), [this] { Wijzigen(); });
    BTNdelete = plainButton(PANELscale, "BTNdelete", QStringLiteral("Verwijderen"), [this] { Verwijderen(); });
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);
    GRIDh->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete}) {
        auto *a = new QAction(b->text(), GRIDh);
        // The object name follows from the button text, for example "PMtoevoegen", so changing a
        // caption also changes the name of its menu action.
        a->setObjectName(QStringLiteral("PM") + b->text().toLower());
        GRIDh->addAction(a);
        connect(a, &QAction::triggered, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    }
    // Keeps the edit and delete buttons in step with the current row while the user moves through
    // the grid.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZetKnoppen(); });
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(760, ClientVar::UserSchaal), ksb::ui::scaled(420, ClientVar::UserSchaal));
    ZetKnoppen();
}

// Maps the relation kind to the document kind used in the general proposals: "K" gives "V" and "L"
// gives "A". Any other value passes unchanged, so a caller may also hand in a document kind
// directly.
QString TDOS1054Form::SoortDoc(const QString &pKL)
{
    if (pKL == QLatin1String("K"))
        return QStringLiteral("V");
    if (pKL == QLatin1String("L"))
        return QStringLiteral("A");
    return pKL;
}

// The keys and CDSbvrst have to be in place before Lezen runs, because Bereken uses CurrKL, CurrFC
// and that table for every line. A failed load of the general proposals is reported, but the lines
// are still read.
bool TDOS1054Form::OpenBvrst(const QString &pKL, const QString &pKLNR, const QString &pFC, const QString &pNaamGem,
                             const QString &pOms, int pVolgnr)
{
    CurrKL = pKL;
    CurrKLNR = pKLNR;
    CurrFC = pFC;
    CurrVolgnr = pVolgnr;
    LBLkl->setText(pKL == QLatin1String("K")   ? QStringLiteral("Klant")
                   : pKL == QLatin1String("L") ? QStringLiteral("Leverancier")
                                               : QStringLiteral("Journaalpost"));
    // Both "K" and "V" mean the sales side, where the last column is headed as due instead of
    // deductible. The column list is fetched, changed and set again; AFTREKP must stay last in the
    // grid for this to hit the right header.
    const bool due = pKL == QLatin1String("K") || pKL == QLatin1String("V");
    auto columns = static_cast<ksb::memtable::TableModel *>(GRIDh->model())->columns();
    columns.last().header = due ? QStringLiteral("%Verschuldigd") : QStringLiteral("% Aftrekbaar");
    static_cast<ksb::memtable::TableModel *>(GRIDh->model())->setColumns(columns);
    CDSbvrst.Close();
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        // The number is padded with zeros to four digits, so BJnr 7 gives the table name
        // BJ0007bvrst.
        const auto sets = proxy.D_Open_aTBL(QStringLiteral("BJ%1bvrst").arg(ClientVar::BJnr, 4, 10, QLatin1Char('0')),
                                            QStringLiteral("*"), QString(), QString(), -1, -1, result);
        if (const auto *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr)
            CDSbvrst.AppendData(*rows);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Kan boekingsvoorstellen niet inlezen") + QLatin1Char('\r') + QString::fromUtf8(e.what()),
                 this);
    }
    LBLklnaamgem->setText(pNaamGem);
    LBLoms->setText(pOms);
    Lezen(-1);
    return true;
}

// Handler for the calculated fields of a line; it reads the stored fields of t and writes only the
// three CF fields.
void TDOS1054Form::Bereken(ksb::memtable::TFDMemTable &t)
{
    // The order is the meaning of SOORT: 0 is the first text and 4 the last. Stuur sends the index
    // of CBsoort as this number, so the two orders have to agree.
    static const char *const kinds[] = {"% van het Totaal Exclusief BTW", "% van het Totaal Inclusief BTW", "Vast Bedrag",
                                        "Saldo", "% van het BTW Bedrag"};
    const int soort = t.FieldByName(QStringLiteral("SOORT")).AsInteger();
    const double bedrag = t.FieldByName(QStringLiteral("BEDRAG")).AsFloat();
    // A number outside 0 to 4 gives an empty text instead of reading past the array.
    t.FieldByName(QStringLiteral("CFsoort")).SetAsString(soort >= 0 && soort <= 4 ? QLatin1String(kinds[soort]) : QString());
    QString shown;
    // BEDRAG is an amount only for kind 2. Kind 3 is a balance and shows a dash whatever is
    // stored; the others are percentages, so kind 0 with 50 shows as 50 with two decimals and a
    // percent sign.
    if (soort == 2)
        shown = ksb::rtl::FormatFloat(ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB, bedrag);
    else if (soort == 3)
        shown = QStringLiteral("-");
    else
        shown = percentage(bedrag);
    t.FieldByName(QStringLiteral("CFbedrag")).SetAsString(shown);
    QString oms;
    const QString code = t.FieldByName(QStringLiteral("BVRST")).AsString().trimmed();
    // Without the general proposals, or for a line without a code, the description stays empty.
    if (CDSbvrst.Active() && !code.isEmpty()) {
        const QString soortdoc = SoortDoc(CurrKL);
        // Record numbers start at 1. The search stops at the first match with a description and
        // leaves CDSbvrst on that record, so its current row must not be relied on elsewhere.
        for (int i = 1; i <= CDSbvrst.RecordCount() && oms.isEmpty(); ++i) {
            CDSbvrst.SetRecNo(i);
            const auto col = [this](const char *f) { return CDSbvrst.FieldByName(QLatin1String(f)).AsString().trimmed(); };
            // The code alone is not enough: document kind and invoice or credit note must match as
            // well.
            if (col("soortdoc") == soortdoc && col("fc") == CurrFC && col("bvrst") == code)
                oms = col("oms");
        }
    }
    t.FieldByName(QStringLiteral("CFbvrstoms")).SetAsString(oms);
}

// Closing first means a failed read leaves an empty grid instead of old lines. The rows are taken
// only when the server reports success and the BVRSTKLD set is present.
void TDOS1054Form::Lezen(int pPosition)
{
    CDSh.Close();
    try {
        TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        const auto sets = proxy.B_PAR_BvrstKLd_Get(CurrKL, CurrKLNR, CurrFC, CurrVolgnr, result);
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("BVRSTKLD")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            ksb::relations::placeRow(GRIDh, CDSh, pPosition);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
    ZetKnoppen();
}

// An open but empty list still allows adding the first line.
void TDOS1054Form::ZetKnoppen()
{
    BTNinsert->setEnabled(CDSh.Active());
    BTNedit->setEnabled(onRow(CDSh));
    BTNdelete->setEnabled(onRow(CDSh));
}

// Reads the controls of the accepted dialog, which the caller still holds. Insert and update send
// the same values in the same order; the proposal's keys come from the window, not from the
// dialog.
void TDOS1054Form::Stuur(bool insert, const TDOS1054bForm &d)
{
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    const int lynnr = d.EDlynnr->value();
    const QString brs = d.EDbrs->text().trimmed();
    // qMax turns the -1 of a box without a selection into 0; an index such as 2 is sent as it is.
    const auto result =
        insert ? proxy.B_PAR_BvrstKLd_Insert(CurrKL, CurrKLNR, CurrFC, CurrVolgnr, lynnr, d.SelBvrst, brs, d.EDbedrag->value(),
                                             d.EDaftrekp->value(), d.CBsoort->currentIndex(), qMax(0, d.CBbtwt->currentIndex()))
               : proxy.B_PAR_BvrstKLd_Update(CurrKL, CurrKLNR, CurrFC, CurrVolgnr, lynnr, d.SelBvrst, brs, d.EDbedrag->value(),
                                             d.EDaftrekp->value(), d.CBsoort->currentIndex(), qMax(0, d.CBbtwt->currentIndex()));
    // The server's refusal is shown rather than lost; the reload shows what it holds.
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {},
                   insert ? QStringLiteral("Boekingslijn kon niet worden toegevoegd !")
                          : QStringLiteral("Boekingslijn kon niet worden gewijzigd !"),
                   result.get(), this);
}

// Proposes the next line number, lets the user fill in the line and sends it when the dialog is
// accepted.
void TDOS1054Form::Toevoegen()
{
    if (!CDSh.Active())
        return;
    int lynnr = 10;
    if (!CDSh.IsEmpty()) {
        // The list shows the last line too: what Wijzigen and Verwijderen act on next.
        ksb::relations::placeRow(GRIDh, CDSh, -9999);
        lynnr = CDSh.FieldByName(QStringLiteral("LYNNR")).AsInteger() + 10;
    }
    TDOS1054bForm dialog(m_dm, this);
    dialog.SetPar(QStringLiteral("I"), CurrFC, SoortDoc(CurrKL), lynnr);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    // Brings this window back to the front after the dialog, before the answer is tested, so it
    // also happens on cancel.
    activateWindow();
    raise();
    if (answer != QDialog::Accepted)
        return;
    Stuur(true, dialog);
    Lezen(-1);
}

void TDOS1054Form::Wijzigen()
{
    if (!onRow(CDSh))
        return;
    // Noted now because Lezen closes and refills CDSh; the number lets the list return to the same
    // place.
    const int position = CDSh.RecNo();
    TDOS1054bForm dialog(m_dm, this);
    // Fills the dialog from the current row of CDSh, so the onRow test above has to come first.
    dialog.FillFields(CDSh);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    if (answer != QDialog::Accepted)
        return;
    Stuur(false, dialog);
    Lezen(position);
}

// Asks first, then deletes the line by the five key values of the row itself. The list is read
// again whether or not the server agreed.
void TDOS1054Form::Verwijderen()
{
    if (!onRow(CDSh))
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker dat u deze Boekingslijn wenst te verwijderen ? "), this) != 6)
        return;
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString(); };
    TKSBServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.B_PAR_BvrstKLd_Delete(text("kl"), text("klnr"), text("fc"),
                                                    CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                                                    CDSh.FieldByName(QStringLiteral("lynnr")).AsInteger());
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("Boekingslijn kon niet worden verwijderd !"), result.get(), this);
    Lezen(-1);
}

// The callback lets the key helper reload the lines; other keys keep their QDialog behaviour.
void TDOS1054Form::keyPressEvent(QKeyEvent *event)
{
    if (!ksb::relations::definitionListKey(this, event, [this] { Lezen(-1); }))
        QDialog::keyPressEvent(event);
}

// PANELscale holds all controls, so scaling it once per resize covers the whole window.
void TDOS1054Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
