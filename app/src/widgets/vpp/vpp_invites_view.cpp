#include "widgets/vpp/vpp_invites_view.h"

#include "services/registry/service_registry.h"
#include "widgets/notices/open_dialog.h"
#include "widgets/open_url.h"

namespace kiosk {

namespace {

QVariantList organizationsForQml(const QList<VppOrganization>& organizations) {
    QVariantList list;
    for (const VppOrganization& organization : organizations)
        list.append(QVariantMap{{QStringLiteral("organizationName"), organization.organizationName},
                                {QStringLiteral("inviteUrl"), organization.inviteUrl}});
    return list;
}

} // namespace

void VppInvitesView::componentComplete() {
    m_invites = &ServiceRegistry::of(this).vppInvites();
    connect(m_invites, &VppInvites::changed, this, &VppInvitesView::changed);
    // Bindings evaluated earlier saw a null holder and thus the empty state, so they must read
    // again.
    emit changed();
}

bool VppInvitesView::hasInvitations() const {
    return m_invites && !m_invites->current().invitations.isEmpty();
}

bool VppInvitesView::isEmpty() const {
    // With no invitations but one retired membership, this and hasInvitations() are both false.
    return !m_invites || (m_invites->current().invitations.isEmpty() && m_invites->current().retired.isEmpty());
}

QVariantList VppInvitesView::invitations() const {
    return m_invites ? organizationsForQml(m_invites->current().invitations) : QVariantList();
}

QVariantList VppInvitesView::retired() const {
    return m_invites ? organizationsForQml(m_invites->current().retired) : QVariantList();
}

void VppInvitesView::openDialog() {
    Navigator::DialogOptions options;
    options.dimmed = false;
    kiosk::openDialog(this, Navigator::VppUserDialog, {}, options);
}

void VppInvitesView::join(const QString& inviteUrl) {
    openUrl(this, inviteUrl);
}

} // namespace kiosk
