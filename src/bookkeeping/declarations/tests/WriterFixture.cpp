/*
 * Helpers that build a VAT return through TIV2207Object, check bytes against a golden file or a
 * schema, and cut one element out of a document. A test would usually pass the bytes of vatReturn
 * on to verdict or expectGolden.
 */
#include "WriterFixture.h"

#include "SchemaCheck.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace ksb::declarations::test {

void expectGolden(const QString &name, const QByteArray &actual)
{
    const QString path = QStringLiteral(KSB_DECLARATIONS_GOLDEN "/") + name;
    // Rewriting returns before the comparison, so with the variable set a run checks nothing about
    // the content.
    if (qEnvironmentVariableIntValue("KSB_WRITE_GOLDEN") == 1) {
        QDir().mkpath(QStringLiteral(KSB_DECLARATIONS_GOLDEN));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual);
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray expected = in.readAll();
    EXPECT_EQ(expected, actual) << "golden " << name.toStdString() << " differs";
}

bool haveSchemas()
{
    return !ksb::test::sharedDataDir().isEmpty();
}

QString verdict(const QByteArray &document, const QString &schema)
{
    return ksb::test::schemaErrors(document, ksb::test::sharedDataDir() + '/' + schema);
}

QByteArray vatReturn(const Declarant &d, int kw, const std::function<void(TIV2207Object &)> &data,
    const std::function<void(TIV2207Object &)> &before, const QString &comment)
{
    // The calls follow the nesting of the document, and the year is fixed at 2026, so the day of
    // the run does not change the output.
    TIV2207Object w;
    w.Start(1);
    w.StartVatRecord("1", d.vat, kw, "2026", d.name, d.street, d.zip, d.city, d.country,
        d.email, d.phone);
    if (before)
        before(w);
    w.StartDataRecord();
    data(w);
    w.EndDataRecord();
    w.EndVatRecord(false, false, false, comment);
    w.TheEnd();
    return w.Bytes();
}

QByteArray withoutBlock(const QByteArray &document, const QByteArray &startTag,
    const QByteArray &endTag)
{
    const qsizetype from = document.indexOf(startTag);
    const qsizetype to = document.indexOf(endTag, from);
    if (from < 0 || to < 0)
        return document;
    QByteArray out = document;
    // With the start tag at 100, the end tag at 150 and 10 bytes long, 62 bytes go.
    out.remove(from, to + endTag.size() + 2 - from); // with its CR LF
    return out;
}

} // namespace ksb::declarations::test
