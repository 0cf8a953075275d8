/*
 * Works out, from plain values, what the document list shows and permits. The comment functions
 * share one routine, AppendCommentText, which writes into a string or straight into a list cell;
 * CommentText and CommentLines wrap it. CommandStates builds sets of control names in steps, where
 * a later step can take back what an earlier one gave. The remaining functions stand alone and
 * keep no state between calls.
 */
#include "DocumentRules.h"

#include "DateTime.h"
#include "MemTable.h"
#include "MiscFunctions.h"

#include <QDate>

#include <cmath>

#include "Format.h"

namespace ksb::documents {

int DefaultSortedFromParam(int getal1)
{
    switch (getal1) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 0;
    case 3: return 1;
    default: return 0;
    }
}

// The loop runs through all parameters without stopping, so a later line replaces an earlier one:
// "SORTED=3" followed by "sorted=x" gives 0, while "SORTED=9" falls outside the range and gives 2.
int SortChoiceForJournal(int selLevel, const QString &soortdoc, int defaultSortedF, const QStringList &params)
{
    if (selLevel == 0)
        return 0;
    if (soortdoc == QLatin1String("F"))
        return defaultSortedF;
    int sorted = 2;
    for (const QString &line : params) {
        if (line.left(7).toUpper() != QLatin1String("SORTED="))
            continue;
        bool ok = false;
        const int v = line.mid(7).trimmed().toInt(&ok);
        sorted = ok ? v : 0;
    }
    return sorted >= 0 && sorted <= 8 ? sorted : 2;
}

QString KasLine(const QString &line)
{
    if (!line.startsWith(QLatin1String("*KAS")))
        return line;
    // Five characters go: the four of "*KAS" and one separator, whichever it is. "*KAS;10:25"
    // leaves "10:25" and becomes "Kasstaat : 10-25". Only the first colon is replaced; without one
    // the dash ends the line.
    const QString rest = line.mid(5);
    const int colon = rest.indexOf(u':');
    if (colon < 0)
        return QStringLiteral("Kasstaat : ") + rest + u'-';
    return QStringLiteral("Kasstaat : ") + rest.left(colon) + u'-' + rest.mid(colon + 1);
}


// Writes the reference first (kinds A and V only), then the comment text line by line, then the
// currency total. The cells are views, so the strings behind them must live until the call
// returns. `Out` needs append() for a QChar and for a string view; the two instantiations below
// are the ones other source files can link to.
template <typename Out>
int AppendCommentText(Out &out, const TCommentCells &in)
{
    const bool av = in.soortdoc.size() == 1 && (in.soortdoc.front() == u'A' || in.soortdoc.front() == u'V');
    int lines = 0;
    // Empty lines are dropped here, and the separator goes before every line but the first, so the
    // result never ends in a separator added here.
    const auto add = [&out, &lines](QStringView line) {
        if (line.isEmpty())
            return;
        if (lines++ > 0)
            out.append(QChar(u'\r'));
        out.append(line);
    };
    if (av)
        add(in.ref.trimmed());
    const QStringView text = in.overview ? in.comm : in.comm_d;
    const bool rewriteKas = av && in.overview;
    const char16_t *const units = text.utf16();
    const qsizetype size = text.size();
    // Both line-end characters split, so "a\r\nb" yields "a", an empty piece and "b", of which two
    // lines remain. The test is `<=` so that an empty text or an empty last piece still ends the
    // loop normally; `to` never passes `size`.
    qsizetype from = 0;
    while (from <= size) {
        qsizetype to = from;
        while (to < size && units[to] != u'\r' && units[to] != u'\n')
            ++to;
        const QStringView line = text.mid(from, to - from);
        // The test of the first character is a cheap filter; a string copy is made only for lines
        // that really are cash lines.
        if (rewriteKas && line.startsWith(u'*') && line.startsWith(QLatin1String("*KAS")))
            add(KasLine(line.toString()));
        else
            add(line);
        from = to + 1;
    }
    // The total and the rate appear in both modes, but only when the row's currency differs from
    // the default one; the comparison is exact, including case and spaces.
    if (av && in.munt != in.defaultMunt)
        add(QString(QStringLiteral("Totaal : ") + ksb::rtl::FormatFloat(QStringLiteral("0.00"), in.totaal) + u' '
                    + in.munt.toString() + QStringLiteral(", Koers ") + ksb::rtl::FormatFloat(in.formatKoers.toString(), in.koers)));
    // A row without any text still counts as one line, although nothing was appended.
    return std::max(lines, 1);
}

template int AppendCommentText(QString &, const TCommentCells &);
template int AppendCommentText(ksb::memtable::TCalcRows::TextCell &, const TCommentCells &);

QString CommentText(const TCommentInput &in, int *lineCount)
{
    // The cells only point into `in`, which outlives the call below.
    TCommentCells cells;
    cells.soortdoc = in.soortdoc;
    cells.overview = in.overview;
    cells.comm = in.comm;
    cells.comm_d = in.comm_d;
    cells.ref = in.ref;
    cells.munt = in.munt;
    cells.totaal = in.totaal;
    cells.koers = in.koers;
    cells.defaultMunt = in.defaultMunt;
    cells.formatKoers = in.formatKoers;
    QString out;
    const int lines = AppendCommentText(out, cells);
    if (lineCount)
        *lineCount = lines;
    return out;
}

QStringList CommentLines(const TCommentInput &in)
{
    const QString text = CommentText(in, nullptr);
    return text.isEmpty() ? QStringList{QString()} : text.split(u'\r');
}

// Built on the first call and shared afterwards. CommandStates spells the same names as literals,
// so a renamed control must change in both places.
const QStringList &CommandControls()
{
    static const QStringList names = {
        QStringLiteral("BTNtoevoegen"),  QStringLiteral("BTN2toevoegen"),    QStringLiteral("BTNopenen"),
        QStringLiteral("BTN2openen"),    QStringLiteral("BTNverwijderen"),   QStringLiteral("BTNverwijderenAll"),
        QStringLiteral("BTNboekenAll"),  QStringLiteral("BTN2boekenall"),    QStringLiteral("BTNboeken"),
        QStringLiteral("BTN2boeken"),    QStringLiteral("BTNControleren"),   QStringLiteral("BTN2controleren"),
        QStringLiteral("BTNAfdrukken"),  QStringLiteral("BTN2afdrukken"),    QStringLiteral("BTNuploaddocumenten"),
        QStringLiteral("BTNcopydoc"),    QStringLiteral("BTNverplaatsen"),   QStringLiteral("BTNlockstatus"),
        QStringLiteral("BTNaccept"),     QStringLiteral("BTNreject"),        QStringLiteral("BTNacceptdata"),
        QStringLiteral("BTNsnelreject"), QStringLiteral("BTNterugopenen"),   QStringLiteral("BTNedith"),
        QStringLiteral("BTNdeleteafpunting"), QStringLiteral("BTNsoda"),     QStringLiteral("BTNcoda"),
        QStringLiteral("BTNcoda_uploadwatchfolder"), QStringLiteral("BTNscan_verplaats"),
        QStringLiteral("BTNscan_GeefDefNummer"), QStringLiteral("BTNscan_setmarkeronpdf"),
        QStringLiteral("BTNrapport_wg"), QStringLiteral("BTN2dospeppol"),    QStringLiteral("BTNdospeppol"),
        QStringLiteral("BTNimporteren"), QStringLiteral("BTNimportother"),
    };
    return names;
}

const QStringList &CommandTabs()
{
    static const QStringList names = {QStringLiteral("TABscan"), QStringLiteral("TABrapporten")};
    return names;
}

// The order matters: first what the tree selection allows, then what the list and its current row
// add, then the read-only and module restrictions that take commands away, and last the hidden
// controls. A new `on` placed after the restrictions would escape them.
TCommandStates CommandStates(const TCommandInput &in)
{
    TCommandStates s;
    auto on = [&s](std::initializer_list<const char *> names) {
        for (const char *n : names)
            s.enabled.insert(QLatin1String(n));
    };
    auto off = [&s](std::initializer_list<const char *> names) {
        for (const char *n : names)
            s.enabled.remove(QLatin1String(n));
    };
    const bool av = in.kind == QLatin1String("A") || in.kind == QLatin1String("V");
    const bool user = in.level > 1;

    // Start: everything disabled, the PEPPOL buttons hidden, the reports tab hidden.
    s.hidden << QStringLiteral("BTN2dospeppol") << QStringLiteral("BTNdospeppol");
    s.hiddenTabs << QStringLiteral("TABrapporten");
    if (user && in.canImportOther)
        on({"BTNimportother"});
    if (user && in.canOpenImports)
        on({"BTNimporteren"});

    if (!av) {
        s.hiddenTabs << QStringLiteral("TABscan");
    } else {
        s.hidden.remove(QStringLiteral("BTN2dospeppol"));
        s.hidden.remove(QStringLiteral("BTNdospeppol"));
        // For purchases and sales the buttons are visible even when the window is unavailable;
        // they are then merely disabled.
        if (in.canOpenPeppol)
            on({"BTN2dospeppol", "BTNdospeppol"});
        if (in.journalSelected)
            on({"BTNscan_verplaats", "BTNscan_GeefDefNummer"});
        else
            s.hiddenTabs << QStringLiteral("TABscan");
    }
    if (in.kind == QLatin1String("F"))
        on({"BTNcoda", "BTNcoda_uploadwatchfolder"});
    if (in.kind == QLatin1String("D"))
        on({"BTNsoda"});
    if (in.kind == QLatin1String("A") && in.btwDossierSoort == 1) {
        s.hiddenTabs.remove(QStringLiteral("TABrapporten"));
        on({"BTNrapport_wg"});
    }

    if (in.tableOpen) {
        if (in.journalSelected && user && in.overview)
            on({"BTNtoevoegen", "BTN2toevoegen", "BTNverwijderenAll"});
        if (in.journalSelected && in.hasScanJournal) {
            s.hidden << QStringLiteral("BTNuploaddocumenten");
            if (in.canOpenPeppol)
                on({"BTNdospeppol"});
        }
        if (in.hasRow) {
            const bool rowAV = in.rowKind == QLatin1String("A") || in.rowKind == QLatin1String("V");
            const bool rowFD = in.rowKind == QLatin1String("F") || in.rowKind == QLatin1String("D");
            // A viewer may open rows of status 0 or 2 only; from level 2 on the status doesn't
            // matter.
            if (user || in.rowStatus == 0 || in.rowStatus == 2)
                on({"BTNopenen", "BTN2openen"});
            if (user) {
                if (in.journalSelected && in.overview) {
                    on({"BTNControleren", "BTN2controleren", "BTNAfdrukken", "BTN2afdrukken", "BTNboekenAll",
                        "BTN2boekenall", "BTNscan_setmarkeronpdf"});
                    if (in.kind != QLatin1String("F"))
                        on({"BTNverplaatsen"});
                }
                on({"BTNlockstatus", "BTNaccept", "BTNreject", "BTNacceptdata", "BTNsnelreject"});
                if (rowAV)
                    on({"BTNdeleteafpunting", "BTNedith"});
                if (rowFD)
                    on({"BTNedith"});
                if (in.rowKind != QLatin1String("F"))
                    on({"BTNcopydoc"});
                s.lockText = in.rowLock != 0 ? QStringLiteral("Document Deblokkeren")
                                             : QStringLiteral("Document Blokkeren");
                // Status 0 or 1 can be deleted and booked, exactly 2 can be reopened while the
                // year isn't closed, and higher values get neither.
                if (in.rowStatus < 2)
                    on({"BTNverwijderen", "BTNboeken", "BTN2boeken"});
                if (in.rowStatus == 2 && !in.yearClosed)
                    on({"BTNterugopenen"});
            }
            // Opening needs the window that shows the row; until its module is there the
            // command stays off.
            const bool viewer = !user && in.rowStatus == 0 && in.rowIsScan && rowAV;
            // The same scan row of kind A with status 0 asks for canViewScan at level 1 but for
            // canOpenAV at level 2. A row of a kind other than A, V, F or D can't be opened at
            // all.
            const bool canOpen = viewer ? in.canViewScan : rowAV ? in.canOpenAV : rowFD && in.canOpenFD;
            if (!canOpen)
                off({"BTNopenen", "BTN2openen"});
        }
    }

    // Level 1 always ends up here, whatever the year. Browsing, checking and printing stay as they
    // were set.
    const bool readOnly = (in.dtype == 2 && in.kind == QLatin1String("D")) || !in.yearBookable || in.yearClosed
                          || in.level < 2;
    if (readOnly) {
        off({"BTNtoevoegen", "BTN2toevoegen", "BTNboeken", "BTN2boeken", "BTNboekenAll", "BTN2boekenall",
             "BTNterugopenen", "BTNverwijderenAll", "BTNimporteren", "BTNimportother", "BTNedith", "BTNcopydoc"});
        // Level 4 keeps the delete command even in a closed year, provided the row's status
        // enabled it above.
        if (in.level != 4)
            off({"BTNverwijderen"});
    }
    // Financial and miscellaneous documents are added through the financial module's
    // dialogs; until they are there the add commands stay off for those kinds.
    if ((in.kind == QLatin1String("F") || in.kind == QLatin1String("D")) && !in.canAddFD)
        off({"BTNtoevoegen", "BTN2toevoegen"});
    // Hidden wins over enabled. With a scan journal of another kind than A or V, for instance,
    // BTNdospeppol was enabled above while still hidden, and is removed here.
    for (const QString &h : s.hidden)
        s.enabled.remove(h);
    return s;
}

// The time of day is dropped first. For 15 January and 30 days, "F" gives 14 February; any other
// value counts from 1 February and gives 3 March in a year without a leap day. Starting from day 1
// keeps the month step free of month-end clamping, and December rolls into the next year.
double DueDate(double documentDate, int days, const QString &mf)
{
    const QDate d = ksb::rtl::toQDate(std::floor(documentDate));
    if (mf.trimmed().toUpper() == QLatin1String("F"))
        return ksb::rtl::dateToDateTime(d.addDays(days));
    const QDate firstOfNext = QDate(d.year(), d.month(), 1).addMonths(1);
    return ksb::rtl::dateToDateTime(firstOfNext.addDays(days));
}

// Only the length after trimming is tested, not whether the characters are digits. Text of another
// length comes back untrimmed.
QString FormatGM(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 12)
        return text;
    return QStringLiteral("+++") + t.left(3) + u'/' + t.mid(3, 4) + u'/' + t.mid(7, 5) + QStringLiteral("+++");
}

// On failure `value` keeps what the caller had in it.
bool ParseTypedAmount(const QString &text, double &value)
{
    const std::optional<double> v = ReadAmount(text);
    if (v)
        value = *v;
    return v.has_value();
}

} // namespace ksb::documents
