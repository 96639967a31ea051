#pragma once

#include "records/RecordListWindow.h"

class QLabel;
class QMenu;
class QPushButton;
namespace grid {
class GridView;
}
namespace report {
class ReportEngine;
}

// The report definitions "Rapor  Listesi" over the data module's QCIKTI as the print-layout
// chooser loaded it: definitions added, shown, deleted and their layouts designed in the report
// engine's designer over the datasets of the print command that opened the chooser.
class TFRaporDuzenle : public TRecordListWindow {
    Q_OBJECT
public:
    TFRaporDuzenle(TDM& dm, report::ReportEngine& engine, QWidget* parent = nullptr);

    // The caption bar: the report name of the chooser.
    QLabel* pnlCapt;
    grid::GridView* Grid;
    QPushButton* BtnYeni;
    QPushButton* BtnGoster;
    QPushButton* BtnTumListe;
    QPushButton* BtnRaporDuzenle;
    QPushButton* BtnKapat;
    QMenu* GridMenu;

    // "Tüm Liste": every definition of the terminal, by report name.
    void TumListeClick();
    // "Rapor Düzenle" and "Rapor Önizleme": the current definition's layout in the designer.
    void RaporDuzenleClick();

protected:
    std::unique_ptr<TRecordEditWindow> CreateEditor() override;
    void done(int result) override;

private:
    report::ReportEngine& engine_;
};
