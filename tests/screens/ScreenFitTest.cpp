// Every top-level window of the program, opened on the screen of this process (1024×768 up to
// 1920×1080): its frame lies on the screen, every enabled button is whole on screen with its caption
// readable, every grid shows its column captions whole and its values uncut (the rows hold the
// longest typical values: 13-digit codes, seven-digit amounts, dates with times, 50-character
// names), every filter row shows its hint, every read-only box shows its value whole, and every
// product button and product group shows its caption within its item, a product's price whole.
//
// A new window adds one row to Windows: its name and how the program opens it. A window the program
// opens modally is caught by the dialog script; any other is handed to check().
#include "platform/dialogs/ScreenFit.h"

#include "core/FAcikAdisyonlar.h"
#include "core/FAyarlar.h"
#include "core/FLogin.h"
#include "core/FOdemeAl.h"
#include "core/FProgTarih.h"
#include "core/FSifreGir.h"
#include "core/FYazicilar.h"
#include "core/MainForm.h"
#include "core/PosOdeme.h"
#include "core/TouchParts.h"
#include "core/UrunGrid.h"
#include "platform/dialogs/ConfirmWindow.h"
#include "platform/dialogs/CountdownWindow.h"
#include "platform/dialogs/FTelCari.h"
#include "platform/dialogs/FYaziciSec.h"
#include "platform/dialogs/InputWindow.h"
#include "platform/dialogs/MessageWindow.h"
#include "platform/grid/FilterHeader.h"
#include "platform/grid/FooterBar.h"
#include "platform/grid/GridView.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "records/FBarkod.h"
#include "records/FDepartmanIsl.h"
#include "records/FMasaSalonList.h"
#include "records/FMusteriBakiye.h"
#include "records/FMusteriDetay.h"
#include "records/FMusteriHareketIsl.h"
#include "records/FMusteriIsl.h"
#include "records/FMusteriListe.h"
#include "records/FSatistaUrunler.h"
#include "records/FUrunDetay.h"
#include "records/FUrunFiyatDegis.h"
#include "records/FUrunGrupIsl.h"
#include "records/FUrunGrupListe.h"
#include "records/FUrunKartIsl.h"
#include "records/FUrunKartListe.h"
#include "reports/FCIKTI.h"
#include "reports/FDarYazdir.h"
#include "reports/FDurum.h"
#include "reports/FFisIsl.h"
#include "reports/FFisListe.h"
#include "reports/FIadeRap.h"
#include "reports/FKasaAylikRapor.h"
#include "reports/FLogListe.h"
#include "reports/FRaporDuzenle.h"
#include "reports/FRaporIsl.h"
#include "reports/FRaporlar.h"
#include "reports/FSecimliRapor.h"
#include "reports/FUrunSecimliRapor.h"
#include "reports/FUrun_Top_Mal.h"
#include "reports/FXRaporSecimli.h"
#include "reports/ReportNames.h"
#include "reports/ReportsFixture.h"
#include "support/CaptionFaults.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <functional>
#include <type_traits>

namespace {

class ScreenFit;

// Which of a grid's columns must be in view without scrolling: those of a window whose design gives
// its grids room for all their columns, else as many as the captions' widths allow.
enum class Columns { WhereCaptionsFit, AllInView };

struct WindowRow {
    const char* name;
    std::function<void(ScreenFit&)> open;
    Columns columns = Columns::WhereCaptionsFit;
};

// Where a window does not fit: one line per fault, empty when it fits.
class Misfits {
public:
    Misfits(QWidget& window, Columns columns)
        : window_(window)
        , columns_(columns) {}

    QStringList operator()() {
        checkFrame();
        for (QAbstractButton* button : window_.findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled() && !insideItemView(button))
                checkButton(*button);
        for (QHeaderView* header : window_.findChildren<QHeaderView*>())
            if (header->isVisible() && header->orientation() == Qt::Horizontal)
                checkHeader(*header);
        for (QLineEdit* edit : window_.findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->isReadOnly())
                checkShownText(*edit);
        for (QAbstractItemView* view : window_.findChildren<QAbstractItemView*>())
            if (view->isVisible())
                checkCaptions(*view);
        for (const grid::GridView* grid : window_.findChildren<grid::GridView*>()) {
            if (!grid->isVisible())
                continue;
            if (const auto* footer = grid->findChild<grid::FooterBar*>(); footer && footer->isVisible())
                checkFooter(*grid, *footer);
            checkValues(*grid);
            checkFilterHint(*grid);
        }
        return faults_;
    }

private:
    static QString text(QRect r) {
        return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    static QString name(const QWidget& w) {
        return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    }

    // Buttons that an item view scrolls with its rows (and its corner button) are the list's own.
    bool insideItemView(const QWidget* w) const {
        for (const QWidget* p = w->parentWidget(); p && p != &window_; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p))
                return true;
        return false;
    }

    void checkFrame() {
        const QRect available = window_.screen()->availableGeometry();
        if (!available.contains(window_.frameGeometry()))
            faults_ << QStringLiteral("frame %1 outside the screen's %2")
                           .arg(text(window_.frameGeometry()), text(available));
    }

    void checkButton(const QAbstractButton& button) {
        const QRect rect(button.mapTo(&window_, QPoint()), button.size());
        const QRegion hidden = QRegion(button.rect()).subtracted(button.visibleRegion());
        if (!window_.rect().contains(rect) || !hidden.isEmpty()) {
            faults_ << QStringLiteral("button %1 \"%2\" at %3 not whole in the window %4")
                           .arg(name(button), button.text(), text(rect), text(window_.rect()));
            return;
        }
        const QString caption = QString(button.text()).remove(u'&');
        if (caption.isEmpty())
            return;
        const QFontMetrics metrics(button.font());
        const QSize needed = metrics.size(0, caption);
        if (needed.width() > button.width() || needed.height() > button.height())
            faults_ << QStringLiteral("button %1 \"%2\" %3×%4 cuts its caption (%5×%6)")
                           .arg(name(button), caption)
                           .arg(button.width())
                           .arg(button.height())
                           .arg(needed.width())
                           .arg(needed.height());
    }

    // A value shown in a box is whole: a line edit draws its text 2 px inside its contents on each
    // side, with one pixel and the cursor after it, and scrolls a wider text, cutting its start.
    void checkShownText(QLineEdit& edit) {
        QStyleOptionFrame option;
        option.initFrom(&edit);
        option.lineWidth =
            edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
        const QRect contents = edit.style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                                   .marginsRemoved(edit.textMargins());
        const int cursor = edit.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, &edit);
        const int need =
            int(std::ceil(QFontMetricsF(edit.font()).horizontalAdvance(edit.text()))) + 4 + 1 + cursor;
        if (need > contents.width())
            faults_ << QStringLiteral("box %1 cuts \"%2\" (%3 px of text room, the text needs %4)")
                           .arg(name(edit), edit.text())
                           .arg(contents.width())
                           .arg(need);
    }

    // Product buttons and groups: no sideways scrolling, every item within the view's width, and its
    // caption whole in it or cut properly, a product's price whole on its own line.
    void checkCaptions(const QAbstractItemView& view) {
        const auto* captions = dynamic_cast<const touchparts::FittedCaptions*>(view.itemDelegate());
        if (!captions)
            return;
        if (view.horizontalScrollBar()->isVisible())
            faults_ << QStringLiteral("list %1 scrolls sideways").arg(name(view));
        // A product button's last line is its price.
        const bool priced = qobject_cast<const TUrunGrid*>(&view);
        const QAbstractItemModel& model = *view.model();
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex index = model.index(row, column);
                const QString text = index.data().toString();
                if (text.isEmpty())
                    continue;
                const QRect item = view.visualRect(index);
                if (item.left() < 0 || item.right() >= view.viewport()->width())
                    faults_ << QStringLiteral("list %1 shows \"%2\" at %3 beyond its %4 px")
                                   .arg(name(view), text, Misfits::text(item))
                                   .arg(view.viewport()->width());
                QStyleOptionViewItem option;
                option.initFrom(&view);
                option.widget = &view;
                option.rect = item;
                const auto caption = captions->layOut(option, index);
                const qsizetype priceStart = priced ? text.lastIndexOf(u'\n') : text.size();
                faults_ << captionFaults(caption, item, text.left(priceStart), text.mid(priceStart + 1));
            }
        }
    }

    // Each shown column is as wide as its caption, and where the captions and values fit side by
    // side the columns are all in view without scrolling.
    void checkHeader(const QHeaderView& header) {
        int captionsWidth = 0;
        for (int logical = 0; logical < header.count(); ++logical) {
            if (header.isSectionHidden(logical))
                continue;
            const QString caption = header.model()->headerData(logical, Qt::Horizontal).toString();
            // The font the header paints the caption in: the model's, else its own.
            const QVariant font = header.model()->headerData(logical, Qt::Horizontal, Qt::FontRole);
            const int advance =
                QFontMetrics(font.isValid() ? font.value<QFont>() : header.font()).horizontalAdvance(caption);
            // The style draws the caption inside the section less its padding and border, and cuts it
            // there.
            QStyleOptionHeader option;
            option.initFrom(&header);
            option.rect = QRect(0, 0, header.sectionSize(logical), header.height());
            option.orientation = Qt::Horizontal;
            option.section = logical;
            option.text = caption;
            const int label =
                header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header).width();
            // Where the captions and the values fit side by side, no column is out of view.
            const auto* table = qobject_cast<const QTableView*>(header.parentWidget());
            const int values = table ? widestValue(*table, logical).need : 0;
            captionsWidth += std::max(advance + option.rect.width() - label, values);
            if (label < advance)
                faults_ << QStringLiteral("grid %1 column \"%2\" %3 px wide, caption needs %4")
                               .arg(name(*header.parentWidget()), caption)
                               .arg(header.sectionSize(logical))
                               .arg(advance + option.rect.width() - label);
        }
        const bool scrolls = header.length() > header.viewport()->width();
        if (scrolls && (columns_ == Columns::AllInView || captionsWidth <= header.viewport()->width()))
            faults_ << QStringLiteral("grid %1 scrolls its %2 px of columns in %3 px")
                           .arg(name(*header.parentWidget()))
                           .arg(header.length())
                           .arg(header.viewport()->width());
    }

    // A sum under a column is whole: the footer draws it 6 px inside its cell and cuts it there.
    void checkFooter(const grid::GridView& grid, const grid::FooterBar& footer) {
        const QHeaderView& header = *grid.table()->horizontalHeader();
        const QFontMetrics metrics(footer.font());
        for (int logical = 0; logical < footer.texts().size(); ++logical) {
            const QString& text = footer.texts()[logical];
            if (text.isEmpty() || header.isSectionHidden(logical))
                continue;
            if (metrics.horizontalAdvance(text) + 12 > header.sectionSize(logical))
                faults_ << QStringLiteral("grid %1 cuts the sum \"%2\" under column %3 (%4 px wide)")
                               .arg(name(grid), text)
                               .arg(logical)
                               .arg(header.sectionSize(logical));
        }
    }

    // The widest value of a grid's column, as the style draws it: inside the cell less its text
    // margins (and the grid line), elided there. Nothing for a column that stretches, whose long
    // free text may end in "…", nor for a view other than a grid's.
    struct WidestValue {
        QString text;
        int need = 0;
    };
    static WidestValue widestValue(const QTableView& table, int logical) {
        const grid::GridView* grid = nullptr;
        for (const QWidget* p = table.parentWidget(); p && !grid; p = p->parentWidget())
            grid = qobject_cast<const grid::GridView*>(p);
        if (!grid || grid->table() != &table || grid->columns()[logical].stretch)
            return {};
        const QAbstractItemModel& model = *table.model();
        const int margin = table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
        WidestValue widest;
        for (int row = 0; row < std::min(model.rowCount(), 100); ++row) {
            const QModelIndex index = model.index(row, logical);
            QStyleOptionViewItem option;
            option.initFrom(&table);
            option.rect = QRect(0, 0, table.columnWidth(logical) - (table.showGrid() ? 1 : 0), 30);
            option.features = QStyleOptionViewItem::HasDisplay;
            option.text = index.data(Qt::DisplayRole).toString();
            const QVariant font = index.data(Qt::FontRole);
            option.font = font.isValid() ? font.value<QFont>() : table.font();
            const int room =
                table.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &table).width() -
                2 * margin;
            const int need =
                QFontMetrics(option.font).horizontalAdvance(option.text) + table.columnWidth(logical) - room;
            if (need > widest.need)
                widest = {option.text, need};
        }
        return widest;
    }

    // No value is cut, but a free text in a column that stretches.
    void checkValues(const grid::GridView& grid) {
        const QTableView& table = *grid.table();
        for (int logical = 0; logical < grid.columns().size(); ++logical) {
            if (table.isColumnHidden(logical))
                continue;
            const WidestValue widest = widestValue(table, logical);
            if (widest.need > table.columnWidth(logical))
                faults_ << QStringLiteral(
                               "grid %1 cuts \"%2\" in column \"%3\" (%4 px wide, the value needs %5)")
                               .arg(name(grid), widest.text, grid.columns()[logical].title())
                               .arg(table.columnWidth(logical))
                               .arg(widest.need);
        }
    }

    // A filter row tells what it is for while it is empty.
    void checkFilterHint(const grid::GridView& grid) {
        const auto* header = qobject_cast<const grid::FilterHeader*>(grid.table()->horizontalHeader());
        if (!header || !header->isFilterRowVisible())
            return;
        const auto* hint = header->findChild<QLabel*>();
        if (!hint || hint->text().isEmpty())
            faults_ << QStringLiteral("grid %1 has a filter row without a hint").arg(name(grid));
    }

    QWidget& window_;
    Columns columns_;
    QStringList faults_;
};

class ScreenFit : public ReportsFixture, public ::testing::WithParamInterface<WindowRow> {
public:
    using ReportsFixture::dm;

    static void SetUpTestSuite() { dialogs::screen::boundEveryWindow(*qApp); }

    void SetUp() override {
        ReportsFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        addUser(QStringLiteral("1"), QStringLiteral("Kasiyer Ayşe Yılmazoğlu"), QStringLiteral("1234"), 1, 1);
        addUser(QStringLiteral("5"), QStringLiteral("Garson Ali"), QString(), 0, 0);
        admin.execScript(QStringLiteral(
            "DELETE FROM UGRUP;"
            "INSERT INTO UGRUP (KODU, ADI) VALUES ('01', 'Sıcak İçecekler'), ('02', 'Soğuk İçecekler'),"
            "  ('03', 'Tatlılar ve Pastalar'), ('04', 'Kahvaltılıklar');"
            "INSERT INTO URUN (KODU, ADI, FIYAT, KDV, GRUP, GOSTER) VALUES "
            "('000101', 'Türk Kahvesi', 45, 10, '01', 1), ('000102', 'Americano', 60, 10, '01', 1),"
            "('000103', 'Sütlü Filtre Kahve', 65, 10, '01', 1), ('000104', 'Ihlamur', 35, 10, '01', 1),"
            "('000105', 'Çay', 15, 10, '01', 1), ('000106', 'Sıcak Çikolata', 70, 10, '01', 1),"
            "('000107', 'Salep', 55, 10, '01', 1), ('000108', 'Bitki Çayı Karışık', 40, 10, '01', 1),"
            // Names as long as menus have them, and the largest price a product card takes.
            "('000109', 'Karamelli Macchiato Büyük Boy Fındık Şuruplu', 145.5, 10, '01', 1),"
            "('000110', 'Çikolatakaramelfındıkantepfıstıklıkruvasan', 99999999999999.99, 10, '01', 1),"
            "('000111', repeat('W', 30), 9999999.99, 10, '01', 1);"
            "INSERT INTO UGRUP (KODU, ADI) VALUES"
            "  ('05', 'Sıcak ve Soğuk Özel Kahve Çeşitleri Büyük Boy Menü'),"
            "  ('06', 'KARAMELLİMACCHİATOBÜYÜKBOY İÇECEKLER');"
            "INSERT INTO URUN (KODU, ADI, FIYAT, KDV, GRUP, GOSTER, BARKOD, MALIYET) VALUES "
            "('1001234567895', 'Organik Tam Buğdaylı Ekşi Mayalı Köy Ekmeği 750 gr', 9999999.99, 10, '04', "
            "1, "
            "'8690123456789', 8888888.88);"
            "INSERT INTO LOG (TARIH, SAAT, KULLANICI, ISLEM, TABLO, KAYITNO, DEGISIKLIK) VALUES "
            "('2025-12-31', '23:59:59', '1: Kasiyer Ayşe Yılmazoğlu:', 'DUZENLE', 'A_MusIslem', "
            "'1234567890123', "
            "'FIYAT: 9999999,99 --> 1234567,89/ ADI: Organik Tam Buğdaylı Ekşi Mayalı Köy Ekmeği 750 gr/ ');"
            "INSERT INTO A_Musteri (Kodu, Unvan, TEL) VALUES "
            "('M000000123', 'Yıldırım Gıda Sanayi ve Ticaret Limited Şirketi', '0 (216) 555 12 34'),"
            "('M000000124', 'Ayşe Kaya', '0 (532) 555 98 76');"
            "DELETE FROM A_MusIslem; INSERT INTO A_MusIslem (KODU, TARIH, ACOUNTER, DEPT, ENO, BORC, ALACAK, "
            "KULLANICI, ACIKLAMA) VALUES "
            "('M000000123', '2025-03-15 12:00', 999999, '22', '999999 Nolu Adisyon', 9999999.99, 0, "
            "'1: Kasiyer Ayşe Yılmazoğlu: 15.03.2025', 'Ay sonu toplu fatura');"
            "INSERT INTO DEPARTMAN (KODU, ADI, ADISYON) VALUES ('10', 'Bahçe ve Teras Salonu', 1) "
            "ON CONFLICT DO NOTHING;"));
        billId = int(
            admin
                .exec(QStringLiteral(
                    "INSERT INTO A_Adisyon (ID, DEPKODU, MASANO, GARSONKODU, PTARIH, TARIH, ASAATI, STOPLAM, "
                    "INDTOPLAM, TOPLAM) VALUES (1234567, '22', 'HIZLI', 1, '2025-12-31', "
                    "'2025-12-31 23:59:59', '2025-12-31 23:59:58', 9999999.99, 1234567.89, 8765432.10) "
                    "RETURNING ID"))
                ->value(0, 0)
                .toInt64());
        lineId = int(admin
                         .exec(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, "
                                              "TUTAR, IskontaOran, IskontaTutar, SIPARISTARIHI) VALUES "
                                              "($1, '1001234567895', 1250.5, 7999.99, 9999999.99, 12.5, "
                                              "1234567.89, '2025-12-31 23:59:59') RETURNING ID"),
                               {billId})
                         ->value(0, 0)
                         .toInt64());
        // Lines enough for the bill's grids to scroll, so that their scroll bar takes its room.
        admin.exec(
            QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR, IskontaOran, "
                           "IskontaTutar, SIPARISTARIHI) SELECT FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR, "
                           "IskontaOran, IskontaTutar, SIPARISTARIHI FROM A_AdsSatir, generate_series(1, 29) "
                           "WHERE ID = $1"),
            {lineId});
        // A closed bill of the same size, listed by the receipt list.
        admin.execScript(QStringLiteral(
            "INSERT INTO A_Adisyon (ID, DEPKODU, MASANO, GARSONKODU, PTARIH, TARIH, ASAATI, KSAATI, STOPLAM, "
            "INDTOPLAM, TOPLAM, ONAKIT, OKK) VALUES (1234568, '22', 'ZHIZLI', 1, '2025-12-31', "
            "'2025-12-31 23:59:59', '2025-12-31 23:59:58', '2025-12-31 23:59:59', 9999999.99, 1234567.89, "
            "8765432.10, 4382716.05, 4382716.05)"));
        bilgiler.KullaniciKodu = QStringLiteral("1");
        bilgiler.KasaYetkisi = true;
        bilgiler.AdisyonId = billId;
    }

    // Shows the window as the program would and records where it does not fit.
    void check(QWidget& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        faults << Misfits(window, GetParam().columns)();
        saveScreenshot(window);
        checked = true;
        window.close();
    }

    // With TEZGO_SCREENSHOTS naming a folder, the screen as the window shows on it is kept there
    // for a person to look at (run on a real X display to see the window manager's frame).
    static void saveScreenshot(const QWidget& window) {
        const QString folder = qEnvironmentVariable("TEZGO_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        const QSize size = window.screen()->size();
        const QString name =
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                .section(u'/', -1);
        window.screen()->grabWindow(0).save(
            QStringLiteral("%1/%2-%3x%4.png").arg(folder, name).arg(size.width()).arg(size.height()));
    }

    // The window that open shows modally goes to check(), after the user's first steps in it.
    void modal(const std::function<void()>& open, const std::function<void(QDialog&)>& steps = nullptr) {
        script.expectModal([this, steps](QDialog& window) {
            if (steps)
                steps(window);
            check(window);
        });
        open();
    }

    // A window made for the check alone, prepared by the call the program makes before showing it.
    template <class Window, class Prepare = std::nullptr_t>
    void check(Window&& window, Prepare prepare = nullptr) {
        if constexpr (!std::is_null_pointer_v<Prepare>)
            (window.*prepare)();
        check(static_cast<QWidget&>(window));
    }

    // The main window as the program starts it (signed in, placed by the INI file), checked after
    // the user's first steps.
    void mainForm(const std::function<void(TfMainForm&)>& steps = nullptr) {
        TfMainForm form(dm);
        script.expectModal([](QDialog& window) {
            auto& login = dynamic_cast<TFLogin&>(window);
            for (int i = 0; i < login.List_GarsonSec->count(); ++i)
                if (login.List_GarsonSec->item(i)->data(Qt::UserRole).toString() == QLatin1String("1"))
                    login.List_GarsonSec->setCurrentRow(i);
            login.txtPass->setText(QStringLiteral("1234"));
            login.btnGiris->click();
        });
        ASSERT_TRUE(form.FormShow());
        if (steps)
            steps(form);
        script.expectConfirm(true); // closing the main window asks as "Çıkış" does
        check(form);
    }

    // The sales screen showing the bill with these totals (subtotal, total).
    void billTotals(const char* satisTutari, const char* toplam) {
        admin.exec(
            QStringLiteral("UPDATE A_Adisyon SET STOPLAM = $1::numeric, TOPLAM = $2::numeric WHERE ID = $3"),
            {QString::fromLatin1(satisTutari), QString::fromLatin1(toplam), billId});
        mainForm();
    }

    ScriptedDialogs script;
    TBilgiler bilgiler;
    report::ReportEngine engine;
    int billId = 0;
    int lineId = 0;
    QStringList faults;
    bool checked = false;
};

const QStringList Printers{QStringLiteral("Kasa Yazıcısı"), QStringLiteral("Mutfak Yazıcısı")};
const QString LongText = QStringLiteral("Bağlantı kurulamadı. Ağ kablosunu denetleyip yeniden deneyin.");

// One row per top-level window: how the program opens it.
const WindowRow Windows[] = {
    {"Login", [](ScreenFit& s) { s.check(TFLogin(s.dm, s.bilgiler), &TFLogin::ConnectAndFill); }},
    {"SalesScreen", [](ScreenFit& s) { s.mainForm(); }},
    {"OrderPage", [](ScreenFit& s) { s.mainForm([](TfMainForm& form) { form.BtnYeniHizli->click(); }); }},
    {"SalesScreenTotals", [](ScreenFit& s) { s.billTotals("12345678.90", "140247014.11"); }},
    // The largest subtotal its column holds, and a total as large.
    {"SalesScreenLargestTotals",
     [](ScreenFit& s) { s.billTotals("99999999999999.9999", "99999999999999.99"); }},
    {"Payment", [](ScreenFit& s) { s.modal([&] { TFOdemeAl::Open(s.dm, s.bilgiler, s.billId); }); },
     Columns::AllInView},
    {"BillList", [](ScreenFit& s) { s.modal([&] { TFAcikAdisyonlar::Open(s.dm, s.bilgiler); }); }},
    {"Settings", [](ScreenFit& s) { s.modal([&] { TFAyarlar::Open(s.dm); }); }},
    {"Printers", [](ScreenFit& s) { s.check(TFYazicilar(s.dm)); }},
    {"ProgramDate", [](ScreenFit& s) { s.check(TFProgTarih(s.dm)); }},
    {"Password", [](ScreenFit& s) { s.check(TFSifreGir()); }},
    {"Device",
     [](ScreenFit& s) {
         s.check(TCihazSecimFormu({{"1", "Yazarkasa POS"}, {"2", "Banka POS"}}));
     }},
    {"PriceChange",
     [](ScreenFit& s) { s.modal([&] { TFUrunFiyatDegis::Open(s.dm, s.bilgiler, s.billId, s.lineId); }); }},
    {"CustomerList", [](ScreenFit& s) { s.modal([&] { TFMusteriListe::Open(s.dm); }); }},
    {"CustomerCard", [](ScreenFit& s) { s.check(TFMusteriIsl(s.dm)); }},
    {"ProductCard",
     [](ScreenFit& s) {
         TfUrunKartIsl card(s.dm);
         card.Open(TRecordEditWindow::Show, s.dm.ScalarStr(QStringLiteral("SELECT MIN(ID) FROM URUN")));
         s.check(card);
     }},
    {"Labels", [](ScreenFit& s) { s.check(TFBarkod(s.dm)); }},
    {"ProductList", [](ScreenFit& s) { s.modal([&] { TfUrunKartListe::Open(s.dm); }); }},
    {"ProductGroups", [](ScreenFit& s) { s.modal([&] { TFUrunGrupListe::Open(s.dm); }); }},
    {"ProductGroupCard", [](ScreenFit& s) { s.check(TfUrunGrupIsl(s.dm)); }},
    {"ProductMovements",
     [](ScreenFit& s) {
         s.modal([&] { TFUrunDetay::Open(s.dm, QStringLiteral("000101"), QStringLiteral("Türk Kahvesi")); });
     }},
    {"ProductsOnSale",
     [](ScreenFit& s) {
         s.modal([&] {
             TFSatistaUrunler window(s.dm);
             window.TumListeClick();
             dialogs::service().execModal(window);
         });
     }},
    {"HallList", [](ScreenFit& s) { s.modal([&] { TFMasaSalonList::Open(s.dm); }); }},
    {"DepartmentCard",
     [](ScreenFit& s) {
         TfDepartmanIsl card(s.dm);
         card.ShowRecord(s.dm.ScalarStr(QStringLiteral("SELECT MIN(ID) FROM DEPARTMAN")));
         s.check(card);
     }},
    {"CustomerBalances", [](ScreenFit& s) { s.modal([&] { TFMusteriBakiye::Open(s.dm); }); }},
    {"CustomerStatement",
     [](ScreenFit& s) {
         TFMusteriDetay statement(s.dm);
         statement.OpenCustomer(QStringLiteral("M000000123"),
                                QStringLiteral("Yıldırım Gıda Sanayi ve Ticaret Limited Şirketi"));
         s.check(statement);
     }},
    {"CustomerMovement",
     [](ScreenFit& s) {
         TFMusteriHareketIsl movement(s.dm);
         movement.ShowRecord(s.dm.ScalarStr(QStringLiteral("SELECT MIN(ID) FROM A_MusIslem")));
         s.check(movement);
     }},
    {"PrintChooser", [](ScreenFit& s) { s.check(TFCIKTI(s.dm, s.engine, reportnames::all().constFirst())); }},
    {"ReportList", [](ScreenFit& s) { s.check(TFRaporDuzenle(s.dm, s.engine)); }},
    {"ReportCard", [](ScreenFit& s) { s.check(TfRaporIsl(s.dm)); }},
    {"TextPrint", [](ScreenFit& s) { s.check(TFDarYazdir()); }},
    {"ReceiptList",
     [](ScreenFit& s) {
         // The ID search emptied lists every bill.
         s.modal([&] { TfFisListe::Open(s.dm); },
                 [](QDialog& window) {
                     auto& list = dynamic_cast<TfFisListe&>(window);
                     list.txtIsim->setText(QStringLiteral("1"));
                     list.txtIsim->clear();
                 });
     }},
    {"ReceiptCorrection",
     [](ScreenFit& s) {
         TfFisIsl correction(s.dm);
         correction.ShowRecord(QString::number(s.billId));
         s.check(correction);
     }},
    {"ProductReports", [](ScreenFit& s) { s.modal([&] { TFUrunSecimliRapor::Open(s.dm); }); }},
    {"CashReport", [](ScreenFit& s) { s.modal([&] { TFKasaAylikRapor::Open(s.dm); }); }},
    {"XReport", [](ScreenFit& s) { s.modal([&] { TFXRaporSecimli::Open(s.dm, s.bilgiler); }); }},
    {"Preview", [](ScreenFit& s) { s.check(report::ReportPreview(s.engine.prepare(), Printers)); }},
    {"Designer", [](ScreenFit& s) { s.check(report::ReportDesigner(s.engine, Printers)); }},
    {"Message",
     [](ScreenFit& s) { s.check(dialogs::MessageWindow(dialogs::MessageWindow::Info, LongText)); }},
    {"Confirm", [](ScreenFit& s) { s.check(dialogs::ConfirmWindow(LongText, "Evet", "Hayır", true)); }},
    {"Input", [](ScreenFit& s) { s.check(dialogs::InputWindow("Miktar", "Miktarı girin", QString())); }},
    {"Countdown", [](ScreenFit& s) { s.check(dialogs::CountdownWindow(LongText, true, 10)); }},
    {"PhoneCustomer",
     [](ScreenFit& s) { s.check(dialogs::TFTelCari("Arayan", "Paket Servis", "Gel Al", true)); }},
    {"ChoosePrinter", [](ScreenFit& s) { s.check(dialogs::TFYaziciSec(Printers)); }},
    {"UserReports", [](ScreenFit& s) { s.modal([&] { TFRaporlar::Open(s.dm); }); }},
    {"ChangeLog",
     [](ScreenFit& s) {
         s.modal([&] { TFLogListe::Open(s.dm); },
                 [](QDialog& window) { dynamic_cast<TFLogListe&>(window).BtnGosterClick(); });
     }},
    {"CostTotals", [](ScreenFit& s) { s.modal([&] { TFUrun_Top_Mal::Open(s.dm); }); }},
    {"DeletedBills", [](ScreenFit& s) { s.modal([&] { TFIadeRap::Open(s.dm); }); }},
    {"DepartmentDay",
     [](ScreenFit& s) { s.modal([&] { TFSecimliRapor::Open(s.dm, TFSecimliRapor::DepartmanGunluk); }); }},
    {"DetailedSales",
     [](ScreenFit& s) {
         s.check(TFSecimliRapor(s.dm, TFSecimliRapor::DetayliSatis), &TFSecimliRapor::TumListeClick);
     }},
    {"SalesAnalysis", [](ScreenFit& s) { s.modal([&] { TFDurum::Open(s.dm); }); }},
};

TEST_P(ScreenFit, WindowFitsTheScreen) {
    GetParam().open(*this);
    ASSERT_TRUE(checked) << "the row opened no window";
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_TRUE(faults.isEmpty()) << screen.width() << "×" << screen.height() << ":\n"
                                  << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFit, ::testing::ValuesIn(Windows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
