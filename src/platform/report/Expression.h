#pragma once

#include "platform/db/Value.h"

#include <QList>
#include <optional>

namespace report {

// DATASET."FIELD" (or DATASET.FIELD): a field of a registered dataset.
struct FieldRef {
    QString dataSet;
    QString field;
    bool operator==(const FieldRef&) const = default;
};

// One expression between square brackets.
struct Expression {
    enum class Kind { Field, Sum, Count, Page, TotalPages, Date };
    Kind kind = Kind::Field;
    FieldRef field;  // Field and Sum
    QString countOf; // Count: the dataset counted, empty for the band's own rows
};

// What an expression reads while a band is printed.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual db::Value field(const FieldRef& ref) const = 0;
    virtual db::Money sum(const FieldRef& ref) const = 0;
    virtual int64_t count(const QString& dataSet) const = 0;
    virtual int pageNumber() const = 0;
    virtual QDate today() const = 0;
};

// Stands in a prepared text for the number of pages, which is known only at the end.
inline const QString TotalPagesMarker = QStringLiteral("\uE000#TP#\uE000");

// A text with [expressions]: literal text is kept, each expression is replaced by its value in
// the object's display format; "[[" writes a "[".
class TextTemplate {
public:
    // Throws ReportError for an unknown or malformed expression.
    static TextTemplate parse(const QString& text);
    // A single field reference, with or without the brackets; nothing for an empty text.
    static std::optional<FieldRef> parseFieldRef(const QString& text);

    // Throws ReportError for a number it cannot show exactly (see db::exactAmount).
    QString evaluate(const EvalContext& context, const QString& format) const;
    // The value alone when the text is one expression, else the text as a value.
    db::Value evaluateValue(const EvalContext& context) const;
    // Every field a template reads, to check them against the datasets before printing.
    QList<FieldRef> fields() const;
    // The fields summed with SUM, to check that they hold numbers.
    QList<FieldRef> summedFields() const;
    QStringList countedDataSets() const;

private:
    struct Segment {
        QString literal;
        std::optional<Expression> expression;
        QString source; // the expression as written between the brackets
    };
    static db::Value valueOf(const Expression& e, const EvalContext& context);
    QList<Segment> segments_;
};

} // namespace report
