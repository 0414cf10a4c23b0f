#pragma once

// The one navigator of the window: a stack of routes, the home page at the bottom, pages and
// dialogs above it. The stack and its rules live here; a QML host (NavigatorHost) draws it.
//
//   Navigator& nav = Navigator::of(screenState);                  // the window's navigator
//   co_await nav.pushPage(Navigator::FilesetDetailsPage, {{"filesetId", id}}); // until popped
//   nav.redirectToHomeScreen();                                    // stops at the locked dialog
//
// The navigator never calls into QML: it asks for drawing through typed signals. The host names
// the QML file of each destination; a file is compiled when its destination is first opened, so
// the start compiles only the home screen (a test opens every destination, so a renamed file
// fails there).
//
// Without a host (in tests) routes are plain entries: the rules hold all the same.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariantMap>
#include <QQmlEngine>
#include <QUrl>
#include <memory>
#include <optional>

namespace kiosk {

inline constexpr auto kInitialRouteName = "/";
inline constexpr auto kLockedDeviceModalRoute = "lockedDeviceModalRoute";
inline constexpr auto kMissingDeviceModalRoute = "missingDeviceModalRoute";

class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY routesChanged)

public:
    // The pages and dialogs the app opens; the host names the file of each.
    enum Destination {
        FilesetDetailsPage,
        InformationPage,
        LockedDeviceDialog,
        ConfirmUninstallDialog,
        InstallationFailedDialog,
        VppLicenseNeededDialog,
        NotificationDialog,
        ConnectionErrorDialog,
        VppUserDialog,
    };
    Q_ENUM(Destination)

    struct DialogOptions {
        QString name;            // empty: an unnamed route
        bool dismissible = true; // a press outside the dialog closes it
        bool dimmed = true;      // false: a transparent barrier (a dialog stacked over another)
    };

    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

    // The window's navigator, for any object created by its QML engine.
    static Navigator& of(const QObject* context);
    static Navigator* create(QQmlEngine* engine, QJSEngine*);

    // The host's part: the QML file that draws a destination, and its answer to pageRequested or
    // dialogRequested, the item it drew for the route being pushed.
    Q_INVOKABLE void setComponentFile(Navigator::Destination destination, const QUrl& file);
    Q_INVOKABLE void routeDrawn(QObject* content);
    bool hasHost() const;

    int depth() const { return int(m_routes.size()); }

    // The name of the topmost route; none when that route is unnamed.
    std::optional<QString> getCurrentRoute() const;

    // Pushes a page and returns once it has been popped again.
    QCoro::Task<> pushPage(Destination destination, QVariantMap properties = {});
    QCoro::Task<> pushPage(QQmlComponent* component, QVariantMap properties = {});
    // Opens a dialog and returns the value it was popped with.
    QCoro::Task<QVariant> pushDialog(Destination destination, QVariantMap properties,
                                     DialogOptions options);
    QCoro::Task<QVariant> pushDialog(QQmlComponent* component, QVariantMap properties,
                                     DialogOptions options);

    // Pops the topmost route (not the home page), completing it with the result.
    Q_INVOKABLE void pop(const QVariant& result = {});
    // Pops the route whose drawn item is (or contains) this object, wherever it is in the stack;
    // a dialog's own buttons use it, so a dialog opened above it stays.
    Q_INVOKABLE void popRouteOf(QObject* content, const QVariant& result = {});

    // Pops routes until the top one is the locked-device dialog or the home page.
    Q_INVOKABLE void redirectToHomeScreen();

    // The drawn item of the topmost route, none for the home page or when drawn by no host.
    QObject* currentContent() const;

signals:
    void routesChanged();
    // A page was popped and the route now on top is a page; index 0 is the home page. Screens
    // that show a page re-read what they show (the route observer's "did pop next").
    void didPopNext(int pageIndex);

    // For the host: draw a route (answering with routeDrawn) or take a drawn one away.
    void pageRequested(QQmlComponent* component, const QVariantMap& properties);
    void dialogRequested(QQmlComponent* component, const QVariantMap& properties, bool dismissible,
                         bool dimmed);
    void pageRemoved(QObject* content);
    void dialogRemoved(QObject* content);

private:
    // The Component that draws a destination, compiled from the host's file on first use; none
    // when the host names no file for it or the file does not compile (both said in a warning).
    QQmlComponent* componentOf(Destination destination);
    struct Route;

    void pushRoute(std::shared_ptr<Route> route);
    void removeAt(qsizetype index, const QVariant& result);
    QHash<Destination, QUrl> m_componentFiles;
    QHash<Destination, QQmlComponent*> m_components; // compiled on first use, children of this
    Route* m_routeBeingDrawn = nullptr;
    QList<std::shared_ptr<Route>> m_routes;
};

// The route-observer side of the home screen and pages: pushDetailPage and friends.
namespace HomeScreenUtils {
// Pushes the details page of one fileset; returns once it has been popped again.
QCoro::Task<> pushDetailPage(const QObject* context, qint64 filesetRevisionId);
} // namespace HomeScreenUtils

} // namespace kiosk
