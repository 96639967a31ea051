#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace ini {

namespace {

const char* const Windows1254 = "windows-1254";
const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// The section a "[Name]" line opens; nothing for any other line.
std::optional<QString> sectionOf(const QString& line) {
    const QString t = line.trimmed();
    const qsizetype close = t.indexOf(u']');
    if (!t.startsWith(u'[') || close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

struct KeyLine {
    QString key;
    QString value;
};

// The key and value of a "key=value" line; nothing for headers, comments and other lines.
std::optional<KeyLine> keyLineOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || sectionOf(line) || line.trimmed().startsWith(u';'))
        return std::nullopt;
    return KeyLine{line.left(eq).trimmed(), line.mid(eq + 1)};
}

// Lines [header, end) of the first section with the given name: its header line and the lines up to
// the next header.
struct Span {
    qsizetype header;
    qsizetype end;
};

std::optional<Span> findSection(const QStringList& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionOf(lines[end]))
            ++end;
        return Span{i, end};
    }
    return std::nullopt;
}

qsizetype findKey(const QStringList& lines, Span span, const QString& key) {
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto kv = keyLineOf(lines[i]);
        if (kv && sameName(kv->key, key))
            return i;
    }
    return -1;
}

// Names and values that would read back as something else are refused before anything is written.
void checkWritable(const QString& section, const QString& key, const QString& value) {
    const bool badSection = section.isEmpty() || section.contains(u']') || hasLineBreak(section);
    const bool badKey = key.isEmpty() || key.contains(u'=') || key.startsWith(u'[') || key.startsWith(u';') ||
                        hasLineBreak(key);
    if (badSection || badKey || hasLineBreak(value))
        throw IniError(QStringLiteral("Geçersiz ayar: [%1] %2").arg(section, key));
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path)) {
    load();
}

void IniFile::load() {
    lines_.clear();
    ends_.clear();
    QFile file(path_);
    unreadable_ = false;
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable_ = file.exists();
        return;
    }
    QByteArray bytes = file.readAll();
    byteOrderMark_ = bytes.startsWith(Utf8Bom);
    if (byteOrderMark_)
        bytes.remove(0, Utf8Bom.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    windows1254_ = utf8.hasError();
    if (windows1254_)
        text = QStringDecoder(Windows1254).decode(bytes);
    // Each line keeps the ending it was read with: LF, CRLF, or none on a last line without one.
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype lf = text.indexOf(u'\n', from);
        if (lf < 0) {
            lines_.append(text.mid(from));
            ends_.append(QString());
            break;
        }
        const bool crlf = lf > from && text[lf - 1] == u'\r';
        lines_.append(text.mid(from, lf - from - (crlf ? 1 : 0)));
        ends_.append(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        from = lf + 1;
    }
}

QByteArray IniFile::encode(const QString& text) const {
    if (!windows1254_)
        return byteOrderMark_ ? Utf8Bom + text.toUtf8() : text.toUtf8();
    QStringEncoder encoder(Windows1254);
    const QByteArray data = encoder.encode(text);
    // A letter the code page lacks would be saved as "?": the file would no longer say what was set.
    if (encoder.hasError() || QStringDecoder(Windows1254).decode(data) != text)
        throw IniError(QStringLiteral("Ayar dosyası Türkçe Windows kodlamasında (Windows-1254); bu kodlamada "
                                      "olmayan bir harf yazılamaz: %1")
                           .arg(path_));
    return data;
}

void IniFile::save(const QStringList& lines, const QStringList& ends) const {
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += lines[i] + ends[i];
    QSaveFile file(path_);
    const QByteArray data = encode(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw IniError(QStringLiteral("Ayar dosyası yazılamadı: %1 (%2)").arg(path_, file.errorString()));
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const auto span = findSection(lines_, section.trimmed());
    if (!span)
        return std::nullopt;
    const qsizetype at = findKey(lines_, *span, key.trimmed());
    if (at < 0)
        return std::nullopt;
    return keyLineOf(lines_[at])->value;
}

QString IniFile::read(const QString& section, const QString& key, const QString& def) const {
    return value(section, key).value_or(def);
}

QString IniFile::readOrCreate(const QString& section, const QString& key, const QString& def) {
    if (auto existing = value(section, key))
        return *existing;
    if (def != NullDefault)
        write(section, key, def);
    return def;
}

void IniFile::write(const QString& section, const QString& key, const QString& value) {
    const QString name = section.trimmed();
    const QString k = key.trimmed();
    checkWritable(name, k, value);
    load();
    // A file that is there but cannot be read would be replaced by this one key: every other
    // setting would be lost.
    if (unreadable_)
        throw IniError(QStringLiteral("Ayar dosyası okunamadı: %1").arg(path_));
    QStringList lines = lines_;
    QStringList ends = ends_;
    // A new line takes the ending of the nearest line before it that has one. One added after a
    // last line without an ending gives that line an ending and is itself left without one.
    const auto insertLine = [&lines, &ends](qsizetype at, const QString& text) {
        const auto endBefore = [&ends](qsizetype line) {
            for (qsizetype i = line - 1; i >= 0; --i)
                if (!ends[i].isEmpty())
                    return ends[i];
            return QStringLiteral("\n");
        };
        if (at == lines.size() && !ends.isEmpty() && ends.last().isEmpty()) {
            ends.last() = endBefore(at - 1);
            ends.append(QString());
        } else {
            ends.insert(at, endBefore(at));
        }
        lines.insert(at, text);
    };
    const auto span = findSection(lines, name);
    if (!span) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            insertLine(lines.size(), QString());
        insertLine(lines.size(), u'[' + name + u']');
        insertLine(lines.size(), k + u'=' + value);
    } else if (const qsizetype at = findKey(lines, *span, k); at >= 0) {
        if (keyLineOf(lines[at])->value == value)
            return;
        // The key stays as it is written in the file, blanks and letter case included.
        lines[at] = lines[at].left(lines[at].indexOf(u'=') + 1) + value;
    } else {
        // After the section's last line that is not blank, so the blank line before the next
        // section stays where it was.
        qsizetype end = span->end;
        while (end > span->header + 1 && lines[end - 1].trimmed().isEmpty())
            --end;
        insertLine(end, k + u'=' + value);
    }
    save(lines, ends);
    lines_ = lines;
    ends_ = ends;
}

} // namespace ini
