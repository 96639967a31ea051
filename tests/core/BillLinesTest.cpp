#include "PaymentFixture.h"
#include "core/SatisVerisi.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "support/ServerOutOfReach.h"

#include <functional>
#include <memory>

using BillLines = PaymentFixture;

namespace {

// Where a bill's lines are shown: the grid's rows, and the read of a bill's lines into them.
struct LinesOnScreen {
    std::function<void(int adisyonId)> load;
    db::DataSet* lines;
};

// The product code of every line held, in order.
QStringList productCodes(const db::DataSet& lines) {
    QStringList codes;
    const int field = lines.fieldIndex(QStringLiteral("URUNKODU"));
    for (int row = 0; row < lines.rawRowCount(); ++row)
        codes << lines.rawValue(row, field).toString();
    return codes;
}

} // namespace

// The sales screen and the payment window read their bill's lines again after every step. While
// the server is out of reach that read fails: the bill's lines stay as last read, on the same
// line; another bill's lines are never left under a bill they do not belong to.
TEST_F(BillLines, ABillsLinesStayWhenTheyCannotBeReadAgain) {
    const int bill = newBill({{"000101", "1", "10"}, {"000102", "2", "12.5"}, {"000103", "1", "15"}});
    const int other = newBill({{"000104", "1", "8"}});
    TSatisVerisi satis(dm);
    std::unique_ptr<TFOdemeAl> window;
    const struct Case {
        const char* name;
        std::function<LinesOnScreen()> show;
    } cases[] = {
        {"sales screen",
         [&] {
             return LinesOnScreen{[&](int id) { satis.LoadBillLines(id); }, &satis.Satirlar};
         }},
        {"payment window",
         [&] {
             window = open(bill);
             return LinesOnScreen{[&](int id) { window->SetBillId(id); },
                                  window->OdemeAdsDetayData->dataSet()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LinesOnScreen screen = c.show();
        screen.load(bill);
        screen.lines->setRecNo(1);
        {
            const ServerOutOfReach down(dm.Conn);
            // The first read meets the ended session, the second a connect the server refuses.
            for (int attempt = 0; attempt < 2; ++attempt) {
                EXPECT_THROW(screen.load(bill), db::DbError) << attempt;
                EXPECT_TRUE(screen.lines->isOpen()) << attempt;
                EXPECT_EQ(productCodes(*screen.lines), QStringList({"000101", "000102", "000103"}))
                    << attempt;
                EXPECT_EQ(screen.lines->recNo(), 1) << attempt;
            }
            EXPECT_THROW(screen.load(other), db::DbError);
            EXPECT_FALSE(screen.lines->isOpen()) << "another bill's lines are not those of this bill";
        }
        screen.load(other);
        EXPECT_EQ(productCodes(*screen.lines), QStringList({"000104"}));
        screen.load(0);
        EXPECT_FALSE(screen.lines->isOpen()) << "no bill, no lines";
    }
}
