/*
 * Shows the lines of one intra-community listing in a grid, lets the user change them and writes
 * the listing to an XML file. CDSicld is the shared state: LeesLijnen fills it from the server,
 * and the grid model and the actions work from it. Adding, changing or deleting a line goes to the
 * server and is followed by a new read, not by a local edit. OpstartParams has to run first,
 * because the server calls need VolgNr. Status and the user level decide what may be changed, and
 * an export the server accepts sets Status to 2, which ends editing.
 */
#include "KSB3310.h"
#include "BTWGenerator.h"
#include "DialogParts.h"
#include "ICPeriods.h"
#include "KSB3311.h"
#include "KSB3330.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "SafePath.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include "Format.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <tuple>

using namespace ClientVar;

namespace {

// The lines' grid with its two calculated columns: "Correctie" (shown on "KW") and
// "Document" (shown on "VOLGNRDOC").
class IcLinesModel : public ksb::memtable::TableModel {
public:
    using TableModel::TableModel;
    // Not owned. While it is null, data() leaves the two calculated columns to the base class.
    ksb::memtable::TFDMemTable *rows = nullptr;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // value() gives an empty column for an index out of range, so an invalid index ends up in
        // the base class as well.
        const QString field = columns().value(index.column()).field;
        if (role != Qt::DisplayRole || !rows || !index.isValid()
            || (field != QLatin1String("KW") && field != QLatin1String("VOLGNRDOC")))
            return TableModel::data(index, role);
        // Reads another field of the same row through the base class, by name and as a raw value.
        // Calling TableModel::data explicitly avoids coming back into this override, which would
        // return the calculated text. A field without a column gives an empty QVariant, which
        // counts as 0 or as empty text below.
        const auto value = [&](const char *name) {
            const int column = fieldColumn(QLatin1String(name));
            return column >= 0 ? TableModel::data(this->index(index.row(), column), RawValueRole) : QVariant();
        };
        if (field == QLatin1String("KW"))
            return ksb::declarations::CorrectionText(value("KW").toInt(), value("JAAR").toInt());
        return linked(value("BJNR").toString(), value("SOORTDOC").toString(), value("DAGB").toString(),
                      value("VOLGNRDOC").toString());
    }
    // A line counts as linked only when all four parts of the document key are filled, and "0"
    // counts as empty for bjnr and doc but not for the other two. So "12", "V", "1", "345" gives
    // "(Ja)", and the same with bjnr "0" gives "(Neen)". StelActiesIn compares with the literal
    // "(Ja)", so a change of that text has to be made there too.
    static QString linked(const QString &bjnr, const QString &soortdoc, const QString &dagb, const QString &doc)
    {
        const bool all = !bjnr.trimmed().isEmpty() && bjnr.trimmed() != QLatin1String("0")
            && !soortdoc.trimmed().isEmpty() && !dagb.trimmed().isEmpty() && !doc.trimmed().isEmpty()
            && doc.trimmed() != QLatin1String("0");
        return all ? QStringLiteral("(Ja)") : QStringLiteral("(Neen)");
    }

private:
    int fieldColumn(const QString &name) const
    {
        // The hidden key columns follow the shown ones.
        for (int i = 0; i < columns().size(); ++i)
            if (columns().at(i).field.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// Shared by the amount column and the total below the grid, so that both show amounts alike. The
// column takes the format once, at construction; the total asks for it after each successful read.
QString intrastatAmountFormat()
{
    return FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
}

} // namespace

TKSB3310Form::TKSB3310Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    // Qt needs this call when the resources sit in a static library, where the linker may
    // otherwise drop them; the action icons come from there.
    Q_INIT_RESOURCE(declarations);
    setObjectName(QStringLiteral("KSB3310Form"));
    setWindowTitle(QStringLiteral("IC-Listing"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    const auto reporting = ksb::session::reportingFor(this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    auto *model = new IcLinesModel(&CDSicld,
                                   {{QStringLiteral("NAAM1"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    {QStringLiteral("BTWNR"), QStringLiteral("BTW nr"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    {QStringLiteral("ICCODE"), QStringLiteral("Code"), Qt::AlignCenter, {}},
                                    {QStringLiteral("BEDRAG"), QStringLiteral("Bedrag"), right, intrastatAmountFormat()},
                                    {QStringLiteral("KW"), QStringLiteral("Correctie"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                    {QStringLiteral("MANMOD"), QStringLiteral("Manueel aangepast"), Qt::AlignCenter, {}},
                                    {QStringLiteral("VOLGNRDOC"), QStringLiteral("Document"), Qt::AlignCenter, {}},
                                    {QStringLiteral("JAAR"), {}, {}, {}},
                                    {QStringLiteral("BJNR"), {}, {}, {}},
                                    {QStringLiteral("SOORTDOC"), {}, {}, {}},
                                    {QStringLiteral("DAGB"), {}, {}, {}}},
                                   this);
    model->rows = &CDSicld;
    m_model = model;
    GRID = ksb::declarations::RowGrid("GRID", m_model);
    GRID->setContextMenuPolicy(Qt::ActionsContextMenu);
    StyleDataGrid(GRID, 0);
    // Columns 7 to 10 are JAAR, BJNR, SOORTDOC and DAGB. They stay in the model because the
    // calculated columns read them; a column inserted before them shifts these numbers and the
    // widths below.
    for (int hidden = 7; hidden <= 10; ++hidden)
        GRID->setColumnHidden(hidden, true);
    GRID->setColumnWidth(1, 140);
    GRID->setColumnWidth(2, 50);
    GRID->setColumnWidth(3, 110);
    GRID->setColumnWidth(4, 140);
    GRID->setColumnWidth(5, 150);
    GRID->setColumnWidth(6, 80);
    ksb::declarations::FollowRow(GRID, CDSicld, this, [this] { StelActiesIn(); });
    connect(GRID, &QTableView::doubleClicked, this, reporting([this] { Wijzig(); }));

    ACToevoegen = new QAction(QIcon(QStringLiteral(":/declarations/icons/add.svg")), QStringLiteral("Toevoegen"), this);
    ACWijzigen = new QAction(QIcon(QStringLiteral(":/declarations/icons/edit.svg")), QStringLiteral("Wijzigen"), this);
    ACVerwijderen =
        new QAction(QIcon(QStringLiteral(":/declarations/icons/delete.svg")), QStringLiteral("Verwijderen"), this);
    ACControle = new QAction(QStringLiteral("Controle BTW Nr's"), this);
    ACDocument = new QAction(QStringLiteral("Document Openen"), this);
    ACToevoegen->setShortcut(Qt::Key_Insert);
    ACWijzigen->setShortcut(Qt::Key_F2);
    ACVerwijderen->setShortcut(Qt::Key_Delete);
    for (QAction *a : {ACToevoegen, ACWijzigen, ACVerwijderen})
        a->setShortcutContext(Qt::WidgetShortcut); // the window's keys below do the work
    connect(ACToevoegen, &QAction::triggered, this, reporting([this] { VoegToe(); }));
    connect(ACWijzigen, &QAction::triggered, this, reporting([this] { Wijzig(); }));
    connect(ACVerwijderen, &QAction::triggered, this, reporting([this] { Verwijder(); }));
    connect(ACControle, &QAction::triggered, this, reporting([this] { Controle(); }));
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    GRID->addActions({ACToevoegen, ACWijzigen, ACVerwijderen, separator, ACControle, ACDocument});

    // Builds a button that is only another face of its action: a click triggers the action, and
    // the button follows its enabled state through changed(). Action and button both start
    // enabled, so they agree from the beginning, and StelActiesIn has to deal with the actions
    // alone.
    const auto toolButton = [](const char *name, QAction *action) {
        auto *b = new QPushButton(action->icon(), QString());
        b->setObjectName(QLatin1String(name));
        b->setToolTip(action->text());
        b->setIconSize(QSize(22, 22));
        b->setFixedSize(32, 32);
        b->setFlat(true);
        QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
        QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
        return b;
    };
    BTNtoevoegen = toolButton("BTNtoevoegen", ACToevoegen);
    BTNwijzigen = toolButton("BTNwijzigen", ACWijzigen);
    BTNverwijderen = toolButton("BTNverwijderen", ACVerwijderen);

    CBsort = new QComboBox;
    CBsort->setObjectName(QStringLiteral("CBsort"));
    // The positions in CBsort and CBSel go to the server as they are, so the order of the items is
    // part of the query.
    CBsort->addItems({QStringLiteral("Bedrag Aflopend"), QStringLiteral("Bedrag Oplopend"), QStringLiteral("Naam"),
                      QStringLiteral("Land / BTW-Nr")});
    CBsort->setCurrentIndex(1);
    CBSel = new QComboBox;
    CBSel->setObjectName(QStringLiteral("CBSel"));
    CBSel->addItems({QStringLiteral("Doc"), QStringLiteral("Naam")});
    CBSel->setCurrentIndex(1);
    EDsel = new QLineEdit;
    EDsel->setObjectName(QStringLiteral("EDsel"));
    // Enter in this field starts a search, so it is exempted from the Enter handling that
    // installEnterAsTab sets up for the whole window.
    ksb::ui::keepEnter(EDsel);
    connect(EDsel, &QLineEdit::returnPressed, this, reporting([this] { LeesLijnen(); }));
    BTNzoek = new QPushButton(QStringLiteral("Zoeken / Vernieuwen (F5)"));
    BTNzoek->setObjectName(QStringLiteral("BTNzoek"));
    connect(BTNzoek, &QPushButton::clicked, this, reporting([this] { LeesLijnen(); }));
    auto *top = new QHBoxLayout;
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        top->addWidget(b);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Sorteer :")));
    top->addWidget(CBsort);
    top->addWidget(CBSel);
    top->addWidget(EDsel, 1);
    top->addWidget(BTNzoek);

    EDtotaal = new QLineEdit;
    EDtotaal->setObjectName(QStringLiteral("EDtotaal"));
    EDtotaal->setReadOnly(true);
    EDtotaal->setAlignment(right);
    EDtotaal->setMaximumWidth(140);
    LBLSymbool = new QLabel(DefaultMuntSymbool.isEmpty() ? QStringLiteral("EUR") : DefaultMuntSymbool);
    LBLSymbool->setObjectName(QStringLiteral("LBLSymbool"));
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Totaal :")));
    totals->addWidget(EDtotaal);
    totals->addWidget(LBLSymbool);

    auto *linesPage = new QWidget;
    auto *lines = new QVBoxLayout(linesPage);
    lines->addLayout(top);
    lines->addWidget(GRID, 1);
    lines->addLayout(totals);

    MEMOCOMM = new QPlainTextEdit;
    MEMOCOMM->setObjectName(QStringLiteral("MEMOCOMM"));
    MemoOpm = new QPlainTextEdit;
    MemoOpm->setObjectName(QStringLiteral("MemoOpm"));
    for (QPlainTextEdit *memo : {MEMOCOMM, MemoOpm})
        connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
            // at most 2000 characters
            if (memo->toPlainText().size() > 2000) {
                // A paste that brings the text to 2100 characters keeps the first 2000.
                // setPlainText fires textChanged again, but the text then fits and the nested call
                // does nothing. It also puts the cursor at the start, hence the move to the end.
                QTextCursor c = memo->textCursor();
                memo->setPlainText(memo->toPlainText().left(2000));
                c.movePosition(QTextCursor::End);
                memo->setTextCursor(c);
            }
        });
    BTNcommentaar = new QPushButton(QStringLiteral("Commentaar Opslaan"));
    BTNcommentaar->setObjectName(QStringLiteral("BTNcommentaar"));
    connect(BTNcommentaar, &QPushButton::clicked, this, reporting([this] { BewaarCommentaar(); }));
    auto *remarksPage = new QWidget;
    auto *remarks = ksb::declarations::RemarksLayout(remarksPage, MEMOCOMM, MemoOpm);
    remarks->addWidget(BTNcommentaar, 0, Qt::AlignRight);

    PC = new QTabWidget;
    PC->setObjectName(QStringLiteral("PC"));
    PC->addTab(linesPage, QStringLiteral("IC-Listing"));
    PC->addTab(remarksPage, QStringLiteral("Commentaar / Opmerkingen"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PC);
    ksb::ui::installEnterAsTab(this);
    RestorePosition(m_dm, QStringLiteral("KSB3310"), this, 920, 600);
    PC->setCurrentIndex(0);
    // No lines have been read yet, so this disables the actions that need a current line.
    StelActiesIn();
}

TKSB3310Form::~TKSB3310Form() = default;

void TKSB3310Form::OpstartParams(int pVolgNr, int pPeriode, int pKW, int pStatus, const QString &pOms,
                                 const QString &pComment, const QString &pOpm)
{
    // The members are set before LeesLijnen, which queries with VolgNr and refreshes the actions
    // from Status. Periode and Kw are kept for the line dialog and for the period in the XML file.
    VolgNr = pVolgNr;
    Periode = pPeriode;
    Kw = pKW;
    Status = pStatus;
    setWindowTitle(pOms);
    MEMOCOMM->setPlainText(pComment);
    MemoOpm->setPlainText(pOpm);
    LeesLijnen();
    StelActiesIn();
}

// Replaces CDSicld with the lines that match the search field, recomputes the total and selects
// record pRecNo, counted from 1. Returns true only when the server delivered the lines, even if
// there are none; ExportToXML depends on that. Without a proxy it returns false with no message,
// and a failed read shows one. As the dataset is closed first, no old lines survive a failure.
bool TKSB3310Form::LeesLijnen(int pRecNo)
{
    // An empty field searches for "%", which matches everything. The pattern is written back, so
    // the user sees what was really searched for.
    QString pattern = EDsel->text().trimmed().isEmpty() ? QStringLiteral("%") : MakeSearchPattern(EDsel->text(), false);
    EDsel->setText(pattern);
    CDSicld.Close();
    bool ok = false;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_ICLD_Select(VolgNr, CBsort->currentIndex(), CBSel->currentIndex(), pattern, result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("ICLD")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSicld.AppendData(*rows);
            double total = 0;
            for (CDSicld.First(); !CDSicld.Eof(); CDSicld.Next())
                total += CDSicld.FieldByName(QStringLiteral("BEDRAG")).AsFloat();
            EDtotaal->setText(ksb::rtl::FormatFloat(intrastatAmountFormat(), total));
            // The total has left the dataset at its end, so a record must be chosen again. A
            // position outside the new set falls back to 1: asking for 7 when 6 lines are left
            // selects the first. Grid rows count from 0, hence at - 1.
            const int at = pRecNo >= 1 && pRecNo <= CDSicld.RecordCount() ? pRecNo : 1;
            if (!CDSicld.IsEmpty()) {
                CDSicld.SetRecNo(at);
                GRID->selectRow(at - 1);
            }
            ok = true;
        } else {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : IC-Listing laden"), result.get(), this);
        }
    }
    StelActiesIn();
    return ok;
}

// Has to hold before a field of CDSicld is read for the current line; the callers test it first.
bool TKSB3310Form::hasCurrentLine() const
{
    return CDSicld.Active() && !CDSicld.IsEmpty() && CDSicld.RecNo() > 0;
}

// Status 2 is what ExportToXML sets once the server has registered the file, so an exported
// listing can no longer be changed, whatever the user level.
bool TKSB3310Form::canChange() const
{
    return Status < 2 && KSBLevel >= ulUser;
}

void TKSB3310Form::StelActiesIn()
{
    ACToevoegen->setEnabled(canChange());
    ACWijzigen->setEnabled(canChange() && hasCurrentLine());
    ACVerwijderen->setEnabled(canChange() && hasCurrentLine());
    ACControle->setEnabled(canChange());
    // Depends on the line and not on canChange(), so the document of an exported listing stays
    // within reach. hasCurrentLine() comes first and keeps the field reads from running without a
    // record.
    ACDocument->setEnabled(hasCurrentLine()
                           && IcLinesModel::linked(CDSicld.FieldByName(QStringLiteral("BJNR")).AsString(),
                                                   CDSicld.FieldByName(QStringLiteral("SOORTDOC")).AsString(),
                                                   CDSicld.FieldByName(QStringLiteral("DAGB")).AsString(),
                                                   CDSicld.FieldByName(QStringLiteral("VOLGNRDOC")).AsString())
                               == QLatin1String("(Ja)"));
    // Only MEMOCOMM is locked; MemoOpm stays editable, and BewaarCommentaar saves it without
    // asking canChange().
    MEMOCOMM->setReadOnly(!canChange());
}

// Adds or changes a line through the TKSB3311Form dialog. The callers check canChange() and, for a
// change, hasCurrentLine(), since the update reads NR from the current record. A dialog result
// other than 1 leaves everything as it was. After a server call the lines are read again, even
// when it failed, so the grid shows what the server holds.
void TKSB3310Form::sendLine(bool insert)
{
    TKSB3311Form dialog(this);
    dialog.Opstart(insert ? nullptr : &CDSicld, Periode);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    if (dialog.CBiccode->currentIndex() < 0) {
        MsgError(0, {}, QStringLiteral("Kies een code S, L of T."), this);
        return;
    }
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    // Taken before LeesLijnen closes the dataset. It is a position and not a key: when the change
    // moves the line in the sort order, another line may be selected afterwards.
    const int at = CDSicld.RecNo();
    const QString klnr = dialog.EDklnr->text(), btwnr = dialog.EDbtwnr->text(), code = dialog.CBiccode->currentText();
    auto result = insert ? proxy->B_ICLD_Insert(VolgNr, klnr, btwnr, code, dialog.Bedrag(), dialog.CorrectieKw(),
                                                dialog.CorrectieJaar())
                         : proxy->B_ICLD_Update(VolgNr, CDSicld.FieldByName(QStringLiteral("NR")).AsInteger(), klnr,
                                                btwnr, code, dialog.Bedrag(), dialog.CorrectieKw(),
                                                dialog.CorrectieJaar());
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, insert ? QStringLiteral("FOUT : Lijn toevoegen") : QStringLiteral("FOUT : Lijn wijzigen "),
                   result.get(), this);
    LeesLijnen(insert ? 1 : at);
}

void TKSB3310Form::VoegToe()
{
    if (canChange())
        sendLine(true);
}

void TKSB3310Form::Wijzig()
{
    if (canChange() && hasCurrentLine())
        sendLine(false);
}

void TKSB3310Form::Verwijder()
{
    if (!canChange() || !hasCurrentLine())
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    // Both key fields come from the current record, so they have to be read before LeesLijnen
    // replaces the dataset.
    auto result = proxy->B_ICLD_Delete(CDSicld.FieldByName(QStringLiteral("VOLGNR")).AsInteger(),
                                       CDSicld.FieldByName(QStringLiteral("NR")).AsInteger());
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Lijn verwijderen"), result.get(), this);
    LeesLijnen();
}

void TKSB3310Form::BewaarCommentaar()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    auto result = proxy->B_ICLH_UpdateComment(VolgNr, MEMOCOMM->toPlainText().trimmed(), MemoOpm->toPlainText());
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : IC-Listing Wijzigen"), result.get(), this);
}

// Has the server check the listing and reports the first case that applies. The order matters: the
// two error counts together decide on approval, then empty codes are reported, then the other
// errors, and only when VAT number errors remain is the correction dialog offered. With xCrErr 2,
// xErr 0 and no empty codes the user reads that 2 errors are left; with xCrErr 1 and xErr 3 the
// question is about the 3 numbers.
void TKSB3310Form::Controle()
{
    if (!canChange())
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> r;
    auto stream = proxy->B_ICL_Controle(VolgNr, r);
    // Only the counts and texts in r are used; the returned stream is dropped at once.
    stream.reset();
    const QString cr(QChar(13));
    if (!r || !r->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("Fout tijdens controle IC-Listing"), r.get(), this);
    } else if (r->xCrErr + r->xErr <= 0) {
        MsgSuccess(0, {}, QStringLiteral("Gecontroleerd en goedgekeurd."), this);
    } else if (r->xRowsAffected > 0) {
        MsgError(0, {}, QStringLiteral("Er zijn nog %1 lege ICCodes : ").arg(r->xRowsAffected) + cr + r->Par1, this);
    } else if (r->xErr == 0) {
        // xCrErr is at least 1 here, because the sum was above zero and xErr is 0.
        MsgError(0, {},
                 r->xCrErr == 1 ? QStringLiteral("Er is nog één fout.") + cr + r->Par1 + r->Par2
                                : QStringLiteral("Er zijn nog %1 fout(en) : ").arg(r->xCrErr) + cr + r->Par1 + r->Par2,
                 this);
    } else if (MsgQuestion(0, {},
                           QStringLiteral("Er zijn nog %1 Fouten met de BTWNrs.").arg(r->xErr) + cr
                               + QStringLiteral("Wil je deze verbeteren?"),
                           this)
               == mrYes) {
        TKSB3330Form check(m_dm, this);
        check.OpstartParams(VolgNr);
        ksb::ui::Presenter::instance().exec(&check);
        raise();
        activateWindow();
    }
}

// Writes the whole listing to an XML file, registers it on the server and opens it. Returns the
// path, or an empty string when the read failed, no amounts are left or no file was chosen; in
// those cases nothing is written and Status stays as it is.
QString TKSB3310Form::ExportToXML()
{
    // Every line of the listing counts, whatever the selection: read them again and stop
    // when that fails rather than write a file from stale lines.
    EDsel->clear();
    if (!LeesLijnen())
        return QString();

    // One amount per correcting period, code and number.
    std::map<std::tuple<QString, QString, QString>, double> sums;
    double total = 0;
    for (CDSicld.First(); !CDSicld.Eof(); CDSicld.Next()) {
        const double bedrag = CDSicld.FieldByName(QStringLiteral("BEDRAG")).AsFloat();
        total += bedrag;
        const QString code = ksb::declarations::CorrectionCode(CDSicld.FieldByName(QStringLiteral("KW")).AsInteger(),
                                                               CDSicld.FieldByName(QStringLiteral("JAAR")).AsInteger());
        // Ordinary lines keep an empty period. A correction gets its code followed by the year in
        // four digits, so that corrections to different periods are not added together.
        const QString period = code.isEmpty() ? QString()
            : code + QStringLiteral("%1").arg(CDSicld.FieldByName(QStringLiteral("JAAR")).AsInteger(), 4, 10,
                                              QLatin1Char('0'));
        // Lines of 100 and 50 with the same key become one amount of 150, while 100 and -100
        // cancel out and are skipped below. Trimming keeps stray spaces from splitting a customer
        // in two.
        sums[{period, CDSicld.FieldByName(QStringLiteral("ICCODE")).AsString().trimmed(),
              CDSicld.FieldByName(QStringLiteral("BTWNR")).AsString().trimmed()}] += bedrag;
    }
    // The count goes into the header before the customers are written, so this test has to stay
    // the same as the one in the writing loop; otherwise the header would announce a different
    // number.
    int clients = 0;
    for (const auto &[key, bedrag] : sums)
        if (RoundDec(bedrag, 2) != 0)
            ++clients;
    // The file needs at least one customer.
    if (clients == 0) {
        MsgError(0, {}, QStringLiteral("Geen XML aangemaakt: de IC-Listing bevat geen bedragen."), this);
        return QString();
    }

    // The title and the dossier name are free text, so the name is passed through
    // safePathComponent before it is used as a file name.
    const QString name = ksb::misc::safePathComponent(windowTitle() + QStringLiteral(" - ") + DossierNaam
                                                      + QStringLiteral(".xml"));
    const QString folder = MapICListing.trimmed();
    const QString path = ksb::declarations::AskListingFile(this, folder, name);
    if (path.isEmpty())
        return QString();

    ksb::declarations::TVLObject writer;
    writer.Start(1);
    // The last argument joins Kw in two digits and Periode in four: 3 and 2024 give "032024".
    writer.StartDeclarant(QStringLiteral("ns1:"), 1, clients, total, DossierBTWnrZonder, DossierNaam, DossierAdres,
                          DossierPC, DossierGem, DossierCountryCode, DossierEmail, DigitsOnly(DossierTel),
                          QStringLiteral("%1%2").arg(Kw, 2, 10, QLatin1Char('0')).arg(Periode, 4, 10, QLatin1Char('0')));
    int sequence = 0;
    for (const auto &[key, bedrag] : sums) {
        if (RoundDec(bedrag, 2) == 0)
            continue;
        const auto &[period, code, btwnr] = key;
        // The number is split after its first two characters: "BE0123456789" becomes country "BE"
        // and number "0123456789", with at most 15 characters kept. The sequence rises only for
        // customers that are written, so it runs from 1 to clients without gaps.
        writer.ClientList(++sequence, btwnr.mid(2, 15), btwnr.left(2), period, code, RoundDec(bedrag, 2));
    }
    writer.EndDeclarant(MEMOCOMM->toPlainText().trimmed());
    writer.TheEnd();
    writer.SaveToFile(path);
    // The server is told only after the file has been saved. If it refuses or there is no proxy,
    // Status is not raised and the listing stays editable, but the file exists, is opened and its
    // path is returned.
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        auto result = proxy->B_ICLH_Update(VolgNr, 2, path);
        if (result && result->IsSuccess) {
            Status = 2;
            StelActiesIn();
        } else {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : IC-Listing Wijzigen"), result.get(), this);
        }
    }
    ShellOpen(path);
    return path;
}

void TKSB3310Form::keyPressEvent(QKeyEvent *event)
{
    // Keys that LineActionKey does not handle go on to QDialog.
    if (!LineActionKey(this, event, ACToevoegen, ACWijzigen, ACVerwijderen, EDsel, [this] { LeesLijnen(1); }))
        QDialog::keyPressEvent(event);
}

void TKSB3310Form::closeEvent(QCloseEvent *event)
{
    // Uses the same key as RestorePosition in the constructor; the two have to stay equal for the
    // window to come back where it was.
    StorePosition(m_dm, QStringLiteral("KSB3310"), this);
    QDialog::closeEvent(event);
}
