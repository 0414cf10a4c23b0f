#pragma once

// The details screen's state: loads one fileset, reloads it at every catalogue change, and leaves
// for the home screen when the fileset is gone or the device is locked or missing.
//
//   QML:  DesktopFilesetDetailsState { id: state; filesetId: screen.filesetId }
//         FilesetActions { fileset: state.fileset; showSplitActions: false }
//
// A result that arrives after the screen was left is dropped.

#include "api/api_error_message_enum.h"
#include "api/cancel_token.h"
#include "models/fileset_model.h"
#include "screens/screen_lifetime.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariant>
#include <memory>
#include <optional>

namespace kiosk {

class ServerApi;

class DesktopFilesetDetailsState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A JavaScript number in QML, where Qt 6.4's tools know no 64-bit integer; ids stay far below 2^53.
    Q_PROPERTY(double filesetId READ filesetIdNumber WRITE setFilesetIdNumber NOTIFY filesetIdChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY loadingChanged)
    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY detailsChanged)
    // A QVariant holding the kiosk::FilesetDetailsModel, for FilesetActions.
    Q_PROPERTY(QVariant fileset READ fileset NOTIFY detailsChanged)
    Q_PROPERTY(QString title READ title NOTIFY detailsChanged)
    Q_PROPERTY(QString publisher READ publisher NOTIFY detailsChanged)
    Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY detailsChanged)
    Q_PROPERTY(QByteArray iconData READ iconData NOTIFY detailsChanged)
    // "soft", "hard" or "" (no restart).
    Q_PROPERTY(QString rebootMode READ rebootMode NOTIFY detailsChanged)
    Q_PROPERTY(QString rebootText READ rebootText NOTIFY detailsChanged)
    // "dependencyProblem", "failure", "installed", "progress" or "" (no status box).
    Q_PROPERTY(QString statusKind READ statusKind NOTIFY detailsChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY detailsChanged)
    // 0 to 99 with the kind "progress", otherwise -1.
    Q_PROPERTY(int statusProgress READ statusProgress NOTIFY detailsChanged)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY detailsChanged)
    Q_PROPERTY(bool descriptionIsHtml READ descriptionIsHtml NOTIFY detailsChanged)
    Q_PROPERTY(bool descriptionIsLong READ descriptionIsLong NOTIFY detailsChanged)
    Q_PROPERTY(QString fullDescription READ fullDescription NOTIFY detailsChanged)
    Q_PROPERTY(QString foldedDescription READ foldedDescription NOTIFY detailsChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY expandedChanged)
    // [{icon, label, value}]
    Q_PROPERTY(QVariantList informationItems READ informationItems NOTIFY detailsChanged)
    Q_PROPERTY(QString informationHeading READ informationHeading CONSTANT)
    Q_PROPERTY(bool reinstallShown READ reinstallShown NOTIFY detailsChanged)
    Q_PROPERTY(bool goToAppStoreShown READ goToAppStoreShown NOTIFY detailsChanged)

public:
    explicit DesktopFilesetDetailsState(QObject* parent = nullptr);
    ~DesktopFilesetDetailsState() override;

    qint64 filesetId() const { return m_filesetId; }
    void setFilesetId(qint64 filesetId);
    double filesetIdNumber() const { return double(m_filesetId); }
    void setFilesetIdNumber(double filesetId) { setFilesetId(qint64(filesetId)); }
    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_errorMessage.has_value(); }
    std::optional<ApiErrorMessage> errorMessage() const { return m_errorMessage; }
    bool hasDetails() const { return m_details.has_value(); }
    const std::optional<FilesetDetailsModel>& filesetDetails() const { return m_details; }
    QVariant fileset() const;

    QString title() const;
    QString publisher() const;
    QString iconUrl() const;
    QByteArray iconData() const;
    QString rebootMode() const;
    QString rebootText() const;
    QString statusKind() const;
    QString statusText() const;
    int statusProgress() const;
    bool hasDescription() const;
    bool descriptionIsHtml() const;
    bool descriptionIsLong() const;
    QString fullDescription() const;
    QString foldedDescription() const;
    bool isExpanded() const { return m_isExpanded; }
    QVariantList informationItems() const;
    QString informationHeading() const;
    bool reinstallShown() const;
    bool goToAppStoreShown() const;

    Q_INVOKABLE void toggleExpanded();
    // The "Reinstall" button: sends the request (after the connection check) without waiting for
    // its outcome; the next reload shows the new status.
    Q_INVOKABLE void reinstall();
    Q_INVOKABLE void goToAppStore();
    // A link tapped in the description; opened only when it is a full web address. Answers false:
    // the link is never marked handled.
    Q_INVOKABLE bool _openUrl(const QString& text);
    static bool _isUrl(const QString& text);

    // The screen is leaving: ends the subscription and cancels the load in progress.
    Q_INVOKABLE void dispose();

    // The first load shows the loading state; a daemon report's reload changes the page in place
    // (the unfolded description stays, and nothing is redrawn when the fileset shows the same).
    QCoro::Task<> fetchFilesetDetails(bool withLoadingState);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void filesetIdChanged();
    void loadingChanged();
    void detailsChanged();
    void expandedChanged();

private:
    QCoro::Task<> sendReinstall(qint64 filesetId);

    ServerApi* m_serverApi = nullptr;
    std::shared_ptr<CancelToken> m_cancelToken;
    QMetaObject::Connection m_refreshSubscription;
    QMetaObject::Connection m_trackerConnection;
    ScreenLifetime m_lifetime;
    // A load waits for the daemon's first state: it will read the newest details when it resumes,
    // so loads asked for meanwhile (one per connect and close) are not started beside it.
    bool m_loadWaiting = false;

    qint64 m_filesetId = -1;
    bool m_isLoading = true;
    std::optional<ApiErrorMessage> m_errorMessage;
    std::optional<FilesetDetailsModel> m_details;
    bool m_isExpanded = false;
};

} // namespace kiosk
