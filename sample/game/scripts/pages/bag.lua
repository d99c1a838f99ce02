-- The list knows rows by id and score only. It has a dozen views, and asks for them to be filled.
local ROWS = 100000
local KINDS = { "coin", "gem", "sword", "shield", "potion", "heart", "star" }
local QUALITIES = { "Plain", "Old", "Shining", "Stolen", "Royal" }

return function(view)
    local list = view:Get("List")
    local used = {}
    list.onRenderFunc = function(row, id)
        local kind = KINDS[id % #KINDS + 1]
        row:Get("Icon").spriteName = kind
        row:Get("Name").text = ("%d. %s %s"):format(id, QUALITIES[id % #QUALITIES + 1], kind)
        row:Get("Count").text = "x " .. math.max(id * 37 % 99 + 1 - (used[id] or 0), 0)
    end
    list.onClickFunc = function(_, id)
        used[id] = (used[id] or 0) + 1
        list:UpdateData(id)
    end

    list:Init()
    for id = 1, ROWS do list:AddData(id, id) end
    list:InitDone()

    return {
        Top = function() list:ScrollToTop(true, 0.4) end,
        Middle = function() list:ScrollToIndex(ROWS // 2 - 1, 0.4) end,
        Bottom = function() list:ScrollToBottom(true, 0.4) end,
    }
end
