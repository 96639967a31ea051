#pragma once

#include "platform/error/UserError.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <optional>

namespace ini {

// A write that could not be done: the file could not be saved, or a name or value would break
// the file's line format. The message is Turkish and ready to show.
class IniError : public platform::UserError {
public:
    using UserError::UserError;
};

// The default that means "when the key is missing, write nothing".
inline constexpr QLatin1String NullDefault("#NULL#");

// A plain INI file: "[Section]" lines and "key=value" lines. Keys are kept exactly as written
// (blanks, colons, parentheses, commas, Turkish letters); a value is everything after the first
// "=", untrimmed. Sections and keys are matched ignoring case, the first occurrence wins. Lines the
// class does not change (comments, blank lines, other keys) stay as they are, each with its own
// line ending (LF or CRLF), and the last line ends as it did (with or without a line break).
//
// The file is UTF-8. One that is not valid UTF-8 was saved on Windows in the Turkish code page
// (Windows-1254): it is read so and written back so, as is a byte order mark it started with.
//
// The file is read when the object is made; a missing or unreadable file reads as empty. Each
// write reads the file again, changes the one line and saves the whole file atomically (a
// temporary file renamed over it), so the file is never left half-written.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    std::optional<QString> value(const QString& section, const QString& key) const;
    // The key's value, or def when the key is missing.
    QString read(const QString& section, const QString& key, const QString& def) const;
    // The key's value; a missing key is written with def and def returned, except that the
    // default NullDefault is returned without writing anything.
    QString readOrCreate(const QString& section, const QString& key, const QString& def);
    // Sets the key, creating the file and the section when needed. Throws IniError.
    void write(const QString& section, const QString& key, const QString& value);

private:
    void load();
    QByteArray encode(const QString& text) const;
    void save(const QStringList& lines, const QStringList& ends) const;

    QString path_;
    QStringList lines_;
    // The ending of each line as read ("\n" or "\r\n"; empty for a last line without one).
    QStringList ends_;
    // How the file was stored when it was read: saved back the same way.
    bool windows1254_ = false;
    bool byteOrderMark_ = false;
    // The file exists but could not be opened for reading.
    bool unreadable_ = false;
};

} // namespace ini
