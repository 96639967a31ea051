/*
 * Shows the account movements of one customer with their balance and lets them be added, deleted,
 * narrowed by date and printed. OpenCustomer has to run first: it loads the rows and puts the code
 * into lkodu, and from then on that label is where the customer's code is kept. BtnTarihAcikClick
 * and PrepareNewRecord read it back from there. The balance is worked out from the rows in
 * QMusIsl, so showBalance comes after the step that may change them. The inherited commands work
 * from statementDesign and get their editor from CreateEditor.
 */
#include "FMusteriDetay.h"

#include "FMusteriHareketIsl.h"
#include "KeyPreview.h"
#include "MusteriHesabi.h"
#include "core/DMUnit.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"
#include "shared/Routines.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rights belong to two forms: adding, showing and printing ask under "Musteri", deleting under
// "Tanimlar". A user may therefore be able to add movements without being able to delete them, and
// the lambda takes the form as an argument.
TListDesign statementDesign() {
    const auto right = [](const char* form, const char* name) {
        return TListRight{QLatin1String(form), QLatin1String(name)};
    };
    TListDesign design;
    design.table = QStringLiteral("A_MusIslem");
    design.noRowMessage = QStringLiteral("Kayit Yok");
    design.newRecord = {{TListStep::Right}, right("Musteri", "EKLE")};
    design.show = {{TListStep::Right, TListStep::Row, TListStep::Lock},
                   right("Musteri", "DETAY"),
                   QStringLiteral("Yetkiniz Yok")};
    design.remove = {{TListStep::Row, TListStep::Lock, TListStep::Right, TListStep::Confirm},
                     right("Tanimlar", "SIL"),
                     QStringLiteral("Yetkiniz yok.")};
    design.print = {{TListStep::Right, TListStep::Row}, right("Musteri", "YAZDIR")};
    design.deleteQuestion = QStringLiteral("Kayit Silme Geri dönüşü yoktur\r\nSilinsin mi?");
    design.reportName = QStringLiteral("Müşteri Hareket Listesi");
    return design;
}

QList<grid::Column> movementColumns() {
    using grid::Format;
    using grid::Summary;
    // BORC and ALACAK are each summed in their own column; the balance is not a column and appears
    // in LBakiye.
    const auto amount = [](const char* field) {
        return grid::Column{
            .field = QLatin1String(field), .width = 120, .format = Format::Amount, .summary = Summary::Sum};
    };
    return {{.field = QStringLiteral("ID"), .width = 80, .summary = Summary::Count},
            {.field = QStringLiteral("KODU"), .width = 90},
            {.field = QStringLiteral("TARIH"), .width = 170, .format = Format::DateTime},
            {.field = QStringLiteral("ACOUNTER"), .width = 120},
            {.field = QStringLiteral("DEPT"), .width = 70},
            {.field = QStringLiteral("ENO"), .width = 180},
            amount("BORC"),
            amount("ALACAK"),
            {.field = QStringLiteral("ACIKLAMA"), .caption = QStringLiteral("Açıklama"), .width = 200},
            {.field = QStringLiteral("KULLANICI"),
             .caption = QStringLiteral("Kayıt Tarih Kullanıcı"),
             .width = 200},
            {.field = QStringLiteral("SonTarihKullanici"), .width = 170}};
}

// Makes both pickers, called from the constructor's initializer list with today by dm.Clock(), so
// the range starts as today to today. The first rows do not follow it: OpenCustomer loads without
// the pickers, and they count once "Tarih Aralığı" is clicked.
QDateEdit* datePicker(const QDate& day, QWidget* parent) {
    auto* picker = new QDateEdit(day, parent);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setCalendarPopup(true);
    picker->setFont(dialogs::touch::font(12, true));
    picker->setMinimumHeight(dialogs::touch::ButtonHeight);
    return picker;
}

} // namespace

// dm.Screen may be null; DepartmanKodu is then empty and a new movement starts without a
// department. C++ initialises members in the order the header declares them, so a new member
// belongs at the same place in both lists.
TFMusteriDetay::TFMusteriDetay(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, statementDesign(), parent)
    , DepartmanKodu(dm.Screen ? dm.Screen->bilgiler().DepartmanKodu : QString())
    , QMusIsl(dm.Conn)
    , Baslik(new QGroupBox(this))
    , lkodu(new QLabel(this))
    , LBakiye(new QLabel(this))
    , dtBas(datePicker(dm.Clock().date(), this))
    , dtSon(datePicker(dm.Clock().date(), this))
    , GridMusIsl(new grid::GridView(this))
    , Btn_Ekle(records::commandButton(QStringLiteral("F2 Yeni Kayıt"), this))
    , Btn_Detay(records::commandButton(QStringLiteral("F6 Kayıt Göster"), this))
    , BtnTarihAcik(records::commandButton(QStringLiteral("Tarih Aralığı"), this))
    , Btn_Yazdir(records::commandButton(QStringLiteral("F12 Yazdır"), this))
    , AdvGlowButton6(records::commandButton(QStringLiteral("Seçili Ads. Detayı Yazdır"), this))
    , Btn_Kapat(records::commandButton(QStringLiteral("Kapat"), this))
    , GridMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("TFMusteriDetay"));
    setWindowTitle(QStringLiteral("Cari Detay İşlemleri"));

    GridMusIsl->setObjectName(QStringLiteral("GridMusIsl"));
    GridMusIsl->setColumns(movementColumns());
    GridMusIsl->setRowHeight(30);
    GridMusIsl->setHeaderHeight(25);
    GridMusIsl->setFilterRowVisible(true);
    GridMusIsl->setFilterRowHint(QStringLiteral("Arama İşlemi için tıklayınız."));
    GridMusIsl->setFilterActive(true);
    setView(GridMusIsl, &QMusIsl);
    buildMenu();
    GridMusIsl->setPopupMenu(GridMenu);

    Btn_Yazdir->setEnabled(PrintAvailable());
    connect(Btn_Ekle, &QPushButton::clicked, this, command::slot([this] { Btn_EkleClick(); }));
    connect(Btn_Detay, &QPushButton::clicked, this, command::slot([this] { ShowCommand(); }));
    connect(BtnTarihAcik, &QPushButton::clicked, this, command::slot([this] { BtnTarihAcikClick(); }));
    connect(Btn_Yazdir, &QPushButton::clicked, this, command::slot([this] { PrintCommand(); }));
    connect(AdvGlowButton6, &QPushButton::clicked, this, command::slot([this] { AdvGlowButton6Click(); }));
    connect(Btn_Kapat, &QPushButton::clicked, this, &QDialog::reject);
    // F2 goes through Btn_EkleClick and not straight to NewCommand, so the balance is refreshed
    // after it just as after the button.
    keys()->bind(Qt::Key_F2, command::slot([this] { Btn_EkleClick(); }));
    keys()->bind(Qt::Key_F6, command::slot([this] { ShowCommand(); }));
    keys()->bind(Qt::Key_F12, command::slot([this] { PrintCommand(); }));

    const QFont heading = dialogs::touch::font(13, true);
    lkodu->setFont(heading);
    LBakiye->setFont(heading);
    LBakiye->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* headingLayout = new QHBoxLayout(Baslik);
    headingLayout->addWidget(lkodu);
    headingLayout->addStretch(1);
    headingLayout->addWidget(dtBas);
    headingLayout->addWidget(dtSon);
    headingLayout->addWidget(BtnTarihAcik);
    headingLayout->addStretch(1);
    headingLayout->addWidget(LBakiye);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Btn_Ekle, Btn_Detay, AdvGlowButton6})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Yazdir);
    buttons->addWidget(Btn_Kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Baslik);
    layout->addWidget(GridMusIsl, 1);
    layout->addLayout(buttons);
    dialogs::screen::fit(*this, {1000, 680});
}

// The close happens while the grid is still there; the member query is destroyed next, and the
// child widgets after it in the base destructor.
TFMusteriDetay::~TFMusteriDetay() {
    QMusIsl.close();
}

void TFMusteriDetay::buildMenu() {
    GridMenu->addAction(QStringLiteral("Göster"), this, command::slot([this] { ShowCommand(); }));
    // Goes through DeleteClick so that the balance follows; DeleteCommand alone has no call to
    // showBalance in this class.
    GridMenu->addAction(QStringLiteral("Seçili Kayıtı Sil"), this, command::slot([this] { DeleteClick(); }));
    GridMenu->addAction(QStringLiteral("Rapor Önizleme"), this, command::slot([this] { PrintCommand(); }))
        ->setEnabled(PrintAvailable());
    GridMenu->addAction(QStringLiteral("Liste > Ecxel Aktar"), this,
                        command::slot([this] { ExcelCommand(); }));
    QMenu* helpers = GridMenu->addMenu(QStringLiteral("Yardımcı İşlemler"));
    helpers->addAction(QStringLiteral("Kayıt Mod Değiştir"), this,
                       command::slot([this] { LockResetCommand(); }));
}

// Reload comes before showBalance, because the balance is computed from the loaded rows; the other
// way round the label would show the figure of the previous ones. The code goes into lkodu exactly
// as given, since later queries and new movements take the label's text as the code. Formatting
// that text for display would change which customer they address.
void TFMusteriDetay::OpenCustomer(const QString& kodu, const QString& unvan) {
    const TStatement movements = musterihesabi::Movements(kodu);
    Reload(movements.sql, movements.params, false);
    Baslik->setTitle(unvan);
    lkodu->setText(kodu);
    showBalance();
}

// Works on the query's rows. Once a date range has been loaded, QMusIsl holds that result and the
// figure is worked out from it alone, not from the rows OpenCustomer had loaded.
db::Money TFMusteriDetay::CalcBalance() const {
    return musterihesabi::Balance(QMusIsl);
}

void TFMusteriDetay::showBalance() {
    LBakiye->setText(musterihesabi::BalanceText(CalcBalance()));
}

// An empty or blank code means there is no customer to load, and the rows stay as they are.
// TrimCode serves the test alone: the query gets the code with its blanks, in the same form
// OpenCustomer used.
void TFMusteriDetay::BtnTarihAcikClick() {
    const QString kodu = lkodu->text();
    if (TrimCode(kodu).isEmpty())
        return;
    const TStatement range = musterihesabi::MovementsBetween(kodu, dtBas->date(), dtSon->date());
    Reload(range.sql, range.params, false);
    showBalance();
}

// The balance is worked out again whether or not the user saved; after a cancelled entry the rows
// are the same, and so is the text.
void TFMusteriDetay::Btn_EkleClick() {
    NewCommand();
    showBalance();
}

void TFMusteriDetay::DeleteClick() {
    DeleteCommand();
    showBalance();
}

void TFMusteriDetay::AdvGlowButton6Click() {
    if (!dm_.HasRight(QStringLiteral("Musteri"), QStringLiteral("YAZDIR"))) {
        TDM::Info(records::NoRightMessage);
        return;
    }
    if (!HasCurrentRow())
        return;
    // The bill is found from the document text of the movement. The test below asks whether there
    // is a number at all, not whether it is zero: a result of 0 would still be queued, while no
    // result ends with the message.
    const std::optional<int> bill = musterihesabi::BillOfMovement(CurrentText(QStringLiteral("ENO")));
    if (!bill) {
        TDM::Info(QStringLiteral("Bu hareket bir adisyona bağlı değil."));
        return;
    }
    dm_.QueueBillSlip(*bill);
}

// Has to return a TFMusteriHareketIsl: PrepareNewRecord casts the editor to that type with
// static_cast, which checks nothing at run time. Another editor type means changing both methods.
std::unique_ptr<TRecordEditWindow> TFMusteriDetay::CreateEditor() {
    return std::make_unique<TFMusteriHareketIsl>(dm_, this);
}

// The editor's SetNewDefaults touches neither the code nor the department, so the two methods do
// not overwrite each other, whichever runs first.
void TFMusteriDetay::PrepareNewRecord(TRecordEditWindow& editor) {
    auto& movement = static_cast<TFMusteriHareketIsl&>(editor);
    // The customer's code as it stands, blanks and all: the movement then counts for this
    // customer even beside one whose code differs only by blanks.
    movement.TXTKODU->setText(lkodu->text());
    movement.TXTDEPT->setText(DepartmanKodu);
}
