#pragma once

// The stand-in's reminder-letter templates:
// - B_RG_OpenDoc(level, model): the stored template rows as "RG" (section and object
//   rows in the order they were stored, each with the template's page settings "PL",
//   "BodyStart", "BottomMArge", "PaperSize"); a level without a template answers no rows.
// - B_RG_SaveDoc(level, model, title, layout, body start, bottom margin, paper size, two
//   invoice texts, rows): replaces the template of that level and model of the open
//   dossier. Needs a user's level; refuses a level outside 0 to 3, and a text longer than
//   its column, naming the section and line.
// - D_GetFontList: the font names the server renders letters with, one a line.
// - The test reminder (report 9310) archives the letter of its level rendered from the
//   stored template (ReminderLetters.h).
// With demo data: the letters "1ste Rappel" and "2de Rappel", using every kind of object.

#include <QSqlDatabase>

#include <memory>

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::standin {

class StandinServer;

void installReminderTemplates(StandinServer &server);

// The rows of the template of a level and model of the dossier as B_RG_OpenDoc gives them
// (no rows when the level has none).
std::unique_ptr<ksb::memtable::TFDMemTable> templateRows(QSqlDatabase db, int dossier, int soort, int model);

} // namespace ksb::standin
