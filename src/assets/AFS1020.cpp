/*
 * Lets the user divide one amount into described parts and has the server book the result.
 * SplitsLijn drives it: it fills the dialog through StelIn, runs it modally, copies the chosen
 * journal, date and serialized table out, and only then makes the remote call. The parts live in
 * CDStmp beside a row with volgnr 0 that carries the undivided line and is hidden by a filter.
 * Adding or deleting a part ends in BerekenSaldo, which renews the totals and, through
 * CheckOKButton and zetKnoppen, the state of the buttons.
 */
#include "AFS1020.h"
#include "AssetFields.h"
#include "AssetsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "Format.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QBuffer>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;

namespace {

QString twoDecimals(double v)
{
    return ksb::rtl::FormatFloat(QStringLiteral("0.00"), v);
}

QLineEdit *readOnlyAmount(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMaximumWidth(130);
    return e;
}

} // namespace

// Q_INIT_RESOURCE cannot be used inside a namespace, so this helper stands outside the anonymous
// one above.
static void initAssetsResources()
{
    Q_INIT_RESOURCE(assets);
}

TAFS1020Form::TAFS1020Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    // Must come before the icons under :/assets are loaded further down.
    initAssetsResources();
    setObjectName(QStringLiteral("AFS1020Form"));
    setWindowTitle(QStringLiteral("Investering uitsplitsen"));
    CDStmp.AddField(QStringLiteral("brs"), FieldType::String, 35);
    CDStmp.AddField(QStringLiteral("volgnr"), FieldType::Integer);
    CDStmp.AddField(QStringLiteral("brsafpcode"), FieldType::String, 35);
    CDStmp.AddField(QStringLiteral("oms"), FieldType::String, 80);
    CDStmp.AddField(QStringLiteral("bedrag"), FieldType::Float);
    // Within one brs the rows follow volgnr, so the parts appear in the order in which they were
    // added.
    CDStmp.SetIndexFieldNames(QStringLiteral("brs;volgnr"));
    auto *v = new QVBoxLayout(this);
    LBLinvoms = new QLabel(this);
    LBLinvoms->setObjectName(QStringLiteral("LBLinvoms"));
    QFont bold = LBLinvoms->font();
    bold.setBold(true);
    LBLinvoms->setFont(bold);
    EDbedragInv = readOnlyAmount(this, "EDbedragInv");
    EDtotaal = readOnlyAmount(this, "EDtotaal");
    EDsaldo = readOnlyAmount(this, "EDsaldo");
    auto *head = new QFormLayout;
    // The row layout and the unit label are created without a parent; the form layout that takes
    // the row adopts them.
    const auto withUnit = [](QLineEdit *e) {
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(new QLabel(DefaultMuntSymbool));
        h->addStretch(1);
        return h;
    };
    head->addRow(LBLinvoms, withUnit(EDbedragInv));
    v->addLayout(head);
    auto *bar = new QHBoxLayout;
    BTNtoevoegen = new QPushButton(QIcon(QStringLiteral(":/assets/icons/add.svg")), QString(), this);
    BTNtoevoegen->setObjectName(QStringLiteral("BTNtoevoegen"));
    BTNtoevoegen->setToolTip(QStringLiteral("Toevoegen"));
    BTNverwijderen = new QPushButton(QIcon(QStringLiteral(":/assets/icons/delete.svg")), QString(), this);
    BTNverwijderen->setObjectName(QStringLiteral("BTNverwijderen"));
    BTNverwijderen->setToolTip(QStringLiteral("Verwijderen"));
    bar->addWidget(BTNtoevoegen);
    bar->addWidget(BTNverwijderen);
    bar->addStretch(1);
    v->addLayout(bar);
    GRIDh = ksb::assets::tableGrid(this, "GRIDh", &CDStmp,
                                   {{QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                                    {QStringLiteral("bedrag"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                                     QStringLiteral("#,##0.00")}});
    // The spare width goes to the description column, not to the amount at the end.
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    GRIDh->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);
    auto *totals = new QFormLayout;
    totals->addRow(QStringLiteral("Totaal : "), withUnit(EDtotaal));
    totals->addRow(QStringLiteral("Saldo : "), withUnit(EDsaldo));
    v->addLayout(totals);
    auto *booking = new QFormLayout;
    LBLboekjaar = new QLabel(BJKode, this);
    LBLboekjaar->setObjectName(QStringLiteral("LBLboekjaar"));
    EDbdatum = new TQVCalendar(this);
    EDbdatum->setObjectName(QStringLiteral("EDbdatum"));
    CBdagb = new QComboBox(this);
    CBdagb->setObjectName(QStringLiteral("CBdagb"));
    booking->addRow(QStringLiteral("Boeken in Boekjaar : "), LBLboekjaar);
    booking->addRow(QStringLiteral("Boekingsdatum : "), EDbdatum);
    booking->addRow(QStringLiteral("Boeken in Dagboek : "), CBdagb);
    v->addLayout(booking);
    auto *buttons = new QHBoxLayout;
    BTNok = new QPushButton(QStringLiteral("Uitsplitsing boeken"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    v->addLayout(buttons);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    const auto reporting = ksb::session::reportingFor(this);
    connect(BTNtoevoegen, &QPushButton::clicked, this, reporting([this] { VoegLijnToe(); }));
    connect(BTNverwijderen, &QPushButton::clicked, this, reporting([this] { VerwijderLijn(); }));
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { zetKnoppen(); });
    // SLdagb runs parallel to the combo, so an index finds its journal code. The bounds test gives
    // an empty code for index -1, and an empty code keeps the booking button disabled.
    connect(CBdagb, &QComboBox::currentIndexChanged, this, [this](int i) {
        SelDagb = i >= 0 && i < SLdagb.size() ? SLdagb.at(i) : QString();
        CheckOKButton();
    });
    ksb::assets::fillDepreciationJournals(m_dm, CBdagb, SLdagb);
    // Reads the selection directly, so SelDagb is right whether or not filling the combo emitted a
    // change.
    SelDagb = CBdagb->currentIndex() >= 0 ? SLdagb.value(CBdagb->currentIndex()) : QString();
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(560, UserSchaal), ksb::ui::scaled(480, UserSchaal));
    // An empty EDsaldo parses as 0, so until StelIn opens the table it is the Active test that
    // keeps the booking button off.
    CheckOKButton();
}

TAFS1020Form::~TAFS1020Form() = default;

// Prepares the dialog for one line and has to run before it is shown. Kind A selects the purchase
// title, and any other kind the sales title. With no parts yet, the total starts at 0 and the
// balance at the full pBedrag.
void TAFS1020Form::StelIn(const QString &pSoort, const QString &pOms, const QString &pBrs, const QString &pBrsAfpcode,
                          double pBedrag)
{
    setWindowTitle(pSoort == QLatin1String("A") ? QStringLiteral("Investering uitsplitsen")
                                                : QStringLiteral("Verkoopbedrag uitsplitsen"));
    CurrSoort = pSoort;
    CurrBrs = pBrs;
    CurrBrsAfpcode = pBrsAfpcode;
    LBLinvoms->setText(pOms);
    EDbedragInv->setText(twoDecimals(pBedrag));
    CDStmp.Close();
    // The filter stays off until row 0 has been posted, because that row is one the filter hides.
    CDStmp.SetFiltered(false);
    CDStmp.Open();
    CDStmp.Append();
    CDStmp.FieldByName(QStringLiteral("brs")).SetAsString(pBrs);
    CDStmp.FieldByName(QStringLiteral("volgnr")).SetAsInteger(0);
    CDStmp.FieldByName(QStringLiteral("oms")).SetAsString(pOms);
    CDStmp.FieldByName(QStringLiteral("brsafpcode")).SetAsString(pBrsAfpcode);
    CDStmp.FieldByName(QStringLiteral("bedrag")).SetAsFloat(pBedrag);
    CDStmp.Post();
    // Hides row 0 from the grid, the sum and the deletion. Without the filter, a line of 1000
    // split into 600 and 400 would total 2000.
    CDStmp.SetFilter([](const ksb::memtable::TFDMemTable &t) { return t.FieldByName(QStringLiteral("volgnr")).AsInteger() > 0; });
    CDStmp.SetFiltered(true);
    BerekenSaldo();
    EDbdatum->SetDate(WerkDatum);
}

// Sums the visible parts and derives what is still to be divided: a line of 1000 with parts of 600
// and 250 gives a total of 850 and a balance of 150. The filter must be on when this is called, or
// row 0 counts as a part.
void TAFS1020Form::BerekenSaldo()
{
    tmpTotaal = 0;
    int parts = 0;
    for (CDStmp.First(); !CDStmp.Eof(); CDStmp.Next(), ++parts)
        tmpTotaal += CDStmp.FieldByName(QStringLiteral("bedrag")).AsFloat();
    // The loop leaves the table at its end, so this puts the cursor back on a part before
    // zetKnoppen looks for a current row.
    CDStmp.First();
    tmpSaldo = EDbedragInv->text().toDouble() - tmpTotaal;
    EDtotaal->setText(twoDecimals(tmpTotaal));
    EDsaldo->setText(twoDecimals(tmpSaldo));
    CheckOKButton();
    zetKnoppen();
}

// Booking needs a zero balance, an open table with a record count of at least 2, and a journal.
// Called whenever one of these can have changed.
void TAFS1020Form::CheckOKButton()
{
    // Tests the rounded text and not tmpSaldo, so that binary remainders do not block the booking.
    // For 0.3 split into 0.1 and 0.2 the subtraction leaves about -0.00000000000000006, which two
    // decimals turn into zero.
    const bool zero = EDsaldo->text().toDouble() == 0;
    BTNok->setEnabled(zero && CDStmp.Active() && CDStmp.RecordCount() >= 2 && !SelDagb.isEmpty());
}

void TAFS1020Form::zetKnoppen()
{
    BTNtoevoegen->setEnabled(CDStmp.Active());
    BTNverwijderen->setEnabled(ksb::assets::onRow(CDStmp));
}

// Asks for a description and an amount and stores them as a new part. The remaining balance is the
// proposed amount, so accepting it closes the split: with 600 of 1000 assigned, 400 is offered.
void TAFS1020Form::VoegLijnToe()
{
    TEditParamsForm params(this, QStringLiteral("Bedrag"));
    params.SetBounds(350, 120, 5);
    params.CreateGroup(QStringLiteral("main"), QString());
    params.AddStringParam(QStringLiteral("main"), QStringLiteral("oms"), QStringLiteral("Omschrijving : "), 200, LBLinvoms->text(), 80);
    const double saldo = EDsaldo->text().toDouble();
    params.AddNumberParam(QStringLiteral("main"), QStringLiteral("bedrag"), QStringLiteral("Bedrag : "), 100, saldo, DefaultDec, saldo,
                          0, DefaultMuntSymbool);
    const bool ok = ksb::ui::Presenter::instance().exec(&params) == QDialog::Accepted;
    // Done before the result is tested, so this window comes back to the front after a cancel as
    // well.
    activateWindow();
    raise();
    if (!ok)
        return;
    // Takes the highest number plus one rather than a count: after part 1 of parts 1 and 2 is
    // deleted, the next one becomes 3 and does not collide with 2. Row 0 takes part in the search,
    // so the first part gets number 1.
    int highest = 0;
    CDStmp.SetFiltered(false);
    for (CDStmp.First(); !CDStmp.Eof(); CDStmp.Next())
        highest = std::max(highest, CDStmp.FieldByName(QStringLiteral("volgnr")).AsInteger());
    CDStmp.Append();
    CDStmp.FieldByName(QStringLiteral("brs")).SetAsString(CurrBrs);
    CDStmp.FieldByName(QStringLiteral("volgnr")).SetAsInteger(highest + 1);
    CDStmp.FieldByName(QStringLiteral("brsafpcode")).SetAsString(CurrBrsAfpcode);
    CDStmp.FieldByName(QStringLiteral("oms")).SetAsString(params.GetValue(QStringLiteral("main"), QStringLiteral("oms")).AsString());
    CDStmp.FieldByName(QStringLiteral("bedrag"))
        .SetAsFloat(params.GetValue(QStringLiteral("main"), QStringLiteral("bedrag")).AsExtended());
    CDStmp.Post();
    // Must be on again before BerekenSaldo, which would otherwise add the undivided line to the
    // total.
    CDStmp.SetFiltered(true);
    BerekenSaldo();
}

// Removes the current part and leaves the numbers of the others as they are. The filter keeps row
// 0 from becoming the current row, so the line itself stays.
void TAFS1020Form::VerwijderLijn()
{
    if (!ksb::assets::onRow(CDStmp))
        return;
    CDStmp.Delete();
    BerekenSaldo();
}

void TAFS1020Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

namespace ksb::assets {

// The empty result means that the server was not called; false means that the call was made or
// tried and did not succeed, and that the user has seen the message.
std::optional<bool> SplitsLijn(TDMForm *dm, QWidget *owner, const QString &kind, const QString &oms, const QString &brs,
                               const QString &code, double amount)
{
    // These outlive the dialog, which is destroyed at the end of the inner block, before the
    // server is called.
    QString dagb;
    double datum = 0;
    QBuffer stream;
    {
        TAFS1020Form dialog(dm, owner);
        dialog.StelIn(kind, oms, brs, code, amount);
        if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
            return std::nullopt;
        dagb = dialog.SelDagb;
        datum = dialog.EDbdatum->Date();
        try {
            // Every row travels: the line with volgnr 0 and the parts.
            dialog.CDStmp.SetFiltered(false);
            // The data has to be set before the buffer is opened, since QBuffer ignores setData
            // while it is open.
            stream.setData(dialog.CDStmp.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML));
            stream.open(QIODevice::ReadOnly);
        } catch (const std::exception &) {
            MsgError(0, {}, QStringLiteral("FOUT : bij verwerken Uitsplitsingen"), owner);
            return std::nullopt;
        }
    }
    // The booking is sent once. A missing result, a refusal and an exception all lead to an error
    // message and false.
    try {
        auto proxy = dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->A_Uitsplitsen(kind, BJnr, dagb, datum, &stream);
        if (r && r->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("Uitsplitsing werd succesvol geboekt !"), owner);
            return true;
        }
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Investering werden niet uigesplitst"), r.get(), owner);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Investering konden niet worden uitgesplitst\r\r") + ksb::session::failureText(e),
                 owner);
    }
    return false;
}

} // namespace ksb::assets
