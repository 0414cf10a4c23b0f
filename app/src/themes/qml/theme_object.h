#pragma once

// The theme as QML sees it: the colours of the light theme that the layouts draw with, the font and
// the text sizes, each a typed property (a misspelt name is an error, not undefined).
//
//   Rectangle { color: Theme.primary }
//   Text { font.family: Theme.fontFamily; font.pixelSize: Theme.bodyMediumSize }
//
// A new brand colour blends the old colours into the new ones over 200 ms; each step of the blend
// changes every colour at once and says so with one signal.

#include "themes/light_theme.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantAnimation>
#include <array>
#include <utility>

namespace kiosk {

// The colours QML draws with: colour scheme roles, the theme's own colours and the extra colours.
// A colour a layout needs and this list lacks is added here and as a property of ThemeObject.
struct ThemeColors {
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor tertiary;
    QColor surface;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor error;
    QColor screenBackground;
    QColor raisedButtonBackground;
    QColor raisedButtonDisabledBackground;
    QColor raisedButtonForeground;
    QColor raisedButtonDisabledForeground;
    QColor warningBackground;
    QColor warning;
    QColor warningBorder;
    QColor tooltipBackground;
    QColor attention;
    QColor success;
    QColor successBackground;
    QColor errorBackground;
    QColor textDark;
    QColor boxBackground;
    QColor boxBorder;
    QColor shimmerBase;
    QColor shimmerHighlight;

    static ThemeColors of(const ThemeData& theme);
    // Every colour with its name, for the blend and for tests.
    static const std::array<std::pair<const char*, QColor ThemeColors::*>, 28>& members();
};

class ThemeObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor screenBackground READ screenBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor raisedButtonBackground READ raisedButtonBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor raisedButtonDisabledBackground READ raisedButtonDisabledBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor raisedButtonForeground READ raisedButtonForeground NOTIFY colorsChanged)
    Q_PROPERTY(QColor raisedButtonDisabledForeground READ raisedButtonDisabledForeground NOTIFY colorsChanged)
    Q_PROPERTY(QColor warningBackground READ warningBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY colorsChanged)
    Q_PROPERTY(QColor warningBorder READ warningBorder NOTIFY colorsChanged)
    Q_PROPERTY(QColor tooltipBackground READ tooltipBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor attention READ attention NOTIFY colorsChanged)
    Q_PROPERTY(QColor success READ success NOTIFY colorsChanged)
    Q_PROPERTY(QColor successBackground READ successBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor errorBackground READ errorBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor textDark READ textDark NOTIFY colorsChanged)
    Q_PROPERTY(QColor boxBackground READ boxBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor boxBorder READ boxBorder NOTIFY colorsChanged)
    Q_PROPERTY(QColor shimmerBase READ shimmerBase NOTIFY colorsChanged)
    Q_PROPERTY(QColor shimmerHighlight READ shimmerHighlight NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY primaryColorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(qreal titleLargeSize READ titleLargeSize CONSTANT)
    Q_PROPERTY(qreal titleMediumSize READ titleMediumSize CONSTANT)
    Q_PROPERTY(qreal bodyLargeSize READ bodyLargeSize CONSTANT)
    Q_PROPERTY(qreal bodyMediumSize READ bodyMediumSize CONSTANT)
    Q_PROPERTY(qreal bodySmallSize READ bodySmallSize CONSTANT)
    Q_PROPERTY(qreal labelLargeSize READ labelLargeSize CONSTANT)
    Q_PROPERTY(qreal raisedButtonRadius READ raisedButtonRadius CONSTANT)
    Q_PROPERTY(qreal dialogRadius READ dialogRadius CONSTANT)

public:
    static constexpr int kChangeDurationMs = 200;

    explicit ThemeObject(QObject* parent = nullptr);
    static ThemeObject* create(QQmlEngine* engine, QJSEngine*);

    const ThemeColors& colors() const { return m_colors; }
    QColor primary() const { return m_colors.primary; }
    QColor onPrimary() const { return m_colors.onPrimary; }
    QColor secondary() const { return m_colors.secondary; }
    QColor tertiary() const { return m_colors.tertiary; }
    QColor surface() const { return m_colors.surface; }
    QColor onSurface() const { return m_colors.onSurface; }
    QColor onSurfaceVariant() const { return m_colors.onSurfaceVariant; }
    QColor outline() const { return m_colors.outline; }
    QColor outlineVariant() const { return m_colors.outlineVariant; }
    QColor error() const { return m_colors.error; }
    QColor screenBackground() const { return m_colors.screenBackground; }
    QColor raisedButtonBackground() const { return m_colors.raisedButtonBackground; }
    QColor raisedButtonDisabledBackground() const { return m_colors.raisedButtonDisabledBackground; }
    QColor raisedButtonForeground() const { return m_colors.raisedButtonForeground; }
    QColor raisedButtonDisabledForeground() const { return m_colors.raisedButtonDisabledForeground; }
    QColor warningBackground() const { return m_colors.warningBackground; }
    QColor warning() const { return m_colors.warning; }
    QColor warningBorder() const { return m_colors.warningBorder; }
    QColor tooltipBackground() const { return m_colors.tooltipBackground; }
    QColor attention() const { return m_colors.attention; }
    QColor success() const { return m_colors.success; }
    QColor successBackground() const { return m_colors.successBackground; }
    QColor errorBackground() const { return m_colors.errorBackground; }
    QColor textDark() const { return m_colors.textDark; }
    QColor boxBackground() const { return m_colors.boxBackground; }
    QColor boxBorder() const { return m_colors.boxBorder; }
    QColor shimmerBase() const { return m_colors.shimmerBase; }
    QColor shimmerHighlight() const { return m_colors.shimmerHighlight; }

    QColor primaryColor() const { return m_primaryColor; }
    // Starts the blend towards the theme of this brand colour.
    void setPrimaryColor(const QColor& color);
    QString fontFamily() const { return m_target.fontFamily; }
    qreal titleLargeSize() const { return m_target.textSizes.titleLarge; }
    qreal titleMediumSize() const { return m_target.textSizes.titleMedium; }
    qreal bodyLargeSize() const { return m_target.textSizes.bodyLarge; }
    qreal bodyMediumSize() const { return m_target.textSizes.bodyMedium; }
    qreal bodySmallSize() const { return m_target.textSizes.bodySmall; }
    qreal labelLargeSize() const { return m_target.textSizes.labelLarge; }
    qreal raisedButtonRadius() const { return m_target.raisedButton.cornerRadius; }
    qreal dialogRadius() const { return m_target.dialog.cornerRadius; }
    // The readable text colour on a background (see kiosk::textColorOn).
    Q_INVOKABLE QColor textColorOn(const QColor& background) const { return kiosk::textColorOn(background); }

signals:
    void colorsChanged();
    void primaryColorChanged();

private:
    void blend(double t);

    QColor m_primaryColor;
    ThemeData m_target;
    ThemeColors m_from;
    ThemeColors m_to;
    ThemeColors m_colors;
    QVariantAnimation m_animation;
};

// Loads the bundled IBM Plex Sans faces once and makes the theme's family name reach them.
void loadBundledFonts();
// The same in two steps: registering the faces (font config reads every face's coverage, ~8 ms)
// may run on any thread; the family name is then made to reach them on the GUI thread.
QString registerBundledFontFaces();
void useBundledFontFamily(const QString& family);

} // namespace kiosk
