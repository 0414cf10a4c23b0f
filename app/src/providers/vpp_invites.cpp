/*
 * Keeps the invitations in name order behind a change signal. Both lists are sorted before the
 * comparison because list equality depends on order; the stable sort leaves names that differ only
 * in case as they arrived.
 */
#include "providers/vpp_invites.h"

#include <algorithm>

namespace kiosk {

namespace {

void sortByLowerCaseName(QList<VppOrganization>& organizations) {
    std::stable_sort(organizations.begin(), organizations.end(),
                     [](const VppOrganization& left, const VppOrganization& right) {
                         return left.organizationName.toLower() < right.organizationName.toLower();
                     });
}

} // namespace

VppInvites::VppInvites(QObject* parent) : QObject(parent), m_current(emptyVppInvites()) {}

void VppInvites::update(VppInvitesModel model) {
    sortByLowerCaseName(model.invitations);
    sortByLowerCaseName(model.retired);
    if (model == m_current)
        return;
    m_current = std::move(model);
    emit changed();
}

} // namespace kiosk
