local link = require "link"
local windows = require "windows"

local PAGES = { "Map", "Bag", "Chat", "Controls", "Graphics", "Text", "Animation", "Services" }

return function(view)
    Loader.LoadAsset("news", function(news) view:Get("News").text = news.text end)
    view:Get("Footer").text = ("content %s, %s"):format(AppConfig.instance.version,
                                                        link.isOnline and "online" or "offline")
    local actions = {}
    for _, page in ipairs(PAGES) do
        actions[page] = function() windows.Open(page) end
    end
    return actions
end
