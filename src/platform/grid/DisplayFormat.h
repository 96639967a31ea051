#pragma once

#include "platform/db/Value.h"

#include <optional>

namespace grid {

// How a column shows its values; the windows' format patterns map onto these.
enum class Format {
    Auto,     // numbers with a decimal comma, dates "DD.MM.YYYY", date-times with the time of day
    Amount,   // "#,##0.00" (also ",0.00;-,0.00"): 1.234,50
    Quantity, // "0,000": 12,500
    Date,     // "DD.MM.YYYY"
    DateTime, // "DD.MM.YYYY HH:NN"
    Time,     // "HH:NN"
    Check,    // a check box
};

bool isNumeric(db::Value::Kind kind);
bool isTemporal(db::Value::Kind kind);

// The text a cell shows.
QString displayText(const db::Value& value, Format format);
// The text an editor starts from: no group separators, so that it reads back unchanged.
QString editText(const db::Value& value, Format format);
// Reads a typed text as a value of the column's kind (Turkish decimal comma, "DD.MM.YYYY");
// blank gives Null except in text columns. Nothing when the text cannot be read.
std::optional<db::Value> parseInput(const QString& text, db::Value::Kind kind);

} // namespace grid
