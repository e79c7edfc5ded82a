#pragma once
// Allocations made on this thread while an IgnoreLeaksInScope lives are not reported as leaks.
// For system libraries we do not own (GL drivers loaded and unloaded by SDL), never for our code.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

class IgnoreLeaksInScope {
public:
#if defined(__SANITIZE_ADDRESS__)
    IgnoreLeaksInScope() { __lsan_disable(); }
    ~IgnoreLeaksInScope() { __lsan_enable(); }
#else
    IgnoreLeaksInScope() {}
    ~IgnoreLeaksInScope() {}
#endif
    IgnoreLeaksInScope(const IgnoreLeaksInScope&) = delete;
    IgnoreLeaksInScope& operator=(const IgnoreLeaksInScope&) = delete;
};

}  // namespace testsupport
