/*
 * Runs a sale step as a server function and turns its single answer row into a TBillStep. When a
 * step comes back with Acik false, the window calls Tell, which looks the bill up again to choose
 * between the closed and the deleted case.
 */
#include "BillStep.h"

#include "DMUnit.h"
#include "platform/db/DbError.h"

namespace {

// The lock wait limit passed.
const QString LockNotAvailable = QStringLiteral("55P03");

} // namespace

const QString TBillStep::ClosedMessage =
    QStringLiteral("Bu adisyon başka bir terminalde kapatılmış; değişiklik kaydedilmedi. Adisyonun şimdiki "
                   "hali gösteriliyor.");
const QString TBillStep::GoneMessage =
    QStringLiteral("Bu adisyon başka bir terminalde silinmiş; değişiklik kaydedilmedi.");
const QString TBillStep::PaidMessage =
    QStringLiteral("Bu masanın ödemesi zaten alınmış. Yeni ödeme alınamaz.");
const QString TBillStep::InUseMessage =
    QStringLiteral("Bu adisyon şu anda başka bir terminalde kullanılıyor; değişiklik kaydedilmedi. Biraz "
                   "bekleyip işlemi yeniden deneyin.");

void TBillRefusal::Tell(db::Connection& conn, int adisyonId, const QString& closedMessage) const {
    db::Query bill(conn, QStringLiteral("SELECT 1 FROM A_Adisyon WHERE ID = :ID"));
    bill.setParam(QStringLiteral("ID"), adisyonId);
    bill.open();
    const bool stored = !bill.isEmpty();
    // Binds to one of the two members without copying it; an empty one is skipped. The window acts
    // before the message is told.
    if (const std::function<void()>& act = stored ? ShowAsItNowIs : Leave)
        act();
    TDM::Info(stored ? closedMessage : TBillStep::GoneMessage);
}

TBillStep TBillStep::Run(db::Connection& conn, const QString& call, Params params) {
    db::Query query(conn, QStringLiteral("SELECT * FROM ") + call);
    for (const auto& [name, value] : params)
        query.setParam(name, value);
    try {
        query.open();
    } catch (const db::DbError& error) {
        // Only the lock timeout gets the user's wording, with its SQL state kept; other database
        // errors pass on unchanged.
        if (error.sqlState() == LockNotAvailable)
            throw db::DbError(error.sqlState(), InUseMessage);
        throw;
    }
    TBillStep step;
    // No row leaves the defaults: Acik false, no line and zero totals, which callers treat as a
    // refusal.
    if (query.isEmpty())
        return step;
    step.Acik = query.toBool(QStringLiteral("ACIK"));
    step.SatirId = int(query.toInt(QStringLiteral("SATIRID")));
    step.STOPLAM = query.money(QStringLiteral("STOPLAM"));
    step.INDORAN = query.money(QStringLiteral("INDORAN"));
    step.INDTOPLAM = query.money(QStringLiteral("INDTOPLAM"));
    step.TOPLAM = query.money(QStringLiteral("TOPLAM"));
    return step;
}
