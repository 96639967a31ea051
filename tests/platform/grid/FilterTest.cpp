/*
 * Checks a Filter in its two uses: as a selection text and as a test applied to raw rows by
 * FilterMatcher. A filter is a list of groups; the conditions inside a group are joined by OR and
 * the groups by AND. The text cases need no database, while the matching cases run over the query
 * of the ProductRows fixture. Both build their filters with the two helpers below.
 */
#include "platform/grid/Filter.h"

#include "ProductRows.h"

using grid::Condition;
using grid::Filter;
using Op = Condition::Op;

namespace {

// The outer list becomes AND and the inner one OR: {{a}, {b}} reads (a) AND (b), while {{a, b}}
// reads (a OR b).
Filter filterOf(const QList<Filter::Group>& groups) {
    Filter f;
    for (const auto& g : groups)
        f.addGroup(g);
    return f;
}

// The value may be left out for IsNull and IsNotNull, which compare with nothing.
Condition cond(const char* field, Op op, const db::Value& value = {}) {
    return {QString::fromUtf8(field), op, value};
}

} // namespace

// The text has its own spelling of values: numbers take a decimal point, dates are quoted as
// day.month.year, and a quote inside a text is doubled.
TEST(FilterText, ReadsAsARowSelection) {
    const struct {
        Filter filter;
        const char* text;
    } cases[] = {
        {Filter(), ""},
        {filterOf({{cond("FIYAT", Op::Equal, 5)}}), "(FIYAT = 5)"},
        {filterOf(
             {{cond("ADI", Op::Like, "%çay%")}, {cond("FIYAT", Op::Equal, db::Money::fromUnits(125000))}}),
         "(ADI LIKE '%çay%') AND (FIYAT = 12.5)"},
        {filterOf({{cond("NOTU", Op::IsNull)}, {cond("KODU", Op::IsNotNull)}}),
         "(NOTU IS NULL) AND (KODU IS NOT NULL)"},
        {filterOf({{cond("ADI", Op::Like, "A%"), cond("ADI", Op::Like, "B%")}}),
         "(ADI LIKE 'A%' OR ADI LIKE 'B%')"},
        {filterOf({{cond("NOTU", Op::Equal, "O'Neil")}}), "(NOTU = 'O''Neil')"},
        {filterOf({{cond("TARIH", Op::GreaterOrEqual, QDate(2024, 3, 5))},
                   {cond("TARIH", Op::LessOrEqual, QDate(2024, 3, 31))}}),
         "(TARIH >= '05.03.2024') AND (TARIH <= '31.03.2024')"},
        {filterOf({{cond("ADI", Op::NotLike, "%x%"), cond("FIYAT", Op::Less, 3)}}),
         "(ADI NOT LIKE '%x%' OR FIYAT < 3)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filter.text(), QString::fromUtf8(c.text)) << c.text;
}

TEST(FilterText, FieldConditionsReplaceOnlyThatFieldsGroup) {
    Filter f =
        filterOf({{cond("TARIH", Op::GreaterOrEqual, QDate(2024, 3, 5))}, {cond("ADI", Op::Like, "%a%")}});
    // The field is named in lower case on purpose: it must still find the group made for ADI, and
    // an empty list must then remove that group.
    f.setFieldConditions(QStringLiteral("adi"), {cond("ADI", Op::Like, "%b%")});
    EXPECT_EQ(f.text(), QStringLiteral("(TARIH >= '05.03.2024') AND (ADI LIKE '%b%')"));
    EXPECT_EQ(f.fieldConditions(QStringLiteral("ADI")).front().value, db::Value("%b%"));
    f.setFieldConditions(QStringLiteral("ADI"), {});
    EXPECT_EQ(f.text(), QStringLiteral("(TARIH >= '05.03.2024')"));
}

// LIKE covers the whole value and ignores case by Turkish rules, so ışık finds row 5 but işık
// finds nothing. A Null passes neither LIKE nor NOT LIKE: rows 1 and 4 have no NOTU and are
// missing from the NotLike result.
TEST_F(ProductRows, FilterPassesTheRowsAUserExpects) {
    const struct {
        Filter filter;
        QList<int> ids;
    } cases[] = {
        {filterOf({{cond("ADI", Op::Like, "%çay%")}}), {1, 3}},
        {filterOf({{cond("ADI", Op::Like, "ışık")}}), {5}},
        {filterOf({{cond("ADI", Op::Like, "işık")}}), {}},
        {filterOf({{cond("ADI", Op::Like, "S_")}}), {4}},
        {filterOf({{cond("NOTU", Op::IsNull)}}), {1, 4}},
        {filterOf({{cond("NOTU", Op::Equal, "o'neil")}}), {2}},
        {filterOf({{cond("NOTU", Op::NotLike, "%k%")}}), {2}},
        {filterOf({{cond("FIYAT", Op::Greater, 10)}, {cond("FIYAT", Op::Less, 200)}}), {1, 5}},
        {filterOf({{cond("FIYAT", Op::Equal, "12.5")}}), {1}},
        {filterOf({{cond("ADI", Op::Like, "Su"), cond("NOTU", Op::Like, "k%")}}), {3, 4}},
        {filterOf({{cond("TARIH", Op::GreaterOrEqual, QDate(2024, 3, 5))},
                   {cond("TARIH", Op::LessOrEqual, QDate(2024, 3, 5))}}),
         {1, 4}},
        {filterOf({{cond("SATIS", Op::Equal, QDate(2024, 3, 5))}}), {1}},
        {filterOf({{cond("YOK", Op::IsNotNull)}}), {}},
    };
    const int id = query.fieldIndex(QStringLiteral("ID"));
    for (const auto& c : cases) {
        const grid::FilterMatcher matcher(c.filter, query);
        QList<int> ids;
        // Walks the raw rows, which no filter or sorting touches, so the expected ids stand in the
        // query's own order.
        for (int raw = 0; raw < query.rawRowCount(); ++raw)
            if (matcher.matches(raw))
                ids.append(query.rawValue(raw, id).toInt());
        EXPECT_EQ(ids, c.ids) << c.filter.text().toStdString();
    }
}
