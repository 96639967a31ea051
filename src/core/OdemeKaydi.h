#pragma once

#include "BillStep.h"
#include "platform/db/Money.h"

#include <QString>
#include <array>

class TDM;
struct TBilgiler;

// The booking of a bill's payment: the checks on the locked bill, the payment columns, the
// production slip of pending quick-sale lines, the customer-account movement, the close and the
// room-account transfer, in one transaction. The payment window gathers what it books; the
// benchmark books the same way without a window.
class TOdemeKaydi {
public:
    // The payment kinds, in the order of the payment window's buttons and edits.
    enum Tur { Nakit, KrediKarti, Ticket, Oda, Cari, TurSayisi };

    // What is booked. Texts are cut to their columns' widths by the one who fills them.
    struct Odeme {
        // Rounded to two decimals, as the payment columns keep them.
        std::array<db::Money, TurSayisi> Tutarlar;
        QString MusteriKodu;
        QString MusteriAdi;
        QString Aciklama;
        QString Funvani;
        QString Fvd;
        QString Fvdno;
        bool Faturali = false;
        bool Fisli = false;
        // Free and waste bills need no payment.
        bool OdemeGerekli = true;

        db::Money Toplam() const;
    };

    // Booked, or why not. A refusal keeps nothing but the bill's recomputed totals; a failed
    // room-account transfer (told to the user by the transfer) leaves the bill as it was.
    enum Sonuc {
        Kaydedildi,
        AdisyonYok,
        OdemeAlinmis,
        TutarTutmuyor,
        CariYok,
        BekleyenSiparis,
        OdaAktarilamadi,
    };

    TOdemeKaydi(TDM& dm, const TBilgiler& bilgiler);

    // Books the payment and closes the bill. A bill paid on account has exactly one account
    // movement: an earlier one (of a payment before the bill was reopened) is replaced. Throws
    // db::InputError, before anything is sent, when an amount does not fit its column.
    Sonuc Kaydet(int adisyonId, const Odeme& odeme);
    // The bill's total as the last booking found it on the server.
    db::Money AdisyonToplami() const { return total_; }
    // Why the room-account library refused the last booking; shown by the window once the
    // booking's transaction has ended, so that no other terminal waits on the bill meanwhile.
    const QString& OdaHatasi() const { return roomError_; }

    // The window's commands on its bill, each a step that writes only while the bill is open.
    // A kind button: the bill's stored total on that kind, the other kinds 0.
    TBillStep PayAllByKind(int adisyonId, Tur tur);
    // "Sıfırla": every payment back to 0, the bill recomputed.
    TBillStep ResetPayments(int adisyonId);
    // The receipt/invoice switch.
    TBillStep SetInvoiced(int adisyonId, bool faturali);
    // The discounts: line discounts cleared, the rate or the amount recorded, the bill recomputed.
    TBillStep GiveRateDiscount(int adisyonId, db::Money yuzde);
    TBillStep GiveAmountDiscount(int adisyonId, db::Money tutar);
    // "İndirim İptal Et": discount and service charge off.
    TBillStep CancelDiscount(int adisyonId);
    // "Hesap Fişi Yazdır": the bill slip, queued while the bill is stored, open or closed; false,
    // with nothing queued, for a bill deleted meanwhile.
    bool QueueBillSlip(int adisyonId);

private:
    void CheckAmounts(const Odeme& odeme);

    TDM& dm_;
    const TBilgiler& bilgiler_;
    db::Money total_;
    QString roomError_;
};
