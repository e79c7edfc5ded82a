#pragma once
// How much memory the process is using, in KiB, for tests that repeat a load and unload and check
// nothing stays behind.

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory back (its quarantine) before reusing it, so the resident size
// grows whatever the code does: its own count of the heap's live bytes is read instead.
inline long memoryInUseKiB() { return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024); }
#else
// The process's resident memory, from /proc/self/statm (its second field, in pages).
inline long memoryInUseKiB() {
    // Freed memory that malloc keeps in the arenas of other threads (the image decoders') is given
    // back first, so that only memory still in use is counted.
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
#endif

}  // namespace testsupport
