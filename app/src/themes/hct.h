#pragma once

// HCT: CAM16 hue and chroma with CIE L* as tone. Hue and chroma describe what the colour looks
// like; tone alone decides contrast, so schemes pick tones for legibility and hues for identity.
//
//   const Hct seed = Hct::fromArgb(0xff0465da);
//   const Argb container = Hct::from(seed.hue(), 36.0, 90.0).toArgb(); // in sRGB gamut, tone 90
//
// Hct::from finds the sRGB colour with the requested hue and tone whose chroma is nearest to the
// requested one: when that chroma is out of gamut, the most chromatic colour of that hue and tone.

#include "themes/color_spaces.h"

namespace kiosk {

class Hct {
public:
    static Hct fromArgb(Argb argb);
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    Argb toArgb() const { return m_argb; }

private:
    explicit Hct(Argb argb);

    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    Argb m_argb = 0;
};

} // namespace kiosk
