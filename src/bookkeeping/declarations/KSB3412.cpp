/*
 * Lets the user put together one declaration line: codes from combos, a goods code from a searched
 * list, and amounts. The caller starts with StelIn for a new line or FillFields for an existing
 * one, then shows the dialog. Each combo position is an index into a list of codes that laadCodes
 * fills alongside it. Controle decides whether Ok is available, and m_filling holds it back while
 * code sets the fields. On Ok the choices are copied into the Sel members, which the caller reads
 * together with the amounts while the dialog object still exists.
 */
#include "KSB3412.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include "Format.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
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

// The code at the combo's index as a number; 1 when there is none or it is not a number.
int codeNumber(const QStringList &codes, const QComboBox *combo)
{
    bool ok = false;
    // value() gives an empty text for an index outside the list, such as -1 for no choice, and
    // toInt then fails, which leads to the 1 below. A code "03" becomes 3.
    const int n = codes.value(combo->currentIndex()).trimmed().toInt(&ok);
    return ok ? n : 1;
}

} // namespace

// Builds the fields, connects them and loads the code lists; the flow and the goods codes come
// later, through StelIn or FillFields.
TKSB3412Form::TKSB3412Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3412Form"));
    setWindowTitle(QStringLiteral("Toevoegen/Wijzigen Intrastat detaillijn"));
    const auto combo = [](const char *name) {
        auto *c = new QComboBox;
        c->setObjectName(QLatin1String(name));
        c->setMinimumWidth(260);
        return c;
    };
    CBbh = combo("CBbh");
    CBoorsprong = combo("CBoorsprong");
    CBvervoer = combo("CBvervoer");
    CBaard = combo("CBaard");
    CBinco = combo("CBinco");
    CBregio = combo("CBregio");
    const auto edit = [](const char *name) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        return e;
    };
    EDbtwnr = edit("EDbtwnr");
    EDbtwnr->setMaxLength(20);
    EDgc = edit("EDgc");
    // The numbers follow the client's numeric typing rules (a typed "," is the decimal point).
    const auto number = [](const char *name) {
        auto *e = new TTMSFNCEdit;
        e->setObjectName(QLatin1String(name));
        // Negative amounts can be typed; Controle turns down only a mass of exactly 0.
        e->SetEditType(etSignedFloat);
        e->SetPrecision(2);
        e->SetFloatValue(0);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaximumWidth(140);
        return e;
    };
    EDmassa = number("EDmassa");
    EDaanv = number("EDaanv");
    EDwdoc = number("EDwdoc");
    // Stays until a goods code with a unit of its own becomes current in huidigeCode.
    LBLaanve = new QLabel(QStringLiteral("(...)"));
    LBLaanve->setObjectName(QStringLiteral("LBLaanve"));
    LBLmunt = new QLabel(DefaultMunt);
    LBLmunt->setObjectName(QStringLiteral("LBLmunt"));

    BTNzoek = new QPushButton(QStringLiteral("Zoek (F5)"));
    BTNzoek->setObjectName(QStringLiteral("BTNzoek"));
    BTNok = new QPushButton(QStringLiteral("Ok"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNok->setEnabled(false);
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"));
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    // Without this, Enter in a field could press one of these buttons, as Qt makes buttons in a
    // dialog react to it.
    for (QPushButton *b : {BTNzoek, BTNok, BTNcancel})
        b->setAutoDefault(false);
    connect(BTNzoek, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ZoekGoederencode(); }, this); });
    connect(BTNok, &QPushButton::clicked, this, [this] { sluitOk(); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });

    // Shows two columns; huidigeCode also reads aanv, the unit, from the same table.
    auto *model = new ksb::memtable::TableModel(
        &CDSh, {{QStringLiteral("iscode"), QStringLiteral("Goederencode"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
        this);
    GRIDgc = new QTableView;
    GRIDgc->setObjectName(QStringLiteral("GRIDgc"));
    GRIDgc->setModel(model);
    GRIDgc->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDgc->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDgc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StyleGrid(GRIDgc);
    GRIDgc->setColumnWidth(0, 110);
    GRIDgc->horizontalHeader()->setStretchLastSection(true);
    // Row 0 is record 1. huidigeCode also runs when the selection is lost, so that the Ok button
    // follows that too.
    connect(GRIDgc->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSh.Active() && current.row() < CDSh.RecordCount())
            CDSh.SetRecNo(current.row() + 1);
        huidigeCode();
    });

    GB29 = new QGroupBox(QStringLiteral("Extra voor Stelsel 29 (verzending)"));
    GB29->setObjectName(QStringLiteral("GB29"));
    auto *extra = new QFormLayout(GB29);
    extra->addRow(QStringLiteral("Land oorsprong : "), CBoorsprong);
    extra->addRow(QStringLiteral("BTW nummer : "), EDbtwnr);

    auto *codes = new QFormLayout;
    codes->addRow(QStringLiteral("Land van Herkomst :"), CBbh);
    codes->addRow(QStringLiteral("Vervoerswijze : "), CBvervoer);
    codes->addRow(QStringLiteral("Leveringsvoorwaarden : "), CBinco);
    codes->addRow(QStringLiteral("Regio : "), CBregio);
    codes->addRow(QStringLiteral("Aard van de Transactie : "), CBaard);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Intrastat Goederencode : ")));
    search->addWidget(EDgc, 1);
    search->addWidget(BTNzoek);

    const auto withUnit = [](QLineEdit *e, QLabel *unit) {
        auto *row = new QHBoxLayout;
        row->addWidget(e);
        row->addWidget(unit);
        row->addStretch();
        return row;
    };
    auto *amounts = new QFormLayout;
    auto *kg = new QLabel(QStringLiteral("Kg"));
    amounts->addRow(QStringLiteral("Massa : "), withUnit(EDmassa, kg));
    amounts->addRow(QStringLiteral("Aanvullende Eenheden : "), withUnit(EDaanv, LBLaanve));
    amounts->addRow(QStringLiteral("Waarde : "), withUnit(EDwdoc, LBLmunt));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(codes);
    outer->addWidget(GB29);
    outer->addLayout(search);
    outer->addWidget(GRIDgc, 1);
    outer->addLayout(amounts);
    outer->addLayout(buttons);

    // These are the combos that Controle looks at. The value and the supplementary units have no
    // such connection, because no check depends on them.
    for (QComboBox *c : {CBbh, CBvervoer, CBaard, CBinco, CBregio, CBoorsprong})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                Controle();
        });
    connect(EDmassa, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            Controle();
    });
    EDgc->installEventFilter(this);
    EDmassa->installEventFilter(this);
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(560, scale), ksb::ui::scaled(640, scale));
    // Comes after the connections, so laadCodes has to mute the signals that filling the combos
    // sets off.
    laadCodes();
    CBbh->setFocus();
}

TKSB3412Form::~TKSB3412Form() = default;

// Fills each combo and its code list in step, one entry in both per row, since the rest of the
// class finds a code by the combo's position. Sorting a combo or adding an entry to it alone would
// send wrong codes.
void TKSB3412Form::laadCodes()
{
    // Adding the first item to an empty combo moves its index from -1 to 0 and sends a change
    // signal, which would run Controle on a half-filled dialog.
    m_filling = true;
    SLbh.clear();
    // If the table cannot be opened the combos stay empty at index -1, and Controle then keeps Ok
    // off.
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("doslanden"), QStringLiteral("*"), QString(), QStringLiteral("land"), -1, -1)) {
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            // One list serves both country combos, as they get the same names in the same order;
            // the name is shown and isoafk is what goes to the server.
            SLbh << t.FieldByName(QStringLiteral("isoafk")).AsString().trimmed();
            const QString land = t.FieldByName(QStringLiteral("land")).AsString().trimmed();
            CBbh->addItem(land);
            CBoorsprong->addItem(land);
        }
        t.Close();
    }
    // The code column is also the sort order, while the user sees oms. A table that does not open
    // leaves its combo empty, with the same effect on Ok as above.
    const auto system = [this](const char *table, const char *code, QStringList &codes, QComboBox *combo) {
        if (!m_dm || !m_dm->Open_sTBL(QLatin1String(table), QStringLiteral("*"), QString(), QLatin1String(code), -1, -1))
            return;
        auto &t = m_dm->sTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            codes << t.FieldByName(QLatin1String(code)).AsString().trimmed();
            combo->addItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        }
        t.Close();
    };
    system("is001", "nr", SLvervoer, CBvervoer);
    system("is002", "nr", SLaard, CBaard);
    system("is003", "incoterm", SLinco, CBinco);
    system("is004", "regio", SLregio, CBregio);
    m_filling = false;
}

// Puts all choices back to their start for the given flow. It relies on the combos being loaded
// already.
void TKSB3412Form::StelIn(int pStelsel)
{
    m_filling = true;
    Stelsel = pStelsel;
    GB29->setEnabled(Stelsel == 29);
    // An empty combo gets -1 instead of 0, which Controle counts as an error.
    for (QComboBox *c : {CBbh, CBvervoer, CBaard, CBinco, CBregio})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    // Origin belongs to flow 29 only; for 19 the combo is left without a choice and Controle does
    // not ask for one.
    CBoorsprong->setCurrentIndex(Stelsel == 29 && CBoorsprong->count() > 0 ? 0 : -1);
    EDgc->setText(QStringLiteral("%"));
    for (TTMSFNCEdit *e : {EDwdoc, EDmassa, EDaanv})
        e->SetFloatValue(0);
    // Released before the search, so that from here on changes are checked again; the signals
    // muted above are made up for by the closing Controle.
    m_filling = false;
    ZoekGoederencode();
    Controle();
}

// Codes are compared as text: a stored "1" is not found when the list holds "01".
void TKSB3412Form::kiesCode(QComboBox *combo, const QStringList &codes, const QString &code)
{
    // A stored code that is no longer listed leaves the list without a choice.
    combo->setCurrentIndex(codes.indexOf(code.trimmed()));
}

void TKSB3412Form::FillFields(const ksb::memtable::TFDMemTable &pDS)
{
    try {
        const auto text = [&pDS](const char *name) { return pDS.FieldByName(QLatin1String(name)).AsString().trimmed(); };
        // Has to come first: it resets the fields filled below and sets Stelsel, which decides on
        // the part for flow 29.
        StelIn(pDS.FieldByName(QStringLiteral("stelsel")).AsInteger());
        // StelIn has switched this off at its end, so it is set again for the stored values.
        m_filling = true;
        kiesCode(CBbh, SLbh, text("land"));
        kiesCode(CBvervoer, SLvervoer, text("transport"));
        kiesCode(CBregio, SLregio, text("gewest"));
        kiesCode(CBinco, SLinco, text("incoterms"));
        kiesCode(CBaard, SLaard, text("transactiecode"));
        // Serves as search text: the search below makes a pattern of it, and the first match
        // becomes the line's goods code. Without a match there is no code and Ok stays off.
        EDgc->setText(text("goederencode"));
        EDwdoc->SetFloatValue(pDS.FieldByName(QStringLiteral("waarde")).AsFloat());
        EDmassa->SetFloatValue(pDS.FieldByName(QStringLiteral("gewicht")).AsFloat());
        EDaanv->SetFloatValue(pDS.FieldByName(QStringLiteral("ae")).AsFloat());
        if (Stelsel == 29) {
            EDbtwnr->setText(text("btwnr"));
            // Uses SLbh, as both country combos were filled from the same rows.
            kiesCode(CBoorsprong, SLbh, text("oorsprong"));
        } else {
            EDbtwnr->clear();
            CBoorsprong->setCurrentIndex(-1);
        }
        m_filling = false;
        ZoekGoederencode();
    } catch (const std::exception &e) {
        // Without this a failure halfway would leave the change signals muted, and Ok would no
        // longer follow the user's input.
        m_filling = false;
        MsgError(1, {}, QStringLiteral("FOUT : Bij invullen velden\r\r") + QString::fromUtf8(e.what()), this);
    }
    Controle();
}

// Refills the goods code list and makes its first row current. The old list is closed beforehand,
// so after a refused search CDSh stays closed and Controle blocks Ok, instead of an old code being
// taken.
void TKSB3412Form::ZoekGoederencode()
{
    const QString pattern = MakeSearchPattern(EDgc->text(), true);
    EDgc->setText(pattern);
    CDSh.Close();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> result;
        // The pattern goes as one quoted value; the server binds it.
        auto sets = proxy->D_Open_aTBL(QStringLiteral("DOSisgc"), QStringLiteral("*"),
                                       QStringLiteral("iscode LIKE %1").arg(QuotedSQL(pattern)), QStringLiteral("iscode"),
                                       -1, -1, result);
        if (result && result->IsSuccess && sets)
            if (auto *rows = sets->GetDataSet(QStringLiteral("TBL")))
                CDSh.AppendData(std::move(*rows));
    }
    if (CDSh.Active() && !CDSh.IsEmpty()) {
        CDSh.First();
        GRIDgc->selectRow(0);
    }
    // Called outright, because an empty result selects no row and Ok must then still be switched
    // off.
    huidigeCode();
}

void TKSB3412Form::huidigeCode()
{
    if (CDSh.Active() && CDSh.RecNo() > 0) {
        const QString unit = CDSh.FieldByName(QStringLiteral("aanv")).AsString().trimmed();
        if (!unit.isEmpty())
            LBLaanve->setText(unit);
    }
    if (!m_filling)
        Controle();
}

// The code comes from the current row of the list, not from the search field. An empty text means
// that no row is current.
QString TKSB3412Form::Goederencode() const
{
    if (!CDSh.Active() || CDSh.RecNo() <= 0)
        return QString();
    return CDSh.FieldByName(QStringLiteral("iscode")).AsString().trimmed();
}

double TKSB3412Form::Waarde() const
{
    return EDwdoc->FloatValue();
}

double TKSB3412Form::Massa() const
{
    return EDmassa->FloatValue();
}

double TKSB3412Form::Aanvullend() const
{
    return EDaanv->FloatValue();
}

// Sets the Ok button and returns the same answer. A new line for flow 29 with all combos at their
// first entry and a goods code found still has mass 0, so errors is 1 and Ok waits for a mass.
bool TKSB3412Form::Controle()
{
    int errors = 0;
    if (!CDSh.Active()) {
        ++errors;
    } else {
        // A list without a current row counts twice, here and through its empty code; only zero or
        // not zero matters.
        if (CDSh.RecNo() <= 0)
            ++errors;
        if (Goederencode().isEmpty())
            ++errors;
    }
    for (const QComboBox *c : {CBbh, CBvervoer, CBaard, CBregio, CBinco})
        if (c->currentIndex() < 0)
            ++errors;
    // A dispatch without country of origin would be filed with an empty origin.
    if (Stelsel == 29 && CBoorsprong->currentIndex() < 0)
        ++errors;
    if (Massa() == 0)
        ++errors;
    BTNok->setEnabled(errors == 0);
    return errors == 0;
}

// Meant to follow a successful Controle, which makes sure that the needed combos have a choice.
// Until then the Sel members do not reflect the fields.
void TKSB3412Form::neemKeuzes()
{
    SelBh = SLbh.value(CBbh->currentIndex());
    // These three go to the server as numbers; a code that is not a number becomes 1.
    SelVervoer = codeNumber(SLvervoer, CBvervoer);
    SelInco = SLinco.value(CBinco->currentIndex());
    SelRegio = codeNumber(SLregio, CBregio);
    SelAard = codeNumber(SLaard, CBaard);
    // For flow 19 origin and VAT number are sent empty, even if a text is left in the disabled
    // field.
    SelOorsprong = Stelsel == 29 ? SLbh.value(CBoorsprong->currentIndex()) : QString();
    SelBtwNr = Stelsel == 29 ? EDbtwnr->text() : QString();
}

void TKSB3412Form::sluitOk()
{
    // F12 comes here without passing the Ok button, so its disabled state alone would not stop an
    // incomplete line.
    if (!Controle())
        return;
    neemKeuzes();
    done(1);
}

bool TKSB3412Form::eventFilter(QObject *watched, QEvent *event)
{
    // Checks again on leaving either field but passes the event on; swallowing it would keep the
    // field from handling its loss of focus.
    if ((watched == EDgc || watched == EDmassa) && event->type() == QEvent::FocusOut)
        Controle();
    return QDialog::eventFilter(watched, event);
}

void TKSB3412Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Closes with 2 and without neemKeuzes, so the caller sends nothing.
        done(2);
        return;
    case Qt::Key_F5:
        // Bypasses the button's slot, so the search is wrapped here as well.
        ksb::session::runReportingFailure([this] { ZoekGoederencode(); }, this);
        return;
    case Qt::Key_F3:
        EDgc->setFocus();
        return;
    case Qt::Key_F12:
        sluitOk();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
