/*
 * Lets the user change the numbers of one document line's quantity rows, kept in CDSd5 and shown
 * in the grid. StelIn has to come first: it stores the document and line key that both the reading
 * and the storing send along, then loads the rows through Lees. Selecting a grid row moves the
 * dataset's current record, and Ingeven and Bewaren work on that record. Whether the edit group is
 * hidden or not is the only record of the editing state, and FrameKey chooses the meaning of F12
 * and Escape by it.
 */
#include "KSB0102.h"

#include "FrameKit.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

using namespace ksb::documents::frames;
using ksb::memtable::TableModel;

TKSB0102Frame::TKSB0102Frame(TDMForm *dm, QWidget *owner) : TLineFrame(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0102Frame"));
    auto *g = new QGridLayout(this);
    LBLtitel = named("LBLtitel", new QLabel(QStringLiteral("Ingave/Wijzigen Hoeveelheden"), this));
    LBLtitel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    GRIDhoev = named("GRIDhoev", new QTableView(this));
    // Column 0 is the number, right-aligned with two decimals, and column 1 the quantity's name;
    // the stretch set below counts on that order.
    GRIDhoev->setModel(new TableModel(&CDSd5,
                                      {{QStringLiteral("aantal"), QStringLiteral("Aantal"),
                                        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")},
                                       {QStringLiteral("hoev"), QStringLiteral("Hoeveelheid")}},
                                      this));
    StyleDataGrid(GRIDhoev, 1);
    GRIDhoev->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    PM_Wijzigen = named("PM_Wijzigen", new QAction(QStringLiteral("Ingeven/Wijzigen"), GRIDhoev));
    // F2 reaches the frame through the host's key handling (FrameKey).
    GRIDhoev->addAction(PM_Wijzigen);
    GRIDhoev->setContextMenuPolicy(Qt::ActionsContextMenu);
    BTNingeven = button("BTNingeven", QStringLiteral("Ingave/Wijzigen"), this);
    GRBedit = named("GRBedit", new QGroupBox(QStringLiteral("Ingeven aantal"), this));
    auto *e = new QHBoxLayout(GRBedit);
    EDhoevAantal = amountEdit("EDhoevAantal", GRBedit);
    BTNok = button("BTNok", QStringLiteral("Ok (F12)"), GRBedit);
    BTNcancel = button("BTNcancel", QStringLiteral("Annuleren"), GRBedit);
    e->addWidget(new QLabel(QStringLiteral("Aantal : "), GRBedit));
    e->addWidget(EDhoevAantal);
    e->addWidget(BTNok);
    e->addWidget(BTNcancel);
    BTNsluiten = button("BTNsluiten", QStringLiteral("Ok (F12)"), this);
    g->addWidget(LBLtitel, 0, 0, 1, 3);
    g->addWidget(GRIDhoev, 1, 0, 3, 1);
    g->addWidget(BTNingeven, 1, 1);
    g->addWidget(GRBedit, 2, 1, 1, 2);
    g->addWidget(BTNsluiten, 4, 2);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    // Hidden means not editing, so the frame has to start this way for FrameKey to treat F12 as
    // closing.
    GRBedit->hide();
    resize(900, 240);
    connect(BTNingeven, &QPushButton::clicked, this, [this] { Ingeven(); });
    connect(PM_Wijzigen, &QAction::triggered, this, [this] { Ingeven(); });
    connect(BTNok, &QPushButton::clicked, this, [this] { Bewaren(); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { Annuleren(); });
    connect(BTNsluiten, &QPushButton::clicked, this, [this] { FireClose(); });
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(GRIDhoev->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &idx) {
        if (idx.isValid() && CDSd5.Active())
            CDSd5.SetRecNo(idx.row() + 1);
        ZetKnoppen();
    });
    ZetKnoppen();
}

// The result is true whatever Lees brings back, so it tells the caller nothing about whether there
// are rows.
bool TKSB0102Frame::StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                           int pLynnr2, const QString &pBrs, const QString &pOms)
{
    CurrBjnr = pBjnr;
    CurrSoortDoc = pSoortDoc;
    CurrDagb = pDagb;
    CurrVolgnr = pVolgnr;
    CurrLynnr = pLynnr;
    CurrLynnr2 = pLynnr2;
    LBLtitel->setText(QStringLiteral("Wijzigen Hoeveelheden van ") + pBrs + QStringLiteral(" - ") + pOms);
    // Closes an entry left open for an earlier line, which would otherwise be stored under the new
    // key.
    GRBedit->hide();
    Lees();
    return true;
}

// A record number below 1 means there is no current row, as with an empty dataset; the button and
// the menu action are then both off. FrameKey reads the action's state for F2, so the two have to
// stay in step.
void TKSB0102Frame::ZetKnoppen()
{
    const bool row = CDSd5.Active() && CDSd5.RecNo() >= 1;
    BTNingeven->setEnabled(row);
    PM_Wijzigen->setEnabled(row);
}

void TKSB0102Frame::Lees()
{
    TDOCInfo info(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr);
    info.D5 = true;
    info.D2lynnr = CurrLynnr;
    info.D2lynnr2 = CurrLynnr2;
    LeesDeel(m_dm, info, QStringLiteral("KSBDOCD5"), CDSd5);
    // Asks for row 1 after each read, whichever record was current before; the buttons are set
    // afterwards because they depend on the current record.
    NaarRij(CDSd5, GRIDhoev, 1);
    ZetKnoppen();
    GRIDhoev->setFocus();
}

// Reached from the button, the grid's menu and F2. It only fills and shows the edit group; nothing
// is sent until Bewaren.
void TKSB0102Frame::Ingeven()
{
    if (!CDSd5.Active() || CDSd5.RecNo() < 1)
        return;
    EDhoevAantal->setText(amountText(CDSd5.FieldByName(QStringLiteral("aantal")).AsFloat(), 2));
    GRBedit->setTitle(CDSd5.FieldByName(QStringLiteral("hoev")).AsString().trimmed());
    GRBedit->show();
    EDhoevAantal->setFocus();
    EDhoevAantal->selectAll();
}

void TKSB0102Frame::Bewaren()
{
    if (!CDSd5.Active() || CDSd5.RecNo() < 1)
        return;
    // Without a data module or proxy the result stays null and takes the same path as a refusal,
    // with an empty detail text.
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    std::unique_ptr<TResult> result;
    if (proxy)
        result = proxy->B_DOC_D5_Update(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr, CurrLynnr2,
                                        CDSd5.FieldByName(QStringLiteral("hoev")).AsString(), amountOf(EDhoevAantal));
    if (result && result->IsSuccess)
        GRBedit->hide();
    else
        MsgError(1, {},
                 QStringLiteral("FOUT : Hoeveelheid kon niet worden ingegeven\r\r") + (result ? result->IntMss : QString()),
                 this);
    // The rows are read again instead of being changed locally, so the grid shows what the server
    // returns.
    Lees();
}

void TKSB0102Frame::Annuleren()
{
    GRBedit->hide();
    GRIDhoev->setFocus();
}

bool TKSB0102Frame::FrameKey(QKeyEvent *event)
{
    // isVisibleTo asks whether the group itself was hidden, not whether it is on screen, so the
    // answer holds even while the frame is not shown.
    const bool editing = GRBedit->isVisibleTo(this);
    switch (event->key()) {
    // Pressed while editing, F12 stores the number; once the group is hidden, the next F12 closes
    // the frame.
    case Qt::Key_F12:
        if (editing)
            Bewaren();
        else
            FireClose();
        return true;
    case Qt::Key_Escape:
        if (editing)
            Annuleren();
        else
            FireClose();
        return true;
    case Qt::Key_F2:
        if (!editing && PM_Wijzigen->isEnabled())
            Ingeven();
        // F2 counts as handled even when there is no row or an entry is already open, and Insert
        // below is likewise taken without doing anything.
        return true;
    case Qt::Key_F5: Lees(); return true;
    case Qt::Key_Insert: return true;
    default: return false;
    }
}
