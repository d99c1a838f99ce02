-- Fetches the server's manifest, downloads what differs, verifies it and restarts into it. Whatever
-- goes wrong, the content that is installed stays whole and the game goes on with it.
local server = require "config.server"

local paths = AssetBundlePathDefine
local update = {}

-- The stored name of the bundle "appconfig".
local MANIFEST = "2a273a2838242d3e2d.ab"

local function install(giveUp)
    if not AppConfig.VerifyAssets(paths.downloadTmpPath) then return giveUp() end
    if not LuaHelper.CopyDirectory(paths.downloadTmpPath, paths.deCompressPath) then
        return giveUp()
    end
    LuaHelper.CheckDirectory(paths.downloadTmpPath, true)
    LuaHelper.ReStart()
end

local function download(url, changes, show, giveUp)
    local files, sizes, done = changes.files, changes.sizes, 0
    local function fetch(index)
        if index > #files then return install(giveUp) end
        local loader = Engine.SceneObject("Download"):AddComponent(HTTPBreakPointLoader)
        loader.url = LuaHelper.UrlPathCombine(url, files[index])
        loader.to = LuaHelper.PathCombine(paths.downloadTmpPath, files[index])
        loader.progress = function(share)
            show(("Updating, file %d of %d"):format(index, #files),
                 (done + share * sizes[index]) / math.max(changes.total, 1))
        end
        local function fetchNext()
            done = done + sizes[index]
            Engine.Destroy(loader.sceneObject)
            fetch(index + 1)
        end
        loader.suc, loader.err = fetchNext, giveUp
        loader:Init()
        if loader:CheckFinish() then fetchNext() else loader:BeginLoad() end
    end
    fetch(1)
end

-- `show` gets a status and a share from 0 to 1. `proceed` is called unless the game restarts.
function update.Run(show, proceed)
    if not server.host then return proceed() end
    local url = ("http://%s:%d/update"):format(server.host, server.httpPort)
    show("Looking for an update", 0)
    HTTPLoader.LoadAssetBundle({ url }, MANIFEST, function(bundle)
        local newest = bundle:LoadAsset("appconfig")
        bundle:Close(false)
        if newest.version == AppConfig.instance.version then return proceed() end
        download(url, AppConfig.instance:Compare(newest), show, proceed)
    end, proceed)
end

return update
