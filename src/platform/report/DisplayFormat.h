#pragma once

#include "platform/db/Value.h"

#include <optional>

namespace report {

// Shows a value as text in a display format (see FORMAT.md), with the Turkish separators:
// number patterns such as "#,##0.00" (1.234,50), "#0.##" (12,5) and "0,000" (1,500 for 1.5);
// date patterns such as "DD.MM.YYYY" or "DD.MM.YYYY HH:NN". A value the pattern does not fit,
// and every value without a pattern, shows in its default form: numbers with a decimal comma,
// dates as "DD.MM.YYYY". Nothing for a number that cannot be shown exactly (see exactAmount).
std::optional<QString> formatValue(const db::Value& value, const QString& pattern);

// A value as the fixed-point amount a report computes and shows it in: numbers exactly, other
// values as db::Value::toMoney reads them. Nothing for a number beyond the amounts Money holds
// (about ±9,2·10^14) or one that is not finite, which would otherwise print wrapped around.
std::optional<db::Money> exactAmount(const db::Value& value);
// The sum of two amounts; nothing when it leaves the range of exactAmount.
std::optional<db::Money> addAmounts(db::Money a, db::Money b);

} // namespace report
