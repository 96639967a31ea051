/*
 * Lets the user browse, search and maintain the customers of A_Musteri as cards, and pick one for
 * a bill. customerListDesign tells the base window which steps and rights its commands need; the
 * buttons and menu entries call those commands, while CreateEditor and PrepareNewRecord supply the
 * customer card. The constructor loads no rows, so Open and ChooseForBill fill the list before
 * showing it. For a bill, Mode, AdisyonId and BillRefusal must be set before the modal run;
 * BTN_SECClick then writes the current customer into the bill and leaves it in Secilen, which
 * ChooseForBill returns.
 */
#include "FMusteriListe.h"

#include "FMusteriIsl.h"
#include "KeyPreview.h"
#include "core/DMUnit.h"
#include "core/FOdemeAl.h"
#include "core/TouchKeyboard.h"
#include "platform/dialogs/DialogService.h"
#include "platform/grid/CardView.h"
#include "shared/Routines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// ID breaks ties, so customers with the same title keep a fixed order from one load to the next;
// the search below sorts the same way.
const QString AllCustomers = QStringLiteral("SELECT * FROM A_Musteri ORDER BY Unvan ASC, ID ASC");
// LIKE wildcards typed into the search field keep their meaning; a backslash is plain text.
const QString SearchCustomers =
    QStringLiteral("SELECT * FROM A_Musteri WHERE Unvan ILIKE :ARA ESCAPE '' OR Kodu ILIKE :ARA ESCAPE '' "
                   "ORDER BY Unvan ASC, ID ASC");

TListDesign customerListDesign() {
    TListDesign design;
    design.table = QStringLiteral("A_Musteri");
    // No right: the cashier adds a package customer while taking a delivery order, and the
    // card's own rules apply.
    design.newRecord = {};
    design.show = {{TListStep::RowSilent}, {}};
    design.remove = {
        {TListStep::Row, TListStep::Lock, TListStep::Guards, TListStep::Right, TListStep::Confirm},
        {QStringLiteral("Tanimlar"), QStringLiteral("SIL")}};
    design.print = {{TListStep::Row, TListStep::Right},
                    {QStringLiteral("Musteri"), QStringLiteral("YAZDIR")}};
    design.excel = {{TListStep::Row, TListStep::Right},
                    {QStringLiteral("Tanimlar"), QStringLiteral("RAPOR")}};
    design.deleteQuestion = QStringLiteral("Kayıt Silme Geri dönüşü yoktur\r\nSilinsin mi?");
    design.guardField = QStringLiteral("Kodu");
    // Each guard pairs a count of the rows that still use the customer's code with the text for
    // the user. :KODU stands for the code named by guardField, and both sides go through code_trim
    // so that they are compared in the same form.
    design.guards = {
        {QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE code_trim(MUSTERIKODU) = code_trim(:KODU)"),
         QStringLiteral("-Hareketi Var Hareketlerini Silin /")},
        {QStringLiteral("SELECT COUNT(*) FROM A_MusIslem WHERE code_trim(KODU) = code_trim(:KODU)"),
         QStringLiteral("-Müşteri Hareketi Var Hareketlerini Silin /")},
    };
    design.reportName = QStringLiteral("Musteri Listesi");
    design.anyModule = true;
    design.layoutFile = QStringLiteral("CariListe.grid");
    return design;
}

// By default a field starts a new line of the card and is visible. item("Grup", false) clears
// newLine to keep Grup beside ID, and item("TEL4", false, false) also hides the field while
// leaving it among the card's items.
grid::CardItem item(const char* field, bool newLine = true, bool visible = true) {
    grid::CardItem card;
    card.column.field = QLatin1String(field);
    card.column.visible = visible;
    card.newLine = newLine;
    return card;
}

} // namespace

TFMusteriListe::TFMusteriListe(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, customerListDesign(), parent)
    , QMusteriListe(dm.Conn)
    , K_(new grid::CardView(this))
    , Edit1(records::searchBox(QStringLiteral("Edit1"), this))
    , btn_Klavye(records::commandButton(QStringLiteral("Klavye Aç"), this))
    , btn_Liste(records::commandButton(QStringLiteral("Tüm Liste"), this))
    , btn_Paket(records::commandButton(QStringLiteral("Paket Müşteriler"), this))
    , Btn_Ekle(records::commandButton(QStringLiteral("Yeni Kayıt"), this))
    , BTN_GOSTER(records::commandButton(QStringLiteral("Göster"), this))
    , BTN_SEC(records::commandButton(QStringLiteral("F6 Seç Kapat"), this))
    , BTN_YAZDIR(records::commandButton(QStringLiteral("F12 Yazdır"), this))
    , btn_kapat(records::commandButton(QStringLiteral("Kapat"), this))
    , GridMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("TFMusteriListe"));
    setWindowTitle(QStringLiteral("Müşteri Listesi"));

    K_->setObjectName(QStringLiteral("K_"));
    K_->setItems({item("ID"), item("Grup", false), item("Kodu", false), item("Unvan"), item("Adres1"),
                  item("Adres2"), item("Adres3"), item("Adres4"), item("TEL"), item("TEL1", false),
                  item("TEL2"), item("TEL3", false), item("TEL4", false, false), item("VD"),
                  item("VDNO", false), item("NOTE", false), item("MAIL", false),
                  item("KULLANICI", true, false), item("SonTarihKullanici", true, false)});
    K_->setCardWidth(300);
    K_->setAutoCardWidth(true);
    K_->setIncrementalSearch(true);
    K_->setFilterBoxVisible(true);
    K_->setFilterActive(true);
    K_->setNavigatorVisible(true);
    setView(K_, &QMusteriListe);
    buildMenu();
    K_->setPopupMenu(GridMenu);

    // Hidden unless ChooseForBill shows it. It still has its place in the button row below,
    // because a Qt layout gives a hidden widget no space.
    BTN_SEC->setVisible(false);
    BTN_YAZDIR->setEnabled(PrintAvailable());
    // Without a focus policy a tap on this button leaves the focus in the search field, so what is
    // typed on the touch keyboard arrives there.
    btn_Klavye->setFocusPolicy(Qt::NoFocus);
    connect(btn_Liste, &QPushButton::clicked, this, command::slot([this] { TumListeClick(); }));
    connect(btn_Paket, &QPushButton::clicked, this, command::slot([this] { TumListeClick(); }));
    connect(Btn_Ekle, &QPushButton::clicked, this, command::slot([this] { NewCommand(); }));
    connect(BTN_GOSTER, &QPushButton::clicked, this, command::slot([this] { ShowCommand(); }));
    connect(BTN_SEC, &QPushButton::clicked, this, command::slot([this] { BTN_SECClick(); }));
    connect(BTN_YAZDIR, &QPushButton::clicked, this, command::slot([this] { PrintCommand(); }));
    connect(btn_kapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_Klavye, &QPushButton::clicked, this, command::slot([] {
                StartTouchKeyboard(
                    QStringLiteral("C:\\Program Files\\Common Files\\microsoft shared\\ink\\TabTip.exe"));
            }));
    connect(Edit1, &QLineEdit::textChanged, this, command::slot([this] { Edit1Change(); }));
    // The search has already run with each change of the text, so Enter has nothing to start and
    // only moves on to the cards found.
    keys()->bindEnter(Edit1, [this] { K_->setFocus(); });

    auto* searchLabel = new QLabel(QStringLiteral("&Ara (Ünvan / Kod):"), this);
    searchLabel->setFont(Edit1->font());
    // The buddy makes the & in the label work: Alt+A puts the cursor into the search field.
    searchLabel->setBuddy(Edit1);
    auto* top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(Edit1, 1);
    top->addWidget(btn_Klavye);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btn_Liste, btn_Paket, Btn_Ekle, BTN_GOSTER, BTN_SEC})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(BTN_YAZDIR);
    buttons->addWidget(btn_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(K_, 1);
    layout->addLayout(buttons);
    resize(1000, 700);
}

// Deleting, exporting, resetting the lock and storing the layout have no button in this window;
// this menu offers them. Printing is enabled under the same condition as its button, so the two
// must be changed together.
void TFMusteriListe::buildMenu() {
    GridMenu->addAction(QStringLiteral("Yeni Kayıt"), this, command::slot([this] { NewCommand(); }));
    GridMenu->addAction(QStringLiteral("Göster"), this, command::slot([this] { ShowCommand(); }));
    GridMenu->addAction(QStringLiteral("Seçili Kayıtı Sil"), this,
                        command::slot([this] { DeleteCommand(); }));
    GridMenu->addAction(QStringLiteral("Rapor Önizleme"), this, command::slot([this] { PrintCommand(); }))
        ->setEnabled(PrintAvailable());
    GridMenu->addAction(QStringLiteral("Liste > Ecxel Aktar"), this,
                        command::slot([this] { ExcelCommand(); }));
    QMenu* helpers = GridMenu->addMenu(QStringLiteral("Yardımcı İşlemler"));
    helpers->addAction(QStringLiteral("Kayıt Mod Değiştir"), this,
                       command::slot([this] { LockResetCommand(); }));
    helpers->addAction(QStringLiteral("Listeyi Kaydet"), this,
                       command::slot([this] { StoreLayoutCommand(); }));
}

// Mode stays empty and AdisyonId 0, so nothing can be written into a bill from a list opened this
// way.
void TFMusteriListe::Open(TDM& dm, QWidget* parent) {
    TFMusteriListe list(dm, parent);
    list.TumListeClick();
    dialogs::service().execModal(list);
}

// The result is taken from Secilen, not from how the dialog ended. Secilen is filled only after
// the bill was written, so closing the list or a refused bill both give an empty result.
std::optional<TSecilenMusteri> TFMusteriListe::ChooseForBill(TDM& dm, int adisyonId, QWidget* parent,
                                                             TBillRefusal refusal) {
    TFMusteriListe list(dm, parent);
    list.TumListeClick();
    list.BTN_SEC->setVisible(true);
    list.Mode = QStringLiteral("OdemeAl");
    list.AdisyonId = adisyonId;
    list.BillRefusal = std::move(refusal);
    dialogs::service().execModal(list);
    return list.Secilen;
}

// A customer returned here is already in the bill. If SetCustomer then fails, only the payment
// window lacks the customer, and the message names the code so that the user can find it again.
void TFMusteriListe::ChooseForPayment(TDM& dm, TFOdemeAl& window, int adisyonId) {
    const auto chosen = ChooseForBill(dm, adisyonId, &window, window.BillRefusal());
    if (chosen && !window.SetCustomer(chosen->Kodu))
        TDM::Info(QStringLiteral(
                      "Seçilen cari (%1) bulunamadı; başka bir kullanıcı silmiş ya da kodunu değiştirmiş "
                      "olabilir. Lütfen cariyi listeden yeniden seçin.")
                      .arg(chosen->Kodu));
}

void TFMusteriListe::TumListeClick() {
    Reload(AllCustomers, {}, true);
}

void TFMusteriListe::Edit1Change() {
    // Typing "ali" binds "%ali%", which finds the text anywhere in title or code, in upper or
    // lower case. An emptied field binds "%%", which matches every customer that has a title or a
    // code.
    Reload(SearchCustomers, {u'%' + Edit1->text() + u'%'}, false);
}

void TFMusteriListe::BTN_SECClick() {
    if (CurrentId().isEmpty())
        return;
    // Must be set before writeIntoBill, which reads it. It is also set when the choice ends
    // without a bill being written, so a filled SecilenKodu alone does not prove success.
    SecilenKodu = TrimCode(CurrentText(QStringLiteral("Kodu")));
    if (AdisyonId <= 0 || SecilenKodu.isEmpty())
        return;
    // This mode writes the bill but leaves Secilen empty; the opener finds only the code, in
    // SecilenKodu.
    if (Mode == u"MainPaketCariSec") {
        if (writeIntoBill())
            accept();
    } else if (Mode == u"OdemeAl") {
        // A refused bill has already closed the list inside writeIntoBill, so nothing may be
        // accepted here afterwards.
        if (!writeIntoBill())
            return;
        Secilen = TSecilenMusteri{SecilenKodu, CurrentText(QStringLiteral("Unvan")),
                                  CurrentText(QStringLiteral("VD")), CurrentText(QStringLiteral("VDNO"))};
        accept();
    } else if (Mode == u"Fatura") {
        // Nothing is written into the bill in this mode: the list closes with the code in
        // SecilenKodu. With an unknown or empty Mode the list stays open.
        accept();
    }
}

bool TFMusteriListe::writeIntoBill() {
    // Written at once, before the payment: the bill keeps the customer even if it is not paid.
    const QString unvan = CurrentText(QStringLiteral("Unvan"));
    // The values go by position, and the title is passed twice, as second and third. Acik tells
    // whether the bill was still open; only then does the choice count.
    if (dm_.SetBillCustomer(AdisyonId,
                            {SecilenKodu, unvan, unvan, CurrentText(QStringLiteral("Adres1")),
                             CurrentText(QStringLiteral("VD")), CurrentText(QStringLiteral("VDNO"))})
            .Acik)
        return true;
    // The list is closed first, so the message does not appear over a list that can no longer
    // serve the bill. reject does not leave this function, so the members are still usable for
    // Tell.
    reject();
    BillRefusal.Tell(dm_.Conn, AdisyonId);
    return false;
}

// The caller owns the card through the unique_ptr although it has this window as parent; a Qt
// child deleted early removes itself from its parent, so it is not deleted twice.
std::unique_ptr<TRecordEditWindow> TFMusteriListe::CreateEditor() {
    return std::make_unique<TFMusteriIsl>(dm_, this);
}

// The cast is unchecked and relies on CreateEditor making a TFMusteriIsl; a different card there
// needs a change here too.
void TFMusteriListe::PrepareNewRecord(TRecordEditWindow& editor) {
    static_cast<TFMusteriIsl&>(editor).TXTGrup->setText(QStringLiteral("PAKET"));
}
