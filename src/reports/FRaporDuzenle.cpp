/*
 * Manages the stored report definitions in a grid over the data module's QCIKTI. The base window
 * runs the new, show and delete commands by the steps in definitionListDesign and calls
 * CreateEditor when it needs the edit window. Designing a layout bypasses those steps:
 * RaporDuzenleClick checks the right itself and passes the layout file of the current ID to the
 * report engine. The constructor loads no rows, so the caller has them ready in QCIKTI, and only
 * TumListeClick replaces them with the full list.
 */
#include "FRaporDuzenle.h"

#include "FCIKTI.h"
#include "FRaporIsl.h"
#include "core/DMUnit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"
#include "platform/report/ReportEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each command names its steps in order and the right it needs on "Rapor": EKLE to add, SEC to
// show and SIL to delete. Moving a step changes what the user is asked first.
TListDesign definitionListDesign() {
    const QString form = QStringLiteral("Rapor");
    TListDesign design;
    design.table = QStringLiteral("RAPOR");
    design.newRecord = {{TListStep::Right}, {form, QStringLiteral("EKLE")}};
    design.show = {{TListStep::Row, TListStep::Lock, TListStep::Right}, {form, QStringLiteral("SEC")}};
    // No row is asked for before the question; an empty list then deletes nothing.
    design.remove = {{TListStep::Lock, TListStep::Right, TListStep::Confirm, TListStep::RowSilent},
                     {form, QStringLiteral("SIL")}};
    design.deleteQuestion = QStringLiteral("Kayıt Silme Geri dönüşü yoktur\r\nSilinsin mi?");
    design.previewKeys = false;
    return design;
}

// Field names are plain ASCII and can be read as Latin-1, but the captions hold Turkish letters
// and need UTF-8.
QList<grid::Column> definitionColumns() {
    const auto column = [](const char* field, const char* caption = "", int width = 100) {
        return grid::Column{
            .field = QLatin1String(field), .caption = QString::fromUtf8(caption), .width = width};
    };
    // Built apart from the list because it alone needs another format, a check mark in place of
    // the stored value.
    grid::Column aktif = column("AKTIF", "", 70);
    aktif.format = grid::Format::Check;
    return {column("ID", "", 60),
            column("FISID", "", 60),
            column("RAPORADI", "Rapor Adı", 200),
            column("RAPORICERIK", "Rapor İçerik", 220),
            aktif,
            column("SIRA", "", 60),
            column("SonTarihKullanici", "", 180),
            column("KULLANICI", "Kayıt Tarih Kullanıcı", 180)};
}

} // namespace

// The engine is kept by reference and must outlive the window. The caption label stays empty here;
// its text is for the caller to set.
TFRaporDuzenle::TFRaporDuzenle(TDM& dm, report::ReportEngine& engine, QWidget* parent)
    : TRecordListWindow(dm, definitionListDesign(), parent)
    , pnlCapt(new QLabel(this))
    , Grid(new grid::GridView(this))
    , BtnYeni(records::commandButton(QStringLiteral("Yeni Kayıt"), this))
    , BtnGoster(records::commandButton(QStringLiteral("Göster"), this))
    , BtnTumListe(records::commandButton(QStringLiteral("Tüm Liste"), this))
    , BtnRaporDuzenle(records::commandButton(QStringLiteral("Rapor Düzenle"), this))
    , BtnKapat(records::commandButton(QStringLiteral("Kapat"), this))
    , GridMenu(new QMenu(this))
    , engine_(engine) {
    setObjectName(QStringLiteral("TFRaporDuzenle"));
    setWindowTitle(QStringLiteral("Rapor  Listesi"));
    pnlCapt->setFont(dialogs::touch::font(12, true));

    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumns(definitionColumns());
    Grid->setRowHeight(20);
    // The dataset belongs to the data module and outlives this window. Anything loaded into it
    // here is still there for other users of QCIKTI afterwards.
    setView(Grid, &dm.QCIKTI);

    // The menu offers delete and the lock reset, which have no button in this window; its other
    // two entries call the same methods as the buttons.
    GridMenu->addAction(QStringLiteral("Göster"), this, command::slot([this] { ShowCommand(); }));
    GridMenu->addAction(QStringLiteral("Seçili Kayıtı Sil"), this,
                        command::slot([this] { DeleteCommand(); }));
    GridMenu->addAction(QStringLiteral("Rapor Önizleme"), this,
                        command::slot([this] { RaporDuzenleClick(); }));
    GridMenu->addMenu(QStringLiteral("Yardımcı İşlemler"))
        ->addAction(QStringLiteral("Kayıt Mod Değiştir"), this,
                    command::slot([this] { LockResetCommand(); }));
    Grid->setPopupMenu(GridMenu);

    connect(BtnYeni, &QPushButton::clicked, this, command::slot([this] { NewCommand(); }));
    connect(BtnGoster, &QPushButton::clicked, this, command::slot([this] { ShowCommand(); }));
    connect(BtnTumListe, &QPushButton::clicked, this, command::slot([this] { TumListeClick(); }));
    connect(BtnRaporDuzenle, &QPushButton::clicked, this, command::slot([this] { RaporDuzenleClick(); }));
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BtnYeni, BtnGoster, BtnTumListe, BtnRaporDuzenle})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(BtnKapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCapt);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    resize(1000, 600);
}

void TFRaporDuzenle::TumListeClick() {
    // The module 'A' is the value TfRaporIsl writes on each save, so a definition saved there
    // appears in this list. SIRA orders definitions of the same name and ID settles what is left:
    // with equal name and SIRA, ID 4 comes before ID 9.
    Reload(QStringLiteral("SELECT * FROM RAPOR WHERE MODUL = 'A' ORDER BY RAPORADI ASC, SIRA, ID"), {}, true);
}

void TFRaporDuzenle::RaporDuzenleClick() {
    // Without the right the command does nothing, silently.
    if (!dm_.HasRight(QStringLiteral("Rapor"), QStringLiteral("EKLE")) || !HasCurrentRow())
        return;
    // The layout file is derived from the ID, which is why a current row is required first. The
    // installed printers' names go along for use in the designer.
    engine_.design(TFCIKTI::LayoutFile(CurrentId()), QPrinterInfo::availablePrinterNames(), this);
}

// The editor has this window as parent but is owned by the returned pointer. Deleting it through
// the pointer also removes it from the parent's children, so it is not deleted twice as long as it
// goes before this window.
std::unique_ptr<TRecordEditWindow> TFRaporDuzenle::CreateEditor() {
    return std::make_unique<TfRaporIsl>(dm_, this);
}

// The filter is cleared before the base closes the window, while grid and dataset are still
// joined. Kapat comes through here too, by way of reject.
void TFRaporDuzenle::done(int result) {
    Grid->clearFilter();
    TRecordListWindow::done(result);
}
