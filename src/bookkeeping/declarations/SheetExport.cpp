/*
 * Carries a spreadsheet export from the dialog's fields to an opened workbook. The field helpers
 * create and read the column and row fields, and their reading side throws on bad input.
 * ExportCells runs the caller's cell maker, turns such an exception into a message, and hands the
 * cells to WriteExportWorkbook. That picks the file in the Temp folder, fills a profile copy or a
 * new workbook, and reports the outcome.
 */
#include "SheetExport.h"

#include "NewWorkbook.h"
#include "ProfileWorkbook.h"

#include "ClientVar.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "SafePath.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>

#include <stdexcept>

namespace ksb::declarations {

namespace {
const QString kBlankLine = QStringLiteral("\r\n\r\n");
}

QChar ColumnLetter(const QString &field)
{
    // Only the first character after trimming counts, so " ab" gives A; a digit in that place
    // raises as an empty field does.
    const QString text = field.trimmed();
    if (text.isEmpty() || !text.at(0).isLetter())
        throw std::runtime_error("Geen kolom opgegeven.");
    return text.at(0).toUpper();
}

int StartRow(const QString &field)
{
    // An empty field, "2.5" and "0" all raise, since toInt takes whole numbers only and rows count
    // from 1.
    bool ok = false;
    const int row = field.trimmed().toInt(&ok);
    if (!ok || row < 1)
        throw std::runtime_error("Geen geldige startrij opgegeven.");
    return row;
}

QLineEdit *StartRowField(int maximumWidth)
{
    auto *e = new QLineEdit(QStringLiteral("2"));
    e->setObjectName(QStringLiteral("EDStartRow"));
    // 1048576 is the last row of an .xlsx sheet. A validator still lets the field be left empty,
    // which is why StartRow tests the text again.
    e->setValidator(new QIntValidator(1, 1048576, e));
    e->setMaximumWidth(maximumWidth);
    return e;
}

QLineEdit *ColumnField(const char *name, const char *letter, int maxLength, int maximumWidth, const QString &pattern)
{
    auto *e = new QLineEdit(QLatin1String(letter));
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setMaximumWidth(maximumWidth);
    if (!pattern.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    // textEdited comes from typing and not from setText, so the handler does not call itself. The
    // validator sees the text before it is raised to upper case, so a pattern has to admit
    // lower-case letters as well.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
        if (text != text.toUpper())
            e->setText(text.toUpper());
    });
    return e;
}

bool ExportDialogKey(QDialog *dialog, QKeyEvent *event, QWidget *fileField, const std::function<void()> &exporteer)
{
    switch (event->key()) {
    case Qt::Key_F5:
        dialog->close();
        return true;
    case Qt::Key_F12:
        ksb::session::runReportingFailure(exporteer, dialog);
        return true;
    case Qt::Key_F3:
        fileField->setFocus();
        return true;
    default:
        return false;
    }
}

void PlainMessage(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, owner ? owner->windowTitle() : QString(), text, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("PlainMessage"));
    box.setProperty("presentedText", text);
    ksb::ui::Presenter::instance().exec(&box);
}

QString WriteExportWorkbook(QWidget *owner, const QString &profile, const QString &name,
                            const QList<ksb::office::CellValue> &cells)
{
    // The file name is appended directly, so TempFolder must end in a separator, as the fallback
    // does.
    const QString folder = ClientVar::TempFolder.isEmpty() ? QDir::tempPath() + u'/' : ClientVar::TempFolder;
    QDir().mkpath(folder);
    QString path;
    // Only the last suffix of the profile is dropped and the new one comes from the name:
    // "Jaar.v2.xlsx" with "Lijst.xlsx" gives "Jaar.v2 - Lijst.xlsx". A field of blanks counts as
    // no profile.
    if (!profile.trimmed().isEmpty()) {
        // The user's profile stays as it is: its copy in the Temp folder takes the values.
        path = folder
            + ksb::misc::safePathComponent(QFileInfo(profile.trimmed()).completeBaseName() + QStringLiteral(" - ") + name);
        try {
            ksb::office::FillProfileWorkbook(profile.trimmed(), path, cells);
        } catch (const ksb::office::WorkbookError &e) {
            PlainMessage(owner, QStringLiteral("Fout bij Openen Microsoft Excel.") + kBlankLine + e.message());
            return QString();
        }
    } else {
        path = folder + ksb::misc::safePathComponent(name);
        try {
            ksb::office::WriteNewWorkbook(path, cells);
        } catch (const ksb::office::WorkbookError &e) {
            PlainMessage(owner, QStringLiteral("FOUT : bij exporteren naar Excel.") + kBlankLine + e.message());
            return QString();
        }
    }
    PlainMessage(owner, QStringLiteral("Exporteren Succesvol"));
    ShellOpen(path);
    return path;
}

QString ExportCells(QWidget *owner, const QString &profile, const QString &name,
                    const std::function<QList<ksb::office::CellValue>()> &cells)
{
    // The cells are complete before a path is chosen, so a bad column or row field leaves no
    // half-made workbook behind.
    QList<ksb::office::CellValue> made;
    try {
        made = cells();
    } catch (const std::exception &e) {
        PlainMessage(owner, QStringLiteral("FOUT : bij exporteren naar Excel.") + kBlankLine + QString::fromUtf8(e.what()));
        return QString();
    }
    return WriteExportWorkbook(owner, profile, name, made);
}

} // namespace ksb::declarations
