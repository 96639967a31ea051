#pragma once

#include "BillStep.h"
#include "SalesScreen.h"
#include "platform/command/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>

class QPrinter;
namespace grid {
class DataView;
}

// The data module: the one connection, the shared datasets and the operations every window
// uses to reach the database. One instance lives from start-up to the end of the program.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    // --- Connection and shared datasets -------------------------------------------------
    db::Connection Conn;
    db::Query Q1{Conn};
    db::Query Q2{Conn};
    db::Query Q3{Conn};
    // The user SQL reports' own link, logged in as the read-only login (ReportConnStr); opened
    // for each report and closed after it. The terminal's connection never runs a report.
    db::Connection ReportConn;
    db::Query QSorgu{ReportConn};
    db::Query TAyar{Conn};
    db::Query TYazici{Conn};
    db::Query QCIKTI{Conn};
    db::Query QKAYITGOSTER{Conn};
    db::Query QKAYITEKLE{Conn};
    db::Query QYetki{Conn};
    db::Query QLOGEKLE{Conn};
    db::Query QUrunGrup{Conn};
    db::Query QGarson{Conn};
    db::Query QMasa{Conn};

    // Sign-in fields.
    QString ConnStr;
    QString UserStamp;
    QString UserCode;
    bool IsAdmin = false;

    // The sales screen the bill operations and the print queue report to (the main window).
    TSalesScreen* Screen = nullptr;

    // The connection gate: shut until Connect(true) opens it for the rest of the run.
    bool ConnWillConnect() const { return gateOpen_; }
    void Connect(bool on);

    // --- Query and command operations ----------------------------------------------------
    // Table, select and ORDER BY texts are the program's own; values travel as parameters.
    void OpenTable(db::Query& query, const QString& table, const QString& where, const QString& orderBy,
                   const db::Values& params = {});
    void OpenSelect(db::Query& query, const QString& select, const QString& where, const QString& orderBy,
                    const db::Values& params = {});
    void FillStrings(QStringList& list, const QString& table, const QString& field, const QString& orderBy,
                     const db::Values& params = {});
    void ExecNamed(const QString& sql, const QStringList& names, const db::Values& values);
    void ExecPos(const QString& sql, const db::Values& params);
    int ScalarInt(const QString& sql, const db::Values& params = {});
    void ScalarStr(const QString& sql, const db::Values& params, QString& value);
    QString ScalarStr(const QString& sql, const db::Values& params = {});
    void ScalarVar(const QString& sql, const db::Values& params, db::Value& value);
    db::Value ScalarVar(const QString& sql, const db::Values& params = {});
    void ScalarVar2(const QString& sql, db::Value& value, const db::Values& params = {});
    bool QueryExists(const QString& sql, const db::Values& params = {});
    void OpenQ1(const QString& sql, const db::Values& params = {});
    void RunQ1(bool doOpen, const QString& sql, const db::Values& params = {});
    void RunQ2(const QString& sql, const db::Values& params = {});
    void Requery(db::DataSet& dataSet, const QString& keyField, const db::Value& keyValue);
    void RequeryKeep(db::DataSet& dataSet, const QString& keyField);
    void Transaction(int op);

    // --- AYAR settings (module "POS"); a missing row is inserted with its default -------------
    void GetSetting(const QString& bolum, const QString& ayar, const QString& defaultValue, QString& deger);
    QString GetSetting(const QString& bolum, const QString& ayar, const QString& defaultValue);
    void SetSetting(const QString& bolum, const QString& ayar, const QString& deger);
    // The key under which the settings show the administrator password: Sistem / "Yonetici
    // sifresi". AYAR never holds it (see AdminPasswordMatches).
    static bool IsAdminPassword(const QString& bolum, const QString& ayar);
    // Events of the settings table TAyar. A new row belongs to module "POS".
    void TAyarNewRecord();
    // A row with an empty key is not stored: the edit is cancelled and false returned.
    bool TAyarBeforePost();
    // Posts TAyar's edit after TAyarBeforePost; a typed administrator password goes to
    // SetAdminPassword instead.
    void TAyarPost();
    // One settings row as the settings window holds it until it is stored: typed fields of a
    // shown row (by its ID), or a new row (Id Null).
    struct TSettingChange {
        db::Value Id;
        QList<std::pair<QString, QString>> Fields;
    };
    // Stores the changes in one unit of work, each through TAyarNewRecord and TAyarPost so that
    // the settings rules apply (a row without a key is dropped); after a failure nothing is stored.
    // TAyar is read again first and holds the stored rows afterwards.
    void StoreSettings(const QList<TSettingChange>& changes);

    // --- INI files ---------------------------------------------------------------------------
    // The program's INI file: a missing key is written with its default.
    static void IniRead(const QString& section, const QString& key, const QString& defaultValue,
                        QString& value);
    static QString IniRead(const QString& section, const QString& key, const QString& defaultValue);
    static void IniWrite(const QString& section, const QString& key, const QString& value);
    // A named INI file: a missing key is written with its default unless that is "#NULL#".
    static void IniReadEx(const QString& fileName, const QString& section, const QString& key,
                          const QString& defaultValue, QString& value);
    static void IniWriteEx(const QString& fileName, const QString& section, const QString& key,
                           const QString& value);
    // The libpq connection string from "Database.ini".
    static QString BuildConnStr();
    // The set-up's read-only login of the user SQL reports.
    static inline const QString DefaultReportUser = QStringLiteral("tezgo_rapor");
    // The user SQL reports' connection string: the terminal's, logged in as the read-only login
    // that "Database.ini" names as RaporUser (DefaultReportUser when it names none), whose
    // password comes from the protected password file.
    QString ReportConnStr() const;

    // --- Dialogs and text printing -------------------------------------------------------------
    // Message is plain text; it is shown escaped, line breaks kept.
    static void Info(const QString& message);
    static int Ask3(const QString& message, const QString& button1, const QString& button2,
                    bool button3Enabled);
    static bool Confirm(const QString& message);
    static int Choose2(const QString& title, const QString& choice1, const QString& choice2, bool showCancel);
    static int ShowMessageForm(const QString& message, bool yesNo, int seconds);
    // The name chosen among the installed printers; empty after "Kapat", and when none is
    // installed, which the user is told.
    static void ChoosePrinter(QString& printerName);
    // Prints text lines on a chosen printer; a cancelled or impossible choice prints nothing.
    static void PrintLines(const QStringList& lines);
    static void PrintLinesTo(QPrinter& printer, const QStringList& lines);

    // --- Logs and the change log -----------------------------------------------------------
    static qint64 FileSizeOf(const QString& path);
    // The daily error log file that takes the next line: rolled over at 1 MiB.
    static QString DailyLogPath(const QDate& day);
    // Appends to the daily error log; never raises.
    static void WriteLog(const QString& message);
    static void LogError(const QString& message, const QString& place);
    // Appends to the program log "Tezgo.log"; errors propagate.
    static void AppendExeLog(const QString& message);
    void AddLog(const QString& kayitNo, const QString& islem, const QString& tablo, const QString& kullanici,
                const QString& degisiklik);
    // Writes the "SIL" row and deletes in one unit of work: a failed delete leaves no row.
    void DeleteWithLog(const QString& table, const QString& keyField, const QString& user, const QString& id);

    // --- Bill operations --------------------------------------------------------------------
    // "Now" of the bill operations and of the business day; tests set a fixed moment.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    // The day a sale counts for: before the end-of-day time GunSonuSaat it is still yesterday.
    QDate BusinessDay();
    // Inserts an open quick-sale bill and makes it the bill on screen.
    void NewQuickSale(const QString& garsonKodu);
    // Throws db::InputError when a quantity, a unit price or their product does not fit the
    // bill line's columns, before anything is sent.
    void CheckLineValues(db::Money adet, db::Money birimFiyat);
    // Adds a line to the bill on screen and recomputes it, in one step that writes only while the
    // bill is open; urunAdi is shown by the caller, the line keeps the code.
    TBillStep AddBillLine(const QString& garsonKodu, const QString& h, const QString& urunKodu,
                          const QString& urunAdi, db::Money adet, db::Money birimFiyat, db::Money kdvOran);
    // A line's new unit price (two decimals) stamped with kullanici, the bill recomputed, while the
    // bill is open. SatirId 0 with Acik: the line is no longer on the bill.
    TBillStep ChangeLinePrice(int adisyonId, int satirId, db::Money birimFiyat, const QString& kullanici);
    // The bill's customer (customer choice, retail sale), while the bill is open.
    TBillStep SetBillCustomer(int adisyonId, const TBillCustomer& musteri);
    // Recomputes a bill's totals on the server; 0 means the bill on screen.
    void RecalcBill(int adisyonId = 0);
    bool IsBillOpen(int adisyonId);
    // Leaves the bill's unsent lines (SIP = 0) open in Q1.
    bool HasPendingLines(const QString& fisId);
    bool PaymentTaken(int adisyonId);
    db::Money BillSubtotal(int adisyonId);
    // Closes the bill on screen unless it has unsent lines.
    void CloseCurrentBill();
    // The discount limit; a refused rate is told to the user. Rates are percentages.
    bool CheckDiscountRate(const TBilgiler& bilgi, db::Money rate);
    // The limit on a bill's discount, given as a rate of its subtotal or as an amount: compared as
    // the amount the bill would keep, against the limit's share of the subtotal at the kuruş.
    bool CheckDiscountAmount(const TBilgiler& bilgi, int adisyonId, db::Money rate);
    bool CheckGivenDiscount(const TBilgiler& bilgi, int adisyonId, db::Money amount);
    // Removes the customer-account movement a bill's payment wrote (ACOUNTER = the bill), with its
    // "SIL" row in the change log, inside the caller's unit of work.
    void RemoveBillAccountMovement(int adisyonId);
    // Moves a bill into the deleted-bill archive in the signed-in user's name, its account
    // movement removed in the same unit of work.
    bool DeleteBill(int adisyonId);
    // Product costs from the recipes; an empty code does every product.
    void UpdateCost(const QString& urunKodu);
    static QString NextCode(const QString& code);
    static QString ReverseString(const QString& s);

    // --- Sign-in and rights -------------------------------------------------------------------
    // Seconds a connect may take before it counts as failed (sign-in, reconnects).
    static constexpr int ConnectTimeoutSeconds = 5;
    // The user with this code exists and the password matches the hash stored for him, checked
    // in the database; an empty password signs in only a user who has none.
    bool CheckLogin(const QString& kodu, const QString& sifre);
    // A connection logged in as the server's superuser (a hand-made "Database.ini") still runs;
    // the program log says so.
    void LogIfSuperuser();
    // The users of the sign-in list, by name.
    QList<TGarson> SignInUsers();
    // Signs the user in when CheckLogin passes: his name and code and his cash-register and
    // administrator flags into bilgiler. False, with bilgiler unchanged, otherwise.
    bool SignIn(const QString& kodu, const QString& adi, const QString& sifre, TBilgiler& bilgiler);
    // The signed-in user's right on a window group: no YETKI row, or a Null column, is no right.
    // The rights are read once and kept until the connection is closed.
    bool HasRight(const QString& form, const QString& right);
    // Asks for the administrator password; a wrong one is told to the user.
    bool AdminPassword();
    // The typed text matches the administrator password; an empty stored value means no password.
    // The password's hash lives in gizli.YONETICI, out of every report's reach, never in AYAR.
    bool AdminPasswordMatches(const QString& typed);
    // Stores the administrator password as a bcrypt hash made in the database; an empty one as
    // empty (no password).
    void SetAdminPassword(const QString& sifre);

    // --- Print-job queue ---
    // Jobs for the print service in A_YazimKuyrugu: the bill, a waiter code and the kind of slip.
    // A production slip; the waiter is the signed-in user when [Siparis] says "1".
    void QueueOrderSlip(int adisyonId);
    // A bill slip; an ID below 0 is the bill on screen.
    void QueueBillSlip(int adisyonId);
    // E-bill and card-payment slips; nothing for an ID of 0 or less.
    void QueueEBillSlip(int adisyonId);
    void QueuePosSlip(int adisyonId);
    // After an e-bill and after a device payment: the [Odeme] switch says no, ask or send.
    void AfterEBill(int adisyonId);
    void AfterPos(int adisyonId);

    // --- Excel export ---
    // Asks for a file name (".xlsx", "XLSX Dosyasi|*.XLSX") and writes the grid as shown to it;
    // a cancelled dialog writes nothing, a failed export is told to the user. A grid too long for
    // one sheet is told before a file name is asked.
    void ExportGridToXls(const grid::DataView& grid);

private:
    static void checkIdentifierList(const QString& text, const char* what);
    // The discount limit on the bill's subtotal; kept gives the discount the bill would keep.
    bool checkDiscount(const TBilgiler& bilgi, int adisyonId,
                       const std::function<db::Money(db::Money)>& kept);
    void runShared(db::Query& query, bool doOpen, const QString& sql, const db::Values& params);

    bool gateOpen_ = false;
    // The command wrapper's errors go to the daily error log while a data module lives.
    hooks::Install<command::ErrorLog> errorLog_{
        [](const QString& text) { LogError(text, QStringLiteral("Uygulama")); }};
};
