#pragma once

// Field-by-field copying of shared records through their visitFields() lists, so that an
// Assign that copies "every field" cannot forget one when a field is added. Nested
// records, lists, string lists, fixed arrays and dictionaries are copied deeply: the
// target never shares an object with the source.

#include "Record.h"

#include <functional>
#include <memory>

namespace ksb::objects {

// Creates an empty instance of a registered record class by its qualified name, or
// nullptr. Set once at start (RegisterRecordClasses) so that a nested record of a
// descendant class (a TRPars field holding a report-parameter descendant) is copied
// under its own class.
using RecordFactory = std::function<std::unique_ptr<ksb::datasnap::Record>(const QString &)>;
void setRecordFactory(RecordFactory factory);

namespace detail {
// Copies the fields that visitSource lists into the fields that visitTarget lists,
// matching them by position and name; copying stops at the first field whose name or
// kind differs.
void copyVisited(const std::function<void(ksb::datasnap::FieldVisitor &)> &visitSource,
                 const std::function<void(ksb::datasnap::FieldVisitor &)> &visitTarget);
} // namespace detail

// A deep copy of a record under its own run-time class; nullptr for nullptr, or when the
// class is neither the one asked for nor known to the record factory.
std::unique_ptr<ksb::datasnap::Record> cloneRecord(const ksb::datasnap::Record *src);

template <class T>
std::unique_ptr<T> cloneAs(const T *src)
{
    std::unique_ptr<ksb::datasnap::Record> copy;
    if (src && src->wireClassName() == T::staticWireClassName()) {
        copy = ksb::datasnap::makeRecord<T>();
        auto *s = const_cast<T *>(src);
        auto *d = static_cast<T *>(copy.get());
        detail::copyVisited([s](ksb::datasnap::FieldVisitor &v) { s->visitFields(v); },
                            [d](ksb::datasnap::FieldVisitor &v) { d->visitFields(v); });
    } else {
        copy = cloneRecord(src);
    }
    auto *typed = dynamic_cast<T *>(copy.get());
    if (!typed)
        return nullptr;
    copy.release();
    return std::unique_ptr<T>(typed);
}

// Copies every field that Base declares (its inherited fields included) from src into
// dst; fields of classes derived from Base are left alone on both sides.
template <class Base>
void copyFields(Base &dst, const Base &src)
{
    if (&dst == &src)
        return;
    auto *s = const_cast<Base *>(&src); // visited for reading only
    detail::copyVisited([s](ksb::datasnap::FieldVisitor &v) { s->Base::visitFields(v); },
                        [&dst](ksb::datasnap::FieldVisitor &v) { dst.Base::visitFields(v); });
}

// Copies a plain record (TVersie, TServer) field by field.
template <class P>
    requires std::is_base_of_v<ksb::datasnap::PlainRecord, P>
void copyPlain(P &dst, const P &src)
{
    if (&dst == &src)
        return;
    auto *s = const_cast<P *>(&src);
    detail::copyVisited([s](ksb::datasnap::FieldVisitor &v) { s->P::visitFields(v); },
                        [&dst](ksb::datasnap::FieldVisitor &v) { dst.P::visitFields(v); });
}

} // namespace ksb::objects
