/*
 * Lists bill headers from three searches and opens the correction window for a closed one. Each
 * search takes its statement from TFisDuzeltme and hands it to Reload of the base class, which
 * works on the grid and query given to setView. The show command, from the button or the grid's
 * menu, depends on two overrides: ShowAllowed refuses open bills, and CreateEditor makes the
 * editor and asks for the administrator password. Closing goes through done, which clears the
 * filter and closes the query.
 */
#include "FFisListe.h"

#include "FFisIsl.h"
#include "FisDuzeltme.h"
#include "core/DMUnit.h"
#include "core/TouchParts.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using grid::Format;
using grid::Summary;

namespace {

TListDesign receiptListDesign() {
    TListDesign design;
    design.table = QStringLiteral("A_Adisyon");
    // Two lists that belong together: the steps taken when a bill is shown, and the form and right
    // names that the right step asks for.
    design.show = {{TListStep::Right, TListStep::RowSilent},
                   {QStringLiteral("Tanimlar"), QStringLiteral("SEC")}};
    design.layoutFile = TfFisListe::LayoutFile;
    design.previewKeys = false;
    return design;
}

// The column order here is the order on the screen. Amounts, texts and hidden amounts come from
// three small helpers, and columns that need a date format are written out. Hidden columns remain
// part of the grid, so they are kept in this list although nobody sees them at first. The footer
// counts bills under TARIH and sums only STOPLAM.
QList<grid::Column> receiptColumns() {
    const auto amount = [](const char* field, const char* caption = "", Summary summary = Summary::None) {
        return grid::Column{.field = QLatin1String(field),
                            .caption = QString::fromUtf8(caption),
                            .width = 110,
                            .format = Format::Amount,
                            .summary = summary};
    };
    const auto text = [](const char* field, int width = 100, bool visible = true) {
        return grid::Column{.field = QLatin1String(field), .width = width, .visible = visible};
    };
    // Built from a copy of the visible kind, so width and format stay the same for both. It
    // captures amount by reference, which holds because it is used only inside this function.
    const auto hiddenAmount = [&](const char* field) {
        grid::Column column = amount(field);
        column.visible = false;
        return column;
    };
    return {text("ID", 90),
            text("DEPKODU", 90),
            text("MASANO", 90),
            {.field = QStringLiteral("TARIH"),
             .width = 170,
             .format = Format::DateTime,
             .summary = Summary::Count},
            {.field = QStringLiteral("ASAATI"), .width = 170, .format = Format::DateTime},
            {.field = QStringLiteral("KSAATI"), .width = 170, .format = Format::DateTime},
            amount("STOPLAM", "", Summary::Sum),
            amount("TOPLAM"),
            amount("ONAKIT"),
            amount("OKK"),
            amount("OTICKET"),
            amount("MUSTERIBAKIYE", "MUSTERI BAKIYE"),
            amount("OACIK"),
            amount("INDORAN"),
            amount("INDTOPLAM"),
            amount("SERVISORAN"),
            amount("SERVISTUTAR"),
            text("GARSONKODU", 110),
            text("YETKILIKODU", 110),
            text("MUSTERIKODU", 120),
            text("MUSTERIADI", 180),
            text("FUNVANI", 180),
            text("ACIKLAMA", 200),
            text("FADRESI", 180, false),
            text("FVD", 120, false),
            text("FVDNO", 120),
            hiddenAmount("KDV"),
            amount("MATRAH"),
            {.field = QStringLiteral("PTARIH"), .width = 110, .format = Format::Date},
            text("TUR", 70),
            hiddenAmount("OTICKET2"),
            hiddenAmount("OTICKET3"),
            hiddenAmount("OTICKET4"),
            amount("YTOPLAM"),
            amount("ITOPLAM"),
            amount("DTOPLAM"),
            text("FYAZIYLA", 180, false),
            text("KISI", 70),
            text("MODANO", 90, false),
            text("MKNO", 80, false),
            text("FISLI", 70),
            text("YAZCOUNT", 100),
            text("KKTURU", 100, false),
            text("TICKETTURU", 110, false),
            text("FKISINO", 90, false),
            hiddenAmount("VPARA"),
            text("HAZIR", 70),
            text("FATURALI", 90),
            text("MUSTERIID", 100, false),
            text("MODAADI", 100, false),
            text("INDIRIMLI", 90, false),
            text("KREDILI", 90, false)};
}

} // namespace

TfFisListe::TfFisListe(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, receiptListDesign(), parent)
    , QAdsFisDegis(dm.Conn)
    , k_(new grid::GridView(this))
    , txtIsim(new QLineEdit(this))
    , dtBas(touchparts::datePicker(this))
    , Btn_BuGun(records::commandButton(QStringLiteral("Prg. Tarih Göster"), this))
    , Btn_OnOdemeAds(records::commandButton(QStringLiteral("Ön Ödemeli Fişler"), this))
    , BTNGOSTER(records::commandButton(QStringLiteral("Göster"), this))
    , bkapat(records::commandButton(QStringLiteral("Kapat"), this))
    , GridMenu(new QMenu(this)) {
    setObjectName(QStringLiteral("TfFisListe"));
    // Every bill of years with every column: read in parts, the first shown at once.
    QAdsFisDegis.setFetchRows(50000);
    setWindowTitle(QStringLiteral("Fişleri Listesi"));

    k_->setObjectName(QStringLiteral("k_"));
    k_->setColumns(receiptColumns());
    k_->setReadOnly(true);
    k_->setFilterRowVisible(true);
    k_->setFilterRowHint(QStringLiteral("Arama İşlemi için tıklayınız."));
    k_->setNavigatorVisible(true);
    k_->setHeaderHeight(25);
    // Gives the base class its grid and query. Until a search calls Reload, no statement has been
    // set here, so the list opens empty.
    setView(k_, &QAdsFisDegis);

    GridMenu->addAction(QStringLiteral("Göster"), this, command::slot([this] { ShowCommand(); }));
    GridMenu->addAction(QStringLiteral("Liste > Ecxel Aktar"), this,
                        command::slot([this] { ExcelCommand(); }));
    GridMenu->addAction(QStringLiteral("Listeyi Kaydet"), this,
                        command::slot([this] { StoreLayoutCommand(); }));
    k_->setPopupMenu(GridMenu);

    txtIsim->setFont(dialogs::touch::font(12, true));
    txtIsim->setMinimumHeight(dialogs::touch::ButtonHeight);
    // The day comes from the clock of dm, not from the workstation directly. Changing the picker
    // does not search by itself; its date is read when Btn_BuGun is pressed.
    dtBas->setDate(dm.Clock().date());

    // textChanged also fires when the program sets the text or the user empties it, so each of
    // these runs the search again, once per change.
    connect(txtIsim, &QLineEdit::textChanged, this, command::slot([this] { txtIsimChange(); }));
    connect(Btn_BuGun, &QPushButton::clicked, this, command::slot([this] { Btn_BuGunClick(); }));
    connect(Btn_OnOdemeAds, &QPushButton::clicked, this, command::slot([this] { Btn_OnOdemeAdsClick(); }));
    connect(BTNGOSTER, &QPushButton::clicked, this, command::slot([this] { ShowCommand(); }));
    connect(bkapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* search = new QHBoxLayout;
    auto* idLabel = new QLabel(QStringLiteral("Id Arama"), this);
    idLabel->setFont(dialogs::touch::font(12, true));
    search->addWidget(idLabel);
    search->addWidget(txtIsim, 1);
    search->addWidget(dtBas);
    search->addWidget(Btn_BuGun);
    auto* commands = new QHBoxLayout;
    commands->addWidget(BTNGOSTER);
    commands->addWidget(Btn_OnOdemeAds);
    commands->addStretch(1);
    commands->addWidget(bkapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(k_, 1);
    layout->addLayout(commands);
    dialogs::screen::fit(*this, {1200, 700});
}

void TfFisListe::Open(TDM& dm, QWidget* parent) {
    TfFisListe list(dm, parent);
    // Returns only when the list is closed; the list and its query live on the stack and end with
    // this function.
    dialogs::service().execModal(list);
}

void TfFisListe::txtIsimChange() {
    const TListStatement statement = TFisDuzeltme::BillsById(txtIsim->text());
    // Passes false where the two button searches pass true, because this one runs while the user
    // is still typing in txtIsim.
    Reload(statement.sql, statement.params, false);
}

void TfFisListe::Btn_BuGunClick() {
    const TListStatement statement = TFisDuzeltme::BillsOfBusinessDate(dtBas->date());
    Reload(statement.sql, statement.params, true);
}

void TfFisListe::Btn_OnOdemeAdsClick() {
    // Takes neither the date of the picker nor the ID text; this search does not combine with the
    // other two.
    const TListStatement statement = TFisDuzeltme::UnbalancedBills();
    Reload(statement.sql, statement.params, true);
}

bool TfFisListe::ShowAllowed() {
    // KSAATI is empty while a bill is open. The editor repeats this test in EditAllowed, but
    // refusing here spares the user the password question and an editor that could not be used.
    if (!CurrentText(QStringLiteral("KSAATI")).isEmpty())
        return true;
    TDM::Info(QStringLiteral("Açık Adisyon Fiş İşlem İçin Uygun değil"));
    return false;
}

std::unique_ptr<TRecordEditWindow> TfFisListe::CreateEditor() {
    // Has both an owning pointer and a Qt parent. That is no double delete: when the pointer
    // destroys the editor first, QObject takes it off its parent's list of children.
    auto editor = std::make_unique<TfFisIsl>(dm_, this);
    // Without the password the bill is shown read-only.
    editor->SetPasswordOk(dm_.AdminPassword());
    return editor;
}

// QDialog leads reject, and with it the close button and the Escape key, through done, so this
// cleanup does not depend on how the list is closed. The filter is cleared while the rows are
// still there, and the base class ends the dialog last.
void TfFisListe::done(int result) {
    k_->clearFilter();
    QAdsFisDegis.close();
    TRecordListWindow::done(result);
}
