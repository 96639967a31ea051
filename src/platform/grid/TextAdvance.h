#pragma once

#include <QByteArrayView>
#include <QFontMetricsF>
#include <QHash>
#include <array>
#include <cstdint>
#include <vector>

namespace grid {

// The advance of a text in one font, worked out from the advance of its first character and the
// step each following character adds after its left neighbour (its advance and the pair's
// kerning), each laid out once: laying out every text of a list of a million rows would take
// longer than reading it. The sum is the laid-out advance but for ligatures of three letters or
// more ("ffi"), which move it by about a pixel.
class TextAdvance {
public:
    explicit TextAdvance(const QFont& font);

    // The advance of a UTF-8 text.
    qreal of(QByteArrayView utf8);

private:
    qreal character(char32_t c);
    qreal step(char32_t left, char32_t right);
    qreal laidOut(std::initializer_list<char32_t> characters) const;

    // The Latin letters, Turkish ones included, in tables (a NaN is a step not yet laid out); the
    // rest in hashes.
    static constexpr char32_t Tabled = 0x180;
    QFontMetricsF metrics_;
    std::array<float, Tabled> tabledAdvances_;
    std::vector<float> tabledSteps_;
    QHash<char32_t, qreal> advances_;
    QHash<uint64_t, qreal> steps_;
};

} // namespace grid
