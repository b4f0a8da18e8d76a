#pragma once
// ConditionGroup: several conditions together - a chapter gate or the
// conditions of a character's challenge.
#include <algorithm>
#include <vector>

#include "framework/data/conditions/condition.h"

class ConditionGroup {
 public:
  explicit ConditionGroup(std::vector<Condition> list) : conditions(std::move(list)) {}

  // Every condition is met; stops at the first that is not. An empty group
  // passes.
  bool allMet() const {
    return std::all_of(conditions.begin(), conditions.end(),
                       [](const Condition& c) { return c.met(); });
  }
  // At least one condition is met.
  bool someMet() const {
    return std::any_of(conditions.begin(), conditions.end(),
                       [](const Condition& c) { return c.met(); });
  }

  std::vector<Condition> conditions;
};
