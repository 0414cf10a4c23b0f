#pragma once

// CAM16 colour appearance under the standard viewing conditions the theme uses throughout: D65
// white, an adapting luminance of a mid-grey (L* 50) under 200 lux, an L* 50 background, average
// surround, illuminant not discounted.

#include "themes/color_spaces.h"

namespace kiosk {

struct ViewingConditions {
    double n = 0;
    double aw = 0;
    double nbb = 0;
    double ncb = 0;
    double c = 0;
    double nc = 0;
    Vec3 rgbD{};
    double fl = 0;
    double flRoot = 0;
    double z = 0;

    static const ViewingConditions& standard();
};

// The CAM16 cone response matrix (from XYZ).
inline constexpr Matrix3 kXyzToCam16Rgb{{
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
}};

// Post-adaptation compression of one cone response, keeping its sign.
double chromaticAdaptation(double component);

struct Cam16 {
    double hue = 0; // degrees, [0, 360)
    double chroma = 0;
    double j = 0; // lightness

    static Cam16 fromArgb(Argb argb);
};

} // namespace kiosk
