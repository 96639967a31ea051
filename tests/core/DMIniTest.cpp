/*
 * Checks the static parts of TDM that need no database: building the connection string from
 * Database.ini, reading and writing the program's ini file, dialogs and text printing. The ini
 * tests work on real files under the program's home path, so leftovers there can affect the
 * results. Dialogs are answered by a script that has to be filled before the call that opens them.
 */
#include "core/DMUnit.h"
#include "platform/ini/Home.h"
#include "platform/ini/IniFile.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString databaseIni() {
    return ini::homePath(QStringLiteral("Database.ini"));
}

// ASSERT_TRUE only leaves this helper, not the calling test, and requires a void return type. The
// file is flushed and closed when f goes out of scope, before anyone reads it.
void writeDatabaseIni(const QString& body) {
    QFile f(databaseIni());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body.toUtf8());
}

} // namespace

// A CustomConnStr replaces all the other keys and is passed on unchanged apart from surrounding
// blanks. A Pass of #DEFAULT# leaves the password out, and a quote inside a value is escaped with
// a backslash. Blanks around keys and values and CRLF line ends make no difference.
TEST(ConnectionString, BuiltFromEachDatabaseIniForm) {
    const struct {
        const char* ini;
        QString expected;
    } cases[] = {
        {"", QStringLiteral("host='%1' dbname='Korvalis_2025' user='sa'")
                 .arg(QSysInfo::machineHostName().left(15))},
        {"[Database]\nServer=db1\nDatabase=Kafe\nUser=kasa\nPass=gizli'şifre\n",
         QStringLiteral("host='db1' dbname='Kafe' user='kasa' password='gizli\\'şifre'")},
        {"[Database]\nServer=db1\nPass=#DEFAULT#\nCustomConnStr=host=10.0.0.5 port=5433 dbname=X\n",
         QStringLiteral("host=10.0.0.5 port=5433 dbname=X")},
        {"[Database]\r\nServer = 127.0.0.1 \r\nDatabase =Kafe\r\nUser= kasa\r\nPass = #DEFAULT#\r\n",
         QStringLiteral("host='127.0.0.1' dbname='Kafe' user='kasa'")},
        {"[Database]\nServer = db1\nCustomConnStr = host=10.0.0.5 dbname=X \n",
         QStringLiteral("host=10.0.0.5 dbname=X")},
    };
    for (const auto& c : cases) {
        QFile::remove(databaseIni());
        // An empty entry means no file at all, not an empty one, so the built-in defaults are
        // tested.
        if (*c.ini)
            writeDatabaseIni(QString::fromUtf8(c.ini));
        EXPECT_EQ(TDM::BuildConnStr(), c.expected) << c.ini;
    }
    // The last case left a file behind; removing it makes the next call create one from the
    // defaults.
    QFile::remove(databaseIni());
    TDM::BuildConnStr();
    ini::IniFile written(databaseIni());
    EXPECT_EQ(written.read(QStringLiteral("Database"), QStringLiteral("Server"), QString()),
              QSysInfo::machineHostName().left(15))
        << "#DEFAULT# is replaced by the computer's name and written back";
    EXPECT_EQ(written.read(QStringLiteral("Database"), QStringLiteral("Pass"), QString()),
              QStringLiteral("#DEFAULT#"));
    // Creating the defaults must not add this key, since a value in it would override the server
    // settings.
    EXPECT_FALSE(written.value(QStringLiteral("Database"), QStringLiteral("CustomConnStr")));
}

TEST(ProgramIni, MissingKeyIsCreatedWithItsDefault) {
    // The key holds a colon, a comma and brackets, and has to survive writing and reading
    // unchanged.
    const QString key = QStringLiteral("Calisilan Monitor: (0: SOL, 1:SAG)");
    EXPECT_EQ(TDM::IniRead(QStringLiteral("Monitor"), key, QStringLiteral("0")), QStringLiteral("0"));
    TDM::IniWrite(QStringLiteral("Monitor"), key, QStringLiteral("1"));
    EXPECT_EQ(TDM::IniRead(QStringLiteral("Monitor"), key, QStringLiteral("0")), QStringLiteral("1"));
    // A separate IniFile reads the value, which shows that IniWrite reached the file.
    EXPECT_EQ(ini::IniFile(ini::programIniPath()).read(QStringLiteral("Monitor"), key, QString()),
              QStringLiteral("1"));
}

TEST(Dialogs, InfoEscapesItsTextAndKeepsLineBreaks) {
    dialogs::ScriptedDialogs script;
    // Answers are used in the order they are queued, which must match the three calls below.
    script.expectInfo().expectConfirm(false).expectTimedMessage(1);
    TDM::Info(QStringLiteral("Hata, Veritabanina baglanilamadi.\r\n<b>x</b> & y"));
    EXPECT_FALSE(TDM::Confirm(QStringLiteral("Silinsin mi?")));
    EXPECT_EQ(TDM::ShowMessageForm(QStringLiteral("İndirim sınırı aşıldı"), false, 3), 1);
    // The text has to be escaped before line breaks become <br>, or the inserted tags would be
    // escaped too.
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("Hata, Veritabanina baglanilamadi.<br>&lt;b&gt;x&lt;/b&gt; &amp; y"));
    EXPECT_EQ(script.shown()[1].buttons, QStringList({"Evet", "Hayır"}));
    EXPECT_EQ(script.shown()[2].seconds, 3);
}

TEST(TextPrinting, NoChoicePrintsNothingAndLinesFlowOverPages) {
    dialogs::ScriptedDialogs script;
    // Which dialog appears depends on the machine: without printers a notice, otherwise the
    // choice, answered here with no printer.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        script.expectInfo(); // "Tanımlı yazıcı bulunamadı."
    else
        script.expectPrinter(QString());
    TDM::PrintLines({QStringLiteral("X RAPORU")});
    EXPECT_EQ(script.pending(), 0u);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // PDF output lets the page flow be tested without a real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("x.pdf")));
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines.append(QStringLiteral("Satır %1 Çay 12,50").arg(i));
    TDM::PrintLinesTo(printer, lines);
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so the binary parts of the PDF do not disturb the
    // search.
    const QString body = QString::fromLatin1(pdf.readAll());
    // The lookahead skips /Pages, the node that groups the pages, so only single pages are
    // counted.
    const auto pages = body.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")));
    EXPECT_GE(pages, 4) << "400 lines at 8 points run over several pages";
}
