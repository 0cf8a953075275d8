/*
 * Splits the amount of one journal line over fixed zones, each with its own edit field, and stores
 * the result as a set of rows. The hash Zones ties a zone code to its field, so clearing, loading
 * and saving work from codes. StelIn has to come first: it sets the key of the line, fills the
 * fields from the stored rows and runs the check. After that, leaving an amount field runs
 * Controle, which adds up again and shows the faults. Bewaren reads the fields, not the dataset,
 * and sends the zones together.
 */
#include "KSB0107.h"

#include "FrameKit.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include <cmath>
#include <exception>

using namespace ksb::documents::frames;

namespace {

// The amount zones in the order they are sent, and the comment zones after them.
const char *const kAmountZones[] = {"2060", "2061", "2062", "2063", "2064", "0000", "2066", "2067", "2065"};
// These zones carry text and are sent with a zero amount. StelIn names the same three codes when
// it chooses between text and amount, so a new comment zone has to be added there and in the
// constructor too.
const char *const kCommentZones[] = {"2099", "2100", "2101"};

} // namespace

// Creates the fields and registers them in Zones. StelIn and Bewaren use the looked-up pointers
// directly for the codes of both arrays above, so each of those codes must be registered here.
TKSB0107Frame::TKSB0107Frame(TDMForm *dm, QWidget *owner) : TLineFrame(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0107Frame"));
    auto *g = new QGridLayout(this);
    BTNklnr = button("BTNklnr", QStringLiteral("Selecteer Adres"), this);
    LBLklnaamgem = named("LBLklnaamgem", new QLabel(QStringLiteral("(Naam Adres)"), this));
    LBLklnaamgem->setStyleSheet(QStringLiteral("font-weight: bold;"));
    g->addWidget(BTNklnr, 0, 0);
    g->addWidget(LBLklnaamgem, 0, 1, 1, 3);
    // The member pointer comes in by reference, so one call creates the field, sets the member,
    // registers the zone and installs the filter that runs the check.
    const auto amount = [this](const char *zone, QLineEdit *&edit) {
        edit = amountEdit(qPrintable(QStringLiteral("ED") + QLatin1String(zone)), this);
        Zones.insert(QLatin1String(zone), edit);
        edit->installEventFilter(this);
    };
    // This order need not match kAmountZones: saving looks the fields up by code.
    for (const auto &[zone, edit] : {std::pair{"2060", &ED2060}, {"2061", &ED2061}, {"2062", &ED2062},
                                     {"2063", &ED2063}, {"0000", &ED0000}, {"2064", &ED2064}, {"2065", &ED2065},
                                     {"2066", &ED2066}, {"2067", &ED2067}})
        amount(zone, *edit);
    // The total is filled by Totaal; without focus it cannot be typed in or reached with Tab.
    ED2064->setReadOnly(true);
    ED2064->setFocusPolicy(Qt::NoFocus);
    int r = 1;
    // Label and field share row r, which moves on only after the field is placed. A label widget
    // is passed in when its text changes later, as StelIn does with LBLtotaal.
    const auto row = [&](const QString &label, QLineEdit *edit, QLabel *labelWidget = nullptr) {
        g->addWidget(labelWidget ? labelWidget : new QLabel(label, this), r, 0);
        g->addWidget(edit, r++, 1);
    };
    row(QStringLiteral("a) Commissies, makelaarslonen, handelsrestorno's, enz."), ED2060);
    row(QStringLiteral("b) Erelonen of vacactiegelden"), ED2061);
    row(QStringLiteral("c) Voordelen alle aard"), ED2062);
    row(QStringLiteral("d) Kosten gedaan voor rekening van de verkrijger"), ED2063);
    row(QStringLiteral("Niet op te nemen"), ED0000);
    LBLtotaal = named("LBLtotaal", new QLabel(this));
    row(QString(), ED2064, LBLtotaal);
    auto *sport = named("GRBsport", new QGroupBox(
                                        QStringLiteral("In voorkomend geval, het in e) begrepen bedrag dat betrekking heeft"),
                                        this));
    auto *sl = new QGridLayout(sport);
    sl->addWidget(new QLabel(QStringLiteral("sportbeoefenaars : "), sport), 0, 0);
    // The field was created on the frame; adding it to this layout makes the group box its parent.
    sl->addWidget(ED2066, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("opleiders, trainers en begeleiders uit activiteiten ten behoeve van "
                                            "sportbeoefenaars"),
                             sport),
                  1, 0);
    sl->addWidget(ED2067, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("Werkelijk betaald bedrag :"), sport), 2, 0);
    sl->addWidget(ED2065, 2, 1);
    // Six rows were placed from row 1, so r is 7 here.
    g->addWidget(sport, r++, 0, 1, 2);
    auto *comments = named("GRBcomm", new QGroupBox(QStringLiteral("Commentaar"), this));
    auto *cl = new QVBoxLayout(comments);
    for (const auto &[zone, edit] : {std::pair{"2099", &ED2099}, {"2100", &ED2100}, {"2101", &ED2101}}) {
        *edit = named(qPrintable(QStringLiteral("ED") + QLatin1String(zone)), new QLineEdit(comments));
        (*edit)->setMaxLength(255);
        // These fields get no event filter, as their text plays no part in Controle.
        Zones.insert(QLatin1String(zone), *edit);
        cl->addWidget(*edit);
    }
    // The right half uses fixed rows: comments 1 to 4, memo 5 to 7, buttons 8. They line up with
    // the six amount rows and the group box at row 7, so an extra amount row means changing these
    // numbers as well.
    g->addWidget(comments, 1, 2, 4, 2);
    MEMOctrl = named("MEMOctrl", new QPlainTextEdit(this));
    MEMOctrl->setReadOnly(true);
    g->addWidget(MEMOctrl, 5, 2, 3, 2);
    BTNFicheOk = button("BTNFicheOk", QStringLiteral("Ok (F12)"), this);
    BTNFichecancel = button("BTNFichecancel", QStringLiteral("Annuleren"), this);
    g->addWidget(BTNFicheOk, 8, 2);
    g->addWidget(BTNFichecancel, 8, 3);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(2, 2);
    resize(1100, 360);
    connect(BTNklnr, &QPushButton::clicked, this, [this] { SelecteerAdres(); });
    connect(BTNFicheOk, &QPushButton::clicked, this, [this] { Bewaren(); });
    connect(BTNFichecancel, &QPushButton::clicked, this, [this] { FireClose(); });
}

// The cast pointer serves only as a search key: Zones.key gives an empty string for an object that
// is not registered. The event still goes on to the base class, so the field handles its own loss
// of focus after the check.
bool TKSB0107Frame::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving an amount field checks the fiche again.
    if (event->type() == QEvent::FocusOut && watched != ED2064 && Zones.key(static_cast<QLineEdit *>(watched)).size())
        Controle();
    return TLineFrame::eventFilter(watched, event);
}

// Resets the fields before reading, so a zone without a stored row shows zero or blank and not the
// value of the line shown before.
bool TKSB0107Frame::StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                           int pLynnr2, const QString &pMunt, const QString &pModel, double pTotaalBedrag, int pMuntDec)
{
    CurrBjnr = pBjnr;
    CurrSoortDoc = pSoortDoc;
    CurrDagb = pDagb;
    Currvolgnr = pVolgnr;
    CurrLynnr = pLynnr;
    CurrLynnr2 = pLynnr2;
    CurrMunt = pMunt;
    CurrModel = pModel;
    CurrTotaalBedrag = pTotaalBedrag;
    CurrMuntDec = pMuntDec;
    // Two decimals give "0.00", none gives "0".
    CurrDocFormatB = pMuntDec > 0 ? QStringLiteral("0.") + QString(pMuntDec, u'0') : QStringLiteral("0");
    LBLtotaal->setText(QStringLiteral("Totaal (Totaalbedrag Document : ") + amountText(pTotaalBedrag, pMuntDec)
                       + u' ' + pMunt + u')');
    // Zone 0000 gets two decimals whatever the currency, here and when it is read back below; the
    // others follow pMuntDec.
    for (const char *zone : kAmountZones)
        Zones.value(QLatin1String(zone))->setText(amountText(0, QLatin1String(zone) == QLatin1String("0000") ? 2 : pMuntDec));
    for (const char *zone : kCommentZones)
        Zones.value(QLatin1String(zone))->clear();
    SelectedKL.clear();
    SelectedKLNR.clear();
    // The D6 part is asked for, but the journal line is passed in the D2 line fields.
    TDOCInfo info(CurrBjnr, CurrSoortDoc, CurrDagb, Currvolgnr);
    info.D6 = true;
    info.D2lynnr = CurrLynnr;
    info.D2lynnr2 = CurrLynnr2;
    LeesDeel(m_dm, info, QStringLiteral("KSBDOCD6"), CDSfiche);
    if (CDSfiche.Active() && CDSfiche.RecordCount() > 0) {
        // Bewaren writes the same beneficiary on each row, so the first row speaks for the whole
        // set.
        CDSfiche.First();
        SelectedKL = CDSfiche.FieldByName(QStringLiteral("kl")).AsString().trimmed();
        SelectedKLNR = CDSfiche.FieldByName(QStringLiteral("klnr")).AsString().trimmed();
        for (; !CDSfiche.Eof(); CDSfiche.Next()) {
            const QString zone = CDSfiche.FieldByName(QStringLiteral("fzone")).AsString().trimmed();
            QLineEdit *edit = Zones.value(zone);
            // The total is computed again; "Niet op te nemen" is read back like every
            // other zone, so opening and saving again keeps it.
            if (!edit || zone == QLatin1String("2064"))
                continue;
            if (zone == QLatin1String("2099") || zone == QLatin1String("2100") || zone == QLatin1String("2101"))
                edit->setText(CDSfiche.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            else
                edit->setText(amountText(CDSfiche.FieldByName(QStringLiteral("bdoc")).AsFloat(),
                                         zone == QLatin1String("0000") ? 2 : pMuntDec));
        }
    }
    CDSfiche.Close();
    ToonAdres();
    // For other kinds of document the button stays off and the beneficiary read from the stored
    // rows stands.
    BTNklnr->setEnabled(CurrSoortDoc == QLatin1String("F") || CurrSoortDoc == QLatin1String("D"));
    Controle();
    return true;
}

void TKSB0107Frame::ToonAdres()
{
    LBLklnaamgem->setText(m_dm && !SelectedKLNR.isEmpty() ? m_dm->LeesKLGeg(SelectedKL, SelectedKLNR, 0) : QString());
}

// Zones 2065, 2066 and 2067 stay out of the sum. With 100 in 2060, 50 in 2061 and 25.50 in 0000,
// the total is 175.50.
void TKSB0107Frame::Totaal()
{
    const double total = amountOf(ED2060) + amountOf(ED2061) + amountOf(ED2062) + amountOf(ED2063) + amountOf(ED0000);
    ED2064->setText(amountText(RoundDec(total, CurrMuntDec), CurrMuntDec));
}

void TKSB0107Frame::Controle()
{
    // Must come first, as the comparison below reads the total back from ED2064.
    Totaal();
    QStringList faults;
    if (SelectedKL.isEmpty())
        faults << QStringLiteral("FOUT : Geen Adres geselecteerd");
    if (SelectedKLNR.isEmpty())
        faults << QStringLiteral("FOUT : Geen Adres geselecteerd");
    // Both sides are rounded to the currency's decimals, so a floating-point leftover, as in 0.1 +
    // 0.2 against 0.3, does not count as a difference.
    if (RoundDec(amountOf(ED2064), CurrMuntDec) != RoundDec(CurrTotaalBedrag, CurrMuntDec))
        faults << QStringLiteral("FOUT : Totaal Ingegeven bedrag niet gelijk aan Documentbedrag");
    MEMOctrl->setPlainText(faults.isEmpty() ? QStringLiteral("Fiche 281.50 Ok !") : faults.join(u'\n'));
    MEMOctrl->setProperty("memoStyle", faults.isEmpty() ? QStringLiteral("MEMOgreenstyle") : QStringLiteral("MEMOredstyle"));
    MEMOctrl->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; }")
                                .arg(faults.isEmpty() ? QStringLiteral("#CDEBC9") : QStringLiteral("#F4C7C3")));
    // Faults do not keep the user from saving.
    BTNFicheOk->setEnabled(true);
}

// Only the result 1 sets a beneficiary. Another result, or having no picker, clears the one that
// was there; the stored rows change only when Bewaren runs.
void TKSB0107Frame::SelecteerAdres()
{
    auto &pickers = ksb::session::relationPickers();
    ksb::session::RelationPicker *picker = pickers.Shared ? pickers.Shared() : nullptr;
    if (picker && picker->ZoekAdres2(QStringLiteral("X"), QString(), 0, 0) == 1) {
        SelectedKL = picker->CurrentRowValue(QStringLiteral("kl")).trimmed();
        SelectedKLNR = picker->CurrentRowValue(QStringLiteral("klnr")).trimmed();
        ToonAdres();
        ED2060->setFocus();
    } else {
        SelectedKL.clear();
        SelectedKLNR.clear();
        LBLklnaamgem->setText(QStringLiteral("(Geen Adres Geselecteerd)"));
    }
    Controle();
}

// Sends the nine amount zones and three comment zones, also when they are zero or blank. The frame
// closes after a failure too, once the message has been shown.
void TKSB0107Frame::Bewaren()
{
    try {
        auto d6 = ksb::datasnap::makeRecord<TDOCD6>();
        d6->Bjnr = CurrBjnr;
        d6->SoortDoc = CurrSoortDoc;
        d6->Dagb = CurrDagb;
        d6->Volgnr = Currvolgnr;
        d6->Lynnr = CurrLynnr;
        d6->Lynnr2 = CurrLynnr2;
        // F12 can save while an amount field still has the focus, so before the filter has brought
        // the total up to date.
        Totaal();
        const auto add = [&](const char *zone, double bdoc, const QString &oms) {
            auto item = ksb::datasnap::makeRecord<TDOCD6Item>();
            item->FZone = QLatin1String(zone);
            item->KL = SelectedKL;
            item->KLNR = SelectedKLNR;
            item->BDoc = bdoc;
            item->Oms = oms;
            // The list takes over ownership; item is empty after this.
            d6->ItemList->Add(std::move(item));
        };
        for (const char *zone : kAmountZones)
            add(zone, amountOf(Zones.value(QLatin1String(zone))), QString());
        for (const char *zone : kCommentZones)
            add(zone, 0, Zones.value(QLatin1String(zone))->text());
        // Without a connection result stays empty, which gives the same message as a refusal by
        // the server.
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        std::unique_ptr<TResult> result;
        if (proxy)
            result = proxy->B_DOC_D6_Update(d6.get());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Fichegegevens konden niet worden opgeslagen !"), result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Fichegegevens konden niet worden opgeslagen !"),
                   QString::fromUtf8(e.what()), QString(), this);
    }
    FireClose();
}

// The keys from Insert to F9 do nothing here but still return true, unlike unknown keys.
bool TKSB0107Frame::FrameKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: FireClose(); return true;
    case Qt::Key_F12:
        if (BTNFicheOk->isEnabled())
            Bewaren();
        return true;
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_F2:
    case Qt::Key_F4:
    case Qt::Key_F6:
    case Qt::Key_F8:
    case Qt::Key_F9: return true;
    default: return false;
    }
}
