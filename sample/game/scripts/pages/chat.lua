-- Rows of different heights, and packets there and back.
local link = require "link"

local WIDTH, MARGINS = 660, 62

return function(view)
    local list, field = view:Get("List"), view:Get("Field")
    local ruler = list.itemPrefab:Get("Words")
    local emoji = EmojiDecoder()
    local messages = {}

    local function add(name, words)
        local id = #messages + 1
        messages[id] = { name = name, words = emoji:EncodeEmoji(words) }
        list:AddData(id, id, ruler:GetTextSize(messages[id].words, WIDTH, 0).y + MARGINS)
    end
    list.onRenderFunc = function(row, id)
        row:Get("Name").text = messages[id].name
        row:Get("Words").richText = messages[id].words
    end

    list:Init()
    add("Harbour master", "Welcome ashore 😀")
    add("Harbour master", "Whatever you say here travels to the sample's server over the enciphered "
        .. "link, and the echo in the cliffs sends it straight back to you.")
    if not link.isOnline then add("Harbour master", "Only, you are offline just now.") end
    list:InitDone()
    link.onChat = function(words) add("Echo", words) end

    local function send()
        local words = field.text ~= "" and field.text or "Ahoy!"
        field.text = ""
        add("You", words)
        link.Say(words)
    end
    return { Send = send }, function() link.onChat = nil end
end
