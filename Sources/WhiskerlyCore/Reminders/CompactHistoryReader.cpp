/*
 * Parses a history file in one forward pass over its bytes, giving up at the first step that
 * fails. readCompactHistory() checks the outer frame and calls readEvent() for each array element;
 * both move one shared Cursor through fixed literals and the values between them. The steps must
 * therefore run in the order in which the keys stand in the file. A failure is final: the events
 * gathered so far are dropped.
 */
#include "Reminders/CompactHistoryReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace whiskerly {

namespace {

// Holds bare pointers into the caller's bytes, which must outlive it and the views that name()
// returns. A failed literal(), character() or uuid() leaves the position alone; a failed name() or
// number() may leave it midway.
class Cursor {
public:
    explicit Cursor(const QByteArray& bytes) : at_(bytes.constData()), end_(bytes.constData() + bytes.size()) {}

    bool atEnd() const { return at_ == end_; }

    bool literal(std::string_view text) {
        if (size_t(end_ - at_) < text.size() || std::memcmp(at_, text.data(), text.size()) != 0) return false;
        at_ += text.size();
        return true;
    }
    bool character(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }

    // 8-4-4-4-12 hexadecimal digits of either case.
    std::optional<QUuid> uuid() {
        // One length check covers all 36 characters, so the indexing below can't run past the end.
        if (end_ - at_ < 36) return std::nullopt;
        uchar bytes[16];
        int n = 0;
        for (int i = 0; i < 36; ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                if (at_[i] != '-') return std::nullopt;
                continue;
            }
            // Two digits make one byte: "a7" gives 10 * 16 + 7 = 167. The extra step of i here
            // lets 32 digits fill the 16 bytes.
            const int high = hex(at_[i]);
            const int low = hex(at_[++i]);
            if (high < 0 || low < 0 || i == 8 || i == 13 || i == 18 || i == 23) return std::nullopt;
            bytes[n++] = uchar(high * 16 + low);
        }
        at_ += 36;
        return QUuid(uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | bytes[3],
                     ushort(bytes[4] << 8 | bytes[5]), ushort(bytes[6] << 8 | bytes[7]), bytes[8], bytes[9],
                     bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    }

    // Plain text up to the closing quote; escapes are left to the general decoder.
    std::optional<std::string_view> name() {
        // The closing quote is not consumed, because the caller's next literal starts with it.
        // That literal also fails when the bytes ended without a quote.
        const char* start = at_;
        while (at_ != end_ && *at_ != '"') {
            if (*at_ == '\\' || uchar(*at_) < 0x20 || uchar(*at_) >= 0x80) return std::nullopt;
            ++at_;
        }
        return std::string_view(start, size_t(at_ - start));
    }

    // A JSON number, read as the JSON decoder reads it: integers exactly (then as a double),
    // everything else, and integers beyond qint64, correctly rounded. Nothing for numbers out
    // of range of a double.
    std::optional<double> number() {
        const char* start = at_;
        character('-');
        // A leading zero must stand alone, as in JSON: "012" stops after the 0, and the caller's
        // next literal then fails on the 1.
        if (character('0')) {
        } else if (digits() == 0) {
            return std::nullopt;
        }
        bool integral = true;
        if (character('.')) {
            integral = false;
            if (digits() == 0) return std::nullopt;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integral = false;
            ++at_;
            if (!character('+')) character('-');
            if (digits() == 0) return std::nullopt;
        }
        if (integral) {
            qint64 value = 0;
            const auto [ptr, ec] = std::from_chars(start, at_, value);
            if (ec == std::errc() && ptr == at_) return double(value);
            // Overflow is the one error that may go on to the conversion below.
            if (ec != std::errc::result_out_of_range) return std::nullopt;
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(start, at_, value);
        if (ec != std::errc() || ptr != at_ || !std::isfinite(value)) return std::nullopt;
        return value;
    }

private:
    static int hex(char c) {
        static constexpr auto table = [] {
            std::array<signed char, 256> t{};
            t.fill(-1);
            for (int i = 0; i < 10; ++i) t[size_t('0' + i)] = static_cast<signed char>(i);
            for (int i = 0; i < 6; ++i) {
                t[size_t('a' + i)] = static_cast<signed char>(10 + i);
                t[size_t('A' + i)] = static_cast<signed char>(10 + i);
            }
            return t;
        }();
        // char may be signed, so without the cast a byte of 0x80 or more would index before the
        // table.
        return table[uchar(c)];
    }
    int digits() {
        int count = 0;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
            ++at_;
            ++count;
        }
        return count;
    }

    const char* at_;
    const char* end_;
};

// The stored names of an enumeration's cases, made once.
template <typename E, size_t N>
class Names {
public:
    // Each name is stored at the index of its case, already as bytes, so that find() can compare
    // it with the file's bytes without making a QString per event.
    explicit Names(const std::array<E, N>& cases) : cases_(cases) {
        for (size_t i = 0; i < N; ++i) names_[i] = toString(cases[i]).toLatin1();
    }
    std::optional<E> find(std::string_view text) const {
        for (size_t i = 0; i < N; ++i)
            if (QByteArrayView(names_[i]) == QByteArrayView(text.data(), qsizetype(text.size()))) return cases_[i];
        return std::nullopt;
    }

private:
    std::array<E, N> cases_;
    std::array<QByteArray, N> names_;
};

std::optional<ReminderEvent> readEvent(Cursor& in) {
    if (!in.literal(R"({"eventID":")")) return std::nullopt;
    const auto eventID = in.uuid();
    if (!eventID || !in.literal(R"(","occurrenceID":")")) return std::nullopt;
    const auto occurrenceID = in.uuid();
    if (!occurrenceID || !in.literal(R"(","kind":")")) return std::nullopt;
    const auto kindName = in.name();
    if (!kindName || !in.literal(R"(","timestampUTC":)")) return std::nullopt;
    const auto timestamp = in.number();
    if (!timestamp || !in.literal(R"(,"action":")")) return std::nullopt;
    const auto actionName = in.name();
    if (!actionName || !in.literal(R"(","source":")")) return std::nullopt;
    const auto sourceName = in.name();
    if (!sourceName || !in.literal(R"("})")) return std::nullopt;

    // Made by the first event that gets this far and reused by later calls. A well-formed event
    // whose kind, action or source is not in these lists still fails the whole read.
    static const Names kinds(ReminderKinds::allCases);
    static const Names actions(ReminderActions::allCases);
    static const Names sources(ReminderEventSources::allCases);
    const auto kind = kinds.find(*kindName);
    const auto action = actions.find(*actionName);
    const auto source = sources.find(*sourceName);
    if (!kind || !action || !source) return std::nullopt;
    return ReminderEvent{*eventID, *occurrenceID, *kind, Date(*timestamp), *action, *source};
}

}  // namespace

std::optional<std::vector<ReminderEvent>> readCompactHistory(const QByteArray& bytes) {
    Cursor in(bytes);
    if (!in.literal(R"({"schemaVersion":)")) return std::nullopt;
    // Any integer is accepted; small ones are all this form needs.
    const auto version = in.number();
    // 2.0 passes and 1.5 does not. The version is only checked, not returned, so the caller can't
    // tell which one the file had.
    if (!version || std::trunc(*version) != *version || std::fabs(*version) > 1e9) return std::nullopt;
    if (!in.literal(R"(,"events":[)")) return std::nullopt;
    std::vector<ReminderEvent> events;
    // Only a size estimate to limit regrowth: 18000 bytes reserve room for 100 events, and the
    // vector still grows if there are more.
    events.reserve(size_t(bytes.size() / 180));
    if (!in.character(']')) {
        // A comma must be followed by another event, so a trailing comma before the bracket fails
        // in readEvent().
        do {
            auto event = readEvent(in);
            if (!event) return std::nullopt;
            events.push_back(*event);
        } while (in.character(','));
        if (!in.character(']')) return std::nullopt;
    }
    // Even a newline after the last brace counts as a difference from the compact form.
    if (!in.character('}') || !in.atEnd()) return std::nullopt;
    return events;
}

}  // namespace whiskerly
