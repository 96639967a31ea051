/*
 * Measures UTF-8 text by decoding it one character at a time and adding up cached advances. Pairs
 * within the tabled range are looked up in a flat array and other pairs in a hash, and a miss is
 * laid out once through the font metrics and stored. Measuring therefore changes the caches.
 */
#include "TextAdvance.h"

#include <cmath>
#include <limits>

namespace grid {

namespace {

constexpr char32_t Replacement = 0xfffd;
constexpr float Unknown = std::numeric_limits<float>::quiet_NaN();

// The character that starts at p, p moved past it; a byte that starts no character reads as the
// replacement character, as QString::fromUtf8 reads it.
char32_t nextCharacter(const uchar*& p, const uchar* end) {
    const uchar lead = *p++;
    if (lead < 0x80)
        return lead;
    // The lead byte gives the number of continuation bytes, and the mask keeps its payload bits.
    // For 0xC5 0x9F that is one byte and mask 0x1f: 5 shifted left by 6, or 0x1f, gives 0x15F.
    const int continuations = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
    if (continuations < 0)
        return Replacement;
    char32_t c = lead & (0x3f >> continuations);
    for (int i = 0; i < continuations; ++i) {
        // The offending byte is not consumed, so the next call starts on it and a valid character
        // there is kept.
        if (p == end || (*p & 0xc0) != 0x80)
            return Replacement;
        c = (c << 6) | (*p++ & 0x3f);
    }
    return c;
}

} // namespace

TextAdvance::TextAdvance(const QFont& font)
    : metrics_(font) {
    for (char32_t c = 0; c < Tabled; ++c)
        tabledAdvances_[c] = float(laidOut({c}));
    // Only single advances are laid out up front; the 384 × 384 pairs wait until a text needs
    // them.
    tabledSteps_.assign(size_t(Tabled * Tabled), Unknown);
}

qreal TextAdvance::of(QByteArrayView utf8) {
    const auto* p = reinterpret_cast<const uchar*>(utf8.data());
    const uchar* const end = p + utf8.size();
    if (p == end)
        return 0;
    char32_t previous = nextCharacter(p, end);
    qreal advance = character(previous);
    while (p != end) {
        const char32_t c = nextCharacter(p, end);
        // The tabled step inline: this loop runs over every character of a long list.
        const float known = previous < Tabled && c < Tabled ? tabledSteps_[previous * Tabled + c] : Unknown;
        advance += std::isnan(known) ? step(previous, c) : known;
        previous = c;
    }
    return advance;
}

qreal TextAdvance::character(char32_t c) {
    if (c < Tabled)
        return tabledAdvances_[c];
    auto known = advances_.constFind(c);
    if (known == advances_.cend())
        known = advances_.insert(c, laidOut({c}));
    return *known;
}

// If "A" is 8 wide and "AV" 15, the step is 7, and the sum 8 + 7 gives back the kerned width.
qreal TextAdvance::step(char32_t left, char32_t right) {
    if (left < Tabled && right < Tabled)
        return tabledSteps_[left * Tabled + right] = float(laidOut({left, right}) - character(left));
    // The left character fills the upper 32 bits, so a pair and its reverse get different keys.
    const uint64_t pair = uint64_t(left) << 32 | right;
    auto known = steps_.constFind(pair);
    if (known == steps_.cend())
        known = steps_.insert(pair, laidOut({left, right}) - character(left));
    return *known;
}

qreal TextAdvance::laidOut(std::initializer_list<char32_t> characters) const {
    return metrics_.horizontalAdvance(QString::fromUcs4(characters.begin(), qsizetype(characters.size())));
}

} // namespace grid
