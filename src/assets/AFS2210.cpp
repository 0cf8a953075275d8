/*
 * Lets the user pick the sales lines that make up the selling price of an investment. LeesVerkopen
 * fetches the waiting lines into CDSv and groups them by brsafpcode: CDStmp gets one candidate row
 * per code with a summed amount, CDStmp2 a row per document. Moving through CDStmp fires
 * DSRtmpDataChange, which shows the price and sets the buttons and menu actions. Merging and
 * splitting are done on the server, so each is followed by a fresh read. The caller takes price
 * and code from the current row, not from the grid's selection.
 */
#include "AFS2210.h"
#include "NamedControls.h"
#include "AFS1020.h"
#include "AssetTables.h"
#include "AssetsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QAction>
#include <QBuffer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

QString fieldText(const TFDMemTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name)).AsString();
}

// The documents of a candidate, one per line: the field holds them with a carriage
// return between them, which the grid would not break on.
class DocumentLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Changes only the text that is painted; the value in the table keeps its carriage returns.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return QStyledItemDelegate::displayText(value, locale).replace(u'\r', QChar::LineSeparator);
    }
};

} // namespace

TAFS2210Form::TAFS2210Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm), DSRtmp(&CDStmp)
{
    setObjectName(QStringLiteral("AFS2210Form"));
    setWindowTitle(QStringLiteral("Bepalen verkoopprijs Investering"));
    auto *v = new QVBoxLayout(this);
    // The fields are defined before the grid is built on them. A failure is remembered in
    // CreateFormOk, and the list is then not read.
    CreateFormOk = MaakTabellen();
    GRIDh = ksb::assets::tableGrid(this, "GRIDh", &CDStmp,
                                   {{QStringLiteral("brs"), QStringLiteral("Rek.Nr")},
                                    {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                                    {QStringLiteral("bedrag"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                                     FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB},
                                    {QStringLiteral("aantal_d2"), QStringLiteral("#Doc"), Qt::AlignCenter},
                                    {QStringLiteral("CFcomm"), QStringLiteral("Document(en)")}});
    // Several candidates can be marked at once, which is what merging works on. The price still
    // follows the single current row of CDStmp.
    GRIDh->setSelectionMode(QAbstractItemView::MultiSelection);
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    // Section 1 is oms and column 4 below is CFcomm, counted from 0 in the column list above.
    // Inserting or moving a column there means changing these numbers too.
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GRIDh->setWordWrap(true);
    GRIDh->setItemDelegateForColumn(4, new DocumentLinesDelegate(GRIDh));
    v->addWidget(GRIDh, 1);
    auto *price = new QHBoxLayout;
    EDverkoopprijs = new QLineEdit(this);
    EDverkoopprijs->setObjectName(QStringLiteral("EDverkoopprijs"));
    // The text of this field is where the price is kept: DSRtmpDataChange writes it and
    // Verkoopprijs parses it back. Making it editable would let the price differ from the
    // candidate whose code is returned.
    EDverkoopprijs->setReadOnly(true);
    EDverkoopprijs->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EDverkoopprijs->setMaximumWidth(140);
    LBLmu = new QLabel(DefaultMuntSymbool, this);
    LBLmu->setObjectName(QStringLiteral("LBLmu"));
    price->addStretch(1);
    price->addWidget(new QLabel(QStringLiteral("Verkoopprijs : ")));
    price->addWidget(EDverkoopprijs);
    price->addWidget(LBLmu);
    v->addLayout(price);
    auto *buttons = new QHBoxLayout;
    using ksb::ui::plainButton;
    // The list is read again whether or not the merge succeeded, so the result of Samenvoegen is
    // not needed here. The split button and both menu actions work the same way.
    BTNsamenvoegen = plainButton(this, "BTNsamenvoegen", QStringLiteral("Verkopen Samenvoegen"), [this] {
        Samenvoegen();
        LeesVerkopen();
    });
    BTNsplitsen = plainButton(this, "BTNsplitsen", QStringLiteral("Verkopen Splitsen"), [this] {
        Uitsplitsen();
        LeesVerkopen();
    });
    BTNok = new QPushButton(QStringLiteral("Ok"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addWidget(BTNsamenvoegen);
    buttons->addWidget(BTNsplitsen);
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    v->addLayout(buttons);
    // Closes with a result only for a price other than 0. Selling at 0 goes through the separate
    // button of the sale dialog.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (Verkoopprijs() != 0)
            accept();
    });
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    GRIDh->setContextMenuPolicy(Qt::ActionsContextMenu);
    PM_Samenvoegen = new QAction(QStringLiteral("Verkopen samenvoegen"), GRIDh);
    PM_Samenvoegen->setObjectName(QStringLiteral("PM_Samenvoegen"));
    PM_Uitsplitsen = new QAction(QStringLiteral("Verkopen uitsplitsen"), GRIDh);
    PM_Uitsplitsen->setObjectName(QStringLiteral("PM_Uitsplitsen"));
    GRIDh->addAction(PM_Samenvoegen);
    GRIDh->addAction(PM_Uitsplitsen);
    const auto reporting = ksb::session::reportingFor(this);
    connect(PM_Samenvoegen, &QAction::triggered, this, reporting([this] {
                Samenvoegen();
                LeesVerkopen();
            }));
    connect(PM_Uitsplitsen, &QAction::triggered, this, reporting([this] {
                Uitsplitsen();
                LeesVerkopen();
            }));
    // Connected only now because the handler uses the menu actions, the price field and BTNok,
    // which must all exist before a first signal arrives.
    connect(&DSRtmp, &ksb::memtable::TDataSource::dataChanged, this, [this] { DSRtmpDataChange(); });
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(820, UserSchaal), ksb::ui::scaled(460, UserSchaal));
    if (CreateFormOk)
        LeesVerkopen();
    // Needed for the case where the tables could not be made and nothing was read: it sets the
    // price to 0 and disables BTNok.
    DSRtmpDataChange();
}

TAFS2210Form::~TAFS2210Form() = default;

// Reports failure through the return value alone; no message is shown.
bool TAFS2210Form::MaakTabellen()
{
    try {
        CDStmp.AddField(QStringLiteral("brsafpcode"), FieldType::String, 35);
        CDStmp.AddField(QStringLiteral("brs"), FieldType::String, 6);
        CDStmp.AddField(QStringLiteral("oms"), FieldType::String, 80);
        CDStmp.AddField(QStringLiteral("bedrag"), FieldType::Float);
        CDStmp.AddField(QStringLiteral("aantal_d2"), FieldType::Integer);
        CDStmp.AddField(QStringLiteral("comm"), FieldType::Blob);
        CDStmp.AddCalcField(QStringLiteral("CFcomm"), FieldType::String, 255);
        // comm holds one UTF-8 line per document, separated by line feeds. The calculated CFcomm
        // joins them with carriage returns, the separator that DocumentLinesDelegate looks for.
        CDStmp.SetOnCalcFields([](TFDMemTable &t) {
            t.FieldByName(QStringLiteral("CFcomm"))
                .SetAsString(QString::fromUtf8(t.FieldByName(QStringLiteral("comm")).AsBytes()).split(u'\n').join(u'\r'));
        });
        CDStmp.SetIndexFieldNames(QStringLiteral("brsafpcode"));
        ksb::assets::defineDocumentTable(CDStmp2, false);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Rebuilds the candidates from the server. A failed call gives a message and the dialog stays
// open; a successful result without a QRY set simply leaves the list empty.
void TAFS2210Form::LeesVerkopen()
{
    // Keeps the rows added below from each firing DSRtmpDataChange. It is switched on again after
    // the catch, so a failed read does not leave the form without updates.
    DSRtmp.SetEnabled(false);
    // Every read has to start from empty tables, because the loop adds amounts and counts to any
    // candidate it finds.
    CDStmp.Close();
    CDStmp.Open();
    CDStmp2.Close();
    CDStmp2.Open();
    CDSv.Close();
    try {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        std::unique_ptr<TResult> r;
        auto sets = proxy->A_AFSh_NewAanVer_Get(QStringLiteral("V"), r);
        if (!r || !r->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Verkopen konden niet worden ingelezen"), r.get(), this);
        } else if (sets && sets->GetDataSet(QStringLiteral("QRY"))) {
            CDSv.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
            for (CDSv.First(); !CDSv.Eof(); CDSv.Next()) {
                const QString code = fieldText(CDSv, "brsafpcode").trimmed();
                // Credit counts as positive. A line with 1000 credit and a second one with 200
                // debit under the same code give 1000 and -200, so the candidate shows 800.
                const double amount = CDSv.FieldByName(QStringLiteral("crbasis")).AsFloat() -
                                      CDSv.FieldByName(QStringLiteral("dbbasis")).AsFloat();
                const QString line = fieldText(CDSv, "soortdoc") + u'-' + fieldText(CDSv, "dagb").trimmed() + u'-' + fieldText(CDSv, "doc") +
                                     fieldText(CDSv, "revisie") + QStringLiteral(" van ") +
                                     ksb::assets::shortDate(CDSv.FieldByName(QStringLiteral("bdatum")).AsFloat());
                // The number passed for a document is its position within the candidate plus one:
                // the first gets 2, and when the second raises aantal_d2 to 2 it gets 3.
                int volgnr = 2;
                // The code was trimmed before the lookup and is stored trimmed, so padding does
                // not split a group. Only amount, count and document text grow; brs and oms stay
                // those of the first line met.
                if (CDStmp.Locate(QStringLiteral("brsafpcode"), code)) {
                    CDStmp.Edit();
                    CDStmp.FieldByName(QStringLiteral("bedrag")).SetAsFloat(CDStmp.FieldByName(QStringLiteral("bedrag")).AsFloat() + amount);
                    const int count = CDStmp.FieldByName(QStringLiteral("aantal_d2")).AsInteger() + 1;
                    CDStmp.FieldByName(QStringLiteral("aantal_d2")).SetAsInteger(count);
                    CDStmp.FieldByName(QStringLiteral("comm"))
                        .SetAsBytes(CDStmp.FieldByName(QStringLiteral("comm")).AsBytes() + '\n' + line.toUtf8());
                    CDStmp.Post();
                    volgnr = count + 1;
                } else {
                    CDStmp.Append();
                    CDStmp.FieldByName(QStringLiteral("brsafpcode")).SetAsString(code);
                    CDStmp.FieldByName(QStringLiteral("brs")).SetAsString(fieldText(CDSv, "brs"));
                    CDStmp.FieldByName(QStringLiteral("oms")).SetAsString(fieldText(CDSv, "oms"));
                    CDStmp.FieldByName(QStringLiteral("bedrag")).SetAsFloat(amount);
                    CDStmp.FieldByName(QStringLiteral("aantal_d2")).SetAsInteger(1);
                    CDStmp.FieldByName(QStringLiteral("comm")).SetAsBytes(line.toUtf8());
                    CDStmp.Post();
                }
                ksb::assets::addDocumentRow(CDStmp2, CDSv, code, volgnr, false);
            }
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Verkopen konden niet worden ingelezen\r\r") + ksb::session::failureText(e), this);
    }
    DSRtmp.SetEnabled(true);
    GRIDh->clearSelection();
    ksb::assets::placeRow(GRIDh, CDStmp, -1);
    // Candidates with several documents need taller rows, so the heights are computed again once
    // all the text is in place.
    GRIDh->resizeRowsToContents();
    DSRtmpDataChange();
}

// Starts from both actions off and a price of 0, which is what remains without a current row.
// Merging is offered on any row, splitting only when the candidate consists of exactly one
// document.
void TAFS2210Form::DSRtmpDataChange()
{
    PM_Samenvoegen->setEnabled(false);
    PM_Uitsplitsen->setEnabled(false);
    double price = 0;
    if (ksb::assets::onRow(CDStmp)) {
        price = CDStmp.FieldByName(QStringLiteral("bedrag")).AsFloat();
        PM_Samenvoegen->setEnabled(true);
        PM_Uitsplitsen->setEnabled(CDStmp.FieldByName(QStringLiteral("aantal_d2")).AsInteger() == 1);
    }
    EDverkoopprijs->setText(ksb::rtl::FormatFloat(QStringLiteral("0.00"), price));
    CheckOKButton();
}

void TAFS2210Form::CheckOKButton()
{
    BTNok->setEnabled(Verkoopprijs() != 0);
}

// Gives the price rounded as shown, not the raw bedrag. Text that cannot be parsed yields 0, which
// CheckOKButton treats as no price.
double TAFS2210Form::Verkoopprijs() const
{
    return EDverkoopprijs->text().toDouble();
}

// Empty when there is no current row.
QString TAFS2210Form::BrsAfpCode() const
{
    return ksb::assets::onRow(CDStmp) ? fieldText(CDStmp, "brsafpcode") : QString();
}

// Merges the candidates for which mergeKeys supplies keys. Without keys it returns false and makes
// no server call; true means the server confirmed the merge.
bool TAFS2210Form::Samenvoegen()
{
    auto keys = ksb::assets::mergeKeys(GRIDh, CDStmp, CDStmp2);
    if (!keys)
        return false;
    try {
        QBuffer stream;
        // The data must be set before the buffer is opened, since QBuffer refuses setData while
        // open. The buffer is a local that outlives the call reading from it.
        stream.setData(keys->SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML));
        stream.open(QIODevice::ReadOnly);
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_Samenvoegen(&stream);
        if (r && r->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("Er werden %1 Samenvoegen succesvol !!").arg(r->xGood), this);
            return true;
        }
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Samenvoegen van bedragen werd niet verwerkt"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Samenvoegen van bedragen kon niet worden verwerkt\r\r") +
                            ksb::session::failureText(e), this);
    }
    return false;
}

bool TAFS2210Form::Uitsplitsen()
{
    // The split needs a candidate of one sales line, whichever control asked for it.
    if (!ksb::assets::onRow(CDStmp) || CDStmp.FieldByName(QStringLiteral("aantal_d2")).AsInteger() != 1)
        return false;
    const auto booked = ksb::assets::SplitsLijn(m_dm, this, QStringLiteral("V"), fieldText(CDStmp, "oms").trimmed(), A_BrsVerkoop,
                                                fieldText(CDStmp, "brsafpcode").trimmed(),
                                                CDStmp.FieldByName(QStringLiteral("bedrag")).AsFloat());
    // SplitsLijn may return no value at all; that counts as not booked, just like false.
    return booked.value_or(false);
}

void TAFS2210Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
