/*
 * Runs the X report's server routines and looks up department names. OpenProcedure puts a name
 * from ProcedureName's table into the SELECT text and binds the day, department and invoice switch
 * as parameters.
 */
#include "XRaporVerisi.h"

#include "platform/db/Query.h"

#include <QDate>
#include <array>

QString TXRaporVerisi::ProcedureName(Procedure procedure) {
    // The enumerator is the index, so this order must follow Procedure: PosSales is 1 and gives
    // sp_XRaporPOSSatisIptal. at() throws for a value outside the table.
    static const std::array<QString, 10> names = {
        QStringLiteral("sp_XRaporuOlustur"),           QStringLiteral("sp_XRaporPOSSatisIptal"),
        QStringLiteral("sp_XRaporUrunSatis"),          QStringLiteral("sp_XRaporUrunIade"),
        QStringLiteral("sp_XRaporSilinenUrun"),        QStringLiteral("sp_XRaporCariHesap"),
        QStringLiteral("sp_XRaporUrunBazindaIndirim"), QStringLiteral("sp_XRaporGarsonPerformans"),
        QStringLiteral("sp_XRaporGarsonSatisi"),       QStringLiteral("sp_XRaporGarsonServis"),
    };
    return names.at(procedure);
}

void TXRaporVerisi::OpenProcedure(db::Query& proc, Procedure procedure, const QDate& tarih,
                                  const db::Value& departman, int faturali) {
    // The routine's name is one of the program's own; the values travel as parameters.
    proc.close();
    proc.setSql(QStringLiteral("SELECT * FROM %1(CAST(:Tarih AS date), CAST(:Departman AS varchar(20)), "
                               "CAST(:Faturali AS integer))")
                    .arg(ProcedureName(procedure)));
    // The casts in the statement give each parameter a type, even when departman is Null.
    proc.setParam(QStringLiteral("Tarih"), tarih);
    proc.setParam(QStringLiteral("Departman"), departman);
    proc.setParam(QStringLiteral("Faturali"), faturali);
    proc.open();
}

QString TXRaporVerisi::DepartmentName(db::Connection& conn, const QString& kodu) {
    // If several rows share a code, the one with the lowest ID wins.
    db::Query query(conn, QStringLiteral("SELECT ADI FROM DEPARTMAN WHERE KODU = :KODU ORDER BY ID LIMIT 1"));
    query.setParam(QStringLiteral("KODU"), kodu);
    query.open();
    return query.isEmpty() ? QString() : query.text(QStringLiteral("ADI"));
}
