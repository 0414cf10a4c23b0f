#include "themes/custom_colors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kiosk {

namespace {

constexpr std::array kFields{
    &CustomColors::warningBackground, &CustomColors::warning,         &CustomColors::warningBorder,
    &CustomColors::tooltipBackground, &CustomColors::attention,       &CustomColors::success,
    &CustomColors::successBackground, &CustomColors::errorBackground, &CustomColors::textDark,
    &CustomColors::boxBackground,     &CustomColors::boxBorder,       &CustomColors::shimmerBase,
    &CustomColors::shimmerHighlight,
};
// A colour added to the struct must be added to the table too.
static_assert(sizeof(CustomColors) == kFields.size() * sizeof(QColor));

// Rounded to the nearest step, and clamped for fractions outside 0..1 (overshooting curves).
int lerpChannel(int a, int b, double t) {
    return std::clamp(int(std::lround(a + (b - a) * t)), 0, 255);
}

} // namespace

QColor lerpColor(const QColor& a, const QColor& b, double t) {
    return QColor(lerpChannel(a.red(), b.red(), t), lerpChannel(a.green(), b.green(), t),
                  lerpChannel(a.blue(), b.blue(), t), lerpChannel(a.alpha(), b.alpha(), t));
}

CustomColors CustomColors::lerp(const CustomColors& a, const CustomColors& b, double t) {
    CustomColors result;
    for (QColor CustomColors::*field : kFields)
        result.*field = lerpColor(a.*field, b.*field, t);
    return result;
}

} // namespace kiosk
