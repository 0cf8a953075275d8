#pragma once

#include <functional>
#include <QString>

// Whether the desktop has a program of its own for files of this file's type (asked of
// the desktop's file associations); where that cannot be asked, it is taken to have one.
bool DesktopHasProgramFor(const QString &pFile);
// Whether the desktop has a web browser to show a web page in (its program for https
// addresses); asked with the same query, type "x-scheme-handler/https".
bool DesktopHasBrowser();

namespace ksb::ui {
// Answers DesktopHasProgramFor with the file's MIME type; tests replace it to play a
// desktop with or without such a program. Null restores the real question.
using DesktopProgramQuery = std::function<bool(const QString &mimeType)>;
void setDesktopProgramQuery(DesktopProgramQuery query);
} // namespace ksb::ui
