/*
 * Passes the request for the openings workbook to the office layer's shared workbook writer.
 */
#include "OpeningsTemplate.h"

#include "WorkbookFiles.h"

namespace ksb::settings {

void WriteOpeningsTemplate(const QString &path)
{
    ksb::office::workbookFiles().writeOpeningsTemplate(path);
}

} // namespace ksb::settings
