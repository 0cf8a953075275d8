/*
 * Edits the header data of an existing document and saves it through the server. The base class
 * carries the whole cycle: OpenenDoc reads the header row into CurrDOCH and has the derived form
 * show it, and SaveBasicData lets the form copy its fields back into CurrDOCH and send it. The two
 * derived forms supply the fields, the checks and the server call for purchase and sales documents
 * and for financial and miscellaneous ones. OpenenDoc must have succeeded before a save, because
 * the record sent is the one it filled. The dialog closes with 1 only after the server reports
 * success.
 */
#include "KSB0021.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DocumentDialogs.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "QVCalendar.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Wijzigen Basisgegevens Document");

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

TQVCalendar *dateEdit(QWidget *parent, const char *name)
{
    auto *d = new TQVCalendar(parent);
    d->setObjectName(QLatin1String(name));
    d->setFixedSize(110, 24);
    return d;
}

QPlainTextEdit *memo(QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QStringLiteral("MEMOcomm"));
    return m;
}

// Number and revision side by side.
QHBoxLayout *numberRow(QLineEdit *doc, QLineEdit *revisie)
{
    auto *row = new QHBoxLayout;
    row->addWidget(doc, 1);
    row->addWidget(revisie);
    revisie->setFixedWidth(30);
    return row;
}

} // namespace

// ---- shared ----

TBasicDataDialog::TBasicDataDialog(TDMForm *dm, QWidget *owner)
    : QDialog(owner), CurrDOCH(ksb::datasnap::makeRecord<TDOCh>()), m_dm(dm)
{
    setWindowTitle(kCaption);
}

TBasicDataDialog::~TBasicDataDialog() = default;

// Called at the end of a derived constructor, when its layout exists. Ok does not close the dialog
// by itself: it goes through MaySave and SaveBasicData, which run at click time and so reach the
// derived form's versions.
void TBasicDataDialog::addButtons(QVBoxLayout *layout)
{
    ksb::documents::addOkCancelRow(this, layout, BTNok, BTNcancel);
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (MaySave())
            SaveBasicData();
    });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Returns true only if a header row was read and shown; each failure has already been reported to
// the user when false comes back.
bool TBasicDataDialog::OpenenDoc(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr)
{
    CurrBjnr = pBjnr;
    CurrSoortDoc = pSoortDoc;
    CurrDagb = pDagb;
    CurrVolgnr = pVolgnr;
    const QString refusal = QStringLiteral("FOUT : Basisgegevens van Document konden niet worden ingelezen");
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy) {
            MsgErrorEx(0, {}, refusal, QString(), QString(), this);
            return false;
        }
        auto sel = ksb::datasnap::makeRecord<TDOCSel>();
        sel->Bjnr = pBjnr;
        sel->SoortDoc = pSoortDoc;
        sel->Dagb = pDagb;
        sel->Volgnr = pVolgnr;
        sel->QRYnr = 3;
        std::unique_ptr<TResult> result;
        const auto sets = proxy->B_DOC_Get(sel.get(), result);
        // One pointer covers the ways a read can fail: no sets, no result, no success or no "DOCH"
        // set all give null. An empty set is caught with it below, as there is then no document to
        // edit.
        auto *rows = sets && result && result->IsSuccess ? sets->GetDataSet(QStringLiteral("DOCH")) : nullptr;
        if (!rows || rows->IsEmpty()) {
            MsgErrorEx(0, {}, refusal, result.get(), this);
            return false;
        }
        CDSh.Close();
        // The rows are copied into CDSh because ShowHeader reads its values there. The table is
        // open only for that moment; afterwards CurrDOCH holds the data.
        CDSh.CopyDataSet(*rows);
        CDSh.First();
        // The record is filled from the whole row, and TakeHeader later overwrites only what the
        // form lets the user edit.
        CurrDOCH->ReadFromDS(CDSh);
        ShowHeader();
        CDSh.Close();
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, refusal, QString::fromUtf8(e.what()), QString(), this);
        return false;
    }
    return true;
}

// A refusal by the server and an exception both end in a message with the dialog still open, so
// the user's input is kept for another attempt.
void TBasicDataDialog::SaveBasicData()
{
    TakeHeader();
    try {
        auto result = Send();
        if (result && result->IsSuccess) {
            done(1);
            return;
        }
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Basisgegevens van Document konden niet worden opgesloagen"),
                   result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Basisgegevens van Document konden niet worden opgeslagen"),
                   QString::fromUtf8(e.what()), QString(), this);
    }
}

void TBasicDataDialog::keyReleaseEvent(QKeyEvent *event)
{
    // F12 takes the same path as Ok. It does not pass through the button, so a disabled BTNok
    // cannot stop it; the call to MaySave has to.
    if (event->key() == Qt::Key_F12) {
        if (MaySave())
            SaveBasicData();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void TBasicDataDialog::reject()
{
    done(2);
}

// ---- purchase and sales ----

TKSB0021Form::TKSB0021Form(TDMForm *dm, QWidget *owner) : TBasicDataDialog(dm, owner)
{
    setObjectName(QStringLiteral("KSB0021Form"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EDklnr = lineEdit(this, "EDklnr", 10);
    LBLklnaamgem = new QLabel(this);
    LBLklnaamgem->setObjectName(QStringLiteral("LBLklnaamgem"));
    auto *relation = new QHBoxLayout;
    relation->addWidget(EDklnr);
    relation->addWidget(LBLklnaamgem, 1);
    EDdoc = lineEdit(this, "EDdoc", 8);
    EDrevisie = lineEdit(this, "EDrevisie", 1);
    EDfdatum = dateEdit(this, "EDfdatum");
    EDvdatum = dateEdit(this, "EDvdatum");
    EDldatum = dateEdit(this, "EDldatum");
    EDref = lineEdit(this, "EDref", 30);
    EDgm = lineEdit(this, "EDgm", 20);
    MEMOcomm = memo(this);
    LBLkl = new QLabel(QStringLiteral("Leverancier : "), this);
    LBLkl->setObjectName(QStringLiteral("LBLkl"));
    form->addRow(LBLkl, relation);
    form->addRow(QStringLiteral("Doc.Nr / Revisie : "), numberRow(EDdoc, EDrevisie));
    form->addRow(QStringLiteral("Doc.Datum : "), EDfdatum);
    form->addRow(QStringLiteral("Vervaldatum : "), EDvdatum);
    form->addRow(QStringLiteral("Leveringsdatum : "), EDldatum);
    form->addRow(QStringLiteral("Referentie : "), EDref);
    form->addRow(QStringLiteral("G.M. : "), EDgm);
    form->addRow(QStringLiteral("Commentaar : "), MEMOcomm);
    layout->addLayout(form);
    addButtons(layout);
    setTabOrder(EDklnr, EDdoc);
    setTabOrder(EDdoc, EDrevisie);
    setTabOrder(EDrevisie, EDfdatum);
    setTabOrder(EDfdatum, EDvdatum);
    setTabOrder(EDvdatum, EDldatum);
    setTabOrder(EDldatum, EDref);
    setTabOrder(EDref, EDgm);
    setTabOrder(EDgm, MEMOcomm);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(566, scale), ksb::ui::scaled(358, scale));

    ksb::ui::keepEnter(EDklnr);
    // Enter in these two fields is handled by eventFilter: in the relation number it starts the
    // lookup, in the comment it moves on instead of adding a line.
    EDklnr->installEventFilter(this);
    MEMOcomm->installEventFilter(this);
    // textEdited reacts to typing only. The setText calls in ShowHeader and LookUpRelation
    // therefore do not undo the KLOkay they set, while one typed character makes the relation
    // unconfirmed until it is looked up again.
    connect(EDklnr, &QLineEdit::textEdited, this, [this] {
        LBLklnaamgem->clear();
        KLOkay = false;
        CheckBasicData();
    });
    for (QLineEdit *e : {EDdoc, EDrevisie, EDgm})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            ReformatStructuredMessage();
            CheckBasicData();
        });
    for (TQVCalendar *d : {EDfdatum, EDvdatum})
        connect(d, &TQVCalendar::OnChange, this, [this] { CheckBasicData(); });
    EDdoc->setFocus();
}

// Runs from OpenenDoc while CDSh is open on the header row. The kind decides the relation type:
// "A" gives "L" and the supplier label, any other kind gives "K" and the customer label. CurrKL is
// set first because the name lookup and the listing check below depend on it.
void TKSB0021Form::ShowHeader()
{
    CurrKL = CurrSoortDoc == QLatin1String("A") ? QStringLiteral("L") : QStringLiteral("K");
    LBLkl->setText(CurrKL == QLatin1String("L") ? QStringLiteral("Leverancier : ") : QStringLiteral("Klant : "));
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString(); };
    CurrKLNR = text("klnr").trimmed();
    EDklnr->setText(CurrKLNR);
    EDdoc->setText(text("doc").trimmed());
    EDrevisie->setText(text("revisie").trimmed());
    EDref->setText(text("ref").trimmed());
    EDgm->setText(text("gm").trimmed());
    EDfdatum->SetDate(CDSh.FieldByName(QStringLiteral("fdatum")).AsDateTime());
    EDvdatum->SetDate(CDSh.FieldByName(QStringLiteral("vdatum")).AsDateTime());
    EDldatum->SetDate(CDSh.FieldByName(QStringLiteral("ldatum")).AsDateTime());
    MEMOcomm->setPlainText(text("comm"));
    // The year comes from the booking date and not from the fiscal year number in CurrBjnr.
    const int year = ksb::rtl::toQDate(CDSh.FieldByName(QStringLiteral("bdatum")).AsDateTime()).year();
    if (m_dm) {
        LBLklnaamgem->setText(QLatin1Char('(') + m_dm->LeesKLGeg(CurrKL, CurrKLNR, 0) + QLatin1Char(')'));
        // Once the year's annual listing of this relation kind is made, the relation stays.
        const bool listed = m_dm->Open_aTBL(QStringLiteral("KSBBTWLH"), QStringLiteral("*"),
                                            QStringLiteral("KL = %1 AND jaar = %2").arg(QuotedSQL(CurrKL)).arg(year),
                                            QString(), -1, -1)
                            && m_dm->aTBL.RecordCount() > 0;
        EDklnr->setEnabled(!listed);
        m_dm->aTBL.Close();
    }
    // The stored relation is accepted without a lookup, so a document can be saved at once when
    // only other fields change.
    KLOkay = true;
    CheckBasicData();
}

// Turns exactly 12 characters into the written form: "123456789012" becomes
// "+++123/4567/89012+++". That is 20 characters, the maximum of EDgm, and a second run leaves it
// alone since its length is no longer 12. Whether the content is valid is decided in
// CheckBasicData.
void TKSB0021Form::ReformatStructuredMessage()
{
    const QString gm = EDgm->text();
    if (gm.size() == 12)
        EDgm->setText(QStringLiteral("+++") + gm.mid(0, 3) + u'/' + gm.mid(3, 4) + u'/' + gm.mid(7, 5)
                      + QStringLiteral("+++"));
}

// Counts the faults and sets Ok accordingly. Equal document and due dates pass, a due date one day
// earlier does not; an empty message is accepted, a filled one must pass its check.
int TKSB0021Form::CheckBasicData()
{
    int faults = 0;
    if (!KLOkay)
        ++faults;
    if (EDfdatum->Date() > EDvdatum->Date())
        ++faults;
    if (!EDgm->text().trimmed().isEmpty() && !CheckStructuredMessage(EDgm->text()))
        ++faults;
    BTNok->setEnabled(faults == 0);
    return faults;
}

// Checks again at the moment of saving instead of relying on the button's state. The cast is
// needed because the check also updates BTNok.
bool TKSB0021Form::MaySave() const
{
    return const_cast<TKSB0021Form *>(this)->CheckBasicData() == 0;
}

// The confirmation is withdrawn first, so a cancelled lookup, or one without an installed picker,
// leaves Ok off even if the relation was confirmed before. Only a result of 1 fills number and
// name and confirms them together.
void TKSB0021Form::LookUpRelation()
{
    KLOkay = false;
    auto &pickers = ksb::session::relationPickers();
    std::unique_ptr<ksb::session::RelationPicker> picker = pickers.installed() ? pickers.Create(this) : nullptr;
    if (picker && picker->ZoekAdres2(CurrKL, EDklnr->text(), -1, 0) == 1) {
        const TADR *adr = picker->GetCurrAdr();
        CurrKLNR = adr->KLNR;
        EDklnr->setText(adr->KLNR);
        LBLklnaamgem->setText(adr->NaamGem());
        KLOkay = true;
    }
    // The picker may leave another window in front; this brings the dialog back before work
    // continues.
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
    CheckBasicData();
}

bool TKSB0021Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EDklnr)
                LookUpRelation();
            // The lookup has finished by now, so the focus moves on whether or not it found a
            // relation. Returning true consumes the key, which keeps a line break out of the
            // comment.
            if (watched == EDklnr || watched == MEMOcomm) {
                focusNextChild();
                return true;
            }
        }
    }
    return TBasicDataDialog::eventFilter(watched, event);
}

// The booking date is not among the fields here, so CurrDOCH keeps the one that was read.
void TKSB0021Form::TakeHeader()
{
    CurrDOCH->Doc = EDdoc->text();
    CurrDOCH->Revisie = EDrevisie->text();
    CurrDOCH->Klnr = EDklnr->text();
    CurrDOCH->Ref = EDref->text();
    CurrDOCH->GM = EDgm->text();
    CurrDOCH->FDatum = EDfdatum->Date();
    CurrDOCH->VDatum = EDvdatum->Date();
    CurrDOCH->LDatum = EDldatum->Date();
    CurrDOCH->Comm = MEMOcomm->toPlainText();
}

std::unique_ptr<TResult> TKSB0021Form::Send()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    // Thrown so that a missing connection reaches the handler in SaveBasicData and is reported
    // there like a failure of the call itself.
    if (!proxy)
        throw std::runtime_error("Geen verbinding met de server.");
    return proxy->B_DOC_H_Update(CurrDOCH.get(), false);
}

// ---- financial and miscellaneous ----

TKSB0023Form::TKSB0023Form(TDMForm *dm, QWidget *owner) : TBasicDataDialog(dm, owner)
{
    setObjectName(QStringLiteral("KSB0023Form"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EDdoc = lineEdit(this, "EDdoc", 8);
    EDdoc->setAlignment(Qt::AlignRight);
    // Digits only, since TakeHeader converts the text to a number.
    EDdoc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), EDdoc));
    EDrevisie = lineEdit(this, "EDrevisie", 1);
    EDbdatum = dateEdit(this, "EDbdatum");
    MEMOcomm = memo(this);
    CHBeditcomm_d = new QCheckBox(QStringLiteral("Wijzig Commentaar op alle Boekingslijnn"), this);
    CHBeditcomm_d->setObjectName(QStringLiteral("CHBeditcomm_d"));
    form->addRow(QStringLiteral("Doc.Nr / Revisie : "), numberRow(EDdoc, EDrevisie));
    form->addRow(QStringLiteral("Boek.Datum :"), EDbdatum);
    form->addRow(QStringLiteral("Commentaar : "), MEMOcomm);
    form->addRow(QString(), CHBeditcomm_d);
    layout->addLayout(form);
    addButtons(layout);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(562, scale), ksb::ui::scaled(246, scale));
}

void TKSB0023Form::ShowHeader()
{
    EDdoc->setText(CDSh.FieldByName(QStringLiteral("doc")).AsString().trimmed());
    EDrevisie->setText(CDSh.FieldByName(QStringLiteral("revisie")).AsString().trimmed());
    EDbdatum->SetDate(CDSh.FieldByName(QStringLiteral("bdatum")).AsDateTime());
    MEMOcomm->setPlainText(CDSh.FieldByName(QStringLiteral("comm")).AsString());
    EDdoc->setFocus();
}

void TKSB0023Form::TakeHeader()
{
    // Going through a number gives a fixed width of eight digits: "123" and "00000123" both become
    // "00000123", and an empty field becomes "00000000".
    CurrDOCH->Doc = QString::number(EDdoc->text().toLongLong()).rightJustified(8, u'0');
    CurrDOCH->Revisie = EDrevisie->text();
    // This form has a single date field, so the document, due and delivery dates follow the
    // booking date.
    CurrDOCH->BDatum = CurrDOCH->FDatum = CurrDOCH->VDatum = CurrDOCH->LDatum = EDbdatum->Date();
    CurrDOCH->Comm = MEMOcomm->toPlainText();
}

std::unique_ptr<TResult> TKSB0023Form::Send()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        throw std::runtime_error("Geen verbinding met de server.");
    // The checkbox travels beside the record, as it is an instruction for this save and not part
    // of the header.
    return proxy->B_DOC_FD_EditH(CurrDOCH.get(), CHBeditcomm_d->isChecked());
}
