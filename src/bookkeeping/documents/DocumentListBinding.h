#pragma once

#include "MemTable.h"

#include <functional>

namespace ksb::documents {

// Follows the owner's list of documents for a document window: a move of its current
// row (or a new list) is passed on while the following is switched on. The list is not
// owned; when it goes away the window forgets it and stops following.
class DocumentListBinding : public ksb::memtable::TableObserver {
public:
    explicit DocumentListBinding(std::function<void()> onRowChanged);
    ~DocumentListBinding() override;
    DocumentListBinding(const DocumentListBinding &) = delete;
    DocumentListBinding &operator=(const DocumentListBinding &) = delete;

    // Follows another list (or none) and switches the following on.
    void follow(ksb::memtable::TFDMemTable *list);
    // Stops listening to the list.
    void detach();

    ksb::memtable::TFDMemTable *list() const { return m_list; }
    bool enabled() const { return m_enabled; }
    // An open list standing on a document.
    bool hasCurrentRow() const { return m_list && m_list->Active() && m_list->RecNo() > 0; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    void tableDid(Change c, int pos) override;

private:
    std::function<void()> m_onRowChanged;
    ksb::memtable::TFDMemTable *m_list = nullptr;
    bool m_enabled = false;
};

} // namespace ksb::documents
