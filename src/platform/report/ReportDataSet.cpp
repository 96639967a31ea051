/*
 * Gives a report its view of a db::DataSet: field names mapped to columns, a list of raw rows to
 * print, and values by raw row and column. The registry holds these views by name. Names and rows
 * can be read only while the dataset is open, so ensureOpen comes before the other queries, which
 * answer with empty results on a closed dataset.
 */
#include "ReportDataSet.h"

#include "ReportError.h"

namespace report {

ReportDataSet::ReportDataSet(const QString& name, db::DataSet* data)
    : name_(name)
    , data_(data) {}

void ReportDataSet::setFields(QList<Field> fields) {
    fields_ = std::move(fields);
}

void ReportDataSet::setRows(std::optional<QList<int>> rows) {
    rows_ = std::move(rows);
}

void ReportDataSet::setOpener(std::function<void()> opener) {
    opener_ = std::move(opener);
}

void ReportDataSet::ensureOpen() {
    // data_ is a QPointer and turns null when the dataset object is destroyed, so this also
    // catches a dataset that was registered and has gone since.
    if (!data_)
        throw ReportError(QStringLiteral("Rapor veri kümesi kullanılamıyor: %1").arg(name_));
    if (data_->isOpen())
        return;
    if (opener_)
        opener_();
    else
        data_->requery();
    // An opener may return without having opened anything, so the state is checked once more.
    if (!data_->isOpen())
        throw ReportError(QStringLiteral("Rapor veri kümesi açılamadı: %1").arg(name_));
}

// Worked out anew on each call, so it follows the columns the dataset has at that moment.
QList<ReportDataSet::Mapping> ReportDataSet::mapping() const {
    QList<Mapping> out;
    if (!data_ || !data_->isOpen())
        return out;
    const QList<db::Column>& columns = data_->columns();
    if (fields_) {
        for (const Field& f : *fields_) {
            int seen = 0;
            for (int c = 0; c < columns.size(); ++c) {
                // seen++ runs only when the name matches, so it counts matches: with occurrence 1
                // the first match is passed over and the second taken. A field whose column is not
                // found is left out, and columnOf then returns -1.
                if (columns[c].name.compare(f.column, Qt::CaseInsensitive) == 0 && seen++ == f.occurrence) {
                    out.append({f.name, c});
                    break;
                }
            }
        }
        return out;
    }
    for (int c = 0; c < columns.size(); ++c) {
        // Counts earlier columns of the same name; a third TOPLAM has two before it and becomes
        // TOPLAM_2.
        int repeats = 0;
        for (int p = 0; p < c; ++p)
            repeats += columns[p].name.compare(columns[c].name, Qt::CaseInsensitive) == 0;
        out.append(
            {repeats ? QStringLiteral("%1_%2").arg(columns[c].name).arg(repeats) : columns[c].name, c});
    }
    return out;
}

QStringList ReportDataSet::fieldNames() const {
    QStringList names;
    for (const Mapping& m : mapping())
        names.append(m.name);
    return names;
}

int ReportDataSet::columnOf(const QString& name) const {
    for (const Mapping& m : mapping())
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return m.column;
    return -1;
}

QList<int> ReportDataSet::rows() const {
    QList<int> out;
    if (!data_ || !data_->isOpen())
        return out;
    if (rows_) {
        // A chosen row outside the present raw rows is dropped; the order and any repeats stay.
        for (int r : *rows_)
            if (r >= 0 && r < data_->rawRowCount())
                out.append(r);
        return out;
    }
    // Positions in the filtered view are turned into raw indexes, which is what value() expects.
    for (int pos = 0; pos < data_->recordCount(); ++pos)
        out.append(data_->rawRowOf(pos));
    return out;
}

db::Value ReportDataSet::value(int rawRow, int column) const {
    if (!data_ || !data_->isOpen() || column < 0 || column >= data_->columns().size() || rawRow < 0 ||
        rawRow >= data_->rawRowCount())
        return {};
    return data_->rawValue(rawRow, column);
}

ReportDataSet& DataSetRegistry::add(const QString& name, db::DataSet* data) {
    remove(name);
    // The registry owns the view but not the db::DataSet. The returned reference stays valid as
    // other names are added and ends when this name is removed or replaced.
    sets_.push_back(std::make_unique<ReportDataSet>(name, data));
    return *sets_.back();
}

void DataSetRegistry::remove(const QString& name) {
    std::erase_if(sets_,
                  [&name](const auto& s) { return s->name().compare(name, Qt::CaseInsensitive) == 0; });
}

ReportDataSet* DataSetRegistry::find(const QString& name) const {
    for (const auto& s : sets_)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

QStringList DataSetRegistry::names() const {
    QStringList out;
    for (const auto& s : sets_)
        out.append(s->name());
    return out;
}

} // namespace report
