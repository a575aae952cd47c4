/*
 * Builds a small language table in memory and wraps whole-file writing and reading, so that the
 * dictionary tests can work with plain bytes and booleans instead of result types.
 */
#pragma once

#include "platform/files.h"
#include "formats/plistvalue.h"

#include <QByteArray>
#include <QString>
#include <QTest>

// Fixtures shared by the dictionary tests.
namespace dicttest {

// A Language table of four languages, in the resource's form.
inline qm::PlistDictionary languageTable()
{
    const auto record = [](const char16_t *name, const char16_t *key, const char16_t *abbreviation) {
        qm::PlistDictionary r;
        r.insert(QStringLiteral("name"), QString::fromUtf16(name));
        r.insert(QStringLiteral("key"), QString::fromUtf16(key));
        r.insert(QStringLiteral("abbreviation"), QString::fromUtf16(abbreviation));
        return qm::PlistValue(r);
    };
    qm::PlistDictionary table;
    table.insert(QStringLiteral("01"), record(u"English", u"English", u"en"));
    table.insert(QStringLiteral("02"), record(u"Japanese", u"Japanese", u"ja"));
    table.insert(QStringLiteral("03"), record(u"French", u"French", u"fr"));
    table.insert(QStringLiteral("04"), record(u"German", u"German", u"de"));
    return table;
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    return qm::writeFileAtomically(path, bytes).ok();
}

inline QByteArray read(const QString &path)
{
    // A file that cannot be read gives an empty array, so a missing file and an empty one look the
    // same here; a test that cares must check for the file separately.
    qm::Result<QByteArray> bytes = qm::readFile(path);
    return bytes ? *bytes : QByteArray();
}

} // namespace dicttest
