// Still to be built: no rule fires.
#include "spg/rule_sets.h"

void ApplyFixedListRules(TSpgContext&, TFixedRuleSet) {}
