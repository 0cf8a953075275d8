#pragma once

#include <QString>

namespace ksb::settings {

// The workbook in which users enter openings: sheets "Blad1" (active), "Blad2" and
// "Blad3"; row 1 of "Blad1" holds the bold headings of columns A to Q, and each column
// has the format of what the import reads from it. Raises ksb::office::WorkbookError when
// the file cannot be written.
void WriteOpeningsTemplate(const QString &path);

// The file name under which the template lives in the "Par" folder.
inline constexpr const char *kOpeningsTemplateName = "KSB_Openingen_XLSProfile.xlsx";

} // namespace ksb::settings
