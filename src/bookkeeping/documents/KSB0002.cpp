/*
 * Lets the user choose where documents move to and keeps Ok in step with that choice. StelIn
 * records where the documents are now in the From fields, sets the year and kind boxes and then
 * runs the choice handlers by hand. A change of year or kind rereads the journal list, which
 * selects its first journal and passes on to JournalChosen. These handlers fill the Sel fields,
 * and Check compares them with the From fields. Nothing is moved here: the result code and the
 * public fields are the whole outcome.
 */
#include "KSB0002.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DocumentDialogs.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order must match the entries put in CBnaarsoortdoc, because the combo index is used directly
// in this array: index 1 is "Verkoopdocument" and gives "V". A kind added here also needs an entry
// there and new bounds in StelIn, KindChosen and ReadJournals.
const char *const kKinds[] = {"A", "V", "F", "D"};

QComboBox *choiceCombo(QWidget *parent, const char *name, const QStringList &entries = {})
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(entries);
    return c;
}

} // namespace

TKSB0002Form::TKSB0002Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0002Form"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    CBsel = choiceCombo(this, "CBsel",
                  {QStringLiteral("Enkel het geselecteerde Document"), QStringLiteral("Alle Documenten van de Selectie")});
    CBnaarbj = choiceCombo(this, "CBnaarbj");
    CBnaarsoortdoc = choiceCombo(this, "CBnaarsoortdoc",
                           {QStringLiteral("Aankoopdocument"), QStringLiteral("Verkoopdocument"),
                            QStringLiteral("Financieel Uittreksel"), QStringLiteral("Diverse Boeking")});
    CBnaardagb = choiceCombo(this, "CBnaardagb");
    CBbdatum = choiceCombo(this, "CBbdatum",
                     {QStringLiteral("Boekingsdatum behouden"),
                      QStringLiteral("Boekingsdatum aanpassen naar eerste dag boekjaar"),
                      QStringLiteral("Boekingsdatum aanpassen naar specifieke datum")});
    EDbdatum = new TQVCalendar(this);
    EDbdatum->setObjectName(QStringLiteral("EDbdatum"));
    EDbdatum->setFixedSize(110, 24);
    form->addRow(QStringLiteral("Selectie : "), CBsel);
    form->addRow(QStringLiteral("Naar Boekjaar : "), CBnaarbj);
    form->addRow(QStringLiteral("Naar Documentsoort : "), CBnaarsoortdoc);
    form->addRow(QStringLiteral("Naar Dagboek : "), CBnaardagb);
    form->addRow(QStringLiteral("Boekingsdatum : "), CBbdatum);
    form->addRow(QStringLiteral("Specifieke Boekingsdatum : "), EDbdatum);
    layout->addLayout(form);
    ksb::documents::addOkCancelRow(this, layout, BTNok, BTNcancel);
    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(520, scale), ksb::ui::scaled(260, scale));

    CBbdatum->setCurrentIndex(0);
    // The signal that switches this field is connected further down, so the state belonging to
    // index 0 is set by hand.
    EDbdatum->setEnabled(false);
    EDbdatum->SetDate(ClientVar::WerkDatum);
    // The open fiscal years of the suite, in the cache's order.
    ksb::documents::fillOpenYears(m_dm, CBnaarbj, SLbjnr);

    // The lists are filled with their signals blocked: only the user's choices run these.
    connect(CBnaarbj, &QComboBox::currentIndexChanged, this, [this] { YearChosen(); });
    connect(CBnaardagb, &QComboBox::currentIndexChanged, this, [this] { JournalChosen(); });
    connect(CBnaarsoortdoc, &QComboBox::currentIndexChanged, this, [this] { KindChosen(); });
    // Index 2 is the entry for a specific date; the other two entries leave the date field
    // disabled.
    connect(CBbdatum, &QComboBox::currentIndexChanged, this, [this] { EDbdatum->setEnabled(CBbdatum->currentIndex() == 2); });
    connect(BTNok, &QPushButton::clicked, this, [this] { done(1); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { done(2); });
    ksb::ui::installEnterAsTab(this);
}

void TKSB0002Form::StelIn(int pSoortCopy, int pBjnr, const QString &pSoortDoc, const QString &pDagb,
                          bool pCanToOtherSoort)
{
    setWindowTitle(pSoortCopy == 0 ? QStringLiteral("SCAN-documenten verplaatsen")
                                   : QStringLiteral("Geslecteerde documenten verplaatsen"));
    CBsel->setCurrentIndex(0);
    FromBjnr = pBjnr;
    FromSoortDoc = pSoortDoc;
    FromDagb = pDagb;
    {
        // Both boxes are set with their signals blocked, so no handler runs while only one of them
        // holds its new value.
        const QSignalBlocker block(CBnaarsoortdoc);
        for (int i = 0; i < 4; ++i)
            if (pSoortDoc == QLatin1String(kKinds[i]))
                CBnaarsoortdoc->setCurrentIndex(i);
    }
    {
        const QSignalBlocker block(CBnaarbj);
        // A source year that is not among the open ones gives -1: the box shows no year, SelBjnr
        // becomes 0 and Ok stays off until the user picks one.
        CBnaarbj->setCurrentIndex(int(SLbjnr.indexOf(pBjnr)));
    }
    // The handlers are called directly because selecting an index that was already current emits
    // no signal. YearChosen comes first, as the journal read in KindChosen uses SelBjnr.
    YearChosen();
    JournalChosen();
    KindChosen();
    CBnaarsoortdoc->setEnabled(pCanToOtherSoort);
    Check();
}

void TKSB0002Form::YearChosen()
{
    const int i = CBnaarbj->currentIndex();
    SelBjnr = i >= 0 ? SLbjnr.value(i) : 0;
    ReadJournals();
    Check();
}

void TKSB0002Form::JournalChosen()
{
    const int i = CBnaardagb->currentIndex();
    SelDagb = i >= 0 ? SLdagb.value(i) : QString();
    Check();
}

void TKSB0002Form::KindChosen()
{
    const int i = CBnaarsoortdoc->currentIndex();
    SelSoortDoc = i >= 0 && i < 4 ? QLatin1String(kKinds[i]) : QString();
    ReadJournals();
    Check();
}

void TKSB0002Form::ReadJournals()
{
    if (CBnaarbj->currentIndex() < 0 || !m_dm)
        return;
    // The kind is taken from the box and not from SelSoortDoc, which StelIn has not refreshed yet
    // when YearChosen gets here.
    const int i = std::clamp(CBnaarsoortdoc->currentIndex(), 0, 3);
    if (!ksb::documents::fillJournals(m_dm, SelBjnr, QLatin1String(kKinds[i]), CBnaardagb, SLdagb))
        return;
    // The list was refilled with its signals blocked, so SelDagb has to be brought in line with
    // the new first entry here.
    JournalChosen();
}

void TKSB0002Form::Check()
{
    int faults = 0;
    if (CBnaarbj->currentIndex() < 0)
        ++faults;
    if (CBnaardagb->currentIndex() < 0)
        ++faults;
    // A target is refused only if all three parts equal the source. From year 3, kind "A", journal
    // "A1", a move to "A2" in the same year passes, while "A1" itself counts as a fault.
    if (SelSoortDoc == FromSoortDoc && SelDagb == FromDagb && SelBjnr == FromBjnr)
        ++faults;
    BTNok->setEnabled(faults == 0);
}

// Qt calls this for Escape and for closing the window; its own version would end with 0, so 2 is
// given explicitly.
void TKSB0002Form::reject()
{
    done(2);
}
