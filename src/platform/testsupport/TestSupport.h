#pragma once

#include <QString>

namespace ksb::test {

// Parses the GoogleTest flags; call first in a test main, before the Qt application.
void initTests(int &argc, char **argv);

// Runs every linked GoogleTest case; the caller has created the Qt application and run
// its own set-up (for example the registration of record classes). Returns the exit code.
int runAllTests();

// Folder of the shared sample data next to the checkout ("../shared/data"), or an
// empty string when it is absent (as on a user's machine); tests that need it skip.
QString sharedDataDir();

} // namespace ksb::test
