#include "ConnParams.h"

#include "DbError.h"

#include <QByteArrayList>
#include <QStringList>
#include <algorithm>
#include <libpq-fe.h>

namespace db {

namespace {

// Day-first date texts ("05.03.2024") are read as the fifth of March.
const QByteArray DateStyleOption = QByteArrayLiteral("-c DateStyle=ISO,DMY");

QByteArray* find(ConnParams& params, const QByteArray& key) {
    for (auto& [k, v] : params)
        if (k == key)
            return &v;
    return nullptr;
}

void setDefault(ConnParams& params, const QByteArray& key, const QByteArray& value) {
    if (!find(params, key))
        params.emplace_back(key, value);
}

const QString MissingEquals = QStringLiteral(
    "Bağlantı metninde \"%1\" anahtarından sonra \"=\" ve bir değer gelmeli. Bağlantı metnini düzeltip "
    "yeniden deneyin.");
const QString UnknownKey = QStringLiteral(
    "Bağlantı metnindeki \"%1\" anahtarı tanınmıyor. Anahtarın adını düzeltip yeniden deneyin.");
const QString OpenQuote = QStringLiteral(
    "Bağlantı metninde \"%1\" anahtarının tırnakla başlayan değeri kapanmıyor. Değeri tek tırnakla "
    "kapatıp yeniden deneyin.");
const QString AfterSecret = QStringLiteral(
    "Bağlantı metninin \"%1\" değerinden sonrası okunamadı. Boşluk içeren bir parola tek tırnak içinde "
    "yazılmalıdır; ardından gelen anahtarları da denetleyip yeniden deneyin.");
const QString UnreadableUri =
    QStringLiteral("Bağlantı adresi okunamadı. Adresin biçimini düzeltip yeniden deneyin.");
const QString Unreadable =
    QStringLiteral("Bağlantı metni okunamadı. Metni anahtar=değer biçiminde düzeltip yeniden deneyin.");

// The keys whose values are secrets: the login's password and the SSL key's.
const char* const SecretKeys[] = {"password", "sslpassword"};

bool secretKey(const QString& key) {
    return std::ranges::any_of(SecretKeys,
                               [&key](const char* secret) { return key == QLatin1String(secret); });
}

bool knownKey(const QString& key) {
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse((key + QStringLiteral("=''")).toUtf8().constData(), &error);
    PQfreemem(error);
    if (!parsed)
        return false;
    PQconninfoFree(parsed);
    return true;
}

// Why a "postgresql://" address was refused: a parameter after "?" that lacks its "=" or that
// libpq does not know, or else its form. Only parameters after the address's last "@" (which
// ends the user and password part) and before any secret are named.
QString uriRefusal(const QString& uri) {
    const qsizetype query = uri.indexOf(u'?', std::max<qsizetype>(uri.lastIndexOf(u'@'), 0));
    if (query >= 0)
        for (const QString& pair : uri.mid(query + 1).split(u'&', Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(u'=');
            if (eq < 0)
                return MissingEquals.arg(pair);
            const QString key = pair.left(eq);
            if (!knownKey(key))
                return UnknownKey.arg(key);
            if (secretKey(key))
                break;
        }
    return UnreadableUri;
}

// Why libpq refused the connection string, in Turkish and naming the key at fault. The string is
// read as libpq reads it: key, blanks, "=", blanks, a value unquoted up to a blank or in single
// quotes, a backslash escaping the next character. Nothing of a password's value is quoted, and
// no key after one: a blank in an unquoted password makes its rest look like further keys.
QString refusal(const QString& conninfo) {
    if (conninfo.startsWith(u"postgresql://") || conninfo.startsWith(u"postgres://"))
        return uriRefusal(conninfo);
    const qsizetype n = conninfo.size();
    const auto skipBlanks = [&](qsizetype i) {
        while (i < n && conninfo[i].isSpace())
            ++i;
        return i;
    };
    for (qsizetype i = skipBlanks(0); i < n; i = skipBlanks(i)) {
        const qsizetype keyStart = i;
        while (i < n && conninfo[i] != u'=' && !conninfo[i].isSpace())
            ++i;
        const QString key = conninfo.mid(keyStart, i - keyStart);
        i = skipBlanks(i);
        if (i >= n || conninfo[i] != u'=')
            return MissingEquals.arg(key);
        i = skipBlanks(i + 1);
        if (i < n && conninfo[i] == u'\'') {
            for (++i;; ++i) {
                if (i >= n)
                    return OpenQuote.arg(key);
                if (conninfo[i] == u'\\')
                    ++i;
                else if (conninfo[i] == u'\'')
                    break;
            }
            ++i;
        } else {
            for (; i < n && !conninfo[i].isSpace(); ++i)
                if (conninfo[i] == u'\\')
                    ++i;
        }
        if (!knownKey(key))
            return UnknownKey.arg(key);
        if (secretKey(key))
            return skipBlanks(i) < n ? AfterSecret.arg(key) : Unreadable;
    }
    return Unreadable;
}

// The keywords and values the string names, as written.
ConnParams parse(const QString& conninfo) {
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!parsed) {
        // libpq's own text is English and may quote a piece of the password: neither is shown nor
        // logged.
        PQfreemem(error);
        throw DbError(QStringLiteral("08001"), refusal(conninfo));
    }
    ConnParams params;
    for (const PQconninfoOption* option = parsed; option->keyword; ++option)
        if (option->val)
            params.emplace_back(option->keyword, option->val);
    PQconninfoFree(parsed);
    return params;
}

// A value of a keyword=value connection string: quoted, with quotes and backslashes escaped.
QByteArray quoted(QByteArray value) {
    value.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + value + '\'';
}

} // namespace

ConnParams connParams(const QString& conninfo, int connectTimeoutSeconds) {
    ConnParams params = parse(conninfo);
    if (QByteArray* options = find(params, "options"))
        *options =
            options->trimmed().isEmpty() ? DateStyleOption : options->trimmed() + ' ' + DateStyleOption;
    else
        params.emplace_back("options", DateStyleOption);
    if (QByteArray* encoding = find(params, "client_encoding"))
        *encoding = "UTF8";
    else
        params.emplace_back("client_encoding", "UTF8");
    setDefault(params, "fallback_application_name", "Korvalis Tezgo 2025");
    // TCP keep-alives and a send time-out: a silently dropped network ends a query in seconds
    // instead of holding the screen for minutes.
    setDefault(params, "keepalives", "1");
    setDefault(params, "keepalives_idle", "5");
    setDefault(params, "keepalives_interval", "2");
    setDefault(params, "keepalives_count", "3");
    setDefault(params, "tcp_user_timeout", "15000");
    if (connectTimeoutSeconds > 0)
        setDefault(params, "connect_timeout", QByteArray::number(connectTimeoutSeconds));
    return params;
}

QString connInfoWith(const QString& conninfo, const std::vector<std::pair<QByteArray, QString>>& changes) {
    ConnParams params = parse(conninfo);
    for (const auto& [key, value] : changes) {
        std::erase_if(params, [&key](const auto& param) { return param.first == key; });
        if (!value.isEmpty())
            params.emplace_back(key, value.toUtf8());
    }
    QByteArrayList pairs;
    for (const auto& [key, value] : params)
        pairs.append(key + '=' + quoted(value));
    return QString::fromUtf8(pairs.join(' '));
}

QString connInfoWithoutSecrets(const QString& conninfo) {
    std::vector<std::pair<QByteArray, QString>> withoutSecrets;
    for (const char* secret : SecretKeys)
        withoutSecrets.emplace_back(secret, QString());
    try {
        return connInfoWith(conninfo, withoutSecrets);
    } catch (const DbError&) {
        return {};
    }
}

} // namespace db
