/*
 * Sets the paging buttons after a read: with size 50, 50 arrived records enable next and 49 do
 * not.
 */
#include "RecordPages.h"

#include <QPushButton>

namespace ksb::session {

void RecordPages::ShowButtons(int arrived, int size, QPushButton *prior, QPushButton *next) const
{
    const bool paged = From != -1;
    next->setEnabled(paged && arrived >= size);
    prior->setEnabled(paged && Page != 1);
}

} // namespace ksb::session
