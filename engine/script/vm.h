// One Lua VM with Lua's own libraries, a `print` that goes to the engine log, and a `require` that
// asks the loader hook. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/bytes.h"
#include "engine/base/callback.h"
#include "engine/reflect/type.h"

struct lua_State;

namespace tarvo::engine {

class VmMemory;
struct VmLink;

class Vm : public Object {
public:
    // Gives the chunk of a module, or nothing if there is no such module. One for the process.
    using Loader = Callback<std::optional<Bytes>(const std::string& module)>;
    static inline Loader loader;

    static constexpr std::string_view kEngineTable = "Engine";

    static void Describe(Class<Vm>& c);

    Vm();
    Vm(const Vm&) = delete;
    ~Vm() override;

    // Every handle into the VM is empty from here on. Not from inside a script's call.
    void Close();
    // An Error once it is closed.
    lua_State* State() const;

    // Makes a class or an enumeration reachable by its name, as a global or in the global table
    // `scope`. Binding it again changes nothing.
    void Bind(const Type& type, std::string_view scope = {});
    // Puts a class's static functions into a global table, without a table of the class's own.
    void BindFunctions(const Type& type, std::string_view scope);
    // Vector2, Vector3, Vector4, Quaternion, Color, Bytes and Engine.Rect.
    void BindValueTypes();
    // `module` and `package.seeall`, which Lua no longer has.
    void OpenExtensions();

    // A chunk that cannot be found or does not compile is an Error. One that raises an error is
    // logged with its traceback and gives false.
    bool Run(ByteView chunk, const std::string& chunkName);
    bool Run(std::string_view source) { return Run(AsBytes(source), "text"); }
    bool RunModule(const std::string& module);

    void SetGlobal(const char* name, const Value& value);

    // Lets go of the script values whose handles have been released since the last call, and of
    // the room that collected values left in the VM's tables.
    void ReleaseQueued();

    // Memory that the scripts have been handed and Lua cannot see, such as a received packet's
    // bytes. The collector works as if Lua had allocated it, so that what the scripts let go of
    // goes as promptly as Lua's own garbage. Nothing once the VM is closed.
    void NoteNativeBytes(std::size_t bytes);

private:
    // Before the link, so that it outlives the VM that it serves.
    std::unique_ptr<VmMemory> memory_;
    std::shared_ptr<VmLink> link_;
    // Less than the KiB that the collector counts in.
    std::size_t unnotedBytes_ = 0;
};

}  // namespace tarvo::engine
