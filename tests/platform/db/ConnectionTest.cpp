#include "platform/db/Connection.h"

#include "platform/db/ConnParams.h"
#include "platform/db/DbError.h"
#include "platform/db/ErrorText.h"
#include "platform/db/Query.h"
#include "support/DroppedPackets.h"
#include "support/TcpForwarder.h"
#include "support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace db;

TEST(Connection, GateRefusesEveryConnectUntilOpened) {
    Connection conn;
    conn.setConnInfo(QStringLiteral("host=192.0.2.1 connect_timeout=1"));
    bool open = false;
    conn.setConnectGate([&] { return open; });
    Query q(conn, QStringLiteral("SELECT 1"));
    try {
        q.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), DbError::ConnectCancelled);
    }
    open = true;
    conn.setConnInfo(TestDatabase::conninfo());
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST(Connection, DisconnectClosesAttachedDataSetsAndReconnectKeepsDayFirstDates) {
    Connection conn;
    conn.setConnInfo(TestDatabase::conninfo());
    Query a(conn, QStringLiteral("SELECT '05.03.2024'::date AS d"));
    a.open();
    EXPECT_EQ(a.value(QStringLiteral("d")).toDate(), QDate(2024, 3, 5));
    conn.disconnect();
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(conn.isConnected());
    a.open();
    EXPECT_EQ(a.value(QStringLiteral("d")).toDate(), QDate(2024, 3, 5));
}

TEST(Connection, ServerEndingTheLinkIsReportedThenReconnected) {
    Connection conn;
    conn.setConnInfo(TestDatabase::conninfo());
    const int pid = conn.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toInt();
    Connection killer;
    killer.setConnInfo(TestDatabase::conninfo());
    killer.exec(QStringLiteral("SELECT pg_terminate_backend($1)"), {pid});
    EXPECT_THROW(conn.exec(QStringLiteral("SELECT 1")), DbError);
    EXPECT_FALSE(conn.isConnected());
    EXPECT_EQ(conn.exec(QStringLiteral("SELECT 1"))->value(0, 0).toInt(), 1);
}

TEST(Connection, PollingAnIdleLinkFindsThatTheServerEndedIt) {
    Connection conn;
    conn.setConnInfo(TestDatabase::conninfo());
    const int pid = conn.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toInt();
    EXPECT_TRUE(conn.pollLink());
    Connection killer;
    killer.setConnInfo(TestDatabase::conninfo());
    killer.exec(QStringLiteral("SELECT pg_terminate_backend($1)"), {pid});
    const QDeadlineTimer deadline(5000);
    while (conn.pollLink() && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(conn.isConnected());
}

// A link with a reply time-out gives up about that time after a server stops answering. What the
// bound below catches waits the link's 15 s user time-out or without end; a busy machine adds far
// less than its distance to the right time.
constexpr int ReplyTimeoutMs = 500;
constexpr int GivesUpWithinMs = 5000;

// Asks a server that takes the packets but never answers: the link gives up no sooner than the
// limit, far sooner than a link without one, and is closed.
void expectGivenUpOnASilentServer(Connection& conn) {
    QElapsedTimer clock;
    clock.start();
    try {
        conn.exec(QStringLiteral("SELECT 1"));
        FAIL() << "a silent server answered";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("08006"));
    }
    EXPECT_GE(clock.elapsed(), ReplyTimeoutMs);
    EXPECT_LT(clock.elapsed(), GivesUpWithinMs)
        << "far under a link without a limit, which waits without end";
    EXPECT_FALSE(conn.isConnected());
}

// A server that takes the packets but never answers: a link with a reply time-out gives up on it
// after that time and is closed; an idle link shows nothing.
TEST(Connection, ALinkWithAReplyTimeOutGivesUpOnASilentServer) {
    TcpForwarder forwarder(TestDatabase::conninfo());
    Connection conn;
    conn.setConnInfo(forwarder.conninfo());
    conn.setReplyTimeout(ReplyTimeoutMs);
    EXPECT_EQ(conn.exec(QStringLiteral("SELECT $1::int + 1"), {1})->value(0, 0).toInt(), 2);
    forwarder.setSilent(true);
    EXPECT_TRUE(conn.pollLink());
    expectGivenUpOnASilentServer(conn);
}

// Every packet dropped while a statement is larger than the socket takes: neither sending it nor
// closing the link waits beyond the reply time-out.
TEST(Connection, ALinkWithAReplyTimeOutNeverWaitsOnDroppedPackets) {
    if (!DroppedPackets::possible())
        GTEST_SKIP() << "dropping packets needs root";
    TcpForwarder forwarder(TestDatabase::conninfo());
    Connection conn;
    conn.setConnInfo(forwarder.conninfo());
    conn.setReplyTimeout(ReplyTimeoutMs);
    conn.exec(QStringLiteral("SELECT 1"));
    const Values larger = {QString(8 << 20, u'x')};
    DroppedPackets cable(forwarder.port());
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(conn.exec(QStringLiteral("SELECT length($1)"), larger), DbError);
    EXPECT_LT(clock.elapsed(), GivesUpWithinMs);
    EXPECT_FALSE(conn.isConnected());
}

// A statement given up on dropped packets never reaches the server once they flow again. A socket
// closed the usual way goes on sending what was not acknowledged, at intervals doubling from a fifth
// of a second, and would deliver it within a few seconds of the cable's return: the bound waits far
// longer than that.
TEST(Connection, AStatementGivenUpOnDroppedPacketsNeverArrivesLater) {
    if (!DroppedPackets::possible())
        GTEST_SKIP() << "dropping packets needs root";
    Connection admin;
    admin.setConnInfo(TestDatabase::conninfo());
    admin.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS given_up (n integer)"));
    admin.exec(QStringLiteral("DELETE FROM given_up"));
    TcpForwarder forwarder(TestDatabase::conninfo());
    Connection conn;
    conn.setConnInfo(forwarder.conninfo());
    conn.setReplyTimeout(ReplyTimeoutMs);
    conn.exec(QStringLiteral("SELECT 1"));
    {
        DroppedPackets cable(forwarder.port());
        EXPECT_THROW(conn.exec(QStringLiteral("INSERT INTO given_up VALUES (1)")), DbError);
    }
    const auto written = [&admin] {
        return admin.exec(QStringLiteral("SELECT COUNT(*) FROM given_up"))->value(0, 0).toInt();
    };
    const QDeadlineTimer deadline(10000);
    while (written() == 0 && !deadline.hasExpired())
        QThread::msleep(100);
    EXPECT_EQ(written(), 0) << "the statement arrived after it was given up";
    EXPECT_EQ(conn.exec(QStringLiteral("SELECT 1"))->value(0, 0).toInt(), 1) << "the next statement runs";
}

TEST(Connection, WhileTheServerCountsAsUnreachableAConnectFailsAtOnce) {
    TcpForwarder forwarder(TestDatabase::conninfo());
    Connection conn;
    conn.setConnInfo(forwarder.conninfo());
    Heartbeat heartbeat(std::chrono::seconds(3));
    conn.setHeartbeat(&heartbeat);
    heartbeat.unanswered();
    try {
        conn.exec(QStringLiteral("SELECT 1"));
        FAIL() << "connected to a server known unreachable";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("08001"));
        EXPECT_EQ(userMessage(e),
                  QStringLiteral("Veritabanı bağlantısı kurulamadı ya da koptu. Ağ bağlantısını ve sunucuyu "
                                 "kontrol edip işlemi yeniden deneyin."));
    }
    EXPECT_EQ(forwarder.connections(), 0) << "no connect was tried";
    heartbeat.answered();
    EXPECT_EQ(conn.exec(QStringLiteral("SELECT 1"))->value(0, 0).toInt(), 1);
    EXPECT_EQ(forwarder.connections(), 1);
}

// A link without a reply time-out watches the keep-alive's heartbeat: a statement on a server that
// answers the checks runs as long as it takes; once the server is silent, a statement is given up
// when it has waited the limit without the server answering a check in that time either.
TEST(Connection, ALinkWithAHeartbeatGivesUpOnlyOnASilentServer) {
    TcpForwarder forwarder(TestDatabase::conninfo());
    Connection conn;
    conn.setConnInfo(forwarder.conninfo());
    Heartbeat heartbeat{std::chrono::milliseconds(ReplyTimeoutMs)};
    conn.setHeartbeat(&heartbeat);
    heartbeat.setBeating(true);
    {
        std::atomic<bool> done{false};
        std::thread checks([&] {
            while (!done) {
                heartbeat.answered();
                QThread::msleep(50);
            }
        });
        EXPECT_EQ(conn.exec(QStringLiteral("SELECT 7 FROM pg_sleep(2)"))->value(0, 0).toInt(), 7)
            << "a long statement on a server that answers the checks";
        done = true;
        checks.join();
    }

    forwarder.setSilent(true);
    expectGivenUpOnASilentServer(conn);
}

TEST(Connection, AUnitLosingItsLinkFailsToItsEndAndLeavesNothing) {
    Connection conn;
    conn.setConnInfo(TestDatabase::conninfo());
    conn.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS unit_lost (n integer)"));
    const int pid = conn.exec(QStringLiteral("SELECT pg_backend_pid()"))->value(0, 0).toInt();
    Connection killer;
    killer.setConnInfo(TestDatabase::conninfo());
    {
        Transaction unit(conn);
        conn.exec(QStringLiteral("INSERT INTO unit_lost VALUES (1)"));
        killer.exec(QStringLiteral("SELECT pg_terminate_backend($1)"), {pid});
        EXPECT_THROW(conn.exec(QStringLiteral("INSERT INTO unit_lost VALUES (2)")), DbError);
        // A reconnect meanwhile (the keep-alive's) does not let the unit go on there.
        conn.connect();
        try {
            conn.exec(QStringLiteral("INSERT INTO unit_lost VALUES (3)"));
            ADD_FAILURE() << "the unit went on on a new link";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), Connection::UnitLostMessage);
        }
        EXPECT_THROW(unit.commit(), DbError);
    }
    EXPECT_EQ(killer.exec(QStringLiteral("SELECT COUNT(*) FROM unit_lost"))->value(0, 0).toInt(), 0);
    EXPECT_EQ(conn.exec(QStringLiteral("SELECT 1"))->value(0, 0).toInt(), 1) << "the next unit runs";
}

TEST(Connection, AnotherLoginsStringKeepsEverythingButTheLoginAndItsPassword) {
    const struct {
        const char* conninfo;
        const char* expected;
    } cases[] = {
        {"host=db1 port=5433 dbname=Kafe user=tezgo password=gizli",
         "dbname='Kafe' host='db1' port='5433' user='okur'"},
        {"postgresql://tezgo@db1/Kafe?password=gizli&application_name=Kasa",
         "dbname='Kafe' host='db1' application_name='Kasa' user='okur'"},
        {"host=db1 dbname='Ali\\'nin Kafesi' options='-c a=b\\\\c'",
         "dbname='Ali\\'nin Kafesi' host='db1' options='-c a=b\\\\c' user='okur'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            connInfoWith(QString::fromUtf8(c.conninfo), {{"user", QStringLiteral("okur")}, {"password", {}}}),
            QString::fromUtf8(c.expected))
            << c.conninfo;
}

// What a log may show of a connection string: everything but its secrets and what was written
// after a password (a blank or an "&" in it runs it into the keys that follow), and nothing at all
// of a string libpq cannot read.
TEST(Connection, ALoggedStringKeepsNoSecret) {
    const struct {
        const char* conninfo;
        const char* logged;
    } cases[] = {
        {"host='a' password='Gizli\\' Parola99' user='u'", "host='a'"},
        {"host=a password=Gizli sslmode=Parola99", "host='a'"},
        {"password=Gizli sslmode=Parola99", ""},
        {"postgresql://db1/Korvalis?password=Gizli&sslmode=Parola99", "dbname='Korvalis' host='db1'"},
        {"password=Gizli\\ Parola99 host=b", ""},
        {"host=b sslkey=/k/kasa.key sslpassword=Gizli", "host='b' sslkey='/k/kasa.key'"},
        // Nothing read from an address's user and password part: neither the password nor the user.
        {"postgresql://sa:@db1:5432/Korvalis", "dbname='Korvalis' host='db1' port='5432'"},
        {"postgresql://s%61@db1/Korvalis?user=sb", "dbname='Korvalis' host='db1'"},
        {"postgres://db1/Korvalis?sslmode=require&user=sa&password=Gizli",
         "user='sa' dbname='Korvalis' host='db1' sslmode='require'"},
        // An address's password with an unencoded "@" or "?" where libpq still tells the parts apart.
        {"postgresql://sa@db1/Korvalis?password=Gizli@Parola99", "dbname='Korvalis' host='db1'"},
        // ... and where it does not: the password's rest would be the server or the database.
        {"postgresql://sa:Gizli@Parola99@db1/Korvalis", ""},
        {"postgresql://sa:Gizli/Parola99@db1/Korvalis", ""},
        {"postgresql://sa:Gizli@Parola99/Korvalis", ""},
        {"postgresql://sa:Gi?zli@db1/Korvalis", ""},
        {"Provider=SQLOLEDB.1;Password=Gizli;User ID=sa", ""},
        {"password=Gizli Parola99", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(connInfoWithoutSecrets(QString::fromUtf8(c.conninfo)), QString::fromUtf8(c.logged))
            << c.conninfo;
}

TEST(Connection, ParamsKeepTheStringsOwnValuesAndAddTheTerminals) {
    const auto param = [](const ConnParams& params, const char* key) {
        for (const auto& [k, v] : params)
            if (k == key)
                return QString::fromUtf8(v);
        return QStringLiteral("-");
    };
    const struct {
        const char* conninfo;
        int timeout;
        const char*
            expected; // options | fallback name | application_name | connect_timeout | keepalives_idle
    } cases[] = {
        {"host=db1 dbname=Kafe", 5, "-c DateStyle=ISO,DMY -c lock_timeout=3s|Korvalis Tezgo 2025|-|5|5"},
        {"host=db1 options='-c search_path=kafe' application_name=Kasa connect_timeout=20 keepalives_idle=60",
         5, "-c search_path=kafe -c DateStyle=ISO,DMY -c lock_timeout=3s|Korvalis Tezgo 2025|Kasa|20|60"},
        {"postgresql://kasa@db1/Kafe?options=-c%20work_mem%3D8MB&application_name=Kasa", 0,
         "-c work_mem=8MB -c DateStyle=ISO,DMY -c lock_timeout=3s|Korvalis Tezgo 2025|Kasa|-|5"},
    };
    for (const auto& c : cases) {
        const ConnParams params = connParams(QString::fromUtf8(c.conninfo), c.timeout);
        const QStringList shown = {param(params, "options"), param(params, "fallback_application_name"),
                                   param(params, "application_name"), param(params, "connect_timeout"),
                                   param(params, "keepalives_idle")};
        EXPECT_EQ(shown.join(u'|'), QString::fromUtf8(c.expected)) << c.conninfo;
        EXPECT_EQ(param(params, "client_encoding"), QStringLiteral("UTF8")) << c.conninfo;
    }
}

// libpq's own reasons are English: the user is told in Turkish which key is at fault, and never a
// piece of the password.
TEST(Connection, ARefusedConnectionStringIsToldByItsKey) {
    const QString missingEquals = QStringLiteral(
        "Bağlantı metninde \"%1\" anahtarından sonra \"=\" ve bir değer gelmeli. Bağlantı metnini düzeltip "
        "yeniden deneyin.");
    const QString unknown = QStringLiteral(
        "Bağlantı metnindeki \"%1\" anahtarı tanınmıyor. Anahtarın adını düzeltip yeniden deneyin.");
    const QString afterSecret = QStringLiteral(
        "Bağlantı metninin \"%1\" değerinden sonrası okunamadı. Boşluk içeren bir parola tek tırnak "
        "içinde yazılmalıdır; ardından gelen anahtarları da denetleyip yeniden deneyin.");
    const QString unreadableUri =
        QStringLiteral("Bağlantı adresi okunamadı. Adresin biçimini düzeltip yeniden deneyin.");
    const QString secretWord = QStringLiteral(
        "Bağlantı metnindeki parola anahtarı okunamadı. Anahtar küçük harflerle \"password\" (ya da "
        "\"sslpassword\") yazılmalı ve ardından \"=\" ile değeri gelmeli; düzeltip yeniden deneyin.");
    const QString notAKey = QStringLiteral(
        "Bağlantı metninde anahtar olamayacak bir sözcük var: anahtarlar yalnızca harf, rakam ve \"_\" "
        "içerir ve ardından \"=\" ile değerleri gelir. Metni anahtar=değer biçiminde düzeltip yeniden "
        "deneyin.");
    const QString credentials = QStringLiteral(
        "Bağlantı adresinde kullanıcı ve parola bölümünün nerede bittiği anlaşılamadı. Paroladaki @, /, ? "
        "ve & işaretlerini %40, %2F, %3F ve %26 olarak yazın ya da parolayı parola dosyasına alın; sunucu "
        "adını ve kapı numarasını da denetleyip yeniden deneyin.");
    const QString passwordBesideUser = QStringLiteral(
        "Bağlantı adresinde parola kullanıcı adının yanına (kullanıcı:parola@sunucu) yazılamaz: parolada "
        "kodlanmamış bir @ varsa parolanın geri kalanı sunucu adı sayılır. Parolayı parola dosyasına alın "
        "ya da bağlantı metnini anahtar=değer biçiminde, parolayı tek tırnak içinde (password='…') yazıp "
        "yeniden deneyin.");
    const struct {
        const char* conninfo;
        QString message;
    } cases[] = {
        {"host=db1 dbname", missingEquals.arg(QStringLiteral("dbname"))},
        {"host db1", missingEquals.arg(QStringLiteral("host"))},
        {"host=db1 nosuchkey=1 port=5432", unknown.arg(QStringLiteral("nosuchkey"))},
        {"host=db1 application_name='Kasa 1",
         QStringLiteral("Bağlantı metninde \"application_name\" anahtarının "
                        "tırnakla başlayan değeri kapanmıyor. Değeri tek "
                        "tırnakla kapatıp yeniden deneyin.")},
        // Whatever follows a password may be a piece of it: no key after one is named.
        {"host=db1 password=gizli sifre", afterSecret.arg(QStringLiteral("password"))},
        {"password=Gizli Par=ola99", afterSecret.arg(QStringLiteral("password"))},
        {"sslpassword='x' nosuchkey=1", afterSecret.arg(QStringLiteral("sslpassword"))},
        {"nosuchkey=1 password=gizli", unknown.arg(QStringLiteral("nosuchkey"))},
        // A word that begins like a password's key, or that no key looks like, may be a piece of
        // the password: it is not named.
        {"host=db1 password:Gizli", secretWord},
        {"passwordGizli=Parola99", secretWord},
        {"PASSWORD=Gizli", secretWord},
        {"SslPassword-Gizli", secretWord},
        {"host:db1", notAKey},
        {"host=db1 postgresql:/sa:Gizli@db1", notAKey},
        {"postgresql://db1/Kafe?pass%77ordGizli=1", secretWord},
        {"postgresql://db1/Kafe?sslmode=disable&Gizli:Parola99", notAKey},
        {"postgresql://db1/Kafe?sslmode", missingEquals.arg(QStringLiteral("sslmode"))},
        {"postgresql://db1/Kafe?nosuchkey=1", unknown.arg(QStringLiteral("nosuchkey"))},
        // The user and password part runs to the first "@", as libpq reads it, and may hold a "?".
        {"postgresql://u@db1/Kafe?nosuchkey=1", unknown.arg(QStringLiteral("nosuchkey"))},
        {"postgresql://db1/Kafe?password=Gizli&Parola99", unreadableUri},
        // Where a piece of the password may lie beyond that part, the address is not read at all:
        // after another "@" (the server or the database), in a port, or in a query that ran into
        // that part or that holds an "@" before the password.
        {"postgresql://u:Gizli@Parola99@db1/Kafe", credentials},
        {"postgresql://u:Gi/z?li@db1/Kafe", credentials},
        {"postgresql://u:Gizli?Par&ola99/Kafe", credentials},
        {"postgresql://db1?password=Gizli@Parola99", credentials},
        {"postgresql://u:99?Gizli=Par/ola@db1", credentials},
        {"postgresql://db1:54x/Kafe", credentials},
        // A password beside the user: a password's unencoded "@" without a server after it leaves
        // the password's rest where the server's name stands, which no reading can tell apart.
        {"postgresql://tezgo:Gizli@Parola99/Korvalis_2025", passwordBesideUser},
        {"postgresql://tezgo:gizli@db1/Kafe", passwordBesideUser},
        {"postgres://:Gizli@Parola99", passwordBesideUser},
        {"postgresql://u:Gi?zli@db1/Kafe?nosuchkey=1", passwordBesideUser},
    };
    for (const auto& c : cases) {
        try {
            connParams(QString::fromUtf8(c.conninfo), 0);
            ADD_FAILURE() << c.conninfo << " was read";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.message) << c.conninfo;
            EXPECT_FALSE(e.isFromServer());
        }
    }
}

// The client library's reason for a failed connect quotes the string's values; of a string that
// holds a secret, any of them may be a piece of it, and the terminal's own reason is all the error
// carries.
TEST(Connection, AFailedConnectOfAStringHoldingASecretCarriesNoTextOfTheClientLibrary) {
    const struct {
        const char* conninfo;
        bool clientText;
    } cases[] = {
        {"host=127.0.0.1 port=1 password=Gizli sslmode=Parola99", false},
        {"postgresql://127.0.0.1:1/Kafe?password=Gizli&sslmode=Parola99", false},
        {"postgresql://kasa@127.0.0.1:1/Kafe?sslmode=Parola99", false},
        {"host=127.0.0.1 port=1 sslpassword=Gizli gssencmode=Parola99", false},
        {"host=127.0.0.1 port=1 sslmode=Parola99", true},
    };
    for (const auto& c : cases) {
        Connection conn;
        conn.setConnInfo(QString::fromUtf8(c.conninfo));
        try {
            conn.connect();
            ADD_FAILURE() << c.conninfo << " connected";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isFromServer()) << c.conninfo;
            EXPECT_EQ(e.sqlState(), QStringLiteral("08001")) << c.conninfo;
            EXPECT_EQ(e.message().contains(QStringLiteral("Parola99")), c.clientText)
                << c.conninfo << ": " << e.message().toStdString();
            if (!c.clientText) {
                EXPECT_EQ(e.message(), userMessage(e)) << c.conninfo;
            }
        }
    }
}
