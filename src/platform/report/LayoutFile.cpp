/*
 * Turns a layout into XML and back, in memory or through a file. Writing goes from the root
 * element to the page and then the bands with their objects; reading follows the same nesting with
 * a pull parser, where Reader handles the elements and Attributes checks their values. Both
 * directions share the enum name functions and the frame letter table, so a word is written and
 * recognised from one place. Reading stops at the first fault with a ReportError that names the
 * source and the line, so a caller gets a whole layout or none.
 */
#include "LayoutFile.h"

#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace report::LayoutFile {

namespace {

const QString RootElement = QStringLiteral("tezgo-report");
// Written as the root's version and the highest version the reader accepts.
constexpr int FormatVersion = 1;

QString number(double v) {
    return QString::number(v, 'g', 12);
}
QString flag(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// Also the reader's vocabulary: choice() compares an align attribute with these words, as it does
// a valign attribute with those of vAlignName.
QString hAlignName(HAlign a) {
    switch (a) {
    case HAlign::Left:
        return QStringLiteral("left");
    case HAlign::Center:
        return QStringLiteral("center");
    case HAlign::Right:
        return QStringLiteral("right");
    }
    return {};
}

QString vAlignName(VAlign a) {
    switch (a) {
    case VAlign::Top:
        return QStringLiteral("top");
    case VAlign::Center:
        return QStringLiteral("center");
    case VAlign::Bottom:
        return QStringLiteral("bottom");
    }
    return {};
}

// Shared by frameText and readFrame, so that a side has the same letter in both directions.
constexpr struct {
    FrameSide side;
    char letter;
} FrameLetters[] = {{FrameLeft, 'l'}, {FrameTop, 't'}, {FrameRight, 'r'}, {FrameBottom, 'b'}};

// Puts one letter per set flag, in table order: 5 (FrameLeft + FrameRight) gives "lr", FrameAll
// gives "ltrb".
QString frameText(int frame) {
    QString text;
    for (const auto& f : FrameLetters)
        if (frame & f.side)
            text += QLatin1Char(f.letter);
    return text;
}

// Writes what differs from a new object, so that a file holds what was set and loads back equal.
void writeObject(QXmlStreamWriter& w, const ReportObject& o) {
    // A value equal to its default is left out, so its meaning rests on what readObject assumes
    // for a missing attribute. Changing a default in ReportObject changes how files already saved
    // are read, and readObject names some of the defaults itself, such as HAlign::Left and
    // BarcodeKind::Ean13; these must change together.
    const ReportObject def;
    const auto attr = [&w](const char* name, const QString& value) {
        w.writeAttribute(QLatin1String(name), value);
    };
    w.writeStartElement(objectKindName(o.kind));
    if (!o.name.isEmpty())
        attr("name", o.name);
    attr("x", number(o.rect.x()));
    attr("y", number(o.rect.y()));
    attr("width", number(o.rect.width()));
    attr("height", number(o.rect.height()));
    if (o.lineWidth != def.lineWidth)
        attr("line-width", number(o.lineWidth));
    if (o.fontFamily != def.fontFamily)
        attr("font", o.fontFamily);
    if (o.fontSize != def.fontSize)
        attr("size", number(o.fontSize));
    if (o.bold)
        attr("bold", flag(true));
    if (o.italic)
        attr("italic", flag(true));
    if (o.hAlign != def.hAlign)
        attr("align", hAlignName(o.hAlign));
    if (o.vAlign != def.vAlign)
        attr("valign", vAlignName(o.vAlign));
    if (o.wordWrap)
        attr("wrap", flag(true));
    if (o.frame)
        attr("frame", frameText(o.frame));
    if (!o.format.isEmpty())
        attr("format", o.format);
    if (o.barcode != def.barcode)
        attr("type", barcodeKindName(o.barcode));
    if (!o.barcodeText)
        attr("show-text", flag(false));
    // The text is the element's content, not an attribute; the writer escapes characters such as <
    // and &. Attributes must all be written before it, as content closes the start tag.
    w.writeCharacters(o.text);
    w.writeEndElement();
}

void writeBand(QXmlStreamWriter& w, const Band& b) {
    // Leaves out empty values, which read back as empty strings. The band's kind and height give
    // non-empty text for valid values and so are written even when they equal the defaults.
    const auto attr = [&w](const char* name, const QString& value) {
        if (!value.isEmpty())
            w.writeAttribute(QLatin1String(name), value);
    };
    w.writeStartElement(QStringLiteral("band"));
    attr("kind", bandKindName(b.kind));
    attr("name", b.name);
    attr("height", number(b.height));
    attr("dataset", b.dataSet);
    attr("master-field", b.masterField);
    attr("link-field", b.linkField);
    attr("condition", b.condition);
    if (b.startNewPage)
        attr("start-new-page", flag(true));
    for (const ReportObject& o : b.objects)
        writeObject(w, o);
    w.writeEndElement();
}

// Reads the attributes of one element, refusing values that do not parse.
class Attributes {
public:
    // Must be built while the reader stands on the element's start tag, since attributes() and
    // name() describe the current token. The line is kept here for the error messages.
    Attributes(const QXmlStreamReader& reader, const QString& source)
        : attrs_(reader.attributes())
        , line_(reader.lineNumber())
        , element_(reader.name().toString())
        , source_(source) {}

    // The default stands in for a missing attribute only; one that is present but empty gives an
    // empty text.
    QString text(const QString& name, const QString& def = {}) const {
        return attrs_.hasAttribute(name) ? attrs_.value(name).toString() : def;
    }
    // A finite number in range; an infinite, NaN or out-of-range value is refused.
    double number(const QString& name, double def, Range range) const {
        // The default is returned as it is, without the range check. An attribute that is present
        // but empty does not parse as a number and is refused below.
        if (!attrs_.hasAttribute(name))
            return def;
        bool ok = false;
        const double v = attrs_.value(name).toDouble(&ok);
        if (!ok || !range.contains(v))
            fail(name, QStringLiteral("%1 ile %2 arasında bir sayı olmalı")
                           .arg(QString::number(range.min), QString::number(range.max)));
        return v;
    }
    // Accepts a whole value however it is written: "3" and "3.0" give 3, "2.5" is refused. The
    // range check in number() comes first, so with the ranges used here the conversion to int
    // cannot overflow.
    int whole(const QString& name, int def, Range range) const {
        const double v = number(name, def, range);
        if (v != std::trunc(v))
            fail(name, QStringLiteral("tam sayı olmalı"));
        return int(v);
    }
    // Unlike number() and choice(), an empty value counts as missing and gives the default. Words
    // other than true, 1, false and 0 are refused, in exactly this lower-case spelling.
    bool flag(const QString& name, bool def) const {
        const QString v = text(name);
        if (v.isEmpty())
            return def;
        if (v == u"true" || v == u"1")
            return true;
        if (v == u"false" || v == u"0")
            return false;
        fail(name);
    }
    // Finds the enum value by running the writer's own name function over the listed values, so a
    // value absent from the list can be written but not read back. A missing attribute gives def;
    // an empty or unknown word is refused.
    template <class E, size_t N>
    E choice(const QString& name, const E (&values)[N], QString (*nameOf)(E), E def) const {
        if (!attrs_.hasAttribute(name))
            return def;
        for (E v : values)
            if (nameOf(v) == attrs_.value(name))
                return v;
        fail(name);
    }
    // Being [[noreturn]], it lets flag() and choice() end on a call to it without a return value.
    // The message opens a parenthesis that is closed in the throw, after the optional rule has
    // been added.
    [[noreturn]] void fail(const QString& name, const QString& rule = {}) const {
        QString message =
            QStringLiteral("Rapor dosyası geçersiz: %1 (satır %2, <%3> öğesinin %4 değeri hatalı")
                .arg(source_)
                .arg(line_)
                .arg(element_, name);
        if (!rule.isEmpty())
            message += QStringLiteral(": ") + rule;
        throw ReportError(message + u')');
    }

private:
    QXmlStreamAttributes attrs_;
    qint64 line_;
    QString element_;
    QString source_;
};

// The values choice() tries for align and valign; a new alignment has to be added here as well as
// to its name function.
constexpr HAlign HAligns[] = {HAlign::Left, HAlign::Center, HAlign::Right};
constexpr VAlign VAligns[] = {VAlign::Top, VAlign::Center, VAlign::Bottom};

// Collects the flags with |=, so order and repeats do not matter: "rl" and "lrl" both give 5. A
// missing attribute gives no letters and thus 0, the value for which writeObject leaves the frame
// out.
int readFrame(const Attributes& a) {
    int frame = 0;
    for (const QChar c : a.text(QStringLiteral("frame"))) {
        const auto* f = std::find_if(std::begin(FrameLetters), std::end(FrameLetters),
                                     [c](const auto& f) { return c == QLatin1Char(f.letter); });
        if (f == std::end(FrameLetters))
            a.fail(QStringLiteral("frame"));
        frame |= f->side;
    }
    return frame;
}

// Walks the document with a pull parser. The functions for a page, a band and an object start with
// the parser on their element's start tag and leave it on the matching end tag; the caller's
// readNextStartElement() loop relies on this to reach the next sibling. A syntax error ends these
// loops just as an end tag does, and read() tells the two apart at the end.
class Reader {
public:
    Reader(const QByteArray& xml, const QString& source)
        : xml_(xml)
        , source_(source) {}

    Layout read() {
        // False means that no root element was found; the parser's own error, if it has one, says
        // more than the general message.
        if (!xml_.readNextStartElement()) {
            if (xml_.hasError())
                failXml();
            fail(QStringLiteral("bir Tezgo rapor tasarımı değil"));
        }
        if (xml_.name() != RootElement)
            fail(QStringLiteral("bir Tezgo rapor tasarımı değil"));
        const Attributes root(xml_, source_);
        // Checked before the children, so that a file of a later format is reported as such and
        // not by the first element that is unknown here. A missing version counts as the current
        // one; version 2 is refused as newer, version 0 by the range.
        if (root.whole(QStringLiteral("version"), FormatVersion, {1, 1e6}) > FormatVersion)
            fail(QStringLiteral("daha yeni bir sürümle kaydedilmiş"));
        Layout layout;
        // Bands keep the order of the file. Without a page element the defaults of PageSettings
        // stay, and a second one replaces the first.
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"page")
                layout.page = readPage();
            else if (xml_.name() == u"band")
                layout.bands.append(readBand());
            else
                unexpected();
        }
        // The loop ends alike at the root's end tag and at a parser error, also one met inside a
        // band. Without this check a file cut off halfway would load as a layout that lacks its
        // last bands.
        if (xml_.hasError())
            failXml();
        return layout;
    }

private:
    PageSettings readPage() {
        const Attributes a(xml_, source_);
        PageSettings p;
        p.paper = a.choice(QStringLiteral("paper"), AllPapers, paperName, Paper::A4);
        const QSizeF standard = paperSize(p.paper);
        p.width = a.number(QStringLiteral("width"), p.width, PageLengthRange);
        p.height = a.number(QStringLiteral("height"), p.height, PageLengthRange);
        // A standard paper wins over the stored size: A4 with width="300" loads as 210 by 297. The
        // stored numbers have been range-checked by then, so a bad one is refused even where it
        // would not be used.
        if (standard.isValid()) {
            p.width = standard.width();
            p.height = standard.height();
        }
        const QString orientation = a.text(QStringLiteral("orientation"), QStringLiteral("portrait"));
        if (orientation != u"portrait" && orientation != u"landscape")
            a.fail(QStringLiteral("orientation"));
        // Width and height stay in portrait order; pageSize() does the swap.
        p.landscape = orientation == u"landscape";
        // A roll runs in one direction: its length follows the content.
        if (p.landscape && p.isRoll())
            a.fail(QStringLiteral("orientation"), QStringLiteral("rulo kağıt yalnızca dikey olur"));
        p.marginLeft = a.number(QStringLiteral("margin-left"), p.marginLeft, MarginRange);
        p.marginTop = a.number(QStringLiteral("margin-top"), p.marginTop, MarginRange);
        p.marginRight = a.number(QStringLiteral("margin-right"), p.marginRight, MarginRange);
        p.marginBottom = a.number(QStringLiteral("margin-bottom"), p.marginBottom, MarginRange);
        p.columns = a.whole(QStringLiteral("columns"), 1, ColumnRange);
        p.columnGap = a.number(QStringLiteral("column-gap"), 0, MarginRange);
        // Moves on to the page's end tag, passing over anything inside the element; otherwise the
        // loop in read() would take a child of the page for a child of the root.
        xml_.skipCurrentElement();
        return p;
    }

    Band readBand() {
        const Attributes a(xml_, source_);
        Band b;
        b.kind = a.choice(QStringLiteral("kind"), AllBandKinds, bandKindName, BandKind::MasterData);
        // choice() returns its default for a missing kind, which would quietly make the band a
        // master-data band, so the absence is refused here.
        if (a.text(QStringLiteral("kind")).isEmpty())
            a.fail(QStringLiteral("kind"));
        b.name = a.text(QStringLiteral("name"));
        b.height = a.number(QStringLiteral("height"), b.height, BandHeightRange);
        b.dataSet = a.text(QStringLiteral("dataset"));
        b.masterField = a.text(QStringLiteral("master-field"));
        b.linkField = a.text(QStringLiteral("link-field"));
        b.condition = a.text(QStringLiteral("condition"));
        b.startNewPage = a.flag(QStringLiteral("start-new-page"), false);
        // Stops at the band's end tag. It also stops at a parser error, in which case the band is
        // returned incomplete and read() throws.
        while (xml_.readNextStartElement())
            b.objects.append(readObject());
        return b;
    }

    ReportObject readObject() {
        ReportObject o;
        // The element's name is the object's kind. unexpected() does not return, so the iterator
        // is dereferenced only when a kind was found.
        const auto* kind = std::find_if(std::begin(AllObjectKinds), std::end(AllObjectKinds),
                                        [this](ObjectKind k) { return objectKindName(k) == xml_.name(); });
        if (kind == std::end(AllObjectKinds))
            unexpected();
        o.kind = *kind;
        const Attributes a(xml_, source_);
        o.name = a.text(QStringLiteral("name"));
        // Missing coordinates and sizes become 0. Values are taken as stored, without the snapping
        // and minimum size that LayoutEditor applies.
        o.rect = QRectF(a.number(QStringLiteral("x"), 0, ObjectLengthRange),
                        a.number(QStringLiteral("y"), 0, ObjectLengthRange),
                        a.number(QStringLiteral("width"), 0, ObjectLengthRange),
                        a.number(QStringLiteral("height"), 0, ObjectLengthRange));
        o.lineWidth = a.number(QStringLiteral("line-width"), o.lineWidth, LineWidthRange);
        o.fontFamily = a.text(QStringLiteral("font"), o.fontFamily);
        o.fontSize = a.number(QStringLiteral("size"), o.fontSize, FontSizeRange);
        o.bold = a.flag(QStringLiteral("bold"), false);
        o.italic = a.flag(QStringLiteral("italic"), false);
        o.hAlign = a.choice(QStringLiteral("align"), HAligns, hAlignName, HAlign::Left);
        o.vAlign = a.choice(QStringLiteral("valign"), VAligns, vAlignName, VAlign::Top);
        o.wordWrap = a.flag(QStringLiteral("wrap"), false);
        o.frame = readFrame(a);
        o.format = a.text(QStringLiteral("format"));
        o.barcode = a.choice(QStringLiteral("type"), AllBarcodeKinds, barcodeKindName, BarcodeKind::Ean13);
        o.barcodeText = a.flag(QStringLiteral("show-text"), true);
        // Has to come last: it moves the parser from the start tag to the end tag, after which the
        // attributes are gone. A child element inside the text sets UnexpectedElementError, which
        // read() reports through failXml().
        o.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        return o;
    }

    [[noreturn]] void unexpected() {
        fail(QStringLiteral("beklenmeyen <%1> öğesi").arg(xml_.name().toString()));
    }

    // The XML parser's own fault, in words a user can act on.
    [[noreturn]] void failXml() {
        // The cases need no break because fail() throws.
        switch (xml_.error()) {
        case QXmlStreamReader::PrematureEndOfDocumentError:
            fail(QStringLiteral("dosya yarıda bitiyor, kapanmayan bir öğe var"));
        case QXmlStreamReader::UnexpectedElementError:
            fail(QStringLiteral("bir metnin içinde beklenmeyen öğe"));
        default:
            fail(QStringLiteral("XML yazımı bozuk (sütun %1)").arg(xml_.columnNumber()));
        }
    }

    // Reports the line the parser has reached, for faults in the structure; faults in a value go
    // through Attributes::fail, which also names the element and the attribute.
    [[noreturn]] void fail(const QString& why) {
        throw ReportError(QStringLiteral("Rapor dosyası geçersiz: %1 (satır %2: %3)")
                              .arg(source_)
                              .arg(xml_.lineNumber())
                              .arg(why));
    }

    QXmlStreamReader xml_;
    QString source_;
};

} // namespace

// The page's attributes are written in full, defaults included, unlike those of objects. For a
// standard paper the width and height are thus in the file, though readPage replaces them with the
// paper's own.
QByteArray toXml(const Layout& layout) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(RootElement);
    w.writeAttribute(QStringLiteral("version"), QString::number(FormatVersion));
    const PageSettings& p = layout.page;
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("paper"), paperName(p.paper));
    w.writeAttribute(QStringLiteral("width"), number(p.width));
    w.writeAttribute(QStringLiteral("height"), number(p.height));
    w.writeAttribute(QStringLiteral("orientation"),
                     p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("margin-left"), number(p.marginLeft));
    w.writeAttribute(QStringLiteral("margin-top"), number(p.marginTop));
    w.writeAttribute(QStringLiteral("margin-right"), number(p.marginRight));
    w.writeAttribute(QStringLiteral("margin-bottom"), number(p.marginBottom));
    w.writeAttribute(QStringLiteral("columns"), QString::number(p.columns));
    w.writeAttribute(QStringLiteral("column-gap"), number(p.columnGap));
    w.writeEndElement();
    for (const Band& b : layout.bands)
        writeBand(w, b);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// source is used for the error messages alone; load() passes the path in the system's notation.
Layout fromXml(const QByteArray& xml, const QString& source) {
    return Reader(xml, source).read();
}

Layout load(const QString& path) {
    QFile file(path);
    // Tested apart from open() so that a missing file gets its own message.
    if (!file.exists())
        throw ReportError(QStringLiteral("Rapor dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Rapor dosyası okunamadı: %1 (%2)")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    return fromXml(file.readAll(), QDir::toNativeSeparators(path));
}

void save(const Layout& layout, const QString& path) {
    // Returns the error instead of throwing it, so that the throw stays visible at the place of
    // the failure.
    const auto failed = [&path](const QString& why) {
        return ReportError(
            QStringLiteral("Rapor dosyası kaydedilemedi: %1 (%2)").arg(QDir::toNativeSeparators(path), why));
    };
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw failed(QStringLiteral("klasör oluşturulamadı"));
    // QSaveFile writes to a temporary file and puts it in place of the target in commit(). On an
    // exception before that, its destructor discards the temporary file and a layout saved earlier
    // stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    const QByteArray xml = toXml(layout);
    // A short write skips commit() through the ||, so an incomplete file never replaces the
    // target.
    if (file.write(xml) != xml.size() || !file.commit())
        throw failed(file.errorString());
}

} // namespace report::LayoutFile
