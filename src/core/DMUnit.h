#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "SalesScreen.h"

#include <QObject>
#include <QStringList>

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
    db::Query QSorgu{Conn};
    db::Query TAyar{Conn};
    db::Query TYazici{Conn};
    db::Query QCIKTI{Conn};
    db::Query QBaglantiTest{Conn, QStringLiteral("SELECT 1")};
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

private:
    static void checkIdentifierList(const QString& text, const char* what);
    void runShared(db::Query& query, bool doOpen, const QString& sql, const db::Values& params);

    bool gateOpen_ = false;
};

// The data module of the running program.
extern TDM* DM;
