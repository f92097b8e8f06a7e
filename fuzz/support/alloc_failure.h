// Allocation failure injection for host tests of libraries that allocate with the C heap
// (malloc, calloc, realloc, and operator new through them). A program that links
// talvern_alloc_failure has its heap calls pass through here: while a Failure is armed the
// allocation number `at` (0 = the first) fails, and every block allocated meanwhile is
// tracked so that a test can ask whether the code under test released what it took.
// Not for sanitizer builds, whose allocator stands in the same place.
#ifndef TALVERN_ALLOC_FAILURE_H
#define TALVERN_ALLOC_FAILURE_H

#include <stddef.h>

namespace alloc_failure {

class Failure {
 public:
  // at < 0: nothing fails, the allocations are only counted and tracked.
  explicit Failure(long at);
  ~Failure();
  Failure(const Failure &) = delete;
  Failure &operator=(const Failure &) = delete;
  // Whether the chosen allocation came (and failed).
  bool hit() const;
  // Allocations seen while armed.
  long count() const;
};

// Blocks allocated while a Failure was armed and not freed since (any thread).
size_t outstanding();
// Forgets the tracked blocks (after a test that keeps some on purpose).
void forget();

}  // namespace alloc_failure

#endif
