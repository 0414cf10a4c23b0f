/*
 * Flattens the theme into one set of colours, fades that set to a new one when the primary colour
 * changes, and registers the bundled fonts. A new primary colour rebuilds m_target at once, while
 * m_colors moves from m_from to m_to as the animation calls blend. The font functions share no
 * state with the colours: registration yields a family name, which then becomes the substitute for
 * the theme's own font name.
 */
#include "themes/qml/theme_object.h"

#include "data/default_ui_settings.h"
#include "themes/custom_colors.h"
#include "themes/woff_font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace kiosk {

// A new colour needs a line here and an entry in members(); without the entry, blend would leave
// it at its value from construction.
ThemeColors ThemeColors::of(const ThemeData& theme) {
    ThemeColors colors;
    colors.primary = theme.colorScheme.primary;
    colors.onPrimary = theme.colorScheme.onPrimary;
    colors.secondary = theme.colorScheme.secondary;
    colors.tertiary = theme.colorScheme.tertiary;
    colors.surface = theme.colorScheme.surface;
    colors.onSurface = theme.colorScheme.onSurface;
    colors.onSurfaceVariant = theme.colorScheme.onSurfaceVariant;
    colors.outline = theme.colorScheme.outline;
    colors.outlineVariant = theme.colorScheme.outlineVariant;
    colors.error = theme.colorScheme.error;
    colors.screenBackground = theme.screenBackground;
    colors.raisedButtonBackground = theme.raisedButton.background;
    colors.raisedButtonDisabledBackground = theme.raisedButton.disabledBackground;
    colors.raisedButtonForeground = theme.raisedButton.foreground;
    colors.raisedButtonDisabledForeground = theme.raisedButton.disabledForeground;
    colors.warningBackground = theme.customColors.warningBackground;
    colors.warning = theme.customColors.warning;
    colors.warningBorder = theme.customColors.warningBorder;
    colors.tooltipBackground = theme.customColors.tooltipBackground;
    colors.attention = theme.customColors.attention;
    colors.success = theme.customColors.success;
    colors.successBackground = theme.customColors.successBackground;
    colors.errorBackground = theme.customColors.errorBackground;
    colors.textDark = theme.customColors.textDark;
    colors.boxBackground = theme.customColors.boxBackground;
    colors.boxBorder = theme.customColors.boxBorder;
    colors.shimmerBase = theme.customColors.shimmerBase;
    colors.shimmerHighlight = theme.customColors.shimmerHighlight;
    return colors;
}

// The table that blend walks. Its length is part of the return type, so adding or removing an
// entry compiles only once the 28 is changed as well. Being static, it outlives the reference
// handed out.
const std::array<std::pair<const char*, QColor ThemeColors::*>, 28>& ThemeColors::members() {
    static const std::array table{
        std::pair{"primary", &ThemeColors::primary},
        std::pair{"onPrimary", &ThemeColors::onPrimary},
        std::pair{"secondary", &ThemeColors::secondary},
        std::pair{"tertiary", &ThemeColors::tertiary},
        std::pair{"surface", &ThemeColors::surface},
        std::pair{"onSurface", &ThemeColors::onSurface},
        std::pair{"onSurfaceVariant", &ThemeColors::onSurfaceVariant},
        std::pair{"outline", &ThemeColors::outline},
        std::pair{"outlineVariant", &ThemeColors::outlineVariant},
        std::pair{"error", &ThemeColors::error},
        std::pair{"screenBackground", &ThemeColors::screenBackground},
        std::pair{"raisedButtonBackground", &ThemeColors::raisedButtonBackground},
        std::pair{"raisedButtonDisabledBackground", &ThemeColors::raisedButtonDisabledBackground},
        std::pair{"raisedButtonForeground", &ThemeColors::raisedButtonForeground},
        std::pair{"raisedButtonDisabledForeground", &ThemeColors::raisedButtonDisabledForeground},
        std::pair{"warningBackground", &ThemeColors::warningBackground},
        std::pair{"warning", &ThemeColors::warning},
        std::pair{"warningBorder", &ThemeColors::warningBorder},
        std::pair{"tooltipBackground", &ThemeColors::tooltipBackground},
        std::pair{"attention", &ThemeColors::attention},
        std::pair{"success", &ThemeColors::success},
        std::pair{"successBackground", &ThemeColors::successBackground},
        std::pair{"errorBackground", &ThemeColors::errorBackground},
        std::pair{"textDark", &ThemeColors::textDark},
        std::pair{"boxBackground", &ThemeColors::boxBackground},
        std::pair{"boxBorder", &ThemeColors::boxBorder},
        std::pair{"shimmerBase", &ThemeColors::shimmerBase},
        std::pair{"shimmerHighlight", &ThemeColors::shimmerHighlight},
    };
    return table;
}

// Each of these initialisers reads the one before it, and C++ runs them in the class's declaration
// order, so the four members must be declared in this order. As m_colors starts equal to m_to, the
// first theme appears without a fade.
ThemeObject::ThemeObject(QObject* parent)
    : QObject(parent), m_primaryColor(defaultUiSettingsData().primaryColor),
      m_target(LightTheme(m_primaryColor).theme()), m_to(ThemeColors::of(m_target)), m_colors(m_to) {
    m_animation.setDuration(kChangeDurationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { blend(value.toDouble()); });
}

ThemeObject* ThemeObject::create(QQmlEngine* engine, QJSEngine*) {
    return new ThemeObject(engine);
}

void ThemeObject::setPrimaryColor(const QColor& color) {
    if (color == m_primaryColor)
        return;
    m_primaryColor = color;
    m_target = LightTheme(color).theme();
    // Calling start on a running animation does nothing, so without this stop a second change
    // during a fade would not begin again at 0.
    m_animation.stop();
    // Starts from the colours shown now, which may be halfway through a fade, so a quick second
    // change causes no jump.
    m_from = m_colors;
    m_to = ThemeColors::of(m_target);
    m_animation.start();
    emit primaryColorChanged();
}

// Text colours fade too: a button foreground going from white to black has channels of 128 at t =
// 0.5 (255 - 127.5, rounded). The signal follows the loop, so listeners see all colours at the
// same step.
void ThemeObject::blend(double t) {
    for (const auto& entry : ThemeColors::members())
        m_colors.*entry.second = lerpColor(m_from.*entry.second, m_to.*entry.second, t);
    emit colorsChanged();
}

// The work runs on the first call only and its result is kept, even an empty one, so a failed load
// is not retried. Qt's font database needs the application object, which must therefore exist
// before that call.
QString registerBundledFontFaces() {
    static const QString family = [] {
        QString first;
        for (const char* face : {"Regular", "Italic", "Medium", "SemiBold", "Bold"}) {
            QFile file(QStringLiteral(":/assets/fonts/IBMPlexSans-%1.woff").arg(QLatin1String(face)));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const int id = QFontDatabase::addApplicationFontFromData(sfntFromWoff(file.readAll()));
            // A face that cannot be opened or registered is passed over, and the first one that
            // yields a family name decides the result; later faces are still registered.
            if (id >= 0 && first.isEmpty())
                first = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return first;
    }();
    return family;
}

void useBundledFontFamily(const QString& family) {
    // The theme names the family as one word; the font files call it "IBM Plex Sans".
    const QString themeFamily = LightTheme(Qt::black).theme().fontFamily;
    // With no face registered the family is empty and no substitution is made, leaving the choice
    // of font to Qt. The substitution holds for the whole process.
    if (!family.isEmpty())
        QFont::insertSubstitution(themeFamily, family);
}

void loadBundledFonts() {
    useBundledFontFamily(registerBundledFontFaces());
}

} // namespace kiosk
