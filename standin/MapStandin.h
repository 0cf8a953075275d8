#pragma once

// A tile source and a geocoder on loopback for the client's relations map:
// - GET /tiles/{z}/{x}/{y}.png: a 256 x 256 PNG tile (a light grid with the tile's
//   coordinates in its colour), for every tile of zoom levels 0 to 19;
// - GET /geocode?q=TEXT: a JSON array of results {"latitude", "longitude", "address"}
//   for an address naming one of a few Belgian and neighbouring towns (placed near the
//   town by the rest of the text), an empty array for any other address.
// With a key set, both answer 403 to a request without "key=" that key.

#include "Listener.h"

#include <QString>

#include <atomic>

namespace ksb::standin {

struct MapOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int port = 0; // 0: any free port
    QString key;  // required when not empty
};

class MapStandin {
public:
    explicit MapStandin(MapOptions options = {});
    ~MapStandin();
    MapStandin(const MapStandin &) = delete;
    MapStandin &operator=(const MapStandin &) = delete;

    // Throws std::runtime_error when the port cannot be bound.
    void start();
    void stop();
    int port() const { return m_listener.port(); }
    int tilesServed() const { return m_tiles.load(); }
    int geocodesServed() const { return m_geocodes.load(); }

private:
    MapOptions m_options;
    Listener m_listener;
    std::atomic<int> m_tiles{0};
    std::atomic<int> m_geocodes{0};
};

} // namespace ksb::standin
