#pragma once

// The texts of the locked-device and missing-device dialog. A missing device shows the
// organisation's own message, footnote and phone number once the management server has answered;
// until then, and when the request fails, the built-in texts.
//
//   QML:  LockedDeviceModalState { id: state; isMissing: true }
//         Text { text: state.mainText }

#include "models/organization_information_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace kiosk {

class LockedDeviceModalState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool isMissing READ isMissing WRITE setIsMissing NOTIFY textsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY textsChanged)
    Q_PROPERTY(QString mainText READ mainText NOTIFY textsChanged)
    Q_PROPERTY(QString phoneLabel READ phoneLabel CONSTANT)
    // Empty: no phone line.
    Q_PROPERTY(QString contactPhone READ contactPhone NOTIFY textsChanged)
    // Empty: no closing text.
    Q_PROPERTY(QString closingText READ closingText NOTIFY textsChanged)

public:
    using QObject::QObject;

    bool isMissing() const { return m_isMissing; }
    void setIsMissing(bool isMissing);
    const OrganizationInformationModel& organizationInformation() const { return m_organizationInformation; }
    void setOrganizationInformation(const OrganizationInformationModel& information);

    QString title() const;
    QString icon() const;
    QString mainText() const;
    QString phoneLabel() const;
    QString contactPhone() const;
    QString closingText() const;

    // Opens the phone number with the "tel" scheme.
    Q_INVOKABLE void callContactPhone();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void textsChanged();

private:
    QCoro::Task<> fetchOrganizationInformation();

    bool m_isMissing = false;
    OrganizationInformationModel m_organizationInformation;
};

} // namespace kiosk
