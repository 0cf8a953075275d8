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
// - The test reminder (report 9310) archives a PDF listing the texts of the stored
//   template of its level.
// With demo data: a "1ste Rappel" template using every kind of object.

namespace ksb::standin {

class StandinServer;

void installReminderTemplates(StandinServer &server);

} // namespace ksb::standin
