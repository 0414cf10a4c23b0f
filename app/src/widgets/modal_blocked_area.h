#pragma once

// The part of the window that a modal dialog covers. While `blocked` is set, assistive technology
// sees the area as an empty, invisible node: the controls inside it leave the accessibility tree
// (and the AT-SPI bus) without changing how anything is drawn, and come back when it is cleared.
// The keyboard is held by the dialog itself; this only keeps a screen reader from listing what
// the keyboard cannot reach.
//
//   ModalBlockedArea {
//       blocked: host.dialogCount > 0
//       Accessible.role: Accessible.Pane // makes the area a node of the tree
//       StackView { ... }
//   }
//
// Qt Quick's own item interface is not public, and `Accessible.ignored` on an item still lists
// its children, so the area brings its own interface through an accessibility factory.

#include <QQmlEngine>
#include <QQuickItem>

namespace kiosk {

class ModalBlockedArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool blocked READ isBlocked WRITE setBlocked NOTIFY blockedChanged)

public:
    explicit ModalBlockedArea(QQuickItem* parent = nullptr);

    bool isBlocked() const { return m_blocked; }
    void setBlocked(bool blocked);

signals:
    void blockedChanged();

private:
    bool m_blocked = false;
};

} // namespace kiosk
