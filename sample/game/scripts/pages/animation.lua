-- Most of this page plays by itself, from its template.
return function(view)
    local isWalking = false
    return {
        Switch = function()
            isWalking = not isWalking
            view:Get("Hero"):PlayAnim(isWalking and "walk" or "wave", true)
        end,
        Swing = function()
            local sword = view:Get("Sword")
            Tweens.Cancel(sword)
            Tweens.Rotate(sword, Vector3(0, 0, 0), 1):From(Vector3(0, 0, 90)):Ease(TweenEase.ElasticOut)
        end,
    }
end
