#pragma once

#include "SignInFixture.h"
#include "core/FLogin.h"
#include "core/MainForm.h"
#include "core/UrunGrid.h"
#include "platform/grid/GridView.h"
#include "support/DbRows.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A cashier signed in on the main window on the Turkish settings, with product groups and
// products in the database and no bills. Every dialog goes through the test's script.
class SalesFixture : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        addUser("2", "Kasiyer Ayşe", "1234", 1, 0);
        addUser("5", "Garson Ali", "", 0, 0);
        admin.execScript(QStringLiteral(
            "DELETE FROM A_AdsSatir; DELETE FROM A_Adisyon; DELETE FROM URUN; DELETE FROM UGRUP;"
            "INSERT INTO UGRUP (KODU, ADI) VALUES ('02', 'Tatlılar'), ('01', 'İçecekler'), ('03', 'Boş');"
            "INSERT INTO URUN (KODU, ADI, FIYAT, KDV, GRUP, GOSTER, SIRA, BARKOD) VALUES "
            "('000101', 'Çay', 10, 10, '01', 1, NULL, '8690000000011'),"
            "('000102', 'Kahve', 12.5, 10, '01', 1, '1', '8690000000028'),"
            "('000103', 'Ayran', 15, 10, '01', 1, '2', NULL),"
            "('000104', 'Soda', 8, 10, '01', 1, '3', NULL),"
            "('000105', 'Limonata', 20, 10, '01', 1, '4', NULL),"
            "('000106', 'Kola', 25, 10, '01', 1, '5', NULL),"
            "('000107', 'Su', 5, 10, '01', 1, '6', NULL),"
            "('000108', 'Salep', 30, 10, '01', 1, '7', NULL),"
            "('000109', 'Meyve Suyu', 22, 10, '01', 1, '8', NULL),"
            "('000201', 'Baklava', 40, 10, '02', 1, NULL, NULL),"
            "('000202', 'Künefe', 60, 10, '02', 0, NULL, '2123456'),"
            "('000301', 'Peynir', 180, 1, '03', 0, NULL, NULL);"));
        TDM::IniWrite(QStringLiteral("Monitor"), QStringLiteral("Kiosk modu"), QStringLiteral("0"));
        dm.Clock = [this] { return now; };
    }

    // The main window made now (so that it reads the INI file as it stands) and signed in as the
    // user; shown at a touch-screen size.
    void start(const QString& kodu = QStringLiteral("2"), const QString& password = QStringLiteral("1234")) {
        form = std::make_unique<TfMainForm>(dm);
        script.expectModal([kodu, password](QDialog& window) {
            auto& login = dynamic_cast<TFLogin&>(window);
            for (int i = 0; i < login.List_GarsonSec->count(); ++i)
                if (login.List_GarsonSec->item(i)->data(Qt::UserRole).toString() == kodu)
                    login.List_GarsonSec->setCurrentRow(i);
            login.txtPass->setText(password);
            QTest::mouseClick(login.btnGiris, Qt::LeftButton);
        });
        ASSERT_TRUE(form->FormShow());
        form->setWindowState(Qt::WindowNoState);
        form->resize(1280, 1024);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    int billOnScreen() const { return form->Bilgiler.AdisyonId; }

    QPushButton* key(const QString& caption) const {
        for (QPushButton* k : form->keypad)
            if (k->text() == caption)
                return k;
        return nullptr;
    }

    // Touches the product button of the product with that code on the shown group.
    void touch(const QString& kodu) {
        TUrunGrid& grid = *form->lstUrun;
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.columnCount(); ++c)
                if (const TUrun* urun = grid.UrunAt(r, c); urun && urun->Kodu == kodu) {
                    grid.scrollToItem(grid.item(r, c));
                    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                                      grid.visualItemRect(grid.item(r, c)).center());
                    return;
                }
        ADD_FAILURE() << "no button for " << kodu.toStdString();
    }

    void chooseGroup(const QString& adi) {
        QListWidget& groups = *form->lst_UrunGrup;
        const QList<QListWidgetItem*> found = groups.findItems(adi, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << adi.toStdString();
        QTest::mouseClick(groups.viewport(), Qt::LeftButton, {}, groups.visualItemRect(found[0]).center());
    }

    // Scans a code into the barcode box, ended by Enter.
    void scan(const QString& code) {
        form->LabeledEdit1->setText(code);
        QTest::keyClick(form->LabeledEdit1, Qt::Key_Return);
    }

    // The lines of a bill as "code adet" in ID order, quantities as the server keeps them.
    QStringList linesOf(int adisyonId) {
        db::Query query(dm.Conn, QStringLiteral("SELECT URUNKODU || ' ' || trim_scale(ADET) FROM A_AdsSatir "
                                                "WHERE FISID = :ID ORDER BY ID"));
        query.setParam(QStringLiteral("ID"), adisyonId);
        query.open();
        QStringList lines;
        for (; !query.eof(); query.next())
            lines << query.value(0).toString();
        return lines;
    }

    // The values of the first row, joined with "|" (Null as empty); "" without a row.
    QString row(const QString& sql, const db::Values& params = {}) {
        return firstRowTexts(dm.Conn, sql, params).join(u'|');
    }

    // A column of the grid as shown, top to bottom.
    static QStringList shown(const grid::GridView& grid, const QString& field) {
        int column = -1;
        for (int i = 0; i < grid.columns().size(); ++i)
            if (grid.columns()[i].field.compare(field, Qt::CaseInsensitive) == 0)
                column = i;
        QStringList texts;
        for (int r = 0; r < grid.recordCount(); ++r)
            texts << grid.table()->model()->index(r, column).data().toString();
        return texts;
    }

    // An open quick-sale bill written as another terminal would, with lines (code, quantity).
    int otherTerminalBill(const QDateTime& opened,
                          std::initializer_list<std::pair<const char*, const char*>> lines) {
        const int id = dm.ScalarInt(
            QStringLiteral("INSERT INTO A_Adisyon (DEPKODU, MASANO, TARIH, ASAATI, MUSTERIKODU, MUSTERIADI) "
                           "VALUES ('22', 'HIZLI', :T, :T, 'HIZLI', 'Hızlı Satış') RETURNING ID"),
            {opened});
        for (const auto& [kodu, adet] : lines)
            dm.ExecPos(QStringLiteral("INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) "
                                      "SELECT :FISID, KODU, CAST(:ADET AS numeric), FIYAT, 0 FROM URUN "
                                      "WHERE KODU = :KODU"),
                       {id, QString::fromLatin1(adet), QString::fromLatin1(kodu)});
        dm.RecalcBill(id);
        return id;
    }

    QDateTime now{QDate(2025, 3, 15), QTime(14, 30)};
    dialogs::ScriptedDialogs script;
    std::unique_ptr<TfMainForm> form;
};
