#pragma once

#include "engine/locfile.h"
#include "formats/plistvalue.h"
#include "formats/textfile.h"
#include "platform/files.h"
#include "platform/result.h"

#include <QFileInfo>
#include <QString>

#include <future>
#include <optional>
#include <type_traits>

namespace qm {

// A previous version or dictionary read beside a source, away from the file so that it can be read
// on a thread of its own: no value when no path is given or nothing is there; a file that is there
// but does not read gives why, for the caller to record in the file, so that the flows can refuse
// to go on without it.
template<typename Value>
struct Input {
    std::optional<Value> value;
    std::optional<Failure> unreadable;
};

// A map of texts, with the encoding of its bytes (which a localized strings file keeps).
struct InputMap : Input<PlistDictionary> {
    TextEncoding encoding = TextEncoding::Utf8;
};

InputMap readInputMap(const QString &path);

// A previous version that `read` reads from its path into a Result.
template<typename Read>
auto readPreviousVersion(const QString &path, Read read)
{
    using Version = std::decay_t<decltype(*read(path))>;
    Input<Version> previous;
    if (!path.isEmpty() && fileExistsAtPath(path)) {
        auto version = read(path);
        if (version)
            previous.value = std::move(version).value();
        else
            previous.unreadable = version.failure();
    }
    return previous;
}

// The value of an input, with why there is none recorded in the file. LocFile is not thread-safe:
// on the file's thread, one input after another in the order the read has always named them.
template<typename Value>
std::optional<Value> recordedInput(LocFile &file, Input<Value> &&input)
{
    if (input.unreadable)
        file.addUnreadableInput(*input.unreadable);
    return std::move(input.value);
}

// What read(path) gives, read on a thread of its own for a file large enough to be worth one (when
// the system makes no more threads, in get()), else at once on the caller's, in the order the caller
// reads; get() waits for it and hands it over. The thread shares nothing with the caller: it builds
// its own objects from its own copy of the path.
template<typename Read>
auto readAside(const QString &path, Read read)
{
    constexpr qint64 kWorthAThread = 1024 * 1024;
    if (QFileInfo(path).size() >= kWorthAThread)
        return std::async(std::launch::async | std::launch::deferred, std::move(read), path);
    std::promise<std::invoke_result_t<Read, const QString &>> done;
    done.set_value(read(path));
    return done.get_future();
}

} // namespace qm
