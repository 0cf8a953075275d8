/*
 * Shows one project with its address, details and linked documents beside its timeline and action
 * bar. The form owns the project object, while the timeline and the bar only borrow a pointer to
 * it. LoadProject is the centre: it makes both let go, fetches the project by relation and id,
 * refills the panels and hands out the new pointer. Project actions go through Run, which calls
 * LoadProject again on success. Selection travels from the timeline through OnChange to the bar,
 * and the bar's reload requests travel back to the timeline alone.
 */
#include "DOS3100.h"

#include "CrmKit.h"
#include "DOS3000CRMUnit.h"
#include "DOS3005.h"
#include "DOS3005c.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DosServerMethods.h"
#include "MessageBox.h"
#include "TFDJSONDataSets.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using ksb::crm::crmByOn;
using ksb::crm::crmStamp;
using ksb::crm::named;
using ksb::memtable::TFDMemTable;

namespace {

// A missing column reads as empty text, so a result without it can still be used.
QString column(const TFDMemTable &ds, const char *name)
{
    const auto *f = ds.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

// The name of a commercial document kind; none for other kinds.
QString kindName(const QString &soort)
{
    static const std::pair<const char *, const char *> names[] = {
        {"OF", "Offerte"}, {"BB", "Bestelbon"}, {"LB", "Leveringsbon"}, {"FC", "Factuur"}};
    // The comparison is case-sensitive: "FC" gives "Factuur", "fc" gives nothing.
    for (const auto &[kind, name] : names)
        if (soort == QLatin1String(kind))
            return QLatin1String(name);
    return QString();
}

} // namespace

// Reads the record the data set stands on, so the caller moves the cursor.
void TDocLink::ReadFromDS(const TFDMemTable &pDS)
{
    SoortDoc = column(pDS, "SoortDoc");
    Dagb = column(pDS, "Dagb");
    Doc = column(pDS, "Doc");
    Revisie = column(pDS, "Revisie");
}

TDOS3100Form::TDOS3100Form(TdmCRM *crm, QWidget *parent) : QDialog(parent), m_crm(crm)
{
    setObjectName(QStringLiteral("DOS3100"));
    setWindowTitle(QStringLiteral("Project"));
    setWindowFlags(Qt::Window);
    // The scale is a percentage, and zero or less counts as 100. At 150 the window becomes 1716 by
    // 1040, as 693 * 1.5 = 1039.5 is rounded up.
    const double scale = ClientVar::UserSchaal > 0 ? ClientVar::UserSchaal / 100.0 : 1.0;
    resize(int(1144 * scale + 0.5), int(693 * scale + 0.5));
    // Must come first: the lines below use the timeline and the bar it creates.
    BuildLayout();
    CRMFrame1->SetDisplayMode(dmFull);
    // The bar gets each new selection, also null, so it does not hold on to an activity the
    // timeline is about to free.
    CRMFrame1->OnChange = [this] {
        CRMMenu1->SetSelectedActiviteit(CRMFrame1->SelectedActiviteit());
        UpdateButtons();
    };
    // Reloads only the timeline; the project itself is not fetched again. OnDelete is left unset,
    // so a deletion from the bar also ends up here.
    CRMMenu1->OnSetSQL = [this] { CRMFrame1->Reload(); };
    UpdateButtons();
}

TDOS3100Form::~TDOS3100Form()
{
    // The child widgets outlive the members of this class, because the QWidget base destructor
    // deletes them last. They must therefore drop the project while it still exists.
    ForgetProject();
}

void TDOS3100Form::BuildLayout()
{
    auto *root = new QVBoxLayout(this);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("LTHeader"));
    // Without this a child widget does not paint its own background and the dark palette colour
    // would not show.
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, QColor(0x37, 0x47, 0x4f));
    header->setPalette(hp);
    auto *hl = new QHBoxLayout(header);
    const auto headerLabel = [header](const char *name, int size, const QColor &colour) {
        auto *l = named(new QLabel(header), name);
        QFont f = l->font();
        f.setPointSize(size);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        return l;
    };
    LBLProjOms = headerLabel("LBLProjOms", 18, Qt::white);
    LBLProjOms->setAlignment(Qt::AlignCenter);
    LBLklnaam = headerLabel("LBLklnaam", 18, Qt::white);
    LBLklnaam->setWordWrap(false);
    LBLStatus = headerLabel("LBLStatus", 16, QColor(0xd2, 0x69, 0x1e));
    LBLStatus->setAlignment(Qt::AlignCenter);
    hl->addWidget(LBLProjOms, 2);
    hl->addWidget(LBLklnaam, 2);
    hl->addWidget(LBLStatus, 1);
    root->addWidget(header);

    auto *split = new QSplitter(this);
    auto *body = new QWidget(split);
    body->setObjectName(QStringLiteral("LTBody"));
    auto *bl = new QVBoxLayout(body);
    auto *adres = new QGroupBox(QStringLiteral("Adres"), body);
    auto *al = new QVBoxLayout(adres);
    MEMOAdres = named(new QPlainTextEdit(adres), "MEMOAdres");
    MEMOAdres->setReadOnly(true);
    // The height limits here and on the comment leave the remaining space to the documents box,
    // which has the stretch.
    MEMOAdres->setMaximumHeight(110);
    al->addWidget(MEMOAdres);
    bl->addWidget(adres);
    auto *comm = new QGroupBox(QStringLiteral("Commentaar"), body);
    auto *cl = new QVBoxLayout(comm);
    MEMOcomm = named(new QPlainTextEdit(comm), "MEMOcomm");
    MEMOcomm->setReadOnly(true);
    MEMOcomm->setMaximumHeight(90);
    cl->addWidget(MEMOcomm);
    bl->addWidget(comm);
    auto *info = new QGroupBox(QStringLiteral("Info"), body);
    auto *form = new QFormLayout(info);
    // Stores the value label in the given member and returns the row widget, so caption and value
    // can be hidden as one.
    const auto row = [&](const char *label, const char *layoutName, const char *valueName, QLabel *&value) {
        value = named(new QLabel(info), valueName);
        value->setWordWrap(true);
        return ksb::crm::labelledRow(form, QString::fromUtf8(label), value, layoutName, 130);
    };
    LTOpvolging = row("Opvolging : ", "LTOpvolging", "LBLOPvolging", LBLOPvolging);
    LTAangemaakt = row("Aangemaakt door :", "LTAangemaakt", "LBLAangemaakt", LBLAangemaakt);
    LTVerwerkt = row("Verwerkt door :", "LTVerwerkt", "LBLVerwerkt", LBLVerwerkt);
    LTStartdatum = row("Startdatum :", "LTStartdatum", "LBLStartdatum", LBLStartdatum);
    LTEinddatum = row("Einddatum :", "LTEinddatum", "LBLEinddatum", LBLEinddatum);
    bl->addWidget(info);
    auto *docs = new QGroupBox(QStringLiteral("Documenten"), body);
    auto *dl = new QVBoxLayout(docs);
    LTDocumenten = new QWidget(docs);
    LTDocumenten->setObjectName(QStringLiteral("LTDocumenten"));
    m_docGrid = new QGridLayout(LTDocumenten);
    m_docGrid->setContentsMargins(0, 0, 0, 0);
    // Keeps the fixed-size buttons together at the top left instead of spreading them over the
    // panel.
    m_docGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    dl->addWidget(LTDocumenten);
    dl->addStretch(1);
    bl->addWidget(docs, 1);
    auto *buttons = new QHBoxLayout;
    BTNEditProj = ksb::crm::roundButton(body, "BTNEditProj", QStringLiteral("edit.svg"), QStringLiteral("Wijzigen"));
    BTNFinnishProj = ksb::crm::roundButton(body, "BTNFinnishProj", QStringLiteral("flag.svg"), QStringLiteral("Afwerken"));
    BTNAflsuiten = ksb::crm::roundButton(body, "BTNAflsuiten", QStringLiteral("lock.svg"), QStringLiteral("Afsluiten"));
    BTNFactProj = ksb::crm::roundButton(body, "BTNFactProj", QStringLiteral("basket.svg"), QStringLiteral("Factureer"));
    for (QToolButton *b : {BTNEditProj, BTNFinnishProj, BTNAflsuiten, BTNFactProj}) {
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    bl->addLayout(buttons);

    auto *right = new QWidget(split);
    right->setObjectName(QStringLiteral("LTRight"));
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    CRMFrame1 = new TCRMFrame(m_crm, right);
    CRMMenu1 = new TCRMMenu(m_crm, right);
    rl->addWidget(CRMFrame1, 1);
    rl->addWidget(CRMMenu1);
    split->addWidget(body);
    split->addWidget(right);
    // Extra width is shared two to three between the project panel and the timeline.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    root->addWidget(split, 1);

    connect(BTNEditProj, &QToolButton::clicked, this, [this] {
        Run([this] { return m_crm && m_crm->EditProj(m_proj.get()); });
    });
    connect(BTNFinnishProj, &QToolButton::clicked, this, [this] {
        Run([this] { return m_crm && m_crm->FinishProj(m_proj.get()); });
    });
    connect(BTNAflsuiten, &QToolButton::clicked, this, [this] {
        Run([this] {
            if (!m_crm || !m_proj)
                return false;
            // A false result has two meanings, and this flag separates them: set, closing was
            // refused and the user is told; not set, the user backed out.
            bool refused = false;
            if (m_crm->AflsuitenProj(m_proj.get(), &refused))
                return true;
            // Answered No: nothing to say.
            if (refused)
                MsgError(0, {}, QStringLiteral("Kon project niet afsluiten."), this);
            return false;
        });
    });
}

// ---- loading ----

void TDOS3100Form::OpenProj(const TCRM *pCRM)
{
    if (!pCRM)
        return;
    OpenProj(pCRM->KL, pCRM->KLNR, pCRM->ProjID);
}

void TDOS3100Form::OpenProj(const QString &pkl, const QString &pklnr, int pProjID)
{
    // The keys are copied before LoadProject lets go of the current project, so the arguments may
    // refer to strings inside that project or one of its activities.
    FKL = pkl;
    FKLNR = pklnr;
    FProjID = pProjID;
    LoadProject();
}

// Both borrowers let go before the object is freed; in the other order they would hold a dangling
// pointer in between. Calling it twice does no harm.
void TDOS3100Form::ForgetProject()
{
    CRMFrame1->SetSelectedProj(nullptr);
    CRMMenu1->SetSelectedProj(nullptr);
    m_proj.reset();
}

void TDOS3100Form::LoadProject()
{
    ForgetProject();
    if (!m_crm || !m_crm->DM)
        return;
    TDOSServerMethodsClient proxy(m_crm->DM->DSConnection(), false);
    std::unique_ptr<TCRMProj> proj;
    // The project comes back through the last argument and the linked documents in the returned
    // sets. Either can be absent: the code below copes with a null project and with null sets.
    const auto sets = proxy.D_CRM_LaadProj(FKL, FKLNR, FProjID, proj);
    m_proj = std::move(proj);
    // Dropping rows and field definitions first keeps links of the previous project out. Without a
    // "KH" set the table stays closed, and BuildDocumentButtons then only removes the old buttons.
    CDSLink.Close();
    CDSLink.ClearFields();
    if (const TFDMemTable *links = sets ? sets->GetDataSet(QStringLiteral("KH")) : nullptr)
        CDSLink.AppendData(*links);
    BuildDocumentButtons();
    ShowProject();
    CRMFrame1->SetSelectedProj(nullptr);
    CRMMenu1->SetSelectedProj(nullptr);
    // Handed out only now that m_proj owns the object and the panels are filled.
    CRMFrame1->SetSelectedProj(m_proj.get());
    CRMMenu1->SetSelectedProj(m_proj.get());
    // The keys follow what was really loaded, because the next LoadProject, after F5 or a
    // successful action, asks with them. Without a project they go back to empty and -1.
    if (m_proj) {
        FKL = m_proj->KL;
        FKLNR = m_proj->KLNR;
        FProjID = m_proj->ProjID;
    } else {
        FKL.clear();
        FKLNR.clear();
        FProjID = -1;
    }
    UpdateButtons();
}

void TDOS3100Form::ShowProject()
{
    // Emptied before the lookup, so a relation without an address shows blank fields and not those
    // of the previous project.
    FADRFull.reset();
    MEMOAdres->clear();
    LBLklnaam->clear();
    if (m_proj) {
        // Relies on LoadProject, its caller, having checked both the CRM module and its data
        // module.
        TDOSServerMethodsClient proxy(m_crm->DM->DSConnection(), false);
        FADRFull = proxy.D_ADR_ReadAll(m_proj->KL, m_proj->KLNR, m_proj->ContactID, false, false);
        if (FADRFull && FADRFull->ADR) {
            const QString contact = FADRFull->ADRContact ? FADRFull->ADRContact->ToString2() : QString();
            // The trim removes the line break left at the end when there is no contact.
            MEMOAdres->setPlainText((FADRFull->ADR->ToString2() + QLatin1Char('\n') + contact).trimmed());
            LBLklnaam->setText(FADRFull->ADR->NaamGem());
        }
    }
    for (QWidget *w : {LTOpvolging, LTVerwerkt, LTStartdatum})
        w->setVisible(true);
    if (m_proj) {
        const auto name = [this](const QString &login) { return m_crm->Users.GetName(login); };
        const TCRMProj &p = *m_proj;
        LBLProjOms->setText(p.Oms);
        MEMOcomm->setPlainText(p.Commentaar);
        LBLAangemaakt->setText(crmByOn(name(p.Aangemaakt), p.AangemaaktTS));
        LBLOPvolging->setText(name(p.Opvolging));
        LBLStartdatum->setText(crmStamp(p.StartDatum));
        // The end date is shown only for EinddatumSoort 1; otherwise text and row both go.
        LBLEinddatum->setText(p.EinddatumSoort == 1 ? crmStamp(p.EindDatum) : QString());
        LTEinddatum->setVisible(p.EinddatumSoort == 1);
        LBLStatus->setText(p.Status);
        LTVerwerkt->setVisible(p.Verwerkstatus > 0);
        LBLVerwerkt->setText(p.Verwerkstatus > 0 ? crmByOn(name(p.Verwerker), p.VerwerkTS) : QString());
    } else {
        // Without a project the form stands for the loose activities: a fixed heading, with the
        // project's own fields emptied.
        LBLProjOms->setText(QStringLiteral("Losse Activiteiten"));
        for (QLabel *l : {LBLAangemaakt, LBLOPvolging, LBLStartdatum, LBLStatus, LBLVerwerkt, LBLEinddatum})
            l->clear();
        MEMOcomm->clear();
        LTEinddatum->setVisible(false);
        LTVerwerkt->setVisible(false);
    }
}

void TDOS3100Form::BuildDocumentButtons()
{
    // The links own their buttons, so this also takes the old ones off the panel. It comes before
    // the test below so that they vanish even when there is nothing new to show.
    m_links.clear();
    if (!CDSLink.Active())
        return;
    int cell = 0;
    const int perRow = 3;
    for (CDSLink.First(); !CDSLink.Eof(); CDSLink.Next()) {
        auto link = std::make_unique<TDocLink>();
        link->ReadFromDS(CDSLink);
        const QString name = kindName(link->SoortDoc);
        // A record with neither a known kind nor a number has nothing to display and takes no
        // cell, so the grid gets no gaps.
        if (name.isEmpty() && link->Doc.isEmpty())
            continue;
        // Kind "FC" with number 123 gives "Factuur 123"; an unknown kind gives "123" after the
        // trim; "FC" without a number gives "Factuur" on a disabled button.
        const QString caption = (name + (link->Doc.isEmpty() ? QString() : QLatin1Char(' ') + link->Doc)).trimmed();
        link->Button.reset(ksb::crm::roundButton(LTDocumenten, "BTNDocument", QStringLiteral("file.svg"), caption));
        link->Button->setIconSize(QSize(32, 32));
        link->Button->setFixedSize(100, 80);
        link->Button->setEnabled(!link->Doc.isEmpty());
        // Filled row by row, three wide: cell 4 lands in row 1, column 1, both counted from 0.
        m_docGrid->addWidget(link->Button.get(), cell / perRow, cell % perRow);
        ++cell;
        // Comes last, since link is empty after the move.
        m_links.push_back(std::move(link));
    }
}

void TDOS3100Form::UpdateButtons()
{
    // Editing and finishing stop at Verwerkstatus 2, while the closing button needs just a loaded
    // project.
    const bool open = m_proj && m_proj->Verwerkstatus < 2;
    BTNEditProj->setEnabled(open);
    BTNFinnishProj->setEnabled(open);
    BTNAflsuiten->setEnabled(m_proj != nullptr);
}

// A true result means something changed. The reload then replaces the project object, so pointers
// taken from m_proj before the call must not be used after it.
void TDOS3100Form::Run(const std::function<bool()> &action)
{
    if (action())
        LoadProject();
}

// ---- keys and closing ----

void TDOS3100Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Insert:
        // Without a project the key is consumed and does nothing.
        if (m_proj)
            Run([this] {
                return m_crm && m_crm->AddActiviteit(1, m_proj->KL, m_proj->KLNR, m_proj->Projtype, m_proj->ProjID);
            });
        return;
    case Qt::Key_F2:
        // Follows the state of the bar's edit button, so the rule for when an activity may be
        // edited stays in TCRMMenu::UpdateButtons. Unlike that button, the key reloads the whole
        // project.
        if (CRMFrame1->SelectedActiviteit() && CRMMenu1->CRMenu_BTNTaskEdit->isEnabled())
            Run([this] { return m_crm && m_crm->EditActiviteit(CRMFrame1->SelectedActiviteit()); });
        return;
    case Qt::Key_F5:
        LoadProject();
        return;
    case Qt::Key_Escape:
        // The first Escape leaves the details page, and only from the timeline does it close the
        // window.
        if (CRMFrame1->DetailsShowing())
            CRMFrame1->ResetTab();
        else
            close();
        return;
    // Swallowed so that QDialog does not press a default button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TDOS3100Form::closeEvent(QCloseEvent *event)
{
    // Closing a dialog normally just hides it, so the project is released here and does not wait
    // for the destructor.
    ForgetProject();
    QDialog::closeEvent(event);
}
