/*
 * Builds and runs the dialog that adds a journal entry of document type "D" to a journal, typed in
 * by hand or imported from an Excel or Caseware file. StelIn must come before use: it fills the
 * journal, currency and date, from which the exchange rate and the next document number are looked
 * up on the server. Boeken checks the date and then follows the chosen import kind. The Excel
 * route collects its rows in JP and sends one document, while the Caseware route checks the file
 * first and then sends one document per entry, refilling JP each time. The New* fields tell the
 * caller which document was made, and the dialog result is 1 after booking and 2 after cancelling.
 */
#include "KSB0202.h"

#include "BASE500Objects.h"
#include "CasewareImport.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "KSB0201.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "WindowKit.h"
#include "XlsxReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace ClientVar;
using ksb::documents::CasewareEntry;

namespace {

QLabel *textLabel(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

// Hands the widget back with its own type, so that creating, naming and assigning fit in one
// expression while building the layout.
template <class W>
W *withName(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The list offers A to Z, but the box is editable, so a column such as AB can be typed as well. An
// emptied box means that the column is not used: ImporteerExcel then reads its cells as empty text
// and its amounts as 0.
QComboBox *columnCombo(QWidget *parent, const char *name, const QString &preset)
{
    auto *c = withName(new QComboBox(parent), name);
    c->setEditable(true);
    for (char16_t l = u'A'; l <= u'Z'; ++l)
        c->addItem(QString(QChar(l)));
    c->setCurrentText(preset);
    c->setFixedWidth(60);
    return c;
}

// Rounds to a whole number and pads with zeros on the left, so 42 becomes "00000042". A number of
// more than eight digits is not shortened.
QString eightDigits(double number)
{
    return QString::number(qint64(std::llround(number))).rightJustified(8, u'0');
}

} // namespace

// dm may be null: the window position is then not loaded and the server calls further on take
// their path for a missing connection. JP is created in the initialiser list because
// CBsoortimportChange, called below, already clears its lines.
TKSB0202Form::TKSB0202Form(TDMForm *dm, QWidget *owner)
    : QDialog(owner), m_dm(dm), JP(ksb::datasnap::makeRecord<TJournaalpost>())
{
    setObjectName(QStringLiteral("KSB0202Form"));
    TQVBasisDM::SetFormatSettings();
    BuildLayout();
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(639, scale), ksb::ui::scaled(485, scale));
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB0202"), this);
    CBsoortimport->setCurrentIndex(kManueel);
    // Called directly because the signal is connected only on the next line, so the page and the
    // button text would otherwise not match the preset choice.
    CBsoortimportChange();
    connect(CBsoortimport, &QComboBox::currentIndexChanged, this, [this] { CBsoortimportChange(); });
    // Leaving the date field looks up the rate for the new date; for a foreign currency this
    // replaces a rate typed by hand.
    connect(EDbdatum, &TQVCalendar::OnExit, this, [this] { LeesMuntKoers(); });
    connect(BTNboeken, &QPushButton::clicked, this, [this] { Boeken(); });
    connect(BTNannuleren, &QPushButton::clicked, this, [this] { done(2); });
    connect(BTNexcel_fname, &QPushButton::clicked, this, [this] {
        const QString f = ksb::ui::Presenter::instance().openFileName(
            this, QString(), QStringLiteral("Alle bestanden (*.*);;Excel-bestanden (*.xlsx)"), EDexcel_fname->text());
        // An empty name means that no file was chosen, so the name already in the field stays.
        if (!f.isEmpty())
            EDexcel_fname->setText(f);
    });
    connect(BTNcaseware_fname, &QPushButton::clicked, this, [this] {
        const QString f = ksb::ui::Presenter::instance().openFileName(this, QString(), QStringLiteral("Alle bestanden (*.*)"),
                                                                      EDcaseware_fname->text());
        if (!f.isEmpty())
            EDcaseware_fname->setText(f);
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    EDdoc->setFocus();
}

TKSB0202Form::~TKSB0202Form() = default;

// Puts all widgets under LYscale, the one widget that resizeEvent scales; a control added directly
// to the dialog would not follow the user's scale. Qt's parent-child tree owns the widgets, so
// they are not deleted by hand.
void TKSB0202Form::BuildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    LYscale = withName(new QWidget(this), "LYscale");
    outer->addWidget(LYscale);
    auto *main = new QVBoxLayout(LYscale);

    auto *top = new QGridLayout;
    EDdoc = withName(new TTMSFNCEdit(LYscale), "EDdoc");
    EDdoc->SetEditType(etNumeric);
    EDdoc->setAlignment(Qt::AlignRight);
    // Eight characters match the width that eightDigits gives the document number when booking.
    EDdoc->setMaxLength(8);
    EDdoc->setFixedWidth(110);
    EDdoc->SetFloatValue(0);
    EDrevisie = withName(new QLineEdit(LYscale), "EDrevisie");
    EDrevisie->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    EDrevisie->setFixedWidth(40);
    auto *docRow = new QHBoxLayout;
    docRow->addWidget(EDdoc);
    docRow->addWidget(textLabel(LYscale, QStringLiteral("/")));
    docRow->addWidget(EDrevisie);
    docRow->addStretch(1);
    top->addWidget(textLabel(LYscale, QStringLiteral("Journaalpost :")), 0, 0);
    top->addLayout(docRow, 0, 1);
    EDbdatum = withName(new TQVCalendar(LYscale), "EDbdatum");
    EDbdatum->setFixedWidth(150);
    top->addWidget(textLabel(LYscale, QStringLiteral("Datum : ")), 1, 0);
    top->addWidget(EDbdatum, 1, 1, Qt::AlignLeft);
    EDkoers = withName(new TTMSFNCEdit(LYscale), "EDkoers");
    EDkoers->SetEditType(etSignedFloat);
    EDkoers->SetPrecision(8);
    EDkoers->setAlignment(Qt::AlignRight);
    EDkoers->SetFloatValue(0);
    EDkoers->setFixedWidth(150);
    top->addWidget(textLabel(LYscale, QStringLiteral("Koers : ")), 2, 0);
    top->addWidget(EDkoers, 2, 1, Qt::AlignLeft);
    MEMOcomm = withName(new QPlainTextEdit(LYscale), "MEMOcomm");
    // Without this, Tab would insert a tab character in the comment instead of moving to the next
    // field.
    MEMOcomm->setTabChangesFocus(true);
    MEMOcomm->setFixedHeight(48);
    top->addWidget(textLabel(LYscale, QStringLiteral("Commentaar : ")), 3, 0, Qt::AlignTop);
    top->addWidget(MEMOcomm, 3, 1);
    CBsoortimport = withName(new QComboBox(LYscale), "CBsoortimport");
    // The order must stay that of kManueel, kExcel and kCaseware, since the current index is
    // compared directly with these constants.
    CBsoortimport->addItems({QStringLiteral("Geen Journaalpost importeren, boekingslijnen manueel inboeken"),
                             QStringLiteral("Importeren van Excel"), QStringLiteral("Importeren van Caseware 2016")});
    top->addWidget(textLabel(LYscale, QStringLiteral("Importeren : ")), 4, 0);
    top->addWidget(CBsoortimport, 4, 1);
    top->setColumnStretch(1, 1);
    main->addLayout(top);

    TCimport = withName(new QStackedWidget(LYscale), "TCimport");
    // Excel page.
    auto *excel = withName(new QWidget(TCimport), "TIexcel");
    auto *eg = new QGridLayout(excel);
    EDexcel_fname = withName(new QLineEdit(excel), "EDexcel_fname");
    BTNexcel_fname = withName(new QPushButton(QStringLiteral("..."), excel), "BTNexcel_fname");
    BTNexcel_fname->setFixedWidth(32);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(EDexcel_fname, 1);
    fileRow->addWidget(BTNexcel_fname);
    eg->addWidget(textLabel(excel, QStringLiteral("Excel Bestand : ")), 0, 0);
    eg->addLayout(fileRow, 0, 1, 1, 3);
    CBexcel_brs = columnCombo(excel, "CBexcel_brs", QStringLiteral("A"));
    CBexcel_db = columnCombo(excel, "CBexcel_db", QStringLiteral("B"));
    CBexcel_cr = columnCombo(excel, "CBexcel_cr", QStringLiteral("C"));
    CBexcel_comm = columnCombo(excel, "CBexcel_comm", QStringLiteral("D"));
    eg->addWidget(textLabel(excel, QStringLiteral("Kolom Rek.Nr : ")), 1, 0);
    eg->addWidget(CBexcel_brs, 1, 1);
    eg->addWidget(textLabel(excel, QStringLiteral("Kolom Debet Bedrag : ")), 2, 0);
    eg->addWidget(CBexcel_db, 2, 1);
    eg->addWidget(textLabel(excel, QStringLiteral("Kolom Credit bedrag : ")), 3, 0);
    eg->addWidget(CBexcel_cr, 3, 1);
    eg->addWidget(textLabel(excel, QStringLiteral("Kolom Commentaar : ")), 1, 2);
    eg->addWidget(CBexcel_comm, 1, 3);
    EDexcel_startrij = withName(new QLineEdit(QStringLiteral("2"), excel), "EDexcel_startrij");
    EDexcel_startrij->setValidator(new QIntValidator(1, 1048576, EDexcel_startrij));
    EDexcel_startrij->setFixedWidth(60);
    eg->addWidget(textLabel(excel, QStringLiteral("Startrij : ")), 2, 2);
    eg->addWidget(EDexcel_startrij, 2, 3);
    eg->setColumnStretch(3, 1);
    // Becomes page 0 of the stack and the Caseware page below becomes page 1; CBsoortimportChange
    // selects them by these fixed numbers.
    TCimport->addWidget(excel);
    // Caseware page.
    auto *cw = withName(new QWidget(TCimport), "TIcaseware");
    auto *cg = new QGridLayout(cw);
    EDcaseware_fname = withName(new QLineEdit(cw), "EDcaseware_fname");
    BTNcaseware_fname = withName(new QPushButton(QStringLiteral("..."), cw), "BTNcaseware_fname");
    BTNcaseware_fname->setFixedWidth(32);
    auto *cwRow = new QHBoxLayout;
    cwRow->addWidget(EDcaseware_fname, 1);
    cwRow->addWidget(BTNcaseware_fname);
    cg->addWidget(textLabel(cw, QStringLiteral("Caseware Bestand : ")), 0, 0);
    cg->addLayout(cwRow, 0, 1);
    CBcaseware_bdatum = withName(new QComboBox(cw), "CBcaseware_bdatum");
    // ImporteerCaseware goes by position: index 0 gives each document the date of the dialog, the
    // other choice takes the date of the entry in the file.
    CBcaseware_bdatum->addItems({QStringLiteral("Vaste boekingsdatum"), QStringLiteral("Boekingsdatum vanuit importbestand")});
    cg->addWidget(textLabel(cw, QStringLiteral("Boekingsdatum :")), 1, 0);
    cg->addWidget(CBcaseware_bdatum, 1, 1, Qt::AlignLeft);
    CHBcaseware_defboeken = withName(new QCheckBox(QStringLiteral("Journaalposten definitief boeken"), cw),
                                  "CHBcaseware_defboeken");
    cg->addWidget(CHBcaseware_defboeken, 2, 1);
    cg->setRowStretch(3, 1);
    TCimport->addWidget(cw);
    main->addWidget(TCimport);

    auto *bottom = new QHBoxLayout;
    MEMOerr = withName(new QPlainTextEdit(LYscale), "MEMOerr");
    MEMOerr->setReadOnly(true);
    MEMOerr->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    auto *buttons = new QVBoxLayout;
    BTNboeken = withName(new QPushButton(QStringLiteral("Boeken"), LYscale), "BTNboeken");
    BTNannuleren = withName(new QPushButton(QStringLiteral("Annuleren"), LYscale), "BTNannuleren");
    BTNboeken->setMinimumWidth(150);
    buttons->addStretch(1);
    buttons->addWidget(BTNboeken);
    buttons->addWidget(BTNannuleren);
    bottom->addWidget(MEMOerr, 1);
    bottom->addLayout(buttons);
    main->addLayout(bottom, 1);
}

// The order matters: the date must be in its field before LeesMuntKoers asks for the rate of that
// day, and CurrDagb must be set before LeesLaatsteDocnr looks for the last number in that journal.
// Controle comes last, so the Boeken button reflects the preset date. The result is true in every
// case, even when a look-up failed.
bool TKSB0202Form::StelIn(const QString &pDagb, const QString &pOms, const QString &pBrs, const QString &pMunt,
                          int pMuntDec, TDateTime pDatum)
{
    Q_UNUSED(pOms);
    TQVBasisDM::SetFormatSettings();
    CurrBDatum = pDatum;
    EDbdatum->SetDate(TKSB0201Form::ClampIntoYear(pDatum));
    CurrDagb = pDagb;
    CurrBrs = pBrs;
    CurrMunt = pMunt;
    // Provisional: LeesMuntKoers replaces it with the default decimals for the default currency,
    // or with the server's value when the rate is found.
    CurrMuntDec = pMuntDec;
    setWindowTitle(QStringLiteral("Toevoegen Diverse Journaalpost ") + CurrDagb);
    LeesMuntKoers();
    LeesLaatsteDocnr();
    Controle();
    return true;
}

void TKSB0202Form::CBsoortimportChange()
{
    // Drops lines left by an earlier Excel import whose booking was refused; otherwise a switch to
    // manual entry would send them along with the new document.
    JP->Lijnen->Clear();
    const int choice = CBsoortimport->currentIndex();
    // Manual entry has no page of its own, so the whole stack is hidden instead of switched.
    TCimport->setVisible(choice != kManueel);
    if (choice == kExcel)
        TCimport->setCurrentIndex(0);
    else if (choice == kCaseware)
        TCimport->setCurrentIndex(1);
    BTNboeken->setText(choice == kManueel ? QStringLiteral("Boeken") : QStringLiteral("Importeren en Boeken"));
}

// The default currency has rate 1 by definition and its field is locked. For another currency the
// server gives the rate in DPar1 and the number of decimals in DPar2, and the field stays open for
// correction even when the look-up fails. Without a connection the rate shown is left as it was,
// with no message. Both codes are trimmed, so padding does not make equal currencies look
// different.
void TKSB0202Form::LeesMuntKoers()
{
    if (CurrMunt.trimmed() != DefaultMunt.trimmed()) {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            const auto r = proxy->B_LeesKoers(CurrMunt.trimmed(), EDbdatum->Date());
            if (r && r->IsSuccess) {
                EDkoers->SetFloatValue(r->DPar1);
                CurrMuntDec = int(std::lround(r->DPar2));
            } else {
                MsgError(0, {}, QStringLiteral("FOUT : Munt/Koers kon niet worden ingelezen"), this);
            }
        }
        EDkoers->setEnabled(true);
    } else {
        EDkoers->SetFloatValue(1);
        EDkoers->setEnabled(false);
        CurrMuntSymbool = DefaultMuntSymbool;
        CurrMuntDec = DefaultDec;
    }
    TQVBasisDM::SetFormatSettings();
}

// Proposes the number after the last type "D" document of this journal and book year: "00000041"
// gives 42. An answer that is not a whole number counts as 0 and so gives 1, as does a missing
// connection or a failed result. It is only a proposal, which the user can overwrite.
void TKSB0202Form::LeesLaatsteDocnr()
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        const auto r = proxy ? proxy->B_DOC_H_GetLastDocnr(BJnr, QStringLiteral("D"), CurrDagb) : nullptr;
        if (r && r->IsSuccess) {
            bool whole = false;
            const int last = r->Par1.trimmed().toInt(&whole);
            EDdoc->SetFloatValue((whole ? last : 0) + 1);
        } else {
            EDdoc->SetFloatValue(1);
        }
        Controle();
    } catch (const std::exception &e) {
        MsgError(0, {},
                 QStringLiteral("FOUT : Bij opzoeken laatste Journaalpostnummer\r\r") + QString::fromUtf8(e.what()),
                 this);
    }
}

void TKSB0202Form::Log(const QString &line)
{
    MEMOerr->appendPlainText(line);
}

// Starts by emptying the message box and resetting AantalFouten, so messages of an earlier attempt
// disappear. It looks only at the date; accounts and amounts are checked during the import.
bool TKSB0202Form::Controle()
{
    MEMOerr->clear();
    const QStringList errors = TKSB0201Form::DateErrors(EDbdatum->Date());
    AantalFouten = int(errors.size());
    for (const QString &e : errors)
        Log(e);
    BTNboeken->setEnabled(AantalFouten == 0);
    return AantalFouten == 0;
}

// Runs on the button and on F12. The steps are joined with &&, so a failed read or check means
// that nothing is sent to the server. The dialog closes with 1 only when the whole route
// succeeded; otherwise it stays open with the messages visible and the user can try again.
void TKSB0202Form::Boeken()
{
    if (!Controle())
        return;
    bool ok = false;
    switch (CBsoortimport->currentIndex()) {
    case kManueel:
        ok = VoegDocumentToe();
        break;
    case kExcel:
        ok = ImporteerExcel() && VoegDocumentToe();
        break;
    case kCaseware:
        ok = ControleCaseware() && ImporteerCaseware();
        break;
    default:
        break;
    }
    if (ok)
        done(1);
}

// Books one document from the dialog fields, with the lines that ImporteerExcel left in JP. For
// manual entry JP is empty and a null is passed in its place, so only the header goes out. The
// New* fields and the work date change only after the server reports success.
bool TKSB0202Form::VoegDocumentToe()
{
    auto h = ksb::datasnap::makeRecord<TDOCh>();
    h->Bjnr = BJnr;
    h->SoortDoc = QStringLiteral("D");
    h->Dagb = CurrDagb;
    h->Doc = eightDigits(EDdoc->FloatValue());
    h->Revisie = EDrevisie->text();
    // The dialog asks for a single date, so the four date fields of the header all receive it.
    h->BDatum = h->FDatum = h->LDatum = h->VDatum = EDbdatum->Date();
    h->Munt = CurrMunt;
    h->Koers = EDkoers->FloatValue();
    h->Comm = MEMOcomm->toPlainText();
    const QString refusal = QStringLiteral("Document kon niet worden toegevoegd ");
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        // Thrown so that a missing connection ends in the same refusal message as a failing call.
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        const auto r = proxy->B_DOC_H_Insert(h.get(), JP->Lijnen->Count() > 0 ? JP.get() : nullptr, false);
        if (!r || !r->IsSuccess) {
            MsgErrorEx(0, {}, refusal, r.get(), this);
            return false;
        }
        // The work date follows only a document that was made.
        WerkDatum = h->BDatum;
        // A document dated outside the active period must not pull the work date out of it, so the
        // work date then falls back to StartWerkDatum. Both ends of the period count as inside.
        if (WerkDatum < AktPerVanDatum || WerkDatum > AktPerTotDatum)
            WerkDatum = StartWerkDatum;
        NewBjnr = BJnr;
        NewDagb = CurrDagb;
        NewSoortDoc = QStringLiteral("D");
        NewVolgnr = int(std::lround(r->DPar1));
        // The document exists here despite the reported errors, so the user is told and the result
        // is still true; returning false would keep the dialog open and invite a second booking.
        if (r->xErr > 0)
            MsgErrorEx(0, {}, QStringLiteral("Document werd ingelezen maar met fouten "), r.get(), this);
        return true;
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, refusal, QString::fromUtf8(e.what()), QString(), this);
        return false;
    }
}

// Loads what the imports test against: CDSar gets the account numbers of the book year and SLcent
// the accounts that a Caseware import leaves out of its lines. Any failure is shown in a message
// and returns false, after which both import routes stop before they build or send anything.
bool TKSB0202Form::LeesParameters()
{
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        // The year tables carry the book year in four digits: BJnr 7 gives "BJ0007", and so the
        // tables "BJ0007ar" and "BJ0007pm1".
        const QString year = QStringLiteral("BJ") + QString::number(BJnr).rightJustified(4, u'0');
        // Opens one table and calls each for every row. A missing result, a failed result or a
        // missing "TBL" data set throws, so the catch below handles both tables alike and a partly
        // loaded list is never reported as success.
        const auto rows = [&proxy](const QString &table, const QString &fields, const QString &order,
                                   const std::function<void(ksb::memtable::TFDMemTable &)> &each) {
            std::unique_ptr<TResult> result;
            auto sets = proxy->D_Open_aTBL(table, fields, QString(), order, -1, -1, result);
            ksb::memtable::TFDMemTable *t = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
            if (!result || !result->IsSuccess || !t)
                throw std::runtime_error((result ? result->ExtMss : QStringLiteral("geen antwoord")).toStdString());
            for (t->First(); !t->Eof(); t->Next())
                each(*t);
        };
        CDSar.clear();
        rows(year + QStringLiteral("ar"), QStringLiteral("brs"), QStringLiteral("brs"),
             [this](ksb::memtable::TFDMemTable &t) { CDSar.insert(t.FieldByName(QStringLiteral("brs")).AsString().trimmed()); });
        rows(year + QStringLiteral("pm1"), QStringLiteral("*"), QStringLiteral("nr"), [this](ksb::memtable::TFDMemTable &t) {
            const int nr = t.FieldByName(QStringLiteral("nr")).AsInteger();
            const QString par1 = t.FieldByName(QStringLiteral("par1")).AsString().trimmed();
            // Only parameters 1 to 15 and 21 to 35 count: number 15 is kept, number 18 is passed
            // over. Blank values are skipped, so a line without an account number cannot match the
            // set.
            if (((nr >= 1 && nr <= 15) || (nr >= 21 && nr <= 35)) && !par1.isEmpty())
                SLcent.insert(par1);
        });
        return true;
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : bij inlezen parameters :") + QString::fromUtf8(e.what()), this);
        return false;
    }
}

// Needs the list that LeesParameters loads. pEntry serves only to show the user the place in the
// log, such as "Rij 7" for Excel or the document number for Caseware. Each unknown or blank
// account raises AantalFouten, which the Caseware check reads afterwards.
bool TKSB0202Form::ControleRekening(const QString &pEntry, const QString &pBrs)
{
    // A keyed look-up in the year's accounts: the text from the file is only ever a key.
    if (CDSar.contains(pBrs.trimmed()) && !pBrs.trimmed().isEmpty())
        return true;
    Log(QStringLiteral("FOUT : Entry nummer : ") + pEntry + QStringLiteral(" : Rekening bestaat niet : ") + pBrs);
    ++AantalFouten;
    return false;
}

// Reads rows from the start row into JP, all or nothing: a single bad row empties JP again and
// returns false, so a half-read sheet is never booked. It goes on after a bad row, so one attempt
// lists the problems of all rows read.
bool TKSB0202Form::ImporteerExcel()
{
    std::unique_ptr<ksb::office::XlsxReader> book;
    try {
        book = std::make_unique<ksb::office::XlsxReader>(EDexcel_fname->text().trimmed());
    } catch (const std::exception &e) {
        // A WorkbookError carries its own text in message(); for other exceptions what() is used,
        // read as UTF-8.
        const auto *w = dynamic_cast<const ksb::office::WorkbookError *>(&e);
        Log(QStringLiteral("FOUT bij Openen Excel : ") + (w ? w->message() : QString::fromUtf8(e.what())));
        return false;
    }
    if (!LeesParameters())
        return false;
    // Without this, a second press after a refused booking would add the same rows again to those
    // already in JP.
    JP->Lijnen->Clear();
    MEMOerr->clear();
    int failed = 0;
    const QString brsCol = CBexcel_brs->currentText().trimmed(), dbCol = CBexcel_db->currentText().trimmed(),
                  crCol = CBexcel_cr->currentText().trimmed(), commCol = CBexcel_comm->currentText().trimmed();
    const auto cell = [&book](const QString &col, int row) {
        return col.isEmpty() ? QString() : book->cell(row, col);
    };
    // Gives 0 for an unused column or an empty cell, so a row may fill in just one of debit and
    // credit. It can only set good to false, never back to true, so an earlier error on the row
    // stands.
    const auto amount = [&](const QString &col, int row, const QString &what, bool &good) {
        if (col.isEmpty())
            return 0.0;
        QString t = cell(col, row).trimmed();
        if (t.isEmpty())
            t = QStringLiteral("0");
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            Log(QStringLiteral("Ongeldig %1 bedrag op Rij %2").arg(what).arg(row));
            good = false;
            return 0.0;
        }
        return v;
    };
    int r = EDexcel_startrij->text().toInt();
    QString account = cell(brsCol, r).trimmed();
    // The body runs before the test, so an empty account cell on the start row counts as a failed
    // row instead of giving an empty import that succeeds. After that the first empty account cell
    // ends the list, and with a start row up to 200, row 200 is the last one read.
    do {
        bool good = !account.isEmpty();
        if (good) {
            bool whole = false;
            const qint64 n = account.toLongLong(&whole);
            if (!whole) {
                // Not a whole number: the row fails with its reason instead of ending the import.
                Log(QStringLiteral("Ongeldig Rekeningnummer op Rij %1 : %2").arg(r).arg(account));
                good = false;
            } else {
                const bool known = ControleRekening(QStringLiteral("Rij %1").arg(r), account);
                // Being in the account list is not enough: 400000 can pass, but 99999 and 800000
                // are refused even when they exist.
                good = known && n >= 100000 && n <= 799999;
            }
        }
        // Both amounts are read even when the account was already refused, so all errors of the
        // row show up in the log at once.
        const double db = amount(dbCol, r, QStringLiteral("DEBET"), good);
        const double cr = amount(crCol, r, QStringLiteral("CREDIT"), good);
        const QString comm = cell(commCol, r);
        if (good) {
            auto l = ksb::datasnap::makeRecord<TJournaalpostLijn>();
            l->brs = account;
            l->db = db;
            l->cr = cr;
            l->comm = comm;
            JP->Lijnen->Add(std::move(l));
        } else {
            ++failed;
        }
        ++r;
        account = cell(brsCol, r).trimmed();
    } while (!account.isEmpty() && r <= 200);
    if (failed > 0) {
        Log(QStringLiteral("Er zijn %1 Lijnen die niet konden worden ingelezen !").arg(failed));
        JP->Lijnen->Clear();
        return false;
    }
    return true;
}

namespace {

// Opens and parses the file anew on each call; the check and the import each call it, so the
// import works with the file as it is at that moment. Failures come out as exceptions, which both
// callers turn into log lines.
QList<CasewareEntry> readCasewareFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ksb::documents::CasewareError(QStringLiteral("Bestand %1 kan niet geopend worden : %2").arg(path, f.errorString()));
    return ksb::documents::casewareEntries(ksb::documents::readCasewareLines(f.readAll()));
}

// The position in the file is part of the key, so two entries with the same document number stay
// apart: "0", tab, "15" differs from "3", tab, "15".
QString entryKey(int index, const CasewareEntry &e)
{
    return QString::number(index) + u'\t' + e.doc;
}

} // namespace

// A dry run over the whole file that books nothing. It looks at every line and the balance of
// every entry before it decides, so the user sees all errors together, and one error is enough to
// keep ImporteerCaseware from starting.
bool TKSB0202Form::ControleCaseware()
{
    if (!LeesParameters())
        return false;
    const QString path = EDcaseware_fname->text().trimmed();
    MEMOerr->clear();
    Log(QStringLiteral("Controle Caseware bestand ") + path);
    ImportTeller = 0;
    AantalFouten = 0;
    try {
        const QList<CasewareEntry> entries = readCasewareFile(path);
        if (entries.isEmpty())
            ++AantalFouten; // nothing to import
        for (const CasewareEntry &e : entries) {
            for (const auto &l : e.lines)
                ControleRekening(l.doc, l.brs);
            // Amounts are added as doubles, so a balanced entry can leave a tiny remainder;
            // comparing at the decimals of the default currency keeps that from counting as a
            // difference.
            if (RoundDec(e.sum, DefaultDec) != 0) {
                Log(QStringLiteral("FOUT : Entry nummer : ") + e.doc + QStringLiteral(" : Verschil DB<>CR : ")
                    + ksb::rtl::FormatFloat(FormatB, e.sum));
                ++AantalFouten;
            } else {
                ++ImportTeller;
            }
        }
        Log(QString::number(entries.size()) + QStringLiteral(" Journaalposten in importbestand"));
    } catch (const std::exception &e) {
        const auto *cw = dynamic_cast<const ksb::documents::CasewareError *>(&e);
        Log(QStringLiteral("FOUT : Bij Controleren Caseware importbestand"));
        Log(cw ? cw->message() : QString::fromUtf8(e.what()));
        return false;
    }
    if (AantalFouten > 0) {
        Log(QStringLiteral("Importeren niet mogelijk !"));
        return false;
    }
    Log(QStringLiteral("Controle succesvol !"));
    return true;
}

// Each entry is a separate document on the server, so documents made before a failure remain. A
// refused entry is counted and the loop goes on with the next; the result is then false and the
// dialog stays open. The entries that succeeded are remembered in m_createdEntries, so another
// press handles only the rest.
bool TKSB0202Form::ImporteerCaseware()
{
    const QString path = EDcaseware_fname->text().trimmed();
    // The number goes up only after a successful booking, which leaves no gaps: starting at 10
    // with the second of three entries refused, the first gets 10, the third gets 11, and a later
    // press starts at 12.
    int next = int(std::lround(EDdoc->FloatValue()));
    MEMOerr->clear();
    Log(QStringLiteral("Importeren Caseware bestand... dit kan enkele minuten duren.. ") + path);
    ImportTeller = 0;
    AantalFouten = 0;
    JP->Lijnen->Clear();
    try {
        const QList<CasewareEntry> entries = readCasewareFile(path);
        for (int i = 0; i < entries.size(); ++i) {
            const CasewareEntry &e = entries[i];
            for (int k = 1; k < e.lines.size(); ++k)
                ControleRekening(e.lines[k].doc, e.lines[k].brs);
            if (RoundDec(e.sum, DefaultDec) != 0) {
                Log(QStringLiteral("FOUT : Entry nummer : ") + e.doc + QStringLiteral(" : Verschil DB<>CR : ")
                    + ksb::rtl::FormatFloat(FormatB, e.sum));
                ++AantalFouten;
                continue;
            }
            if (m_createdEntries.contains(entryKey(i, e))) {
                // Made by an earlier press of the button: made once only.
                Log(QStringLiteral("Journaalpost ") + e.doc + QStringLiteral(" werd al geïmporteerd en wordt overgeslagen"));
                continue;
            }
            // JP is reused for each entry, so the lines of the previous one must go first.
            JP->Lijnen->Clear();
            for (const auto &l : e.lines) {
                if (SLcent.contains(l.brs.trimmed()))
                    continue; // booked on the centralisation account by the server, not here
                auto line = ksb::datasnap::makeRecord<TJournaalpostLijn>();
                line->brs = l.brs;
                line->oms = l.brsOms;
                // The file has one signed amount per line: 125.50 becomes debit 125.50, and
                // -125.50 becomes credit 125.50. The side not used gets 0.
                line->db = l.bedrag > 0 ? l.bedrag : 0;
                line->cr = l.bedrag <= 0 ? std::abs(l.bedrag) : 0;
                line->comm = l.comm;
                JP->Lijnen->Add(std::move(line));
            }
            // BoekCasewarePost takes its date from this member and not from a parameter, so it
            // must be set before the call.
            CurrBDatum = CBcaseware_bdatum->currentIndex() == 0 ? EDbdatum->Date() : e.bdatum;
            if (BoekCasewarePost(e, next)) {
                ++ImportTeller;
                ++next;
                m_createdEntries.insert(entryKey(i, e));
                // A later press runs on from here instead of reusing the numbers just taken.
                EDdoc->SetFloatValue(next);
            } else {
                ++AantalFouten;
            }
        }
        // Leaves no lines of the last entry behind, which a later manual booking would otherwise
        // send.
        JP->Lijnen->Clear();
    } catch (const std::exception &e) {
        const auto *cw = dynamic_cast<const ksb::documents::CasewareError *>(&e);
        Log(QStringLiteral("FOUT : Bij Controleren Caseware importbestand"));
        Log(cw ? cw->message() : QString::fromUtf8(e.what()));
        return false;
    }
    if (AantalFouten > 0) {
        Log(QStringLiteral("Importeren niet mogelijk !"));
        return false;
    }
    Log(QStringLiteral("Importeren succesvol !"));
    return true;
}

// Books the lines now in JP under the given number and reports through the log rather than in a
// message box, so a refusal does not halt the loop of ImporteerCaseware. Exceptions are caught
// here for the same reason and become false. Date, currency and rate come from the dialog's state;
// the comment is made from the entry.
bool TKSB0202Form::BoekCasewarePost(const CasewareEntry &entry, int docnr)
{
    auto h = ksb::datasnap::makeRecord<TDOCh>();
    h->Bjnr = BJnr;
    h->SoortDoc = QStringLiteral("D");
    h->Dagb = CurrDagb;
    h->Doc = eightDigits(docnr);
    h->Revisie = EDrevisie->text();
    h->BDatum = h->FDatum = h->LDatum = h->VDatum = CurrBDatum;
    h->Munt = CurrMunt;
    h->Koers = EDkoers->FloatValue();
    h->Comm = ksb::documents::casewareDocComment(entry);
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        const auto r = proxy->B_DOC_H_Insert(h.get(), JP.get(), CHBcaseware_defboeken->isChecked());
        if (!r || !r->IsSuccess) {
            Log(QStringLiteral("FOUT : Bij importeren Journaalpost"));
            Log(r ? r->ExtMss : QString());
            Log(r ? r->IntMss : QString());
            return false;
        }
        Log(QStringLiteral("Journaalpost succesvol geïmporteerd "));
        // The document was made but could not be booked definitively as asked. It still counts as
        // created, so its number is used up and the entry is not sent again.
        if (r->xErr > 0 && CHBcaseware_defboeken->isChecked())
            Log(QStringLiteral("Journaalpost %1 bleef voorlopig : %2").arg(entry.doc, r->ExtMss));
        // Overwritten by each entry, so after an import of several entries these fields point to
        // the last document made.
        NewBjnr = BJnr;
        NewDagb = CurrDagb;
        NewSoortDoc = QStringLiteral("D");
        NewVolgnr = int(std::lround(r->DPar1));
        return true;
    } catch (const std::exception &e) {
        Log(QStringLiteral("FOUT bij Importeren Journaalpost : ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Escape cancels with the same result 2 as the button. F12 books, but tests the button first,
// because a key press would otherwise get past the block that Controle sets for a wrong date.
void TKSB0202Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        done(2);
        return;
    case Qt::Key_F12:
        if (BTNboeken->isEnabled())
            Boeken();
        return;
    default:
        QDialog::keyReleaseEvent(event);
    }
}

// Applied again at each change of size, so the content keeps the user's scale in the new window
// size.
void TKSB0202Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(LYscale, UserSchaal);
}

// Booking and cancelling both end here, so the window position is saved in one place for either
// outcome. A minimised window is skipped, since its state is no useful position for the next time.
void TKSB0202Form::done(int result)
{
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB0202"), this);
    QDialog::done(result);
}
