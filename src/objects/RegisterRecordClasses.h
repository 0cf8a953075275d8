#pragma once

// Registration of the shared record classes by their qualified names. Only registered
// classes can be created from the wire form or copied under a descendant class, so every
// program and test main calls RegisterRecordClasses() once at start.

#include "Record.h"
#include "RecordRegistry.h"

#include <QString>

#include <memory>

namespace ksb::objects {

// Registers T in the wire registry (made with makeRecord<T>, so with the defaults its
// constructor gives).
template <class T>
void registerRecordClass()
{
    ksb::datasnap::RecordRegistry::instance().registerClass<T>();
}

// An empty instance of a registered class, or nullptr for an unknown name.
std::unique_ptr<ksb::datasnap::Record> createRecord(const QString &wireClassName);
bool isRecordClassRegistered(const QString &wireClassName);

} // namespace ksb::objects

// Registers every record class of every unit; safe to call more than once.
void RegisterRecordClasses();
