/*
 * Shows the accept and refuse decisions of one document and deletes one or all of them through the
 * server. OpenHistoriek stores the document's key in the Curr fields, and LoadList uses that key
 * to fill CDSh, which the grid model reads. The grid's current row and the record position of CDSh
 * are kept in step, because the memo and the delete calls read from the current record. After a
 * delete the list is read from the server again instead of being edited locally.
 */
#include "KSB1161.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;

namespace {

// The status column shows the decision's icon only.
class HistoryModel : public ksb::memtable::TableModel {
public:
    using TableModel::TableModel;
    // Column 0 is ACCSTATUS. Its number is hidden by an empty display value and turned into an
    // icon: 1 gives the green one, -1 the red lock, and another value leaves the cell blank.
    // RawValueRole fetches the number past the display formatting. Other roles and columns keep
    // the base behaviour.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.column() != 0)
            return TableModel::data(index, role);
        if (role == Qt::DisplayRole)
            return QVariant();
        if (role == Qt::DecorationRole) {
            const int status = TableModel::data(index, RawValueRole).toInt();
            if (status == 1)
                return QIcon(QStringLiteral(":/ksb/icons/ok_green.svg"));
            if (status == -1)
                return QIcon(QStringLiteral(":/ksb/icons/Lock_red.svg"));
            return QVariant();
        }
        return TableModel::data(index, role);
    }
};

// Gives an empty text for an unknown kind; OpenHistoriek then leaves the label as it was.
QString kindText(const QString &kind)
{
    if (kind == QLatin1String("A"))
        return QStringLiteral("Aankoopdocument");
    if (kind == QLatin1String("V"))
        return QStringLiteral("Verkoopdocument");
    if (kind == QLatin1String("F"))
        return QStringLiteral("Financieel Uittreksel");
    if (kind == QLatin1String("D"))
        return QStringLiteral("Diverse Boeking");
    return QString();
}

} // namespace

TKSB1161Form::TKSB1161Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB1161Form"));
    setWindowTitle(QStringLiteral("Historiekgegevens Document (Accepteren/Weigeren)"));
    setAttribute(Qt::WA_DeleteOnClose);
    // These names are used again in the where clause, the grid columns and the key for the delete
    // call, so a renamed field has to change in each of those places.
    CDSh.AddField(QStringLiteral("BJNR"), FieldType::Integer);
    CDSh.AddField(QStringLiteral("SOORTDOC"), FieldType::String, 1);
    CDSh.AddField(QStringLiteral("DAGB"), FieldType::String, 6);
    CDSh.AddField(QStringLiteral("VOLGNR"), FieldType::Integer);
    CDSh.AddField(QStringLiteral("ACCTS"), FieldType::DateTime);
    CDSh.AddField(QStringLiteral("ACCSTATUS"), FieldType::Integer);
    CDSh.AddField(QStringLiteral("ACCUSER"), FieldType::String, 15);
    CDSh.AddField(QStringLiteral("ACCCOMM"), FieldType::String);

    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *basis = new QWidget(tabs);
    basis->setObjectName(QStringLiteral("TABbasis"));
    auto *buttonRow = new QHBoxLayout(basis);
    BTNdelete = new QPushButton(QStringLiteral("Verwijder"), basis);
    BTNdelete->setObjectName(QStringLiteral("BTNdelete"));
    BTNdeleteall = new QPushButton(QStringLiteral("Verwijder Allemaal"), basis);
    BTNdeleteall->setObjectName(QStringLiteral("BTNdeleteall"));
    buttonRow->addWidget(BTNdelete);
    buttonRow->addWidget(BTNdeleteall);
    buttonRow->addStretch(1);
    tabs->addTab(basis, QStringLiteral("Basisfuncties"));
    tabs->setMaximumHeight(80);
    layout->addWidget(tabs);

    auto *header = new QHBoxLayout;
    LBLsoort = new QLabel(this);
    LBLsoort->setObjectName(QStringLiteral("LBLsoort"));
    LBLdoc = new QLabel(this);
    LBLdoc->setObjectName(QStringLiteral("LBLdoc"));
    header->addWidget(new QLabel(QStringLiteral("Soort Document : "), this));
    header->addWidget(LBLsoort);
    header->addSpacing(24);
    header->addWidget(new QLabel(QStringLiteral("Document : "), this));
    header->addWidget(LBLdoc);
    header->addStretch(1);
    layout->addLayout(header);

    GRIDh = new QTableView(this);
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    m_model = new HistoryModel(&CDSh,
                               {TableColumn{QStringLiteral("ACCSTATUS"), QString(QChar(0x00A0)), Qt::AlignHCenter, {}},
                                TableColumn{QStringLiteral("ACCTS"), QStringLiteral("Tijdstip"), Qt::AlignLeft,
                                            QStringLiteral("dd/mm/yyyy hh:nn:ss")},
                                TableColumn{QStringLiteral("ACCUSER"), QStringLiteral("Gebruiker"), Qt::AlignLeft, {}}});
    GRIDh->setModel(m_model);
    StyleDataGrid(GRIDh, 2);
    GRIDh->setColumnWidth(0, 32);
    GRIDh->setColumnWidth(1, 160);
    GRIDh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->setContextMenuPolicy(Qt::ActionsContextMenu);
    PM_delete = new QAction(QStringLiteral("Verwijderen"), GRIDh);
    PM_delete->setObjectName(QStringLiteral("PM_delete"));
    PM_DeleteAll = new QAction(QStringLiteral("Alles Verwijderen"), GRIDh);
    PM_DeleteAll->setObjectName(QStringLiteral("PM_DeleteAll"));
    GRIDh->addAction(PM_delete);
    GRIDh->addAction(PM_DeleteAll);
    layout->addWidget(GRIDh, 1);
    layout->addWidget(new QLabel(QStringLiteral("Reden/Opmerkingen :"), this));
    MEMO = new QPlainTextEdit(this);
    MEMO->setObjectName(QStringLiteral("MEMO"));
    MEMO->setReadOnly(true);
    MEMO->setMaximumHeight(110);
    layout->addWidget(MEMO);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(520, scale), ksb::ui::scaled(440, scale));

    // Grid rows count from 0 and records from 1, so row 2 selects record 3. The record has to move
    // before CurrentRowChanged, which reads the comment from the current record.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &at) {
        if (at.isValid() && CDSh.Active())
            CDSh.SetRecNo(at.row() + 1);
        CurrentRowChanged();
    });
    // Wraps an action so that an exception is reported with this window as parent and does not
    // escape into Qt's event loop. The action is captured by value because the connection outlives
    // this constructor.
    const auto run = [this](std::function<void()> action) {
        return [this, action] { ksb::session::runReportingFailure(action, this); };
    };
    connect(BTNdelete, &QPushButton::clicked, this, run([this] { DeleteCurrent(); }));
    connect(BTNdeleteall, &QPushButton::clicked, this, run([this] { DeleteAll(); }));
    // The menu entries put a question first and then run the same method as the buttons; any
    // answer but mrYes leaves the rows alone.
    connect(PM_delete, &QAction::triggered, this, run([this] {
                if (MsgQuestion(5, {}, QStringLiteral("Deze Markering zal worden verwijderd !"), this) == mrYes)
                    DeleteCurrent();
            }));
    connect(PM_DeleteAll, &QAction::triggered, this, run([this] {
                if (MsgQuestion(5, {}, QStringLiteral("OPGELET : Alle Markeringen zullen worden verwijderd !"), this)
                    == mrYes)
                    DeleteAll();
            }));
    // Nothing has been read yet, so this starts the window with the delete functions disabled.
    CurrentRowChanged();
}

// The model points to CDSh, a member that is destroyed right after this body, whereas the grid is
// a child widget that lives until the QWidget base is destroyed. Detaching and deleting the model
// here keeps the grid from reading a table that is gone.
TKSB1161Form::~TKSB1161Form()
{
    GRIDh->setModel(nullptr);
    delete m_model;
}

bool TKSB1161Form::OpenHistoriek(int pBjnr, const QString &pSoortDoc, const QString &pDagb, const QString &pDoc,
                                 int pVolgnr)
{
    CurrBjnr = pBjnr;
    CurrSoortDoc = pSoortDoc;
    // The trimmed code goes into both the caption and the where clause of LoadList.
    CurrDagb = pDagb.trimmed();
    CurrVolgnr = pVolgnr;
    CurrDoc = pDoc;
    const QString kind = kindText(pSoortDoc);
    if (!kind.isEmpty())
        LBLsoort->setText(kind);
    // For year 2024, journal "AK" and document "00000012" this shows "2024-AK-00000012".
    LBLdoc->setText(QStringLiteral("%1-%2-%3").arg(pBjnr).arg(CurrDagb, pDoc));
    LoadList(-1);
    return true;
}

// Closes the table first, so that without a proxy or with a refused read the list stays empty and
// does not show old rows. A position beyond the number of records is not applied: asking for
// record 4 when 2 remain keeps the position that loading left.
void TKSB1161Form::LoadList(int pPosition)
{
    CDSh.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        std::unique_ptr<TResult> result;
        // The two text values are quoted with QuotedSQL, the two numbers go in as they are.
        const QString where = QStringLiteral("bjnr = %1 AND soortdoc = %2 AND dagb = %3 AND volgnr = %4")
                                  .arg(CurrBjnr)
                                  .arg(QuotedSQL(CurrSoortDoc), QuotedSQL(CurrDagb))
                                  .arg(CurrVolgnr);
        // The sort order puts the newest decision in record 1, which is why position -1 selects
        // the newest.
        const auto sets = proxy->D_Open_aTBL(QStringLiteral("KSBDOCA"), QStringLiteral("*"), where,
                                             QStringLiteral("ACCTS DESC"), -1, -1, result);
        auto *rows = sets && result && result->IsSuccess ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        if (rows) {
            CDSh.Open();
            CDSh.AppendData(*rows);
        }
    }
    if (CDSh.Active() && !CDSh.IsEmpty()) {
        if (pPosition == -9999)
            CDSh.Last();
        else if (pPosition == -1)
            CDSh.First();
        else if (pPosition > 0 && pPosition <= CDSh.RecordCount())
            CDSh.SetRecNo(pPosition);
        // Brings the grid to the record chosen above; record 1 is row 0.
        GRIDh->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, 1));
    }
    // Needed besides the selection signal, which does not fire when the list is empty or the
    // current row stays the same.
    CurrentRowChanged();
}

// Brings memo, buttons and menu entries in line with the current record. Without one the memo is
// empty and the four delete functions are off.
void TKSB1161Form::CurrentRowChanged()
{
    MEMO->clear();
    const bool row = CDSh.Active() && CDSh.RecNo() >= 1;
    if (row)
        MEMO->setPlainText(CDSh.FieldByName(QStringLiteral("ACCCOMM")).AsString());
    for (QWidget *w : {static_cast<QWidget *>(BTNdelete), static_cast<QWidget *>(BTNdeleteall)})
        w->setEnabled(row);
    PM_delete->setEnabled(row);
    PM_DeleteAll->setEnabled(row);
}

// The document's key is taken from the current record of CDSh, so callers first make sure that
// there is one. pAccTs picks the decision by its timestamp; DeleteAll passes -1 to mean the whole
// document.
void TKSB1161Form::Delete(double pAccTs)
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result =
        proxy->B_DOCA_Delete(CDSh.FieldByName(QStringLiteral("BJNR")).AsInteger(),
                             CDSh.FieldByName(QStringLiteral("SOORTDOC")).AsString(),
                             CDSh.FieldByName(QStringLiteral("DAGB")).AsString(),
                             CDSh.FieldByName(QStringLiteral("VOLGNR")).AsInteger(), pAccTs);
    // A refused delete is told; the list read afterwards shows what the server kept.
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("Verwijderen historiek mislukt !"), result.get(), this);
}

void TKSB1161Form::DeleteCurrent()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    // The timestamp must be read before LoadList closes the table.
    Delete(CDSh.FieldByName(QStringLiteral("ACCTS")).AsDateTime());
    LoadList(-1);
}

void TKSB1161Form::DeleteAll()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    // Remembered because LoadList closes the table. If the server refuses and the rows are still
    // there, the user returns to the same record; if they are gone, nothing is selected.
    const int at = CDSh.RecNo();
    Delete(-1);
    LoadList(at);
}

// F5 reads again and stays on the same record number, or goes to the first when no table is open.
// Escape closes the window and thereby frees it, so nothing may touch the object after that.
void TKSB1161Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else if (event->key() == Qt::Key_F5)
        LoadList(CDSh.Active() ? CDSh.RecNo() : -1);
    else
        QWidget::keyReleaseEvent(event);
}
