/*
 * Sets up the shared datasets and gives the rest of the program its ways to run SQL over the one
 * connection. The constructor only assigns texts and update tables; Connect opens the gate, then
 * the link, then the product groups. The helpers fall into two groups: those that work in a query
 * of their own and leave shared results alone, and those that reuse Q1 or Q2 and so replace
 * whatever was open there. Names put into SQL text pass checkIdentifierList first, while values
 * travel as parameters.
 */
#include "DMUnit.h"

#include "platform/db/DbError.h"

#include <QRegularExpression>
#include <memory>

TDM::TDM(QObject* parent)
    : QObject(parent) {
    Conn.setConnectGate([this] { return ConnWillConnect(); });
    // The administrator password is no AYAR row: it is shown among the settings as the row ID 0.
    TAyar.setSql(QStringLiteral("SELECT ID, Bolum, Modul, Ayar, Deger FROM AYAR WHERE Modul = 'POS' "
                                "UNION ALL SELECT 0, 'Sistem', 'POS', 'Yonetici sifresi', SIFRESI "
                                "FROM gizli.YONETICI ORDER BY Bolum, Ayar"));
    // Edits are posted to AYAR by ID although the rows come from a UNION. Row 0 has no counterpart
    // there, which is why TAyarPost sends it elsewhere.
    TAyar.setUpdateTable(QStringLiteral("AYAR"), QStringLiteral("ID"));
    TYazici.setSql(QStringLiteral("SELECT ID, Adi, Yol FROM A_Yazicilar ORDER BY ID"));
    TYazici.setUpdateTable(QStringLiteral("A_Yazicilar"), QStringLiteral("ID"));
    QYetki.setSql(QStringLiteral("SELECT * FROM korvalis.yetki WHERE MODUL = 'A'"));
    QUrunGrup.setSql(QStringLiteral("SELECT * FROM UGRUP\nORDER BY KODU ASC"));
    QGarson.setSql(QStringLiteral("SELECT KODU, ADI FROM korvalis.\"user\" WHERE GARSON = 1 ORDER BY KODU"));
    // Needs a value for :Departman before it is opened.
    QMasa.setSql(QStringLiteral("SELECT * FROM A_Masa\nWHERE Depart = :Departman"));
}

TDM::~TDM() = default;

void TDM::Connect(bool on) {
    if (on) {
        // Must come before connect, which asks the gate. Disconnecting does not shut it again, so
        // a later reconnect is let through.
        gateOpen_ = true;
        Conn.connect();
        QUrunGrup.open();
    } else {
        Conn.disconnect();
    }
}

void TDM::checkIdentifierList(const QString& text, const char* what) {
    // Names and ORDER BY lists are program constants; anything else is refused before it reaches SQL.
    static const QRegularExpression allowed(
        QStringLiteral(
            R"(^\s*[A-Za-z_][A-Za-z0-9_.]*(\s+(ASC|DESC))?(\s*,\s*[A-Za-z_][A-Za-z0-9_.]*(\s+(ASC|DESC))?)*\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    // An empty text passes because it stands for "no ORDER BY". "korvalis.yetki" and "ADI, KODU
    // DESC" pass too; a quoted name such as korvalis."user" is refused.
    if (!text.isEmpty() && !allowed.match(text).hasMatch())
        throw db::DbError(QStringLiteral("42602"),
                          QStringLiteral("Geçersiz %1: %2").arg(QLatin1String(what), text));
}

void TDM::OpenTable(db::Query& query, const QString& table, const QString& where, const QString& orderBy,
                    const db::Values& params) {
    // OpenSelect checks only the ORDER BY list, so the table name has to be checked here.
    checkIdentifierList(table, "tablo adı");
    OpenSelect(query, QStringLiteral("SELECT * FROM ") + table, where, orderBy, params);
}

void TDM::OpenSelect(db::Query& query, const QString& select, const QString& where, const QString& orderBy,
                     const db::Values& params) {
    checkIdentifierList(orderBy, "sıralama");
    query.close();
    // where and orderBy come without their keywords: "ID = :ID" and "ADI" give "... WHERE ID = :ID
    // ORDER BY ADI". An empty one leaves just a blank.
    query.setSql(select + u' ' + (where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where) + u' ' +
                 (orderBy.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + orderBy));
    query.setParams(params);
    query.open();
}

// Appends to the list without clearing it, so a caller that wants only these values must pass an
// empty one.
void TDM::FillStrings(QStringList& list, const QString& table, const QString& field, const QString& orderBy,
                      const db::Values& params) {
    checkIdentifierList(table, "tablo adı");
    checkIdentifierList(field, "alan adı");
    checkIdentifierList(orderBy, "sıralama");
    db::Query query(Conn, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + u' ' +
                              (orderBy.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + orderBy));
    query.setParams(params);
    query.open();
    for (query.first(); !query.eof(); query.next())
        list.append(query.value(0).toString());
}

void TDM::ExecNamed(const QString& sql, const QStringList& names, const db::Values& values) {
    db::Query query(Conn, sql);
    // Names and values are paired by position. A name the SQL does not use is skipped, so one list
    // can serve several statements.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (query.hasParam(names[i]))
            query.setParam(names[i], values.value(i));
    query.execute();
}

void TDM::ExecPos(const QString& sql, const db::Values& params) {
    db::Query query(Conn, sql);
    query.setParams(params);
    query.execute();
}

int TDM::ScalarInt(const QString& sql, const db::Values& params) {
    return ScalarVar(sql, params).toInt();
}

void TDM::ScalarStr(const QString& sql, const db::Values& params, QString& value) {
    // Cleared first so that a query that throws leaves an empty text, not the caller's old one.
    value.clear();
    value = ScalarVar(sql, params).toString();
}

QString TDM::ScalarStr(const QString& sql, const db::Values& params) {
    QString value;
    ScalarStr(sql, params, value);
    return value;
}

void TDM::ScalarVar(const QString& sql, const db::Values& params, db::Value& value) {
    db::Query query(Conn, sql);
    query.setParams(params);
    query.open();
    // First column of the first row. No row gives Null, the same as a stored Null; use QueryExists
    // to tell the two apart.
    value = query.isEmpty() || query.columns().isEmpty() ? db::Value() : query.value(0);
}

db::Value TDM::ScalarVar(const QString& sql, const db::Values& params) {
    db::Value value;
    ScalarVar(sql, params, value);
    return value;
}

void TDM::ScalarVar2(const QString& sql, db::Value& value, const db::Values& params) {
    const db::Value found = ScalarVar(sql, params);
    // For callers that want text: both a Null and a missing row become an empty string.
    value = found.isNull() ? db::Value(QString()) : found;
}

bool TDM::QueryExists(const QString& sql, const db::Values& params) {
    db::Query query(Conn, sql);
    query.setParams(params);
    query.open();
    return !query.isEmpty();
}

// Closes the query's earlier result before anything else, so read what you need from Q1 or Q2
// before calling a method that uses the same one.
void TDM::runShared(db::Query& query, bool doOpen, const QString& sql, const db::Values& params) {
    query.close();
    query.setSql(sql);
    query.setParams(params);
    if (doOpen)
        query.open();
    else
        query.execute();
}

void TDM::OpenQ1(const QString& sql, const db::Values& params) {
    runShared(Q1, true, sql, params);
}

void TDM::RunQ1(bool doOpen, const QString& sql, const db::Values& params) {
    runShared(Q1, doOpen, sql, params);
}

void TDM::RunQ2(const QString& sql, const db::Values& params) {
    // Only a text that starts with SELECT right away is opened; one with leading blanks is executed.
    runShared(Q2, sql.left(6).toUpper() == u"SELECT", sql, params);
}

void TDM::Requery(db::DataSet& dataSet, const QString& keyField, const db::Value& keyValue) {
    // A closed dataset is not opened here.
    if (dataSet.isOpen())
        dataSet.requery();
    if (!dataSet.isEmpty())
        dataSet.locate(keyField, keyValue);
}

void TDM::RequeryKeep(db::DataSet& dataSet, const QString& keyField) {
    std::optional<int64_t> key;
    // The key has to be read before the requery, while the cursor is still on the row. It is kept
    // as a 64-bit integer, so keyField must be a whole-number column; with no current row a Null
    // is searched for.
    if (!dataSet.isEmpty() && !dataSet.eof())
        key = dataSet.value(keyField).toInt64();
    Requery(dataSet, keyField, key ? db::Value(*key) : db::Value());
}

// op is 0 to begin, 1 to commit, 2 to roll back; other values do nothing. Calls do not nest: in
// the sequence 0, 0, 1, 1 the second 0 is ignored, the first 1 commits everything and the last
// finds nothing to commit.
void TDM::Transaction(int op) {
    switch (op) {
    case 0:
        if (!Conn.inTransaction())
            Conn.begin();
        break;
    case 1:
        if (Conn.inTransaction())
            Conn.commit();
        break;
    case 2:
        Conn.rollback();
        break;
    default:
        break;
    }
}
