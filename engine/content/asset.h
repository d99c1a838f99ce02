// Named content that bundles load and any number of objects share, through std::shared_ptr. A
// bundle that closes with its assets destroys them under their holders: check with IsAlive.
//
// A data asset is a subclass with authored fields, stored as JSON with a "type" key.
#pragma once

#include <string>

#include "engine/base/bytes.h"
#include "engine/reflect/object.h"

namespace tarvo::engine {

class Asset : public Object {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    static void Describe(Class<Asset>& c);

    // Frees what the asset holds, although others may still share the object.
    void Destroy();

    // "name (Class)", for log lines.
    std::string ToString() const;

    std::string name;

    // After a data asset's fields have been read. An Error refuses the file, also when packing.
    virtual void OnLoaded() {}

protected:
    virtual void OnDestroy() {}
};

// Any file, as it is.
class TextAsset final : public Asset {
public:
    static void Describe(Class<TextAsset>& c);

    std::string Text() const;

    Bytes bytes;

private:
    void OnDestroy() override { bytes = Bytes(); }
};

}  // namespace tarvo::engine
