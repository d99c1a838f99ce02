local PRIZES = { "coin", "gem", "potion", "star" }

return function(view)
    view:Get("Gem1"):ChangeGray(1)
    view:Get("Gem2"):ChangeGray(2)

    local shown = 1
    return {
        Next = function()
            shown = shown % #PRIZES + 1
            view:Get("Prize").spriteName = PRIZES[shown]
        end,
    }
end
