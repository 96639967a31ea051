#pragma once

#include "platform/db/Query.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class TDM;
struct TBilgiler;

namespace grid {
class GridView;
}

// The bill list: the bill headers of every department and table, open ones at first or all of a
// business-date range, with the lines and returned lines of one bill, deletion into the archive
// with a reason, reopening of a closed bill, a reprint of the bill slip, the device refund, Excel
// export and a stored grid layout.
class TFAcikAdisyonlar : public QDialog {
    Q_OBJECT
public:
    TFAcikAdisyonlar(TDM& dm, const TBilgiler& bilgiler, QWidget* parent = nullptr);

    // Creates the window, shows it modally (maximised) and frees it.
    static void Open(TDM& dm, const TBilgiler& bilgiler);

    // The invoiced-only condition put in front of the list's conditions: empty, or " FATURALI=1 AND "
    // while the setting X Raporu / "Faturalı rapor" is "1" and Shift is not held. Program-wide.
    static QString InvoicedFilter;

    // Buttons, pickers and the open-bill list, as the window shows itself.
    void FormShow();
    // Tells the user when the list stands on no bill.
    bool HasCurrentRow();

    // Commands.
    void BtnTarihHepsiClick();
    void btnFisDetayiClick();
    void ShowLines(int iade);
    void btnFisSilClick();
    void BTN_KapaliAdisyonGeriAlClick();
    void FisYazdirClick();
    // "Yazdır" and "Rapor Önizleme": the list's print layouts ("AcikAdisyonFis").
    void YazdirClick();
    void BtnPavoIadeClick();
    void ExcelClick();
    void ListeyiKaydetClick();

    db::Query QAdsAcik;
    db::Query QAdsAcikDetay;

    QStackedWidget* PC;
    QWidget* T1;
    QWidget* T2;
    QLabel* lblsecenek;
    QPushButton* BtnTarihHepsi;
    QDateEdit* dtBas;
    QDateEdit* dtSon;
    QPushButton* btnFisDetayi;
    QPushButton* BTN_YAZDIR;
    QPushButton* btnCancel;
    QPushButton* BtnPavoIade;
    grid::GridView* GRIDDBTV1;
    QPushButton* btnT1eDon;
    QPushButton* btnSiparisEdilen;
    QPushButton* btnIadeEdilen;
    QPushButton* btnFisSil;
    QPushButton* BTN_KapaliAdisyonGeriAl;
    grid::GridView* DETAYDBTV1;
    QMenu* GridMenu;

    static inline const QString LayoutFile = QStringLiteral("AcikAdsListe.grid");

protected:
    void done(int result) override;

private:
    QWidget* buildListPage();
    QWidget* buildLinesPage();
    void buildGridMenu();
    int currentBillId() const;
    QString currentText(const QString& field) const;
    bool deletionNeedsPassword(int adisyonId);

    TDM& dm_;
    const TBilgiler& bilgiler_;
    QButtonGroup* lineMode_;
    int detailBillId_ = 0;
};
