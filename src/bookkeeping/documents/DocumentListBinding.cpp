/*
 * Registers as observer of one table at a time and turns its cursor moves and resets into a call
 * of the owner's callback. The notice of destruction clears the pointer, so a later detach() makes
 * no call on the vanished table.
 */
#include "DocumentListBinding.h"

namespace ksb::documents {

using ksb::memtable::TFDMemTable;

DocumentListBinding::DocumentListBinding(std::function<void()> onRowChanged) : m_onRowChanged(std::move(onRowChanged))
{
}

DocumentListBinding::~DocumentListBinding()
{
    detach();
}

void DocumentListBinding::follow(TFDMemTable *list)
{
    detach();
    m_list = list;
    if (m_list)
        m_list->addObserver(this);
    m_enabled = true;
}

void DocumentListBinding::detach()
{
    if (m_list)
        m_list->removeObserver(this);
}

void DocumentListBinding::tableDid(Change c, int)
{
    if (c == Change::Destroyed) {
        m_list = nullptr;
        m_enabled = false;
        return;
    }
    if (c == Change::CursorMoved || c == Change::Reset)
        m_onRowChanged();
}

} // namespace ksb::documents
