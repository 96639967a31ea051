/*
 * Runs the modal payment window of a single bill: it shows the bill and its lines, spreads the
 * total over the payment kinds and switches between receipt and invoice. Open() sets the bill ID,
 * loads lines and bill, and shows the window; the buttons then act on AdisyonId through command
 * slots. Changes to the bill go to the database through kaydi_ or dm_, which answer with a
 * TBillStep. stepWritten() checks that answer, and when the bill is no longer open the handler
 * stops. The edits are a working copy, which LoadBill() overwrites with the stored values.
 */
#include "FOdemeAl.h"

#include "DMUnit.h"
#include "LinePriceChange.h"
#include "MainFormShared.h"
#include "PaymentLinks.h"
#include "PrintHook.h"
#include "TouchParts.h"
#include "platform/command/Command.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"
#include "platform/hooks/Hooks.h"
#include "shared/Routines.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using db::Money;

namespace {

const QString Odeme = QStringLiteral("Odeme");
// Written as the customer number when CariSilClick turns the bill into a retail sale, and let
// through by name in the number check of eventFilter.
const QString QuickCustomerNo = QStringLiteral("11111111111");

// An entry's position in the table is its Kind value, and the same number is cast to
// TOdemeKaydi::Tur. A kind that is added or moved must therefore change in all three places
// together.
struct KindInfo {
    const char16_t* caption;
    const char16_t* key;
    const char* column;
};

// Button caption, key (the button's hint) and bill column of each payment kind, in tag order.
constexpr KindInfo kindInfo[TFOdemeAl::KindCount] = {
    {u"Nakit", u"Nakit", "ONAKIT"},           {u"Kredi Kartı", u"KrediKarti", "OKK"},
    {u"Ticket", u"Ticket", "OTICKET"},        {u"Oda Hesabı", u"oda", "OACIK"},
    {u"Cari Borç", u"cari", "MUSTERIBAKIYE"},
};

QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setFont(dialogs::touch::font(11, true));
    b->setMinimumHeight(36);
    // In a dialog, Enter would otherwise press an auto-default button, so that finishing an amount
    // with Enter could start a command.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* edit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setFont(dialogs::touch::font(12, true));
    e->setMinimumHeight(32);
    return e;
}

// A box that only shows a value: the keypad never types into it.
QLineEdit* display(QWidget* parent) {
    QLineEdit* e = edit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A column's value as its edit text: amounts as the shortest decimal with a comma.
QString editTextOf(const db::Value& value) {
    // Doubles go through Money too, so that a rate and an amount appear in the same form, with a
    // comma.
    switch (value.kind()) {
    case db::Value::Kind::Money:
    case db::Value::Kind::Double:
        return value.toMoney().toEditText();
    default:
        return value.toString();
    }
}

// A text to type digits into a discount box: a full stop becomes a comma; digits and the
// comma pass; every other character, Backspace included, is dropped.
enum class AmountKey { Pass, Comma, Drop };
AmountKey classifyAmountKey(const QString& typed) {
    // Keys such as Shift and the arrows carry no text; they pass, so the cursor can still be
    // moved.
    if (typed.isEmpty())
        return AmountKey::Pass;
    if (typed == u".")
        return AmountKey::Comma;
    for (const QChar ch : typed)
        if (!ch.isDigit() && ch != u',')
            return AmountKey::Drop;
    return AmountKey::Pass;
}

} // namespace

// lines_ is built with its SQL but without rows; Load() fills it for a bill ID. The left join and
// the COALESCE calls keep a line in the list, with whatever name is known, even if its product is
// not in URUN or it has no extra text.
TFOdemeAl::TFOdemeAl(TDM& dm, TBilgiler& bilgiler, QWidget* parent)
    : QDialog(parent)
    , dm_(dm)
    , bilgiler_(bilgiler)
    , kaydi_(dm, bilgiler)
    , lines_(dm.Conn, QStringLiteral(
                          "SELECT row_number() OVER (ORDER BY A.ID) AS SIRA, A.ID AS SATIRID, A.URUNKODU, "
                          "A.ADET, A.BIRIMFIYAT, A.TUTAR, COALESCE(U.ADI, '') || COALESCE(A.ACIKLAMA, '') AS "
                          "ADI, A.SIP, to_char(A.SIPARISTARIHI, 'HH24:MI') AS SIPARISTARIHI, A.H, "
                          "A.IskontaOran, A.IskontaTutar FROM A_AdsSatir AS A LEFT JOIN URUN AS U ON "
                          "A.URUNKODU = U.KODU WHERE A.FISID = :FISID ORDER BY A.ID")) {
    buildWindow();
    // After a reconnect the bill is read again, as now stored, on the same line, once the command
    // that connected has finished.
    connect(&dm.Conn, &db::Connection::connectedChanged, this,
            command::slot(this, &TFOdemeAl::reloadAfterReconnect), Qt::QueuedConnection);
}

void TFOdemeAl::reloadAfterReconnect(bool connected) {
    // The signal also reports the loss of a connection, and being queued it can arrive after
    // done() has set the ID to 0. Neither case has a bill to read.
    if (!connected || AdisyonId <= 0)
        return;
    // The line stood on is found again by its ID, not by its row.
    const db::Value line = OdemeAdsDetayData->lastCurrentKey();
    // This puts the stored values into all the boxes, so amounts typed but not yet written are
    // replaced.
    LoadBill(QString::number(AdisyonId));
    LoadLines();
    OdemeAdsDetayData->setCurrentKey(line);
}

// --- Building ------------------------------------------------------------------------------------------

void TFOdemeAl::buildWindow() {
    setWindowTitle(QStringLiteral("Ödeme Alımı"));
    setFont(QFont(QStringLiteral("Tahoma"), 10));

    TxATID = display(this);
    TxATID->setMaximumWidth(120);
    btnKapat = button(QStringLiteral("Kapat"), this);
    auto* titleBar = new QHBoxLayout;
    titleBar->addWidget(touchparts::titlePanel(QStringLiteral("Ödeme Alımı"), this), 1);
    titleBar->addWidget(TxATID);
    titleBar->addWidget(btnKapat);

    OdemeAdsDetayData = new grid::GridView(this);
    OdemeAdsDetayData->setColumns({
        {QStringLiteral("SIRA"), QStringLiteral("Sira"), 40},
        {.field = QStringLiteral("ADI"),
         .caption = QStringLiteral("Ürün Adı + Ek İstek"),
         .width = 200,
         .stretch = true},
        {QStringLiteral("ADET"), QStringLiteral("Adet"), 50},
        {QStringLiteral("BIRIMFIYAT"), QStringLiteral("Birim Fiyatı"), 75, true, grid::Format::Amount},
        {QStringLiteral("SATIRID"), QStringLiteral("ID"), 40, false},
        {QStringLiteral("URUNKODU"), QStringLiteral("URUNKODU"), 60, false},
        {QStringLiteral("SIP"), QStringLiteral("Sip"), 30, false},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutarı"), 75, true, grid::Format::Amount},
        {QStringLiteral("IskontaOran"), QStringLiteral("İnd %"), 45},
        {QStringLiteral("IskontaTutar"), QStringLiteral("İndirim Tutarı"), 75, true, grid::Format::Amount},
        {QStringLiteral("SIPARISTARIHI"), QStringLiteral("Saat"), 45},
    });
    // The line's ID serves beyond the grid: the reload after a reconnect finds the current line by
    // it, and FiyatYazClick names the line to the price window with it.
    OdemeAdsDetayData->setKeyField(QStringLiteral("SATIRID"));
    OdemeAdsDetayData->setReadOnly(true);
    // Without sorting the rows stay in the ID order of the query, which SIRA numbers and which
    // lets FiyatYazClick return to a row by its position.
    OdemeAdsDetayData->setSortingEnabled(false);
    OdemeAdsDetayData->setFilterRowVisible(false);
    OdemeAdsDetayData->setFilterBoxVisible(false);
    OdemeAdsDetayData->setNavigatorVisible(false);
    OdemeAdsDetayData->setRowsFitText(true);
    OdemeAdsDetayData->setAllColumnsInView(true);
    OdemeAdsDetayData->setDataSet(&lines_);

    BtnIndirIptalEt = button(QStringLiteral("İndirim İptal Et"), this);
    Btn_FiyatYaz = button(QStringLiteral("Fiyat Değiştir"), this);
    auto* gridBar = new QHBoxLayout;
    gridBar->addWidget(BtnIndirIptalEt);
    gridBar->addWidget(Btn_FiyatYaz);
    gridBar->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(gridBar);
    left->addWidget(OdemeAdsDetayData, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(buildAmounts());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(titleBar);
    layout->addLayout(body, 1);
    layout->addWidget(buildCustomerArea());
    // Touch-sized: never smaller than what its controls need, and wide enough for every column of
    // the lines where the screen has room.
    dialogs::screen::fit(*this, QSize(907, 572).expandedTo(QSize(sizeHint().width(), 0)));

    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnIndirIptalEt, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::IndirimIptalClick));
    connect(Btn_FiyatYaz, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::FiyatYazClick));
}

QWidget* TFOdemeAl::buildAmounts() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Next free grid row: the last widget placed in a row advances it, so the widgets of one row
    // must be added before that one.
    int row = 0;

    TxtSatisTutar = display(panel);
    TXTTOPLAM = display(panel);
    grid->addWidget(new QLabel(QStringLiteral("  Satış Tutarı"), panel), row, 0);
    grid->addWidget(TxtSatisTutar, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Genel Toplam "), panel), row, 0);
    grid->addWidget(TXTTOPLAM, row++, 1);

    grpIndirim = new QGroupBox(QStringLiteral(" %  İndirim  Tutarı"), panel);
    cmbIndirim = new QComboBox(grpIndirim);
    // Needed before the event filter is installed below, because lineEdit() is null for a combo
    // box that is not editable. With NoInsert a typed rate is used without joining the list.
    cmbIndirim->setEditable(true);
    cmbIndirim->setInsertPolicy(QComboBox::NoInsert);
    cmbIndirim->addItems({QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10"),
                          QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                          QStringLiteral("50"), QStringLiteral("100")});
    txtIndirimTutar = edit(grpIndirim);
    BtnOranIndirim = button(QStringLiteral("% Oran İndirim Yap"), grpIndirim);
    btnindirim = button(QStringLiteral("Tutar İndirim Yap"), grpIndirim);
    auto* discounts = new QGridLayout(grpIndirim);
    discounts->addWidget(cmbIndirim, 0, 0);
    discounts->addWidget(BtnOranIndirim, 0, 1);
    discounts->addWidget(txtIndirimTutar, 1, 0);
    discounts->addWidget(btnindirim, 1, 1);
    cmbIndirim->lineEdit()->installEventFilter(this);
    txtIndirimTutar->installEventFilter(this);
    grid->addWidget(grpIndirim, row++, 0, 1, 3);

    // One button and one edit per kind, in adjoining columns. The object name is "txt" plus the
    // key, for example txtKrediKarti or txtoda. k is captured by value, so each button keeps its
    // own kind.
    for (int k = 0; k < KindCount; ++k) {
        kindButtons[k] = button(text(kindInfo[k].caption), panel);
        kindButtons[k]->setToolTip(text(kindInfo[k].key));
        amountEdits[k] = edit(panel);
        amountEdits[k]->setObjectName(QStringLiteral("txt") + text(kindInfo[k].key));
        grid->addWidget(kindButtons[k], row, 0);
        grid->addWidget(amountEdits[k], row++, 1);
        connect(kindButtons[k], &QPushButton::clicked, this,
                command::slot([this, k] { PayAllByKind(Kind(k)); }));
    }
    txtNakit = amountEdits[Nakit];
    txtKrediKarti = amountEdits[KrediKarti];
    txtTicket = amountEdits[Ticket];
    txtoda = amountEdits[Oda];
    txtcari = amountEdits[Cari];
    // The room amount is only the one stored on the bill; the library books it at the completion.
    kindButtons[Oda]->setEnabled(false);
    txtoda->setEnabled(false);
    BtnNakitKalan = button(QStringLiteral("<"), panel);
    BtnCariKalan = button(QStringLiteral("<"), panel);
    // row now stands one past the kinds, so the offset leads back to a kind's own row. The kinds
    // fill rows 3 to 7 and row is 8: cash gets 8 - 5 + 0 = 3 and the account 8 - 5 + 4 = 7.
    grid->addWidget(BtnNakitKalan, row - KindCount + Nakit, 2);
    grid->addWidget(BtnCariKalan, row - KindCount + Cari, 2);

    TxAFISLI = new QCheckBox(QStringLiteral("FISLI"), panel);
    TxAFATURALI = new QCheckBox(QStringLiteral("FATURA"), panel);
    // The two boxes are indicators the user cannot click. Code sets them, and FaturaYapClick reads
    // the receipt box to decide which way to switch.
    TxAFISLI->setEnabled(false);
    TxAFATURALI->setEnabled(false);
    Btn_FaturaYap = button(QStringLiteral("Faturalı Satış Yap"), panel);
    auto* invoice = new QHBoxLayout;
    invoice->addWidget(TxAFISLI);
    invoice->addWidget(TxAFATURALI);
    invoice->addWidget(Btn_FaturaYap, 1);
    grid->addLayout(invoice, row++, 0, 1, 3);

    TxAACIKLAMA = edit(panel);
    TxAACIKLAMA->setMaxLength(250);
    grid->addWidget(new QLabel(QStringLiteral("Açıklama"), panel), row, 0);
    grid->addWidget(TxAACIKLAMA, row++, 1, 1, 2);
    TXTFaturaETTN = display(panel);
    TxtALAN = display(panel);
    txtFaturaNo = display(panel);
    TXTFaturaETTN->setEnabled(false);
    TxtALAN->setEnabled(false);
    txtFaturaNo->setEnabled(false);
    auto* documents = new QHBoxLayout;
    documents->addWidget(TXTFaturaETTN, 2);
    documents->addWidget(TxtALAN, 1);
    documents->addWidget(txtFaturaNo, 1);
    grid->addLayout(documents, row++, 0, 1, 3);

    // The keys type into the edit that has the focus: they never take it themselves.
    QGridLayout* keys = touchparts::keypadGrid(
        touchparts::amountKeyCaptions(), 6, panel, keypad,
        [this](const QString& caption) { TfMainFormShared::TouchKey(focusWidget(), caption); });
    grid->addLayout(keys, row++, 0, 1, 3);

    BtnSifirla = button(QStringLiteral("Sıfırla"), panel);
    Btn_Pavo = button(QStringLiteral("POS Ödeme İste "), panel);
    BtnHesapFis = button(QStringLiteral("Hesap Fişi Yazdır"), panel);
    btnYazdir = button(QStringLiteral("O&deme Al"), panel);
    auto* commands = new QGridLayout;
    commands->addWidget(BtnSifirla, 0, 0);
    commands->addWidget(Btn_Pavo, 0, 1);
    commands->addWidget(BtnHesapFis, 1, 0);
    commands->addWidget(btnYazdir, 1, 1);
    grid->addLayout(commands, row++, 0, 1, 3);

    connect(BtnOranIndirim, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::OranIndirimClick));
    connect(btnindirim, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::TutarIndirimClick));
    connect(BtnNakitKalan, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::RestToCash));
    connect(BtnCariKalan, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::RestToAccount));
    connect(Btn_FaturaYap, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::FaturaYapClick));
    connect(BtnSifirla, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::SifirlaClick));
    connect(Btn_Pavo, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::PavoClick));
    // Taking the payment and printing the bill slip share one method; the argument tells them
    // apart, 0 for the payment and 2 for the slip.
    connect(btnYazdir, &QPushButton::clicked, this, command::slot([this] { btnYazdirClick(0); }));
    connect(BtnHesapFis, &QPushButton::clicked, this, command::slot([this] { btnYazdirClick(2); }));
    return panel;
}

QWidget* TFOdemeAl::buildCustomerArea() {
    auto* area = new QWidget(this);
    pnlMusteriBaslik = new QToolButton(area);
    pnlMusteriBaslik->setText(QStringLiteral("Müşteri Cari İşlem Bilgileri"));
    pnlMusteriBaslik->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pnlMusteriBaslik->setArrowType(Qt::RightArrow);
    pnlMusteriBaslik->setCheckable(true);
    pnlMusteri = new QWidget(area);
    // Starts closed, in step with the unchecked button and its right arrow; from then on the
    // toggled handler keeps arrow and panel together.
    pnlMusteri->setVisible(false);

    TxAMUSTERIKODU = edit(pnlMusteri);
    TxAMUSTERIADI = edit(pnlMusteri);
    TxAMUSTERIADI->setMaxLength(250);
    TxAFUNVANI = edit(pnlMusteri);
    TxAFVD = edit(pnlMusteri);
    TxtFVDNO = edit(pnlMusteri);
    TxtFVDNO->installEventFilter(this);
    TxASonTarihKullanici = display(pnlMusteri);
    TxATICKETTURU = new QComboBox(pnlMusteri);
    TxATICKETTURU->addItems({QStringLiteral("Sodexo"), QStringLiteral("Paye"), QStringLiteral("Multinet"),
                             QStringLiteral("Ticket"), QStringLiteral("MetropolCard"),
                             QStringLiteral("Setcard")});
    TxATUR = new QComboBox(pnlMusteri);
    // SATIS must stay first: LoadBill falls back to index 0 when the stored type is not in this
    // list.
    TxATUR->addItems({QStringLiteral("SATIS"), QStringLiteral("IKRAM"), QStringLiteral("ZAYII")});
    BtnCariSil = button(QStringLiteral("Perakende"), pnlMusteri);
    Btn_CariSec = button(QStringLiteral("Müşteri Listesi"), pnlMusteri);
    BtnAdisyonYaz = button(QStringLiteral("Adis. Yaz"), pnlMusteri);

    auto* fields = new QGridLayout(pnlMusteri);
    // Places a caption and, one column further, its control, then hides the caption. For the tax
    // office this means columns 2 and 3, which is why the number box is added separately in column
    // 4.
    const auto labelled = [this, fields](int row, int column, const QString& label, QWidget* control) {
        auto* caption = new QLabel(label, pnlMusteri);
        fields->addWidget(caption, row, column);
        fields->addWidget(control, row, column + 1);
        caption->setVisible(false);
    };
    labelled(0, 0, QStringLiteral("M.Kodu :"), TxAMUSTERIKODU);
    labelled(0, 2, QStringLiteral("Müşteri Adı :"), TxAMUSTERIADI);
    labelled(1, 0, QStringLiteral("Fatura Cari Ünvanı :"), TxAFUNVANI);
    labelled(1, 2, QStringLiteral("Vergi Dai / No :"), TxAFVD);
    fields->addWidget(TxtFVDNO, 1, 4);
    fields->addWidget(TxASonTarihKullanici, 2, 0, 1, 2);
    fields->addWidget(TxATICKETTURU, 2, 2);
    fields->addWidget(TxATUR, 2, 3);
    fields->addWidget(BtnCariSil, 3, 0);
    fields->addWidget(Btn_CariSec, 3, 1);
    fields->addWidget(BtnAdisyonYaz, 3, 2);
    // The panel's controls start hidden: the customer reaches the bill through the customer list.
    for (QWidget* control :
         {static_cast<QWidget*>(TxAMUSTERIKODU), static_cast<QWidget*>(TxAMUSTERIADI),
          static_cast<QWidget*>(TxAFUNVANI), static_cast<QWidget*>(TxAFVD), static_cast<QWidget*>(TxtFVDNO),
          static_cast<QWidget*>(TxASonTarihKullanici), static_cast<QWidget*>(TxATICKETTURU),
          static_cast<QWidget*>(TxATUR), static_cast<QWidget*>(BtnCariSil),
          static_cast<QWidget*>(Btn_CariSec), static_cast<QWidget*>(BtnAdisyonYaz)})
        control->setVisible(false);

    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlMusteriBaslik);
    layout->addWidget(pnlMusteri);
    // Opening the panel does not reveal controls that were hidden explicitly above. They still
    // carry the bill's customer, and PayAllByKind takes the customer code from there.
    connect(pnlMusteriBaslik, &QToolButton::toggled, this, [this](bool open) {
        pnlMusteriBaslik->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        pnlMusteri->setVisible(open);
    });
    connect(BtnCariSil, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::CariSilClick));
    connect(Btn_CariSec, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::CariSecClick));
    connect(BtnAdisyonYaz, &QPushButton::clicked, this, command::slot(this, &TFOdemeAl::AdisyonYazClick));
    // Its pop-up menu: the bill on one of its print layouts.
    auto* layoutPrint = new QAction(QStringLiteral("Yazdırı Düzenle"), BtnAdisyonYaz);
    // Decided once, while the window is being built; the entry does not follow a later change.
    layoutPrint->setEnabled(PrintLayoutAvailable());
    connect(layoutPrint, &QAction::triggered, this, command::slot(this, &TFOdemeAl::YazdiriDuzenleClick));
    BtnAdisyonYaz->addAction(layoutPrint);
    BtnAdisyonYaz->setContextMenuPolicy(Qt::ActionsContextMenu);
    return area;
}

// --- Opening, loading -----------------------------------------------------------------------------------

int TFOdemeAl::Open(TDM& dm, TBilgiler& bilgiler, int adisyonId, QWidget* parent) {
    // The window lives on the stack and is gone when the modal run returns. A bill that is not
    // found gives a message from LoadBill, but the window is still shown, with empty boxes.
    TFOdemeAl window(dm, bilgiler, parent);
    window.SetBillId(adisyonId);
    window.LoadBill(QString::number(adisyonId));
    window.setWindowTitle(QStringLiteral("Fiş No: ") + QString::number(adisyonId));
    return dialogs::service().execModal(window);
}

void TFOdemeAl::SetBillId(int adisyonId) {
    AdisyonId = adisyonId;
    // Loads the lines alone; the bill's own fields need a separate LoadBill call.
    LoadLines();
}

void TFOdemeAl::LoadLines() {
    lines_.Load(AdisyonId);
}

void TFOdemeAl::LoadBill(const QString& adisyonIdText) {
    // This query object belongs to the data module, and FaturaYapClick uses it with another
    // SELECT. Each use therefore closes it and sets its SQL and parameter anew.
    db::Query& bill = dm_.QKAYITGOSTER;
    bill.close();
    bill.setSql(QStringLiteral("SELECT * FROM A_Adisyon WHERE ID = :ID"));
    bill.setParam(QStringLiteral("ID"), adisyonIdText.toInt());
    bill.open();
    // The boxes are not touched in this case, so they keep what they showed before.
    if (bill.isEmpty()) {
        dialogs::service().message(QStringLiteral("Adisyon bulunamadı: ") + adisyonIdText);
        return;
    }
    const auto put = [&bill](QLineEdit* control, const char* column) {
        control->setText(editTextOf(bill.value(QString::fromLatin1(column))));
    };
    put(TxATID, "ID");
    put(TxtSatisTutar, "STOPLAM");
    put(TXTTOPLAM, "TOPLAM");
    cmbIndirim->setEditText(editTextOf(bill.value(QStringLiteral("INDORAN"))));
    put(txtIndirimTutar, "INDTOPLAM");
    for (int k = 0; k < KindCount; ++k)
        put(amountEdits[k], kindInfo[k].column);
    put(TxAACIKLAMA, "ACIKLAMA");
    put(TXTFaturaETTN, "FaturaETTN");
    put(TxtALAN, "ALAN");
    put(txtFaturaNo, "FaturaNo");
    put(TxAMUSTERIKODU, "MUSTERIKODU");
    put(TxAMUSTERIADI, "MUSTERIADI");
    put(TxAFUNVANI, "FUNVANI");
    put(TxAFVD, "FVD");
    put(TxtFVDNO, "FVDNO");
    put(TxASonTarihKullanici, "SonTarihKullanici");
    // A ticket type that is not in the list gives -1, which leaves the box without a selection.
    TxATICKETTURU->setCurrentIndex(TxATICKETTURU->findText(bill.text(QStringLiteral("TICKETTURU"))));
    const int tur = TxATUR->findText(bill.text(QStringLiteral("TUR")));
    // An unknown or empty type counts as the first entry: IKRAM gives index 1, while a text not
    // found gives -1 and so 0, SATIS.
    TxATUR->setCurrentIndex(tur < 0 ? 0 : tur);
    TxAFISLI->setChecked(bill.toBool(QStringLiteral("FISLI")));
    TxAFATURALI->setChecked(bill.toBool(QStringLiteral("FATURALI")));
}

bool TFOdemeAl::SetCustomer(const QString& kodu) {
    db::Query customer(
        dm_.Conn,
        QStringLiteral("SELECT Kodu, Unvan, VD, VDNO FROM A_Musteri WHERE code_trim(Kodu) = :KODU"));
    // Both sides are trimmed, code_trim in the database and TrimCode here, so padding around a
    // stored or passed code does not prevent a match.
    customer.setParam(QStringLiteral("KODU"), TrimCode(kodu));
    customer.open();
    if (customer.isEmpty())
        return false;
    // Just the boxes are filled; nothing is written to the bill here. If the code was not found,
    // they were left as they were and the caller got false.
    TxAMUSTERIKODU->setText(TrimCode(customer.text(QStringLiteral("Kodu"))));
    TxAMUSTERIADI->setText(customer.text(QStringLiteral("Unvan")));
    TxAFUNVANI->setText(customer.text(QStringLiteral("Unvan")));
    TxAFVD->setText(customer.text(QStringLiteral("VD")));
    TxtFVDNO->setText(customer.text(QStringLiteral("VDNO")));
    return true;
}

void TFOdemeAl::showEvent(QShowEvent* event) {
    // Any text other than "0" switches the option on.
    const bool discounts = TDM::IniRead(Odeme, QStringLiteral("Indirim Goster"), QStringLiteral("0")) != u"0";
    // Open() loads the bill before the window is shown, so with discounts visible the rate set
    // here replaces the one LoadBill read from the bill.
    grpIndirim->setVisible(discounts);
    if (discounts)
        cmbIndirim->setEditText(bilgiler_.IndirimYuzdesi);
    const bool device = TDM::IniRead(Odeme, QStringLiteral("Pavo Entegrasyonu"), QStringLiteral("0")) != u"0";
    // Two conditions must hold: the setting is on and a payment device hook is installed. The
    // customer list button depends on its hook alone.
    Btn_Pavo->setVisible(device && hooks::installed<TPaymentDevice>());
    Btn_CariSec->setEnabled(hooks::installed<TPaymentCustomerChooser>());
    showSwitchCaption();
    QDialog::showEvent(event);
}

void TFOdemeAl::done(int result) {
    // Cleared before the dialog ends, so that a reconnect signal still waiting in the queue finds
    // no bill and reloads nothing.
    AdisyonId = 0;
    QDialog::done(result);
}

bool TFOdemeAl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == txtIndirimTutar || watched == cmbIndirim->lineEdit())) {
        switch (classifyAmountKey(static_cast<QKeyEvent*>(event)->text())) {
        case AmountKey::Pass:
            return false;
        case AmountKey::Drop:
            return true;
        case AmountKey::Comma:
            // insert() puts the comma at the cursor and replaces a selection, as a typed key
            // would. Returning true then keeps the original full stop out of the box.
            static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == TxtFVDNO) {
        const QString number = TxtFVDNO->text();
        // Only the length is tested: 10 or 11 characters pass, 9 bring the message and return the
        // focus to the box. An empty box is accepted, so the number can be left out.
        if (!number.isEmpty() && number != QuickCustomerNo && number.size() != 10 && number.size() != 11) {
            TDM::Info(QStringLiteral("11 haneli TC kimlik numarası yazılmalıdır."));
            TxtFVDNO->setFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Amounts and payment kinds ----------------------------------------------------------------------------

std::optional<Money> TFOdemeAl::amountOf(const QLineEdit* edit) {
    // Gives no value when the text cannot be read as an amount, which keeps bad input apart from a
    // real 0. The callers below then tell the user and stop.
    return Money::parseTyped(edit->text());
}

// Puts the whole bill on one payment kind. The step receives the kind and not the typed amount;
// the total it returns is what the box shows afterwards.
void TFOdemeAl::PayAllByKind(Kind kind) {
    if (kind == Cari) {
        const QString kodu = TrimCode(TxAMUSTERIKODU->text());
        if (kodu.isEmpty()) {
            TDM::Info(QStringLiteral("Cari bakiyeye yazmak icin oncelikle cari secin"));
            return;
        }
        // The customer box can hold a code that is not in A_Musteri, and debt must not be booked
        // on that. When the code is found, the box takes it over as stored, trimmed.
        const db::Value found =
            dm_.ScalarVar(QStringLiteral("SELECT Kodu FROM A_Musteri WHERE code_trim(Kodu) = :KODU"), {kodu});
        if (found.isNull()) {
            TDM::Info(QStringLiteral("Cari bulunamadı, lütfen cari seçiniz."));
            return;
        }
        TxAMUSTERIKODU->setText(TrimCode(found.toString()));
    }
    // The typed amount is not used in the step, but a text that is no amount stops the action
    // before anything is written.
    const std::optional<Money> own = amountOf(amountEdits[kind]);
    if (!own) {
        TDM::Info(QStringLiteral("Gecersiz para birimi girildi."));
        return;
    }
    amountEdits[kind]->setText(own->toEditText());

    const TBillStep step = kaydi_.PayAllByKind(AdisyonId, TOdemeKaydi::Tur(kind));
    if (!stepWritten(step))
        return;
    // The total comes from the step, not from the box on screen, which may be out of date. With a
    // total of 150 paid by Ticket the boxes read 0, 0, 150, 0, 0.
    for (int k = 0; k < KindCount; ++k)
        amountEdits[k]->setText(k == kind ? step.TOPLAM.toEditText() : QStringLiteral("0"));

    // This option needs exactly "1", unlike the two read in showEvent. It changes the two check
    // boxes in the window; no write to the bill follows here.
    if (kind == KrediKarti && TDM::IniRead(Odeme, QStringLiteral("Kredi kartiyla satislar faturali olsun"),
                                           QStringLiteral("0")) == u"1") {
        TxAFATURALI->setChecked(true);
        TxAFISLI->setChecked(false);
    }
}

// Sets cash to the total less the other kinds, in the box alone. With a total of 100, card 30 and
// ticket 20, cash becomes 50 whatever it held before, so pressing again changes nothing. If the
// others exceed the total, the result is negative.
void TFOdemeAl::RestToCash() {
    const std::optional<Money> total = amountOf(TXTTOPLAM);
    Money others;
    for (int k = 0; k < KindCount; ++k) {
        const std::optional<Money> amount = amountOf(amountEdits[k]);
        if (!total || !amount) {
            TDM::Info(QStringLiteral("Gecersiz para birimi girildi."));
            return;
        }
        if (k != Nakit)
            others += *amount;
    }
    txtNakit->setText((*total - others).toEditText());
}

// Unlike RestToCash this subtracts all the kinds. With a total of 100 and cash 40, an empty
// account (0) becomes 100 - 40 = 60; pressed again it is 100 - 100 = 0.
void TFOdemeAl::RestToAccount() {
    const std::optional<Money> total = amountOf(TXTTOPLAM);
    Money all;
    for (const QLineEdit* amountEdit : amountEdits) {
        const std::optional<Money> amount = amountOf(amountEdit);
        if (!total || !amount) {
            TDM::Info(QStringLiteral("Gecersiz para birimi girildi."));
            return;
        }
        all += *amount;
    }
    // The account's own amount counts too, so that a second press in a row leaves 0.
    txtcari->setText((*total - all).toEditText());
}

void TFOdemeAl::SifirlaClick() {
    // The reset is refused when both the ETTN and the invoice number are filled in; one of them
    // alone does not stop it.
    if (!TXTFaturaETTN->text().trimmed().isEmpty() && !txtFaturaNo->text().trimmed().isEmpty()) {
        TDM::Info(TBillStep::PaidMessage);
        return;
    }
    // Read again after the reset, so the boxes show what the database now holds rather than
    // assumed zeros.
    if (stepWritten(kaydi_.ResetPayments(AdisyonId)))
        LoadBill(QString::number(AdisyonId));
}

// Every handler that changes the bill passes its step through here and goes on only after true. On
// false the user has already been told, so the caller just returns and must not change the boxes
// as if the write had happened.
bool TFOdemeAl::stepWritten(const TBillStep& step) {
    if (step.Acik)
        return true;
    showBillNoLongerOpen(TBillStep::ClosedMessage);
    return false;
}

TBillRefusal TFOdemeAl::BillRefusal() {
    // Tell() is given two ways to go on: show the bill as it now is, or leave the window. Both
    // lambdas hold this, so the result must not be kept beyond the life of the window.
    return {.ShowAsItNowIs =
                [this] {
                    LoadBill(QString::number(AdisyonId));
                    LoadLines();
                    showSwitchCaption();
                },
            .Leave = [this] { reject(); }};
}

void TFOdemeAl::showBillNoLongerOpen(const QString& closedMessage) {
    BillRefusal().Tell(dm_.Conn, AdisyonId, closedMessage);
}

// --- Receipt or invoice, price, device ----------------------------------------------------------------

void TFOdemeAl::showSwitchCaption() {
    // The caption names the change on offer, not the present state: a receipt bill offers the
    // invoice and the other way round.
    Btn_FaturaYap->setText(TxAFISLI->isChecked() ? QStringLiteral("Faturalı Satış Yap")
                                                 : QStringLiteral("Fişli Satış Yap"));
}

void TFOdemeAl::FaturaYapClick() {
    if (AdisyonId <= 0)
        return;
    // The receipt box gives the new state directly: checked means the bill is a receipt now, so
    // true is passed and it becomes invoiced; unchecked turns it back.
    if (!stepWritten(kaydi_.SetInvoiced(AdisyonId, TxAFISLI->isChecked())))
        return;
    db::Query& bill = dm_.QKAYITGOSTER;
    bill.close();
    // Reads the two flags and not the whole bill, so that payment amounts typed but not yet
    // written stay in their boxes. LoadBill would overwrite them.
    bill.setSql(QStringLiteral("SELECT FATURALI, FISLI FROM A_Adisyon WHERE ID = :ID"));
    bill.setParam(QStringLiteral("ID"), AdisyonId);
    bill.open();
    if (!bill.isEmpty()) {
        TxAFATURALI->setChecked(bill.toBool(QStringLiteral("FATURALI")));
        TxAFISLI->setChecked(bill.toBool(QStringLiteral("FISLI")));
    }
    showSwitchCaption();
}

void TFOdemeAl::FiyatYazClick() {
    if (!bilgiler_.KasaYetkisi) {
        TDM::Info(QStringLiteral("Kasa yetkiniz bulunmamaktadir."));
        return;
    }
    // Whether the bill is still open is decided when the line is read and when its price is saved.
    if (OdemeAdsDetayData->recordCount() == 0)
        return;
    // Remembered as a position because the lines are loaded again below.
    const int row = OdemeAdsDetayData->controller().currentRow();
    if (row < 0) {
        TDM::Info(QStringLiteral("Kayit secin"));
        return;
    }
    const std::optional<TBillStep> step =
        OpenLinePriceChange(dm_, bilgiler_, AdisyonId,
                            OdemeAdsDetayData->controller().value(row, QStringLiteral("SATIRID")).toInt());
    // No step at all is not a refusal: the method then goes on to the reload. It stops only when a
    // step came back for a bill that is no longer open.
    if (step && !stepWritten(*step))
        return;
    // The window's step recomputes the bill; whatever it did, the bill is shown as it now is.
    LoadBill(QString::number(AdisyonId));
    LoadLines();
    // The former row is kept within the list: if row 4 was current and 4 lines remain, min(4, 3)
    // selects row 3. An empty list is skipped, as the limit would be -1.
    if (OdemeAdsDetayData->recordCount() > 0)
        OdemeAdsDetayData->controller().setCurrentRow(std::min(row, OdemeAdsDetayData->recordCount() - 1));
}

void TFOdemeAl::PavoClick() {
    // A device document of a reopened bill is asked about by the device payment itself.
    if (!dm_.IsBillOpen(AdisyonId)) {
        // The device check passes PaidMessage, whereas stepWritten uses ClosedMessage; the choice
        // between reloading and leaving is the same for both.
        showBillNoLongerOpen(TBillStep::PaidMessage);
        return;
    }
    const TPaymentDevice::Function pay = hooks::get<TPaymentDevice>();
    if (!pay)
        return;
    // The session's bill ID is set before the device payment is called, so that code reading it
    // there finds this bill. Afterwards the window closes without looking at a result.
    bilgiler_.AdisyonId = AdisyonId;
    pay(AdisyonId);
    reject();
}

// --- Customer area ------------------------------------------------------------------------------------

void TFOdemeAl::CariSilClick() {
    if (AdisyonId <= 0)
        return;
    if (!stepWritten(dm_.SetBillCustomer(AdisyonId, {QString(), QStringLiteral("Perakende satış"), QString(),
                                                     QString(), QString(), QuickCustomerNo})))
        return;
    // The boxes change only after the bill has been written, so a refused change leaves the
    // previous customer visible. They are set to the same values without loading the bill, which
    // keeps the typed amounts.
    TxAMUSTERIKODU->clear();
    TxAFUNVANI->clear();
    TxAFVD->clear();
    TxAMUSTERIADI->setText(QStringLiteral("Perakende satış"));
    TxtFVDNO->setText(QuickCustomerNo);
}

void TFOdemeAl::CariSecClick() {
    // Without an installed chooser nothing happens; showEvent disables the button in that case.
    if (const TPaymentCustomerChooser::Function choose = hooks::get<TPaymentCustomerChooser>())
        choose(*this, AdisyonId);
}

void TFOdemeAl::AdisyonYazClick() {
    // A failure while sending the slip is turned into a message of its own, and the window stays
    // open for another try.
    command::attempt([this] { dm_.AfterEBill(AdisyonId); },
                     [](const QString& message) {
                         dialogs::service().message(
                             QStringLiteral("Adisyon fişi gönderilirken hata oluştu: ") + message);
                     });
}

void TFOdemeAl::YazdiriDuzenleClick() {
    bool ok = false;
    // The ID comes from the box LoadBill filled. If no bill was loaded the box is empty, the
    // conversion fails and nothing is changed or printed.
    const int adisyonId = TxATID->text().trimmed().toInt(&ok);
    if (!ok) {
        dialogs::service().message(QStringLiteral("Geçerli bir Adisyon ID giriniz."));
        return;
    }
    // The steps after this, a refusal's reload included, work on the window's own bill ID, so it
    // is set to the one just read.
    AdisyonId = adisyonId;
    // Only an open bill is made a receipt; a refused one is not printed.
    if (!stepWritten(kaydi_.SetInvoiced(adisyonId, false)))
        return;
    // The window shows the bill as stored, so that the payment keeps it a receipt.
    TxAFISLI->setChecked(true);
    TxAFATURALI->setChecked(false);
    showSwitchCaption();
    // The bill layouts read the bill, its lines with their products and its customer.
    const auto close = qScopeGuard([this] {
        // Runs on every way out, also when one of the opens below throws, so the data module's
        // shared queries are not left open.
        dm_.Q1.close();
        dm_.Q2.close();
        dm_.Q3.close();
    });
    const auto open = [](db::Query& query, const QString& sql, const db::Value& key) {
        query.close();
        query.setSql(sql);
        // The key is bound by position, so the helper serves all three statements although their
        // parameters have different names; each must have exactly one.
        query.setParams({key});
        query.open();
    };
    open(dm_.Q1, QStringLiteral("SELECT * FROM A_Adisyon WHERE ID = :ID"), adisyonId);
    // The inner join drops a line whose product is not in URUN, whereas the window's grid, with
    // its left join, still lists it.
    open(dm_.Q2,
         QStringLiteral("SELECT * FROM A_AdsSatir S INNER JOIN URUN U ON S.URUNKODU = U.KODU "
                        "WHERE S.FISID = :FISID ORDER BY S.ID"),
         adisyonId);
    open(dm_.Q3, QStringLiteral("SELECT * FROM A_Musteri WHERE code_trim(KODU) = :KODU"),
         TrimCode(TxAMUSTERIKODU->text()));
    // The layout works from the three queries, and the guard closes them when this method ends, so
    // the call must come last and while they are open.
    PrintLayout({BillLayoutReport, QString::number(adisyonId), {}, this});
}

void TFOdemeAl::notifyAdDisplay(bool flag) {
    // The display hook is optional; without one the call does nothing, so callers need not check
    // for it.
    if (const TPaymentAdDisplay::Function notify = hooks::get<TPaymentAdDisplay>())
        notify(flag);
}
