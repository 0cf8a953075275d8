/*
 * Lets the user pick a label layout and set how the address labels are printed; the printing
 * itself is not done here. The layouts are read from the server into the memory table CDSh, which
 * the grid shows through a model. Selecting a grid row moves the table's current record, and
 * ChosenLayout reads the number from that record. Each load ends with CheckOk, which decides
 * whether the print button can be used.
 */
#include "DOS1101.h"

#include "DMForm.h"

#include "ClientVar.h"
#include "DosServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using ksb::memtable::FieldType;

// The order matters: the fields are defined before CDSh opens, the model is built on the open
// table, and the widgets and connections exist before the first load uses them.
TDOS1101Form::TDOS1101Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1101Form"));
    setWindowTitle(QStringLiteral("Afdrukken Adresetiketten"));
    CDSh.AddField(QStringLiteral("le"), FieldType::String, 1);
    CDSh.AddField(QStringLiteral("Volgnr"), FieldType::Integer);
    CDSh.AddField(QStringLiteral("Oms"), FieldType::String, 40);
    CDSh.AddField(QStringLiteral("pl"), FieldType::String, 1);
    CDSh.AddField(QStringLiteral("leFont"), FieldType::String, 30);
    CDSh.AddField(QStringLiteral("leFontSize"), FieldType::Integer);
    CDSh.AddCalcField(QStringLiteral("CFpl"), FieldType::String, 10);
    // CFpl is not read from the server but worked out from pl for display. The value P gives the
    // first text; any other value, an empty one included, gives Landscape.
    CDSh.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFpl"))
            .SetAsString(t.FieldByName(QStringLiteral("pl")).AsString() == QLatin1String("P")
                             ? QStringLiteral("Portait")
                             : QStringLiteral("Landscape"));
    });
    CDSh.Open();

    auto *main = new QVBoxLayout(this);
    GRIDh = new QTableView;
    GRIDh->setObjectName(QStringLiteral("GRIDh"));
    const Qt::Alignment centre = Qt::AlignCenter;
    // The model works on CDSh itself through the pointer, so the grid has no rows of its own. Only
    // four fields become columns; le, Volgnr and pl stay in the table without being shown.
    m_model = new ksb::memtable::TableModel(&CDSh,
                                            {{QStringLiteral("Oms"), QStringLiteral("Etiket")},
                                             {QStringLiteral("CFpl"), QStringLiteral("Orientatie"), centre},
                                             {QStringLiteral("leFont"), QStringLiteral("Lettertype"), centre},
                                             {QStringLiteral("leFontSize"), QStringLiteral("Lettergrootte"), centre}},
                                            this);
    GRIDh->setModel(m_model);
    GRIDh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRIDh->verticalHeader()->hide();
    // Column 0 is Oms, the first in the model's column list; it takes the width the other columns
    // leave.
    GRIDh->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    main->addWidget(GRIDh, 1);

    auto *form = new QFormLayout;
    EDae = new QSpinBox;
    EDae->setObjectName(QStringLiteral("EDae"));
    EDae->setRange(0, 999);
    EDae->setValue(1);
    EDstartetiket = new QSpinBox;
    EDstartetiket->setObjectName(QStringLiteral("EDstartetiket"));
    EDstartetiket->setRange(0, 999);
    EDstartetiket->setValue(1);
    CBlandafdruk = new QComboBox;
    CBlandafdruk->setObjectName(QStringLiteral("CBlandafdruk"));
    CBlandafdruk->addItems({QStringLiteral("Enkel indien land verschillend van België"),
                            QStringLiteral("Land altijd afdrukken")});
    form->addRow(QStringLiteral("Aantal Etiketten per Adres : "), EDae);
    form->addRow(QStringLiteral("Startetiket : "), EDstartetiket);
    form->addRow(QStringLiteral("Afdrukken Land : "), CBlandafdruk);
    main->addLayout(form);

    auto *buttons = new QHBoxLayout;
    BTNok = new QPushButton(QStringLiteral("Etiketten Afdrukken"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"));
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    main->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    // Must come after setModel, which gives the view its selection model. Grid rows count from 0
    // and records from 1, so row 2 selects record 3. An invalid index, as when no row is current,
    // leaves the record alone.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    CDSh.SetRecNo(current.row() + 1);
            });
    ksb::ui::installEnterAsTab(this);
    resize(620, 420);
    // Stays at the end, since the load uses the grid, the model, both number fields and the OK
    // button.
    LoadLayouts();
}

// Old rows go before the read, so a failure cannot leave outdated layouts to choose from. The
// selection is not kept: after a successful read the first layout is current again.
void TDOS1101Form::LoadLayouts()
{
    CDSh.EmptyDataSet();
    try {
        TDOSServerMethodsClient proxy(m_dm ? m_dm->DSConnection() : nullptr, false);
        std::unique_ptr<TResult> result;
        const auto sets = proxy.D_Open_aTBL(QStringLiteral("DOSalh"), QStringLiteral("*"), QStringLiteral("le='E'"),
                                            QStringLiteral("le,volgnr"), -1, -1, result);
        // Both the answer and its TBL set can be missing; then nothing is appended and the table
        // stays empty, just as after an exception.
        if (const auto *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr)
            CDSh.AppendData(*rows);
    } catch (const std::exception &) {
        // A failed read leaves the grid empty; the OK check keeps printing off.
    }
    // Making the first row current also runs the selection handler, which brings CDSh to record 1.
    if (!CDSh.IsEmpty())
        GRIDh->setCurrentIndex(m_model->index(0, 0));
    CheckOk();
}

// The number comes from the table's current record, not from the grid, so it follows the selection
// handler set up in the constructor.
int TDOS1101Form::ChosenLayout() const
{
    return CDSh.Active() && !CDSh.IsEmpty() ? CDSh.FieldByName(QStringLiteral("Volgnr")).AsInteger() : 0;
}

// Counts the failed conditions in ClientVar::AantalFouten, which lives outside this dialog and is
// therefore set to 0 first. An empty table with 0 labels per address and start label 1 gives 2,
// and the button is disabled; it needs a count of 0.
void TDOS1101Form::CheckOk()
{
    ClientVar::AantalFouten = 0;
    if (!CDSh.Active() || CDSh.IsEmpty())
        ++ClientVar::AantalFouten;
    if (EDae->value() < 1)
        ++ClientVar::AantalFouten;
    if (EDstartetiket->value() < 1)
        ++ClientVar::AantalFouten;
    BTNok->setEnabled(ClientVar::AantalFouten == 0);
}

void TDOS1101Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // The return keeps the key from the base class once the layouts have been read again.
    if (event->key() == Qt::Key_F5) {
        LoadLayouts();
        return;
    }
    QDialog::keyPressEvent(event);
}
