#pragma once

#include <QString>

// Paths built from outside input (a dossier or login name, a server's file name or
// extension, a journal code) and the local folders the toolkit's files live in.
namespace ksb::misc {

// One path component made safe: separators ("/", "\"), NUL and other control characters
// become "_", blanks around are trimmed, and "", "." and ".." become "_"; a name of more
// than 255 bytes (UTF-8) is shortened before its extension. The result can never leave
// the folder it is joined to, and a file system takes it as one name.
QString safePathComponent(const QString &name);

// The name part of a file name from outside, after its last "/" or "\" ("../x.pdf" and
// "C:\\map\\x.pdf" give "x.pdf"), made safe as above: the name a file of the server
// is saved under in a local folder.
QString safeFileNamePart(const QString &name);

// True when `path`, once resolved (".." and symbolic links of existing parts), lies inside
// `folder` (or is the folder itself).
bool isInsideFolder(const QString &folder, const QString &path);

// The path of `fileName` in `folder` whatever its case ("Local.par" finds "Local.Par"):
// the exact spelling when it exists, else the first entry that matches without regard to
// case, else folder + fileName as given.
QString findFileNoCase(const QString &folder, const QString &fileName);

// The program folder and the local data root, each ending with "/". Set at start by the
// data module; read by the per-dossier settings files.
void setLocalFolders(const QString &programFolder, const QString &dataFolder);
QString programFolder();
QString dataFolder();

// Folder that holds the per-dossier settings files, ending with "/": "Dossiers" in the
// program folder when that can be written, else "Dossiers" under the data root (an
// installed program folder is usually read-only).
QString dossierFilesRoot();
// The other candidate, read when a file is not found in dossierFilesRoot().
QString dossierFilesFallbackRoot();

} // namespace ksb::misc
