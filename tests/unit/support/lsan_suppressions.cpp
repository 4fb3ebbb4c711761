// Under LeakSanitizer: fontconfig keeps the patterns pango matched for the
// rest of the process in storage the leak checker cannot trace, once per font.
// Those are not leaks of ours; anything else still fails the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
