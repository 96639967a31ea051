#pragma once

#include "platform/db/DataSet.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// A dataset a layout reads under its user name ("DMQ1", "frxDSUrun"): the rows of a db::DataSet,
// optionally a chosen list of its rows and a subset of its columns under names of their own.
class ReportDataSet {
public:
    // A column shown under a name: {"TOPLAM_1", "TOPLAM", 1} is the second column named TOPLAM.
    struct Field {
        QString name;
        QString column;
        int occurrence = 0;
    };

    ReportDataSet(const QString& name, db::DataSet* data);

    const QString& name() const { return name_; }
    db::DataSet* data() const { return data_; }

    // Only these fields, under these names. Without a list every column shows under its own
    // name, and a name that repeats gets "_1", "_2", … (the second TOPLAM is TOPLAM_1).
    void setFields(QList<Field> fields);
    // The raw row indexes to print, in this order (the rows a list shows); nullopt prints the
    // rows that pass the dataset's own filter.
    void setRows(std::optional<QList<int>> rows);
    // Opens the dataset when a layout needs it and it is closed; without an opener the dataset is
    // requeried (a db::Query runs its statement).
    void setOpener(std::function<void()> opener);

    // Opens the dataset when needed; throws ReportError or db::DbError when it cannot.
    void ensureOpen();
    // Field names as the layout sees them (the dataset must be open).
    QStringList fieldNames() const;
    // The column of a field name (case-insensitive), -1 when the dataset has no such field.
    int columnOf(const QString& name) const;
    QList<int> rows() const;
    // The value in a raw row and column; Null when they do not exist.
    db::Value value(int rawRow, int column) const;

private:
    struct Mapping {
        QString name;
        int column;
    };
    QList<Mapping> mapping() const;

    QString name_;
    QPointer<db::DataSet> data_;
    std::optional<QList<Field>> fields_;
    std::optional<QList<int>> rows_;
    std::function<void()> opener_;
};

// The datasets a report can read, by user name (case-insensitive).
class DataSetRegistry {
public:
    // Registers a dataset under a name, replacing one registered before under that name.
    ReportDataSet& add(const QString& name, db::DataSet* data);
    void remove(const QString& name);
    void clear() { sets_.clear(); }
    ReportDataSet* find(const QString& name) const;
    QStringList names() const;

private:
    std::vector<std::unique_ptr<ReportDataSet>> sets_;
};

} // namespace report
