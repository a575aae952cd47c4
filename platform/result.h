#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace qm {

// Why an operation failed. The caller decides what to show: the desktop program is mostly silent,
// the command-line tool prints `describe()`, tests check the kind.
struct Failure {
    enum class Kind {
        NotFound,      // the path names nothing
        NotAFile,      // the path names a folder or something else that is not a regular file
        Unreadable,    // the file exists but could not be read
        Unwritable,    // the target could not be written; whatever was there is unchanged
        Malformed,     // the bytes do not have the expected form
        Unsupported,   // a well-formed input of a kind this program does not handle
        LimitExceeded, // hostile input: nesting, counts or sizes past what the program accepts
        ProcessFailed, // a child process could not be started or failed
        Cancelled,     // the user chose not to go on
    };

    Kind kind = Kind::Malformed;
    QString text;   // a short reason, in English
    QString path;   // the file concerned, when there is one
    int line = 0;   // 1-based, when known
    int column = 0; // 1-based, when known

    QString describe() const
    {
        QString where = path;
        if (line > 0)
            where += (where.isEmpty() ? QString() : QStringLiteral(":")) + QString::number(line)
                     + (column > 0 ? QStringLiteral(":") + QString::number(column) : QString());
        return where.isEmpty() ? text : where + QStringLiteral(": ") + text;
    }
};

// A value or the reason there is none; no exceptions cross the layers.
template<typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::move(value))
    {
    }
    Result(Failure failure)
        : m_state(std::move(failure))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T &value() & { return std::get<0>(m_state); }
    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }

    const Failure &failure() const { return std::get<1>(m_state); }

    // The value, or none: for callers that, by design, only care whether there is one.
    std::optional<T> toOptional() const & { return ok() ? std::optional<T>(value()) : std::nullopt; }
    std::optional<T> toOptional() && { return ok() ? std::optional<T>(std::move(*this).value()) : std::nullopt; }

private:
    std::variant<T, Failure> m_state;
};

// Success without a value.
struct Done {};
using Status = Result<Done>;
inline Status success() { return Done{}; }

inline Failure failure(Failure::Kind kind, QString text, QString path = {}, int line = 0, int column = 0)
{
    return Failure{kind, std::move(text), std::move(path), line, column};
}

} // namespace qm
