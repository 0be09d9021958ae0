// Text toolkit SM: the global instance and its lifetime.
#include "common/lstring_manager_unit.h"

TStringManager SM;

TStringManager::TStringManager() = default;

