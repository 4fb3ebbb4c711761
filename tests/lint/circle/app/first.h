// Include-check fixture: first.cpp and second.h close a circle between the
// modules first and second, which tools/check_includes.py must report.
#pragma once
