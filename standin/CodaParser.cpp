/*
 * Reads a coded bank statement file into statements with their movements, and checks that the
 * figures of a statement agree. parseCoda cuts the bytes into lines and hands them in file order
 * to a Reader, which picks a handler by the first character of the record. Record 0 opens a
 * statement, the records after it fill it, and record 9 closes it, which is when communications
 * are split into parts and balances and totals are compared. Problems are collected as errors or
 * warnings in the result and reading goes on. Amounts are whole thousandths in 64-bit integers, so
 * the checks are exact.
 */
#include "CodaParser.h"

#include <optional>

namespace ksb::standin {

namespace {

// Characters `from` to `to` of a record, counted from 1 as the layout counts them.
QString field(const QString &rec, int from, int to)
{
    // Both ends are included: field(rec, 3, 6) is mid(2, 4). The rec.at() calls in the reader
    // count from 0 instead, so rec.at(127) is character 128.
    return rec.mid(from - 1, to - from + 1);
}

// "150324" gives 15 March 2024; the century is fixed at 2000. Zeros, blanks or other text give a
// null date, and an impossible day such as "310224" an invalid one, so callers can test isValid().
QDate dateOf(const QString &ddmmyy)
{
    bool ok = false;
    const int v = ddmmyy.toInt(&ok);
    if (!ok || v == 0)
        return {};
    return QDate(2000 + ddmmyy.mid(4, 2).toInt(), ddmmyy.mid(2, 2).toInt(), ddmmyy.left(2).toInt());
}

// Fifteen digits, the last three of them decimals: "000000001234560" is 1234560 thousandths, or
// 1234.56. The sign is held elsewhere in the record and applied by the caller. An empty result
// means unreadable, which differs from a valid zero.
std::optional<qint64> milliOf(const QString &digits)
{
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    if (!ok || digits.size() != 15 || v < 0)
        return std::nullopt;
    return v;
}

QString rateText(const QString &digits) // 12 digits, 8 of them decimals
{
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    if (!ok)
        return digits.trimmed();
    // The decimals are padded to 8 places before trailing zeros go: "000108450000" splits into 1
    // and 8450000, becomes "1.08450000" and ends as "1.0845". Without the padding it would read
    // 1.845. One zero stays after the point, so a whole rate gives "1.0".
    QString s = QString::number(v / 100000000) + QLatin1Char('.') + QStringLiteral("%1").arg(v % 100000000, 8, 10, QLatin1Char('0'));
    while (s.endsWith(QLatin1Char('0')) && !s.endsWith(QLatin1String(".0")))
        s.chop(1);
    return s;
}

// The parts of a structured communication as "KEY:value" lines, by its type. Keys are the
// type with the part's short name, 8 characters; a type without known parts keeps its
// whole text under one key.
void addParts(const QString &type, const QString &content, QStringList &out)
{
    // A part that is blank gets no line at all, so readers of the list can't count on a key being
    // present.
    const auto put = [&out](const char *key, const QString &value) {
        const QString v = value.simplified();
        if (!v.isEmpty())
            out << QLatin1String(key) + QLatin1Char(':') + v;
    };
    // Offsets count from 0 in the content after its three type characters, which both callers have
    // already cut off. They hold only if the content still has its padding blanks.
    const auto part = [&content](int at, int len) { return content.mid(at, len); };
    const auto amountPart = [&content](int at) {
        // An amount that can't be read is kept as its raw text instead of being dropped.
        const auto m = milliOf(content.mid(at, 15));
        return m ? codaAmountText(*m) : content.mid(at, 15);
    };
    const int t = type.toInt();
    switch (t) {
    case 101:
    case 102:
        put("S_101MED", part(0, 12));
        return;
    case 1:
        put("S_001NAM", part(0, 70));
        put("S_001ADR", part(70, 35));
        put("S_001GEM", part(105, 35));
        put("S_001_ID", part(140, 35));
        return;
    case 2:
        put("S_002ME1", part(0, 35));
        put("S_002ME2", part(35, 35));
        put("S_002ME3", part(70, 35));
        put("S_002ME4", part(105, 35));
        return;
    case 4:
        put("S_004BT1", part(0, 35));
        put("S_004BT2", part(35, 35));
        put("S_004BT3", part(70, 35));
        put("S_004BT4", part(105, 35));
        return;
    case 5:
        put("S_005CR1", part(0, 35));
        put("S_005CR2", part(35, 35));
        put("S_005CR3", part(70, 35));
        put("S_005CR4", part(105, 35));
        return;
    case 6:
        put("S_006AAR", part(0, 30));
        put("S_006MNT", part(30, 3));
        put("S_006BED", amountPart(33));
        put("S_006TEK", part(48, 1));
        put("S_006RUB", part(49, 8));
        return;
    case 7:
        put("S_007BIL", part(0, 7));
        put("S_007DEN", amountPart(7));
        put("S_007TOT", amountPart(22));
        return;
    case 105:
        put("S_105BR1", amountPart(0));
        put("S_105BR2", amountPart(15));
        put("S_105KRS", rateText(part(30, 12)));
        put("S_105CCY", part(42, 3));
        put("S_105MED", part(45, 12));
        put("S_105CTR", part(57, 2));
        return;
    case 127: {
        const QDate d = dateOf(part(0, 6));
        put("S_127DAT", d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : part(0, 6));
        put("S_127TDD", part(6, 1));
        put("S_127DDS", part(7, 1));
        put("S_127RSN", part(8, 1));
        put("S_127SEN", part(9, 35));
        put("S_127MAN", part(44, 35));
        put("S_127MED", part(79, 62));
        return;
    }
    default:
        // Also taken when the type is not a number, since toInt() then gives 0. Unlike put, this
        // adds a line even for empty content. The two-string arg() fills both places at once, so a
        // "%1" inside the content stays as it is.
        out << QStringLiteral("S_%1MED:%2").arg(type.left(3), content.simplified());
    }
}

// A communication being read over several records.
struct PendingInfo {
    int seq = 0, detail = 0;
    bool structured = false;
    QString type, content;
};

// Holds the state between records. Call record() for the lines in file order and then finish()
// once; before that, the last communication or statement may still be missing from `file`. While a
// statement is open, `st` points into `current`, so a Reader must not be copied or moved at that
// time.
class Reader {
public:
    CodaFile file;

    void record(const QString &raw, int lineNo)
    {
        QString rec = raw;
        if (rec.size() != 128) {
            file.warnings << QStringLiteral("Record %1 heeft %2 tekens in plaats van 128.").arg(lineNo).arg(rec.size());
            // Pads a short record and cuts a long one, so the fixed positions read below exist.
            rec = rec.leftJustified(128, QLatin1Char(' '), true);
        }
        const QChar kind = rec.at(0);
        // A communication can run over several records of kind 3, and any other kind ends it. It
        // has to be attached before the record is handled, because a trailer or a new header moves
        // the movements out of reach.
        if (kind != QLatin1Char('3'))
            flushInfo();
        if (kind == QLatin1Char('0')) {
            header(rec);
            return;
        }
        if (!st) {
            // The header of a refused version has already given its error, so the records after it
            // are dropped quietly until a header with version 2 comes.
            if (!skipping)
                file.errors << QStringLiteral("Record %1 staat buiten een uittreksel.").arg(lineNo);
            return;
        }
        // The trailer counts records 1, 2.x, 3.x and 8: neither itself nor free messages (4).
        if (kind != QLatin1Char('9') && kind != QLatin1Char('4'))
            ++st->records;
        switch (kind.toLatin1()) {
        case '1': oldBalance(rec, lineNo); break;
        case '2': movement(rec, lineNo); break;
        case '3': information(rec); break;
        case '4': break; // a free message of the bank: not kept
        case '8': newBalance(rec, lineNo); break;
        case '9': trailer(rec, lineNo); break;
        default:
            file.warnings << QStringLiteral("Record %1 van onbekende soort '%2' overgeslagen.").arg(lineNo).arg(kind);
            // Takes back the count made above, as an unknown kind should not disturb the
            // comparison with the trailer.
            --st->records;
        }
    }

    void finish()
    {
        // Needed for a file that breaks off right after a record of kind 3. The open statement is
        // then closed and kept, with its error, like any other.
        flushInfo();
        if (st) {
            file.errors << prefix() + QStringLiteral("de trailer (record 9) ontbreekt.");
            closeStatement();
        }
        // Skipped when there are errors already: a file holding just a refused version has no
        // statements either, but its reason is known.
        if (file.statements.empty() && file.errors.isEmpty())
            file.errors << QStringLiteral("Het bestand bevat geen uittreksel.");
    }

private:
    std::optional<CodaStatement> current;
    CodaStatement *st = nullptr;
    bool skipping = false; // records of a statement in a version that is refused
    std::optional<PendingInfo> info;
    // The 37-character zones of account and currency from records 1 and 8, compared when the
    // statement closes.
    QString oldAccountRaw, newAccountRaw;

    QString prefix() const
    {
        // The open statement is not in file.statements yet, hence the + 1. Once closeStatement has
        // pushed it, the same call would name the next one.
        return QStringLiteral("Uittreksel %1: ").arg(file.statements.size() + 1);
    }

    void header(const QString &rec)
    {
        // A new header while a statement is open means its trailer was missing. It is closed
        // first, since emplace() below would overwrite it.
        if (st) {
            file.errors << prefix() + QStringLiteral("de trailer (record 9) ontbreekt.");
            closeStatement();
        }
        const QChar version = rec.at(127);
        if (version != QLatin1Char('2')) {
            file.errors << QStringLiteral("CODA-versie %1 wordt niet ondersteund (enkel versie 2).")
                               .arg(version.isSpace() ? QStringLiteral("(leeg)") : QString(version));
            skipping = true;
            return;
        }
        skipping = false;
        current.emplace();
        st = &*current;
        st->version = 2;
        st->created = dateOf(field(rec, 6, 11));
        st->duplicate = rec.at(16) == QLatin1Char('D');
        if (st->duplicate)
            file.warnings << prefix() + QStringLiteral("de bank meldt dit uittreksel als duplicaat.");
    }

    // The account of a balance record by its structure: a Belgian number (0), a foreign
    // number (1), a Belgian IBAN (2) or a foreign IBAN (3), with the currency.
    static void accountOf(QChar structure, const QString &zone, QString &account, QString &currency)
    {
        // With structure 0 the currency follows 12 digits and a blank, at offset 13; with the
        // others it stands at offset 34, whatever the length of the account.
        switch (structure.toLatin1()) {
        case '0':
            account = zone.left(12).trimmed();
            currency = zone.mid(13, 3).trimmed();
            return;
        case '2':
            account = zone.left(16).trimmed();
            currency = zone.mid(34, 3).trimmed();
            return;
        default:
            account = zone.left(34).trimmed();
            currency = zone.mid(34, 3).trimmed();
        }
    }

    void oldBalance(const QString &rec, int lineNo)
    {
        oldAccountRaw = field(rec, 6, 42);
        accountOf(rec.at(1), oldAccountRaw, st->account, st->currency);
        const auto m = milliOf(field(rec, 44, 58));
        if (!m)
            file.errors << prefix() + QStringLiteral("ongeldig oud saldo in record %1.").arg(lineNo);
        // Character 43 is the sign, where 1 means negative: 1 with 000000000100000 gives -100000,
        // or -100.00. An unreadable amount becomes 0 after its error, so that reading can go on.
        st->oldMilli = (rec.at(42) == QLatin1Char('1') ? -1 : 1) * m.value_or(0);
        st->oldDate = dateOf(field(rec, 59, 64));
        st->holder = field(rec, 65, 90).trimmed();
        st->paperSeq = field(rec, 3, 5).toInt();
    }

    CodaMovement *movementAt(int seq, int detail)
    {
        // Searches from the end, so if two movements share their numbers the latest one gets the
        // continuation.
        for (auto it = st->movements.rbegin(); it != st->movements.rend(); ++it)
            if (it->seq == seq && it->detail == detail)
                return &*it;
        return nullptr;
    }

    void movement(const QString &rec, int lineNo)
    {
        const int seq = field(rec, 3, 6).toInt(), detail = field(rec, 7, 10).toInt();
        const QChar part = rec.at(1);
        // Part 1 creates the movement; parts 2 and 3 add to the one with the same sequence and
        // detail numbers, so they must come after it.
        if (part == QLatin1Char('1')) {
            CodaMovement m;
            m.seq = seq;
            m.detail = detail;
            m.refnr = field(rec, 11, 31).trimmed();
            m.debit = rec.at(31) == QLatin1Char('1');
            const auto amount = milliOf(field(rec, 33, 47));
            if (!amount)
                file.errors << prefix() + QStringLiteral("ongeldig bedrag in record %1.").arg(lineNo);
            m.milli = amount.value_or(0);
            m.valueDate = dateOf(field(rec, 48, 53));
            m.vercode = field(rec, 54, 61);
            m.structured = rec.at(61) == QLatin1Char('1');
            const QString zone = field(rec, 63, 115);
            if (m.structured) {
                m.typemed = zone.left(3);
                m.med = zone.mid(3);
            } else {
                // Not trimmed here: parts 2 and 3 append their zones to it, 53, 53 and 43
                // characters, and addParts cuts a structured text at fixed offsets. Trimming early
                // would shift the later parts. closeStatement trims once the parts are made.
                m.med = zone;
            }
            m.entryDate = dateOf(field(rec, 116, 121));
            m.paperSeq = field(rec, 122, 124).toInt();
            m.globcode = field(rec, 125, 125).trimmed();
            st->movements.push_back(m);
            return;
        }
        CodaMovement *m = movementAt(seq, detail);
        if (!m) {
            file.warnings << prefix() + QStringLiteral("record %1 hoort bij geen beweging en is overgeslagen.").arg(lineNo);
            return;
        }
        if (part == QLatin1Char('2')) {
            m->med += field(rec, 11, 63);
            m->refkl = field(rec, 64, 98).trimmed();
            m->bic = field(rec, 99, 109).trimmed();
            m->catpurp = field(rec, 118, 121).trimmed();
        } else if (part == QLatin1Char('3')) {
            const QString zone = field(rec, 11, 47);
            // A Belgian number leaves a blank and the currency after its 12 digits.
            m->account = zone.left(34).trimmed();
            if (m->account.size() > 12 && m->account.at(12) == QLatin1Char(' '))
                m->account = m->account.left(12);
            m->name = field(rec, 48, 82).trimmed();
            m->med += field(rec, 83, 125);
        } else {
            file.warnings << prefix() + QStringLiteral("record %1 van onbekende soort overgeslagen.").arg(lineNo);
        }
    }

    void information(const QString &rec)
    {
        const int seq = field(rec, 3, 6).toInt(), detail = field(rec, 7, 10).toInt();
        const QChar part = rec.at(1);
        // Part 1 starts a new communication and first stores a pending one, as two can follow each
        // other without another kind of record between them. Later parts are added only when their
        // numbers match the pending one; others are passed over without a warning.
        if (part == QLatin1Char('1')) {
            flushInfo();
            PendingInfo p;
            p.seq = seq;
            p.detail = detail;
            p.structured = rec.at(39) == QLatin1Char('1');
            const QString zone = field(rec, 41, 113);
            p.type = p.structured ? zone.left(3) : QString();
            p.content = p.structured ? zone.mid(3) : zone;
            info = p;
        } else if (info && info->seq == seq && info->detail == detail) {
            info->content += part == QLatin1Char('2') ? field(rec, 11, 115) : field(rec, 11, 100);
        }
    }

    void flushInfo()
    {
        if (!info || !st)
            return;
        // Prefers the exact detail and falls back on the main movement: information for 5/2 goes
        // to movement 5/2 if there is one, else to 5/0.
        CodaMovement *m = movementAt(info->seq, info->detail);
        if (!m)
            m = movementAt(info->seq, 0);
        if (m) {
            if (info->structured)
                addParts(info->type, info->content, m->meddata);
            else if (!info->content.trimmed().isEmpty())
                m->meddata << QStringLiteral("N_000MED:") + info->content.simplified();
        } else {
            file.warnings << prefix() + QStringLiteral("informatie bij onbekende beweging %1 overgeslagen.").arg(info->seq);
        }
        info.reset();
    }

    void newBalance(const QString &rec, int lineNo)
    {
        // The fields stand one character earlier than in record 1, so the sign is at index 41 here
        // and at 42 there.
        newAccountRaw = field(rec, 5, 41);
        // Set even if the amount turns out unreadable, so that closing doesn't also report the
        // record as missing.
        st->hasNewBalance = true;
        const auto m = milliOf(field(rec, 43, 57));
        if (!m)
            file.errors << prefix() + QStringLiteral("ongeldig nieuw saldo in record %1.").arg(lineNo);
        st->newMilli = (rec.at(41) == QLatin1Char('1') ? -1 : 1) * m.value_or(0);
        st->newDate = dateOf(field(rec, 58, 63));
        st->newAccount = newAccountRaw.trimmed();
    }

    void trailer(const QString &rec, int lineNo)
    {
        st->trailerRecords = field(rec, 17, 22).toInt();
        const auto d = milliOf(field(rec, 23, 37)), c = milliOf(field(rec, 38, 52));
        if (!d || !c)
            file.errors << prefix() + QStringLiteral("ongeldige totalen in record %1.").arg(lineNo);
        st->trailerDebit = d.value_or(0);
        st->trailerCredit = c.value_or(0);
        // Must come last, as the checks compare the trailer values stored just above and `st` is
        // null afterwards.
        closeStatement();
    }

    void closeStatement()
    {
        const QString pre = prefix();
        qint64 debit = 0, credit = 0;
        for (CodaMovement &m : st->movements) {
            // The lines from records of kind 3 are already in meddata by now. A free communication
            // is put in front of them, while the parts of a structured one go behind.
            if (m.structured)
                addParts(m.typemed, m.med, m.meddata);
            else if (!m.med.trimmed().isEmpty())
                m.meddata.prepend(QStringLiteral("N_000MED:") + m.med.simplified());
            m.med = m.med.trimmed();
            // Only movements with detail number 0 enter the totals. With a movement of 100.00 and
            // details of 60.00 and 40.00, the sum is 100.00 and not 200.00.
            if (m.detail == 0)
                (m.debit ? debit : credit) += m.milli;
        }
        if (!st->hasNewBalance) {
            file.errors << pre + QStringLiteral("het nieuwe saldo (record 8) ontbreekt.");
        } else {
            if (oldAccountRaw.trimmed() != newAccountRaw.trimmed())
                file.errors << pre + QStringLiteral("de rekening van het nieuwe saldo (%1) verschilt van die van het oude saldo (%2).")
                                         .arg(newAccountRaw.trimmed(), oldAccountRaw.trimmed());
            // For example, an old balance of 1000.00 with 250.00 credit and 100.00 debit must give
            // exactly 1150.00; there is no tolerance.
            if (st->oldMilli + credit - debit != st->newMilli)
                file.errors << pre + QStringLiteral("oud saldo %1 plus de bewegingen (%2) geeft %3, niet het nieuwe saldo %4.")
                                         .arg(codaAmountText(st->oldMilli), codaAmountText(credit - debit),
                                              codaAmountText(st->oldMilli + credit - debit), codaAmountText(st->newMilli));
        }
        // A statement closed without a trailer is meant to skip these checks, which relies on
        // trailerRecords being negative until trailer() sets it.
        if (st->trailerRecords >= 0) {
            if (st->trailerDebit != debit || st->trailerCredit != credit)
                file.errors << pre + QStringLiteral("de totalen van de trailer (debet %1, credit %2) verschillen van de bewegingen "
                                                    "(debet %3, credit %4).")
                                         .arg(codaAmountText(st->trailerDebit), codaAmountText(st->trailerCredit),
                                              codaAmountText(debit), codaAmountText(credit));
            // A wrong record count is just a warning, whereas wrong totals are an error.
            if (st->trailerRecords != st->records)
                file.warnings << pre + QStringLiteral("de trailer telt %1 records, het uittreksel heeft er %2.")
                                           .arg(st->trailerRecords)
                                           .arg(st->records);
        }
        // The statement is moved out, so `current` and `st` are cleared together. Records that
        // follow before the next header then count as outside a statement.
        file.statements.push_back(std::move(*current));
        current.reset();
        st = nullptr;
    }
};

} // namespace

// Builds a record from pairs of position and text, with positions from 1 to 128. Text past the end
// is cut so the length stays 128: at position 126, "ABCDE" leaves "ABC". Where fields overlap, the
// later one overwrites.
QString codaRecord(std::initializer_list<std::pair<int, QString>> fields)
{
    QString rec(128, QLatin1Char(' '));
    for (const auto &[at, text] : fields)
        rec.replace(at - 1, std::min<int>(text.size(), 129 - at), text.left(129 - at));
    return rec;
}

QString codaAmountText(qint64 milli)
{
    // Shows the third decimal only when it isn't zero: 1234560 gives "1234.56" and 1234565 gives
    // "1234.565".
    const bool third = milli % 10 != 0;
    return QString::number(static_cast<double>(milli) / 1000.0, 'f', third ? 3 : 2);
}

CodaFile parseCoda(const QByteArray &data)
{
    Reader r;
    // Statement files are written in Latin-1; lines end with CR LF or LF.
    const QString text = QString::fromLatin1(data);
    int lineNo = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Blank lines are counted too, so the numbers in the messages match the lines of the file.
        ++lineNo;
        // A carriage return left in place would make a correct record 129 characters long and
        // cause a warning.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        r.record(line.toString(), lineNo);
    }
    r.finish();
    return std::move(r.file);
}

} // namespace ksb::standin
