#pragma once

// All tones (L* 0..100) of one hue and chroma; tones whose chroma is out of gamut get the most
// chromatic colour available at that tone.

#include "themes/color_spaces.h"

namespace kiosk {

class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

    Argb tone(double tone) const;

private:
    double m_hue;
    double m_chroma;
};

} // namespace kiosk
