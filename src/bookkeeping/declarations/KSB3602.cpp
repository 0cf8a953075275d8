/*
 * Runs the list window of one fiche set and the two small dialogs it opens for printing and
 * copying. StelIn stores the set's key (fiche kind, year, sequence number) and status, then
 * LeesLijst fills the memory table CDSd that the grid shows. Row actions take the fiche number
 * from the current grid row and send it with that key to the server. The list is read again after
 * a change, because CDSd is a local copy that does not follow the server. In the delete, mark and
 * print calls the number -1 stands for the whole set.
 */
#include "KSB3602.h"
#include "DialogParts.h"
#include "KSB3600.h"
#include "KSB3601.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKeys.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::session::NamedCombo;

namespace {

// The mark column shows a stamp for a marked fiche and no text.
class MarkIcons : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Column 0 holds the number selstatus, which would otherwise be drawn as text. The text is
    // blanked and the number is turned into an icon; other columns and roles pass through
    // unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.column() != 0)
            return QIdentityProxyModel::data(index, role);
        if (role == Qt::DisplayRole)
            return QString();
        if (role == Qt::DecorationRole) {
            // The number is fetched by the raw role, since the display text of this column is
            // suppressed here. A value of 1 gives the stamp; 0 or an empty field gives an empty
            // QVariant, so the cell stays blank.
            const QVariant raw = QIdentityProxyModel::data(index, ksb::memtable::TableModel::RawValueRole);
            return raw.toInt() == 1 ? QVariant(QIcon(QStringLiteral(":/declarations/icons/stamp_green.svg"))) : QVariant();
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The button is made without a parent. Qt gives it one when the layout that holds it is installed
// on a dialog or tab page, so a button made here must end up in a layout to have an owner.
QPushButton *plainButton(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

} // namespace

// ---- "Afdrukken Fiches" ----

TKSB3612Form::TKSB3612Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KSB3612Form"));
    setWindowTitle(QStringLiteral("Afdrukken Fiches"));
    EDtoestand = new QLineEdit;
    EDtoestand->setObjectName(QStringLiteral("EDtoestand"));
    EDblznr = new QLineEdit(QStringLiteral("1"));
    EDblznr->setObjectName(QStringLiteral("EDblznr"));
    CBresultaat =
        NamedCombo("CBresultaat", {QStringLiteral("Enkel geselecteerde Fiche"), QStringLiteral("Alle Fiches")});
    BTNok = plainButton("BTNok", QStringLiteral("Rapport Opmaken"));
    BTNannuleren = plainButton("BTNannuleren", QStringLiteral("Annuleren"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Toestand op : "), EDtoestand);
    form->addRow(QStringLiteral("Begin bij Blznr : "), EDblznr);
    form->addRow(QStringLiteral("Resultaat : "), CBresultaat);
    auto *buttons = ksb::declarations::DialogButtonRow(nullptr, BTNok, BTNannuleren);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons);
    // Rapport goes on with result 1 and no other. Closing the window from its title bar yields
    // QDialog's own 0, which therefore counts as a cancel just like the 2 of Annuleren.
    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);
}

// QDialog itself would answer Escape with result 0. Catching the key first gives it the same
// result 2 as Annuleren; all other keys keep their normal handling.
void TKSB3612Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        done(2);
    else
        QDialog::keyPressEvent(event);
}

// ---- "Fiches Kopieren" ----

TKSB3613Form::TKSB3613Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KSB3613Form"));
    setWindowTitle(QStringLiteral("Fiches Kopieren"));
    EDjaar = ksb::declarations::CalendarYearField();
    // Fiches are made for a year that has ended, so the field starts at last year: opened in 2025
    // it shows 2024.
    EDjaar->setValue(QDate::currentDate().year() - 1);
    CB0025 =
        NamedCombo("CB0025", {QStringLiteral("Originele Verzending"), QStringLiteral("Gegroepeerde Verbeteringen")});
    ED0026 = new QLineEdit;
    ED0026->setObjectName(QStringLiteral("ED0026"));
    ED0026->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), ED0026));
    // The combo starts on its first entry without emitting a change, so the starting state of the
    // reference field is set by hand. Afterwards the handler below enables it for index 1, the
    // grouped corrections.
    ED0026->setEnabled(false);
    CBsel = NamedCombo("CBsel", {QStringLiteral("Enkel de gemarkeerde Fiches"), QStringLiteral("Alle Fiches")});
    BTNok = plainButton("BTNok", QStringLiteral("Fiches Kopiëren"));
    BTNannuleren = plainButton("BTNannuleren", QStringLiteral("Annuleren"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kalenderjaar :"), EDjaar);
    form->addRow(QStringLiteral("Soort opmaak : "), CB0025);
    form->addRow(QStringLiteral("Oorspronkelijke Verzending : "), ED0026);
    form->addRow(QStringLiteral("Fiches"), CBsel);
    auto *buttons = ksb::declarations::DialogButtonRow(nullptr, BTNok, BTNannuleren);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons);
    connect(CB0025, &QComboBox::currentIndexChanged, this, [this](int i) { ED0026->setEnabled(i == 1); });
    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);
}

// An empty field gives 0. The validator lets digits through without limiting their count, and a
// number too large for an int, such as 99999999999, also comes back from toInt as 0.
int TKSB3613Form::Ref0026() const
{
    return ED0026->text().trimmed().toInt();
}

// The enabled state of the OK button is passed as a function, so it is read when the key is
// pressed. A false return means the key was not used and goes on to QDialog.
void TKSB3613Form::keyPressEvent(QKeyEvent *event)
{
    if (!OkOrCancelKey(this, event, [this] { return BTNok->isEnabled(); }))
        QDialog::keyPressEvent(event);
}

// ---- the set's fiches ----

TKSB3602Form::TKSB3602Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3602Form"));
    setWindowTitle(QStringLiteral("Beheer Fiches"));
    LBLtitel = new QLabel;
    LBLtitel->setObjectName(QStringLiteral("LBLtitel"));
    LBLtitel->setWordWrap(true);
    EDsel = new QLineEdit(QStringLiteral("%"));
    EDsel->setObjectName(QStringLiteral("EDsel"));
    const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
    // The model reads straight from CDSd, so refilling that table is enough to change what the
    // grid shows. The field names must match the columns the server returns in its QRY dataset.
    m_model = new ksb::memtable::TableModel(&CDSd,
                                            {{QStringLiteral("selstatus"), QString(QChar(0xA0)), centred, {}},
                                             {QStringLiteral("fichevolgnr"), QStringLiteral("Nr"), centred, {}},
                                             {QStringLiteral("naamgem"), QStringLiteral("Verkrijger"),
                                              Qt::AlignLeft | Qt::AlignVCenter, {}}},
                                            this);
    // The proxy sits between model and grid. It keeps row and column numbers as they are, which is
    // why RecNo can use a grid row as a position in CDSd.
    auto *marks = new MarkIcons(this);
    marks->setSourceModel(m_model);
    GRIDd = ksb::declarations::RowGrid("GRIDd", marks);
    StyleDataGrid(GRIDd, 2);
    GRIDd->setColumnWidth(0, 32);
    GRIDd->setColumnWidth(1, 60);

    BTNzoek = plainButton("BTNzoek", QStringLiteral("Zoek (F5)"));
    BTNvolgende = plainButton("BTNvolgende", QStringLiteral("Volgende Fiche Toevoegen"));
    BTNwijzigen = plainButton("BTNwijzigen", QStringLiteral("Fiche Wijzigen"));
    BTNnieuwe = plainButton("BTNnieuwe", QStringLiteral("Nieuwe Fiche Toevoegen"));
    BTNkopieren = plainButton("BTNkopieren", QStringLiteral("Gemarkeerde Fiches kopiëren naar nieuwe Opmaak"));
    BTNrapport = plainButton("BTNrapport", QStringLiteral("Rapport Fiches"));
    BTNverwijderen = plainButton("BTNverwijderen", QStringLiteral("Fiche Verwijderen"));
    BTNallesverwijderen = plainButton("BTNallesverwijderen", QStringLiteral("Alles Fiches Verwijderen"));
    BTNhernummeren = plainButton("BTNhernummeren", QStringLiteral("Fiches Opnieuw nummeren"));
    BTNmarkeer = plainButton("BTNmarkeer", QStringLiteral("Fiche Markeren"));
    BTNontmarkeer = plainButton("BTNontmarkeer", QStringLiteral("Markering Verwijderen"));
    BTNallesmarkeren = plainButton("BTNallesmarkeren", QStringLiteral("Alles Fiches Markeren"));
    BTNallesontmarkeren = plainButton("BTNallesontmarkeren", QStringLiteral("Alle Markeringen Verwijderen"));
    BTN2ToevoegenFiche = new QPushButton(QIcon(QStringLiteral(":/declarations/icons/add.svg")), QString());
    BTN2ToevoegenFiche->setObjectName(QStringLiteral("BTN2ToevoegenFiche"));
    BTN2Openen = new QPushButton(QIcon(QStringLiteral(":/declarations/icons/edit.svg")), QString());
    BTN2Openen->setObjectName(QStringLiteral("BTN2Openen"));
    for (QPushButton *b : {BTN2ToevoegenFiche, BTN2Openen})
        ksb::ui::makePlainButton(b);

    // Builds one tab page: the widgets side by side, pushed to the left by the stretch. The layout
    // makes the page their parent, and addTab then hands the page to the tab widget.
    const auto page = [](std::initializer_list<QWidget *> widgets) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        for (QWidget *x : widgets)
            l->addWidget(x);
        l->addStretch();
        return w;
    };
    TCmain = new QTabWidget;
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TCmain->addTab(page({new QLabel(QStringLiteral("Selectie : ")), EDsel, BTNzoek}), QStringLiteral("Selectie"));
    TCmain->addTab(page({BTNvolgende, BTNwijzigen, BTNnieuwe, BTNkopieren}), QStringLiteral("Basisfuncties"));
    TCmain->addTab(page({BTNrapport}), QStringLiteral("Rapporten"));
    TCmain->addTab(page({BTNverwijderen, BTNallesverwijderen, BTNhernummeren}), QStringLiteral("Admin"));
    TCmain->addTab(page({BTNmarkeer, BTNontmarkeer, BTNallesmarkeren, BTNallesontmarkeren}), QStringLiteral("Markeren"));
    auto *under = new QHBoxLayout;
    under->addWidget(BTN2ToevoegenFiche);
    under->addWidget(BTN2Openen);
    under->addStretch();
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(LBLtitel);
    outer->addWidget(TCmain);
    outer->addWidget(GRIDd, 1);
    outer->addLayout(under);

    // The action is captured by value because the connection outlives this constructor and its
    // locals. Routing each click through runReportingFailure gives the buttons one common way of
    // handling failures.
    const auto on = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    on(BTNzoek, [this] { LeesLijst(); });
    on(BTNvolgende, [this] { VolgendeFiche(); });
    on(BTN2ToevoegenFiche, [this] { VolgendeFiche(); });
    on(BTNwijzigen, [this] { OpenFiche(); });
    on(BTN2Openen, [this] { OpenFiche(); });
    on(BTNnieuwe, [this] { NieuweFiche(); });
    on(BTNkopieren, [this] { Kopieren(); });
    on(BTNrapport, [this] { Rapport(); });
    on(BTNverwijderen, [this] { VerwijderFiche(); });
    on(BTNallesverwijderen, [this] { VerwijderAlles(); });
    on(BTNhernummeren, [this] { Hernummeren(); });
    on(BTNmarkeer, [this] { Markeer(false, 1); });
    on(BTNontmarkeer, [this] { Markeer(false, 0); });
    on(BTNallesmarkeren, [this] { Markeer(true, 1); });
    on(BTNallesontmarkeren, [this] { Markeer(true, 0); });
    // A double click also works on a set that may not be changed, where the edit buttons are off;
    // openEditor then picks the view mode. RecNo is evaluated after the editor closes but before
    // LeesLijst empties the table, so the same row is selected again.
    connect(GRIDd, &QTableView::doubleClicked, this, [this] {
        if (CDSd.Active() && RecNo() > 0)
            ksb::session::runReportingFailure([this] { openEditor(HuidigeFiche()); LeesLijst(RecNo()); }, this);
    });
    // A view gets a new selection model whenever a model is set on it, so this connection must
    // come after the grid has its model. Giving the grid another model later would silently drop
    // it.
    connect(GRIDd->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { toonKnoppen(); });
    ksb::ui::installEnterAsTab(this);
    // A user scale of 0 or less counts as not set and falls back to 100.
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(700, scale), ksb::ui::scaled(520, scale));
    // Read once and kept: toevoegen stores this model in new fiches and openEditor passes it to
    // the editor.
    CurrModelF28150 = ReadDefaultFicheModel(m_dm, this);
    TCmain->setCurrentIndex(0);
    toonKnoppen();
}

TKSB3602Form::~TKSB3602Form() = default;

// Must be called before the window is used, since the server calls are keyed by the values stored
// here. They are set before LeesLijst because it sends the key and ends in toonKnoppen, which
// reads CurrStatus.
void TKSB3602Form::StelIn(const QString &pOms, const QString &pFiche, int pJaar, int pJaarVolgnr, int pStatus)
{
    LBLtitel->setText(pOms);
    CurrFiche = pFiche;
    CurrJaar = pJaar;
    CurrJaarVolgnr = pJaarVolgnr;
    CurrStatus = pStatus;
    LeesLijst();
}

// Turns the 0-based grid row into a 1-based record number: row 4 of 5 records gives 5. A closed
// table, no current row or a row past the last record gives 0, which callers treat as no
// selection.
int TKSB3602Form::RecNo() const
{
    const QModelIndex i = GRIDd->currentIndex();
    return CDSd.Active() && i.isValid() && i.row() < CDSd.RecordCount() ? i.row() + 1 : 0;
}

// Returns the fiche number of the current row, which differs from its position in the list once
// numbers have gaps. Without a row it returns 0, so callers that need a real fiche check RecNo
// first.
int TKSB3602Form::HuidigeFiche() const
{
    const int n = RecNo();
    if (n <= 0)
        return 0;
    // The table has a cursor of its own that does not follow the grid, so it is moved to the row
    // before the field is read. The const_cast allows this in a const method; the cursor moves but
    // no data changes.
    auto &t = const_cast<ksb::memtable::TFDMemTable &>(CDSd);
    t.SetRecNo(n);
    return t.FieldByName(QStringLiteral("fichevolgnr")).AsInteger();
}

// The pattern made from the search text is written back, so the user sees what was really
// searched. The table is closed before the call: if the read fails, the old rows are gone and
// toonKnoppen finds an inactive table instead of offering actions on stale fiches.
void TKSB3602Form::LeesLijst(int pRecNo)
{
    const QString pattern = MakeSearchPattern(EDsel->text(), false);
    EDsel->setText(pattern);
    CDSd.Close();
    actie(QStringLiteral("Kan Fiches niet openen : "), [&] {
        std::unique_ptr<TResult> r;
        auto sets = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Getd(CurrFiche, CurrJaar, CurrJaarVolgnr, 0, pattern, r);
        const auto *qry = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (r && r->IsSuccess && qry)
            CDSd.AppendData(*qry);
    });
    if (CDSd.Active() && CDSd.RecordCount() > 0) {
        // Record 3 of 5 becomes row 2. A number outside the list, such as 6 of 5 after rows have
        // disappeared, or the default -1, selects the first row.
        const int row = pRecNo >= 1 && pRecNo <= CDSd.RecordCount() ? pRecNo - 1 : 0;
        // The index must come from the grid's own model, the proxy; one made by m_model would
        // belong to another model and be refused by the view.
        GRIDd->setCurrentIndex(GRIDd->model()->index(row, 1));
    }
    // Called here as well because an empty list or a failed read sets no current row and may leave
    // the buttons as they were.
    toonKnoppen();
}

// Adding the next fiche needs an open list, a status below 2 and at least user level; editing and
// deleting also need a current row. With status 1 and an empty list, for instance, the add button
// is on and the edit button off. Runs after each read and each change of row.
void TKSB3602Form::toonKnoppen()
{
    // A viewer or an approved set only looks at the fiches.
    const bool writable = CDSd.Active() && CurrStatus < 2 && KSBLevel >= ulUser;
    const bool row = writable && RecNo() > 0;
    BTNvolgende->setEnabled(writable);
    BTN2ToevoegenFiche->setEnabled(writable);
    BTNwijzigen->setEnabled(row);
    BTN2Openen->setEnabled(row);
    BTNverwijderen->setEnabled(row);
    BTNallesverwijderen->setEnabled(row);
    const bool user = KSBLevel >= ulUser;
    for (QPushButton *b : {BTNnieuwe, BTNkopieren, BTNhernummeren, BTNmarkeer, BTNontmarkeer, BTNallesmarkeren,
                           BTNallesontmarkeren})
        b->setEnabled(user);
}

// Runs the work at once, so callers may capture locals by reference. A std::exception is shown
// behind the given text and ends here, so the caller carries on and can still read the list again.
void TKSB3602Form::actie(const QString &failText, const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &e) {
        MsgError(0, {}, failText + ksb::session::failureText(e), this);
    }
}

// The mode is "V" when the set's status is above 1 or the user is below user level, otherwise "U":
// status 2 opens for viewing, status 1 for a normal user for editing. The call returns once the
// editor is closed, so callers can refresh right after it.
void TKSB3602Form::openEditor(int pFicheVolgnr)
{
    TKSB3601Form editor(m_dm, this);
    editor.StelIn(CurrStatus > 1 || KSBLevel < ulUser ? QStringLiteral("V") : QStringLiteral("U"), CurrModelF28150,
                  CurrJaar, CurrJaarVolgnr, pFicheVolgnr);
    ksb::ui::Presenter::instance().exec(&editor);
}

// Creates the fiche on the server first and then opens it in the editor, so the editor works on a
// fiche that already exists. Cancelling the editor does not undo the insert.
void TKSB3602Form::toevoegen(int pFicheVolgnr)
{
    int nr = 0;
    bool added = false;
    actie(QStringLiteral("Kan geen nieuwe Fiche niet toevoegn : "), [&] {
        auto fiche = ksb::datasnap::makeRecord<TFiche>();
        fiche->Fiche = CurrFiche;
        fiche->Jaar = CurrJaar;
        fiche->JaarVolgnr = CurrJaarVolgnr;
        fiche->FicheVolgnr = pFicheVolgnr;
        fiche->FicheModel = CurrModelF28150;
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_InsertUpdate(QStringLiteral("I"), fiche.get());
        if (r && r->IsSuccess) {
            // The server returns the number it really used, which matters when -1 was sent. It
            // travels as a floating-point value and is rounded, not cut off, to an int.
            nr = int(std::lround(r->DPar1));
            added = true;
        }
    });
    if (!added)
        return;
    // The editor opens outside actie, so a failure in it is not reported as a failed insert. The
    // flag, not the number, decides whether to get here.
    openEditor(nr);
    LeesLijst(RecNo());
}

void TKSB3602Form::VolgendeFiche()
{
    // -1 leaves the choice of the number to the server, which reports it back in DPar1.
    toevoegen(-1);
}

void TKSB3602Form::NieuweFiche()
{
    TEditParamsForm dialog(this, QStringLiteral("Nieuw Fichenummer"));
    dialog.GroupStyle = QStringLiteral("groupboxnotitlestyle");
    dialog.SetBounds(500, 100, 5);
    dialog.CreateGroup(QStringLiteral("fiche"), QString());
    dialog.AddNumberParam(QStringLiteral("fiche"), QStringLiteral("fichevolgnr"), QStringLiteral("Geef nieuw Fichenr in :"),
                          50, 0, 0, 0, 0, QString());
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    // The parameter dialog returns its number as a floating-point value, hence the rounding before
    // it is sent as the wanted fiche number.
    toevoegen(int(std::lround(dialog.GetValue(QStringLiteral("fiche"), QStringLiteral("fichevolgnr")).AsExtended())));
}

void TKSB3602Form::OpenFiche()
{
    if (!CDSd.Active() || RecNo() <= 0)
        return;
    // The row is remembered before the editor opens, so the same position can be selected after
    // the list has been read again.
    const int keep = RecNo();
    openEditor(HuidigeFiche());
    LeesLijst(keep);
}

void TKSB3602Form::VerwijderFiche()
{
    if (RecNo() <= 0 || MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ?"), this) != mrYes)
        return;
    // The number is fetched before the server call and the list is read afterwards without a row
    // to keep, so the selection goes back to the first fiche.
    const int nr = HuidigeFiche();
    actie(QStringLiteral("Kan Fiches niet Verwijderen : "), [&] {
        m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Delete(CurrFiche, CurrJaar, CurrJaarVolgnr, nr);
    });
    LeesLijst();
}

void TKSB3602Form::VerwijderAlles()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ?"), this) != mrYes)
        return;
    actie(QStringLiteral("Kan Fiches niet Verwijderen : "), [&] {
        // -1 in place of a fiche number deletes all fiches of this set. The search pattern plays
        // no part, so fiches not shown in the list go too.
        m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Delete(CurrFiche, CurrJaar, CurrJaarVolgnr, -1);
    });
    LeesLijst();
}

void TKSB3602Form::Hernummeren()
{
    // Thrown failures are shown without a leading text. An answer that is missing or unsuccessful
    // gets its own message, and r.get() may then be null.
    actie(QString(), [&] {
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Renumber(CurrFiche, CurrJaar, CurrJaarVolgnr);
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Fiches konden niet opnieuw worden genummerd ! "), r.get(), this);
    });
    LeesLijst();
}

// Marks with 1 and unmarks with 0. For the whole set no row is needed and -1 is sent:
// Markeer(true, 0) clears every mark. The position is taken first because LeesLijst closes the
// table it is derived from.
void TKSB3602Form::Markeer(bool pAlle, int pSelStatus)
{
    const int keep = RecNo();
    if (!pAlle && keep <= 0)
        return;
    const int nr = pAlle ? -1 : HuidigeFiche();
    actie(QStringLiteral("Kan Fiches niet markeren : "), [&] {
        m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Markeer(CurrFiche, CurrJaar, CurrJaarVolgnr, nr, pSelStatus);
    });
    LeesLijst(keep);
}

void TKSB3602Form::Kopieren()
{
    TKSB3613Form dialog(this);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    const int keep = RecNo();
    // The combo positions are sent as they are, so the order of their entries is part of the
    // server call: CBsel 0 copies the marked fiches, 1 all of them. Reordering the entries would
    // change the meaning.
    actie(QString(), [&] {
        m_dm->RequireKSBServerMethodsClient(false)->B_FICHE_Copy(CurrFiche, CurrJaar, CurrJaarVolgnr, dialog.EDjaar->value(),
                                                             dialog.CB0025->currentIndex(), dialog.Ref0026(),
                                                             dialog.CBsel->currentIndex());
    });
    LeesLijst(keep);
}

std::unique_ptr<TAfdrukFICHESPars> TKSB3602Form::AfdrukParameters(const QString &pToestand, int pResultaat) const
{
    auto pars = ksb::datasnap::makeRecord<TAfdrukFICHESPars>();
    pars->RNr = 3600;
    pars->RType = 0;
    pars->RSoort = 3;
    pars->RNaam = CurrFiche == QLatin1String("28150") ? QStringLiteral("FICHES 281.50") : QStringLiteral("FICHES");
    pars->RToestand = pToestand;
    pars->RModule = QStringLiteral("KSB");
    pars->RDatum = ksb::rtl::FormatDateTime(QStringLiteral("ddddd tt"), ksb::rtl::toDateTime(QDateTime::currentDateTime()));
    pars->Fiche = CurrFiche;
    pars->Jaar = CurrJaar;
    pars->JaarVolgnr = CurrJaarVolgnr;
    // Choice 1 prints the whole set through -1; otherwise the fiche of the current row is printed.
    // The record is built apart from Rapport, so its contents can be obtained without opening the
    // dialog.
    pars->FicheVolgnr = pResultaat == 1 ? -1 : HuidigeFiche();
    pars->Layout = 0;
    pars->Sorted = 0;
    return pars;
}

void TKSB3602Form::Rapport()
{
    TKSB3612Form dialog(this);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    try {
        auto pars = AfdrukParameters(dialog.EDtoestand->text(), dialog.CBresultaat->currentIndex());
        // The report is handed to the background jobs and this window does not wait for it. The
        // record stays owned by pars, which ends with the try block; without a job list nothing is
        // queued.
        if (m_dm && m_dm->BGJobs)
            m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij opmaken Rapport Fiches"), this);
    }
}

void TKSB3602Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        // The search field lives on the first tab, and a widget on a hidden page cannot take the
        // focus, so the tab is switched first.
        TCmain->setCurrentIndex(0);
        EDsel->setFocus();
        return;
    }
    if (!ksb::session::closeOrRefreshKey(this, event, [this] { LeesLijst(); }))
        QDialog::keyPressEvent(event);
}
