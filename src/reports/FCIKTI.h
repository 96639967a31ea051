#pragma once

#include "ReportNames.h"
#include "core/PrintHook.h"
#include "platform/report/ReportEngine.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TDM;

// The print-layout chooser "Çıktı Seçimi": the active layouts of one report name, loaded into the
// data module's QCIKTI, one choice each; the chosen one is previewed, and "Tasarım Yap" opens the
// report definitions to add and design layouts.
class TFCIKTI : public QDialog {
    Q_OBJECT
public:
    // Every print command runs through here: the right of its report name, the chooser with the
    // command's datasets (each filtered as its grid shows it) and the layouts of the report, shown
    // modally. However the chooser ends, even by an error, the datasets are released and QCIKTI is
    // closed afterwards.
    static void PrintCommand(TDM& dm, const TPrintRequest& request);

    // A grid's filter text in the filter syntax of the datasets: outside quoted texts " IS NOT "
    // becomes "<>", " IS " "=", the word LIKE "=" and "%" "*"; in the pattern of a LIKE the
    // wildcard "%" becomes "*". Other quoted texts stay as they are; keywords match in capitals only.
    static QString ConvertGridFilter(const QString& gridFilterText);
    // The layout file of a definition: "rapor/" + ID + ".fr3" in the home folder.
    static QString LayoutFile(const QString& id);

    TFCIKTI(TDM& dm, report::ReportEngine& engine, const TReportName& report, QWidget* parent = nullptr);

    // The header panel; its caption shows the report name (or the payment window's bill).
    QWidget* P_BASLIK;
    QLabel* lblBaslik;
    QPushButton* byazdir;
    QPushButton* byeni;
    QPushButton* bkapat;
    QGroupBox* rapor_GRUP;

    report::ReportEngine& engine() const { return engine_; }
    // The texts of the layout choices, in order, and the chosen one.
    QStringList ItemTexts() const;
    QString SelectedItem() const;
    void SelectItem(int index);

    // Opens QCIKTI on the report's active layouts and makes one choice per layout, the first chosen.
    void LoadLayouts();
    // "F12 Ön İzleme": the chosen layout's file prepared over the datasets and previewed.
    void byazdirClick();
    // "Tasarım Yap": the report definitions of this report; the choices are made again afterwards.
    void byeniClick();

private:
    void addItem(const QString& text);

    TDM& dm_;
    report::ReportEngine& engine_;
    const TReportName& report_;
    QButtonGroup* items_;
};
