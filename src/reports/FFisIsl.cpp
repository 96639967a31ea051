/*
 * Edits the payment split of one bill on top of TRecordEditWindow, which calls the overrides here.
 * Loading a record runs the field list: it fills the edits, keeps the sales total in stoplam_ and
 * the compared columns in shown_, and RecordLoaded then reads the bill's lines. Editing needs the
 * password flag set by the caller and a bill that passes EditAllowed. For a save, PreCheck tests
 * the typed amounts, ChangedElsewhere compares the bill with shown_, and WriteAlso carries the
 * account amount along. AfterSave then switches the edit button off.
 */
#include "FFisIsl.h"

#include "core/DMUnit.h"
#include "platform/dialogs/ScreenFit.h"
#include "platform/grid/GridView.h"
#include "shared/Routines.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using db::Money;

namespace {

TRecordDesign correctionDesign() {
    TRecordDesign design;
    design.table = QStringLiteral("A_Adisyon");
    design.rightForm = QStringLiteral("Tanimlar");
    design.hasNewCommand = false;
    design.saveButton = QStringLiteral("Kaydet");
    design.editButton = QStringLiteral("Düzelt");
    design.savedMessage.clear();
    design.previewKeys = false;
    // Closed bills carry no edit lock.
    design.checksLock = false;
    design.setsLock = false;
    return design;
}

// A column the window shows and never writes.
TRecordField shown(const char* column, QLineEdit* edit, grid::Format format = grid::Format::Auto) {
    edit->setReadOnly(true);
    // The last member, nullptr, is where a field that is written has its source. Without it the
    // column is filled and cleared but takes no part in the save.
    return {QLatin1String(column),
            [edit, format](const db::Value& stored) { edit->setText(grid::displayText(stored, format)); },
            [edit] { edit->clear(); }, nullptr};
}

QLineEdit* lineEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMinimumWidth(120);
    return edit;
}

// Text that cannot be read as an amount counts as zero instead of stopping the caller. Rounding to
// two places here means that the check, the move buttons and the account follow-up all work with
// the same figure for the same edit.
Money amountOf(const QLineEdit* edit) {
    return Money::parseTyped(edit->text()).value_or(Money()).rounded(2);
}

// The product name comes from a subselect, so a line whose product code is no longer in URUN still
// appears, with an empty name; an inner join would drop it. ID settles the order of lines that
// share a SiraNo.
const QString LinesSql =
    QStringLiteral("SELECT S.*, (SELECT ADI FROM URUN WHERE URUN.KODU = S.URUNKODU) AS URUNADI "
                   "FROM A_AdsSatir S WHERE S.FISID = :FISID ORDER BY S.SiraNo ASC, S.ID ASC");

} // namespace

TfFisIsl::TfFisIsl(TDM& dm, QWidget* parent)
    : TRecordEditWindow(dm, correctionDesign(), parent)
    , TXTTARIH(lineEdit(this))
    , TXTMUSTERIKODU(lineEdit(this))
    , TXTMUSTERIADI(lineEdit(this))
    , TXTMASANO(lineEdit(this))
    , TXTDEPKODU(lineEdit(this))
    , TXTFISNO(lineEdit(this))
    , TXTADISYONNO(lineEdit(this))
    , TXTFUNVANI(lineEdit(this))
    , TXTMATRAH(lineEdit(this))
    , TXTSTOPLAM(lineEdit(this))
    , TXTKSAATI(lineEdit(this))
    , TXTACIKLAMA(lineEdit(this))
    , TXTONAKIT(lineEdit(this))
    , TXTOKK(lineEdit(this))
    , TXTMUSTERIBAKIYE(lineEdit(this))
    , TXTOACIK(lineEdit(this))
    , TXTOTICKET(lineEdit(this))
    , TXTINDTOPLAM(lineEdit(this))
    , TXTSERVISTUTAR(lineEdit(this))
    , TXTTOPLAM(lineEdit(this))
    , Btn_KartNakitYap(records::commandButton(QStringLiteral("Kredi Kartı  Nakit Yap"), this))
    , Btn_NakKartYap(records::commandButton(QStringLiteral("Nakit  KrediKartı Yap"), this))
    , QAdsFisDetay(dm.Conn, LinesSql)
    , F_IC(new grid::GridView(this)) {
    setObjectName(QStringLiteral("TfFisIsl"));
    setWindowTitle(QStringLiteral("Fişleri Listesi"));
    // Hidden but still filled from the record, because EditAllowed reads its text to tell a closed
    // bill from an open one. Removing the edit would take that test away.
    TXTKSAATI->setVisible(false);

    const auto amount = [](const char* column, QLineEdit* edit) {
        return TRecordField::amount(QLatin1String(column), edit);
    };
    // The sales total is kept as read: the save checks the payment against it.
    TRecordField stoplam = shown("STOPLAM", TXTSTOPLAM, grid::Format::Amount);
    // Replaces the show function made by shown(): the total is kept as Money, so Tutarlar does not
    // have to parse it back out of formatted text.
    stoplam.show = [this](const db::Value& stored) {
        stoplam_ = stored.toMoney();
        TXTSTOPLAM->setText(stoplam_.toAmountText());
    };
    // Both are reset together; otherwise the total of the previous bill would stay in stoplam_
    // behind an empty edit and be used by the next check.
    stoplam.clear = [this] {
        stoplam_ = Money();
        TXTSTOPLAM->clear();
    };
    // Written, and compared for the change text, in this order.
    QList<TRecordField> fields = {
        shown("TARIH", TXTTARIH),
        shown("MUSTERIKODU", TXTMUSTERIKODU),
        shown("MUSTERIADI", TXTMUSTERIADI),
        shown("MASANO", TXTMASANO),
        shown("DEPKODU", TXTDEPKODU),
        shown("FISNO", TXTFISNO),
        shown("ADISYONNO", TXTADISYONNO),
        shown("FUNVANI", TXTFUNVANI),
        shown("MATRAH", TXTMATRAH, grid::Format::Amount),
        stoplam,
        shown("KSAATI", TXTKSAATI),
        amount("OKK", TXTOKK),
        amount("ONAKIT", TXTONAKIT),
        amount("OTICKET", TXTOTICKET),
        amount("OACIK", TXTOACIK),
        amount("MUSTERIBAKIYE", TXTMUSTERIBAKIYE),
        amount("INDTOPLAM", TXTINDTOPLAM),
        amount("SERVISTUTAR", TXTSERVISTUTAR),
        amount("TOPLAM", TXTTOPLAM),
        TRecordField::text(QStringLiteral("ACIKLAMA"), TXTACIKLAMA, 250, 250),
        editStampField(),
    };
    // The bill as shown, which a save compares with the bill under its lock.
    for (const QString& column : TFisDuzeltme::ShownColumns())
        fields.append({column, [this, column](const db::Value& stored) { shown_.insert(column, stored); },
                       [this] { shown_.clear(); }, nullptr});
    // Clearing any one of the appended fields empties the whole shown_ map, not just its own
    // column. The clears must therefore all come before the first show of a load; mixed together,
    // they would lose columns already stored.
    setFields(std::move(fields));
    EditFocus = TXTONAKIT;

    F_IC->setColumns({{.field = QStringLiteral("URUNKODU"), .width = 90, .summary = grid::Summary::Count},
                      {.field = QStringLiteral("URUNADI"), .width = 200},
                      {.field = QStringLiteral("ADET"), .width = 70, .format = grid::Format::Quantity},
                      {.field = QStringLiteral("BIRIMFIYAT"), .width = 100, .format = grid::Format::Amount},
                      {.field = QStringLiteral("TUTAR"),
                       .width = 100,
                       .format = grid::Format::Amount,
                       .summary = grid::Summary::Sum},
                      {.field = QStringLiteral("YAZ"), .width = 50},
                      {.field = QStringLiteral("H"), .width = 50},
                      {.field = QStringLiteral("SIP"), .width = 50},
                      {.field = QStringLiteral("LSIRA"), .width = 60}});
    F_IC->setReadOnly(true);
    F_IC->setSortingEnabled(false);
    F_IC->setKeyField(QStringLiteral("ID"));
    // Bound while the query is still closed; rows arrive when RecordLoaded opens it with the ID of
    // the bill.
    F_IC->setDataSet(&QAdsFisDetay);

    for (QPushButton* button : {Btn_KartNakitYap, Btn_NakKartYap})
        addCommandButton(button);
    connect(Btn_KartNakitYap, &QPushButton::clicked, this, command::slot([this] { KartNakitYapClick(); }));
    connect(Btn_NakKartYap, &QPushButton::clicked, this, command::slot([this] { NakKartYapClick(); }));

    auto* header = new QGridLayout;
    const QList<std::pair<const char*, QLineEdit*>> left = {
        {"Tarih", TXTTARIH},      {"Cari Kodu", TXTMUSTERIKODU}, {"Cari Adı", TXTMUSTERIADI},
        {"Masa", TXTMASANO},      {"Dept", TXTDEPKODU},          {"FişNo", TXTFISNO},
        {"AdsNo", TXTADISYONNO},  {"Fat.Unvan", TXTFUNVANI},     {"Matrah", TXTMATRAH},
        {"Açıklama", TXTACIKLAMA}};
    const QList<std::pair<const char*, QLineEdit*>> right = {{"Satiş Toplam", TXTSTOPLAM},
                                                             {"Nakit", TXTONAKIT},
                                                             {"KrediKart", TXTOKK},
                                                             {"Cari Hesap", TXTMUSTERIBAKIYE},
                                                             {"Oda Hesap", TXTOACIK},
                                                             {"Ticket Tutarı", TXTOTICKET},
                                                             {"İndirim Toplam", TXTINDTOPLAM},
                                                             {"ServisToplam", TXTSERVISTUTAR},
                                                             {"Fiş Toplamı", TXTTOPLAM}};
    auto* leftForm = new QFormLayout;
    for (const auto& [caption, edit] : left)
        leftForm->addRow(QString::fromUtf8(caption), edit);
    auto* rightForm = new QFormLayout;
    for (const auto& [caption, edit] : right)
        rightForm->addRow(QString::fromUtf8(caption), edit);
    header->addLayout(leftForm, 0, 0);
    header->addLayout(rightForm, 0, 1);
    header->setColumnStretch(0, 3);
    header->setColumnStretch(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(recordPanel());
    layout->addLayout(header);
    layout->addWidget(F_IC, 1);
    layout->addWidget(commandBar());
    dialogs::screen::fit(*this, {1000, 720});
    // The window starts locked. A caller that has the password must call SetPasswordOk(true) after
    // construction, since this line would undo anything earlier. ModeChanged is called by hand so
    // that buttons and edits match the starting mode before any record is loaded.
    SetPasswordOk(false);
    ModeChanged();
}

void TfFisIsl::SetPasswordOk(bool ok) {
    PasswordOk = ok;
    BtnDuzelt->setEnabled(ok);
}

// The values are given by position, so their order must match the members of TFisTutarlari: sales
// total, cash, card, account, room, ticket, discount, service, bill total, customer code. Swapping
// two amounts would still compile. The sales total comes from stoplam_, the others from what
// stands in the edits now.
TFisTutarlari TfFisIsl::Tutarlar() const {
    return {stoplam_,
            amountOf(TXTONAKIT),
            amountOf(TXTOKK),
            amountOf(TXTMUSTERIBAKIYE),
            amountOf(TXTOACIK),
            amountOf(TXTOTICKET),
            amountOf(TXTINDTOPLAM),
            amountOf(TXTSERVISTUTAR),
            amountOf(TXTTOPLAM),
            TrimCode(TXTMUSTERIKODU->text())};
}

// The save button, the two move buttons and the nine editable edits follow the mode together.
// BtnDuzelt is left out on purpose of this set: its state depends on the password and on
// AfterSave, not on the mode.
void TfFisIsl::ModeChanged() {
    const bool editing = KayitModu == Edit;
    for (QPushButton* button : {BtnKaydet, Btn_KartNakitYap, Btn_NakKartYap})
        button->setEnabled(editing);
    for (QLineEdit* edit : {TXTACIKLAMA, TXTONAKIT, TXTOKK, TXTMUSTERIBAKIYE, TXTOACIK, TXTOTICKET,
                            TXTINDTOPLAM, TXTSERVISTUTAR, TXTTOPLAM})
        edit->setReadOnly(!editing);
}

void TfFisIsl::RecordLoaded() {
    // An ID text that gives no key becomes 0, so the query is still reopened and the lines of the
    // bill shown before do not stay in the grid.
    QAdsFisDetay.setParams({records::keyOf(TXTID->text()).value_or(0)});
    QAdsFisDetay.open();
}

bool TfFisIsl::EditAllowed() {
    // Three things are needed: the window is only showing, a record is loaded, and KSAATI is
    // filled. An empty KSAATI marks a bill that is still open, which is not corrected here.
    if (KayitModu == Show && !TXTID->text().isEmpty() && !TXTKSAATI->text().isEmpty())
        return true;
    for (QPushButton* button : {BtnKaydet, Btn_KartNakitYap, Btn_NakKartYap})
        button->setEnabled(false);
    TDM::Info(QStringLiteral("Kayıt bulunamadı veya değiştirmeye uygun değil"));
    return false;
}

void TfFisIsl::move(QLineEdit* from, QLineEdit* to) {
    const Money amount = amountOf(from);
    // With a zero source the method stops before writing. A second press of the same button would
    // otherwise overwrite the amount just moved with zero.
    if (amount.isZero()) {
        TDM::Info(QStringLiteral("İşlem Onaylanmadı Nedeni :\r\nNakit Tutar Yok."));
        return;
    }
    // The amount replaces what the other kind held.
    to->setText(amount.toFixedText(2, false));
    // The source is emptied last, from the amount read at the start. With card 50.00 and cash
    // 0.00, KartNakitYapClick leaves cash 50.00 and card 0.00, so the sum of the two is unchanged.
    from->setText(Money().toFixedText(2, false));
}

void TfFisIsl::KartNakitYapClick() {
    move(TXTOKK, TXTONAKIT);
}

void TfFisIsl::NakKartYapClick() {
    move(TXTONAKIT, TXTOKK);
}

bool TfFisIsl::PreCheck() {
    // An empty optional means that the amounts are accepted; otherwise it holds the text for the
    // user, and returning false keeps the bill from being saved.
    const std::optional<QString> refusal = TFisDuzeltme::Refusal(Tutarlar());
    if (!refusal)
        return true;
    TDM::Info(*refusal);
    return false;
}

std::optional<QString> TfFisIsl::ChangedElsewhere(int id) {
    // shown_ holds the values from loading, not the edited ones, so the user's own changes in the
    // edits do not count as a change made elsewhere.
    return TFisDuzeltme::ChangedSinceShown(dm_, id, shown_);
}

QString TfFisIsl::WriteAlso(int id) {
    // Uses the same rounded reading of the edit as Tutarlar, so the amount that follows to the
    // account is the one PreCheck saw.
    return TFisDuzeltme::FollowAccountAmount(dm_, id, amountOf(TXTMUSTERIBAKIYE));
}

void TfFisIsl::AfterSave(int /*id*/) {
    // PasswordOk stays as it was; only the button is switched off, and SetPasswordOk(true) would
    // enable it again.
    BtnDuzelt->setEnabled(false);
}
