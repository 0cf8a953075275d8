#pragma once

// The words of a PDF the stand-in rendered, every page, separated by single blanks: what a
// reader of the document sees, whatever the fonts and layout.

#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>
#include <QString>

inline QString pdfWords(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    QString text;
    for (int page = 0; page < doc.pageCount(); ++page)
        text += doc.getAllText(page).text() + u'\n';
    return text.simplified();
}
