/*
 * Sets up the edit window for rows of the DEPARTMAN table on top of the general record window. The
 * constructor creates the input boxes, then describes the record to the base class as data: which
 * column belongs to which box, which boxes are required, and which queries look for a duplicate
 * code or for use elsewhere. After that it arranges the boxes on a grid. Two overrides add what
 * the lists do not express: the starting values of a new department and the check on its kind.
 */
#include "FDepartmanIsl.h"

#include "core/DMUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A free function because its result goes to the base class constructor, which runs before any
// member of the window exists.
TRecordDesign departmentDesign() {
    TRecordDesign design;
    design.table = QStringLiteral("DEPARTMAN");
    design.rightForm = QStringLiteral("Tanimlar");
    design.newRefusal = QStringLiteral("Yetkiniz yok.");
    design.editRefusal = QStringLiteral("Yetkiniz yok");
    design.newCaption = QStringLiteral("Yeni Kayit");
    return design;
}

QComboBox* choices(const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->addItems(items);
    return box;
}

// Each text equals its own index in the list, so position and displayed number agree: index 3
// shows "3". Reordering the list or inserting an item would break that match for the three boxes
// that use it.
const QStringList ZeroToSix = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                               QStringLiteral("6")};

} // namespace

// The boxes are created in the initializer list because the field list, the checks and the tab
// chain in the body all take pointers to them.
TfDepartmanIsl::TfDepartmanIsl(TDM& dm, QWidget* parent)
    : TRecordEditWindow(dm, departmentDesign(), parent)
    , TXTKODU(new QLineEdit(this))
    , TXTADI(new QLineEdit(this))
    , CBTUR(choices({QStringLiteral("B"), QStringLiteral("A")}, this))
    , cbISLEMTURU(choices(ZeroToSix, this))
    , TXTKDV(new QLineEdit(this))
    , TXTGELIRGRUP(new QLineEdit(this))
    , TXTY1S(choices(ZeroToSix, this))
    , TXTY2S(choices(ZeroToSix, this))
    , CBADISYON(new QCheckBox(QStringLiteral("Adisyon"), this))
    , CBBANKET(new QCheckBox(QStringLiteral("Banket"), this))
    , CBYI(new QCheckBox(QStringLiteral("Y.I."), this)) {
    setObjectName(QStringLiteral("TfDepartmanIsl"));
    setWindowTitle(QStringLiteral("Departman Tanımlama İşlemleri"));
    // The kind takes one typed character, so that a wrong one is told rather than impossible.
    CBTUR->setEditable(true);
    // One character is enough for either kind and keeps longer text out, but it does not limit
    // which character is typed; PreCheck decides that.
    CBTUR->lineEdit()->setMaxLength(1);

    // A short local name for the field maker. It hides nothing that the list below needs, as the
    // other makers are called with their class name.
    const auto text = &TRecordField::text;
    setFields({
        codeField(QStringLiteral("KODU"), TXTKODU, 20, 20),
        text(QStringLiteral("ADI"), TXTADI, 50, 50),
        // Columns other programs of the installation keep: written empty by an insert, left
        // alone by an update.
        TRecordField::insertOnly(QStringLiteral("MUHKODU"), QString()),
        creationStampField(),
        TRecordField::choice(QStringLiteral("TUR"), CBTUR),
        TRecordField::check(QStringLiteral("YI"), CBYI),
        TRecordField::insertOnly(QStringLiteral("GRUBU"), QString()),
        TRecordField::wholeNumber(QStringLiteral("GELIRGRUBU"), TXTGELIRGRUP, 20, true),
        TRecordField::position(QStringLiteral("ISLEMTURU"), cbISLEMTURU),
        TRecordField::wholeNumber(QStringLiteral("KDV"), TXTKDV, 18),
        TRecordField::check(QStringLiteral("ADISYON"), CBADISYON),
        TRecordField::check(QStringLiteral("BANKET"), CBBANKET),
        TRecordField::position(QStringLiteral("Y1S"), TXTY1S),
        TRecordField::position(QStringLiteral("Y2S"), TXTY2S),
        editStampField(),
        lockField().uncompared(),
    });
    RequiredFields = {{TXTKODU, QStringLiteral("Kodu giriniz."), true},
                      {TXTADI, QStringLiteral("- Ad giriniz")},
                      {TXTY2S, QStringLiteral("Y2S giriniz.")},
                      {TXTY1S, QStringLiteral("- Y1S giriniz")}};
    // The condition on ID leaves the record itself out of the count. Without it, saving a
    // department under its unchanged code would find its own row and report a duplicate.
    CodeChecks = {{QStringLiteral("SELECT COUNT(*) FROM DEPARTMAN WHERE KODU = :KODU AND ID <> :ID"), TXTKODU,
                   0, 0, QStringLiteral("Bu kod zaten kayıtlı!"), true, true}};
    // These tables refer to a department by its code, not by its ID, so the queries search for
    // KODU. In URUNHAR the code can stand in either of two columns, and a match in one is enough.
    // A new table that stores department codes needs its own query here.
    InUseQueries = {QStringLiteral("SELECT COUNT(*) FROM URUNHAR WHERE CDEPART = :KODU OR SDEPART = :KODU"),
                    QStringLiteral("SELECT COUNT(*) FROM B_Rez WHERE DEPARTMAN = :KODU"),
                    QStringLiteral("SELECT COUNT(*) FROM A_Adisyon WHERE DEPKODU = :KODU")};
    InUseCode = TXTKODU;
    EditFocus = TXTKODU;

    // Captions stand in columns 0 and 2, boxes in columns 1 and 3. The name box spans columns 1 to
    // 3, so it takes the full width beside its caption.
    auto* form = new QGridLayout;
    const auto label = [this](const QString& caption) { return new QLabel(caption, this); };
    form->addWidget(label(QStringLiteral("Kodu :")), 0, 0);
    form->addWidget(TXTKODU, 0, 1);
    form->addWidget(label(QStringLiteral("TUR")), 0, 2);
    form->addWidget(CBTUR, 0, 3);
    form->addWidget(label(QStringLiteral("Adı :")), 1, 0);
    form->addWidget(TXTADI, 1, 1, 1, 3);
    form->addWidget(label(QStringLiteral("İşlem Türü :")), 2, 0);
    form->addWidget(cbISLEMTURU, 2, 1);
    form->addWidget(label(QStringLiteral("KDV :")), 2, 2);
    form->addWidget(TXTKDV, 2, 3);
    form->addWidget(label(QStringLiteral("Gelir Grubu :")), 3, 0);
    form->addWidget(TXTGELIRGRUP, 3, 1);
    form->addWidget(label(QStringLiteral("Y1S :")), 4, 0);
    form->addWidget(TXTY1S, 4, 1);
    form->addWidget(label(QStringLiteral("Trzm Oran :")), 4, 2);
    form->addWidget(TXTY2S, 4, 3);
    auto* flags = new QHBoxLayout;
    for (QCheckBox* box : {CBADISYON, CBBANKET, CBYI})
        flags->addWidget(box);
    flags->addStretch(1);
    form->addLayout(flags, 5, 1, 1, 3);
    // Only the box columns stretch, so a wider window widens the boxes while the captions keep
    // their size.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    // Follows the grid row by row, left to right, which is why the kind comes before the name. A
    // box moved on the grid should move here too.
    setTabChain({TXTKODU, CBTUR, TXTADI, cbISLEMTURU, TXTKDV, TXTGELIRGRUP, TXTY1S, TXTY2S, CBADISYON,
                 CBBANKET, CBYI});

    layOut(form, {640, 420});
}

void TfDepartmanIsl::SetNewDefaults() {
    TXTKDV->setText(QStringLiteral("0"));
    cbISLEMTURU->setCurrentIndex(0);
    // Index 0 is "B", one of the two kinds PreCheck accepts, so a new record passes that check
    // without the user touching this box.
    CBTUR->setCurrentIndex(0);
    CBADISYON->setChecked(false);
    CBBANKET->setChecked(false);
    // The one flag that starts checked; the other two start cleared.
    CBYI->setChecked(true);
    TXTGELIRGRUP->setText(QStringLiteral("0"));
    TXTY1S->setCurrentIndex(0);
    TXTY2S->setCurrentIndex(0);
}

bool TfDepartmanIsl::PreCheck() {
    // Reads the text and not the index, because the box is editable and its text need not match a
    // list item.
    const QString kind = CBTUR->currentText();
    // The comparison is exact: an empty box or a lowercase "b" is refused with the message below.
    if (kind == u"A" || kind == u"B")
        return true;
    TDM::Info(QStringLiteral("Departman Islem Türü Borç için B veya  Alacak için A olabilir."));
    return false;
}
