-- Visits every page, does what each of its buttons does, leaves screenshots in a folder, and quits.
local windows = require "windows"

local tour = {}

local PAGES = { "Map", "Bag", "Chat", "Controls", "Graphics", "Text", "Animation", "Services" }

local function wait(seconds) uCoroutine.yield(Engine.Seconds(seconds)) end

local function await(start)
    local results
    start(function(...) results = { ... } end)
    repeat wait(0) until results
    return table.unpack(results)
end

local function sortedKeys(map)
    local keys = {}
    for key in pairs(map) do keys[#keys + 1] = key end
    table.sort(keys)
    return keys
end

local function run(folder)
    local shot = Engine.SceneObject("Shot"):AddComponent(CameraShot)
    shot.cameraForRender = Engine.Camera.main
    shot.renderWidth, shot.renderHeight = Engine.Screen.width, Engine.Screen.height
    local function capture(name)
        wait(0.6)
        await(function(done) shot:GetScreenTexture(done, folder .. "/" .. name .. ".png") end)
    end

    capture("Menu")
    for _, page in ipairs(PAGES) do
        local _, actions = await(function(done) windows.Open(page, done) end)
        capture(page)
        for _, button in ipairs(sortedKeys(actions)) do
            actions[button]()
            wait(0.2)
        end
        capture(page .. "-used")
        windows.Close(page)
        print("toured " .. page)
    end
    print(("tour complete: content %s, %s"):format(AppConfig.instance.version,
                                                   require("link").isOnline and "online" or "offline"))
    Engine.App.Quit(0)
end

function tour.Start(folder)
    uCoroutine.create(function() run(folder) end)
end

return tour
