/*
 * Collects the target and the new header data for reversing or copying one document. StelIn stores
 * the source, selects its year and journal and ends by proposing a reversal; from then on the
 * handlers keep the Sel fields and the proposed number up to date. A year change refills the
 * journals, a journal change asks the server for a new number if a copy is wanted, and an action
 * change replaces number, revision and date together. Calls to the server only look up that last
 * number; carrying out the action is left to the caller, who reads the public fields.
 */
#include "KSB0005.h"
#include "KSB1101.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DocumentDialogs.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TKSB0005Form::TKSB0005Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0005Form"));
    setWindowTitle(QStringLiteral("Document tegenboeken of kopiëren "));
    setWindowFlags(windowFlags() & ~Qt::WindowSystemMenuHint);
    auto *layout = new QVBoxLayout(this);
    auto *actions = new QGroupBox(QStringLiteral("Actie"), this);
    auto *actionRow = new QHBoxLayout(actions);
    RBtegenboeken = new QRadioButton(QStringLiteral("Document tegenboeken"), actions);
    RBtegenboeken->setObjectName(QStringLiteral("RBtegenboeken"));
    RBkopieren = new QRadioButton(QStringLiteral("Document kopiëren"), actions);
    RBkopieren->setObjectName(QStringLiteral("RBkopieren"));
    actionRow->addWidget(RBtegenboeken);
    actionRow->addWidget(RBkopieren);
    actionRow->addStretch(1);
    layout->addWidget(actions);

    auto *form = new QFormLayout;
    CBnaarbj = new QComboBox(this);
    CBnaarbj->setObjectName(QStringLiteral("CBnaarbj"));
    CBnaardagb = new QComboBox(this);
    CBnaardagb->setObjectName(QStringLiteral("CBnaardagb"));
    EDdoc = new QLineEdit(this);
    EDdoc->setObjectName(QStringLiteral("EDdoc"));
    EDdoc->setMaxLength(8);
    EDdoc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), EDdoc));
    EDrevisie = new QLineEdit(this);
    EDrevisie->setObjectName(QStringLiteral("EDrevisie"));
    EDrevisie->setMaxLength(1);
    EDrevisie->setFixedWidth(30);
    auto *number = new QHBoxLayout;
    number->addWidget(EDdoc, 1);
    number->addWidget(EDrevisie);
    EDbdatum = new TQVCalendar(this);
    EDbdatum->setObjectName(QStringLiteral("EDbdatum"));
    EDbdatum->setFixedSize(110, 24);
    MEMOcomm = new QPlainTextEdit(this);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    CHBdf = new QCheckBox(QStringLiteral("Ook gekoppelde bestanden mee overkopiëren"), this);
    CHBdf->setObjectName(QStringLiteral("CHBdf"));
    form->addRow(QStringLiteral("Naar boekjaar : "), CBnaarbj);
    form->addRow(QStringLiteral("Naar Dagboek : "), CBnaardagb);
    form->addRow(QStringLiteral("Documentnummer : "), number);
    form->addRow(QStringLiteral("Boekingsdatum : "), EDbdatum);
    form->addRow(QStringLiteral("Commentaar : "), MEMOcomm);
    form->addRow(QString(), CHBdf);
    layout->addLayout(form);
    ksb::documents::addOkCancelRow(this, layout, BTNok, BTNcancel);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(557, scale), ksb::ui::scaled(395, scale));

    BezigMetOpstarten = true;
    ksb::documents::fillOpenYears(m_dm, CBnaarbj, SLbjnr);
    // The toggled signals are not connected yet, so ActionChosen does not run and SelActie stays
    // empty until StelIn or a switch of action by the user.
    RBtegenboeken->setChecked(true);
    BezigMetOpstarten = false;

    connect(CBnaarbj, &QComboBox::currentIndexChanged, this, [this] { YearChosen(); });
    connect(CBnaardagb, &QComboBox::currentIndexChanged, this, [this] { JournalChosen(); });
    // Switching the action toggles both buttons, one on and one off. Reacting only to the one that
    // goes on makes ActionChosen run once per switch.
    connect(RBtegenboeken, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ActionChosen();
    });
    connect(RBkopieren, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ActionChosen();
    });
    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);
    CheckCopyTarget();
}

// The source fields are stored first because the steps below read them: the journal list is read
// for CurrSoortDoc, and ActionChosen proposes CurrDoc and CurrBDatum. The year must come before
// the journal, since YearChosen replaces the list in which the journal is then looked up.
void TKSB0005Form::StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, const QString &pDoc,
                          const QString &pComm, TDateTime pBdatum)
{
    FromBjnr = pBjnr;
    CurrSoortDoc = pSoortDoc;
    CurrBDatum = pBdatum;
    CurrDoc = pDoc;
    // The codes in SLdagb are trimmed too, so both sides of the comparison below have the same
    // form.
    FromDagb = pDagb.trimmed();
    MEMOcomm->setPlainText(pComm);
    {
        const QSignalBlocker block(CBnaarbj);
        CBnaarbj->setCurrentIndex(int(SLbjnr.indexOf(pBjnr)));
    }
    YearChosen();
    {
        const QSignalBlocker block(CBnaardagb);
        // Refilling the list selected its first journal; this puts the source's own journal back.
        // If the target list lacks it, -1 leaves no journal selected and Ok off.
        int at = -1;
        for (int i = 0; i < SLdagb.size(); ++i)
            if (SLdagb[i].compare(FromDagb, Qt::CaseInsensitive) == 0)
                at = i;
        CBnaardagb->setCurrentIndex(at);
    }
    JournalChosen();
    EDbdatum->SetDate(pBdatum);
    {
        // Setting a button that is already checked emits nothing, so the signal is blocked and
        // ActionChosen is called directly. It then runs exactly once, whatever the action was
        // before.
        const QSignalBlocker block(RBtegenboeken);
        RBtegenboeken->setChecked(true);
    }
    ActionChosen();
    CheckCopyTarget();
}

void TKSB0005Form::YearChosen()
{
    const int i = CBnaarbj->currentIndex();
    SelBjnr = i >= 0 ? SLbjnr.value(i) : 0;
    // Without a year there is no journal table to read, so the journal list is left alone and
    // CheckCopyTarget turns Ok off.
    if (i >= 0)
        FillTargetJournals();
    CheckCopyTarget();
}

void TKSB0005Form::FillTargetJournals()
{
    if (!m_dm)
        return;
    if (!ksb::documents::fillJournals(m_dm, SelBjnr, CurrSoortDoc, CBnaardagb, SLdagb))
        return; // the read told the user; the list stays as it was
    JournalChosen();
}

void TKSB0005Form::JournalChosen()
{
    const int i = CBnaardagb->currentIndex();
    SelDagb = i >= 0 ? SLdagb.value(i) : QString();
    // Numbers run per journal, so a copy needs a new proposal when the journal changes. A reversal
    // keeps the number of its source.
    if (RBkopieren->isChecked() && !BezigMetOpstarten)
        ProposeNextDocNr();
    CheckCopyTarget();
}

// Replaces what was in number, revision and date, including what the user typed there. For source
// "00000123" a reversal shows "00000123" with revision "a" and the source's booking date; a copy
// shows the work date and the number found by ProposeNextDocNr. SelActie tells the caller which
// one applies, "T" or "C".
void TKSB0005Form::ActionChosen()
{
    if (BezigMetOpstarten)
        return;
    if (RBtegenboeken->isChecked()) {
        SelActie = QStringLiteral("T");
        EDdoc->setText(CurrDoc);
        EDrevisie->setText(QStringLiteral("a"));
        EDbdatum->SetDate(CurrBDatum);
    } else {
        EDbdatum->SetDate(ClientVar::WerkDatum);
        SelActie = QStringLiteral("C");
        ProposeNextDocNr();
    }
    CheckCopyTarget();
}

// The last number is read in the chosen target year, where the copy goes: a journal's
// numbers of another year say nothing about it.
void TKSB0005Form::ProposeNextDocNr()
{
    // With no journal chosen the number field keeps its content; JournalChosen comes back here
    // once there is one.
    if (SelDagb.isEmpty())
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        const auto result = proxy->B_DOC_H_GetLastDocnr(SelBjnr, CurrSoortDoc, SelDagb);
        // Cleared only after the server call has returned, so an exception leaves both number and
        // revision as they were. A missing or failed result goes to NextNumber as false with an
        // empty string, which leaves the choice of number to that function.
        EDrevisie->clear();
        EDdoc->setText(TKSB1101Form::NextNumber(result && result->IsSuccess, result ? result->Par1 : QString()));
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij opzoeken laatste documentnummer\r\r") + QString::fromUtf8(e.what()),
                 this);
    }
    CheckCopyTarget();
}

// Only the two list choices count. The source's own year and journal are a valid target here,
// unlike in the dialog that moves documents.
void TKSB0005Form::CheckCopyTarget()
{
    BTNok->setEnabled(CBnaarbj->currentIndex() >= 0 && CBnaardagb->currentIndex() >= 0);
}

// Escape and closing the window arrive here and must report the same 2 as the cancel button.
void TKSB0005Form::reject()
{
    done(2);
}
