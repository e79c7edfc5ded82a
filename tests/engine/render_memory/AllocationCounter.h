#pragma once
// Counts the allocations made through the global operator new while counting is on. The
// replacement operators live in AllocationCounter.cpp, once for this whole test executable (they
// would take the sanitizer's new/delete checks away from the other test suites).

namespace memorytest {

void startCounting();
void stopCounting();
long countedAllocations();

// Counting works: one call of operator new while counting reads as one (guards against a
// replacement that is not in effect). Leaves the count at zero and counting off.
bool counterIsLive();

}  // namespace memorytest
