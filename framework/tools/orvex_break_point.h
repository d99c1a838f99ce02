// The script console: lets a tool on the same device drive the script VM over the game server's
// protocol, with the roles turned, so that the tool sends the greeting. One tool is served at a
// time, and nothing listens until the scripts ask for it. Since any process on the device may be
// that tool, only a build that sets SCRIPT_CONSOLE has it.
#pragma once

#include "framework/core/sington_mng.h"
#include "framework/net/connection_proxy.h"
#include "framework/net/loopback_listener.h"
#include "framework/net/synchronized_queue.h"

namespace tarvo {

class OrvexBreakPoint final : public Component, public ISington {
public:
    // From the tool: script text to run. To the tool: a line of the VM's output.
    static constexpr int kRunScript = 99;
    static constexpr int kOutputLine = 301;
    static constexpr bool hasDebugger = false;

    static void Describe(Class<OrvexBreakPoint>& c);

    static OrvexBreakPoint& Instance() { return SingtonMng::GetMono<OrvexBreakPoint>(); }

    ~OrvexBreakPoint() override { Stop(); }

    // The build's setting, which the test programs turn on for themselves. Without it the console
    // never listens.
    static bool isInBuild;

    // Scripts get the port that the build has set. With 0 the system picks one.
    void StartDebug(int port);
    // 0 while nothing listens.
    int Port() const { return server_ ? server_->Port() : 0; }

    // Sends a frame of one string, if a tool is connected.
    static void Write(int cmd, std::string_view s);
    // Holds the game until the tool sends a frame; null if there is no tool, or when it goes.
    static std::shared_ptr<Packet> Read();

    void OnUpdate() override;
    void OnDestroy() override { Stop(); }

    // For frames of any other type than kRunScript.
    Action<std::shared_ptr<Packet>> msgIn;

private:
    bool HasTool() const;
    void Accept();
    void Adopt();
    void Handle(const std::shared_ptr<Packet>& packet);
    void Send(int type, std::string_view text);
    void SendLine(std::string_view line);
    void Stop();

    std::optional<LoopbackListener> server_;
    // Waits for its turn; a later one takes its place.
    std::shared_ptr<TcpClient> tcpClient_;
    PacketQueue packetQueue_;
    std::unique_ptr<ConnectionProxy> client_;
    ListenerId outputListener_ = 0;
};

}  // namespace tarvo
