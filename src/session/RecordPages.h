#pragma once

// The record range a paged list read asks the server for: records From to To (1-based,
// inclusive) of the whole selection, -1 and -1 for every record, and the page shown. The
// list windows keep the three numbers as members; this names the steps on them once.

class QPushButton;

namespace ksb::session {

struct RecordPages {
    int &From, &To, &Page;

    // The first page of `size` records, or every record.
    void First(bool all, int size)
    {
        Page = 1;
        From = all ? -1 : 1;
        To = all ? -1 : size;
    }
    void Next(int size)
    {
        From += size;
        To += size;
        ++Page;
    }
    // False on the first page (nothing changes then).
    bool Prior(int size)
    {
        if (Page <= 1)
            return false;
        From -= size;
        To -= size;
        --Page;
        return true;
    }
    // The previous and next page buttons after a read that brought `arrived` records: both
    // off when every record was asked for; else next while a full page came and previous
    // past the first page.
    void ShowButtons(int arrived, int size, QPushButton *prior, QPushButton *next) const;
};

} // namespace ksb::session
