// Linked into every program of a build with a sanitizer, so that it runs the same way
// from ctest, from another test and by hand.

// A runaway allocation is reported before it takes the machine's memory, and an abort shows where.
// The leak check now and then misjudges the bounds of a loaded library's thread storage and crashes,
// unless it leaves that storage to the ordinary search of the heap.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=1100:hard_rss_limit_mb=3000:handle_abort=1:"
           "intercept_tls_get_addr=0";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// Mesa keeps a few kB in globals, which would look leaked once its driver is unloaded. So no library
// is unloaded, and no leak has to be suppressed.
extern "C" int dlclose(void*) { return 0; }

// The software rasteriser, the sound server's client, the test servers' library and SDL are not
// instrumented, so the sanitizer sees their calls into the C library but not what orders them:
// SDL's own spin lock, for one, guards the pixel formats that the loader's workers share. The C++
// library is not instrumented either: an exception that a worker hands over through a future is
// freed by whichever thread drops it last, ordered by a count that the sanitizer cannot see. The
// rasteriser also checks its fences without their lock and frees one that a thread of its own may
// still be unlocking: a misuse of its own mutex, inside the driver, that nothing here can order.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n"
           "mutex:swrast_dri.so\n"
           "race:libpulsecommon\n"
           "race:libcpp-httplib\n"
           "race:libSDL2\n"
           "race:std::__exception_ptr::exception_ptr::_M_release\n";
}
