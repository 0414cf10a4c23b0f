#pragma once

// Turns the payload of one frame from the daemon into a message record.
//
//   OrbidMessageDecoder decoder;                    // one per stream of frames, one thread at a time
//   MsgWrapper message = decoder.decode(payload);   // throws InvalidMessage or JsonDecodeException
//
// The daemon re-sends its whole controller state, thousands of filesets, whenever one of them
// changes. So the decoder walks the state once, over simdjson's index of its structure (JsonIndex),
// and keeps the filesets of the last state with each one's raw JSON: a fileset whose bytes come
// again unchanged is copied from there (sharing its texts and icon) instead of being decoded again,
// and only changed, new and removed filesets cost work. A fileset is compared with the one in its place in the last state first, then looked
// up by a sample of its bytes (moved, or after one that was added).
//
// Most re-sent states differ from the last one in a few bytes of one fileset. So the decoder first
// compares the payload with the last one: when the bytes that differ lie within one run of the last
// state's filesets, at most half the payload, only those are read (the rest of the message is the
// last one's), and the walk of the whole state is left out.
//
// The payload must be readable simdjson::SIMDJSON_PADDING bytes past its end. The decoder shares it
// until the next state has been decoded: the kept filesets' raw JSON lies in it.

#include "api/desktop/orbid_protocol.h"
#include "models/utils/json_record_reader.h"

#include <QByteArray>
#include <QList>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // A fileset's raw JSON (in its payload) and a hash of a sample of it, taken while the bytes are
    // at hand: the kept payload's bytes are long out of the cache when the next state comes, and so
    // are the kept records, whose id the next walk compares in each place.
    struct FilesetJson {
        std::string_view json;
        size_t sampleHash;
        qint64 filesetRevisionId;
    };

    // The fast path for a controller state: the filesets one by one, the rest of the message by
    // the ordinary decode. None for anything unusual (not a state, a type error, broken JSON), which
    // the ordinary decode of the whole payload then reads or names the fault of.
    std::optional<MsgWrapper> decodeReusingFilesets(const QByteArray& payload);
    // The shortcut for a state that differs from the last one only within some of its filesets, each
    // changed one keeping its id; none for anything else, which the walk then reads.
    std::optional<MsgWrapper> decodeChangedFilesets(const QByteArray& payload);
    // Keeps a state decoded the fast way, with m_nextJson, for the next one to reuse.
    void keep(MsgWrapper& message, const QByteArray& payload);
    // At the state's object and its list of filesets; both throw JsonDecodeException for what the
    // walk does not accept.
    std::optional<ControllerState> decodeState(JsonCursor& state);
    bool decodeFilesets(JsonCursor& filesets, QList<KioskFileset>& records);
    // The kept fileset whose raw JSON is json's, or -1.
    qsizetype findKept(const FilesetJson& json);
    // The ordinary decode of a JSON object's text; none when it is not one or not the record.
    template <typename Record> std::optional<Record> decodeWhole(const std::string& json);

    JsonIndex m_index;
    simdjson::dom::parser m_dom;
    const char* m_payloadEnd = nullptr;

    // The filesets of the last state and their raw JSON (in m_keptPayload), in the state's order.
    QByteArray m_keptPayload;
    QList<KioskFileset> m_keptRecords;
    std::vector<FilesetJson> m_keptJson;
    // Open addressing over the kept filesets' sample hashes: (hash, index) pairs, built at the first
    // fileset found out of place.
    std::vector<std::pair<size_t, qint32>> m_keptIndex;
    std::vector<FilesetJson> m_nextJson;
    // The last state's message without its filesets.
    std::optional<MsgWrapper> m_keptMessage;
    // The changed filesets' text as a list, and a DOM parser for it nested as deep as a state's
    // filesets are, which accepts what the whole message's parse would.
    std::string m_changedText;
    simdjson::dom::parser m_changedDom;
    JsonIndex m_changedIndex;
    qsizetype m_reused = 0;
    quint64 m_keptState = 0; // the number of the state m_keptRecords holds
    std::optional<DecodedFilesetChanges> m_changes;
};

} // namespace kiosk
