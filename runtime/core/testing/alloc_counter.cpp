#include "runtime/core/testing/alloc_counter.h"

namespace rt::testing {

// Defined by the counting allocator when it is linked; weak fall-backs here.
[[gnu::weak]] std::size_t allocCounterRead();
[[gnu::weak]] bool allocCounterLinkedImpl();

static std::size_t readCount() { return allocCounterRead ? allocCounterRead() : 0; }

bool allocCounterLinked() { return allocCounterLinkedImpl ? allocCounterLinkedImpl() : false; }

AllocCounter::AllocCounter() : start_(readCount()) {}
AllocCounter::~AllocCounter() = default;
std::size_t AllocCounter::count() const { return readCount() - start_; }
void AllocCounter::reset() { start_ = readCount(); }

}  // namespace rt::testing
