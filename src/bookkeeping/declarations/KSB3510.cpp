/*
 * Shows the periods for which a dossier's VAT duties are recorded and lets the user add or delete
 * one. The list window reads the rows from the server into CDSdossier, which feeds the grid
 * through a table model and a proxy that turns codes into words. Adding opens a second dialog,
 * prefilled from one of those rows, that sends the new period to the server itself. After an add
 * or a successful delete the list is read again, so the grid follows the server and is not patched
 * locally. Grid rows, proxy rows and dataset records must keep the same order, because deletion
 * finds its record by row position.
 */
#include "KSB3510.h"
#include "DialogParts.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::session::NamedCombo;

namespace {

// The duty codes of the list as words; other codes show an empty cell.
class DutyTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Column 0 is a date and columns 1 to 4 are codes looked up in the word lists, so the column
    // order set up in the TKSB3510Form constructor has to match. A column added there needs its
    // own list here, or the lookup runs past the array.
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Alignment, fonts and the other roles pass through unchanged; only the visible text is
        // replaced.
        if (role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        // The stored value is fetched under its own role, because the words are chosen by number
        // and not by the source model's display text.
        const QVariant raw = QIdentityProxyModel::data(index, ksb::memtable::TableModel::RawValueRole);
        if (index.column() == 0)
            return raw.isNull() ? QString() : ksb::rtl::toQDate(raw.toDouble()).toString(QStringLiteral("dd/MM/yyyy"));
        static const QStringList texts[] = {
            {QStringLiteral("Geen"), QStringLiteral("Maandelijks"), QStringLiteral("Kwartaal")},
            {QStringLiteral("Geen"), QStringLiteral("Maandelijks"), QStringLiteral("Kwartaal")},
            {QStringLiteral("Geen"), QStringLiteral("Jaarlijks")},
            {QStringLiteral("Niet opmaken"), QStringLiteral("Wel opmaken")}};
        // Column 1 uses list 0, so code 2 in BTWA gives "Kwartaal". A null becomes position -1,
        // and QStringList::value returns an empty string for any position outside the list, as it
        // does for code 2 in column 3.
        return texts[index.column() - 1].value(raw.isNull() ? -1 : raw.toInt());
    }
};

} // namespace

// ---- the dialog ----

TKSB3512Form::TKSB3512Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3512Form"));
    setWindowTitle(QStringLiteral("BTW-Documenten"));
    // The position in this list is the code that is saved: 0 none, 1 monthly, 2 quarterly.
    // Reordering the entries would change the meaning of stored rows, and DutyTexts uses the same
    // numbering.
    const QStringList intervals{QStringLiteral("Geen"), QStringLiteral("Maandelijks"), QStringLiteral("Per Kwartaal")};
    CBintbtwa = NamedCombo("CBintbtwa", intervals);
    CBinticl = NamedCombo("CBinticl", intervals);
    CHbtwl = new QCheckBox(QStringLiteral("BTW-Listing"));
    CHbtwl->setObjectName(QStringLiteral("CHbtwl"));
    CHbtwl->setChecked(true);
    CHBfiches = new QCheckBox(QStringLiteral("Fiches"));
    CHBfiches->setObjectName(QStringLiteral("CHBfiches"));
    CHBfiches->setChecked(true);
    CBkw = NamedCombo("CBkw", {QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maart"),
                               QStringLiteral("April"), QStringLiteral("Mei"), QStringLiteral("Juni"),
                               QStringLiteral("Juli"), QStringLiteral("Augustus"), QStringLiteral("September"),
                               QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("December")});
    EDjaar = ksb::declarations::CalendarYearField();
    EDjaar->setValue(QDate::currentDate().year());
    BTNok = new QPushButton(QStringLiteral("Ok"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"));
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    for (QPushButton *b : {BTNok, BTNannuleren})
        ksb::ui::makePlainButton(b);
    auto *when = new QGroupBox(QStringLiteral("Wanneer moeten ze worden afgehandeld : "));
    auto *wf = new QFormLayout(when);
    wf->addRow(QStringLiteral("BTW-Aangifte"), CBintbtwa);
    wf->addRow(QStringLiteral("IC-Listing"), CBinticl);
    wf->addRow(QString(), CHbtwl);
    wf->addRow(QString(), CHBfiches);
    auto *from = new QGroupBox(QStringLiteral("Geldig vanaf :"));
    auto *ff = new QHBoxLayout(from);
    ff->addWidget(new QLabel(QStringLiteral("Van :")));
    ff->addWidget(CBkw);
    ff->addWidget(EDjaar);
    auto *buttons = ksb::declarations::DialogButtonRow(nullptr, BTNok, BTNannuleren);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(when);
    outer->addWidget(from);
    outer->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] { Opslaan(); }, this);
        done(1);
    });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Prefills the dialog from the current record of pDS, so the caller has to position the dataset
// first. The start month comes from today's date and not from that record.
void TKSB3512Form::InlezenBestanden(const ksb::memtable::TFDMemTable &pDS)
{
    // The month after this one; in December that is January of next year.
    const QDate next = QDate::currentDate().addMonths(1);
    // QDate counts months from 1 and the combo from 0: in December the next month is 1, which
    // selects index 0, Januari.
    CBkw->setCurrentIndex(next.month() - 1);
    EDjaar->setValue(next.year());
    const bool row = pDS.Active() && pDS.RecordCount() > 0;
    // Without a row, or without the named field, the code is 0, so a dossier with no periods yet
    // starts with both intervals on "Geen" and the listing unticked.
    const auto code = [&](const char *name) {
        return row && pDS.FindField(QLatin1String(name)) ? pDS.FieldByName(QLatin1String(name)).AsInteger() : 0;
    };
    // Clamped to the three entries, so a stored 5 selects index 2 and a negative code index 0; the
    // combo is never left without a selection by an odd value.
    CBintbtwa->setCurrentIndex(qBound(0, code("btwa"), 2));
    CBinticl->setCurrentIndex(qBound(0, code("icl"), 2));
    CHbtwl->setChecked(code("btwl") > 0);
    VolgNr = code("volgnr");
}

// Only remembers the dossier; nothing is sent until Opslaan. It has to run before the dialog is
// shown, since Opslaan passes this number on.
void TKSB3512Form::Toevoegen(int pDossierID)
{
    DossierID = pDossierID;
}

void TKSB3512Form::Opslaan()
{
    // A period starts on the first of a month: index 0 with year 2025 gives 1 January 2025.
    const QDate van(EDjaar->value(), CBkw->currentIndex() + 1, 1);
    // The listing flag comes first, then the IC interval, then the return interval, which differs
    // from the order on screen. All are plain integers, so swapping two would still compile. The
    // end date is fixed at 31 December 2099; the user picks only the start.
    auto r = m_dm->RequireKSBServerMethodsClient(false)->CL_DOS_BTW_Insert(
        DossierID, CHbtwl->isChecked() ? 1 : 0, CBinticl->currentIndex(), CBintbtwa->currentIndex(),
        CHBfiches->isChecked() ? 1 : 0, ksb::rtl::dateToDateTime(van), ksb::rtl::dateToDateTime(QDate(2099, 12, 31)));
    // No result at all counts as a failure too, and is tested before IsSuccess is read.
    if (!r || !r->IsSuccess)
        MsgErrorEx(1, {}, QStringLiteral("Kon Instellingen niet opslaan"), r.get(), this);
}

void TKSB3512Form::keyReleaseEvent(QKeyEvent *event)
{
    if (!OkOrCancelKey(this, event, [] { return true; }))
        QDialog::keyReleaseEvent(event);
}

// ---- the list ----

TKSB3510Form::TKSB3510Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3510Form"));
    setWindowTitle(QStringLiteral("BTW Documenten Dossier"));
    GRIDh = new QTableView;
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
    // The model works on the CDSdossier member itself, so LeesLijst only has to refill that
    // dataset.
    m_model = new ksb::memtable::TableModel(&CDSdossier,
                                            {{QStringLiteral("VAN"), QStringLiteral("Vanaf"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                             {QStringLiteral("BTWA"), QStringLiteral("BTW aangifte"), centred, {}},
                                             {QStringLiteral("ICL"), QStringLiteral("IC listing"), centred, {}},
                                             {QStringLiteral("BTWL"), QStringLiteral("BTW listing"), centred, {}},
                                             {QStringLiteral("fiches"), QStringLiteral("Fiches"), centred, {}}},
                                            this);
    auto *texts = new DutyTexts(this);
    texts->setSourceModel(m_model);
    // The grid sees the proxy, not the table model. An identity proxy keeps row numbers, which
    // Verwijderen relies on.
    GRIDh->setModel(texts);
    GRIDh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->horizontalHeader()->setStretchLastSection(true);
    StyleGrid(GRIDh);
    const auto button = [](const char *name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        ksb::ui::makePlainButton(b);
        return b;
    };
    BTNzoek = button("BTNzoek", QStringLiteral("Zoek (F5)"));
    BTNtoevoegen = button("BTNtoevoegen", QStringLiteral("BTW Verwerking Aanpassen"));
    BTNverwijderen = button("BTNverwijderen", QStringLiteral("BTW Verwerking Verwijderen"));
    auto *basis = new QWidget;
    auto *bl = new QHBoxLayout(basis);
    for (QPushButton *b : {BTNzoek, BTNtoevoegen, BTNverwijderen})
        bl->addWidget(b);
    bl->addStretch();
    auto *tabs = new QTabWidget;
    tabs->setTabPosition(QTabWidget::South);
    tabs->addTab(basis, QStringLiteral("Basis"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(GRIDh, 1);
    outer->addWidget(tabs);
    const auto reporting = ksb::session::reportingFor(this);
    connect(BTNzoek, &QPushButton::clicked, this, reporting([this] { LeesLijst(); }));
    connect(BTNtoevoegen, &QPushButton::clicked, this, reporting([this] { Toevoegen(); }));
    connect(BTNverwijderen, &QPushButton::clicked, this, reporting([this] { Verwijderen(); }));
    ksb::ui::installKeyUpPreview(this);
    // A scale that is zero or negative counts as 100 percent.
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(620, scale), ksb::ui::scaled(360, scale));
    // Comes last, when the grid and its models exist to show the rows.
    LeesLijst();
}

TKSB3510Form::~TKSB3510Form() = default;

// Replaces the list with the dossier's current rows. The dataset is closed before the request, so
// after a failed read the old rows are not offered as current, and new rows are not appended to
// old ones.
void TKSB3510Form::LeesLijst()
{
    CDSdossier.Close();
    std::unique_ptr<TResult> r;
    // Sorted by start date, newest first; Toevoegen counts on this order when it takes the last
    // record. The outcome comes back through r, separately from the returned data sets.
    auto sets = m_dm->RequireKSBServerMethodsClient(false)->S_Open_aTBL(
        QStringLiteral("CL_DOS_BTW"), QStringLiteral("*"), QStringLiteral(" DOSSIERID=%1").arg(DossierID),
        QStringLiteral("van desc"), -1, -1, r);
    auto *t = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
    if (r && r->IsSuccess && t)
        CDSdossier.AppendData(*t);
    else
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Tijdens Selectie BTW-Periodes"), r.get(), this);
}

void TKSB3510Form::Toevoegen()
{
    // The dialog starts from the earliest period's duties (the last row, newest first).
    if (CDSdossier.Active())
        CDSdossier.Last();
    {
        // The inner block destroys the dialog before the list is read again. InlezenBestanden
        // reads the record that Last() has just made current: with periods from 2025, 2024 and
        // 2022, that is 2022.
        TKSB3512Form dialog(m_dm, this);
        dialog.InlezenBestanden(CDSdossier);
        dialog.Toevoegen(DossierID);
        ksb::ui::Presenter::instance().exec(&dialog);
    }
    // Runs whichever way the dialog was closed, as its result is not looked at here.
    LeesLijst();
}

void TKSB3510Form::Verwijderen()
{
    if (MsgQuestion(1, {}, QStringLiteral("Weet je zeker dat je de instellingen wil verwijderen?"), this) != mrYes)
        return;
    int volgnr = 0;
    // With no current cell the top row is taken, which is the newest period.
    const int row = GRIDh->currentIndex().isValid() ? GRIDh->currentIndex().row() : 0;
    if (CDSdossier.Active() && row < CDSdossier.RecordCount()) {
        // Record numbers start at 1 and grid rows at 0, so grid row 2 is record 3.
        CDSdossier.SetRecNo(row + 1);
        volgnr = CDSdossier.FieldByName(QStringLiteral("volgnr")).AsInteger();
    }
    auto r = m_dm->RequireKSBServerMethodsClient(false)->CL_DOS_BTW_Delete(DossierID, volgnr);
    // The list is read again only after a successful delete; otherwise the rows stay as they were
    // and the message is shown.
    if (r && r->IsSuccess)
        LeesLijst();
    else
        MsgErrorEx(1, {}, QStringLiteral("Kon de instellingen niet verwijderen"), r.get(), this);
}

void TKSB3510Form::keyReleaseEvent(QKeyEvent *event)
{
    // Escape closes with 2, the code the other dialog uses for cancel. Both keys return here so
    // that QDialog does not handle them as well.
    if (event->key() == Qt::Key_Escape) {
        done(2);
        return;
    }
    if (event->key() == Qt::Key_F5) {
        // F5 does the same as the search button, with the same kind of failure reporting around
        // it, since a key press does not pass through the button's handler.
        ksb::session::runReportingFailure([this] { LeesLijst(); }, this);
        return;
    }
    QDialog::keyReleaseEvent(event);
}
