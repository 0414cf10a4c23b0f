/*
 * Loads company and device information from the server API and serves it as ready-to-show texts,
 * rows and flags. The two are requested separately, but both end in showAnswer(), which stores the
 * answer, notes the failure or leaves the screen. The getters compute from the stored models at
 * each call, and one signal, changed(), tells QML to read them again. After dispose() has ended
 * m_lifetime, answers still under way are ignored, because the coroutines test a lifetime guard
 * after waiting.
 */
#include "screens/desktop_information/desktop_information_state.h"

#include "api/server_api_exception.h"
#include "gen_l10n/app_localizations.h"
#include "widgets/navigation_utils.h"
#include "services/registry/service_registry.h"
#include "widgets/notices/connection_watcher.h"
#include "widgets/open_url.h"
#include "widgets/snack_bar.h"

#include <QLocale>
#include <QUrl>
#include <cmath>

namespace kiosk {

namespace {

const QString kCopyrightHolder = QStringLiteral("© 2026 Velbrook GmbH.");

// The label is resolved while the list is built, and the key is passed along unchanged, so QML can
// tell rows apart without comparing translated text.
QVariantList rowsForQml(const QList<InformationRow>& rows) {
    const Translate& texts = translate();
    QVariantList list;
    for (const InformationRow& row : rows)
        list.append(QVariantMap{{QStringLiteral("key"), row.key},
                                {QStringLiteral("label"), DesktopInformationState::getInformationLabel(row.key, texts)},
                                {QStringLiteral("value"), row.value}});
    return list;
}

} // namespace

// The value goes in as a plain path and toEncoded() escapes what a URL cannot hold: "+49 30 123"
// with type tel becomes "tel:+49%2030%20123". Callers pass raw text; if they encoded it first, its
// percent signs would be encoded again.
QString linkUri(LinkType type, const QString& value) {
    QUrl uri;
    uri.setScheme(type == LinkType::tel ? QStringLiteral("tel") : QStringLiteral("mailto"));
    uri.setPath(value);
    return QString::fromUtf8(uri.toEncoded());
}

// QLocale supplies the month names, the pattern only their order and punctuation. With "en", 5
// March 2026 at 14:07:09 gives "Mar 5, 2026 14:07:09". The name is compared exactly, so a longer
// form such as "de_DE" would get the month-first default. The time is shown in the zone the
// QDateTime carries; nothing is converted here.
QString formatLastConnected(const QDateTime& moment, const QString& localeName) {
    // Qt has no date skeletons; the kiosk formats only in its own three locales, so these are the
    // CLDR patterns that the skeleton yMMMd resolves to in each of them.
    QString date = QStringLiteral("MMM d, yyyy");
    if (localeName == QLatin1String("de"))
        date = QStringLiteral("d. MMM yyyy");
    else if (localeName == QLatin1String("fr"))
        date = QStringLiteral("d MMM yyyy");
    return QLocale(localeName).toString(moment, date + QStringLiteral(" HH:mm:ss"));
}

// The timer is only configured here. A tick uses m_serverApi, which is null until
// componentComplete() sets it, so the start has to wait until then.
DesktopInformationState::DesktopInformationState(QObject* parent) : QObject(parent) {
    m_timer.setInterval(kRefreshInterval);
    connect(&m_timer, &QTimer::timeout, this, &DesktopInformationState::refreshTick);
}

// Covers destruction without an earlier dispose() from QML; after one, this call returns at once.
DesktopInformationState::~DesktopInformationState() {
    dispose();
}

void DesktopInformationState::setRefreshIntervalMs(int interval) {
    if (interval == m_timer.interval())
        return;
    m_timer.setInterval(interval); // a running timer starts its new interval now
    emit refreshIntervalMsChanged();
}

// QML has assigned the initial properties by now, so a refreshIntervalMs set there already applies
// when the timer starts.
void DesktopInformationState::componentComplete() {
    m_serverApi = &ServiceRegistry::of(this).serverApi();
    // Started once the page is on the navigator: a load that fails at once (a locked device) must
    // find the page there to leave it.
    QTimer::singleShot(0, this, [this] {
        // The page may have been disposed between queueing this call and running it.
        if (shown())
            fetchCompanyInformation();
    });
    // The connection is kept in a member so that dispose() can cut it while the object still
    // exists. Once company information has been stored, an appList event no longer requests it and
    // only re-reads the connection.
    m_refreshSubscription = connect(m_serverApi, &ServerApi::onUpdate, this, [this](ServerUpdate update) {
        if (update != ServerUpdate::appList)
            return;
        if (!m_companyInformation)
            fetchCompanyInformation();
        refreshConnection();
    });
    // The starting value that refreshConnection() compares later snapshots with.
    m_connection = ConnectionSnapshot::of(*m_serverApi);
    // The first tick comes a full interval after this, 2000 ms by default, and device information
    // is not requested before it.
    m_timer.start();
}

void DesktopInformationState::dispose() {
    if (m_lifetime.ended())
        return;
    // The lifetime ends before the token is cancelled, so a coroutine resumed by the cancellation
    // already finds its guard false and leaves the members alone.
    m_lifetime.end();
    m_timer.stop();
    disconnect(m_refreshSubscription);
    if (m_refreshCancelToken)
        m_refreshCancelToken->cancel();
}

// Cancelling the previous token first keeps requests from piling up when answers take longer than
// the interval. The fetch is not awaited: a QCoro task starts at once and runs on after the
// returned Task is dropped.
void DesktopInformationState::refreshTick() {
    if (m_refreshCancelToken)
        m_refreshCancelToken->cancel();
    m_refreshCancelToken = m_serverApi->newCancelToken();
    fetchInformation(m_refreshCancelToken);
    refreshConnection();
}

// Runs with each tick, so it emits only when one of the three compared fields differs; otherwise
// the bindings would be re-evaluated every two seconds for nothing. Another snapshot field that
// the screen comes to depend on has to join this comparison.
void DesktopInformationState::refreshConnection() {
    const ConnectionSnapshot now = ConnectionSnapshot::of(*m_serverApi);
    if (now.status == m_connection.status && now.stateKnown == m_connection.stateKnown &&
        now.enrolled == m_connection.enrolled)
        return;
    m_connection = now;
    emit changed();
}

void DesktopInformationState::leaveForHomeScreen() {
    if (shown())
        Navigator::of(this).redirectToHomeScreen();
}

// Shared ending of both information requests. The token and the request are taken by value so that
// they live in the coroutine frame across the wait. The slot is a reference to a member of this
// object, so it may be touched only while the guard holds. A cancellation is swallowed: it neither
// sets nor clears the error, since a newer request or dispose() has taken over.
template <typename Model>
QCoro::Task<> DesktopInformationState::showAnswer(std::shared_ptr<CancelToken> token, QCoro::Task<Model> request,
                                                  std::optional<Model>& slot) {
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    try {
        // Raced against the token: a request that a newer one cancels ends at once rather than
        // when the daemon answers or its time limit runs out.
        Model model = co_await awaitableOrCancelled(token, std::move(request));
        if (alive)
            loaded(slot, std::move(model));
    } catch (const ServerApiCancelledException&) {
    } catch (const ServerApiDeviceLockedException&) {
        if (alive)
            leaveForHomeScreen();
    } catch (const ServerApiException&) {
        if (alive)
            failed();
    }
}

// Uses whichever token is current, which is null until the first tick and afterwards the token of
// the latest tick. A tick that follows therefore cancels this request too.
QCoro::Task<> DesktopInformationState::fetchCompanyInformation() {
    const std::shared_ptr<CancelToken> token = m_refreshCancelToken;
    co_await showAnswer(token, m_serverApi->getGeneralInformation(token), m_companyInformation);
}

QCoro::Task<> DesktopInformationState::fetchInformation(std::shared_ptr<CancelToken> token) {
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    ServerApi& serverApi = *m_serverApi;
    // Waiting for the version is not tied to the token, so the guard must be tested before any
    // member is used again.
    const VersionInfo versionInfo = co_await ServiceRegistry::of(this).packageInfoService().getVersionInfo();
    if (!alive)
        co_return;
    // An empty optional differs from any value, so the first answer is always stored and
    // announced; later ones only if the version changed.
    if (m_versionInfo != versionInfo) {
        m_versionInfo = versionInfo;
        emit changed();
    }
    co_await showAnswer(token, serverApi.getDesktopGeneralInformation(token), m_deviceInformation);
}

// An unchanged answer is still processed while an error is showing, because the error has to be
// cleared. Both requests share m_loadError, so a successful answer to either one removes it.
template <typename Model> void DesktopInformationState::loaded(std::optional<Model>& slot, Model model) {
    // Most ticks bring what is shown already: nothing is re-rendered then.
    if (slot == model && !m_loadError)
        return;
    slot = std::move(model);
    m_loadError.reset();
    emit changed();
}

// Repeated failures emit only once. The models loaded earlier stay in place, so the rows remain
// available next to the error.
void DesktopInformationState::failed() {
    if (m_loadError == ApiErrorMessage::failedToFetchData)
        return;
    m_loadError = ApiErrorMessage::failedToFetchData;
    emit changed();
}

ConnectionStatus DesktopInformationState::connectionStatus() const {
    return m_connection.status;
}

// Company information is waited for only while connected; offline, the device information alone
// ends the loading state.
bool DesktopInformationState::isLoading() const {
    return !m_deviceInformation || (connectionStatus() == ConnectionStatus::connected && !m_companyInformation);
}

bool DesktopInformationState::bannerShown() const {
    return m_connection.bannerShown();
}

QString DesktopInformationState::bannerStatus() const {
    return connectionStatusName(m_connection.bannerStatus());
}

// The table holds pointers to member functions, not finished strings, so one static table serves
// whichever Translate is passed in. Its keys must match those used by the two section builders, or
// the raw key appears as the label.
QString DesktopInformationState::getInformationLabel(const QString& key, const Translate& texts) {
    using Label = QString (Translate::*)() const;
    static const QHash<QString, Label> labels{
        {QStringLiteral("device_name"), &Translate::name},
        {QStringLiteral("address"), &Translate::address},
        {QStringLiteral("version"), &Translate::clientVersion},
        {QStringLiteral("platform"), &Translate::platform},
        {QStringLiteral("model_version"), &Translate::modelVersion},
        {QStringLiteral("tickle_interval"), &Translate::tickleInterval},
        {QStringLiteral("file_check_interval"), &Translate::fileCheckInterval},
        {QStringLiteral("velbrook_server"), &Translate::velbrookServer},
        {QStringLiteral("ssl"), &Translate::ssl},
        {QStringLiteral("status"), &Translate::status},
        {QStringLiteral("server_connection"), &Translate::serverConnection},
        {QStringLiteral("last_connected"), &Translate::lastSuccessfulConnection},
    };
    const auto label = labels.constFind(key);
    return label == labels.cend() ? key : (texts.*label.value())();
}

// updatesFound counts only while connectedToServer is set.
QString DesktopInformationState::_getServerConnection(const DesktopInformationModel& model) {
    if (!model.connectedToServer)
        return translate().notConnected();
    return model.updatesFound ? translate().connectedUpdatesFound() : translate().connectedNoUpdates();
}

QList<InformationRow> DesktopInformationState::_getDeviceSectionData() const {
    if (!m_deviceInformation)
        return {};
    const DesktopInformationModel& device = *m_deviceInformation;
    // Seconds become whole minutes, rounded down: 150 gives "2 min", and 59 gives "0 min".
    const auto minutes = static_cast<qint64>(std::floor(double(device.fileCheckInterval) / 60));
    return {
        {QStringLiteral("device_name"), device.clientName},
        {QStringLiteral("address"), device.ipAddress},
        {QStringLiteral("version"), device.clientVersion},
        {QStringLiteral("platform"), device.clientPlatform},
        {QStringLiteral("model_version"),
         device.isArchived ? translate().clientIsArchived() : QString::number(device.modelNumber)},
        {QStringLiteral("tickle_interval"), QString::number(device.tickleInterval) + QStringLiteral(" s")},
        {QStringLiteral("file_check_interval"), QString::number(minutes) + QStringLiteral(" min")},
    };
}

// The model may date from before the connection was lost, so its status and connection texts are
// used only when the given status is connected. The address and the last successful connection are
// shown either way; the latter is empty if there was none.
QList<InformationRow> DesktopInformationState::_getServerSectionData(ConnectionStatus status) const {
    if (!m_deviceInformation)
        return {};
    const DesktopInformationModel& device = *m_deviceInformation;
    const bool connected = status == ConnectionStatus::connected;
    const QString notConnected = translate().notConnected();
    return {
        {QStringLiteral("velbrook_server"), device.serverAddress},
        {QStringLiteral("ssl"), translate().enabled()},
        {QStringLiteral("status"), connected ? device.currentStatus : notConnected},
        {QStringLiteral("server_connection"), connected ? _getServerConnection(device) : notConnected},
        {QStringLiteral("last_connected"),
         device.lastSuccessfulConnection
             ? formatLastConnected(*device.lastSuccessfulConnection, translate().localeName())
             : QString()},
    };
}

QVariantList DesktopInformationState::deviceRows() const {
    return rowsForQml(_getDeviceSectionData());
}

QVariantList DesktopInformationState::serverRows() const {
    return rowsForQml(_getServerSectionData(connectionStatus()));
}

bool DesktopInformationState::hasCompanyInformation() const {
    return m_companyInformation && !m_companyInformation->isEmpty();
}

QString DesktopInformationState::companyName() const {
    if (!m_companyInformation)
        return {};
    const InformationScreenModel& company = *m_companyInformation;
    // Without a short name the brackets are left out: "Example Ltd" instead of "Example Ltd (EX)".
    if (company.organizationShortName.isEmpty())
        return company.organizationName;
    return company.organizationName + QStringLiteral(" (") + company.organizationShortName + QLatin1Char(')');
}

QString DesktopInformationState::companyAddress() const {
    return m_companyInformation ? m_companyInformation->organizationAddress : QString();
}

QString DesktopInformationState::companyPhone() const {
    return m_companyInformation ? m_companyInformation->organizationPhone : QString();
}

QString DesktopInformationState::companyEmail() const {
    return m_companyInformation ? m_companyInformation->organizationEmail : QString();
}

QString DesktopInformationState::companyPhoneUri() const {
    return linkUri(LinkType::tel, companyPhone());
}

QString DesktopInformationState::companyEmailUri() const {
    return linkUri(LinkType::mail, companyEmail());
}

QStringList DesktopInformationState::boosterLines() const {
    QStringList lines;
    if (!m_deviceInformation)
        return lines;
    // Numbering starts at 1 while the index starts at 0. The address is inserted last, so a "%1"
    // inside it would stay as it is.
    for (qsizetype i = 0; i < m_deviceInformation->boosterAddresses.size(); ++i)
        lines.append(QStringLiteral("%1. %2").arg(i + 1).arg(m_deviceInformation->boosterAddresses[i]));
    return lines;
}

// Until the version has been read, the translated text is filled with an empty string.
QString DesktopInformationState::appVersionText() const {
    return translate().appVersion(m_versionInfo ? m_versionInfo->version : QString());
}

QString DesktopInformationState::buildNumberText() const {
    return translate().buildNumber(m_versionInfo ? m_versionInfo->sourceRevision : QString());
}

QString DesktopInformationState::copyrightText() const {
    return kCopyrightHolder + QLatin1Char(' ') + translate().allRightsReserved();
}

QString DesktopInformationState::boostersTitle() const {
    return translate().boosters();
}

QString DesktopInformationState::verifyCaption() const {
    switch (m_verificationStatus) {
    case VerificationStatus::notSent:
        return translate().verifyDevice();
    case VerificationStatus::pending:
        return translate().verifyRequestPending();
    case VerificationStatus::sentSuccess:
        return translate().verifyRequestAccepted();
    }
    // Each status returns above. A new enum value needs its own case, because reaching this point
    // is undefined behaviour.
    Q_UNREACHABLE();
}

// A press counts only in the notSent state, so nothing is sent while a request is pending or after
// one was accepted.
void DesktopInformationState::verify() {
    if (!verifyEnabled())
        return;
    checkConnection(this, [this] { sendVerification(); });
}

// The status becomes pending before the wait, which disables the button meanwhile. An ordinary
// failure returns it to notSent so that the user can try again; a locked device leaves it pending,
// as the screen is being left.
QCoro::Task<> DesktopInformationState::sendVerification() {
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    m_verificationStatus = VerificationStatus::pending;
    emit changed();
    try {
        co_await m_serverApi->verifyDevice();
        if (alive) {
            m_verificationStatus = VerificationStatus::sentSuccess;
            emit changed();
            showSnackBar(this, translate().verificationSentSuccessfully(), SnackBarType::success);
        }
    } catch (const ServerApiDeviceLockedException&) {
        if (alive)
            leaveForHomeScreen();
    } catch (const ServerApiException&) {
        if (alive) {
            m_verificationStatus = VerificationStatus::notSent;
            emit changed();
            showSnackBar(this, translate().verificationFailed(), SnackBarType::error);
        }
    }
}

void DesktopInformationState::openLink(const QString& uri) {
    openUrl(this, uri);
}

void DesktopInformationState::openPrivacyPolicy() {
    openUrl(this, kPrivacyPolicyUrl);
}

} // namespace kiosk
