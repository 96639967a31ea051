#pragma once

#include "FisDuzeltme.h"
#include "platform/db/Query.h"
#include "records/RecordEditWindow.h"

class QLineEdit;
class QPushButton;
namespace grid {
class GridView;
}

// The payment correction of one closed bill: the header and lines shown, and with the
// administrator password the payment split, discount, service, total and note edited and saved
// with a change-log row. One opening saves at most once.
class TfFisIsl : public TRecordEditWindow {
    Q_OBJECT
public:
    explicit TfFisIsl(TDM& dm, QWidget* parent = nullptr);

    // Given the administrator password when the window was opened: only then "Düzelt" works.
    bool PasswordOk = false;
    void SetPasswordOk(bool ok);

    QLineEdit* TXTTARIH;
    QLineEdit* TXTMUSTERIKODU;
    QLineEdit* TXTMUSTERIADI;
    QLineEdit* TXTMASANO;
    QLineEdit* TXTDEPKODU;
    QLineEdit* TXTFISNO;
    QLineEdit* TXTADISYONNO;
    QLineEdit* TXTFUNVANI;
    QLineEdit* TXTMATRAH;
    QLineEdit* TXTSTOPLAM;
    QLineEdit* TXTKSAATI;
    QLineEdit* TXTACIKLAMA;
    QLineEdit* TXTONAKIT;
    QLineEdit* TXTOKK;
    QLineEdit* TXTMUSTERIBAKIYE;
    QLineEdit* TXTOACIK;
    QLineEdit* TXTOTICKET;
    QLineEdit* TXTINDTOPLAM;
    QLineEdit* TXTSERVISTUTAR;
    QLineEdit* TXTTOPLAM;
    QPushButton* Btn_KartNakitYap;
    QPushButton* Btn_NakKartYap;

    db::Query QAdsFisDetay;
    grid::GridView* F_IC;

    // "Kredi Kartı  Nakit Yap" and "Nakit  KrediKartı Yap": the whole amount moves to the other kind.
    void KartNakitYapClick();
    void NakKartYapClick();
    // The amounts in the edits as they would be saved.
    TFisTutarlari Tutarlar() const;

protected:
    void ModeChanged() override;
    void RecordLoaded() override;
    bool EditAllowed() override;
    bool PreCheck() override;
    std::optional<QString> ChangedElsewhere(int id) override;
    QString WriteAlso(int id) override;
    // A saved correction ends the window's work: it is shown as saved, never edited again.
    void AfterSave(int id) override;

private:
    void move(QLineEdit* from, QLineEdit* to);

    db::Money stoplam_;
    QHash<QString, db::Value> shown_;
};
