#include "LedgerFixture.h"
