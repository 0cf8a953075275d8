/*
 * Shows the lines of the VAT listing of one year, for customers or suppliers, lets the user
 * maintain and check them, and writes them to an XML file. OpstartParams sets the year and kind
 * and has LeesLijnen fill CDSbtwld, the table shared by the grid, the filter, the totals, the
 * check and the export. Changes are not made in that table: they go to the server, after which the
 * lines are read again. StelActiesIn derives what the user may do from the status, the user level
 * and the loaded lines, so it has to run after each change of these.
 */
#include "KSB3210.h"
#include "BTWGenerator.h"
#include "DialogParts.h"
#include "KSB3211.h"
#include "KSB3230.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "NamedControls.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "SafePath.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include "Exceptions.h"
#include "Format.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::ui::typedAmount;

namespace {

// Exceptions of the program's own type carry their text as a QString, which is taken as it is. For
// others the bytes of what() are read as UTF-8.
QString failureText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const ksb::rtl::Exception *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

// The user's amount format, or grouped thousands with two decimals when none is set. The grid and
// the totals below it both use it, so they look alike.
QString listingAmountFormat()
{
    return FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
}

QString currency()
{
    return DefaultMuntSymbool.isEmpty() ? QStringLiteral("EUR") : DefaultMuntSymbool;
}

// The lines' grid: "MANMOD" reads "(Ja)" for a hand-changed line, "(Neen)" otherwise.
class ListingModel : public ksb::memtable::TableModel {
public:
    using TableModel::TableModel;
    // Replaces only the displayed text of the MANMOD column; alignment and the other roles still
    // come from the base class. The stored value is read through RawValueRole, and anything but
    // "J", an empty value included, shows as "(Neen)".
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid()
            && columns().value(index.column()).field == QLatin1String("MANMOD"))
            return TableModel::data(index, RawValueRole).toString().trimmed() == QLatin1String("J")
                ? QStringLiteral("(Ja)")
                : QStringLiteral("(Neen)");
        return TableModel::data(index, role);
    }
};

QPushButton *barButton(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Accepts a number only in its full written length, here 14 characters after trimming.
// "BE0123.456.789" has that length and goes on to the number check, while the bare "0123456789"
// has ten and is refused at once. WijzigLijn uses this for its OK button.
bool TKSB3210Form::ControleerBTWnr(const QString &pBTWnr)
{
    const QString n = pBTWnr.trimmed();
    return n.size() == 14 && CheckBEVatNumber(n, 0);
}

// Brings a number to bare digits for the XML file, or returns an empty string when the check
// fails; ExportToXML recognises a wrong number by that empty result. For example " be 123.456.789"
// becomes "BE 123.456.789", then "123456789", and with the leading zero "0123456789", which is
// then checked.
QString TKSB3210Form::NormalisedNumber(const QString &pBTWnr)
{
    QString n = pBTWnr.trimmed().toUpper();
    if (n.startsWith(QLatin1String("BE")))
        n = n.mid(2);
    n.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    // Numbers in the older nine-digit form get a leading zero to reach ten digits.
    if (n.size() == 9)
        n.prepend(QLatin1Char('0'));
    return CheckBEVatNumber(n, 2) ? n : QString();
}

// Builds the header, the two tabs and the button bar, and connects them. No lines are read here:
// the year and kind are not known until OpstartParams is called.
TKSB3210Form::TKSB3210Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    // Resources in a static library have to be registered explicitly, or the linker may drop them.
    Q_INIT_RESOURCE(declarations);
    setObjectName(QStringLiteral("KSB3210Form"));
    setWindowTitle(QStringLiteral("BTW-Listing"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    const auto reporting = ksb::session::reportingFor(this);

    // Header.
    CHFarmer = new QCheckBox(QStringLiteral("Landbouw onderneming"));
    CHFarmer->setObjectName(QStringLiteral("CHFarmer"));
    EDTurnover = new QLineEdit(QStringLiteral("0.00"));
    EDTurnover->setObjectName(QStringLiteral("EDTurnover"));
    auto *turnoverCheck = new QDoubleValidator(EDTurnover);
    // With the C locale the field takes a decimal point, which matches the text LeesLijnen puts in
    // it.
    turnoverCheck->setLocale(QLocale::c());
    turnoverCheck->setDecimals(2);
    EDTurnover->setValidator(turnoverCheck);
    EDTurnover->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EDTurnover->setMaximumWidth(120);
    CHNihil = new QCheckBox(QStringLiteral("Nihil BTW-Listing"));
    CHNihil->setObjectName(QStringLiteral("CHNihil"));
    BTNOpslaan = barButton("BTNOpslaan", QStringLiteral("Opslaan"));
    auto *header = new QHBoxLayout;
    header->addWidget(CHFarmer);
    header->addSpacing(20);
    header->addWidget(new QLabel(QStringLiteral("Omzet kleine onderneming :")));
    header->addWidget(EDTurnover);
    header->addWidget(new QLabel(currency()));
    header->addSpacing(20);
    header->addWidget(CHNihil);
    header->addStretch();
    header->addWidget(BTNOpslaan);

    // The lines.
    const QString amounts = listingAmountFormat();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The column widths set below go by position in this list, so a column added or moved here
    // needs its width changed there as well.
    m_model = new ListingModel(&CDSbtwld,
                               {{QStringLiteral("NAAM"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("BTWNR"), QStringLiteral("BTW nr"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("OMZET"), QStringLiteral("Omzet"), right, amounts},
                                {QStringLiteral("BTW"), QStringLiteral("BTW"), right, amounts},
                                {QStringLiteral("MANMOD"), QStringLiteral("Manueel aangepast"), Qt::AlignCenter, {}}},
                               this);
    GRID = ksb::declarations::RowGrid("GRID", m_model);
    StyleGrid(GRID);
    GRID->setColumnWidth(0, 280);
    GRID->setColumnWidth(1, 140);
    GRID->setColumnWidth(2, 120);
    GRID->setColumnWidth(3, 110);
    GRID->setColumnWidth(4, 150);
    ksb::declarations::FollowRow(GRID, CDSbtwld, this);
    connect(GRID, &QTableView::doubleClicked, this, reporting([this] { WijzigLijn(); }));

    const auto readOnlyAmount = [](const char *name) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaximumWidth(130);
        return e;
    };
    EDomzet = readOnlyAmount("EDomzet");
    EDbtw = readOnlyAmount("EDbtw");
    LBLAantal = new QLabel;
    LBLAantal->setObjectName(QStringLiteral("LBLAantal"));
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Totaal :")));
    totals->addWidget(EDomzet);
    totals->addWidget(EDbtw);
    totals->addWidget(new QLabel(currency()));
    totals->addSpacing(12);
    totals->addWidget(LBLAantal);

    EDfilter = new QLineEdit(QStringLiteral("%"));
    EDfilter->setObjectName(QStringLiteral("EDfilter"));
    CBsort = new QComboBox;
    CBsort->setObjectName(QStringLiteral("CBsort"));
    // The position in this list is what LeesLijnen sends to the server as the sort order. Putting
    // the items in another order would change the meaning of each choice.
    CBsort->addItems({QStringLiteral("Nummer"), QStringLiteral("Naam"), QStringLiteral("Bedrag Aflopend"),
                      QStringLiteral("Bedrag Oplopend")});
    CBsort->setCurrentIndex(2);
    CHmanmodontop = new QCheckBox(QStringLiteral("Manuele wijzigingen bovenaan weergeven"));
    CHmanmodontop->setObjectName(QStringLiteral("CHmanmodontop"));
    // This box is also a parameter of the server's selection, so a change of it shows after the
    // next LeesLijnen.
    CHmanmodontop->setChecked(true);
    auto *selection = new QHBoxLayout;
    selection->addWidget(new QLabel(QStringLiteral("Selectie :")));
    selection->addWidget(EDfilter, 1);
    selection->addWidget(new QLabel(QStringLiteral("Sorteer op :")));
    selection->addWidget(CBsort);
    selection->addWidget(CHmanmodontop);

    auto *linesPage = new QWidget;
    linesPage->setObjectName(QStringLiteral("TSlisting"));
    auto *linesLayout = new QVBoxLayout(linesPage);
    linesLayout->addWidget(GRID, 1);
    linesLayout->addLayout(totals);
    linesLayout->addLayout(selection);

    MemoComm = new QPlainTextEdit;
    MemoComm->setObjectName(QStringLiteral("MemoComm"));
    MemoOpm = new QPlainTextEdit;
    MemoOpm->setObjectName(QStringLiteral("MemoOpm"));
    auto *remarksPage = new QWidget;
    remarksPage->setObjectName(QStringLiteral("TSopmerkingen"));
    ksb::declarations::RemarksLayout(remarksPage, MemoComm, MemoOpm);

    PC = new QTabWidget;
    PC->setObjectName(QStringLiteral("PC"));
    PC->addTab(linesPage, QStringLiteral("BTW-Listing"));
    PC->addTab(remarksPage, QStringLiteral("Opmerkingen"));

    // Actions and the bottom bar.
    ACControle = new QAction(QStringLiteral("Controle"), this);
    ACToevoegen = new QAction(QStringLiteral("Toevoegen"), this);
    ACVerwijderen = new QAction(QStringLiteral("Verwijderen"), this);
    ACWijzigen = new QAction(QStringLiteral("Wijzigen"), this);
    connect(ACControle, &QAction::triggered, this, reporting([this] { Controle(); }));
    connect(ACToevoegen, &QAction::triggered, this, reporting([this] { VoegLijnToe(); }));
    connect(ACVerwijderen, &QAction::triggered, this, reporting([this] { VerwijderLijn(); }));
    connect(ACWijzigen, &QAction::triggered, this, reporting([this] { WijzigLijn(); }));
    BTNControle = barButton("BTNControle", QStringLiteral("Controle"));
    BTNToevoegen = barButton("BTNToevoegen", QStringLiteral("Toevoegen (Ins)"));
    BTNVerwijderen = barButton("BTNVerwijderen", QStringLiteral("Verwijderen (Del)"));
    BTNWijzigen = barButton("BTNWijzigen", QStringLiteral("Wijzigen (F2)"));
    BTNZoek = barButton("BTNZoek", QStringLiteral("Zoek (F5)"));
    BTNOpslaan2 = barButton("BTNOpslaan2", QStringLiteral("Opslaan"));
    // Ties each button to its action. StelActiesIn enables and disables the actions alone, and the
    // changed signal passes that state on to the buttons. The connections must exist before the
    // StelActiesIn call at the end of the constructor, or the buttons would miss the first state.
    const std::pair<QPushButton *, QAction *> bound[] = {
        {BTNControle, ACControle}, {BTNToevoegen, ACToevoegen}, {BTNVerwijderen, ACVerwijderen}, {BTNWijzigen, ACWijzigen}};
    for (const auto &[button, action] : bound) {
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    }
    connect(BTNZoek, &QPushButton::clicked, this, reporting([this] { LeesLijnen(); }));
    for (QPushButton *b : {BTNOpslaan, BTNOpslaan2})
        connect(b, &QPushButton::clicked, this, reporting([this] { BewaarGegevens(); }));
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {BTNControle, BTNToevoegen, BTNVerwijderen, BTNWijzigen})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(BTNZoek);
    bar->addWidget(BTNOpslaan2);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(header);
    outer->addWidget(PC, 1);
    outer->addLayout(bar);

    // Filtering works on the lines already loaded, so it can follow each keystroke without a call
    // to the server.
    connect(EDfilter, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    // LeesLijnen also sets this box and the turnover field, at a moment when the new lines are not
    // in the table yet. m_loading keeps the actions from being judged on that half-loaded state;
    // LeesLijnen calls StelActiesIn itself when it is done.
    connect(CHNihil, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            StelActiesIn();
    });
    connect(EDTurnover, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            StelActiesIn();
    });

    ksb::ui::installEnterAsTab(this);
    // The key must be the same as the one in closeEvent, which stores the position.
    RestorePosition(m_dm, QStringLiteral("KSB3210"), this, 900, 620);
    PC->setCurrentIndex(0);
    StelActiesIn();
}

TKSB3210Form::~TKSB3210Form() = default;

// Starts the dialog for one listing; "L" as kind gives the suppliers' title, another value the
// customers' title. The year and kind have to be set before LeesLijnen, which passes them to the
// server.
void TKSB3210Form::OpstartParams(int pJaar, const QString &pKL, int pStatus, const QString &pComm, const QString &pOpm)
{
    vJaar = pJaar;
    vKL = pKL;
    setWindowTitle(QStringLiteral("BTW-Listing")
                   + (pKL == QLatin1String("L") ? QStringLiteral(" Leveranciers") : QStringLiteral(" Klanten"))
                   + QStringLiteral(" : ") + QString::number(pJaar));
    ZetStatus(pStatus);
    MemoComm->setPlainText(pComm);
    MemoOpm->setPlainText(pOpm);
    LeesLijnen();
}

// Changes the status in this form only; Update is the method that also records it on the server.
void TKSB3210Form::ZetStatus(int pStatus)
{
    FStatus = pStatus;
    StelActiesIn();
}

// Reads the header values and the lines again and returns true only when the new lines are in the
// table. ExportToXML depends on that result. Totals and actions are refreshed after a failure as
// well, so they then belong to a closed table and not to the earlier lines.
bool TKSB3210Form::LeesLijnen()
{
    bool ok = false;
    // Closing first means that a failed read leaves no old lines on the screen.
    CDSbtwld.Close();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            double turnover = 0;
            bool farmer = false, nihil = false;
            std::unique_ptr<TResult> result;
            // The turnover, the farmer mark and the nil mark come back through the arguments,
            // beside the set with the lines.
            auto sets = proxy->B_BTWLD_Select(vJaar, vKL, CBsort->currentIndex(), CHmanmodontop->isChecked(), turnover,
                                              farmer, nihil, result);
            ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("BTWLD")) : nullptr;
            if (result && result->IsSuccess && rows) {
                m_loading = true;
                // QString::number writes a point whatever the locale, as the field's validator
                // expects: 1250.5 becomes "1250.50".
                EDTurnover->setText(QString::number(turnover, 'f', 2));
                CHFarmer->setChecked(farmer);
                CHNihil->setChecked(nihil);
                m_loading = false;
                CDSbtwld.AppendData(*rows);
                // Sets the filter anew, so that text still in the selection field also holds for
                // the lines just read.
                applyFilter();
                CDSbtwld.First();
                ok = true;
            } else {
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens laden van BTW-Listing"), result.get(), this);
            }
        }
    } catch (const std::exception &e) {
        // The exception may have come between setting and clearing the flag. Left on, it would
        // keep the nil box and the turnover field from updating the actions.
        m_loading = false;
        MsgError(0, {}, failureText(e), this);
    }
    // This order matters: StelActiesIn reads TotaalOmzet, which ToonTotalen has just calculated.
    ToonTotalen();
    StelActiesIn();
    if (ok && CDSbtwld.RecordCount() > 0)
        GRID->selectRow(0);
    return ok;
}

void TKSB3210Form::applyFilter()
{
    // What the user typed matches anywhere in the name (any case) or in the VAT number.
    const QString pattern = MakeSearchPattern(QStringLiteral("%") + EDfilter->text(), true);
    // The pattern is captured by value because the table goes on using the filter after this
    // method has returned.
    CDSbtwld.SetFilter([pattern](const ksb::memtable::TFDMemTable &t) {
        return ksb::memtable::LikeMatch(t.FieldByName(QStringLiteral("NAAM")).AsString().toUpper(), pattern)
            || ksb::memtable::LikeMatch(t.FieldByName(QStringLiteral("BTWNR")).AsString(), pattern);
    });
    CDSbtwld.SetFiltered(true);
    ToonTotalen();
}

// Adds up the lines that pass the filter, so the totals and the count follow the selection. The
// sums stay in TotaalOmzet and TotaalBtw for StelActiesIn and ExportToXML; with a closed table
// they are 0.
void TKSB3210Form::ToonTotalen()
{
    TotaalOmzet = 0;
    TotaalBtw = 0;
    int count = 0;
    if (CDSbtwld.Active()) {
        const int at = CDSbtwld.RecNo();
        for (CDSbtwld.First(); !CDSbtwld.Eof(); CDSbtwld.Next()) {
            TotaalOmzet += CDSbtwld.FieldByName(QStringLiteral("OMZET")).AsFloat();
            TotaalBtw += CDSbtwld.FieldByName(QStringLiteral("BTW")).AsFloat();
            ++count;
        }
        // The loop has moved the cursor to the end, so the earlier record is made current again. A
        // filter may have shortened the list meanwhile: record 5 no longer exists when 3 lines are
        // left, and then the first line becomes current.
        if (at > 0 && at <= count)
            CDSbtwld.SetRecNo(at);
        else
            CDSbtwld.First();
    }
    EDomzet->setText(ksb::rtl::FormatFloat(listingAmountFormat(), TotaalOmzet));
    EDbtw->setText(ksb::rtl::FormatFloat(listingAmountFormat(), TotaalBtw));
    LBLAantal->setText(QString::number(count)
                       + (vKL == QLatin1String("K") ? QStringLiteral(" Klanten.") : QStringLiteral(" Leveranciers.")));
}

// Sets what the user may do. Lines can be changed while the status is below 2 and the level is at
// least ulUser; adding also needs the nil box to be off, as a nil listing has no lines.
void TKSB3210Form::StelActiesIn()
{
    const bool user = KSBLevel >= ulUser;
    const bool open = FStatus < 2;
    ACToevoegen->setEnabled(open && user && !CHNihil->isChecked());
    ACWijzigen->setEnabled(open && user);
    ACVerwijderen->setEnabled(open && user);
    ACControle->setEnabled(user);
    // A listing can be nil only when its table is open, has no lines and totals 0. A closed table,
    // as after a failed read, does not count as empty.
    const bool canBeNil = CDSbtwld.Active() && CDSbtwld.IsEmpty() && TotaalOmzet == 0;
    CHNihil->setEnabled(canBeNil);
    EDomzet->setEnabled(!canBeNil);
    MemoComm->setEnabled(open);
}

// Tells whether there is a line to change or delete. Active is tested first, so the record count
// and position are not asked of a closed table.
bool TKSB3210Form::hasCurrentLine() const
{
    return CDSbtwld.Active() && !CDSbtwld.IsEmpty() && CDSbtwld.RecNo() > 0;
}

double TKSB3210Form::turnover() const
{
    return typedAmount(EDTurnover);
}

// Asks for a new line in a dialog that starts with empty numbers and zero amounts, and sends it to
// the server. A result other than 1 from the dialog means it was not accepted, and nothing is
// sent.
void TKSB3210Form::VoegLijnToe()
{
    if (KSBLevel < ulUser)
        return;
    if (CHNihil->isChecked()) {
        MsgError(0, {}, QStringLiteral("FOUT : Kan geen lijnen toeovegen aan een NIHIL BTW-Listing"), this);
        return;
    }
    TKSB3211Form dialog(m_dm, this);
    dialog.OpstartParams(vJaar, vKL, QString(), QString(), 0, 0);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            auto result = proxy->B_BTWLD_Insert(vJaar, vKL, dialog.EDklnr->text().trimmed(),
                                                dialog.EDbtwnr->text().trimmed(), dialog.Omzet(), dialog.Btw());
            if (!result || !result->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Toevoegen Lijn"), result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, failureText(e), this);
    }
    // Also done after a refusal, so that the grid shows what the server holds.
    LeesLijnen();
}

// Edits the VAT number and amounts of the current line. KLNR tells the server which line is meant
// and is read from the table after the dialog has closed, so the current record must not move in
// between.
void TKSB3210Form::WijzigLijn()
{
    if (KSBLevel < ulUser || FStatus >= 2 || !hasCurrentLine())
        return;
    TEditParamsForm dialog(this, QStringLiteral("BTW-Listing Wijzigen"));
    dialog.GroupStyle = QStringLiteral("groupboxnotitlestyle");
    dialog.SetBounds(255, 50, 5);
    dialog.CreateGroup(QStringLiteral("btwl"), QString());
    dialog.AddStringParam(QStringLiteral("btwl"), QStringLiteral("btwnr"), QStringLiteral("BTW-Nr :"), 150,
                          CDSbtwld.FieldByName(QStringLiteral("BTWNR")).AsString().trimmed(), 14);
    dialog.AddNumberParam(QStringLiteral("btwl"), QStringLiteral("omzet"), QStringLiteral("Omzet :"), 150,
                          CDSbtwld.FieldByName(QStringLiteral("OMZET")).AsFloat(), 2, -1, -1, DefaultMuntSymbool);
    dialog.AddNumberParam(QStringLiteral("btwl"), QStringLiteral("btw"), QStringLiteral("BTW :"), 150,
                          CDSbtwld.FieldByName(QStringLiteral("BTW")).AsFloat(), 2, -1, -1, DefaultMuntSymbool);
    // The lambda takes the value from the dialog it is passed, so it judges the number as typed at
    // that moment and not the one in the table.
    dialog.OnCheckOkButton = [](TEditParamsForm *sender) {
        return ControleerBTWnr(sender->GetValue(QStringLiteral("btwl"), QStringLiteral("btwnr")).AsString());
    };
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            auto result = proxy->B_BTWLD_Wijzig(
                vJaar, vKL, CDSbtwld.FieldByName(QStringLiteral("KLNR")).AsString(),
                dialog.GetValue(QStringLiteral("btwl"), QStringLiteral("btwnr")).AsString().trimmed(),
                dialog.GetValue(QStringLiteral("btwl"), QStringLiteral("omzet")).AsExtended(),
                dialog.GetValue(QStringLiteral("btwl"), QStringLiteral("btw")).AsExtended());
            if (!result || !result->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Lijn Wijzigen"), result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, failureText(e), this);
    }
    LeesLijnen();
}

// Deletes the current line after confirmation. The year, kind and number that identify it are
// taken from the line itself; any answer but OK leaves everything as it was.
void TKSB3210Form::VerwijderLijn()
{
    if (KSBLevel < ulUser || FStatus >= 2 || !hasCurrentLine())
        return;
    if (MsgWarning2(0, {}, QStringLiteral("Klant/Leverancier verwijderen uit de BTW-Listing?"), this) != mrOk)
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            auto result = proxy->B_BTWLD_Delete(CDSbtwld.FieldByName(QStringLiteral("JAAR")).AsInteger(),
                                                CDSbtwld.FieldByName(QStringLiteral("KL")).AsString(),
                                                CDSbtwld.FieldByName(QStringLiteral("KLNR")).AsString());
            if (!result || !result->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Lijn Verwijderen"), result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, failureText(e), this);
    }
    LeesLijnen();
}

// Saves the header values and both remarks; the lines have their own calls. The read that follows
// puts the server's turnover, farmer mark and nil mark back into the fields, while the remarks
// stay as typed.
void TKSB3210Form::BewaarGegevens()
{
    if (KSBLevel < ulUser)
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            auto result = proxy->B_BTWL_UpdateTurnover(vJaar, vKL, turnover(), CHFarmer->isChecked(),
                                                       CHNihil->isChecked(), MemoComm->toPlainText(),
                                                       MemoOpm->toPlainText());
            if (!result || !result->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Lijn Wijzigen"), result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, failureText(e), this);
    }
    LeesLijnen();
}

// Collects duplicate and wrong VAT numbers in one dialog. The count n starts with the duplicates
// and grows with each wrong number: 2 duplicates and 1 wrong number give 3 and open the dialog,
// while 0 and 0 give only the message that nothing was found.
void TKSB3210Form::Controle()
{
    if (KSBLevel < ulUser)
        return;
    TKSB3230Form check(m_dm, this);
    check.OpstartParams(vJaar, vKL);
    int n = check.SelectDups();
    // Without the duplicates the check cannot say the listing is clean.
    if (n < 0)
        return;
    if (CDSbtwld.Active()) {
        const int at = CDSbtwld.RecNo();
        const bool filtered = CDSbtwld.Filtered();
        // With the filter off, lines hidden by the selection are checked too.
        CDSbtwld.SetFiltered(false);
        for (CDSbtwld.First(); !CDSbtwld.Eof(); CDSbtwld.Next()) {
            const QString btwnr = CDSbtwld.FieldByName(QStringLiteral("BTWNR")).AsString().trimmed();
            if (CheckBEVatNumber(btwnr, 0))
                continue;
            ++n;
            check.AddVerkeerd(CDSbtwld.FieldByName(QStringLiteral("KLNR")).AsString(), btwnr,
                              CDSbtwld.FieldByName(QStringLiteral("NAAM")).AsString(),
                              CDSbtwld.FieldByName(QStringLiteral("OMZET")).AsFloat(),
                              CDSbtwld.FieldByName(QStringLiteral("BTW")).AsFloat(),
                              CDSbtwld.FieldByName(QStringLiteral("MANMOD")).AsString());
        }
        // The filter goes back before the cursor does, because the saved record number was counted
        // in the filtered list.
        CDSbtwld.SetFiltered(filtered);
        if (at > 0 && at <= CDSbtwld.RecordCount())
            CDSbtwld.SetRecNo(at);
    }
    if (n <= 0) {
        MsgSuccess(0, {}, QStringLiteral("Er zijn geen dubbele of foutieve BTW-Nr's"), this);
        return;
    }
    ksb::ui::Presenter::instance().exec(&check);
    activateWindow();
    raise();
    // The lines are read again so that changes made during the check show in the grid.
    LeesLijnen();
}

// Writes the listing to a file the user picks and returns its path, or an empty string when it
// stops earlier: for a nil listing, no chosen file, a failed read or a wrong VAT number. The file
// is asked for first, so cancelling there leaves the user's selection as it was.
QString TKSB3210Form::ExportToXML()
{
    if (CHNihil->isChecked()) {
        MsgWarning2(0, {}, QStringLiteral("Van een lege BTW-Listing moet je geen XML opsturen."), this);
        return QString();
    }
    const QString folder = MapBTWListing.trimmed();
    // The underscore after "BTW-Listing" is used only without a set folder. For customers in 2024
    // the name starts with "BTW-Listing_K_2024" then, and with "BTW-ListingK_2024" when there is a
    // folder.
    const QString stem = folder.isEmpty() ? QStringLiteral("BTW-Listing_") : QStringLiteral("BTW-Listing");
    // The dossier's name comes from outside: one safe name component.
    const QString name = ksb::misc::safePathComponent(stem + vKL + u'_' + QString::number(vJaar) + QStringLiteral(" - ")
                                                      + DossierNaam + QStringLiteral(".xml"));
    // The listings folder of the user's settings is made when missing.
    const QString path = ksb::declarations::AskListingFile(this, folder, name);
    if (path.isEmpty())
        return QString();

    // Every line counts, whatever the selection: read them again, and stop when that fails
    // rather than write a file from stale lines.
    EDfilter->clear();
    if (!LeesLijnen())
        return QString();

    // All wrong numbers are gathered before stopping, so the user can correct them in one go, and
    // no file is made until each number can be normalised.
    QStringList wrong;
    for (CDSbtwld.First(); !CDSbtwld.Eof(); CDSbtwld.Next())
        if (NormalisedNumber(CDSbtwld.FieldByName(QStringLiteral("BTWNR")).AsString()).isEmpty())
            wrong << CDSbtwld.FieldByName(QStringLiteral("NAAM")).AsString().trimmed() + QStringLiteral(" : ")
                    + CDSbtwld.FieldByName(QStringLiteral("BTWNR")).AsString().trimmed();
    if (!wrong.isEmpty()) {
        MsgError(0, {},
                 QStringLiteral("Geen XML aangemaakt. Verbeter eerst de BTW-Nr's van :\r") + wrong.join(QLatin1Char('\r')),
                 this);
        return QString();
    }

    ksb::declarations::TVL207Object writer;
    writer.Start(1);
    // The record count and both totals belong to the unfiltered lines just read, so they describe
    // the same set as the client lines written next.
    writer.StartDeclarant(QStringLiteral("ns1:"), 1, CDSbtwld.RecordCount(), TotaalOmzet, TotaalBtw, DossierBTWnrZonder,
                          DossierNaam, DossierAdres, DossierPC, DossierGem, DossierCountryCode, DossierEmail,
                          DigitsOnly(DossierTel), QString::number(vJaar), BooleanToJN(CHFarmer->isChecked()), turnover());
    int sequence = 0;
    // Sequence numbers start at 1. The VAT amount comes before the turnover in this call, the
    // other way round from the totals in StartDeclarant.
    for (CDSbtwld.First(); !CDSbtwld.Eof(); CDSbtwld.Next())
        writer.ClientList(++sequence, NormalisedNumber(CDSbtwld.FieldByName(QStringLiteral("BTWNR")).AsString()),
                          QStringLiteral("BE"), RoundDec(CDSbtwld.FieldByName(QStringLiteral("BTW")).AsFloat(), 2),
                          RoundDec(CDSbtwld.FieldByName(QStringLiteral("OMZET")).AsFloat(), 2));
    writer.EndDeclarant(MemoComm->toPlainText());
    writer.TheEnd();
    writer.SaveToFile(path);
    // The status goes to 3 after the file has been saved, which closes the listing for changes.
    // When the server refuses it, Update shows a message, but the file stays, is opened and its
    // path is returned.
    Update(3, path);
    ShellOpen(path);
    return path;
}

// Records the status and the file name on the server. The form takes over the new status only
// after success, so it does not run ahead of what the server holds; a missing result is treated as
// a failure.
void TKSB3210Form::Update(int pStatus, const QString &pBestand)
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto result = proxy->B_BTWL_Update(vJaar, vKL, pStatus, pBestand);
        if (result && result->IsSuccess)
            ZetStatus(pStatus);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : BTW-Listing Updaten"), result.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, failureText(e), this);
    }
}

// Keys that are not line actions go on to QDialog, which among others closes the dialog on Escape.
void TKSB3210Form::keyPressEvent(QKeyEvent *event)
{
    if (!LineActionKey(this, event, ACToevoegen, ACWijzigen, ACVerwijderen, EDfilter, [this] { LeesLijnen(); }))
        QDialog::keyPressEvent(event);
}

void TKSB3210Form::closeEvent(QCloseEvent *event)
{
    StorePosition(m_dm, QStringLiteral("KSB3210"), this);
    QDialog::closeEvent(event);
}
