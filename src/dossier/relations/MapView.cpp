/*
 * Draws map tiles, markers and notices in one widget and looks up addresses with a geocoder.
 * Painting drives the tiles: paintEvent works out which ones cover the widget, draws those in
 * m_tiles and has requestTile fetch the rest, whose answers store a pixmap or a failure and cause
 * a new paint. Positions go through worldPixel, which gives the pixel in a square world at the
 * current zoom, and dragging reverses it. Until setServices supplies addresses, no request goes
 * out.
 */
#include "MapView.h"

#include "Network.h"
#include "SafePath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QUrlQuery>
#include <QWheelEvent>

#include <cmath>

namespace ksb::relations {

namespace {

constexpr int kTile = 256;
constexpr double kPi = 3.14159265358979323846;

// The zoom level is part of the key, so tiles of several levels share one table and zooming back
// can reuse them.
QString tileKey(int z, int x, int y)
{
    return QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y);
}

} // namespace

MapServices MapServices::fromSettings(const QString &parFolder)
{
    MapServices s;
    const QString path = ksb::misc::findFileNoCase(parFolder, QStringLiteral("Session.ini"));
    QSettings ini(path, QSettings::IniFormat);
    // An absent entry reads as an empty string, as does one of blanks after trimming. setServices
    // then reports an address as not set, and withKey adds no key.
    s.tileUrl = ini.value(QStringLiteral("Map/TileUrl")).toString().trimmed();
    s.geocoderUrl = ini.value(QStringLiteral("Map/GeocoderUrl")).toString().trimmed();
    s.key = ini.value(QStringLiteral("Map/Key")).toString().trimmed();
    return s;
}

MapView::MapView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(320, 240);
    setMouseTracking(false);
}

void MapView::setServices(const MapServices &services)
{
    m_services = services;
    m_notices.clear();
    // Tiles and failures belong to the previous address; a failure left standing would keep the
    // new one from being asked.
    m_tiles.clear();
    m_failed.clear();
    m_tilesFailed = false;
    if (m_services.tileUrl.isEmpty())
        addNotice(QStringLiteral("Kaartdienst: geen adres van de kaarttegels ingesteld (Map/TileUrl)."));
    if (m_services.geocoderUrl.isEmpty())
        addNotice(QStringLiteral("Geocodering: geen adres van de geocoder ingesteld (Map/GeocoderUrl)."));
    update();
}

void MapView::setCentre(double latitude, double longitude)
{
    // The x of this point is the latitude and the y the longitude, unlike the pixels from
    // worldPixel.
    m_centre = QPointF(latitude, longitude);
    update();
}

void MapView::setZoom(int zoom)
{
    m_zoom = std::clamp(zoom, 1, 19);
    update();
}

void MapView::addMarker(double latitude, double longitude, const QString &title)
{
    m_markers.append({latitude, longitude, title});
    update();
}

void MapView::clearMarkers()
{
    m_markers.clear();
    update();
}

QStringList MapView::markerTitles() const
{
    QStringList titles;
    for (const Marker &m : m_markers)
        titles << m.title;
    return titles;
}

void MapView::addNotice(const QString &line)
{
    // A failing service gives the same line for tile after tile; it is shown once.
    if (!m_notices.contains(line))
        m_notices << line;
    update();
}

QUrl MapView::withKey(QUrl url) const
{
    if (!m_services.key.isEmpty()) {
        QUrlQuery q(url);
        // Encoded beforehand because QUrlQuery leaves a '+' as it is, which servers commonly read
        // as a space.
        q.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(m_services.key)));
        url.setQuery(q);
    }
    return url;
}

// The service by its host only: the address may carry the key.
QString MapView::serviceName(const QString &kind, const QString &url) const
{
    const QUrl u(url);
    return QStringLiteral("%1 (%2)").arg(kind, u.host().isEmpty() ? url.left(40) : u.host());
}

// An empty result means success, and both callers test for that. The status comes first, so a 404
// is worded as the service's answer even when `failure` is set too.
QString MapView::reasonOf(const ksb::net::HttpAnswer &answer)
{
    using ksb::net::HttpAnswer;
    if (answer.status >= 400)
        return QStringLiteral("de dienst antwoordt %1").arg(answer.status);
    if (!answer.moduleError.isEmpty())
        return answer.moduleError;
    switch (answer.failure) {
    case HttpAnswer::Refused: return QStringLiteral("verbinding geweigerd");
    case HttpAnswer::HostNotFound: return QStringLiteral("server niet gevonden");
    case HttpAnswer::NoAnswer: return QStringLiteral("geen antwoord");
    case HttpAnswer::None: return QString();
    default: return QStringLiteral("netwerkfout %1").arg(answer.networkError);
    }
}

// Without a geocoder `done` runs before this returns, otherwise when the answer is handled.
void MapView::geocode(const QString &address,
                      std::function<void(const QList<GeoResult> &, const QString &)> done)
{
    if (m_services.geocoderUrl.isEmpty()) {
        done({}, QStringLiteral("geen geocoder ingesteld"));
        return;
    }
    QUrl url(m_services.geocoderUrl);
    QUrlQuery q(url);
    q.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(address)));
    url.setQuery(q);
    ksb::net::httpGet(this, withKey(url), 15000, [this, done = std::move(done)](const ksb::net::HttpAnswer &reply) {
        const QString reason = reasonOf(reply);
        if (!reason.isEmpty()) {
            addNotice(serviceName(QStringLiteral("Geocodering"), m_services.geocoderUrl) + QStringLiteral(": ") + reason);
            done({}, reason);
            return;
        }
        QList<GeoResult> results;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
        // A body that is not a JSON array gives no results and no error, like an address not
        // found. Entries whose coordinates are strings instead of numbers are skipped.
        for (const QJsonValue &v : doc.array()) {
            const QJsonObject o = v.toObject();
            if (!o.value(QStringLiteral("latitude")).isDouble() || !o.value(QStringLiteral("longitude")).isDouble())
                continue;
            results.append({o.value(QStringLiteral("latitude")).toDouble(), o.value(QStringLiteral("longitude")).toDouble(),
                            o.value(QStringLiteral("address")).toString()});
        }
        done(results, QString());
    });
}

QPointF MapView::worldPixel(double latitude, double longitude) const
{
    const double scale = kTile * std::pow(2.0, m_zoom);
    // The projection runs to infinity at the poles; cut off at this latitude, the world is a
    // square. At zoom 1 the scale is 512, and latitude 0, longitude 0 gives pixel (256, 256).
    const double lat = std::clamp(latitude, -85.05112878, 85.05112878) * kPi / 180.0;
    const double x = (longitude + 180.0) / 360.0 * scale;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / kPi) / 2.0 * scale;
    return {x, y};
}

void MapView::requestTile(int z, int x, int y)
{
    const QString key = tileKey(z, x, y);
    // Each repaint asks again for the tiles it lacks, so those under way or failed are turned away
    // here.
    if (m_services.tileUrl.isEmpty() || m_tilesFailed || m_pending.contains(key) || m_failed.contains(key))
        return;
    QString address = m_services.tileUrl;
    address.replace(QLatin1String("{z}"), QString::number(z))
        .replace(QLatin1String("{x}"), QString::number(x))
        .replace(QLatin1String("{y}"), QString::number(y));
    m_pending.insert(key);
    ksb::net::httpGet(this, withKey(QUrl(address)), 15000, [this, key](const ksb::net::HttpAnswer &reply) {
        m_pending.remove(key);
        const QString reason = reasonOf(reply);
        QPixmap tile;
        if (reason.isEmpty() && tile.loadFromData(reply.body)) {
            m_tiles.insert(key, tile);
        } else {
            // An error status or an unreadable image rules out this tile alone; a connection
            // failure stops all tile requests until setServices.
            m_failed.insert(key);
            // An unreachable service is reported once and not asked again.
            if (reply.failure != ksb::net::HttpAnswer::None && reply.status < 400)
                m_tilesFailed = true;
            addNotice(serviceName(QStringLiteral("Kaartdienst"), m_services.tileUrl) + QStringLiteral(": ")
                      + (reason.isEmpty() ? QStringLiteral("onleesbare kaarttegel") : reason));
        }
        update();
    });
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(229, 227, 223));
    const QPointF c = worldPixel(m_centre.x(), m_centre.y());
    // The world pixel at the widget's top left corner. With a width of 640 and the centre at x
    // 1000 it is 680, so columns 2 to 5 are needed.
    const QPointF origin = c - QPointF(width() / 2.0, height() / 2.0);
    const int count = 1 << m_zoom;
    const int x0 = static_cast<int>(std::floor(origin.x() / kTile));
    const int y0 = static_cast<int>(std::floor(origin.y() / kTile));
    const int x1 = static_cast<int>(std::floor((origin.x() + width()) / kTile));
    const int y1 = static_cast<int>(std::floor((origin.y() + height()) / kTile));
    for (int ty = y0; ty <= y1; ++ty) {
        if (ty < 0 || ty >= count)
            continue;
        for (int tx = x0; tx <= x1; ++tx) {
            // The world repeats from east to west: with 4 columns, -1 becomes column 3. Rows do
            // not repeat, so those past the poles were skipped above.
            const int wx = ((tx % count) + count) % count;
            const QPointF at(tx * kTile - origin.x(), ty * kTile - origin.y());
            const auto it = m_tiles.constFind(tileKey(m_zoom, wx, ty));
            if (it != m_tiles.constEnd())
                p.drawPixmap(at, *it);
            else
                requestTile(m_zoom, wx, ty);
        }
    }
    p.setRenderHint(QPainter::Antialiasing);
    for (const Marker &m : m_markers) {
        const QPointF at = worldPixel(m.latitude, m.longitude) - origin;
        QPainterPath pin;
        pin.moveTo(at);
        pin.cubicTo(at + QPointF(-12, -16), at + QPointF(-10, -30), at + QPointF(0, -30));
        pin.cubicTo(at + QPointF(10, -30), at + QPointF(12, -16), at);
        p.setPen(QPen(QColor(120, 20, 20), 1.5));
        p.setBrush(QColor(219, 68, 55));
        p.drawPath(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(at + QPointF(0, -21), 4, 4);
        if (!m.title.isEmpty()) {
            const QRectF box = p.fontMetrics().boundingRect(m.title).adjusted(-4, -2, 4, 2);
            // The text's rectangle is relative to its baseline, so its left and bottom are taken
            // out. The label is then centred, its lower edge 36 pixels above the tip and clear of
            // the 30 pixel pin.
            const QRectF label = box.translated(at + QPointF(-box.width() / 2 - box.left(), -36 - box.bottom()));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 220));
            p.drawRoundedRect(label, 3, 3);
            p.setPen(Qt::black);
            p.drawText(label, Qt::AlignCenter, m.title);
        }
    }
    if (!m_notices.isEmpty()) {
        const QString text = m_notices.join(u'\n');
        // Measured after tiles and markers are drawn, so the notices lie on top; 24 less in width
        // leaves 12 on both sides.
        QRectF box = p.fontMetrics().boundingRect(QRect(0, 0, width() - 24, height()), Qt::TextWordWrap, text);
        box.moveTo(12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRoundedRect(box.adjusted(-6, -4, 6, 4), 4, 4);
        p.setPen(QColor(140, 30, 30));
        p.drawText(box, Qt::TextWordWrap, text);
    }
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    m_dragFrom = event->position().toPoint();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint now = event->position().toPoint();
    // The centre moves against the mouse: dragging 10 pixels to the right shifts it 10 pixels
    // west.
    const QPointF c = worldPixel(m_centre.x(), m_centre.y()) - QPointF(now - m_dragFrom);
    m_dragFrom = now;
    const double scale = kTile * std::pow(2.0, m_zoom);
    const double lon = c.x() / scale * 360.0 - 180.0;
    const double n = kPi - 2.0 * kPi * c.y() / scale;
    // Undoes the projection of worldPixel: y at half the scale gives n = 0 and latitude 0, and y =
    // 0 gives n = pi and about 85.05.
    const double lat = 180.0 / kPi * std::atan(0.5 * (std::exp(n) - std::exp(-n)));
    setCentre(lat, lon);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    // One level per event, around the centre and not the mouse position; setZoom keeps it between
    // 1 and 19.
    setZoom(m_zoom + (event->angleDelta().y() > 0 ? 1 : -1));
}

} // namespace ksb::relations
