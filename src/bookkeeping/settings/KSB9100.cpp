/*
 * Manages booking proposals in a list whose content depends on two choices, the document kind and
 * invoice or credit note. CurrSoortDoc and CurrFC hold those choices as letters, and Lezen fetches
 * the matching rows from the server into the window's own table CDSh. The row commands take their
 * keys from the current record of CDSh. Adding, changing and deleting go to the server first,
 * after which Lezen fetches the list again, also when the server refused. ZetKnoppen then brings
 * buttons and menu actions in line with the cursor.
 */
#include "KSB9100.h"
#include "KSB9100b.h"
#include "KSB9102.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using namespace ksb::settings;

// The grid and its commands must exist before OpenJP, which does the first read and so sets the
// state of the buttons.
TKSB9100Form::TKSB9100Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9100Form"));
    setWindowTitle(QStringLiteral("Parameters - Boekingsvoorstellen"));
    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    auto *top = new QHBoxLayout;
    CBsoortdoc = combo(PANELscale, "CBsoortdoc", {QStringLiteral("Documenten Aankoop"), QStringLiteral("Documenten Verkoop")});
    CBfc = combo(PANELscale, "CBfc", {QStringLiteral("Facturen"), QStringLiteral("Creditnota's")});
    top->addWidget(new QLabel(QStringLiteral("Documenten : "), PANELscale));
    top->addWidget(CBsoortdoc);
    top->addWidget(new QLabel(QStringLiteral("Facturen/Creditnota's :"), PANELscale));
    top->addWidget(CBfc);
    top->addStretch(1);
    v->addLayout(top);
    GRIDh = grid(PANELscale, "GRIDh", &CDSh,
                 {{QStringLiteral("bvrst"), QStringLiteral("Code"), Qt::AlignCenter},
                  {QStringLiteral("oms"), QStringLiteral("Omschrijving")}});
    v->addWidget(GRIDh, 1);
    auto *buttons = new QHBoxLayout;
    BTNtoevoegen = button(PANELscale, "BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = button(PANELscale, "BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNverwijderen = button(PANELscale, "BTNverwijderen", QStringLiteral("Verwijderen"));
    BTNroosters = button(PANELscale, "BTNroosters", QStringLiteral("Beheer BTW roosters"));
    BTNstandaard = button(PANELscale, "BTNstandaard", QStringLiteral("Standaard Boekingsvoorstel"));
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen, BTNroosters, BTNstandaard})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);

    listCommand(GRIDh, BTNtoevoegen, "PMtoevoegen", QStringLiteral("Toevoegen"), Qt::Key_Insert, [this] { Toevoegen(); });
    // Collects the actions that need a current row. Adding is left out because it must work on an
    // empty list as well.
    m_rowActions << listCommand(GRIDh, BTNwijzigen, "PMwijzigen", QStringLiteral("Wijzigen"), Qt::Key_F2,
                                [this] { Wijzigen(); })
                 << listCommand(GRIDh, BTNverwijderen, "PMverwijderen", QStringLiteral("Verwijderen"), Qt::Key_Delete,
                                [this] { Verwijderen(); });
    auto *separator = new QAction(GRIDh);
    separator->setSeparator(true);
    GRIDh->addAction(separator);
    m_rowActions << listCommand(GRIDh, BTNroosters, "PMroosters", QStringLiteral("Beheer BTW-roosters"), {},
                                [this] { Roosters(); });
    // The standard booking lines of a proposal: the relations library's lines window.
    m_rowActions << listCommand(GRIDh, BTNstandaard, "PMstandaard", QStringLiteral("Standaard Boekingsvoorstel"), {},
                                [this] { Standaard(); });

    // Both letters are derived anew whichever box changed. Sales with credit notes gives V and C;
    // index 0, or no selection, falls back to A and F.
    const auto pair = [this] {
        CurrSoortDoc = CBsoortdoc->currentIndex() == 1 ? QStringLiteral("V") : QStringLiteral("A");
        CurrFC = CBfc->currentIndex() == 1 ? QStringLiteral("C") : QStringLiteral("F");
        ksb::session::runReportingFailure([this] { Lezen(-1); }, this);
    };
    // The activated signal fires only on a choice by the user, so the setCurrentIndex calls in
    // OpenJP do not start reads of their own.
    connect(CBsoortdoc, &QComboBox::activated, this, pair);
    connect(CBfc, &QComboBox::activated, this, pair);
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TKSB9100Form::ZetKnoppen);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(640, UserSchaal), ksb::ui::scaled(480, UserSchaal));
    OpenJP();
}

// Boxes and letters are set side by side, since changing an index from code does not run the
// handler that derives the letters.
void TKSB9100Form::OpenJP()
{
    CBsoortdoc->setCurrentIndex(0);
    CBfc->setCurrentIndex(0);
    CurrSoortDoc = QStringLiteral("A");
    CurrFC = QStringLiteral("F");
    Lezen(-1);
}

// The table is closed first, so a failed read leaves no rows of the previous choice on screen. It
// is filled only when there is a connection, the server reports success and the set QRY is
// present; otherwise it stays closed and the row commands are switched off.
void TKSB9100Form::Lezen(int pPosition)
{
    CDSh.Close();
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_PAR_Bvrst_Get(CurrSoortDoc, CurrFC, QString(), QString(), 0, -1, -1, result);
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            placeCursor(GRIDh, CDSh, pPosition);
            // Column 1 is the description, which takes the width that the code column leaves free.
            GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        }
    }
    ZetKnoppen();
}

// The standard lines need a current row and also a registered TDOS1054Form. On a row without that
// opener, changing, deleting and the VAT grids are enabled while BTNstandaard stays off.
void TKSB9100Form::ZetKnoppen()
{
    const bool onRow = CDSh.Active() && CDSh.RecNo() >= 1;
    for (QPushButton *b : {BTNwijzigen, BTNverwijderen, BTNroosters})
        b->setEnabled(onRow);
    for (QAction *a : m_rowActions)
        a->setEnabled(onRow);
    const bool lines = onRow && ksb::session::hasOpener(QStringLiteral("TDOS1054Form"));
    BTNstandaard->setEnabled(lines);
    // Comes after the loop on purpose, because the loop has just enabled this action on the row
    // condition alone.
    m_rowActions.last()->setEnabled(lines);
}

namespace {

// Kind A gets the purchase dialog and every other value the sales one. Both are returned as the
// base type, so the callers handle them alike.
std::unique_ptr<TKSB9100bForm> dialogFor(const QString &soortDoc, QWidget *owner)
{
    if (soortDoc == QLatin1String("A"))
        return std::make_unique<TKSB9100bForm>(owner);
    return std::make_unique<TKSB9100cForm>(owner);
}

} // namespace

// The record is built only after the dialog is accepted. The new proposal is not looked up
// afterwards: the list returns to its first row.
void TKSB9100Form::Toevoegen()
{
    auto dialog = dialogFor(CurrSoortDoc, this);
    dialog->SetInfo(CurrFC);
    if (ksb::ui::Presenter::instance().exec(dialog.get()) != QDialog::Accepted)
        return;
    auto proposal = ksb::datasnap::makeRecord<TBvrst>();
    dialog->VulBvrst(*proposal);
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result = proxy->B_PAR_Bvrst_Insert(proposal.get());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Kon het boekingsvoorstel niet toevoegen"), result.get(), this);
    }
    Lezen(-1);
}

void TKSB9100Form::Wijzigen()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    // Kept before the dialog opens, because Lezen closes and refills the table and the cursor is
    // lost with it.
    const int position = CDSh.RecNo();
    auto dialog = dialogFor(CurrSoortDoc, this);
    dialog->SetInfo(CurrFC);
    // Follows SetInfo, so the invoice or credit-note letter of the row itself is the one that ends
    // up in the record.
    dialog->VulInControls(CDSh);
    if (ksb::ui::Presenter::instance().exec(dialog.get()) != QDialog::Accepted)
        return;
    auto proposal = ksb::datasnap::makeRecord<TBvrst>();
    dialog->VulBvrst(*proposal);
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result = proxy->B_PAR_Bvrst_Update(proposal.get());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Kon het boekingsvoorstel niet wijzigen"), result.get(), this);
    }
    Lezen(position);
}

// A proposal is identified by document kind, invoice or credit-note kind and code together. All
// three come from the row and not from the boxes above the list.
void TKSB9100Form::Verwijderen()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Dit Boekingsvoorstel Verwijderen ?"), this) != 6)
        return;
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString(); };
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result = proxy->B_PAR_Bvrst_Delete(text("soortdoc"), text("fc"), text("bvrst"));
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Kon het boekingsvoorstel niet verwijderen"), result.get(), this);
    }
    Lezen(-1);
}

// Hands the row's key and description to the grids window. The list is not read again afterwards.
void TKSB9100Form::Roosters()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString(); };
    TKSB9102Form window(m_dm, this);
    window.OpenRoosters(text("soortdoc"), text("fc"), text("bvrst"), text("oms"));
    ksb::ui::Presenter::instance().exec(&window);
}

// Checks the opener itself as well, so a call that does not come through the buttons also ends
// quietly when the window is not registered.
void TKSB9100Form::Standaard()
{
    const auto *opener = ksb::session::findOpener(QStringLiteral("TDOS1054Form"));
    if (!opener || !CDSh.Active() || CDSh.RecNo() < 1)
        return;
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString().trimmed(); };
    // The unique_ptr destroys the window on each way out, including when the entry call returns
    // false.
    std::unique_ptr<QWidget> window(opener->create(this));
    if (!opener->entry(window.get(), QStringLiteral("OpenBvrst"),
                       {text("soortdoc"), text("bvrst"), text("fc"), text("oms"),
                        QStringLiteral("Standaard Boekingsvoorstel"), 1}))
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window.get()))
        ksb::ui::Presenter::instance().exec(dialog);
}

// The read is done before the base class handles the close, and its outcome does not stop the
// window from closing.
void TKSB9100Form::closeEvent(QCloseEvent *event)
{
    ksb::session::runReportingFailure([this] { m_dm->LeesBJtabellen(false, false, false, true, false); }, this);
    QWidget::closeEvent(event);
}

void TKSB9100Form::keyReleaseEvent(QKeyEvent *event)
{
    // Captured by value, since Lezen closes the table before placing the cursor and the record
    // number could no longer be asked for then.
    const int position = CDSh.Active() ? CDSh.RecNo() : -1;
    if (!ksb::session::closeOrRefreshKey(this, event, [this, position] { Lezen(position); }))
        QWidget::keyReleaseEvent(event);
}

// Everything visible sits on PANELscale, so scaling that one panel after the base handling reaches
// all controls.
void TKSB9100Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
