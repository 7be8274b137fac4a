// The program's numbered errors and the small Result type that carries them, for every
// folder: the data file, the files the user edits, the documents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace lumenar::base {

// A failure as callers act on it: `number` is what start-up dispatches on, `message` the
// engine's or the system's own text. Never holds the password.
struct Error {
    int number = 0;
    std::string message;
};

// The numbers the program reports. Start-up treats 3051 as "in use elsewhere", the other
// numbers from 2440 to 3660 as a damaged or unreadable file (restore from the backup
// copy), and 70 and 75 as file access problems. Conditions that say nothing about the
// file itself (a full disk, no memory) are deliberately outside 2440..3660, so that they
// never lead to the backup copy replacing a healthy live file.
namespace errc {
inline constexpr int kOverflow = 6; // an amount out of range: the values' problem, not the file's
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDiskFull = 61;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kObjectClosed = 91; // used after close: a program fault, not a damaged file
inline constexpr int kFileAccess = 75;
inline constexpr int kEngine = 3000; // any other engine failure (SQL error, misuse)
inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kDuplicate = 3022; // unique or primary key violated
inline constexpr int kFileNotFound = 3024;
inline constexpr int kBadPassword = 3031; // empty password refused
inline constexpr int kCorrupt = 3049;
inline constexpr int kLocked = 3051;
inline constexpr int kFieldTooSmall = 3163;   // text too long, integer out of range, wrong type
inline constexpr int kAlreadyExists = 3204;   // creating over an existing file
inline constexpr int kNotInCollection = 3265; // unknown field name
inline constexpr int kNullNotAllowed = 3314;
inline constexpr int kRuleViolated = 3317; // any other constraint
inline constexpr int kNotADatabase = 3343; // not a database, or the wrong password
inline constexpr int kTypeConversion = 3421;
} // namespace errc

// The number for a failed file-system call (copy, rename, remove).
int errorNumberForSystemError(std::error_code ec);

Error fileError(std::error_code ec, const std::string& what);

// A value or the Error that prevented it. [[nodiscard]] because the code that meets a
// failure never shows it itself: the caller must look.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_v(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_v(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_v); }
    const T& value() const& { return std::get<0>(m_v); }
    T&& value() && { return std::get<0>(std::move(m_v)); }
    T* operator->() { return &std::get<0>(m_v); }
    const T* operator->() const { return &std::get<0>(m_v); }
    T& operator*() { return std::get<0>(m_v); }
    const T& operator*() const { return std::get<0>(m_v); }

    const Error& error() const { return std::get<1>(m_v); }

private:
    std::variant<T, Error> m_v;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
    {
    }

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *m_error; }

private:
    std::optional<Error> m_error;
};

} // namespace lumenar::base
