// The order page of the sales screen: product groups and product buttons, the keypad, the
// quantity edit and the barcode box, and the line they add to the bill on screen.
#include "DMUnit.h"
#include "LinePriceChange.h"
#include "MainForm.h"
#include "TeraziLink.h"
#include "TouchParts.h"
#include "UrunGrid.h"
#include "platform/command/Command.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

using db::Money;

namespace {

// Turns a touched product button, a keypad key or a scanned barcode into a line on the bill on
// screen. A group click fills the product grid, whose selected product is what a touch or a key
// adds; the barcode box looks up its own product. These paths meet in AddLineToBill, which writes
// the line through satis_ and leaves the outcome in SatirEklendi. The touch and keypad handlers
// read that flag right after the call to decide whether the quantity is reset. buildOrderPage has
// to run first, because it creates the widgets the handlers use.
const QString AdetOnayla = QStringLiteral("Adet Onayla");

// A quantity written with the locale's decimal separator and no group separators ("2,5" on the
// Turkish settings); nothing when the text is no number.
std::optional<Money> localeQuantity(const QString& text) {
    const QString separator = QLocale().decimalPoint();
    QString plain = text.trimmed();
    // A point or comma that is not the decimal separator makes the text invalid instead of being
    // dropped. With a decimal comma, "2,5" becomes "2.5" for the parser, but "2.5" and the zero
    // text "0.000" give no quantity.
    if (separator != u"." && plain.contains(u'.'))
        return std::nullopt;
    if (separator != u"," && plain.contains(u','))
        return std::nullopt;
    plain.replace(separator, QStringLiteral("."));
    return Money::parse(plain);
}

// Zero with the pattern "0,000": four digits with the group separator ("0.000" in Turkish).
QString zeroQuantityText() {
    return QStringLiteral("0") + QLocale().groupSeparator() + QStringLiteral("000");
}

QLineEdit* entryBox(const QString& text, QWidget* parent) {
    auto* box = new QLineEdit(text, parent);
    box->setFont(dialogs::touch::font(18, true));
    box->setMinimumHeight(50);
    return box;
}

} // namespace

// --- Window ---------------------------------------------------------------------------------------

void TfMainForm::buildOrderPage() {
    LabeledEdit1 = entryBox(QString(), TabSiparis);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    connect(LabeledEdit1, &QLineEdit::returnPressed, this,
            command::slot(this, &TfMainForm::LabeledEdit1KeyPress));
    TAdet = entryBox(QStringLiteral("0"), TabSiparis);
    TAdet->setObjectName(QStringLiteral("TAdet"));
    TAdet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TAdet->setMaximumWidth(180);
    auto* entries = new QHBoxLayout;
    for (auto [text, box] :
         {std::pair{QStringLiteral("Barkod"), LabeledEdit1}, {QStringLiteral("Adet"), TAdet}}) {
        auto* label = new QLabel(text, TabSiparis);
        label->setFont(dialogs::touch::font(14, true));
        label->setBuddy(box);
        entries->addWidget(label);
        entries->addWidget(box, box == LabeledEdit1 ? 1 : 0);
    }

    lst_UrunGrup = new QListWidget(TabSiparis);
    lst_UrunGrup->setObjectName(QStringLiteral("lst_UrunGrup"));
    lst_UrunGrup->setFont(dialogs::touch::font(14, true));
    lst_UrunGrup->setStyleSheet(
        QStringLiteral("QListWidget::item { min-height: 56px; border-bottom: 1px solid "
                       "#c9d4e1; } QListWidget::item:selected { background-color: "
                       "#1f6fb2; color: white; }"));
    lst_UrunGrup->setFixedWidth(210);
    // A long name wraps in its item, and ends in "…" where it cannot: the list never scrolls sideways.
    lst_UrunGrup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lst_UrunGrup->setItemDelegate(
        new touchparts::FittedCaptions(touchparts::FittedCaptions::LastLine::Text, lst_UrunGrup));
    // The handler reads lstUrun when a group is clicked, so it may be connected before the grid is
    // created below.
    connect(lst_UrunGrup, &QListWidget::itemClicked, this, command::slot([this](QListWidgetItem* item) {
                lst_UrunGrupItemClick(lst_UrunGrup->row(item));
                lstUrun->setFocus();
            }));
    auto* groupHeader = new QLabel(QStringLiteral("Ürün Grupları"), TabSiparis);
    groupHeader->setFont(dialogs::touch::font(13, true));
    auto* groups = new QVBoxLayout;
    groups->addWidget(groupHeader);
    groups->addWidget(lst_UrunGrup, 1);

    lstUrun = new TUrunGrid(TabSiparis);
    lstUrun->setObjectName(QStringLiteral("lstUrun"));
    connect(lstUrun, &QTableWidget::cellClicked, this, command::slot(this, &TfMainForm::lstUrunClickCell));
    auto* products = new QHBoxLayout;
    products->addLayout(groups);
    products->addWidget(lstUrun, 1);

    auto* keys = new QGridLayout;
    QStringList captions = {QStringLiteral("0,5")};
    for (int digit = 1; digit <= 9; ++digit)
        captions << QString::number(digit);
    captions << AdetOnayla;
    for (const QString& text : captions) {
        QPushButton* key = touchparts::keypadKey(text, TabSiparis);
        connect(key, &QPushButton::clicked, this, command::slot([this, text] { Btn1Click(text); }));
        // The number of keys made so far is the key's position, so keypad must be empty when this
        // loop starts. "0,5" and 1 to 5 (indexes 0 to 5) fill row 0, 6 to 9 (indexes 6 to 9) take
        // columns 0 to 3 of row 1, and the confirm key spans the two columns left there.
        const int index = int(keypad.size());
        if (text == AdetOnayla)
            keys->addWidget(key, 1, 4, 1, 2);
        else
            keys->addWidget(key, index / 6, index % 6);
        keypad << key;
    }

    // TabSiparis must already have its box layout here; the rows are appended to it.
    auto* layout = qobject_cast<QBoxLayout*>(TabSiparis->layout());
    layout->addLayout(entries);
    layout->addLayout(products, 1);
    layout->addLayout(keys);
}

// --- Groups and product buttons -------------------------------------------------------------------

void TfMainForm::LoadGroups() {
    lst_UrunGrup->clear();
    for (const TUrunGrubu& group : satis_.Groups()) {
        auto* item = new QListWidgetItem(group.Adi, lst_UrunGrup);
        item->setData(Qt::UserRole, group.Kodu);
    }
    if (lst_UrunGrup->count() == 0)
        return;
    lst_UrunGrup->setCurrentRow(0);
    // Setting the current row does not emit itemClicked, so the first group's products are loaded
    // by a direct call.
    lst_UrunGrupItemClick(0);
}

void TfMainForm::lst_UrunGrupItemClick(int index) {
    // An index outside the list gives no item, and the grid keeps its products.
    if (const QListWidgetItem* item = lst_UrunGrup->item(index))
        LoadGroupProducts(item->data(Qt::UserRole).toString());
}

void TfMainForm::LoadGroupProducts(const QString& grupKodu) {
    lstUrun->SetShape(UrunSutunSayisi, UrunSatirYuksekligi);
    lstUrun->Fill(satis_.GroupProducts(grupKodu));
}

const TUrun* TfMainForm::SelectedUrun() const {
    return lstUrun->SelectedUrun();
}

void TfMainForm::lstUrunClickCell(int row, int column) {
    const QTableWidgetItem* cell = lstUrun->item(row, column);
    if (!cell || cell->text().trimmed().isEmpty() || !SelectedUrun())
        return;
    // A copy, so the values used below do not depend on the grid's pointer staying valid.
    const TUrun urun = *SelectedUrun();
    // The scale is told before the quantity is checked, so a touch with "0" in the edit still
    // selects the product for weighing, although no line is added. A keypad key can add it
    // afterwards.
    Terazi->UrunSecildi(urun.Terazili);
    const std::optional<Money> adet = localeQuantity(TAdet->text());
    if (!adet || *adet <= Money())
        return;
    AddLineToBill(urun.Kodu, urun.Adi, *adet, urun.Fiyat, urun.Kdv);
    // The next touch adds nothing until a quantity is typed or a key is used.
    if (SatirEklendi)
        TAdet->clear();
}

void TfMainForm::Btn1Click(const QString& keyCaption) {
    if (!SelectedUrun())
        return;
    const TUrun urun = *SelectedUrun();
    // A digit key is the quantity itself and ignores the edit: "3" adds three whatever TAdet
    // shows. Only the confirm key reads the edit. A zero typed there goes on to AddLineToBill,
    // which reports it, while unreadable text ends silently here.
    const std::optional<Money> adet = localeQuantity(keyCaption == AdetOnayla ? TAdet->text() : keyCaption);
    if (!adet)
        return;
    AddLineToBill(urun.Kodu, urun.Adi, *adet, urun.Fiyat, urun.Kdv);
    if (SatirEklendi)
        settleAfterKeypadLine();
}

void TfMainForm::settleAfterKeypadLine() {
    // Readings of the scale that arrive meanwhile are dropped; it is zeroed for the next product.
    Terazi->SetTeraziSifirlaniyor(true);
    Terazi->SendScaleZeroCommand();
    TAdet->setText(zeroQuantityText());
    // Pending events are handled and the zero is painted before the sleep, because this thread
    // does neither during the 300 ms.
    QCoreApplication::processEvents();
    TAdet->repaint();
    QThread::msleep(300);
    Terazi->SetTeraziSifirlaniyor(false);
    // The last line gets the focus: with five records that is row 4. An empty list is left alone.
    if (const int rows = AdisyonDetayData->recordCount(); rows > 0)
        AdisyonDetayData->controller().setCurrentRow(rows - 1);
    QCoreApplication::processEvents();
}

void TfMainForm::AddLineToBill(const QString& urunKodu, const QString& urunAdi, Money adet, Money birimFiyat,
                               Money kdvOran) {
    // Cleared first, so that each early return below counts as "not added" for the callers.
    SatirEklendi = false;
    // The step itself decides whether the bill is still open; only the device run is asked first.
    if (Bilgiler.DepartmanKodu == Bilgiler.HizliSatisDepartmani && !billTakesChanges())
        return;
    // A negative quantity is dropped without a message, whereas zero is reported to the user.
    if (adet < Money())
        return;
    if (adet.isZero()) {
        TDM::Info(QStringLiteral("Adet hatalı"));
        return;
    }
    // Stays empty when AddLine fails with an error; the message is then shown and showStep is
    // skipped. A step that was refused does reach showStep, which tells the user and returns
    // false, so SatirEklendi is true only for a line that was written.
    std::optional<TBillStep> step;
    command::attempt(
        [&] {
            step = satis_.AddLine(Bilgiler.KullaniciKodu, {urunKodu, urunAdi, birimFiyat, kdvOran}, adet);
        },
        [](const QString& message) { TDM::Info(QStringLiteral("Sipariş verilirken hata: ") + message); });
    SatirEklendi = step && showStep(*step, std::nullopt);
}

void TfMainForm::Btn_FiyatYazClick() {
    if (!guards::cash(Bilgiler)())
        return;
    const std::optional<int> line = focusedLineId(false);
    if (!line)
        return;
    // Remembered before the price window opens, because the reload afterwards needs the row to
    // focus the same position again.
    const int row = AdisyonDetayData->controller().currentRow();
    const std::optional<TBillStep> step = OpenLinePriceChange(dm_, Bilgiler, Bilgiler.AdisyonId, *line);
    // Only a step that found the bill no longer open ends here. An empty result goes on to the
    // reload.
    if (step && !step->Acik) {
        showBillNoLongerOpen();
        return;
    }
    // Whatever else the window did, the bill is shown again as stored.
    afterLineChange(row);
}

void TfMainForm::TabSiparisExit() {
    // With "0" in the edit, the next touch on a product selects it without adding a line.
    TAdet->setText(QStringLiteral("0"));
    LabeledEdit1->clear();
}

// --- Barcode box ----------------------------------------------------------------------------------

void TfMainForm::LabeledEdit1KeyPress() {
    const QString scanned = LabeledEdit1->text().trimmed();
    if (scanned.isEmpty()) {
        // Nothing was scanned: no product with an empty barcode is looked for.
        LabeledEdit1->clear();
        return;
    }
    // The quantity comes from the lookup, not from TAdet: a scale label brings its own weight. The
    // quantity edit is neither read nor changed on this path.
    const TOkunanUrun found = satis_.FindScanned(scanned);
    if (!found.Urun)
        TDM::Info(QStringLiteral("Ürün bulunamadı: ") + found.Kod);
    else
        AddLineToBill(found.Urun->Kodu, found.Urun->Adi, found.Adet, found.Urun->Fiyat, found.Urun->Kdv);
    // Emptied whether or not a line was added, so the next scan is not appended to this code.
    LabeledEdit1->clear();
}
