#include "engine/util/JsonRead.h"

#include "engine/util/SimdjsonInclude.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace eng::json::detail {

namespace od = simdjson::ondemand;

static_assert(PaddedText::kPadding >= simdjson::SIMDJSON_PADDING);

class ReadCursor {
public:
    explicit ReadCursor(od::value& v) : value(v) {}
    od::value& value;
};

std::string ReadContext::message() const {
    Path path;
    for (auto it = m_where.rbegin(); it != m_where.rend(); ++it) {
        if (it->isIndex)
            path.pushIndex(it->index);
        else
            path.pushKey(it->key);
    }
    const std::string where = path.render();
    return where.empty() ? m_what : where + ": " + m_what;
}

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A failure of the parser (broken text), or of the shape when the value is
// of another kind.
Got fail(simdjson::error_code e, std::string_view expected, ReadContext& ctx) {
    if (e == simdjson::INCORRECT_TYPE)
        ctx.fail(expected);
    else
        ctx.failSyntax(simdjson::error_message(e));
    return Got::Failed;
}

bool check(simdjson::error_code e, std::string_view expected, ReadContext& ctx) {
    if (e == simdjson::SUCCESS) return true;
    fail(e, expected, ctx);
    return false;
}

// The field or element the loop gave, used where it lies: moving it out
// would read back at once the words just written, which stalls the load.
template <class T>
inline __attribute__((always_inline)) T* held(simdjson::simdjson_result<T>& item, std::string_view expected,
                                              ReadContext& ctx) {
    if (!check(item.error(), expected, ctx)) return nullptr;
    T&& inPlace = std::move(item).value_unsafe();
    return &inPlace;
}

// After a value was found to be of another kind than asked: a null stands
// for "no value"; anything else is the wrong kind.
template <class Source>
Got nullOr(Source& v, std::string_view expected, ReadContext& ctx) {
    bool isNull = false;
    if (v.is_null().get(isNull) == simdjson::SUCCESS && isNull) return Got::Null;
    ctx.fail(expected);
    return Got::Failed;
}

bool enter(ReadContext& ctx) {
    if (++ctx.depth <= ctx.maxDepth) return true;
    ctx.failSyntax("nested deeper than the limit");
    return false;
}

// The key as written when it holds no escape, which is every key of our files;
// otherwise the parser unescapes it.
inline __attribute__((always_inline)) bool fieldKey(od::field& f, std::string_view& key, ReadContext& ctx) {
    const char* raw = f.key().raw();
    for (size_t n = 0;; ++n) {
        if (raw[n] == '"') {
            key = std::string_view(raw, n);
            return true;
        }
        if (raw[n] == '\\') return check(f.unescaped_key().get(key), "expected key", ctx);
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `t` (trailing white space aside) is a number by JSON's grammar.
bool isJsonNumber(std::string_view& t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
        t.remove_suffix(1);
    size_t i = 0;
    const size_t n = t.size();
    if (i < n && t[i] == '-') ++i;
    if (i == n || !isDigit(t[i])) return false;
    if (t[i] == '0') {
        ++i;
    } else {
        while (i < n && isDigit(t[i])) ++i;
    }
    if (i < n && t[i] == '.') {
        const size_t start = ++i;
        while (i < n && isDigit(t[i])) ++i;
        if (i == start) return false;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        const size_t start = i;
        while (i < n && isDigit(t[i])) ++i;
        if (i == start) return false;
    }
    return i == n;
}

// The parser gives up on a few numbers that are JSON (an exponent written
// with more digits than it counts, such as 1e0000000000000000000002); they
// are checked against the grammar and read here. An exponent beyond double
// is no number, as for nlohmann's parser; one below it reads as zero.
std::optional<double> readLongNumber(std::string_view t) {
    if (!isJsonNumber(t)) return std::nullopt;
    const size_t n = t.size();
    const bool negative = t[0] == '-';
    double d = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + n, d);
    if (ec == std::errc() && end == t.data() + n) return d;
    if (ec != std::errc::result_out_of_range) return std::nullopt;
    // Out of range one way or the other: which way is the sign of the decimal
    // exponent of the first significant digit.
    const size_t exponentAt = t.find_first_of("eE");
    std::string_view digits = t.substr(negative ? 1 : 0, exponentAt == std::string_view::npos ? std::string_view::npos
                                                                                              : exponentAt - (negative ? 1 : 0));
    long long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view e = t.substr(exponentAt + 1);
        const bool down = e[0] == '-';
        if (e[0] == '-' || e[0] == '+') e.remove_prefix(1);
        for (char c : e) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
        if (down) exponent = -exponent;
    }
    const size_t point = std::min(digits.find('.'), digits.size());
    const size_t first = digits.find_first_of("123456789");
    if (first == std::string_view::npos) return negative ? -0.0 : 0.0;
    const long long magnitude = first < point ? (long long)(point - first) - 1 : -(long long)(first - point);
    if (magnitude + exponent > 0) return std::nullopt;
    return negative ? -0.0 : 0.0;
}

template <class Source>
Got numberAsDouble(Source& v, double& out, ReadContext& ctx) {
    const simdjson::error_code e = v.get_double().get(out);
    if (e == simdjson::SUCCESS) return Got::Value;
    if (e == simdjson::INCORRECT_TYPE) return nullOr(v, "expected number", ctx);
    if (const std::optional<double> d = readLongNumber(v.raw_json_token())) {
        out = *d;
        return Got::Value;
    }
    return fail(e, "expected number", ctx);
}

// Reads any value whole, checking it as it goes, into `out` when one is given.
void readAny(od::value& v, nlohmann::json* out, ReadContext& ctx);

void readAnyObject(od::object& o, nlohmann::json* out, ReadContext& ctx) {
    if (!enter(ctx)) return;
    if (out) *out = nlohmann::json::object();
    for (auto item : o) {
        od::field* f = held(item, "expected field", ctx);
        std::string_view key;
        if (!f || !fieldKey(*f, key, ctx)) return;
        if (out) {
            // A repeated key: the last value wins, as nlohmann's own parser does.
            nlohmann::json& slot = (*out)[std::string(key)];
            slot = nullptr;
            readAny(f->value(), &slot, ctx);
        } else {
            readAny(f->value(), nullptr, ctx);
        }
        if (ctx.failed()) return;
    }
    --ctx.depth;
}

void readAnyArray(od::array& a, nlohmann::json* out, ReadContext& ctx) {
    if (!enter(ctx)) return;
    if (out) *out = nlohmann::json::array();
    for (auto item : a) {
        od::value* e = held(item, "expected value", ctx);
        if (!e) return;
        if (out) {
            out->push_back(nullptr);
            readAny(*e, &out->back(), ctx);
        } else {
            readAny(*e, nullptr, ctx);
        }
        if (ctx.failed()) return;
    }
    --ctx.depth;
}

// A number, text, bool or null, of a value or of a document that is one.
template <class Source>
void readAnyScalar(Source& v, od::json_type type, nlohmann::json* out, ReadContext& ctx) {
    switch (type) {
        case od::json_type::number: {
            // The parser does not check all it reads of a number that is a
            // whole document ("18446744073709551615n" reads as a number).
            std::string_view token = v.raw_json_token();
            if (!isJsonNumber(token)) return void(ctx.failSyntax("not a number"));
            // Integers stay integers, as nlohmann's parser keeps them.
            int64_t s = 0;
            uint64_t u = 0;
            double d = 0;
            if (v.get_int64().get(s) == simdjson::SUCCESS) {
                if (out) *out = s;
            } else if (v.get_uint64().get(u) == simdjson::SUCCESS) {
                if (out) *out = u;
            } else if (numberAsDouble(v, d, ctx) == Got::Value) {
                if (out) *out = d;
            }
            return;
        }
        case od::json_type::string: {
            std::string_view s;
            if (check(v.get_string().get(s), "expected string", ctx) && out) *out = std::string(s);
            return;
        }
        case od::json_type::boolean: {
            bool b = false;
            if (check(v.get_bool().get(b), "expected bool", ctx) && out) *out = b;
            return;
        }
        case od::json_type::null: {
            bool isNull = false;
            if (!check(v.is_null().get(isNull), "expected null", ctx)) return;
            if (!isNull) return void(ctx.failSyntax("not a null"));
            if (out) *out = nullptr;
            return;
        }
        default: ctx.failSyntax("not a value");
    }
}

void readAny(od::value& v, nlohmann::json* out, ReadContext& ctx) {
    od::json_type type;
    if (!check(v.type().get(type), "expected value", ctx)) return;
    if (type == od::json_type::object) {
        od::object o;
        if (check(v.get_object().get(o), "expected object", ctx)) readAnyObject(o, out, ctx);
    } else if (type == od::json_type::array) {
        od::array a;
        if (check(v.get_array().get(a), "expected array", ctx)) readAnyArray(a, out, ctx);
    } else {
        readAnyScalar(v, type, out, ctx);
    }
}

inline __attribute__((always_inline)) Got readStringAt(od::value& v, std::string_view& out, std::string_view expected, ReadContext& ctx) {
    const simdjson::error_code e = v.get_string().get(out);
    if (e == simdjson::SUCCESS) return Got::Value;
    return e == simdjson::INCORRECT_TYPE ? nullOr(v, expected, ctx) : fail(e, expected, ctx);
}

Got readIntegerAt(od::value& v, int64_t& s, uint64_t& u, bool& isUnsigned, ReadContext& ctx) {
    simdjson::error_code e = v.get_int64().get(s);
    if (e == simdjson::SUCCESS) {
        isUnsigned = false;
        return Got::Value;
    }
    if (e == simdjson::INCORRECT_TYPE) {
        e = v.get_uint64().get(u);
        if (e == simdjson::SUCCESS) {
            isUnsigned = true;
            return Got::Value;
        }
    }
    // A fraction, an exponent or more digits than 64 bits hold: a number, but not an integer.
    double d = 0;
    e = v.get_double().get(d);
    if (e == simdjson::SUCCESS || (e != simdjson::INCORRECT_TYPE && readLongNumber(v.raw_json_token()))) {
        ctx.fail("expected integer");
        return Got::Failed;
    }
    return e == simdjson::INCORRECT_TYPE ? nullOr(v, "expected integer", ctx) : fail(e, "expected integer", ctx);
}

Got readBoolAt(od::value& v, bool& out, ReadContext& ctx) {
    const simdjson::error_code e = v.get_bool().get(out);
    if (e == simdjson::SUCCESS) return Got::Value;
    return e == simdjson::INCORRECT_TYPE ? nullOr(v, "expected bool", ctx) : fail(e, "expected bool", ctx);
}

// A field of one of the common kinds, read here rather than through the
// typed code, by the same rules.
Got readLeaf(Leaf leaf, od::value& v, void* field, ReadContext& ctx) {
    switch (leaf) {
        case Leaf::String: {
            std::string_view text;
            const Got got = readStringAt(v, text, "expected string", ctx);
            if (got == Got::Value) static_cast<std::string*>(field)->assign(text);
            return got;
        }
        case Leaf::OptionalString: {
            auto& out = *static_cast<std::optional<std::string>*>(field);
            std::string_view text;
            const Got got = readStringAt(v, text, "expected string", ctx);
            if (got == Got::Value) {
                if (out)
                    out->assign(text);
                else
                    out.emplace(text);
            } else if (got == Got::Null) {
                out.reset();
            }
            return got;
        }
        case Leaf::Int: {
            int64_t s = 0;
            uint64_t u = 0;
            bool isUnsigned = false;
            const Got got = readIntegerAt(v, s, u, isUnsigned, ctx);
            if (got != Got::Value) return got;
            if (isUnsigned ? !std::in_range<int>(u) : !std::in_range<int>(s)) {
                ctx.fail("integer out of range");
                return Got::Failed;
            }
            *static_cast<int*>(field) = isUnsigned ? int(u) : int(s);
            return got;
        }
        case Leaf::Bool: return readBoolAt(v, *static_cast<bool*>(field), ctx);
        case Leaf::None: break;
    }
    assert(false && "readLeaf is only called for leaf fields");
    return Got::Failed;
}

// Whether the key as written in the text is `key`: its characters, then the closing quote.
bool keyIs(od::field& f, std::string_view key) {
    const char* raw = f.key().raw();
    return KeyIndex::same(std::string_view(raw, key.size()), key) && raw[key.size()] == '"';
}

void readRecordFields(od::object& o, void* record, const RecordShape& shape, ReadContext& ctx) {
    // Held in locals: the fields are written through char pointers, which
    // would make the compiler load the shape's arrays again at every key.
    const FieldEntry* const entries = shape.entries();
    std::atomic<int16_t>* const guesses = shape.guesses();
    int previous = -1;
    for (auto item : o) {
        od::field* const heldField = held(item, "expected field", ctx);
        if (!heldField) return;
        od::field& f = *heldField;
        std::string_view key;
        // The guessed key is checked against the text directly; only a wrong
        // guess costs finding where the key ends.
        std::atomic<int16_t>& guess = guesses[previous + 1];
        int i = guess.load(std::memory_order_relaxed);
        if (i >= 0 && keyIs(f, entries[i].key)) {
            key = entries[i].key;
        } else {
            if (!fieldKey(f, key, ctx)) return;
            i = shape.find(key);
            if (i >= 0) guess.store(int16_t(i), std::memory_order_relaxed);
        }
        if (i < 0) {
            // A key the record does not know is still read, so broken text in it is found.
            readAny(f.value(), nullptr, ctx);
        } else {
            previous = i;
            const FieldEntry& e = entries[i];
            void* field = static_cast<char*>(record) + e.offset;
            Got got;
            if (e.leaf != Leaf::None) {
                got = readLeaf(e.leaf, f.value(), field, ctx);
            } else {
                ReadCursor c(f.value());
                got = e.read(c, field, ctx);
            }
            if (got == Got::Failed) ctx.at(key);
        }
        if (ctx.failed()) return;
    }
}

bool atEnd(od::document& doc) { return doc.current_location().error() == simdjson::OUT_OF_BOUNDS; }

// Whether the whole text is JSON within the depth limit, by the same rules
// as a read, into `out` when one is given; asked after a read failed on the
// shape, to tell that from broken text further on, and to read a document
// of any shape whole.
bool isJson(od::parser& parser, simdjson::padded_string_view text, ReadContext& ctx, nlohmann::json* out = nullptr) {
    od::document doc;
    od::json_type type;
    if (parser.iterate(text).get(doc) != simdjson::SUCCESS || doc.type().get(type) != simdjson::SUCCESS) return false;
    if (type == od::json_type::object) {
        od::object o;
        if (check(doc.get_object().get(o), "expected object", ctx)) readAnyObject(o, out, ctx);
    } else if (type == od::json_type::array) {
        od::array a;
        if (check(doc.get_array().get(a), "expected array", ctx)) readAnyArray(a, out, ctx);
    } else {
        // A document that is one number, text, bool or null: one token to the
        // end of the text (the token runs on over the white space after it).
        const std::string_view token = doc.raw_json_token();
        if (token.data() + token.size() != text.data() + text.size()) return false;
        readAnyScalar(doc, type, out, ctx);
        return !ctx.failed();
    }
    return !ctx.failed() && atEnd(doc);
}

// The text less a byte-order mark, with the spare bytes after it.
simdjson::padded_string_view paddedBody(const PaddedText& text) {
    std::string_view body = text.view();
    size_t capacity = text.capacity();
    if (body.starts_with(kBom)) {
        body.remove_prefix(kBom.size());
        capacity -= kBom.size();
    }
    return simdjson::padded_string_view(body.data(), body.size(), capacity);
}

ReadResult notJson(const ReadContext& ctx) {
    if (ctx.depth > ctx.maxDepth) return ReadResult::failure(ReadError::NotJson, "JSON nested deeper than " + std::to_string(ctx.maxDepth));
    return ReadResult::failure(ReadError::NotJson, "not valid JSON");
}

}  // namespace

Got readBool(ReadCursor& c, bool& out, ReadContext& ctx) { return readBoolAt(c.value, out, ctx); }

Got readInteger(ReadCursor& c, int64_t& s, uint64_t& u, bool& isUnsigned, ReadContext& ctx) {
    return readIntegerAt(c.value, s, u, isUnsigned, ctx);
}

Got readNumber(ReadCursor& c, double& out, ReadContext& ctx) {
    // "-0" is the integer 0 to nlohmann's parser, and so to decode(); "-0.0" stays negative.
    const Got got = numberAsDouble(c.value, out, ctx);
    if (got == Got::Value && out == 0 && std::signbit(out)) {
        const std::string_view token = c.value.raw_json_token();
        if (token.substr(0, token.find_last_not_of(" \t\r\n") + 1) == "-0") out = 0;
    }
    return got;
}

Got readString(ReadCursor& c, std::string_view& out, std::string_view expected, ReadContext& ctx) {
    return readStringAt(c.value, out, expected, ctx);
}

Got readRaw(ReadCursor& c, nlohmann::json& out, ReadContext& ctx) {
    readAny(c.value, &out, ctx);
    return ctx.failed() ? Got::Failed : Got::Value;
}

namespace {

// The elements of an open array, a field's or the whole document's: counted
// first when asked, then each read in turn.
Got readElements(od::array& a, void* target, BeginFn begin, Count counted, ElementFn element, ReadContext& ctx) {
    if (!enter(ctx)) return Got::Failed;
    size_t n = 0;
    if (counted == Count::Yes && !check(a.count_elements().get(n), "expected array", ctx)) return Got::Failed;
    begin(target, n);
    for (auto item : a) {
        od::value* v = held(item, "expected value", ctx);
        if (!v) return Got::Failed;
        ReadCursor ec(*v);
        element(target, ec, ctx);
        if (ctx.failed()) return Got::Failed;
    }
    --ctx.depth;
    return Got::Value;
}

}  // namespace

Got readArray(ReadCursor& c, void* target, BeginFn begin, Count counted, ElementFn element, ReadContext& ctx) {
    od::array a;
    const simdjson::error_code e = c.value.get_array().get(a);
    if (e == simdjson::INCORRECT_TYPE) return nullOr(c.value, "expected array", ctx);
    if (e != simdjson::SUCCESS) return fail(e, "expected array", ctx);
    return readElements(a, target, begin, counted, element, ctx);
}

namespace {

// An object as it starts: the object, or the null or failure in its place.
Got startObject(od::value& v, od::object& o, ReadContext& ctx) {
    const simdjson::error_code e = v.get_object().get(o);
    if (e == simdjson::INCORRECT_TYPE) return nullOr(v, "expected object", ctx);
    if (e != simdjson::SUCCESS) return fail(e, "expected object", ctx);
    return enter(ctx) ? Got::Value : Got::Failed;
}

}  // namespace

Got readObject(ReadCursor& c, void* target, BeginFn begin, FieldFn field, ReadContext& ctx) {
    od::object o;
    const Got started = startObject(c.value, o, ctx);
    if (started != Got::Value) return started;
    begin(target, 0);
    for (auto item : o) {
        od::field* f = held(item, "expected field", ctx);
        std::string_view key;
        if (!f || !fieldKey(*f, key, ctx)) return Got::Failed;
        ReadCursor value(f->value());
        field(target, key, value, ctx);
        if (ctx.failed()) return Got::Failed;
    }
    --ctx.depth;
    return Got::Value;
}

Got readRecordObject(ReadCursor& c, void* record, const RecordShape& shape, BeginFn begin, ReadContext& ctx) {
    od::object o;
    const Got started = startObject(c.value, o, ctx);
    if (started != Got::Value) return started;
    if (begin) begin(record, 0);
    readRecordFields(o, record, shape, ctx);
    if (ctx.failed()) return Got::Failed;
    --ctx.depth;
    return Got::Value;
}

namespace {

// Opens the document and finds its type; a result when there is nothing
// more to read: text that does not start as JSON, or a document that is null.
std::optional<ReadResult> startDocument(od::parser& parser, const simdjson::padded_string_view& padded,
                                        od::document& doc, od::json_type& type) {
    simdjson::error_code e = parser.iterate(padded).get(doc);
    if (e == simdjson::SUCCESS) e = doc.type().get(type);
    if (e != simdjson::SUCCESS) return ReadResult::failure(ReadError::NotJson, "not valid JSON");
    if (type != od::json_type::null) return std::nullopt;
    // One token to the end of the text, as isJson takes a lone value (the
    // token runs on over the white space after it); asking the document
    // whether it is null refuses a null followed only by white space.
    const std::string_view token = doc.raw_json_token();
    const bool toTheEnd = token.data() + token.size() == padded.data() + padded.size();
    if (!toTheEnd || token.substr(0, token.find_last_not_of(" \t\r\n") + 1) != "null")
        return ReadResult::failure(ReadError::NotJson, "not valid JSON");
    return ReadResult::success(Found::Null);
}

// What a read of the document's value came to.
ReadResult finishDocument(const ReadContext& ctx, od::parser& parser, const simdjson::padded_string_view& padded,
                          int maxDepth) {
    if (!ctx.failed()) return ReadResult::success(Found::Record);
    // The first fault found may come before broken text further on; broken
    // text is reported as such, whatever came before it.
    if (ctx.syntax) return notJson(ctx);
    std::string message = ctx.message();  // before isJson reuses the parser the keys point into
    ReadContext whole;
    whole.maxDepth = maxDepth;
    if (!isJson(parser, padded, whole)) return notJson(whole);
    return ReadResult::failure(ReadError::NotARecord, std::move(message));
}

// Reads the whole document: null, or its value by `root(doc, type, ctx)`,
// which is false when text follows a value it read.
template <class Root>
ReadResult readWhole(const PaddedText& text, int maxDepth, Root root) {
    // The parser keeps its buffers between documents of a thread, so a
    // second file of the same size costs no allocation.
    thread_local od::parser parser;
    const simdjson::padded_string_view padded = paddedBody(text);

    ReadContext ctx;
    ctx.maxDepth = maxDepth;
    od::document doc;
    od::json_type type;
    if (std::optional<ReadResult> early = startDocument(parser, padded, doc, type)) return std::move(*early);
    if (!root(doc, type, ctx)) return ReadResult::failure(ReadError::NotJson, "not valid JSON");
    return finishDocument(ctx, parser, padded, maxDepth);
}

}  // namespace

ReadResult readDocument(const PaddedText& text, void* record, const RecordShape& shape, int maxDepth) {
    return readWhole(text, maxDepth, [&](od::document& doc, od::json_type type, ReadContext& ctx) {
        if (type != od::json_type::object) {
            ctx.fail("expected object");
            return true;
        }
        od::object root;
        if (check(doc.get_object().get(root), "expected object", ctx) && enter(ctx))
            readRecordFields(root, record, shape, ctx);
        return ctx.failed() || atEnd(doc);
    });
}

ReadResult readListDocument(const PaddedText& text, void* list, BeginFn begin, Count counted, ElementFn element,
                            int maxDepth) {
    return readWhole(text, maxDepth, [&](od::document& doc, od::json_type type, ReadContext& ctx) {
        if (type != od::json_type::array) {
            ctx.fail("expected array");
            return true;
        }
        od::array root;
        if (check(doc.get_array().get(root), "expected array", ctx))
            readElements(root, list, begin, counted, element, ctx);
        return ctx.failed() || atEnd(doc);
    });
}

ReadResult readTree(const PaddedText& text, nlohmann::json& out, int maxDepth) {
    thread_local od::parser parser;
    ReadContext ctx;
    ctx.maxDepth = maxDepth;
    nlohmann::json tree;
    if (!isJson(parser, paddedBody(text), ctx, &tree)) return notJson(ctx);
    out = std::move(tree);
    return ReadResult::success(Found::Record);
}

KeyIndex::KeyIndex(const std::vector<std::string_view>& keys) : m_keys(keys) {
    const size_t size = std::bit_ceil(std::max<size_t>(8, keys.size() * 2));
    m_slots.assign(size, -1);
    m_mask = size - 1;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (find(keys[i]) >= 0) continue;  // a key listed twice: the first field takes it
        size_t at = hash(keys[i]) & m_mask;
        while (m_slots[at] >= 0) at = (at + 1) & m_mask;
        m_slots[at] = int16_t(i);
    }
}

}  // namespace eng::json::detail
