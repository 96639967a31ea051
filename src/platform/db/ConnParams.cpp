#include "ConnParams.h"

#include "DbError.h"

#include <QByteArrayList>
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

// The keywords and values the string names, as written.
ConnParams parse(const QString& conninfo) {
    char* error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!parsed) {
        const QString message = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        throw DbError(QStringLiteral("08001"), message);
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

} // namespace db
