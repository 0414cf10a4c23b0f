#include "desktop_home_screen_state.h"

#include "screens/fileset_details/report_fileset_status.h"
#include "widgets/navigation_utils.h"
#include "services/registry/service_registry.h"
#include "widgets/notices/connection_watcher.h"


namespace kiosk {

namespace {

// Runs a task nobody waits for; a failure it passes on ends up in the log instead of vanishing.
QCoro::Task<> runLogged(QCoro::Task<> task, PrefixLogger log) {
    try {
        // Task and logger came in by value, so this coroutine's frame keeps both until the wait
        // ends, even after the caller has returned.
        co_await std::move(task);
    } catch (const std::exception& error) {
        log.e(QStringLiteral("Unexpected error"), error);
    }
}

} // namespace

bool trayIconWanted(const std::optional<ControllerState>& state, bool hasFilesets, bool deviceLocked) {
    // An unset enrolled counts as not enrolled and hides the icon whatever else holds. With no
    // state at all this check is passed over, so a fileset or a lock is enough.
    if (state && !state->enrolled.value_or(false))
        return false;
    const bool missing = state && state->trackingState == TrackingState::missing;
    return hasFilesets || deviceLocked || missing;
}

TrayActivityCount::Kind TrayActivityCount::kindOf(const FilesetModel& fileset) {
    const FilesetStatus status = fileset.status();
    if (status == FilesetStatus::pendingInstallation || status == FilesetStatus::pendingUninstallation)
        return Kind::runningRequest;
    if (fileset.type() == FilesetType::update && status != FilesetStatus::installed)
        return Kind::updateAvailable;
    return Kind::none;
}

void TrayActivityCount::add(Kind kind, int count) {
    if (kind == Kind::runningRequest)
        m_activity.runningRequests += count;
    else if (kind == Kind::updateAvailable)
        m_activity.updatesAvailable += count;
}

void TrayActivityCount::recount(const QList<FilesetModel>& filesets) {
    m_activity = {};
    m_rows.resize(filesets.size());
    for (qsizetype row = 0; row < filesets.size(); ++row) {
        m_rows[row] = kindOf(filesets.at(row));
        add(m_rows[row], 1);
    }
}

void TrayActivityCount::update(int row, const FilesetModel& fileset) {
    const Kind kind = kindOf(fileset);
    add(std::exchange(m_rows[row], kind), -1);
    add(kind, 1);
}

void TrayActivityCount::reorder(const std::vector<qsizetype>& target) {
    QList<Kind> rows(m_rows.size());
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        rows[target[size_t(row)]] = m_rows.at(row);
    m_rows = std::move(rows);
}

bool SplitPaneSizes::layout(qreal windowWidth) {
    // A page not laid out yet has no width to share out.
    if (windowWidth <= 0 || m_lastWindowWidth == windowWidth)
        return false;
    // A first layout at width 1000 gives the sidebar 256 and the list 500. At 1500 the scale is
    // 1.5, giving 384 and 750; a sidebar dragged to 300 in between would become 450.
    if (!m_lastWindowWidth) {
        m_sidebar = kSidebarMinimum;
        m_list = windowWidth / 2;
    } else {
        const qreal scale = windowWidth / *m_lastWindowWidth;
        m_sidebar *= scale;
        m_list *= scale;
    }
    m_listMinimum = windowWidth / 2;
    m_lastWindowWidth = windowWidth;
    return true;
}

// The window width is left alone, so the next layout() scales these sizes from it. Sizes set
// before the first layout() are overwritten by its starting values.
void SplitPaneSizes::setSizes(qreal sidebar, qreal list) {
    m_sidebar = sidebar;
    m_list = list;
}

DesktopHomeScreenState::DesktopHomeScreenState(QObject* parent)
    : QObject(parent),
      m_notifications(new UserNotifications(
          {this, [this] { return windowManager(); }, [this] { return !filesets().isEmpty(); }}, this)) {
    m_shownFilesets.setSourceModel(&m_filesetList);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_shownFilesets, signal, this, &DesktopHomeScreenState::filteredCountChanged);
    connect(&m_shownFilesets, &QAbstractItemModel::modelReset, this, &DesktopHomeScreenState::filteredCountChanged);
    connect(&m_shownFilesets, &QAbstractItemModel::layoutChanged, this, &DesktopHomeScreenState::filteredCountChanged);
    // Every change of the search text or a filter re-renders; nothing is reloaded.
    connect(&m_searchAndFilter, &SearchAndFilter::changed, this, &DesktopHomeScreenState::filtersChanged);
    m_categoryTree.setOnToggle([this] { syncHorizontalScrollWidth(); });
    // A request's status changes without a reload (the list follows each tracker); so does the tray.
    connect(&m_filesetList, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (m_takingList)
                    return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    m_trayActivity.update(row, m_filesetList.filesetAt(row));
                updateTrayActivity();
            });
}

DesktopHomeScreenState::~DesktopHomeScreenState() {
    m_lifetime.end();
    if (m_cancelToken)
        m_cancelToken->cancel();
}

void DesktopHomeScreenState::setAppState(KioskAppState* appState) {
    if (appState == m_appState)
        return;
    m_appState = appState;
    emit appStateChanged();
}

ServerApi& DesktopHomeScreenState::session() const {
    return ServiceRegistry::of(this).serverApi();
}

void DesktopHomeScreenState::start() {
    if (m_started)
        return;
    m_started = true;
    ServerApi& api = session();
    m_cancelToken = api.newCancelToken();

    Navigator& navigator = Navigator::of(this);
    connect(&navigator, &Navigator::routesChanged, this, &DesktopHomeScreenState::onRoutesChanged);
    // Returning from a page pushed above the home page (details, information) reloads.
    connect(&navigator, &Navigator::didPopNext, this, [this](int pageIndex) {
        if (pageIndex == 0)
            runLogged(getFilesets(CatalogueLoad::withLoadingState), m_log);
    });
    onRoutesChanged();

    runLogged(asyncInit(), m_log);
    runLogged(getFilesets(CatalogueLoad::withLoadingState), m_log);

    m_vppCheck = std::make_unique<VppInvitationCheck>(
        api, ServiceRegistry::of(this).vppInvites(), [this] { return windowManager(); },
        [this] { return filesets().isEmpty(); });
    connect(m_vppCheck.get(), &VppInvitationCheck::failedToFetchData, this,
            [this] { setErrorMessage(ApiErrorMessage::failedToFetchData); });
    m_vppCheck->start();
}

QCoro::Task<> DesktopHomeScreenState::asyncInit() {
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    co_await getUiSettings();
    if (!alive)
        co_return;
    try {
        co_await m_notifications->initLocalNotifications();
    } catch (const std::exception& error) {
        // Without desktop notifications the catalogue must still follow the daemon.
        if (alive)
            m_log.e(QStringLiteral("Failed to initialise the desktop notifications"), error);
    }
    if (!alive)
        co_return;
    // Subscribed only once the settings and the notification set-up are through; the first load
    // does not depend on it, as start() begins that itself.
    connect(&session(), &ServerApi::onUpdate, this, &DesktopHomeScreenState::onUpdate);
    m_notifications->startUpdateUserNotifications();
}

QCoro::Task<> DesktopHomeScreenState::getUiSettings() {
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    const UiSettingsModel settings = co_await session().getUiSettings();
    // Either may have gone during the wait: the screen, or the root object, whose QPointer then
    // reads null.
    if (!alive || !m_appState)
        co_return;
    m_appState->onChangeUiSettings(settings);
    m_appState->tray().setUiSettings(settings);
    if (DesktopWindowManager* windowManager = m_appState->windowManager()) {
        co_await windowManager->setTitle(settings.kioskAppName);
    } else {
        // The page was built before the root knew its window: the title follows the window.
        connect(m_appState, &KioskAppState::windowChanged, this, [this, title = settings.kioskAppName] {
            if (DesktopWindowManager* windowManager = m_appState->windowManager())
                runLogged(windowManager->setTitle(title), m_log);
        }, Qt::SingleShotConnection);
    }
}

DesktopWindowManager* DesktopHomeScreenState::windowManager() const {
    return m_appState ? m_appState->windowManager() : nullptr;
}

void DesktopHomeScreenState::onUpdate(ServerUpdate update) {
    switch (update) {
    case ServerUpdate::appList:
        runLogged(getFilesets(CatalogueLoad::inPlace), m_log);
        break;
    case ServerUpdate::userNotifications:
        m_notifications->startUpdateUserNotifications();
        break;
    }
}

QCoro::Task<> DesktopHomeScreenState::getFilesets(CatalogueLoad kind) {
    // The request is dropped, not queued: a caller awaiting it resumes without a new catalogue.
    if (m_loadWaiting)
        co_return;
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    co_await fetchFilesets(kind);
    // Reached after a failed or locked load too, since fetchFilesets() handles those itself; the
    // tray then reflects the lock and the last loaded filesets.
    if (alive)
        updateTrayIcon();
}

QCoro::Task<> DesktopHomeScreenState::fetchFilesets(CatalogueLoad kind) {
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    const bool withLoadingState = kind == CatalogueLoad::withLoadingState;
    if (withLoadingState) {
        setErrorMessage(std::nullopt);
        // The tree makes way for the loading indicator and comes back collapsed.
        m_categoryTree.collapseAll();
        setLoading(true);
    }
    m_loadWaiting = true;
    try {
        co_await loadCatalogue(session(), kind);
        if (!alive)
            co_return;
        setErrorMessage(std::nullopt);
        hideLockedModal();
    } catch (const ServerApiCancelledException&) {
        // Only the screen's end cancels its token.
        co_return;
    } catch (const ServerApiDeviceLockedException&) {
        if (!alive)
            co_return;
        m_loadWaiting = false;
        m_shownCatalogue.reset();
        showLockedModal();
    } catch (const ServerApiException& error) {
        if (!alive)
            co_return;
        m_loadWaiting = false;
        m_shownCatalogue.reset();
        m_log.e(QStringLiteral("Failed to load the catalogue"), error);
        setErrorMessage(ApiErrorMessage::failedToFetchData);
    } catch (...) {
        if (alive) {
            m_loadWaiting = false;
            m_shownCatalogue.reset();
            if (withLoadingState)
                setLoading(false);
        }
        throw;
    }
    if (withLoadingState)
        setLoading(false);
}

QCoro::Task<> DesktopHomeScreenState::loadCatalogue(ServerApi& api, CatalogueLoad kind) {
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    const std::optional<CatalogueChange>& change = api.lastCatalogueChange();
    if (kind == CatalogueLoad::inPlace && m_shownCatalogue && change && change->since == *m_shownCatalogue &&
        change->filesetIds.size() <= kMaxChangedInPlace) {
        const quint64 version = api.catalogueVersion();
        const QList<qint64> ids = change->filesetIds;
        const QList<qint64> statusIds = change->statusIds;
        const QList<FilesetModel> entries = co_await api.getFilesets(ids, m_cancelToken);
        if (!alive)
            co_return;
        if (api.catalogueVersion() == version && applyChangedCatalogue(entries, ids.size(), statusIds)) {
            m_loadWaiting = false;
            m_shownCatalogue = version;
            co_return;
        }
        // Read whole below, still as the one load under way.
    }
    // Both start at once; each load writes its result when it completes.
    QCoro::Task<QList<FilesetModel>> filesetsTask = api.getFilesetsList(m_cancelToken);
    QCoro::Task<QList<FilesetCategoryModel>> categoriesTask = api.getCategories();
    QList<FilesetModel> filesets = co_await std::move(filesetsTask);
    const QList<FilesetCategoryModel> categories = co_await std::move(categoriesTask);
    if (!alive)
        co_return;
    m_loadWaiting = false;
    m_shownCatalogue = api.catalogueVersion();
    applyCatalogue(arrangeFilesetCatalogue(std::move(filesets), categories, m_searchAndFilter, &m_listOrder));
    reportFilesetStatuses();
}

bool DesktopHomeScreenState::applyChangedCatalogue(const QList<FilesetModel>& entries, qsizetype asked,
                                                   const QList<qint64>& statusIds) {
    if (entries.size() != asked)
        return false;
    QList<int> statusRows;
    QList<int> dueRows; // those with a finished request to announce
    if (statusIds.size() * 16 >= m_filesetList.rowCount()) {
        // Much of the list changed: its rows tell by their trackers, in order, with no look-up.
        statusRows = m_filesetList.takeRowsOfChangedTrackers(dueRows);
    } else {
        statusRows.reserve(statusIds.size());
        for (const qint64 id : statusIds) {
            const int row = m_filesetList.rowOf(id);
            if (row < 0)
                return false;
            statusRows.append(row);
        }
        dueRows = statusRows;
    }
    // The rows of changed statuses are announced by their trackers; the order may change.
    const std::optional<std::vector<qsizetype>> target =
        arrangementAfterStatusChanges(m_filesetList.filesets(), m_filesetList.titleRanks(), statusRows);
    if (!target || (!target->empty() && !entries.isEmpty()) || !applyChangedFilesets(entries))
        return false;
    for (const FilesetModel& entry : entries)
        reportFilesetStatus(this, entry);
    for (const int row : std::as_const(dueRows))
        reportFilesetStatus(this, m_filesetList.filesetAt(row));
    // An announcement changes its tracker once more.
    m_filesetList.placed(dueRows);
    if (!target->empty()) {
        m_filesetList.reorder(*target);
        // The rows' new statuses come with their announcement, as without a new order.
        m_trayActivity.reorder(*target);
    }
    return true;
}

bool DesktopHomeScreenState::applyChangedFilesets(const QList<FilesetModel>& entries) {
    if (entries.isEmpty())
        return true;
    QList<std::pair<int, FilesetModel>> rows;
    rows.reserve(entries.size());
    for (const FilesetModel& entry : entries) {
        const int row = m_filesetList.rowOf(entry.filesetRevisionId());
        if (row < 0)
            return false;
        rows.append({row, entry});
    }
    if (!keepsArrangement(m_filesetList.filesets(), rows))
        return false;
    m_filesetList.updateRows(std::move(rows));
    return true;
}

void DesktopHomeScreenState::applyCatalogue(FilesetCatalogue catalogue) {
    m_categories = std::move(catalogue.categories);
    m_takingList = true;
    m_filesetList.setFilesets(std::move(catalogue.filesets));
    m_takingList = false;
    m_trayActivity.recount(m_filesetList.filesets());
    m_shownFilesets.setCategories(&*m_categories);
    m_categoryTree.setCategories(&*m_categories);
    // A filter the load cleared has notified already; a reload that changed nothing emits nothing.
    if (const std::set<FilesetType>& offered = m_searchAndFilter.typeFilter().availableOptions(); offered != m_offeredTypes) {
        m_offeredTypes = offered;
        emit typeOptionsChanged();
    }
}

void DesktopHomeScreenState::reportFilesetStatuses() {
    for (const FilesetModel& fileset : filesets())
        reportFilesetStatus(this, fileset);
}

void DesktopHomeScreenState::updateTrayIcon() {
    if (!m_appState)
        return;
    ServerApi& api = session();
    const bool wanted = trayIconWanted(api.controllerState(), !filesets().isEmpty(), api.deviceLockedState()->locked);
    m_appState->tray().setVisible(wanted);
    updateTrayActivity();
}

void DesktopHomeScreenState::updateTrayActivity() {
    if (!m_appState)
        return;
    const TrayActivity& activity = m_trayActivity.activity();
    m_appState->tray().setActivity(activity.runningRequests, activity.updatesAvailable);
}

void DesktopHomeScreenState::setLoading(bool loading) {
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void DesktopHomeScreenState::setErrorMessage(std::optional<ApiErrorMessage> message) {
    // A repeat of the same message ends here, leaving the tree and the bindings untouched.
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    // A failed load leaves only "All Categories" in the sidebar.
    m_categoryTree.setCategories(m_errorMessage || !m_categories ? nullptr : &*m_categories);
    emit errorMessageChanged();
}

int DesktopHomeScreenState::selectedType() const {
    // No filter value reads as FilesetType::all, the reverse of setTypeFilter(), which turns that
    // choice into an empty filter.
    return static_cast<int>(m_searchAndFilter.typeFilter().value().value_or(FilesetType::all));
}

QVariantList DesktopHomeScreenState::typeOptions() const {
    QList<FilesetType> types{FilesetType::all};
    types.append(sortTypes(m_searchAndFilter.typeFilter().availableOptions()));
    QVariantList options;
    for (FilesetType type : types) {
        const TypeFilterMap option = getTypeFilterOption(type);
        options.append(QVariantMap{{QStringLiteral("label"), option.label},
                                   {QStringLiteral("icon"), option.icon},
                                   {QStringLiteral("value"), static_cast<int>(option.type)}});
    }
    return options;
}

void DesktopHomeScreenState::setSearchText(const QString& text) {
    m_searchAndFilter.searchFilter().set(text);
}

void DesktopHomeScreenState::setTypeFilter(int type) {
    if (type == static_cast<int>(FilesetType::all))
        m_searchAndFilter.typeFilter().reset();
    else
        m_searchAndFilter.typeFilter().set(static_cast<FilesetType>(type));
}

void DesktopHomeScreenState::setStatusFilter(int status) {
    switch (status) {
    case Installed:
        m_searchAndFilter.statusFilter().set(FilterStatus::installed);
        break;
    case NotInstalled:
        m_searchAndFilter.statusFilter().set(FilterStatus::notInstalled);
        break;
    // AllStatuses (-1) lands here, as does a number outside StatusChoice.
    default:
        m_searchAndFilter.statusFilter().reset();
        break;
    }
}

void DesktopHomeScreenState::layoutPanes(qreal windowWidth) {
    if (m_paneSizes.layout(windowWidth))
        emit paneSizesChanged();
}

void DesktopHomeScreenState::setPaneSizes(qreal sidebar, qreal list) {
    // No paneSizesChanged follows: the sizes come from the divider the user dragged, and the next
    // layoutPanes() scales them.
    m_paneSizes.setSizes(sidebar, list);
}

void DesktopHomeScreenState::syncHorizontalScrollWidth() {
    // The width drops to zero before the tree is asked to measure. The request goes out even if it
    // was zero already, because the rows may have changed all the same.
    if (m_sidebarScrollWidth != 0) {
        m_sidebarScrollWidth = 0;
        emit sidebarScrollWidthChanged();
    }
    emit horizontalScrollWidthResetRequested();
}

void DesktopHomeScreenState::updateHorizontalScrollOffset(qreal maxScrollExtent) {
    // A negative extent counts as nothing to scroll: -12 gives 0, while 40 stays 40.
    const qreal width = std::max<qreal>(0, maxScrollExtent);
    if (width == m_sidebarScrollWidth)
        return;
    m_sidebarScrollWidth = width;
    emit sidebarScrollWidthChanged();
}

void DesktopHomeScreenState::pushDetailPage(qint64 filesetRevisionId) {
    runLogged(HomeScreenUtils::pushDetailPage(this, filesetRevisionId), m_log);
}

void DesktopHomeScreenState::pushInformationScreen() {
    runLogged(pushInformationPage(), m_log);
}

QCoro::Task<> DesktopHomeScreenState::pushInformationPage() {
    co_await Navigator::of(this).pushPage(Navigator::InformationPage);
}

void DesktopHomeScreenState::showLockedModal() {
    Navigator& navigator = Navigator::of(this);
    navigator.redirectToHomeScreen();
    const auto& state = session().controllerState();
    const bool missing = state && state->trackingState == TrackingState::missing;
    // The redirect pops an open missing-device dialog, so that it is opened afresh. A dialog of
    // either kind on top now was opened by a reload that the redirect itself started (a page above
    // the home page was popped): one is enough.
    const std::optional<QString> top = navigator.getCurrentRoute();
    // With no current route the comparison fails for both names, so the dialog is opened.
    if (top == QLatin1String(kLockedDeviceModalRoute) || top == QLatin1String(kMissingDeviceModalRoute))
        return;
    runLogged(openLockedModal(missing), m_log);
}

QCoro::Task<> DesktopHomeScreenState::openLockedModal(bool missing) {
    Navigator::DialogOptions options;
    options.name = QLatin1String(missing ? kMissingDeviceModalRoute : kLockedDeviceModalRoute);
    options.dismissible = false;
    QVariantMap properties{{QStringLiteral("isMissing"), missing}};
    co_await Navigator::of(this).pushDialog(Navigator::LockedDeviceDialog, std::move(properties), std::move(options));
}

void DesktopHomeScreenState::hideLockedModal() {
    Navigator& navigator = Navigator::of(this);
    // Pops from the top until another route, or none, is current, so a lock dialog beneath some
    // other page stays. The loop relies on pop() changing the current route before it returns.
    for (;;) {
        const std::optional<QString> route = navigator.getCurrentRoute();
        if (route != QLatin1String(kLockedDeviceModalRoute) && route != QLatin1String(kMissingDeviceModalRoute))
            break;
        navigator.pop();
    }
}

void DesktopHomeScreenState::onRoutesChanged() {
    // Only the locked-device route hides the body; behind the missing-device dialog it stays
    // visible.
    const bool hidden = Navigator::of(this).getCurrentRoute() == QLatin1String(kLockedDeviceModalRoute);
    if (hidden == m_bodyHidden)
        return;
    m_bodyHidden = hidden;
    emit bodyHiddenChanged();
}

} // namespace kiosk
