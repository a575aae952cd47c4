/*
 * Writes a project's files and their entries into an archive and reads them back. Values carry no
 * names, so each initWithCoder() must take them in exactly the order its encodeWithCoder() wrote
 * them. Later additions sit at the end and are left out when they hold nothing, and the reader
 * asks atEnd() before it takes them. Reading goes down from the list to files to entries, each
 * level on a decoder of its own, and the first failure at any level ends the whole read with no
 * files.
 */
#include "engine/locarchiving.h"

#include "engine/locentry.h"
#include "engine/locfile.h"
#include "formats/archivedecoder.h"
#include "formats/archiver.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// The names and the version 1 must agree with the pairs given to decodeObjectInPlace() below, or
// written projects would no longer be accepted.
constexpr ArchivingClass kLocEntryClass{"LocEntry", 1, &archiving::NSObject};
constexpr ArchivingClass kLocFileClass{"LocFile", 1, &archiving::NSObject};

// The element count a list read in place starts with; a negative one is malformed.
Result<qint64> decodeListCount(ArchiveDecoder &list)
{
    // The count comes from the data and drives the loops of the callers, so its sign is checked
    // before they use it.
    Result<qint64> count = list.decodeInteger();
    if (count && *count < 0)
        return failure(Failure::Kind::Malformed, u"a list whose count does not match its elements"_s);
    return count;
}

} // namespace

const ArchivingClass &LocEntry::archivingClass()
{
    return kLocEntryClass;
}

void LocEntry::encodeWithCoder(Archiver &coder) const
{
    // The texts are held either as UTF-8 bytes, as after reading a project, or as UTF-16 strings,
    // as after an edit. Both branches write the same field, which initWithCoder() reads back as
    // UTF-8, so entries need no conversion just to be saved.
    const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts);
    if (utf8)
        coder.encodeUtf8String(utf8->entry());
    else
        coder.encodeString(std::get<Utf16Texts>(m_texts).entry);
    coder.encodeBool(isDone());
    // Only where there is one, so that a project without comments is written as before.
    if (!hasComment())
        return;
    if (utf8)
        coder.encodeUtf8String(utf8->comment());
    else
        coder.encodeString(std::get<Utf16Texts>(m_texts).comment);
}

Result<std::unique_ptr<LocEntry>> LocEntry::initWithCoder(ArchiveDecoder &coder, const QByteArray &storage)
{
    Result<QByteArray> entryText = coder.decodeUtf8String();
    if (!entryText)
        return entryText.failure();
    Result<bool> check = coder.decodeBool();
    if (!check)
        return check.failure();
    QByteArray comment;
    // Anything left after the done mark is the comment; an entry written without one ends here and
    // keeps an empty comment.
    if (!coder.atEnd()) {
        Result<QByteArray> commentText = coder.decodeUtf8String();
        if (!commentText)
            return commentText.failure();
        comment = std::move(commentText).value();
    }
    if (Status done = coder.finish(); !done)
        return done.failure();
    // Set directly: reading back posts nothing and runs no check rule.
    std::unique_ptr<LocEntry> entry(new LocEntry);
    // Where the decoded bytes lie inside an allocated storage, the entry keeps offsets into it and
    // a shared reference that holds the buffer alive; otherwise the texts are copied. The same
    // call sets the flag for entries of the Leopard nib form.
    entry->shareTexts(storage, *entryText, comment);
    entry->m_check = *check;
    // Without this flag valueForKey("check") would report no value, even though m_check is set.
    entry->m_hasCheck = true;
    return entry;
}

const ArchivingClass &LocFile::archivingClass()
{
    return kLocFileClass;
}

void LocFile::encodeWithCoder(Archiver &coder) const
{
    coder.encodeString(m_path);
    coder.encodeObject(archiving::NSMutableArray, [&] {
        coder.encodeCount(m_allEntries.size());
        for (const LocEntry *entry : m_allEntries)
            coder.encodeObject(LocEntry::archivingClass(), [&] { entry->encodeWithCoder(coder); });
    });
    // Only where there is something to keep, so that other projects are written as before.
    const bool withPrevious = !m_previousPath.isEmpty() || !m_previousVersionError.isEmpty();
    // The optional values are found by position alone. A previous path or error therefore forces
    // the obsolete pairs and the encoding to be written before it, even when the list is empty and
    // the encoding is UTF-8.
    if (m_obsoletePairs.isEmpty() && m_localizedEncoding == TextEncoding::Utf8 && !withPrevious)
        return;
    coder.encodeObject(archiving::NSMutableArray, [&] {
        // Keys and values go into one flat list, so three pairs give a count of 6.
        coder.encodeCount(2 * m_obsoletePairs.size());
        for (const auto &[key, value] : m_obsoletePairs) {
            coder.encodeString(key);
            coder.encodeString(value.text());
        }
    });
    coder.encodeNumber(qint64(m_localizedEncoding));
    // With obsolete pairs or another encoding but no previous version, the file ends after the
    // encoding.
    if (!withPrevious)
        return;
    coder.encodeString(m_previousPath);
    coder.encodeString(m_previousVersionError);
}

Result<std::unique_ptr<LocFile>> LocFile::initWithCoder(ArchiveDecoder &coder, const FormatEnvironment &environment,
                                                        const QByteArray &storage)
{
    Result<ArchivedValue> pathValue = coder.decodeObject();
    if (!pathValue)
        return pathValue.failure();
    Result<QString> path = archivedString(*pathValue);
    if (!path)
        return path.failure();
    // The entries are read in place: a file may hold a million of them.
    std::unique_ptr<LocFile> file(new LocFile(*path, environment));
    Result<ArchiveDecoder> entries = coder.decodeObjectInPlace(kArchivedArrayClasses);
    if (!entries)
        return entries.failure();
    Result<qint64> count = decodeListCount(*entries);
    if (!count)
        return count.failure();
    // The count is not yet backed by entries read, so the reservation stops at 1 << 20 (1048576).
    // A larger file still loads, with the list growing as it goes; a false count cannot ask for
    // huge memory up front.
    file->m_allEntries.reserve(qsizetype(std::min<qint64>(*count, 1 << 20)));
    for (qint64 i = 0; i < *count; ++i) {
        // Each entry gets a decoder limited to its own object, which is why
        // LocEntry::initWithCoder() can take atEnd() to mean the end of the entry and not of the
        // list.
        Result<ArchiveDecoder> entryCoder = entries->decodeObjectInPlace({{"LocEntry", 1}});
        if (!entryCoder)
            return entryCoder.failure();
        Result<std::unique_ptr<LocEntry>> entry = LocEntry::initWithCoder(*entryCoder, storage);
        if (!entry)
            return entry.failure();
        file->appendEntry(std::move(entry).value());
    }
    if (Status done = entries->finish(); !done)
        return done.failure();
    // These defaults stand for a file written without the optional part, matching the condition
    // under which encodeWithCoder() leaves it out.
    QList<PlistDictionary::Entry> obsolete;
    TextEncoding encoding = TextEncoding::Utf8;
    if (!coder.atEnd()) {
        Result<ArchivedValue> obsoleteValue = coder.decodeObject();
        if (!obsoleteValue)
            return obsoleteValue.failure();
        Result<QList<ArchivedValue>> texts = archivedArray(*obsoleteValue);
        if (!texts)
            return texts.failure();
        // Steps over the flat list two at a time: texts 0 and 1 make the first pair, 2 and 3 the
        // second.
        for (qsizetype i = 0; i + 1 < texts->size(); i += 2) {
            Result<QString> key = archivedString(texts->at(i));
            Result<QString> value = archivedString(texts->at(i + 1));
            if (!key || !value)
                return key ? value.failure() : key.failure();
            obsolete.emplaceBack(std::move(key).value(), PlistValue(std::move(value).value()));
        }
        Result<ArchivedValue> encodingValue = coder.decodeObject();
        if (!encodingValue)
            return encodingValue.failure();
        Result<qint64> encodingNumber = archivedInteger(*encodingValue);
        if (!encodingNumber)
            return encodingNumber.failure();
        // Checked before the cast, since a number outside the enumeration would give an encoding
        // the rest of the code has no case for. The upper bound relies on Utf16BigEndian being the
        // last value; one added after it needs this line changed.
        if (*encodingNumber < 0 || *encodingNumber > qint64(TextEncoding::Utf16BigEndian))
            return failure(Failure::Kind::Malformed, u"unknown text encoding in the project"_s);
        encoding = TextEncoding(*encodingNumber);
    }
    QString previousTexts[2]; // the previous version's path and its read error, where written
    if (!coder.atEnd()) {
        // The two texts are written together or not at all, so once one is there both are
        // required. Either may be empty.
        for (QString &text : previousTexts) {
            Result<ArchivedValue> value = coder.decodeObject();
            if (!value)
                return value.failure();
            Result<QString> decoded = archivedString(*value);
            if (!decoded)
                return decoded.failure();
            text = std::move(decoded).value();
        }
    }
    if (Status done = coder.finish(); !done)
        return done.failure();

    file->m_obsoletePairs = PlistDictionary::fromEntries(std::move(obsolete));
    file->m_localizedEncoding = encoding;
    file->m_previousPath = previousTexts[0];
    file->m_previousVersionError = previousTexts[1];
    // Must come after the last appendEntry(): it builds the shown entries from those read, here
    // with no search key.
    file->searchEntryWithKey(std::nullopt);
    return file;
}

QByteArray archivedDataWithFiles(const std::vector<std::unique_ptr<LocFile>> &files)
{
    return Archiver::archivedDataWithRootObject([&](Archiver &coder) {
        coder.encodeObject(archiving::NSMutableArray, [&] {
            coder.encodeCount(qsizetype(files.size()));
            for (const std::unique_ptr<LocFile> &file : files)
                coder.encodeObject(LocFile::archivingClass(), [&] { file->encodeWithCoder(coder); });
        });
    });
}

Result<std::vector<std::unique_ptr<LocFile>>> unarchiveFilesWithData(QByteArrayView data,
                                                                     const FormatEnvironment &environment,
                                                                     const QByteArray &storage)
{
    // The root list is opened in place, and files are decoded one after another as the loop
    // reaches them.
    SequentialUnarchiver unarchiver(data);
    Result<ArchiveDecoder> list = unarchiver.decodeRootObject(kArchivedArrayClasses);
    if (!list)
        return list.failure();
    Result<qint64> count = decodeListCount(*list);
    if (!count)
        return count.failure();
    std::vector<std::unique_ptr<LocFile>> files;
    // Files are collected in a local vector, so a failure in a later one also frees those already
    // read.
    for (qint64 i = 0; i < *count; ++i) {
        Result<ArchiveDecoder> coder = list->decodeObjectInPlace({{"LocFile", 1}});
        if (!coder)
            return coder.failure();
        Result<std::unique_ptr<LocFile>> file = LocFile::initWithCoder(*coder, environment, storage);
        if (!file)
            return file.failure();
        files.push_back(std::move(file).value());
    }
    // The list is finished before the unarchiver that it came from, and a failure of either
    // rejects the files although all of them were decoded.
    if (Status done = list->finish(); !done)
        return done.failure();
    if (Status done = unarchiver.finish(); !done)
        return done.failure();
    return files;
}

} // namespace qm
