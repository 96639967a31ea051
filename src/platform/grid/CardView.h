#pragma once

#include "DataView.h"

class QListView;

namespace grid {

class CardList;
class GridModel;

// One item of a card: a field with its caption. An item that does not start a new line shares
// the line of the item before it.
struct CardItem {
    Column column{};
    bool newLine = true;
};

// Cards over a dataset, one per row, laid out top to bottom in columns of cards of a fixed
// width, or of a width stretched so that the columns fill the view. Shares the filter box,
// navigator, pop-up menu and layout file with the table view.
class CardView : public DataView {
    Q_OBJECT
public:
    explicit CardView(QWidget* parent = nullptr);
    ~CardView() override;

    void setItems(const QList<CardItem>& items);
    const QList<CardItem>& items() const { return items_; }
    void setItemVisible(const QString& field, bool visible);

    void setCardWidth(int width);
    void setAutoCardWidth(bool on);
    // The width the cards have now.
    int cardWidth() const;

    void setIncrementalSearch(bool on);
    // The field that typed text searches; the first visible item when not set.
    void setSearchField(const QString& field);

    // A card's lines as shown: the items of a line as "Caption: value", three blanks apart.
    QStringList cardLines(int viewRow) const;
    QList<Column> shownColumns() const override;

    QListView* list() const;

protected:
    QString layoutKind() const override { return QStringLiteral("kart"); }
    QJsonObject layoutToJson() const override;
    void applyLayout(const QJsonObject& layout) override;

private:
    friend class CardDelegate;
    friend class CardList;
    using Line = QList<int>; // item indexes
    QList<Line> visibleLines() const;
    void relayoutCards();
    // The room the widest line of several fields (ID, group and code; the phones) takes on the
    // cards of the first rows: such a line is read whole, a single long field is cut instead.
    int widestSharedLine() const;

    QList<CardItem> items_;
    GridModel* model_;
    CardList* list_;
    int designWidth_ = 300;
    bool autoWidth_ = false;
};

} // namespace grid
