// The centralisation accounts window against the stand-in: the check, the lookup with
// Enter, the save, and a refused save.
#include "SettingsFixture.h"

#include "KSB9130.h"
