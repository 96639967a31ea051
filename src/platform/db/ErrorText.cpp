/*
 * Turns a DbError into two texts, one for the user and one for the error log. The user sees the
 * error's own message when it did not come from the server or carries state P0001; otherwise the
 * first matching row of one ordered table decides, and a general sentence covers states without a
 * row. The log line skips the table and keeps the error's own words.
 */
#include "ErrorText.h"

#include "DbError.h"

#include <QStringView>

namespace db {

namespace {

struct StateText {
    // A full SQLSTATE or the two characters of its class.
    QStringView state;
    QString text;
};

// This text and Busy are copied into Table's rows when the constants are initialized, in order of
// definition, so both must stay above Table.
const QString ConnectionLost = QStringLiteral(
    "Veritabanı bağlantısı kurulamadı ya da koptu. Ağ bağlantısını ve sunucuyu kontrol edip işlemi "
    "yeniden deneyin.");
const QString Busy =
    QStringLiteral("Kayıt şu anda başka bir terminalde işlemde. Biraz bekleyip işlemi yeniden deneyin.");

// The first row whose state the error's SQLSTATE begins with tells it: full states before their class.
const StateText Table[] = {
    {u"22001",
     QStringLiteral("Yazılan metin alanına sığmayacak kadar uzun. Metni kısaltıp yeniden deneyin.")},
    {u"22003",
     QStringLiteral("Yazılan sayı ya da hesaplanan tutar izin verilen aralığın dışında. Daha küçük bir değer "
                    "yazıp yeniden deneyin.")},
    {u"22", QStringLiteral("Yazılan değer bu alan için geçerli değil. Değeri düzeltip yeniden deneyin.")},
    {u"23505",
     QStringLiteral("Bu değer başka bir kayıtta kullanılıyor. Farklı bir değer yazıp yeniden deneyin.")},
    {u"23503", QStringLiteral(
                   "Kayıt başka kayıtlarla ilişkili olduğu için bu işlem yapılamadı. Önce ilişkili kayıtları "
                   "düzenleyin.")},
    {u"23502", QStringLiteral("Doldurulması gereken bir alan boş. Alanı doldurup yeniden deneyin.")},
    {u"23",
     QStringLiteral("Kayıt veritabanının kurallarına uymuyor. Değerleri kontrol edip yeniden deneyin.")},
    {u"28",
     QStringLiteral("Veritabanı sunucusu kullanıcı adını ya da parolayı kabul etmedi. Database.ini'deki "
                    "kullanıcıyı ve parolayı ya da parola dosyasını kontrol edip yeniden deneyin.")},
    {u"08", ConnectionLost},
    {u"57P0", ConnectionLost},
    {u"55P03", Busy},
    {u"40", Busy},
    {u"57014", Busy},
    {u"42501",
     QStringLiteral("Veritabanı kullanıcısının bu işlem için yetkisi yok. Sistem yöneticinize başvurun.")},
};

const QString Fallback = QStringLiteral(
    "Veritabanı işlemi yapılamadı. Ayrıntı hata günlüğüne yazıldı; sorun sürerse sistem yöneticinize "
    "başvurun.");

} // namespace

QString userMessage(const DbError& error) {
    // The system's own server routines raise Turkish messages for the user.
    if (!error.isFromServer() || error.sqlState() == u"P0001")
        return error.message();
    // State 22003 stops at its own row, while 22012 goes on to the row for 22. 57P01 matches 57P0,
    // but 57014 needs a row of its own. An empty state matches no row.
    for (const StateText& row : Table)
        if (error.sqlState().startsWith(row.state))
            return row.text;
    return Fallback;
}

QString logText(const DbError& error) {
    const QString text = error.message().simplified();
    // Giving arg both texts at once fills the places in one pass, so a %2 inside the message stays
    // as it is.
    return error.sqlState().isEmpty() ? text : QStringLiteral("%1 (SQLSTATE %2)").arg(text, error.sqlState());
}

} // namespace db
