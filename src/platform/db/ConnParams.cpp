#include "ConnParams.h"

#include "DbError.h"

#include <QByteArrayList>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <libpq-fe.h>
#include <optional>

namespace db {

namespace {

// Day-first date texts ("05.03.2024") are read as the fifth of March. A statement that meets
// another session's row lock waits at most as long as the keep-alive lets a silent server hold the
// screen, then fails with 55P03: a session cut off inside a unit can hold its locks until the server
// finds it dead, and a counter must not wait that long. Counters selling the same bills hold a
// bill's lock for milliseconds and never meet it.
const QByteArray SessionOptions = QByteArrayLiteral("-c DateStyle=ISO,DMY -c lock_timeout=3s");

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
const QString SecretWord = QStringLiteral(
    "Bağlantı metnindeki parola anahtarı okunamadı. Anahtar küçük harflerle \"password\" (ya da "
    "\"sslpassword\") yazılmalı ve ardından \"=\" ile değeri gelmeli; düzeltip yeniden deneyin.");
const QString NotAKey = QStringLiteral(
    "Bağlantı metninde anahtar olamayacak bir sözcük var: anahtarlar yalnızca harf, rakam ve \"_\" "
    "içerir ve ardından \"=\" ile değerleri gelir. Metni anahtar=değer biçiminde düzeltip yeniden deneyin.");
const QString UriCredentials = QStringLiteral(
    "Bağlantı adresinde kullanıcı ve parola bölümünün nerede bittiği anlaşılamadı. Paroladaki @, /, ? "
    "ve & işaretlerini %40, %2F, %3F ve %26 olarak yazın ya da parolayı parola dosyasına alın; sunucu "
    "adını ve kapı numarasını da denetleyip yeniden deneyin.");
const QString UriPassword = QStringLiteral(
    "Bağlantı adresinde parola kullanıcı adının yanına (kullanıcı:parola@sunucu) yazılamaz: parolada "
    "kodlanmamış bir @ varsa parolanın geri kalanı sunucu adı sayılır. Parolayı parola dosyasına alın ya "
    "da bağlantı metnini anahtar=değer biçiminde, parolayı tek tırnak içinde (password='…') yazıp yeniden "
    "deneyin.");
const QString UnreadableUri =
    QStringLiteral("Bağlantı adresi okunamadı. Adresin biçimini düzeltip yeniden deneyin.");
const QString Unreadable =
    QStringLiteral("Bağlantı metni okunamadı. Metni anahtar=değer biçiminde düzeltip yeniden deneyin.");

// The keys whose values are secrets: the login's password and the SSL key's.
const char* const SecretKeys[] = {"password", "sslpassword"};

bool secretKey(QStringView key) {
    return std::ranges::any_of(SecretKeys,
                               [&key](const char* secret) { return key == QLatin1String(secret); });
}

// A word that begins like a secret's key, in any case: what follows may be the secret itself
// ("passwordGizli=…", "password:Gizli").
bool secretWord(QStringView key) {
    return std::ranges::any_of(SecretKeys, [&key](const char* secret) {
        return key.startsWith(QLatin1String(secret), Qt::CaseInsensitive);
    });
}

// Whether a refusal may quote a word as the key at fault: a secret's own key may be named, any
// other word only when it is shaped like a key (letters, digits, "_") and does not begin like a
// secret's key. Anything else may be a piece of a password typed in the wrong place.
bool quotable(QStringView key) {
    if (secretKey(key))
        return true;
    return !key.isEmpty() && !secretWord(key) && std::ranges::all_of(key, [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

// The refusal of a word that no refusal quotes: which part to check.
QString unquotable(QStringView key) {
    return secretWord(key) ? SecretWord : NotAKey;
}

// The keywords and values libpq reads in text, as written; nothing when it cannot read it. libpq's
// reason is English and may quote a piece of the password: it is neither shown nor logged.
std::optional<ConnParams> readByLibpq(const QString& text) {
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(text.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!parsed)
        return std::nullopt;
    ConnParams params;
    for (const PQconninfoOption* option = parsed; option->keyword; ++option)
        if (option->val)
            params.emplace_back(option->keyword, option->val);
    PQconninfoFree(parsed);
    return params;
}

bool knownKey(const QString& key) {
    return readByLibpq(key + QStringLiteral("=''")).has_value();
}

// A "postgresql://" (or "postgres://") address cut where libpq cuts it: the user and password
// part runs to the first "@" unless a "/" comes before it; the servers, ports and the database
// follow up to the first "?", the query's key=value pairs after it.
struct UriParts {
    std::optional<QStringView> credentials;
    QStringView address;
    QList<QStringView> query;
};

const QLatin1String UriPrefixes[] = {QLatin1String("postgresql://"), QLatin1String("postgres://")};

std::optional<UriParts> uriParts(const QString& conninfo) {
    const auto prefix =
        std::ranges::find_if(UriPrefixes, [&conninfo](QLatin1String p) { return conninfo.startsWith(p); });
    if (prefix == std::end(UriPrefixes))
        return std::nullopt;
    QStringView rest = QStringView(conninfo).mid(prefix->size());
    UriParts uri;
    const auto stop = std::ranges::find_if(rest, [](QChar c) { return c == u'@' || c == u'/'; });
    if (stop != rest.end() && *stop == u'@') {
        uri.credentials = rest.first(stop - rest.begin());
        rest = rest.mid(uri.credentials->size() + 1);
    }
    const qsizetype query = rest.indexOf(u'?');
    uri.address = rest.first(query < 0 ? rest.size() : query);
    if (query >= 0)
        uri.query = rest.mid(query + 1).split(u'&', Qt::SkipEmptyParts);
    return uri;
}

// The key of a query's key=value pair, as libpq reads it: percent-decoded.
QString queryKey(QStringView pair) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(pair.indexOf(u'=')).toUtf8()));
}

// Whether every port the address names is a number.
bool numericPorts(QStringView address) {
    std::optional<ConnParams> params = readByLibpq(QStringLiteral("postgresql://").append(address));
    if (!params)
        return false;
    const QByteArray* ports = find(*params, "port");
    return !ports || std::ranges::all_of(*ports, [](char c) { return (c >= '0' && c <= '9') || c == ','; });
}

// Whether a piece of the password may lie outside the part libpq takes for the user and
// password. An unencoded "@", "/" or "?" in a password ends that part early, and the password's
// rest is then read as a server, port, database or query key, all of which are logged and
// shown: it leaves an "@" after that part, or a port that is no number. A query that ran into
// that part ("db1?password=Gizli@…") leaves a "?" followed by "=" in it.
bool uriInDoubt(const UriParts& uri) {
    const QStringView credentials = uri.credentials.value_or(QStringView());
    const qsizetype query = credentials.indexOf(u'?');
    if (query >= 0 && credentials.indexOf(u'=', query) >= 0)
        return true;
    if (uri.address.contains(u'@') || !numericPorts(uri.address))
        return true;
    for (QStringView pair : uri.query) {
        if (secretWord(queryKey(pair)))
            break;
        if (pair.contains(u'@'))
            return true;
    }
    return false;
}

// Whether the address's user and password part holds a password ("user:password@"). Where that
// part ends cannot be told then: a password with an unencoded "@" ends it early, and the
// password's rest reads as a server name ("tezgo:Gizli@Parola99/Kafe") just as a real server's
// name does ("tezgo:gizli@db1/Kafe").
bool uriHoldsPassword(const UriParts& uri) {
    const qsizetype colon = uri.credentials ? uri.credentials->indexOf(u':') : -1;
    return colon >= 0 && colon + 1 < uri.credentials->size();
}

// Why libpq refused an address whose parts are told apart: a query parameter that lacks its "="
// or that libpq does not know, or else its form. No parameter after a secret is named.
QString uriRefusal(const UriParts& uri) {
    for (QStringView pair : uri.query) {
        const QString key = queryKey(pair);
        if (!quotable(key))
            return unquotable(key);
        if (!pair.contains(u'='))
            return MissingEquals.arg(key);
        if (!knownKey(key))
            return UnknownKey.arg(key);
        if (secretKey(key))
            break;
    }
    return UnreadableUri;
}

// A keyword=value string read pair by pair as libpq reads it: key, blanks, "=", blanks, a value
// unquoted up to a blank or in single quotes, a backslash escaping the next character.
class KeywordPairs {
public:
    struct Pair {
        QString key;
        bool equals = false; // an "=" follows the key (the value is read only then)
        bool closed = true;  // a quoted value ends in its quote
    };

    explicit KeywordPairs(const QString& text)
        : text_(text)
        , at_(skipBlanks(0)) {}

    bool atEnd() const { return at_ >= text_.size(); }

    Pair next() {
        Pair pair;
        const qsizetype keyStart = at_;
        while (at_ < text_.size() && text_[at_] != u'=' && !text_[at_].isSpace())
            ++at_;
        pair.key = text_.mid(keyStart, at_ - keyStart);
        at_ = skipBlanks(at_);
        if (atEnd() || text_[at_] != u'=')
            return pair;
        pair.equals = true;
        at_ = skipBlanks(at_ + 1);
        if (!atEnd() && text_[at_] == u'\'') {
            for (++at_; at_ < text_.size() && text_[at_] != u'\''; ++at_)
                if (text_[at_] == u'\\')
                    ++at_;
            pair.closed = at_ < text_.size();
            ++at_;
        } else {
            for (; at_ < text_.size() && !text_[at_].isSpace(); ++at_)
                if (text_[at_] == u'\\')
                    ++at_;
        }
        at_ = skipBlanks(at_);
        return pair;
    }

private:
    qsizetype skipBlanks(qsizetype i) const {
        while (i < text_.size() && text_[i].isSpace())
            ++i;
        return i;
    }

    const QString& text_;
    qsizetype at_;
};

// Why libpq refused a keyword=value string, in Turkish and naming the key at fault. Nothing of a
// password's value is quoted, and no key after one: a blank in an unquoted password makes its
// rest look like further keys.
QString refusal(const QString& conninfo) {
    for (KeywordPairs pairs(conninfo); !pairs.atEnd();) {
        const KeywordPairs::Pair pair = pairs.next();
        if (!quotable(pair.key))
            return unquotable(pair.key);
        if (!pair.equals)
            return MissingEquals.arg(pair.key);
        if (!pair.closed)
            return OpenQuote.arg(pair.key);
        if (!knownKey(pair.key))
            return UnknownKey.arg(pair.key);
        if (secretKey(pair.key))
            return pairs.atEnd() ? Unreadable : AfterSecret.arg(pair.key);
    }
    return Unreadable;
}

// The keys written after the first secret's value, in a keyword=value string or an address's
// query: a password with an unquoted blank, or an unencoded "&", runs into them, so their names
// and values may be pieces of it.
QStringList keysAfterSecret(const QString& conninfo) {
    QStringList keys;
    bool after = false;
    const auto add = [&](const QString& key) {
        if (after)
            keys << key;
        else
            after = secretKey(key);
    };
    if (const std::optional<UriParts> uri = uriParts(conninfo)) {
        for (QStringView pair : uri->query)
            add(queryKey(pair));
    } else {
        for (KeywordPairs pairs(conninfo); !pairs.atEnd();)
            add(pairs.next().key);
    }
    return keys;
}

// The keywords and values the string names, as written.
ConnParams parse(const QString& conninfo) {
    // An address whose password may have run into its other parts is not read at all: libpq
    // would look the password's rest up as a server name, or send it as the database's.
    const std::optional<UriParts> uri = uriParts(conninfo);
    if (uri && uriInDoubt(*uri))
        throw DbError(QStringLiteral("08001"), UriCredentials);
    if (uri && uriHoldsPassword(*uri))
        throw DbError(QStringLiteral("08001"), UriPassword);
    std::optional<ConnParams> params = readByLibpq(conninfo);
    if (!params)
        throw DbError(QStringLiteral("08001"), uri ? uriRefusal(*uri) : refusal(conninfo));
    return std::move(*params);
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
        *options = options->trimmed().isEmpty() ? SessionOptions : options->trimmed() + ' ' + SessionOptions;
    else
        params.emplace_back("options", SessionOptions);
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

bool addressHoldsCredentials(const QString& conninfo) {
    const std::optional<UriParts> uri = uriParts(conninfo);
    return uri && uri->credentials;
}

bool holdsSecret(const QString& conninfo) {
    if (addressHoldsCredentials(conninfo))
        return true;
    const std::optional<ConnParams> params = readByLibpq(conninfo);
    return params && std::ranges::any_of(*params, [](const auto& param) {
               return !param.second.isEmpty() && secretKey(QString::fromLatin1(param.first));
           });
}

QString connInfoWithoutSecrets(const QString& conninfo) {
    std::vector<std::pair<QByteArray, QString>> withoutSecrets;
    for (const char* secret : SecretKeys)
        withoutSecrets.emplace_back(secret, QString());
    if (addressHoldsCredentials(conninfo))
        withoutSecrets.emplace_back("user", QString());
    for (const QString& key : keysAfterSecret(conninfo))
        withoutSecrets.emplace_back(key.toUtf8(), QString());
    try {
        return connInfoWith(conninfo, withoutSecrets);
    } catch (const DbError&) {
        return {};
    }
}

} // namespace db
