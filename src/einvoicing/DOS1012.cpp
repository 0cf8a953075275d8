/*
 * Searches the public PEPPOL Directory page by page and lets the user pick a participant's id. A
 * search fills the in-memory table CDSh, which feeds the grid; moving through the table runs
 * DSRhDataChange, which shows the document types of the current row and keeps SelPEPPOLid and the
 * Ok button in step with it. CurrPageIndex and TotalResultCount hold the place in the results and
 * decide which paging buttons work. The caller reads SelPEPPOLid once the dialog is accepted.
 */
#include "DOS1012.h"
#include "EInvoicingKit.h"
#include "QV5.PeppolDirectory.h"

#include "ClientVar.h"
#include "DataSource.h"
#include "GridStyle.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace ClientVar;
using ksb::memtable::FieldType;

namespace {

// Used both for the request and for the page count, so the two can't drift apart. The captions of
// the paging buttons have 50 as fixed text and must be changed along with it.
constexpr int kPageSize = 50;

} // namespace

TDOS1012Form::TDOS1012Form(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("DOS1012Form"));
    setWindowTitle(QStringLiteral("Opzoeken PEPPOL is op PEPPOL Directory"));
    // All controls sit in this one inner widget, so that resizeEvent can scale them together.
    LYscale = new QWidget(this);
    LYscale->setObjectName(QStringLiteral("LYscale"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(LYscale);
    auto *v = new QVBoxLayout(LYscale);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Zoek (naam, btw-nr,...) :"), LYscale));
    EDzoek = new QLineEdit(LYscale);
    EDzoek->setObjectName(QStringLiteral("EDzoek"));
    top->addWidget(EDzoek, 1);
    BTNzoek = ksb::einvoicing::button(LYscale, "BTNzoek", QStringLiteral("Zoek "));
    top->addWidget(BTNzoek);
    v->addLayout(top);

    // The table gets its fields before the grid is built on it, because the grid's columns refer
    // to peppolid and name.
    PrepareResultTable();
    GRIDh = ksb::einvoicing::grid(LYscale, "GRIDh", &CDSh,
        { { QStringLiteral("peppolid"), QStringLiteral("PEPPOL-id") },
            { QStringLiteral("name"), QStringLiteral("Naam") } });
    StyleDataGrid(GRIDh, 1);
    GRIDh->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);

    v->addWidget(new QLabel(QStringLiteral("Ondersteunde documenten : "), LYscale));
    MEMOdoctypes = new QPlainTextEdit(LYscale);
    MEMOdoctypes->setObjectName(QStringLiteral("MEMOdoctypes"));
    MEMOdoctypes->setReadOnly(true);
    MEMOdoctypes->setMaximumHeight(90);
    v->addWidget(MEMOdoctypes);

    auto *bottom = new QHBoxLayout;
    BTNok = ksb::einvoicing::button(LYscale, "BTNok", QStringLiteral("Ok"));
    BTNcancel = ksb::einvoicing::button(LYscale, "BTNcancel", QStringLiteral("Annuleren"));
    bottom->addWidget(BTNok);
    bottom->addWidget(BTNcancel);
    bottom->addSpacing(16);
    bottom->addWidget(new QLabel(QStringLiteral("Totaal resultaten : "), LYscale));
    LBLtrc = new QLabel(QStringLiteral("0"), LYscale);
    LBLtrc->setObjectName(QStringLiteral("LBLtrc"));
    bottom->addWidget(LBLtrc);
    bottom->addStretch(1);
    BTNprior = ksb::einvoicing::button(LYscale, "BTNprior", QStringLiteral("Toon vorige 50"));
    BTNprior->setIcon(QIcon(QStringLiteral(":/einvoicing/icons/left.svg")));
    BTNnext = ksb::einvoicing::button(LYscale, "BTNnext", QStringLiteral("Toon volgende 50"));
    BTNnext->setIcon(QIcon(QStringLiteral(":/einvoicing/icons/right.svg")));
    bottom->addWidget(BTNprior);
    bottom->addWidget(BTNnext);
    bottom->addSpacing(16);
    bottom->addWidget(new QLabel(QStringLiteral("Pagina : "), LYscale));
    LBLpage = new QLabel(QStringLiteral("1/1"), LYscale);
    LBLpage->setObjectName(QStringLiteral("LBLpage"));
    bottom->addWidget(LBLpage);
    v->addLayout(bottom);

    // Both signals lead to the same handler, so a move to another row and an opening or closing of
    // the table refresh the details alike.
    auto *source = new ksb::memtable::TDataSource(&CDSh, this);
    connect(source, &ksb::memtable::TDataSource::dataChanged, this, &TDOS1012Form::DSRhDataChange);
    connect(source, &ksb::memtable::TDataSource::stateChanged, this, &TDOS1012Form::DSRhDataChange);
    // All four ways to search go through here, so a failure of the request is reported to the user
    // in one place.
    const auto search = [this](int page) {
        ksb::session::runReportingFailure([this, page] { SearchPage(page); }, this);
    };
    // A new search starts at page 0. The paging buttons change the index by one and search with
    // the text that is in the field at that moment.
    connect(BTNzoek, &QPushButton::clicked, this, [search] { search(0); });
    connect(EDzoek, &QLineEdit::returnPressed, this, [search] { search(0); });
    connect(BTNnext, &QPushButton::clicked, this, [this, search] { search(++CurrPageIndex); });
    connect(BTNprior, &QPushButton::clicked, this, [this, search] { search(--CurrPageIndex); });
    connect(BTNok, &QPushButton::clicked, this, [this] {
        // The id is taken again from the current row at the moment of confirming. With no rows,
        // SelPEPPOLid stays as DSRhDataChange left it, which is empty.
        if (CDSh.Active() && CDSh.RecordCount() > 0)
            SelPEPPOLid = CDSh.FieldByName(QStringLiteral("peppolid")).AsString();
        accept();
    });
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through the Ok button, so it follows the same rule and does nothing
    // while no id is selected.
    connect(GRIDh, &QTableView::doubleClicked, this, [this] {
        if (BTNok->isEnabled())
            BTNok->click();
    });
    ksb::ui::keepEnter(EDzoek);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(760, UserSchaal), ksb::ui::scaled(520, UserSchaal));
    // Brings the window into its starting state: the table is open but empty, so Ok is off before
    // the first search.
    DSRhDataChange();
    EDzoek->setFocus();
}

// The list goes before the views and handlers that follow it.
TDOS1012Form::~TDOS1012Form()
{
    // As children they would otherwise be deleted by the QObject base, after the member CDSh they
    // point to is gone. findChildren returns a separate list, so deleting while looping over it
    // does no harm.
    for (QObject *source : findChildren<ksb::memtable::TDataSource *>())
        delete source;
}

// Runs for the constructor and again for each search. Closing and defining the fields anew drops
// the previous page's rows, so pages replace each other and don't pile up. The doctypes field has
// no grid column; it feeds the memo.
void TDOS1012Form::PrepareResultTable()
{
    CDSh.Close();
    CDSh.ClearFields();
    CDSh.AddField(QStringLiteral("peppolid"), FieldType::String, 80);
    CDSh.AddField(QStringLiteral("name"), FieldType::String, 300);
    CDSh.AddField(QStringLiteral("doctypes"), FieldType::String, 4000);
    CDSh.Open();
}

// Loads one page, counted from 0, and replaces the rows shown. The total and the index are stored
// before ShowPageInfo, which calculates from both.
void TDOS1012Form::SearchPage(int pPageIndex)
{
    GRIDh->setUpdatesEnabled(false);
    PrepareResultTable();
    TQV5PEPPOLDirectoryConnector connector(QStringLiteral("json"));
    const auto response = connector.DoSearch(QStringLiteral("q"), EDzoek->text(), pPageIndex, kPageSize);
    TotalResultCount = response->totalResultCount;
    CurrPageIndex = pPageIndex;
    ShowPageInfo();
    for (const auto &match : response->matches) {
        // A match without a business entity is listed with an empty name.
        QString name;
        if (!match->entities.empty()) {
            // The first entity gives the name, with its country code behind it, as in "Naam (BE)".
            // Further entities of the same match are not shown.
            const TQV5PDSEntity &entity = *match->entities.front();
            name = entity.name + QStringLiteral(" (") + entity.countryCode + QLatin1Char(')');
        }
        // One line per document type, the scheme followed by its value in brackets. They are
        // joined with line breaks so that the memo can show the field as it is.
        QStringList types;
        for (const TQV5PDSDocType &t : match->docTypes)
            types << t.scheme + QStringLiteral(" (") + t.value + QLatin1Char(')');
        CDSh.Append();
        CDSh.FieldByName(QStringLiteral("peppolid")).SetAsString(match->participantID.value);
        CDSh.FieldByName(QStringLiteral("name")).SetAsString(name);
        if (!types.isEmpty())
            CDSh.FieldByName(QStringLiteral("doctypes")).SetAsString(types.join(QLatin1Char('\n')));
        CDSh.Post();
    }
    ksb::einvoicing::showFirst(GRIDh, CDSh);
    GRIDh->setUpdatesEnabled(true);
    // Called once more at the end, so the details match the row that is current after filling, and
    // are cleared when the search found nothing.
    DSRhDataChange();
}

void TDOS1012Form::ShowPageInfo()
{
    // Rounds up: 101 results give (101 + 49) / 50 = 3 pages and 100 give 2. No results would give
    // 0, so at least 1 is used and the label reads 1/1.
    const int pages = qMax(1, (TotalResultCount + kPageSize - 1) / kPageSize);
    LBLtrc->setText(QString::number(TotalResultCount));
    LBLpage->setText(QStringLiteral("%1/%2").arg(CurrPageIndex + 1).arg(pages));
    // Turning the buttons off at both ends keeps the index within the pages. On the last of three
    // pages the index is 2, and 2 + 1 < 3 is false, so there is no next page.
    BTNprior->setEnabled(CurrPageIndex > 0);
    BTNnext->setEnabled(CurrPageIndex + 1 < pages);
}

void TDOS1012Form::DSRhDataChange()
{
    // Both are cleared first, so that an empty table or one without a current row leaves no id or
    // document types from an earlier row.
    SelPEPPOLid.clear();
    MEMOdoctypes->clear();
    if (CDSh.Active() && CDSh.RecordCount() > 0 && CDSh.RecNo() >= 1) {
        SelPEPPOLid = CDSh.FieldByName(QStringLiteral("peppolid")).AsString();
        MEMOdoctypes->setPlainText(CDSh.FieldByName(QStringLiteral("doctypes")).AsString());
    }
    // Ok follows the id and not the number of rows, so a row with an empty id can't be confirmed
    // either.
    BTNok->setEnabled(!SelPEPPOLid.isEmpty());
}

void TDOS1012Form::keyPressEvent(QKeyEvent *event)
{
    // Enter in the search field searches (through the field itself), never confirms.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && EDzoek->hasFocus())
        return;
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDOS1012Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Scaling comes after the base class has handled the new size. It works on the inner widget
    // and leaves the dialog itself alone.
    ksb::ui::applyUserScale(LYscale, UserSchaal);
}
