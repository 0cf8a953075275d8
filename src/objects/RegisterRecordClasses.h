#pragma once

// Registration of the shared record classes by their qualified names. Only registered
// classes can be created from the wire form or copied under a descendant class, so every
// program and test main calls RegisterRecordClasses() once at start.

#include "Record.h"

#include <QString>

#include <functional>
#include <memory>

namespace ksb::objects {

using RecordMaker = std::function<std::unique_ptr<ksb::datasnap::Record>()>;

// Adds one class under its qualified name; a second registration of a name is ignored.
void registerRecordMaker(const QString &wireClassName, RecordMaker maker);

// Registers T (made with makeRecord<T>, so with the defaults its constructor gives).
template <class T>
void registerRecordClass()
{
    registerRecordMaker(T::staticWireClassName(), [] { return ksb::datasnap::makeRecord<T>(); });
}

// An empty instance of a registered class, or nullptr for an unknown name.
std::unique_ptr<ksb::datasnap::Record> createRecord(const QString &wireClassName);
bool isRecordClassRegistered(const QString &wireClassName);

} // namespace ksb::objects

// Registers every record class of every unit; safe to call more than once.
void RegisterRecordClasses();
