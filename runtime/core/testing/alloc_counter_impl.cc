// The counting operator new. Linked only into test and benchmark programs.
#include <cstdlib>
#include <new>

#include "runtime/core/testing/alloc_counter.h"

namespace {
// Only goes up, and separately on each thread, so AllocCounter can subtract its starting value.
thread_local std::size_t g_allocations = 0;

void* counted(std::size_t n) {
  ++g_allocations;
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* countedAligned(std::size_t n, std::align_val_t al) {
  ++g_allocations;
  std::size_t a = static_cast<std::size_t>(al);
  // Rounds up to a multiple of the alignment for aligned_alloc: 20 bytes at 16 gives 35 / 16 * 16
  // = 32. A size of 0 stays 0 and is replaced by one full alignment below.
  std::size_t size = (n + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, size ? size : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  // Does not go through counted(), because this form reports failure by returning null instead of
  // throwing.
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
// Both malloc and aligned_alloc memory is released by free, so the delete forms share one body.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace rt::testing {
std::size_t allocCounterRead() { return g_allocations; }
bool allocCounterLinkedImpl() { return true; }
}  // namespace rt::testing
