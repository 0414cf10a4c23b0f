/*
 * Gives QML the light theme as a map of named colours and fades that map when the brand colour
 * changes. setPrimaryColor() builds the new theme and fixes both ends of the fade, m_from and
 * m_to. The animation then drives blend(), which writes the mix into m_colors and notifies QML.
 * Separately, loadBundledFonts() registers the font faces and links them to the family name the
 * theme uses.
 */
#include "themes/qml/theme_object.h"

#include "data/default_ui_settings.h"
#include "themes/custom_colors.h"

#include <QFont>
#include <QFontDatabase>

namespace kiosk {

// Later initialisers read earlier members, so the declaration order in the class matters. m_colors
// starts equal to m_to, so the first theme shows without a fade.
ThemeObject::ThemeObject(QObject* parent)
    : QObject(parent), m_primaryColor(defaultUiSettingsData().primaryColor),
      m_target(LightTheme(m_primaryColor).theme()), m_to(colorTable(m_target)), m_colors(m_to) {
    m_animation.setDuration(kChangeDurationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { blend(value.toDouble()); });
}

// As parent, the engine deletes the object when it is destroyed itself.
ThemeObject* ThemeObject::create(QQmlEngine* engine, QJSEngine*) {
    return new ThemeObject(engine);
}

// A repeated name would overwrite the earlier colour, so names must be unique across all groups.
// The keys are the same for every theme, which blend() depends on.
QVariantMap ThemeObject::colorTable(const ThemeData& theme) {
    QVariantMap table;
    for (const ColorScheme::Role& role : ColorScheme::roles())
        table.insert(QString::fromLatin1(role.name), theme.colorScheme.*role.member);
    table.insert(QStringLiteral("screenBackground"), theme.screenBackground);
    table.insert(QStringLiteral("tabSelectedLabel"), theme.tabBar.selectedLabel);
    table.insert(QStringLiteral("tabUnselectedLabel"), theme.tabBar.unselectedLabel);
    table.insert(QStringLiteral("progressIndicator"), theme.progressIndicator);
    table.insert(QStringLiteral("floatingActionButton"), theme.floatingActionButton.background);
    table.insert(QStringLiteral("raisedButtonBackground"), theme.raisedButton.background);
    table.insert(QStringLiteral("raisedButtonDisabledBackground"), theme.raisedButton.disabledBackground);
    table.insert(QStringLiteral("raisedButtonForeground"), theme.raisedButton.foreground);
    table.insert(QStringLiteral("raisedButtonDisabledForeground"), theme.raisedButton.disabledForeground);
    table.insert(QStringLiteral("titleBarBackground"), theme.titleBar.background);
    table.insert(QStringLiteral("titleBarForeground"), theme.titleBar.foreground);
    table.insert(QStringLiteral("bottomSheetBackground"), theme.bottomSheet.background);
    const CustomColors& custom = theme.customColors;
    const std::pair<const char*, QColor> customTable[] = {
        {"warningBackground", custom.warningBackground}, {"warning", custom.warning},
        {"warningBorder", custom.warningBorder},         {"tooltipBackground", custom.tooltipBackground},
        {"attention", custom.attention},                 {"success", custom.success},
        {"successBackground", custom.successBackground}, {"errorBackground", custom.errorBackground},
        {"textDark", custom.textDark},                   {"boxBackground", custom.boxBackground},
        {"boxBorder", custom.boxBorder},                 {"shimmerBase", custom.shimmerBase},
        {"shimmerHighlight", custom.shimmerHighlight},
    };
    for (const auto& [name, color] : customTable)
        table.insert(QString::fromLatin1(name), color);
    return table;
}

void ThemeObject::setPrimaryColor(const QColor& color) {
    if (color == m_primaryColor)
        return;
    m_primaryColor = color;
    m_target = LightTheme(color).theme();
    // Stopped before the ends change, so no step mixes old and new ones. m_colors may be partway
    // through an earlier fade; starting from it avoids a visible jump.
    m_animation.stop();
    m_from = m_colors;
    m_to = colorTable(m_target);
    m_animation.start();
    emit primaryColorChanged();
}

// Mixes from the fixed ends each time, so rounding errors don't build up. A channel going from 4
// to 217 is 110.5 at t = 0.5 and becomes 111.
void ThemeObject::blend(double t) {
    for (auto it = m_to.cbegin(); it != m_to.cend(); ++it)
        m_colors[it.key()] = lerpColor(m_from.value(it.key()).value<QColor>(), it.value().value<QColor>(), t);
    emit colorsChanged();
}

// The property is CONSTANT, which holds because LightTheme sets the same family for every brand
// colour, as it does the text sizes and radii.
QString ThemeObject::fontFamily() const {
    return m_target.fontFamily;
}

QVariantMap ThemeObject::textSizes() const {
    const TextSizes& sizes = m_target.textSizes;
    return {{QStringLiteral("titleLarge"), sizes.titleLarge},   {QStringLiteral("titleMedium"), sizes.titleMedium},
            {QStringLiteral("bodyLarge"), sizes.bodyLarge},     {QStringLiteral("bodyMedium"), sizes.bodyMedium},
            {QStringLiteral("bodySmall"), sizes.bodySmall},     {QStringLiteral("labelLarge"), sizes.labelLarge}};
}

// Needs a QGuiApplication, as QFontDatabase does. The static makes later calls do nothing, even if
// no face loaded.
void loadBundledFonts() {
    static const bool loaded = [] {
        QString family;
        for (const char* face : {"Regular", "Italic", "Medium", "SemiBold", "Bold"}) {
            const int id = QFontDatabase::addApplicationFont(
                QStringLiteral(":/assets/fonts/IBMPlexSans-%1.woff2").arg(QLatin1String(face)));
            // A failed load returns -1. The first face to yield a family name supplies it; if none
            // does, no substitution is made.
            if (id >= 0 && family.isEmpty())
                family = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        // The theme names the family as one word; the font files call it "IBM Plex Sans".
        if (!family.isEmpty())
            QFont::insertSubstitution(LightTheme(Qt::black).theme().fontFamily, family);
        return true;
    }();
    Q_UNUSED(loaded)
}

} // namespace kiosk
