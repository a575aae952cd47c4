#include "formats/propertylist.h"

#include "platform/files.h"
#include "formats/plistbinaryreader.h"
#include "formats/plisttextreader.h"
#include "formats/plistxmlreader.h"
#include "formats/stringsutf8reader.h"
#include "formats/utf8sequence.h"

#include <QStringDecoder>
#include <QSysInfo>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

Failure notUtf8(qsizetype at)
{
    return failure(Failure::Kind::Malformed, u"not valid UTF-8 (byte %1)"_s.arg(at + 1));
}

// Strict UTF-8, as the platform decodes property lists: every ill-formed sequence fails the whole
// file, except one that starts with the byte A9 (© in MacRoman and Latin-1), which becomes U+FFFD.
Result<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const uchar lead = p[i];
        if (lead < 0x80) {
            text.append(QChar(char16_t(lead)));
            ++i;
            continue;
        }
        char32_t code = 0;
        const int length = utf8SequenceAt(p + i, p + size, code);
        if (length == 0) {
            if (lead != 0xA9)
                return notUtf8(i);
            text.append(QChar(QChar::ReplacementCharacter));
            ++i;
            continue;
        }
        text.append(QString::fromUcs4(&code, 1));
        i += length;
    }
    return text;
}

// UTF-16 as the platform reads it: not validated, a final odd byte ignored, a second mark kept.
// In the machine's own order the text is bytes itself, read in place while they live.
QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const bool nativeOrder = bigEndian == (QSysInfo::ByteOrder == QSysInfo::BigEndian);
    if (nativeOrder && quintptr(bytes.data()) % alignof(char16_t) == 0)
        return QString::fromRawData(reinterpret_cast<const QChar *>(bytes.data()), bytes.size() / 2);
    QString text(bytes.size() / 2, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<char16_t>(bytes.data(), text.size(), text.data());
    else
        qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
    return text;
}

// The encoding="…" of an XML declaration, or empty.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArray declaration = bytes.left(end);
    const qsizetype attribute = declaration.indexOf("encoding");
    if (attribute < 0)
        return {};
    qsizetype i = attribute + 8;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '=' || declaration[i] == '\t'))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const qsizetype close = declaration.indexOf(declaration[i], i + 1);
    return close < 0 ? QByteArray() : declaration.mid(i + 1, close - i - 1);
}

// The platform's choice of encoding: byte-order marks first, then a zero byte in the first two
// (UTF-16 without a mark: two bytes dropped, little-endian as on today's Macs), then an XML
// declaration, then UTF-8. The text may point into bytes.
Result<QString> decodePropertyListText(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    const QByteArrayView all(bytes);
    if (size > 4 && ((b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0))) {
        QStringDecoder decoder(b[0] == 0 ? QStringConverter::Utf32BE : QStringConverter::Utf32LE,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(all.sliced(4));
        if (decoder.hasError())
            return failure(Failure::Kind::Malformed, u"not valid UTF-32"_s);
        return text;
    }
    if (size > 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return decodeUtf8(all.sliced(3));
    if (size > 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        return decodeUtf16(all.sliced(2), b[0] == 0xFE);
    if (size > 2 && (b[0] == 0 || b[1] == 0))
        return decodeUtf16(all.sliced(2), false);
    if (bytes.startsWith("<?xml")) {
        const QByteArray name = declaredEncoding(bytes);
        if (!name.isEmpty() && name.compare("UTF-8", Qt::CaseInsensitive) != 0) {
            QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
            if (!decoder.isValid())
                return failure(Failure::Kind::Unsupported, u"unknown encoding \"%1\""_s.arg(QString::fromLatin1(name)));
            QString text = decoder.decode(all);
            if (decoder.hasError())
                return failure(Failure::Kind::Malformed, u"not valid %1"_s.arg(QString::fromLatin1(name)));
            return text;
        }
    }
    return decodeUtf8(all);
}

// Which reader's reason to give when neither form reads: XML's when the text looks like markup.
bool looksLikeXml(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    return i + 1 < text.size() && text[i] == u'<' && (text[i + 1].isLetter() || text[i + 1] == u'?' || text[i + 1] == u'!');
}

} // namespace

Result<PlistValue> readPropertyList(const QByteArray &bytes, StringsFileEnd end)
{
    // Most files are UTF-8 strings files: read from the bytes, without a decoded copy of the file. The
    // binary form's header would read as a key.
    if (!bytes.startsWith("bplist")) {
        if (std::optional<PlistDictionary> strings = readStringsFileUtf8(bytes, end))
            return PlistValue(std::move(*strings));
    }
    return readDecodedPropertyList(bytes, end);
}

Result<PlistValue> readDecodedPropertyList(const QByteArray &bytes, StringsFileEnd end)
{
    if (bytes.isEmpty())
        return failure(Failure::Kind::Malformed, u"the file is empty"_s);
    if (std::optional<Result<PlistValue>> binary = readBinaryPropertyList(bytes))
        return std::move(*binary);
    // Read as text, as the platform does; when that fails too, the reason is the binary form's.
    const auto brokenBinary = [&] {
        return failure(Failure::Kind::Malformed, u"not a valid binary property list: its trailer's offsets or sizes are out of range"_s);
    };
    Result<QString> text = decodePropertyListText(bytes);
    if (!text)
        return bytes.startsWith("bplist") ? brokenBinary() : text.failure();
    Result<PlistValue> xml = readXmlPropertyList(*text);
    if (xml)
        return xml;
    Result<PlistValue> openStep = readTextPropertyList(*text, end);
    if (!openStep && bytes.startsWith("bplist"))
        return brokenBinary();
    if (openStep || !looksLikeXml(*text))
        return openStep;
    return xml;
}

Result<PlistValue> readPropertyListFile(const QString &path, StringsFileEnd end)
{
    Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return bytes.failure();
    Result<PlistValue> value = readPropertyList(*bytes, end);
    if (!value) {
        Failure reason = value.failure();
        reason.path = path;
        return reason;
    }
    return value;
}

std::optional<PlistDictionary> dictionaryWithContentsOfFile(const QString &path)
{
    Result<PlistValue> value = readPropertyListFile(path);
    if (!value || !value->isDictionary())
        return std::nullopt;
    return value->dictionary();
}

std::optional<PlistArray> arrayWithContentsOfFile(const QString &path)
{
    Result<PlistValue> value = readPropertyListFile(path);
    if (!value || !value->isArray())
        return std::nullopt;
    return value->array();
}

Status writeToFile(const PlistValue &value, const QString &path, bool atomically)
{
    Q_UNUSED(atomically); // every write of the program is atomic
    return writeFileAtomically(path, xmlPropertyListData(value));
}

} // namespace qm
