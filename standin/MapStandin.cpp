/*
 * Serves made-up map tiles and address lookups over HTTP, computed from the request alone, so the
 * same request gets the same answer. start() registers two routes on the listener, and each passes
 * the shared key check before doing its work. A tile request is range-checked and then drawn by
 * tilePng; an address goes to geocode. The handlers run on the server's threads and use the
 * object's options and atomic counters, so the object must outlive the listening.
 */
#include "MapStandin.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <httplib.h>

namespace ksb::standin {

namespace {

struct Town {
    const char *name;
    double latitude, longitude;
};

// Order matters: geocode takes the first entry found in the text, so "Gentbrugge" gives Gent, not
// Brugge.
const Town kTowns[] = {{"Gent", 51.0543, 3.7174},      {"Antwerpen", 51.2194, 4.4025}, {"Brussel", 50.8503, 4.3517},
                       {"Leuven", 50.8798, 4.7005},    {"Brugge", 51.2093, 3.2247},    {"Hasselt", 50.9307, 5.3325},
                       {"Mechelen", 51.0259, 4.4776},  {"Aalst", 50.9378, 4.0404},     {"Eindhoven", 51.4416, 5.4697},
                       {"Paris", 48.8566, 2.3522}};

QByteArray tilePng(int z, int x, int y)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(236, 240, 232));
    QPainter p(&image);
    p.setPen(QColor(200, 208, 196));
    for (int i = 0; i <= 256; i += 32) {
        p.drawLine(i, 0, i, 256);
        p.drawLine(0, i, 256, i);
    }
    // A road-like band whose place follows the tile's coordinates, so tiles differ.
    p.setPen(QPen(QColor(250, 250, 250), 6));
    // Stays within 28 to 227, inside the tile: x 1, y 2, z 3 gives 198 % 200 + 28 = 226.
    const int at = ((x * 37 + y * 61 + z * 13) % 200) + 28;
    p.drawLine(0, at, 256, 256 - at);
    p.setPen(QPen(QColor(180, 200, 230), 10));
    p.drawLine(at, 0, 256 - at / 2, 256);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray geocode(const QString &query)
{
    QJsonArray results;
    for (const Town &t : kTowns) {
        if (!query.contains(QLatin1String(t.name), Qt::CaseInsensitive))
            continue;
        // A place near the town's centre that the rest of the address decides.
        const QByteArray h = QCryptographicHash::hash(query.toUtf8(), QCryptographicHash::Md5);
        // Maps a hash byte to an offset: 0 gives -0.01 degrees, 128 gives 0, 255 just under +0.01.
        // The raw query is hashed, so other capitals or spacing move the point.
        const double dLat = (static_cast<unsigned char>(h[0]) - 128) / 128.0 * 0.01;
        const double dLon = (static_cast<unsigned char>(h[1]) - 128) / 128.0 * 0.015;
        results.append(QJsonObject{{"latitude", t.latitude + dLat},
                                   {"longitude", t.longitude + dLon},
                                   {"address", query.simplified()}});
        break;
    }
    return QJsonDocument(results).toJson(QJsonDocument::Compact);
}

} // namespace

MapStandin::MapStandin(MapOptions options) : m_options(std::move(options)) {}

MapStandin::~MapStandin()
{
    // Must come first: members are destroyed in reverse order, so the counters the handlers use
    // would go before the listener.
    stop();
}

void MapStandin::start()
{
    ListenerOptions listen;
    listen.bind = m_options.bind;
    listen.port = m_options.port;
    m_listener.start(listen, [this](httplib::Server &http) {
        // On false the 403 is already filled in, so the caller just returns.
        const auto keyed = [this](const httplib::Request &req, httplib::Response &res) {
            if (m_options.key.isEmpty() || QString::fromStdString(req.get_param_value("key")) == m_options.key)
                return true;
            res.status = 403;
            res.set_content(R"({"error":"invalid key"})", "application/json");
            return false;
        };
        // The digit limits keep the number conversions below from overflowing, and a minus sign
        // never matches.
        http.Get(R"(/tiles/(\d{1,2})/(\d{1,7})/(\d{1,7})\.png)",
                 [this, keyed](const httplib::Request &req, httplib::Response &res) {
                     if (!keyed(req, res))
                         return;
                     const int z = std::stoi(req.matches[1].str());
                     const long x = std::stol(req.matches[2].str());
                     const long y = std::stol(req.matches[3].str());
                     // The zoom test comes first because two digits allow 99, too large a shift.
                     // Zoom 2 allows x and y from 0 to 3.
                     if (z > 19 || x >= (1L << z) || y >= (1L << z)) {
                         res.status = 404;
                         return;
                     }
                     const QByteArray png = tilePng(z, static_cast<int>(x), static_cast<int>(y));
                     ++m_tiles;
                     res.set_content(png.constData(), static_cast<size_t>(png.size()), "image/png");
                 });
        http.Get("/geocode", [this, keyed](const httplib::Request &req, httplib::Response &res) {
            if (!keyed(req, res))
                return;
            // Counts lookups that find no town too.
            ++m_geocodes;
            const QByteArray body = geocode(QString::fromStdString(req.get_param_value("q")));
            res.set_content(body.constData(), static_cast<size_t>(body.size()), "application/json");
        });
    });
}

void MapStandin::stop()
{
    m_listener.stop();
}

} // namespace ksb::standin
