-- The game link. The sample's server sends every packet back, which is enough for a chat.
local server = require "config.server"

local CHAT = 1
local link = { isOnline = false }

-- `settled` is called once, whether or not that worked.
function link.Connect(settled)
    if not server.host then return settled() end
    local net = ZubNet.instance
    net.onNetEvent = function(event)
        link.isOnline = event == NetEventType.CONNECT
        local first = settled
        settled = nil
        if first then first() end
    end
    net.onReceivePacketEvent = function(packet)
        if packet.Type == CHAT and link.onChat then link.onChat(packet:ReadString()) end
    end
    net:Connect(server.host, server.linkPort, false)
end

function link.Say(words)
    if not link.isOnline then return end
    local packet = Packet(CHAT)
    packet:WriteString(words)
    ZubNet.instance:Send(packet)
end

return link
