/*
 * Shows rows of DEPARTMAN in a grid and runs the commands that add, show, delete and unlock them.
 * Open loads the departments with ADISYON = 1 before the window appears; "Tüm Liste" swaps in the
 * unfiltered statement through the same Reload. Buttons and grid menu call commands inherited from
 * TRecordListWindow, which work from the rights, steps and guard queries in hallListDesign.
 * setView hands that base the grid and QDeptTanim, so it has to come before the first Reload. The
 * base gets its editor, a TfDepartmanIsl, from CreateEditor.
 */
#include "FMasaSalonList.h"

#include "FDepartmanIsl.h"
#include "core/DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Two departments may share a name; the ID after ADI keeps them in one fixed order between loads.
const QString Halls = QStringLiteral("SELECT * FROM DEPARTMAN WHERE ADISYON = 1 ORDER BY ADI ASC, ID ASC");
const QString AllDepartments = QStringLiteral("SELECT * FROM DEPARTMAN ORDER BY ADI ASC, ID ASC");

TListDesign hallListDesign() {
    const auto right = [](const char* name) {
        return TListRight{QStringLiteral("Tanimlar"), QLatin1String(name)};
    };
    TListDesign design;
    design.table = QStringLiteral("DEPARTMAN");
    design.newRecord = {{TListStep::Right}, right("EKLE")};
    design.show = {{TListStep::Right, TListStep::RowSilent}, right("SEC")};
    design.remove = {{TListStep::RowSilent, TListStep::Guards, TListStep::Right, TListStep::Confirm},
                     right("SIL")};
    design.lockReset = {{TListStep::RowSilent}, {}};
    design.deleteQuestion = QStringLiteral("Kayıt Silme Geri dönüşü yoktur\r\nSilinsin mi?");
    design.guardField = QStringLiteral("KODU");
    // Each guard counts the rows of one table that refer to the department by the code in
    // guardField, bound as :KODU, and carries the text for when there are some. URUNHAR can name a
    // department in either of two columns, so a code found in SDEPART alone still counts. Another
    // table that stores department codes needs a guard here.
    design.guards = {
        {QStringLiteral("SELECT COUNT(*) FROM URUNHAR WHERE CDEPART = :KODU OR SDEPART = :KODU"),
         QStringLiteral("-Ürün Kart Hareketi Var. Hareketlerini Silin /")},
        {QStringLiteral("SELECT COUNT(*) FROM B_Rez WHERE DEPARTMAN = :KODU"),
         QStringLiteral("-Banket Hareketi Var. Hareketlerini Silin /")},
        {QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE DEPKODU = :KODU"),
         QStringLiteral("-Adisyon Hareketi Var. Hareketlerini Silin /")},
    };
    design.previewKeys = false;
    return design;
}

} // namespace

TFMasaSalonList::TFMasaSalonList(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, hallListDesign(), parent)
    , QDeptTanim(dm.Conn)
    , GridDept(new grid::GridView(this))
    , BtnTumListe(records::commandButton(QStringLiteral("Tüm Liste"), this))
    , BtnSalonGoster(records::commandButton(QStringLiteral("Salon Göster"), this))
    , BtnMasaListele(records::commandButton(QStringLiteral("Masaları Listele"), this))
    , BtnKapat(records::commandButton(QStringLiteral("Kapat"), this))
    , GridMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("TFMasaSalonList"));
    setWindowTitle(QStringLiteral("Tanımlama İşlemleri"));

    GridDept->setObjectName(QStringLiteral("GridDept"));
    GridDept->setColumns({{.field = QStringLiteral("ID"), .visible = false},
                          {.field = QStringLiteral("KODU"), .width = 140, .summary = grid::Summary::Count},
                          {.field = QStringLiteral("ADI"), .width = 360},
                          {.field = QStringLiteral("ADISYON"),
                           .caption = QStringLiteral("ADS"),
                           .width = 70,
                           .format = grid::Format::Check}});
    GridDept->setRowHeight(30);
    GridDept->setFilterRowVisible(true);
    GridDept->setFilterRowHint(QStringLiteral("Arama için tıklayınız"));
    GridDept->setFilterActive(true);
    GridDept->setMenuOnTap(false);
    setView(GridDept, &QDeptTanim);
    buildMenu();
    GridDept->setPopupMenu(GridMenu);

    // The system keeps no tables of a hall: the button is there, but it lists nothing.
    BtnMasaListele->setEnabled(false);
    connect(BtnTumListe, &QPushButton::clicked, this, command::slot([this] { TumListeClick(); }));
    connect(BtnSalonGoster, &QPushButton::clicked, this, command::slot([this] { ShowCommand(); }));
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* caption = new QLabel(QStringLiteral("Departman Tanımlama"), this);
    caption->setFont(dialogs::touch::font(14, true));
    auto* frame = new QGroupBox(QStringLiteral("Salonlar / Satış Departmanı"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(GridDept);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BtnTumListe, BtnSalonGoster, BtnMasaListele})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(BtnKapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    dialogs::screen::fit(*this, {760, 600});
}

// The query is closed while the grid still exists: as a child widget the grid is deleted later, in
// the QWidget base destructor, after the member QDeptTanim is gone.
TFMasaSalonList::~TFMasaSalonList() {
    QDeptTanim.close();
}

void TFMasaSalonList::buildMenu() {
    GridMenu->addAction(QStringLiteral("Yeni Salon Ekle"), this, command::slot([this] { NewCommand(); }));
    GridMenu->addAction(QStringLiteral("Salon Göster"), this, command::slot([this] { ShowCommand(); }));
    GridMenu->addAction(QStringLiteral("Seçili Salon Kayıtı Sil"), this,
                        command::slot([this] { DeleteCommand(); }));
    QMenu* helpers = GridMenu->addMenu(QStringLiteral("Yardımcı İşlemler"));
    helpers->addAction(QStringLiteral("Salon Kayıt Mod Değiştir"), this,
                       command::slot([this] { LockResetCommand(); }));
}

// The window is a local, so its widgets and query last until execModal returns. The rows are
// loaded first, and the list appears already filled.
void TFMasaSalonList::Open(TDM& dm, QWidget* parent) {
    TFMasaSalonList list(dm, parent);
    list.ShowHalls();
    dialogs::service().execModal(list);
}

// Neither list statement has placeholders, hence the empty parameters; a condition with a
// placeholder would need its value passed here.
void TFMasaSalonList::ShowHalls() {
    Reload(Halls, {}, false);
}

void TFMasaSalonList::TumListeClick() {
    Reload(AllDepartments, {}, true);
}

// The editor has a unique_ptr as owner and this window as parent. Qt takes a deleted child off its
// parent's list, so nothing is deleted twice as long as the pointer goes before this window does.
std::unique_ptr<TRecordEditWindow> TFMasaSalonList::CreateEditor() {
    return std::make_unique<TfDepartmanIsl>(dm_, this);
}
