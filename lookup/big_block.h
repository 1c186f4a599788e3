// Memory for the large tables of a loaded index.
#ifndef KORMILAN_LOOKUP_BIG_BLOCK_H
#define KORMILAN_LOOKUP_BIG_BLOCK_H

#include <cstddef>
#include <memory>
#include <new>

namespace kormil::lookup {

// A zero-filled block of memory, aligned to 64 bytes. A block of a
// megabyte or more is aligned to 2 MiB and, on Linux, the kernel is asked
// to back it with huge pages: random lookups over tables of many megabytes
// then spend far less time on address translation.
class BigBlock {
 public:
  BigBlock() = default;
  // Allocates `size` bytes; throws std::bad_alloc when out of memory.
  explicit BigBlock(size_t size);

  char* data() const { return data_.get(); }
  size_t size() const { return size_; }

 private:
  // Frees with the alignment the block was allocated with.
  struct Free {
    std::align_val_t align;
    void operator()(char* p) const { ::operator delete(p, align); }
  };
  std::unique_ptr<char, Free> data_{nullptr, Free{std::align_val_t{64}}};
  size_t size_ = 0;
};

}  // namespace kormil::lookup

#endif
