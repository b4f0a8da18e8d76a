#pragma once
// MindList: the deduction puzzles by id.
#include <cstdint>
#include <memory>

#include "framework/data/data_list.h"
#include "framework/data/minds/mind.h"

class MindList : public DataListOf<Mind> {
 protected:
  MindList() = default;
  // Gives the mind its id and adds it.
  std::shared_ptr<Mind> addMind(std::uint32_t mindID, std::shared_ptr<Mind> mind) {
    if (!mind) return nullptr;
    mind->id = mindID;
    return addItem(std::move(mind));
  }
};
