/*
 * Checks a value against the size of its database column before it is written, so that the user
 * gets a message with the field's caption and the largest allowed value. checkFits fetches the
 * limit through columnLimit, which asks the catalogue once per column and connection, and throws
 * InputError when fits refuses.
 */
#include "ColumnLimit.h"

#include "Connection.h"

#include <QHash>

namespace db {

namespace {

// Money keeps fifteen whole digits at most: a column that takes more takes every Money.
constexpr int MoneyWholeDigits = 15;

// Callers keep n at 18 or less, as 10^19 no longer fits in int64_t. Zero or a negative n gives 1.
int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Reads the columns by position, in the order of the SELECT in columnLimit. Types not named here,
// and numeric without a precision, keep the default number limits.
ColumnLimit fromCatalogue(const Result& row) {
    ColumnLimit limit;
    const QString type = row.value(0, 0).toString();
    if (!row.value(0, 1).isNull())
        limit.maxLength = row.value(0, 1).toInt();
    if (type == u"numeric" && !row.value(0, 2).isNull()) {
        limit.scale = row.value(0, 3).toInt();
        // Precision counts all digits: numeric(10,2) leaves 8 before the decimal point.
        limit.wholeDigits = row.value(0, 2).toInt() - limit.scale;
    } else if (type == u"smallint") {
        limit.wholeDigits = 4; // up to 32767: taken as 9999 so the message stays a plain number
        limit.scale = 0;
    } else if (type == u"integer") {
        // Nine digits always fit, while some ten-digit numbers exceed 2147483647.
        limit.wholeDigits = 9;
        limit.scale = 0;
    }
    return limit;
}

} // namespace

bool ColumnLimit::fits(const Money& value) const {
    if (wholeDigits < 0 || wholeDigits >= MoneyWholeDigits)
        return true;
    // Rounds to the column's scale first, because rounding can add a digit: for numeric(5,2),
    // 999.996 becomes 1000.00 and is refused.
    const int64_t units = value.rounded(scale).units();
    // Units are ten-thousandths, hence the 4. Three whole digits give a bound of 10^7: 999.99 is
    // 9999900 units and fits, 1000.00 is exactly the bound and does not.
    const int64_t bound = pow10(wholeDigits + 4);
    return units < bound && units > -bound;
}

QString ColumnLimit::largestText() const {
    // Three whole digits and scale 2 give 999 and then "999,99".
    const int64_t whole = pow10(std::min(wholeDigits, MoneyWholeDigits - 1)) - 1;
    QString text = formatGrouped(QString::number(whole));
    if (scale > 0)
        text += u',' + QString(scale, u'9');
    return text;
}

ColumnLimit columnLimit(Connection& conn, const QString& table, const QString& column) {
    // Lower case matches how PostgreSQL stores unquoted names, and lets differently written names
    // share one entry.
    const QString key = table.toLower() + u'.' + column.toLower();
    auto& limits = conn.columnLimits();
    if (const auto it = limits.constFind(key); it != limits.constEnd())
        return *it;
    // If several schemas on the search path have the table, the first on the path wins, as it does
    // for an unqualified name in a statement.
    const auto row = conn.exec(
        QStringLiteral(
            "SELECT data_type, character_maximum_length, numeric_precision, numeric_scale "
            "FROM information_schema.columns "
            "WHERE table_schema = ANY (current_schemas(false)) AND table_name = $1 AND column_name = $2 "
            "ORDER BY array_position(current_schemas(false), table_schema::name) LIMIT 1"),
        {table.toLower(), column.toLower()});
    const ColumnLimit limit = row->rowCount() > 0 ? fromCatalogue(*row) : ColumnLimit{};
    // An unknown column is remembered as well, with the default limit. A column altered later
    // keeps its old limit in this connection's cache.
    limits.insert(key, limit);
    return limit;
}

void checkFits(Connection& conn, const QString& table, const QString& column, const Money& value,
               const QString& caption) {
    const ColumnLimit limit = columnLimit(conn, table, column);
    if (!limit.fits(value))
        throw InputError(
            QStringLiteral("%1 çok büyük: en fazla %2 olabilir. Değeri düzeltip yeniden deneyin.")
                .arg(caption, limit.largestText()));
}

void checkFits(Connection& conn, const QString& table, const QString& column, const QString& text,
               const QString& caption) {
    // Uses the same cached entry as the Money overload, but tests the text against the column's
    // length.
    const ColumnLimit limit = columnLimit(conn, table, column);
    if (!limit.fits(text))
        throw InputError(
            QStringLiteral("%1 en fazla %2 karakter olabilir (yazılan: %3). Metni kısaltıp yeniden deneyin.")
                .arg(caption)
                .arg(limit.maxLength)
                .arg(text.size()));
}

} // namespace db
