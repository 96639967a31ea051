#pragma once

#include "RecordListWindow.h"
#include "platform/db/Query.h"

class QLabel;
class QMenu;
class QPushButton;
namespace grid {
class GridView;
}

// The hall list: the departments that take bills, or every department after "Tüm Liste";
// departments are added, shown, deleted and unlocked through it.
class TFMasaSalonList : public TRecordListWindow {
    Q_OBJECT
public:
    explicit TFMasaSalonList(TDM& dm, QWidget* parent = nullptr);
    ~TFMasaSalonList() override;

    // The main menu's "Departman Tanımları": the halls by name.
    static void Open(TDM& dm, QWidget* parent = nullptr);

    db::Query QDeptTanim;
    grid::GridView* GridDept;
    QPushButton* BtnTumListe;
    QPushButton* BtnSalonGoster;
    QPushButton* BtnMasaListele;
    QPushButton* BtnKapat;
    QMenu* GridMenu;

    // The halls (departments with ADISYON set), by name.
    void ShowHalls();
    // "Tüm Liste": every department, by name.
    void TumListeClick();

protected:
    std::unique_ptr<TRecordEditWindow> CreateEditor() override;

private:
    void buildMenu();
};
