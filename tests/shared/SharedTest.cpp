/*
 * Unit tests for filtered iteration over TFilteredList, for quoted date text, and for running a
 * child process and getting its exit code. Each test builds its own data, so none depends on
 * another having run. The process test starts real programs by absolute Unix paths.
 */
#include "shared/Routines.h"
#include "shared/STDTipler.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Range-for applies the list's filter, so the returned codes show both which items passed and
// their order.
QStringList visit(const TFilteredList<TGarson>& list) {
    QStringList codes;
    for (const TGarson& g : list)
        codes.append(g.Kodu);
    return codes;
}
} // namespace

TEST(TFilteredList, VisitsOnlyAcceptedItemsInOrder) {
    TFilteredList<TGarson> list;
    EXPECT_TRUE(visit(list).isEmpty());
    list.append({QStringLiteral("1"), QStringLiteral("Ali")});
    list.append({QStringLiteral("2"), QStringLiteral("Ayşe")});
    list.append({QStringLiteral("3"), QStringLiteral("Can")});
    EXPECT_EQ(visit(list), QStringList({"1", "2", "3"}));
    list.SetFilter([](const TGarson& g) { return g.Kodu != u"2"; });
    EXPECT_EQ(visit(list), QStringList({"1", "3"}));
    list.SetFilter([](const TGarson&) { return false; });
    EXPECT_TRUE(visit(list).isEmpty());
}

TEST(TFilteredList, EnumeratorKeepsTheFilterItStartedWith) {
    TFilteredList<TDepartman> list;
    list.append({QStringLiteral("22"), QStringLiteral("Hızlı Satış")});
    list.append({QStringLiteral("10"), QStringLiteral("Salon")});
    list.SetFilter([](const TDepartman& d) { return d.Kodu == u"10"; });
    auto e = list.GetEnumerator();
    // Clearing the filter after taking the enumerator must not affect it: the first MoveNext still
    // skips "22" and lands on "10".
    list.SetFilter(nullptr);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.GetCurrent().Adi, QStringLiteral("Salon"));
    EXPECT_FALSE(e.MoveNext());
}

TEST(Routines, QuotedDateIsDayFirstInQuotes) {
    // Day 5 and month 3 differ, so swapped fields would show, and both need zero padding.
    EXPECT_EQ(QuotedDate(QDate(2024, 3, 5)), QStringLiteral("'05.03.2024'"));
    EXPECT_EQ(QuotedDate(QDateTime(QDate(2024, 12, 31), QTime(23, 59))), QStringLiteral("'31.12.2024'"));
}

TEST(Routines, ExecAndWaitReturnsExitCodeAndPassesArgumentsUnsplit) {
    // A program that cannot be started yields -1.
    EXPECT_EQ(ExecAndWait(QStringLiteral("/nonexistent/program"), {}), -1);
    EXPECT_EQ(ExecAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}), 3);
    QTemporaryDir dir;
    // The space and semicolon would split this name if a shell parsed it.
    const QString marker = dir.filePath(QStringLiteral("x; touch injected"));
    EXPECT_EQ(ExecAndWait(QStringLiteral("/usr/bin/touch"), {marker}), 0);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("injected"))));
}
