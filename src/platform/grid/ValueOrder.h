#pragma once

#include "platform/db/Value.h"

#include <compare>

namespace grid {

// Turkish lower case ("I" → "ı", "İ" → "i"), for comparisons that ignore case.
QString foldCase(const QString& text);

// Orders two values as a user reads them: numbers by amount, a date against a date-time by
// its day, texts by the Turkish collation ignoring case. A Null, or values of kinds that do
// not compare, are unordered.
std::partial_ordering compareValues(const db::Value& a, const db::Value& b);

// Orders values for sorting a list: Null first, then as compareValues, unordered kinds by text.
bool sortsBefore(const db::Value& a, const db::Value& b);

} // namespace grid
