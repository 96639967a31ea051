/*
 * Checks how database failures and over-large inputs are worded for the user. The first two tests
 * turn a DbError into a user's sentence with userMessage(), first from hand-made states, then from
 * errors a real PostgreSQL server raises and refusal() catches; the second also checks the log
 * line from logText(). The last test reads column limits from the schema with columnLimit() and
 * holds values against them through fits() and checkFits(). The tests with a Connection need the
 * database that TestDatabase::conninfo() gives.
 */
#include "platform/db/ErrorText.h"

#include "platform/db/ColumnLimit.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// The error a statement raises on the server.
DbError refusal(Connection& conn, const QString& sql, const Values& params = {}) {
    try {
        conn.exec(sql, params);
    } catch (const DbError& e) {
        return e;
    }
    // ADD_FAILURE() records the failure and goes on. FAIL() can't be used here, as it returns
    // without a value and this function must return a DbError.
    ADD_FAILURE() << "accepted: " << sql.toStdString();
    return DbError(QString(), QString());
}

// Whole sentences and fragments are mixed, since the tests look for them with contains(). Lost is
// also checked with startsWith(), so it must open its message.
const QString TooLong = QStringLiteral("Yazılan metin alanına sığmayacak kadar uzun.");
const QString OutOfRange = QStringLiteral("izin verilen aralığın dışında");
const QString InUse = QStringLiteral("Bu değer başka bir kayıtta kullanılıyor.");
const QString Linked = QStringLiteral("başka kayıtlarla ilişkili");
const QString Lost = QStringLiteral("Veritabanı bağlantısı kurulamadı ya da koptu.");
const QString Busy = QStringLiteral("başka bir terminalde işlemde");
const QString LoginRefused =
    QStringLiteral("Veritabanı sunucusu kullanıcı adını ya da parolayı kabul etmedi.");
const QString NoGrant = QStringLiteral("Veritabanı kullanıcısının bu işlem için yetkisi yok.");
const QString Fallback = QStringLiteral("Veritabanı işlemi yapılamadı.");

} // namespace

TEST(ErrorText, TheServersRefusalsAreToldInTurkishByTheirClass) {
    // States with the same first two characters may still need different sentences: 42501 is a
    // missing grant, while 42P01 gets only the fallback. Unlike states may share one, as 55P03,
    // 40P01 and 57014 do.
    const struct Case {
        const char* state;
        QString part;
    } cases[] = {
        {"22001", TooLong},
        {"22003", OutOfRange},
        {"22P02", QStringLiteral("geçerli değil")},
        {"23505", InUse},
        {"23503", Linked},
        {"23502", QStringLiteral("alan boş")},
        {"23514", QStringLiteral("kurallarına uymuyor")},
        {"08006", Lost},
        {"08001", Lost},
        {"57P01", Lost},
        {"28P01", LoginRefused},
        {"28000", LoginRefused},
        {"55P03", Busy},
        {"40P01", Busy},
        {"40001", Busy},
        {"57014", Busy},
        {"42501", NoGrant},
        {"42P01", Fallback},
        {"XX000", Fallback},
        {"", Fallback},
    };
    for (const Case& c : cases) {
        const DbError error =
            DbError::fromServer(QString::fromLatin1(c.state), QStringLiteral("some English text\nline two"));
        EXPECT_TRUE(userMessage(error).contains(c.part))
            << c.state << ": " << userMessage(error).toStdString();
        // Finding the Turkish part isn't enough: a message that also quoted the server's English
        // text would pass the check above.
        EXPECT_FALSE(userMessage(error).contains(QStringLiteral("English"))) << c.state;
    }
    // The layer's own messages and the system's own server routines speak Turkish already.
    EXPECT_EQ(userMessage(DbError(QStringLiteral("55000"), QStringLiteral("Veri kümesi açık değil."))),
              QStringLiteral("Veri kümesi açık değil."));
    // P0001 is what RAISE EXCEPTION in PL/pgSQL gives by default, so this text was written in a
    // server routine and is shown as it is, although the error comes through fromServer() like
    // those in the table.
    EXPECT_EQ(
        userMessage(DbError::fromServer(QStringLiteral("P0001"), QStringLiteral("İndirim oranı hatalı"))),
        QStringLiteral("İndirim oranı hatalı"));
}

TEST(ErrorText, RealRefusalsCarryTheStatesTheTableKnowsAndLogOnOneLine) {
    Connection conn;
    conn.setConnInfo(TestDatabase::conninfo());
    // Temporary tables belong to one session, so the statements that use them must go through this
    // same connection. numeric(18,4) leaves 18 - 4 = 14 digits before the point.
    conn.exec(QStringLiteral("CREATE TEMP TABLE t_ana (kodu varchar(5) PRIMARY KEY, fiyat numeric(18,4))"));
    conn.exec(QStringLiteral("CREATE TEMP TABLE t_bagli (kodu varchar(5) REFERENCES t_ana)"));
    conn.exec(QStringLiteral("INSERT INTO t_ana VALUES ('A', 1)"));
    conn.exec(QStringLiteral("INSERT INTO t_bagli VALUES ('A')"));
    const struct Case {
        const char* sql;
        QString part;
    } cases[] = {
        {"INSERT INTO t_ana VALUES ('ÇOKUZUN', 1)", TooLong},
        {"INSERT INTO t_ana VALUES ('B', 99999999999999999)", OutOfRange},
        {"INSERT INTO t_ana VALUES ('A', 1)", InUse},
        {"DELETE FROM t_ana", Linked},
    };
    for (const Case& c : cases) {
        const DbError error = refusal(conn, QString::fromUtf8(c.sql));
        EXPECT_TRUE(error.isFromServer());
        EXPECT_TRUE(userMessage(error).contains(c.part)) << c.sql << ": " << userMessage(error).toStdString();
        EXPECT_TRUE(logText(error).contains(error.message())) << "the server's own text is logged";
        EXPECT_TRUE(logText(error).contains(error.sqlState()));
    }

    // A connection the server ends: the client library's several lines become one.
    Connection killer;
    killer.setConnInfo(TestDatabase::conninfo());
    // The process id has to be asked on conn itself, because it is conn's own server process that
    // the second connection ends.
    const int pid = conn.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toInt();
    killer.exec(QStringLiteral("SELECT pg_terminate_backend($1)"), {pid});
    const DbError lost = refusal(conn, QStringLiteral("SELECT 1"));
    EXPECT_TRUE(userMessage(lost).startsWith(Lost)) << lost.sqlState().toStdString();
    EXPECT_FALSE(logText(lost).contains(u'\n'));
}

TEST(ColumnLimit, TheSchemaGivesTheLimitsOfTypedValues) {
    Connection conn;
    conn.setConnInfo(TestDatabase::conninfo());
    const QString table = QStringLiteral("A_AdsSatir");
    EXPECT_EQ(columnLimit(conn, table, QStringLiteral("URUNKODU")).maxLength, 20);
    const ColumnLimit adet = columnLimit(conn, table, QStringLiteral("ADET"));
    EXPECT_EQ(adet.wholeDigits, 14);
    EXPECT_EQ(adet.scale, 4);
    // ADET takes 14 whole digits and 4 decimals. 99999999999999.99995 has 14 whole digits as
    // typed, but rounds to 100000000000000, which has 15.
    const struct Case {
        const char* column;
        const char* value;
        bool fits;
    } cases[] = {
        {"ADET", "99999999999999.9999", true},
        {"ADET", "-99999999999999.9999", true},
        {"ADET", "100000000000000", false},
        {"ADET", "99999999999999.99995", false},
        // numeric(18,0) holds more than a Money: the largest whole one fits.
        {"KdvOran", "922337203685477", true},
        {"FISID", "999999999", true},
        {"FISID", "1000000000", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.value);
        // Money::parse() turns down 15 whole digits, so 100000000000000 is built through
        // toLongLong(). That way reads whole numbers only: a text with decimals would become 0, so
        // a new case of this size must have none.
        const Money value = Money::parse(text).value_or(Money::fromInt(text.toLongLong()));
        EXPECT_EQ(columnLimit(conn, table, QString::fromLatin1(c.column)).fits(value), c.fits)
            << c.column << " " << c.value;
    }
    try {
        checkFits(conn, table, QStringLiteral("BIRIMFIYAT"), Money::fromInt(100000000000000),
                  QStringLiteral("Birim fiyat"));
        FAIL();
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Birim fiyat çok büyük: en fazla 99.999.999.999.999,9999 olabilir. "
                                 "Değeri düzeltip yeniden deneyin."));
    }
    try {
        // The limit counts characters, not bytes: ş takes two bytes in UTF-8, yet 150 of them are
        // accepted below and 151 are refused here.
        checkFits(conn, QStringLiteral("A_Yazicilar"), QStringLiteral("Yol"), QString(151, u'ş'),
                  QStringLiteral("Yazıcı yolu"));
        FAIL();
    } catch (const InputError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Yazıcı yolu en fazla 150 karakter olabilir")))
            << e.message().toStdString();
    }
    EXPECT_NO_THROW(checkFits(conn, QStringLiteral("A_Yazicilar"), QStringLiteral("Yol"), QString(150, u'ş'),
                              QStringLiteral("Yazıcı yolu")));
}
