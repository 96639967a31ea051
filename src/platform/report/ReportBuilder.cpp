/*
 * Turns a report layout and its datasets into finished pages of positioned draw items. Builder
 * first checks the band order, parses the expressions, opens the datasets and resolves field names
 * to columns, and only then places the bands, starting new pages as they fill. Expressions reach
 * data through a Context: plain fields read the current row of a dataset, while SUM and COUNT read
 * the rows of the Scope that belongs to the band being drawn. The steps share Builder's members,
 * so their order in build() is fixed.
 */
#include "ReportBuilder.h"

#include "DisplayFormat.h"
#include "Expression.h"
#include "ReportDataSet.h"
#include "ReportError.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace report {

namespace {

// Dataset and field names are case-insensitive, so the hashes keyed by name go through this:
// "DMQ1" and "dmq1" share an entry.
QString keyOf(const QString& name) {
    return name.toLower();
}

QString bandLabel(const Band& band) {
    return band.name.isEmpty() ? bandKindTitle(band.kind)
                               : QStringLiteral("%1 (%2)").arg(band.name, bandKindTitle(band.kind));
}

// A value as a hash key under which equal values meet (1 and 1.0000 alike); empty for Null.
QString matchKey(const db::Value& v) {
    // Numbers and other values get different prefixes, so the number 5 never joins the text "5".
    // An empty text gives "s", which is not an empty key, so empty texts match each other while
    // Null matches nothing.
    switch (v.kind()) {
    case db::Value::Kind::Null:
        return {};
    case db::Value::Kind::Int:
    case db::Value::Kind::Money:
    case db::Value::Kind::Double:
        return u'n' + QString::number(v.toMoney().units());
    default:
        return u's' + v.toString();
    }
}

// A master band with the group headers above it and the detail and group-footer bands below it.
struct Block {
    // The numbers are indexes into Layout::bands. Headers run from the outermost group to the
    // innermost, footers the other way round.
    QList<int> headers;
    int master = -1;
    QList<int> details;
    QList<int> footers;
};

// Rows an aggregate reads: per dataset key the raw rows; COUNT() counts those of primary.
struct Scope {
    QHash<QString, QList<int>> rows;
    QString primary;

    // Keeps each raw row once, in the order first seen. Two master rows with the same key share
    // their detail rows, so a group over both would otherwise add those amounts twice: [7] and
    // then [7, 8] gives [7, 8].
    void add(const QString& key, const QList<int>& more) {
        QList<int>& list = rows[key];
        for (int r : more)
            if (!list.contains(r))
                list.append(r);
    }
};

// The parsed form of one report object: text for Text and Barcode, image for Image. Lines and
// boxes leave both empty.
struct CompiledObject {
    std::optional<TextTemplate> text;
    std::optional<FieldRef> image;
};

class Builder;

// Answers the expressions of one band. It holds references only, so it must not outlive the
// Builder or the Scope it was made with.
class Context : public EvalContext {
public:
    Context(const Builder& builder, const Scope& scope)
        : builder_(builder)
        , scope_(scope) {}
    db::Value field(const FieldRef& ref) const override;
    db::Money sum(const FieldRef& ref) const override;
    int64_t count(const QString& dataSet) const override;
    int pageNumber() const override;
    QDate today() const override;

private:
    QList<int> scopeRows(const QString& dataSet) const;
    const Builder& builder_;
    const Scope& scope_;
};

// Builds one report and is used once: build() moves result_ out and nothing resets the other
// members. The layout and the registry are held by reference and must outlive it.
class Builder {
public:
    Builder(const Layout& layout, DataSetRegistry& dataSets, const QDate& today)
        : layout_(layout)
        , registry_(dataSets)
        , today_(today) {}

    PreparedReport build() {
        parseStructure();
        compile();
        openDataSets();
        // The report scope must be filled before the first page starts, because title and page
        // header bands draw with it.
        computeReportScope();
        startPage(true);
        for (const Block& block : blocks_)
            printBlock(block);
        for (int b : bandsOf(BandKind::Summary))
            placeFull(b, reportScope_);
        finishPage();
        // The number of pages is known only after the last page is closed, so until then the texts
        // carry a marker that is replaced here.
        for (Page& page : result_.pages)
            for (DrawItem& item : page.items)
                item.object.text.replace(TotalPagesMarker, QString::number(result_.pageCount()));
        return std::move(result_);
    }

private:
    friend class Context;

    // --- structure -----------------------------------------------------------------------

    void parseStructure() {
        // Sorts the flat band list into blocks in one pass. Headers wait in pendingHeaders until a
        // master band takes them; details and footers attach to the last block. The order header,
        // header, master, detail, footer, footer gives one block with headers [0, 1], master 2,
        // details [3] and footers [4, 5]. Other band kinds are skipped, so they may stand in
        // between.
        QList<int> pendingHeaders;
        for (int i = 0; i < layout_.bands.size(); ++i) {
            const Band& band = layout_.bands[i];
            switch (band.kind) {
            case BandKind::GroupHeader:
                pendingHeaders.append(i);
                break;
            case BandKind::MasterData:
                if (band.dataSet.isEmpty())
                    fail(band, QStringLiteral("veri kümesi seçilmemiş"));
                blocks_.append(Block{pendingHeaders, i, {}, {}});
                pendingHeaders.clear();
                break;
            case BandKind::DetailData:
                // A detail is refused once headers are waiting, since those belong to the next
                // master, and once the block has a footer, since printBlock prints details before
                // footers.
                if (blocks_.isEmpty() || !pendingHeaders.isEmpty() || !blocks_.last().footers.isEmpty())
                    fail(band, QStringLiteral("bir ana veri bandının hemen altında olmalı"));
                if (band.dataSet.isEmpty() || band.masterField.isEmpty() || band.linkField.isEmpty())
                    fail(band, QStringLiteral("veri kümesi, ana alan ve bağlantı alanı seçilmeli"));
                blocks_.last().details.append(i);
                break;
            case BandKind::GroupFooter:
                // A block may have fewer footers than headers but not more, because closeGroups
                // pairs each footer with one header, starting from the innermost.
                if (blocks_.isEmpty() || !pendingHeaders.isEmpty() ||
                    blocks_.last().footers.size() >= blocks_.last().headers.size())
                    fail(band, QStringLiteral("üstünde bunu karşılayan bir grup başlığı yok"));
                blocks_.last().footers.append(i);
                break;
            default:
                break;
            }
        }
        if (!pendingHeaders.isEmpty())
            fail(layout_.bands[pendingHeaders.first()], QStringLiteral("altında bir ana veri bandı yok"));
    }

    [[noreturn]] static void fail(const Band& band, const QString& why) {
        throw ReportError(QStringLiteral("Rapor tasarımı hatalı: %1 bandı %2.").arg(bandLabel(band), why));
    }

    QList<int> bandsOf(BandKind kind) const {
        QList<int> out;
        for (int i = 0; i < layout_.bands.size(); ++i)
            if (layout_.bands[i].kind == kind)
                out.append(i);
        return out;
    }

    // --- expressions and datasets --------------------------------------------------------

    void compile() {
        // Fills compiled_ and conditions_ with one entry per band, and compiled_[b] with one per
        // object, so the layout's own indexes work in them. That is why a band without a condition
        // still gets an empty template.
        for (const Band& band : layout_.bands) {
            QList<CompiledObject> objects;
            for (const ReportObject& o : band.objects) {
                CompiledObject c;
                if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Barcode)
                    c.text = TextTemplate::parse(o.text);
                else if (o.kind == ObjectKind::Image)
                    c.image = TextTemplate::parseFieldRef(o.text);
                objects.append(std::move(c));
            }
            compiled_.append(std::move(objects));
            conditions_.append(band.kind == BandKind::GroupHeader ? TextTemplate::parse(band.condition)
                                                                  : TextTemplate());
        }
    }

    void openDataSets() {
        // Collects the datasets and fields the layout uses, so that an unknown one stops the
        // report before any page is built. The master and link fields of detail bands are added by
        // hand, because detailRows reads them without an expression.
        QList<FieldRef> refs;
        QStringList names;
        for (int b = 0; b < layout_.bands.size(); ++b) {
            const Band& band = layout_.bands[b];
            if (!band.dataSet.isEmpty())
                names.append(band.dataSet);
            if (band.kind == BandKind::DetailData) {
                refs.append({layout_.bands[masterOf(b)].dataSet, band.masterField});
                refs.append({band.dataSet, band.linkField});
            }
            refs += conditions_[b].fields();
            for (const CompiledObject& c : compiled_[b]) {
                if (c.text) {
                    refs += c.text->fields();
                    names += c.text->countedDataSets();
                }
                if (c.image)
                    refs.append(*c.image);
            }
        }
        for (const FieldRef& ref : refs)
            names.append(ref.dataSet);
        for (const QString& name : names) {
            ReportDataSet* ds = registry_.find(name);
            if (!ds)
                throw ReportError(QStringLiteral("Rapor veri kümesi tanımlı değil: %1").arg(name));
            // Columns are known only while a dataset is open, so this loop must finish before the
            // next one resolves the field names.
            ds->ensureOpen();
            sets_.insert(keyOf(name), ds);
        }
        for (const FieldRef& ref : refs) {
            const int column = sets_.value(keyOf(ref.dataSet))->columnOf(ref.field);
            if (column < 0)
                throw ReportError(
                    QStringLiteral("Rapor alanı bulunamadı: %1.\"%2\"").arg(ref.dataSet, ref.field));
            columns_.insert(fieldKey(ref), column);
        }
        for (const QList<CompiledObject>& objects : compiled_)
            for (const CompiledObject& c : objects)
                if (c.text)
                    for (const FieldRef& ref : c.text->summedFields())
                        checkSummable(ref);
        // Records which datasets are printed row by row. scopeRows uses this to tell a dataset
        // that has no rows in the current scope from one that is to be read whole.
        for (const Block& block : blocks_) {
            iterated_.insert(keyOf(layout_.bands[block.master].dataSet));
            for (int d : block.details)
                iterated_.insert(keyOf(layout_.bands[d].dataSet));
        }
    }

    // SUM adds numbers only: a text, date or picture field is refused, never read as zero.
    void checkSummable(const FieldRef& ref) const {
        const db::DataSet* data = set(ref.dataSet)->data();
        switch (data->columnKind(columns_.value(fieldKey(ref)))) {
        // The check goes by the kind of the column, not by its values, so it fails before any row
        // is read for printing. Bool and Null columns pass too.
        case db::Value::Kind::Null:
        case db::Value::Kind::Int:
        case db::Value::Kind::Money:
        case db::Value::Kind::Double:
        case db::Value::Kind::Bool:
            return;
        default:
            throw ReportError(QStringLiteral("Rapor toplamı alınamıyor: %1.\"%2\" bir sayı alanı değil")
                                  .arg(ref.dataSet, ref.field));
        }
    }

    // For a detail band the result is a real band index, because parseStructure has either put the
    // band into a block or thrown.
    int masterOf(int detailBand) const {
        for (const Block& block : blocks_)
            if (block.details.contains(detailBand))
                return block.master;
        return -1;
    }

    // The line break keeps the two names apart: without it, dataset "ab" with field "c" and
    // dataset "a" with field "bc" would both give "abc".
    static QString fieldKey(const FieldRef& ref) { return keyOf(ref.dataSet) + u'\n' + keyOf(ref.field); }

    ReportDataSet* set(const QString& name) const { return sets_.value(keyOf(name)); }

    // Gives Null for row -1, which currentRow returns for an empty dataset, and for column -1,
    // because ReportDataSet::value checks both bounds.
    db::Value valueAt(const FieldRef& ref, int row) const {
        return set(ref.dataSet)->value(row, columns_.value(fieldKey(ref), -1));
    }

    const QList<int>& allRows(const QString& name) const {
        // The rows of a dataset are asked for once and then served from rowCache_, so scopes,
        // joins and printing work on the same list throughout the report.
        const QString key = keyOf(name);
        auto it = rowCache_.find(key);
        if (it == rowCache_.end())
            it = rowCache_.insert(key, set(name)->rows());
        return *it;
    }

    // The row a field reads: the row being printed, else the first row of the dataset.
    int currentRow(const QString& name) const {
        // The entry stays after a band is printed, so a group footer that names a detail field
        // reads the last detail row printed, not the first row of the dataset.
        const auto it = current_.find(keyOf(name));
        if (it != current_.end())
            return *it;
        const QList<int>& rows = allRows(name);
        return rows.isEmpty() ? -1 : rows.first();
    }

    // --- data of the blocks ----------------------------------------------------------------

    // Per master row (by position), the rows of each detail band.
    QList<QHash<int, QList<int>>> detailRows(const Block& block) const {
        // Joins by hash: the detail rows are indexed once by link key, then each master row looks
        // up its own key. Details keep their dataset order, and a Null on either side joins
        // nothing. Masters with keys 5, Null, 7 and detail rows 0, 1, 2 with links 7, 5, 7 give
        // [1], [] and [0, 2].
        const Band& master = layout_.bands[block.master];
        const QList<int>& masters = allRows(master.dataSet);
        QList<QHash<int, QList<int>>> out(masters.size());
        for (int d : block.details) {
            const Band& detail = layout_.bands[d];
            QHash<QString, QList<int>> byLink;
            for (int r : allRows(detail.dataSet)) {
                const QString key = matchKey(valueAt({detail.dataSet, detail.linkField}, r));
                if (!key.isEmpty())
                    byLink[key].append(r);
            }
            for (int m = 0; m < masters.size(); ++m) {
                const QString key = matchKey(valueAt({master.dataSet, detail.masterField}, masters[m]));
                out[m].insert(d, key.isEmpty() ? QList<int>() : byLink.value(key));
            }
        }
        return out;
    }

    void addBlockRows(Scope& scope, const Block& block, const QList<QHash<int, QList<int>>>& details,
                      int from, int to) const {
        // Takes the master rows at positions from up to, but not including, to, with their joined
        // detail rows; from 2 and to 5 means positions 2, 3 and 4. The same positions index
        // details, so it must come from detailRows for this block.
        const QString masterSet = layout_.bands[block.master].dataSet;
        scope.add(keyOf(masterSet), allRows(masterSet).mid(from, to - from));
        for (int m = from; m < to; ++m)
            for (int d : block.details)
                scope.add(keyOf(layout_.bands[d].dataSet), details[m].value(d));
    }

    void computeReportScope() {
        for (const Block& block : blocks_) {
            const QString masterSet = layout_.bands[block.master].dataSet;
            addBlockRows(reportScope_, block, detailRows(block), 0, int(allRows(masterSet).size()));
        }
        // COUNT() without a name in title, page and summary bands counts the master dataset of the
        // first block.
        if (!blocks_.isEmpty())
            reportScope_.primary = keyOf(layout_.bands[blocks_.first().master].dataSet);
    }

    // --- printing the blocks -----------------------------------------------------------------

    void printBlock(const Block& block) {
        // For each master row this prints the footers of groups that ended, the headers of groups
        // that begin, the master band and then its details. Nothing is sorted: a group is a run of
        // neighbouring rows with equal keys, and a key that returns later opens a new group.
        // Without rows the block prints nothing, not even its headers.
        const Band& master = layout_.bands[block.master];
        const QString masterKey = keyOf(master.dataSet);
        const QList<int> rows = allRows(master.dataSet);
        const QList<QHash<int, QList<int>>> details = detailRows(block);
        const int levels = int(block.headers.size());

        // Group keys of every row, level by level.
        QList<QStringList> keys;
        for (int r : rows) {
            // Fields in a condition read the current row, so it is set before the evaluation. The
            // keys of all rows are needed up front because a header looks ahead to the end of its
            // group.
            current_.insert(masterKey, r);
            QStringList rowKeys;
            const Scope rowScope{{{masterKey, {r}}}, masterKey};
            for (int h : block.headers)
                rowKeys.append(conditions_[h].evaluate(Context(*this, rowScope), {}));
            keys.append(rowKeys);
        }
        const auto sameGroup = [&keys](int a, int b, int level) {
            // Compares the keys of this level and of all outer ones. With keys (A, X) and (B, X)
            // the rows differ at level 1 as well, although X is the same, because the outer group
            // changed.
            return keys[a].mid(0, level + 1) == keys[b].mid(0, level + 1);
        };
        QList<int> groupStart(levels, 0);
        const auto closeGroups = [&](int downTo, int end) {
            // Footers belong to the rows before end, so their fields must read the last of those
            // rows and not the one that starts the next group.
            current_.insert(masterKey, rows[end - 1]);
            for (int level = levels - 1; level >= downTo; --level) {
                // Footers are stored innermost first. With two headers and one footer, level 1
                // gets footer 0, and level 0 would need footer 1, which does not exist, so that
                // group closes without a band.
                const int footer = levels - 1 - level;
                if (footer >= block.footers.size())
                    continue;
                Scope scope{{}, masterKey};
                addBlockRows(scope, block, details, groupStart[level], end);
                placeCell(block.footers[footer], scope);
            }
        };

        for (int i = 0; i < rows.size(); ++i) {
            int changed = 0;
            if (i > 0) {
                // Finds the outermost level whose key changed; that level and the inner ones close
                // and reopen. For keys (A, X), (A, Y), (B, Y), row 1 gives changed = 1 and row 2
                // gives 0. A row in the same groups gives levels, so no footer or header is
                // printed.
                while (changed < levels && sameGroup(i, i - 1, changed))
                    ++changed;
                closeGroups(changed, i);
            }
            current_.insert(masterKey, rows[i]);
            for (int level = changed; level < levels; ++level) {
                // The scope of a header spans its whole group, so a header can show totals of rows
                // that are not printed yet. For keys A, A, B, B, B the header at i = 2 gets end =
                // 5.
                int end = i + 1;
                while (end < rows.size() && sameGroup(end, i, level))
                    ++end;
                groupStart[level] = i;
                Scope scope{{}, masterKey};
                addBlockRows(scope, block, details, i, end);
                placeCell(block.headers[level], scope);
            }
            Scope masterScope{{}, masterKey};
            addBlockRows(masterScope, block, details, i, i + 1);
            placeCell(block.master, masterScope);
            // Noted only after placing, because placeCell may close the page first: the row then
            // counts for the page it stands on, not for the one before.
            pageRows_[masterKey].append(rows[i]);
            for (int d : block.details) {
                const QString detailKey = keyOf(layout_.bands[d].dataSet);
                for (int r : details[i].value(d)) {
                    current_.insert(detailKey, r);
                    placeCell(d, Scope{{{detailKey, {r}}}, detailKey});
                    pageRows_[detailKey].append(r);
                }
            }
        }
        // closeGroups reads rows[end - 1], so it needs at least one row.
        if (!rows.isEmpty())
            closeGroups(0, int(rows.size()));
    }

    // --- pages -------------------------------------------------------------------------------

    QRectF area() const { return layout_.page.printableRect(); }

    // This height is set aside on each page so that body bands stop above the footers. With a
    // printable bottom of 287 and footers of 4 and 6, bodyBottom() is 277.
    double footerHeight() const {
        double h = 0;
        for (int b : bandsOf(BandKind::PageFooter))
            h += layout_.bands[b].height;
        return h;
    }

    double bodyBottom() const { return area().bottom() - footerHeight(); }

    // column_ is tested too, because y_ does not move until a row of columns is flushed. Callers
    // ask this before a page break, so a band taller than the body is drawn where it is instead of
    // leaving a blank page in front of it.
    bool bodyEmpty() const { return y_ <= bodyTop_ && column_ == 0; }

    void startPage(bool first) {
        // The page is appended first: emitBandAt draws on the last page, and the page number is
        // the count of pages so far.
        result_.pages.append(Page{layout_.page.pageSize(), layout_.page.landscape, {}});
        y_ = area().top();
        column_ = 0;
        rowHeight_ = 0;
        pageRows_.clear();
        if (first)
            for (int b : bandsOf(BandKind::ReportTitle))
                emitBand(b, area().left(), reportScope_);
        for (int b : bandsOf(BandKind::PageHeader))
            emitBand(b, area().left(), reportScope_);
        bodyTop_ = y_;
    }

    void finishPage() {
        // The open row is closed first, so that y_ lies below it; on a roll the footer position
        // and the page length follow from y_.
        flushRow();
        Scope pageScope{{}, reportScope_.primary};
        for (auto it = pageRows_.cbegin(); it != pageRows_.cend(); ++it)
            pageScope.add(it.key(), it.value());
        for (const QString& key : iterated_)
            pageScope.rows[key];
        // A roll is cut after the footer below the content; a sheet has its footer at the bottom.
        if (!layout_.page.isRoll())
            y_ = bodyBottom();
        for (int b : bandsOf(BandKind::PageFooter))
            emitBand(b, area().left(), pageScope);
        // With content and footer ending at 180 and a bottom margin of 5, the roll page becomes
        // 185 high.
        if (layout_.page.isRoll())
            result_.pages.last().size.setHeight(y_ + layout_.page.marginBottom);
    }

    void newPage() {
        // finishPage draws on the last page and reads pageRows_; startPage then appends another
        // page and clears pageRows_, so the order cannot be swapped.
        finishPage();
        startPage(false);
    }

    void flushRow() {
        if (column_ == 0)
            return;
        // The row is as high as its tallest band: heights 10, 25 and 15 move y_ by 25.
        y_ += rowHeight_;
        column_ = 0;
        rowHeight_ = 0;
    }

    // A band across the whole printable width.
    void placeFull(int b, const Scope& scope) {
        flushRow();
        if (y_ + layout_.bands[b].height > bodyBottom() && !bodyEmpty())
            newPage();
        emitBand(b, area().left(), scope);
    }

    // A data or group band in the next column of the current row.
    void placeCell(int b, const Scope& scope) {
        const Band& band = layout_.bands[b];
        if (band.startNewPage && !bodyEmpty())
            newPage();
        if (y_ + band.height > bodyBottom()) {
            // A band too high for the rest of the page leaves the current row unfinished, even if
            // columns are still free in it.
            flushRow();
            if (!bodyEmpty())
                newPage();
        }
        const PageSettings& page = layout_.page;
        // Rows fill from left to right. With a column width of 60 and a gap of 5 the columns start
        // 0, 65 and 130 from the left edge.
        const double x = area().left() + column_ * (page.columnWidth() + page.columnGap);
        const double y = y_;
        emitBandAt(b, x, y, scope);
        rowHeight_ = std::max(rowHeight_, band.height);
        if (++column_ >= std::max(1, page.columns))
            flushRow();
    }

    void emitBand(int b, double x, const Scope& scope) {
        emitBandAt(b, x, y_, scope);
        y_ += layout_.bands[b].height;
    }

    void emitBandAt(int b, double x, double y, const Scope& scope) {
        const Context context(*this, scope);
        const Band& band = layout_.bands[b];
        for (int i = 0; i < band.objects.size(); ++i) {
            const CompiledObject& c = compiled_[b][i];
            // Works on a copy of the object, since its position and text change with each printing
            // while the layout stays as it is.
            DrawItem item{band.objects[i], {}, {}};
            item.object.rect.translate(x, y);
            switch (item.object.kind) {
            case ObjectKind::Text:
                item.object.text = c.text->evaluate(context, item.object.format);
                break;
            case ObjectKind::Barcode:
                item.object.text = c.text->evaluate(context, item.object.format);
                // continue leaves the switch and goes on with the next object, so an empty
                // barcode, like an image without a picture below, adds no item to the page.
                if (item.object.text.isEmpty())
                    continue;
                item.barcode = encodeBarcode(item.object.barcode, item.object.text, item.object.barcodeText);
                break;
            case ObjectKind::Image:
                if (c.image)
                    item.image = QImage::fromData(context.field(*c.image).toBytes());
                if (item.image.isNull())
                    continue;
                break;
            case ObjectKind::Line:
            case ObjectKind::Box:
                break;
            }
            result_.pages.last().items.append(std::move(item));
        }
    }

    const Layout& layout_;
    DataSetRegistry& registry_;
    QDate today_;
    QList<Block> blocks_;
    QList<QList<CompiledObject>> compiled_;
    QList<TextTemplate> conditions_;
    QHash<QString, ReportDataSet*> sets_;
    QHash<QString, int> columns_;
    QSet<QString> iterated_;
    // mutable because allRows fills it on first use from const methods.
    mutable QHash<QString, QList<int>> rowCache_;
    QHash<QString, int> current_;
    Scope reportScope_;
    // Raw rows printed on the current page, per dataset key; finishPage builds the scope of the
    // page footer from them.
    QHash<QString, QList<int>> pageRows_;
    PreparedReport result_;
    double y_ = 0;
    double bodyTop_ = 0;
    int column_ = 0;
    double rowHeight_ = 0;
};

QList<int> Context::scopeRows(const QString& dataSet) const {
    // Rows in the band's scope come first. Otherwise the answer depends on iterated_: inside a
    // detail band, SUM over a separate master dataset finds no rows, while SUM over a dataset that
    // no band prints covers all its rows.
    const QString key = keyOf(dataSet);
    const auto it = scope_.rows.find(key);
    if (it != scope_.rows.end())
        return *it;
    // A dataset no data band prints is read whole; one printed elsewhere has no rows here.
    return builder_.iterated_.contains(key) ? QList<int>() : builder_.allRows(dataSet);
}

db::Value Context::field(const FieldRef& ref) const {
    return builder_.valueAt(ref, builder_.currentRow(ref.dataSet));
}

db::Money Context::sum(const FieldRef& ref) const {
    db::Money total;
    for (int r : scopeRows(ref.dataSet)) {
        // A value without an exact amount and an addition that addAmounts refuses both end the
        // report, so a partial total is never returned.
        const auto amount = db::exactAmount(builder_.valueAt(ref, r));
        const auto next = amount ? addAmounts(total, *amount) : std::nullopt;
        if (!next)
            throw ReportError(QStringLiteral("Rapor toplamı yazdırılamayacak kadar büyük: SUM(%1.\"%2\")")
                                  .arg(ref.dataSet, ref.field));
        total = *next;
    }
    return total;
}

int64_t Context::count(const QString& dataSet) const {
    if (dataSet.isEmpty())
        return scope_.primary.isEmpty() ? 0 : scope_.rows.value(scope_.primary).size();
    return scopeRows(dataSet).size();
}

int Context::pageNumber() const {
    return builder_.result_.pageCount();
}

QDate Context::today() const {
    return builder_.today_;
}

} // namespace

PreparedReport buildReport(const Layout& layout, DataSetRegistry& dataSets, const QDate& today) {
    return Builder(layout, dataSets, today).build();
}

} // namespace report
