/*
 * Maps class names to factories behind a shared mutex: add() takes it exclusively, isRegistered()
 * and create() share it, so lookups on several threads do not hold each other up.
 */
#include "RecordRegistry.h"

#include <mutex>

namespace ksb::datasnap {

RecordRegistry &RecordRegistry::instance()
{
    static RecordRegistry registry;
    return registry;
}

void RecordRegistry::add(const QString &qualifiedName, Factory factory)
{
    std::unique_lock lock(m_lock);
    if (!m_factories.contains(qualifiedName))
        m_factories.insert(qualifiedName, std::move(factory));
}

bool RecordRegistry::isRegistered(const QString &qualifiedName) const
{
    std::shared_lock lock(m_lock);
    return m_factories.contains(qualifiedName);
}

std::unique_ptr<Record> RecordRegistry::create(const QString &qualifiedName) const
{
    Factory factory;
    {
        std::shared_lock lock(m_lock);
        auto it = m_factories.constFind(qualifiedName);
        if (it == m_factories.constEnd())
            return nullptr;
        // The factory is copied out so that the record's constructor runs after the lock is
        // released.
        factory = it.value();
    }
    return factory();
}

} // namespace ksb::datasnap
