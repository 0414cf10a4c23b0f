#pragma once

// Turns the payload of one frame from the daemon into a message record.
//
//   OrbidMessageDecoder decoder;                    // one per stream of frames, one thread at a time
//   MsgWrapper message = decoder.decode(payload);   // throws InvalidMessage or JsonDecodeException
//
// The daemon re-sends its whole controller state, thousands of filesets, whenever one of them
// changes. So the decoder keeps the filesets of the last state it decoded under a hash of each one's
// raw JSON: a fileset whose bytes come again unchanged is copied from there (sharing its texts and
// icon) instead of being decoded again, and only changed, new and removed filesets cost work.
//
// The payload must be readable simdjson::SIMDJSON_PADDING bytes past its end. The decoder shares it
// until the next state has been decoded: the kept filesets' raw JSON lies in it.

#include "api/desktop/orbid_protocol.h"

#include <QByteArray>
#include <QHash>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>

namespace kiosk {

// How the filesets of a decoded state differ from those of the state the decoder decoded before it.
struct DecodedFilesetChanges {
    quint64 state = 0;         // the decoder's number of this state, from 1
    quint64 previousState = 0; // the state compared with; 0: none
    qsizetype previousCount = 0;
    // Ascending; a position not listed holds the record of the previous state's same position.
    QList<qsizetype> positions;
};

class OrbidMessageDecoder {
public:
    MsgWrapper decode(const QByteArray& payload);

    // How many filesets of the last decoded state were copied from the state before.
    qsizetype reusedFilesets() const { return m_reused; }
    // For the last decoded message, when it was a state read the fast way; none otherwise.
    const std::optional<DecodedFilesetChanges>& filesetChanges() const { return m_changes; }

private:
    struct KeptFileset {
        std::string_view json; // raw, in m_keptPayload
        KioskFileset record;
        qsizetype position;
    };

    // The fast path for a controller state: the filesets one by one, the rest of the message by
    // the ordinary decode. None for anything unusual (not a state, a type error, broken JSON), which
    // the ordinary decode of the whole payload then reads or names the fault of.
    std::optional<MsgWrapper> decodeReusingFilesets(const QByteArray& payload);
    std::optional<ControllerState> decodeState(simdjson::ondemand::object state);
    bool decodeFilesets(simdjson::ondemand::array filesets, QList<KioskFileset>& records);
    // The ordinary decode of a JSON object's text; none when it is not one or not the record.
    template <typename Record> std::optional<Record> decodeWhole(const std::string& json);

    simdjson::ondemand::parser m_onDemand;
    simdjson::dom::parser m_dom;
    QByteArray m_keptPayload;
    QHash<size_t, KeptFileset> m_kept;
    QHash<size_t, KeptFileset> m_next;
    qsizetype m_reused = 0;
    quint64 m_keptState = 0; // the number of the state m_kept holds
    qsizetype m_keptCount = 0; // and how many filesets it listed
    std::optional<DecodedFilesetChanges> m_changes;
};

} // namespace kiosk
