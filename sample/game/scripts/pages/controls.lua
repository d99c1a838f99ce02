local LOCKED_TAB, PRICE = 3, 25

return function(view)
    local tabs = view:Get("Tabs")
    tabs.curIdx = 1
    tabs.preCheckEvent = function(index) return index ~= LOCKED_TAB end

    local experience, points = view:Get("Experience"), 40
    experience.maxValue, experience.value = 100, points

    local amount = view:Get("Amount")
    local function showPrice(count)
        view:Get("Price").text = ("%d potions for %d gold"):format(count, count * PRICE)
    end
    amount.funcValueChanged = showPrice
    amount:SetRange(1, 20)
    amount.value = 5
    showPrice(amount.value)

    local volume = view:Get("Volume")
    volume.value = AudioManager.instance.soundVolume
    volume.onValueChanged:Add(function(value) AudioManager.instance.soundVolume = value end)

    local isClaimed = false
    return {
        Train = function()
            points = points + 35
            if points < 100 then
                experience.value = points
            else
                points = points - 100
                experience:LevelUpAnim(points, 0, 100, 1)
            end
        end,
        Claim = function()
            isClaimed = not isClaimed
            view:Get("Rewards"):SetGray(isClaimed)
        end,
        Help = function() view:Get("Guide"):Show(view:Get("Train").transform.position, 220, true) end,
    }
end
