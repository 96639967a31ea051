/*
 * Lists the change log in a grid and shows the full change text of the current row in a memo
 * beside it. Nothing is loaded at construction; the two list buttons and the search boxes each
 * fill the one dataset in Sorgu. The list buttons load through the grid's reload, which sets the
 * filter together with the rows, while a search goes straight to Sorgu and leaves the filter
 * alone. The grid's controller then reports row changes and resets, and both lead to
 * showCurrentChange. Printing and export run through the base window, steered by logListDesign.
 */
#include "FLogListe.h"

#include "ReportParts.h"
#include "core/DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Both conditions of the date filter use this name, which must equal the TARIH column of the grid.
const QString DateField = QStringLiteral("TARIH");

// Tells the base window how to run its commands for this list. Printing has a rights step for
// "YAZDIR" of "Tanimlar"; the export has no steps listed.
TListDesign logListDesign() {
    TListDesign design;
    design.table = QStringLiteral("LOG");
    design.print = {{TListStep::Right}, {QStringLiteral("Tanimlar"), QStringLiteral("YAZDIR")}};
    design.excel = {{}, {}};
    design.reportName = QStringLiteral("LogListe");
    return design;
}

// The change text takes the width left over by the other columns, and LOGID carries the row count.
QList<grid::Column> logColumns() {
    using grid::Format;
    return {{.field = QStringLiteral("LOGID"), .width = 80, .summary = grid::Summary::Count},
            {.field = QStringLiteral("TARIH"), .width = 115, .format = Format::Date},
            {.field = QStringLiteral("SAAT"), .width = 95},
            {.field = QStringLiteral("TABLO"), .width = 110},
            {.field = QStringLiteral("KULLANICI"), .width = 150},
            {.field = QStringLiteral("ISLEM"), .width = 100},
            {.field = QStringLiteral("KAYITNO"), .width = 110},
            {.field = QStringLiteral("DEGISIKLIK"), .width = 320, .stretch = true}};
}

QLineEdit* searchField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setFont(dialogs::touch::font(12));
    return field;
}

} // namespace

// The search boxes, buttons and date pickers are all made before the body connects them. The base
// gets the design first, since its print and export commands work from it.
TFLogListe::TFLogListe(TDM& dm, QWidget* parent)
    : TRecordListWindow(dm, logListDesign(), parent)
    , Sorgu(dm.Conn)
    , GRID(new grid::GridView(this))
    , MemoDegisiklik(new QPlainTextEdit(this))
    , ARA_ID(searchField(this))
    , ARA_AD(searchField(this))
    , ARA_ODANO(searchField(this))
    , Edit1(searchField(this))
    , BtnGoster(records::commandButton(QStringLiteral("Tüm &Liste"), this))
    , BtnTarih(records::commandButton(QStringLiteral("Tarih Aralığı"), this))
    , DBAS(reports::datePicker(this))
    , DSON(reports::datePicker(this))
    , BTNEXCEL(records::commandButton(QStringLiteral("Ecxel Aktar"), this))
    , BtnYazdir(records::commandButton(QStringLiteral("Yazdır"), this))
    , BtnKapat(records::commandButton(QStringLiteral("Kapat"), this)) {
    setObjectName(QStringLiteral("TFLogListe"));
    setWindowTitle(QStringLiteral("Log Listesi"));

    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->setColumns(logColumns());
    GRID->setFilterRowVisible(true);
    GRID->setFilterRowHint(QStringLiteral("Arama için tıklayınız."));
    GRID->setFilterBoxVisible(true);
    GRID->setFilterActive(true);
    GRID->setIncrementalSearch(true);
    // Every row one line high: a change that runs over several lines is read whole in the memo.
    GRID->setRowHeight(QFontMetrics(GRID->table()->font()).lineSpacing() + 8);
    GRID->setNavigatorVisible(true);
    // The grid and the base window's commands work on this dataset, a member of Sorgu. It is
    // destroyed before the grid, which is a child widget, and the destructor has to allow for
    // that.
    setView(GRID, &Sorgu.QLOGLISTE);
    GRID->setKeyField(QStringLiteral("LOGID"));
    MemoDegisiklik->setObjectName(QStringLiteral("MemoDegisiklik"));
    MemoDegisiklik->setReadOnly(true);
    MemoDegisiklik->setFont(dialogs::touch::font(11));
    BtnYazdir->setEnabled(PrintAvailable());

    auto* search = new QGridLayout;
    // The "&" in a caption marks its shortcut letter, which works only through the buddy set
    // below: Alt+K moves to ARA_AD.
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"K.No", ARA_ID}, {"&Kullanıcı", ARA_AD}, {"İçinde Ara", ARA_ODANO}, {"Tablo", Edit1}};
    int column = 0;
    // The label goes in row 0 and its box in row 1 of the same column; column++ moves on only
    // after both are placed, so the four pairs fill columns 0 to 3.
    for (const auto& [caption, edit] : fields) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(edit);
        search->addWidget(label, 0, column);
        search->addWidget(edit, 1, column++);
        // textChanged fires on each edit, so typing "abc" runs the search three times, the last
        // time with the whole word.
        connect(edit, &QLineEdit::textChanged, this, command::slot([this] { Search(); }));
    }
    auto* range = new QHBoxLayout;
    range->addWidget(BtnGoster);
    range->addWidget(BtnTarih);
    range->addWidget(DBAS);
    range->addWidget(DSON);
    range->addStretch(1);
    range->addWidget(BTNEXCEL);
    range->addWidget(BtnYazdir);
    range->addWidget(BtnKapat);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(GRID);
    splitter->addWidget(MemoDegisiklik);
    // Extra width is shared 4 to 1 between grid and memo when the window grows.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addLayout(range);
    layout->addWidget(splitter, 1);

    connect(BtnGoster, &QPushButton::clicked, this, command::slot([this] { BtnGosterClick(); }));
    connect(BtnTarih, &QPushButton::clicked, this, command::slot([this] { BtnTarihClick(); }));
    connect(BTNEXCEL, &QPushButton::clicked, this, command::slot([this] { ExcelCommand(); }));
    connect(BtnYazdir, &QPushButton::clicked, this, command::slot([this] { BtnYazdirClick(); }));
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(&GRID->controller(), &grid::GridController::currentChanged, this,
            [this] { showCurrentChange(); });
    // A reload replaces the rows under the cursor, so the memo is refilled on a reset as well and
    // does not keep the text of a row that is gone.
    connect(&GRID->controller(), &grid::GridController::rowsReset, this, [this] { showCurrentChange(); });
    resize(1024, 700);
}

// The query goes before the grid: the grid must not report its rows to a memo meanwhile.
TFLogListe::~TFLogListe() {
    // The null signal and null method cut all connections from the controller to this window, here
    // the two that call showCurrentChange. Without this, a late signal would read Sorgu after its
    // destruction.
    disconnect(&GRID->controller(), nullptr, this, nullptr);
}

// The state is set before the modal call, so the window comes up maximized at once and the size
// from the constructor only serves as its normal size.
void TFLogListe::Open(TDM& dm, QWidget* parent) {
    TFLogListe window(dm, parent);
    window.setWindowState(Qt::WindowMaximized);
    dialogs::service().execModal(window);
}

// Uses an empty filter, which also drops a date range left by BtnTarihClick. The texts in the
// search boxes are not touched.
void TFLogListe::BtnGosterClick() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The grid is shown (again, after a failed date range) before the load: the whole log is read
    // in parts and shows its first rows at once.
    GRID->show();
    // Override cursors form a stack, so the one set above needs exactly one restore. The guard
    // does this on every way out, an exception included.
    const auto restore = qScopeGuard([this] {
        QGuiApplication::restoreOverrideCursor();
        GRID->setFocus();
    });
    // The load is passed as a function so that the grid can run it as part of its own reload,
    // together with the new filter.
    GRID->reload(grid::Filter(), [this] { Sorgu.AllRows(); });
}

void TFLogListe::BtnTarihClick() {
    // As "Tüm Liste": the grid is shown before the load, so the range's first rows show at once;
    // the range is the grid's filter from the first part on.
    GRID->show();
    const auto restore = qScopeGuard([this] { GRID->setFocus(); });
    // The dates are read once and copied into the load function, so the filter and the query work
    // with the same two days.
    const QDate start = DBAS->date(), end = DSON->date();
    // Both ends are included: from the 3rd to the 5th keeps the rows of the 3rd, 4th and 5th. With
    // the same day in both boxes, that one day remains.
    grid::Filter range;
    range.add({DateField, grid::Condition::Op::GreaterOrEqual, start});
    range.add({DateField, grid::Condition::Op::LessOrEqual, end});
    // The user may have switched the filter off; the range would then be set without taking
    // effect.
    GRID->setFilterActive(true);
    GRID->reload(range, [this, start, end] { Sorgu.DateRange(start, end); });
}

// The texts are matched by position: record number, user, text inside the change, table. A change
// of order here must be made in the query's argument as well.
void TFLogListe::Search() {
    Sorgu.Search({ARA_ID->text(), ARA_AD->text(), ARA_ODANO->text(), Edit1->text()});
}

// The guard is set before the print command runs, so the grid comes back and the cursor is
// restored even if printing is refused or throws.
void TFLogListe::BtnYazdirClick() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    GRID->hide();
    const auto restore = qScopeGuard([this] {
        QGuiApplication::restoreOverrideCursor();
        GRID->show();
    });
    PrintCommand();
}

// Reads the dataset's current record, not the grid's selection. The open test comes first because
// the signals can arrive before anything was loaded; a closed dataset or one at its end empties
// the memo.
void TFLogListe::showCurrentChange() {
    const db::DataSet& rows = Sorgu.QLOGLISTE;
    MemoDegisiklik->setPlainText(rows.isOpen() && !rows.eof() ? rows.text(QStringLiteral("DEGISIKLIK"))
                                                              : QString());
}
