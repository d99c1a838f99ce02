-- A window is a template, and the module of its name in "pages" if it has behaviour. That module is
-- a function which gets the window's Mediator and returns what its buttons do, by their names; and
-- second, if there is any, what to do when the window closes.
local windows = {}

local open = {}

function windows.Init()
    local root = Engine.Instantiate(Engine.Resources.Load("UIRoot"))
    -- Effects show among the UI only on a canvas that has a camera.
    root:GetComponent(Engine.Canvas).camera = Engine.Camera.main
    Engine.Camera.main.backgroundColor = Color(0.08, 0.1, 0.17, 1)
    LuaHelper.ListenEsc(function()
        for name, window in pairs(open) do
            if window.view and window.view:HasKey("Back") then windows.Close(name) end
        end
    end)
end

local function bringToLife(name, window, template)
    window.view = Engine.Instantiate(template):GetComponent(Mediator)
    window.view:Open()
    if name == "Loading" then return end

    window.actions, window.onClose = require("pages." .. name:lower())(window.view)
    for button, action in pairs(window.actions) do
        window.view:Get(button).onClick:Add(action)
    end
    if window.view:HasKey("Back") then
        window.view:Get("Back").onClick:Add(function() windows.Close(name) end)
    end
end

-- `opened` gets the Mediator and the buttons' actions.
function windows.Open(name, opened)
    if open[name] then return end
    local window = {}
    open[name] = window
    Loader.LoadAsset(name, function(template)
        bringToLife(name, window, template)
        if opened then opened(window.view, window.actions) end
    end, function() open[name] = nil end)
end

function windows.Close(name)
    local window = open[name]
    if not (window and window.view) then return end
    open[name] = nil
    if window.onClose then window.onClose() end
    window.view:Dispose(function() Loader.UnLoadAssetWithName(name) end)
end

return windows
