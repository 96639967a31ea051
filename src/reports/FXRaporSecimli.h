#pragma once

#include "XRaporVerisi.h"
#include "XRaporYazici.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QTextEdit;
class TDM;
struct TBilgiler;

// The X report: for every day of a date range a text block with the day's sales and collection
// analysis and the detail sections the user ticks, for the department of the bill on screen or
// for every department, shown in a styled text and printed as plain lines.
class TFXRaporSecimli : public QDialog {
    Q_OBJECT
public:
    TFXRaporSecimli(TDM& dm, QWidget* parent = nullptr);

    // Creates the window with the caption of the department of the bill on screen, shows it
    // modally and frees it.
    static void Open(TDM& dm, const TBilgiler& bilgiler, QWidget* parent = nullptr);

    // Whether Shift is held down at this moment: the keyboard's state unless a test installs its
    // own (hooks::Install<ShiftKey>).
    struct ShiftKey {
        using Function = std::function<bool()>;
    };
    static bool ShiftHeld();

    // Today in both pickers, the department copied, the text emptied, the boxes at their defaults.
    void FormShow(const QString& departmanKodu);
    // "Tarih Aralığını Göster": builds the report of the date range.
    void BtnGosterClick();
    // "Seçimleri Temizle" and "Hepsi": every box off or on, "Tüm Depart." included.
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();
    // "Yazdir": the text as plain lines on a printer the user chooses.
    void btnYazdirClick();

    // 1 to count only invoiced bills: the AYAR setting X Raporu / "Faturalı rapor" is "1" and
    // Shift is not held down. Read afresh at each call.
    int InvoicedOnlyFlag();
    QString DepartmentName(const QString& code);
    // The sections of one day below its department line, by the writer of the text being built.
    void WriteSections(TXRaporYazici& writer, const QDate& day);

    QString DepartmanKodu;
    db::Query SPXRapor;

    QTextEdit* MX1;
    QDateEdit* BasTarih;
    QDateEdit* BitTarih;
    QPushButton* BtnGoster;
    QPushButton* AdvGlowButton1;
    QPushButton* AdvGlowButton2;
    QCheckBox* CbTumDep;
    QCheckBox* CbKasaSatisAnalizi;
    QCheckBox* CbPosSatisGoster;
    QCheckBox* CBUrunSatisGoster;
    QCheckBox* CbUrunIptalGoster;
    QCheckBox* CbIadeUrunGoster;
    QCheckBox* CBSilinenUrunGoster;
    QCheckBox* CbCariHesapGoster;
    QCheckBox* CbUrunBazindaIndirim;
    QCheckBox* CbGarsonPer;
    QCheckBox* CbGarsonSatisToplamli;
    QCheckBox* CbGarsonServisToplami;
    QPushButton* btnYazdir;
    QPushButton* bkapat;

private:
    // The twelve boxes that "Seçimleri Temizle" and "Hepsi" set.
    QList<QCheckBox*> checkBoxes() const;
    void openProcedure(TXRaporVerisi::Procedure procedure, const QDate& day, int faturali);
    // The report of the date range, written into pane.
    void buildDays(QTextEdit* pane, const QDate& first, const QDate& last);

    TDM& dm_;
};
