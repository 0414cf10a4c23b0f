#include "api/desktop/orbid_message_decoder.h"

#include "models/utils/json_record_reader.h"
#include "api/desktop/message_parser.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kiosk {

namespace {

// Appends "key":value to the text of an object being put together.
void appendMember(std::string& json, std::string_view key, std::string_view value) {
    if (json.size() > 1)
        json += ',';
    json += '"';
    for (const char c : key) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            json += "\\u00";
            json += hex[(c >> 4) & 0xf];
            json += hex[c & 0xf];
        } else {
            json += c;
        }
    }
    json += "\":";
    json += value;
}

// Walks the members of the object at the cursor once: the member named `specialKey` goes to
// `special` (the first one only: with duplicate keys the first counts, as in the ordinary decode),
// every other member is copied as it stands into `rest`, an object of its own. False when `special`
// refuses its value; throws JsonDecodeException for what the walk does not accept.
template <typename Special>
bool splitMembers(JsonCursor& in, std::string_view specialKey, std::string& rest, Special&& special) {
    rest = "{";
    in.enter('{');
    if (in.peek() == '}') {
        in.advance();
        rest += '}';
        return true;
    }
    bool specialMet = false;
    do {
        const std::string_view key = in.unescapedKey(in.rawKey());
        if (key == specialKey && !specialMet) {
            specialMet = true;
            if (!special(in))
                return false;
            continue;
        }
        const char* start = in.position();
        // A later duplicate of the special member is checked and left out.
        in.skip();
        if (key != specialKey)
            appendMember(rest, key, std::string_view(start, size_t(in.consumedEnd() + 1 - start)));
    } while (in.next('}'));
    rest += '}';
    return true;
}

// A hash of a fileset's JSON from its size and a few words of it: cheap whatever the size, and
// enough to tell filesets apart; a match is confirmed by comparing the bytes.
size_t sampleHash(std::string_view json) {
    constexpr uint64_t multiplier = 0x9E3779B97F4A7C15u;
    uint64_t hash = uint64_t(json.size()) * multiplier;
    const auto mix = [&](const char* at, size_t size) {
        uint64_t word = 0;
        std::memcpy(&word, at, size);
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
    };
    const size_t size = json.size();
    if (size < 8) {
        mix(json.data(), size);
    } else {
        for (const size_t at : {size / 4, size / 2, size - size / 4, size})
            mix(json.data() + std::min(at, size - 8), 8);
    }
    return size_t(hash);
}

// Whether the bytes at start are kept's. Only the bytes at hand are sampled; the kept ones are read
// when the sample matches, as they are for a fileset that is then reused.
bool startsWith(const char* start, const char* end, const auto& kept) {
    const size_t size = kept.json.size();
    return size_t(end - start) >= size && sampleHash(std::string_view(start, size)) == kept.sampleHash &&
           std::memcmp(start, kept.json.data(), size) == 0;
}

constexpr int kMaxProbes = 8;

// How many bytes two texts have in common from their start, compared a block at a time.
size_t commonPrefix(const char* a, const char* b, size_t size) {
    size_t at = 0;
    for (const size_t block : {size_t(4096), size_t(64)})
        while (at + block <= size && std::memcmp(a + at, b + at, block) == 0)
            at += block;
    while (at < size && a[at] == b[at])
        ++at;
    return at;
}

// How many bytes two texts have in common at their end.
size_t commonSuffix(const char* a, size_t aSize, const char* b, size_t bSize) {
    const size_t size = std::min(aSize, bSize);
    const char* aEnd = a + aSize;
    const char* bEnd = b + bSize;
    size_t at = 0;
    for (const size_t block : {size_t(4096), size_t(64)})
        while (at + block <= size && std::memcmp(aEnd - at - block, bEnd - at - block, block) == 0)
            at += block;
    while (at < size && aEnd[-1 - qsizetype(at)] == bEnd[-1 - qsizetype(at)])
        ++at;
    return at;
}

} // namespace

MsgWrapper OrbidMessageDecoder::decode(const QByteArray& payload) {
    if (std::optional<MsgWrapper> message = decodeChangedFilesets(payload))
        return std::move(*message);
    if (std::optional<MsgWrapper> message = decodeReusingFilesets(payload))
        return std::move(*message);
    m_changes.reset();
    return MsgWrapper::fromJson(parseMessageObject(m_dom, payload));
}

std::optional<MsgWrapper> OrbidMessageDecoder::decodeReusingFilesets(const QByteArray& payload) {
    m_nextJson.clear();
    m_reused = 0;
    m_changes.emplace();
    m_payloadEnd = payload.constData() + payload.size();
    if (!m_index.index(std::string_view(payload.constData(), size_t(payload.size()))))
        return std::nullopt;

    // The message but its state, for the ordinary decode.
    std::string rest;
    std::optional<ControllerState> state;
    JsonCursor in(m_index);
    try {
        if (in.peek() != '{')
            return std::nullopt;
        const bool split = splitMembers(in, "controllerState", rest, [&](JsonCursor& value) {
            if (value.peek() != '{')
                return false; // null or another type: nothing for this path
            state = decodeState(value);
            return state.has_value();
        });
        // Only the end of the document may follow the message.
        if (!split || !state || !in.atEnd())
            return std::nullopt;
    } catch (const JsonDecodeException&) {
        return std::nullopt;
    }
    std::optional<MsgWrapper> message = decodeWhole<MsgWrapper>(rest);
    if (!message)
        return std::nullopt;
    message->controllerState = std::move(state);

    keep(*message, payload);
    return message;
}

std::optional<MsgWrapper> OrbidMessageDecoder::decodeChangedFilesets(const QByteArray& payload) {
    if (!m_keptMessage || m_keptJson.empty())
        return std::nullopt;
    const char* const before = m_keptPayload.constData();
    const char* const now = payload.constData();
    const auto beforeSize = size_t(m_keptPayload.size());
    const auto nowSize = size_t(payload.size());
    // The bytes that differ: [prefix, beforeEnd) before, [prefix, nowEnd) now.
    const size_t prefix = commonPrefix(before, now, std::min(beforeSize, nowSize));
    const size_t suffix = commonSuffix(before + prefix, beforeSize - prefix, now + prefix, nowSize - prefix);
    const size_t beforeEnd = beforeSize - suffix;
    const auto offsetOf = [&](const FilesetJson& json) { return size_t(json.json.data() - before); };
    const auto endOf = [&](const FilesetJson& json) { return offsetOf(json) + json.json.size(); };

    // The kept filesets [first, last] that hold the difference; an identical payload has none.
    size_t first = m_keptJson.size();
    size_t last = first - 1;
    if (prefix < beforeSize || beforeSize != nowSize) {
        first = size_t(std::partition_point(m_keptJson.begin(), m_keptJson.end(),
                                            [&](const FilesetJson& json) { return endOf(json) <= prefix; }) -
                       m_keptJson.begin());
        if (first == m_keptJson.size() || offsetOf(m_keptJson[first]) > prefix)
            return std::nullopt;
        last = size_t(std::partition_point(m_keptJson.begin(), m_keptJson.end(),
                                           [&](const FilesetJson& json) { return offsetOf(json) < beforeEnd; }) -
                      m_keptJson.begin());
        last = std::max(last, first + 1) - 1;
        if (endOf(m_keptJson[last]) < beforeEnd)
            return std::nullopt;
    }
    const auto shift = qsizetype(nowSize) - qsizetype(beforeSize);
    const bool changed = first < m_keptJson.size();
    const size_t start = changed ? offsetOf(m_keptJson[first]) : 0;
    const size_t size = changed ? size_t(qsizetype(endOf(m_keptJson[last])) + shift) - start : 0;
    // When most of the state changed, its walk costs less.
    if (size > nowSize / 2)
        return std::nullopt;
    m_nextJson.resize(m_keptJson.size());
    for (size_t index = 0; index < m_keptJson.size(); ++index) {
        const FilesetJson& kept = m_keptJson[index];
        const qsizetype offset = qsizetype(offsetOf(kept)) + (index > last ? shift : 0);
        m_nextJson[index] = {std::string_view(now + offset, kept.json.size()), kept.sampleHash,
                             kept.filesetRevisionId};
    }
    m_changes.emplace();
    m_reused = qsizetype(m_keptJson.size());
    QList<KioskFileset> records = m_keptRecords;
    if (changed) {
        // Read as a list of their own: a valid one of objects, in place of valid filesets, leaves the
        // whole message valid and its structure unchanged.
        m_changedText.reserve(size + 2 + simdjson::SIMDJSON_PADDING);
        m_changedText.assign(1, '[');
        m_changedText.append(now + start, size);
        m_changedText += ']';
        constexpr size_t depth = simdjson::DEFAULT_MAX_DEPTH - 2; // under the message and its state
        if (m_changedDom.max_depth() != depth &&
            m_changedDom.allocate(m_changedText.size(), depth) != simdjson::SUCCESS)
            return std::nullopt;
        simdjson::dom::array parsed;
        if (m_changedDom.parse(m_changedText).get(parsed) != simdjson::SUCCESS ||
            parsed.size() != last - first + 1 ||
            !m_changedIndex.index(m_changedText))
            return std::nullopt;
        JsonCursor in(m_changedIndex);
        size_t index = first;
        auto parsedAt = parsed.begin();
        try {
            in.enter('[');
            do {
                // The list is valid JSON: the walk only finds where each of its values lies.
                const char* objectStart = in.position();
                simdjson::dom::object fields;
                if (*objectStart != '{' || (*parsedAt).get(fields) != simdjson::SUCCESS)
                    return std::nullopt;
                ++parsedAt;
                in.skip();
                const std::string_view text(objectStart, size_t(in.consumedEnd() + 1 - objectStart));
                const char* at = now + start + (text.data() - m_changedText.data() - 1);
                m_nextJson[index].json = std::string_view(at, text.size());
                m_nextJson[index].sampleHash = sampleHash(text);
                if (text != m_keptJson[index].json) {
                    KioskFileset fileset = KioskFileset::fromJson(fields);
                    // Another fileset in this place: the walk finds where it came from.
                    if (fileset.filesetRevisionId != m_keptJson[index].filesetRevisionId)
                        return std::nullopt;
                    records[qsizetype(index)] = std::move(fileset);
                    --m_reused;
                    m_changes->positions.append(qsizetype(index));
                }
                ++index;
            } while (in.next(']'));
        } catch (const JsonDecodeException&) {
            // A value the walk leaves to the DOM, or a fileset that is not the record.
            return std::nullopt;
        }
    }
    MsgWrapper message = *m_keptMessage;
    message.controllerState->fileset = std::move(records);
    keep(message, payload);
    return message;
}

void OrbidMessageDecoder::keep(MsgWrapper& message, const QByteArray& payload) {
    m_changes->previousState = m_keptState;
    m_changes->previousCount = m_keptRecords.size();
    m_changes->state = ++m_keptState;
    m_keptRecords = message.controllerState->fileset;
    m_keptJson.swap(m_nextJson);
    m_keptIndex.clear();
    m_keptPayload = payload;
    // The message without its filesets, which are kept apart.
    QList<KioskFileset> filesets = std::exchange(message.controllerState->fileset, {});
    m_keptMessage = message;
    message.controllerState->fileset = std::move(filesets);
}

std::optional<ControllerState> OrbidMessageDecoder::decodeState(JsonCursor& in) {
    std::string rest;
    QList<KioskFileset> filesets;
    const bool split = splitMembers(in, "fileset", rest, [&](JsonCursor& value) {
        if (value.isNull()) {
            value.null();
            return true; // null reads as no filesets
        }
        return value.peek() == '[' && decodeFilesets(value, filesets);
    });
    if (!split)
        return std::nullopt;
    std::optional<ControllerState> state = decodeWhole<ControllerState>(rest);
    if (state)
        state->fileset = std::move(filesets);
    return state;
}

bool OrbidMessageDecoder::decodeFilesets(JsonCursor& in, QList<KioskFileset>& records) {
    // A re-sent state lists about as many filesets as the one before, mostly in the same order.
    records.reserve(m_keptRecords.size());
    m_nextJson.reserve(m_keptJson.size());
    size_t inPlace = 0; // the kept fileset compared first
    // The texts of the filesets decoded here share chunks; none is written once the walk is over.
    TextArena texts;
    in.enter('[');
    if (in.peek() == ']') {
        in.advance();
        return true;
    }
    do {
        const char* start = in.position();
        if (*start != '{')
            return false;
        const auto position = size_t(records.size());
        if (inPlace < m_keptJson.size() && startsWith(start, m_payloadEnd, m_keptJson[inPlace])) {
            // The same bytes as a fileset the last state held, which were read then: the object ends
            // where they do, and its tokens are passed over unread.
            const std::string_view json(start, m_keptJson[inPlace].json.size());
            in.skipTo(json.data() + json.size());
            if (in.consumedEnd() != json.data() + json.size() - 1)
                return false;
            ++m_reused;
            if (inPlace != position)
                m_changes->positions.append(qsizetype(position));
            records.append(m_keptRecords.at(qsizetype(inPlace)));
            // Kept as this payload's bytes: the last payload goes once this state is decoded.
            m_nextJson.push_back({json, m_keptJson[inPlace].sampleHash, m_keptJson[inPlace].filesetRevisionId});
            ++inPlace;
            continue;
        }
        // Changed, new or moved: decoded in this pass, and a moved one then found by its bytes.
        KioskFileset::readJson(IndexedObject{&in}, records.emplaceBack(), &texts);
        const std::string_view text(start, size_t(in.consumedEnd() + 1 - start));
        const FilesetJson json{text, sampleHash(text), records.constLast().filesetRevisionId};
        m_nextJson.push_back(json);
        // The fileset in its place changed (the same id): nothing to look for. Else it may have moved.
        const bool changedInPlace =
            inPlace < m_keptJson.size() && m_keptJson[inPlace].filesetRevisionId == json.filesetRevisionId;
        if (const qsizetype kept = changedInPlace ? -1 : findKept(json); kept >= 0) {
            ++m_reused;
            records.last() = m_keptRecords.at(kept);
            inPlace = size_t(kept) + 1;
            if (size_t(kept) != position)
                m_changes->positions.append(qsizetype(position));
        } else {
            ++inPlace;
            m_changes->positions.append(qsizetype(position));
        }
    } while (in.next(']'));
    return true;
}

qsizetype OrbidMessageDecoder::findKept(const FilesetJson& json) {
    if (m_keptJson.empty())
        return -1;
    if (m_keptIndex.empty()) {
        size_t capacity = 16;
        while (capacity < 2 * m_keptJson.size())
            capacity *= 2;
        m_keptIndex.assign(capacity, {0, -1});
        for (size_t index = 0; index < m_keptJson.size(); ++index) {
            const size_t hash = m_keptJson[index].sampleHash;
            // A sample that many filesets share is probed a few slots only: beyond those, a fileset
            // is decoded instead of found, which costs time but never a wrong record.
            for (int probe = 0; probe < kMaxProbes; ++probe) {
                auto& slot = m_keptIndex[(hash + size_t(probe)) & (capacity - 1)];
                if (slot.second < 0) {
                    slot = {hash, qint32(index)};
                    break;
                }
            }
        }
    }
    const size_t hash = json.sampleHash;
    for (int probe = 0; probe < kMaxProbes; ++probe) {
        const auto& slot = m_keptIndex[(hash + size_t(probe)) & (m_keptIndex.size() - 1)];
        if (slot.second < 0)
            return -1;
        if (slot.first == hash && m_keptJson[size_t(slot.second)].json == json.json)
            return slot.second;
    }
    return -1;
}

template <typename Record> std::optional<Record> OrbidMessageDecoder::decodeWhole(const std::string& json) {
    simdjson::dom::object object;
    if (m_dom.parse(json).get(object) != simdjson::SUCCESS)
        return std::nullopt;
    try {
        return Record::fromJson(object);
    } catch (const JsonDecodeException&) {
        return std::nullopt;
    }
}

} // namespace kiosk
