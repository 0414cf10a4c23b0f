/*
 * Validates hexadecimal colour texts and converts them to QColor. hexToColor refuses invalid text
 * first, then widens short forms through shortToFullHexColor, so its last step deals with six or
 * eight digits only.
 */
#include "models/utils/color_utils.h"

#include <algorithm>

namespace kiosk {

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

bool isValidHex(QStringView text) {
    if (!text.startsWith(u'#'))
        return false;
    const QStringView digits = text.sliced(1);
    const qsizetype length = digits.size();
    return (length == 3 || length == 4 || length == 6 || length == 8) &&
           std::all_of(digits.begin(), digits.end(), isHexDigit);
}

QString shortToFullHexColor(QStringView text) {
    QString rest = text.toString();
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0)
        rest.remove(hash, 1);
    if (rest.size() != 3 && rest.size() != 4)
        return u'#' + rest;
    QString full(1, u'#');
    for (const QChar c : rest)
        full.append(c).append(c);
    return full;
}

QColor hexToColor(QStringView text) {
    if (!isValidHex(text))
        return {};
    const QString digits = shortToFullHexColor(text).sliced(1);
    // Qt's QRgb has the alpha in front, so it moves there from the end: "#0AF8" is widened to
    // 00AAFF88 and becomes 8800AAFF. Six digits get ff, fully opaque: 00AAFF becomes ff00AAFF.
    const QString argb =
        digits.size() == 8 ? digits.sliced(6) + digits.first(6) : QStringLiteral("ff") + digits;
    return QColor::fromRgba(argb.toUInt(nullptr, 16));
}

} // namespace kiosk
