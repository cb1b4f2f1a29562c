/*
 * Shared helpers for the shell tests. XdgHomes redirects both XDG base variables into a
 * QTemporaryDir while it lives. readAll and writeAll move whole files, and they report failure as
 * an empty array or false.
 */
#pragma once
// A fresh pair of per-user base folders for one test: XDG_DATA_HOME and
// XDG_CONFIG_HOME point into a temporary directory while the fixture lives.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sevtest {

class XdgHomes {
public:
    // The earlier values are saved before being overwritten so the destructor can put them back.
    XdgHomes()
        : m_oldData(qgetenv("XDG_DATA_HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        QDir(m_dir.path()).mkpath(QStringLiteral("config"));
        qputenv("XDG_DATA_HOME", data().toUtf8());
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
    }
    ~XdgHomes()
    {
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QString root() const { return m_dir.path(); }
    QString data() const { return m_dir.path() + QStringLiteral("/data"); }
    QString config() const { return m_dir.path() + QStringLiteral("/config"); }

private:
    // Declared first, so it is destroyed last, after the destructor body has restored the
    // variables; its contents go with it.
    QTemporaryDir m_dir;
    QByteArray m_oldData;
    QByteArray m_oldConfig;
};

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline bool writeAll(const QString &path, const QByteArray &data)
{
    // Creates any missing parent folders first. A short write counts as failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace sevtest
