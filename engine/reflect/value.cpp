/*
 * Builds Values from owned data and gives that data back by kind. Text, lists and maps are moved
 * into shared storage, while bytes, objects and handles share the pointer they come with. The
 * accessors check the kind before they cast the untyped owner, so kind and owner must always be
 * set together.
 */
#include "engine/reflect/value.h"

#include <fmt/core.h>

#include "engine/base/error.h"

namespace tarvo::engine {

std::string_view NameOf(Kind kind) {
    // In the order of Kind, which indexes it; the assertion catches a differing count, but not a
    // differing order.
    constexpr std::string_view kNames[] = {
        "nil",     "boolean", "integer",    "number",   "string", "Bytes",    "Vector2",
        "Vector3", "Vector4", "Quaternion", "Color",    "Rect",   "object",   "class",
        "list",    "tuple",   "map",        "function", "table",  "userdata", "any"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(Kind::Any) + 1);
    return kNames[static_cast<std::size_t>(kind)];
}

Value::Value(std::string text) : kind_(Kind::Text) {
    // The string lives on the heap, so the view in data_ stays valid when the Value itself moves.
    auto owned = std::make_shared<std::string>(std::move(text));
    data_.text = {owned->data(), owned->size()};
    owner_ = std::move(owned);
}

Value::Value(std::shared_ptr<Bytes> bytes)
    : kind_(bytes ? Kind::Bytes : Kind::Nil), owner_(std::move(bytes)) {}

// The raw pointer must be read before the move empties `object`, so data_ has to be declared ahead
// of owner_. A null pointer becomes nil.
Value::Value(std::shared_ptr<Object> object)
    : kind_(object ? Kind::Object : Kind::Nil),
      data_{.object = object.get()},
      owner_(std::move(object)) {}

Value::Value(List items, Kind kind)
    : kind_(kind), owner_(std::make_shared<List>(std::move(items))) {}

Value::Value(Map entries) : kind_(Kind::Map), owner_(std::make_shared<Map>(std::move(entries))) {}

Value::Value(std::shared_ptr<ScriptHandle> handle)
    : kind_(handle ? handle->GetKind() : Kind::Nil), owner_(std::move(handle)) {}

std::shared_ptr<Bytes> Value::AsBytes() const {
    Expect(Kind::Bytes);
    return std::static_pointer_cast<Bytes>(owner_);
}

const Value::List& Value::AsList() const {
    // A tuple is stored as a list too. Any other kind is reported as "expected list".
    if (kind_ != Kind::Tuple) Expect(Kind::List);
    return *static_cast<const List*>(owner_.get());
}

const Value::Map& Value::AsMap() const {
    Expect(Kind::Map);
    return *static_cast<const Map*>(owner_.get());
}

std::shared_ptr<ScriptHandle> Value::AsHandle() const {
    // Functions, tables and opaque values all hold a ScriptHandle; a mismatch names only the
    // table, as in "expected table, got nil".
    if (kind_ != Kind::Function && kind_ != Kind::Opaque) Expect(Kind::Table);
    return std::static_pointer_cast<ScriptHandle>(owner_);
}

void Value::ThrowNot(Kind expected) const {
    throw Error(fmt::format("expected {}, got {}", NameOf(expected), NameOf(kind_)));
}

}  // namespace tarvo::engine
