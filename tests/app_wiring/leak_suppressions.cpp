// Two system libraries keep blocks they never free: the font configuration's
// cache and the message bus's connection buffer. The leak checker is told
// so, and reports every other leak.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
