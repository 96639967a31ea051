#include "ProductsFixture.h"
#include "core/KeepAlive.h"
#include "platform/grid/CardView.h"
#include "platform/grid/Filter.h"
#include "platform/grid/GridView.h"
#include "records/FMusteriListe.h"
#include "records/FUrunGrupListe.h"
#include "records/FUrunKartListe.h"
#include "support/DroppedPackets.h"
#include "support/ScriptedDialogs.h"
#include "support/ServerOutOfReach.h"
#include "support/StallMeter.h"
#include "support/TcpForwarder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

using dialogs::ScriptedDialogs;

namespace {

const QString Unreachable = dialogs::toHtml(
    QStringLiteral("Veritabanı bağlantısı kurulamadı ya da koptu. Ağ bağlantısını ve sunucuyu kontrol edip "
                   "işlemi yeniden deneyin."));

// A list window as a case drives it: its view, and the command pressed (the press's number lets
// a search type another letter each time).
struct OpenList {
    std::unique_ptr<TRecordListWindow> window;
    grid::DataView* view;
    std::function<void(int press)> press;
};

template <typename Window> using Press = std::function<void(Window&, int press)>;

// The window filled by its "Tüm Liste".
template <typename Window, typename View> OpenList filled(TDM& dm, View* Window::*view, Press<Window> press) {
    auto window = std::make_unique<Window>(dm);
    window->TumListeClick();
    Window& shown = *window;
    return {std::move(window), shown.*view, [&shown, press](int n) { press(shown, n); }};
}

template <typename Window> Press<Window> clicking(QPushButton* Window::*button) {
    return [button](Window& window, int) { (window.*button)->click(); };
}

// Each press types one letter into the box: the first of the letters, then the next.
template <typename Window> Press<Window> typing(QLineEdit* Window::*box, const char* letters) {
    return [box, letters](Window& window, int press) {
        QTest::keyClicks(window.*box, QString(QLatin1Char(letters[press])));
    };
}

// The codes the view shows, in its order.
QStringList shownCodes(const grid::DataView& view) {
    QStringList codes;
    for (int row = 0; row < view.recordCount(); ++row)
        codes << view.controller().value(row, QStringLiteral("KODU")).toString();
    return codes;
}

// How the server goes out of the terminal's reach.
enum class Outage {
    // The server stops: it ends the terminal's session and refuses new ones.
    ServerStopped,
    // The network drops every packet between the terminal and the server, without a word.
    PacketsDropped,
};

std::string outageName(const testing::TestParamInfo<Outage>& info) {
    return info.param == Outage::ServerStopped ? "ServerStopped" : "PacketsDropped";
}

} // namespace

class ListRefresh : public ProductsFixture, public testing::WithParamInterface<Outage> {
protected:
    void SetUp() override {
        ProductsFixture::SetUp();
        if (GetParam() == Outage::PacketsDropped) {
            if (!DroppedPackets::possible())
                GTEST_SKIP() << "dropping packets needs root";
            signInThroughForwarder();
        }
        for (const char* kodu : {"G1", "G2", "G3"})
            addGroup(QLatin1String(kodu), QStringLiteral("Grup ") + QLatin1String(kodu));
        addProduct(QStringLiteral("P1"), QStringLiteral("Çay"));
        addProduct(QStringLiteral("P2"), QStringLiteral("Çorba"));
        addProduct(QStringLiteral("P3"), QStringLiteral("Su"));
        addCustomer(QStringLiteral("K1"), QStringLiteral("Ayşe Kafe"));
        addCustomer(QStringLiteral("K2"), QStringLiteral("Bora Büfe"));
        addCustomer(QStringLiteral("K3"), QStringLiteral("Cem Lokanta"));
    }

    void addCustomer(const QString& kodu, const QString& unvan) {
        admin.exec(QStringLiteral("INSERT INTO A_Musteri (Kodu, Unvan) VALUES ($1, $2)"), {kodu, unvan});
    }

    // The server out of the terminal's reach while the returned guard lives. Packets are dropped
    // until the keep-alive has found the link dead.
    std::shared_ptr<void> outOfReach() {
        if (GetParam() == Outage::ServerStopped)
            return std::make_shared<ServerOutOfReach>(dm.Conn);
        auto cable = std::make_shared<DroppedPackets>(forwarder->port());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !dm.Conn.isConnected(); }, 10000))
            << "the keep-alive finds the link dead";
        return cable;
    }

    // Once the guard is gone: a stopped server is reached by the next command; a link whose
    // packets flow again, once the keep-alive has connected it again.
    void awaitBack() {
        if (GetParam() == Outage::ServerStopped)
            return;
        QSignalSpy reconnected(&*keepAlive, &TKeepAlive::reconnected);
        EXPECT_TRUE(reconnected.wait(10000)) << "the keep-alive connects again";
    }

private:
    // Signed in as the sign-in window does, with the terminal's link through a forwarder whose
    // packets the test can drop; the keep-alive watches it as the main window's does.
    void signInThroughForwarder() {
        forwarder.emplace(TestDatabase::conninfo());
        dm.ConnStr = forwarder->conninfo();
        dm.Conn.setConnInfo(dm.ConnStr);
        dm.Conn.setConnectTimeout(TDM::ConnectTimeoutSeconds);
        dm.Conn.closeLink();
        dm.Connect(true);
        ASSERT_EQ(forwarder->connections(), 1);
        keepAlive.emplace(dm);
        keepAlive->start();
    }

    std::optional<TcpForwarder> forwarder;
    std::optional<TKeepAlive> keepAlive;
};

// While the server is out of reach, a list command that reads the list again says once that it
// cannot reach it, without holding the screen, and leaves the list as it was: the same rows, the
// same current row, the same filter. Once the server is back the same command reads the list
// again.
TEST_P(ListRefresh, AListThatCannotBeReadAgainKeepsItsRows) {
    const struct Case {
        const char* name;
        std::function<OpenList(TDM&)> open;
        // What the window shows before the server goes: a filter of the view's (or none), and
        // the rows the command reads once the server is back.
        std::optional<grid::Condition> filter;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"Müşteri Listesi, Tüm Liste",
         [](TDM& dm) { return filled(dm, &TFMusteriListe::K_, clicking(&TFMusteriListe::btn_Liste)); },
         std::nullopt,
         {"K1", "K2", "K3"},
         {"K1", "K2", "K4", "K3"}},
        {"Müşteri Listesi, typing in Ara",
         [](TDM& dm) { return filled(dm, &TFMusteriListe::K_, typing(&TFMusteriListe::Edit1, "bor")); },
         std::nullopt,
         {"K1", "K2", "K3"},
         {"K2", "K4"}},
        {"Ürün Grup Liste, Tüm Liste, the view filtered",
         [](TDM& dm) { return filled(dm, &TFUrunGrupListe::GRID, clicking(&TFUrunGrupListe::BTN_TUMLISTE)); },
         grid::Condition{QStringLiteral("KODU"), grid::Condition::Op::NotEqual, QStringLiteral("G1")},
         {"G2", "G3"},
         {"G1", "G2", "G3", "G4"}},
        {"Ürün Listesi, typing in Ürün Adı",
         [](TDM& dm) { return filled(dm, &TfUrunKartListe::GRID, typing(&TfUrunKartListe::txtAdi, "orb")); },
         std::nullopt,
         {"P1", "P2", "P3"},
         {"P2", "P4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        admin.execScript(QStringLiteral("DELETE FROM UGRUP WHERE KODU = 'G4'; DELETE FROM URUN WHERE KODU = "
                                        "'P4'; DELETE FROM A_Musteri WHERE Kodu = 'K4';"));
        OpenList list = c.open(dm);
        list.window->show();
        grid::GridController& shown = list.view->controller();
        if (c.filter) {
            grid::Filter filter;
            filter.add(*c.filter);
            list.view->setFilter(filter);
        }
        ASSERT_EQ(shownCodes(*list.view), c.before);
        shown.setCurrentRow(1);
        const db::Value current = list.view->currentKey();
        const grid::Filter filter = list.view->filter();
        ScriptedDialogs script;
        {
            const auto down = outOfReach();
            // Rows another terminal adds meanwhile appear only once the list is read again.
            addGroup(QStringLiteral("G4"), QStringLiteral("Grup G4"));
            addProduct(QStringLiteral("P4"), QStringLiteral("Çorba Tası"));
            addCustomer(QStringLiteral("K4"), QStringLiteral("Bora Pastane"));
            // A stopped server: the first press meets the ended session, the second a connect the
            // server refuses. Dropped packets: the keep-alive found the link dead, and both presses
            // fail at once instead of waiting out a connect: the bound is half its time-out.
            for (int press = 0; press < 2; ++press) {
                const qsizetype told = script.texts().size();
                script.expectInfo();
                StallMeter meter;
                list.press(press);
                EXPECT_LE(meter.take(), TDM::ConnectTimeoutSeconds * 1000 / 2) << press;
                EXPECT_EQ(script.texts().mid(told), QStringList{Unreachable}) << press;
                EXPECT_EQ(shownCodes(*list.view), c.before) << press;
                EXPECT_EQ(shown.currentRow(), 1) << press;
                EXPECT_EQ(list.view->currentKey(), current) << press;
                EXPECT_EQ(list.view->filter(), filter) << press;
            }
        }
        awaitBack();
        const qsizetype told = script.texts().size();
        list.press(2);
        EXPECT_EQ(script.texts().size(), told) << "no message once the server is back";
        EXPECT_EQ(shownCodes(*list.view), c.after);
        EXPECT_EQ(script.pending(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Outages, ListRefresh, testing::Values(Outage::ServerStopped, Outage::PacketsDropped),
                         outageName);
