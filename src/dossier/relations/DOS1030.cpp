/*
 * Shows the contacts of one relation in a grid and lets the user add, change, delete and copy
 * them, with a second dialog for the fields of a single contact. ZetProgramMode sets the relation
 * and starts LeesContacten, which loads CDScontact and has FillGrid mirror it; moving through the
 * grid moves the dataset and lets RowChanged read the full record into CurrContact. The contact
 * dialog only collects values, and the list sends them to the server and reloads. Tags are the
 * exception: for an existing contact they are written the moment they are added or removed.
 */
#include "DOS1030.h"

#include "DMForm.h"
#include "DialogKeys.h"
#include "ReportFailure.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

template <class T>
T *namedAs(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Auto-default is off because QDialog would otherwise let Enter in a text field click one of these
// buttons.
QPushButton *hintedButton(const char *name, const QString &text, const QString &hint = QString())
{
    auto *b = namedAs(new QPushButton(text), name);
    b->setAutoDefault(false);
    b->setToolTip(hint);
    return b;
}

// Throws instead of returning null, so callers can chain a call on the result; they must run where
// exceptions are caught. The client then lives until the end of the calling statement.
std::unique_ptr<TKSBServerMethodsClient> serverOf(TDMForm *dm)
{
    auto proxy = dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        throw std::runtime_error("Geen verbinding met de server.");
    return proxy;
}

// A tag as a rounded badge; display only unless the owner filters its events.
QLabel *tagBadge(const QString &tag)
{
    auto *badge = new QLabel(tag.trimmed());
    badge->setObjectName(QStringLiteral("tag_") + tag);
    badge->setToolTip(tag);
    badge->setFocusPolicy(Qt::NoFocus);
    badge->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    badge->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #7a8ca5; border-radius: 5px; padding: 1px 5px; "
                                        "background: #e8eef7; }"));
    // Carries the untrimmed tag. The contact dialog's event filter recognises a badge by this
    // property and removes exactly this text from the tag list.
    badge->setProperty("tag", tag);
    return badge;
}

// takeAt hands over the ownership of the item, so both the item and its widget are deleted here. A
// stretch has no widget, and deleting null does nothing. The widgets go at once, so don't call
// this from within an event of one of them.
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// The grid's columns: the primary contact's mark, then the fields shown.
const char *const kColumns[] = {"contactid", "naam", "telnr", "faxnr", "gsmnr", "emailadres"};
// Badges per row in the list window's tag strip, used for the strip's height as well as for the
// grid positions.
constexpr int kTagsPerRow = 5;
constexpr int kTagRowHeight = 27;

} // namespace

// ---- the contact list ------------------------------------------------------------------

TDOS1030Form::TDOS1030Form(TDMForm *dm, QWidget *parent)
    : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1030Form"));
    setWindowTitle(QStringLiteral("Contacten"));
    auto *root = new QVBoxLayout(this);

    auto *sel = namedAs(new QWidget, "PANELsel");
    auto *sl = new QHBoxLayout(sel);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new QLabel(QStringLiteral("Selectie (F3) :")));
    EDsel = namedAs(new QLineEdit, "EDsel");
    sl->addWidget(EDsel, 1);
    Button1 = hintedButton("Button1", QStringLiteral("Zoek (F5)"));
    sl->addWidget(Button1);
    root->addWidget(sel);

    auto *buttons = new QHBoxLayout;
    BTNtoevoegen = hintedButton("BTNtoevoegen", QStringLiteral("Toevoegen"), QStringLiteral("Toevoegen Contactpersoon"));
    BTNwijzigen = hintedButton("BTNwijzigen", QStringLiteral("Wijzigen"), QStringLiteral("Wijzigen Contactpersoon"));
    BTNcopyclipboard = hintedButton("BTNcopyclipboard", QStringLiteral("Kopieer"),
                              QStringLiteral("Kopieer gegevens van Contactpersoon naar Kladblok"));
    BTNsms = hintedButton("BTNsms", QStringLiteral("SMS"), QStringLiteral("Beheer SMS berichten van Contactpersoon"));
    BTNverwijderen = hintedButton("BTNverwijderen", QStringLiteral("Verwijderen"), QStringLiteral("Verwijderen Contactpersoon"));
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNcopyclipboard, BTNsms, BTNverwijderen})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);

    GRID = namedAs(new QTableWidget(0, 6), "GRID");
    GRID->setHorizontalHeaderLabels({QString(QChar(0x00A0)), QStringLiteral("Naam"), QStringLiteral("Tel.nr"),
                                     QStringLiteral("Fax.nr"), QStringLiteral("GSM nummer"), QStringLiteral("E-mailadres")});
    GRID->setContextMenuPolicy(Qt::CustomContextMenu);
    StyleDataGrid(GRID, 1);
    // Single cells: a double click acts on the cell's own field.
    GRID->setSelectionMode(QAbstractItemView::SingleSelection);
    GRID->setSelectionBehavior(QAbstractItemView::SelectItems);
    GRID->setColumnWidth(0, 28);
    root->addWidget(GRID, 1);

    auto *detail = namedAs(new QWidget, "PANELdetail");
    auto *dl = new QVBoxLayout(detail);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(new QLabel(QStringLiteral("Commentaar : ")));
    MEMOCOMM = namedAs(new QPlainTextEdit, "MEMOCOMM");
    MEMOCOMM->setReadOnly(true);
    MEMOCOMM->setMaximumHeight(80);
    dl->addWidget(MEMOCOMM);
    GLtags = namedAs(new QWidget, "GLtags");
    auto *tags = new QGridLayout(GLtags);
    tags->setContentsMargins(0, 0, 0, 0);
    tags->setColumnStretch(kTagsPerRow, 1); // badges to the left
    GLtags->hide();
    dl->addWidget(GLtags);
    root->addWidget(detail);

    auto *menu = new QMenu(this);
    MNkopieer = menu->addAction(QStringLiteral("Kopieer naar klemblok"));
    connect(MNkopieer, &QAction::triggered, this, [this] {
        if (auto *item = GRID->item(CurrRow, CurrCol))
            CopyToClipboard(item->text().trimmed());
    });
    // A right click on a cell makes it the one the copy action reads. A click beside the cells
    // keeps the previous cell.
    connect(GRID, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &pos) {
        const QModelIndex i = GRID->indexAt(pos);
        if (i.isValid()) {
            CurrRow = i.row();
            CurrCol = i.column();
        }
        menu->popup(GRID->viewport()->mapToGlobal(pos));
    });

    // Wraps a handler so that its exceptions are reported instead of escaping into Qt's event
    // loop. The handler is captured by value because it is called long after the constructor has
    // returned.
    const auto guarded = [this](auto f) { return [this, f] { ksb::session::runReportingFailure(f, this); }; };
    connect(Button1, &QPushButton::clicked, this, guarded([this] { LeesContacten(-1); }));
    connect(EDsel, &QLineEdit::returnPressed, this, guarded([this] { LeesContacten(-1); }));
    connect(BTNtoevoegen, &QPushButton::clicked, this, guarded([this] { Toevoegen(); }));
    connect(BTNwijzigen, &QPushButton::clicked, this, guarded([this] { Wijzigen(); }));
    connect(BTNverwijderen, &QPushButton::clicked, this, guarded([this] { Verwijderen(); }));
    connect(BTNcopyclipboard, &QPushButton::clicked, this, guarded([this] { KopieerContact(); }));
    connect(GRID, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        CurrRow = row;
        CurrCol = col;
        // Grid rows count from 0 and dataset records from 1, so row 2 is record 3. The dataset has
        // to move before RowChanged runs, as that reads the contact number from the current
        // record.
        if (row >= 0 && CDScontact.Active() && CDScontact.RecNo() != row + 1)
            CDScontact.SetRecNo(row + 1);
        ksb::session::runReportingFailure([this] { RowChanged(); }, this);
    });
    connect(GRID, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        ksb::session::runReportingFailure([&] { CelDubbelklik(row, col); }, this);
    });

    m_dm->LoadPosition(QStringLiteral("DOS1030"), this);
    // A restored width below 800 is replaced by the standard size, height included.
    if (width() < 800)
        resize(860, 520);
}

TDOS1030Form::~TDOS1030Form() = default;

// Decides whether the edit buttons are visible, and is asked again in Toevoegen, Wijzigen and
// Verwijderen because Insert, F2 and Delete reach those without a button.
bool TDOS1030Form::MayEdit() const
{
    return ClientVar::KSBLevel > ulViewer;
}

// Call this before showing the window: the queries and the insert depend on the kind and number
// stored here.
void TDOS1030Form::ZetProgramMode(const QString &pProgramMode, const QString &pKL, const QString &pKLNR,
                                  const QString &pNaam)
{
    ProgramMode = pProgramMode;
    CurrKL = pKL;
    CurrKLNR = pKLNR;
    CurrNaam = pNaam;
    setWindowTitle(QStringLiteral("Contacten ") + pNaam);
    const bool edit = MayEdit();
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        b->setVisible(edit);
    BTNsms->hide();
    LeesContacten(-1);
    // Comes after loading because LeesContacten gives the focus to the grid when it finds
    // contacts.
    EDsel->setFocus();
}

// Reloads the list with the current search text and then picks the row. p is a record number
// counted from 1, -9999 means the last row, and anything out of range gives the first. With 8
// contacts p = 3 selects row 2, and p = 9 or -1 selects row 0.
void TDOS1030Form::LeesContacten(int p)
{
    // Closed first, so that after a failed read the dataset counts as empty and no contacts of an
    // earlier search stay in view.
    CDScontact.Close();
    CDScontact.ClearFields();
    const QString pattern = MakeSearchPattern(EDsel->text(), false);
    // The field shows the pattern really searched for, which may differ from what was typed.
    EDsel->setText(pattern);
    try {
        std::unique_ptr<TResult> result;
        auto sets = serverOf(m_dm)->D_CONTACT_SELECT(CurrKL, CurrKLNR, pattern, QString(), result);
        const ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("CONTACT")) : nullptr;
        if (result && result->IsSuccess && rows)
            CDScontact.AppendData(*rows);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij Openen Contacts: ") + CurrKLNR + QStringLiteral("\r\r") +
                            QString::fromUtf8(e.what()), this);
    }
    FillGrid();
    const int count = CDScontact.Active() ? CDScontact.RecordCount() : 0;
    int row = 0;
    if (p == -9999)
        row = count - 1;
    else if (p > 0 && p <= count)
        row = p - 1;
    if (count > 0) {
        GRID->setCurrentCell(row, 1);
        GRID->setFocus();
    } else {
        // Without rows there is no cell to make current and so no signal; the buttons are brought
        // up to date directly.
        RowChanged();
    }
}

// Rebuilds the grid so that row n shows record n + 1, the rule the cell handler depends on.
// Signals are blocked because changing the rows could otherwise move the current cell and start a
// server read halfway.
void TDOS1030Form::FillGrid()
{
    const QSignalBlocker block(GRID);
    GRID->clearContents();
    const int count = CDScontact.Active() ? CDScontact.RecordCount() : 0;
    GRID->setRowCount(count);
    if (count == 0)
        return;
    // The loop below runs the dataset to its end, so the position is kept here and put back
    // afterwards, with 1 as the minimum.
    const int keep = CDScontact.RecNo();
    int row = 0;
    for (CDScontact.First(); !CDScontact.Eof(); CDScontact.Next(), ++row) {
        for (int col = 0; col < 6; ++col) {
            auto *item = new QTableWidgetItem;
            if (col == 0) {
                // Contact number 0 is the primary contact. It gets the green mark in the first
                // column, and Verwijderen refuses to delete it.
                if (CDScontact.FieldByName(QStringLiteral("contactid")).AsInteger() == 0) {
                    item->setIcon(QIcon(QStringLiteral(":/relations/icons/ok_green.svg")));
                    item->setData(Qt::UserRole, true);
                }
            } else {
                item->setText(CDScontact.FieldByName(QLatin1String(kColumns[col])).AsString());
            }
            GRID->setItem(row, col, item);
        }
    }
    CDScontact.SetRecNo(qMax(1, keep));
}

// Switches all buttons off and then on again as far as the state allows. Adding needs only an open
// dataset; the other actions need a current record.
void TDOS1030Form::RowChanged()
{
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNcopyclipboard, BTNsms, BTNverwijderen})
        b->setEnabled(false);
    const bool open = CDScontact.Active();
    BTNtoevoegen->setEnabled(open);
    if (!open || CDScontact.IsEmpty() || CDScontact.RecNo() <= 0)
        return;
    for (QPushButton *b : {BTNwijzigen, BTNverwijderen, BTNsms, BTNcopyclipboard})
        b->setEnabled(true);
    // The record for the tags and for Wijzigen comes from the server by contact number, not from
    // the grid's dataset. The call can throw, so callers run this under the failure reporting.
    CurrContact = serverOf(m_dm)->D_CONTACT_Read(CurrKL, CurrKLNR,
                                                CDScontact.FieldByName(QStringLiteral("contactid")).AsInteger());
    // FindField gives null for a missing column, and the comment box is then emptied.
    const auto *comment = CDScontact.FindField(QStringLiteral("commentaar"));
    MEMOCOMM->setPlainText(comment ? comment->AsString() : QString());
    ShowTags();
}

void TDOS1030Form::ShowTags()
{
    auto *layout = static_cast<QGridLayout *>(GLtags->layout());
    clearLayout(layout);
    if (!CurrContact)
        return;
    const QStringList &tags = CurrContact->Tags;
    GLtags->setVisible(!tags.isEmpty());
    // Whole rows plus one: 7 tags give 7 / 5 + 1 = 2 rows, so 54 pixels.
    GLtags->setFixedHeight((int(tags.size()) / kTagsPerRow + 1) * kTagRowHeight);
    for (int i = 0; i < tags.size(); ++i) {
        QLabel *badge = tagBadge(tags.at(i));
        badge->setContentsMargins(5, 0, 5, 0);
        // Fills from left to right and then down: the tag with index 6 lands in row 1, column 1.
        layout->addWidget(badge, i / kTagsPerRow, i % kTagsPerRow, Qt::AlignLeft);
    }
}

// The dialog starts with an empty contact that the server doesn't know yet, so its tags are
// gathered in memory and go along with the insert.
void TDOS1030Form::Toevoegen()
{
    if (!MayEdit())
        return;
    TDOS1031Form dialog(m_dm, this);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        // The dialog knows nothing of the relation; its number and kind must be set before the
        // insert.
        dialog.CurrContact->KLnr = CurrKLNR;
        dialog.CurrContact->KL = CurrKL;
        try {
            auto r = serverOf(m_dm)->D_CONTACT_Insert(dialog.CurrContact.get());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon Contact Niet toevoegen."), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, QString::fromUtf8(e.what()), this);
        }
        // Reloads after a failed insert too, so that the list shows what the server really holds.
        LeesContacten(-1);
    }
}

// Edits the record RowChanged read last, through the dialog's own CurrContact. Without such a
// record nothing opens.
void TDOS1030Form::Wijzigen()
{
    if (!MayEdit() || !CurrContact)
        return;
    TDOS1031Form dialog(m_dm, this);
    dialog.StelIn(*CurrContact);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        // Remembers the position in the list, not the contact, to return to the same place after
        // the reload.
        const int keep = CDScontact.RecNo();
        try {
            auto r = serverOf(m_dm)->D_CONTACT_Edit(dialog.CurrContact.get());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het wijzigen van contact."), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, QString::fromUtf8(e.what()), this);
        }
        LeesContacten(keep);
    }
}

void TDOS1030Form::Verwijderen()
{
    if (!MayEdit() || !CDScontact.Active() || CDScontact.IsEmpty())
        return;
    if (MsgQuestion(9, {5}, QString(), this) != 6)
        return;
    // Built from the current row of the dataset, so the delete concerns the contact selected in
    // the grid.
    auto contact = ksb::datasnap::makeRecord<TADRContact>();
    contact->ReadFromDS(CDScontact);
    if (contact->ContactId == 0) {
        MsgStop(1, {}, QStringLiteral("Kan de primaire Contactpersoon niet verwijderen!"), this);
    } else {
        try {
            auto r = serverOf(m_dm)->D_CONTACT_Delete(contact->KL, contact->KLnr, contact->ToString(), contact->ContactId);
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het verwijderen van de contactpersoon."), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, QString::fromUtf8(e.what()), this);
        }
    }
    // Reached after a delete, a failed delete and the refusal for the primary contact alike; the
    // selection returns to the first row.
    LeesContacten(-1);
}

// Puts the filled fields of the current contact on the clipboard, one to a line. A contact with
// just a name and a mobile number gives two lines.
void TDOS1030Form::KopieerContact()
{
    if (!CDScontact.Active() || CDScontact.IsEmpty())
        return;
    QStringList lines;
    for (const char *f : {"naam", "telnr", "faxnr", "gsmnr", "emailadres"}) {
        const QString v = CDScontact.FieldByName(QLatin1String(f)).AsString();
        if (!v.trimmed().isEmpty())
            lines << v;
    }
    CopyToClipboard(lines.join(u'\n'));
}

void TDOS1030Form::CelDubbelklik(int row, int col)
{
    if (!CDScontact.Active() || row < 0)
        return;
    // In mode "S" the window serves to pick a contact: a double click on any cell closes it with
    // OK.
    if (ProgramMode == QLatin1String("S")) {
        accept();
        return;
    }
    // Indexed by grid column, in step with kColumns. The mark and the name have no kind, so the
    // column check below must come before the lookup.
    static const char *const kinds[] = {nullptr, nullptr, "TEL", "FAX", "GSM", "EMAIL"};
    if (col < 2 || col > 5)
        return;
    SelCellType = QLatin1String(kinds[col]);
    // Reads the current record instead of using the row number; the first click of the double
    // click has already made that row current.
    SelCellValue = CDScontact.FieldByName(QLatin1String(kColumns[col])).AsString();
    // Every ";"-separated address must be valid; the link carries them URL-encoded so
    // that nothing in the cell can add headers or a query to the mail.
    if (SelCellType == QLatin1String("EMAIL") && CheckEmailAddresses(SelCellValue, false))
        ShellOpen(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(SelCellValue.trimmed(), "@;")));
}

void TDOS1030Form::keyPressEvent(QKeyEvent *event)
{
    // Gives the keys the same failure reporting as the buttons.
    const auto run = [this](auto f) { ksb::session::runReportingFailure(f, this); };
    switch (event->key()) {
    case Qt::Key_F5:
        run([this] { LeesContacten(-1); });
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Insert:
        run([this] { Toevoegen(); });
        return;
    case Qt::Key_Delete:
        run([this] { Verwijderen(); });
        return;
    case Qt::Key_F2:
        run([this] { Wijzigen(); });
        return;
    case Qt::Key_F3:
        EDsel->setFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return; // Enter in EDsel searches through its own signal
    default:
        QDialog::keyPressEvent(event);
    }
}

// Accepting, cancelling and closing the window all pass through here, which makes it the one place
// to save the position. A minimized window is skipped so that its state isn't stored as the
// position.
void TDOS1030Form::done(int r)
{
    if (!isMinimized())
        m_dm->SavePosition(QStringLiteral("DOS1030"), this);
    QDialog::done(r);
}

// ---- the contact dialog ----------------------------------------------------------------

TDOS1031Form::TDOS1031Form(TDMForm *dm, QWidget *parent)
    : QDialog(parent), CurrContact(ksb::datasnap::makeRecord<TADRContact>()), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1031Form"));
    setWindowTitle(QStringLiteral("Contactpersoon"));
    CurrContact->Initialiseren();
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Creates a named field with its label and length limit. Bevestig cuts the texts at the same
    // limits, so change both together.
    const auto edit = [&](const char *name, const char *label, int max) {
        auto *e = namedAs(new QLineEdit, name);
        e->setMaxLength(max);
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    EDnaam = edit("EDnaam", "Naam :", 40);
    EDtel = edit("EDtel", "Telefoon :", 20);
    EDfax = edit("EDfax", "Telefax :", 20);
    EDgsm = edit("EDgsm", "GSM-nr : ", 20);
    EDemail = edit("EDemail", "E-mail adres :", 50);
    edmailings = edit("edmailings", "Mailings :", 30);
    EDmailingtype = edit("EDmailingtype", "MailingType :", 30);
    MEMOcommentaar = namedAs(new QPlainTextEdit, "MEMOcommentaar");
    // Tab moves on to the next field instead of putting a tab character in the comment.
    MEMOcommentaar->setTabChangesFocus(true);
    MEMOcommentaar->setMaximumHeight(90);
    form->addRow(QStringLiteral("Commentaar :"), MEMOcommentaar);
    root->addLayout(form);

    auto *tagGroup = namedAs(new QGroupBox(QStringLiteral("Tag's")), "GRTags");
    auto *tagBox = new QVBoxLayout(tagGroup);
    auto *tagRow = new QHBoxLayout;
    tagRow->addWidget(new QLabel(QStringLiteral("Nieuwe Tag :")));
    CBTag = namedAs(new QComboBox, "CBTag");
    CBTag->setEditable(true);
    CBTag->addItems(m_dm->SLTags);
    // Filling an empty combo selects its first entry; this and the next line make the tag field
    // start blank.
    CBTag->setCurrentIndex(-1);
    CBTag->setEditText(QString());
    tagRow->addWidget(CBTag, 1);
    BTNaddtag = hintedButton("BTNaddtag", QStringLiteral("+"));
    tagRow->addWidget(BTNaddtag);
    tagBox->addLayout(tagRow);
    GLTags = namedAs(new QWidget, "GLTags");
    new QHBoxLayout(GLTags);
    GLTags->layout()->setContentsMargins(0, 0, 0, 0);
    GLTags->hide();
    tagBox->addWidget(GLTags);
    root->addWidget(tagGroup);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BTNOk = hintedButton("BTNOk", QStringLiteral("Ok"));
    BTNCancel = hintedButton("BTNCancel", QStringLiteral("Annuleren"));
    buttons->addWidget(BTNOk);
    buttons->addWidget(BTNCancel);
    root->addLayout(buttons);

    connect(EDnaam, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    connect(EDemail, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    connect(EDgsm, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    connect(BTNOk, &QPushButton::clicked, this, [this] { Bevestig(); });
    connect(BTNCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTNaddtag, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { VoegTagToe(); }, this); });
    // With the name still empty this starts the dialog with Ok disabled.
    UpdateState();
    resize(460, sizeHint().height());
}

TDOS1031Form::~TDOS1031Form() = default;

// Only the name decides whether Ok is available. A mobile number that fails the check is coloured
// but doesn't stop the user from saving.
void TDOS1031Form::UpdateState()
{
    BTNOk->setEnabled(!EDnaam->text().trimmed().isEmpty());
    // The mobile number in white when it is a valid number, orange when not.
    EDgsm->setStyleSheet(CheckPhoneNumber(EDgsm->text()) ? QStringLiteral("QLineEdit { background: #ffffff; }")
                                                          : QStringLiteral("QLineEdit { background: #ffa500; }"));
}

// Prepares the dialog for an existing contact; call it before running. Mode 1 makes VoegTagToe and
// VerwijderTag write to the server at once, whereas a new contact keeps mode 0 and its tags in
// memory.
void TDOS1031Form::StelIn(const TADRContact &pContact)
{
    mode = 1;
    CurrContact->Assign(pContact);
    EDnaam->setText(pContact.Naam);
    EDtel->setText(pContact.TelNr);
    EDfax->setText(pContact.FaxNr);
    EDgsm->setText(pContact.GsmNr);
    EDemail->setText(pContact.EmailAdres);
    edmailings->setText(pContact.Mailing);
    EDmailingtype->setText(pContact.Mailingtype);
    MEMOcommentaar->setPlainText(pContact.Commentaar);
    ToonTags();
}

void TDOS1031Form::Bevestig()
{
    // The confirm key comes here as well, so the state of the button is tested again; otherwise a
    // contact without a name could be accepted by keyboard.
    if (!BTNOk->isEnabled())
        return;
    CurrContact->Naam = EDnaam->text().left(40);
    CurrContact->TelNr = EDtel->text().left(20);
    CurrContact->FaxNr = EDfax->text().left(20);
    CurrContact->GsmNr = EDgsm->text().left(20);
    CurrContact->EmailAdres = EDemail->text().left(50);
    CurrContact->Mailing = edmailings->text().left(30);
    CurrContact->Mailingtype = EDmailingtype->text().left(30);
    // This and the next line give fixed values on every confirm, also for an existing contact.
    CurrContact->Epw.clear();
    CurrContact->ECanOrder = QStringLiteral("J");
    CurrContact->Commentaar = MEMOcommentaar->toPlainText();
    accept();
}

// Rebuilds the strip from CurrContact. The closing stretch keeps the badges to the left;
// clearLayout takes the old one away too, so stretches don't pile up.
void TDOS1031Form::ToonTags()
{
    QLayout *layout = GLTags->layout();
    clearLayout(layout);
    GLTags->setVisible(!CurrContact->Tags.isEmpty());
    for (const QString &tag : CurrContact->Tags) {
        QLabel *badge = tagBadge(tag);
        badge->setCursor(Qt::PointingHandCursor);
        // A label has no double-click signal, so the dialog watches its events in eventFilter.
        badge->installEventFilter(this);
        layout->addWidget(badge);
    }
    static_cast<QHBoxLayout *>(layout)->addStretch();
}

// Adds the typed tag in lower case without outer spaces, so " VIP " becomes "vip". For an existing
// contact the server goes first; if it fails, the method returns before the tag list changes and
// the text stays in the field for another try.
void TDOS1031Form::VoegTagToe()
{
    const QString tag = QLocale().toLower(CBTag->currentText()).trimmed();
    CBTag->setEditText(tag);
    // Compares the cleaned-up text, so the same tag in other capitals counts as a duplicate of one
    // stored in lower case.
    if (tag.isEmpty() || CurrContact->Tags.contains(tag))
        return;
    if (mode == 1) {
        try {
            auto r = serverOf(m_dm)->D_ADR_TAG_Insert(CurrContact->KL, CurrContact->KLnr, CurrContact->ContactId, tag);
            if (!r || !r->IsSuccess)
                return;
        } catch (const std::exception &) {
            MsgError(0, {}, QStringLiteral("Fout kon tag niet toevoegen"), this);
            return;
        }
    }
    CurrContact->Tags << tag;
    // SLTags belongs to the shared data form, so a new tag is also offered in contact dialogs
    // opened later.
    if (!m_dm->SLTags.contains(tag)) {
        m_dm->SLTags << tag;
        CBTag->addItem(tag);
    }
    CBTag->setCurrentIndex(-1);
    CBTag->setEditText(QString());
    ToonTags();
}

// Works in the same order as adding: server first for an existing contact, then the local list.
// The tag stays in SLTags and can be chosen again.
void TDOS1031Form::VerwijderTag(const QString &pTag)
{
    if (mode == 1) {
        try {
            auto r = serverOf(m_dm)->D_ADR_TAG_Delete(CurrContact->KL, CurrContact->KLnr, CurrContact->ContactId, pTag);
            if (!r || !r->IsSuccess)
                return;
        } catch (const std::exception &) {
            MsgError(0, {}, QStringLiteral("Fout kon tag niet verwijderen"), this);
            return;
        }
    }
    CurrContact->Tags.removeAll(pTag);
    ToonTags();
}

bool TDOS1031Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->property("tag").isValid()) {
        // Copied out of the badge, because the badge itself will be deleted when ToonTags rebuilds
        // the strip.
        const QString tag = watched->property("tag").toString();
        // The label goes away with the strip: remove the tag once its event is over.
        QTimer::singleShot(0, this, [this, tag] { ksb::session::runReportingFailure([&] { VerwijderTag(tag); }, this); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDOS1031Form::keyPressEvent(QKeyEvent *event)
{
    // Confirming by key goes through Bevestig, as Ok does, so the fields reach CurrContact before
    // the dialog closes.
    if (!ksb::relations::editDialogKey(this, event, [this] { Bevestig(); }))
        QDialog::keyPressEvent(event);
}
