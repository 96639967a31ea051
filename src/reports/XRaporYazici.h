#pragma once

#include "FDarYazdir.h"
#include "platform/db/Money.h"

class QColor;
class QString;
class QTextEdit;
namespace db {
class DataSet;
}

// The sections of one day of the X report, written as short fixed-width styled lines into the
// report's rich edit: the sales and collection analysis from the day totals, and the nine
// detail sections, each from the rows of its server routine. A detail section writes nothing
// for no rows (the waiter service section says so instead). Numbers use the Turkish
// separators whatever the system's locale.
class TXRaporYazici {
public:
    // The day totals of the sales and collection analysis.
    struct Totals {
        db::Money Sat, Ind, Top, Nakit, Kart, Ticket, Oda, Cari, Tah;
        db::Money Personel, Odenmez, Ikram, Zayii, Iptal;
        qint64 Adisyon = 0;
        qint64 Kisi = 0;
    };

    explicit TXRaporYazici(QTextEdit* richEdit)
        : richEdit_(richEdit) {}

    void ResetTotals() { totals_ = {}; }
    // Adds every row of the day routine: the money totals from the "SATIS" rows and the other
    // kinds (TUR compared without surrounding blanks, case exact), the counts from all rows.
    void SumDayTotals(db::DataSet& dayRows);
    const Totals& DayTotals() const { return totals_; }

    void WriteCashSection();
    void WritePosSection(db::DataSet& rows);
    void WriteProductSalesSection(db::DataSet& rows);
    void WriteReturnSection(db::DataSet& rows);
    void WriteDeletedSection(db::DataSet& rows);
    void WriteAccountSection(db::DataSet& rows);
    void WriteDiscountSection(db::DataSet& rows);
    void WriteWaiterPerformanceSection(db::DataSet& rows);
    void WriteWaiterSalesSection(db::DataSet& rows);
    void WriteWaiterServiceSection(db::DataSet& rows);

private:
    void write(const QString& text, TFontStyles style, const QColor& color);
    // A detail section with rows opens with an empty line; false for none.
    bool openSection(db::DataSet& rows);
    // The return and deleted product sections: lines grouped under their waiter's name.
    void writeWaiterProducts(db::DataSet& rows, const QString& title, const QColor& color);

    QTextEdit* richEdit_;
    Totals totals_;
};
