#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qm {

// How a strings file the program writes is encoded: UTF-8 without a mark, or UTF-16 in one byte order
// with its byte-order mark, as the build of a shipped bundle leaves it.
enum class TextEncoding {
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian
};

// UTF-16 in the order of the byte-order mark the bytes start with, else UTF-8.
TextEncoding textEncodingOfData(const QByteArray &bytes);
QByteArray encodedText(const QString &text, TextEncoding encoding);

// `readTextFileAtPath`: UTF-8 first; failing that, the platform's older reader: UTF-16 when the bytes
// start with a byte-order mark, else MacRoman (the platform's default 8-bit encoding). None for a
// missing path, a folder, an empty file, or a byte-order mark followed by bytes that are not UTF-16.
std::optional<QString> readTextFileAtPath(const QString &path);
std::optional<QString> textFromFileData(const QByteArray &bytes);

// `stringFromUTF16DataFilePath:`: the bytes as UTF-16 in the order of their byte-order mark, big-endian
// without one, as the platform assumes. None for a missing path, a folder, an empty file, an odd
// number of bytes or an unpaired surrogate.
std::optional<QString> stringFromUTF16DataFilePath(const QString &path);
std::optional<QString> stringFromUTF16Data(const QByteArray &bytes);

} // namespace qm
