/*
 * Runs every test under a private home. Qt draws offscreen and SDL plays to a dummy driver, unless
 * the environment already names others. HOME and the XDG config, data and runtime folders all
 * point into one temporary directory that lives as long as main. scratchDir() reports that
 * directory while tests run.
 */
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

namespace {
QTemporaryDir *g_scratch = nullptr;

void setIfUnset(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}
} // namespace

namespace sevtest {
QString scratchDir() { return g_scratch ? g_scratch->path() : QDir::tempPath(); }
}

int main(int argc, char **argv)
{
    setIfUnset("QT_QPA_PLATFORM", "offscreen");
    setIfUnset("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir scratch;
    g_scratch = &scratch;
    const QByteArray base = scratch.path().toUtf8();
    QDir(scratch.path()).mkpath(QStringLiteral("config"));
    QDir(scratch.path()).mkpath(QStringLiteral("data"));
    QDir(scratch.path()).mkpath(QStringLiteral("runtime"));
    // Owner-only access, the mode a runtime folder given in XDG_RUNTIME_DIR is expected to have.
    QFile::setPermissions(scratch.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Tests never write into the real user's folders.
    qputenv("HOME", base);
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");

    // Created only after the variables are set, so Qt reads the redirected folders and platform.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // Cleared before the directory is removed, so scratchDir() falls back to the system temp
    // folder rather than return a deleted path.
    g_scratch = nullptr;
    return rc;
}
