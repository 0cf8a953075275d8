/*
 * Shows the bookings and the summary of one OSS declaration, lets a user add, change or delete
 * bookings, and exports the declaration as XML. Open copies the declaration's key from a list row,
 * and Lees uses it to fetch both tables, CDSd for the bookings and CDSd2 for the summary. Edits
 * pass through the single record CurrOSSd: Toevoegen or Wijzigen fills it and sets CurrMode,
 * Bewaren sends it, and Lees then fetches the server's state again. ReadOssTwice is the
 * read-with-retry used here and by the list window.
 */
#include "KSB3810.h"
#include "DialogParts.h"
#include "ServerTextFile.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "SafePath.h"
#include "TFDJSONDataSets.h"
#include "WindowKeys.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// Rates as "21.00%"; in the bookings the date, document and name columns calculated per row.
class OssTexts : public QIdentityProxyModel {
public:
    // Both columns are positions in the source model's column list. The default of -1 matches no
    // real cell, so a grid without a tick column leaves it out.
    OssTexts(int rateColumn, QObject *parent, int checkColumn = -1)
        : QIdentityProxyModel(parent), m_rate(rateColumn), m_check(checkColumn)
    {
    }
    std::function<QString(int row, int column)> calculated; // empty text: the stored value
    QVariant data(const QModelIndex &index, int role) const override
    {
        // A booking changed or entered by hand carries a tick.
        if (index.column() == m_check) {
            // The tick comes from the raw value, since the formatted text of the cell is no
            // dependable boolean.
            if (role == Qt::CheckStateRole)
                return QIdentityProxyModel::data(index, ksb::memtable::TableModel::RawValueRole).toBool() ? Qt::Checked
                                                                                                          : Qt::Unchecked;
            // The stored value gets no text of its own, so the cell shows just the tick.
            if (role == Qt::DisplayRole)
                return QString();
        }
        if (role == Qt::DisplayRole) {
            if (calculated) {
                // The test is for null, not for empty: a null text falls through to the rate and
                // stored values, while an empty but non-null text leaves the cell blank.
                const QString text = calculated(index.row(), index.column());
                if (!text.isNull())
                    return text;
            }
            if (index.column() == m_rate) {
                // The raw number is formatted rather than the model's text; a null rate converts
                // to 0 and shows as zero percent.
                const QVariant raw = QIdentityProxyModel::data(index, ksb::memtable::TableModel::RawValueRole);
                return ksb::rtl::FormatFloat(QStringLiteral("0.00"), raw.toDouble()) + QLatin1Char('%');
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    int m_rate, m_check;
};

QPushButton *captionedButton(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

// Signed, so that negative turnover can be entered, with two decimals. The read-only form is for
// an amount the window calculates itself.
TTMSFNCEdit *amount(const char *name, bool readOnly)
{
    auto *e = new TTMSFNCEdit;
    e->setObjectName(QLatin1String(name));
    e->SetEditType(etSignedFloat);
    e->SetPrecision(2);
    e->SetFloatValue(0);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

// Runs the read at most twice and stops at the first success. A first failure stays silent,
// whether refusal or exception; only the second one is shown, followed by the closing message.
// Callers can do without the return value by checking whether their tables are open. The read
// callback may run twice, so it has to clear what an earlier attempt left behind.
bool ReadOssTwice(TDMForm *dm, QWidget *owner,
                  const std::function<bool(TKSBServerMethodsClient &, std::unique_ptr<TResult> &)> &read)
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const bool last = attempt == 2;
        try {
            // The second attempt passes true to GetKSBServerMethodsClient, the first passes false.
            // Without a data module both attempts get no proxy, and only the closing message
            // appears.
            auto proxy = dm ? dm->GetKSBServerMethodsClient(last) : nullptr;
            if (!proxy)
                continue;
            // A new result for each attempt, so an error from the first cannot be shown as that of
            // the second. It may still be null when the message is built.
            std::unique_ptr<TResult> r;
            if (read(*proxy, r))
                return true;
            if (last)
                MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de OSS aangifte niet openen."), r.get(), owner);
        } catch (const std::exception &e) {
            if (last)
                MsgError(2, {}, ksb::session::failureText(e), owner);
        }
    }
    MsgError(1, {}, QStringLiteral("Actie mislukt, Gelieve Quarnel opnieuw op te starten "), owner);
    return false;
}

TKSB3810Form::TKSB3810Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3810Form"));
    setWindowTitle(QStringLiteral("Detail OSS Boekingen / Aangifte"));
    // One record serves the whole life of the window; adding, changing and deleting all reuse it.
    CurrOSSd = ksb::datasnap::makeRecord<TOSSd>();

    // ---- bookings ----
    LBLboekingen = new QLabel;
    LBLboekingen->setObjectName(QStringLiteral("LBLboekingen"));
    GRIDd = ksb::declarations::RowGrid("GRIDd", nullptr);
    auto *bookingsModel = new ksb::memtable::TableModel(
        &CDSd,
        {{QStringLiteral("bdatum"), QStringLiteral("Datum")},
         {QStringLiteral("doc"), QStringLiteral("Doc.nr")},
         {QStringLiteral("klnr"), QStringLiteral("Kl.nr")},
         {QStringLiteral("naam1"), QStringLiteral("Naam")},
         {QStringLiteral("isoafk"), QStringLiteral("Land")},
         {QStringLiteral("supplytype"), QStringLiteral("Supplytype")},
         {QStringLiteral("vatratetype"), QStringLiteral("Vatrate type")},
         {QStringLiteral("tarief"), QStringLiteral("BTW tarief"), Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("omzet"), QStringLiteral("Omzet"), Qt::AlignRight | Qt::AlignVCenter, FormatB},
         {QStringLiteral("btw"), QStringLiteral("BTW"), Qt::AlignRight | Qt::AlignVCenter, FormatB},
         {QStringLiteral("manmod"), QString(QChar(0xA0)), Qt::AlignHCenter | Qt::AlignVCenter}},
        this);
    // Column 7 is "tarief" and column 10 is "manmod" in the list above; inserting a column before
    // them means changing these numbers and the ones in the function below.
    auto *bookings = new OssTexts(7, this, 10);
    bookings->calculated = [this](int row, int column) {
        // Date, document and name come from the lists Lees builds, by row number. Other columns,
        // and rows beyond the end of a list, give a null text, so OssTexts goes on to the stored
        // value.
        const QStringList *list = column == 0 ? &m_cfDatum : column == 1 ? &m_cfDoc : column == 3 ? &m_cfNaam : nullptr;
        return list && row < list->size() ? list->at(row) : QString();
    };
    bookings->setSourceModel(bookingsModel);
    GRIDd->setModel(bookings);
    StyleGrid(GRIDd);
    BTNoverzicht = captionedButton("BTNoverzicht", QStringLiteral("Overzicht boekingen"));
    BTNaangifte = captionedButton("BTNaangifte", QStringLiteral("Aangifte"));
    BTNtoevoegen = new QPushButton(QIcon(QStringLiteral(":/declarations/icons/add.svg")), QString());
    BTNtoevoegen->setObjectName(QStringLiteral("BTNtoevoegen"));
    BTNwijzigen = new QPushButton(QIcon(QStringLiteral(":/declarations/icons/edit.svg")), QString());
    BTNwijzigen->setObjectName(QStringLiteral("BTNwijzigen"));
    BTNverwijderen = new QPushButton(QIcon(QStringLiteral(":/declarations/icons/delete.svg")), QString());
    BTNverwijderen->setObjectName(QStringLiteral("BTNverwijderen"));
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        ksb::ui::makePlainButton(b);
    auto *bookingsPage = new QWidget;
    auto *bl = new QVBoxLayout(bookingsPage);
    auto *toolbar = new QHBoxLayout;
    toolbar->addWidget(LBLboekingen, 1);
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        toolbar->addWidget(b);
    bl->addLayout(toolbar);
    bl->addWidget(GRIDd, 1);

    // ---- the edit panel of one booking ----
    LBLedit = new QLabel;
    LBLedit->setObjectName(QStringLiteral("LBLedit"));
    CBiu_isoafk = new QComboBox;
    CBiu_isoafk->setObjectName(QStringLiteral("CBiu_isoafk"));
    CBiu_supplytype = new QComboBox;
    CBiu_supplytype->setObjectName(QStringLiteral("CBiu_supplytype"));
    // These texts are stored in the booking as they stand and are looked up again by Wijzigen, so
    // translating them would break both directions.
    CBiu_supplytype->addItems({QStringLiteral("GOODS"), QStringLiteral("SERVICES")});
    CBiu_vatratetype = new QComboBox;
    CBiu_vatratetype->setObjectName(QStringLiteral("CBiu_vatratetype"));
    CBiu_vatratetype->addItems({QStringLiteral("STANDARD"), QStringLiteral("REDUCED")});
    EDiu_omzet = amount("EDiu_omzet", false);
    EDiu_tarief = amount("EDiu_tarief", false);
    EDiu_btw = amount("EDiu_btw", true);
    BTNiu_ok = captionedButton("BTNiu_ok", QStringLiteral("Ok"));
    BTNiu_annuleren = captionedButton("BTNiu_annuleren", QStringLiteral("Annuleren"));
    auto *editPage = new QWidget;
    auto *ef = new QFormLayout;
    ef->addRow(QStringLiteral("Land : "), CBiu_isoafk);
    ef->addRow(QStringLiteral("OSS Supplytype : "), CBiu_supplytype);
    ef->addRow(QStringLiteral("OSS VatRateType : "), CBiu_vatratetype);
    ef->addRow(QStringLiteral("Omzet : "), EDiu_omzet);
    auto *rate = new QHBoxLayout;
    rate->addWidget(EDiu_tarief);
    rate->addWidget(new QLabel(QStringLiteral("%")));
    ef->addRow(QStringLiteral("BTW Tarief : "), rate);
    ef->addRow(QStringLiteral("BTW : "), EDiu_btw);
    auto *eb = new QHBoxLayout;
    eb->addStretch();
    eb->addWidget(BTNiu_ok);
    eb->addWidget(BTNiu_annuleren);
    auto *editBox = new QWidget;
    editBox->setMaximumWidth(480);
    auto *el = new QVBoxLayout(editBox);
    el->addWidget(LBLedit);
    el->addLayout(ef);
    el->addLayout(eb);
    auto *ep = new QVBoxLayout(editPage);
    ep->addWidget(editBox, 0, Qt::AlignLeft);
    ep->addStretch();

    // ---- the declaration ----
    LBLaangifte = new QLabel;
    LBLaangifte->setObjectName(QStringLiteral("LBLaangifte"));
    GRIDd2 = ksb::declarations::RowGrid("GRIDd2", nullptr);
    auto *summaryModel = new ksb::memtable::TableModel(
        &CDSd2,
        {{QStringLiteral("isoafk"), QStringLiteral("ISO code")},
         {QStringLiteral("land"), QStringLiteral("Land")},
         {QStringLiteral("supplytype"), QStringLiteral("Supply type")},
         {QStringLiteral("vatratetype"), QStringLiteral("Vatrate type")},
         {QStringLiteral("tarief"), QStringLiteral("BTW tarief"), Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("omzet"), QStringLiteral("Omzet"), Qt::AlignRight | Qt::AlignVCenter, FormatB},
         {QStringLiteral("btw"), QStringLiteral("BTW"), Qt::AlignRight | Qt::AlignVCenter, FormatB}},
        this);
    // Here "tarief" is column 4. No tick column and no calculated function are set, so only the
    // rate gets special treatment.
    auto *summary = new OssTexts(4, this);
    summary->setSourceModel(summaryModel);
    GRIDd2->setModel(summary);
    StyleGrid(GRIDd2);
    EDbestand = new QLineEdit;
    EDbestand->setObjectName(QStringLiteral("EDbestand"));
    BTNbestand = captionedButton("BTNbestand", QStringLiteral("..."));
    BTNbestand->setMaximumWidth(36);
    BTNexporteren = captionedButton("BTNexporteren", QStringLiteral("Exporteren naar XML"));
    auto *declarationPage = new QWidget;
    auto *dl = new QVBoxLayout(declarationPage);
    dl->addWidget(LBLaangifte);
    dl->addWidget(GRIDd2, 1);
    auto *file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("Bestand : ")));
    file->addWidget(EDbestand, 1);
    file->addWidget(BTNbestand);
    file->addWidget(BTNexporteren);
    dl->addLayout(file);

    Pages = new QStackedWidget;
    Pages->setObjectName(QStringLiteral("Pages"));
    // The order fixes the page numbers used throughout: 0 for the bookings, 1 for the edit panel,
    // 2 for the declaration.
    Pages->addWidget(bookingsPage);
    Pages->addWidget(editPage);
    Pages->addWidget(declarationPage);
    auto *left = new QVBoxLayout;
    left->addWidget(BTNoverzicht);
    left->addWidget(BTNaangifte);
    left->addStretch();
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(left);
    outer->addWidget(Pages, 1);

    const auto on = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    on(BTNoverzicht, [this] { ToonPagina(0); });
    on(BTNaangifte, [this] { ToonPagina(2); });
    on(BTNtoevoegen, [this] { Toevoegen(); });
    on(BTNwijzigen, [this] { Wijzigen(); });
    on(BTNverwijderen, [this] { Verwijderen(); });
    on(BTNiu_ok, [this] { Bewaren(); });
    on(BTNiu_annuleren, [this] { ToonPagina(0); });
    on(BTNbestand, [this] { KiesBestand(); });
    on(BTNexporteren, [this] { Exporteren(); });
    // The VAT follows each change of turnover or rate, so the read-only field that Bewaren stores
    // stays in step with what was typed.
    connect(EDiu_omzet, &QLineEdit::textChanged, this, [this] { BerekenBTW(); });
    connect(EDiu_tarief, &QLineEdit::textChanged, this, [this] { BerekenBTW(); });
    connect(GRIDd, &QTableView::doubleClicked, this, [this] { ksb::session::runReportingFailure([this] { Wijzigen(); }, this); });
    // This has to come after setModel, which gives the grid a new selection model; a connection to
    // the earlier one would never see a row change.
    connect(GRIDd->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { toonKnoppen(); });

    // The member states of the dossier's countries, in the table's order.
    if (m_dm) {
        auto &landen = m_dm->CDSlanden;
        // With the filter off the loop sees all countries, not just those another window had
        // narrowed the shared table down to.
        landen.SetFiltered(false);
        if (landen.Active())
            for (landen.First(); !landen.Eof(); landen.Next())
                if (landen.FieldByName(QStringLiteral("eu")).AsString().trimmed() == QLatin1String("J")) {
                    // SLisoafk and the combo box grow together, so the same index means the same
                    // country in both. Wijzigen and Bewaren rely on this; sorting the box alone
                    // would store wrong country codes.
                    SLisoafk << landen.FieldByName(QStringLiteral("isoafk")).AsString().trimmed();
                    CBiu_isoafk->addItem(landen.FieldByName(QStringLiteral("land")).AsString().trimmed());
                }
    }
    ksb::ui::installEnterAsTab(this);
    RestorePosition(m_dm, QStringLiteral("KSB3810"), this, 1100, 560);
    ToonPagina(0);
}

TKSB3810Form::~TKSB3810Form() = default;

// The table must already stand on the wanted record. Its values are copied, so later refreshes use
// CurrJaar and CurrVolgnr and do not depend on the list window's table. CurrKM and CurrPeriod go
// into the file name of the export.
void TKSB3810Form::Open(const ksb::memtable::TFDMemTable &pDS)
{
    const auto field = [&](const char *name) { return pDS.FieldByName(QLatin1String(name)); };
    CurrJaar = field("jaar").AsInteger();
    CurrVolgnr = field("volgnr").AsInteger();
    CurrKM = field("km").AsString().trimmed();
    CurrPeriod = field("period").AsInteger();
    const QString oms = field("oms").AsString().trimmed();
    LBLboekingen->setText(QStringLiteral("OSS Boekingen ") + oms);
    LBLaangifte->setText(QStringLiteral("OSS Aangifte ") + oms);
    setWindowTitle(QStringLiteral("Detail OSS Boekingen / Aangifte - ") + oms);
    Lees();
}

// Closes both tables, fetches them in one call and rebuilds the calculated texts. After a refused
// read the tables stay closed, which toonKnoppen turns into disabled edit buttons; without any
// connection the lambda does not run and the old rows remain.
void TKSB3810Form::Lees()
{
    ReadOssTwice(m_dm, this, [this](TKSBServerMethodsClient &proxy, std::unique_ptr<TResult> &r) {
        CDSd.Close();
        CDSd2.Close();
        auto sets = proxy.B_OSSd_Get(CurrJaar, CurrVolgnr, r);
        auto *d = sets ? sets->GetDataSet(QStringLiteral("OSSD")) : nullptr;
        auto *d2 = sets ? sets->GetDataSet(QStringLiteral("OSSD2")) : nullptr;
        // Both tables are required: bookings without their summary count as a failed read and lead
        // to another attempt.
        if (!r || !r->IsSuccess || !d || !d2)
            return false;
        // The calculated columns first: the grid asks for them as soon as the rows come.
        m_cfDoc.clear();
        m_cfDatum.clear();
        m_cfNaam.clear();
        // A separate copy is walked, so that the loop does not move the record of CDSd or bring
        // rows into the grid before their texts are ready.
        ksb::memtable::TFDMemTable rows;
        rows.AppendData(*d);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const auto text = [&](const char *name) { return rows.FieldByName(QLatin1String(name)).AsString().trimmed(); };
            // A document number of -1 marks a booking entered by hand, which has no document or
            // date to show. It still adds one entry to each list, because the grid finds the texts
            // by row number and a skipped entry would shift the rows below.
            if (rows.FieldByName(QStringLiteral("doc_bjnr")).AsInteger() == -1) {
                m_cfNaam << QStringLiteral("(Manuele boeking)");
                m_cfDoc << QStringLiteral("");
                m_cfDatum << QStringLiteral("");
                continue;
            }
            // The town follows the name after a space, and the space is left out when there is no
            // town.
            m_cfNaam << (text("naam1") + (text("gem").isEmpty() ? QString() : QLatin1Char(' ') + text("gem")));
            // Kind, journal and number are joined with dashes: "V", "1" and "25" give "V-1-25".
            m_cfDoc << text("doc_soortdoc") + QLatin1Char('-') + text("doc_dagb") + QLatin1Char('-') + text("doc");
            m_cfDatum << ksb::rtl::ShortDateText(rows.FieldByName(QStringLiteral("bdatum")).AsDateTime());
        }
        CDSd.AppendData(*d);
        CDSd2.AppendData(*d2);
        return true;
    });
    if (CDSd.Active() && CDSd.RecordCount() > 0)
        GRIDd->setCurrentIndex(GRIDd->model()->index(0, 0));
    GRIDd->resizeColumnsToContents();
    GRIDd2->resizeColumnsToContents();
    toonKnoppen();
}

// Changing and deleting need a selected booking and at least ulUser; adding needs only the open
// table and that level. Exporting depends on the level alone.
void TKSB3810Form::toonKnoppen()
{
    const bool user = KSBLevel >= ulUser;
    const bool row = CDSd.Active() && GRIDd->currentIndex().isValid();
    BTNtoevoegen->setEnabled(user && CDSd.Active());
    BTNwijzigen->setEnabled(user && row);
    BTNverwijderen->setEnabled(user && row);
    BTNexporteren->setEnabled(user);
}

void TKSB3810Form::ToonPagina(int pPagina)
{
    Pages->setCurrentIndex(pPagina);
    // The proposed path is filled in on each visit to the declaration page, so it replaces a path
    // chosen earlier.
    if (pPagina == 2)
        EDbestand->setText(VoorgesteldBestand());
}

// Moves CDSd to the selected grid row and loads that booking into CurrOSSd. Row 0 of the grid is
// record 1. False means there is no usable row or the record could not be read; callers must then
// leave CurrOSSd alone.
bool TKSB3810Form::leesHuidige()
{
    const QModelIndex i = GRIDd->currentIndex();
    if (!CDSd.Active() || !i.isValid() || i.row() >= CDSd.RecordCount())
        return false;
    CDSd.SetRecNo(i.row() + 1);
    return CurrOSSd->ReadFomDS(CDSd);
}

void TKSB3810Form::Toevoegen()
{
    CurrMode = QStringLiteral("I");
    LBLedit->setText(QStringLiteral("Toevoegen"));
    // Reset first, since the record may still hold the last booking that was edited or deleted.
    // The key of the declaration is set afterwards, so that the reset cannot wipe it.
    CurrOSSd->Initialiseren();
    CurrOSSd->Jaar = CurrJaar;
    CurrOSSd->Volgnr = CurrVolgnr;
    // Without any member states the box stays at -1, and Bewaren then refuses to store the
    // booking.
    CBiu_isoafk->setCurrentIndex(CBiu_isoafk->count() > 0 ? 0 : -1);
    CBiu_supplytype->setCurrentIndex(0);
    CBiu_vatratetype->setCurrentIndex(0);
    EDiu_omzet->SetFloatValue(0);
    EDiu_tarief->SetFloatValue(0);
    BerekenBTW();
    Pages->setCurrentIndex(1);
}

void TKSB3810Form::Wijzigen()
{
    // The level is tested here as well because a double click on the grid comes straight to this
    // method, past the disabled button.
    if (KSBLevel < ulUser || !leesHuidige())
        return;
    CurrMode = QStringLiteral("U");
    LBLedit->setText(QStringLiteral("Wijzigen"));
    // A country code that is not among the member states gives -1 and an empty box; a country must
    // then be chosen before Bewaren accepts the booking.
    CBiu_isoafk->setCurrentIndex(SLisoafk.indexOf(CurrOSSd->IsoAfk.trimmed()));
    CBiu_supplytype->setCurrentIndex(CBiu_supplytype->findText(CurrOSSd->SupplyType.trimmed()));
    CBiu_vatratetype->setCurrentIndex(CBiu_vatratetype->findText(CurrOSSd->VatRateType.trimmed()));
    EDiu_omzet->SetFloatValue(CurrOSSd->Omzet);
    EDiu_tarief->SetFloatValue(CurrOSSd->Tarief);
    // The amount fields report only a change of text, so equal values would bring no recalculation
    // without this call.
    BerekenBTW();
    Pages->setCurrentIndex(1);
}

void TKSB3810Form::BerekenBTW()
{
    // Turnover times rate, rounded to cents: 123.45 at 21 percent is 25.9245 and becomes 25.92. A
    // negative turnover gives a negative VAT, so -100 gives -21.
    EDiu_btw->SetFloatValue(RoundDec(EDiu_omzet->FloatValue() * EDiu_tarief->FloatValue() / 100, 2));
}

// Stores the edit panel as an insert or an update, depending on CurrMode. On an update, the fields
// that are not on the panel keep the values leesHuidige read. Whatever the outcome, even when no
// country was chosen, the window goes back to the bookings and reads them again.
void TKSB3810Form::Bewaren()
{
    const int land = CBiu_isoafk->currentIndex();
    if (land < 0 || land >= SLisoafk.size()) {
        MsgError(1, {}, QStringLiteral("Geen land gekozen."), this);
    } else {
        CurrOSSd->IsoAfk = SLisoafk.at(land);
        CurrOSSd->SupplyType = CBiu_supplytype->currentText();
        CurrOSSd->VatRateType = CBiu_vatratetype->currentText();
        CurrOSSd->Omzet = EDiu_omzet->FloatValue();
        CurrOSSd->Btw = EDiu_btw->FloatValue();
        CurrOSSd->Tarief = EDiu_tarief->FloatValue();
        // Set for inserts and updates alike; this is the value behind the tick in the last column
        // of the bookings.
        CurrOSSd->Manmod = true;
        // Caught here and not left to the button's handler, so that the return to the bookings and
        // the new read below still happen.
        try {
            auto r = m_dm->RequireKSBServerMethodsClient(false)->B_OSSd_IUD(CurrMode, CurrOSSd.get());
            if (!r || !r->IsSuccess)
                MsgErrorEx(1, {}, QStringLiteral("FOUT : bij OSS actie"), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(2, {}, ksb::session::failureText(e), this);
        }
    }
    ToonPagina(0);
    Lees();
}

// The booking is loaded before the question, so without a usable row no question appears. The
// server gets the same record type as for storing, with "D" as the mode.
void TKSB3810Form::Verwijderen()
{
    if (KSBLevel < ulUser || !leesHuidige())
        return;
    if (MsgQuestion(9, {5}, QString(), this) != mrYes)
        return;
    try {
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_OSSd_IUD(QStringLiteral("D"), CurrOSSd.get());
        if (!r || !r->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de OSS boeking niet verwijderen !"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
    }
    // Also reached after a failed delete, so the grid shows what the server really holds.
    Lees();
}

// Year 2024, kind "K" and period 2 make "OSS_2024_K_2.xml", which then goes through
// safePathComponent.
static QString ossFileName(int jaar, const QString &km, int period)
{
    // The year, kind and period come from the server's row: kept inside the folder.
    return ksb::misc::safePathComponent(QStringLiteral("OSS_%1_%2_%3.xml").arg(jaar).arg(km).arg(period));
}

// Uses the folder from MapOSS when it is set and adds a slash only if it lacks one: "C:/oss" and
// "C:/oss/" lead to the same path. Nothing is added to TempFolder, so that has to end in a
// separator itself.
QString TKSB3810Form::VoorgesteldBestand() const
{
    const QString name = ossFileName(CurrJaar, CurrKM, CurrPeriod);
    const QString folder = MapOSS.trimmed();
    if (!folder.isEmpty())
        return folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
    return TempFolder + name;
}

void TKSB3810Form::KiesBestand()
{
    const QString path = ksb::ui::Presenter::instance().saveFileName(
        this, QFileInfo(EDbestand->text()).absolutePath(), QStringLiteral("XML bestanden (*.xml)"),
        ossFileName(CurrJaar, CurrKM, CurrPeriod));
    // An empty answer means no file was chosen; the path already in the field is then kept.
    if (!path.trimmed().isEmpty())
        EDbestand->setText(path);
}

// The server makes the XML first and the file is written only when that succeeds, so a refusal
// leaves an existing file as it was. The text comes back in Par1. An exception while saving skips
// ShellOpen and is reported below.
void TKSB3810Form::Exporteren()
{
    try {
        auto r = m_dm->RequireKSBServerMethodsClient(false)->B_OSSh_GenerateXML(CurrJaar, CurrVolgnr);
        if (!r || !r->IsSuccess) {
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de OSS aangifte niet omzetten naar xml"), r.get(), this);
            return;
        }
        // The path is read from the field, not from the proposal, so a path typed by hand counts
        // as well.
        const QString path = EDbestand->text().trimmed();
        ksb::declarations::SaveServerText(path, r->Par1);
        ShellOpen(path);
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
    }
}

void TKSB3810Form::keyPressEvent(QKeyEvent *event)
{
    // A refresh fetches both tables again but stays on the current page; what is typed in the edit
    // panel is not touched by Lees.
    if (!ksb::session::closeOrRefreshKey(this, event, [this] { Lees(); }))
        QDialog::keyPressEvent(event);
}

void TKSB3810Form::closeEvent(QCloseEvent *event)
{
    // Stored under the window's own name, the one the constructor restores from, so all detail
    // windows share one position.
    StorePosition(m_dm, QStringLiteral("KSB3810"), this);
    QDialog::closeEvent(event);
}
