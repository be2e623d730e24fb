#pragma once

// Strict mapping between JSON and plain records.
//
// A record lists its fields once, each under its JSON key:
//
//     struct Item {
//         int itemID = 0;
//         int count = 0;
//         template <class V> void fields(V& v) { v("itemID", itemID); v("count", count); }
//     };
//
// decode() reads such a record from a JSON object and encode() writes it back
// in declaration order. Decoding never throws; a value of the wrong type
// anywhere fails the whole decode and names the key path.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Result.h"
#include "engine/util/HeapOptional.h"
#include "engine/util/Nullable.h"

namespace eng::json {

namespace detail {

struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};

}  // namespace detail

// Anything that lists its fields with a fields(visitor) member.
template <class T>
concept Record = requires(T& t, detail::FieldProbe& p) {
    t.fields(p);
};

namespace detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOptional<HeapOptional<T>> : std::true_type {};

template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<Nullable<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
inline constexpr bool kIsRawJson = std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>;

template <class T>
inline constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// Where the decoder stands, kept as pieces so that a text is only built for an error.
class Path {
public:
    void pushKey(std::string_view key) { m_segments.push_back({key, 0, false}); }
    void pushIndex(size_t index) { m_segments.push_back({{}, index, true}); }
    void pop() { m_segments.pop_back(); }
    std::string render() const;

private:
    struct Segment {
        std::string_view key;
        size_t index;
        bool isIndex;
    };
    std::vector<Segment> m_segments;
};

struct DecodeState {
    Path path;
    std::string error;

    bool failed() const { return !error.empty(); }
    void fail(std::string_view what);
};

// A float field is written with the shortest decimal that reads back as the
// same float, so 0.1f travels as 0.1 and not as 0.10000000149011612.
double floatForJson(float f);
nlohmann::json parseText(std::string_view text, DecodeState& state);

template <class T>
void decodeValue(const nlohmann::json& j, T& out, DecodeState& s);

class FieldDecoder {
public:
    FieldDecoder(const nlohmann::json& object, DecodeState& state) : m_object(object), m_state(state) {}

    template <class F>
    void operator()(std::string_view key, F& field) {
        if (m_state.failed()) return;
        const auto it = m_object.find(key);
        if (it == m_object.end()) {
            // Optional and Nullable fields tell what the text said; plain fields keep their default.
            if constexpr (IsOptional<F>::value || IsNullable<F>::value) field.reset();
            return;
        }
        m_state.path.pushKey(key);
        decodeValue(*it, field, m_state);
        m_state.path.pop();
    }

private:
    const nlohmann::json& m_object;
    DecodeState& m_state;
};

template <class T>
void decodePlain(const nlohmann::json& j, T& out, DecodeState& s) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return s.fail("expected bool");
        out = j.get<bool>();
    } else if constexpr (kIsInteger<T>) {
        if (!j.is_number_integer()) return s.fail("expected integer");
        if (j.is_number_unsigned()) {
            const auto v = j.get<uint64_t>();
            if (!std::in_range<T>(v)) return s.fail("integer out of range");
            out = T(v);
        } else {
            const auto v = j.get<int64_t>();
            if (!std::in_range<T>(v)) return s.fail("integer out of range");
            out = T(v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return s.fail("expected number");
        const double v = j.get<double>();
        if constexpr (sizeof(T) < sizeof(double)) {
            // Narrowing a finite double beyond the float range is undefined behaviour.
            if (v > double(std::numeric_limits<T>::max()) || v < -double(std::numeric_limits<T>::max()))
                return s.fail("number out of range");
        }
        out = T(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return s.fail("expected string");
        out = j.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, LocalTime>) {
        if (!j.is_string()) return s.fail("expected date-time text");
        const auto t = LocalTime::parse(j.get_ref<const std::string&>());
        if (!t) return s.fail("unreadable date-time");
        out = *t;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return s.fail("expected array");
        T result;
        result.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type element{};
            s.path.pushIndex(i);
            decodeValue(j[i], element, s);
            s.path.pop();
            if (s.failed()) return;
            result.push_back(std::move(element));
        }
        out = std::move(result);
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) return s.fail("expected object");
        T result;
        for (const auto& [key, value] : j.items()) {
            typename T::mapped_type element{};
            s.path.pushKey(key);
            decodeValue(value, element, s);
            s.path.pop();
            if (s.failed()) return;
            result.emplace(key, std::move(element));
        }
        out = std::move(result);
    } else if constexpr (Record<T>) {
        if (!j.is_object()) return s.fail("expected object");
        FieldDecoder decoder(j, s);
        out.fields(decoder);
    } else {
        static_assert(kAlwaysFalse<T>, "eng::json cannot decode this field type");
    }
}

template <class T>
void decodeValue(const nlohmann::json& j, T& out, DecodeState& s) {
    if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        typename T::value_type v{};
        decodeValue(j, v, s);
        if (!s.failed()) out = std::move(v);
    } else if constexpr (IsNullable<T>::value) {
        if (j.is_null()) {
            out.setNull();
            return;
        }
        typename T::value_type v{};
        decodeValue(j, v, s);
        if (!s.failed()) out = std::move(v);
    } else if constexpr (kIsRawJson<T>) {
        out = T(j);
    } else {
        // A null for a plain field means "no value given": the default stays.
        if (j.is_null()) return;
        decodePlain(j, out, s);
    }
}

template <class T>
nlohmann::ordered_json encodeValue(const T& v);

class FieldEncoder {
public:
    explicit FieldEncoder(nlohmann::ordered_json& object) : m_object(object) {}

    template <class F>
    void operator()(std::string_view key, const F& field) {
        if constexpr (IsOptional<F>::value) {
            if (!field) return;
        } else if constexpr (IsNullable<F>::value) {
            if (field.isAbsent()) return;
        }
        m_object[std::string(key)] = encodeValue(field);
    }

private:
    nlohmann::ordered_json& m_object;
};

template <class T>
nlohmann::ordered_json encodeValue(const T& v) {
    if constexpr (IsOptional<T>::value) {
        return v ? encodeValue(*v) : nlohmann::ordered_json(nullptr);
    } else if constexpr (IsNullable<T>::value) {
        return v.hasValue() ? encodeValue(v.value()) : nlohmann::ordered_json(nullptr);
    } else if constexpr (kIsRawJson<T>) {
        return nlohmann::ordered_json(v);
    } else if constexpr (std::is_same_v<T, bool> || kIsInteger<T> || std::is_same_v<T, double> ||
                         std::is_same_v<T, std::string>) {
        return nlohmann::ordered_json(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return nlohmann::ordered_json(floatForJson(v));
    } else if constexpr (std::is_same_v<T, LocalTime>) {
        return nlohmann::ordered_json(v.format());
    } else if constexpr (IsVector<T>::value) {
        auto out = nlohmann::ordered_json::array();
        for (const auto& element : v) out.push_back(encodeValue(element));
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        auto out = nlohmann::ordered_json::object();
        for (const auto& [key, element] : v) out[key] = encodeValue(element);
        return out;
    } else if constexpr (Record<T>) {
        auto out = nlohmann::ordered_json::object();
        FieldEncoder encoder(out);
        // fields() is written once for both directions, so it is not const;
        // the encoder only reads through the references it is handed.
        const_cast<T&>(v).fields(encoder);
        return out;
    } else {
        static_assert(kAlwaysFalse<T>, "eng::json cannot encode this field type");
    }
}

}  // namespace detail

// Reads a record from a JSON object. A missing key keeps the field's default
// (an optional becomes nullopt, a Nullable Absent), a null keeps the default of
// a plain field, and a value of the wrong type or out of range fails the whole
// decode with out left as it was; the error names the field, as in
// "items[2].count: expected integer".
template <Record T>
Status decode(const nlohmann::json& j, T& out) {
    if (!j.is_object()) return Status::failure("expected object");
    detail::DecodeState state;
    T work = out;
    detail::FieldDecoder decoder(j, state);
    work.fields(decoder);
    if (state.failed()) return Status::failure(std::move(state.error));
    out = std::move(work);
    return Status::success();
}

// Reads a JSON array into a list of records or values by the same rules; on
// failure out is left as it was.
template <class E>
Status decodeList(const nlohmann::json& j, std::vector<E>& out) {
    if (!j.is_array()) return Status::failure("expected array");
    detail::DecodeState state;
    std::vector<E> work;
    detail::decodeValue(j, work, state);
    if (state.failed()) return Status::failure(std::move(state.error));
    out = std::move(work);
    return Status::success();
}

// Parses text (without exceptions) and decodes it; unreadable text is an error.
template <Record T>
Status decodeText(std::string_view text, T& out) {
    detail::DecodeState state;
    const nlohmann::json j = detail::parseText(text, state);
    if (state.failed()) return Status::failure(std::move(state.error));
    return decode(j, out);
}

// Writes a record as a JSON object, keys in declaration order. An empty optional
// and an Absent Nullable are left out; a Null Nullable is written as null; a
// date-time as "yyyy-MM-dd HH:mm:ss".
template <Record T>
nlohmann::ordered_json encode(const T& record) {
    return detail::encodeValue(record);
}

// Compact JSON text in which every character outside printable ASCII is a
// \uXXXX escape (lower-case hex; a surrogate pair above U+FFFF). A string that
// is not valid UTF-8 does not fail: each invalid byte sequence is written as
// U+FFFD, the replacement character (so as \ufffd).
std::string writeAscii(const nlohmann::ordered_json& j);

}  // namespace eng::json
