/*
 * Edits one product card of URUN on top of TRecordEditWindow. The constructor binds the columns to
 * controls, held values or insert-time constants, and loading and saving go through these
 * bindings. Group, depot and income group are picked by name, but the codes in the read-only boxes
 * are what is stored, so a pick is translated by lookUpCode. The name lists are no fields
 * themselves: Open fills them before it shows a stored product, SetNewDefaults for a new one.
 * Picking a group can also propose the product code, and data_ does the reading behind lists,
 * codes and barcodes.
 */
#include "FUrunKartIsl.h"

#include "FBarkod.h"
#include "KeyPreview.h"
#include "core/DMUnit.h"
#include "core/TouchParts.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using db::Money;

namespace {

// The VAT items of the choice, in the order whose index TURU stores.
const QStringList VatRates = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("1")};
// The settings section that SetNewDefaults reads for the VAT rate, the depot and the income group
// of a new product.
const QString SettingsSection = QStringLiteral("UrunKart");

TRecordDesign productDesign() {
    TRecordDesign design;
    design.table = QStringLiteral("URUN");
    design.rightForm = QStringLiteral("Urun");
    design.newButton = QStringLiteral("F2 Yeni Ürün");
    design.editButton = QStringLiteral("F6 Düzelt");
    design.closeButton = QStringLiteral("Kapat");
    // Saving a shown product does nothing, silently.
    design.savedMessage.clear();
    design.setsLock = false;
    design.closeReleasesLock = true;
    design.newRecordAsksRight = true;
    design.logsChanges = false;
    return design;
}

// ",0.00" without grouping, so that the text reads back as a typed amount.
QString priceText(Money price) {
    // Rounding first makes the third decimal a zero, which chopped(1) then removes: 12.3456
    // becomes 12,350 and then 12,35. Without it the last digit would be cut off instead of
    // rounded.
    return price.rounded(2).toQuantityText().chopped(1);
}

QComboBox* choice(QWidget* parent, bool editable, int maxLength = 0) {
    auto* box = new QComboBox(parent);
    box->setEditable(editable);
    // A combo box that is not editable has no line edit, and lineEdit() would return null there.
    if (editable && maxLength > 0)
        box->lineEdit()->setMaxLength(maxLength);
    return box;
}

// A box for codes that the user sees but does not type. The program can still set its text, and
// the box is left out of focus changes.
QLineEdit* codeBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

TfUrunKartIsl::TfUrunKartIsl(TDM& dm, QWidget* parent)
    : TRecordEditWindow(dm, productDesign(), parent)
    , TXTKODU(new QLineEdit(this))
    , TXTADI(new QLineEdit(this))
    , TXTEKKOD(new QLineEdit(this))
    , TXTTURU(choice(this, false))
    , TXTKDV(codeBox(this))
    , TXTFIYAT(new QLineEdit(this))
    , TXTGRUP(codeBox(this))
    , TXTGRUPADI(choice(this, false))
    , TXTBIRIM(choice(this, true, 8))
    , TXTCDEPART(codeBox(this))
    , TXTCDEPARTADI(choice(this, false))
    , TXTINDGRUP(choice(this, false))
    , TXTBARKOD(new QLineEdit(this))
    , TXTSIRA(new QLineEdit(this))
    , TXTGGRUP(codeBox(this))
    , TXTGGRUPADI(choice(this, false))
    , TXTYAZICI(choice(this, true, 30))
    , CbAI(new QCheckBox(QStringLiteral("Satışta Üretimden Düş"), this))
    , CbODENMEZ(new QCheckBox(QStringLiteral("Ödenmez"), this))
    , CbGOSTER(new QCheckBox(QStringLiteral("Göster"), this))
    , CbHLISTE(new QCheckBox(QStringLiteral("H.Liste "), this))
    , BtnCogalt(records::commandButton(QStringLiteral("F10 Çoğalt"), this))
    , BtnYazdir(records::commandButton(QStringLiteral("F12 Yazdır"), this))
    , BtnBarkodYazdir(records::commandButton(QStringLiteral("Barkod Yazdir"), this))
    , BtnAdetBarkodUret(records::commandButton(QStringLiteral("Adet Barkod Üret"), this))
    , BtnAgirlikBarkodUret(records::commandButton(QStringLiteral("Ağırlık Barkod Üret"), this))
    , data_(dm) {
    setObjectName(QStringLiteral("TfUrunKartIsl"));
    setWindowTitle(QStringLiteral("Ürün Kartı"));
    // The items have to stand in the order of VatRates, because the TURU and KDV fields below
    // translate between the index and the rate.
    TXTTURU->addItems(VatRates);
    TXTBIRIM->addItems({QStringLiteral("Adet"), QStringLiteral("Kilo"), QString()});
    for (int group = 1; group <= 7; ++group)
        TXTINDGRUP->addItem(QString::number(group));

    const auto text = &TRecordField::text;
    const auto check = &TRecordField::check;
    const auto insertOnly = &TRecordField::insertOnly;
    // Shows the stored rate as text but saves the rate of the item chosen in TXTTURU: index 1
    // saves 20, whatever TXTKDV says. Without a choice the value would be 0, which is why PreCheck
    // insists on one.
    TRecordField vat{QStringLiteral("KDV"),
                     [this](const db::Value& stored) { TXTKDV->setText(stored.toString()); },
                     [this] { TXTKDV->clear(); },
                     [this]() -> db::Value { return VatRates.value(TXTTURU->currentIndex()).toInt(); }};
    // TURU holds the position in VatRates as text, not the rate: 20 percent is stored as "1".
    // Reordering the list or inserting into its middle would change the meaning of rows already
    // stored.
    TRecordField vatItem{QStringLiteral("TURU"),
                         [this](const db::Value& stored) {
                             // Another stored value leaves the choice as it was.
                             bool readable = false;
                             const int item = stored.toString().toInt(&readable);
                             // Text that is no number, or an index outside the list, must not
                             // reach setCurrentIndex.
                             if (readable && item >= 0 && item < VatRates.size())
                                 TXTTURU->setCurrentIndex(item);
                         },
                         [this] { TXTTURU->setCurrentIndex(-1); },
                         [this]() -> db::Value { return QString::number(TXTTURU->currentIndex()); }};
    // A text that cannot be read as an amount would be saved as zero; PreCheck is what refuses it
    // with a message.
    TRecordField price{
        QStringLiteral("FIYAT"),
        [this](const db::Value& stored) {
            TXTFIYAT->setText(stored.isNull() ? QString() : priceText(stored.toMoney()));
        },
        [this] { TXTFIYAT->clear(); },
        [this]() -> db::Value { return Money::parseTyped(TXTFIYAT->text()).value_or(Money()); }};
    // The list offers 1 to 7. A stored 9 is added to it and selected, and it stays on offer while
    // the window lives. A null selects nothing and goes back as null, not as zero.
    TRecordField discountGroup{QStringLiteral("INDGRUP"),
                               [this](const db::Value& stored) {
                                   // A group the list does not offer is shown (and kept) as stored.
                                   const QString group = stored.toString();
                                   if (!group.isEmpty() && TXTINDGRUP->findText(group) < 0)
                                       TXTINDGRUP->addItem(group);
                                   TXTINDGRUP->setCurrentIndex(TXTINDGRUP->findText(group));
                               },
                               [this] { TXTINDGRUP->setCurrentIndex(-1); },
                               [this]() -> db::Value {
                                   return TXTINDGRUP->currentIndex() < 0
                                              ? db::Value()
                                              : db::Value(TXTINDGRUP->currentText().toInt());
                               }};
    // The ordinary text field is taken for loading and clearing, and just its value function is
    // replaced below. Trimming comes before the cut to 25 characters, so leading blanks do not use
    // up room.
    TRecordField barcode = text(QStringLiteral("BARKOD"), TXTBARKOD, 25, 25);
    // Barcodes are compared without surrounding blanks, so they are stored without them.
    barcode.value = [this]() -> db::Value { return TXTBARKOD->text().trimmed().left(25); };
    // The printer names are read again whenever a record is loaded. They are suggestions: the box
    // is editable, so a stored printer missing from the list is still shown and saved.
    TRecordField printer{QStringLiteral("YAZICI"),
                         [this](const db::Value& stored) {
                             fillPrinters();
                             TXTYAZICI->setEditText(stored.toString());
                         },
                         [this] { TXTYAZICI->setEditText(QString()); },
                         [this]() -> db::Value { return TXTYAZICI->currentText().left(30); }};
    // Columns other programs own (stock, second units, opening hours, picture) are written by an
    // insert only; an update leaves them as stored.
    const db::Value day1 = QDateTime(QDate(1900, 1, 2), QTime(0, 0));
    // Columns without a control take one of two ways. The kept ones are loaded, held and written
    // back by an update too, while insertOnly gives a new row its starting value. Moving a column
    // from one to the other changes what an update overwrites.
    setFields({
        codeField(QStringLiteral("KODU"), TXTKODU, 20, 20),
        text(QStringLiteral("ADI"), TXTADI, 50, 50),
        text(QStringLiteral("EKKOD"), TXTEKKOD, 15, 15),
        vat,
        price,
        kept(QStringLiteral("MALIYET"), Money()),
        kept(QStringLiteral("ORTALAMASATIS"), Money()),
        nameCode(QStringLiteral("GRUP"), TXTGRUP),
        TRecordField::choice(QStringLiteral("BIRIM"), TXTBIRIM),
        insertOnly(QStringLiteral("BIRIM2"), QStringLiteral("YOK")),
        insertOnly(QStringLiteral("BIRIM3"), QStringLiteral("YOK")),
        insertOnly(QStringLiteral("KATSAYI2"), 0),
        insertOnly(QStringLiteral("KATSAYI3"), 0),
        nameCode(QStringLiteral("CDEPART"), TXTCDEPART),
        insertOnly(QStringLiteral("HYERI"), 0),
        vatItem,
        kept(QStringLiteral("HEDEFCOST"), Money()),
        check(QStringLiteral("AI"), CbAI),
        discountGroup,
        barcode,
        text(QStringLiteral("SIRA"), TXTSIRA, 50, 50),
        creationStampField(),
        check(QStringLiteral("ODENMEZ"), CbODENMEZ),
        nameCode(QStringLiteral("GGRUP"), TXTGGRUP),
        kept(QStringLiteral("COSTYUZDE"), 0),
        insertOnly(QStringLiteral("KALAN"), 0),
        check(QStringLiteral("GOSTER"), CbGOSTER),
        check(QStringLiteral("HLISTE"), CbHLISTE),
        printer,
        insertOnly(QStringLiteral("ACSAAT"), day1),
        insertOnly(QStringLiteral("KAPATSAAT"), day1),
        kept(QStringLiteral("RECETEVAR"), QStringLiteral("YOK")),
        editStampField(),
        lockField(),
    });
    RequiredFields = {{TXTKODU, QStringLiteral("- Kodu Girin")},
                      {TXTADI, QStringLiteral("- Adını Girin")},
                      {TXTSIRA, QStringLiteral("-Sıra Kodu Girin")}};
    // Both counts skip the row's own ID, so a product saved with its code and barcode unchanged
    // passes.
    CodeChecks = {
        {QStringLiteral("SELECT COUNT(*) FROM URUN WHERE KODU = :KODU AND ID <> :ID"), TXTKODU, 0, 0,
         QStringLiteral("İşlem Onaylanmadı Nedeni ?\r\nNo Kullanılmış!\r\nYeni Kodu giriniz!")},
        // Any number of products may have no barcode.
        {QStringLiteral("SELECT COUNT(*) FROM URUN WHERE btrim(BARKOD) = :BARKOD AND :BARKOD <> '' "
                        "AND ID <> :ID"),
         TXTBARKOD, 0, 0,
         QStringLiteral(
             "İşlem Onaylanmadı Nedeni ?\r\nBu barkod başka bir üründe kullanılmış!\r\nYeni barkod "
             "giriniz!")},
    };
    // A code that bill lines, movements, recipes or features refer to stays as it is.
    InUseQueries = {QStringLiteral("SELECT 1 FROM A_AdsSatir WHERE URUNKODU = :KODU LIMIT 1"),
                    QStringLiteral("SELECT 1 FROM URUNHAR WHERE KODU = :KODU LIMIT 1"),
                    QStringLiteral("SELECT 1 FROM RECETE WHERE URUNKODU = :KODU LIMIT 1"),
                    QStringLiteral("SELECT 1 FROM UOZELLIK WHERE URUNKODU = :KODU LIMIT 1")};
    // The queries above look for a single row each, since one reference is enough to hold the
    // code.
    InUseCode = TXTKODU;
    // Editing starts in the name, as the code may be fixed once it is in use.
    EditFocus = TXTADI;

    // Wraps a method of this class so that buttons and function keys can share it. The lambda's
    // name does not hide the namespace in command::slot, because a name before :: is looked up
    // among namespaces and types.
    const auto command = [this](void (TfUrunKartIsl::*run)()) {
        return command::slot([this, run] { (this->*run)(); });
    };
    connect(BtnCogalt, &QPushButton::clicked, this, command(&TfUrunKartIsl::CopyCommand));
    connect(BtnYazdir, &QPushButton::clicked, this, command(&TfUrunKartIsl::PrintCommand));
    connect(BtnBarkodYazdir, &QPushButton::clicked, this, command(&TfUrunKartIsl::LabelCommand));
    connect(BtnAdetBarkodUret, &QPushButton::clicked, this, command(&TfUrunKartIsl::BtnAdetBarkodUretClick));
    connect(BtnAgirlikBarkodUret, &QPushButton::clicked, this,
            command(&TfUrunKartIsl::BtnAgirlikBarkodUretClick));
    // A name counts once the user has chosen it: the lists hold only names of their tables.
    connect(TXTGRUPADI, &QComboBox::activated, this, command(&TfUrunKartIsl::TXTGRUPADIExit));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // fillNameList can select a name without starting a lookup.
    connect(TXTCDEPARTADI, &QComboBox::activated, this, command(&TfUrunKartIsl::TXTCDEPARTADIExit));
    connect(TXTGGRUPADI, &QComboBox::activated, this, command(&TfUrunKartIsl::TXTGGRUPADIExit));
    keys().bind(Qt::Key_F10, command(&TfUrunKartIsl::CopyCommand));
    keys().bind(Qt::Key_F12, command(&TfUrunKartIsl::PrintCommand));
    // The card text is shown by an installed hook, and without one the button is disabled. F12
    // stays bound, so PrintCommand tests the hook again.
    BtnYazdir->setEnabled(hooks::installed<TextWindow>());
    layOut();
}

// Arranges the controls that the constructor has already created and creates the price keypad. It
// is called once, at the end of the constructor.
void TfUrunKartIsl::layOut() {
    // Touch-sized: the controls take the window's large font and room for a finger.
    setFont(dialogs::touch::font(12));
    for (QWidget* control : std::initializer_list<QWidget*>{
             TXTKODU, TXTADI, TXTEKKOD, TXTTURU, TXTKDV, TXTFIYAT, TXTGRUP, TXTGRUPADI, TXTBIRIM, TXTCDEPART,
             TXTCDEPARTADI, TXTINDGRUP, TXTBARKOD, TXTSIRA, TXTGGRUP, TXTGGRUPADI, TXTYAZICI})
        control->setMinimumHeight(36);
    auto* form = new QGridLayout;
    int row = 0;
    // Puts a label into the given column and its control into the next one, so a row holds two
    // pairs, at columns 0 and 2. The buddy makes a mnemonic such as the one in "Ürün &Adı" move
    // the focus to the control.
    const auto add = [this, form](int r, int column, const QString& caption, QWidget* control, int span = 1) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(control);
        form->addWidget(label, r, column);
        form->addWidget(control, r, column + 1, 1, span);
    };
    add(row, 0, QStringLiteral("Ürün Kodu :"), TXTKODU);
    // The second pair of a row advances the counter; leaving out the ++ would put the next pair on
    // top of this row.
    add(row++, 2, QStringLiteral("Barkod :"), TXTBARKOD);
    // A span of 3 stretches the name over columns 1 to 3, the width of the whole second pair.
    add(row, 0, QStringLiteral("Ürün &Adı :"), TXTADI, 3);
    ++row;
    add(row, 0, QStringLiteral("Grup Adı : "), TXTGRUPADI);
    add(row++, 2, QStringLiteral("Grup Kodu :"), TXTGRUP);
    add(row, 0, QStringLiteral("Sıra :"), TXTSIRA);
    add(row++, 2, QStringLiteral("Ek K. :"), TXTEKKOD);
    add(row, 0, QStringLiteral("Fiyat :"), TXTFIYAT);
    add(row++, 2, QStringLiteral("KDV %"), TXTTURU);
    add(row, 0, QStringLiteral("Birim :"), TXTBIRIM);
    add(row++, 2, QStringLiteral("KDV % :"), TXTKDV);
    add(row, 0, QStringLiteral("Üretim Dep :"), TXTCDEPARTADI);
    add(row++, 2, QStringLiteral("İnd.Grb :"), TXTINDGRUP);
    add(row, 0, QStringLiteral("Gelir Grubu :"), TXTGGRUPADI);
    // The depot and income group codes share one cell, next to the income group's name.
    auto* codes = new QHBoxLayout;
    codes->addWidget(TXTCDEPART);
    codes->addWidget(TXTGGRUP);
    form->addWidget(new QLabel(QStringLiteral("Depo / Gelir Kodu :"), this), row, 2);
    form->addLayout(codes, row++, 3);
    add(row++, 0, QStringLiteral("Üretim Yazıcısı :"), TXTYAZICI);
    auto* checks = new QHBoxLayout;
    for (QCheckBox* box : {CbGOSTER, CbHLISTE, CbODENMEZ, CbAI})
        checks->addWidget(box);
    checks->addStretch(1);
    form->addLayout(checks, row++, 0, 1, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    // The keys type into the price whichever box has the focus.
    QGridLayout* keypad =
        touchparts::keypadGrid(touchparts::amountKeyCaptions(), 3, this, FiyatKeys,
                               [this](const QString& key) { records::typeKey(TXTFIYAT, key); });
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Fiyat"), this));
    side->addLayout(keypad);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(form, 1);
    body->addLayout(side);

    auto* barcodes = new QHBoxLayout;
    for (QPushButton* button : {BtnAdetBarkodUret, BtnAgirlikBarkodUret, BtnBarkodYazdir}) {
        // A tap on these buttons leaves the focus in the box the user was typing in.
        button->setFocusPolicy(Qt::NoFocus);
        barcodes->addWidget(button);
    }
    barcodes->addStretch(1);

    addCommandButton(BtnCogalt);
    addCommandButton(BtnYazdir);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(barcodes);
    layout->addWidget(recordPanel());
    layout->addStretch(1);
    layout->addWidget(commandBar());

    // setTabOrder links two controls at a time, so the chain is built by carrying the last one
    // forward. The read-only code boxes are left out, as they take no focus.
    QWidget* previous = TXTKODU;
    for (QWidget* next : std::initializer_list<QWidget*>{
             TXTBARKOD, TXTADI, TXTGRUPADI, TXTSIRA, TXTEKKOD, TXTFIYAT, TXTTURU, TXTBIRIM, TXTCDEPARTADI,
             TXTINDGRUP, TXTGGRUPADI, TXTYAZICI, CbGOSTER, CbHLISTE, CbODENMEZ, CbAI}) {
        setTabOrder(previous, next);
        previous = next;
    }
    // The height comes from sizeHint, which is meaningful once all layouts above are in place.
    dialogs::screen::fit(*this, {960, sizeHint().height()});
}

// A column without a control, held in kept_ under its name: loading stores the value there,
// clearing puts the fresh one, saving reads it back. Other code can change what will be saved by
// inserting under the same name, as CopyCommand does for MALIYET.
TRecordField TfUrunKartIsl::kept(const QString& column, const db::Value& fresh) {
    return {column, [this, column](const db::Value& stored) { kept_.insert(column, stored); },
            [this, column, fresh] { kept_.insert(column, fresh); },
            [this, column]() -> db::Value { return kept_.value(column); }};
}

// Binds the code box and not the name list beside it. Loading a record therefore sets the code
// alone, and the matching name has to be selected through fillNameList.
TRecordField TfUrunKartIsl::nameCode(const QString& column, QLineEdit* code) {
    return TRecordField::text(column, code, 20, 20);
}

// For a stored product the three codes are read ahead of the record, so that the name lists are
// filled and selected by the time ShowRecord runs. Edit mode first shows the record and then
// switches, so it passes through the same command as the edit button.
void TfUrunKartIsl::Open(Mode mode, const QString& id) {
    if (mode == New) {
        NewRecord();
        return;
    }
    db::Query codes(dm_.Conn, QStringLiteral("SELECT GRUP, CDEPART, GGRUP FROM URUN WHERE ID = :ID"));
    // An ID that cannot be read as a key becomes null, which matches no row in SQL; the lists are
    // then filled with nothing selected.
    codes.setParam(QStringLiteral("ID"), records::keyOf(id) ? db::Value(*records::keyOf(id)) : db::Value());
    codes.open();
    FillGroupList(codes.isEmpty() ? QString() : codes.text(QStringLiteral("GRUP")));
    FillDepotList(codes.isEmpty() ? QString() : codes.text(QStringLiteral("CDEPART")));
    FillIncomeGroupList(codes.isEmpty() ? QString() : codes.text(QStringLiteral("GGRUP")));
    ShowRecord(id);
    if (mode == Edit)
        EditCommand();
}

void TfUrunKartIsl::fillNameList(QComboBox* list, QLineEdit* code, TNameList names, const QString& kodu) {
    list->clear();
    list->addItems(data_.Names(names));
    code->setText(kodu);
    // Adding items to an empty combo box selects the first one, so "no code" has to set -1
    // explicitly. A code whose name is not in the list also ends at -1, while the code box still
    // shows it.
    list->setCurrentIndex(kodu.isEmpty() ? -1 : list->findText(data_.NameOf(names, kodu)));
}

void TfUrunKartIsl::FillGroupList(const QString& kodu) {
    fillNameList(TXTGRUPADI, TXTGRUP, TNameList::Group, kodu);
}

void TfUrunKartIsl::FillDepotList(const QString& kodu) {
    fillNameList(TXTCDEPARTADI, TXTCDEPART, TNameList::Depot, kodu);
}

void TfUrunKartIsl::FillIncomeGroupList(const QString& kodu) {
    fillNameList(TXTGGRUPADI, TXTGGRUP, TNameList::IncomeGroup, kodu);
}

// Clearing and refilling an editable combo box replaces its text, so the text is saved before and
// restored after.
void TfUrunKartIsl::fillPrinters() {
    const QString typed = TXTYAZICI->currentText();
    TXTYAZICI->clear();
    TXTYAZICI->addItems(data_.PrinterNames());
    TXTYAZICI->setEditText(typed);
}

// Fills in what a new product starts with. The group is left open on purpose of the flow: choosing
// it runs TXTGRUPADIExit, which proposes the code and the order number.
void TfUrunKartIsl::SetNewDefaults() {
    FillGroupList(QString());
    const QString rateText =
        dm_.GetSetting(SettingsSection, QStringLiteral("KDV Orani"), QStringLiteral("10")).trimmed();
    bool readable = false;
    const int rate = rateText.toInt(&readable);
    // Going through the number brings the setting into the form of the list: "020" becomes "20"
    // and finds index 1. Unreadable text falls back to 10. A rate missing from VatRates, such as
    // 8, gives index -1, and PreCheck then asks for a choice.
    TXTKDV->setText(QString::number(readable ? rate : 10));
    TXTTURU->setCurrentIndex(VatRates.indexOf(TXTKDV->text()));
    TXTFIYAT->setText(priceText(Money()));
    TXTBIRIM->setEditText(QStringLiteral("Adet"));
    // The setting holds a code; the list selects the name belonging to it.
    FillDepotList(dm_.GetSetting(SettingsSection, QStringLiteral("UretimDepo kodu"), QStringLiteral("01")));
    FillIncomeGroupList(
        dm_.GetSetting(SettingsSection, QStringLiteral("GelirGrup kodu"), QStringLiteral("13")));
    CbGOSTER->setChecked(true);
    TXTINDGRUP->setCurrentIndex(TXTINDGRUP->findText(QStringLiteral("1")));
    fillPrinters();
    // Set after fillPrinters, which would otherwise bring back the text that stood there before.
    TXTYAZICI->setEditText(QStringLiteral("1"));
}

// Catches the two inputs whose fields have a silent fallback: a missing VAT choice would be saved
// as rate 0 with index -1, an unreadable price as zero. Focus goes to the control in question.
bool TfUrunKartIsl::PreCheck() {
    if (TXTTURU->currentIndex() < 0) {
        TDM::Info(QStringLiteral("KDV oranını seçiniz."));
        TXTTURU->setFocus();
        return false;
    }
    if (!Money::parseTyped(TXTFIYAT->text())) {
        TDM::Info(QStringLiteral("Fiyat geçerli bir tutar olmalıdır (örnek: 12,50)."));
        TXTFIYAT->setFocus();
        return false;
    }
    return true;
}

// The recomputation is given just the ID, so it has to wait until the row is stored.
void TfUrunKartIsl::AfterSave(int id) {
    data_.RecomputeCost(id);
}

// --- Commands -------------------------------------------------------------------------------------

void TfUrunKartIsl::CopyCommand() {
    if (!dm_.HasRight(design_.rightForm, QStringLiteral("COGALT"))) {
        TDM::Info(records::NoRightMessage);
        return;
    }
    // Copies a stored product that is being shown, not one in the middle of being entered or
    // edited; otherwise the command does nothing.
    if (KayitModu != Show || TXTID->text().trimmed().isEmpty())
        return;
    const QString sira = data_.NextSira(TXTGRUP->text(), QStringLiteral("0"));
    // The boxes keep their contents, so price, VAT, group, unit and the rest carry over to the
    // copy. The lines below reset what must not be shared with the original.
    EnterNewModeKeepingFields();
    TXTKULLANICI->setText(dm_.UserStamp);
    // The copy is a new row: it has not been edited yet.
    txtSonTarihKullanici->clear();
    TXTADI->clear();
    // The cost belongs to the original product; the copy starts at zero and AfterSave has it
    // recomputed.
    kept_.insert(QStringLiteral("MALIYET"), Money());
    showProposedCode(sira);
    // CodeChecks refuses a barcode that another product holds, so a copy carrying it could not be
    // saved.
    TXTBARKOD->clear();
    TXTADI->setFocus();
}

// Common gate for the card and the labels: lock, then right, then state. A missing right is told
// here, while a card that is not in Show mode or has no ID is passed over without a message.
// Requiring Show mode means that no half-typed values are printed.
bool TfUrunKartIsl::mayPrintShownProduct() {
    if (!CheckNotLocked())
        return false;
    if (!dm_.HasRight(design_.rightForm, QStringLiteral("YAZDIR"))) {
        TDM::Info(records::NoRightMessage);
        return false;
    }
    return KayitModu == Show && !TXTID->text().trimmed().isEmpty();
}

void TfUrunKartIsl::PrintCommand() {
    // Empty when no text window is installed; the command then does nothing.
    const TextWindow::Function show = hooks::get<TextWindow>();
    if (mayPrintShownProduct() && show)
        show(data_.CardText(TXTKODU->text()), this);
}

void TfUrunKartIsl::LabelCommand() {
    if (!mayPrintShownProduct())
        return;
    // The label window gets its data as text from the boxes, which mayPrintShownProduct has just
    // confirmed to be in Show mode with an ID. These boxes have to be set before execModal starts
    // it.
    TFBarkod labels(dm_, this);
    labels.TXTID->setText(TXTID->text());
    labels.pnlCapt->setText(TXTADI->text());
    labels.TXTFIYAT->setText(TXTFIYAT->text());
    dialogs::service().execModal(labels);
}

void TfUrunKartIsl::BtnAdetBarkodUretClick() {
    proposeBarcode(QStringLiteral("Seri Barkod oluşturmak için önce Ürün Kodu (TXTKODU) belirlenmelidir."),
                   [this] { return data_.NextSerialBarcode(); });
}

// Unlike the serial barcode, this one is derived from the product code typed in the box.
void TfUrunKartIsl::BtnAgirlikBarkodUretClick() {
    proposeBarcode(QStringLiteral("Terazili barkod için önce Ürün Kodu (TXTKODU) girilmelidir."),
                   [this] { return data_.ScaleBarcode(TXTKODU->text()); });
}

// Common frame of the two barcode buttons; the callback supplies the actual proposal and runs
// after the code check.
void TfUrunKartIsl::proposeBarcode(const QString& noCode, const std::function<TBarcodeProposal()>& propose) {
    // The product code is only required here, not used.
    if (TXTKODU->text().trimmed().isEmpty()) {
        TDM::Info(noCode);
        return;
    }
    const TBarcodeProposal proposal = propose();
    // Barcode and message are independent: a proposal can bring either or both. Without a barcode
    // the box keeps its present content.
    if (!proposal.barcode.isEmpty())
        TXTBARKOD->setText(proposal.barcode);
    if (!proposal.message.isEmpty())
        TDM::Info(proposal.message);
}

// --- Name lookups ---------------------------------------------------------------------------------

bool TfUrunKartIsl::lookUpCode(QComboBox* list, QLineEdit* code, TNameList names, const QString& missing) {
    // Translates the chosen name into its code. When there is none, the user is told and the code
    // box keeps the earlier code, so the caller must look at the result before using it.
    const QString kodu = data_.CodeOf(names, list->currentText());
    if (kodu.isEmpty()) {
        TDM::Info(missing);
        list->setFocus();
        return false;
    }
    code->setText(kodu);
    return true;
}

// In Show mode a choice in the list changes no code, since the product is not being edited. The
// income group below works the same way.
void TfUrunKartIsl::TXTCDEPARTADIExit() {
    if (KayitModu != Show)
        lookUpCode(TXTCDEPARTADI, TXTCDEPART, TNameList::Depot, QStringLiteral("Depo bulunamadı."));
}

void TfUrunKartIsl::TXTGGRUPADIExit() {
    if (KayitModu != Show)
        lookUpCode(TXTGGRUPADI, TXTGGRUP, TNameList::IncomeGroup, QStringLiteral("Gelir Grup bulunamadı."));
}

void TfUrunKartIsl::TXTGRUPADIExit() {
    if (KayitModu == Show ||
        !lookUpCode(TXTGRUPADI, TXTGRUP, TNameList::Group, QStringLiteral("Ürün Grubu bulunamadı.")))
        return;
    // A new product gets a proposal at every choice of a group, replacing a code already in the
    // box. An existing product keeps its code when it changes groups, unless the code box is
    // empty.
    if (KayitModu == New || TXTKODU->text().isEmpty())
        proposeCode();
}

// With the code proposed, the name is the next thing to type.
void TfUrunKartIsl::proposeCode() {
    showProposedCode(data_.NextSira(TXTGRUP->text(), QStringLiteral("00")));
    TXTADI->setFocus();
}

// Sets the order number and the code together, the code being the group's code followed by the
// number: group "01" and number "05" give "0105". An empty number means that the group has no free
// code left; both boxes are then emptied. CopyCommand uses it as well.
void TfUrunKartIsl::showProposedCode(const QString& sira) {
    // Without a free code the user types one; the save refuses a code already stored.
    if (sira.isEmpty())
        TDM::Info(QStringLiteral("Bu grubun ürün kodları tükenmiş: önerilecek boş kod kalmadı. Ürün kodunu "
                                 "ve sırasını elle giriniz."));
    TXTSIRA->setText(sira);
    TXTKODU->setText(sira.isEmpty() ? QString() : TXTGRUP->text() + sira);
}
