// Text toolkit SM: the global instance and its lifetime.
#include "common/lstring_manager_unit.h"

#include "common/ldatabase_unit.h"

TStringManager SM;

TStringManager::TStringManager() = default;

// Releases the reference tables that were loaded.
TStringManager::~TStringManager() = default;
