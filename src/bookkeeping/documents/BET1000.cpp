/*
 * Lists the payment files of one status and sends the user's actions on the current one to the
 * server. OpenLijst fills CDSh, the grid shows it through FilesModel, and the current grid row
 * decides which record Current reads: grid row n is record n + 1. Processing, deleting and
 * reopening ask first, then send the file's number; processing also queues a report.
 * ApplyEnableRules sets the buttons again after a reload or a change of row, and some actions rely
 * on it to be unreachable without a current file.
 */
#include "BET1000.h"

#include "BET1000b.h"
#include "BET1010.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TableColumn;
using ksb::memtable::TableModel;

namespace {

// The files' grid with the owner's full name worked out per row.
class FilesModel : public TableModel {
public:
    FilesModel(ksb::memtable::TFDMemTable *table, QList<TableColumn> columns, std::function<QString(const QString &)> owner,
               QObject *parent)
        : TableModel(table, std::move(columns), parent), m_owner(std::move(owner))
    {
    }
    // Two columns are worked out here for display: the owner's name from EIGENAAR and the creation
    // date as text. Other columns and other roles go to the base class. The field names are
    // compared exactly, so they must be spelled as in the column list that the form's constructor
    // passes in.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QString field = columns().value(index.column()).field;
        const bool owner = field == QLatin1String("CFuserfullname"), date = field == QLatin1String("datumo");
        if ((!owner && !date) || role != Qt::DisplayRole)
            return TableModel::data(index, role);
        auto *t = table();
        // A view can ask for a row that the table no longer has, for instance around a reload, and
        // then gets an empty value.
        if (!t || !t->Active() || index.row() >= t->RecordCount())
            return {};
        // The table has one cursor, which the form uses as well. Reading row 4 for painting moves
        // it to record 5, so the old position is put back before returning; otherwise drawing the
        // grid would change the current record.
        const int keep = t->RecNo();
        t->SetRecNo(index.row() + 1);
        // The generic table read gives the creation date as a day number.
        const QVariant out = owner ? QVariant(m_owner(t->FieldByName(QStringLiteral("EIGENAAR")).AsString()))
                                   : QVariant(ksb::rtl::toQDate(t->FieldByName(QStringLiteral("DATUMO")).AsFloat())
                                                  .toString(QStringLiteral("dd/MM/yyyy")));
        t->SetRecNo(keep);
        return out;
    }

private:
    std::function<QString(const QString &)> m_owner;
};

// The radius of 22 is half the fixed size of 44, which makes the button round; change the two
// together.
QPushButton *toolIconButton(const char *name, const char *icon, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QStringLiteral(":/ksb/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(28, 28));
    b->setFixedSize(44, 44);
    b->setToolTip(tip);
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 22px; border: 1px solid palette(mid); }"));
    return b;
}

} // namespace

// Builds the window, connects the signals and only then loads the first list, because OpenLijst
// moves the grid's current row and sets the state of buttons that must exist by that time.
TBET1000Form::TBET1000Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("BET1000Form"));
    setWindowTitle(QStringLiteral("Beheer Betalingsopdrachten XML"));
    // Closing destroys the form and CDSh with it, so it has to be created with new and not be used
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(ksb::ui::scaled(630, ksb::ui::userScale()), ksb::ui::scaled(612, ksb::ui::userScale()));

    auto *main = new QVBoxLayout(this);
    GRIDh = new QTableView(this);
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    const auto centre = Qt::AlignCenter;
    // The model keeps working on the same CDSh object, which OpenLijst closes and refills but
    // never replaces.
    GRIDh->setModel(new FilesModel(&CDSh,
                                   {{QStringLiteral("datumo"), QStringLiteral("Datum opmaak"), centre, {}},
                                    {QStringLiteral("oms"), QStringLiteral("Omschrijving"), centre, {}},
                                    {QStringLiteral("CFuserfullname"), QStringLiteral("Eigenaar"), centre, {}}},
                                   [this](const QString &login) { return OwnerName(login); }, GRIDh));
    StyleGrid(GRIDh);
    GRIDh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GRIDh->setColumnWidth(0, 110);
    GRIDh->setColumnWidth(2, 160);
    main->addWidget(GRIDh, 1);

    auto *icons = new QHBoxLayout;
    BTNicon_toevoegen = toolIconButton("BTNicon_toevoegen", "add.svg", QStringLiteral("Nieuw Bestand Toevoegen"), this);
    BTNicon_openen = toolIconButton("BTNicon_openen", "edit.svg", QStringLiteral("Bestand Openen/Bekijken"), this);
    BTNicon_verwerken = toolIconButton("BTNicon_verwerken", "export.svg", QStringLiteral("Bestand Verwerken"), this);
    icons->addWidget(BTNicon_toevoegen);
    icons->addWidget(BTNicon_openen);
    icons->addWidget(BTNicon_verwerken);
    icons->addStretch(1);
    main->addLayout(icons);

    TCmain = new QTabWidget(this);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TCmain->setTabPosition(QTabWidget::South);
    const auto page = [this](const QString &title) {
        auto *w = new QWidget;
        TCmain->addTab(w, title);
        return w;
    };
    const auto button = [](const char *name, const QString &text, QWidget *parent) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(240);
        return b;
    };
    QWidget *selectie = page(QStringLiteral("Selectie"));
    auto *sel = new QGridLayout(selectie);
    CBstatus = new QComboBox(selectie);
    CBstatus->setObjectName(QStringLiteral("CBstatus"));
    // The position in this list is the status number that OpenLijst filters on: the second entry
    // gives CurrStatus 1 and the filter "status=1". Reordering the entries would show the wrong
    // files.
    CBstatus->addItems({QStringLiteral("'NIEUWE' Betalingsbestanden"), QStringLiteral("'VERWERKTE' Betalingsbestanden"),
                        QStringLiteral("'AFGESLOTEN' Betalingsbestanden")});
    BTNzoek = button("BTNzoek", QStringLiteral("Zoek / Vernieuwen (F5)"), selectie);
    sel->addWidget(new QLabel(QStringLiteral("Weergave : "), selectie), 0, 0);
    sel->addWidget(CBstatus, 0, 1);
    sel->addWidget(BTNzoek, 1, 1);
    sel->setColumnStretch(2, 1);
    sel->setRowStretch(2, 1);
    QWidget *basis = page(QStringLiteral("Basisfuncties"));
    auto *bl = new QVBoxLayout(basis);
    BTNtoevoegen = button("BTNtoevoegen", QStringLiteral("Nieuw Bestand Toevoegen"), basis);
    BTNopenen = button("BTNopenen", QStringLiteral("Bestand Openen/Bekijken"), basis);
    BTNverwerken = button("BTNverwerken", QStringLiteral("Bestand Verwerken"), basis);
    for (QPushButton *b : {BTNtoevoegen, BTNopenen, BTNverwerken})
        bl->addWidget(b, 0, Qt::AlignLeft);
    bl->addStretch(1);
    QWidget *rapporten = page(QStringLiteral("Rapporten"));
    auto *rl = new QVBoxLayout(rapporten);
    BTNrapport = button("BTNrapport", QStringLiteral("Rapport Detail Betalingsbestand"), rapporten);
    rl->addWidget(BTNrapport, 0, Qt::AlignLeft);
    rl->addStretch(1);
    QWidget *extra = page(QStringLiteral("Extra Functies"));
    auto *el = new QVBoxLayout(extra);
    BTNverwijderen = button("BTNverwijderen", QStringLiteral("Bestand Verwijderen"), extra);
    BTNterugopenen = button("BTNterugopenen", QStringLiteral("Bestand terug Openen"), extra);
    el->addWidget(BTNverwijderen, 0, Qt::AlignLeft);
    el->addWidget(BTNterugopenen, 0, Qt::AlignLeft);
    el->addStretch(1);
    main->addWidget(TCmain);

    // Runs an action through runReportingFailure with the form passed along. A button and its icon
    // twin are wired to the same method, so both behave alike.
    const auto wire = [this](QPushButton *b, void (TBET1000Form::*action)()) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure([this, action] { (this->*action)(); }, this); });
    };
    wire(BTNtoevoegen, &TBET1000Form::BestandToevoegen);
    wire(BTNicon_toevoegen, &TBET1000Form::BestandToevoegen);
    wire(BTNopenen, &TBET1000Form::OpenBestand);
    wire(BTNicon_openen, &TBET1000Form::OpenBestand);
    wire(BTNverwerken, &TBET1000Form::BestandVerwerken);
    wire(BTNicon_verwerken, &TBET1000Form::BestandVerwerken);
    wire(BTNrapport, &TBET1000Form::RapportBestand);
    wire(BTNverwijderen, &TBET1000Form::BestandVerwijderen);
    wire(BTNterugopenen, &TBET1000Form::TerugOpenen);
    connect(BTNzoek, &QPushButton::clicked, this, [this] { OpenLijst(-1); });
    // Choosing another view only sets the status; the list follows on F5.
    connect(CBstatus, &QComboBox::currentIndexChanged, this, [this](int i) { CurrStatus = i; });
    // A double click has no enabled state of its own, so it follows that of the open button.
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        if (BTNopenen->isEnabled())
            ksb::session::runReportingFailure([this] { OpenBestand(); }, this);
    });
    // Keeps the table's cursor on the selected row: grid row 0 is record 1. The selection model
    // comes into being with setModel, so this must stay after it, and giving the grid another
    // model later would need a new connection.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSh.Active())
            CDSh.SetRecNo(current.row() + 1);
        ApplyEnableRules();
    });

    ksb::ui::installEnterAsTab(this);
    CBstatus->setCurrentIndex(0);
    // The combo box already stands on 0 after its entries were added, so the line above sends no
    // signal and the status is set by hand.
    CurrStatus = 0;
    OpenLijst(-1);
    TCmain->setCurrentIndex(0);
}

// Compares without regard to case or outer spaces, so " Jan " finds "jan". The loop does not stop
// at the first match, because a second user with the same login must lead to the fallback text
// instead of an arbitrary name.
QString TBET1000Form::OwnerName(const QString &login) const
{
    if (!m_dm)
        return QStringLiteral("Externe gebruiker");
    // Walking the users moves their cursor, which a const method may only do through this cast.
    // The table belongs to m_dm and has other users, hence the return to the old record after the
    // loop.
    auto &users = const_cast<ksb::memtable::TFDMemTable &>(m_dm->CDSusers);
    if (!users.Active())
        return QStringLiteral("Externe gebruiker");
    QString name;
    int found = 0;
    const int keep = users.RecNo();
    for (users.First(); !users.Eof(); users.Next())
        if (users.FieldByName(QStringLiteral("loginname")).AsString().trimmed().compare(login.trimmed(), Qt::CaseInsensitive) == 0) {
            ++found;
            name = users.FieldByName(QStringLiteral("userfullname")).AsString().trimmed();
        }
    if (keep > 0)
        users.SetRecNo(keep);
    return found == 1 ? name : QStringLiteral("Externe gebruiker");
}

// Goes by the grid's current row and not by where the table's cursor happens to be. It moves the
// cursor to that row and leaves it there. The fallback stands in only for a missing row; the value
// of a field is returned as it comes.
QVariant TBET1000Form::Current(const char *field, const QVariant &fallback) const
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0 || !GRIDh->currentIndex().isValid())
        return fallback;
    auto &t = const_cast<ksb::memtable::TFDMemTable &>(CDSh);
    t.SetRecNo(GRIDh->currentIndex().row() + 1);
    return t.FieldByName(QLatin1String(field)).AsVariant();
}

int TBET1000Form::CurrentRecNo() const
{
    return GRIDh->currentIndex().isValid() ? GRIDh->currentIndex().row() + 1 : -1;
}

// Closes the table before asking the server, so after a failure or refusal the old rows are gone
// and CDSh stays closed, which also turns off adding. The combo box only changes CurrStatus, and
// this is where that choice takes effect.
void TBET1000Form::OpenLijst(int recNo)
{
    CDSh.Close();
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr) {
            std::unique_ptr<TResult> r;
            // Sorted by creation date with the latest first, so the default position on row 1 is
            // the most recent file.
            auto sets = proxy->D_Open_aTBL(QStringLiteral("BETh"), QStringLiteral("*"),
                                           QStringLiteral("status=%1").arg(CurrStatus), QStringLiteral("datumo DESC"), -1, -1, r);
            ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
            if (r && r->IsSuccess && rows)
                CDSh.AppendData(*rows);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij Openen Betalingsbestanden\r\r") + ksb::session::failureText(e), this);
    }
    const int rows = CDSh.Active() ? CDSh.RecordCount() : 0;
    // With three rows, -9999 gives 3, -1 gives 1, 2 stays 2, and 7 or 0 falls back to 1. In an
    // empty list the target is not used.
    int target = recNo == -9999 ? rows : recNo == -1 ? 1 : recNo;
    if (target < 1 || target > rows)
        target = 1;
    if (rows > 0)
        GRIDh->setCurrentIndex(GRIDh->model()->index(target - 1, 1));
    // Called here as well as from the row signal, because an empty or closed list selects no row
    // and so may send none.
    ApplyEnableRules();
}

// Adding needs an open list; opening and deleting need a current row. Processing also needs a
// status below 2, so files of status 0 and 1 qualify and those of status 2 do not. The report and
// reopen buttons are left alone here, since their methods test for an empty list themselves.
void TBET1000Form::ApplyEnableRules()
{
    const bool open = CDSh.Active();
    const bool row = open && CDSh.RecordCount() > 0 && GRIDh->currentIndex().isValid();
    BTNtoevoegen->setEnabled(open);
    BTNopenen->setEnabled(row);
    BTNverwijderen->setEnabled(row);
    BTNverwerken->setEnabled(row && Current("STATUS", 2).toInt() < 2);
    // The icons copy the state of their twins and must therefore come last.
    BTNicon_toevoegen->setEnabled(BTNtoevoegen->isEnabled());
    BTNicon_openen->setEnabled(BTNopenen->isEnabled());
    BTNicon_verwerken->setEnabled(BTNverwerken->isEnabled());
}

// F5 reads the list for the status now chosen and returns to the first row, just as the search
// button does.
void TBET1000Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        OpenLijst(-1);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The dialog lives on the stack and outlasts exec, so its fields can still be read after it was
// accepted. The list is read again in every case, also after cancelling or a failure.
void TBET1000Form::BestandToevoegen()
{
    TBET1000bForm dialog(m_dm, this);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
            if (proxy) {
                // The dates are cut to whole days before they are sent: 46000.75 becomes 46000.
                auto r = proxy->B_BETh_Insert(dialog.SelPmtId, dialog.CBxmlversie->currentIndex(), dialog.EDmsgid->text().trimmed(),
                                              BooleanToJN(dialog.CHBbatch->isChecked()), dialog.EDomsopdracht->text().trimmed(),
                                              dialog.EDPmtInfId->text().trimmed(), std::floor(dialog.EDdatumo->Date()),
                                              std::floor(dialog.EDExDatum->Date()));
                // A refused file is told, not passed over in silence.
                if (!r || !r->IsSuccess)
                    MsgErrorEx(0, {}, QStringLiteral("FOUT : Toevoegen niet mogelijk"), r.get(), this);
            }
        } catch (const std::exception &e) {
            MsgError(0, {}, QStringLiteral("FOUT : Toevoegen niet mogelijk\r\r") + ksb::session::failureText(e), this);
        }
    }
    OpenLijst(-1);
}

// No current file gives -1 and ends here. When StelIn returns false the window is not shown, but
// this form still comes to the front. The list is not read again afterwards.
void TBET1000Form::OpenBestand()
{
    const int betnr = Current("BETNR", -1).toInt();
    if (betnr < 0)
        return;
    TBET1010Form window(m_dm, this);
    if (window.StelIn(betnr))
        ksb::ui::Presenter::instance().exec(&window);
    raise();
    activateWindow();
}

// Has no check of its own for a current row and leans on ApplyEnableRules keeping its buttons off
// without one. An exception ends without a reload, while a refusal does reload the list.
void TBET1000Form::BestandVerwerken()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet U zeker dat u het Betalingsbestand wil verwerken ? Er zal tevens een rapport "
                                          "opgemaakt worden ! "),
                    this)
        != mrYes)
        return;
    // Number and row are taken before the server call and kept in locals, because they must not
    // depend on what the later steps do to the list.
    const int betnr = Current("BETNR", -1).toInt();
    const int recNo = CurrentRecNo();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto r = proxy->B_BETh_Verwerken(betnr);
        if (r && r->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("XML-bestand en rapport succesvol aangemaakt, je kan ze terugvinden bij de Rapporten !"),
                       this);
            // Must run before OpenLijst: it takes the number and description from the current row,
            // which may be another file after the reload.
            RapportBestand();
        } else {
            // A refused processing made no file: it is told as a failure and no report is queued.
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Het XML-bestand werd niet aangemaakt"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Verwerken Betalingsbestand \r\r") + ksb::session::failureText(e), this);
        return;
    }
    // Returns to the row above, as the processed file may have left this status: from row 5 the
    // cursor goes to 4. From row 1 the value is 0, which OpenLijst turns into 1.
    OpenLijst(recNo - 1);
}

// Fills a parameter record for the current file and hands it to the background jobs. It is both a
// button of its own and the last step of a successful processing. Without a job queue nothing is
// queued and no message appears.
void TBET1000Form::RapportBestand()
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0)
        return;
    try {
        auto pars = ksb::datasnap::makeRecord<TRPars>();
        pars->RNr = 9000;
        pars->RSoort = 4;
        // Par1D carries the file's number as a double and thereby ties the report to this file.
        pars->Par1D = Current("BETNR", 0).toDouble();
        pars->Par2D = DefaultDec;
        pars->RNaam = NormalizeName(Current("OMS").toString(), QStringLiteral(" ")).trimmed();
        pars->RToestand.clear();
        pars->RDatum = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (m_dm && m_dm->BGJobs)
            m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij opmaken rapport betalingsbestand\r") + ksb::session::failureText(e));
    }
}

// Like processing, it relies on the button being off without a current row. After a refusal the
// message comes first and the list is then read again; after an exception the list stays as it
// was.
void TBET1000Form::BestandVerwijderen()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker ? "), this) != mrYes)
        return;
    const int betnr = Current("BETNR", -1).toInt();
    const int recNo = CurrentRecNo();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto r = proxy->B_BETh_Delete(betnr);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Betalingsbestand kon niet worden verwijderd"), r.get(), this);
        // The row above becomes current, or the first row if the top one was deleted.
        OpenLijst(recNo - 1);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk\r\r") + ksb::session::failureText(e), this);
    }
}

// Tests for an empty list itself, because its button is never switched off. Afterwards the list is
// read again from the top, also when the server refused or the call failed; only a missing
// connection returns before that.
void TBET1000Form::TerugOpenen()
{
    if (!CDSh.Active() || CDSh.RecordCount() == 0)
        return;
    // Reopening a processed file is asked first: the bank may already have its transfers.
    if (MsgQuestion(0, {}, QStringLiteral("Weet U zeker dat u het Betalingsbestand terug wil openen ? "), this) != mrYes)
        return;
    const int betnr = Current("BETNR", -1).toInt();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto r = proxy->B_BETh_TerugOpenen(betnr);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Terug openen betalingsbestand niet mogelijk"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Terug openen betalingsbestand niet mogelijk\r\r") + ksb::session::failureText(e),
                 this);
    }
    OpenLijst(-1);
}
