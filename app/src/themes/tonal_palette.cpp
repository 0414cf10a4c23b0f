#include "themes/tonal_palette.h"

#include "themes/hct.h"

#include <cmath>

namespace kiosk {

namespace {

bool isYellow(double hue) {
    return hue >= 105 && hue < 125;
}

int roundedMean(int a, int b) {
    return int(std::round((a + b) / 2.0));
}

} // namespace

Argb TonalPalette::tone(double tone) const {
    // The palette rules define tone 99 of yellow hues as the mean of tones 98 and 100 rather than
    // as a solved colour.
    if (tone == 99 && isYellow(m_hue)) {
        const Argb lighter = this->tone(100);
        const Argb darker = this->tone(98);
        return argbFromRgb(roundedMean(redOf(darker), redOf(lighter)),
                           roundedMean(greenOf(darker), greenOf(lighter)),
                           roundedMean(blueOf(darker), blueOf(lighter)));
    }
    return Hct::from(m_hue, m_chroma, tone).toArgb();
}

} // namespace kiosk
