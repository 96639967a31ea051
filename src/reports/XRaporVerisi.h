#pragma once

#include "platform/db/Value.h"

#include <QString>

class QDate;
namespace db {
class Connection;
class Query;
} // namespace db

// The X report's statements: the day totals and the section routines of the server, each run
// for one business day, a department (Null: every department) and the invoiced-only switch,
// and the name of a department.
class TXRaporVerisi {
public:
    enum Procedure {
        DayTotals,         // sp_XRaporuOlustur
        PosSales,          // sp_XRaporPOSSatisIptal
        ProductSales,      // sp_XRaporUrunSatis
        ProductReturns,    // sp_XRaporUrunIade
        DeletedProducts,   // sp_XRaporSilinenUrun
        CustomerAccounts,  // sp_XRaporCariHesap
        ProductDiscounts,  // sp_XRaporUrunBazindaIndirim
        WaiterPerformance, // sp_XRaporGarsonPerformans
        WaiterSales,       // sp_XRaporGarsonSatisi
        WaiterService,     // sp_XRaporGarsonServis
    };

    static QString ProcedureName(Procedure procedure);

    // Closes proc and opens it on the routine's rows for the day. departman is Null for every
    // department; faturali is 1 to count invoiced bills only, 0 for all.
    static void OpenProcedure(db::Query& proc, Procedure procedure, const QDate& tarih,
                              const db::Value& departman, int faturali);

    // ADI of the department with this code; empty when there is none.
    static QString DepartmentName(db::Connection& conn, const QString& kodu);
};
