#include "modal_blocked_area.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>

namespace kiosk {

namespace {

// The nearest item at or below `item`'s children that assistive technology knows (Qt Quick gives
// an interface only to items with accessible content), in child order, as Qt Quick lists them.
void collectAccessibleChildren(const QQuickItem* item, QList<QAccessibleInterface*>& found) {
    for (QQuickItem* child : item->childItems()) {
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child))
            found.append(accessible);
        else
            collectAccessibleChildren(child, found);
    }
}

class ModalBlockedAreaAccessible : public QAccessibleObject {
public:
    explicit ModalBlockedAreaAccessible(ModalBlockedArea* area) : QAccessibleObject(area) {}

    QAccessibleInterface* parent() const override {
        const QQuickItem* area = item();
        QQuickWindow* window = area->window();
        const QQuickItem* root = window ? window->contentItem() : nullptr;
        for (QQuickItem* above = area->parentItem(); above && above != root; above = above->parentItem()) {
            if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(above))
                return accessible;
        }
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> all = children();
        return index >= 0 && index < all.size() ? all.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QList<QAccessibleInterface*> all = children();
        // The last child is drawn on top.
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if ((*it)->rect().contains(x, y))
                return *it;
        }
        return nullptr;
    }

    QAccessible::Role role() const override { return QAccessible::Pane; }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = item()->isBlocked() || !item()->isVisible();
        return state;
    }

    QString text(QAccessible::Text) const override { return {}; }

    QRect rect() const override {
        const QQuickItem* area = item();
        const QWindow* window = area->window();
        if (!window)
            return {};
        const QRectF scene = area->mapRectToScene(area->boundingRect());
        return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QWindow* window() const override { return item()->window(); }

private:
    ModalBlockedArea* item() const { return static_cast<ModalBlockedArea*>(object()); }

    QList<QAccessibleInterface*> children() const {
        QList<QAccessibleInterface*> found;
        if (!item()->isBlocked())
            collectAccessibleChildren(item(), found);
        return found;
    }
};

QAccessibleInterface* modalBlockedAreaFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(ModalBlockedArea::staticMetaObject.className()))
        return nullptr;
    return new ModalBlockedAreaAccessible(static_cast<ModalBlockedArea*>(object));
}

} // namespace

ModalBlockedArea::ModalBlockedArea(QQuickItem* parent) : QQuickItem(parent) {
    // Before the first area can be asked for its interface (an item's Accessible properties
    // announce it as soon as they are set).
    static const bool factoryInstalled = (QAccessible::installFactory(modalBlockedAreaFactory), true);
    Q_UNUSED(factoryInstalled)
}

void ModalBlockedArea::setBlocked(bool blocked) {
    if (m_blocked == blocked)
        return;
    m_blocked = blocked;
    // Clients that keep a copy of the tree drop or fetch the area's children again.
    QAccessibleEvent shown(this, blocked ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
    emit blockedChanged();
}

} // namespace kiosk
