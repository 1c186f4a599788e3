#include "lookup/big_block.h"

#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kormil::lookup {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeFrom = size_t{1} << 20;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

BigBlock::BigBlock(size_t size) : size_(size) {
  const size_t align = size >= kHugeFrom ? kHugePage : 64;
  const size_t bytes = RoundUp(size == 0 ? 1 : size, align);
  if (bytes < size) throw std::bad_alloc();
  // The aligned operator new of the language, not the C library's
  // aligned_alloc, which the Windows C runtime lacks.
  data_ = std::unique_ptr<char, Free>(
      static_cast<char*>(::operator new (bytes, std::align_val_t{align})),
      Free{std::align_val_t{align}});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only a hint: without huge pages the block works the same, only slower.
  if (align == kHugePage) madvise(data_.get(), bytes, MADV_HUGEPAGE);
#endif
  std::memset(data_.get(), 0, bytes);
}

}  // namespace kormil::lookup
