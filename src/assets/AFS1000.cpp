/*
 * Shows purchase lines fetched from the server as investment candidates, which the user completes,
 * merges, splits and sends back for booking. CDStmp holds one row per brsafpcode with the summed
 * amount, and CDStmp2 holds the documents behind it, linked by the same code. LeesAankopen empties
 * and refills both tables, so whatever was completed in CDStmp since the last read is gone
 * afterwards. DSRtmpDataChange derives the buttons, menu actions and detail text from the current
 * candidate. Merging, splitting and booking go through the server and are followed by a new read,
 * while closing passes through done, which asks first when candidates are left.
 */
#include "AFS1000.h"
#include "NamedControls.h"
#include "AFS1010.h"
#include "AFS1020.h"
#include "AssetTables.h"
#include "AssetsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QAction>
#include <QBuffer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

QString field(const TFDMemTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name)).AsString();
}

// Writes the table as XML into a buffer opened for reading, the form in which the server methods
// take it. The caller owns the buffer and hands out only a raw pointer, so it must keep the result
// alive until the server call returns.
std::unique_ptr<QBuffer> streamOf(const TFDMemTable &t)
{
    auto b = std::make_unique<QBuffer>();
    b->setData(t.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML));
    b->open(QIODevice::ReadOnly);
    return b;
}

} // namespace

namespace ksb::assets {

// Only adds the fields; the caller sets the index and opens the table. The table is streamed to
// the server with these field names when booking, so a renamed field changes what the server
// receives.
void defineCandidateTable(TFDMemTable &t)
{
    // A size is given for String fields only; the other types carry 0.
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"brsafpcode", FieldType::String, 35}, {"niv1", FieldType::String, 6},
                  {"niv2", FieldType::String, 6},        {"oms", FieldType::String, 80},
                  {"datumaank", FieldType::Date, 0},     {"bedrag", FieldType::Float, 0},
                  {"restwaarde", FieldType::Float, 0},   {"opafschrijven", FieldType::String, 1},
                  {"opbmt", FieldType::String, 1},       {"soortinv", FieldType::Integer, 0},
                  {"brs_inv", FieldType::String, 6},     {"brs_afs", FieldType::String, 6},
                  {"brs_kos", FieldType::String, 6},     {"brs_meer", FieldType::String, 6},
                  {"brs_min", FieldType::String, 6},     {"datumstart", FieldType::Date, 0},
                  {"datumeinde", FieldType::Date, 0},    {"methode", FieldType::Integer, 0},
                  {"duurtijd", FieldType::Integer, 0},   {"vastjaarbedrag", FieldType::Float, 0},
                  {"vastjaarperc", FieldType::Float, 0}, {"isinvaftrek1", FieldType::String, 1},
                  {"invaftrek1", FieldType::Float, 0},   {"isinvaftrek2", FieldType::String, 1},
                  {"invaftrek2", FieldType::Float, 0},   {"bmt_klnr", FieldType::String, 10},
                  {"bmt_mvh", FieldType::Float, 0},      {"bmt_btw", FieldType::Float, 0},
                  {"bmt_btw59", FieldType::Float, 0},    {"bmt_btwr", FieldType::String, 6},
                  {"bmt_datumherz", FieldType::Date, 0}, {"aantal_d2", FieldType::Integer, 0},
                  {"status", FieldType::Integer, 0},     {"boek_bjnr", FieldType::Integer, 0},
                  {"boek_bjkode", FieldType::String, 4}, {"boek_dagb", FieldType::String, 6},
                  {"boek_bdatum", FieldType::Date, 0},   {"comm", FieldType::Blob, 0}};
    for (const auto &f : fields)
        t.AddField(QLatin1String(f.name), f.type, f.size);
}

// Describes the documents behind the candidates. withName adds doc_naamgem, and the same value
// must be passed to addDocumentRow, which writes that field when the flag is set.
void defineDocumentTable(TFDMemTable &t, bool withName)
{
    t.AddField(QStringLiteral("brsafpcode"), FieldType::String, 35);
    t.AddField(QStringLiteral("volgnr"), FieldType::Integer);
    t.AddField(QStringLiteral("doc_bjnr"), FieldType::Integer);
    t.AddField(QStringLiteral("doc_soortdoc"), FieldType::String, 1);
    t.AddField(QStringLiteral("doc_dagb"), FieldType::String, 6);
    t.AddField(QStringLiteral("doc_docnr"), FieldType::String, 9);
    t.AddField(QStringLiteral("doc_volgnr"), FieldType::Integer);
    t.AddField(QStringLiteral("doc_lynnr"), FieldType::Integer);
    t.AddField(QStringLiteral("doc_lynnr2"), FieldType::Integer);
    t.AddField(QStringLiteral("doc_volgnr2"), FieldType::Integer);
    if (withName)
        t.AddField(QStringLiteral("doc_naamgem"), FieldType::String, 80);
    // Keeps the documents of one candidate together, in the order of volgnr.
    t.SetIndexFieldNames(QStringLiteral("brsafpcode;volgnr"));
}

// Copies the current row of line, so the caller's cursor decides which document is added. The
// volgnr argument numbers the document within its candidate, while the line's own volgnr goes to
// doc_volgnr.
void addDocumentRow(TFDMemTable &docs, const TFDMemTable &line, const QString &code, int volgnr, bool withName)
{
    docs.Append();
    docs.FieldByName(QStringLiteral("brsafpcode")).SetAsString(code);
    docs.FieldByName(QStringLiteral("volgnr")).SetAsInteger(volgnr);
    docs.FieldByName(QStringLiteral("doc_bjnr")).SetAsInteger(line.FieldByName(QStringLiteral("bjnr")).AsInteger());
    docs.FieldByName(QStringLiteral("doc_soortdoc")).SetAsString(field(line, "soortdoc"));
    docs.FieldByName(QStringLiteral("doc_dagb")).SetAsString(field(line, "dagb"));
    // The revision is glued to the number and the result cut to the nine characters of doc_docnr:
    // "1234567" with "A " becomes "1234567A".
    docs.FieldByName(QStringLiteral("doc_docnr")).SetAsString((field(line, "doc") + field(line, "revisie").trimmed()).left(9));
    docs.FieldByName(QStringLiteral("doc_volgnr")).SetAsInteger(line.FieldByName(QStringLiteral("volgnr")).AsInteger());
    docs.FieldByName(QStringLiteral("doc_lynnr")).SetAsInteger(line.FieldByName(QStringLiteral("lynnr")).AsInteger());
    docs.FieldByName(QStringLiteral("doc_lynnr2")).SetAsInteger(line.FieldByName(QStringLiteral("lynnr2")).AsInteger());
    docs.FieldByName(QStringLiteral("doc_volgnr2")).SetAsInteger(line.FieldByName(QStringLiteral("volgnr2")).AsInteger());
    if (withName) {
        const QString gem = field(line, "gem").trimmed();
        // The comma appears only when there is a gem: "Firma" with "Gent" gives "Firma, Gent", and
        // with an empty gem just "Firma". The cut at 80 matches the field size.
        docs.FieldByName(QStringLiteral("doc_naamgem"))
            .SetAsString((field(line, "naam1").trimmed() + (gem.isEmpty() ? QString() : QStringLiteral(", ") + gem)).left(80));
    }
    docs.Post();
}

// The document keys of the selected grid rows' lines, without their numbers, as the
// merge sends them; fewer than two rows give nothing.
std::unique_ptr<TFDMemTable> mergeKeys(QTableView *grid, TFDMemTable &candidates, TFDMemTable &docs)
{
    QList<int> rows;
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        rows << i.row();
    // The selection model does not promise grid order, so the rows are sorted to send the keys
    // from top to bottom.
    std::sort(rows.begin(), rows.end());
    // Leaves before the candidates' cursor is touched, so there is nothing to restore here.
    if (rows.size() < 2)
        return nullptr;
    auto t = std::make_unique<TFDMemTable>();
    t->AddField(QStringLiteral("doc_bjnr"), FieldType::Integer);
    t->AddField(QStringLiteral("doc_soortdoc"), FieldType::String, 1);
    t->AddField(QStringLiteral("doc_dagb"), FieldType::String, 6);
    t->AddField(QStringLiteral("doc_docnr"), FieldType::String, 9);
    for (const char *f : {"doc_volgnr", "doc_lynnr", "doc_lynnr2", "doc_volgnr2"})
        t->AddField(QLatin1String(f), FieldType::Integer);
    t->Open();
    // The loop below moves the candidates' cursor, which the window treats as the current row; it
    // is put back at the end.
    const int keep = candidates.RecNo();
    for (int r : rows) {
        // Grid rows count from 0 and records from 1, so grid row 0 is record 1. This holds as long
        // as the grid shows the records in table order.
        candidates.SetRecNo(r + 1);
        const QString code = field(candidates, "brsafpcode");
        // Goes through the whole document table for each selected candidate. Two candidates with
        // one and three documents give four key rows.
        for (docs.First(); !docs.Eof(); docs.Next()) {
            if (field(docs, "brsafpcode") != code)
                continue;
            t->Append();
            for (const char *f : {"doc_bjnr", "doc_soortdoc", "doc_dagb", "doc_volgnr", "doc_lynnr", "doc_lynnr2", "doc_volgnr2"})
                t->FieldByName(QLatin1String(f)).SetAsVariant(docs.FieldByName(QLatin1String(f)).AsVariant());
            t->Post();
        }
    }
    candidates.SetRecNo(keep);
    return t;
}

} // namespace ksb::assets

// The order matters: the fields must exist before the grid is built on CDStmp, and the buttons,
// actions and memo before dataChanged is connected, because DSRtmpDataChange uses them. The first
// read comes last, when everything it fills is there.
TAFS1000Form::TAFS1000Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm), DSRtmp(&CDStmp)
{
    setObjectName(QStringLiteral("AFS1000Form"));
    setWindowTitle(QStringLiteral("Verwerken nieuwe Investeringen"));
    CDStmp.AddCalcField(QStringLiteral("CFstatus"), FieldType::String, 30);
    // The status text is derived and not stored: 0 and 1 have a text, and a null or any other
    // value shows as empty.
    CDStmp.SetOnCalcFields([](TFDMemTable &t) {
        const auto &s = t.FieldByName(QStringLiteral("status"));
        t.FieldByName(QStringLiteral("CFstatus"))
            .SetAsString(s.IsNull()          ? QString()
                         : s.AsInteger() == 0 ? QStringLiteral("(nog af te werken)")
                         : s.AsInteger() == 1 ? QStringLiteral("(klaar om geboekt te worden)")
                                              : QString());
    });
    auto *v = new QVBoxLayout(this);
    // When this fails the window is still built, but the purchases are not read at the end of the
    // constructor.
    CreateFormOk = MaakTabellen();
    GRIDh = ksb::assets::tableGrid(this, "GRIDh", &CDStmp,
                                   {{QStringLiteral("datumaank"), QStringLiteral("Datum aankoop"), Qt::AlignLeft | Qt::AlignVCenter,
                                     QStringLiteral("dd/mm/yyyy")},
                                    {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                                    {QStringLiteral("bedrag"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                                     FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB},
                                    {QStringLiteral("aantal_d2"), QStringLiteral("#Doc"), Qt::AlignCenter},
                                    {QStringLiteral("CFstatus"), QStringLiteral("Status"), Qt::AlignCenter}});
    // Each click toggles a row, so the two or more rows a merge needs can be picked without
    // holding a key.
    GRIDh->setSelectionMode(QAbstractItemView::MultiSelection);
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    // Column 1, the description, takes the spare width instead of the last column.
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The status column as wide as its longest text.
    GRIDh->setColumnWidth(4, GRIDh->fontMetrics().horizontalAdvance(QStringLiteral("(klaar om geboekt te worden)")) + 24);
    v->addWidget(GRIDh, 1);
    auto *bottom = new QFormLayout;
    MEMOdetail = new QPlainTextEdit(this);
    MEMOdetail->setObjectName(QStringLiteral("MEMOdetail"));
    MEMOdetail->setReadOnly(true);
    MEMOdetail->setMaximumHeight(110);
    bottom->addRow(QStringLiteral("Meer informatie : "), MEMOdetail);
    EDtotaal = new QLineEdit(this);
    EDtotaal->setObjectName(QStringLiteral("EDtotaal"));
    EDtotaal->setReadOnly(true);
    EDtotaal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EDtotaal->setMaximumWidth(140);
    LBLmu = new QLabel(DefaultMuntSymbool, this);
    LBLmu->setObjectName(QStringLiteral("LBLmu"));
    auto *total = new QHBoxLayout;
    total->addWidget(EDtotaal);
    total->addWidget(LBLmu);
    total->addStretch(1);
    bottom->addRow(QStringLiteral("Totaal te verwerken : "), total);
    v->addLayout(bottom);
    AniIndicator = new QLabel(QStringLiteral("Bezig..."), this);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    AniIndicator->hide();
    v->addWidget(AniIndicator);
    auto *buttons = new QHBoxLayout;
    using ksb::ui::plainButton;
    BTNafwerken = plainButton(this, "BTNafwerken", QStringLiteral("Investering Afwerken"), [this] { Afwerken(); });
    BTNverwerken = plainButton(this, "BTNverwerken", QStringLiteral("Afgewerkte Investeringen Boeken"), [this] {
        // Only the answer 6 goes on to booking; after any other nothing is sent and the list stays
        // as it was.
        if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ? "), this) != 6)
            return;
        // VerwerkInvesteringen reports its own exceptions, so the indicator is hidden again after
        // a failed call too.
        AniIndicator->show();
        VerwerkInvesteringen();
        AniIndicator->hide();
    });
    BTNsamenvoegen = plainButton(this, "BTNsamenvoegen", QStringLiteral("Investeringen Samenvoegen"), [this] {
        // Rereads only after a successful merge. With too few rows selected or a refusal by the
        // server, the candidates completed so far stay in the list.
        if (Samenvoegen())
            LeesAankopen();
    });
    BTNuitsplitsen = plainButton(this, "BTNuitsplitsen", QStringLiteral("Investeringen Splitsen"), [this] { Uitsplitsen(); });
    for (QPushButton *b : {BTNafwerken, BTNverwerken, BTNsamenvoegen, BTNuitsplitsen})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);
    GRIDh->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Adds an action to the grid, whose context menu policy turns its actions into the menu. The
    // work runs inside runReportingFailure with this window as parent, and the lambda keeps its
    // own copy of run because it is called long after this helper has returned.
    const auto action = [this](const char *name, const QString &caption, std::function<void()> run) {
        auto *a = new QAction(caption, GRIDh);
        a->setObjectName(QLatin1String(name));
        GRIDh->addAction(a);
        connect(a, &QAction::triggered, this, [this, run] { ksb::session::runReportingFailure(run, this); });
        return a;
    };
    PM_Afwerken = action("PM_Afwerken", QStringLiteral("Investering Afwerken"), [this] {
        if (BTNafwerken->isEnabled())
            Afwerken();
    });
    PM_Verwerken = action("PM_Verwerken", QStringLiteral("Afgewerkte Investeringen Boeken"), [this] {
        // Goes through the button so that the confirmation question and the busy indicator apply
        // to the menu as well.
        if (BTNverwerken->isEnabled())
            BTNverwerken->click();
    });
    PM_Samenvoegen = action("PM_Samenvoegen", QStringLiteral("Investeringen samenvoegen"), [this] {
        Samenvoegen();
        LeesAankopen();
        GRIDh->setFocus();
    });
    PM_Uitsplitsen = action("PM_Uitsplitsen", QStringLiteral("Investering uitsplitsen"), [this] { Uitsplitsen(); });
    connect(&DSRtmp, &ksb::memtable::TDataSource::dataChanged, this, [this] { DSRtmpDataChange(); });
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(900, UserSchaal), ksb::ui::scaled(560, UserSchaal));
    if (CreateFormOk)
        LeesAankopen();
    // Also sets the buttons and the detail text when the read above was skipped.
    DSRtmpDataChange();
}

TAFS1000Form::~TAFS1000Form() = default;

// Defines the fields and indexes without opening the tables; LeesAankopen does that. An exception
// becomes false, which the constructor keeps in CreateFormOk.
bool TAFS1000Form::MaakTabellen()
{
    try {
        ksb::assets::defineCandidateTable(CDStmp);
        // Orders the candidates by code, not by the order in which the server returns the lines.
        CDStmp.SetIndexFieldNames(QStringLiteral("brsafpcode"));
        ksb::assets::defineDocumentTable(CDStmp2, true);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Rebuilds both tables from the server. The first line with a given code creates a candidate,
// later lines with that code add to its amount and document count, and each line adds a document
// row. A failed call is reported and leaves the list with what was loaded up to then, which is
// nothing if the server refused.
void TAFS1000Form::LeesAankopen()
{
    CDSa.Close();
    // Keeps the grid and DSRtmpDataChange from following every single append and edit while the
    // tables are half filled. It is switched on again after the catch, so a failed read does not
    // leave it off.
    DSRtmp.SetEnabled(false);
    CDStmp.Close();
    CDStmp.Open();
    CDStmp2.Close();
    CDStmp2.Open();
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        std::unique_ptr<TResult> r;
        auto sets = proxy->A_AFSh_NewAanVer_Get(QStringLiteral("A"), r);
        // A missing result counts as a failure. A successful result without a QRY set gives an
        // empty list and no message.
        if (!r || !r->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Aankopen konden niet worden ingelezen"), r.get(), this);
        } else if (sets && sets->GetDataSet(QStringLiteral("QRY"))) {
            CDSa.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
            for (CDSa.First(); !CDSa.Eof(); CDSa.Next()) {
                const QString code = field(CDSa, "brsafpcode").trimmed();
                // A line counts as dbbasis less crbasis, so it can be negative: 1000 and 0 give
                // 1000, and a second line of the same code with 0 and 200 brings the candidate's
                // bedrag to 800.
                const double amount = CDSa.FieldByName(QStringLiteral("dbbasis")).AsFloat() -
                                      CDSa.FieldByName(QStringLiteral("crbasis")).AsFloat();
                int volgnr = 1;
                if (CDStmp.Locate(QStringLiteral("brsafpcode"), code)) {
                    CDStmp.Edit();
                    CDStmp.FieldByName(QStringLiteral("bedrag")).SetAsFloat(CDStmp.FieldByName(QStringLiteral("bedrag")).AsFloat() + amount);
                    const int count = CDStmp.FieldByName(QStringLiteral("aantal_d2")).AsInteger() + 1;
                    CDStmp.FieldByName(QStringLiteral("aantal_d2")).SetAsInteger(count);
                    CDStmp.Post();
                    volgnr = count + 1;
                } else {
                    QStringList parts;
                    // Turns the remark into one line: "Printer", an empty line and " kantoor"
                    // become "Printer kantoor". The pair \r\n comes first in the pattern so that
                    // it is taken as one break.
                    for (const QString &l : field(CDSa, "commd2").split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
                        if (!l.trimmed().isEmpty())
                            parts << l.trimmed();
                    QString oms = parts.join(u' ').trimmed();
                    // A remark that is empty or only blanks would leave the row without a
                    // description, so a fixed text takes its place.
                    if (oms.isEmpty())
                        oms = QStringLiteral("(Omschrijving Investering)");
                    // The date of the first line read for a code serves as both booking and
                    // purchase date; later lines with that code change only the amount and the
                    // count.
                    const double bdatum = CDSa.FieldByName(QStringLiteral("bdatum")).AsDateTime();
                    CDStmp.Append();
                    CDStmp.FieldByName(QStringLiteral("brsafpcode")).SetAsString(code);
                    CDStmp.FieldByName(QStringLiteral("oms")).SetAsString(oms.left(80));
                    CDStmp.FieldByName(QStringLiteral("aantal_d2")).SetAsInteger(1);
                    CDStmp.FieldByName(QStringLiteral("boek_bjnr")).SetAsInteger(BJnr);
                    CDStmp.FieldByName(QStringLiteral("boek_bdatum")).SetAsDateTime(bdatum);
                    CDStmp.FieldByName(QStringLiteral("boek_dagb")).SetAsString(field(CDSa, "dagb"));
                    CDStmp.FieldByName(QStringLiteral("datumaank")).SetAsDateTime(bdatum);
                    CDStmp.FieldByName(QStringLiteral("bedrag")).SetAsFloat(amount);
                    // Starting values for a candidate that still has to be completed. Status 0
                    // shows as such in the grid and makes magSluiten count it as open.
                    CDStmp.FieldByName(QStringLiteral("opafschrijven")).SetAsString(QStringLiteral("J"));
                    CDStmp.FieldByName(QStringLiteral("opbmt")).SetAsString(QStringLiteral("J"));
                    CDStmp.FieldByName(QStringLiteral("methode")).SetAsInteger(1);
                    CDStmp.FieldByName(QStringLiteral("status")).SetAsInteger(0);
                    CDStmp.Post();
                }
                ksb::assets::addDocumentRow(CDStmp2, CDSa, code, volgnr, true);
            }
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Aankopen konden niet worden ingelezen\r\r") + ksb::session::failureText(e), this);
    }
    // Summed from the table itself, so after a failed read the total still agrees with the rows
    // shown. An empty list gives zero.
    double total = 0;
    for (CDStmp.First(); !CDStmp.Eof(); CDStmp.Next())
        total += CDStmp.FieldByName(QStringLiteral("bedrag")).AsFloat();
    EDtotaal->setText(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"), total));
    DSRtmp.SetEnabled(true);
    GRIDh->clearSelection();
    // The sum left the cursor past the last row, so grid and table are positioned again.
    ksb::assets::placeRow(GRIDh, CDStmp, -1);
    DSRtmpDataChange();
}

// Brings the buttons, menu actions and detail text in line with the current candidate. It runs on
// each data change, and is called directly where the state must be right at once, such as after a
// read or after the completion dialog. Without a current row everything is disabled and the memo
// is empty.
void TAFS1000Form::DSRtmpDataChange()
{
    const bool row = ksb::assets::onRow(CDStmp);
    for (QPushButton *b : {BTNafwerken, BTNverwerken, BTNsamenvoegen})
        b->setEnabled(row);
    for (QAction *a : {PM_Afwerken, PM_Verwerken, PM_Samenvoegen})
        a->setEnabled(row);
    // Only a candidate with exactly one document can be split; one built from two or more lines
    // has aantal_d2 above 1 and keeps the split disabled.
    const bool single = row && CDStmp.FieldByName(QStringLiteral("aantal_d2")).AsInteger() == 1;
    BTNuitsplitsen->setEnabled(single);
    PM_Uitsplitsen->setEnabled(single);
    QStringList lines;
    if (row) {
        const QString code = field(CDStmp, "brsafpcode");
        // The document rows hold no date, so each document is listed with the purchase date of its
        // candidate.
        const QString date = ksb::assets::shortDate(CDStmp.FieldByName(QStringLiteral("datumaank")).AsFloat());
        // Moves only the cursor of CDStmp2; the candidate the user stands on stays current.
        for (CDStmp2.First(); !CDStmp2.Eof(); CDStmp2.Next()) {
            if (field(CDStmp2, "brsafpcode") != code)
                continue;
            lines << QStringLiteral("Document : ") + field(CDStmp2, "doc_dagb") + u'-' + field(CDStmp2, "doc_docnr");
            lines << QStringLiteral("Datum : ") + date;
            // The name line is left out when empty, so a document takes two or three lines in the
            // memo.
            const QString naam = field(CDStmp2, "doc_naamgem").trimmed();
            if (!naam.isEmpty())
                lines << QStringLiteral("Naam : ") + naam;
        }
    }
    MEMOdetail->setPlainText(lines.join(u'\n'));
}

// Opens the completion dialog on the current candidate. The dialog's result code is not needed:
// the display is refreshed from the row whether it was confirmed or cancelled.
void TAFS1000Form::Afwerken()
{
    if (!ksb::assets::onRow(CDStmp))
        return;
    TAFS1010Form dialog(m_dm, this);
    dialog.StelIn(CDStmp);
    ksb::ui::Presenter::instance().exec(&dialog);
    DSRtmpDataChange();
}

// Merges the documents of the selected rows on the server and returns true only when the server
// confirms it. Fewer than two selected rows give false without a message. The tables here are not
// changed, so the caller has to reread them.
bool TAFS1000Form::Samenvoegen()
{
    auto keys = ksb::assets::mergeKeys(GRIDh, CDStmp, CDStmp2);
    if (!keys)
        return false;
    try {
        auto stream = streamOf(*keys);
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_Samenvoegen(stream.get());
        if (r && r->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("Er werden %1 bedragen succesvol samengevoegd !").arg(r->xGood), this);
            return true;
        }
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Samenvoegen van bedragen niet gelukt"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Samenvoegen van bedragen kon niet worden uitgevoerd\r\r") +
                            ksb::session::failureText(e), this);
    }
    return false;
}

// Splits the current candidate through SplitsLijn. The condition is the same as the one that
// enables the button, tested again here because the code below relies on a current row with a
// single document.
bool TAFS1000Form::Uitsplitsen()
{
    if (!ksb::assets::onRow(CDStmp) || CDStmp.FieldByName(QStringLiteral("aantal_d2")).AsInteger() != 1)
        return false;
    const auto booked = ksb::assets::SplitsLijn(m_dm, this, QStringLiteral("A"), field(CDStmp, "oms").trimmed(), A_BrsAankoop,
                                                field(CDStmp, "brsafpcode").trimmed(),
                                                CDStmp.FieldByName(QStringLiteral("bedrag")).AsFloat());
    // An empty result means there is nothing to refresh, so the list and its completed candidates
    // are kept. A result that holds a value, even false, leads to a new read, and that value is
    // passed on to the caller.
    if (!booked)
        return false;
    LeesAankopen();
    return *booked;
}

// Sends the candidates with their documents to be booked, and reports the number processed or the
// failure. The list is read again after success, refusal or exception, so that it shows what the
// server still has to offer.
void TAFS1000Form::VerwerkInvesteringen()
{
    try {
        // Both tables go out whole, with no selection by status on this side; the status field
        // travels along in the XML. The two buffers live until the end of the try block, past the
        // call that reads them.
        auto candidates = streamOf(CDStmp);
        auto documents = streamOf(CDStmp2);
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_VerwerkAankopen(candidates.get(), documents.get());
        if (r && r->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Er werden %1 investeringen succesvol verwerkt").arg(r->xGood), this);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Investering(en) werden niet verwerkt"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Investering(en) konden niet worden verwerkt\r\r") + ksb::session::failureText(e),
                 this);
    }
    LeesAankopen();
}

// Decides whether the window may close. With no open table or no candidates there is nothing to
// lose, and it agrees without asking.
bool TAFS1000Form::magSluiten()
{
    if (!CDStmp.Active() || CDStmp.IsEmpty())
        return true;
    int open = 0, completed = 0;
    // Only status 1 counts as completed; every other value counts as open.
    for (CDStmp.First(); !CDStmp.Eof(); CDStmp.Next())
        ++(CDStmp.FieldByName(QStringLiteral("status")).AsInteger() == 1 ? completed : open);
    // Counting ran the cursor past the end. If the user decides to stay, the window needs a
    // current row again, and that is now the first one.
    CDStmp.First();
    // Completions live in this window only: closing loses them unless they were booked.
    QString question;
    // One question at most is asked, and open candidates come first: with two open and three
    // completed, only the open ones are mentioned.
    if (open > 0)
        question = QStringLiteral("Er zijn nog niet afgewerkte investeringen, programma toch verlaten ?");
    else if (completed > 0)
        question = QStringLiteral("Er zijn nog afgewerkte investeringen die niet geboekt werden, programma toch verlaten ?");
    if (question.isEmpty() || MsgQuestion(0, {}, question, this) == 6)
        return true;
    // After a refusal the window is brought back to the front so that the user can go on working
    // in it.
    activateWindow();
    raise();
    return false;
}

// QDialog's accept, reject and close button all end up in done, so testing here covers each way of
// closing. Returning without calling the base class keeps the dialog open.
void TAFS1000Form::done(int r)
{
    if (!magSluiten())
        return;
    QDialog::done(r);
}

void TAFS1000Form::keyReleaseEvent(QKeyEvent *event)
{
    // reject leads to done, so Escape gets the same question as the other ways of closing.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
