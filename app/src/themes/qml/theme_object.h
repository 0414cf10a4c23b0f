#pragma once

// The theme as QML sees it: every colour of the light theme by name, the font and text sizes.
//
//   Rectangle { color: Theme.colors.primary }
//   Text { font.family: Theme.fontFamily; font.pixelSize: Theme.textSizes.bodyMedium }
//
// A new brand colour blends the old colours into the new ones over 200 ms.

#include "themes/light_theme.h"

#include <QObject>
#include <QVariantAnimation>
#include <QVariantMap>
#include <QQmlEngine>

namespace kiosk {

class ThemeObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    // Colour scheme roles ("primary", "onSurface", ...), the theme's own colours
    // ("screenBackground", "raisedButtonBackground", ...) and the extra colours ("success", ...).
    Q_PROPERTY(QVariantMap colors READ colors NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY primaryColorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QVariantMap textSizes READ textSizes CONSTANT)
    Q_PROPERTY(qreal raisedButtonRadius READ raisedButtonRadius CONSTANT)
    Q_PROPERTY(qreal dialogRadius READ dialogRadius CONSTANT)

public:
    static constexpr int kChangeDurationMs = 200;

    explicit ThemeObject(QObject* parent = nullptr);
    static ThemeObject* create(QQmlEngine* engine, QJSEngine*);

    // Every colour of a theme under the name QML uses for it.
    static QVariantMap colorTable(const ThemeData& theme);

    const QVariantMap& colors() const { return m_colors; }
    QColor primaryColor() const { return m_primaryColor; }
    // Starts the blend towards the theme of this brand colour.
    void setPrimaryColor(const QColor& color);
    QString fontFamily() const;
    QVariantMap textSizes() const;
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
    QVariantMap m_from;
    QVariantMap m_to;
    QVariantMap m_colors;
    QVariantAnimation m_animation;
};

// Loads the bundled IBM Plex Sans faces once and makes the theme's family name reach them.
void loadBundledFonts();

} // namespace kiosk
