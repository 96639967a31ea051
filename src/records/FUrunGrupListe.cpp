/*
 * Shows the product groups in a grid and offers the list commands on them. The commands themselves
 * come from TRecordListWindow, which is steered by the design built here: for each command, the
 * checks to pass and the right to ask for. Buttons, function keys and the grid's menu lead to the
 * same base commands, and CreateEditor supplies the window for a single group. Open creates the
 * list, loads it and runs it modally.
 */
#include "FUrunGrupListe.h"

#include "FUrunGrupIsl.h"
#include "KeyPreview.h"
#include "core/DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/grid/GridView.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The ID settles the order of rows with equal codes, so a reload does not shuffle them.
const QString AllGroups = QStringLiteral("SELECT * FROM UGRUP ORDER BY KODU ASC, ID ASC");

TListDesign groupListDesign() {
    const QString urun = QStringLiteral("Urun");
    TListDesign design;
    design.table = QStringLiteral("UGRUP");
    // The steps in the first braces are checks, the second braces name the form and the action of
    // the right. A new record needs no selected row and no lock check, as there is no row yet.
    design.newRecord = {{TListStep::Right}, {urun, QStringLiteral("EKLE")}};
    design.show = {{TListStep::Row, TListStep::Lock, TListStep::Right}, {urun, QStringLiteral("SEC")}};
    // The guards are asked again just before the question: the lock and right checks take time
    // in which another terminal may have given the group a product.
    design.remove = {{TListStep::Row, TListStep::Guards, TListStep::Lock, TListStep::Right, TListStep::Guards,
                      TListStep::Confirm},
                     {urun, QStringLiteral("SIL")}};
    design.print = {{TListStep::Row, TListStep::Right}, {urun, QStringLiteral("YAZDIR")}};
    design.excel = {{TListStep::Right}, {urun, QStringLiteral("RAPOR")}};
    design.deleteQuestion = QStringLiteral("KAYIT SİLME\r\nKayıt Silinecek...! SİLİNSİN Mİ");
    design.guardField = QStringLiteral("KODU");
    // A guard pairs a count with the text for a refused delete. The value for :GRUP is the row's
    // KODU, named as guardField above, since both tables refer to a group by its code and not by
    // its ID.
    design.guards = {{QStringLiteral("SELECT COUNT(*) FROM URUN WHERE GRUP = :GRUP"),
                      QStringLiteral("-Ürün Kart Hareketi Var Hareketlerini Silin /")},
                     {QStringLiteral("SELECT COUNT(*) FROM UGRUPOZELLIK WHERE GRUPKODU = :GRUP"),
                      QStringLiteral("-Grup Özellik Hareketi Var Silinemez /  ")}};
    design.reportName = QStringLiteral("UrunGrupListesi");
    return design;
}

// The hidden columns stay defined next to the two visible ones; KODU also carries the row count.
QList<grid::Column> groupColumns() {
    const auto hidden = [](const char* field) {
        return grid::Column{.field = QLatin1String(field), .width = 160, .visible = false};
    };
    return {{.field = QStringLiteral("KODU"), .width = 160, .summary = grid::Summary::Count},
            {.field = QStringLiteral("ADI"), .width = 360},
            hidden("KULLANICI"),
            hidden("SonTarihKullanici"),
            hidden("ID"),
            hidden("MODU")};
}

} // namespace

TFUrunGrupListe::TFUrunGrupListe(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, groupListDesign(), parent)
    , QUGRUP(dm.Conn)
    , GRID(new grid::GridView(this))
    , BTN_YENI(records::commandButton(QStringLiteral("F2 Yeni Kayıt"), this))
    , BTN_GOSTER(records::commandButton(QStringLiteral("F6 Göster"), this))
    , BTN_TUMLISTE(records::commandButton(QStringLiteral("Tüm Liste"), this))
    , BTN_YAZDIR(records::commandButton(QStringLiteral("F12 Yazdır"), this))
    , BTN_KAPAT(records::commandButton(QStringLiteral("Kapat"), this))
    , GridMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("TFUrunGrupListe"));
    setWindowTitle(QStringLiteral("Ürün Grup Liste"));

    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->setColumns(groupColumns());
    GRID->setFilterRowVisible(true);
    GRID->setFilterRowHint(QStringLiteral("Arama için tıklayınız"));
    GRID->setIncrementalSearch(true);
    GRID->setFilterBoxVisible(true);
    GRID->setNavigatorVisible(true);
    GRID->setRowHeight(35);
    // Hands the grid and its query to the base class. This has to happen before the first Reload,
    // which Open triggers after construction.
    setView(GRID, &QUGRUP);

    GridMenu->addAction(QStringLiteral("Yeni Kayıt"), this, command(&TRecordListWindow::NewCommand));
    GridMenu->addAction(QStringLiteral("Göster"), this, command(&TRecordListWindow::ShowCommand));
    // Delete, export and the lock reset get no button or key in this constructor; the menu is
    // where they are offered.
    GridMenu->addAction(QStringLiteral("Seçili Kayıtı Sil"), this,
                        command(&TRecordListWindow::DeleteCommand));
    GridMenu->addAction(QStringLiteral("Rapor Önizleme"), this, command(&TRecordListWindow::PrintCommand))
        ->setEnabled(PrintAvailable());
    GridMenu->addAction(QStringLiteral("Liste > Ecxel Aktar"), this,
                        command(&TRecordListWindow::ExcelCommand));
    GridMenu->addMenu(QStringLiteral("Yardımcı İşlemler"))
        ->addAction(QStringLiteral("Kayıt Mod Değiştir"), this,
                    command(&TRecordListWindow::LockResetCommand));
    GRID->setPopupMenu(GridMenu);

    // Asked once, at construction, just as for the menu entry above, so both are enabled or
    // disabled alike.
    BTN_YAZDIR->setEnabled(PrintAvailable());
    connect(BTN_YENI, &QPushButton::clicked, this, command(&TRecordListWindow::NewCommand));
    connect(BTN_GOSTER, &QPushButton::clicked, this, command(&TRecordListWindow::ShowCommand));
    connect(BTN_TUMLISTE, &QPushButton::clicked, this, command::slot([this] { TumListeClick(); }));
    connect(BTN_YAZDIR, &QPushButton::clicked, this, command(&TRecordListWindow::PrintCommand));
    connect(BTN_KAPAT, &QPushButton::clicked, this, &QDialog::reject);
    keys()->bind(Qt::Key_F2, command(&TRecordListWindow::NewCommand));
    keys()->bind(Qt::Key_F6, command(&TRecordListWindow::ShowCommand));
    keys()->bind(Qt::Key_F12, command(&TRecordListWindow::PrintCommand));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BTN_YENI, BTN_GOSTER, BTN_TUMLISTE})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(BTN_YAZDIR);
    buttons->addWidget(BTN_KAPAT);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GRID, 1);
    layout->addLayout(buttons);
    resize(800, 600);
}

// The list is loaded before it is shown, and it lives on the stack: execModal returns when the
// window is closed, and the list is destroyed with this call.
void TFUrunGrupListe::Open(TDM& dm, QWidget* parent) {
    TFUrunGrupListe list(dm, parent);
    list.TumListeClick();
    dialogs::service().execModal(list);
}

// Shared by the button and by Open, so the first filling and a later click run the same query.
void TFUrunGrupListe::TumListeClick() {
    Reload(AllGroups, {}, true);
}

// The caller owns the editor through the pointer although the list is its Qt parent; a child
// destroyed first removes itself from its parent, so it is not deleted twice.
std::unique_ptr<TRecordEditWindow> TFUrunGrupListe::CreateEditor() {
    return std::make_unique<TfUrunGrupIsl>(dm_, this);
}
