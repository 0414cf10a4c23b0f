#pragma once

// The shared VPP invitations as the top bar's button and its popover show them; follows every
// change of the holder while it exists.
//
//   VppInvitesView { id: invites }
//   Rectangle { visible: invites.hasInvitations }                  // the badge
//   Repeater { model: invites.invitations; DesktopVppUserItem {} } // [{organizationName, inviteUrl}]

#include "providers/vpp_invites.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantList>

namespace kiosk {

class VppInvitesView : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool hasInvitations READ hasInvitations NOTIFY changed)
    // Neither invitations nor retired memberships.
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QVariantList invitations READ invitations NOTIFY changed)
    Q_PROPERTY(QVariantList retired READ retired NOTIFY changed)
    // The popover's rows: the invitations, then the retired memberships.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)

public:
    using QObject::QObject;

    bool hasInvitations() const;
    bool isEmpty() const;
    QVariantList invitations() const;
    QVariantList retired() const;
    QVariantList entries() const { return invitations() + retired(); }

    // Opens the popover: a transparent barrier, closed by a press beside it.
    Q_INVOKABLE void openDialog();
    // Opens an invitation's link; the popover stays.
    Q_INVOKABLE void join(const QString& inviteUrl);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    QPointer<VppInvites> m_invites;
};

} // namespace kiosk
