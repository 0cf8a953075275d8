#pragma once

#include <QString>

// A window geometry read from the user's forms file. Width and Height are stored at
// scale 100; multiplying them by the current scale is the caller's work.
struct TMyFormPosition {
    bool IsSuccess = false; // a stored position was found
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    QString Periode; // not used by the forms file
};
