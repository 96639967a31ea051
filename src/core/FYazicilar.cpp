/*
 * Edits the printer table directly in a grid bound to the data module's TYazici data set. The
 * constructor opens that data set and the destructor closes it, so it stays open as long as the
 * window lives.
 */
#include "FYazicilar.h"

#include "DMUnit.h"
#include "TouchParts.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/GridView.h"

#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

TFYazicilar::TFYazicilar(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , Grid(new grid::GridView(this))
    , btnKapat(dialogs::touch::resultButton(*this, QStringLiteral("İptal Kapat"), Rejected))
    , dm_(dm) {
    setObjectName(QStringLiteral("TFYazicilar"));
    setWindowTitle(QStringLiteral("Yazıcı Ayarları"));
    dm_.TYazici.open();
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setFilterBoxVisible(false);
    Grid->setNavigatorVisible(false);
    Grid->setSortingEnabled(false);
    // The printer names are collected once, here; a printer installed while the window is open is
    // offered only after reopening it.
    Grid->setColumns(
        {{.field = QStringLiteral("Adi"), .width = 90},
         {.field = QStringLiteral("Yol"), .width = 327, .pickList = QPrinterInfo::availablePrinterNames()}});
    Grid->setKeyField(QStringLiteral("ID"));
    Grid->setDataSet(&dm_.TYazici);
    Grid->setReadOnly(false);
    Grid->setInsertKey(true);
    // The callback's answer decides whether the delete goes ahead.
    Grid->setDeleteKey([] { return TDM::Confirm(QStringLiteral("Kayıt silinsin mi?")); });
    connect(Grid, &grid::DataView::errorOccurred, this, [](const QString& message) { TDM::Info(message); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(touchparts::titlePanel(QStringLiteral("Yazıcı Ayarları"), this));
    layout->addWidget(Grid, 1);
    layout->addWidget(btnKapat, 0, Qt::AlignRight);
    setMinimumSize(480, 360);
    dialogs::screen::fit(*this);
}

// The grid is a child widget and is deleted only after this body, by the base class, so it still
// exists while its data set closes.
TFYazicilar::~TFYazicilar() {
    dm_.TYazici.close();
}
