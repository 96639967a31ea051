#pragma once

#include <QByteArrayView>
#include <QFontMetricsF>
#include <QHash>
#include <array>
#include <cstdint>

namespace grid {

// The advance of a text in one font, worked out from the advances of its characters and of each
// pair of neighbours (which carries the font's kerning), each laid out once: laying out every text
// of a list of a million rows would take longer than reading it. The sum is the laid-out advance
// but for ligatures of three letters or more ("ffi"), which move it by about a pixel.
class TextAdvance {
public:
    explicit TextAdvance(const QFont& font);

    // The advance of a UTF-8 text.
    qreal of(QByteArrayView utf8);

private:
    qreal character(char32_t c);
    // What a pair adds to the advances of its two characters.
    qreal kerning(char32_t left, char32_t right);
    qreal laidOut(std::initializer_list<char32_t> characters) const;

    static constexpr int Ascii = 128;
    QFontMetricsF metrics_;
    // ASCII in tables, the rest in hashes; a NaN in a table is a pair not yet laid out.
    std::array<float, Ascii> asciiAdvances_;
    std::array<float, Ascii * Ascii> asciiKerning_;
    QHash<char32_t, qreal> advances_;
    QHash<uint64_t, qreal> kerning_;
};

} // namespace grid
