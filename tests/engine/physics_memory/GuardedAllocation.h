#pragma once
// While a guard is alive, every operator new on the thread that made it places its block at the very
// end of its own pages, followed by a page that cannot be read: reading one byte past any block
// (in our code or in a library that reads what we allocated) stops the program with SIGSEGV.

namespace memorytest {

class GuardedAllocation {
public:
    GuardedAllocation();
    ~GuardedAllocation();
    GuardedAllocation(const GuardedAllocation&) = delete;
    GuardedAllocation& operator=(const GuardedAllocation&) = delete;

    // How many blocks were guarded since this guard began.
    static long guardedBlocks();
};

}  // namespace memorytest
