#pragma once

#include "platform/db/Value.h"

#include <optional>

namespace report {

// Shows a value as text in a display format (see FORMAT.md), with the Turkish separators:
// number patterns such as "#,##0.00" (1.234,50), "#0.##" (12,5) and "0,000" (1,500 for 1.5);
// date patterns such as "DD.MM.YYYY" or "DD.MM.YYYY HH:NN". A value the pattern does not fit,
// and every value without a pattern, shows in its default form: numbers with a decimal comma,
// dates as "DD.MM.YYYY". Nothing for a number that cannot be shown exactly (see db::exactAmount).
std::optional<QString> formatValue(const db::Value& value, const QString& pattern);

// The sum of two amounts; nothing when it leaves the range of db::exactAmount.
std::optional<db::Money> addAmounts(db::Money a, db::Money b);

} // namespace report
