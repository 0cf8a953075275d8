#pragma once

// The version record exchanged with the update server. Its class name, field names,
// field order and field types are part of the server interface.

#include "Record.h"

#include <QString>

class TQVVersion : public ksb::datasnap::Record {
    KSB_RECORD(UPDATE500Objects, TQVVersion)

public:
    QString OSversion; // "Win32", "Win64", "MACOSX64" or "MACARM64"
    QString App; // module code: "KSB", "COM", "ADM" or "POS"
    int QVVersie = 0; // product version
    int AppVersie = 0; // module version
    int ServerVersie = 0; // server-interface version
    int InterneVersie = 0; // internal build number
    int ClientVersie = 0; // client build number
    QString FileNames; // a build's file list (one per line) or the one file asked for
    bool IsBeta = false;
    bool Actief = false;

    // Empties the texts, zeroes the numbers; not a beta, active. The updater itself
    // sends its records without calling this (Actief stays false).
    void Initialiseer();
    // "QV.App.Server.Intern.Client", followed by " Beta" for a beta build.
    QString ToString() const;
    // OS\App\QV\App\Server\Client (the internal build number is no part of it).
    QString ToFolder() const;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

namespace ksb::updater {
// Registers the updater's record classes with the record registry.
void RegisterUpdateRecordClasses();
} // namespace ksb::updater
