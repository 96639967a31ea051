/*
 * Lets the user pick an SQL report from a tree, runs its text into the data module's QSorgu and
 * shows the result in a grid. Open builds the window, fills the tree through LoadReports and then
 * blocks in a modal loop. A change of the current node leads to RunReport, which reads the report
 * file, runs it under a wait panel, rebuilds the grid's columns and decides whether the date
 * filter row is shown. QSorgu is the shared state: the grid and the filter buttons work on
 * whatever the last report left in it.
 */
#include "FRaporlar.h"

#include "OzelRapor.h"
#include "ReportParts.h"
#include "core/DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"
#include "records/RecordParts.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString RootText = QStringLiteral("Ozel raporlar");
// A text field's display width: its longest text among the first rows, up to this many characters.
constexpr int SampleRows = 200;
constexpr int MaxDisplayChars = 20;

// The characters a field's values typically take on screen.
int displayChars(const db::DataSet& rows, int field) {
    // Types with a predictable text length get a fixed count and skip the row scan: 10 characters
    // fit dd.MM.yyyy, 16 fit the same with hh:mm, and 8 fit hh:mm:ss.
    switch (db::kindOfType(rows.columns().at(field).type)) {
    case db::Value::Kind::Date:
        return 10;
    case db::Value::Kind::DateTime:
        return 16;
    case db::Value::Kind::Time:
        return 8;
    case db::Value::Kind::Bool:
        return 5;
    case db::Value::Kind::Int:
        return 8;
    case db::Value::Kind::Money:
    case db::Value::Kind::Double:
        return 12;
    default:
        break;
    }
    // Starting at 1 keeps the width above zero when the result has no rows or only empty texts.
    // Texts of 4, 35 and 12 characters give 35, which the cap below cuts to 20.
    int longest = 1;
    for (int row = 0; row < qMin(rows.rawRowCount(), SampleRows); ++row)
        longest = qMax(longest, int(rows.rawValue(row, field).toString().size()));
    return qMin(longest, MaxDisplayChars);
}

} // namespace

// The date pickers and the two filter buttons take PFiltre as their parent, so PFiltre must stay
// declared before them in the class: members are initialised in declaration order.
TFRaporlar::TFRaporlar(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , lstRaporlar(new QTreeWidget(this))
    , lblBaslik(new QLabel(this))
    , cxGrid(new grid::GridView(this))
    , PFiltre(new QWidget(this))
    , DBAS(reports::datePicker(PFiltre))
    , DSON(reports::datePicker(PFiltre))
    , btnUygula(records::commandButton(QStringLiteral("Uygula"), PFiltre))
    , btnTumListe(records::commandButton(QStringLiteral("Tüm liste"), PFiltre))
    , PBekleme(new QLabel(QStringLiteral("Sorgulaniyor. Lutfen bekleyin"), this))
    , btnExceleAktar(records::commandButton(QStringLiteral("Excel'e Aktar"), this))
    , bkapat(records::commandButton(QStringLiteral("Kapat"), this))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFRaporlar"));
    setWindowTitle(QStringLiteral("Raporlar"));

    lstRaporlar->setObjectName(QStringLiteral("lstRaporlar"));
    lstRaporlar->setHeaderHidden(true);
    lstRaporlar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRaporlar->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstRaporlar->setFont(dialogs::touch::font(12));
    lblBaslik->setFont(dialogs::touch::font(14, true));

    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    // The grid is bound once to the data module's own data set, so a new report only has to refill
    // QSorgu and replace the columns.
    cxGrid->setDataSet(&dm_.QSorgu);
    cxGrid->setFilterRowVisible(true);
    cxGrid->setFilterRowHint(QStringLiteral("Arama İşlemi için tıklayınız."));
    cxGrid->setFilterBoxVisible(true);

    PFiltre->setObjectName(QStringLiteral("PFiltre"));
    auto* filterRow = new QHBoxLayout(PFiltre);
    filterRow->setContentsMargins(0, 0, 0, 0);
    auto* filterLabel = new QLabel(QStringLiteral("Tarih filtresi: "), PFiltre);
    filterLabel->setFont(dialogs::touch::font(12));
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(DBAS);
    filterRow->addWidget(DSON);
    filterRow->addWidget(btnUygula);
    filterRow->addWidget(btnTumListe);
    filterRow->addStretch(1);
    // The whole filter row lives in PFiltre, so hiding this one widget hides it all. It stays
    // hidden until a report with a date column has run.
    PFiltre->hide();

    PBekleme->setObjectName(QStringLiteral("PBekleme"));
    PBekleme->setAlignment(Qt::AlignCenter);
    PBekleme->setFont(dialogs::touch::font(16, true));
    PBekleme->setAutoFillBackground(true);
    // The wait label belongs to no layout; runShowingWait lays it over the window when it is
    // needed.
    PBekleme->hide();

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(lblBaslik);
    rightLayout->addWidget(PFiltre);
    rightLayout->addWidget(cxGrid, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(lstRaporlar);
    splitter->addWidget(right);
    // Only the right pane takes up extra width, so the tree keeps its size when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 700});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnExceleAktar);
    buttons->addWidget(bkapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // Reacts to the current item rather than to a click, so moving through the tree with the arrow
    // keys runs reports as well.
    connect(lstRaporlar, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { command::run([this, node] { RunReport(node); }); });
    connect(btnUygula, &QPushButton::clicked, this, command::slot([this] { ApplyDateFilter(); }));
    connect(btnTumListe, &QPushButton::clicked, this, command::slot([this] { ShowAllRows(); }));
    connect(btnExceleAktar, &QPushButton::clicked, this,
            command::slot([this] { dm_.ExportGridToXls(*cxGrid); }));
    connect(bkapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(1024, 700);
}

void TFRaporlar::Open(TDM& dm, QWidget* parent) {
    TFRaporlar window(dm, parent);
    window.LoadReports();
    dialogs::service().execModal(window);
}

void TFRaporlar::LoadReports() {
    DBAS->setDate(QDate::currentDate());
    DSON->setDate(QDate::currentDate());
    // Clearing and refilling the tree changes its current item. Blocking the signals keeps those
    // changes from reaching RunReport until this method returns.
    const QSignalBlocker quiet(lstRaporlar);
    lstRaporlar->clear();
    auto* root = new QTreeWidgetItem(lstRaporlar, {RootText});
    for (const QString& name : ozelrapor::ReportNames(ozelrapor::Folder()))
        new QTreeWidgetItem(FindNode(RootText, true), {name});
    lstRaporlar->expandAll();
    lstRaporlar->setCurrentItem(root);
}

QTreeWidgetItem* TFRaporlar::FindNode(const QString& text, bool makeVisible) const {
    // The iterator visits a parent before its children, so a search for the root text finds the
    // root even if a report has the same name.
    for (QTreeWidgetItemIterator it(lstRaporlar); *it; ++it) {
        if ((*it)->text(0).compare(text, Qt::CaseInsensitive) == 0) {
            if (makeVisible)
                lstRaporlar->scrollToItem(*it);
            return *it;
        }
    }
    return nullptr;
}

void TFRaporlar::RunReport(QTreeWidgetItem* node) {
    // A null node comes when the tree loses its current item, and a node without a parent is the
    // root; neither stands for a report.
    if (!node || !node->parent())
        return;
    const QString name = node->text(0);
    const QString path = ozelrapor::ReportPath(ozelrapor::Folder(), name);
    // The file may have gone since the tree was filled. Returning here leaves the previous title
    // and result on screen.
    if (!QFile::exists(path)) {
        TDM::Info(name + QStringLiteral(" isimli rapor bulunamadi"));
        return;
    }
    lblBaslik->setText(name);
    // The order matters: BuildColumns and HasDateColumn both read the columns of QSorgu, which
    // exist only after Run. Capturing path by reference works because the work is called before
    // runShowingWait returns.
    runShowingWait([this, &path] {
        ozelrapor::Run(dm_, ozelrapor::ReadText(path));
        BuildColumns();
        PFiltre->setVisible(ozelrapor::HasDateColumn(dm_.QSorgu));
    });
}

void TFRaporlar::runShowingWait(const std::function<void()>& work) {
    setEnabled(false);
    PBekleme->setGeometry(rect());
    PBekleme->raise();
    PBekleme->show();
    // The work blocks the event loop, so a normal update would be painted only after it had
    // finished; repaint draws the label at once.
    PBekleme->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard also runs when work throws, so a failing report can't leave the window disabled or
    // the wait cursor on.
    const auto restore = qScopeGuard([this] {
        PBekleme->hide();
        QApplication::restoreOverrideCursor();
        setEnabled(true);
    });
    work();
}

void TFRaporlar::BuildColumns() {
    const db::DataSet& rows = dm_.QSorgu;
    const QFontMetrics metrics(cxGrid->table()->font());
    QList<grid::Column> columns;
    for (int field = 0; field < rows.columns().size(); ++field) {
        const QString name = rows.columns().at(field).name;
        const int header = metrics.horizontalAdvance(name);
        // Takes the wider of the header and the estimated content, then doubles it as room. With
        // an average character of 7 pixels, a date field needs 10 * 7 = 70; against a header of 45
        // the column becomes 140 wide.
        const int display = displayChars(rows, field) * metrics.averageCharWidth();
        columns.append(grid::Column{.field = name, .width = 2 * qMax(header, display)});
    }
    cxGrid->setColumns(columns);
}

void TFRaporlar::ApplyDateFilter() {
    // With no open result, or one without a date column, there is nothing to filter by, so the
    // click does nothing.
    if (!dm_.QSorgu.isOpen() || !ozelrapor::HasDateColumn(dm_.QSorgu))
        return;
    ozelrapor::FilterByDate(dm_.QSorgu, DBAS->date(), DSON->date());
}

void TFRaporlar::ShowAllRows() {
    // A null filter removes the date restriction without running the report again; the dates in
    // the pickers stay as they are.
    dm_.QSorgu.setFilter(nullptr);
}
