// Compiled into every test executable: the environment the tests run in, set before main so
// that running a test binary by hand behaves as it does under ctest.

#include <cstdlib>

// intercept_tls_get_addr=0: the runtime's tracking of dynamic TLS blocks mistakes some of a current
// glibc's for an old layout, and LeakSanitizer's tracer then crashes at exit (gobbleton sets the same).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0";
}

// Leaks inside system libraries we do not own (Mesa's drivers, fontconfig's caches, SDL's drivers).
// gobbleton carries the same list (desktop/src/LeakSuppressions.cpp).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libSDL2\n"
           "leak:libglapi\n";
}

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Mesa's software rasterizer draws on the calling thread: no driver threads come and go
        // while LeakSanitizer stops the world at exit.
        setenv("LP_NUM_THREADS", "0", 0);
        setenv("GOBBLETON_ASSETS", GOBBLETON_TEST_ASSETS, 0);
        setenv("GOBBLETON_TEST_DATA", GOBBLETON_TEST_DATA_DIR, 0);
    }
};

const TestEnvironment environment;

}  // namespace
