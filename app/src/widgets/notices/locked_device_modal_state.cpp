/*
 * Chooses the texts, icon and phone number for a locked or missing device from the missing flag
 * and the organisation's data. For a missing device, completion starts one request whose answer
 * replaces that data and makes QML read the texts again.
 */
#include "widgets/notices/locked_device_modal_state.h"

#include "api/server_api_exception.h"
#include "gen_l10n/app_localizations.h"
#include "services/registry/service_registry.h"
#include "widgets/notices/connection_watcher.h"
#include "widgets/open_url.h"

#include <QPointer>
#include <QUrl>

namespace kiosk {

void LockedDeviceModalState::setIsMissing(bool isMissing) {
    if (m_isMissing == isMissing)
        return;
    m_isMissing = isMissing;
    emit textsChanged();
}

void LockedDeviceModalState::setOrganizationInformation(const OrganizationInformationModel& information) {
    m_organizationInformation = information;
    emit textsChanged();
}

QString LockedDeviceModalState::title() const {
    return m_isMissing ? translate().deviceMissing() : translate().deviceLocked();
}

QString LockedDeviceModalState::icon() const {
    return m_isMissing ? QStringLiteral("query") : QStringLiteral("locked");
}

QString LockedDeviceModalState::mainText() const {
    const Translate& texts = translate();
    if (!m_isMissing)
        return texts.deviceIsLocked() + u' ' + texts.selfServiceKioskNotAvailable();
    if (!m_organizationInformation.lostModeMessage.isEmpty())
        return m_organizationInformation.lostModeMessage;
    // The hint to contact the administrator belongs here because closingText() gives the
    // organisation's footnote instead for a missing device.
    return texts.deviceReportedMissing() + u' ' + texts.selfServiceKioskNotAvailable() + u' ' +
           texts.pleaseContactYourAdministrator();
}

QString LockedDeviceModalState::phoneLabel() const {
    return translate().pleaseCallThisNumber();
}

// A locked device gets an empty number even if organisation data is set, which also makes
// callContactPhone() do nothing.
QString LockedDeviceModalState::contactPhone() const {
    return m_isMissing ? m_organizationInformation.contactPhone : QString();
}

QString LockedDeviceModalState::closingText() const {
    return m_isMissing ? m_organizationInformation.lostModeFootnote : translate().pleaseContactYourAdministrator();
}

void LockedDeviceModalState::callContactPhone() {
    if (contactPhone().isEmpty())
        return;
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // With no host set, the number 12345 becomes tel:12345, without slashes.
    url.setPath(contactPhone());
    openUrl(this, url.toString());
}

// QML has assigned the initial properties by now, so the flag can decide about the request;
// setting it later changes the texts but starts no request.
void LockedDeviceModalState::componentComplete() {
    if (m_isMissing)
        fetchOrganizationInformation();
}

QCoro::Task<> LockedDeviceModalState::fetchOrganizationInformation() {
    // The object may be destroyed during the wait, so after it only this guarded pointer may be
    // used to reach it.
    QPointer<LockedDeviceModalState> self(this);
    ServerApi& session = ServiceRegistry::of(this).serverApi();
    try {
        OrganizationInformationModel information = co_await session.getOrganizationInformation();
        if (self)
            self->setOrganizationInformation(information);
    } catch (const ServerApiException&) {
        // The built-in texts stay; the user is not told about the failed request.
    }
}

} // namespace kiosk
