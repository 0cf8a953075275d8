#pragma once

#include <functional>
#include <QRect>
#include <QString>
#include <QStringList>

// The desktop services the client uses: opening documents and web pages, running a
// program that a settings file names, a draft mail, the task bar, Caps Lock, the
// clipboard and the default font. The only place where the client reaches the desktop
// directly for these things.

// Opens a web address (http or https), a mail link to an address ("mailto:" without a
// query) or a document with the desktop's program for it.
// Documents must lie in one of the client's own folders (program, data root and its
// sub-folders) and carry an extension of the document list (pdf, xml, html, txt, csv,
// xlsx, docx, png, jpg); anything else (a file that could run, no extension, a path
// outside those folders) is not opened. pParams is not passed on. Returns whether the
// request went to the desktop; the outcome of opening is not known.
bool ShellOpen(const QString &pFile, const QString &pParams = QString());
bool ShellOpenAllowed(const QString &pFile);

// Starts the program at an absolute path (a PDF printer, a spreadsheet program named in
// a settings file) with an argument list, never through a shell. False when the path is
// not absolute, not an executable file, or the program could not be started.
bool RunConfiguredProgram(const QString &absolutePath, const QStringList &args);

// A new mail in the desktop's mail program, shown to the user as an editable draft.
// With "xdg-email" on the path it opens the mail program's compose window (the HTML body
// as plain text, the recipient only ever as an address) and waits for its exit status;
// without it, when it fails, or when the recipient has an apostrophe that the tool cannot
// pass on safely, an unsent message file ("X-Unsent: 1") with the HTML body and the
// attachment is written to the temporary folder and opened. An empty attachment adds
// none. Throws std::runtime_error for a recipient or subject with a line break, a missing
// attachment file, or when nothing takes the message (the text names why and the file).
void CreateOutlookMail(const QString &pRecipient, const QString &pSubject, const QString &pHTMLBody,
    const QString &pAttachment);

// The task bar's screen rectangle: the strip of the primary screen that windows may not
// use. False when the screen's whole area is available.
bool GetTaskbarRect(QRect &pRect);
// The same from a screen's full and available geometry.
bool TaskbarFromGeometry(const QRect &screen, const QRect &available, QRect &pRect);

// Appends the font families that printing can use.
void GetPrinterFonts(QStringList &pList);

// True when Caps Lock is on, as the keyboard's Caps Lock light tells it (the Shift keys
// do not matter); false where the system does not tell it.
bool CapsLockOn();
bool CapsLockOnIn(const QString &ledsFolder); // the same, reading the given LED folder

// Puts the text on the clipboard; false when there is no clipboard.
bool CopyToClipboard(const QString &pText);

// The client's default font, given to every control without a font of its own.
QString DefaultFontFamilyName(); // "Seguo UI"
int DefaultFontSize(); // 12 pixels
void InstallDefaultFont();

namespace ksb::ui {
// Starts programs for RunConfiguredProgram and runs xdg-email for CreateOutlookMail (true:
// it took the message); tests replace it to see what would run. Null restores the real
// ones (QProcess::startDetached; xdg-email waited for).
using ProgramLauncher = std::function<bool(const QString &program, const QStringList &args)>;
void setProgramLauncher(ProgramLauncher launcher);
} // namespace ksb::ui
