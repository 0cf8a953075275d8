#pragma once

// The PEPPOL Directory's public search on loopback, for the participant lookup of the
// relation dialog: GET /search/1.0/json with q (free text, matched without regard to
// case against name, participant id and country), resultPageIndex (from 0) and
// resultPageCount (default 20, at most 100). Its register is the participants that
// D_PEPPOL_IDLookup reads, named as the demo relations carrying their id, and a
// generated list of companies: about 120 in all.

#include "Listener.h"

#include <QString>

namespace ksb::standin {

class Storage;

struct PeppolDirectoryOptions {
    QString bind = QStringLiteral("127.0.0.1");
    int port = 0; // 0: any free port
};

class PeppolDirectoryStandin {
public:
    PeppolDirectoryStandin(Storage &storage, PeppolDirectoryOptions options = {});
    ~PeppolDirectoryStandin();
    PeppolDirectoryStandin(const PeppolDirectoryStandin &) = delete;
    PeppolDirectoryStandin &operator=(const PeppolDirectoryStandin &) = delete;

    // Throws std::runtime_error when the port cannot be bound.
    void start();
    void stop();
    int port() const { return m_listener.port(); }
    // "http://bind:port/"
    QString baseUrl() const;

private:
    Storage &m_storage;
    PeppolDirectoryOptions m_options;
    Listener m_listener;
};

} // namespace ksb::standin
