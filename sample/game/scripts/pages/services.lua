local INVITATION = "tarvo-isles:crew/42"

return function(view)
    view:Get("Code").texture = QRCodeTool.CreateQRCode(INVITATION)
    view:Get("Video"):Play()

    -- An SDK may answer after the page has closed.
    local outcome = view:Get("Outcome")
    local function say(words)
        if Engine.IsAlive(outcome) then outcome.text = words end
    end

    return {
        Ad = function()
            say("Loading an ad")
            KorvaneSDK_AppLovinMAX.instance:LoadAwardVideo("reward", nil, nil, nil, nil, function(ad)
                ad:Play(function(event)
                    if event == "RewardVerify" then say("The ad was watched: here is your reward.") end
                end)
            end, function(_, code) say("No ad: error " .. code) end)
        end,
        Login = function()
            KorvaneSDK_Facebook.instance:Login(function() say("Signed in.") end,
                                               function(why) say("Not signed in: " .. why) end)
        end,
        Remind = function()
            KorvaneSDK_LocalNotificationV2.NotificationMessage("Tarvo Isles", "The tide is in.", 20, false)
            say("A notification is scheduled.")
        end,
        Report = function()
            KorvaneSDK_Firebase.instance:Report('{"cmd": "button", "page": "services"}')
            say("The event is reported.")
        end,
        Buzz = function()
            VibrationController.instance:MediumImpact()
            say("Bzzt.")
        end,
        Copy = function()
            KorvaneSDK.instance:CopyTextToClipboard(INVITATION)
            say("The invitation is on the clipboard.")
        end,
    }
end
