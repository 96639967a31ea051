#pragma once

#include "RecordEditWindow.h"
#include "UrunKartVerisi.h"
#include "platform/hooks/Hooks.h"

#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The product card: adds, edits, copies and prints one product of URUN, proposes its code from
// the group and makes its serial and scale barcodes; "Barkod Yazdir" opens its labels. It takes
// no edit lock (it only releases one when an edit is abandoned) and writes no change log.
//
//     TfUrunKartIsl card(dm, parent);
//     card.ListDataSet = &list;                        // requeried after each save
//     card.Open(TfUrunKartIsl::Show, QStringLiteral("42"));
//     dialogs::service().execModal(card);
class TfUrunKartIsl : public TRecordEditWindow {
    Q_OBJECT
public:
    explicit TfUrunKartIsl(TDM& dm, QWidget* parent = nullptr);

    // Opens the card as the product list does: New is NewRecord; Show fills the three name
    // lists from the stored product and shows it; Edit also starts the edit command on it.
    void Open(Mode mode, const QString& id = {});

    // Each empties its name list, fills it with the names of its table, puts kodu into its code
    // box and, when the table holds that code, its name into the list.
    void FillGroupList(const QString& kodu);
    void FillDepotList(const QString& kodu);
    void FillIncomeGroupList(const QString& kodu);

    // The window for the card text, installed by the program (hooks::Install<TextWindow>; the text
    // print window lives with the reports). While none is installed "F12 Yazdır" is disabled.
    struct TextWindow {
        using Function = std::function<void(const QList<TCardTextLine>&, QWidget* parent)>;
    };

    // The commands of the card's own buttons.
    void CopyCommand();
    void PrintCommand();
    void LabelCommand();
    void BtnAdetBarkodUretClick();
    void BtnAgirlikBarkodUretClick();
    // The name lookups while a product is entered or edited (none in mode 0).
    void TXTGRUPADIExit();
    void TXTCDEPARTADIExit();
    void TXTGGRUPADIExit();

    QLineEdit* TXTKODU;
    QLineEdit* TXTADI;
    QLineEdit* TXTEKKOD;
    QComboBox* TXTTURU;
    QLineEdit* TXTKDV;
    QLineEdit* TXTFIYAT;
    QLineEdit* TXTGRUP;
    QComboBox* TXTGRUPADI;
    QComboBox* TXTBIRIM;
    QLineEdit* TXTCDEPART;
    QComboBox* TXTCDEPARTADI;
    QComboBox* TXTINDGRUP;
    QLineEdit* TXTBARKOD;
    QLineEdit* TXTSIRA;
    QLineEdit* TXTGGRUP;
    QComboBox* TXTGGRUPADI;
    QComboBox* TXTYAZICI;
    QCheckBox* CbAI;
    QCheckBox* CbODENMEZ;
    QCheckBox* CbGOSTER;
    QCheckBox* CbHLISTE;
    QPushButton* BtnCogalt;
    QPushButton* BtnYazdir;
    QPushButton* BtnBarkodYazdir;
    QPushButton* BtnAdetBarkodUret;
    QPushButton* BtnAgirlikBarkodUret;
    QList<QPushButton*> FiyatKeys;

protected:
    void SetNewDefaults() override;
    // The VAT rate chosen and the price a number.
    bool PreCheck() override;
    void AfterSave(int id) override;

private:
    // A column the card keeps without a control: shown as stored, written back as loaded, and
    // `fresh` in a new product.
    TRecordField kept(const QString& column, const db::Value& fresh);
    TRecordField nameCode(const QString& column, QLineEdit* code);
    void fillNameList(QComboBox* list, QLineEdit* code, TNameList names, const QString& kodu);
    // The code of the chosen name into the code box; false, after telling the user, when the
    // table has no such name.
    bool lookUpCode(QComboBox* list, QLineEdit* code, TNameList names, const QString& missing);
    void proposeCode();
    // The proposed SIRA and its code into their boxes; an empty SIRA (none free) empties both and
    // says why.
    void showProposedCode(const QString& sira);
    // The print commands' checks: the lock, the right YAZDIR and a stored product shown.
    bool mayPrintShownProduct();
    // The barcode a command proposes into the barcode box, once the product has a code.
    void proposeBarcode(const QString& noCode, const std::function<TBarcodeProposal()>& propose);
    void fillPrinters();
    void layOut();

    TUrunKartVerisi data_;
    QHash<QString, db::Value> kept_;
};
