// Linked into every executable of the ThreadSanitizer build only (see
// CMakeLists.txt, RUPINAKO_TSAN); the product never carries it.
//
// The desktop libraries under GTK are not built for ThreadSanitizer: their
// threads (pango's font set-up, GLib's workers) synchronise through GLib's
// own futex locks, which the sanitizer cannot see, so every window run would
// report races inside them that are none. Reports whose stacks pass through
// those libraries are suppressed; our own threads never enter them.

extern "C" const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libgio-2.0.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libharfbuzz.so\n"
           "race:libfreetype.so\n";
}

extern "C" const char* __tsan_default_options()
{
    // A report fails the run the way a failed test does.
    return "halt_on_error=1:exitcode=66";
}
