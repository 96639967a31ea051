#include "TextAdvance.h"

#include <cmath>
#include <limits>

namespace grid {

namespace {

constexpr char32_t Replacement = 0xfffd;

// The character that starts at p, p moved past it; a byte that starts no character reads as the
// replacement character, as QString::fromUtf8 reads it.
char32_t nextCharacter(const uchar*& p, const uchar* end) {
    const uchar lead = *p++;
    const int continuations = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
    if (continuations < 0)
        return Replacement;
    char32_t c = lead & (0x3f >> continuations);
    for (int i = 0; i < continuations; ++i) {
        if (p == end || (*p & 0xc0) != 0x80)
            return Replacement;
        c = (c << 6) | (*p++ & 0x3f);
    }
    return c;
}

} // namespace

TextAdvance::TextAdvance(const QFont& font)
    : metrics_(font) {
    for (char32_t c = 0; c < Ascii; ++c)
        asciiAdvances_[c] = float(laidOut({c}));
    asciiKerning_.fill(std::numeric_limits<float>::quiet_NaN());
}

qreal TextAdvance::of(QByteArrayView utf8) {
    const auto* p = reinterpret_cast<const uchar*>(utf8.data());
    const uchar* const end = p + utf8.size();
    qreal advance = 0;
    char32_t previous = 0;
    for (bool first = true; p != end; first = false) {
        const char32_t c = *p < Ascii ? *p++ : nextCharacter(p, end);
        advance += character(c);
        if (!first)
            advance += kerning(previous, c);
        previous = c;
    }
    return advance;
}

qreal TextAdvance::character(char32_t c) {
    if (c < Ascii)
        return asciiAdvances_[c];
    auto known = advances_.constFind(c);
    if (known == advances_.cend())
        known = advances_.insert(c, laidOut({c}));
    return *known;
}

qreal TextAdvance::kerning(char32_t left, char32_t right) {
    const auto pair = [&] { return laidOut({left, right}) - character(left) - character(right); };
    if (left < Ascii && right < Ascii) {
        float& known = asciiKerning_[left * Ascii + right];
        if (std::isnan(known))
            known = float(pair());
        return known;
    }
    const uint64_t key = uint64_t(left) << 32 | right;
    auto known = kerning_.constFind(key);
    if (known == kerning_.cend())
        known = kerning_.insert(key, pair());
    return *known;
}

qreal TextAdvance::laidOut(std::initializer_list<char32_t> characters) const {
    return metrics_.horizontalAdvance(QString::fromUcs4(characters.begin(), qsizetype(characters.size())));
}

} // namespace grid
