/*
 * Shows the lines of one declaration in a grid and lets a permitted user add, change or delete
 * them. OpstartParams has to run first: it stores the year, month and flow that go along with
 * every server call, and the status that decides whether editing is open. LeesLijnen then fills
 * CDSintrd, which feeds the grid and the totals and whose record pointer tells Wijzig and
 * Verwijder which line they act on. Edits are not made in that table: they go to the server, after
 * which the lines are read again.
 */
#include "KSB3410.h"
#include "KSB3400Texts.h"
#include "KSB3412.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include "Format.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// Used for the mass and value columns and for both totals, so that a column and its sum look
// alike. Without a format in the settings the amounts get two decimals.
QString listAmountFormat()
{
    return FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
}

} // namespace

// Builds the window only; no lines are read until OpstartParams. The widgets are created without a
// parent and get one when the outer layout is set on this dialog.
TKSB3410Form::TKSB3410Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    // Qt needs this call when resources are linked in from a static library. It has to come before
    // the buttons below, which load their icons from these resources.
    Q_INIT_RESOURCE(declarations);
    setObjectName(QStringLiteral("KSB3410Form"));
    setWindowTitle(QStringLiteral("Instrastat "));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Wraps the slots below that reach the server, because Qt does not support an exception that
    // leaves a slot.
    const auto reporting = ksb::session::reportingFor(this);
    // "Manueel aangepast" shows the hand-changed mark as a text.
    CDSintrd.AddCalcField(QStringLiteral("cfManmod"), ksb::memtable::FieldType::String, 6);
    // manmod is looked up with FindField and may be null: rows without that column then give
    // JaNeen an empty text.
    CDSintrd.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        const auto *manmod = t.FindField(QStringLiteral("manmod"));
        t.FieldByName(QStringLiteral("cfManmod")).SetAsString(ksb::declarations::JaNeen(manmod ? manmod->AsString() : QString()));
    });
    const Qt::Alignment centre = Qt::AlignCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    // The column positions count further down: the widths and the stretched column are set by
    // number, so a column put in between shifts them all.
    auto *model = new ksb::memtable::TableModel(&CDSintrd,
                                                {{QStringLiteral("land"), QStringLiteral("Land"), centre, {}},
                                                 {QStringLiteral("transport"), QStringLiteral("Vervoerswijze"), centre, {}},
                                                 {QStringLiteral("incoterms"), QStringLiteral("Incoterm"), centre, {}},
                                                 {QStringLiteral("gewest"), QStringLiteral("Regio"), centre, {}},
                                                 {QStringLiteral("transactiecode"), QStringLiteral("Aard transactie"), centre, {}},
                                                 {QStringLiteral("goederencode"), QStringLiteral("Goederencode"), centre, {}},
                                                 {QStringLiteral("gewicht"), QStringLiteral("Massa (kg)"), right, listAmountFormat()},
                                                 {QStringLiteral("waarde"), QStringLiteral("Waarde"), right, listAmountFormat()},
                                                 {QStringLiteral("cfManmod"), QStringLiteral("Manueel aangepast"), centre, {}}},
                                                this);
    GRID = new QTableView;
    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->setModel(model);
    GRID->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRID->setSelectionMode(QAbstractItemView::SingleSelection);
    GRID->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StyleGrid(GRID);
    GRID->horizontalHeader()->setStretchLastSection(false);
    // Position 5 is the goods code; it takes the spare width, which is why stretching the last
    // section is switched off.
    GRID->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    for (int c : {0, 2, 3})
        GRID->setColumnWidth(c, 80);
    GRID->setColumnWidth(1, 115);
    GRID->setColumnWidth(4, 110);
    GRID->setColumnWidth(6, 110);
    GRID->setColumnWidth(7, 120);
    GRID->setColumnWidth(8, 140);
    // Grid rows count from 0 and records from 1, so choosing row 4 makes record 5 current. The
    // checks keep an index from before a close or a shorter reload from moving the record pointer
    // out of range.
    connect(GRID->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSintrd.Active() && current.row() < CDSintrd.RecordCount())
            CDSintrd.SetRecNo(current.row() + 1);
        StelKnoppenIn();
    });
    // The grid stays clickable when editing is closed; Wijzig itself tests the button state, so a
    // double click then does nothing.
    connect(GRID, &QTableView::doubleClicked, this, reporting([this] { Wijzig(); }));

    BTNtoevoegen = FlatIconButton("BTNtoevoegen", ":/declarations/icons/add.svg", "Toevoegen");
    BTNwijzigen = FlatIconButton("BTNwijzigen", ":/declarations/icons/edit.svg", "Wijzigen");
    BTNverwijderen = FlatIconButton("BTNverwijderen", ":/declarations/icons/delete.svg", "Verwijderen");
    connect(BTNtoevoegen, &QPushButton::clicked, this, reporting([this] { VoegToe(); }));
    connect(BTNwijzigen, &QPushButton::clicked, this, reporting([this] { Wijzig(); }));
    connect(BTNverwijderen, &QPushButton::clicked, this, reporting([this] { Verwijder(); }));

    CBsort = new QComboBox;
    CBsort->setObjectName(QStringLiteral("CBsort"));
    // The position in this list is what LeesLijnen sends as the sort choice, for example 1 for
    // "Land", so the order of the entries has to match the server. Another choice takes effect at
    // the next read, not at once.
    CBsort->addItems({QStringLiteral("Goederencode"), QStringLiteral("Land"), QStringLiteral("Waarde"),
                      QStringLiteral("Gewicht"), QStringLiteral("Transport"), QStringLiteral("Aanvullende eenheden")});
    CBsort->setCurrentIndex(0);
    // The LIKE wildcard for any text, so the first read lists all goods codes.
    EDsel = new QLineEdit(QStringLiteral("%"));
    EDsel->setObjectName(QStringLiteral("EDsel"));
    // Enter has to stay with this field so that returnPressed can start the search, while
    // installEnterAsTab below is set on the whole dialog.
    ksb::ui::keepEnter(EDsel);
    connect(EDsel, &QLineEdit::returnPressed, this, reporting([this] { LeesLijnen(); }));
    BTNzoek = new QPushButton(QStringLiteral("Zoeken/Vernieuwen (F5)"));
    BTNzoek->setObjectName(QStringLiteral("BTNzoek"));
    // Push buttons in a QDialog react to Enter by default; that would start a read from other
    // fields.
    BTNzoek->setAutoDefault(false);
    connect(BTNzoek, &QPushButton::clicked, this, reporting([this] { LeesLijnen(); }));
    auto *selection = new QHBoxLayout;
    selection->addWidget(new QLabel(QStringLiteral("Sorteer op :")));
    selection->addWidget(CBsort);
    selection->addSpacing(12);
    selection->addWidget(new QLabel(QStringLiteral("Selectie : ")));
    selection->addWidget(EDsel, 1);
    selection->addWidget(BTNzoek);

    const auto total = [right](const char *name) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setAlignment(right);
        e->setMaximumWidth(150);
        return e;
    };
    EDtotgewicht = total("EDtotgewicht");
    EDtotwaarde = total("EDtotwaarde");
    LBLsymbool = new QLabel(DefaultMuntSymbool.isEmpty() ? QStringLiteral("EUR") : DefaultMuntSymbool);
    LBLsymbool->setObjectName(QStringLiteral("LBLsymbool"));
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Totaal :")));
    bottom->addWidget(EDtotgewicht);
    bottom->addWidget(new QLabel(QStringLiteral("Kg")));
    bottom->addWidget(EDtotwaarde);
    bottom->addWidget(LBLsymbool);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(selection);
    outer->addWidget(GRID, 1);
    outer->addLayout(bottom);
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(980, scale), ksb::ui::scaled(560, scale));
    // Before OpstartParams there is no line, so changing and deleting start out disabled.
    StelKnoppenIn();
}

TKSB3410Form::~TKSB3410Form() = default;

// The key and status are stored before the read, because LeesLijnen sends the key and the button
// states depend on Status. The result of the read is not needed here: a refusal has already been
// shown.
void TKSB3410Form::OpstartParams(int pJaar, int pMaand, int pStelsel, int pStatus)
{
    Jaar = pJaar;
    Maand = pMaand;
    Stelsel = pStelsel;
    Status = pStatus;
    setWindowTitle(QStringLiteral("Instrastat ") + ksb::declarations::IntrastatOmschrijving(Jaar, Maand, Stelsel));
    LeesLijnen(-1);
    StelKnoppenIn();
}

// Reads everything again instead of patching the table. Without a connection the table stays
// closed, the totals become zero and the result is false, with no message from this method itself.
bool TKSB3410Form::LeesLijnen(int pRecNo)
{
    CDSintrd.Close();
    // The predicate of an earlier search would otherwise still apply while the new rows come in.
    CDSintrd.SetFiltered(false);
    CDSintrd.SetFilter({});
    bool ok = false;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> result;
        // The rows have to carry volgnr, the number by which Wijzig and Verwijder point out a line
        // to the server. The XML window makes the same call with -1 and true to get the grouped
        // lines.
        auto sets = proxy->B_INTRD_Select(Jaar, Maand, Stelsel, CBsort->currentIndex(), false, result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("INTRD")) : nullptr;
        // No result, a refusal and a reply without the INTRD set are treated alike, so result may
        // be null when it is handed to the message.
        if (!result || !result->IsSuccess || !rows) {
            MsgErrorEx(0, {}, QString(), result.get(), this);
            StelKnoppenIn();
            return false;
        }
        CDSintrd.AppendData(*rows);
        ok = true;
    }
    // An emptied field means no narrowing: the filter stays off, as set above.
    if (!EDsel->text().isEmpty()) {
        // The selection narrows the goods codes; it is a predicate, never filter text.
        const QString pattern = MakeSearchPattern(EDsel->text(), false);
        // The pattern goes back into the field, so the user sees what is really applied and the
        // next read starts from it.
        EDsel->setText(pattern);
        // The predicate lives on in CDSintrd after this method returns, so it holds its own copy
        // of the pattern; a reference to the local would dangle. Codes are trimmed so that padding
        // cannot spoil a match.
        CDSintrd.SetFilter([pattern](const ksb::memtable::TFDMemTable &t) {
            return ksb::memtable::LikeMatch(t.FieldByName(QStringLiteral("goederencode")).AsString().trimmed(), pattern);
        });
        CDSintrd.SetFiltered(true);
    }
    // The loop runs with the filter on, so the totals follow the list: with lines of 100, 250 and
    // 400 of which the last is filtered out, the value shown is 350.
    double gewicht = 0, waarde = 0;
    if (CDSintrd.Active()) {
        // Keeps the grid from following each step of the loop; it has to be paired with
        // EnableControls below.
        CDSintrd.DisableControls();
        for (CDSintrd.First(); !CDSintrd.Eof(); CDSintrd.Next()) {
            waarde += CDSintrd.FieldByName(QStringLiteral("waarde")).AsFloat();
            gewicht += CDSintrd.FieldByName(QStringLiteral("gewicht")).AsFloat();
        }
        CDSintrd.EnableControls();
        // The loop ends past the last line, so a record must be made current again before the
        // buttons are set. With an empty list RecNo is not above 0 and no row is selected.
        CDSintrd.RestoreRecNo(pRecNo);
        if (CDSintrd.RecNo() > 0)
            GRID->selectRow(CDSintrd.RecNo() - 1);
    }
    // Rounding comes once, after adding: with two decimals 0.004 and 0.004 give 0.008 and so 0.01,
    // while rounding each line first would give 0.
    EDtotwaarde->setText(ksb::rtl::FormatFloat(listAmountFormat(), RoundDec(waarde, DefaultDec)));
    EDtotgewicht->setText(ksb::rtl::FormatFloat(listAmountFormat(), RoundDec(gewicht, DefaultDec)));
    StelKnoppenIn();
    return ok;
}

// Status 3 closes the declaration for every user level; below it the level must be ulUser or
// higher.
bool TKSB3410Form::magWijzigen() const
{
    return Status != 3 && KSBLevel >= ulUser;
}

// Guards the FieldByName calls in Wijzig and Verwijder, which need an open table with a current
// record.
bool TKSB3410Form::heeftLijn() const
{
    return CDSintrd.Active() && !CDSintrd.IsEmpty() && CDSintrd.RecNo() > 0;
}

// To be called after each change of status, lines or current record. The three edit methods take
// the button state as their permission, so a stale state would let an edit through or block it
// wrongly.
void TKSB3410Form::StelKnoppenIn()
{
    BTNtoevoegen->setEnabled(magWijzigen());
    BTNwijzigen->setEnabled(magWijzigen() && heeftLijn());
    BTNverwijderen->setEnabled(magWijzigen() && heeftLijn());
}

void TKSB3410Form::VoegToe()
{
    if (!BTNtoevoegen->isEnabled())
        return;
    TKSB3412Form dialog(m_dm, this);
    // StelIn goes before showing: it sets the flow, which decides whether origin and VAT number
    // take part, and loads the goods codes.
    dialog.StelIn(Stelsel);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    // The line dialog closes with 1 only through its Ok path; cancelling gives another value and
    // nothing is sent.
    if (answer == 1) {
        // A failure is caught and shown here, so that the list is still read again below.
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
            if (proxy) {
                auto result = proxy->B_INTRD_Insert(Jaar, Maand, Stelsel, dialog.SelBh, dialog.Goederencode(),
                                                    dialog.SelOorsprong, dialog.SelBtwNr, dialog.SelAard,
                                                    dialog.SelRegio, dialog.Waarde(), dialog.Massa(),
                                                    dialog.Aanvullend(), dialog.SelVervoer, dialog.SelInco);
                // A refused line is told, not lost without a word.
                if (!result || !result->IsSuccess)
                    MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens Lijn toevoegen"), result.get(), this);
            }
        } catch (const std::exception &e) {
            MsgError(0, {}, QString::fromUtf8(e.what()), this);
        }
    }
    // Read again after cancelling or a refusal too, so the list shows what the server holds.
    LeesLijnen(-1);
}

void TKSB3410Form::Wijzig()
{
    if (!BTNwijzigen->isEnabled() || !heeftLijn())
        return;
    // Kept before the dialog opens, so the update goes to the line that was chosen, whatever
    // happens to the record pointer meanwhile.
    const int volgnr = CDSintrd.FieldByName(QStringLiteral("volgnr")).AsInteger();
    TKSB3412Form dialog(m_dm, this);
    // Copies the current record into the dialog and calls StelIn itself, with the flow stored in
    // the line.
    dialog.FillFields(CDSintrd);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    if (answer == 1) {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            // Sends the full set of fields, not just the changed ones; volgnr follows the key to
            // point out the line.
            auto result = proxy->B_INTRD_Update(Jaar, Maand, Stelsel, volgnr, dialog.SelBh, dialog.Goederencode(),
                                                dialog.SelOorsprong, dialog.SelBtwNr, dialog.SelAard, dialog.SelRegio,
                                                dialog.Waarde(), dialog.Massa(), dialog.Aanvullend(),
                                                dialog.SelVervoer, dialog.SelInco);
            if (!result || !result->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens Lijn wijzigen"), result.get(), this);
        }
    }
    LeesLijnen(-1);
}

void TKSB3410Form::Verwijder()
{
    if (!BTNverwijderen->isEnabled() || !heeftLijn())
        return;
    // The record pointer is still on the chosen line here; the line is identified by the
    // declaration's key plus its volgnr.
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        auto result = proxy->B_INTRD_Delete(Jaar, Maand, Stelsel, CDSintrd.FieldByName(QStringLiteral("volgnr")).AsInteger());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Lijn Verwijderen"), result.get(), this);
    }
    LeesLijnen(-1);
}

void TKSB3410Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        // This key does not pass through the button's slot, so the read needs its own wrapper.
        ksb::session::runReportingFailure([this] { LeesLijnen(-1); }, this);
        return;
    case Qt::Key_F3:
        EDsel->setFocus();
        return;
    case Qt::Key_Escape:
        // Closes with 2, where QDialog's own handling of Escape would give 0.
        done(2);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
