/*
 * Checks that RowStore gives back the values put into it, whatever form a column keeps them in.
 * Rows go in through append() and set(), shift up after remove(), and are read back through
 * value(), row() or text(). The tests cover the places where a column's compact form can't hold a
 * value: Nulls, values of another kind, and numerics too large for Money. The last two tests cross
 * segment borders, first through RowStore and then directly on GrowingArray, whose index
 * arithmetic must leave each run in one piece.
 */
#include "platform/db/RowStore.h"

#include <gtest/gtest.h>
#include <vector>

using namespace db;
using Kind = Value::Kind;

namespace {

// The kind is compared as well as the value, so that a change of kind on the way through the store
// is reported by itself.
void expectSame(const Value& actual, const Value& expected, const std::string& where) {
    EXPECT_EQ(actual.kind(), expected.kind()) << where;
    EXPECT_EQ(actual, expected) << where;
}

} // namespace

TEST(RowStore, EveryKindReadsBackAsStoredWithNullKept) {
    // -9000000000 needs more than 32 bits. The byte array is given its length because the
    // constructor would otherwise stop at the leading zero byte. Each list has a Null among its
    // values, so a column must tell Null from an ordinary zero, false or empty text.
    const struct {
        Kind kind;
        Values values;
    } cases[] = {
        {Kind::Int, {int64_t(0), Value(), int64_t(-9000000000), int64_t(INT64_MAX)}},
        {Kind::Money,
         {Money::fromUnits(1), Value(), Money::fromUnits(-123456789012349999),
          Money::parse("0.0001").value()}},
        {Kind::Double, {0.1, Value(), -1e300}},
        {Kind::Bool, {true, Value(), false}},
        {Kind::Date, {QDate(2024, 2, 29), Value(), QDate(1, 1, 1), QDate()}},
        {Kind::Time, {QTime(23, 59, 59, 999), Value(), QTime(0, 0)}},
        {Kind::DateTime,
         {QDateTime(QDate(2024, 3, 5), QTime(14, 30, 1, 123)), Value(),
          QDateTime(QDate(2024, 3, 5), QTime(0, 0))}},
        {Kind::Text,
         {QStringLiteral("Çay ışık İĞÜŞÖ"), Value(), QStringLiteral(""), QStringLiteral("O'Neil")}},
        {Kind::Bytes, {QByteArray("\x00\xff", 2), Value()}},
    };
    for (const auto& c : cases) {
        RowStore store({c.kind});
        for (const Value& v : c.values)
            store.append({v});
        // ASSERT stops the test here on a wrong count, as the loop below uses the row number as an
        // index into c.values.
        ASSERT_EQ(store.rowCount(), c.values.size());
        for (int row = 0; row < store.rowCount(); ++row)
            expectSame(store.value(row, 0), c.values[row],
                       "kind " + std::to_string(int(c.kind)) + " row " + std::to_string(row));
    }
}

TEST(RowStore, AValueOfAnotherKindKeepsEveryValueOfTheColumn) {
    // The server's columns bring one kind, but a window may put any value into a row it holds.
    const struct {
        // The store is created with kind, first is a value of that kind, and other is one the
        // column must take in without converting it: 5.5 put into a Money column has to come back
        // as a Double. The invalid QDateTime and QTime have the column's C++ type but hold no date
        // or time.
        Kind kind;
        Value first;
        Value other;
    } cases[] = {
        {Kind::Int, int64_t(7), QStringLiteral("yedi")},
        {Kind::Money, Money::fromInt(5), 5.5},
        {Kind::Text, QStringLiteral("beş"), Money::fromInt(5)},
        {Kind::DateTime, QDateTime(QDate(2024, 1, 1), QTime(9, 0)), QStringLiteral("infinity")},
        {Kind::DateTime, QDateTime(QDate(2024, 1, 1), QTime(9, 0)), QDateTime()},
        {Kind::Time, QTime(9, 0), QTime()},
    };
    for (const auto& c : cases) {
        const std::string where = "kind " + std::to_string(int(c.kind));
        RowStore appended({c.kind});
        // The Null lies between the two values, so it must survive whatever the third append does
        // to the rows already there.
        appended.append({c.first});
        appended.append({Value()});
        appended.append({c.other});
        expectSame(appended.value(0, 0), c.first, where);
        EXPECT_TRUE(appended.value(1, 0).isNull()) << where;
        expectSame(appended.value(2, 0), c.other, where);

        // The same change made through set() instead of append(): row 0 must stay as it was while
        // row 1 takes the other value.
        RowStore changed({c.kind});
        changed.append({c.first});
        changed.append({c.first});
        changed.set(1, {c.other});
        expectSame(changed.value(0, 0), c.first, where);
        expectSame(changed.value(1, 0), c.other, where);
    }
}

TEST(RowStore, ChangingAndRemovingRowsLeavesTheOthers) {
    RowStore store({Kind::Int, Kind::Text, Kind::Money});
    store.append({1, QStringLiteral("Çay"), Money::fromUnits(125000)});
    store.append({2, Value(), Value()});
    store.append({3, QStringLiteral("Su"), Money::fromUnits(27500)});

    store.set(1, {2, QStringLiteral("Şeker"), Money::fromUnits(1)});
    // One set() fills a Null and the other makes one, so both directions are covered before the
    // removal shifts the rows.
    store.set(0, {1, Value(), Money::fromUnits(125000)});
    EXPECT_EQ(store.row(1), Row({2, QStringLiteral("Şeker"), Money::fromUnits(1)}));
    EXPECT_TRUE(store.value(0, 1).isNull());

    store.remove(0);
    ASSERT_EQ(store.rowCount(), 2);
    EXPECT_EQ(store.row(0), Row({2, QStringLiteral("Şeker"), Money::fromUnits(1)}));
    EXPECT_EQ(store.row(1), Row({3, QStringLiteral("Su"), Money::fromUnits(27500)}));

    // A row may be shorter than the list of columns; the columns it doesn't reach are Null.
    store.append({4});
    EXPECT_EQ(store.row(2), Row({4, Value(), Value()})) << "missing values are Null";
}

TEST(RowStore, ANumericBeyondAnAmountReadsBackExactlyAmongOrdinaryRows) {
    // Money ends near 922 trillion, and this has 16 whole digits. Its 18 digits are also more than
    // a double keeps exactly, so the comparison is made on the text.
    const QString wide = QStringLiteral("-1234567890123456.78");
    const auto expectWide = [&](const RowStore& store, int row, const std::string& where) {
        const Value read = store.value(row, 0);
        EXPECT_TRUE(read.isWideNumeric()) << where;
        EXPECT_EQ(read.toString(), wide) << where;
        EXPECT_FALSE(store.wholeNumber(row, 0).has_value()) << where;
    };
    for (const Kind kind : {Kind::Money, Kind::Double}) {
        const std::string where = "kind " + std::to_string(int(kind));
        const Value ordinary = kind == Kind::Money ? Value(Money::fromUnits(125000)) : Value(12.5);
        // The rows change as follows: ordinary, wide, Null, ordinary; then wide, Null, ordinary
        // after the first removal; wide, wide, ordinary after the first set(); ordinary, wide,
        // ordinary after the second; and wide, ordinary at the end. A wide value must move with
        // its row and be forgotten when its row is overwritten or removed.
        RowStore store({kind});
        store.append({ordinary});
        store.append({Value::wideNumeric(wide)});
        store.append({Value()});
        store.append({ordinary});
        expectWide(store, 1, where);
        EXPECT_TRUE(store.value(2, 0).isNull()) << where;
        EXPECT_EQ(store.column(0).storedKind(), kind) << where << ": the other rows stay compact";

        store.remove(0);
        expectWide(store, 0, where + " after a row above it went");
        EXPECT_TRUE(store.value(1, 0).isNull()) << where;
        store.set(1, {Value::wideNumeric(wide)});
        expectWide(store, 1, where + " set");
        store.set(0, {ordinary});
        expectSame(store.value(0, 0), ordinary, where + " replaced");
        store.remove(0);
        expectWide(store, 0, where + " moved up once more");
        expectSame(store.value(1, 0), ordinary, where);
    }
}

TEST(RowStore, TextBytesAreReadWithoutAStringOnlyForTexts) {
    RowStore store({Kind::Text, Kind::Int});
    store.append({QStringLiteral("Çay"), 1});
    store.append({Value(), 2});
    ASSERT_TRUE(store.text(0, 0).has_value());
    // The bytes are UTF-8, so this text of three letters is four bytes long.
    EXPECT_EQ(*store.text(0, 0), QByteArrayView("Çay"));
    EXPECT_FALSE(store.text(1, 0).has_value()) << "Null";
    EXPECT_FALSE(store.text(0, 1).has_value()) << "a number";

    // A number in the text column changes how the whole column is read: text() then gives nothing
    // even for row 0, whose text is still there through value(). A caller of text() therefore
    // needs value() to fall back on.
    store.append({5, 3});
    EXPECT_FALSE(store.text(0, 0).has_value()) << "a column of plain values";
    EXPECT_EQ(store.value(0, 0), Value(QStringLiteral("Çay")));
}

// A long list's rows lie in many segments of the store: each reads back as stored, a text longer
// than the segments around it among them, a column that repeats one value too when one row of it
// changes, and a removed row's place closes up across the segments.
TEST(RowStore, ManyRowsReadBackAcrossSegmentsAndARemovedRowClosesUp) {
    constexpr int Rows = 5000;
    const auto text = [](int row) {
        // Halving the row number gives neighbouring rows the same text: 2500 and 2501 both have
        // "Ürün 1250".
        return row == 3000 ? QString(70000, u'ş') : QStringLiteral("Ürün %1").arg(row / 2);
    };
    const auto price = [](int row) { return Money::fromInt(row == 2500 ? 7 : 5); };
    RowStore store({Kind::Int, Kind::Text, Kind::Money});
    for (int row = 0; row < Rows; ++row)
        store.append({row % 7 == 0 ? Value() : Value(int64_t(row)), row % 5 == 0 ? Value() : Value(text(row)),
                      Money::fromInt(5)});
    // Row 2500 was appended with a Null text, as 2500 is a multiple of 5, and with the price 5
    // that the other rows have. After this it has a text and the price 7, while its neighbours
    // must keep theirs.
    store.set(2500, {int64_t(2500), text(2500), price(2500)});
    // Takes the present position and the original row number separately, since they differ once
    // rows have been removed.
    const auto expectRow = [&](int at, int row) {
        SCOPED_TRACE(at);
        EXPECT_EQ(store.value(at, 0), row % 7 == 0 ? Value() : Value(int64_t(row)));
        EXPECT_EQ(store.value(at, 1), row % 5 == 0 && row != 2500 ? Value() : Value(text(row)));
        EXPECT_EQ(store.text(at, 1).has_value(), row % 5 != 0 || row == 2500);
        EXPECT_EQ(store.value(at, 2), Value(price(row)));
    };
    for (int row = 0; row < Rows; ++row)
        expectRow(row, row);

    // The highest row goes first, so that the smaller numbers still mean the original rows when
    // their turn comes.
    for (const int removed : {4000, 15, 0}) // 15 is the last row of the first segment
        store.remove(removed);
    ASSERT_EQ(store.rowCount(), Rows - 3);
    QList<int> left;
    for (int row = 0; row < Rows; ++row)
        if (row != 4000 && row != 15 && row != 0)
            left.append(row);
    // Original row 16 is now at 14, with rows 0 and 15 gone before it, and row 4001 is at 3998.
    for (int at = 0; at < left.size(); ++at)
        expectRow(at, left[at]);
    store.append({int64_t(1), QStringLiteral("son"), Money::fromInt(5)});
    EXPECT_EQ(store.row(Rows - 3), Row({int64_t(1), QStringLiteral("son"), Money::fromInt(5)}));
}

// The row store keeps each text's bytes as one run within a segment of 256, 512, 1024… bytes. Runs
// that end exactly at a segment's end, one byte short of it, or would end one byte past it (and so
// start the next segment), and one longer than the next segment: each lies where the array's index
// says, reads back as given, and nothing is written beyond a segment (which the sanitizer build
// checks).
TEST(GrowingArray, RunsAtASegmentsEndStayWithinIt) {
    // Segments start at 0, 256, 768, 1792, 3840 and 7936. The run of 511 ends at 767 and leaves
    // one byte, so the run of 2 starts at 768. The 5000 bytes fit neither the segment of 2048 nor
    // that of 4096, and go to 7936.
    const struct {
        size_t length;
        size_t at;
    } runs[] = {{256, 0}, {511, 256}, {2, 768}, {1021, 770}, {1, 1791}, {5000, 7936}};
    GrowingArray<char, 8> bytes;
    std::vector<std::vector<char>> given;
    for (const auto& r : runs) {
        std::vector<char>& values = given.emplace_back(r.length);
        // given already counts the new run, so the first starts with 'b', the second with 'c' and
        // so on; a run read from the wrong place shows different letters.
        for (size_t i = 0; i < r.length; ++i)
            values[i] = char('a' + (given.size() + i) % 26);
        EXPECT_EQ(bytes.appendRun(values.data(), r.length), r.at) << r.length;
    }
    // Reading starts only after the last append, so a later run that overwrote an earlier one is
    // found too.
    for (size_t k = 0; k < std::size(runs); ++k) {
        const char* run = bytes.run(runs[k].at);
        for (size_t i = 0; i < runs[k].length; ++i) {
            // Comparing addresses shows that the run is unbroken in memory and that the index and
            // run() lead to the same byte.
            ASSERT_EQ(&bytes[runs[k].at + i], run + i) << "run " << k << " byte " << i;
            ASSERT_EQ(run[i], given[k][i]) << "run " << k << " byte " << i;
        }
    }
}
