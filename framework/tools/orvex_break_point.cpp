/*
 * Serves one tool on the same device, running the script text it sends and returning the VM's
 * output. StartDebug hooks the output and opens the listener, and OnUpdate does the rest: it
 * accepts a connection, adopts it once no other tool is working, and handles one queued packet.
 * Packets wait in packetQueue_ until OnUpdate or a blocking Read takes them. Stop undoes the hook
 * and closes the connections and the listener.
 */
#include "framework/tools/orvex_break_point.h"

#include <fmt/core.h>

#include "build_settings.h"
#include "engine/reflect/class.h"
#include "engine/script/output.h"
#include "framework/core/lua_svr.h"

namespace tarvo {
namespace {

// As much of the text as one packet holds, without cutting a character.
std::string_view FirstPiece(std::string_view text) {
    constexpr std::size_t kLimit = Packet::kLongestString;
    constexpr std::size_t kMostContinuationBytes = 3;
    if (text.size() <= kLimit) return text;
    // `end` is the first byte left out, and it moves back while that byte continues a character.
    // With a limit of 10 and a three-byte character at 8 to 10, it goes from 10 to 8 and the
    // character moves whole to the next piece. Three steps are enough for UTF-8, and the bound
    // also ends the search in text that is not UTF-8.
    std::size_t end = kLimit;
    while (end > kLimit - kMostContinuationBytes && (AsBytes(text)[end] & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

void OrvexBreakPoint::Describe(Class<OrvexBreakPoint>& c) {
    using Self = OrvexBreakPoint;
    c.Base<Component>()
        .Summary(
            "The script console: lets a tool on the same device drive the script VM over the game "
            "server's protocol with the roles turned, the tool sending the greeting; it serves one "
            "tool at a time, and nothing listens before StartDebug.")
        .StaticProperty("instance", &Instance,
                        "the console, made on first use; a restart closes it")
        .Field("hasDebugger", &hasDebugger, "always false")
        .Callback("msgIn", &Self::msgIn,
                  "runs on the main thread with each frame from the tool whose type is not 99, one "
                  "a frame")
        .Method(
            "SingtonInit", [](Self& self) { self.SingtonInit(); }, "does nothing")
        .Method(
            "StartDebug", [](Self& self) { self.StartDebug(settings::kScriptConsolePort); },
            "in a build with the script console, listens on 127.0.0.1 at the build's port, 13214 "
            "unless set otherwise: the tool's frames of type 99 are run as script text, one a "
            "frame, and each line of the VM's output and each failure goes back to it in a frame "
            "of type 301; in other builds it logs that the console is not there")
        .Static("Write", &Write,
                "sends the tool a frame of (type, text), the text as its one string; nothing "
                "without a tool")
        .Static("Read", &Read,
                "holds the game until the tool sends a frame, and gives it; nil at once without a "
                "tool, or when it goes");
}

bool OrvexBreakPoint::isInBuild = settings::kScriptConsole;

void OrvexBreakPoint::StartDebug(int port) {
    if (!isInBuild) {
        return Log::Message("[OrvexBreakPoint] the script console is not in this build");
    }
    Log::Message("===========OrvexBreakPoint START=========");
    // A second StartDebug must not add a second listener, or each line would go out twice.
    if (!outputListener_) {
        outputListener_ = ScriptOutput::Lines().Add([this](std::string_view s) { SendLine(s); });
    }
    try {
        // A listener that is already open keeps its port, whatever `port` says. If opening fails,
        // server_ stays empty and a later call can try again.
        if (!server_) server_.emplace(port);
        Log::Message(fmt::format("127.0.0.1:{}", Port()));
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
    }
}

void OrvexBreakPoint::Write(int cmd, std::string_view s) { Instance().Send(cmd, s); }

std::shared_ptr<Packet> OrvexBreakPoint::Read() {
    // The wait is cut into short pieces so that a tool that has gone is noticed between them.
    constexpr std::chrono::milliseconds kBetweenChecks(10);
    OrvexBreakPoint& console = Instance();
    while (console.HasTool() && !console.packetQueue_.WaitForItem(kBetweenChecks)) continue;
    return console.packetQueue_.Pop().value_or(nullptr);
}

void OrvexBreakPoint::OnUpdate() {
    if (server_) Accept();
    // A newcomer stays in tcpClient_ as long as the present tool is working, and is adopted in the
    // first update after that.
    if (tcpClient_ && !HasTool()) Adopt();
    if (const auto packet = packetQueue_.Pop()) Handle(*packet);
}

bool OrvexBreakPoint::HasTool() const {
    return client_ && client_->Status() == ConnectionProxy::WorkingStatus::Working;
}

void OrvexBreakPoint::Accept() {
    try {
        if (auto accepted = server_->Accept()) {
            Log::Message(accepted->peer + " Connected!");
            tcpClient_ = std::move(accepted->client);
        }
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
        tcpClient_.reset();
        // With no server, OnUpdate stops calling Accept instead of failing on every frame, until
        // StartDebug opens a new one. A tool already in client_ keeps its connection.
        server_.reset();
    }
}

void OrvexBreakPoint::Adopt() {
    Log::Message("==============Debugger Connected==============");
    client_ = std::make_unique<ConnectionProxy>();
    client_->onReceiveEvent = [this](std::shared_ptr<Packet> p) {
        packetQueue_.Push(std::move(p));
    };
    // Both ways of losing the tool empty the queue, so that its leftover frames are not run
    // afterwards.
    client_->onCloseEvent = client_->onConnectErrorEvent = [this] { packetQueue_.Clear(); };
    client_->receiveQueue = &packetQueue_;
    // Comes last, when the handlers and the queue are in place. The exchange empties tcpClient_,
    // so the next update does not adopt it again, and the temporary keeps the client alive during
    // the call.
    client_->SetClient(*std::exchange(tcpClient_, nullptr));
}

// An error that the text raises while it runs reaches the tool as output of the VM.
void OrvexBreakPoint::Handle(const std::shared_ptr<Packet>& packet) {
    if (packet->type != kRunScript) return msgIn(packet);
    try {
        // The shared pointer keeps this VM alive until the text has finished, even if the text
        // causes the running VM to be replaced.
        const std::shared_ptr<Vm> vm = LuaSvr::RunningVm();
        if (!vm) throw Error("no script VM is running");
        vm->Run(packet->ReadString());
    } catch (const Error& failure) {
        SendLine(failure.what());
    }
}

void OrvexBreakPoint::Send(int type, std::string_view text) {
    if (!HasTool()) return;
    Packet packet(type);
    packet.WriteString(text);
    client_->Send(packet);
}

void OrvexBreakPoint::SendLine(std::string_view line) {
    // The body runs at least once, so an empty line still reaches the tool as an empty frame. A
    // line of ASCII text five bytes over the limit goes out as two frames, the second with five
    // bytes.
    do {
        const std::string_view piece = FirstPiece(line);
        Send(kOutputLine, piece);
        line.remove_prefix(piece.size());
    } while (!line.empty());
}

void OrvexBreakPoint::Stop() {
    // The listener captures `this`, so it must not outlive the console. The exchange leaves 0
    // behind, which lets Stop run twice, from OnDestroy and then from the destructor.
    if (outputListener_) ScriptOutput::Lines().Remove(std::exchange(outputListener_, 0));
    client_.reset();
    tcpClient_.reset();
    server_.reset();
}

}  // namespace tarvo
