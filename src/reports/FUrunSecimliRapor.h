#pragma once

#include "UrunSecimliSorgu.h"

#include <QDialog>

class QDateEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextEdit;

// "Seçimli Raporlar": product sales by group (quantity and amount, or quantity alone) and the
// payments of each day, for a range of business dates, written as text into an editable pane and
// printed as plain lines.
class TFUrunSecimliRapor : public QDialog {
    Q_OBJECT
public:
    explicit TFUrunSecimliRapor(TDM& dm, QWidget* parent = nullptr);

    // The main menu's "Seçimli Ürün Raporları": the window shown modally.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    QDateEdit* DtTarBas;
    QDateEdit* DtTarBitis;
    QTextEdit* RE;
    QListWidget* List_DeptSec;
    QListWidget* List_UrunGrupSec;
    QPushButton* BtnTarihDeptUrunGoster;
    QPushButton* AdvGlowButton2;
    QPushButton* BtnGunlukOdemeRapor;
    QPushButton* btnYazdir;
    QPushButton* btnKapat;

    QString DeptCode;
    QString DeptName;
    QString GroupCode;
    QString GroupName;
    TInvoicedBills InvoicedFilter = TInvoicedBills::Flagged;

    // Both dates today, the pane empty, the lists filled with everything chosen, the invoiced-only
    // view from the setting (Shift held lifts it).
    void FormShow();
    void FillDepartments();
    void FillGroups();
    void DeptClick(QListWidgetItem* item);
    void GroupClick(QListWidgetItem* item);
    // The three reports.
    void ProductAmountReportClick();
    void ProductQuantityReportClick();
    void DailyPaymentReportClick();
    // "Yazdir": the pane's lines on a printer the user chooses.
    void btnYazdirClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TUrunRaporSecimi selection() const;
    // The report's lines in the pane, in place of what it showed.
    void write(const QList<TReportLine>& lines);
    void productReport(bool withAmount);

    TDM& dm_;
    TUrunSecimliSorgu sorgu_;
    bool shown_ = false;
};
