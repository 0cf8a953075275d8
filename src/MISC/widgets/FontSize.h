#pragma once

#include <cmath>
#include <QFont>

namespace ksb::ui {

// The font made `factor` times larger, in the unit it is given in: the client's fonts
// are in pixels, where a point size is unknown (-1) and may not be multiplied.
inline QFont enlargedFont(QFont font, double factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace ksb::ui
