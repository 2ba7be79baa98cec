// The loopback server is the distribution's prebuilt cpp-httplib, which ThreadSanitizer cannot see
// into: its worker threads' own locking is invisible, so races reported inside it are noise.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libcpp-httplib.so\n";
}
