/*
 * Follows a layout through its file and through the designer. The first tests save and load it
 * with LayoutFile and ReportEngine and compare it as a whole; the designer tests queue scripted
 * answers first, and engine.design then opens the dialog in which those callbacks run. Files go
 * below the directory named by TEZGO_HOME, which has to be set before the tests start.
 */
#include "platform/report/DesignerCanvas.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PropertyPanel.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace report;

namespace {

// With the variable unset QDir falls back to the working directory, and the files would land
// there.
QString homeFile(const QString& name) {
    return QDir(qEnvironmentVariable("TEZGO_HOME")).filePath(name);
}

// QFile doesn't create folders, so the parent path is made first. ASSERT_TRUE needs a function
// that returns void.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A layout with one band of every kind and objects of every kind, all properties set.
Layout fullLayout() {
    Layout layout;
    // Filled by position, so a member added to or moved within PageSettings shifts these values.
    // The fractions would show a loss to whole numbers.
    layout.page = {Paper::Custom, 80, 120.5, true, 1, 2, 3, 4.5, 3, 2.5};
    for (BandKind kind : AllBandKinds) {
        Band band;
        band.kind = kind;
        band.name = bandKindTitle(kind);
        band.height = 7.5;
        layout.bands.append(band);
    }
    // Positions 2, 3 and 4 depend on the order of AllBandKinds; a change there puts these fields
    // on other bands. The references point into the list, so no band may be appended while they
    // are in use.
    Band& master = layout.bands[3];
    master.dataSet = QStringLiteral("Adisyon");
    master.startNewPage = true;
    Band& detail = layout.bands[4];
    detail.dataSet = QStringLiteral("Detay");
    detail.masterField = QStringLiteral("ID");
    detail.linkField = QStringLiteral("FISID");
    layout.bands[2].condition = QStringLiteral("[Adisyon.\"GRUP\"]");
    ReportObject text;
    text.name = QStringLiteral("Tutar");
    text.rect = QRectF(1.5, 0.5, 30, 5);
    // Angle brackets, an ampersand, quotes and Turkish letters come back intact only if saving
    // escapes and encodes them properly.
    text.text = QStringLiteral("Tutar <TL> & \"net\": [SUM(Detay.\"TUTAR\")] ığüşöç İĞÜŞÖÇ");
    text.format = QStringLiteral("#,##0.00");
    text.fontFamily = QStringLiteral("DejaVu Serif");
    text.fontSize = 8.5;
    text.bold = text.italic = text.wordWrap = true;
    text.hAlign = HAlign::Right;
    text.vAlign = VAlign::Bottom;
    text.frame = FrameLeft | FrameBottom;
    text.lineWidth = 0.35;
    master.objects.append(text);
    for (ObjectKind kind : {ObjectKind::Line, ObjectKind::Box, ObjectKind::Image, ObjectKind::Barcode}) {
        ReportObject o;
        o.kind = kind;
        // A line has no height, and this zero must survive saving like any other size.
        o.rect = QRectF(2, 1, 20, kind == ObjectKind::Line ? 0 : 6);
        o.lineWidth = 0.5;
        if (kind == ObjectKind::Image)
            o.text = QStringLiteral("Adisyon.\"RESIM\"");
        if (kind == ObjectKind::Barcode) {
            o.text = QStringLiteral("[Detay.\"BARKOD\"]");
            o.barcode = BarcodeKind::Code128;
            o.barcodeText = false;
        }
        detail.objects.append(o);
    }
    return layout;
}

} // namespace

TEST(LayoutFile, EveryPropertySurvivesSaveAndLoad) {
    const QString path = homeFile(QStringLiteral("rapor/tam.fr3"));
    const Layout layout = fullLayout();
    LayoutFile::save(layout, path);
    EXPECT_EQ(LayoutFile::load(path), layout);
}

// After a failed load the engine must hold an empty layout, so that a later print can't use the
// one loaded before by mistake.
TEST(LayoutFile, AFailedLoadIsReportedAndLeavesNoOldLayout) {
    const QString good = homeFile(QStringLiteral("rapor/iyi.fr3"));
    LayoutFile::save(fullLayout(), good);
    const struct {
        const char* content; // nullptr: no file at all
        const char* message;
    } cases[] = {
        {nullptr, "Rapor dosyası bulunamadı"},
        {"", "Rapor dosyası geçersiz"},
        {"<tezgo-report><band kind=\"master-data\">", "Rapor dosyası geçersiz"},
        {"<baska-rapor/>", "bir Tezgo rapor tasarımı değil"},
        {"<tezgo-report><band kind=\"yok\"/></tezgo-report>", "kind değeri hatalı"},
        {"<tezgo-report><band kind=\"summary\" height=\"on\"/></tezgo-report>", "height değeri hatalı"},
        {"<tezgo-report><band kind=\"summary\"><ellipse/></band></tezgo-report>", "beklenmeyen <ellipse>"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A separate name per case keeps the first one, which has no content, truly without a
        // file.
        const QString path = homeFile(QStringLiteral("rapor/bozuk%1.fr3").arg(++n));
        if (c.content)
            writeFile(path, c.content);
        ReportEngine engine;
        // Loading a good layout first gives the failed load something to clear; without it the
        // check for an empty layout would prove nothing.
        engine.load(good);
        ASSERT_EQ(engine.layout(), fullLayout());
        try {
            engine.load(path);
            ADD_FAILURE() << "loaded: " << (c.content ? c.content : "(no file)");
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
        EXPECT_EQ(engine.layout(), Layout()) << "the layout loaded before is gone";
        // The name is that of the file that failed, not of the last good one.
        EXPECT_EQ(engine.fileName(), path);
    }
}

TEST(Designer, LayoutMadeWithTheMouseAndPanelIsSavedAndLoadsBackEqual) {
    const QString path = homeFile(QStringLiteral("rapor/12.fr3"));
    ReportEngine engine;
    dialogs::ScriptedDialogs script;
    Layout designed;
    // The callback is only stored here. It runs inside engine.design further down, so the
    // variables it captures must outlive that call.
    script.expectModal([&](QDialog& dialog) {
        auto& designer = dynamic_cast<ReportDesigner&>(dialog);
        EXPECT_EQ(designer.editor().layout(), Layout()) << "a missing file starts an empty layout";
        designer.addBand(BandKind::PageHeader);
        // A new object goes into the band added last: this text into band 0, the barcode and the
        // name below into band 1 as objects 0 and 1.
        designer.addObject(ObjectKind::Text);
        designer.addBand(BandKind::MasterData);
        // A changed copy is sent through the panel's own signal, the way an edit in the panel
        // reaches the designer.
        Band band = designer.editor().layout().bands[1];
        band.dataSet = QStringLiteral("frxDSUrun");
        band.height = 20;
        emit designer.properties().bandEdited(band);
        designer.addObject(ObjectKind::Barcode);
        ReportObject barcode = designer.editor().layout().bands[1].objects[0];
        barcode.text = QStringLiteral("[frxDSUrun.\"BARKOD\"]");
        emit designer.properties().objectEdited(barcode);
        designer.addObject(ObjectKind::Text, QStringLiteral("[frxDSUrun.\"ADI\"] ğüşİ"));

        // Drag the name 10 mm right and 2 mm down, then widen it by 5 mm at its corner.
        DesignerCanvas& canvas = designer.canvas();
        QWidget* viewport = canvas.viewport();
        // Takes scene coordinates, but mouse events go to the viewport, so both ends are mapped to
        // its pixels first.
        const auto drag = [&](QPointF from, QPointF by) {
            const QPoint start = canvas.mapFromScene(from);
            const QPoint end = canvas.mapFromScene(from + by);
            QTest::mousePress(viewport, Qt::LeftButton, {}, start);
            QTest::mouseMove(viewport, end);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
        };
        const double k = DesignerCanvas::PixelsPerMm;
        drag(canvas.objectArea(1, 1).center(), QPointF(10 * k, 2 * k));
        EXPECT_EQ(designer.editor().layout().bands[1].objects[1].rect, QRectF(10, 2, 40, 5));
        // The press lands two pixels inside the corner to catch the resize grip. With no vertical
        // movement the width grows from 40 to 45 and the height stays 5.
        drag(canvas.objectArea(1, 1).bottomRight() - QPointF(2, 2), QPointF(5 * k, 0));
        EXPECT_EQ(designer.editor().layout().bands[1].objects[1].rect, QRectF(10, 2, 45, 5));
        // Drag the header's text down into the data band.
        drag(canvas.objectArea(0, 0).center(),
             QPointF(0, canvas.bandArea(1).top() - canvas.bandArea(0).top()));
        EXPECT_TRUE(designer.editor().layout().bands[0].objects.isEmpty());
        // Barcode, name and the text that came from the header.
        EXPECT_EQ(designer.editor().layout().bands[1].objects.size(), 3);

        EXPECT_TRUE(designer.editor().isModified());
        EXPECT_TRUE(designer.save());
        designed = designer.editor().layout();
        // Everything is saved by now, so closing must not ask; the script holds no answer for a
        // question.
        designer.reject();
    });
    engine.design(path, {});
    // Guards the index below, and fails if the callback never filled the layout.
    ASSERT_EQ(designed.bands.size(), 2);
    EXPECT_EQ(designed.bands[1].dataSet, QStringLiteral("frxDSUrun"));
    EXPECT_EQ(LayoutFile::load(path), designed);
    EXPECT_EQ(engine.layout(), designed);
}

TEST(Designer, ClosingWithUnsavedChangesAsksFirst) {
    ReportEngine engine;
    dialogs::ScriptedDialogs script;
    // The answers are used in this order: the first reject meets "no" and the dialog stays open,
    // the second meets "yes" and it closes.
    script
        .expectModal([](QDialog& dialog) {
            auto& designer = dynamic_cast<ReportDesigner&>(dialog);
            designer.addBand(BandKind::Summary);
            designer.reject();
            EXPECT_TRUE(designer.isVisible()) << "answered Hayır: stays open";
            designer.reject();
        })
        .expectConfirm(false)
        .expectConfirm(true);
    const QString path = homeFile(QStringLiteral("rapor/kapat.fr3"));
    engine.design(path, {});
    // Agreeing to close drops the changes, so the new band must not have created a file.
    EXPECT_FALSE(QFile::exists(path));
}
