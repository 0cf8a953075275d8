/*
 * Builds the dialog in code and decides when its entries are complete enough for Ok. The
 * constructor loads the document kinds, and each change of kind reloads the journals that belong
 * to it. One of the StelIn overloads has to follow construction, because it sets the kind of type
 * on which the visible billing groups depend. Edits of the name, the article and the billing
 * choices lead to CheckOk, which sets the state of Ok. After a confirmed close the caller collects
 * the entries with LeesFacturatie.
 */
#include "DOS9081.h"
#include "ScaledDialog.h"
#include "CrmKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using ksb::crm::named;

namespace {

// The customer's commercial tables: "COM" + the parameter set in three digits + suffix.
QString comTable(const char *suffix)
{
    // Parameter set 1 with suffix "DOCS" gives COM001DOCS. Three is a minimum width, so a longer
    // number is not cut off.
    return QStringLiteral("COM%1%2").arg(ClientVar::UserParID, 3, 10, QLatin1Char('0')).arg(QLatin1String(suffix));
}

} // namespace

TDOS9081Form::TDOS9081Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS9081Form"));
    PanelScale = ksb::ui::scalePanel(this, QStringLiteral("PanelScale"));
    auto *v = new QVBoxLayout(PanelScale);
    auto *f = new QFormLayout;
    EDOms = named(new QLineEdit, "EDOms");
    EDOms->setMaxLength(80);
    f->addRow(QStringLiteral("Naam :"), EDOms);
    SWFactureerbaar = named(new QCheckBox, "SWFactureerbaar");
    LBLfactureerbaar = named(new QLabel(QStringLiteral("Factureerbaar")), "LBLfactureerbaar");
    f->addRow(LBLfactureerbaar, SWFactureerbaar);
    v->addLayout(f);

    GRBFactureren = named(new QGroupBox, "GRBFactureren");
    auto *f1 = new QFormLayout(GRBFactureren);
    CBSoortDoc = named(new QComboBox, "CBSoortDoc");
    CBDagb = named(new QComboBox, "CBDagb");
    f1->addRow(QStringLiteral("Soort Document :"), CBSoortDoc);
    f1->addRow(QStringLiteral("Dagboek :"), CBDagb);
    v->addWidget(GRBFactureren);
    GRBFactureren2 = named(new QGroupBox, "GRBFactureren2");
    auto *f2 = new QFormLayout(GRBFactureren2);
    EDArt = named(new QLineEdit, "EDArt");
    EDArt->setMaxLength(80);
    ksb::ui::keepEnter(EDArt);
    CBPrijsSoort = named(new QComboBox, "CBPrijsSoort");
    // The position in this list is what LeesFacturatie stores in PrijsSoort: 0 for the article's
    // price, 1 for a fixed amount. Reordering the items would change the meaning of stored types,
    // and the same holds for the quantities in AantalSoort below.
    CBPrijsSoort->addItems({QStringLiteral("Prijs bepaald adhv Artikel"), QStringLiteral("Vast bedrag per Activiteit")});
    CBAantalSoort = named(new QComboBox, "CBAantalSoort");
    CBAantalSoort->addItems({QStringLiteral("Enkel"), QStringLiteral("per Uur"), QStringLiteral("Variabel")});
    f2->addRow(QStringLiteral("Artikel :"), EDArt);
    f2->addRow(QStringLiteral("Prijs :"), CBPrijsSoort);
    f2->addRow(QStringLiteral("Aantallen :"), CBAantalSoort);
    v->addWidget(GRBFactureren2);
    GRBFactureren->hide();
    GRBFactureren2->hide();
    v->addStretch(1);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    BTNok = named(new QPushButton(QStringLiteral("Ok")), "BTNok");
    BTNcancel = named(new QPushButton(QStringLiteral("Annuleren")), "BTNcancel");
    BTNok->setEnabled(false);
    bar->addWidget(BTNok);
    bar->addWidget(BTNcancel);
    v->addLayout(bar);
    // The check runs again on the click, so an incomplete form stays open. Ok ends with 1 and
    // cancel with 2; since both are non-zero, a caller must compare with 1.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (CheckOk())
            done(1);
    });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });

    // The document kinds of customers, then the journals of the chosen kind.
    if (m_dm && m_dm->Open_aTBL(comTable("DOCS"), QStringLiteral("*"), QStringLiteral("KL='K'"), QString(), -1, -1))
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
            // SoortDocs and the combo box run in parallel: the code at position i belongs to item
            // i. SoortDoc() relies on that, so both are filled in the same pass.
            SoortDocs << m_dm->aTBL.FieldByName(QStringLiteral("SoortDoc")).AsString();
            CBSoortDoc->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString());
        }
    CBSoortDoc->setCurrentIndex(CBSoortDoc->count() > 0 ? 0 : -1);
    VulDagboeken();
    // Connected after the loading loop on purpose. The first addItem on an empty combo box already
    // changes the current index, and VulDagboeken would then reopen aTBL while the loop is still
    // walking it.
    connect(CBSoortDoc, &QComboBox::currentIndexChanged, this, [this] {
        VulDagboeken();
        CheckOk();
    });
    connect(CBDagb, &QComboBox::currentIndexChanged, this, [this] { CheckOk(); });
    connect(EDOms, &QLineEdit::textChanged, this, [this] { CheckOk(); });
    connect(EDArt, &QLineEdit::textChanged, this, [this] { CheckOk(); });
    connect(EDArt, &QLineEdit::editingFinished, this, [this] { CheckOk(); });
    // Enter confirms the article first and then moves the focus on, so Ok is already up to date
    // when the next field is reached.
    connect(EDArt, &QLineEdit::returnPressed, this, [this] {
        BevestigArtikel();
        focusNextChild();
    });
    connect(SWFactureerbaar, &QCheckBox::toggled, this, [this] { Factureerbaar(); });
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(460, ClientVar::UserSchaal), ksb::ui::scaled(300, ClientVar::UserSchaal));
}

void TDOS9081Form::VulDagboeken()
{
    // Clearing and refilling would otherwise signal index changes and run CheckOk on a half-filled
    // list. Whoever calls this has to run CheckOk afterwards when the outcome matters.
    const QSignalBlocker block(CBDagb);
    CBDagb->clear();
    Dagbs.clear();
    const QString soortDoc = SoortDoc();
    if (m_dm && !soortDoc.isEmpty()
        && m_dm->Open_aTBL(comTable("DGB"), QStringLiteral("*"),
                           QStringLiteral("KL='K' AND SOORTDOC=%1").arg(QuotedSQL(soortDoc)), QString(), -1, -1))
        for (m_dm->aTBL.First(); !m_dm->aTBL.Eof(); m_dm->aTBL.Next()) {
            Dagbs << m_dm->aTBL.FieldByName(QStringLiteral("dagb")).AsString();
            CBDagb->addItem(m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString());
        }
    // Without journals nothing is selected, Dagb() is empty and a billable type cannot be
    // confirmed.
    CBDagb->setCurrentIndex(CBDagb->count() > 0 ? 0 : -1);
}

// Soort has to be set before Factureerbaar() runs, because that decides from it which groups show.
// Kind 1 with title "Jaarrekening" gives the caption "Taak : Jaarrekening"; a kind outside 0 to 5
// has no caption of its own.
void TDOS9081Form::StelIn(int pSoort, const QString &pTitel)
{
    static const char *const captions[] = {"Projectgroepen", "Taak", "Resultaat", "Status", "", "Opvolgingsgroep"};
    Soort = pSoort;
    EDOms->setFocus();
    QString caption = pSoort >= 0 && pSoort <= 5 ? QLatin1String(captions[pSoort]) : QString();
    if (!pTitel.isEmpty())
        caption += QStringLiteral(" : ") + pTitel;
    setWindowTitle(caption);
    SWFactureerbaar->setVisible(pSoort == 0 || pSoort == 1);
    LBLfactureerbaar->setVisible(pSoort == 0 || pSoort == 1);
    Factureerbaar();
}

// pType must not be null. The general overload runs first for the kind and visibility, after which
// the caption is replaced.
void TDOS9081Form::StelIn(const TCRMType *pType, const QString &pTitel)
{
    StelIn(pType->Soort, QString());
    setWindowTitle(QStringLiteral("Wijzigen : ") + pTitel);
    EDOms->setText(pType->Oms);
    SWFactureerbaar->setChecked(pType->Factureerbaar);
    if (pType->Factureerbaar) {
        // The document kind goes before the journal, because changing it refills Dagbs. If it is
        // the first kind, no signal comes, but the constructor has already loaded those journals.
        // A code that is no longer listed gives -1, so nothing is selected and Ok stays disabled.
        CBSoortDoc->setCurrentIndex(int(SoortDocs.indexOf(pType->SoortDoc)));
        CBDagb->setCurrentIndex(int(Dagbs.indexOf(pType->Dagb)));
        if (!pType->ArtNr.isEmpty()) {
            EDArt->setText(pType->ArtNr);
            // A stored article counts as confirmed, so the user need not press Enter on it again.
            ArtikelOk = true;
        }
        CBPrijsSoort->setCurrentIndex(pType->PrijsSoort);
        CBAantalSoort->setCurrentIndex(pType->AantalSoort);
    }
    Factureerbaar();
}

void TDOS9081Form::LeesFacturatie(TCRMType &pType) const
{
    pType.Oms = EDOms->text();
    pType.Factureerbaar = SWFactureerbaar->isChecked();
    if (!pType.Factureerbaar)
        return;
    pType.SoortDoc = SoortDoc();
    pType.Dagb = Dagb();
    pType.ArtNr = EDArt->text();
    pType.PrijsSoort = CBPrijsSoort->currentIndex();
    pType.AantalSoort = CBAantalSoort->currentIndex();
}

QString TDOS9081Form::SoortDoc() const
{
    const int i = CBSoortDoc->currentIndex();
    return i >= 0 && i < SoortDocs.size() ? SoortDocs.at(i) : QString();
}

QString TDOS9081Form::Dagb() const
{
    const int i = CBDagb->currentIndex();
    return i >= 0 && i < Dagbs.size() ? Dagbs.at(i) : QString();
}

// A project group shows the document and journal group; a task type shows the article group as
// well. Other kinds show neither.
void TDOS9081Form::Factureerbaar()
{
    const bool on = SWFactureerbaar->isChecked();
    GRBFactureren->setVisible(on && (Soort == 0 || Soort == 1));
    GRBFactureren2->setVisible(on && Soort == 1);
    CheckOk();
}

void TDOS9081Form::BevestigArtikel()
{
    ArtikelOk = !EDArt->text().isEmpty();
    CheckOk();
}

bool TDOS9081Form::CheckOk()
{
    if (!BTNok)
        return false;
    bool ok = !EDOms->text().trimmed().isEmpty();
    if (ok && SWFactureerbaar->isChecked()) {
        ok = !SoortDoc().isEmpty() && !Dagb().isEmpty();
        // isHidden() looks at the group's own hide state. isVisible() would be false for as long
        // as the dialog itself is not shown, and the article would then be skipped during StelIn.
        if (!GRBFactureren2->isHidden())
            ok = ok && ArtikelOk;
    }
    BTNok->setEnabled(ok);
    return ok;
}

void TDOS9081Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5 && focusWidget() == EDArt) {
        BevestigArtikel();
        return;
    }
    // Keys that the shared handler does not take go on to QDialog. The handler receives CheckOk as
    // a callback, so it can apply the same condition as the Ok button.
    if (!ksb::crm::dialogKey(this, event, [this] { return CheckOk(); }))
        QDialog::keyPressEvent(event);
}

void TDOS9081Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PanelScale, ClientVar::UserSchaal);
}
