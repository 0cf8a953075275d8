/*
 * Asks for a payroll department and the analytic account it converts to, chosen from the accounts
 * of one plan. The choice is held in the hidden field EDselarek, not in the grid: Kies copies it
 * there from the current row, and Controle looks only at that field and the department.
 * StelInPlanKode fills the grid and StelIn loads an existing row; both belong before the dialog is
 * shown, because showing it is what moves the grid to the stored account.
 */
#include "KSB9180e.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "MemTable.h"
#include "WindowKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TKSB9180eForm::TKSB9180eForm(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9180eForm"));
    setWindowTitle(QStringLiteral("Toevoegen SODA Rekening"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *grid = new QGridLayout(PANELscale);
    LBLsodarek = new QLabel(QStringLiteral("Soda Department : "), PANELscale);
    EDsodarek = new QLineEdit(PANELscale);
    EDsodarek->setObjectName(QStringLiteral("EDsodarek"));
    EDsodarek->setMaxLength(30);
    EDselarek = new QLineEdit(PANELscale);
    EDselarek->setObjectName(QStringLiteral("EDselarek"));
    // Never shown to the user; it holds the chosen account, so that StelIn can set one while the
    // grid has no current row.
    EDselarek->setVisible(false);
    GRIDarek = new QTableWidget(0, 2, PANELscale);
    GRIDarek->setObjectName(QStringLiteral("GRIDarek"));
    GRIDarek->setHorizontalHeaderLabels({QStringLiteral("Anal.Rek"), QStringLiteral("Omschrijving")});
    GRIDarek->verticalHeader()->setVisible(false);
    GRIDarek->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRIDarek->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDarek->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDarek->setColumnWidth(0, 60);
    GRIDarek->horizontalHeader()->setStretchLastSection(true);
    StyleGrid(GRIDarek);
    grid->addWidget(LBLsodarek, 0, 0);
    grid->addWidget(EDsodarek, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Quarnel Anal.Rek : "), PANELscale), 1, 0, Qt::AlignTop);
    grid->addWidget(GRIDarek, 1, 1);
    grid->addWidget(EDselarek, 2, 1);
    BTNok = new QPushButton(QStringLiteral("Ok"), PANELscale);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), PANELscale);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(EDsodarek, &QLineEdit::textEdited, this, [this] { Controle(); });
    connect(GRIDarek, &QTableWidget::currentCellChanged, this, [this](int row) { Kies(row); });
    // A double click on the row that is already current changes no cell and so gives no
    // currentCellChanged; this connection makes it count as a choice too.
    connect(GRIDarek, &QTableWidget::cellDoubleClicked, this, [this](int row) { Kies(row); });

    ksb::ui::installEnterAsTab(this);
    const int scale = ClientVar::UserSchaal;
    resize(ksb::ui::scaled(617, scale), ksb::ui::scaled(348, scale));
    EDsodarek->setFocus();
    Controle();
}

TKSB9180eForm::~TKSB9180eForm() = default;

void TKSB9180eForm::StelInPlanKode(const QString &pPlanKode)
{
    GRIDarek->setUpdatesEnabled(false);
    // Keeps Kies from running while rows are removed and added, so that refilling the list cannot
    // overwrite the account in EDselarek.
    GRIDarek->blockSignals(true);
    GRIDarek->setRowCount(0);
    QString quoted = pPlanKode;
    // Quotes are doubled for the SQL text: the code O'B gives Plankode='O''B', where a single
    // quote would end the literal early.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Without a data module, or when the table does not open, the grid stays empty and nothing is
    // reported here.
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("ANLPLAND"), QStringLiteral("*"),
                                QStringLiteral("Plankode='") + quoted + QLatin1Char('\''), QStringLiteral("arek"), -1, -1)) {
        ksb::memtable::TFDMemTable &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            // The row count before the insert is the index of the new last row: with three rows
            // present, the next one goes in at index 3.
            const int row = GRIDarek->rowCount();
            GRIDarek->insertRow(row);
            GRIDarek->setItem(row, 0, new QTableWidgetItem(t.FieldByName(QStringLiteral("arek")).AsString().trimmed()));
            GRIDarek->setItem(row, 1, new QTableWidgetItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed()));
        }
        t.Close();
    }
    GRIDarek->blockSignals(false);
    GRIDarek->setUpdatesEnabled(true);
}

void TKSB9180eForm::StelIn(ksb::memtable::TFDMemTable &pDS)
{
    EDsodarek->setText(pDS.FieldByName(QStringLiteral("sodarek")).AsString().trimmed());
    EDselarek->setText(pDS.FieldByName(QStringLiteral("qvbrs")).AsString().trimmed());
    // setText does not raise textEdited, the signal that the department field's check hangs on, so
    // the check is called here.
    Controle();
    setWindowTitle(QStringLiteral("Wijzigen SODA Department"));
    LBLsodarek->setEnabled(false);
    EDsodarek->setEnabled(false);
    GRIDarek->setFocus();
}

void TKSB9180eForm::Kies(int row)
{
    // The row is -1 when the grid has no current cell; the account chosen earlier then stays.
    if (row < 0 || !GRIDarek->item(row, 0))
        return;
    EDselarek->setText(GRIDarek->item(row, 0)->text());
    Controle();
}

// A change opens on the row's analytic account.
void TKSB9180eForm::ToonGekozen()
{
    const QString chosen = EDselarek->text();
    if (chosen.isEmpty())
        return;
    // Goes through the grid row by row and stops at the first cell whose text equals the stored
    // account exactly; both sides were trimmed when they were filled in.
    for (int row = 0; row < GRIDarek->rowCount(); ++row) {
        for (int col = 0; col < GRIDarek->columnCount(); ++col) {
            const QTableWidgetItem *item = GRIDarek->item(row, col);
            if (item && item->text() == chosen) {
                // Raises currentCellChanged, so Kies runs and takes the account from column 0 of
                // this row.
                GRIDarek->setCurrentCell(row, col);
                return;
            }
        }
    }
}

bool TKSB9180eForm::Controle()
{
    int &fouten = ClientVar::AantalFouten;
    // The counter is shared through ClientVar, so it starts from 0 on each check. A new dialog
    // counts two errors, for the department and the account.
    fouten = 0;
    fouten += EDsodarek->text().isEmpty();
    fouten += EDselarek->text().isEmpty();
    BTNok->setEnabled(fouten == 0);
    return fouten == 0;
}

void TKSB9180eForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done on showing and not in StelIn, so the caller may fill the list and load the row in
    // either order.
    ToonGekozen();
}

void TKSB9180eForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
