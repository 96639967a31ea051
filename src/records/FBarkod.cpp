/*
 * Asks for a number of labels and previews that many copies of one product's label, or opens the
 * label layout in the designer. Both commands first fetch the product by the ID in the hidden box,
 * then give its query to a report engine that lives only for that click. The preview repeats the
 * single row once per label, while the designer gets the query without a row list. Each check that
 * fails tells the user and ends the command before an engine is made.
 */
#include "FBarkod.h"

#include "RecordParts.h"
#include "UrunKartVerisi.h"
#include "core/DMUnit.h"
#include "core/TouchParts.h"
#include "platform/db/Query.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/ini/Home.h"
#include "platform/report/ReportEngine.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The name under which both commands register the product. Layouts find their data by this name,
// so changing it would cut saved label layouts off from the product.
const QString LabelDataSet = QStringLiteral("frxDSUrun");

} // namespace

TFBarkod::TFBarkod(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , TXTID(new QLineEdit(this))
    , pnlCapt(touchparts::titlePanel(QString(), this))
    , TXTFIYAT(new QLineEdit(this))
    , TXTBasilacakAdet(new QLineEdit(this))
    , BtnOnIzleme(records::commandButton(QStringLiteral("Ön İzleme"), this))
    , BtnTasarim(records::commandButton(QStringLiteral("Tasarım Yap"), this))
    , BtnVazgec(records::commandButton(QStringLiteral("Vazgeç"), this))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFBarkod"));
    setWindowTitle(QStringLiteral("Barkod Seçimi"));
    // The box only carries the product ID from the opener to the commands; the user never sees it.
    TXTID->setVisible(false);
    TXTFIYAT->setReadOnly(true);
    TXTFIYAT->setFocusPolicy(Qt::NoFocus);
    // Whole numbers only; the length also bounds what the keypad types.
    TXTBasilacakAdet->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TXTBasilacakAdet));
    // Six digits reach at most 999999, which fits an int, yet still allows counts above MaxLabels,
    // so the limit is explained in a message instead of by blocked keys.
    TXTBasilacakAdet->setMaxLength(6);
    for (QLineEdit* box : {TXTFIYAT, TXTBasilacakAdet}) {
        box->setFont(dialogs::touch::font(16, true));
        box->setMinimumHeight(dialogs::touch::ButtonHeight);
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Satış Fiyatı :"), TXTFIYAT);
    form->addRow(QStringLiteral("Basılacak Adet : "), TXTBasilacakAdet);
    QStringList keys = touchparts::amountKeyCaptions();
    // The shared amount keys include a decimal comma, which has no place in a count of labels.
    keys.removeAll(QStringLiteral(","));
    QGridLayout* keypad = touchparts::keypadGrid(
        keys, 3, this, AdetKeys, [this](const QString& key) { records::typeKey(TXTBasilacakAdet, key); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BtnOnIzleme, BtnTasarim, BtnVazgec})
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCapt);
    layout->addLayout(form);
    layout->addLayout(keypad);
    layout->addLayout(buttons);

    connect(BtnOnIzleme, &QPushButton::clicked, this, command::slot([this] { OnIzlemeClick(); }));
    connect(BtnTasarim, &QPushButton::clicked, this, command::slot([this] { TasarimClick(); }));
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    dialogs::screen::fit(*this);
}

QString TFBarkod::LayoutPath() {
    return ini::homePath(QStringLiteral("rapor/Barkod.fr3"));
}

std::unique_ptr<db::Query> TFBarkod::labelProduct(const QString& missing) {
    // An ID that cannot be read becomes 0. The lookup still runs, and an empty result takes the
    // same path as a product that was deleted.
    std::unique_ptr<db::Query> product =
        TUrunKartVerisi(dm_).LabelProduct(records::keyOf(TXTID->text()).value_or(0));
    if (!product->isEmpty())
        return product;
    TDM::Info(missing);
    // The caller gets null only after the message has been shown, so it just returns without
    // telling the user again.
    return nullptr;
}

void TFBarkod::OnIzlemeClick() {
    // An empty box converts to 0 and is refused by the next check.
    const int count = TXTBasilacakAdet->text().toInt();
    if (count <= 0) {
        TDM::Info(QStringLiteral("Basılacak satır adedi 0'dan büyük olmalıdır."));
        return;
    }
    if (count > MaxLabels) {
        TDM::Info(QStringLiteral("Bir seferde en fazla %1 etiket basılabilir.").arg(MaxLabels));
        return;
    }
    // Declared before the engine, which is given only a raw pointer to the query. Locals are
    // destroyed in reverse order, so the query outlives the engine and the modal preview.
    const std::unique_ptr<db::Query> product =
        labelProduct(QStringLiteral("Ürün bilgisi veritabanında bulunamadı."));
    if (!product)
        return;
    // Checked here so that a missing layout leads the user to the design button instead of failing
    // in load.
    if (!QFileInfo::exists(LayoutPath())) {
        TDM::Info(QStringLiteral("Etiket tasarımı (rapor/Barkod.fr3) bulunamadı. \"Tasarım Yap\" ile "
                                 "oluşturunuz."));
        return;
    }
    // The row list below names row 0 once per label: a count of 3 gives {0, 0, 0}, and so three
    // labels from one record.
    report::ReportEngine engine;
    // Every label prints the product's one row.
    engine.registerDataSet(LabelDataSet, product.get()).setRows(QList<int>(count, 0));
    engine.load(LayoutPath());
    engine.preview(QPrinterInfo::availablePrinterNames(), this);
}

void TFBarkod::TasarimClick() {
    // Only designing asks for this right; the preview command does not check it.
    if (!dm_.HasRight(QStringLiteral("Rapor"), QStringLiteral("EKLE"))) {
        TDM::Info(QStringLiteral("Rapor tasarımına erişim yetkiniz bulunmamaktadır."));
        return;
    }
    // Without this check an empty ID would be looked up as 0 and reported as a product that could
    // not be fetched, hiding the real cause.
    if (TXTID->text().trimmed().isEmpty()) {
        TDM::Info(QStringLiteral("Lütfen tasarım için önce bir ürün seçimi yapınız."));
        return;
    }
    const std::unique_ptr<db::Query> product =
        labelProduct(QStringLiteral("Tasarım için ürün bilgisi çekilemedi."));
    if (!product)
        return;
    report::ReportEngine engine;
    engine.registerDataSet(LabelDataSet, product.get());
    // No check for the layout file is needed here: the engine starts an empty layout when the file
    // does not exist, which is how the first label design comes about.
    engine.design(LayoutPath(), QPrinterInfo::availablePrinterNames(), this);
}
