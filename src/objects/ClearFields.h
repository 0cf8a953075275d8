#pragma once

// Shared by the record units' Initialiseren routines: empties the text fields listed.

#include <QString>

#include <initializer_list>

namespace ksb::objects {

inline void clearAll(std::initializer_list<QString *> texts)
{
    for (QString *s : texts)
        s->clear();
}

} // namespace ksb::objects
