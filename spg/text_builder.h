// A short text built piece by piece without heap allocation for the usual
// lengths: the index keys and trace steps of the SPG rules, asked millions of
// times a run.
#ifndef KORMILAN_SPG_TEXT_BUILDER_H
#define KORMILAN_SPG_TEXT_BUILDER_H

#include <cstddef>
#include <string>
#include <string_view>

#include "casedata/counted_text.h"  // CopyBytes

// Up to 96 bytes stay on the stack; a longer text moves to the heap.
// Thread safety: none of its own; one builder belongs to one thread.
class TTextBuilder {
 public:
  TTextBuilder& Add(std::string_view part) {
    if (Long.empty() && Len + part.size() <= sizeof Short) {
      CopyBytes(Short + Len, part.data(), part.size());
      Len += part.size();
    } else {
      AddLong(part);
    }
    return *this;
  }
  // Valid until the next Add or the builder's end.
  std::string_view View() const { return Long.empty() ? std::string_view(Short, Len) : Long; }

 private:
  void AddLong(std::string_view part);
  char Short[96];
  std::size_t Len = 0;
  std::string Long;
};

inline void TTextBuilder::AddLong(std::string_view part) {
  if (Long.empty()) Long.assign(Short, Len);
  Long.append(part);
}

#endif
