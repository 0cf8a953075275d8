#pragma once

// Texts the dossier objects write into their fields.

#include <QString>

// The line break of texts kept on the server.
inline const QString kCRLF = QStringLiteral("\r\n");
