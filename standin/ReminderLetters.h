#pragma once

// The letters of reminders, rendered from the template of their level (0 "1ste Rappel" to
// 3 "Alle Andere", which serves every later reminder; a level without a template of its
// own takes the nearest lower one that has one) on its paper size and layout:
// - the page sections: "DE" on every page under the rest, "HE" on the first page, "PH"
//   and "PF" on every page, "FO" on the last page;
// - the body from the template's body start down to its bottom margin: "BH" at the top
//   of the body of every page, "BO" and "BD" once per receivable of the reminder, then
//   "BT" and "BF"; a band that no longer fits starts a new page;
// - each object drawn as the designer draws it, its text the value of its variable (the
//   names of the designer's list of variables; a name without value shows nothing), a
//   fixed text in the customer's language with the variables it names replaced, and a
//   document text ("Documenttekst") in that language with its placeholders filled in.
// Rendering needs a QGuiApplication (fonts), as the report writer does.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <utility>

namespace ksb::standin {

// The PDF of one reminder's letter; empty when the reminder does not exist or no level
// has a template (`error` then says which).
QByteArray reminderLetterPdf(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr, QString *error = nullptr);

// The letters of several reminders (klnr, rapnr) in one PDF, each from a new page.
QByteArray reminderLettersPdf(QSqlDatabase db, int dossierId, const QList<std::pair<QString, int>> &reminders,
                              QString *error = nullptr);

// The test letter of a level: the dossier's latest reminder in that level's template, or
// an example customer with one receivable when the dossier has no reminder.
QByteArray testReminderPdf(QSqlDatabase db, int dossierId, int level, QString *error = nullptr);

// The values of a reminder's letter by variable name: the customer, the dossier and the
// totals. Empty when the reminder does not exist.
QHash<QString, QString> reminderLetterValues(QSqlDatabase db, int dossierId, const QString &klnr, int rapnr);

// A document text of the dossier in a language (0 the first) with the placeholders
// "{Naam}", "{Bedrag}", ... filled in from a reminder's values; empty when the text does
// not exist. A language without text takes the first.
QString reminderDocumentText(QSqlDatabase db, int dossierId, const QString &title, int language,
                             const QHash<QString, QString> &values);

} // namespace ksb::standin
