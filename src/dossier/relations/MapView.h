#pragma once

// A map of our own for the relations map: tiles from an XYZ tile address
// ("http://host/tiles/{z}/{x}/{y}.png") in the web Mercator projection, markers with a
// title, dragging to pan and the wheel to zoom; and a geocoder asked with GET
// "?q=address" that answers a JSON array of {"latitude", "longitude", "address"}. Both
// services are settings of the installation with an optional key, sent as "key=" and
// never shown or logged. Requests go through ksb::net::httpGet and are handled as the
// answers arrive.
//
// Without a configured or reachable service the map area shows one line naming the
// service and the reason in place of tiles; an address that cannot be geocoded adds its
// line there.

#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace ksb::net {
struct HttpAnswer;
}

namespace ksb::relations {

struct MapServices {
    QString tileUrl;     // with {z}, {x} and {y}
    QString geocoderUrl; // the query goes in "q"
    QString key;         // optional

    // The [Map] group of the installation's Session.ini in the folder: TileUrl,
    // GeocoderUrl, Key.
    static MapServices fromSettings(const QString &parFolder);
};

struct GeoResult {
    double latitude = 0;
    double longitude = 0;
    QString address;
};

class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget *parent = nullptr);

    void setServices(const MapServices &services);
    void setCentre(double latitude, double longitude);
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    QPointF centre() const { return m_centre; }

    void addMarker(double latitude, double longitude, const QString &title);
    void clearMarkers();
    int markerCount() const { return static_cast<int>(m_markers.size()); }
    QStringList markerTitles() const;

    // Asks the geocoder; `done` runs on this thread with the results (none when the
    // address is not found) or, when the service cannot answer, with the reason.
    void geocode(const QString &address,
                 std::function<void(const QList<GeoResult> &results, const QString &error)> done);

    // The lines shown over the map (services that failed, addresses not found).
    QStringList notices() const { return m_notices; }
    void addNotice(const QString &line);
    int tilesShown() const { return static_cast<int>(m_tiles.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Marker {
        double latitude, longitude;
        QString title;
    };
    QPointF worldPixel(double latitude, double longitude) const;
    void requestTile(int z, int x, int y);
    QUrl withKey(QUrl url) const;
    QString serviceName(const QString &kind, const QString &url) const;
    static QString reasonOf(const ksb::net::HttpAnswer &answer);

    MapServices m_services;
    QPointF m_centre{51.049, 3.7421056};
    int m_zoom = 12;
    QList<Marker> m_markers;
    QStringList m_notices;
    QHash<QString, QPixmap> m_tiles;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    bool m_tilesFailed = false;
    QPoint m_dragFrom;
};

} // namespace ksb::relations
