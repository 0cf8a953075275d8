#pragma once

// How one drawing object is drawn on a page: the designer's page and the letters the
// server renders from a template both draw every kind through DrawObject, so that a
// letter looks as its template does in the designer. One painter unit is one point.
//
// The caller gives what differs between the two: the place of the object's section on
// the page, the text it shows (the designer its variable's name, a letter its value) and
// the picture of an image.

#include <QFont>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class TSimpleDrawObject;

struct TDrawContext {
    QPointF origin;          // top-left of the object's section area on the page
    double sectionWidth = 0; // width of that area: centred texts are centred on it
    QString text;            // what a text, text box or translated text shows
    QImage picture;          // an image's dossier picture; null when there is none
    bool showMissing = false; // an image without picture is drawn as a dashed box with its name
};

// The font of a text kind: family (Arial when none), size in points, style bits.
QFont ObjectFont(const TSimpleDrawObject &o);
// The stroke of frames, text boxes and lines: colour, width Var5, style Var6.
QPen ObjectStroke(const TSimpleDrawObject &o);
// The stroke of a style number of frames, text boxes and lines.
Qt::PenStyle StrokeStyle(double var6);
// "R" and "N" right, "C" centred, anything else left.
Qt::Alignment ObjectAlignment(const QString &var2);
// The object's rectangle on the page in points; a text is as large as `c.text` in its
// font (several lines when it holds line breaks). Empty for a settings text.
QRectF ObjectRectOnPage(const TSimpleDrawObject &o, const TDrawContext &c);
// Draws the object (without any selection marks).
void DrawObject(QPainter &p, const TSimpleDrawObject &o, const TDrawContext &c);
