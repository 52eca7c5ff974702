// The font configuration library keeps a cache block it never frees; the
// leak checker is told so, and reports every other leak.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
