// The sales screen on the main window: the bill panel with the bill on screen, and the quick-sale
// page listing the open quick-sale bills.
#include "DMUnit.h"
#include "LcdEkran.h"
#include "MainForm.h"
#include "ReklamEkrani.h"
#include "RowSet.h"
#include "TeraziLink.h"
#include "TeraziLog.h"
#include "TouchParts.h"
#include "platform/command/Command.h"
#include "platform/db/DbError.h"
#include "platform/db/ErrorText.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"
#include "platform/grid/Styles.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using db::Money;

namespace {

// The MASANO value by which the queries of this screen find quick-sale bills. TOdemeKaydi::Kaydet
// puts a Z in front of MASANO when it closes a bill, so a paid bill stops matching this text as
// well as the KSAATI IS NULL test.
const QString Hizli = QStringLiteral("HIZLI");

// The info panel reads a font size as points, as the templates are written for.
QString panelHtml(QString html) {
    // The quotes around the number are optional and letter case is ignored: both <font size="14">
    // and <FONT SIZE=14> become a span with font-size:14pt. Left as it is, Qt's rich text would
    // take the number as a relative HTML size. Being static, the patterns are compiled only once.
    static const QRegularExpression fontOpen(QStringLiteral("<font\\s+size\\s*=\\s*\"?(\\d+)\"?\\s*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fontClose(QStringLiteral("</font\\s*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    html.replace(fontOpen, QStringLiteral("<span style=\"font-size:\\1pt\">"));
    html.replace(fontClose, QStringLiteral("</span>"));
    return html;
}

QLineEdit* amountBox(QWidget* parent) {
    auto* box = new touchparts::AmountBox(dialogs::touch::font(20, true), parent);
    // The same text showTotals writes when a bill has no totals, so the box looks alike before the
    // first bill and without one.
    box->setText(QStringLiteral("0,00"));
    box->setMinimumHeight(50);
    return box;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(dialogs::touch::font(13, true));
    return label;
}

// A read-only grid of the sales screen; every column at least as wide as its caption.
void tidyGrid(grid::GridView& grid, int rowHeight) {
    grid.setReadOnly(true);
    grid.setSortingEnabled(false);
    grid.setFilterRowVisible(false);
    grid.setFilterBoxVisible(false);
    grid.setNavigatorVisible(false);
    grid.setIndicatorWidth(0);
    grid.setRowHeight(rowHeight);
    QHeaderView* header = grid.table()->horizontalHeader();
    const QFontMetrics metrics(grid::styles::get(grid::styles::Header).font);
    // Goes through the columns the grid already has, so setColumns must come before tidyGrid.
    // Sections are only ever widened: a column set to 40 whose caption measures 50 in the header
    // font ends at 66, while one set to 175 with the same caption keeps 175.
    for (int column = 0; column < grid.columns().size(); ++column)
        header->resizeSection(column,
                              std::max(header->sectionSize(column),
                                       metrics.horizontalAdvance(grid.columns()[column].title()) + 16));
}

} // namespace

// --- Window ---------------------------------------------------------------------------------------

void TfMainForm::buildSalesScreen() {
    // The bill panel fills pFis below the user's label.
    auto* fisLayout = qobject_cast<QBoxLayout*>(pFis->layout());
    // Inserting at count() - 1 puts the panel in front of the layout's last item, and the stretch
    // of 1 gives it the spare height. pFis must already have a box layout with something in it,
    // since the cast yields null for any other kind of layout.
    fisLayout->insertWidget(fisLayout->count() - 1, buildBillPanel(), 1);
    buildQuickSalePage();
    buildOrderPage();

    Lcd = std::make_shared<TLcdEkran>();
    Lcd->Load(TDM::IniRead(QStringLiteral("Sistem"), QStringLiteral("LCD Ekran DLL"), QString()));
    Reklam = std::make_shared<TReklamEkrani>();
    AttachScale(QStringLiteral("COM3"));

    // Qt passes null for old or now when focus comes from or goes to no widget, for instance when
    // the application is deactivated; that is not leaving the page. TabSiparisExit runs only when
    // focus goes from a child of TabSiparis to a widget of this window outside it. Passing this as
    // context ends the connection together with the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Only a move inside this window counts: a message box leaves the page as it was.
        if (old && now && now->window() == this && TabSiparis->isAncestorOf(old) &&
            !TabSiparis->isAncestorOf(now))
            TabSiparisExit();
    });
}

QPushButton* TfMainForm::salesButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(dialogs::touch::font(13, true));
    button->setMinimumHeight(60);
    // The button does not take the keyboard focus when pressed, so typing can go on in the field
    // that had it, and the press does not make the button the new focus widget in the focusChanged
    // handler of buildSalesScreen.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget* TfMainForm::buildBillPanel() {
    auto* panel = new QWidget(pFis);
    pnlMasaBilgileri = new QLabel(panel);
    pnlMasaBilgileri->setObjectName(QStringLiteral("pnlMasaBilgileri"));
    pnlMasaBilgileri->setTextFormat(Qt::RichText);
    pnlMasaBilgileri->setWordWrap(true);
    pnlMasaBilgileri->setMinimumHeight(90);
    pnlMasaBilgileri->setFont(dialogs::touch::font(12));
    pnlMasaBilgileri->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlMasaBilgileri->setStyleSheet(
        QStringLiteral("QLabel { background-color: #1f4e79; color: white; padding: 6px; }"));
    BtnYeniHizli = salesButton(QStringLiteral("Yeni  Satiş"), QStringLiteral("BtnYeniHizli"), panel);
    BtnYeniHizli->setFont(dialogs::touch::font(16, true));
    BtnYeniHizli->setMinimumSize(170, 90);
    BtnYeniHizli->setStyleSheet(QStringLiteral("QPushButton { background-color: #2e7d32; color: white; }"));
    connect(BtnYeniHizli, &QPushButton::clicked, this, command::slot(this, &TfMainForm::BtnYeniHizliClick));
    auto* head = new QHBoxLayout;
    head->addWidget(pnlMasaBilgileri, 1);
    head->addWidget(BtnYeniHizli);

    StatusBar1 = new QLabel(panel);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFont(dialogs::touch::font(11));

    AdisyonDetayData = new grid::GridView(panel);
    AdisyonDetayData->setObjectName(QStringLiteral("AdisyonDetayData"));
    AdisyonDetayData->setColumns({
        {QStringLiteral("SIRA"), QStringLiteral("Sira"), 40},
        {QStringLiteral("ADI"), QStringLiteral("Ürün Adı"), 175},
        {QStringLiteral("ADET"), QStringLiteral("Adet"), 55},
        {QStringLiteral("BIRIMFIYAT"), QStringLiteral("Birim Fiyat"), 80, true, grid::Format::Amount},
        {QStringLiteral("IskontaTutar"), QStringLiteral("Ind.Tutar"), 70, true, grid::Format::Amount},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 85, true, grid::Format::Amount},
        {QStringLiteral("SATIRID"), QStringLiteral("ID"), 40, false},
        {QStringLiteral("URUNKODU"), QStringLiteral("URUNKODU"), 60, false},
        {QStringLiteral("SIPARISTARIHI"), QStringLiteral("SipSaati"), 60, true, grid::Format::Time},
    });
    // SATIRID is the identity of a line: focusedLineId reads it from the focused row for the
    // commands, and reloadAfterReconnect finds the line again by it. It must stay among the
    // columns even though it tells the cashier nothing.
    AdisyonDetayData->setKeyField(QStringLiteral("SATIRID"));
    tidyGrid(*AdisyonDetayData, 35);
    // The grid stays bound to this one data set. LoadBillLines later refills satis_.Satirlar and
    // never touches the grid itself.
    AdisyonDetayData->setDataSet(&satis_.Satirlar);

    TXTSatisTutar = amountBox(panel);
    TXTSatisTutar->setObjectName(QStringLiteral("TXTSatisTutar"));
    txtTutar = amountBox(panel);
    txtTutar->setObjectName(QStringLiteral("txtTutar"));
    auto* totals = new QHBoxLayout;
    totals->addWidget(caption(QStringLiteral("Satış Tutarı"), panel));
    totals->addWidget(TXTSatisTutar, 1);
    totals->addWidget(caption(QStringLiteral("Toplam"), panel));
    totals->addWidget(txtTutar, 1);

    BtnArtir = salesButton(QStringLiteral("Artir"), QStringLiteral("BtnArtir"), panel);
    BtnAzalt = salesButton(QStringLiteral("Azalt"), QStringLiteral("BtnAzalt"), panel);
    BtnYarim = salesButton(QStringLiteral("0,5"), QStringLiteral("BtnYarim"), panel);
    BtnSil = salesButton(QStringLiteral("Satır Sil"), QStringLiteral("BtnSil"), panel);
    Btn_FiyatYaz = salesButton(QStringLiteral("Fiyat Değiştir"), QStringLiteral("Btn_FiyatYaz"), panel);
    auto* lineCommands = new QHBoxLayout;
    // The tag is the index into the change table of AdisyonDetayIslem: 0 for BtnArtir, 1 for
    // BtnAzalt, 2 for BtnYarim. Reordering the buttons in the loop means reordering that table
    // too. The lambda copies the tag, so the increment below does not alter a button already
    // connected.
    int tag = 0;
    for (QPushButton* button : {BtnArtir, BtnAzalt, BtnYarim}) {
        connect(button, &QPushButton::clicked, this, command::slot([this, tag] { AdisyonDetayIslem(tag); }));
        lineCommands->addWidget(button);
        ++tag;
    }
    connect(BtnSil, &QPushButton::clicked, this, command::slot(this, &TfMainForm::BtnSilClick));
    connect(Btn_FiyatYaz, &QPushButton::clicked, this, command::slot(this, &TfMainForm::Btn_FiyatYazClick));
    lineCommands->addWidget(BtnSil);
    lineCommands->addWidget(Btn_FiyatYaz);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(StatusBar1);
    layout->addWidget(AdisyonDetayData, 1);
    layout->addLayout(totals);
    layout->addLayout(lineCommands);
    layout->addWidget(buildScalePanel());
    return panel;
}

QWidget* TfMainForm::buildScalePanel() {
    auto* panel = new QWidget(pFis);
    PnlTerazi = new QWidget(panel);
    PnlTerazi->setObjectName(QStringLiteral("PnlTerazi"));
    btnPortAc = salesButton(QStringLiteral("Terazi Port Aç"), QStringLiteral("btnPortAc"), PnlTerazi);
    BtnTeraziSifirla =
        salesButton(QStringLiteral("Terazi Sıfırla"), QStringLiteral("BtnTeraziSifirla"), PnlTerazi);
    for (QPushButton* button : {btnPortAc, BtnTeraziSifirla})
        button->setMinimumHeight(45);
    // The lambda captures the window and not the present value of Terazi. This panel is built
    // before buildSalesScreen calls AttachScale, so Terazi has to be looked up at the moment of
    // the click.
    connect(btnPortAc, &QPushButton::clicked, this, command::slot([this] { Terazi->btnPortAcClick(); }));
    connect(BtnTeraziSifirla, &QPushButton::clicked, this, command::slot([this] { Terazi->ResetScale(); }));
    auto* buttons = new QVBoxLayout(PnlTerazi);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(btnPortAc);
    buttons->addWidget(BtnTeraziSifirla);

    Memo1 = new TTeraziLog(panel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setMaximumHeight(96);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PnlTerazi);
    layout->addWidget(Memo1, 1);
    return panel;
}

void TfMainForm::buildQuickSalePage() {
    auto* title = new QLabel(QStringLiteral("Hızlı Peşin Satış"), Tab_Pesin);
    title->setFont(dialogs::touch::font(16, true));
    title->setContentsMargins(8, 4, 8, 4);

    GridHizli = new grid::GridView(Tab_Pesin);
    GridHizli->setObjectName(QStringLiteral("GridHizli"));
    GridHizli->setColumns({
        {QStringLiteral("ID"), QStringLiteral("Id"), 55},
        {QStringLiteral("DEPKODU"), QStringLiteral("Dept"), 45},
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 180},
        {QStringLiteral("ASAATI"), QStringLiteral("Açılış Tarih"), 180},
        {QStringLiteral("STOPLAM"), QStringLiteral("Satış Tutarı"), 90, true, grid::Format::Amount},
        {QStringLiteral("INDTOPLAM"), QStringLiteral("IndirimToplam"), 90, true, grid::Format::Amount},
        {QStringLiteral("TOPLAM"), QStringLiteral("GenelToplam"), 90, true, grid::Format::Amount},
        {QStringLiteral("MODU"), QStringLiteral("MODU"), 45},
    });
    GridHizli->setKeyField(QStringLiteral("ID"));
    // Has to run before the widths set below, because it may widen any column to fit its caption;
    // the two date columns then get their final width.
    tidyGrid(*GridHizli, 55);
    // The two moments are shown whole, seconds included.
    const int moment = QFontMetrics(grid::styles::get(grid::styles::Content).font)
                           .horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) +
                       16;
    // Positions 2 and 3 are TARIH and ASAATI in the column list above. These numbers must follow
    // if a column is inserted or moved in front of them.
    for (const int column : {2, 3})
        GridHizli->table()->horizontalHeader()->resizeSection(column, moment);
    GridHizli->setDataSet(&satis_.HizliSatislar);
    // Every move of the list's focus shows that bill in the bill panel. LoadQuickSales silences
    // the handler through loadingQuickSales_ while it refills the list.
    connect(&GridHizli->controller(), &grid::GridController::currentChanged, this,
            command::slot(this, &TfMainForm::GridHizliFocusedRecordChanged));
    connect(GridHizli->table(), &QTableView::doubleClicked, this,
            command::slot(this, &TfMainForm::BtnHizliSiparisClick));

    BtnHizliSiparis =
        salesButton(QStringLiteral("Yeni Sipariş Ekle"), QStringLiteral("BtnHizliSiparis"), Tab_Pesin);
    BTN_Sil = salesButton(QStringLiteral("Fişi Sil"), QStringLiteral("BTN_Sil"), Tab_Pesin);
    connect(BtnHizliSiparis, &QPushButton::clicked, this,
            command::slot(this, &TfMainForm::BtnHizliSiparisClick));
    connect(BTN_Sil, &QPushButton::clicked, this, command::slot(this, &TfMainForm::BTN_SilClick));
    auto* commands = new QHBoxLayout;
    commands->addWidget(BtnHizliSiparis, 1);
    commands->addWidget(BTN_Sil, 1);

    auto* layout = qobject_cast<QBoxLayout*>(Tab_Pesin->layout());
    layout->addWidget(title);
    layout->addWidget(GridHizli, 1);
    layout->addLayout(commands);
}

// --- The bill on screen ---------------------------------------------------------------------------

bool TfMainForm::PaketSatisYaDaNormalAdisyonVarMi() {
    // The local checks come first, so without a bill, or with the payment device busy on it, the
    // database is not asked. Only then is the bill's state read. A false result has already been
    // explained to the cashier, except when there is simply no bill on screen, so callers just
    // return.
    if (!billTakesChanges())
        return false;
    if (dm_.IsBillOpen(Bilgiler.AdisyonId))
        return true;
    showBillNoLongerOpen();
    return false;
}

void TfMainForm::showBillNoLongerOpen() {
    // Copied because LoadQuickSales overwrites Bilgiler.AdisyonId: it ends with whichever bill the
    // list then focuses. The copy lets ShowAsItNowIs bring back the refused bill itself after the
    // list has been read, which is why ShowBill comes second there.
    const int bill = Bilgiler.AdisyonId;
    // Either way the quick-sale list is read again, so that it no longer offers the bill as open.
    TBillRefusal{.ShowAsItNowIs =
                     [this, bill] {
                         LoadQuickSales();
                         ShowBill(QString::number(bill), Bilgiler.HizliSatisDepartmani);
                     },
                 .Leave = [this] { LoadQuickSales(); }}
        .Tell(dm_.Conn, bill);
}

bool TfMainForm::billTakesChanges() {
    // No bill on screen is 0 or below: LoadQuickSales shows bill 0 when its list is empty and sets
    // -1 while it is loading.
    if (Bilgiler.AdisyonId <= 0)
        return false;
    // While the payment device works on the bill, nothing may change or pay it.
    if (TPosOdeme::RunningFor(Bilgiler.AdisyonId)) {
        TDM::Info(TPosOdeme::BusyMessage(Bilgiler.AdisyonId));
        return false;
    }
    return true;
}

void TfMainForm::RefreshSalesScreen(int page) {
    Pln_Secenek->setCurrentIndex(page);
    // A link that is down is connected again by the reads; when the server cannot be reached, the
    // command says so and the list stays as last read.
    if (page == 1) {
        // With the setting at 1, a quick-sale bill that is open and has lines leaves the cashier
        // on the list. Without one, showEmptyQuickSale takes up an open bill that has no lines,
        // and only if there is none either is a new bill made. The order of the && terms matters,
        // since showEmptyQuickSale already changes the screen when it succeeds.
        const bool newSaleOnOpening =
            TDM::IniRead(QStringLiteral("HizliSatis"), QStringLiteral("Acildiginda YeniSatis Yap"),
                         QStringLiteral("0")) == u"1";
        if (newSaleOnOpening &&
            !dm_.QueryExists(
                QStringLiteral("SELECT 1 FROM A_Adisyon A JOIN A_AdsSatir S ON S.FISID = A.ID "
                               "WHERE A.DEPKODU = :pDep AND A.MASANO = :pMasa AND A.KSAATI IS NULL"),
                {Bilgiler.HizliSatisDepartmani, Hizli}) &&
            !showEmptyQuickSale())
            BtnYeniHizliClick();
        // Also reached after a bill was taken up or made above. The nested RefreshSalesScreen(0)
        // has then already turned to page 0, and this read leaves that page in front while
        // bringing the list up to date.
        LoadQuickSales();
    } else if (page == 0) {
        LabeledEdit1->setFocus();
    }
}

bool TfMainForm::showEmptyQuickSale() {
    // An open bill without lines is taken up again, so that opening the screen never piles up
    // empty bills.
    const db::Value id = dm_.ScalarVar(
        QStringLiteral(
            "SELECT A.ID FROM A_Adisyon A WHERE A.DEPKODU = :pDep AND A.MASANO = :pMasa "
            "AND A.KSAATI IS NULL AND NOT EXISTS (SELECT 1 FROM A_AdsSatir S WHERE S.FISID = A.ID) "
            "ORDER BY A.ASAATI DESC, A.ID DESC LIMIT 1"),
        {Bilgiler.HizliSatisDepartmani, Hizli});
    if (id.isNull())
        return false;
    ShowBill(id.toString(), Bilgiler.HizliSatisDepartmani);
    RefreshSalesScreen(0);
    StatusBar1->clear();
    return true;
}

void TfMainForm::LoadQuickSales() {
    // Remembered before the ID is set to -1 below, so that the same bill can be focused again
    // after the read.
    const int onScreen = Bilgiler.AdisyonId;
    grid::GridController& list = GridHizli->controller();
    {
        // The bill is shown once, below, not at every move of the list's focus.
        const QScopedValueRollback loading(loadingQuickSales_, true);
        satis_.LoadQuickSales();
        Bilgiler.AdisyonId = -1;
        // Found again by its ID: a position could meanwhile hold another terminal's bill.
        if (!GridHizli->setCurrentKey(onScreen))
            list.setCurrentRow(0);
    }
    // An empty list has no current row, so bill 0 is shown: the panel is filled for no bill and
    // billTakesChanges then refuses the commands.
    const int focused = list.currentRow();
    ShowBill(focused >= 0 ? list.value(focused, QStringLiteral("ID")).toString() : QStringLiteral("0"),
             Bilgiler.HizliSatisDepartmani);
}

void TfMainForm::reloadAfterReconnect() {
    // Other terminals may have changed the bills meanwhile: the same bill and line (by its ID, not
    // its row) are shown again as now stored.
    const db::Value line = AdisyonDetayData->lastCurrentKey();
    LoadQuickSales();
    AdisyonDetayData->setCurrentKey(line);
}

void TfMainForm::GridHizliFocusedRecordChanged() {
    const int row = GridHizli->controller().currentRow();
    if (loadingQuickSales_ || GridHizli->recordCount() == 0 || row < 0)
        return;
    ShowBill(GridHizli->controller().value(row, QStringLiteral("ID")).toString(),
             Bilgiler.HizliSatisDepartmani);
}

void TfMainForm::ShowBill(const QString& adisyonIdText, const QString& departmanKodu) {
    // The given department applies only while LoadGroups and BillInfo run; below it is set back to
    // the quick-sale department. Text that is not a number gives bill 0.
    Bilgiler.DepartmanKodu = departmanKodu;
    LoadGroups();
    Bilgiler.AdisyonId = adisyonIdText.toInt();
    pnlMasaBilgileri->setText(panelHtml(satis_.BillInfo(Bilgiler.AdisyonId)));
    // Draws the panel at once instead of waiting for the event loop, so the new bill's details
    // appear before the totals and lines are read.
    pnlMasaBilgileri->repaint();
    Bilgiler.DepartmanKodu = Bilgiler.HizliSatisDepartmani;
    ShowBillTotals();
    LoadBillLines();
}

QString TfMainForm::FillBillInfo(const QString& sablon, const db::DataSet& bill) {
    return TSatisVerisi::FillBillInfo(sablon, bill);
}

void TfMainForm::ShowBillTotals() {
    showTotals(satis_.BillTotals(Bilgiler.AdisyonId));
}

void TfMainForm::showTotals(const std::optional<TSatisVerisi::Tutarlar>& tutarlar) {
    TXTSatisTutar->setText(tutarlar ? tutarlar->SatisTutari.toAmountText() : QStringLiteral("0,00"));
    txtTutar->setText(tutarlar ? tutarlar->Toplam.toAmountText() : QStringLiteral("0,00"));
}

void TfMainForm::LoadBillLines() {
    satis_.LoadBillLines(Bilgiler.AdisyonId);
}

void TfMainForm::RefreshQuickSaleRow(const TSatisVerisi::Tutarlar& tutarlar) {
    // Writes the totals straight into the list's stored row, which spares reading the whole list
    // again and leaves its focus alone. If the field is missing the index is negative and the loop
    // does not start; if the bill is not in the list nothing changes.
    const int id = satis_.HizliSatislar.fieldIndex(QStringLiteral("ID"));
    for (int r = 0; id >= 0 && r < satis_.HizliSatislar.rawRowCount(); ++r) {
        if (satis_.HizliSatislar.rawValue(r, id).toInt() != Bilgiler.AdisyonId)
            continue;
        satis_.HizliSatislar.SetCells(r, {{QStringLiteral("STOPLAM"), tutarlar.SatisTutari},
                                          {QStringLiteral("INDTOPLAM"), tutarlar.IndirimToplami},
                                          {QStringLiteral("TOPLAM"), tutarlar.Toplam}});
        return;
    }
}

void TfMainForm::OpenWaitingQuickBill(int adisyonId) {
    // Only a bill with MODU 1 raises the question; for any other the method does nothing.
    if (dm_.ScalarStr(QStringLiteral("SELECT MODU FROM A_Adisyon WHERE ID = :ID"), {adisyonId}).toInt() != 1)
        return;
    switch (TDM::Ask3(QStringLiteral("Fiş hesap bekliyor. Ne yapmak istersiniz?"), QStringLiteral("Ödeme Al"),
                      QStringLiteral("Sipariş Ekle"), true)) {
    case dialogs::First:
        btnParcaliOdeme->click();
        break;
    case dialogs::Second:
        satis_.ResumeWaitingBill(adisyonId);
        break;
    default:
        RefreshSalesScreen(1);
        break;
    }
}

// --- Commands -------------------------------------------------------------------------------------

void TfMainForm::BtnYeniHizliClick() {
    dm_.NewQuickSale(Bilgiler.KullaniciKodu);
    RefreshSalesScreen(0);
    StatusBar1->clear();
}

void TfMainForm::BtnHizliSiparisClick() {
    // An empty list ends the command before the bill is checked, so no message appears. The check
    // and the steps after it work on Bilgiler.AdisyonId, not on the focused row.
    if (GridHizli->recordCount() == 0 || !PaketSatisYaDaNormalAdisyonVarMi())
        return;
    OpenWaitingQuickBill(Bilgiler.AdisyonId);
    RefreshSalesScreen(0);
}

void TfMainForm::BTN_SilClick() {
    if (!Bilgiler.KasaYetkisi) {
        dialogs::service().message(QStringLiteral("Bu işlemi gerçekleştirmeye yetkiniz bulunmamaktadır."));
        return;
    }
    const int row = GridHizli->controller().currentRow();
    if (!PaketSatisYaDaNormalAdisyonVarMi() || GridHizli->recordCount() == 0 || row < 0)
        return;
    const int rowId = GridHizli->controller().value(row, QStringLiteral("ID")).toInt();
    if (rowId <= 0 || Bilgiler.AdisyonId <= 0)
        return;
    // The list's focus and the bill panel can differ, and deleting would then hit a bill the
    // cashier is not looking at. With bill 120 on screen and row 118 focused, the message names
    // both and nothing is deleted.
    if (rowId != Bilgiler.AdisyonId) {
        dialogs::service().message(
            QStringLiteral("INFO ID: %1 Grid ID: %2").arg(Bilgiler.AdisyonId).arg(rowId));
        return;
    }
    // DeleteEmptyBill returning false has two causes. If the bill is no longer open, the cashier
    // is told so. If it is still open, it has lines or amounts and stays, and the list is just
    // read again. After a deletion the old ID is not found in the list, so LoadQuickSales moves to
    // the first row.
    try {
        // Only an open quick-sale bill without lines and without amounts goes.
        if (!satis_.DeleteEmptyBill(Bilgiler.AdisyonId, Bilgiler.HizliSatisDepartmani) &&
            !dm_.IsBillOpen(Bilgiler.AdisyonId)) {
            showBillNoLongerOpen();
            return;
        }
        LoadQuickSales();
    } catch (const db::DbError& e) {
        dialogs::service().message(QStringLiteral("Adisyon silinirken bir hata oluştu: ") +
                                   db::userMessage(e));
        TDM::LogError(db::logText(e), QStringLiteral("Fiş Sil SQL Hatası"));
    }
}

std::optional<int> TfMainForm::focusedLineId(bool askWithoutLines) {
    // Whether the bill is still open is decided by the step that writes it.
    if (!billTakesChanges())
        return std::nullopt;
    // With no lines, askWithoutLines decides between silence and the message: the quantity buttons
    // pass false, BtnSilClick passes true. With lines but no focused row the message appears in
    // both cases.
    const int row = AdisyonDetayData->controller().currentRow();
    if (AdisyonDetayData->recordCount() == 0 && !askWithoutLines)
        return std::nullopt;
    if (AdisyonDetayData->recordCount() == 0 || row < 0) {
        TDM::Info(QStringLiteral("Kayit secin"));
        return std::nullopt;
    }
    return AdisyonDetayData->controller().value(row, QStringLiteral("SATIRID")).toInt();
}

void TfMainForm::afterLineChange(std::optional<int> row) {
    // Used where the change did not return totals itself, so they are read here; showStep takes
    // them from the step instead. The focus is set last because loading the lines refills the
    // grid.
    const std::optional<TSatisVerisi::Tutarlar> tutarlar = satis_.BillTotals(Bilgiler.AdisyonId);
    LoadBillLines();
    showTotals(tutarlar);
    if (tutarlar)
        RefreshQuickSaleRow(*tutarlar);
    focusLine(row);
}

bool TfMainForm::showStep(const TBillStep& step, std::optional<int> row) {
    if (!step.Acik) {
        showBillNoLongerOpen();
        return false;
    }
    LoadBillLines();
    // The braces fill the struct by position, with TOPLAM before INDTOPLAM, unlike the column
    // order of GridHizli. Swapping them would compile and show the discount as the total.
    showTotals(TSatisVerisi::Tutarlar{step.STOPLAM, step.TOPLAM, step.INDTOPLAM});
    focusLine(row);
    return true;
}

void TfMainForm::focusLine(std::optional<int> row) {
    // The row is a position from before the reload and may be gone by now: row 4 of a bill left
    // with 4 lines (0 to 3) fails the last test, and the focus stays where the reload put it.
    if (row && *row >= 0 && *row < AdisyonDetayData->recordCount())
        AdisyonDetayData->controller().setCurrentRow(*row);
}

void TfMainForm::AdisyonDetayIslem(int tag) {
    // Indexed by the button's tag: +1, -1 and -0.5. The half is parsed from text because fromInt
    // takes whole numbers only; the text is fixed, so the parse result is dereferenced without a
    // test.
    static const Money change[] = {Money::fromInt(1), Money::fromInt(-1),
                                   -*Money::parse(QStringLiteral("0.5"))};
    if (tag < 0 || tag > 2)
        return;
    const std::optional<int> line = focusedLineId(false);
    if (!line)
        return;
    // Taken before the change, since showStep reloads the lines. Putting the focus back on the
    // same row lets the cashier press the button repeatedly for one product.
    const int row = AdisyonDetayData->controller().currentRow();
    const TBillStep step = satis_.ChangeQuantity(Bilgiler.AdisyonId, *line, change[tag]);
    // The list row is updated only when the step went through. On a refusal showStep has already
    // handed over to showBillNoLongerOpen, which reads the list again, and the step's amounts must
    // not be written over it.
    if (showStep(step, row))
        RefreshQuickSaleRow({step.STOPLAM, step.TOPLAM, step.INDTOPLAM});
}

void TfMainForm::BtnSilClick() {
    const std::optional<int> line = focusedLineId(true);
    // A line ID of 0 or below names no stored line, so nothing is sent to the database.
    if (!line || *line <= 0)
        return;
    const TBillStep step = satis_.DeleteLine(Bilgiler.AdisyonId, *line);
    // No row is passed because the deleted line's position now belongs to another line or to none;
    // the focus is left to the reload.
    if (showStep(step, std::nullopt))
        RefreshQuickSaleRow({step.STOPLAM, step.TOPLAM, step.INDTOPLAM});
}
