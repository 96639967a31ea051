/*
 * Lets the user choose one of a report's active layouts and previews it over the datasets of the
 * print command. PrintCommand checks the right, registers the datasets with a report engine of its
 * own, fills the chooser and runs it modally. The choices mirror the rows of the shared query
 * QCIKTI, and each choice text starts with the row's ID, which the preview and design commands
 * read back from the text. The design command lets another window work on the same query, so the
 * choices are rebuilt after it. A separate converter turns grid filter text into dataset filter
 * text.
 */
#include "FCIKTI.h"

#include "FRaporDuzenle.h"
#include "core/DMUnit.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/TouchStyle.h"
#include "platform/grid/DataView.h"
#include "platform/ini/Home.h"
#include "records/KeyPreview.h"
#include "records/RecordEditWindow.h"
#include "records/RecordParts.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <utility>

namespace {

// Digits and underscores count as part of a word, so LIKE inside a name such as LIKE_1 is not
// taken for the operator.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// The end of the quoted text that starts at from (one past its closing quote); a doubled quote
// stands for the quote itself. An unclosed text runs to the end.
qsizetype quotedEnd(const QString& text, qsizetype from) {
    // The character at from must be the opening quote, and the same character has to close the
    // text. For 'a''b' read from 0, the pair at 2 and 3 is skipped, the quote at 5 closes, and 6
    // is returned.
    const QChar quote = text[from];
    qsizetype i = from + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// The layouts read the datasets of the data module, then those of the print command, each with
// the rows its grid shows, in the grid's order, filtered or not. The shared queries are offered only with the
// rows they last read: a closed one is left out, so that no layout runs its last statement again
// (it may have been a write, such as a queued slip).
void registerDataSets(TDM& dm, report::ReportEngine& engine, const QList<TPrintDataSet>& sets) {
    for (const auto& [name, query] : {std::pair{"DMQ1", &dm.Q1}, {"DMQ2", &dm.Q2}, {"DMQ3", &dm.Q3}})
        if (query->isOpen())
            engine.registerDataSet(QString::fromLatin1(name), query);
    for (const TPrintDataSet& set : sets) {
        report::ReportDataSet& data = engine.registerDataSet(set.name, set.data);
        if (!set.fields.isEmpty()) {
            QList<report::ReportDataSet::Field> fields;
            for (const QString& field : set.fields)
                fields.append({field, field, 0});
            data.setFields(fields);
        }
        if (set.opener)
            data.setOpener(set.opener);
        // The row choice is taken over only when the view shows this very dataset and the dataset
        // is open; rows of a view over other data would not match it.
        if (set.view && set.view->dataSet() == set.data && set.data->isOpen())
            data.setRows(set.view->filteredRawRows());
    }
}

const QString NoLayoutRow = QStringLiteral("Seçilen rapor tanımı bulunamadı.");
const QString NoLayoutFile = QStringLiteral("Rapor tasarım dosyası bulunamadı: %1");

} // namespace

QString TFCIKTI::ConvertGridFilter(const QString& text) {
    // The blanks belong to the match and vanish with it. " IS NOT " has to be tried before " IS ",
    // which it begins with; otherwise GRUP IS NOT 5 would become GRUP=NOT 5 instead of GRUP<>5.
    static const QString IsNot = QStringLiteral(" IS NOT ");
    static const QString Is = QStringLiteral(" IS ");
    static const QString Like = QStringLiteral("LIKE");
    QString out;
    // Example: ADI LIKE '%çay%' becomes ADI = '*çay*'. LIKE sets the flag, the blank keeps it, and
    // the quoted text then has its wildcards replaced and clears it.
    bool likePattern = false; // a LIKE was converted and only blanks followed it
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = quotedEnd(text, i);
            QString quoted = text.mid(i, end - i);
            // Only a single-quoted text directly after LIKE is a pattern; a percent sign in a
            // double-quoted text or in a plain comparison value is copied unchanged.
            if (likePattern && c == u'\'')
                quoted.replace(u'%', u'*');
            out += quoted;
            likePattern = false;
            i = end;
        } else if (QStringView(text).mid(i).startsWith(IsNot)) {
            out += QStringLiteral("<>");
            likePattern = false;
            i += IsNot.size();
        } else if (QStringView(text).mid(i).startsWith(Is)) {
            out += u'=';
            likePattern = false;
            i += Is.size();
        } else if (QStringView(text).mid(i).startsWith(Like) && (i == 0 || !isWordChar(text[i - 1])) &&
                   (i + Like.size() == text.size() || !isWordChar(text[i + Like.size()]))) {
            out += u'=';
            likePattern = true;
            i += Like.size();
        } else {
            out += c == u'%' ? QChar(u'*') : c;
            // Any other character than a blank between LIKE and a quoted text ends the wait for a
            // pattern, so a later quoted text keeps its percent signs.
            if (c != u' ')
                likePattern = false;
            ++i;
        }
    }
    return out;
}

QString TFCIKTI::LayoutFile(const QString& id) {
    return ini::homePath(QStringLiteral("rapor/") + id + QStringLiteral(".fr3"));
}

void TFCIKTI::PrintCommand(TDM& dm, const TPrintRequest& request) {
    const TReportName& report = reportnames::find(request.reportName);
    // A report with an empty rightForm needs no right and goes straight to the chooser.
    if (!report.rightForm.isEmpty() && !dm.HasRight(report.rightForm, QStringLiteral("YAZDIR"))) {
        TDM::Info(records::NoRightMessage);
        return;
    }
    // Declared before the guard and the chooser because both refer to it. Destruction runs in
    // reverse: first the chooser, then the guard clears the datasets and closes QCIKTI, and the
    // engine goes last.
    report::ReportEngine engine;
    // Runs after the chooser is gone, whatever ended it.
    const auto release = qScopeGuard([&dm, &engine] {
        engine.dataSets().clear();
        dm.QCIKTI.close();
    });
    TFCIKTI chooser(dm, engine, report, request.parent);
    chooser.lblBaslik->setText(request.heading.isEmpty() ? request.reportName : request.heading);
    // The datasets must be registered before the modal run, since preview and design are started
    // from inside it. The constructor makes no choices, so LoadLayouts has to be called before the
    // window is shown as well.
    registerDataSets(dm, engine, request.dataSets);
    chooser.LoadLayouts();
    dialogs::service().execModal(chooser);
}

// Builds the window without any choices. dm, engine and report are kept as references, so all
// three must outlive the chooser.
TFCIKTI::TFCIKTI(TDM& dm, report::ReportEngine& engine, const TReportName& report, QWidget* parent)
    : QDialog(parent)
    , P_BASLIK(new QWidget(this))
    , lblBaslik(new QLabel(QStringLiteral("Rapor Seçimi"), P_BASLIK))
    , byazdir(records::commandButton(QStringLiteral("F12 Ön İzleme"), P_BASLIK))
    , byeni(records::commandButton(QStringLiteral("Tasarım Yap"), P_BASLIK))
    , bkapat(records::commandButton(QStringLiteral("Kapat"), P_BASLIK))
    , rapor_GRUP(new QGroupBox(QStringLiteral("Rapor Seçenekleri"), this))
    , dm_(dm)
    , engine_(engine)
    , report_(report)
    , items_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("TFCIKTI"));
    setWindowTitle(QStringLiteral("Çıktı Seçimi"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    P_BASLIK->setFixedHeight(47);
    lblBaslik->setAlignment(Qt::AlignCenter);
    lblBaslik->setFont(dialogs::touch::font(12, true));
    auto* header = new QHBoxLayout(P_BASLIK);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(byazdir);
    header->addWidget(lblBaslik, 1);
    header->addWidget(byeni);
    header->addWidget(bkapat);

    QFont bold = rapor_GRUP->font();
    bold.setBold(true);
    rapor_GRUP->setFont(bold);
    // addItem puts its buttons into this layout through rapor_GRUP->layout(), so it must exist
    // before the first LoadLayouts.
    new QVBoxLayout(rapor_GRUP);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(P_BASLIK);
    layout->addWidget(rapor_GRUP, 1);
    resize(569, 120);

    connect(byazdir, &QPushButton::clicked, this, command::slot([this] { byazdirClick(); }));
    connect(byeni, &QPushButton::clicked, this, command::slot([this] { byeniClick(); }));
    connect(bkapat, &QPushButton::clicked, this, &QDialog::reject);
    auto* keys = new TKeyPreview(*this);
    keys->bind(Qt::Key_F12, command::slot([this] { byazdirClick(); }));
}

// The position of a text in this list is also the button's id, because addItem numbers the buttons
// in the order it adds them; byeniClick relies on this when it passes a list index to SelectItem.
QStringList TFCIKTI::ItemTexts() const {
    QStringList texts;
    for (QAbstractButton* item : items_->buttons())
        texts.append(item->text());
    return texts;
}

QString TFCIKTI::SelectedItem() const {
    const QAbstractButton* item = items_->checkedButton();
    return item ? item->text() : QString();
}

void TFCIKTI::SelectItem(int index) {
    // An index without a button leaves the selection as it is, which also covers a report without
    // layouts.
    if (QAbstractButton* item = items_->button(index))
        item->setChecked(true);
}

void TFCIKTI::addItem(const QString& text) {
    auto* item = new QRadioButton(text, rapor_GRUP);
    item->setFont(dialogs::touch::font(12, false));
    item->setMinimumHeight(report_.rowHeight - 10);
    // The id is the count before the button is added, so ids run 0, 1, 2 and so on. LoadLayouts
    // empties the group first, which makes the numbering start at 0 again.
    items_->addButton(item, int(items_->buttons().size()));
    rapor_GRUP->layout()->addWidget(item);
}

void TFCIKTI::LoadLayouts() {
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
    // loop. Deleting a button also removes it from the group box layout.
    for (QAbstractButton* item : items_->buttons()) {
        items_->removeButton(item);
        delete item;
    }
    db::Query& layouts = dm_.QCIKTI;
    layouts.close();
    // Only the fixed module condition is put into the text; the report name is bound as a
    // parameter. Layouts without a SIRA come first, and ID decides between equal ones.
    layouts.setSql(QStringLiteral("SELECT * FROM RAPOR WHERE (RAPORADI = :RAPORADI) AND (AKTIF = 1)%1 "
                                  "ORDER BY SIRA NULLS FIRST, ID")
                       .arg(report_.ownModuleOnly ? QStringLiteral(" AND (MODUL = 'A')") : QString()));
    layouts.setParam(QStringLiteral("RAPORADI"), report_.name);
    layouts.open();

    const int rows = layouts.recordCount();
    // Each row gets rowHeight pixels: with a rowHeight of 40 and three layouts the group box is at
    // least 120 high, while each button asks for at least 30.
    rapor_GRUP->setMinimumHeight(report_.rowHeight * rows);
    resize(width(), report_.rowHeight * rows + 100);
    for (layouts.first(); !layouts.eof(); layouts.next()) {
        // The ID must stay in front of the first colon, because byazdirClick and byeniClick cut it
        // out there. Later colons in RAPORICERIK do no harm: "12: Fiş: kısa" still gives 12.
        QString text = layouts.text(QStringLiteral("ID")) + QStringLiteral(": ") +
                       layouts.text(QStringLiteral("RAPORICERIK"));
        if (report_.itemShowsReportName)
            text += u' ' + layouts.text(QStringLiteral("RAPORADI"));
        addItem(text);
    }
    layouts.first();
    SelectItem(0);
    adjustSize();
}

void TFCIKTI::byazdirClick() {
    if (!dm_.HasRight(QStringLiteral("Rapor"), QStringLiteral("SEC"))) {
        TDM::Info(records::NoRightMessage);
        return;
    }
    const QString item = SelectedItem();
    // Nothing is chosen when the report has no layouts; the command then ends without a message.
    if (item.isEmpty())
        return;
    const qsizetype colon = item.indexOf(u':');
    const std::optional<int> id = records::keyOf(colon < 0 ? QString() : item.left(colon));
    db::Query& layouts = dm_.QCIKTI;
    // The order of the tests matters: id is read only when it holds a value, and the row is sought
    // only in an open query. locate also makes the chosen row the current one, from which the file
    // name is taken next.
    if (!id || !layouts.isOpen() || !layouts.locate(QStringLiteral("ID"), *id)) {
        TDM::Info(NoLayoutRow);
        return;
    }
    const QString path = LayoutFile(layouts.text(QStringLiteral("ID")));
    if (!QFileInfo::exists(path)) {
        TDM::Info(NoLayoutFile.arg(path));
        return;
    }
    engine_.load(path);
    engine_.preview(QPrinterInfo::availablePrinterNames(), this);
}

void TFCIKTI::byeniClick() {
    if (!dm_.HasRight(QStringLiteral("Rapor"), QStringLiteral("YENILE"))) {
        TDM::Info(records::NoRightMessage);
        return;
    }
    // Kept as text before the definitions window opens, since LoadLayouts deletes the buttons. It
    // is empty when nothing was chosen.
    const QString chosen = SelectedItem().section(u':', 0, 0);
    {
        // The inner block destroys the definitions window before QCIKTI is closed and opened again
        // for the chooser.
        TFRaporDuzenle list(dm_, engine_, this);
        list.pnlCapt->setText(lblBaslik->text());
        dialogs::service().execModal(list);
    }
    // The definitions may have changed, and "Tüm Liste" reloads QCIKTI with every definition.
    LoadLayouts();
    const QStringList texts = ItemTexts();
    // The earlier choice is found again by its ID, as its position or description may have
    // changed. If its layout is no longer listed, the first choice made by LoadLayouts stays.
    for (int i = 0; i < texts.size(); ++i)
        if (!chosen.isEmpty() && texts[i].section(u':', 0, 0) == chosen)
            SelectItem(i);
}
