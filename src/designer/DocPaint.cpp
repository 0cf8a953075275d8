/*
 * Turns one layout object into paint calls in three steps: stored numbers and letters become Qt
 * fonts, pens and alignments, then the object's rectangle on the page is worked out, then the
 * object is drawn. Kode picks the branch in both ObjectRectOnPage and DrawObject, so a new kind
 * needs a place in both. Positions are shifted by the section's origin from the caller's context,
 * and nothing is kept between calls.
 */
#include "DocPaint.h"

#include "DocModel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QColor argb(quint32 c)
{
    return QColor::fromRgba(c);
}

// Var7 works inversely: 0 means filled and another whole number means no fill. It is rounded
// first, so 0.2 still counts as 0.
bool filled(const TSimpleDrawObject &o)
{
    return std::nearbyint(o.Var7) == 0;
}

} // namespace

QFont ObjectFont(const TSimpleDrawObject &o)
{
    QFont f(o.FntName.isEmpty() ? QStringLiteral("Arial") : o.FntName);
    f.setPixelSize(std::max(o.FntSize, 1)); // one painter unit is one point
    f.setBold(o.FntStyle & 1);
    f.setItalic(o.FntStyle & 2);
    f.setUnderline(o.FntStyle & 4);
    f.setStrikeOut(o.FntStyle & 8);
    return f;
}

Qt::PenStyle StrokeStyle(double var6)
{
    switch (int(std::nearbyint(var6))) {
    case 0: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

QPen ObjectStroke(const TSimpleDrawObject &o)
{
    const int width = int(std::nearbyint(o.Var5));
    const Qt::PenStyle style = StrokeStyle(o.Var6);
    if (style == Qt::NoPen)
        return Qt::NoPen;
    QPen pen(argb(o.FntFColor), std::max(width, 0));
    pen.setStyle(style);
    // Width 0 gives a hairline that stays one device pixel wide at any zoom.
    if (width == 0)
        pen.setCosmetic(true);
    return pen;
}

Qt::Alignment ObjectAlignment(const QString &var2)
{
    const QString a = var2.trimmed();
    if (a == QLatin1String("R") || a == QLatin1String("N"))
        return Qt::AlignRight;
    if (a == QLatin1String("C"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

QRectF ObjectRectOnPage(const TSimpleDrawObject &o, const TDrawContext &c)
{
    if (o.Kode == 6) {
        auto &line = static_cast<const TLijnObj &>(o);
        // The rectangle grows by at least 2 points on each side, so a horizontal line of width 1
        // still gets one that is 4 points high.
        const double half = std::max(2.0, o.Var5 / 2);
        return QRectF(line.StartPoint(), line.EndPoint()).normalized().adjusted(-half, -half, half, half).translated(c.origin);
    }
    if (o.Kode == 3 || o.Kode == 4 || o.Kode == 5 || o.Kode == 10)
        return o.Placement().translated(c.origin);
    auto *t = dynamic_cast<const TTextObj *>(&o);
    if (!t || o.Kode == 12)
        return QRectF();
    const QFontMetricsF fm(ObjectFont(o));
    const QSizeF size = fm.size(0, c.text);
    // An empty text keeps a rectangle of 4 points by one line height instead of shrinking to
    // nothing.
    const double w = std::max(size.width(), 4.0);
    const double h = std::max(size.height(), fm.height());
    double left = CmToPt(o.Xpos);
    const QString align = t->Alignment();
    // For R, Xpos is the right edge. For C it is ignored: a text 100 wide in a section 500 wide
    // starts at 200.
    if (align == QLatin1String("R"))
        left -= w;
    else if (align == QLatin1String("C"))
        left = (c.sectionWidth - w) / 2;
    return QRectF(left, o.TopInPoints(), w, h).translated(c.origin);
}

void DrawObject(QPainter &p, const TSimpleDrawObject &o, const TDrawContext &c)
{
    const QRectF r = ObjectRectOnPage(o, c);
    p.save();
    if (o.Kode == 6) {
        auto &line = static_cast<const TLijnObj &>(o);
        p.setPen(ObjectStroke(o));
        p.drawLine(line.StartPoint() + c.origin, line.EndPoint() + c.origin);
    } else if (o.Kode == 3) {
        if (!c.picture.isNull()) {
            p.drawImage(r, c.picture, QRectF(c.picture.rect()));
        } else if (c.showMissing) {
            p.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.5, Qt::DashLine));
            p.drawRect(r);
            QFont small(QStringLiteral("Arial"));
            small.setPixelSize(6);
            p.setFont(small);
            p.drawText(r, Qt::AlignCenter, o.Var1());
        }
    } else if (o.Kode == 4 || o.Kode == 5 || o.Kode == 10) {
        p.setPen(ObjectStroke(o));
        p.setBrush(filled(o) ? QBrush(argb(o.FntBColor)) : QBrush(Qt::NoBrush));
        p.drawRect(r);
        if (o.Kode != 4) {
            auto &box = static_cast<const TTekstVakObj &>(o);
            p.setFont(ObjectFont(o));
            // The frame's pen has to be replaced here, because drawText takes its colour from the
            // pen and the frame's style may be no line.
            p.setPen(argb(o.FntFColor));
            p.drawText(box.LabelRect().translated(r.topLeft()), Qt::AlignTop | Qt::TextWordWrap | ObjectAlignment(o.Var2()),
                       c.text);
        }
    } else if (dynamic_cast<const TTextObj *>(&o) && o.Kode != 12) {
        if (filled(o))
            p.fillRect(r, argb(o.FntBColor));
        p.setFont(ObjectFont(o));
        p.setPen(argb(o.FntFColor));
        p.drawText(r, Qt::AlignTop | ObjectAlignment(o.Var2()), c.text);
    }
    p.restore();
}
