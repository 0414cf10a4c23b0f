#pragma once

// sRGB, linear RGB, CIE XYZ (D65) and L* conversions shared by the colour science of the theme.
// Linear components are on a 0..100 scale, like Y.

#include <QtGlobal>
#include <array>

namespace kiosk {

using Argb = quint32; // 0xAARRGGBB
using Vec3 = std::array<double, 3>;
using Matrix3 = std::array<Vec3, 3>;

Vec3 multiply(const Vec3& row, const Matrix3& matrix);

// The published sRGB (D65) to XYZ matrix; its middle row gives Y from linear RGB.
inline constexpr Matrix3 kSrgbToXyz{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};
inline constexpr Vec3 kWhitePointD65{95.047, 100.0, 108.883};

inline int redOf(Argb argb) {
    return (argb >> 16) & 0xff;
}
inline int greenOf(Argb argb) {
    return (argb >> 8) & 0xff;
}
inline int blueOf(Argb argb) {
    return argb & 0xff;
}
Argb argbFromRgb(int red, int green, int blue); // opaque

// An sRGB component on the 0..255 scale (fractions allowed) to linear 0..100, and back (rounded and clamped
// to 0..255).
double linearized(double component);
int delinearized(double linear);
Argb argbFromLinrgb(const Vec3& linrgb);

// Relative luminance Y (0..100) of an opaque colour; alpha is ignored.
double yFromArgb(Argb argb);
double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarFromArgb(Argb argb);
// The grey with the given L*.
Argb argbFromLstar(double lstar);

// Degrees folded into [0, 360).
double sanitizeDegrees(double degrees);

} // namespace kiosk
