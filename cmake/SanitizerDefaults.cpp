// Linked into every executable of the sanitizer build only (see
// CMakeLists.txt, RUPINAKO_SANITIZE); the product never carries it.
//
// The desktop libraries under GTK keep caches and connections for the life
// of the process (fontconfig's font sets, the accessibility bus) and never
// free them; those are not leaks of ours, and would fail every sanitized run
// that opens a window. Telling them apart needs full malloc stacks, as these
// libraries are built without frame pointers.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libatspi.so\n"
           "leak:libatk-bridge-2.0.so\n";
}

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
