/*
 * Lists the balances of the customers and opens the statement of the one under the cursor. The SQL
 * comes from musterihesabi::Balances and goes through Reload into QMusBakiye, which setView has
 * tied to the grid. The design sets just a report name, because the rights are asked for in the
 * click handlers: Btn_ListeleClick tests its own, while the statement and printing share
 * customerChosen. Printing from the menu or with F12 calls the same handler as the button, so the
 * same tests apply.
 */
#include "FMusteriBakiye.h"

#include "FMusteriDetay.h"
#include "KeyPreview.h"
#include "MusteriHesabi.h"
#include "core/DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/grid/GridView.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Musteri = QStringLiteral("Musteri");

TListDesign balanceDesign() {
    TListDesign design;
    design.reportName = QStringLiteral("Müşteri Bakiye Listesi");
    return design;
}

QList<grid::Column> balanceColumns() {
    using grid::Format;
    using grid::Summary;
    // The summary defaults to None, so a money column has a total when it asks for one: BAKIYE
    // does, TBORC and TALACAK do not.
    const auto amount = [](const char* field, Summary summary = Summary::None) {
        return grid::Column{
            .field = QLatin1String(field), .width = 130, .format = Format::Amount, .summary = summary};
    };
    return {{.field = QStringLiteral("GRUP"), .width = 100},
            {.field = QStringLiteral("KODU"), .width = 110, .summary = Summary::Count},
            {.field = QStringLiteral("UNVAN"), .width = 260},
            amount("BAKIYE", Summary::Sum),
            amount("TBORC"),
            amount("TALACAK"),
            {.field = QStringLiteral("TEL"), .width = 130},
            {.field = QStringLiteral("MAIL"), .width = 200}};
}

} // namespace

TFMusteriBakiye::TFMusteriBakiye(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, balanceDesign(), parent)
    , QMusBakiye(dm.Conn)
    , GridBakiye(new grid::GridView(this))
    , Btn_Listele(records::commandButton(QStringLiteral("Tüm Liste"), this))
    , Btn_detay(records::commandButton(QStringLiteral("Hareketleri"), this))
    , Btn_Yazdir(records::commandButton(QStringLiteral("F12 Yazdır"), this))
    , Btn_Kapat(records::commandButton(QStringLiteral("Kapat"), this))
    , GridMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("TFMusteriBakiye"));
    setWindowTitle(QStringLiteral("Müşteri Bakiye Listesi"));

    GridBakiye->setObjectName(QStringLiteral("GridBakiye"));
    GridBakiye->setColumns(balanceColumns());
    GridBakiye->setRowHeight(30);
    GridBakiye->setHeaderHeight(25);
    GridBakiye->setIndicatorWidth(20);
    GridBakiye->setFilterRowVisible(true);
    GridBakiye->setFilterRowHint(QStringLiteral("Arama İşlemi için tıklayınız."));
    GridBakiye->setFilterBoxVisible(true);
    GridBakiye->setFilterActive(true);
    GridBakiye->setIncrementalSearch(true);
    GridBakiye->setNavigatorVisible(true);
    setView(GridBakiye, &QMusBakiye);
    GridBakiye->setKeyField(QStringLiteral("KODU"));
    buildMenu();
    GridBakiye->setPopupMenu(GridMenu);

    Btn_Listele->setToolTip(QStringLiteral("Tüm listeyi getirir"));
    // PrintAvailable is read here and in buildMenu while the window is built; the button and the
    // menu entry keep that state for as long as it is open.
    Btn_Yazdir->setEnabled(PrintAvailable());
    connect(Btn_Listele, &QPushButton::clicked, this, command::slot([this] { Btn_ListeleClick(); }));
    connect(Btn_detay, &QPushButton::clicked, this, command::slot([this] { Btn_detayClick(); }));
    connect(Btn_Yazdir, &QPushButton::clicked, this, command::slot([this] { Btn_YazdirClick(); }));
    connect(Btn_Kapat, &QPushButton::clicked, this, &QDialog::reject);
    keys()->bind(Qt::Key_F12, command::slot([this] { Btn_YazdirClick(); }));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Btn_Listele);
    buttons->addWidget(Btn_detay);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Yazdir);
    buttons->addWidget(Btn_Kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GridBakiye, 1);
    layout->addLayout(buttons);
    dialogs::screen::fit(*this, {1000, 680});
}

// Closes the query before the grid goes: the base destructor deletes the child widgets after this
// body has run.
TFMusteriBakiye::~TFMusteriBakiye() {
    QMusBakiye.close();
}

void TFMusteriBakiye::buildMenu() {
    GridMenu->addAction(QStringLiteral("Hareketleri"), this, command::slot([this] { Btn_detayClick(); }));
    GridMenu->addAction(QStringLiteral("Rapor Önizleme"), this, command::slot([this] { Btn_YazdirClick(); }))
        ->setEnabled(PrintAvailable());
    GridMenu->addAction(QStringLiteral("Liste > Ecxel Aktar"), this,
                        command::slot([this] { ExcelCommand(); }));
}

void TFMusteriBakiye::Open(TDM& dm, QWidget* parent) {
    TFMusteriBakiye window(dm, parent);
    window.LoadBalances();
    dialogs::service().execModal(window);
}

// Asks for no right itself; a caller that needs one asks first, as Btn_ListeleClick does.
void TFMusteriBakiye::LoadBalances() {
    const TStatement balances = musterihesabi::Balances();
    Reload(balances.sql, balances.params, false);
}

void TFMusteriBakiye::Btn_ListeleClick() {
    if (!dm_.HasRight(Musteri, QStringLiteral("LISTE"))) {
        TDM::Info(records::NoRightMessage);
        return;
    }
    LoadBalances();
}

// Tests the right, then that the list has rows, then the code of the current row. The first two
// failures tell the user why; an empty code returns false without a message. With the right
// granted, customerChosen("DETAY") on an empty list shows the "Kayıt Seçmeden" text, while on the
// row without a customer it just returns false. After true, a caller can count on KODU holding
// text.
bool TFMusteriBakiye::customerChosen(const char* right) {
    if (!dm_.HasRight(Musteri, QLatin1String(right))) {
        TDM::Info(records::NoRightMessage);
        return false;
    }
    if (GridBakiye->recordCount() == 0) {
        TDM::Info(QStringLiteral("Kayıt Seçmeden İşlem Yapamazsınız !"));
        return false;
    }
    return !CurrentText(QStringLiteral("KODU")).isEmpty();
}

void TFMusteriBakiye::Btn_detayClick() {
    if (!customerChosen("DETAY"))
        return;
    // Built after the test, so OpenCustomer gets a code that is not empty. The local has this
    // window as parent and is destroyed when the method returns, which also takes it off the
    // parent's children.
    TFMusteriDetay statement(dm_, this);
    statement.OpenCustomer(CurrentText(QStringLiteral("KODU")), CurrentText(QStringLiteral("UNVAN")));
    dialogs::service().execModal(statement);
}

// balanceDesign sets no print steps, so the right and the row are tested here before PrintCommand.
void TFMusteriBakiye::Btn_YazdirClick() {
    if (customerChosen("YAZDIR"))
        PrintCommand();
}
