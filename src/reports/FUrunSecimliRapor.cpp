/*
 * Builds text reports of product sales and daily payments for a date range and writes them into an
 * editable pane, from which they are printed. The first show runs FormShow, which sets the dates,
 * fills the department and group lists and puts the choices back to "all". Clicks on the lists
 * only update the chosen codes and names; a report button gathers them through selection, has
 * sorgu_ read the rows, turns these into lines and replaces the pane's content. Printing takes the
 * pane as it stands.
 */
#include "FUrunSecimliRapor.h"

#include "core/DMUnit.h"
#include "core/InvoicedOnly.h"
#include "core/TouchParts.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "records/RecordParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QListWidget* touchList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setFont(dialogs::touch::font(12));
    list->setSpacing(2);
    return list;
}

QWidget* titled(const QString& title, QWidget* body, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, box);
    label->setFont(dialogs::touch::font(11, true));
    layout->addWidget(label);
    layout->addWidget(body, 1);
    return box;
}

// Shows the name and keeps the code in the tooltip, from where DeptClick and GroupClick read it
// back. Changing the tooltip would therefore change what the reports filter by.
void fill(QListWidget* list, const QList<TKodAdi>& rows) {
    list->clear();
    for (const TKodAdi& row : rows) {
        auto* item = new QListWidgetItem(row.ADI, list);
        // The code is the item's hint.
        item->setToolTip(row.KODU);
    }
    // Selecting a row in code does not emit itemClicked, so this highlights the first entry
    // without setting any code; FormShow sets the matching fields itself.
    if (list->count() > 0)
        list->setCurrentRow(0);
}

} // namespace

TFUrunSecimliRapor::TFUrunSecimliRapor(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , DtTarBas(touchparts::datePicker(this))
    , DtTarBitis(touchparts::datePicker(this))
    , RE(new QTextEdit(this))
    , List_DeptSec(touchList(this))
    , List_UrunGrupSec(touchList(this))
    , BtnTarihDeptUrunGoster(
          records::commandButton(QStringLiteral("Tarih Aralığı Toplamlı Ürün Satış Adedi ve Tutarı"), this))
    , AdvGlowButton2(records::commandButton(QStringLiteral("Tarih Aralığı Toplamlı Ürün Satış Adedi"), this))
    , BtnGunlukOdemeRapor(
          records::commandButton(QStringLiteral("Tarih Aralığı Gün Toplamlı Adisyon Kasa Raporu"), this))
    , btnYazdir(records::commandButton(QStringLiteral("Yazdir"), this))
    , btnKapat(records::commandButton(QStringLiteral("Kapat"), this))
    , dm_(dm)
    , sorgu_(dm) {
    setObjectName(QStringLiteral("TFUrunSecimliRapor"));
    setWindowTitle(QStringLiteral("Seçimli Raporlar"));

    // Report lines are plain text, so a fixed-pitch font keeps their columns aligned. The style
    // hint makes Qt choose another typewriter font where Courier New is not installed.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(13);
    RE->setFont(courier);
    RE->setFrameShape(QFrame::NoFrame);
    RE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A wrapped line would break the column layout, so long lines scroll sideways instead.
    RE->setLineWrapMode(QTextEdit::NoWrap);
    RE->setAcceptRichText(false);

    // Long captions wrap inside their buttons rather than widen the window.
    for (QPushButton* button : {BtnTarihDeptUrunGoster, AdvGlowButton2, BtnGunlukOdemeRapor}) {
        // The label copies the caption, so it has to be created before the button's own text is
        // cleared below.
        auto* label = new QLabel(button->text(), button);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(button->font());
        // The label covers the button; without this attribute it would receive the mouse events
        // and the button would miss its clicks.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* inside = new QVBoxLayout(button);
        inside->setContentsMargins(6, 4, 6, 4);
        inside->addWidget(label);
        // The accessible name keeps the caption for screen readers. It must be set before the text
        // is emptied, and the text is emptied so that the caption isn't drawn twice.
        button->setAccessibleName(button->text());
        button->setText(QString());
        button->setMinimumHeight(70);
    }

    // itemClicked answers only to the user's clicks, so filling the lists leaves the chosen codes
    // alone.
    connect(List_DeptSec, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { DeptClick(item); });
    connect(List_UrunGrupSec, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { GroupClick(item); });
    connect(BtnTarihDeptUrunGoster, &QPushButton::clicked, this,
            command::slot([this] { ProductAmountReportClick(); }));
    connect(AdvGlowButton2, &QPushButton::clicked, this,
            command::slot([this] { ProductQuantityReportClick(); }));
    connect(BtnGunlukOdemeRapor, &QPushButton::clicked, this,
            command::slot([this] { DailyPaymentReportClick(); }));
    connect(btnYazdir, &QPushButton::clicked, this, command::slot([this] { btnYazdirClick(); }));
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Başlangıç"), this), 0, 0);
    dates->addWidget(DtTarBas, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Bitiş"), this), 1, 0);
    dates->addWidget(DtTarBitis, 1, 1);
    auto* choices = new QVBoxLayout;
    choices->addLayout(dates);
    choices->addWidget(titled(QStringLiteral("Departman Seçimi"), List_DeptSec, this), 1);
    choices->addWidget(titled(QStringLiteral("Ürün Grup Seçimi"), List_UrunGrupSec, this), 1);
    auto* commands = new QVBoxLayout;
    for (QPushButton* button : {BtnTarihDeptUrunGoster, AdvGlowButton2, BtnGunlukOdemeRapor, btnYazdir})
        commands->addWidget(button);
    commands->addStretch(1);
    commands->addWidget(btnKapat);
    auto* layout = new QHBoxLayout(this);
    // The stretch factors 3, 2 and 5 share the width: of 1000 pixels, about 300 go to the choices,
    // 200 to the buttons and 500 to the pane, less margins and spacing.
    layout->addLayout(choices, 3);
    layout->addLayout(commands, 2);
    layout->addWidget(RE, 5);
    dialogs::screen::fit(*this, {1000, 700});
}

void TFUrunSecimliRapor::Open(TDM& dm, QWidget* parent) {
    TFUrunSecimliRapor window(dm, parent);
    dialogs::service().execModal(window);
}

void TFUrunSecimliRapor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can get several show events, for example after being minimised. Later ones must not
    // run FormShow again, as that would reset the user's choices, empty the pane and create a
    // second TInvoicedOnly.
    if (shown_)
        return;
    // Set before FormShow runs, so a show event that arrives meanwhile is ignored too.
    shown_ = true;
    command::run([this] { FormShow(); });
}

void TFUrunSecimliRapor::FormShow() {
    // Today comes from the data module's clock, not straight from the system date.
    const QDate today = dm_.Clock().date();
    DtTarBas->setDate(today);
    DtTarBitis->setDate(today);
    RE->clear();
    FillDepartments();
    // Code "00" stands for all departments here, as it does for all groups below. The highlighted
    // row agrees with it only while the query returns that entry first.
    DeptCode = QStringLiteral("00");
    DeptName = QStringLiteral("Tüm Departmanlar");
    FillGroups();
    GroupCode = QStringLiteral("00");
    GroupName = QStringLiteral("Tüm Ürün Grupları");
    // With the setting off, bills without the invoice flag stay out; Shift lifts the limit entirely.
    new TInvoicedOnly(dm_, *this, [this](TInvoicedOnly::View view) {
        // The callback only stores the filter. A report already in the pane stays as it is, and
        // the next product report picks up the new value through selection. The names don't pair
        // up one to one: Unlimited maps to Flagged, which is also the field's initial value, and
        // Lifted maps to All.
        switch (view) {
        case TInvoicedOnly::View::Invoiced:
            InvoicedFilter = TInvoicedBills::Invoiced;
            break;
        case TInvoicedOnly::View::Lifted:
            InvoicedFilter = TInvoicedBills::All;
            break;
        case TInvoicedOnly::View::Unlimited:
            InvoicedFilter = TInvoicedBills::Flagged;
            break;
        }
    });
}

void TFUrunSecimliRapor::FillDepartments() {
    fill(List_DeptSec, sorgu_.Departments());
}

void TFUrunSecimliRapor::FillGroups() {
    fill(List_UrunGrupSec, sorgu_.Groups());
}

void TFUrunSecimliRapor::DeptClick(QListWidgetItem* item) {
    DeptCode = item->toolTip();
    DeptName = item->text();
}

void TFUrunSecimliRapor::GroupClick(QListWidgetItem* item) {
    GroupCode = item->toolTip();
    GroupName = item->text();
}

TUrunRaporSecimi TFUrunSecimliRapor::selection() const {
    // The values are given by position, and four neighbours are all strings, so swapping two of
    // them would still compile. Keep the order in step with TUrunRaporSecimi.
    return {DtTarBas->date(), DtTarBitis->date(), DeptCode, DeptName, GroupCode, GroupName, InvoicedFilter};
}

void TFUrunSecimliRapor::write(const QList<TReportLine>& lines) {
    // The lines are captured by reference, so the callback has to run before write returns.
    RefillPane(RE, [&lines](QTextEdit* pane) {
        for (const TReportLine& line : lines)
            AppendReportLine(pane, line);
    });
}

void TFUrunSecimliRapor::productReport(bool withAmount) {
    // The choices are read once, so the query and the text built from its rows describe the same
    // selection. The flag changes only the text; both product reports read the same data.
    const TUrunRaporSecimi secim = selection();
    write(TUrunSecimliSorgu::ProductReport(secim, sorgu_.ProductSales(secim), withAmount));
}

void TFUrunSecimliRapor::ProductAmountReportClick() {
    productReport(true);
}

void TFUrunSecimliRapor::ProductQuantityReportClick() {
    productReport(false);
}

void TFUrunSecimliRapor::DailyPaymentReportClick() {
    // Uses the dates alone: the chosen department, the group and the invoiced filter have no
    // effect on this report.
    const QDate bas = DtTarBas->date(), son = DtTarBitis->date();
    write(TUrunSecimliSorgu::DailyPaymentReport(bas, son, sorgu_.DailyPayments(bas, son)));
}

void TFUrunSecimliRapor::btnYazdirClick() {
    // Prints the pane's current lines without a new query, so text the user has edited is printed
    // as edited.
    TDM::PrintLines(RichLines(RE));
}
