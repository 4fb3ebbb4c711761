// Include-check fixture: a source at platform/'s top, outside every layer,
// which tools/check_includes.py must report.
