#include "formats/textfile.h"

#include "platform/files.h"

#include <QStringDecoder>
#include <QtEndian>

namespace qm {

namespace {

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    // Stateless, so that a sequence cut off at the end is an error too; a leading mark is dropped.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> macRoman(const QByteArray &bytes)
{
    // Qt built with ICU knows the encoding under this name, and every byte has a character there.
    // A Qt without ICU has no such decoder: then the file has no text rather than a wrong one.
    QStringDecoder decoder("macintosh", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    return QString(decoder.decode(bytes));
}

enum class ByteOrder {
    Big,
    Little
};

bool startsWithByteOrderMark(const QByteArray &bytes)
{
    return bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE");
}

// Qt's decoder keeps unpaired surrogates and a final odd byte without an error; we refuse both.
std::optional<QString> strictUtf16(const char *data, qsizetype size, ByteOrder order)
{
    if (size % 2 != 0)
        return std::nullopt;
    const qsizetype count = size / 2;
    QString text(count, Qt::Uninitialized);
    if (order == ByteOrder::Big)
        qFromBigEndian<char16_t>(data, count, text.data());
    else
        qFromLittleEndian<char16_t>(data, count, text.data());
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < count; ++i) {
        if (QChar::isHighSurrogate(units[i]) && i + 1 < count && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        else if (QChar::isSurrogate(units[i]))
            return std::nullopt;
    }
    return text;
}

std::optional<QString> utf16ByMark(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return strictUtf16(bytes.constData() + 2, bytes.size() - 2, ByteOrder::Little);
    if (bytes.startsWith("\xFE\xFF"))
        return strictUtf16(bytes.constData() + 2, bytes.size() - 2, ByteOrder::Big);
    return strictUtf16(bytes.constData(), bytes.size(), ByteOrder::Big);
}

} // namespace

std::optional<QString> textFromFileData(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    // A UTF-16 mark is never valid UTF-8, so looking at it first gives what UTF-8 first gives, faster.
    if (startsWithByteOrderMark(bytes))
        return utf16ByMark(bytes);
    if (auto text = strictUtf8(bytes))
        return text;
    return macRoman(bytes);
}

std::optional<QString> readTextFileAtPath(const QString &path)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    return textFromFileData(*bytes);
}

std::optional<QString> stringFromUTF16Data(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    return utf16ByMark(bytes);
}

std::optional<QString> stringFromUTF16DataFilePath(const QString &path)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    return stringFromUTF16Data(*bytes);
}

TextEncoding textEncodingOfData(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") && !bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        return TextEncoding::Utf16LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BigEndian;
    return TextEncoding::Utf8;
}

QByteArray encodedText(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    const bool little = encoding == TextEncoding::Utf16LittleEndian;
    QByteArray bytes(2 * (text.size() + 1), Qt::Uninitialized);
    char *out = bytes.data();
    const char16_t mark = 0xFEFF;
    if (little) {
        qToLittleEndian<char16_t>(&mark, 1, out);
        qToLittleEndian<char16_t>(text.utf16(), text.size(), out + 2);
    } else {
        qToBigEndian<char16_t>(&mark, 1, out);
        qToBigEndian<char16_t>(text.utf16(), text.size(), out + 2);
    }
    return bytes;
}

} // namespace qm
