#pragma once

#include "platform/db/Money.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class TDM;

// A statement of the receipt list with its values.
struct TListStatement {
    QString sql;
    db::Values params;
};

// The amounts of a closed bill as the correction window shows and saves them.
struct TFisTutarlari {
    db::Money STOPLAM;
    db::Money ONAKIT;
    db::Money OKK;
    db::Money MUSTERIBAKIYE;
    db::Money OACIK;
    db::Money OTICKET;
    db::Money INDTOPLAM;
    db::Money SERVISTUTAR;
    db::Money TOPLAM;
    QString MUSTERIKODU;
};

// The statements of the receipt list and of the correction of a closed bill's payment.
class TFisDuzeltme {
public:
    // The bills whose ID contains the typed digits, newest first; every bill for an empty text.
    static TListStatement BillsById(const QString& typed);
    // Open and closed bills of one business date, newest first.
    static TListStatement BillsOfBusinessDate(const QDate& ptarih);
    // Closed bills whose five payment columns do not add up to their total, newest first.
    static TListStatement UnbalancedBills();

    // Why a corrected payment cannot be saved, as the user is told; none when it can.
    static std::optional<QString> Refusal(const TFisTutarlari& tutar);

    // Why a correction is not saved: another terminal reopened the bill, or changed it since the
    // window showed it.
    static inline const QString ReopenedMessage =
        QStringLiteral("Adisyon başka bir terminalde geri alınmış ve şu anda açık. Düzeltme kaydedilmedi; "
                       "adisyonun şimdiki hali gösteriliyor. Adisyon yeniden kapatıldıktan sonra düzeltmeyi "
                       "tekrar yapın.");
    static inline const QString ChangedMessage = QStringLiteral(
        "Adisyon bu pencerede gösterildikten sonra başka bir terminalde değiştirilmiş. Düzeltme "
        "kaydedilmedi; adisyonun şimdiki hali gösteriliyor. Gerekiyorsa Düzelt ile yeniden "
        "düzeltin.");

    // The columns a correction rests on: its closing time, totals, payment, customer and note.
    static const QStringList& ShownColumns();
    // Locks the bill for the rest of the caller's unit of work and tells why a correction made on
    // the bill as it was shown (ShownColumns' values) must not be saved: reopened, or changed and
    // closed again, on another terminal. None when it is unchanged, or gone (the save then finds
    // no row).
    static std::optional<QString> ChangedSinceShown(TDM& dm, int adisyonId,
                                                    const QHash<QString, db::Value>& shown);

    // Makes the bill's customer-account movement (the A_MusIslem row whose ACOUNTER is the bill)
    // follow a changed account amount: updated, written when there was none, removed at 0. Runs in
    // the caller's unit of work; returns the change-log piece, empty when the amount is unchanged.
    static QString FollowAccountAmount(TDM& dm, int adisyonId, db::Money musteriBakiye);
};
