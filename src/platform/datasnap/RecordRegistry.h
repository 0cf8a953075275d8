#pragma once

// The record classes that may be created from a name received over the wire (an
// allow-list). Every unit of records registers its classes once at start through
// RegisterRecordClasses(); a name that is not registered is never instantiated.

#include "Record.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <shared_mutex>

namespace ksb::datasnap {

class RecordRegistry {
public:
    using Factory = std::function<std::unique_ptr<Record>()>;

    // The process-wide registry. Registration happens at start; lookups may come from any
    // thread.
    static RecordRegistry &instance();

    // Registers T under T::staticWireClassName(); T is made through makeRecord<T>, so it
    // gets the defaults its constructor would give. A second registration of a name is
    // ignored, so registering twice (every test main does) is harmless.
    template <class T>
        requires std::is_base_of_v<Record, T>
    void registerClass()
    {
        add(T::staticWireClassName(), [] { return std::unique_ptr<Record>(makeRecord<T>()); });
    }

    void add(const QString &qualifiedName, Factory factory);
    bool isRegistered(const QString &qualifiedName) const;
    // A new record of the named class, or nullptr when the name is not registered.
    std::unique_ptr<Record> create(const QString &qualifiedName) const;

private:
    mutable std::shared_mutex m_lock;
    QHash<QString, Factory> m_factories;
};

} // namespace ksb::datasnap
