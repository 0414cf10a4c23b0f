#pragma once

// The information screen's state: the company information (asked once at the start and again at
// each appList event while it is still missing), the device information (every 2 seconds, each tick
// cancelling the previous one's requests), what the screen shows when, and the verification request
// (sent at most once per opening).
//
//   QML:  DesktopInformationState { id: info }        // starts when the component completes
//         StackView.onDeactivating: info.dispose()     // late results are dropped from then on
//         Repeater { model: info.deviceRows ... }      // [{key, label, value}]
//
// A result that arrives after the screen was left is dropped; a locked or missing device sends the
// user back to the home screen, which shows the locked-device dialog.

#include "api/api_error_message_enum.h"
#include "api/cancel_token.h"
#include "api/server_api.h"
#include "models/desktop_information_model.h"
#include "models/information_screen_model.h"
#include "screens/screen_lifetime.h"
#include "services/package_info/package_info_service.h"
#include "widgets/notices/connection_watcher.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariantList>
#include <chrono>
#include <memory>
#include <optional>

namespace kiosk {

class Translate;

// One row of an information table; the key names its label (getInformationLabel).
struct InformationRow {
    QString key;
    QString value;

    bool operator==(const InformationRow&) const = default;
};

enum class VerificationStatus { notSent, pending, sentSuccess };
enum class LinkType { tel, mail };

// The link a company row opens: the scheme ("tel" or "mailto") and the value as its path.
QString linkUri(LinkType type, const QString& value);

// The moment of "Last Successful Connection": the date as the skeleton yMMMd gives it in the locale,
// then hours, minutes and seconds (Hms).
QString formatLastConnected(const QDateTime& moment, const QString& localeName);

class DesktopInformationState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)
    // The connection status name NoConnectionMessage takes.
    Q_PROPERTY(QString bannerStatus READ bannerStatus NOTIFY changed)
    // [{key, label, value}] in table order.
    Q_PROPERTY(QVariantList deviceRows READ deviceRows NOTIFY changed)
    Q_PROPERTY(QVariantList serverRows READ serverRows NOTIFY changed)
    // The company information has been loaded and is not empty.
    Q_PROPERTY(bool hasCompanyInformation READ hasCompanyInformation NOTIFY changed)
    Q_PROPERTY(QString companyName READ companyName NOTIFY changed)
    Q_PROPERTY(QString companyAddress READ companyAddress NOTIFY changed)
    Q_PROPERTY(QString companyPhone READ companyPhone NOTIFY changed)
    Q_PROPERTY(QString companyEmail READ companyEmail NOTIFY changed)
    Q_PROPERTY(QString companyPhoneUri READ companyPhoneUri NOTIFY changed)
    Q_PROPERTY(QString companyEmailUri READ companyEmailUri NOTIFY changed)
    // "1. host:port", "2. ...".
    Q_PROPERTY(QStringList boosterLines READ boosterLines NOTIFY changed)
    Q_PROPERTY(QString appVersionText READ appVersionText NOTIFY changed)
    Q_PROPERTY(QString buildNumberText READ buildNumberText NOTIFY changed)
    Q_PROPERTY(QString copyrightText READ copyrightText CONSTANT)
    // "Boosters", the same in every language.
    Q_PROPERTY(QString boostersTitle READ boostersTitle CONSTANT)
    Q_PROPERTY(QString verifyCaption READ verifyCaption NOTIFY changed)
    Q_PROPERTY(bool verifyEnabled READ verifyEnabled NOTIFY changed)
    // How often the device information is asked for again; tests shorten it.
    Q_PROPERTY(int refreshIntervalMs READ refreshIntervalMs WRITE setRefreshIntervalMs NOTIFY refreshIntervalMsChanged)

public:
    static constexpr std::chrono::milliseconds kRefreshInterval{2000};
    static inline const QString kPrivacyPolicyUrl = QStringLiteral("https://www.velbrook.com/legal/privacy");

    explicit DesktopInformationState(QObject* parent = nullptr);
    ~DesktopInformationState() override;

    int refreshIntervalMs() const { return m_timer.interval(); }
    void setRefreshIntervalMs(int interval);

    // The localised label of a row key; the key itself for a key it does not know.
    static QString getInformationLabel(const QString& key, const Translate& texts);
    // The "Server Connection" value while connected.
    static QString _getServerConnection(const DesktopInformationModel& model);

    // Empty while no device information has been loaded.
    QList<InformationRow> _getDeviceSectionData() const;
    QList<InformationRow> _getServerSectionData(ConnectionStatus status) const;

    ConnectionStatus connectionStatus() const;
    bool isLoading() const;
    bool hasError() const { return m_loadError.has_value(); }
    std::optional<ApiErrorMessage> loadError() const { return m_loadError; }
    bool bannerShown() const;
    QString bannerStatus() const;
    QVariantList deviceRows() const;
    QVariantList serverRows() const;

    const std::optional<InformationScreenModel>& companyInformation() const { return m_companyInformation; }
    const std::optional<DesktopInformationModel>& deviceInformation() const { return m_deviceInformation; }
    const std::optional<VersionInfo>& versionInfo() const { return m_versionInfo; }
    bool hasCompanyInformation() const;
    QString companyName() const;
    QString companyAddress() const;
    QString companyPhone() const;
    QString companyEmail() const;
    QString companyPhoneUri() const;
    QString companyEmailUri() const;
    QStringList boosterLines() const;
    QString appVersionText() const;
    QString buildNumberText() const;
    QString copyrightText() const;
    QString boostersTitle() const;

    VerificationStatus verificationStatus() const { return m_verificationStatus; }
    QString verifyCaption() const;
    bool verifyEnabled() const { return m_verificationStatus == VerificationStatus::notSent; }

    // The "Verify Device" button: after the connection check, sends the verification request.
    Q_INVOKABLE void verify();
    // A company row's link.
    Q_INVOKABLE void openLink(const QString& uri);
    Q_INVOKABLE void openPrivacyPolicy();
    // The screen is leaving: stops the timer and the subscription and cancels the current tick.
    Q_INVOKABLE void dispose();

    QCoro::Task<> fetchCompanyInformation();
    QCoro::Task<> fetchInformation(std::shared_ptr<CancelToken> token);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    void refreshIntervalMsChanged();

private:
    bool shown() const { return !m_lifetime.ended(); }
    void refreshTick();
    // Re-reads the session's connection state (at each tick and appList event).
    void refreshConnection();
    // Awaits a request under the token and shows its answer in slot; a locked device leaves for the
    // home screen, other failures show the error.
    template <typename Model>
    QCoro::Task<> showAnswer(std::shared_ptr<CancelToken> token, QCoro::Task<Model> request,
                             std::optional<Model>& slot);
    template <typename Model> void loaded(std::optional<Model>& slot, Model model);
    void failed();
    // Leaves for the home screen after a locked or missing device, while the screen is shown.
    void leaveForHomeScreen();
    QCoro::Task<> sendVerification();

    ServerApi* m_serverApi = nullptr;
    QTimer m_timer;
    QMetaObject::Connection m_refreshSubscription;
    std::shared_ptr<CancelToken> m_refreshCancelToken;
    ScreenLifetime m_lifetime;
    ConnectionSnapshot m_connection;

    std::optional<InformationScreenModel> m_companyInformation;
    std::optional<DesktopInformationModel> m_deviceInformation;
    std::optional<ApiErrorMessage> m_loadError;
    std::optional<VersionInfo> m_versionInfo;
    VerificationStatus m_verificationStatus = VerificationStatus::notSent;
};

} // namespace kiosk
