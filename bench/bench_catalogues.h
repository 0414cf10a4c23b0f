#pragma once

// The catalogues every benchmark measures, from the simulator's generator:
//   typical = 200 filesets with 10 KB icons, large = 2,000 with icons, wide = 10,000 without icons.

#include "api/desktop/orbid_protocol_types.h"
#include "catalogue_generator.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

namespace kiosk {
class DesktopHomeScreenState;
class OrbidServerApi;
}

namespace kiosk::bench {

enum class Catalogue { typical, large, wide };

orbidsim::GeneratorOptions optionsFor(Catalogue catalogue);

// The JSON text of the catalogue's controller-state message, readable SIMDJSON_PADDING bytes past its
// end as a frame buffer is; generated once per catalogue.
const QByteArray& controllerStateMessage(Catalogue catalogue);

// The same message with statuses changed, as the daemon re-sends it: the first fileset's, or every
// one's (an installed fileset becomes not installed, every other one installed); made once.
enum class StatusChange { first, every };
const QByteArray& changedStateMessage(Catalogue catalogue, StatusChange change);

// The same message decoded.
const ControllerState& decodedControllerState(Catalogue catalogue);

// A session that has handled the catalogue's controller state, as after a daemon report; made once
// per catalogue and kept.
OrbidServerApi& handledSession(Catalogue catalogue);

// The home screen's load, less the waits for the daemon: both lists from the session, arranged,
// then shown.
QCoro::Task<> reloadHome(OrbidServerApi& api, DesktopHomeScreenState& home);

// QCoro's waitFor, Qt's timers and the windows need the application object.
void ensureApplication();

} // namespace kiosk::bench
