/*
 * Pins down how IniFile looks up, creates and edits entries in an ini file, down to the bytes left
 * on disk. The tests put raw bytes in a temporary directory or start with no file, act through
 * IniFile objects and mostly compare the whole file afterwards, so line ends, byte order marks and
 * code page bytes count as much as the decoded text. Some steps use a fresh IniFile to show that a
 * change reached the disk; others keep one object to see how it copes with its own earlier writes,
 * with writes by others and with failed saves.
 */
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ini::IniError;
using ini::IniFile;

namespace {

// googletest builds a new fixture for each test, so a test starts with an empty directory and no
// Tezgo.ini. QTemporaryDir removes the directory again when the fixture is destroyed.
class IniFileTest : public ::testing::Test {
protected:
    // The default name matters: writeRaw and readRaw call path() without an argument, so a test
    // that uses another name can't check it with them.
    QString path(const char* name = "Tezgo.ini") const { return dir.filePath(QLatin1String(name)); }

    // WriteOnly truncates, so a second call replaces the earlier content. Without QIODevice::Text
    // the bytes go out untranslated, which the CRLF cases need. A failed ASSERT_TRUE leaves just
    // this helper; the calling test runs on.
    void writeRaw(const QByteArray& bytes) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file and an empty one both give an empty array. A test that must tell them apart
    // has to ask QFile::exists.
    QByteArray readRaw() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Names and values must be stored without quoting or escaping, although they hold colons, commas,
// quotes, backslashes and markup. The split is at the first equals sign: the line ExePath=a=b;c
// gives the key ExePath and the value "a=b;c". Blanks around a value belong to it, so " 1 " comes
// back with both.
TEST_F(IniFileTest, NamesAndValuesRoundTripUnchangedAsPlainLines) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Monitor", "Calisilan Monitor: (0: SOL, 1:SAG)", "1"},
        {"Odeme", "Eadsiyon Gidince EadisyonYazdir (0:HAYIR,1:SOR,2:GÖNDER)", "2"},
        {"Siparis", "Hesap fisi gönderirken adisyonu acan garson ismini kullan", "0"},
        {"Sistem", "Sanal Klavye Yolu", "C:\\Program Files\\Common Files\\Microsoft Shared\\ink\\TabTip.exe"},
        {"Masa Bilgileri HTML", "Hizli Satis",
         "<b><FONT size=\"14\"> HIZLI SATIS - [ID]</FONT></b><br> [MKODU] [MADI] [ASAATI] </br> <br><b>"},
        {"Monitor", "Kiosk modu", " 1 "},
        {"Şube İçi", "Çalışan Kasa: (İ, ı, ğ)", ""},
        {"Entegrasyon", "ExePath", "a=b;c"},
    };
    // A new object per entry makes eight separate rounds of reading, changing and saving. The
    // second Monitor key arrives when other sections already follow that section, so it has to be
    // inserted in the middle of the file.
    for (const auto& c : cases)
        IniFile(path()).write(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                              QString::fromUtf8(c.value));
    // Read once after the last write, so the checks also show that later writes left earlier
    // entries alone.
    const IniFile file(path());
    const QString raw = QString::fromUtf8(readRaw());
    for (const auto& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(file.value(QString::fromUtf8(c.section), key), QString::fromUtf8(c.value)) << c.key;
        // The line breaks on both sides demand a whole line, so added blanks, quotes or escapes
        // would fail here. The section check below has a break at its end only, because the first
        // header opens the file.
        EXPECT_TRUE(raw.contains(u'\n' + key + u'=' + QString::fromUtf8(c.value) + u'\n')) << c.key;
        EXPECT_TRUE(raw.contains(u'[' + QString::fromUtf8(c.section) + QStringLiteral("]\n"))) << c.section;
    }
}

// Written as they are, these names would be read back as something else: the key "a=b" would
// become key "a" with value "b=1", "[B]" would open a section, ";x" would be a comment, and a line
// break would start a new line.
TEST_F(IniFileTest, NamesOrValuesThatWouldBreakTheFileAreRefusedAndNothingIsWritten) {
    writeRaw("[A]\nx=1\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "a=b", "1"},    {"A", "", "1"},   {"A", "[B]", "1"}, {"A", ";x", "1"},
        {"A", "x", "1\n[B]"}, {"A]", "x", "1"}, {"", "x", "1"},    {"A", "y\r\nz", "1"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(IniFile(path()).write(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                           QString::fromUtf8(c.value)),
                     IniError)
            << c.section << " / " << c.key;
    // Compared after the whole table, so a single byte written by one of the refused calls would
    // show. The case that gives the existing key x a bad value must leave x=1 standing.
    EXPECT_EQ(readRaw(), QByteArray("[A]\nx=1\n"));
}

// Blanks around a key are dropped, but what follows the equals sign is the value as it stands: "
// Kiosk modu = 1" gives " 1". Of two equal keys the first counts, and a second section of the same
// name is not merged into the first.
TEST_F(IniFileTest, LookupMatchesSectionsAndKeysIgnoringCaseAndBlanksFirstOneWins) {
    writeRaw("\xEF\xBB\xBF; yorum=değil\r\n[Monitor]\r\n  Kiosk modu = 1\r\nkiosk MODU=2\r\nbozuk satir\r\n"
             "[Odeme]\r\nIndirim Goster=0\r\n[monitor]\r\nOzelEn=800\r\n");
    const IniFile file(path());
    // The optional keeps "no such key" apart from a key with an empty value. A line without an
    // equals sign is no key, and neither is a comment that contains one, even when asked for with
    // an empty section name.
    const struct {
        const char* section;
        const char* key;
        std::optional<QString> value;
    } cases[] = {
        {"Monitor", "Kiosk modu", QStringLiteral(" 1")},
        {"MONITOR", "KIOSK MODU", QStringLiteral(" 1")},
        {"Odeme", "Indirim Goster", QStringLiteral("0")},
        {"Monitor", "OzelEn", std::nullopt}, // in a second section of the same name
        {"Monitor", "bozuk satir", std::nullopt},
        {"", "; yorum", std::nullopt},
        {"Yok", "Kiosk modu", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.value) << c.key;
}

// The default counts only while the key is missing. The second call passes "1" but must return the
// "0" that the first one stored, and must leave the file as it is.
TEST_F(IniFileTest, MissingKeyIsWrittenWithItsDefaultOnceAndThenReadFromTheFile) {
    const QString section = QStringLiteral("Monitor");
    const QString key = QStringLiteral("Calisilan Monitor: (0: SOL, 1:SAG)");
    EXPECT_EQ(IniFile(path()).readOrCreate(section, key, QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(readRaw(), QByteArray("[Monitor]\nCalisilan Monitor: (0: SOL, 1:SAG)=0\n"));
    EXPECT_EQ(IniFile(path()).readOrCreate(section, key, QStringLiteral("1")), QStringLiteral("0"));
    EXPECT_EQ(readRaw(), QByteArray("[Monitor]\nCalisilan Monitor: (0: SOL, 1:SAG)=0\n"));
}

// NullDefault lets a caller ask for a key without creating it: it comes back as the answer, both
// when there is no file and when the section exists but lacks the key.
TEST_F(IniFileTest, NullDefaultReturnsItselfAndWritesNothing) {
    IniFile missingFile(path());
    EXPECT_EQ(missingFile.readOrCreate(QStringLiteral("Database"), QStringLiteral("CustomConnStr"),
                                       ini::NullDefault),
              ini::NullDefault);
    // Asks for the file itself, since readRaw would give the same empty result for a file created
    // empty.
    EXPECT_FALSE(QFile::exists(path()));

    writeRaw("[Database]\nServer=x\n");
    IniFile file(path());
    EXPECT_EQ(
        file.readOrCreate(QStringLiteral("Database"), QStringLiteral("CustomConnStr"), ini::NullDefault),
        ini::NullDefault);
    EXPECT_EQ(readRaw(), QByteArray("[Database]\nServer=x\n"));
}

// An existing key keeps the file's spelling: writing "kiosk modu" changes the line "Kiosk modu=1".
// A new key goes after the last entry of its section, before the blank line that parts it from the
// next one. A new section goes to the end behind a blank line, and a null string is written as an
// empty value.
TEST_F(IniFileTest, WritingKeepsEveryOtherLineInItsPlaceAndTheLineEnds) {
    writeRaw("; Tezgo ayarlari\r\n"
             "[Monitor]\r\n"
             "Kiosk modu=1\r\n"
             "; el ile eklendi\r\n"
             "OzelEn=1280\r\n"
             "\r\n"
             "[Odeme]\r\n"
             "Indirim Goster=0\r\n");
    IniFile file(path());
    file.write(QStringLiteral("Monitor"), QStringLiteral("kiosk modu"), QStringLiteral("0"));
    file.write(QStringLiteral("Monitor"), QStringLiteral("OzelBoy"), QStringLiteral("1024"));
    file.write(QStringLiteral("Sistem"), QStringLiteral("LCD Ekran DLL"), QString());
    EXPECT_EQ(readRaw(), QByteArray("; Tezgo ayarlari\r\n"
                                    "[Monitor]\r\n"
                                    "Kiosk modu=0\r\n"
                                    "; el ile eklendi\r\n"
                                    "OzelEn=1280\r\n"
                                    "OzelBoy=1024\r\n"
                                    "\r\n"
                                    "[Odeme]\r\n"
                                    "Indirim Goster=0\r\n"
                                    "\r\n"
                                    "[Sistem]\r\n"
                                    "LCD Ekran DLL=\r\n"));
    // The object that wrote must see its own change without being built again.
    EXPECT_EQ(file.value(QStringLiteral("Monitor"), QStringLiteral("OzelBoy")), QStringLiteral("1024"));
}

// A file edited on both systems mixes LF and CRLF, and its last line may end without a break: a
// write keeps every line's ending, new lines take their neighbour's, and the end stays as it was.
TEST_F(IniFileTest, AWriteKeepsEachLinesEndingAndTheLastLinesEnd) {
    // Where the neighbour is an unterminated last line, the ending comes from the line before it.
    // In the second case [Odeme] ends in LF, so LF joins "Indirim Goster=0" to the new key, which
    // is now the last line and stays without a break.
    const struct {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        // UTF-8: a value changed, a key added to the last section, a section added.
        {"[Monitor]\r\nKiosk modu=1\nOzelEn=1280\r\n[Odeme]\nIndirim Goster=0", "Monitor", "Kiosk modu", "0",
         "[Monitor]\r\nKiosk modu=0\nOzelEn=1280\r\n[Odeme]\nIndirim Goster=0"},
        {"; Şube ayarları\r\n[Odeme]\nIndirim Goster=0", "Odeme", "Pavo Entegrasyonu", "1",
         "; Şube ayarları\r\n[Odeme]\nIndirim Goster=0\nPavo Entegrasyonu=1"},
        {"[Monitor]\r\nOzelEn=800\n[Odeme]\r\nIndirim Goster=0\n", "Monitor", "OzelBoy", "600",
         "[Monitor]\r\nOzelEn=800\nOzelBoy=600\n[Odeme]\r\nIndirim Goster=0\n"},
        {"[Odeme]\nIndirim Goster=0\r\nÖdeme=1", "Sistem", "Şube", "Kadıköy",
         "[Odeme]\nIndirim Goster=0\r\nÖdeme=1\r\n\r\n[Sistem]\r\nŞube=Kadıköy"},
        // Windows-1254, read and written back in it.
        {"; \xDEube ayarlar\xFD\n[Odeme]\r\nIndirim Goster=0", "Sistem", "Şube", "Kadıköy",
         "; \xDEube ayarlar\xFD\n[Odeme]\r\nIndirim Goster=0\r\n\r\n[Sistem]\r\n\xDEube=Kad\xFDk\xF6y"},
        {"[Odeme]\r\n\xDEube=1\nIndirim Goster=0", "Odeme", "Indirim Goster", "1",
         "[Odeme]\r\n\xDEube=1\nIndirim Goster=1"},
    };
    for (const auto& c : cases) {
        writeRaw(c.before);
        IniFile(path()).write(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                              QString::fromUtf8(c.value));
        EXPECT_EQ(readRaw(), QByteArray(c.after)) << c.before;
    }
}

// A byte such as DE before a plain letter is not valid UTF-8, yet the file must be read correctly
// and saved in the same code page. The literal is split after C7 because the following "a" would
// otherwise count as a digit of the hex escape.
TEST_F(IniFileTest, AWriteChangesOnlyItsValueAndKeepsTheFilesEncoding) {
    // Windows-1254: Ş=DE ş=FE Ö=D6 ğ=F0 ı=FD İ=DD Ç=C7
    const QByteArray windows = "; \xDE"
                               "ube ayarlar\xFD\r\n"
                               "[Odeme]\r\n"
                               "Eadsiyon Gidince EadisyonYazdir (0:HAYIR,1:SOR,2:G\xD6NDER)=2\r\n"
                               "Odeme sonrasi fis gonderimi (0:HAYIR,1:SOR,2:G\xD6NDER)=1\r\n"
                               "[Masa Bilgileri HTML]\r\n"
                               "Hizli Satis=<b>HIZLI SATI\xDE</b> \xC7"
                               "a\xF0r\xFD \xDDzmir\r\n";
    // The search text ends in "=1" and so matches one line only; the other key with the same
    // ending holds 2. Expected and original differ in a single byte.
    QByteArray windowsEdited = windows;
    windowsEdited.replace("G\xD6NDER)=1", "G\xD6NDER)=2");
    // In the last case what stands before the equals sign is kept, blanks included, and everything
    // after it is replaced: "  Gönder = 1" becomes "  Gönder =2". Asking for GÖNDER also shows
    // that case is ignored for letters beyond ASCII.
    const struct {
        const char* name;
        QByteArray before;
        const char* key;
        QByteArray after;
    } cases[] = {
        {"Windows-1254", windows, "Odeme sonrasi fis gonderimi (0:HAYIR,1:SOR,2:GÖNDER)", windowsEdited},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF[Odeme]\nG\xC3\xB6nder=1\n", "Gönder",
         "\xEF\xBB\xBF[Odeme]\nG\xC3\xB6nder=2\n"},
        {"blanks around the equals sign", "[Odeme]\n  G\xC3\xB6nder = 1\n", "GÖNDER",
         "[Odeme]\n  G\xC3\xB6nder =2\n"},
    };
    for (const auto& c : cases) {
        writeRaw(c.before);
        IniFile(path()).write(QStringLiteral("Odeme"), QString::fromUtf8(c.key), QStringLiteral("2"));
        EXPECT_EQ(readRaw(), c.after) << c.name;
    }

    // The loop left its last case in the file, so the Windows-1254 bytes are put back first. The
    // readOrCreate below finds a 2 and must write nothing, or the byte comparison after the new
    // section would fail.
    writeRaw(windows);
    IniFile file(path());
    EXPECT_EQ(file.readOrCreate(QStringLiteral("Odeme"),
                                QStringLiteral("Eadsiyon Gidince EadisyonYazdir (0:HAYIR,1:SOR,2:GÖNDER)"),
                                QStringLiteral("1")),
              QStringLiteral("2"));
    EXPECT_EQ(file.value(QStringLiteral("Masa Bilgileri HTML"), QStringLiteral("Hizli Satis")),
              QStringLiteral("<b>HIZLI SATIŞ</b> Çağrı İzmir"));
    file.write(QStringLiteral("Sistem"), QStringLiteral("Şube"), QStringLiteral("Kadıköy"));
    EXPECT_EQ(readRaw(), windows + "\r\n[Sistem]\r\n\xDEube=Kad\xFDk\xF6y\r\n");
    EXPECT_THROW(file.write(QStringLiteral("Sistem"), QStringLiteral("Şube"), QStringLiteral("Москва")),
                 IniError)
        << "a letter the code page lacks is refused, not saved as '?'";
    // A fresh object reads the disk, showing that the refused write left the earlier value in
    // place.
    EXPECT_EQ(IniFile(path()).value(QStringLiteral("Sistem"), QStringLiteral("Şube")),
              QStringLiteral("Kadıköy"));
}

// The first object exists before the file does. Its write has to start from what is on disk at
// that moment; saving its own older picture of the file would lose x.
TEST_F(IniFileTest, WriteKeepsChangesMadeByOthersSinceTheFileWasRead) {
    IniFile first(path());
    IniFile(path()).write(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    first.write(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_EQ(readRaw(), QByteArray("[A]\nx=1\ny=2\n"));
}

// The folder "yok" is not there, so the save fails. The new value must not linger in memory
// either, and readOrCreate must throw and not return a default that was never stored.
TEST_F(IniFileTest, AFailedSaveThrowsAndChangesNothing) {
    IniFile file(dir.filePath(QStringLiteral("yok/Tezgo.ini")));
    EXPECT_THROW(file.write(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")), IniError);
    EXPECT_EQ(file.value(QStringLiteral("A"), QStringLiteral("x")), std::nullopt);
    EXPECT_THROW(file.readOrCreate(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")), IniError);
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverReplacedByOneKey) {
    // A folder stands where the file should be: it exists and cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Tezgo.ini")));
    // Building the object must succeed even here, as it stands outside the try block; the error
    // belongs to the write. Taking an unreadable file for an empty one would replace all its
    // settings with the single new key.
    IniFile file(path());
    try {
        file.write(QStringLiteral("Monitor"), QStringLiteral("Kiosk modu"), QStringLiteral("1"));
        FAIL() << "an unreadable file was written";
    } catch (const IniError& e) {
        // The start of the message tells a failed read from a failed save, which would throw the
        // same type.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ayar dosyası okunamadı"))) << e.what();
    }
}

} // namespace
