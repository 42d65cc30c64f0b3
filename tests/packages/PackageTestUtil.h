/*
 * Gives the package tests a fixture whose model_ takes a temporary directory as its AppDir.
 * Package turns entries into bytes, Put writes them under a name in that directory, and the
 * readers under test find them there through model_.
 */
#pragma once
// A program folder in a temporary directory, with helpers to lay packages and files into it.
#include "project/model/AppModel.h"
#include "tools/PackageWriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace packagetest {

// A file that cannot be opened gives the same empty array as an empty file.
inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The slash is needed because Path joins folder and name by plain concatenation.
        model_.Env.AppDir = dir_.path() + "/";
    }
    QString Path(const QString& name) const { return model_.Env.AppDir + name; }
    // A failed write marks the test as failed but returns from Put only.
    void Put(const QString& name, const QByteArray& bytes) const { ASSERT_TRUE(WriteAll(Path(name), bytes)); }
    static QByteArray Package(const packwriter::PackageKeys& keys, const std::vector<packwriter::Entry>& entries)
    {
        return packwriter::BuildPackage(keys, entries).value_or(QByteArray());
    }

    QTemporaryDir dir_;
    AppModel model_;
};

} // namespace packagetest
