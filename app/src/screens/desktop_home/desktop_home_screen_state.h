#pragma once

// The home screen's state: the catalogue and its filters, what the page shows when, and the
// screen's reactions to the session (reloads, the device-lock dialog, the tray icon).
//
//   DesktopHomeScreenState { id: home; appState: root.appState }
//   Component.onCompleted: home.start()    // built: first load, even in a hidden window
//   GridView { model: home.filesets }       // the filtered catalogue
//   Text { text: home.isLoading ? "-" : home.filteredCount }

#include "api/api_error_message_enum.h"
#include "api/server_api.h"
#include "models/fileset_catalogue.h"
#include "models/fileset_list_model.h"
#include "screens/desktop_home/category_tree_model.h"
#include "screens/kiosk_app.h"
#include "screens/screen_lifetime.h"
#include "utils/logging/logger.h"
#include "utils/search_and_filter/fileset_filter_proxy_model.h"
#include "screens/user_notifications.h"
#include "widgets/vpp/vpp_invitation_check.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <memory>
#include <optional>
#include <set>

namespace kiosk {

// Whether the tray icon is wanted after a catalogue fetch: the daemon's state is not known yet or
// says the device is enrolled, and there is something to show — a fileset, a lock or a missing
// report.
bool trayIconWanted(const std::optional<ControllerState>& state, bool hasFilesets, bool deviceLocked);

// What the tray tells of a loaded catalogue: requests in progress, and updates still to install.
struct TrayActivity {
    int runningRequests = 0;
    int updatesAvailable = 0;

    bool operator==(const TrayActivity&) const = default;
};

// The tray's activity of a list, counted whole at a reload and then kept up row by row.
class TrayActivityCount {
public:
    void recount(const QList<FilesetModel>& filesets);
    void update(int row, const FilesetModel& fileset);
    // The rows in a new order, target[row] being each row's new place; the counts stand.
    void reorder(const std::vector<qsizetype>& target);
    const TrayActivity& activity() const { return m_activity; }

private:
    enum class Kind : quint8 { none, runningRequest, updateAvailable };
    static Kind kindOf(const FilesetModel& fileset);
    void add(Kind kind, int count);

    QList<Kind> m_rows;
    TrayActivity m_activity;
};

// The sizes of the split view's two panes, kept in proportion to the window width.
class SplitPaneSizes {
public:
    static constexpr qreal kSidebarMinimum = 256;

    // Recomputes the sizes for a window this wide; false (nothing changed) when the width is the
    // last one or none at all.
    bool layout(qreal windowWidth);
    // The sizes after the user dragged the divider.
    void setSizes(qreal sidebar, qreal list);

    qreal sidebar() const { return m_sidebar; }
    qreal list() const { return m_list; }
    qreal listMinimum() const { return m_listMinimum; }

private:
    std::optional<qreal> m_lastWindowWidth;
    qreal m_sidebar = kSidebarMinimum;
    qreal m_list = 0;
    qreal m_listMinimum = 0;
};

class DesktopHomeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kiosk::KioskAppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QAbstractItemModel* filesets READ filesetsModel CONSTANT)
    Q_PROPERTY(int filteredCount READ filteredCount NOTIFY filteredCountChanged)
    Q_PROPERTY(kiosk::CategoryTreeModel* categories READ categoriesModel CONSTANT)
    // The locked-device dialog is on top: nothing of the catalogue is drawn behind it.
    Q_PROPERTY(bool bodyHidden READ bodyHidden NOTIFY bodyHiddenChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY filtersChanged)
    Q_PROPERTY(int selectedType READ selectedType NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList typeOptions READ typeOptions NOTIFY typeOptionsChanged)
    Q_PROPERTY(qreal sidebarScrollWidth READ sidebarScrollWidth NOTIFY sidebarScrollWidthChanged)
    Q_PROPERTY(qreal sidebarPaneSize READ sidebarPaneSize NOTIFY paneSizesChanged)
    Q_PROPERTY(qreal listPaneSize READ listPaneSize NOTIFY paneSizesChanged)
    Q_PROPERTY(qreal listPaneMinimum READ listPaneMinimum NOTIFY paneSizesChanged)

public:
    // The status control's values; -1 is "All Statuses".
    enum StatusChoice { AllStatuses = -1, Installed = 0, NotInstalled = 1 };
    Q_ENUM(StatusChoice)

    explicit DesktopHomeScreenState(QObject* parent = nullptr);
    ~DesktopHomeScreenState() override;

    KioskAppState* appState() const { return m_appState; }
    void setAppState(KioskAppState* appState);

    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_errorMessage.has_value(); }
    std::optional<ApiErrorMessage> errorMessage() const { return m_errorMessage; }
    QAbstractItemModel* filesetsModel() { return &m_shownFilesets; }
    int filteredCount() const { return m_shownFilesets.rowCount(); }
    CategoryTreeModel* categoriesModel() { return &m_categoryTree; }
    // The last loaded catalogue, unfiltered.
    const QList<FilesetModel>& filesets() const { return m_filesetList.filesets(); }
    SearchAndFilter& searchAndFilter() { return m_searchAndFilter; }
    UserNotifications& userNotifications() { return *m_notifications; }

    bool bodyHidden() const { return m_bodyHidden; }

    QString searchText() const { return m_searchAndFilter.searchFilter().value().value_or(QString()); }
    // FilesetType as int; FilesetType::all while no type is selected.
    int selectedType() const;
    // The type control's entries: "All Types", then the types of the loaded list, each as
    // {label, icon, type}.
    QVariantList typeOptions() const;

    qreal sidebarScrollWidth() const { return m_sidebarScrollWidth; }
    qreal sidebarPaneSize() const { return m_paneSizes.sidebar(); }
    qreal listPaneSize() const { return m_paneSizes.list(); }
    qreal listPaneMinimum() const { return m_paneSizes.listMinimum(); }

    // The page has been built: subscribes to the session and the navigator, loads the branding,
    // and starts the first catalogue load. Runs once.
    Q_INVOKABLE void start();

    Q_INVOKABLE void setSearchText(const QString& text);
    // FilesetType as int; FilesetType::all clears the type filter.
    Q_INVOKABLE void setTypeFilter(int type);
    Q_INVOKABLE void setStatusFilter(int status);

    Q_INVOKABLE void layoutPanes(qreal windowWidth);
    Q_INVOKABLE void setPaneSizes(qreal sidebar, qreal list);

    // The sidebar's horizontal scroll width: the tree re-measures after a toggle or a divider drag,
    // starting from zero so the width can shrink again.
    Q_INVOKABLE void syncHorizontalScrollWidth();
    Q_INVOKABLE void updateHorizontalScrollOffset(qreal maxScrollExtent);

    Q_INVOKABLE void pushDetailPage(qint64 filesetRevisionId);
    Q_INVOKABLE void pushInformationScreen();
    // Also the list items' reaction to a request refused because the device is locked or missing.
    Q_INVOKABLE void showLockedModal();

    // How a catalogue load shows itself: with the loading state (the first load, and returning
    // from a page), or quietly in place (a daemon report: the user's place on the page stays).
    enum class CatalogueLoad { withLoadingState, inPlace };
    QCoro::Task<> getFilesets(CatalogueLoad kind);
    // Reads the catalogue from the session, shows it and announces finished requests. In place,
    // after a report that changed a few filesets' entries of the catalogue shown, only those are
    // read and their rows replaced; filesets whose statuses alone changed cost no reading at all,
    // however many (their rows move when the new statuses change their order).
    QCoro::Task<> loadCatalogue(ServerApi& api, CatalogueLoad kind);
    // More filesets with changed entries than this are read with the whole catalogue.
    static constexpr qsizetype kMaxChangedInPlace = 64;

signals:
    void appStateChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void filteredCountChanged();
    void bodyHiddenChanged();
    void filtersChanged();
    void typeOptionsChanged();
    void sidebarScrollWidthChanged();
    void paneSizesChanged();
    // The horizontal scroll width was reset; the tree measures again once laid out.
    void horizontalScrollWidthResetRequested();

private:
    ServerApi& session() const;
    QCoro::Task<> asyncInit();
    QCoro::Task<> getUiSettings();
    QCoro::Task<> fetchFilesets(CatalogueLoad kind);
    QCoro::Task<> openLockedModal(bool missing);
    QCoro::Task<> pushInformationPage();
    void hideLockedModal();
    // Shows a loaded catalogue: the list, the category tree and the type control's entries.
    void applyCatalogue(FilesetCatalogue catalogue);
    // Takes what a report changed of the catalogue shown: new entries of listed filesets in their
    // rows, and the order that the new statuses of the statusIds filesets give. False (nothing
    // changed) when that takes more than moving rows, or `asked` entries were asked for and fewer came.
    bool applyChangedCatalogue(const QList<FilesetModel>& entries, qsizetype asked, const QList<qint64>& statusIds);
    // Takes new entries of listed filesets in their rows; false (nothing changed) when they would
    // change the arrangement.
    bool applyChangedFilesets(const QList<FilesetModel>& entries);
    void reportFilesetStatuses();
    void updateTrayIcon();
    void updateTrayActivity();
    // The root's current window wrapper (it changes with the window); none before the root is known.
    DesktopWindowManager* windowManager() const;
    void setLoading(bool loading);
    void setErrorMessage(std::optional<ApiErrorMessage> message);
    void onRoutesChanged();
    void onUpdate(ServerUpdate update);

    PrefixLogger m_log{QStringLiteral("[Desktop Home Screen] ")};
    QPointer<KioskAppState> m_appState;
    bool m_started = false;
    ScreenLifetime m_lifetime;
    std::shared_ptr<CancelToken> m_cancelToken;
    // A load waits for the daemon's first state: it will read the newest catalogue when it resumes,
    // so loads asked for meanwhile (one per connect and close) are not started beside it.
    bool m_loadWaiting = false;

    SearchAndFilter m_searchAndFilter;
    FilesetListModel m_filesetList;
    FilesetFilterProxyModel m_shownFilesets{m_searchAndFilter};
    CategoryTreeModel m_categoryTree{m_searchAndFilter};
    std::optional<FilesetCategories> m_categories;
    FilesetListOrder m_listOrder; // of the last whole load
    // The types typeOptions offers: a reload that finds the same ones leaves the menu alone.
    std::set<FilesetType> m_offeredTypes;
    // The session's catalogue version that the list shows; none while it shows none or failed.
    std::optional<quint64> m_shownCatalogue;
    bool m_isLoading = false;
    TrayActivityCount m_trayActivity;
    // A whole list is being taken: its row signals do not match the activity's rows until recounted.
    bool m_takingList = false;
    std::optional<ApiErrorMessage> m_errorMessage;
    bool m_bodyHidden = false;

    qreal m_sidebarScrollWidth = 0;
    SplitPaneSizes m_paneSizes;

    UserNotifications* m_notifications;
    std::unique_ptr<VppInvitationCheck> m_vppCheck;
};

} // namespace kiosk
