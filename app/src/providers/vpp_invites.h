#pragma once

// The one shared holder of the current VPP invitations; the popover and its badge follow it.
//
//   VppInvites invites;                        // starts with emptyVppInvites()
//   connect(&invites, &VppInvites::changed, popover, ...);
//   invites.update(co_await api.getVppInvites(token));   // sorted; changed() only on a difference

#include "models/vpp_invites_model.h"

#include <QObject>

namespace kiosk {

class VppInvites : public QObject {
    Q_OBJECT
public:
    explicit VppInvites(QObject* parent = nullptr);

    const VppInvitesModel& current() const { return m_current; }

    // Sorts both lists by organisation name in lower case (character-code order) and holds the
    // result. Listeners are told only when it differs from what was held, so a server that lists
    // the same organisations in another order does not wake them on every check.
    void update(VppInvitesModel model);

signals:
    void changed();

private:
    VppInvitesModel m_current;
};

} // namespace kiosk
