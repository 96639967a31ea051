#pragma once

#include "platform/db/DataSet.h"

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

// Orders raw rows of the dataset by one field as sortsBefore orders their values (descending:
// the other way round), rows of equal values keeping their order. Each distinct value is compared
// with the others once, so that a list of a million lines with a few thousand products sorts fast.
void sortRows(QList<int>& rows, const db::DataSet& dataSet, int field, bool descending);

} // namespace grid
