// The detail pane of the relations window: the current relation read from the server
// with its contact and bookkeeping parameters, the title bar in the group's colour, the
// address block, the contact with its tags, the other data, the extra zones, the dates
// and the alert note; the labels that copy their text or open the mail program.
#include "DOS1000.h"
#include "FontSize.h"
#include "RelationText.h"

#include "DMForm.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DSConnection.h"
#include "Format.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "TFDJSONDataSets.h"

#include <QTreeWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include "Pickers.h"
#include <QKeyEvent>

using namespace ClientVar;
using ksb::memtable::TFDMemTable;

namespace {

// Makes a label for a value from the record. The custom policy makes a right click emit
// customContextMenuRequested, which BuildDetailPane connects to the copy menu; a label made
// elsewhere without that policy would never open it. The label has no parent until a layout takes
// it.
QLabel *valueLabel(const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    return l;
}

QGroupBox *group(const char *name, const QString &caption)
{
    auto *g = new QGroupBox(caption);
    g->setObjectName(QLatin1String(name));
    return g;
}

// Lines of a text shown in a memo: 15 pixels a line and 18 more.
void setMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    // Three lines give 15 * 3 + 18 = 63 pixels. No lines give height 0, so the memo takes no room
    // in the pane even when it is not hidden.
    memo->setPlainText(lines.join(u'\n'));
    memo->setFixedHeight(lines.isEmpty() ? 0 : 15 * int(lines.size()) + 18);
}

// A value of 0 stands for no date and is shown as N/A. "ddddd" is the short date format and "tt"
// adds the long time format.
QString dateText(TDateTime value, bool withTime)
{
    if (value == 0)
        return QStringLiteral("N/A");
    return ksb::rtl::FormatDateTime(withTime ? QStringLiteral("ddddd tt") : QStringLiteral("ddddd"), value);
}

} // namespace

// ---- the follow-up tab ---------------------------------------------------------------------

namespace {

// Escape while the follow-up view shows an activity's details goes back to its timeline
// before the window's own keys close the window.
class FollowUpEscape : public QObject {
public:
    // The form becomes the owner and is also the object filtered. The view is held in a QPointer,
    // because it can be destroyed before the form.
    FollowUpEscape(QObject *parent, QWidget *view) : QObject(parent), m_view(view) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A key press reaches the form when the focused child leaves it unhandled. Returning true
        // ends the event here, so the window's own Escape handling never sees it. When the view is
        // hidden, or its Escape returns false, the event goes on as usual.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_view
            && m_view->isVisible()) {
            const auto &tab = ksb::session::relationFollowUpTab();
            if (tab.Escape && tab.Escape(m_view))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_view;
};

QWidget *followUpView(QTabWidget *tabs)
{
    // Both steps search by object name, and the view must be a direct child of the page. The
    // result is null as long as buildFollowUpTab has placed no view, and loadFollowUp then does
    // nothing.
    QWidget *page = tabs->findChild<QWidget *>(QStringLiteral("TIadr_opvolging"));
    return page ? page->findChild<QWidget *>(QStringLiteral("CRMFollowUp"), Qt::FindDirectChildrenOnly) : nullptr;
}

// Shows the current relation's activities while the follow-up tab is the current one.
void loadFollowUp(TDOS1000Form *form)
{
    // Called from two sides: when the user opens the tab and at the end of LoadCurrentRelation.
    // While another tab is in front nothing is loaded, so browsing through relations costs no
    // follow-up request; opening the tab later catches up.
    QWidget *view = followUpView(form->TCadr);
    const auto &tab = ksb::session::relationFollowUpTab();
    if (!view || !tab.LoadRelation || form->TCadr->currentWidget() != view->parentWidget())
        return;
    // Without a current relation the view gets empty keys, so that it does not keep the activities
    // of the previous one.
    if (form->CurrKLNR.isEmpty())
        tab.LoadRelation(view, QString(), QString());
    else
        tab.LoadRelation(view, form->CurrKL, form->CurrKLNR);
}

// The follow-up view in its tab, enabled only while the CRM gives one.
void buildFollowUpTab(TDOS1000Form *form, QWidget *page)
{
    // The page must already be in form->TCadr, because its index is looked up to enable the tab.
    // If there is no view to show, this returns early and the tab stays disabled as
    // BuildDetailPane left it.
    const auto &tab = ksb::session::relationFollowUpTab();
    QWidget *view = tab.installed() ? tab.Create(page) : nullptr;
    if (!view)
        return;
    view->setObjectName(QStringLiteral("CRMFollowUp"));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(view);
    QTabWidget *tabs = form->TCadr;
    tabs->setTabEnabled(tabs->indexOf(page), true);
    // Qt calls the filter installed last first, so this one comes before the filters that were
    // installed on the form earlier.
    form->installEventFilter(new FollowUpEscape(form, view));
    QObject::connect(tabs, &QTabWidget::currentChanged, form, [form, tabs, page](int index) {
        if (tabs->widget(index) == page)
            loadFollowUp(form);
    });
}

} // namespace

// Builds the pane once; LoadCurrentRelation and its helpers then only fill the labels and memos
// made here. Object names matter as much as the members, since WireConsultations and the follow-up
// functions find their widgets by name. The caller gets the pane without a parent and has to place
// it.
QWidget *TDOS1000Form::BuildDetailPane()
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("LTDetail"));
    auto *box = new QVBoxLayout(pane);
    box->setContentsMargins(4, 0, 0, 0);

    RRNAAM = new QFrame;
    RRNAAM->setObjectName(QStringLiteral("RRNAAM"));
    // Without this the bar would not paint its palette's Window colour, and the animation below
    // would have no visible effect.
    RRNAAM->setAutoFillBackground(true);
    RRNAAM->setMinimumHeight(34);
    auto *title = new QHBoxLayout(RRNAAM);
    LBLTitel = new QLabel;
    LBLTitel->setObjectName(QStringLiteral("LBLTitel"));
    LBLTitel->setAlignment(Qt::AlignCenter);
    QFont big = ksb::ui::enlargedFont(LBLTitel->font(), 1.3);
    big.setBold(true);
    LBLTitel->setFont(big);
    ICksbLocked = new QLabel;
    ICksbLocked->setObjectName(QStringLiteral("ICksbLocked"));
    ICksbLocked->setToolTip(QStringLiteral("Geblokkeerd in Boekhouding"));
    ICComlocked = new QLabel;
    ICComlocked->setObjectName(QStringLiteral("ICComlocked"));
    ICComlocked->setToolTip(QStringLiteral("Geblokkeerd in Commercieel Beheer"));
    for (QLabel *ic : {ICksbLocked, ICComlocked}) {
        ic->setPixmap(QIcon(QStringLiteral(":/relations/icons/lock.svg")).pixmap(18, 18));
        ic->hide();
    }
    title->addWidget(LBLTitel, 1);
    title->addWidget(ICksbLocked);
    title->addWidget(ICComlocked);
    box->addWidget(RRNAAM);
    // ShowTitle sets the start and end colour and starts the animation. Each intermediate colour
    // is written into the bar's palette, so the palette also holds the starting point for the next
    // change, even when an animation is cut short.
    ColorAni = new QVariantAnimation(this);
    ColorAni->setDuration(200);
    connect(ColorAni, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        QPalette p = RRNAAM->palette();
        p.setColor(QPalette::Window, v.value<QColor>());
        RRNAAM->setPalette(p);
    });

    auto *address = new QHBoxLayout;
    MEMOAdres = new QPlainTextEdit;
    MEMOAdres->setObjectName(QStringLiteral("MEMOAdres"));
    MEMOAdres->setReadOnly(true);
    MEMOAdres->setFrameShape(QFrame::NoFrame);
    address->addWidget(MEMOAdres, 1);
    auto *copy = new QPushButton(QStringLiteral("Kopieer"));
    copy->setObjectName(QStringLiteral("BTNcopycontact"));
    // Stays disabled until WireConsultations has connected it.
    copy->setEnabled(false);
    address->addWidget(copy, 0, Qt::AlignTop);
    box->addLayout(address);

    TCadr = new QTabWidget;
    TCadr->setObjectName(QStringLiteral("TCadr"));
    TCadr->setTabPosition(QTabWidget::South);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("TIadr_info"));
    scroll->setWidgetResizable(true);
    auto *info = new QWidget;
    auto *il = new QVBoxLayout(info);
    MEMOopmerkingen = new QPlainTextEdit;
    MEMOopmerkingen->setObjectName(QStringLiteral("MEMOopmerkingen"));
    MEMOopmerkingen->setReadOnly(true);
    MEMOopmerkingen->setFocusPolicy(Qt::NoFocus);
    MEMOopmerkingen->setStyleSheet(QStringLiteral("color: #e65100; font-weight: bold;"));
    // ShowAlertNote makes the memo visible again for a relation that has an alert text.
    MEMOopmerkingen->hide();
    il->addWidget(MEMOopmerkingen);

    GRBcontact = group("GRBcontact", QStringLiteral("Contactgegevens"));
    auto *cl = new QVBoxLayout(GRBcontact);
    LTSelectContact = new QWidget;
    LTSelectContact->setObjectName(QStringLiteral("LTSelectContact"));
    auto *sl = new QHBoxLayout(LTSelectContact);
    sl->setContentsMargins(0, 0, 0, 0);
    cbContacts = new QComboBox;
    cbContacts->setObjectName(QStringLiteral("cbContacts"));
    sl->addWidget(cbContacts);
    cl->addWidget(LTSelectContact);
    GLtags = new QWidget;
    GLtags->setObjectName(QStringLiteral("GLtags"));
    auto *tagGrid = new QGridLayout(GLtags);
    tagGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tagGrid->setContentsMargins(2, 2, 2, 2);
    tagGrid->setSpacing(2);
    cl->addWidget(GLtags);
    auto *contactForm = new QFormLayout;
    const auto caption = [](const char *name, const QString &text) {
        auto *l = new QLabel(text);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    LBLnaam = caption("LBLnaam", QStringLiteral("Naam :"));
    LBLTel2 = caption("LBLTel2", QStringLiteral("Telefoon :"));
    LBLFax2 = caption("LBLFax2", QStringLiteral("Fax :"));
    LBLGsm2 = caption("LBLGsm2", QStringLiteral("GSM :"));
    LBLEmail2 = caption("LBLEmail2", QStringLiteral("Email :"));
    LBLnaamCp = valueLabel("LBLnaamCp");
    LBLtel = valueLabel("LBLtel");
    LBLfax = valueLabel("LBLfax");
    LBLgsm = valueLabel("LBLgsm");
    LBLemail = valueLabel("LBLemail");
    LBLemail->setCursor(Qt::PointingHandCursor);
    LBLemail->setStyleSheet(QStringLiteral("color: #1565c0; text-decoration: underline;"));
    contactForm->addRow(LBLnaam, LBLnaamCp);
    contactForm->addRow(LBLTel2, LBLtel);
    contactForm->addRow(LBLFax2, LBLfax);
    contactForm->addRow(LBLGsm2, LBLgsm);
    contactForm->addRow(LBLEmail2, LBLemail);
    cl->addLayout(contactForm);
    MEMOcommentaar = new QPlainTextEdit;
    MEMOcommentaar->setObjectName(QStringLiteral("MEMOcommentaar"));
    MEMOcommentaar->setReadOnly(true);
    // setMemoLines sets the real height once a comment is shown.
    MEMOcommentaar->setFixedHeight(0);
    cl->addWidget(MEMOcommentaar);
    il->addWidget(GRBcontact);

    GRBksb = group("GRBksb", QStringLiteral("Andere gegevens"));
    auto *kf = new QFormLayout(GRBksb);
    // The table stores the addresses of the label members, not their values, because the labels do
    // not exist yet. The loop below creates each label and writes it into its member; the list of
    // copyable labels further down reads the same table again and then finds the finished labels.
    const struct {
        QLabel **target;
        const char *name;
        const char *caption;
    } others[] = {{&LBLmunt, "LBLmunt", "Munt :"},
                  {&LBLbetvw, "LBLbetvw", "Betalingsconditie :"},
                  {&LBLstatuut, "LBLstatuut", "Statuut :"},
                  {&LBLbtwp, "LBLbtwp", "BTW plichtig :"},
                  {&LBLondNr, "LBLondNr", "BTW-Nummer : "},
                  {&LBLtaal, "LBLtaal", "Taal :"},
                  {&LBLgroepen, "LBLgroepen", "Groepen :"},
                  {&LBLalfa, "LBLalfa", "Alfa-code :"},
                  {&LBLzoekfunctie, "LBLzoekfunctie", "Zoekfunctie :"},
                  {&LBLnummer, "LBLnummer", "Nummer :"},
                  {&LBLmailingtype, "LBLmailingtype", "MailingType :"},
                  {&LBLmailings, "LBLmailings", "Mailings :"},
                  {&LBLnatnr, "LBLnatnr", "Nat.Nr :"},
                  {&LBLgebdatum, "LBLgebdatum", "Geboortedatum :"},
                  {&LBLpeppolid, "LBLpeppolid", "PEPPOL id : "}};
    for (const auto &o : others) {
        *o.target = valueLabel(o.name);
        kf->addRow(QString::fromUtf8(o.caption), *o.target);
    }
    // Takes back the custom policy from valueLabel, because this label is left out of the copy
    // menu below. A new label without that menu needs the same two steps.
    LBLgebdatum->setContextMenuPolicy(Qt::DefaultContextMenu);
    il->addWidget(GRBksb);

    GRBbijk = group("GRBbijk", QStringLiteral("Bijkomende velden"));
    auto *bf = new QFormLayout(GRBbijk);
    // The arrays count from 0 and the names from 1, so element 0 is LBLBijk1 with LBLBijkVeld1.
    // The columns bijkoms1 to bijkoms5 in LoadCurrentRelation follow the same shift.
    for (int i = 0; i < 5; ++i) {
        LBLBijk[i] = new QLabel;
        LBLBijk[i]->setObjectName(QStringLiteral("LBLBijk%1").arg(i + 1));
        LBLBijkVeld[i] = valueLabel("LBLBijkVeld");
        LBLBijkVeld[i]->setObjectName(QStringLiteral("LBLBijkVeld%1").arg(i + 1));
        bf->addRow(LBLBijk[i], LBLBijkVeld[i]);
    }
    GRBbijk->hide();
    il->addWidget(GRBbijk);

    GRBdatum = group("GRBdatum", QStringLiteral("Extra"));
    auto *df = new QFormLayout(GRBdatum);
    LBLtoegevoegd = valueLabel("LBLtoegevoegd");
    LBLlaatsteactie = valueLabel("LBLlaatsteactie");
    LBLlaatsaangepast = valueLabel("LBLlaatsaangepast");
    df->addRow(QStringLiteral("Toegevoegd op :"), LBLtoegevoegd);
    df->addRow(QStringLiteral("Laatste Actie :"), LBLlaatsteactie);
    df->addRow(QStringLiteral("Laatst Aangepast :"), LBLlaatsaangepast);
    il->addWidget(GRBdatum);
    il->addStretch();
    scroll->setWidget(info);
    TCadr->addTab(scroll, QStringLiteral("Info"));
    auto *files = new QWidget;
    files->setObjectName(QStringLiteral("TIadr_bestanden"));
    TCadr->addTab(files, QStringLiteral("Bestanden"));
    TCadr->setTabEnabled(1, false);
    auto *followUp = new QWidget;
    followUp->setObjectName(QStringLiteral("TIadr_opvolging"));
    TCadr->addTab(followUp, QStringLiteral("Opvolging"));
    // Disabled first; buildFollowUpTab enables it again if it gets a view. The call comes after
    // addTab because it needs the page's index.
    TCadr->setTabEnabled(2, false);
    buildFollowUpTab(this, followUp);
    box->addWidget(TCadr, 1);

    // Copying and mailing from the labels.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PMtoclipboard"));
    connect(menu->addAction(QStringLiteral("Kopieer naar Klembord")), &QAction::triggered, this, [this] {
        if (m_menuLabel)
            CopyLabel(m_menuLabel);
    });
    QList<QLabel *> copyable = {LBLnaamCp, LBLtel, LBLfax, LBLgsm, LBLemail};
    for (const auto &o : others)
        if (*o.target != LBLgebdatum)
            copyable << *o.target;
    for (QLabel *l : LBLBijkVeld)
        copyable << l;
    for (QLabel *l : copyable)
        connect(l, &QWidget::customContextMenuRequested, this, [this, l, menu](const QPoint &p) {
            // Set before popup, because popup returns at once and the action is triggered later.
            m_menuLabel = l;
            menu->popup(l->mapToGlobal(p));
        });
    for (QLabel *l : {LBLnaam, LBLTel2, LBLFax2, LBLGsm2, LBLEmail2, LBLemail})
        l->installEventFilter(this);
    // Choosing another contact refreshes only the contact part. Code that refills the box has to
    // block its signals, since clearing it and adding the first item also change the index.
    connect(cbContacts, &QComboBox::currentIndexChanged, this, [this] { ShowContact(); });
    return pane;
}

// Works on a copy of the text, so the label itself keeps its doubled ampersands: "A && B" on the
// label becomes "A & B" on the clipboard.
void TDOS1000Form::CopyLabel(QLabel *label)
{
    QString t = label->text();
    CopyToClipboard(t.replace(QStringLiteral("&&"), QStringLiteral("&")).trimmed());
}

// With pCheck the mail program opens only if CheckEmailAddresses accepts the address; without it
// the text of the label is used as it stands.
void TDOS1000Form::OpenMail(bool pCheck)
{
    const QString address = LBLemail->text().trimmed();
    if (pCheck && !CheckEmailAddresses(address, false))
        return;
    ShellOpen(ksb::relations::MailtoUrl(address));
}

// Looks up the text of a salutation number in CDSaans. A closed table, a missing column and an
// unknown number all give an empty string, which AddNameLine trims away.
QString TDOS1000Form::Salutation(int pNr) const
{
    TFDMemTable &aans = m_dm->CDSaans;
    if (!aans.Active() || !aans.FindField(QStringLiteral("NR")) || !aans.FindField(QStringLiteral("oms")))
        return QString();
    const int nr = aans.FieldByName(QStringLiteral("NR")).Index();
    const int oms = aans.FieldByName(QStringLiteral("oms")).Index();
    for (int row = 0; row < aans.RecordCount(); ++row)
        if (aans.cellValue(row, nr).toInt() == pNr)
            return aans.cellValue(row, oms).toString().trimmed();
    return QString();
}

// Reads a column of the group to which the current relation belongs. CurrKL must therefore be set
// before the call, and trimmed, because it is compared with the trimmed afk. The value comes back
// untrimmed, and the first matching row counts.
QString TDOS1000Form::GroupValue(const QString &pColumn) const
{
    const TFDMemTable &sa = m_dm->CDSsa;
    const auto *afk = sa.FindField(QStringLiteral("afk"));
    const auto *column = sa.FindField(pColumn);
    if (!sa.Active() || !afk || !column)
        return QString();
    for (int row = 0; row < sa.RecordCount(); ++row)
        if (sa.cellValue(row, afk->Index()).toString().trimmed() == CurrKL)
            return sa.cellValue(row, column->Index()).toString();
    return QString();
}

// Reads the relation of the current row of CDSadr and fills the whole pane. The records are
// dropped first and replaced by blank ones where the server gives nothing, because the display
// methods below use CurrADR without a null test. Without a connection it returns before that, and
// the pane keeps the relation it shows.
void TDOS1000Form::LoadCurrentRelation()
{
    // Cancels a timer run that is still pending, since the relation is being read now.
    TMadr->stop();
    if (!m_dm->DSConnection() || !m_dm->DSConnection()->Connected())
        return;
    CurrContact.reset();
    CurrADR.reset();
    CurrKSB.reset();
    try {
        if (CDSadr.Active() && !CDSadr.IsEmpty()) {
            const QString kl = CDSadr.FieldByName(QStringLiteral("KL")).AsString();
            const QString klnr = CDSadr.FieldByName(QStringLiteral("KLNR")).AsString();
            // The trimmed keys are kept for display and comparison, while the server call below
            // gets the field values as they are in the row.
            CurrKL = kl.trimmed();
            CurrKLNR = klnr.trimmed();
            CurrContactID = CDSadr.FieldByName(QStringLiteral("CONTACTID")).AsInteger();
            auto proxy = m_dm->GetKSBServerMethodsClient(false);
            if (proxy) {
                auto full = proxy->D_ADR_ReadAll(kl, klnr, CurrContactID, true, false);
                if (full) {
                    CurrADR = std::move(full->ADR);
                    CurrContact = std::move(full->ADRContact);
                    CurrKSB = std::move(full->ADRKsb);
                }
            }
            // An empty record takes the place of a failed read, so the labels are cleared instead
            // of showing the previous relation.
            if (!CurrADR)
                CurrADR = ksb::datasnap::makeRecord<TADR>();
            if (!CurrContact)
                CurrContact = ksb::datasnap::makeRecord<TADRContact>();
            if (proxy) {
                std::unique_ptr<TResult> result;
                const auto sets = proxy->D_CONTACT_SELECT(CurrADR->KL, CurrADR->KLNR, QStringLiteral("%"),
                                                          QStringLiteral("NAAM"), result);
                const TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("CONTACT")) : nullptr;
                if (result && result->IsSuccess && rows) {
                    CDScontacts.Close();
                    CDScontacts.ClearFields();
                    CDScontacts.AppendData(*rows);
                    // Blocked because clear and the first addItem change the current index, which
                    // would call ShowContact while the list is half filled. ShowContact is called
                    // once below, when everything is ready.
                    cbContacts->blockSignals(true);
                    cbContacts->clear();
                    // The contact of the list row is selected. If its id is not among the rows,
                    // the first contact is taken.
                    int selected = 0;
                    for (CDScontacts.First(); !CDScontacts.Eof(); CDScontacts.Next()) {
                        cbContacts->addItem(CDScontacts.FieldByName(QStringLiteral("naam")).AsString());
                        // The row just added is the last item, so its index is count - 1. Items
                        // and rows thus keep the same order, on which ShowContact relies.
                        if (CDScontacts.FieldByName(QStringLiteral("contactid")).AsInteger() == CurrContactID)
                            selected = cbContacts->count() - 1;
                    }
                    cbContacts->setCurrentIndex(selected);
                    cbContacts->blockSignals(false);
                }
            }
        } else {
            CurrKL.clear();
            CurrKLNR.clear();
            CurrContactID = 0;
            CurrADR = ksb::datasnap::makeRecord<TADR>();
            CurrContact = ksb::datasnap::makeRecord<TADRContact>();
            // With the set closed and the box empty, ShowContact cannot read a row and shows the
            // blank contact made above.
            CDScontacts.Close();
            cbContacts->blockSignals(true);
            cbContacts->clear();
            cbContacts->blockSignals(false);
        }
        ShowContact();
        // The title comes before the address because ShowTitle empties the address memo; in the
        // other order the address would be lost. ShowContact goes first since it can replace the
        // contact's name, which the address block uses.
        ShowTitle();
        ShowAddress();

        LBLmunt->setText(CurrADR->Munt);
        LBLondNr->setText(CurrADR->BtwNr);
        LBLpeppolid->setText(CurrADR->PeppolID);
        LBLnatnr->setText(CurrADR->NatNr);
        LBLbtwp->setText(CurrADR->BTWp.trimmed() == QLatin1String("J") ? QStringLiteral("Ja") : QStringLiteral("Nee"));
        LBLstatuut->setText(CurrADR->Soort == 1 ? QStringLiteral("Natuurlijk Persoon") : QStringLiteral("Rechtspersoon"));
        {
            // The warning stays only if the table is closed or lacks a column. A readable table
            // without the relation's number gives an empty label.
            QString term = QStringLiteral("## Kan betalingsvoorwarde niet inlezen ##");
            TFDMemTable &bv = m_dm->CDSbv;
            if (bv.Active() && bv.FindField(QStringLiteral("NR")) && bv.FindField(QStringLiteral("OMS"))) {
                term.clear();
                const int nr = bv.FieldByName(QStringLiteral("NR")).Index();
                const int oms = bv.FieldByName(QStringLiteral("OMS")).Index();
                for (int row = 0; row < bv.RecordCount(); ++row)
                    if (bv.cellValue(row, nr).toInt() == CurrADR->Betvw)
                        term = bv.cellValue(row, oms).toString().trimmed();
            }
            LBLbetvw->setText(term);
        }
        // Language codes start at 100: code 102 takes entry 2 of SLtaal. A code past the end of
        // the list, such as 105 with four entries, gives the warning text instead of reading
        // outside the list.
        if (CurrADR->Taal >= 100) {
            const int i = CurrADR->Taal - 100;
            LBLtaal->setText(i < m_dm->SLtaal.size() ? m_dm->SLtaal.at(i).trimmed()
                                                      : QStringLiteral("## Kan taal niet inlezen ##"));
        }
        LBLgroepen->setText(CurrADR->Groep);
        LBLalfa->setText(ksb::relations::LabelText(CurrADR->Alfa));
        LBLnummer->setText(CurrKLNR);
        LBLzoekfunctie->setText(CurrADR->Zoek);
        LBLmailings->setText(CurrContact->Mailing);
        LBLmailingtype->setText(CurrContact->Mailingtype);

        // Extra zones under the captions the relation's group gives them.
        QString zones;
        const QString zoneValues[5] = {CurrADR->BijkZone1, CurrADR->BijkZone2, CurrADR->BijkZone3, CurrADR->BijkZone4,
                                       CurrADR->BijkZone5};
        for (int i = 0; i < 5; ++i) {
            // The caption comes from the group and the value from the relation, so the same zone
            // can have another name in another group.
            LBLBijk[i]->setText(GroupValue(QStringLiteral("bijkoms%1").arg(i + 1)).trimmed());
            LBLBijkVeld[i]->setText(zoneValues[i]);
            zones += zoneValues[i];
        }
        // The five values are joined only to see whether one of them has text. One filled zone
        // shows the group with all five rows; five blank ones hide it.
        GRBbijk->setVisible(!zones.trimmed().isEmpty());

        LBLtoegevoegd->setText(dateText(CurrADR->CreateDate, true));
        LBLlaatsteactie->setText(dateText(CurrADR->LastActionDate, true));
        LBLlaatsaangepast->setText(dateText(CurrADR->ModifyDate, true));
        LBLgebdatum->setText(dateText(CurrADR->GebDatum, false));
        ShowAlertNote();
    } catch (const std::exception &e) {
        // The exception can come before the records are filled. Code that runs later, such as
        // ShowAddress, needs them, so blank ones are put in place; records that were already read
        // are kept.
        if (!CurrADR)
            CurrADR = ksb::datasnap::makeRecord<TADR>();
        if (!CurrContact)
            CurrContact = ksb::datasnap::makeRecord<TADRContact>();
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon gegeves niet inlezen."), QString(), QString::fromUtf8(e.what()),
                   this);
    }
    // The files tab follows the current relation while it is shown.
    if (TVfiles && TCadr->currentWidget() == TVfiles->parentWidget())
        LoadFiles();
    loadFollowUp(this);
}

// Runs after a load and when the user picks another contact. It copies the chosen row of
// CDScontacts into CurrContact, so the rest of the form works with the contact shown and not with
// the one from the list row.
void TDOS1000Form::ShowContact()
{
    // With exactly one contact there is nothing to choose, so the box is hidden.
    LTSelectContact->setVisible(CDScontacts.Active() && CDScontacts.RecordCount() != 1);
    if (CurrContact && cbContacts->currentIndex() >= 0) {
        const int index = cbContacts->currentIndex();
        if (CDScontacts.Active() && CDScontacts.RecordCount() >= index + 1) {
            // Record numbers start at 1 and box indexes at 0: item 0 is record 1. This holds only
            // while the box is filled in row order, as LoadCurrentRelation does.
            CDScontacts.SetRecNo(index + 1);
            // Tags, flag and id are set aside before ReadFromDS fills the record from the row, so
            // they can be put back if the row turns out to be the same contact.
            const bool tagsRead = CurrContact->TagsIngelezen;
            const QStringList tags = CurrContact->Tags;
            const int id = CurrContact->ContactId;
            CurrContact->ReadFromDS(CDScontacts);
            // The tags came with the contact of the list row; another contact has none read.
            if (CurrContact->ContactId != id) {
                CurrContact->Tags.clear();
                CurrContact->TagsIngelezen = false;
            } else {
                CurrContact->Tags = tags;
                CurrContact->TagsIngelezen = tagsRead;
            }
        }
    }
    if (CurrContact) {
        LBLnaamCp->setText(ksb::relations::LabelText(CurrContact->Naam));
        LBLtel->setText(CurrContact->TelNr);
        LBLfax->setText(CurrContact->FaxNr);
        LBLgsm->setText(CurrContact->GsmNr);
        LBLemail->setText(CurrContact->EmailAdres);
        const QString comment = CurrContact->Commentaar;
        // A comment of blanks only gives an empty list, which collapses the memo to height 0.
        // Splitting it would give at least one line and leave an empty box.
        setMemoLines(MEMOcommentaar, comment.trimmed().isEmpty() ? QStringList()
                                                                 : comment.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
    }
    ShowContactTags();
}

void TDOS1000Form::ShowContactTags()
{
    // Takes item 0 until the layout is empty. A layout item does not own its widget, so both are
    // deleted; deleting the item alone would leave the old badges on the screen.
    while (QLayoutItem *item = GLtags->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList tags = CurrContact ? CurrContact->Tags : QStringList();
    if (tags.isEmpty()) {
        GLtags->setFixedHeight(0);
        return;
    }
    // The lower limit of 80 keeps the divisor above zero while the pane has no width yet.
    const int width = qMax(80, GLtags->width());
    // Counts 80 pixels a badge and 22 a row. The integer division comes before the multiplication,
    // so it gives whole extra rows: five tags in a width of 300 make 400 / 300 = 1, hence 1 * 22 +
    // 22 + 4 = 48 pixels, while three tags stay at 26.
    GLtags->setFixedHeight((80 * int(tags.size())) / width * 22 + 22 + 4);
    for (const QString &tag : tags)
        AddBadge(GLtags, tag, false);
}

// Takes the lines for "BELL" out of the relation's remarks and shows them above the contact data.
// Without such lines the memo is emptied, set to height 0 and hidden, so the alert of the previous
// relation does not stay.
void TDOS1000Form::ShowAlertNote()
{
    QStringList block;
    ExtractBlock(CurrADR ? CurrADR->Opm.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))) : QStringList(), block,
                 QStringLiteral("BELL"), false);
    setMemoLines(MEMOopmerkingen, block);
    MEMOopmerkingen->setVisible(!block.isEmpty());
}

QString TDOS1000Form::AddNameLine(int pMode, bool pWithSalutation)
{
    QString line;
    if (CurrADR) {
        const int nr = pMode == 1 ? CurrADR->Aans1 : pMode == 2 ? CurrADR->Aans2 : CurrADR->Aans3;
        const QString aans = pWithSalutation ? Salutation(nr) : QString();
        if (pMode == 1)
            line = aans + u' ' + CurrADR->Voornaam + u' ' + CurrADR->Naam1;
        else
            line = aans + u' ' + (pMode == 2 ? CurrADR->Naam2 : CurrADR->Naam3);
        // Absent parts leave their separating blanks: no salutation and no first name give two
        // spaces before Naam1, which are removed here.
        line = line.trimmed();
    }
    if (!line.isEmpty())
        MEMOAdres->appendPlainText(line);
    return line;
}

// Uses AddNameLine for its return value, always with the salutation, while in the address block
// the salutation depends on the group.
void TDOS1000Form::ShowTitle()
{
    const QString first = AddNameLine(1, true);
    MEMOAdres->clear(); // the title's line is not part of the address block
    LBLTitel->setText(ksb::relations::LabelText(first));
    // A kind without a colour of its own, also the empty CurrKL when no relation is current, gets
    // grey.
    const QColor colour = GroupColours().value(CurrKL, QColor(0x80, 0x80, 0x80));
    // Stopped before the new ends are set. The start is the colour now on the bar, so a quick
    // change of relation goes on from there without a jump.
    ColorAni->stop();
    ColorAni->setStartValue(RRNAAM->palette().color(QPalette::Window));
    ColorAni->setEndValue(colour);
    ColorAni->start();
    // Taken from the final colour and not from the animated one, so the text has its contrast when
    // the bar comes to rest.
    const QColor text = QColor::fromRgba(ContrastTextColor(colour.rgba()));
    LBLTitel->setStyleSheet(QStringLiteral("color: %1;").arg(text.name()));
    ICComlocked->setVisible(CurrADR && CurrADR->COMLocked == QLatin1String("J"));
    ICksbLocked->setVisible(CurrADR && CurrADR->KSBLocked == QLatin1String("J"));
}

// Builds the block in postal order: name, contact, second and third name, street, town and
// country; empty parts leave no line. CurrADR must be set, which LoadCurrentRelation sees to
// before it calls this.
void TDOS1000Form::ShowAddress()
{
    MEMOAdres->clear();
    const bool withSalutation = GroupValue(QStringLiteral("AANS")).trimmed() == QLatin1String("J");
    AddNameLine(1, withSalutation);
    // The contact is skipped when it has the same name as the relation itself, so that a person
    // who is his own contact does not appear twice.
    if (CurrContact && !CurrContact->Naam.isEmpty() && CurrContact->Naam != CurrADR->Naam1)
        MEMOAdres->appendPlainText(CurrContact->Naam);
    AddNameLine(2, withSalutation);
    AddNameLine(3, withSalutation);
    if (!CurrADR->Adres.isEmpty())
        MEMOAdres->appendPlainText(CurrADR->Adres);
    // With only a postcode or only a town, the trim removes the loose blank; with neither, no line
    // is added.
    const QString town = (CurrADR->PC + u' ' + CurrADR->GEM).trimmed();
    if (!town.isEmpty())
        MEMOAdres->appendPlainText(town);
    TFDMemTable &landen = m_dm->CDSlanden;
    if (!CurrADR->ISOLand.isEmpty() && landen.Active()) {
        const auto *iso = landen.FindField(QStringLiteral("isoafk"));
        // The column with the country's name depends on the relation's own language, so the
        // address is written in that language. If the table lacks that column, the country is left
        // out.
        const auto *name = landen.FindField(ksb::relations::CountryColumn(CurrADR->Taal));
        if (iso && name)
            for (int row = 0; row < landen.RecordCount(); ++row)
                if (landen.cellValue(row, iso->Index()).toString().trimmed() == CurrADR->ISOLand) {
                    const QString country = landen.cellValue(row, name->Index()).toString().trimmed();
                    if (!country.isEmpty())
                        MEMOAdres->appendPlainText(country);
                }
    }
    const int lines = MEMOAdres->document()->blockCount();
    // An empty document still counts one block, so the memo never gets lower than 15 + 18 = 33
    // pixels; an address of four lines gets 78.
    MEMOAdres->setFixedHeight(15 * lines + 18);
    MEMOAdres->setPlainText(MEMOAdres->toPlainText().trimmed());
}

