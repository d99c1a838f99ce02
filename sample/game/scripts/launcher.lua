-- From the splash to the menu: look for an update, connect, and open the game.
local link = require "link"
local server = require "config.server"
local update = require "update"
local windows = require "windows"

local function startSound(done)
    Loader.LoadAsset("Sound", function(template)
        local sound = Engine.Instantiate(template)
        sound:SetActive(true)
        AudioManager.instance:AddClips(sound)
        AudioManager.instance:PlayMusic("theme")
        done()
    end, done)
end

local function enterGame()
    windows.Open("Menu", function()
        windows.Close("Loading")
        if server.tourFolder then require("tour").Start(server.tourFolder) end
    end)
end

windows.Init()
windows.Open("Loading", function(loading)
    local function show(status, progress)
        loading:Get("Status").text = status
        loading:Get("Progress").value = progress
    end
    update.Run(show, function()
        show("Connecting", 1)
        link.Connect(function() startSound(enterGame) end)
    end)
end)
