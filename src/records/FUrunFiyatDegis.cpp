/*
 * Changes the unit price of one bill line in a modal dialog. Open reads the line, turns back a
 * closed bill or a missing line, fills the window and runs it. SatFiyatClick can copy the line's
 * current price into the input, and KaydetClick validates the input, measures it against the
 * product's price as a discount, asks for confirmation and writes through the data module. The
 * step it gets back is left in Kaydedilen, which Open returns once the window has closed;
 * cancelling leaves it empty.
 */
#include "FUrunFiyatDegis.h"

#include "core/DMUnit.h"
#include "core/MainFormShared.h"
#include "core/TouchParts.h"
#include "platform/command/Command.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using db::Money;

namespace {

// "%10.2f" of the Turkish settings: two decimals with a decimal comma, right-aligned in ten.
QString tenWide(Money value) {
    // Rounding comes first so that the third decimal removed by chopped(1) is a zero: 12.3456
    // becomes 12,350 and then 12,35. A text longer than ten characters is not cut, it just breaks
    // the column.
    return value.rounded(2).toQuantityText().chopped(1).rightJustified(10);
}

// (stock − price) / stock × 100 rounded up to four decimals: compared with a limit of at most
// four decimals it decides exactly as the true quotient would, so a price at the limit passes.
Money discountRate(Money stock, Money price) {
    // The product is formed in 128 bits because the factors 100 and Scale could push a large price
    // difference out of 64 bits.
    const __int128 num = __int128(stock.units() - price.units()) * 100 * Money::Scale;
    const __int128 den = stock.units();
    __int128 q = num / den;
    // Integer division cuts toward zero, which already rounds a negative rate up, so just a
    // positive remainder adds one. Stock 3 and price 2 give 33.3333 with a remainder, hence
    // 33.3334; stock 3 and price 4 give -33.3333 and stay there. The stock must not be zero, which
    // KaydetClick checks before calling.
    if (num % den != 0 && num > 0)
        ++q;
    return Money::fromUnits(int64_t(q));
}

QPushButton* commandButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(dialogs::touch::font(14, true));
    button->setMinimumSize(dialogs::touch::ButtonWidth, dialogs::touch::ButtonHeight);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the price box
    // could then press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFUrunFiyatDegis::TFUrunFiyatDegis(TDM& dm, const TBilgiler& bilgiler, QWidget* parent)
    : QDialog(parent)
    , pnlCapt(touchparts::titlePanel(QString(), this))
    , MX1(new QPlainTextEdit(this))
    , BirimFiyat(new QLineEdit(this))
    , SatFiyat(commandButton(QString(), this))
    , btnUrunFiyat(commandButton(QStringLiteral("Ürün Fiyat Göster"), this))
    , btnKaydet(commandButton(QStringLiteral("Kaydet"), this))
    , btnIptal(commandButton(QStringLiteral("İptal Kapat"), this))
    , dm_(dm)
    , bilgiler_(bilgiler)
    , verisi_(dm) {
    setWindowTitle(QStringLiteral("Urun Fiyat Değiştir"));
    MX1->setReadOnly(true);
    MX1->setFocusPolicy(Qt::NoFocus);
    // ShowLineDetails lines its figures up with blanks, which needs a fixed-pitch font; the style
    // hint asks for another one where Courier New is not installed.
    QFont fixedFont(QStringLiteral("Courier New"), 11);
    fixedFont.setStyleHint(QFont::TypeWriter);
    MX1->setFont(fixedFont);
    MX1->setMinimumWidth(320);
    BirimFiyat->setFont(dialogs::touch::font(18, true));
    BirimFiyat->setMinimumHeight(dialogs::touch::ButtonHeight);

    auto* prices = new QGridLayout;
    prices->addWidget(new QLabel(QStringLiteral("Birim Fiyat Giriniz"), this), 0, 0);
    prices->addWidget(BirimFiyat, 0, 1);
    prices->addWidget(new QLabel(QStringLiteral("Satılan Fiyatı : "), this), 1, 0);
    prices->addWidget(SatFiyat, 1, 1);
    prices->addWidget(new QLabel(QStringLiteral("Ürün Fiyatı : "), this), 2, 0);
    prices->addWidget(btnUrunFiyat, 2, 1);

    // The keypad types into BirimFiyat whichever control has the focus.
    QGridLayout* keys = touchparts::keypadGrid(
        touchparts::amountKeyCaptions(), 3, this, keypad,
        [this](const QString& caption) { TfMainFormShared::TouchKey(BirimFiyat, caption); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnIptal);

    auto* right = new QVBoxLayout;
    right->addLayout(prices);
    right->addLayout(keys);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(MX1, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCapt);
    layout->addLayout(body);

    connect(SatFiyat, &QPushButton::clicked, this, command::slot(this, &TFUrunFiyatDegis::SatFiyatClick));
    connect(btnUrunFiyat, &QPushButton::clicked, this,
            command::slot(this, &TFUrunFiyatDegis::UrunFiyatGosterClick));
    connect(btnKaydet, &QPushButton::clicked, this, command::slot(this, &TFUrunFiyatDegis::KaydetClick));
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    dialogs::screen::fit(*this);
}

std::optional<TBillStep> TFUrunFiyatDegis::Open(TDM& dm, const TBilgiler& bilgiler, int adisyonId,
                                                int satirId) {
    // The line is read with its bill: a bill closed or deleted meanwhile is refused before a price
    // is typed.
    const std::unique_ptr<db::Query> line = TUrunFiyatDegisVerisi(dm).Line(adisyonId, satirId);
    // An empty result and a bill that is not open get the same answer: a default step, without a
    // window.
    if (line->isEmpty() || !line->toBool(QStringLiteral("ACIK")))
        return TBillStep{};
    // The query can return the bill's row with no line attached; a null SATIRID marks that case.
    if (line->value(QStringLiteral("SATIRID")).isNull()) {
        TDM::Info(QStringLiteral("Ürün kaydı bulunamadı."));
        return std::nullopt;
    }
    TFUrunFiyatDegis window(dm, bilgiler);
    window.pnlCapt->setText(line->text(QStringLiteral("ADI")));
    window.ShowLineDetails(*line);
    // The product code and the two IDs have to be set before execModal, because the button
    // handlers read them while the window is running.
    window.UrunKodu = line->text(QStringLiteral("URUNKODU"));
    window.SatFiyat->setText(line->money(QStringLiteral("BIRIMFIYAT")).toEditText());
    window.AdisyonId = adisyonId;
    window.SatirId = satirId;
    dialogs::service().execModal(window);
    return window.Kaydedilen;
}

void TFUrunFiyatDegis::ShowLineDetails(const db::DataSet& line) {
    const auto field = [&line](const char* name) { return tenWide(line.money(QString::fromLatin1(name))); };
    const QString rule = QStringLiteral("-----------------------------");
    MX1->clear();
    MX1->setPlainText(
        QStringList({QStringLiteral("Satış Adet  : ") + field("ADET"),
                     QStringLiteral("Birim Fiyatı: ") + field("BIRIMFIYAT") + QStringLiteral(" TL"),
                     QStringLiteral("Tutar       : ") + field("TUTAR") + QStringLiteral(" TL"), rule,
                     QStringLiteral("KDV %       : ") + field("KdvOran") + QStringLiteral(" %"),
                     QStringLiteral("KDV Tutarı  : ") + field("KdvTutari") + QStringLiteral(" TL"),
                     QStringLiteral("KDV H. Tutar: ") + field("KDVHaricTutar") + QStringLiteral(" TL"), rule,
                     QStringLiteral("İskonto %  : ") + field("IskontaOran") + QStringLiteral(" %"),
                     QStringLiteral("İsk. Tutarı: ") + field("IskontaTutar") + QStringLiteral(" TL")})
            .join(u'\n'));
}

// The caption serves as the data here: Open put the line's price on the button, and the comma is
// turned into a dot before parsing, so "12,50" is read as "12.50".
void TFUrunFiyatDegis::SatFiyatClick() {
    const QString caption = SatFiyat->text();
    const std::optional<Money> price = Money::parse(QString(caption).replace(u',', u'.'));
    if (!price) {
        TDM::Info(QStringLiteral("Butonun Caption’’ı geçerli bir sayı değil: ") + caption);
        return;
    }
    BirimFiyat->setText(price->toEditText());
}

// Reads the price anew on every click. A product without a price leaves the caption as it was, and
// the price box is not touched.
void TFUrunFiyatDegis::UrunFiyatGosterClick() {
    if (const std::optional<Money> price = verisi_.ProductPrice(UrunKodu))
        btnUrunFiyat->setText(price->toAmountText());
}

// The checks run from the cheapest to the question, and each failing one returns with the window
// still open and the typed price kept. A blank box counts as a price of zero, which is a discount
// of 100 percent.
void TFUrunFiyatDegis::KaydetClick() {
    const QString typed = BirimFiyat->text().trimmed().isEmpty() ? QStringLiteral("0") : BirimFiyat->text();
    const std::optional<Money> parsed = Money::parseTyped(typed);
    if (parsed && *parsed < Money()) {
        TDM::Info(QStringLiteral("Sıfırdan küçük olamaz"));
        return;
    }
    if (!parsed) {
        TDM::Info(QStringLiteral("Geçerli bir sayı giriniz."));
        return;
    }
    // Stored as a new line's price is: two decimals, an exact half away from zero.
    const Money price = parsed->rounded(2);
    // The product price is read again at saving. A missing one becomes zero and is refused below,
    // which also protects the division in discountRate.
    const Money stock = verisi_.ProductPrice(UrunKodu).value_or(Money());
    if (stock <= Money()) {
        TDM::Info(QStringLiteral("Stok birim fiyatı sıfır veya hatalı."));
        return;
    }
    // The quantity is read now, not taken from the text shown when the window opened.
    dm_.CheckLineValues(verisi_.LineQuantity(SatirId), price);
    // Stock 50 and price 40 give a rate of 20; a price above the stock price gives a negative
    // rate.
    const Money rate = discountRate(stock, price);
    qDebug().noquote() << QStringLiteral("URUN INDIRIM DEBUG | Stok: %1 | Yeni: %2 | Yuzde: %3")
                              .arg(stock.toPlainString(), price.toPlainString(), rate.toPlainString());
    if (!dm_.CheckDiscountRate(bilgiler_, rate))
        return;
    if (!TDM::Confirm(QStringLiteral("Seçilen kaydı güncellemek istediğinize emin misiniz?")))
        return;
    // The amount is rounded on the server as every line amount is: quantity × price to four
    // decimals, an exact half to even; the bill is recomputed in the same step.
    const TBillStep step = dm_.ChangeLinePrice(
        AdisyonId, SatirId, price,
        (bilgiler_.KullaniciKodu + u' ' + dm_.Clock().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
            .left(70));
    // Kept for a refused step too, so that Open can hand the refusal to its caller.
    Kaydedilen = step;
    // A refused step is told by the window that opened this one, with the bill as it now is.
    const bool written = step.Acik && step.SatirId != 0;
    if (step.Acik && !written)
        TDM::Info(QStringLiteral("Ürün kaydı bulunamadı."));
    // Once ChangeLinePrice has returned, the window closes whether or not the line was written.
    done(written ? Accepted : Rejected);
}
