/*
 * Loads the details of one fileset for a page, keeps them current and answers the page's reads
 * from them. componentComplete sets up the server link, then starts the first load from the event
 * loop; later loads come from appList updates. Both go through fetchFilesetDetails, which replaces
 * m_details, records an error or leaves for the home screen. The getters for fileset data work
 * from m_details at each call and give an empty, false or -1 value while it is unset. dispose ends
 * the lifetime that a waiting load checks before it touches the page again.
 */
#include "screens/desktop_fileset_details/desktop_fileset_details_state.h"

#include "api/server_api_exception.h"
#include "gen_l10n/app_localizations.h"
#include "screens/desktop_fileset_details/fileset_details_content.h"
#include "screens/fileset_details/report_fileset_status.h"
#include "services/registry/service_registry.h"
#include "widgets/navigation_utils.h"
#include "widgets/notices/connection_watcher.h"
#include "widgets/open_url.h"

#include <QRegularExpression>
#include <QTimer>

namespace kiosk {

DesktopFilesetDetailsState::DesktopFilesetDetailsState(QObject* parent) : QObject(parent) {}

DesktopFilesetDetailsState::~DesktopFilesetDetailsState() {
    dispose();
}

// Only stores and announces the id: a load reads m_filesetId when it sends its request, so the
// deferred first load takes the id set by then.
void DesktopFilesetDetailsState::setFilesetId(qint64 filesetId) {
    if (m_filesetId == filesetId)
        return;
    m_filesetId = filesetId;
    emit filesetIdChanged();
}

void DesktopFilesetDetailsState::componentComplete() {
    m_serverApi = &ServiceRegistry::of(this).serverApi();
    m_cancelToken = m_serverApi->newCancelToken();
    // Refreshes pass false: the content on the page stays while the new answer is awaited, without
    // a return to the loading state.
    m_refreshSubscription = connect(m_serverApi, &ServerApi::onUpdate, this, [this](ServerUpdate update) {
        if (update == ServerUpdate::appList)
            fetchFilesetDetails(false);
    });
    // The first load starts once the page has been drawn in its loading state.
    QTimer::singleShot(0, this, [this] {
        // The page may have been disposed of between the timer's start and this call.
        if (!m_lifetime.ended())
            fetchFilesetDetails(true);
    });
}

// May run more than once, as the destructor calls it too; only the first call acts. The lifetime
// ends before the token is cancelled, so a load resumed by the cancelling already finds the page
// ended. The token is null if componentComplete never ran.
void DesktopFilesetDetailsState::dispose() {
    if (m_lifetime.ended())
        return;
    m_lifetime.end();
    disconnect(m_refreshSubscription);
    disconnect(m_trackerConnection);
    if (m_cancelToken)
        m_cancelToken->cancel();
}

QCoro::Task<> DesktopFilesetDetailsState::fetchFilesetDetails(bool withLoadingState) {
    // One load at a time: a request that comes while another is awaited is dropped, not queued.
    if (m_loadWaiting)
        co_return;
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    // Starts the page afresh: old content and error are cleared and the description is folded
    // again before the request goes out.
    if (withLoadingState) {
        m_isLoading = true;
        m_errorMessage.reset();
        m_details.reset();
        m_isExpanded = false;
        emit loadingChanged();
        emit detailsChanged();
        emit expandedChanged();
    }

    ServerApi& serverApi = *m_serverApi;
    std::optional<FilesetDetailsModel> details;
    bool leave = false;
    bool failed = false;
    m_loadWaiting = true;
    try {
        details.emplace(co_await serverApi.getFilesetDetails(m_filesetId, m_cancelToken));
    } catch (const ServerApiCancelledException&) {
        // dispose cancels this token, so the page is ending and no member is touched here.
        co_return;
    } catch (const ServerApiDeviceLockedException&) {
        // The home screen reloads and shows the locked-device dialog.
        leave = true;
    } catch (const ServerApiNotFoundException&) {
        // The fileset is no longer in the catalogue.
        leave = true;
    } catch (const ServerApiException&) {
        failed = true;
    }
    // The page can be gone after the await. Until this check passes only locals may be used, which
    // is why the handlers above set flags and leave the members alone.
    if (!alive)
        co_return;
    m_loadWaiting = false;
    if (leave) {
        Navigator::of(this).redirectToHomeScreen();
        co_return;
    }
    if (failed)
        m_errorMessage = ApiErrorMessage::failedToFetchData;
    if (details) {
        m_errorMessage.reset();
        // An answer with the same content keeps the held details and their tracker connection, and
        // detailsChanged stays silent.
        if (!m_details || !m_details->sameContent(*details)) {
            m_details = std::move(details);
            // The status row follows the tracker between reloads.
            disconnect(m_trackerConnection);
            // Forwards the tracker's signal as detailsChanged, with no new request. The handle
            // holds one connection, so the previous one is cut before it is overwritten; dispose
            // could not reach it afterwards.
            m_trackerConnection = connect(&m_details->statusModel(), &FilesetInstallationStatusModel::changed, this,
                                          &DesktopFilesetDetailsState::detailsChanged);
            emit detailsChanged();
        }
        // Runs after every successful load, also when the content was the same.
        reportFilesetStatus(this, *m_details);
    } else {
        // A failed refresh also takes away the details shown until now; the error message is
        // already set when listeners hear of it.
        m_details.reset();
        emit detailsChanged();
    }
    // Cleared last, so listeners of loadingChanged find the details or the error in place.
    m_isLoading = false;
    emit loadingChanged();
}

QVariant DesktopFilesetDetailsState::fileset() const {
    return m_details ? QVariant::fromValue(*m_details) : QVariant();
}

QString DesktopFilesetDetailsState::title() const {
    return m_details ? m_details->title() : QString();
}

QString DesktopFilesetDetailsState::publisher() const {
    return m_details ? m_details->publisher().value_or(QString()) : QString();
}

QString DesktopFilesetDetailsState::iconUrl() const {
    return m_details ? m_details->iconUrl().value_or(QString()) : QString();
}

QByteArray DesktopFilesetDetailsState::iconData() const {
    return m_details ? m_details->iconData().value_or(QByteArray()) : QByteArray();
}

QString DesktopFilesetDetailsState::rebootMode() const {
    // Missing details and a missing mode both count as none, which gives an empty string.
    switch (m_details ? m_details->rebootMode().value_or(FilesetRebootMode::none) : FilesetRebootMode::none) {
    case FilesetRebootMode::soft:
        return QStringLiteral("soft");
    case FilesetRebootMode::hard:
        return QStringLiteral("hard");
    case FilesetRebootMode::none:
        break;
    }
    return {};
}

QString DesktopFilesetDetailsState::rebootText() const {
    const QString mode = rebootMode();
    if (mode == QLatin1String("soft"))
        return translate().installationRequiresRestart();
    if (mode == QLatin1String("hard"))
        return translate().deviceWillRestartDuringInstallation();
    return {};
}

QString DesktopFilesetDetailsState::statusKind() const {
    if (!m_details)
        return {};
    switch (filesetStatusDisplay(*m_details).kind) {
    case FilesetStatusDisplay::Kind::none:
        return {};
    case FilesetStatusDisplay::Kind::dependencyProblem:
        return QStringLiteral("dependencyProblem");
    case FilesetStatusDisplay::Kind::failure:
        return QStringLiteral("failure");
    case FilesetStatusDisplay::Kind::installed:
        return QStringLiteral("installed");
    case FilesetStatusDisplay::Kind::progress:
        return QStringLiteral("progress");
    }
    // Each kind returns above. A new kind needs its own case, because reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

QString DesktopFilesetDetailsState::statusText() const {
    return m_details ? filesetStatusDisplay(*m_details).text : QString();
}

// -1 means there is no percentage to show, which keeps it apart from a real 0.
int DesktopFilesetDetailsState::statusProgress() const {
    return m_details ? filesetStatusDisplay(*m_details).progressPercent.value_or(-1) : -1;
}

bool DesktopFilesetDetailsState::hasDescription() const {
    return m_details && !m_details->description().isEmpty();
}

bool DesktopFilesetDetailsState::descriptionIsHtml() const {
    return m_details && DescriptionText(m_details->description()).isHtml();
}

bool DesktopFilesetDetailsState::descriptionIsLong() const {
    return m_details && DescriptionText(m_details->description()).isLong();
}

QString DesktopFilesetDetailsState::fullDescription() const {
    return m_details ? DescriptionText(m_details->description()).fullView() : QString();
}

QString DesktopFilesetDetailsState::foldedDescription() const {
    return m_details ? DescriptionText(m_details->description()).foldedView() : QString();
}

QVariantList DesktopFilesetDetailsState::informationItems() const {
    QVariantList items;
    if (!m_details)
        return items;
    // The reader finds these values by key text, so renaming a key breaks it without a compile
    // error.
    for (const FilesetInformationItem& item : filesetInformationItems(*m_details))
        items.append(QVariantMap{{QStringLiteral("icon"), item.icon},
                                 {QStringLiteral("label"), item.label},
                                 {QStringLiteral("value"), item.value}});
    return items;
}

QString DesktopFilesetDetailsState::informationHeading() const {
    return translate().information();
}

bool DesktopFilesetDetailsState::reinstallShown() const {
    // The namespace is needed: the bare name would find this member, which takes no argument, and
    // not compile.
    return m_details && kiosk::reinstallShown(*m_details);
}

bool DesktopFilesetDetailsState::goToAppStoreShown() const {
    return m_details && kiosk::goToAppStoreShown(*m_details);
}

void DesktopFilesetDetailsState::toggleExpanded() {
    m_isExpanded = !m_isExpanded;
    emit expandedChanged();
}

void DesktopFilesetDetailsState::reinstall() {
    if (!m_details)
        return;
    // The id is copied now, since a reload may replace or clear m_details before the callback
    // runs.
    const qint64 id = m_details->filesetRevisionId();
    checkConnection(this, [this, id] { sendReinstall(id); });
}

// After the await only the parameter and the caught error are used, no member, so no lifetime
// guard is taken.
QCoro::Task<> DesktopFilesetDetailsState::sendReinstall(qint64 filesetId) {
    ServerApi& serverApi = *m_serverApi;
    try {
        co_await serverApi.reinstallFileset(filesetId);
    } catch (const ServerApiException& error) {
        // Nothing is shown for this button; the status display changes with the next reload.
        qWarning().noquote() << "Reinstalling" << filesetId << "failed:" << error.toString();
    }
}

void DesktopFilesetDetailsState::goToAppStore() {
    if (!m_details || !m_details->itunesStoreUrl())
        return;
    // Copied for the same reason as the id in reinstall: the callback must not depend on m_details
    // still being set.
    const QString address = *m_details->itunesStoreUrl();
    checkConnection(this, [this, address] { openUrl(this, address); });
}

// Accepts only text that begins with http or https in lower case and has a dot in its host,
// followed by a short label. A leading space, another scheme or a bare localhost is refused.
bool DesktopFilesetDetailsState::_isUrl(const QString& text) {
    // "\z" where the usual pattern has "$": the address must end the text, not just a line of it.
    static const QRegularExpression url(QStringLiteral(
        R"(^https?:\/\/(?:www\.)?[-a-zA-Z0-9@:%._\+~#=]{1,256}\.[a-zA-Z0-9()]{1,6}\b(?:[-a-zA-Z0-9()@:%_\+.~#?&\/=]*)\z)"));
    return url.match(text).hasMatch();
}

bool DesktopFilesetDetailsState::_openUrl(const QString& text) {
    if (_isUrl(text))
        openUrl(this, text);
    return false;
}

} // namespace kiosk
