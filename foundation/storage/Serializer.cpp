/*
 * Turns a tree of boxed values into tagged bytes and back. The Writer starts its buffer with the
 * format mark and version, then walks the tree recursively; the Reader moves one offset through
 * the bytes and rebuilds the tree from the same tags, so the two switches have to change together.
 * Both pass the nesting depth down as an argument and refuse bad data by throwing Refused, which
 * Guard turns into a failure outcome at the public entry points. Reading has a fixed order:
 * header, root, then the check of what follows the root.
 */
#include "foundation/storage/Serializer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace QuorvaleGames::HoardlyModule {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'H', 'D', 'L', 'Y'};
constexpr std::string_view kErrorType = "SerializationException: ";

// These numbers are part of the stored format, so reordering or inserting a member would make
// existing records read back wrongly; a new kind goes at the end. Counting on from Null = 1, Int32
// is 4 and Record is 13.
enum class Tag : std::uint8_t {
    Null = 1,
    False,
    True,
    Int32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    DateTime,
    TimeSpan,
    List,
    Record,
};

/// Malformed input or an unstorable value; never leaves this file.
struct Refused {
    std::string reason;
};

// --- writing ------------------------------------------------------------------------

class Writer {
public:
    Writer() {
        out_.reserve(256);
        out_.insert(out_.end(), kMagic.begin(), kMagic.end());
        out_.push_back(Serializer::kVersion);
    }

    // `depth` is the number of lists and records already open around this value, 0 at the root.
    // Only the two container cases raise it, and they put no tag here because List and Record
    // write their own.
    void Value(const engine::Value& value, int depth) {
        using engine::ValueKind;
        const auto& data = value.Data();
        switch (value.Kind()) {
            case ValueKind::Null:
                return Put(Tag::Null);
            case ValueKind::Bool:
                return Put(std::get<bool>(data) ? Tag::True : Tag::False);
            case ValueKind::Int32:
                Put(Tag::Int32);
                // The cast keeps the bit pattern: -1 goes out as 0xFFFFFFFF, and the reader's cast
                // back gives -1 again.
                return U32(static_cast<std::uint32_t>(std::get<std::int32_t>(data)));
            case ValueKind::Int64:
                Put(Tag::Int64);
                return U64(static_cast<std::uint64_t>(std::get<std::int64_t>(data)));
            case ValueKind::UInt64:
                Put(Tag::UInt64);
                return U64(std::get<std::uint64_t>(data));
            case ValueKind::Float:
                Put(Tag::Float);
                // Stores the bits rather than a converted number, so negative zero and the
                // infinities come back exactly.
                return U32(std::bit_cast<std::uint32_t>(std::get<float>(data)));
            case ValueKind::Double:
                Put(Tag::Double);
                return U64(std::bit_cast<std::uint64_t>(std::get<double>(data)));
            case ValueKind::String:
                Put(Tag::String);
                return String(std::get<std::string>(data));
            case ValueKind::DateTime: {
                const auto& date = std::get<engine::DateTime>(data);
                Put(Tag::DateTime);
                U64(static_cast<std::uint64_t>(date.Ticks()));
                return out_.push_back(static_cast<std::uint8_t>(date.Kind()));
            }
            case ValueKind::TimeSpan:
                Put(Tag::TimeSpan);
                return U64(static_cast<std::uint64_t>(std::get<engine::TimeSpan>(data).Ticks()));
            case ValueKind::Enum:
                throw Refused{"an enum member (" + value.TypeName() +
                              ") cannot be stored; store its number instead"};
            case ValueKind::List:
                return List(*std::get<engine::ListPtr>(data), depth + 1);
            case ValueKind::Record:
                return Record(*std::get<engine::RecordPtr>(data), depth + 1);
        }
        // Reached only for a kind with no case above, since each case returns or throws.
        throw Refused{"a value of an unknown kind cannot be stored"};
    }

    // Public because SerializeRecord starts here with a bare record. `depth` is the record's own
    // level, 1 for a root, and the field values are written with that same depth, since a field
    // opens no level of its own.
    void Record(const engine::ValueRecord& record, int depth) {
        CheckDepth(depth);
        Put(Tag::Record);
        U32(Count(record.size()));
        for (const auto& [key, value] : record) {
            String(key);
            Value(value, depth);
        }
    }

    // Callable only on an rvalue, so the caller has to write std::move and can see that the writer
    // gives up its buffer.
    [[nodiscard]] Bytes Take() && { return std::move(out_); }

private:
    static void CheckDepth(int depth) {
        // Level 64 passes and level 65 throws. This also ends the recursion for a container that
        // reaches itself, which would otherwise run until the stack is exhausted.
        if (depth > Serializer::kMaxDepth)
            throw Refused{"lists and records are nested deeper than " +
                          std::to_string(Serializer::kMaxDepth) +
                          " levels (a list or record that contains itself?)"};
    }
    static std::uint32_t Count(std::size_t n) {
        // Counts are stored in four bytes; without this check the cast would drop the high bits
        // and a length of 4294967296 would be written as 0.
        if (n > std::numeric_limits<std::uint32_t>::max())
            throw Refused{"a list, record or string longer than 4294967295 cannot be stored"};
        return static_cast<std::uint32_t>(n);
    }

    void List(const engine::ValueList& list, int depth) {
        CheckDepth(depth);
        Put(Tag::List);
        U32(Count(list.size()));
        for (const auto& item : list) Value(item, depth);
    }
    void Put(Tag tag) { out_.push_back(static_cast<std::uint8_t>(tag)); }
    void U32(std::uint32_t v) {
        // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02
        // 01.
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    void U64(std::uint64_t v) {
        for (int shift = 0; shift < 64; shift += 8)
            out_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    void String(std::string_view text) {
        U32(Count(text.size()));
        out_.insert(out_.end(), text.begin(), text.end());
    }

    Bytes out_;
};

// --- reading ------------------------------------------------------------------------

class Reader {
public:
    // Keeps a view, not a copy, so the bytes must outlive the reader. Strings are copied out, so
    // the finished values do not depend on them.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    void Header() {
        const auto magic = Take(kMagic.size(), "the format mark");
        // Take has already ensured that four bytes are there, so comparing them with the mark
        // cannot run past the input.
        if (!std::equal(magic.begin(), magic.end(), kMagic.begin()))
            throw Refused{"the data does not start with the format mark"};
        const std::uint8_t version = Take(1, "the format version")[0];
        if (version != Serializer::kVersion)
            throw Refused{"unknown format version " + std::to_string(version)};
    }

    engine::Value Value(int depth) {
        // Remembered before the tag is consumed, so that the error below names the tag's own
        // offset and not the one after it.
        const std::size_t at = pos_;
        const std::uint8_t tag = Take(1, "a value")[0];
        // Tag has a fixed underlying type, so casting any byte to it is well defined; 0 or a
        // number above Record matches no case and falls through to the throw.
        switch (static_cast<Tag>(tag)) {
            case Tag::Null:
                return {};
            case Tag::False:
                return false;
            case Tag::True:
                return true;
            case Tag::Int32:
                return static_cast<std::int32_t>(U32("an int32"));
            case Tag::Int64:
                return static_cast<std::int64_t>(U64("an int64"));
            case Tag::UInt64:
                return U64("a uint64");
            case Tag::Float:
                return std::bit_cast<float>(U32("a float"));
            case Tag::Double:
                return std::bit_cast<double>(U64("a double"));
            case Tag::String:
                return String();
            case Tag::DateTime:
                return DateTime();
            case Tag::TimeSpan:
                return engine::TimeSpan(static_cast<std::int64_t>(U64("a time span")));
            case Tag::List:
                return engine::Value(List(depth + 1));
            case Tag::Record:
                return engine::Value(Record(depth + 1));
        }
        throw Refused{"unknown value tag " + std::to_string(tag) + " at offset " +
                      std::to_string(at)};
    }

    engine::RecordPtr Record(int depth) {
        CheckDepth(depth);
        // The check divides the bytes left instead of multiplying the count, so it cannot
        // overflow. With 12 bytes left, 12 / 5 = 2, and a claim of 3 fields is refused before the
        // record is created.
        const std::uint32_t count = U32("a record's field count");
        // Each field takes at least a key length and a tag: 5 bytes.
        if (count > Remaining() / 5)
            throw Refused{"a record claims " + std::to_string(count) + " fields but only " +
                          std::to_string(Remaining()) + " bytes are left"};
        auto record = std::make_shared<engine::ValueRecord>();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string key = String();
            // Tested before the value is decoded: a repeated key counts as damage, so there is
            // never a choice between two values for it.
            if (record->contains(key)) throw Refused{"the record repeats the key '" + key + "'"};
            engine::Value value = Value(depth);
            record->try_emplace(key, std::move(value));
        }
        return record;
    }

    /// The tag of the root, which must be a record.
    void ExpectRecordTag() {
        // The test for remaining bytes has to come first, as it guards the index into bytes_.
        if (Remaining() == 0 || bytes_[pos_] != static_cast<std::uint8_t>(Tag::Record))
            throw Refused{"the root is not a record"};
        // Steps over the tag because Record() starts at the field count; on the other path Value()
        // has consumed the tag by then.
        ++pos_;
    }

    /// Only zero padding may follow the root.
    void End() const {
        // Starts where the root ended, so this is meaningful only after the whole root has been
        // read.
        const auto rest = bytes_.subspan(pos_);
        const auto bad =
            std::find_if(rest.begin(), rest.end(), [](std::uint8_t b) { return b != 0; });
        if (bad != rest.end())
            throw Refused{"unexpected data at offset " +
                          std::to_string(pos_ + static_cast<std::size_t>(bad - rest.begin())) +
                          " after the root value"};
    }

private:
    [[nodiscard]] std::size_t Remaining() const { return bytes_.size() - pos_; }

    std::span<const std::uint8_t> Take(std::size_t n, std::string_view what) {
        // Compares n with the bytes left rather than computing pos_ + n, which could wrap for a
        // huge n. Since pos_ therefore never passes the end, the unsigned subtraction in
        // Remaining() cannot wrap either.
        if (n > Remaining())
            throw Refused{"the data ends inside " + std::string(what) + " at offset " +
                          std::to_string(pos_) + " (" + std::to_string(n) + " bytes needed, " +
                          std::to_string(Remaining()) + " left)"};
        const auto taken = bytes_.subspan(pos_, n);
        pos_ += n;
        return taken;
    }
    std::uint32_t U32(std::string_view what) {
        const auto b = Take(4, what);
        std::uint32_t v = 0;
        // Goes from the last byte down, undoing the writer's order: 04 03 02 01 builds 0x01,
        // 0x0102, 0x010203, then 0x01020304.
        for (int i = 3; i >= 0; --i) v = (v << 8) | b[static_cast<std::size_t>(i)];
        return v;
    }
    std::uint64_t U64(std::string_view what) {
        const auto b = Take(8, what);
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | b[static_cast<std::size_t>(i)];
        return v;
    }
    std::string String() {
        const std::uint32_t length = U32("a string's length");
        const auto text = Take(length, "a string");
        return {text.begin(), text.end()};
    }
    engine::Value DateTime() {
        const auto ticks = static_cast<std::int64_t>(U64("a date-time"));
        const std::uint8_t kind = Take(1, "a date-time's kind")[0];
        // Ticks are read as signed, so a stored value with the top bit set shows up as negative
        // and is refused here, before a DateTime is constructed from it.
        if (ticks < 0 || ticks > engine::DateTime::MaxTicks)
            throw Refused{"a date-time outside the calendar's range"};
        // Local's number is the upper bound, so a kind numbered above it is refused until this
        // line changes.
        if (kind > static_cast<std::uint8_t>(engine::DateTimeKind::Local))
            throw Refused{"a date-time of unknown kind " + std::to_string(kind)};
        return engine::DateTime(ticks, static_cast<engine::DateTimeKind>(kind));
    }
    engine::ListPtr List(int depth) {
        CheckDepth(depth);
        // A claim of 10 items with 9 bytes left is refused, which keeps the reserve below in
        // proportion to the input.
        const std::uint32_t count = U32("a list's length");
        // Each item takes at least its tag byte.
        if (count > Remaining())
            throw Refused{"a list claims " + std::to_string(count) + " items but only " +
                          std::to_string(Remaining()) + " bytes are left"};
        auto list = std::make_shared<engine::ValueList>();
        list->reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) list->push_back(Value(depth));
        return list;
    }
    static void CheckDepth(int depth) {
        if (depth > Serializer::kMaxDepth)
            throw Refused{"lists and records are nested deeper than " +
                          std::to_string(Serializer::kMaxDepth) + " levels"};
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Runs `step` and boxes its result. Refused does not derive from std::exception and needs its own
// handler; the second one covers library failures, such as an allocation that fails. Both give the
// reason the same prefix.
template <class T, class Step>
Outcome<T> Guard(Step&& step) {
    try {
        return Outcome<T>::Success(step());
    } catch (const Refused& refused) {
        return Outcome<T>::Failure(std::string(kErrorType) + refused.reason);
    } catch (const std::exception& e) {
        return Outcome<T>::Failure(std::string(kErrorType) + e.what());
    }
}

}  // namespace

Outcome<Bytes> Serializer::Serialize(const engine::Value& root) {
    return Guard<Bytes>([&] {
        Writer writer;
        writer.Value(root, 0);
        return std::move(writer).Take();
    });
}

Outcome<Bytes> Serializer::SerializeRecord(const engine::ValueRecord& root) {
    return Guard<Bytes>([&] {
        Writer writer;
        // Depth 1 matches what Value() would pass for a record at the root, so both entry points
        // produce the same bytes and the same nesting limit.
        writer.Record(root, 1);
        return std::move(writer).Take();
    });
}

Outcome<engine::Value> Serializer::Deserialize(std::span<const std::uint8_t> bytes) {
    return Guard<engine::Value>([&] {
        Reader reader(bytes);
        reader.Header();
        engine::Value root = reader.Value(0);
        // A root that decodes well is still rejected when something other than zeros follows it.
        reader.End();
        return root;
    });
}

Outcome<engine::ValueRecord> Serializer::DeserializeRecord(std::span<const std::uint8_t> bytes) {
    return Guard<engine::ValueRecord>([&] {
        Reader reader(bytes);
        reader.Header();
        reader.ExpectRecordTag();
        engine::RecordPtr root = reader.Record(1);
        reader.End();
        // The record was created during this call and `root` is its only owner, so its contents
        // can be moved out instead of copied.
        return std::move(*root);
    });
}

}  // namespace QuorvaleGames::HoardlyModule
