local TOWNS = { Harbour = Vector2(-270, -260), Keep = Vector2(40, 60), Beacon = Vector2(260, 300) }

return function(view)
    local map = view:Get("World")
    map:Init()
    map.onClickEvent = function(point)
        view:Get("Marker").anchoredPosition = point
        AudioManager.instance:PlayEffect("chime", 0.6)
    end
    AudioManager.instance:PlayMusicAutoKeepTime("voyage")

    local actions = {}
    for name, place in pairs(TOWNS) do
        actions[name] = function() map:Goto(place, 2) end
    end
    return actions, function() AudioManager.instance:PlayMusicAutoKeepTime("theme") end
end
