/*
 * Parses report text with bracketed expressions and evaluates it against a context.
 * TextTemplate::parse() cuts the text into segments, each a literal followed by an optional
 * expression, and ExpressionParser reads what stands between the brackets. Evaluation walks the
 * segments in order, asks the EvalContext for values and formats them with formatValue(). The
 * listing methods at the end tell which fields and data sets a template uses without evaluating
 * it. Malformed text throws ReportError while parsing, not while evaluating.
 */
#include "Expression.h"

#include "DisplayFormat.h"
#include "ReportError.h"

namespace report {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Reads one expression's text (between the brackets).
class ExpressionParser {
public:
    explicit ExpressionParser(const QString& text)
        : text_(text.trimmed()) {}

    Expression parse() {
        // Compared as a whole before names are read, because readName() stops at '#' and a lone
        // DATE has no field after it.
        const QString upper = text_.toUpper();
        if (upper == u"PAGE#")
            return {Expression::Kind::Page, {}, {}};
        if (upper == u"TOTALPAGES#")
            return {Expression::Kind::TotalPages, {}, {}};
        if (upper == u"DATE")
            return {Expression::Kind::Date, {}, {}};
        const QString name = readName();
        skipBlanks();
        // The parenthesis alone marks a function, so a data set called Sum still works as a field
        // in "Sum.Total".
        if (at(u'(')) {
            ++pos_;
            Expression e = function(name.toUpper());
            skipBlanks();
            expect(u')');
            end();
            return e;
        }
        Expression e{Expression::Kind::Field, fieldAfter(name), {}};
        end();
        return e;
    }

    FieldRef fieldRef() {
        const FieldRef ref = fieldAfter(readName());
        end();
        return ref;
    }

private:
    // Starts behind the '(' and leaves the ')' to parse(). COUNT() may be empty, which leaves
    // countOf empty, while SUM needs a full field reference. Other names fail.
    Expression function(const QString& name) {
        skipBlanks();
        if (name == u"SUM")
            return {Expression::Kind::Sum, fieldAfter(readName()), {}};
        if (name == u"COUNT")
            return {Expression::Kind::Count, {}, at(u')') ? QString() : readName()};
        fail();
    }

    FieldRef fieldAfter(const QString& dataSet) {
        skipBlanks();
        expect(u'.');
        skipBlanks();
        QString field;
        // Quotes allow field names with blanks or punctuation, such as Lines."Net Total". The data
        // set name cannot be quoted, and an empty pair of quotes fails.
        if (at(u'"')) {
            const qsizetype close = text_.indexOf(u'"', pos_ + 1);
            if (close < 0)
                fail();
            field = text_.mid(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
        } else {
            field = readName();
        }
        if (field.isEmpty())
            fail();
        return {dataSet, field};
    }

    QString readName() {
        skipBlanks();
        const qsizetype start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            ++pos_;
        if (pos_ == start)
            fail();
        return text_.mid(start, pos_ - start);
    }

    bool at(QChar c) const { return pos_ < text_.size() && text_[pos_] == c; }
    void expect(QChar c) {
        if (!at(c))
            fail();
        ++pos_;
    }
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }
    // Rejects leftovers: "A.B C" fails here instead of being read as A.B.
    void end() {
        skipBlanks();
        if (pos_ != text_.size())
            fail();
    }
    [[noreturn]] void fail() const {
        throw ReportError(QStringLiteral("Rapor ifadesi anlaşılamadı: [%1]").arg(text_));
    }

    QString text_;
    qsizetype pos_ = 0;
};

// The end of an expression that starts after '[' at start: the first ']' outside double quotes.
qsizetype closingBracket(const QString& text, qsizetype start) {
    bool quoted = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] == u'"')
            quoted = !quoted;
        else if (text[i] == u']' && !quoted)
            return i;
    }
    return -1;
}

} // namespace

// "[[x] [A.B]" yields one segment with the literal "[x] " and the field A.B: the doubled bracket
// stands for one, and a ']' outside an expression is plain text.
TextTemplate TextTemplate::parse(const QString& text) {
    TextTemplate t;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'[') {
            literal += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'[') {
            literal += u'[';
            ++i;
            continue;
        }
        const qsizetype close = closingBracket(text, i + 1);
        if (close < 0)
            throw ReportError(QStringLiteral("Rapor ifadesinde kapanmayan köşeli parantez: %1").arg(text));
        const QString source = text.mid(i + 1, close - i - 1);
        // The literal is the text before the expression. The source is kept for the error message
        // in evaluate().
        t.segments_.append({literal, ExpressionParser(source).parse(), source});
        literal.clear();
        // Continues behind the ']' once the loop has added one.
        i = close;
    }
    if (!literal.isEmpty())
        t.segments_.append({literal, std::nullopt, {}});
    return t;
}

// Takes "[A.B]" as well as "A.B". Blank text or empty brackets mean no reference, while malformed
// text throws.
std::optional<FieldRef> TextTemplate::parseFieldRef(const QString& text) {
    QString inner = text.trimmed();
    if (inner.startsWith(u'[') && inner.endsWith(u']'))
        inner = inner.mid(1, inner.size() - 2);
    if (inner.trimmed().isEmpty())
        return std::nullopt;
    return ExpressionParser(inner).fieldRef();
}

db::Value TextTemplate::valueOf(const Expression& e, const EvalContext& context) {
    switch (e.kind) {
    case Expression::Kind::Field:
        return context.field(e.field);
    case Expression::Kind::Sum:
        return context.sum(e.field);
    case Expression::Kind::Count:
        return context.count(e.countOf);
    case Expression::Kind::Page:
        return context.pageNumber();
    case Expression::Kind::TotalPages:
        return TotalPagesMarker;
    case Expression::Kind::Date:
        return context.today();
    }
    return {};
}

QString TextTemplate::evaluate(const EvalContext& context, const QString& format) const {
    QString out;
    for (const Segment& s : segments_) {
        out += s.literal;
        if (!s.expression)
            continue;
        // The marker goes in as it stands, so the format is not applied to it.
        if (s.expression->kind == Expression::Kind::TotalPages) {
            out += TotalPagesMarker;
            continue;
        }
        const std::optional<QString> text = formatValue(valueOf(*s.expression, context), format);
        if (!text)
            throw ReportError(
                QStringLiteral("Rapor değeri yazdırılamayacak kadar büyük: [%1]").arg(s.source.trimmed()));
        out += *text;
    }
    return out;
}

// A template that is just one expression keeps the value's type: "[A.B]" can return a number, but
// "[A.B] " has a trailing literal and returns text. An empty template gives empty text.
db::Value TextTemplate::evaluateValue(const EvalContext& context) const {
    if (segments_.size() == 1 && segments_[0].literal.isEmpty() && segments_[0].expression)
        return valueOf(*segments_[0].expression, context);
    return evaluate(context, {});
}

// COUNT is left out because it names a data set, not a field. A field used twice is listed twice.
QList<FieldRef> TextTemplate::fields() const {
    QList<FieldRef> refs;
    for (const Segment& s : segments_)
        if (s.expression &&
            (s.expression->kind == Expression::Kind::Field || s.expression->kind == Expression::Kind::Sum))
            refs.append(s.expression->field);
    return refs;
}

QList<FieldRef> TextTemplate::summedFields() const {
    QList<FieldRef> refs;
    for (const Segment& s : segments_)
        if (s.expression && s.expression->kind == Expression::Kind::Sum)
            refs.append(s.expression->field);
    return refs;
}

// A COUNT() without a name is skipped, as it has no data set to report.
QStringList TextTemplate::countedDataSets() const {
    QStringList names;
    for (const Segment& s : segments_)
        if (s.expression && s.expression->kind == Expression::Kind::Count && !s.expression->countOf.isEmpty())
            names.append(s.expression->countOf);
    return names;
}

} // namespace report
