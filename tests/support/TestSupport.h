#pragma once
#include <QString>

namespace sevtest {
// A per-process temporary directory that holds HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME for the tests (created by the shared test main).
QString scratchDir();
}
