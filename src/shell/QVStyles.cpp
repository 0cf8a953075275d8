/*
 * Constructing the style object gives the three global status colours their values.
 */
#include "QVStyles.h"

TStyleModule::TStyleModule(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("StyleModule"));
    StatusColorOk = 0xFF4C654C;
    StatusColorWarning = 0xFFCD7A30;
    StatusColorError = 0xFF702D2D;
}
