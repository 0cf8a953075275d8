/*
 * Shows the open receivables of one reminder in a grid and fetches them from the server. StelIn
 * stores the customer and reminder number, and SetSQL does the loading, also for the sort box, the
 * Zoek button and F5. SetSQL takes no arguments: it reads the two stored fields and the sort box's
 * current index on each call. The rows land in CDS, which the grid shows through a model that
 * computes the amount column itself.
 */
#include "KSB9341.h"

#include "DMForm.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using ksb::memtable::TableColumn;

namespace {

// The dialog's one calculated column: the open amount of a line.
class OpenAmountModel : public ksb::memtable::TableModel {
public:
    using TableModel::TableModel;
    // Zero-based place of the dbbasis column in the list the constructor passes to the model
    // (soortdoc is 0, aDagenVV 4, dbbasis 5). Adding or moving a column before it means changing
    // this number too, or another column shows the amount.
    static constexpr int kAmountColumn = 5;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Other roles, such as alignment, go to the base class even for the amount column, so its
        // TableColumn settings still count.
        if (index.column() != kAmountColumn || (role != Qt::DisplayRole && role != RawValueRole))
            return TableModel::data(index, role);
        const auto &t = *table();
        // Debit minus credit: 120 and 20 give 100. A null or missing field counts as 0, so a line
        // with only a credit of 50 shows as -50.
        const double v = ksb::reminders::cellOf(t, index.row(), "dbbasis").toDouble()
                         - ksb::reminders::cellOf(t, index.row(), "crbasis").toDouble();
        return role == RawValueRole ? QVariant(v) : QVariant(formatValue(ksb::memtable::FieldType::Float, v, QStringLiteral("#,##0.00")));
    }
};

} // namespace

// Builds the widgets only; nothing is requested from the server until SetSQL runs.
TKSB9341Form::TKSB9341Form(TDMForm *dm, QWidget *owner)
    : ScaledDialog(owner, "KSB9341Form", QStringLiteral("Rappels - Openstaande Vorderingen"), 900, 483, false), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    GRID = new QTableView(PANELscale);
    GRID->setObjectName(QStringLiteral("GRID"));
    const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
    GRID->setModel(new OpenAmountModel(&CDS,
                                       {TableColumn{QStringLiteral("soortdoc"), QStringLiteral("Soort"), centred},
                                        TableColumn{QStringLiteral("dagb"), QStringLiteral("Dagboek"), centred},
                                        TableColumn{QStringLiteral("doc"), QStringLiteral("Doc.Nr"), centred},
                                        TableColumn{QStringLiteral("vdatum"), QStringLiteral("Vervaldatum"),
                                                    Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dd/mm/yyyy")},
                                        TableColumn{QStringLiteral("aDagenVV"), QStringLiteral("Dagen vervallen"), centred},
                                        TableColumn{QStringLiteral("dbbasis"), QStringLiteral("Bedrag"),
                                                    Qt::AlignRight | Qt::AlignVCenter},
                                        TableColumn{QStringLiteral("munt"), QStringLiteral("Munt")},
                                        TableColumn{QStringLiteral("klafpcode"), QStringLiteral("Afpuntcode")}},
                                       GRID));
    GRID->verticalHeader()->hide();
    StyleDataGrid(GRID, OpenAmountModel::kAmountColumn);
    v->addWidget(GRID, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Sorteren op : "), PANELscale));
    cbSort = new QComboBox(PANELscale);
    cbSort->setObjectName(QStringLiteral("cbSort"));
    // The position in this list is what SetSQL sends as the sort choice, so the order must stay in
    // step with the server.
    cbSort->addItems({QStringLiteral("Aantal Dagen Vervallen"), QStringLiteral("Vervaldatum"), QStringLiteral("Bedrag"),
                      QStringLiteral("Aantal Dagen Vervallen - Oplopend"), QStringLiteral("Vervaldatum - Aflopend"),
                      QStringLiteral("Totaal - Oplopend"), QStringLiteral("Document"), QStringLiteral("Document - Aflopend")});
    bar->addWidget(cbSort);
    BTNZoek = new QPushButton(QStringLiteral("Zoek (F5)"), PANELscale);
    BTNZoek->setObjectName(QStringLiteral("BTNZoek"));
    bar->addWidget(BTNZoek);
    bar->addStretch(1);
    v->addLayout(bar);
    // Connected after addItems, because filling an empty combo box moves its index from -1 to 0
    // and would start a load before StelIn has set a customer.
    connect(cbSort, &QComboBox::currentIndexChanged, this, [this] { SetSQL(); });
    connect(BTNZoek, &QPushButton::clicked, this, [this] { SetSQL(); });
}

void TKSB9341Form::StelIn(const QString &pKLNR, int pRapNr)
{
    CurrKLNR = pKLNR;
    CurrRappelNr = pRapNr;
    SetSQL();
}

void TKSB9341Form::SetSQL()
{
    // Closed first, so that after a failed load the grid does not keep the lines of an earlier
    // reminder or sort order.
    CDS.Close();
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        // Without a proxy the list stays closed, and no message is shown from here.
        if (!proxy)
            return;
        std::unique_ptr<TResult> r;
        auto sets = proxy->B_Rappels_Openen(CurrKLNR, CurrRappelNr, cbSort->currentIndex(), r);
        // The result may be null here, in which case the message gets a null pointer instead of
        // the server's texts.
        if (!r || !r->IsSuccess || !sets || !sets->GetDataSet(QStringLiteral("QRY"))) {
            MsgErrorEx(0, {}, QStringLiteral("Kon Openstaande Vorderingen niet opvragen"), r.get(), this);
            return;
        }
        CDS.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
        GRID->resizeColumnsToContents();
    } catch (const std::exception &e) {
        MsgError(0, {}, windowTitle() + QStringLiteral("\r\r") + ksb::session::failureText(e), this);
    }
}

void TKSB9341Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5)
        SetSQL();
    else if (event->key() == Qt::Key_Escape)
        done(QDialog::Rejected);
    else
        ScaledDialog::keyReleaseEvent(event);
}
