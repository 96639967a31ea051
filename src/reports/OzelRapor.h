#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TDM;
namespace db {
class DataSet;
} // namespace db

// The installation's own reports: SQL files in the folder "OzelRapor" of the home folder, each
// run as one query. Whoever sets the installation up writes them; the terminal only reads.
namespace ozelrapor {

// The folder of the report files, created when missing; a folder that cannot be created
// throws platform::UserError.
QString Folder();
// Every "*.SQL" file directly in the folder, the extension in any case, as report names: the
// file name without its final ".SQL" (so "Ciro.Özet.sql" is "Ciro.Özet"), in name order.
QStringList ReportNames(const QString& folder);
// The file a report name runs: the folder's report file of that name, the extension in any case;
// folder + name + ".SQL" when there is none.
QString ReportPath(const QString& folder, const QString& name);
// The file's text: a byte-order mark selects UTF-8 or UTF-16; without one, valid UTF-8 is read
// as UTF-8 and anything else as Windows-1254, the code page the files come from.
QString ReadText(const QString& path);

// How long one report may run on the server before it is cancelled.
inline constexpr int TimeoutSeconds = 60;
// Opens the data module's QSorgu on the report's text on a link of its own, never the terminal's:
// ReportConn logs in afresh as the read-only report login, the text runs inside a read-only
// transaction with a statement time-out, and the link is closed afterwards, the rows kept.
// Nothing the file does (a lock, a setting) outlives the run. Before the text runs, the report's own
// link judges its login by its rights and those of every role it can become: one that could read a
// stored password's hash or reach another terminal's session runs nothing. That refusal, a failed
// connect, a refused write or right and the time-out throw platform::UserError with a Turkish
// message; other database errors propagate as db::DbError.
void Run(TDM& dm, const QString& sql, int timeoutSeconds = TimeoutSeconds);

// The result has a column named TARIH, in any case.
bool HasDateColumn(const db::DataSet& dataSet);
// Keeps the rows whose TARIH falls from the start day's midnight up to, not including, the
// midnight after the end day; a start after the end keeps none.
void FilterByDate(db::DataSet& dataSet, const QDate& from, const QDate& to);

} // namespace ozelrapor
