/*
 * Describes the edit window of a product group to TRecordEditWindow: which box belongs to which
 * column, what is required, how a duplicate code is found and what counts as using the code. The
 * constructor holds all of it and then lays the two boxes out above the base's record panel and
 * command bar.
 */
#include "FUrunGrupIsl.h"

#include "platform/dialogs/TouchStyle.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

TRecordDesign groupDesign() {
    TRecordDesign design;
    design.table = QStringLiteral("UGRUP");
    design.rightForm = QStringLiteral("Urun");
    return design;
}

} // namespace

TfUrunGrupIsl::TfUrunGrupIsl(TDM& dm, QWidget* parent)
    : TRecordEditWindow(dm, groupDesign(), parent)
    , TXTKODU(new QLineEdit(this))
    , TXTADI(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TfUrunGrupIsl"));
    setWindowTitle(QStringLiteral("Ürün Grup Tanımlama İşlemleri"));
    TXTKODU->setObjectName(QStringLiteral("TXTKODU"));
    TXTADI->setObjectName(QStringLiteral("TXTADI"));

    setFields({
        codeField(QStringLiteral("KODU"), TXTKODU, 20, 20),
        TRecordField::text(QStringLiteral("ADI"), TXTADI, 50, 50),
        creationStampField(),
        editStampField(),
        lockField().uncompared(),
    });
    RequiredFields = {{TXTKODU, QStringLiteral("Kodu boş bırakılamaz Kodu giriniz."), true},
                      {TXTADI, QStringLiteral("- Adı Boş bıralakılaz , giriniz")}};
    const QString duplicate =
        QStringLiteral("İşlem Onaylanmadı Nedeni ?\r\nNo Kullanılmış!\r\nYeni Kodu giriniz!");
    // The record's own ID is left out of the count, so a group saved with its code unchanged does
    // not collide with itself.
    CodeChecks = {{QStringLiteral("SELECT COUNT(*) FROM UGRUP WHERE KODU = :KODU AND ID <> :ID"), TXTKODU, 0,
                   0, duplicate}};
    // These are the same two references that guard a delete in groupListDesign of the group list;
    // a new table referring to groups has to be added in both places.
    InUseQueries = {QStringLiteral("SELECT COUNT(*) FROM URUN WHERE GRUP = :GRUP"),
                    QStringLiteral("SELECT COUNT(*) FROM UGRUPOZELLIK WHERE GRUPKODU = :GRUP")};
    InUseCode = TXTKODU;
    EditFocus = TXTKODU;

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kodu :"), TXTKODU);
    form->addRow(QStringLiteral("Adı :"), TXTADI);
    // Large enough to be tapped.
    for (QLineEdit* edit : {TXTKODU, TXTADI}) {
        edit->setFont(dialogs::touch::font(12, true));
        edit->setMinimumHeight(dialogs::touch::ButtonHeight);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(recordPanel());
    layout->addStretch(1);
    layout->addWidget(commandBar());
    resize(640, 300);
}
