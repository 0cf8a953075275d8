// Loading and saving of the parameters window: which row feeds which control, and the
// values each row write sends.
#include "KSB9000.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSBParameterRows.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "SafePath.h"
#include "ServerMethods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>

using namespace ClientVar;
namespace pm1 = ksb::objects::pm1;

namespace {

// Markers for the text and number slots that a row write sends as unchanged. They are not the same
// as an empty text or 0, which ParameterWrites sends as real values.
const QString X = pm1::KeepText;
constexpr double M = pm1::KeepNumber;

QString yesNo(bool on)
{
    return on ? QStringLiteral("J") : QStringLiteral("N");
}

// Rounds halves away from zero, so a code stored as the double 1.9999 becomes 2, where a plain
// cast would give 1.
int rounded(double v)
{
    return static_cast<int>(std::lround(v));
}

// A number as the shortest text: whole numbers without decimals.
QString shortNumber(double v)
{
    // Below 1e15 a whole double fits a qint64 exactly, so 1234567 gives "1234567". Larger and
    // fractional values use 15 significant digits, enough for 12.5 to come out as "12.5" without
    // binary noise.
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

// The text as a number; nullopt for a text that is no number (an empty text is 0).
std::optional<double> numberOf(const QString &text)
{
    // Parsing follows the C locale, whatever the user's regional settings: "12.5" gives 12.5,
    // while "12,5" and "12a" give nullopt. SaveParameters relies on that nullopt to refuse a party
    // id.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

void setCombo(QComboBox *c, int index)
{
    // An index outside the list falls back to the first entry, so a stored code the combo does not
    // know still shows a choice. Combos where "no choice" has a meaning call setCurrentIndex
    // themselves instead.
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : 0);
}

} // namespace

// Finds row n in the cached parameter table by filtering on nr, copies it out and records n in
// m_read. A missing row, an inactive cache or a failed copy throws, which ends the whole of
// LoadParameters. The call moves the cursor of the cache it shares with the data module.
TKSBPM1 TKSB9000Form::ReadParameter(int n)
{
    auto &cache = m_dm->CDSksbpm1;
    TKSBPM1 row;
    bool found = false;
    if (cache.Active()) {
        cache.SetFilter([n](const ksb::memtable::TFDMemTable &t) {
            return t.FieldByName(QStringLiteral("nr")).AsInteger() == n;
        });
        cache.SetFiltered(true);
        cache.First();
        // The order of the tests matters: the field may only be read when the filter left a
        // record, and ReadFromDS must succeed before the row counts as found.
        found = !cache.Eof() && cache.FieldByName(QStringLiteral("nr")).AsInteger() == n && row.ReadFromDS(cache);
        // The filter goes off before the throw below, so a row that is not found does not leave
        // the cache narrowed to one number for its other users.
        cache.SetFiltered(false);
        cache.SetFilter(nullptr);
    }
    if (!found)
        throw MyException(QStringLiteral("Kon parameter(%1) niet inlezen.").arg(n));
    // Reached only with a complete row. WriteRow later refuses each number that is not in this
    // set, so marking a row earlier would let the save overwrite stored values with untouched
    // controls.
    m_read.insert(n);
    return row;
}

void TKSB9000Form::LoadReminderCosts()
{
    // When the table cannot be opened, the levels stay marked as unread and the parameter rows
    // still load. The save then leaves the costs of the four levels alone.
    if (!m_dm->Open_aTBL(QStringLiteral("KSBRAPPM"), QStringLiteral("*"), QString(), QStringLiteral("niv"), -1, -1))
        return;
    // This is the data module's shared work table, not a private one, so it is closed again at the
    // end of the loop.
    auto &t = m_dm->aTBL;
    const auto f = [&t](const char *name) { return t.FieldByName(QString::fromLatin1(name)).AsFloat(); };
    for (t.First(); !t.Eof(); t.Next()) {
        const int niv = t.FieldByName(QStringLiteral("niv")).AsInteger();
        // Keeps both index forms below in range: EDniv counts from 0 (niv - 1), while m_levelRead
        // has five slots, is indexed by niv itself and leaves slot 0 unused.
        if (niv < 1 || niv > 4)
            continue;
        // The window has one set of type combos for all levels, filled from level 1.
        // SaveReminderLevel sends the same three choices with each level it writes.
        if (niv == 1) {
            setCombo(CBintrType, rounded(f("intrtype")));
            setCombo(CBakType, rounded(f("aktype")));
            setCombo(CBsvType, rounded(f("svtype")));
        }
        // The order must match the columns of EDniv, each amount followed by its limit, because
        // SaveReminderLevel passes e[0] to e[5] on by position.
        const double values[6] = {f("intr"), f("intrmin"), f("ak"), f("akmin"), f("sv"), f("svmin")};
        for (int c = 0; c < 6; ++c)
            EDniv[niv - 1][c]->SetFloatValue(values[c]);
        m_levelRead[niv] = true;
    }
    t.Close();
}

QString TKSB9000Form::ScanFilePath() const
{
    // The login name becomes part of a file name, so it first goes through safePathComponent.
    // Loading and saving both take the path from here and so use the same file for a user.
    return JoinPath(QString(), ParFolder, ksb::misc::safePathComponent(UserLoginName) + QStringLiteral("_SFT.par"));
}

void TKSB9000Form::LoadScanFrameSetting()
{
    // A missing file is normal for a user who has not saved this setting yet: no message, and the
    // combo keeps its current entry.
    QFile file(ScanFilePath());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        MsgError(1, {}, QStringLiteral("Soort Scanweergave kon niet worden ingelezen\n") + file.errorString(), this);
        return;
    }
    bool ok = false;
    // Only the first line counts. A file holding "2", "0", "0" selects index 2; an empty or
    // non-numeric first line selects index 0.
    const int kind = QString::fromUtf8(file.readLine()).trimmed().toInt(&ok);
    setCombo(CBscanframetypeAV, ok ? kind : 0);
}

void TKSB9000Form::SaveScanFrameSetting()
{
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed open,
    // write or commit leaves the earlier setting in place.
    QSaveFile file(ScanFilePath());
    const QByteArray text = QByteArray::number(CBscanframetypeAV->currentIndex()) + "\n0\n0\n";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text) != text.size() || !file.commit())
        MsgError(1, {}, file.errorString(), this);
}

// Fills the controls row by row inside one try block, so the first exception skips everything
// after it. If row 21 is missing, rows 1, 5, 6, 4, 8, 15 and 19 are loaded and will be saved,
// while 22 and later reads stay out of m_read. The order of the reads therefore decides what a
// partial load can still save.
void TKSB9000Form::LoadParameters()
{
    try {
        // Comes before the cache refresh because the costs have their own table: they load even
        // when the parameter rows cannot be opened.
        LoadReminderCosts();
        if (!m_dm->LeesKSBPar(false, false, true, false, false))
            throw MyException(QStringLiteral("Kon de parameters niet openen."));
        TKSBPM1 r = ReadParameter(1);
        const int records = rounded(r.getal2);
        // A stored 0 stands for "not set" here and shows as 25; the next save then writes 25 into
        // the row.
        EDaantaloptehalenrecordsKSB->setText(QString::number(records == 0 ? 25 : records));

        r = ReadParameter(5);
        EDcodabrsverschil->setText(r.par1);
        EDsodaplankode->setText(r.par2);

        r = ReadParameter(6);
        // Sets the default first, so an empty or unknown code ends up as "none". ParameterWrites
        // turns the choice back into J, C, B or, for none, N.
        RBcoda_geen->setChecked(true);
        const QString kind = r.par2.trimmed();
        if (kind == QLatin1String("J"))
            RBcoda_lokaal->setChecked(true);
        else if (kind == QLatin1String("C"))
            RBcoda_codabox->setChecked(true);
        else if (kind == QLatin1String("B"))
            RBcoda_billtobox->setChecked(true);
        RBcoda_lokaalChange();
        EDwatchfolder->setText(r.Oms);
        EDextensie->setText(r.par1);
        EDcodaperc->SetFloatValue(r.getal1);

        r = ReadParameter(4);
        setCombo(CBscanning, rounded(r.getal1));
        // The four flags share one text and are matched by position: A, V, F, D. ParameterWrites
        // hands them to formatDocumentFlags in the same order.
        const auto flags = pm1::parseDocumentFlags(r.par1);
        CHBadmeloA->setChecked(flags[0]);
        CHBadmeloV->setChecked(flags[1]);
        CHBadmeloF->setChecked(flags[2]);
        CHBadmeloD->setChecked(flags[3]);

        LoadScanFrameSetting();
        // Users below administrator level see the scanning choice but cannot change it. Row 4 is
        // still written for them, with the loaded choice, because it also carries the four
        // document flags.
        if (KSBLevel < ulAdmin)
            CBscanning->setEnabled(false);

        // These two settings come from server calls instead of the cache. A missing client or an
        // unsuccessful answer only leaves the flag false, so the load goes on and the save skips
        // that setting; an exception ends the load like a missing row does.
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            const auto folder = proxy->B_PAR_CODA_GetCodaBoxFolder();
            if (folder && folder->IsSuccess) {
                EDcodaboxfolder->setText(folder->Par1);
                m_codaBoxRead = true;
            }
        }
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            const auto name = proxy->B_PAR_GetUseSilverFin();
            if (name && name->IsSuccess) {
                EDsilverfinname->setText(name->Par1);
                m_silverFinRead = true;
            }
        }

        r = ReadParameter(8);
        // A reference year no longer among the fiscal years shows no choice and is kept.
        CBsilverfinqv4->setCurrentIndex(SLbjnr.indexOf(rounded(r.getal1)));

        r = ReadParameter(15);
        setCombo(CBsoortBTWdossier, rounded(r.getal1));
        r = ReadParameter(19);
        CHAfrekening->setChecked(r.par1 == QLatin1String("J"));
        CBVoorschot->setCurrentIndex(0);
        r = ReadParameter(21);
        EDkleinbtwverschil->SetFloatValue(r.getal1);
        EDtotaalbtwverschil->SetFloatValue(r.getal2);
        MEMOverbetering->setPlainText(r.Oms);
        EDmandataris->setText(ReadParameter(22).Oms);
        // Position i belongs to row 40 + i. ParameterWrites and SaveParameters repeat this array,
        // and all three must keep the same order or a folder ends up in another folder's row.
        TTMSFNCEdit *folders[] = {EDBTWAFolder, EDICFolder, EDBTWLFolder, EDfichesFolder, EDossfolder};
        for (int i = 0; i < 5; ++i)
            folders[i]->setText(ReadParameter(40 + i).Oms.trimmed());
        EDrapOnderwerp->setText(ReadParameter(24).Oms);
        // A stored text that is not among the entries gives index -1. SaveReminderLevel takes that
        // as "leave row 25 as it is".
        CBrapBody->setCurrentIndex(CBrapBody->findText(ReadParameter(25).Oms, Qt::MatchExactly));
        r = ReadParameter(7);
        RBSaldoWp->setChecked(r.par1 == QLatin1String("J"));
        RBSaldoBj->setChecked(r.par2 == QLatin1String("J"));
        // The third choice has no stored value of its own: it is the state where neither flag is
        // J, and it is saved as N in both slots.
        if (!RBSaldoWp->isChecked() && !RBSaldoBj->isChecked())
            RBGeen->setChecked(true);

        r = ReadParameter(27);
        // Three day limits are packed into one text; ParameterWrites packs them again with
        // formatDueLimits.
        const auto limits = pm1::parseDueLimits(r.Oms);
        EDvvd1->setText(QString::number(limits.first));
        EDvvd2->setText(QString::number(limits.second));
        EDvvd3->setText(QString::number(limits.third));
        setCombo(CBsoortaktper, static_cast<int>(r.getal1));
        r = ReadParameter(28);
        setCombo(CBsortfin, static_cast<int>(r.getal1));
        setCombo(CBsortafp, static_cast<int>(r.getal2));
        EDbrsafsbj->setText(ReadParameter(1).par1);
        EDverschilAanVer->SetFloatValue(0);
        r = ReadParameter(3);
        EDbtwcent_TeOntvangen->setText(r.par1);
        EDbtwcent_Tebetalen->setText(r.par2);

        setCombo(CBdb_boekingen, rounded(ReadParameter(50).getal1));
        r = ReadParameter(51);
        setCombo(CBdbper1, rounded(r.getal1));
        EDdbvandatum1->SetDate(r.Datum1);
        EDdbtotdatum1->SetDate(r.Datum2);
        r = ReadParameter(52);
        setCombo(CBdbper2, rounded(r.getal1));
        EDdbvandatum2->SetDate(r.Datum1);
        EDdbtotdatum2->SetDate(r.Datum2);
        CBdbper1Change();
        CBdbper2Change();

        r = ReadParameter(54);
        CHBbillit_isaccountant->setChecked(r.par1.trimmed() == QLatin1String("J"));
        EDbillit_partyid_dossier->setText(shortNumber(r.getal1));
        EDbillit_partyid_accountant->setText(shortNumber(r.getal2));
        CHBbillit_isaccountantChange();

        r = ReadParameter(55);
        // The token goes into a member and not into a control. The save sends it back only after a
        // login in this window; otherwise the slot gets the unchanged marker.
        Billit_Accesstoken = r.Oms;
        setCombo(CBbillit_controlklanten, rounded(r.getal1));
        setCombo(CBbillit_pdfverkoop, rounded(r.getal2));
        CBbillit_docnrverkoop->setCurrentIndex(r.par1.trimmed() == QLatin1String("B") ? 1 : 0);
        r = ReadParameter(56);
        Billit_RefreshToken = r.Oms;
        setCombo(CBbillit_controlleveranciers, rounded(r.getal1));
        setCombo(CBbillit_pdfaankoop, rounded(r.getal2));
        CBbillit_docnraankoop->setCurrentIndex(r.par1.trimmed() == QLatin1String("B") ? 1 : 0);

        EDimpqv5xml_Folder->setText(ReadParameter(122).Oms);
        TTMSFNCEdit *fromTo[3][2] = {{EDvan60, EDtot60}, {EDvan61, EDtot61}, {EDvan62, EDtot62}};
        for (int i = 0; i < 3; ++i) {
            r = ReadParameter(60 + i);
            fromTo[i][0]->setText(r.par1);
            fromTo[i][1]->setText(r.par2);
        }
        EDteamleader_clientid->setText(ReadParameter(170).Oms);
        EDteamleader_redirect->setText(ReadParameter(171).Oms);
        // The row number is taken from the control's name: "ED130" without its first two
        // characters gives row 130. Renaming such a control would change the row it reads and
        // writes.
        for (TTMSFNCEdit *e : EDimport)
            e->setText(ReadParameter(e->objectName().mid(2).toInt()).par1);
    } catch (const std::exception &) {
        MsgError(1, {}, QStringLiteral("FOUT : Kan de Algemene Parameters niet inlezen."), this);
    }
}

// Builds the writes from the controls without contacting the server. The list holds entries for
// unread rows too; WriteRow filters those out. The values follow the ParamWrite order: number,
// description, two texts, two numbers, two dates. X and M mark unchanged slots, whereas an empty
// text or 0 is sent as the new value.
QList<TKSB9000Form::ParamWrite> TKSB9000Form::ParameterWrites() const
{
    const auto num = [](const TTMSFNCEdit *e) { return e->FloatValue(); };
    // With no reference year chosen the index is -1 and row 8 gets the unchanged marker for its
    // number, so a year that has left the list of fiscal years survives the save.
    const int year = CBsilverfinqv4->currentIndex();
    const pm1::DueLimits limits{EDvvd1->text().toInt(), EDvvd2->text().toInt(), EDvvd3->text().toInt()};
    // When the box is not ticked, -1 is sent as the accountant's party id, whatever the field
    // contains. That is why SaveParameters checks this field only when the box is ticked.
    const bool accountant = CHBbillit_isaccountant->isChecked();
    // The fallback 0 keeps this method free of errors. In a save it does not reach row 54, because
    // SaveParameters has by then refused each used party id that is not a number.
    const auto partyId = [](const TTMSFNCEdit *e) { return numberOf(e->text()).value_or(0); };
    const QString coda = RBcoda_lokaal->isChecked()     ? QStringLiteral("J")
                         : RBcoda_codabox->isChecked()   ? QStringLiteral("C")
                         : RBcoda_billtobox->isChecked() ? QStringLiteral("B")
                                                         : QStringLiteral("N");
    // Tokens go back only when a login in this window replaced them.
    const QString access = m_billitLoggedIn ? Billit_Accesstoken : X;
    const QString refresh = m_billitLoggedIn ? Billit_RefreshToken : X;

    // Slots that a row uses but this window does not edit need X or M here; an empty text or 0
    // would be written over them. The soda code of row 5 is cut to six characters: "ABCDEFGH" is
    // sent as "ABCDEF".
    QList<ParamWrite> w = {
        {5, QString(), EDcodabrsverschil->text(), EDsodaplankode->text().left(6), M, M, 0, 0},
        {6, EDwatchfolder->text(), EDextensie->text(), coda, num(EDcodaperc), 0, 0, 0},
        {8, QString(), QString(), QString(), year >= 0 ? double(SLbjnr.value(year)) : M, 0, 0, 0},
        {19, X, yesNo(CHAfrekening->isChecked()), X, M, M, M, M},
        {21, MEMOverbetering->toPlainText(), QString(), QString(), num(EDkleinbtwverschil), num(EDtotaalbtwverschil), 0,
         0},
        {22, EDmandataris->text(), QString(), QString(), 0, 0, 0, 0},
        {27, pm1::formatDueLimits(limits), X, X, double(CBsoortaktper->currentIndex()), M, M, M},
        {1, X, EDbrsafsbj->text(), X, M, double(EDaantaloptehalenrecordsKSB->text().toInt()), M, M},
        {2, X, X, X, M, M, M, M},
        {3, X, EDbtwcent_TeOntvangen->text(), EDbtwcent_Tebetalen->text(), M, M, M, M},
        {4, X,
         pm1::formatDocumentFlags({CHBadmeloA->isChecked(), CHBadmeloV->isChecked(), CHBadmeloF->isChecked(),
                                   CHBadmeloD->isChecked()}),
         X, double(CBscanning->currentIndex()), M, M, M},
        {7, X, yesNo(RBSaldoWp->isChecked()), yesNo(RBSaldoBj->isChecked()), M, M, M, M},
        {15, X, X, X, double(CBsoortBTWdossier->currentIndex()), M, M, M},
        {28, QString(), QString(), QString(), double(CBsortfin->currentIndex()), double(CBsortafp->currentIndex()), 0,
         0},
        {50, X, X, X, double(CBdb_boekingen->currentIndex()), M, M, M},
        {51, X, X, X, double(CBdbper1->currentIndex()), M, EDdbvandatum1->Date(), EDdbtotdatum1->Date()},
        {52, X, X, X, double(CBdbper2->currentIndex()), M, EDdbvandatum2->Date(), EDdbtotdatum2->Date()},
        {54, X, yesNo(accountant), X, partyId(EDbillit_partyid_dossier),
         accountant ? partyId(EDbillit_partyid_accountant) : -1.0, M, M},
        {55, access, CBbillit_docnrverkoop->currentIndex() == 1 ? QStringLiteral("B") : QStringLiteral("S"), X,
         double(CBbillit_controlklanten->currentIndex()), double(CBbillit_pdfverkoop->currentIndex()), M, M},
        {56, refresh, CBbillit_docnraankoop->currentIndex() == 1 ? QStringLiteral("B") : QStringLiteral("S"), X,
         double(CBbillit_controlleveranciers->currentIndex()), double(CBbillit_pdfaankoop->currentIndex()), M, M},
        {60, QString(), EDvan60->text(), EDtot60->text(), M, M, M, M},
        {61, QString(), EDvan61->text(), EDtot61->text(), M, M, M, M},
        {62, QString(), EDvan62->text(), EDtot62->text(), M, M, M, M},
        {122, EDimpqv5xml_Folder->text(), QString(), QString(), 0, 0, 0, 0},
        {170, EDteamleader_clientid->text(), QString(), QString(), 0, 0, 0, 0},
        {171, EDteamleader_redirect->text(), QString(), QString(), 0, 0, 0, 0},
    };
    for (const TTMSFNCEdit *e : EDimport)
        w.append({e->objectName().mid(2).toInt(), QString(), e->text(), QString(), 0, 0, 0, 0});
    const TTMSFNCEdit *folders[] = {EDBTWAFolder, EDICFolder, EDBTWLFolder, EDfichesFolder, EDossfolder};
    for (int i = 0; i < 5; ++i)
        w.append({40 + i, folders[i]->text(), QString(), QString(), 0, 0, 0, 0});
    return w;
}

// Sends one row and returns true only when the server reports success. Failures and exceptions
// become a message, so the caller can go on with the next row; without a client it returns false
// and shows nothing itself.
bool TKSB9000Form::UpdateParameter(const ParamWrite &w)
{
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return false;
        const auto result =
            proxy->B_PAR_KSBPM1_UPDATE(w.nr, w.oms, w.par1, w.par2, w.getal1, w.getal2, w.datum1, w.datum2);
        if (result && result->IsSuccess)
            return true;
        // The Billit tokens of rows 55 and 56 are never shown.
        const bool secret = w.nr == pm1::RowBillitVerkoop || w.nr == pm1::RowBillitAankoop;
        // For row 40 the message ends in the number and the folder text, as in "40: C:\BTW". For
        // rows 55 and 56 it stops at the number, because their text can be a token.
        MsgError(1, {},
                 QStringLiteral("FOUT : tijdens het opslaan van de parameter!") + QString::number(w.nr)
                     + (secret ? QString() : QStringLiteral(": ") + w.oms),
                 this);
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("SERVER ERROR (SaveParam) : ") + ksb::session::failureText(e), this);
    }
    return false;
}

void TKSB9000Form::WriteRow(const QList<ParamWrite> &writes, int nr)
{
    // The gate behind partial loads: a row the load did not read is passed over silently, whatever
    // ParameterWrites prepared for it.
    if (!m_read.contains(nr))
        return;
    for (const ParamWrite &w : writes)
        if (w.nr == nr) {
            // The program-wide copies change only after the server accepted the row, so after a
            // failed write the running program keeps using the earlier limits and name.
            if (UpdateParameter(w)) {
                if (nr == pm1::RowBtwVerschil) {
                    MaxBTWVerschilDoc = w.getal1;
                    MaxBTWVerschilAangifte = w.getal2;
                } else if (nr == pm1::RowMandataris) {
                    MandatarisNaam = w.oms.trimmed();
                }
            }
            return;
        }
}

void TKSB9000Form::SaveCodaAndSilverFinParameters(const QList<ParamWrite> &writes)
{
    WriteRow(writes, 5);
    WriteRow(writes, 6);
    // The folder has its own server call and its own try block, so an error here does not keep the
    // SilverFin name or row 8 from being saved.
    if (m_codaBoxRead) {
        try {
            if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
                const auto r = proxy->B_PAR_CODA_UpdateCodaBoxFolder(EDcodaboxfolder->text());
                if (!r || !r->IsSuccess)
                    MsgError(1, {}, QStringLiteral("FOUT : tijdens het opslaan van de Codabox map"), this);
            }
        } catch (const std::exception &e) {
            MsgError(1, {}, QStringLiteral("SERVER ERROR (SaveParam CodaBox Folder) : ") + ksb::session::failureText(e),
                     this);
        }
    }
    if (m_silverFinRead) {
        try {
            if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
                const auto r = proxy->B_PAR_UseSilverFin(EDsilverfinname->text().trimmed());
                if (!r || !r->IsSuccess)
                    MsgError(1, {}, QStringLiteral("FOUT : tijdens het opslaan van de Silverfin functionaliteit"), this);
            }
        } catch (const std::exception &e) {
            MsgError(1, {}, ksb::session::failureText(e), this);
        }
    }
    WriteRow(writes, 8);
}

void TKSB9000Form::SaveReminderLevel(int niv)
{
    // The two text rows come before the level check, so they are saved even when no level was
    // loaded. They bypass WriteRow and therefore test m_read themselves.
    if (m_read.contains(pm1::RowRappelOnderwerp))
        UpdateParameter({pm1::RowRappelOnderwerp, EDrapOnderwerp->text(), QString(), QString(), M, 0, 0, 0});
    if (m_read.contains(pm1::RowRappelTekst) && CBrapBody->currentIndex() >= 0)
        UpdateParameter({pm1::RowRappelTekst, CBrapBody->currentText(), QString(), QString(), 0, 0, 0, 0});
    // The fields of an unread level were never filled from the table; sending them would put their
    // contents over the stored costs.
    if (!m_levelRead[niv])
        return;
    const auto &e = EDniv[niv - 1];
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return;
        const auto r = proxy->B_Rappels_Par_InsertUpate(niv, e[0]->FloatValue(), e[1]->FloatValue(), e[2]->FloatValue(),
                                                        e[3]->FloatValue(), e[4]->FloatValue(), e[5]->FloatValue(),
                                                        CBintrType->currentIndex(), CBakType->currentIndex(),
                                                        CBsvType->currentIndex());
        if (!r || !r->IsSuccess)
            MsgError(1, {}, QStringLiteral("FOUT : tijdens het opslaan van de Rappel parameters"), this);
    } catch (const std::exception &ex) {
        MsgError(1, {}, QStringLiteral("SERVER ERROR (SaveParam) : ") + ksb::session::failureText(ex), this);
    }
}

// Checks first, then writes row by row without a transaction: a failed row is reported and the
// rest still goes out. The result is therefore true even when single rows failed; false means only
// that a party id was refused and nothing was written.
bool TKSB9000Form::SaveParameters()
{
    // A party id must be a number before the first row is written.
    if (m_read.contains(pm1::RowBillitParty)) {
        // An empty field passes, since numberOf reads it as 0; "12a" is refused. The accountant's
        // id counts only while its box is ticked.
        const struct {
            const TTMSFNCEdit *edit;
            bool used;
            const char *caption;
        } ids[] = {{EDbillit_partyid_dossier, true, "PartyId Dossier"},
                   {EDbillit_partyid_accountant, CHBbillit_isaccountant->isChecked(), "PartyId Accountant"}};
        for (const auto &id : ids)
            if (id.used && !numberOf(id.edit->text())) {
                MsgError(1, {}, QStringLiteral("FOUT : %1 moet een getal zijn.").arg(QLatin1String(id.caption)), this);
                return false;
            }
    }
    MsgSuccess(0, {}, QStringLiteral("Parameters worden opgeslagen, dit kan enkele seconden duren..."), this);
    activateWindow();
    raise();

    // Taken once, before the first write, so the row writes that go through WriteRow all come from
    // the same state of the controls.
    const QList<ParamWrite> writes = ParameterWrites();
    SaveCodaAndSilverFinParameters(writes);
    SaveScanFrameSetting();
    // A number listed here is written only if the load read that row and ParameterWrites has an
    // entry for it. A new parameter therefore needs all three places: the load, the entry and this
    // list.
    for (int nr : {19, 21, 22, 27, 1, 2, 3, 4, 7, 15, 28, 50, 51, 52, 54, 55, 56, 60, 61, 62, 122, 170, 171})
        WriteRow(writes, nr);
    for (const TTMSFNCEdit *e : EDimport)
        WriteRow(writes, e->objectName().mid(2).toInt());

    // Globals, edits and rows 40 to 44 are paired by position. A folder whose row was not read
    // keeps its global, so an empty field does not replace the path in use.
    QString *globals[] = {&MapBTWAangifte, &MapICListing, &MapBTWListing, &MapFiches, &MapOSS};
    const TTMSFNCEdit *folders[] = {EDBTWAFolder, EDICFolder, EDBTWLFolder, EDfichesFolder, EDossfolder};
    for (int i = 0; i < 5; ++i)
        if (m_read.contains(40 + i)) {
            *globals[i] = folders[i]->text();
            WriteRow(writes, 40 + i);
        }
    for (int niv = 1; niv <= 4; ++niv)
        SaveReminderLevel(niv);

    // Runs after the last write, so that the reloaded cache holds the new rows. A failure here
    // does not change the result, because the rows have already been sent.
    try {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false))
            proxy->B_LeesKSBPar();
        m_dm->LeesKSBPar(false, false, true, false, false);
    } catch (const std::exception &) {
        // The cache is refreshed again when the dossier is next opened.
    }
    return true;
}
