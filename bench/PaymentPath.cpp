#include "PaymentPath.h"

TPaymentResult CompletePayment(TDM& dm, const TBilgiler& bilgiler, const TPaymentInput& input) {
    TOdemeKaydi::Odeme odeme;
    odeme.Tutarlar[TOdemeKaydi::Nakit] = input.nakit;
    odeme.Tutarlar[TOdemeKaydi::KrediKarti] = input.krediKarti;
    odeme.Tutarlar[TOdemeKaydi::Ticket] = input.ticket;
    odeme.Tutarlar[TOdemeKaydi::Cari] = input.cari;
    odeme.MusteriKodu = input.musteriKodu;
    odeme.MusteriAdi = input.musteriAdi;
    // The quick customer's number the window starts with; both boxes unticked, so a card payment
    // is invoiced and any other has a receipt.
    odeme.Fvdno = QStringLiteral("11111111111");
    odeme.Faturali = !input.krediKarti.isZero();
    odeme.Fisli = !odeme.Faturali;
    TOdemeKaydi booking(dm, bilgiler);
    const TOdemeKaydi::Sonuc sonuc = booking.Kaydet(input.adisyonId, odeme);
    return {sonuc, booking.AdisyonToplami()};
}
