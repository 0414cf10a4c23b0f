#pragma once

// The theme's extra colours beyond the Material roles, named by what screens use them for.
//
//   const CustomColors& colors = LightTheme(primary).theme().customColors;
//   notice.setBorderColor(colors.warningBorder);

#include <QColor>

namespace kiosk {

struct CustomColors {
    QColor warningBackground{0xFE, 0xFB, 0xE8}; // yellow notices
    QColor warning{0xEF, 0xAF, 0x41};           // yellow notice icon, connection-error dialog icon
    QColor warningBorder{0xFB, 0xE5, 0x9A};     // yellow notices
    QColor tooltipBackground{0x38, 0x38, 0x38}; // tooltip text is white
    QColor attention{0xD9, 0x07, 0x2B};         // retired VPP organisations, invitations marker
    QColor success{0x7E, 0xD3, 0x21};           // success snack bar, installed status
    QColor successBackground{0xED, 0xFA, 0xDF}; // installed status
    QColor errorBackground{0xFE, 0xE1, 0xE6};   // failure status
    QColor textDark{0x1F, 0x1F, 0x1F};          // category labels, action buttons, headers
    QColor boxBackground{0xF6, 0xF6, 0xF6};     // information rows, header boxes
    QColor boxBorder{0xC3, 0xC3, 0xC3};         // header boxes
    QColor shimmerBase{0xF1, 0xF1, 0xF1};       // loading placeholders, list item and action backgrounds
    QColor shimmerHighlight{0xEC, 0xEC, 0xEC};  // loading placeholders

    // Every colour interpolated channel by channel (alpha too) from a (t = 0) to b (t = 1), for
    // animated theme changes.
    static CustomColors lerp(const CustomColors& a, const CustomColors& b, double t);

    bool operator==(const CustomColors&) const = default;
};

// One colour interpolated channel by channel (alpha too) from a (t = 0) to b (t = 1).
QColor lerpColor(const QColor& a, const QColor& b, double t);

} // namespace kiosk
