/*
 * Checks the path of a scale reading from received text to what the operator sees. At the bottom,
 * the core is fed strings directly, to pin down how text is cut into lines and how a weight is
 * taken from a line. Above it, the link is driven through a pseudo-terminal: the test writes bytes
 * as the scale, runs the event loop until the link's signals arrive, and compares the recorded
 * signals with the expected ones. The last tests cover a port that cannot be opened and the length
 * limit of the log.
 */
#include "core/TeraziLink.h"
#include "core/TeraziLog.h"
#include "core/uTeraziCore.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedDialogs.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Dereferences the parse result unchecked, so pass only literals that parse.
db::Money kg(const char* text) {
    return *db::Money::parse(QString::fromLatin1(text));
}

struct Reading {
    QString raw;
    db::Money weight;
    bool operator==(const Reading&) const = default;
};

// googletest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Reading.
void PrintTo(const Reading& r, std::ostream* os) {
    *os << '"' << r.raw.toStdString() << "\" " << r.weight.toPlainString().toStdString();
}

} // namespace

// Digits and points are gathered from the whole line, so the 1 of "W1: 2.500" joins the weight and
// gives 12.5. Text that forms no valid number, a negative value or a number too large all give 0.
// A longer fraction is rounded to three decimals: 1.23456 becomes 1.235.
TEST(TeraziCore, ParsesTheWeightOutOfALine) {
    const struct {
        const char* line;
        const char* weight;
    } cases[] = {
        {"ST,GS,+  1.234kg", "1.234"},
        {"W1: 2.500", "12.5"},
        {"-0.500", "0"},
        {"1.2.3", "0"},
        {"kg", "0"},
        {"-", "0"},
        {".5", "0.5"},
        {"7.", "7"},
        {"1-2", "0"},
        {"1.23456", "1.235"},
        {"99999999999999999999", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTeraziCore::ParseWeight(QString::fromLatin1(c.line)), kg(c.weight)) << c.line;
}

TEST(TeraziCore, CutsReceivedTextIntoLines) {
    // These two sit on either side of the length limit: longLine is one character over it, while
    // fullLine meets it exactly, its last five characters being the weight.
    const QString longLine(TTeraziCore::MaxLineLength + 1, u'x');
    const QString fullLine = QString(TTeraziCore::MaxLineLength - 5, u'x') + QStringLiteral("1.000");
    const struct {
        const char* what;
        QStringList pieces;
        std::vector<Reading> readings;
        QString left; // what the next LF completes
    } cases[] = {
        {"CR removed, blanks trimmed",
         {QStringLiteral("  ST,GS,+  1.234kg\r\n")},
         {{"ST,GS,+  1.234kg", kg("1.234")}},
         {}},
        {"a line in two pieces",
         {QStringLiteral("1.2"), QStringLiteral("50\n")},
         {{"1.250", kg("1.25")}},
         {}},
        {"blank lines are not reported", {QStringLiteral("   \n\r\n\x02\x03\n")}, {}, {}},
        {"several lines at once, the rest waits",
         {QStringLiteral("1\n2\n3")},
         {{"1", kg("1")}, {"2", kg("2")}},
         QStringLiteral("3")},
        {"a line of the largest length", {fullLine + u'\n'}, {{fullLine, kg("1")}}, {}},
        {"an over-long line in one piece",
         {longLine + QStringLiteral("\n2.000\n")},
         {{"2.000", kg("2")}},
         {}},
        {"an over-long line without LF is dropped with its rest",
         {longLine, QStringLiteral("9.999\n"), QStringLiteral("2.000\n")},
         {{"2.000", kg("2")}},
         {}},
    };
    for (const auto& c : cases) {
        // A new core for each case keeps an unfinished line from running into the next one.
        TTeraziCore core;
        std::vector<Reading> got;
        core.OnWeight = [&](const QString& raw, db::Money weight) { got.push_back({raw, weight}); };
        for (const QString& piece : c.pieces)
            core.Feed(piece);
        EXPECT_EQ(got, c.readings) << c.what;
        got.clear();
        // A lone LF exposes what the core still holds. After "1\n2\n3" it completes "3" as a
        // reading; with nothing held it makes a blank line, which is not reported.
        core.Feed(QStringLiteral("\n"));
        const std::vector<Reading> rest =
            c.left.isEmpty() ? std::vector<Reading>{}
                             : std::vector<Reading>{{c.left, TTeraziCore::ParseWeight(c.left)}};
        EXPECT_EQ(got, rest) << c.what << ": left in the buffer";
    }
}

TEST(TeraziCore, IgnoresTextWhilePaused) {
    TTeraziCore core;
    int readings = 0;
    core.OnWeight = [&](const QString&, db::Money) { ++readings; };
    core.Paused = true;
    // Text fed during the pause is thrown away, not kept for later: if it were kept, the count
    // below would be 2.
    core.Feed(QStringLiteral("1.000\n"));
    core.Paused = false;
    core.Feed(QStringLiteral("2.000\n"));
    EXPECT_EQ(readings, 1);
}

// A scale link on a pseudo-terminal, with everything it signals recorded.
class ScaleLink : public ::testing::Test {
protected:
    ScaleLink() {
        bilgiler.Terazivar = QStringLiteral("1");
        QObject::connect(&link, &TTeraziLink::WeightChanged, [this](db::Money weight, const QString& text) {
            weights << weight;
            adetTexts << text;
        });
        QObject::connect(&link, &TTeraziLink::Beeped, [this] { ++beeps; });
        QObject::connect(&link, &TTeraziLink::LogLine, [this](const QString& line) { log << line; });
        QObject::connect(&link, &TTeraziLink::PortCaptionChanged,
                         [this](const QString& caption) { captions << caption; });
    }

    // A failed ASSERT_TRUE returns from this helper only, and the calling test carries on.
    void open() {
        link.btnPortAcClick();
        ASSERT_TRUE(link.PortOpen());
    }
    // Sends text as the scale and waits until the link has shown count more weights.
    bool send(const QByteArray& text, int count) {
        // The count is relative to the weights already recorded, so tests can call this
        // repeatedly. It returns false after two seconds, and true even if more than count weights
        // came, so exact results need a comparison of the list.
        const qsizetype before = weights.size();
        scale.write(text);
        return QTest::qWaitFor([&] { return weights.size() >= before + count; }, 2000);
    }
    // Sends text and gives the link time to (wrongly) show something.
    void sendIgnored(const QByteArray& text) {
        scale.write(text);
        QTest::qWait(150);
    }

    // The order matters: link is built from bilgiler and the path of scale, so both must be
    // declared before it. Tests change bilgiler later and expect link to follow.
    PseudoTerminal scale;
    TBilgiler bilgiler;
    TTeraziLink link{bilgiler, scale.slavePath()};
    QList<db::Money> weights;
    QStringList adetTexts;
    int beeps = 0;
    QStringList log;
    QStringList captions;
};

TEST_F(ScaleLink, ShowsReadingsAndBeepsWhenTheWeightMoves) {
    dialogs::ScriptedDialogs script;
    open();
    EXPECT_TRUE(link.TeraziAktif());
    EXPECT_EQ(captions, QStringList({QStringLiteral("Terazi Portu Kapat")}));

    scale.write("ST,GS,+  1.2");
    // Running the event loop here lets the link take the first half on its own, so the line has to
    // be joined from two reads.
    QTest::qWait(50);
    ASSERT_TRUE(send("34kg\r\n", 1));
    EXPECT_EQ(adetTexts.last(), QStringLiteral("1,234"));
    EXPECT_EQ(log.last(), QStringLiteral("RAW: ST,GS,+  1.234kg"));
    EXPECT_EQ(link.SonHamSatir(), QStringLiteral("ST,GS,+  1.234kg"));
    EXPECT_EQ(link.SonAgirlik(), kg("1.234"));

    // The beep compares with the weight of the last beep, not with the last reading.
    const struct {
        const char* line;
        int beeps;
    } steps[] = {{"1.000\n", 2}, {"1.004\n", 2}, {"1.005\n", 2},
                 {"1.010\n", 3}, {"1.006\n", 3}, {"0.004\n", 4}};
    // The first reading, 1.234, has already beeped once. 1.000 beeps and becomes the reference;
    // 1.004 and 1.005 are too near it. 1.010 is 0.010 away and beeps, though it is only 0.005 from
    // the reading before. 1.006 is then 0.004 from the new reference and stays silent.
    for (const auto& s : steps) {
        ASSERT_TRUE(send(s.line, 1)) << s.line;
        EXPECT_EQ(beeps, s.beeps) << s.line;
    }

    // An over-long line never reaches the screen, and the next one still does.
    const qsizetype before = weights.size();
    ASSERT_TRUE(send(QByteArray(6000, '7') + "\n2.500\n", 1));
    // The extra wait gives a wrongly accepted line of sevens time to show up before the exact
    // comparison.
    QTest::qWait(100);
    EXPECT_EQ(weights.mid(before), QList<db::Money>({kg("2.5")}));

    // Must come before the click, because the closing message appears while the click is being
    // handled.
    script.expectMessage();
    link.btnPortAcClick();
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("Seri Port Kapatıldı.")}));
    EXPECT_FALSE(link.PortOpen());
    EXPECT_FALSE(link.TeraziAktif());
    EXPECT_EQ(captions.last(), QStringLiteral("Terazi Portu Aç"));
}

TEST_F(ScaleLink, SendsTheZeroCommandAndTheBeepByte) {
    open();
    ASSERT_TRUE(send("1.500\n", 1));
    link.ResetScale();
    // The beep for 1.500 was only a signal: a beep byte sent to the port would be read here ahead
    // of the T.
    EXPECT_EQ(scale.read(2), QByteArray("T\r"));
    EXPECT_EQ(log.last(), QStringLiteral("TERAZİ SIFIRLAMA KOMUTU GÖNDERİLDİ: T + CR"));
    EXPECT_EQ(adetTexts.last(), QStringLiteral("0,000"));
    EXPECT_EQ(link.SonAgirlik(), db::Money());
    EXPECT_EQ(link.SonHamSatir(), QString());
    EXPECT_FALSE(link.TeraziSifirlaniyor());

    link.TeraziBip();
    EXPECT_EQ(scale.read(1), QByteArray("\x07"));

    bilgiler.Terazivar = QStringLiteral("0");
    link.TeraziBip();
    EXPECT_EQ(scale.read(1, 150ms), QByteArray()) << "no beep byte without a configured scale";

    link.ClosePort();
    const qsizetype logged = log.size();
    link.SendScaleZeroCommand();
    link.TeraziBip();
    EXPECT_EQ(log.size(), logged) << "nothing is sent on a closed port";
}

TEST_F(ScaleLink, ReadsOnlyWhileAScaleIsConfiguredAndActive) {
    bilgiler.Terazivar = QStringLiteral("0");
    open();
    EXPECT_TRUE(link.TeraziAktif()) << "the port button opens the port whatever the setting";
    // The link leaves these bytes unread in the port, which is why the later send waits for two
    // weights.
    sendIgnored("2.000\n");
    EXPECT_TRUE(weights.isEmpty());
    EXPECT_FALSE(link.ApplyScaleSwitch());
    EXPECT_FALSE(link.TeraziAktif());
    link.UrunSecildi(true);
    EXPECT_FALSE(link.TeraziAktif()) << "a weighed product does not wake a scale that is not configured";

    // The bytes waited in the port and come with the next reading.
    bilgiler.Terazivar = QStringLiteral("1");
    EXPECT_TRUE(link.ApplyScaleSwitch());
    link.UrunSecildi(true);
    ASSERT_TRUE(send("3.000\n", 2));
    EXPECT_EQ(weights, QList<db::Money>({kg("2"), kg("3")}));

    // Locking also leaves bytes in the port: 4.000 shows up together with 5.000 once a weighed
    // product is selected again.
    link.LockScale();
    sendIgnored("4.000\n");
    EXPECT_EQ(weights.size(), 2);
    link.UrunSecildi(false);
    EXPECT_FALSE(link.TeraziAktif());
    link.UrunSecildi(true);
    ASSERT_TRUE(send("5.000\n", 2));
    EXPECT_EQ(weights.mid(2), QList<db::Money>({kg("4"), kg("5")}));

    // Readings during a reset are read and dropped.
    link.SetTeraziSifirlaniyor(true);
    sendIgnored("6.000\n");
    link.SetTeraziSifirlaniyor(false);
    // Only one weight is awaited, since 6.000 was consumed during the reset, unlike the bytes held
    // back above.
    ASSERT_TRUE(send("7.000\n", 1));
    EXPECT_EQ(weights.mid(4), QList<db::Money>({kg("7")}));
}

TEST(ScaleLinkPort, AMissingPortIsTriedFiveTimes) {
    TBilgiler bilgiler;
    bilgiler.Terazivar = QStringLiteral("1");
    TTeraziLink missing(bilgiler, QStringLiteral("COM200"));
    QStringList captions;
    QObject::connect(&missing, &TTeraziLink::PortCaptionChanged, [&](const QString& c) { captions << c; });
    dialogs::ScriptedDialogs script;
    // Ten messages are needed: five open errors, four retry notices, as the fifth failure has
    // none, and the final error.
    for (int i = 0; i < 10; ++i)
        script.expectMessage();
    missing.btnPortAcClick();

    QStringList expected;
    for (int attempt = 1; attempt <= 5; ++attempt) {
        expected << QStringLiteral("Terazi Port Açma Hatası: COM200 açılamadı: Port bulunamadı");
        if (attempt < 5)
            expected << QStringLiteral("Tekrar denenecek... (%1/5)").arg(attempt);
    }
    expected << QStringLiteral("HATA! COM200 portu 5 denemede açılamadı.");
    EXPECT_EQ(script.texts(), expected);
    EXPECT_FALSE(missing.PortOpen());
    EXPECT_FALSE(missing.TeraziAktif());
    EXPECT_TRUE(captions.isEmpty());
}

TEST(TeraziLog, KeepsOnlyTheNewestLines) {
    TTeraziLog log;
    for (int i = 0; i < TTeraziLog::MaxLines + 50; ++i)
        log.AppendLine(QStringLiteral("RAW: %1").arg(i));
    // Equality also shows that no empty block trails the last line, so the newest line is the last
    // one in the text.
    EXPECT_EQ(log.document()->blockCount(), TTeraziLog::MaxLines);
    const QStringList lines = log.toPlainText().split(u'\n');
    // With 50 lines more than the limit, numbers 0 to 49 are dropped. The 249 below holds for a
    // MaxLines of 200 and has to change with it.
    EXPECT_EQ(lines.first(), QStringLiteral("RAW: 50"));
    EXPECT_EQ(lines.last(), QStringLiteral("RAW: 249"));
}
