/*
 * Builds a tabbed window of account edits, each paired with a description label, and moves their
 * values between the fiscal year's parameter table and the server. Build creates the controls and
 * fills the edit and label lists; Slots then ties each pair to its row number, and reading, saving
 * and the Enter lookup all go through that mapping. The chart of accounts in CDSar is the shared
 * state that descriptions and the check are drawn from, so ReadPar has to run before a check means
 * anything. CheckCentralisationAccounts alone enables the save button, and a lookup disables it
 * again.
 */
#include "KSB9130.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "KSBParameterRows.h"
#include "MessageBox.h"
#include "Pickers.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace ClientVar;
using namespace ksb::settings;

namespace {

// Row numbers of the VAT accounts, with gaps after 66 and 72. The position in this array is what
// links a row to its caption below and to its entry in EDbtw and LBLbtw, so both arrays must keep
// the same length and order: index 6 is row 71 with the caption "Aftrekbare BTW".
const int kBtwRows[] = {61, 62, 63, 64, 65, 66, 71, 72, 76};
const char *const kBtwCaptions[] = {
    "Verschuldigde BTW", "BTW Intracommunautair", "BTW Medecontractant", "BTW Verlegging Heffing",
    "Herzieningen BTW regularisaties in het voordeel van de Staat",
    "Terug te storten BTW vermeld op ontvangen Creditnota's", "Aftrekbare BTW",
    "Herzieningen BTW in het voordeel van de Aangever", "Te recupereren BTW vermeld op uitgereikte Creditnota's"};

} // namespace

// Build comes first because ReadPar writes into the edits it creates. The check runs last: it
// needs the loaded chart and accounts, and it sets the first state of BTNsave and the text of
// MEMOctrl.
TKSB9130Form::TKSB9130Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9130Form"));
    setWindowTitle(QStringLiteral("Parameters - Centralisatierekeningen"));
    Build();
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(820, UserSchaal), ksb::ui::scaled(620, UserSchaal));
    TC->setCurrentIndex(0);
    ReadPar();
    CheckCentralisationAccounts();
}

void TKSB9130Form::Build()
{
    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    TC = named<QTabWidget>(PANELscale, "TC");
    v->addWidget(TC, 1);

    // Adds one account line to a form and returns its edit and label. The order of the calls fixes
    // the index of each pair in the lists, and Slots relies on that order. Accounts that stand
    // alone pass null lists and keep the returned pair instead.
    const auto row = [](QFormLayout *f, QWidget *parent, const QString &caption, const QByteArray &edit,
                        const QByteArray &label, QList<TTMSFNCEdit *> *edits, QList<QLabel *> *labels) {
        auto *e = accountEdit(parent, edit.constData());
        auto *l = named<QLabel>(parent, label.constData());
        l->setMinimumWidth(260);
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(l, 1);
        f->addRow(caption, h);
        if (edits)
            edits->append(e);
        if (labels)
            labels->append(l);
        return std::make_pair(e, l);
    };

    // Each page starts without a parent; addTab puts it under TC, which then owns it.
    auto *btw = named<QWidget>(nullptr, "TIbtw");
    auto *bf = new QFormLayout(btw);
    for (size_t i = 0; i < std::size(kBtwRows); ++i) {
        const QByteArray n = QByteArray::number(kBtwRows[i]);
        row(bf, btw, QString::fromUtf8(kBtwCaptions[i]), "ED" + n, "LBL" + n, &EDbtw, &LBLbtw);
    }
    TC->addTab(btw, QStringLiteral("BTW Centralisatierekeningen"));

    auto *kl = named<QWidget>(nullptr, "TIkl");
    auto *kv = new QVBoxLayout(kl);
    // Adds a group of five numbered accounts. The object names are the prefix plus the number, so
    // "EDklbrs" gives EDklbrs1 to EDklbrs5, while the list indexes run from 0 to 4.
    const auto relations = [&](const char *groupName, const QString &title, const char *edit, const char *label,
                               QList<TTMSFNCEdit *> *edits, QList<QLabel *> *labels) {
        auto *g = group(kl, groupName, title);
        auto *f = new QFormLayout(g);
        for (int i = 1; i <= 5; ++i)
            row(f, g, QStringLiteral("%1.").arg(i), edit + QByteArray::number(i), label + QByteArray::number(i), edits,
                labels);
        kv->addWidget(g);
    };
    relations("GBklanten", QStringLiteral("Centralisatierekeningen Klanten"), "EDklbrs", "LBLkloms", &EDklbrs, &LBLkloms);
    relations("GBleveranciers", QStringLiteral("Centralisatierekeningen Leveranciers"), "EDlvbrs", "LBLlvoms", &EDlvbrs,
              &LBLlvoms);
    auto *code = group(kl, "GBactcode", QStringLiteral("Boeken op Centralisatierekening Klanten/Leveranciers"));
    auto *cf = new QFormLayout(code);
    EDactcode = numberEdit(code, "EDactcode", 0);
    cf->addRow(QStringLiteral("Code : "), EDactcode);
    kv->addWidget(code);
    TC->addTab(kl, QStringLiteral("Klanten/Leveranciers"));

    auto *fd = named<QWidget>(nullptr, "TIfd");
    auto *ff = new QFormLayout(fd);
    for (int i = 1; i <= 8; ++i) {
        const auto [e, l] = row(ff, fd, QStringLiteral("%1.").arg(i), "EDfin" + QByteArray::number(i),
                                "LBLfin" + QByteArray::number(i), &EDfin, &LBLfin);
        // The descriptions on this page are hidden, but the labels are still needed: reading and
        // checking fill them, and saving sends their text along with the account.
        l->setVisible(false);
    }
    TC->addTab(fd, QStringLiteral("Financieel/Divers"));

    auto *omr = named<QWidget>(nullptr, "TIomr");
    auto *of = new QFormLayout(omr);
    std::tie(EDbrsomr, LBLbrsomr) = row(of, omr, QStringLiteral("Grootboekrekening voor omrekeningsverschillen"),
                                        "EDbrsomr", "LBLbrsomr", nullptr, nullptr);
    std::tie(ED80, LBL80) = row(of, omr, QStringLiteral("Grootboekrekening voor Niet-aftrekbare btw"), "ED80", "LBL80",
                                nullptr, nullptr);
    TC->addTab(omr, QStringLiteral("Andere"));

    auto *bottom = new QHBoxLayout;
    BTNControle = button(PANELscale, "BTNControle", QStringLiteral("Controle"));
    MEMOctrl = named<QPlainTextEdit>(PANELscale, "MEMOctrl");
    MEMOctrl->setReadOnly(true);
    MEMOctrl->setMaximumHeight(110);
    BTNsave = button(PANELscale, "BTNsave", QStringLiteral("Opslaan en Sluiten"));
    bottom->addWidget(BTNControle, 0, Qt::AlignTop);
    bottom->addWidget(MEMOctrl, 1);
    bottom->addWidget(BTNsave, 0, Qt::AlignTop);
    v->addLayout(bottom);
    connect(BTNControle, &QPushButton::clicked, this, [this] { CheckCentralisationAccounts(); });
    // The window closes only after a stored save; after a refusal it stays open with the typed
    // values.
    connect(BTNsave, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] {
            if (SaveCentralisationParameters())
                close();
        }, this);
    });

    // This must come after all pages are added, because findChildren finds only descendants of
    // this window. It also reaches EDactcode, which has no label; there Enter just moves the
    // focus.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->installEventFilter(this);
}

// The one place that maps row numbers to controls: customers 1-5, suppliers 21-25, the financial
// page 41-48, then 49, the VAT rows and 80, together 29 slots. The fixed indexes assume that Build
// has filled the lists, so it can't be called earlier.
QList<TKSB9130Form::Slot> TKSB9130Form::Slots() const
{
    QList<Slot> all;
    for (int i = 0; i < 5; ++i)
        all.append({1 + i, EDklbrs[i], LBLkloms[i]});
    for (int i = 0; i < 5; ++i)
        all.append({21 + i, EDlvbrs[i], LBLlvoms[i]});
    for (int i = 0; i < 8; ++i)
        all.append({41 + i, EDfin[i], LBLfin[i]});
    all.append({49, EDbrsomr, LBLbrsomr});
    for (size_t i = 0; i < std::size(kBtwRows); ++i)
        all.append({kBtwRows[i], EDbtw[int(i)], LBLbtw[int(i)]});
    all.append({80, ED80, LBL80});
    return all;
}

// Returns null for an edit that isn't an account, such as EDactcode; eventFilter uses that to
// decide whether a lookup applies.
QLabel *TKSB9130Form::LabelOf(const QLineEdit *edit) const
{
    for (const Slot &s : Slots())
        if (s.edit == edit)
            return s.label;
    return nullptr;
}

// Loads the chart first, since the descriptions at the end are looked up in it. If fetching the
// chart throws, the method stops after the message and leaves the edits as they were. A failure in
// the second part is reported separately, with the chart already loaded.
void TKSB9130Form::ReadPar()
{
    CDSar.Close();
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (proxy) {
            std::unique_ptr<TResult> result;
            auto sets = proxy->B_AR_Get(QStringLiteral("%"), 0, 0, false, false, false, false, -1, -1, result);
            if (result && result->IsSuccess && sets && sets->GetDataSet(QStringLiteral("QRY")))
                CDSar.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
        }
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Bij Ophalen Grootboekrekeningen"), ksb::session::failureText(e),
                   QString(), this);
        return;
    }
    try {
        // The table name holds the fiscal year number padded to four digits: BJnr 12 gives
        // BJ0012pm1.
        const QString table = QStringLiteral("BJ%1pm1").arg(BJnr, 4, 10, QLatin1Char('0'));
        if (m_dm->Open_aTBL(table, QStringLiteral("nr,par1,getal1"), QStringLiteral("nr>=1 AND nr<=80"),
                            QStringLiteral("nr"), -1, -1)) {
            const QList<Slot> all = Slots();
            auto &t = m_dm->aTBL;
            // Rows without a slot are skipped, and edits whose row is missing keep their text. Row
            // 1 carries two values: the first customer account in par1 and the code in getal1.
            for (t.First(); !t.Eof(); t.Next()) {
                const int nr = t.FieldByName(QStringLiteral("nr")).AsInteger();
                for (const Slot &s : all)
                    if (s.nr == nr)
                        s.edit->setText(t.FieldByName(QStringLiteral("par1")).AsString().trimmed());
                if (nr == 1)
                    EDactcode->setText(QString::number(t.FieldByName(QStringLiteral("getal1")).AsInteger()));
            }
            t.Close();
        }
        // Only the description matters here, so found is ignored; an unknown account simply gets
        // an empty label. Whether that is an error is decided by the check.
        for (const Slot &s : Slots()) {
            bool found = false;
            s.label->setText(AccountDescription(s.edit, true, found));
        }
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Bij Inlezen Parameters"), ksb::session::failureText(e), QString(),
                   this);
    }
}

// Compares trimmed texts over the whole chart and returns an empty text whenever found is false.
// An empty optional account also returns an empty text, but with found true. Although the method
// is const, the walk moves the cursor of CDSar.
QString TKSB9130Form::AccountDescription(const QLineEdit *edit, bool required, bool &found) const
{
    const QString account = edit->text().trimmed();
    found = false;
    if (account.isEmpty()) {
        found = !required;
        return QString();
    }
    // Without a loaded chart each filled-in account counts as not found, so the check fails and
    // saving stays disabled.
    if (!CDSar.Active())
        return QString();
    // Walk the chart: two records of one account count as not found.
    auto &chart = const_cast<ksb::memtable::TFDMemTable &>(CDSar);
    int matches = 0;
    QString description;
    for (chart.First(); !chart.Eof(); chart.Next())
        if (chart.FieldByName(QStringLiteral("brs")).AsString().trimmed() == account) {
            ++matches;
            description = chart.FieldByName(QStringLiteral("oms")).AsString().trimmed();
        }
    // The count must be exactly one. With two records of the same account, matches is 2 and the
    // description picked up during the walk is dropped.
    found = matches == 1;
    return found ? description : QString();
}

// Refreshes each description and collects one line per faulty account, then shows the lines in
// MEMOctrl and sets BTNsave from the outcome. It reads the edits as they stand, so it can be run
// again after each correction.
bool TKSB9130Form::CheckCentralisationAccounts()
{
    QStringList lines;
    const QString ending = QStringLiteral(" bestaat niet (of niet ingevuld)");
    const auto check = [&](TTMSFNCEdit *edit, QLabel *label, bool required, const QString &prefix) {
        bool found = false;
        label->setText(AccountDescription(edit, required, found));
        if (!found)
            lines << prefix + edit->text() + ending;
    };
    for (int i = 0; i < EDbtw.size(); ++i)
        check(EDbtw[i], LBLbtw[i], true, QStringLiteral("FOUT : BTW Centralisatierekening "));
    for (int i = 0; i < EDfin.size(); ++i)
        check(EDfin[i], LBLfin[i], true, QStringLiteral("FOUT : FIN/DIV Grootboekrekning "));
    check(EDbrsomr, LBLbrsomr, true, QStringLiteral("FOUT : Grootboekrekning Omrekeningsverschillen "));
    // Only the first customer and the first supplier account are required. An empty third one
    // passes, but a third one filled with an unknown account is an error.
    for (int i = 0; i < 5; ++i)
        check(EDklbrs[i], LBLkloms[i], i == 0, QStringLiteral("FOUT : Centralisatierekening Klanten %1 ").arg(i + 1));
    for (int i = 0; i < 5; ++i)
        check(EDlvbrs[i], LBLlvoms[i], i == 0,
              QStringLiteral("FOUT : Centralisatierekening Leveranciers %1 ").arg(i + 1));
    // The account for non-deductible VAT is not checked; its label shows what the chart knows.
    bool found = false;
    LBL80->setText(AccountDescription(ED80, false, found));

    // Counted before the closing line is added, so that the summary isn't counted as an error
    // itself.
    AantalFouten = lines.size();
    const bool ok = lines.isEmpty();
    lines << (ok ? QStringLiteral("Controle OK !")
                 : QString::number(AantalFouten) + QStringLiteral(" Fout(en) - Parameters kunnen niet worden opgeslagen"));
    MEMOctrl->setPlainText(lines.join(QLatin1Char('\n')));
    BTNsave->setEnabled(ok);
    return ok;
}

// Disables saving before anything else, so a new check is needed even when nothing is picked. The
// picked account goes into the edit, and its description is returned for the caller to put in the
// label. Each early return gives an empty text, which clears that label while the typed account
// stays.
QString TKSB9130Form::PickAccount(QLineEdit *edit)
{
    BTNsave->setEnabled(false);
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return QString();
    const auto &lookup = ksb::session::accountLookup();
    if (!lookup.installed())
        return QString();
    const auto picked = lookup.ZoekRekening(this, text, 0);
    if (!picked)
        return QString();
    edit->setText(picked->brs);
    return picked->oms.trimmed();
}

// Sends the code first and then all accounts in one list; the return value reflects the answer to
// the list. The fiscal year is reopened after a failed save too. That call lies outside the try,
// so an exception from it reaches the button's runReportingFailure and the window isn't closed.
bool TKSB9130Form::SaveCentralisationParameters()
{
    namespace pm1 = ksb::objects::pm1;
    bool stored = false;
    try {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            // Only the code of row 1 changes here; its account follows in the list.
            proxy->B_PAR_BJpm1_Update(1, pm1::KeepText, pm1::KeepText, pm1::KeepText, EDactcode->FloatValue(),
                                      pm1::KeepNumber, pm1::KeepNumber, pm1::KeepNumber);
            TParCent cent;
            const QList<Slot> all = Slots();
            // This order, with the VAT rows and 80 ahead of 41-49, is the order in the list sent
            // to the server; it differs from that of Slots. A row missing here isn't saved even if
            // Slots has it, so a new account must be added in both places.
            for (int nr : {1, 2, 3, 4, 5, 21, 22, 23, 24, 25, 61, 62, 63, 64, 65, 66, 71, 72, 76, 80, 41, 42, 43, 44, 45,
                           46, 47, 48, 49})
                for (const Slot &s : all)
                    if (s.nr == nr)
                        cent.CentList->Add(std::make_unique<TCentRek>(nr, s.edit->text(), s.label->text()));
            const auto result = proxy->B_PAR_BJpm1_UpdateCent(&cent);
            stored = result && result->IsSuccess;
            if (!stored)
                MsgErrorEx(1, {}, QStringLiteral("FOUT : bij opslaan parameters"), result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : bij opslaan parameters"), ksb::session::failureText(e), QString(), this);
    }
    // The centralisation globals come from the fiscal year's caches.
    m_dm->OpenBoekjaar(BJnr);
    return stored;
}

// Enter in an account runs the lookup before the focus moves on; a failure is reported and the
// focus still moves. Returning true consumes the key, so the edit doesn't handle it as well. Other
// keys pass through unchanged.
bool TKSB9130Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *edit = qobject_cast<TTMSFNCEdit *>(watched);
            if (QLabel *label = edit ? LabelOf(edit) : nullptr)
                ksb::session::runReportingFailure([this, edit, label] { label->setText(PickAccount(edit)); }, this);
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Escape closes the window without saving.
void TKSB9130Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TKSB9130Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
