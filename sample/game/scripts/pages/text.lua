return function(view)
    local story = view:Get("Story")
    local function tell(words)
        story:SetFullText(words)
        story:Restart()
    end
    tell("The fog lifted at dawn, and there lay the <color=#ffc44d>isles</color>, just as the old "
         .. "chart had promised.")

    view:Get("Rich").richText = "You found 3 ≙gem,-4≙ and 120 ≙coin,-4≙ "
        .. EmojiDecoder():EncodeEmoji("Well done 😀")
    view:Get("Link").OnClick = function(word) tell("The link leads to " .. word .. ".") end

    local gold = 0
    return {
        Earn = function()
            view:Get("Count"):TweenIntWithFormat("{0} gold", gold, gold + 1500, 0.5)
            gold = gold + 1500
        end,
    }
end
