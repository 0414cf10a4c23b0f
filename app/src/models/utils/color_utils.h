#pragma once

// Hexadecimal colour texts as the branding file writes them: "#RGB", "#RGBA", "#RRGGBB" or
// "#RRGGBBAA", with the alpha last as in CSS.
//
//   if (isValidHex(text))
//       QColor colour = hexToColor(text);   // "#0AF8" -> RGB 00AAFF, alpha 0x88

#include <QColor>
#include <QString>

namespace kiosk {

// "#" followed by exactly 3, 4, 6 or 8 hexadecimal digits in either case, and nothing else.
bool isValidHex(QStringView text);

// Removes the first "#", doubles every character of a 3- or 4-character rest, and puts "#" in front:
// "#0AF" -> "#00AAFF", "#0AF8" -> "#00AAFF88"; longer texts are returned unchanged (with the "#").
QString shortToFullHexColor(QStringView text);

// The colour of a text that passes isValidHex; six digits give an opaque colour, eight carry the
// alpha in the last two. Any other text gives an invalid QColor rather than a guess.
QColor hexToColor(QStringView text);

} // namespace kiosk
