#include "ListFigures.h"

#include "Figures.h"
#include "RunRows.h"
#include "StatementLog.h"
#include "Terminal.h"
#include "platform/db/GrowingArray.h"
#include "platform/db/Query.h"
#include "platform/grid/GridView.h"
#include "reports/FFisListe.h"
#include "reports/FLogListe.h"
#include "reports/FSecimliRapor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <chrono>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <malloc.h>
#include <stdexcept>

namespace bench {

namespace {

// Two years of bills or bill lines take seconds each: a few rounds give a median.
constexpr int ListRepeats = 3;

// Bytes the program's heap holds in use (allocations not yet freed), with the row store's segments
// mapped on their own: unlike the resident size, it falls again when a result or a list is freed,
// and heap pages kept for reuse do not count.
double heapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd + db::SegmentMemory::mappedBytes()) / (1024.0 * 1024.0);
}

// Lets the windows lay out and paint what changed, as the event loop does after a command.
void settle() {
    QApplication::processEvents();
}

struct Timed {
    double firstRowsMs = -1;
    double wholeMs = 0;
};

// Times an operation that fills a view: until the view first shows rows (its controller resets with
// rows) and until the operation has ended and the window painted.
Timed timeFill(grid::DataView& view, const std::function<void()>& operation) {
    Timed timed;
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const QMetaObject::Connection watch =
        QObject::connect(&view.controller(), &grid::GridController::rowsReset, [&] {
            if (timed.firstRowsMs < 0 && view.controller().rowCount() > 0)
                timed.firstRowsMs = since();
        });
    operation();
    settle();
    timed.wholeMs = since();
    QObject::disconnect(watch);
    return timed;
}

// Fills a list window's view 1 + ListRepeats times, each after prepare; every round but the first
// gives the time to the first rows and to the whole list. Returns the rows listed.
int measureFills(grid::DataView& view, pg_conn* raw, Figure& firstRows, Figure& whole,
                 const std::function<void()>& prepare, const std::function<void()>& fill) {
    Replayer replayer(raw);
    for (int i = 0; i < 1 + ListRepeats; ++i) {
        prepare();
        Timed timed;
        measure(i > 0 ? &whole : nullptr, replayer, [&] { timed = timeFill(view, fill); });
        if (i > 0) {
            firstRows.layer.push_back(timed.firstRowsMs);
            firstRows.floor.push_back(whole.floor.back());
        }
    }
    return view.recordCount();
}

// The receipt list's ID search emptied: every bill with every column, newest first, as the window
// shows it after the last digit is deleted.
int measureReceiptList(TDM& dm, pg_conn* raw, Figure& firstRows, Figure& whole) {
    TfFisListe list(dm);
    list.show();
    settle();
    // A search that finds no bill first, so that emptying the box is the change that lists every bill.
    return measureFills(
        *list.k_, raw, firstRows, whole, [&] { list.txtIsim->setText(QStringLiteral("99999999")); },
        [&] { list.txtIsim->clear(); });
}

// Years of change log: a million rows, added for the group and removed with the run's rows.
constexpr int LogRows = 1000000;

void addLogRows(pg_conn* raw) {
    const QByteArray sql =
        "INSERT INTO LOG (TARIH, SAAT, KULLANICI, ISLEM, TABLO, KAYITNO, DEGISIKLIK, SonTarihKullanici, "
        "MODU) "
        "SELECT current_date - i % 1500, to_char(time '09:00' + (i % 43200) * interval '1 second', "
        "'HH24:MI:SS'), '1: Yönetici:', CASE WHEN i % 7 = 0 THEN 'SIL' ELSE 'DUZENLE' END, "
        "CASE i % 3 WHEN 0 THEN 'URUN' WHEN 1 THEN 'A_Musteri' ELSE 'UGRUP' END, (1 + i % 2000)::text, "
        "'FIYAT: ' || (10 + i % 200) || ' --> ' || (12 + i % 210) || '/ ', '', 0 "
        "FROM generate_series(1, " +
        QByteArray::number(LogRows) + ") i; ANALYZE LOG";
    PGresult* res = PQexec(raw, sql.constData());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    PQclear(res);
    if (!ok)
        throw std::runtime_error("Değişiklik kayıtları eklenemedi.");
}

// "Tüm Liste" of the change-log list: every row, newest day first.
int measureLogList(TDM& dm, pg_conn* raw, Figure& firstRows, Figure& whole) {
    TFLogListe list(dm);
    list.show();
    settle();
    return measureFills(
        *list.GRID, raw, firstRows, whole, [] {}, [&] { list.BtnGosterClick(); });
}

struct ListMemory {
    double listMb = 0;
    double libpqMb = 0;
};

// The heap the detailed list holds once open, beside what libpq's own result of the same
// statement holds before it is freed.
ListMemory measureListMemory(TFSecimliRapor& window, pg_conn* raw) {
    ListMemory memory;
    window.Sorgu.QDetayliSatis.close();
    const double before = heapMegabytes();
    window.TumListeClick();
    memory.listMb = heapMegabytes() - before;

    const QByteArray sql = window.Sorgu.QDetayliSatis.serverSql().toUtf8();
    const double beforeResult = heapMegabytes();
    PGresult* res = PQexec(raw, sql.constData());
    memory.libpqMb = heapMegabytes() - beforeResult;
    const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK;
    PQclear(res);
    if (!ok)
        throw std::runtime_error("Detaylı satış listesinin deyimi libpq ile çalışmadı.");
    return memory;
}

void measureDetailedList(TFSecimliRapor& window, pg_conn* raw, Figure& figure) {
    Replayer replayer(raw);
    for (int i = 0; i < 1 + ListRepeats; ++i) {
        window.Sorgu.QDetayliSatis.close();
        settle();
        measure(i > 0 ? &figure : nullptr, replayer,
                [&] { timeFill(*window.DetayGrid, [&] { window.TumListeClick(); }); });
    }
}

// One key typed into an editor of the filter row, as the keyboard sends it.
void typeKey(QLineEdit& edit, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &release);
}

// The grid on every bill line: typing a product name into the filter row and deleting it again
// key by key, sorting by product and by amount both ways, and the footer's sums of quantity and
// amount over every line.
void measureGrid(TFSecimliRapor& window, Figure& keystroke, Figure& sort, Figure& sums) {
    grid::GridView& view = *window.DetayGrid;
    auto* edit = view.findChild<QLineEdit*>(QStringLiteral("filter_5"));
    if (!edit || view.columns().value(5).field != u"URUN")
        throw std::runtime_error("Detaylı satış listesinde ürün sütununun süzgeci bulunamadı.");
    const QString typed = QStringLiteral("tost");
    for (int round = 0; round < ListRepeats; ++round) {
        edit->setFocus();
        for (const QChar c : typed)
            keystroke.layer.push_back(elapsedMs([&] {
                typeKey(*edit, c.toUpper().unicode(), QString(c));
                settle();
            }));
        for (qsizetype i = 0; i < typed.size(); ++i)
            keystroke.layer.push_back(elapsedMs([&] {
                typeKey(*edit, Qt::Key_Backspace, QString());
                settle();
            }));
    }
    if (view.recordCount() != window.Sorgu.QDetayliSatis.recordCount())
        throw std::runtime_error("Süzgeç silindiği hâlde liste bütün satırları göstermiyor.");

    for (int round = 0; round < ListRepeats; ++round)
        for (const char* field : {"URUN", "TUTAR"})
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
                sort.layer.push_back(elapsedMs([&] {
                    view.sortBy(QLatin1String(field), order);
                    settle();
                }));
    view.sortBy(QString(), Qt::AscendingOrder);
    settle();

    for (int round = 0; round < 2 * ListRepeats; ++round)
        sums.layer.push_back(elapsedMs([&] {
            view.controller().sum(QStringLiteral("ADET"));
            view.controller().sum(QStringLiteral("TUTAR"));
        }));
}

} // namespace

void runListFigures(const Options&) {
    Figure receiptFirst{
        QStringLiteral("(L1) fiş listesi, boş ID araması: ilk satırlar"), {1500, 0, 0}, {}, {}};
    Figure receiptWhole{QStringLiteral("(L2) fiş listesi, boş ID araması: bütün liste"), {0, 0, 1.5}, {}, {}};
    Figure lines{
        QStringLiteral("(L3) detaylı satış listesi, iki yılın bütün satırları"), {0, 0, 1.5}, {}, {}};
    Figure keystroke{QStringLiteral("(L4) ızgara: süzgeç satırında bir tuş"), {500, 0, 0}, {}, {}};
    Figure sort{QStringLiteral("(L5) ızgara: sıralama (ürün, tutar; iki yön)"), {2000, 0, 0}, {}, {}};
    Figure sums{QStringLiteral("(L6) ızgara: alt toplamlar (adet, tutar)"), {200, 0, 0}, {}, {}};
    Figure logFirst{QStringLiteral("(L7) değişiklik listesi, Tüm Liste: ilk satırlar"), {1500, 0, 0}, {}, {}};
    Figure logWhole{QStringLiteral("(L8) değişiklik listesi, Tüm Liste: bütün liste"), {0, 0, 1.5}, {}, {}};

    Terminal terminal;
    terminal.start();
    pg_conn* raw = Replayer::connect(StatementLog::lastConnect());
    const auto closeRaw = qScopeGuard([raw] { PQfinish(raw); });
    const RunRows runRows(raw);
    const auto removeRows = qScopeGuard([&runRows] { runRows.remove(); });

    const int bills = measureReceiptList(terminal.dm, raw, receiptFirst, receiptWhole);
    receiptFirst.name += QStringLiteral(" (%1 fiş)").arg(bills);
    receiptWhole.name += QStringLiteral(" (%1 fiş)").arg(bills);

    TFSecimliRapor window(terminal.dm, TFSecimliRapor::DetayliSatis);
    window.show();
    settle();
    const double rssBefore = megabytes(procStatus("VmRSS:"));
    measureDetailedList(window, raw, lines);
    const double rssOpen = megabytes(procStatus("VmRSS:"));
    const int lineRows = window.Sorgu.QDetayliSatis.recordCount();
    lines.name += QStringLiteral(" (%1 satır)").arg(lineRows);
    measureGrid(window, keystroke, sort, sums);
    const ListMemory memory = measureListMemory(window, raw);

    // Added after the other lists are measured, so that writing them does not weigh on those.
    addLogRows(raw);
    const int logRows = measureLogList(terminal.dm, raw, logFirst, logWhole);
    logFirst.name += QStringLiteral(" (%1 satır)").arg(logRows);
    logWhole.name += QStringLiteral(" (%1 satır)").arg(logRows);

    printFigures({&receiptFirst, &receiptWhole, &lines, &keystroke, &sort, &sums, &logFirst, &logWhole});
    std::printf(
        "\nDetaylı satış listesinin tuttuğu bellek (heap, mallinfo2): %.1f MB; libpq'nun aynı satırlar için "
        "kendi sonucu (PGresult): %.1f MB. Hedef: liste ≤ libpq sonucu: %s\n"
        "VmRSS: %.1f MB liste açılmadan, %.1f MB liste açıkken; en yüksek (VmHWM) %.1f MB.\n",
        memory.listMb, memory.libpqMb, memory.listMb <= memory.libpqMb ? "tutuyor" : "TUTMUYOR", rssBefore,
        rssOpen, megabytes(procStatus("VmHWM:")));
    std::fflush(stdout);
}

} // namespace bench
