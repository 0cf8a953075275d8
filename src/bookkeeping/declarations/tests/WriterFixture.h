#pragma once

#include "BTWGenerator.h"
#include "QStringPrinting.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace ksb::declarations::test {

// Compares with tests/golden/<name>; with KSB_WRITE_GOLDEN=1 in the environment the file
// is (re)written instead, to be read by a person before it is committed.
void expectGolden(const QString &name, const QByteArray &actual);

// The schema's verdict ("" when valid) for a schema under ../shared/data; tests that need
// it skip when that folder is absent.
bool haveSchemas();
QString verdict(const QByteArray &document, const QString &schema);

// The demo declarant, valid for every check.
struct Declarant {
    QString vat = QStringLiteral("0202239951");
    QString name = QStringLiteral("Demo NV");
    QString street = QStringLiteral("Kerkstraat 1");
    QString zip = QStringLiteral("9000");
    QString city = QStringLiteral("Gent");
    QString country = QStringLiteral("BE");
    QString email = QStringLiteral("info@demo.be");
    QString phone = QStringLiteral("09/123.45.67");
};

// A VAT return of one declarant and period; `data` adds the grids (between the data
// start and end tags), `before` may add a deduction block.
QByteArray vatReturn(const Declarant &d, int kw,
    const std::function<void(TIV2207Object &)> &data,
    const std::function<void(TIV2207Object &)> &before = {}, const QString &comment = {});

// The lines of a document without the element that starts on the line `startTag`
// through its end tag.
QByteArray withoutBlock(const QByteArray &document, const QByteArray &startTag,
    const QByteArray &endTag);

} // namespace ksb::declarations::test
