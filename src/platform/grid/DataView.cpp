/*
 * Keeps a filter box, a body and a navigator in one column around a grid controller, which holds
 * the filter and the current row. The item view and the controller report changes of the current
 * row to each other, and a flag stops the echo. A derived view puts its widget in with setBody and
 * ties it with attachItemView, and it supplies its layout as JSON for the layout file. Rows are
 * found again by the value of the key field.
 */
#include "DataView.h"

#include "FilterBox.h"
#include "GridError.h"
#include "GridModel.h"
#include "Navigator.h"
#include "platform/ini/Home.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QFile>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QSaveFile>
#include <QVBoxLayout>

namespace grid {

namespace {
const QString KindKey = QStringLiteral("tur");
}

DataView::DataView(QWidget* parent)
    : QWidget(parent)
    , layout_(new QVBoxLayout(this))
    , filterBox_(new FilterBox(controller_, this))
    , navigator_(new Navigator(controller_, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(filterBox_);
    layout_->addWidget(navigator_);
    connect(filterBox_, &FilterBox::clearRequested, this, &DataView::clearFilter);
    // Connected here, ahead of the connection to followController, so lastKey_ is already up to
    // date when the item view moves: Qt calls slots in the order they were connected.
    connect(&controller_, &GridController::currentChanged, this, [this](int row) {
        if (row >= 0)
            lastKey_ = currentKey();
    });
}

db::Value DataView::currentKey() const {
    return controller_.value(controller_.currentRow(), keyField_);
}

bool DataView::setCurrentKey(const db::Value& key) {
    // A key field the controller does not know gives a negative index, and the loop is then never
    // entered. With duplicate keys the first row shown wins.
    const int field = controller_.fieldIndex(keyField_);
    for (int row = 0; field >= 0 && row < controller_.rowCount(); ++row)
        if (controller_.value(row, field) == key) {
            controller_.setCurrentRow(row);
            return true;
        }
    return false;
}

void DataView::reload(const Filter& filter, const std::function<void()>& read) {
    // A copy, because filter() returns a reference to the controller's own filter, and the old one
    // is needed again if read throws.
    const Filter shown = this->filter();
    if (filter != shown)
        setFilter(filter);
    try {
        read();
    } catch (...) {
        if (filter != shown)
            setFilter(shown);
        throw;
    }
}

void DataView::setFilterBoxVisible(bool visible) {
    filterBox_->setEnabledForView(visible);
}

void DataView::setNavigatorVisible(bool visible) {
    navigator_->setVisible(visible);
}

void DataView::setBody(QWidget* body) {
    // Index 1 lies between the filter box and the navigator; the stretch of 1 gives the body the
    // spare height.
    layout_->insertWidget(1, body, 1);
}

void DataView::attachItemView(QAbstractItemView* view, GridModel* model) {
    itemView_ = view;
    model_ = model;
    // The view must have its model by now: QAbstractItemView::setModel makes a new selection
    // model, and this connection would stay with the old one.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index, as when the selection model is cleared, does not move the
                // controller.
                if (!following_ && current.isValid())
                    controller_.setCurrentRow(current.row());
            });
    connect(&controller_, &GridController::currentChanged, this, &DataView::followController);
    connect(model, &GridModel::errorOccurred, this, &DataView::errorOccurred);
    view->viewport()->installEventFilter(this);
}

void DataView::followController(int row) {
    following_ = true;
    const QModelIndex current = itemView_->currentIndex();
    if (row < 0) {
        itemView_->selectionModel()->clear();
    } else {
        // Stays in the column the user was in; defaultColumn() serves only when there was no
        // current cell.
        const QModelIndex target = model_->index(row, current.isValid() ? current.column() : defaultColumn());
        itemView_->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
        itemView_->scrollTo(target);
    }
    following_ = false;
}

bool DataView::eventFilter(QObject* watched, QEvent* event) {
    if (itemView_ && watched == itemView_->viewport() && menu_) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The release is still passed on below, so the view handles the click as well; the
            // context menu event ends here.
            if (mouse->button() == Qt::LeftButton && menuOnTap_)
                menu_->popup(itemView_->viewport()->mapToGlobal(mouse->position().toPoint()));
        } else if (event->type() == QEvent::ContextMenu) {
            menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DataView::storeLayout(const QString& fileName) const {
    const QString path = ini::homePath(fileName);
    QJsonObject layout = layoutToJson();
    layout.insert(KindKey, layoutKind());
    // QSaveFile writes to a temporary file that replaces the old one only on commit, so a failed
    // open or write leaves the stored layout as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(layout).toJson()) < 0 || !file.commit())
        throw GridError(QStringLiteral("Liste düzeni kaydedilemedi: %1\n%2").arg(path, file.errorString()));
}

bool DataView::restoreLayout(const QString& fileName) {
    const QString path = ini::homePath(fileName);
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw GridError(
            QStringLiteral("Liste düzeni dosyası okunamadı: %1\n%2").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Everything is checked before applyLayout, so a file of another kind changes nothing in the
    // view.
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        doc.object().value(KindKey).toString() != layoutKind())
        throw GridError(
            QStringLiteral("Liste düzeni dosyası bozuk ya da başka bir listeye ait: %1").arg(path));
    applyLayout(doc.object());
    return true;
}

} // namespace grid
