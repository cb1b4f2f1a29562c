#pragma once
#include <QString>

namespace sevtest {
// A per-process temporary directory that holds HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME for the tests (created by the shared test main).
QString scratchDir();

// A limit on how long a test waits for work to finish (a program to start, a
// window to appear, a file to be written), stretched in the sanitizer build,
// which runs everything several times slower. Never for a check of speed or
// rhythm: those carry the `timing` label instead.
constexpr int waitLimitMs(int ms)
{
    return ms * SEVRINTO_TEST_TIME_FACTOR;
}
}
