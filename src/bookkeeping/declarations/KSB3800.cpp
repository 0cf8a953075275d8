/*
 * Shows the OSS declarations of one year in a list, makes and deletes them on the server, and
 * opens one in its own detail window. CDSh is the shared state: Lees fills it for the year in
 * SBb_jaar, the grid shows it through a proxy, and Verwijderen and Openen take their key from its
 * current record. Selecting a grid row does not move that record, so both call SetRecNo with the
 * result of huidigeRij first. A second page collects the data for a new declaration; Opmaken sends
 * it, returns to the list and reads again.
 */
#include "KSB3800.h"
#include "DialogParts.h"
#include "KSB3810.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKeys.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// The position in this list is the scheme number itself: Opmaken sends the index of CBsoort, and
// SchemeTexts looks the stored number up here. Changing the order would change the meaning of
// existing declarations.
const QStringList kSoorten{QStringLiteral("Unieregeling"), QStringLiteral("niet-Unieregeling"),
                           QStringLiteral("Invoerregeling")};

// The scheme of a declaration in words; other values show nothing.
class SchemeTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Column 2 is "soort" in the column list given to the TableModel in the constructor;
        // moving that column means changing this number too.
        if (role != Qt::DisplayRole || index.column() != 2)
            return QIdentityProxyModel::data(index, role);
        // The null test comes first because a null converts to 0, which would show as
        // "Unieregeling". A number outside the list, such as 7, gives an empty text through
        // value().
        const QVariant raw = QIdentityProxyModel::data(index, ksb::memtable::TableModel::RawValueRole);
        return raw.isNull() ? QString() : kSoorten.value(raw.toInt());
    }
};

// Without an icon the button carries only its text; with one, the name is looked up in the
// resource folder of the declarations.
QPushButton *iconOrPlainButton(const char *name, const QString &text, const char *icon = nullptr)
{
    auto *b = icon ? new QPushButton(QIcon(QStringLiteral(":/declarations/icons/") + QLatin1String(icon)), text)
                   : new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

} // namespace

TKSB3800Form::TKSB3800Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3800Form"));
    setWindowTitle(QStringLiteral("Beheer OSS aangiften"));

    // ---- the list ----
    SBb_jaar = new QSpinBox;
    SBb_jaar->setObjectName(QStringLiteral("SBb_jaar"));
    // This range is wider than that of SBjaar, which starts at 2000. Toevoegen copies the year
    // across and the spin box clamps it, so 150 here becomes 2000 there.
    SBb_jaar->setRange(100, 2999);
    BTNvernieuwen = iconOrPlainButton("BTNvernieuwen", QStringLiteral("Vernieuwen (F5)"));
    BTNtoevoegen = iconOrPlainButton("BTNtoevoegen", QString(), "add.svg");
    BTNwijzigen = iconOrPlainButton("BTNwijzigen", QString(), "edit.svg");
    BTNverwijderen = iconOrPlainButton("BTNverwijderen", QString(), "delete.svg");
    auto *model = new ksb::memtable::TableModel(&CDSh,
                                                {{QStringLiteral("jaar"), QStringLiteral("Jaar")},
                                                 {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                                                 {QStringLiteral("soort"), QStringLiteral("Soort")}},
                                                this);
    auto *texts = new SchemeTexts(this);
    texts->setSourceModel(model);
    GRIDh = ksb::declarations::RowGrid("GRIDh", texts);
    StyleDataGrid(GRIDh, 1);
    auto *listPage = new QWidget;
    auto *ll = new QVBoxLayout(listPage);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Jaar : ")));
    top->addWidget(SBb_jaar);
    top->addWidget(BTNvernieuwen);
    top->addStretch();
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        top->addWidget(b);
    ll->addLayout(top);
    ll->addWidget(GRIDh, 1);

    // ---- a new declaration ----
    SBjaar = new QSpinBox;
    SBjaar->setObjectName(QStringLiteral("SBjaar"));
    SBjaar->setRange(2000, 2999);
    CBkm = new QComboBox;
    CBkm->setObjectName(QStringLiteral("CBkm"));
    CBkm->addItems({QStringLiteral("Kwartaal"), QStringLiteral("Maand")});
    CBperiode = new QComboBox;
    CBperiode->setObjectName(QStringLiteral("CBperiode"));
    LBLperiode = new QLabel;
    LBLperiode->setObjectName(QStringLiteral("LBLperiode"));
    CBsoort = new QComboBox;
    CBsoort->setObjectName(QStringLiteral("CBsoort"));
    CBsoort->addItems(kSoorten);
    BTNok = iconOrPlainButton("BTNok", QStringLiteral("Ok"));
    BTNannuleren = iconOrPlainButton("BTNannuleren", QStringLiteral("Annuleren"));
    auto *group = new QGroupBox(QStringLiteral("Gegevens : "));
    auto *gf = new QFormLayout(group);
    gf->addRow(QStringLiteral("Jaar : "), SBjaar);
    gf->addRow(QStringLiteral("Maand/Kwartaal : "), CBkm);
    gf->addRow(LBLperiode, CBperiode);
    gf->addRow(QStringLiteral("Soort aangifte : "), CBsoort);
    auto *newPage = new QWidget;
    auto *nl = new QVBoxLayout(newPage);
    nl->addWidget(new QLabel(QStringLiteral("Toevoegen OSS aangifte")));
    nl->addWidget(group);
    auto *nb = new QHBoxLayout;
    nb->addStretch();
    nb->addWidget(BTNok);
    nb->addWidget(BTNannuleren);
    nl->addLayout(nb);
    nl->addStretch();

    Pages = new QStackedWidget;
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->addWidget(listPage);
    Pages->addWidget(newPage);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Pages);

    // The action is captured by value because the connection outlives this constructor. Qt does
    // not support exceptions leaving a slot, so actions run through runReportingFailure, with this
    // window as owner.
    const auto on = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    on(BTNvernieuwen, [this] { Lees(); });
    on(BTNtoevoegen, [this] { Toevoegen(); });
    on(BTNwijzigen, [this] { Openen(); });
    on(BTNverwijderen, [this] { Verwijderen(); });
    on(BTNok, [this] { Opmaken(); });
    // Leaving the new page without making anything.
    on(BTNannuleren, [this] { Pages->setCurrentIndex(0); });
    // The index of CBkm is passed straight on as pKM, so "Kwartaal" has to stay at 0 and "Maand"
    // at 1.
    connect(CBkm, &QComboBox::currentIndexChanged, this, [this](int i) { VulPeriodes(i); });
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        if (huidigeRij() > 0)
            ksb::session::runReportingFailure([this] { Openen(); }, this);
    });
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { toonKnoppen(); });
    ksb::ui::installEnterAsTab(this);
    RestorePosition(m_dm, QStringLiteral("KSB3800"), this, 640, 460);

    // A working date of zero or less counts as not set, even if it converts to a valid date; the
    // list then starts at the current year. The year has to be in place before Lees below uses it.
    SBb_jaar->setValue(ksb::rtl::toQDate(WerkDatum).isValid() && WerkDatum > 0 ? ksb::rtl::toQDate(WerkDatum).year()
                                                                               : QDate::currentDate().year());
    // Record 70 holds the default scheme in getal1. A value outside the list falls back to the
    // first entry: 2 selects "Invoerregeling", 5 selects "Unieregeling".
    if (m_dm && m_dm->CDSksbpm1.Active() && m_dm->CDSksbpm1.Locate(QStringLiteral("nr"), 70)) {
        const int soort = m_dm->CDSksbpm1.FieldByName(QStringLiteral("getal1")).AsInteger();
        CBsoort->setCurrentIndex(soort >= 0 && soort < CBsoort->count() ? soort : 0);
    }
    // CBkm got its items before its signal was connected, so the period list is still empty here
    // and needs this direct call.
    VulPeriodes(0);
    Lees();
}

TKSB3800Form::~TKSB3800Form() = default;

// Turns the grid's 0-based row into the 1-based record number SetRecNo takes: the first row gives
// 1. A closed table, no selection or a row past the last record gives 0, which callers treat as
// nothing to do.
int TKSB3800Form::huidigeRij() const
{
    const QModelIndex i = GRIDh->currentIndex();
    return CDSh.Active() && i.isValid() && i.row() < CDSh.RecordCount() ? i.row() + 1 : 0;
}

// Opening a declaration needs only a row, so users below ulUser can still look at one. Adding and
// deleting also need that level, and adding needs an open list.
void TKSB3800Form::toonKnoppen()
{
    const bool user = KSBLevel >= ulUser;
    BTNtoevoegen->setEnabled(user && CDSh.Active());
    BTNwijzigen->setEnabled(huidigeRij() > 0);
    BTNverwijderen->setEnabled(user && huidigeRij() > 0);
}

// The table is closed before the request, so a refused read leaves an empty list with its buttons
// off. If ReadOssTwice gets no connection at all, the lambda never runs and the old rows stay.
void TKSB3800Form::Lees()
{
    ReadOssTwice(m_dm, this, [this](TKSBServerMethodsClient &proxy, std::unique_ptr<TResult> &r) {
        CDSh.Close();
        auto sets = proxy.B_OSSh_Get(SBb_jaar->value(), -1, r);
        auto *h = sets ? sets->GetDataSet(QStringLiteral("OSSH")) : nullptr;
        // A missing result, a refusal and a missing OSSH table all count as a failed attempt,
        // which makes ReadOssTwice try once more.
        if (!r || !r->IsSuccess || !h)
            return false;
        CDSh.AppendData(*h);
        return true;
    });
    if (CDSh.Active() && CDSh.RecordCount() > 0)
        GRIDh->setCurrentIndex(GRIDh->model()->index(0, 0));
    // Called directly because an empty or failed list may bring no row change to trigger it.
    toonKnoppen();
}

// The order of the names matters: Opmaken sends the index plus one as the period number. Any pKM
// other than 1 gives quarters.
void TKSB3800Form::VulPeriodes(int pKM)
{
    CBperiode->clear();
    if (pKM == 1) {
        CBperiode->addItems({QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maart"),
                             QStringLiteral("April"), QStringLiteral("Mei"), QStringLiteral("Juni"), QStringLiteral("Juli"),
                             QStringLiteral("Augustus"), QStringLiteral("September"), QStringLiteral("Oktober"),
                             QStringLiteral("November"), QStringLiteral("Decemberi")});
        LBLperiode->setText(QStringLiteral("Maand : "));
    } else {
        CBperiode->addItems({QStringLiteral("1° Kwartaal"), QStringLiteral("2° Kwartaal"), QStringLiteral("3° Kwartaal"),
                             QStringLiteral("4° Kwartaal")});
        LBLperiode->setText(QStringLiteral("Kwartaal : "));
    }
    CBperiode->setCurrentIndex(0);
}

void TKSB3800Form::Toevoegen()
{
    SBjaar->setValue(SBb_jaar->value());
    CBkm->setCurrentIndex(0);
    // Setting CBkm to 0 gives no signal when it was already 0, so the period list is reset here to
    // start at the first quarter again.
    VulPeriodes(0);
    Pages->setCurrentIndex(1);
    SBjaar->setFocus();
}

// Sends year, scheme, description, kind and period. With "Maand", the third entry and 2024, that
// is "Maart 2024", "M" and 3; with "Kwartaal" and the second entry, "K" and 2. Errors are caught
// here, so the list page returns and is read again after a failure too.
void TKSB3800Form::Opmaken()
{
    const QString oms = CBperiode->currentText() + QLatin1Char(' ') + SBjaar->text();
    try {
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_OSSh_I(
            SBjaar->value(), CBsoort->currentIndex(), oms, CBkm->currentIndex() == 1 ? QStringLiteral("M") : QStringLiteral("K"),
            CBperiode->currentIndex() + 1);
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("FOUT : bij opmaken OSS aangifte"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
    }
    Pages->setCurrentIndex(0);
    Lees();
}

// The server identifies a declaration by jaar and volgnr together. The list is read again only
// after a successful delete; an exception goes up to runReportingFailure in the button's handler.
void TKSB3800Form::Verwijderen()
{
    const int row = huidigeRij();
    if (row <= 0 || MsgQuestion(9, {5}, QString(), this) != mrYes)
        return;
    CDSh.SetRecNo(row);
    auto r = m_dm->RequireKSBServerMethodsClient(false)->B_OSSh_D(CDSh.FieldByName(QStringLiteral("jaar")).AsInteger(),
                                                               CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger());
    if (r && r->IsSuccess)
        Lees();
    else
        MsgErrorEx(1, {}, QStringLiteral("FOUT : bij verwijderen OSS aangifte"), r.get(), this);
}

// The detail window copies what it needs from the current record in Open, so the list may move or
// reload afterwards. It is not modal and deletes itself on closing, so the returned pointer must
// not be used after that.
QWidget *TKSB3800Form::Openen()
{
    const int row = huidigeRij();
    if (row <= 0)
        return nullptr;
    CDSh.SetRecNo(row);
    auto *w = new TKSB3810Form(m_dm, this);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Open(CDSh);
    w->show();
    return w;
}

void TKSB3800Form::keyPressEvent(QKeyEvent *event)
{
    // Only keys that closeOrRefreshKey does not take reach QDialog; Lees is handed over as the
    // refresh action.
    if (!ksb::session::closeOrRefreshKey(this, event, [this] { Lees(); }))
        QDialog::keyPressEvent(event);
}

void TKSB3800Form::closeEvent(QCloseEvent *event)
{
    // The name has to match the one given to RestorePosition in the constructor, or the stored
    // position is not found again.
    StorePosition(m_dm, QStringLiteral("KSB3800"), this);
    QDialog::closeEvent(event);
}
