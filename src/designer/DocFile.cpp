/*
 * Turns a layout document into lines of text and then bytes, and such bytes back into a document.
 * Writing goes from DocumentToXml through ObjectToXml to EncodeLayoutFile; reading goes from
 * DecodeLayoutFile to ReadLayoutXml, which fills sections and objects as it walks the lines.
 * Reading depends on position: the document line comes first, sections start on the second line,
 * and objects follow one per line up to the closing section tag. A bad number throws ImportError
 * inside the reader, which returns the message as its result.
 */
#include "DocFile.h"

#include "DocModel.h"
#include "MiscFunctions.h"
#include "Windows1252.h"

#include <cmath>
#include <stdexcept>

namespace {

const QString kQuote = QStringLiteral("&quot;");

QString n2(double v)
{
    // QString::number uses a decimal point in every locale. A small negative such as -0.001 rounds
    // to "-0.00" and is written as 0.00; 12.3456 becomes 12.35, so a written file holds positions
    // to a hundredth.
    QString s = QString::number(v, 'f', 2);
    return s == QLatin1String("-0.00") ? QStringLiteral("0.00") : s;
}

QString escaped(const QString &v)
{
    return QString(v).replace(QLatin1Char('"'), kQuote);
}

QString attr(const char *name, const QString &value)
{
    // One arg call with both texts fills the places in a single pass, so a value that itself
    // contains %1 stays as it is. The leading space lets callers simply join attributes.
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
}

struct ImportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value of the line by the attribute rule; a quote written as &quot; comes back.
QString value(const QString &line, const char *name)
{
    return GetAttributeValue(QLatin1String(name), line).replace(kQuote, QStringLiteral("\""));
}

// A number of the line; `limit` bounds centimetres (0: no bound beyond finiteness).
double number(const QString &line, const char *name, double limit = 1000)
{
    bool ok = false;
    const QString text = value(line, name).trimmed();
    const double v = text.toDouble(&ok);
    if (!ok || !LayoutNumberProblem(QLatin1String(name), v, limit).isEmpty())
        throw ImportError(QStringLiteral("Ongeldige waarde voor %1: \"%2\"").arg(QLatin1String(name), text).toStdString());
    return v;
}

// Lenient where number() is strict: a missing or unreadable whole number, such as "12.5", gives
// the fallback and the import goes on.
int integer(const QString &line, const char *name, int fallback)
{
    bool ok = false;
    const int v = value(line, name).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// A number of lines of the line (missing: `fallback`), within 0 to kMaxLayoutLines.
int lineCount(const QString &line, const char *name, int fallback)
{
    const int v = integer(line, name, fallback);
    if (v < 0 || v > kMaxLayoutLines)
        throw ImportError(QStringLiteral("Ongeldige waarde voor %1: \"%2\"").arg(QLatin1String(name)).arg(v).toStdString());
    return v;
}

void objectFromXml(TSimpleDrawObject &o, const QString &line)
{
    // Every number is checked before any of them changes the object.
    const double xpos = number(line, "Xpos"), ypos = number(line, "Ypos");
    const double var3 = number(line, "Var3"), var4 = number(line, "Var4");
    const double var5 = number(line, "Var5", 0), var6 = number(line, "Var6", 0), var7 = number(line, "Var7", 0);
    const double var8 = number(line, "Var8");
    const int lijn = lineCount(line, "Lijn", 1);
    // No ImportError can arise from here on, because integer() falls back instead of throwing; a
    // bad number therefore leaves the object as it was, which matters when an existing object is
    // being refilled.
    o.LynNr = integer(line, "LynNr", 0);
    o.Xpos = xpos;
    o.Ypos = ypos;
    o.SetLijn(lijn);
    o.StoreVar1(value(line, "Var1"));
    o.SetVar2(value(line, "Var2"));
    if (o.Kode == 3) {
        o.StoreSize(var3, var4);
    } else {
        o.SetVar3(var3);
        o.SetVar4(var4);
    }
    o.Var5 = var5;
    o.Var6 = var6;
    o.Var7 = var7;
    o.Var8 = var8;
    o.Var9 = value(line, "Var9");
    o.FntName = value(line, "FntName");
    o.FntSize = integer(line, "FntSize", 0);
    o.FntStyle = integer(line, "FntStyle", 0);
    o.FntFColor = BGRToAlphaColor(integer(line, "FntFColor", 0));
    o.FntBColor = BGRToAlphaColor(integer(line, "FntBColor", 0));
    // Reads the same numbers 2 to 10 that ObjectToXml writes. The temporary byte array behind
    // constData lives until the end of the whole statement, so the name stays valid during the
    // call.
    if (auto *vt = dynamic_cast<TVertaaldObject *>(&o))
        for (int n = 2; n <= 10; ++n)
            vt->SetVertalingN(n, value(line, QStringLiteral("Vertaling%1").arg(n).toLatin1().constData()));
}

} // namespace

QString LayoutNumberProblem(const QString &name, double v, double limit)
{
    if (!std::isfinite(v) || (limit > 0 && std::fabs(v) > limit))
        return QStringLiteral("Ongeldige waarde voor %1: %2").arg(name, QString::number(v));
    return QString();
}

QString DocumentAttributes(const TDocument &doc)
{
    return attr("PaperSize", escaped(doc.PaperSize())) + QLatin1Char(' ') + attr("Orientation", escaped(doc.Layout()))
        + QLatin1Char(' ') + attr("BodyStart", n2(doc.BodyStart())) + QLatin1Char(' ')
        + attr("BodyStart2", n2(doc.BodyStart2())) + QLatin1Char(' ') + attr("BottomMarge", n2(doc.BottomMarge()))
        + QLatin1Char(' ');
}

QString ObjectToXml(const TSimpleDrawObject &o)
{
    QString s = QStringLiteral("<Object  Kode=\"%1\"").arg(o.Kode);
    s += attr("LynNr", QString::number(o.LynNr));
    s += attr("Xpos", n2(o.Xpos));
    s += attr("Ypos", n2(o.Ypos));
    s += attr("Lijn", QString::number(o.Lijn()));
    s += attr("Var1", escaped(o.Var1()));
    s += attr("Var2", escaped(o.Var2()));
    s += attr("Var3", n2(o.Var3()));
    s += attr("Var4", n2(o.Var4()));
    s += attr("Var5", n2(o.Var5));
    s += attr("Var6", n2(o.Var6));
    s += attr("Var7", n2(o.Var7));
    s += attr("Var8", n2(o.Var8));
    s += attr("Var9", escaped(o.Var9));
    s += attr("FntName", escaped(o.FntName));
    s += attr("FntSize", QString::number(o.FntSize));
    s += attr("FntStyle", QString::number(o.FntStyle));
    s += attr("FntFColor", QString::number(AlphaColorToBGR(o.FntFColor)));
    s += attr("FntBColor", QString::number(AlphaColorToBGR(o.FntBColor)));
    if (auto *vt = dynamic_cast<const TVertaaldObject *>(&o))
        for (int n = 2; n <= 10; ++n)
            s += attr(QStringLiteral("Vertaling%1").arg(n).toLatin1().constData(), escaped(vt->VertalingN(n)));
    return s + QStringLiteral("/>");
}

QStringList DocumentToXml(const TDocument &doc)
{
    QStringList lines{QStringLiteral("<Document") + DocumentAttributes(doc) + QStringLiteral(" >")};
    for (const auto &s : doc.AllSections) {
        lines << QStringLiteral("<Sectie Naam=\"%1\" AantalLijnen=\"%2\" LijnHoogte=\"%3\" >")
                     .arg(s->Sectie)
                     .arg(s->AantalLijnen())
                     .arg(n2(s->LijnHoogteInCM()));
        for (const auto &o : s->Objects())
            lines << ObjectToXml(*o);
        lines << QStringLiteral("</Sectie>");
    }
    lines << QStringLiteral("</Document>");
    return lines;
}

QByteArray EncodeLayoutFile(const QStringList &lines)
{
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    const QByteArray ansi = ksb::rtl::encodeWindows1252(text);
    // Decoding the encoded bytes again shows whether a character was lost; one character outside
    // Windows-1252 is enough to have the whole text written as UTF-8.
    if (ksb::rtl::decodeWindows1252(ansi) == text)
        return ansi;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QStringList DecodeLayoutFile(const QByteArray &bytes)
{
    const QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
                                                           : ksb::rtl::decodeWindows1252(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The break after the last line yields one empty entry, which is not a line. Empty input ends
    // up as an empty list this way.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString ReadLayoutXml(const QStringList &lines, TDocument *&active, const std::function<TDocument *()> &newDocument)
{
    // Shows all sections again on every way out, including a stop by an error. It holds a
    // reference to the pointer, so it acts on the document that `active` names at the end, which
    // may be one made further down.
    struct Finish {
        TDocument *&doc;
        ~Finish()
        {
            if (doc)
                doc->ShowAllSections();
        }
    } finish{active};
    try {
        if (!lines.isEmpty() && lines[0].contains(QLatin1String("<Document"))) {
            if (TDocument *doc = newDocument ? newDocument() : nullptr) {
                // Set before the numbers are checked, so that after a failed document line the
                // caller still gets the new document.
                active = doc;
                const QString &l = lines[0];
                // All numbers are read before the first setter, so a bad one leaves the page
                // settings untouched.
                const double bodyStart = number(l, "BodyStart"), bottom = number(l, "BottomMarge");
                const bool hasStart2 = !value(l, "BodyStart2").isEmpty();
                const double start2 = hasStart2 ? number(l, "BodyStart2") : 0;
                doc->SetPaperSize(value(l, "PaperSize"));
                doc->SetLayout(value(l, "Orientation"));
                doc->SetBodyStart(bodyStart);
                if (hasStart2)
                    doc->SetBodyStart2(start2);
                doc->SetBottomMarge(bottom);
            }
        }
        int i = 1;
        // Any other line between sections ends the reading without an error, and so does having no
        // document to read into.
        while (active && i < lines.size() && lines[i].contains(QLatin1String("<Sectie"))) {
            const QString &head = lines[i];
            const QString code = value(head, "Naam");
            active->FindOrAdd(code);
            active->SetSection(code);
            if (TSectie *s = active->ActieveSectie()) {
                const double lh = number(head, "LijnHoogte");
                s->SetAantalLijnen(lineCount(head, "AantalLijnen", 0));
                s->SetLijnHoogteInCM(lh);
            }
            for (++i; i < lines.size() && lines[i].trimmed() != QLatin1String("</Sectie>"); ++i) {
                TSectie *s = active->ActieveSectie();
                if (!s)
                    continue;
                bool ok = false;
                const int kode = value(lines[i], "Kode").toInt(&ok);
                if (!ok)
                    throw ImportError(QStringLiteral("Ongeldige Kode op regel %1.").arg(i + 1).toStdString());
                // Kind 12 refills an item the section already has under that LynNr; without one it
                // is made like the other kinds.
                if (kode == 12) {
                    if (TSimpleDrawObject *o = s->GetItem(integer(lines[i], "LynNr", 0))) {
                        objectFromXml(*o, lines[i]);
                        o->Update(true);
                        continue;
                    }
                }
                // A kind for which Make yields no object is skipped, unlike an unreadable Kode,
                // which ends the import.
                auto o = TSimpleDrawObject::Make(kode, s);
                if (!o)
                    continue;
                objectFromXml(*o, lines[i]); // a failure frees the object and ends the import
                s->AddControl(std::move(o))->Update(true);
            }
            ++i; // past "</Sectie>"
        }
    } catch (const ImportError &e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}
