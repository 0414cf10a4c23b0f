/*
 * Solves HCT afresh on each call, so no tone is cached.
 */
#include "themes/tonal_palette.h"

#include "themes/hct.h"

namespace kiosk {

Argb TonalPalette::tone(double tone) const {
    return Hct::from(m_hue, m_chroma, tone).toArgb();
}

} // namespace kiosk
