// What LeakSanitizer reports in a Sanitize build of gobbleton but the game does not own: memory
// that system libraries (Mesa's drivers, fontconfig's caches, SDL's drivers) keep until exit. The
// test executables carry the same list (tests/TestEnvironment.cpp). In other builds nothing calls
// this function.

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

#if defined(__SANITIZE_ADDRESS__)
// The runtime's tracking of dynamic TLS blocks (those of libraries loaded at run time, like the GL
// driver) mistakes some blocks of a current glibc for an old layout, and LeakSanitizer's tracer
// then crashes at exit reading a range that does not exist. Without that tracking the blocks are
// still scanned as memory of their threads.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// A window's GL driver is loaded and unloaded by SDL; once unloaded, what it keeps can no longer be
// attributed to a library (or reached from its globals) and LeakSanitizer reports it as the game's.
// The sanitizer build therefore keeps every library it loads until exit: unloading is a no-op.
extern "C" int dlclose(void*) { return 0; }
#endif
