#pragma once

#include "Money.h"
#include "platform/error/UserError.h"

#include <QString>

namespace db {

class Connection;

// A typed value that does not fit its column, told before anything is sent.
class InputError : public platform::UserError {
public:
    using UserError::UserError;
};

// What a column takes, as the schema declares it: the characters of a varchar, the digits of a
// numeric or an integer type. The schema is the one source of these limits.
struct ColumnLimit {
    // Characters of a varchar(n); 0: no limit.
    int maxLength = 0;
    // Digits before the decimal separator a number may have; -1: no limit.
    int wholeDigits = -1;
    // Decimals the column keeps (the value is rounded to them on the server).
    int scale = 4;

    bool fits(const QString& text) const { return maxLength <= 0 || text.size() <= maxLength; }
    bool fits(const Money& value) const;
    // The largest value the column takes, "#,##0.00" as the user reads amounts.
    QString largestText() const;
};

// The column's limit, read from the catalogue once per connection and kept.
ColumnLimit columnLimit(Connection& conn, const QString& table, const QString& column);

// Throws InputError, naming caption, when the value does not fit the column.
void checkFits(Connection& conn, const QString& table, const QString& column, const Money& value,
               const QString& caption);
void checkFits(Connection& conn, const QString& table, const QString& column, const QString& text,
               const QString& caption);

} // namespace db
