/*
 * Builds the product list window over URUN and hands the shared list window what differs here: the
 * checks of each command, the grid's columns, the card to create and the delete to run. Buttons,
 * menu entries and keys lead to the same commands, while the movements and group windows make
 * their checks here through passes(). QUrunList feeds the grid: Open fills it before the window is
 * shown, the searches and "Tüm Liste" refill it later. Before a product is shown its cost is
 * updated and the list requeried, so the card's name lists start from the reloaded row.
 */
#include "FUrunKartListe.h"

#include "FUrunDetay.h"
#include "FUrunGrupListe.h"
#include "FUrunKartIsl.h"
#include "KeyPreview.h"
#include "UrunListesiSorgu.h"
#include "core/DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using grid::Format;

namespace {

// First half of every right asked for in this window; the second half, such as EKLE or SIL, names
// the action.
const QString Urun = QStringLiteral("Urun");

// Each command pairs its steps with the right that the Right step asks for. Show lists no Right
// step, so its pair stays empty; a new record needs no current product, so it lists no Row step.
TListDesign productListDesign() {
    TListDesign design;
    design.table = QStringLiteral("URUN");
    design.newRecord = {{TListStep::Right}, {Urun, QStringLiteral("EKLE")}};
    design.show = {{TListStep::Row, TListStep::Lock}, {}};
    design.remove = {
        {TListStep::Row, TListStep::Guards, TListStep::Lock, TListStep::Right, TListStep::Confirm},
        {Urun, QStringLiteral("SIL")}};
    design.print = {{TListStep::Row, TListStep::Right}, {Urun, QStringLiteral("YAZDIR")}};
    design.excel = {{TListStep::Row, TListStep::Right}, {Urun, QStringLiteral("RAPOR")}};
    design.deleteQuestion = QStringLiteral("KAYIT SİLME\r\nKayıt Silinecek...! SİLİNSİN Mİ");
    // The guards go by the product's code, whereas DeleteRecord is given its ID.
    design.guardField = QStringLiteral("KODU");
    design.guards = TUrunListesiSorgu::UsageGuards();
    design.reportName = QStringLiteral("Urun Listesi");
    design.layoutFile = QStringLiteral("urunliste.grid");
    return design;
}

// The first fourteen columns are visible; the hidden ones still belong to the grid.
QList<grid::Column> productColumns() {
    // Field names are read as Latin-1 and captions as UTF-8, so a Turkish letter such as Ş or ı
    // survives in a caption but not in a field name.
    const auto column = [](const char* field, int width, Format format = Format::Auto) {
        return grid::Column{.field = QLatin1String(field), .width = width, .format = format};
    };
    const auto hidden = [](const char* field, const char* caption = "") {
        return grid::Column{.field = QLatin1String(field),
                            .caption = QString::fromUtf8(caption),
                            .width = 110,
                            .visible = false};
    };
    // Built apart from the others because it also carries the Count summary.
    grid::Column kodu = column("KODU", 100);
    kodu.summary = grid::Summary::Count;
    return {column("ID", 70),
            column("GRUP", 80),
            column("GRUPADI", 160),
            kodu,
            column("BARKOD", 140),
            column("ADI", 220),
            column("KDV", 60),
            column("FIYAT", 100, Format::Amount),
            column("YAZICI", 100),
            column("BIRIM", 70),
            column("SIRA", 70),
            column("ODENMEZ", 90, Format::Check),
            column("GOSTER", 80, Format::Check),
            column("MODU", 70),
            hidden("EKKOD"),
            hidden("MALIYET"),
            hidden("ORTALAMASATIS"),
            hidden("BIRIM2"),
            hidden("BIRIM3"),
            hidden("KATSAYI2"),
            hidden("KATSAYI3"),
            hidden("CDEPART"),
            hidden("HYERI"),
            hidden("TURU"),
            hidden("HEDEFCOST"),
            hidden("AI"),
            hidden("INDGRUP"),
            hidden("KULLANICI"),
            hidden("GGRUP"),
            hidden("COSTYUZDE"),
            hidden("KALAN"),
            hidden("HLISTE"),
            hidden("AcSaat"),
            hidden("KapatSaat"),
            hidden("RECETEVAR", "RECETE"),
            hidden("SonTarihKullanici")};
}

} // namespace

// The controls are children of the window and are deleted with it; QUrunList is a plain member on
// the connection of dm. The initialisers follow the order of the members in the header, which is
// the order C++ builds them in.
TfUrunKartListe::TfUrunKartListe(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, productListDesign(), parent)
    , QUrunList(dm.Conn)
    , txtKodu(records::searchBox(QStringLiteral("txtKodu"), this))
    , txtAdi(records::searchBox(QStringLiteral("txtAdi"), this))
    , cbSirala(new QComboBox(this))
    , GRID(new grid::GridView(this))
    , BTN_YENI(records::commandButton(QStringLiteral("F2 Yeni Kayıt"), this))
    , BTN_GOSTER(records::commandButton(QStringLiteral("F6 Göster"), this))
    , BTN_HAREKET(records::commandButton(QStringLiteral("Hareketleri"), this))
    , BTN_TUMLISTE(records::commandButton(QStringLiteral("Tüm Liste"), this))
    , BTN_GRUP(records::commandButton(QStringLiteral("Ürün Grup Listesi"), this))
    , BTN_EXCEL(records::commandButton(QStringLiteral("Ecxel Aktar"), this))
    , BTN_YAZDIR(records::commandButton(QStringLiteral("F12 Yazdır"), this))
    , BTN_KAPAT(records::commandButton(QStringLiteral("Kapat"), this))
    , GridMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("TfUrunKartListe"));
    setWindowTitle(QStringLiteral("Ürün Kartları Listesi"));
    // These texts are more than captions: the chosen one is passed back as the sort to Search and
    // All, so they must stay texts that TUrunListesiSorgu knows.
    cbSirala->addItems(TUrunListesiSorgu::SortColumns());
    cbSirala->setFont(dialogs::touch::font(12, true));
    cbSirala->setMinimumHeight(dialogs::touch::ButtonHeight);

    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->setColumns(productColumns());
    // The list is ordered by the sort choice; the headers do not sort it otherwise, which also
    // leaves the fourteen captions room side by side on a 1024 pixel screen.
    GRID->setSortingEnabled(false);
    GRID->setFilterRowVisible(true);
    GRID->setFilterRowHint(QStringLiteral("Arama İşlemi için tıklayınız."));
    GRID->setIncrementalSearch(true);
    GRID->setFilterBoxVisible(true);
    GRID->setNavigatorVisible(true);
    setView(GRID, &QUrunList);

    // Commands of the base window are wrapped by command(), this window's own methods by
    // command::slot.
    GridMenu->addAction(QStringLiteral("Yeni Kayıt"), this, command(&TRecordListWindow::NewCommand));
    GridMenu->addAction(QStringLiteral("Göster"), this, command(&TRecordListWindow::ShowCommand));
    GridMenu->addAction(QStringLiteral("Hareketleri"), this, command::slot([this] { HareketleriClick(); }));
    GridMenu->addAction(QStringLiteral("Seçili Kayıtı Sil"), this,
                        command(&TRecordListWindow::DeleteCommand));
    // Availability is read once, while the window is built; the print button below uses the same
    // condition.
    GridMenu->addAction(QStringLiteral("Rapor Önizleme"), this, command(&TRecordListWindow::PrintCommand))
        ->setEnabled(PrintAvailable());
    GridMenu->addAction(QStringLiteral("Ecxel Aktar"), this, command(&TRecordListWindow::ExcelCommand));
    QMenu* helpers = GridMenu->addMenu(QStringLiteral("Yardımcı İşlemler"));
    helpers->addAction(QStringLiteral("Listeyi Kaydet"), this,
                       command(&TRecordListWindow::StoreLayoutCommand));
    helpers->addAction(QStringLiteral("Kayıt Mod Değiştir"), this,
                       command(&TRecordListWindow::LockResetCommand));
    GRID->setPopupMenu(GridMenu);

    BTN_YAZDIR->setEnabled(PrintAvailable());
    connect(BTN_YENI, &QPushButton::clicked, this, command(&TRecordListWindow::NewCommand));
    connect(BTN_GOSTER, &QPushButton::clicked, this, command(&TRecordListWindow::ShowCommand));
    connect(BTN_HAREKET, &QPushButton::clicked, this, command::slot([this] { HareketleriClick(); }));
    connect(BTN_TUMLISTE, &QPushButton::clicked, this, command::slot([this] { TumListeClick(); }));
    connect(BTN_GRUP, &QPushButton::clicked, this, command::slot([this] { UrunGrupListesiClick(); }));
    connect(BTN_EXCEL, &QPushButton::clicked, this, command(&TRecordListWindow::ExcelCommand));
    connect(BTN_YAZDIR, &QPushButton::clicked, this, command(&TRecordListWindow::PrintCommand));
    connect(BTN_KAPAT, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged fires on each typed or deleted character and also when code sets the text, so
    // each such change queries the database again.
    connect(txtKodu, &QLineEdit::textChanged, this, command::slot([this] { ApplyFilter(); }));
    connect(txtAdi, &QLineEdit::textChanged, this, command::slot([this] { ApplyFilter(); }));
    keys()->bind(Qt::Key_F2, command(&TRecordListWindow::NewCommand));
    keys()->bind(Qt::Key_F6, command(&TRecordListWindow::ShowCommand));
    keys()->bind(Qt::Key_F12, command(&TRecordListWindow::PrintCommand));
    // Both bindings replace the preview's plain move to the next control: Enter in the code box
    // goes to the name box, and in the name box it runs the search.
    keys()->bindEnter(txtKodu, [this] { txtAdi->setFocus(); });
    keys()->bindEnter(txtAdi, command::slot([this] { ApplyFilter(); }));

    auto* searches = new QHBoxLayout;
    // The buddy is what makes the & in a caption work: Alt+K jumps to the code box and Alt+U to
    // the name box. TKeyPreview lets keys with Alt pass, so these still arrive.
    const auto label = [this](const QString& caption, QWidget* buddy) {
        auto* text = new QLabel(caption, this);
        text->setBuddy(buddy);
        return text;
    };
    searches->addWidget(label(QStringLiteral("&Kodu"), txtKodu));
    // Stretch 1 here against 2 for the name box: of 600 pixels left for the two, the code box gets
    // 200 and the name box 400.
    searches->addWidget(txtKodu, 1);
    searches->addWidget(label(QStringLiteral("&Urun Adı"), txtAdi));
    searches->addWidget(txtAdi, 2);
    searches->addWidget(label(QStringLiteral("Listeleme"), cbSirala));
    searches->addWidget(cbSirala);
    // The list's commands above the grid, printing, export and close below it: every command
    // stays visible on a 1024 pixel wide screen.
    auto* commands = new QHBoxLayout;
    for (QPushButton* button : {BTN_YENI, BTN_GOSTER, BTN_HAREKET, BTN_TUMLISTE, BTN_GRUP})
        commands->addWidget(button);
    commands->addStretch(1);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    for (QPushButton* button : {BTN_EXCEL, BTN_YAZDIR, BTN_KAPAT})
        closing->addWidget(button);
    auto* header = new QLabel(QStringLiteral("Ürün Listesi"), this);
    header->setFont(dialogs::touch::font(14, true));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(searches);
    layout->addLayout(commands);
    // The grid alone has a stretch, so it takes the height the rows around it leave over.
    layout->addWidget(GRID, 1);
    layout->addLayout(closing);
    resize(1000, 720);
}

// The list is filled before it is shown. The window is a local, so it and its query end once
// execModal returns. Maximized is added to the window state, keeping the flags already set.
void TfUrunKartListe::Open(TDM& dm, QWidget* parent) {
    TfUrunKartListe list(dm, parent);
    TUrunListesiSorgu::ByGroup(list.QUrunList);
    list.setWindowState(list.windowState() | Qt::WindowMaximized);
    dialogs::service().execModal(list);
}

// Takes the boxes and the sort choice as they stand at the moment of the call and refills
// QUrunList from them.
void TfUrunKartListe::ApplyFilter() {
    TUrunListesiSorgu::Search(QUrunList, txtKodu->text(), txtAdi->text(), cbSirala->currentText());
}

void TfUrunKartListe::TumListeClick() {
    const QString sort = cbSirala->currentText();
    // The sort is captured by value, so the function does not depend on the combo box or on this
    // method's locals when Reload runs it.
    Reload([sort](db::Query& list) { TUrunListesiSorgu::All(list, sort); }, true);
}

void TfUrunKartListe::HareketleriClick() {
    // The Row step comes first because the code and name passed on below are read from the current
    // row.
    if (!passes({{TListStep::Row, TListStep::Right}, {Urun, QStringLiteral("DETAY")}}))
        return;
    TFUrunDetay::Open(dm_, CurrentText(QStringLiteral("KODU")), CurrentText(QStringLiteral("ADI")), this);
    GRID->setFocus();
}

void TfUrunKartListe::UrunGrupListesiClick() {
    // No Row step: the groups do not depend on a current product, so they open from an empty list
    // too.
    if (!passes({{TListStep::Right}, {Urun, QStringLiteral("LISTE")}}))
        return;
    TFUrunGrupListe::Open(dm_, this);
}

// A new card for each call, owned by the caller. It also has this window as parent; deleting it
// takes it out of the window's children, so it is not deleted twice.
std::unique_ptr<TRecordEditWindow> TfUrunKartListe::CreateEditor() {
    return std::make_unique<TfUrunKartIsl>(dm_, this);
}

// The ID is remembered first, because the requery below replaces the rows and has to find the same
// product again.
void TfUrunKartListe::PrepareShowRecord(TRecordEditWindow& editor) {
    // The card shows the cost as the recipes make it today, and so does the list behind it.
    const QString id = CurrentId();
    try {
        dm_.UpdateCost(CurrentText(QStringLiteral("KODU")));
    } catch (const std::exception& error) {
        // The card opens all the same, with the cost stored before.
        TDM::WriteLog(QString::fromUtf8(error.what()));
        TDM::Info(QStringLiteral("Maliyetler guncellenemedi"));
    }
    // Runs after a failed cost update as well. The three codes below are read only after it, so
    // they come from the reloaded row.
    dm_.Requery(QUrunList, QStringLiteral("ID"), id.toInt());
    // The cast is unchecked and holds because CreateEditor makes nothing but TfUrunKartIsl;
    // another kind of editor there would need a change here.
    auto& card = static_cast<TfUrunKartIsl&>(editor);
    card.FillGroupList(CurrentText(QStringLiteral("GRUP")));
    card.FillDepotList(CurrentText(QStringLiteral("CDEPART")));
    card.FillIncomeGroupList(CurrentText(QStringLiteral("GGRUP")));
}

// Delete answers with the reason when it refuses, which is shown to the user; an empty answer
// passes without a message.
void TfUrunKartListe::DeleteRecord(const QString& id) {
    if (const QString refusal = TUrunListesiSorgu::Delete(dm_, id); !refusal.isEmpty())
        TDM::Info(refusal);
}
