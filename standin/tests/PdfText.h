#pragma once

// The text of each page of a PDF as a viewer extracts it (Qt Pdf), and the size of its
// first page in points. With KSB_SCREENSHOTS set, page 1 is also kept there as a picture
// named `keepAs`, to be looked at.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline QStringList pdfPageTexts(const QByteArray &bytes, const QString &keepAs = QString(), QSizeF *firstPage = nullptr)
{
    QTemporaryDir tmp;
    QFile file(tmp.filePath(QStringLiteral("letter.pdf")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QPdfDocument pdf;
    EXPECT_EQ(pdf.load(file.fileName()), QPdfDocument::Error::None);
    QStringList pages;
    for (int page = 0; page < pdf.pageCount(); ++page)
        pages << pdf.getAllText(page).text();
    if (firstPage && pdf.pageCount() > 0)
        *firstPage = pdf.pagePointSize(0);
    if (const QString out = qEnvironmentVariable("KSB_SCREENSHOTS"); !out.isEmpty() && !keepAs.isEmpty()
        && pdf.pageCount() > 0)
        pdf.render(0, (pdf.pagePointSize(0) * 1.5).toSize()).save(QDir(out).filePath(keepAs));
    return pages;
}
