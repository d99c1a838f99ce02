-- Uses every member of one class with made-up arguments. The test gives it `descriptions`, and
-- runs a frame after each Step.

local random = math.random
local function pick(list) return list[random(#list)] end
local function oneIn(count) return random(count) == 1 end

local LEFT_OUT = {
  ["App.Quit"] = true,
  ["OrvexBreakPoint.StartDebug"] = true, -- listens at a fixed port
}

-- The one member that takes a bare host name gets nothing but these.
local FIXED_ARGUMENTS = {
  ["ZubNet.Connect"] = function()
    local port = pick { tonumber(webAddress:match("%d+$")), 1, 0, -1, 65536 }
    return { pick { "127.0.0.1", { "127.0.0.1", "127.0.0.1" }, {} }, port, oneIn(2), n = 3 }
  end,
}

-- Any text may be taken for a path to delete. So none begins with a separator or has "..", and no
-- text that a member returns is ever passed on.
local TEXTS = {
  "a", "a", "a", "b", "a/b", "picture", "click", "tune", "film", "hero", "bob", "bob", "row", "note", "paint",
  "Canvas", "Main Camera", "UI", "_Color", "Play", "1", "{}", '{"a": [1, "b"]}', webAddress,
  "sixteen letters.", "YWJj", TarvoALG.EncodeHexString("row") .. ".ab",
  webAddress .. "/a", "a <url=1>a</url>\u{2259}picture\u{2259}<b>b</b> <color=red>c</color>\nd \u{4E2D}\u{1F600}",
}
local ODD_TEXTS = {
  "", "", " ", "\0", "a\0b", "\xFF\xFE\x80", "\u{D800}", "%s%n{}{0}{", "<", "<size=99999>a", "[", "a\\",
  "\n\n", "-2147483649", "\u{5D0}\u{5D1} a", ("ab "):rep(100),
}
local NUMBERS = { 0, 0.05, 0.25, 0.5, 1, 1, 2, 10, 50 }
local ODD_NUMBERS = { 0, -1, 0 / 0, 0 / 0, 1 / 0, -1 / 0, 1e-30, 1e-6, 3e9, -3e9, 3e38, -3e38, 1e300 }
local WRONG = { true, 1.5, -1, math.maxinteger, "a", {}, { {} }, { a = 1 }, type, io.stdin, Vector2(1, 1) }

local described, makers, kindsOf = {}, {}, {}
for _, each in ipairs(descriptions) do
  described[each.class], makers[each.class], kindsOf[each.class] = each, {}, {}
end
for _, each in ipairs(descriptions) do
  for _, base in ipairs(each.lineage) do
    if each.isConcrete then table.insert(kindsOf[base], each.class) end
  end
  for _, use in ipairs(each.uses) do
    if use.gives then table.insert(makers[use.gives], use) end
  end
end

-- Of the round: the class, its uses, the object under test, the objects seen so far by class, how
-- rarely a value is odd, and the statics to put back.
local target, uses, subject, seen, oddity, statics
local depth, mischiefLeft, steps = 0, 0, nil

local function remember(value)
  if type(value) == "table" and not described[value] then value = value[1] end
  local isObject, class = pcall(Sweep.ClassOf, value)
  if not isObject or not described[class] then return end
  for _, base in ipairs(described[class].lineage) do
    seen[base] = seen[base] or {}
    table.insert(seen[base], value)
  end
end

local function show(value)
  if type(value) == "string" then return ("%q"):format(value:sub(1, 24)):gsub("[\n\128-\255]", "?") end
  if type(value) == "table" and not described[value] then
    return ("{%d: %s}"):format(#value, value[1] == value and "itself" or show(value[1]))
  end
  return tostring(value):sub(1, 60):gsub(":? 0x%x+", "")
end

local function refused(reason) Sweep.Announce("refused: " .. tostring(reason):sub(1, 150)) end

local function apply(use, self, arguments)
  if use.isStatic then self = use.owner end
  if use.how == "get" then return self[use.name] end
  if use.how == "new" then return use.owner(table.unpack(arguments, 1, arguments.n)) end
  if use.how == "set" then
    if use.isStatic and not statics[use] then statics[use] = { self[use.name] } end
    self[use.name] = arguments[1]
  elseif use.isStatic then
    return self[use.name](table.unpack(arguments, 1, arguments.n))
  else
    return use.owner[use.name](self, table.unpack(arguments, 1, arguments.n))
  end
end

local valueOf

local function argumentsOf(use)
  if FIXED_ARGUMENTS[use.fullName] then return FIXED_ARGUMENTS[use.fullName]() end
  local arguments = { n = #use.parameters }
  for i, shape in ipairs(use.parameters) do arguments[i] = valueOf(shape) end
  if oneIn(oddity * 4) then arguments[random(arguments.n + 1)] = pick(WRONG) end
  if oneIn(oddity * 4) then arguments.n = random(0, arguments.n + 1) end
  return arguments
end

local function try(use, self)
  if LEFT_OUT[use.fullName] then return end
  local arguments, shown = argumentsOf(use), {}
  for i = 1, arguments.n do shown[i] = show(arguments[i]) end
  Sweep.Announce(("%s%s %s(%s)"):format(("  "):rep(depth), use.how, use.fullName, table.concat(shown, ", ")))
  local ok, result = pcall(apply, use, self, arguments)
  calls, passed = calls + 1, passed + (ok and 1 or 0)
  if not ok then return refused(result) end
  remember(result)
  return result
end

local function act(what, action)
  Sweep.Announce(("  "):rep(depth) .. what)
  local ok, result = pcall(action)
  if ok then return result end
  refused(result)
end

local function usesOf(class)
  local all = {}
  for _, base in ipairs(described[class].lineage) do
    for _, use in ipairs(described[base].uses) do
      if base == class or not use.isStatic then table.insert(all, use) end
    end
  end
  return all
end

-- Sets an object up much as a template would.
local function furnish(object)
  for _, use in ipairs(usesOf(Sweep.ClassOf(object))) do
    local isStructure = use.owner == Engine.Component or use.owner == Engine.Transform
    if use.how == "set" and not use.isStatic and not isStructure and not oneIn(6) then try(use, object) end
  end
end

local function newPart(parent)
  local canvas = Engine.SceneObject.Find("Canvas")
  local part = Engine.SceneObject.CreateUi(pick { "a", "b" }, parent or canvas and canvas.transform)
  remember(part)
  remember(part.transform)
  return part
end

local objectOf

local function make(class)
  if class == Engine.SceneObject or class == Engine.Transform or described[class].isComponent then
    local isPlaced, place = pcall(function() return subject.transform end)
    local part = newPart(isPlaced and not oneIn(3) and place or nil)
    if class == Engine.Transform then return part.transform end
    if class ~= Engine.SceneObject then
      part.active = false
      local component = part:AddComponent(pick(kindsOf[class]))
      if not subject or depth == 1 and oneIn(#kindsOf[class] == 1 and 1 or 4) then furnish(component) end
      part.active = true
      return component
    end
    part:AddComponent(TImage)
    if oneIn(2) then part:AddComponent(pick(kindsOf[TListItem])) end
    return part
  end
  local assets = Engine.Resources.LoadAll("", class)
  if #assets > 0 and not oneIn(5) then return pick(assets) end
  for _ = 1, #makers[class] > 0 and (depth == 1 and 3 or 1) or 0 do
    local maker = pick(makers[class])
    local owner = not maker.isStatic and objectOf(maker.owner) or nil
    -- It may take a few guesses to hit on a name that it knows.
    for _ = 1, depth == 1 and #maker.parameters > 0 and 12 or 1 do
      local made = try(maker, owner)
      if made then return made end
    end
  end
  return Sweep.AsContentMakes(class)
end

function objectOf(class)
  if seen[class] and (depth > 3 or oneIn(3)) then return pick(seen[class]) end
  if depth > 3 then return nil end
  depth = depth + 1
  local object = act("make " .. described[class].name, function() return make(class) end)
  if object and depth == 1 and not described[class].isComponent and oneIn(4) then furnish(object) end
  depth = depth - 1
  remember(object)
  return object
end

local function anyPart() return seen[Engine.SceneObject] and pick(seen[Engine.SceneObject]) end

local MISCHIEF = {
  { "destroy it", function() Engine.Destroy(subject) end },
  { "destroy its object", function() Engine.Destroy(subject.sceneObject) end },
  { "toggle it", function() subject.enabled = not subject.enabled end },
  { "restart its object", function() subject.sceneObject.active = false; subject.sceneObject.active = true end },
  { "re-parent it", function() subject.transform:SetParent(anyPart().transform, false) end },
  { "destroy a part", function() Engine.Destroy(anyPart()) end },
  { "toggle a part", function() local part = anyPart(); part.active = not part.active end },
  { "destroy anything", function() Engine.Destroy(pick(seen[target.lineage[1]])) end },
  { "copy it", function() remember(Engine.Instantiate(subject, subject.transform.parent)) end },
  { "collect garbage", collectgarbage },
}

-- Any member of anything around: what the subject refers to may change under it in every way.
local function disturb()
  local object = seen[target.lineage[1]] and pick(seen[target.lineage[1]])
  local its = object and usesOf(Sweep.ClassOf(object)) or {}
  if #its > 0 then try(pick(its), object) end
end

local function callbackOf(shape)
  return function(first)
    remember(first)
    if mischiefLeft > 0 and depth < 3 then
      mischiefLeft, depth = mischiefLeft - 1, depth + 1
      if oneIn(4) then act(table.unpack(pick(MISCHIEF)))
      elseif oneIn(4) then disturb()
      elseif #uses > 0 then try(pick(uses), subject) end
      depth = depth - 1
      if oneIn(8) then error("a callback fails") end
    end
    return shape.element and valueOf(shape.element)
  end
end

local function number(isOdd) return pick(isOdd and not oneIn(3) and ODD_NUMBERS or NUMBERS) end

local function text(isOdd)
  if not (isOdd and oneIn(40)) then return pick(isOdd and ODD_TEXTS or TEXTS) end
  -- Longer than 16 bits can count, but not where it may be drawn: with an outline and a shadow
  -- that takes a sanitized build minutes.
  return ("x"):rep(seen[Engine.Graphic] and 1000 or 66000)
end

local function floats(class)
  return function(_, isOdd)
    local count = class == Vector2 and 2 or class == Vector3 and 3 or 4
    return class(table.unpack({ number(isOdd), number(isOdd), number(isOdd), number(isOdd) }, 1, count))
  end
end

local function anything(_, isOdd)
  local cycle = {}
  cycle[1] = cycle
  local date = { year = 2030, month = number(isOdd), day = 1, hour = number(isOdd), min = 0, sec = 0 }
  local object = seen[target.lineage[1]] and pick(seen[target.lineage[1]]) or true
  return pick { number(isOdd), number(isOdd), number(isOdd), text(isOdd), object, object, date, date,
    { 1, text(isOdd) }, isOdd and cycle or {}, Vector3(1, 2, number(isOdd)), callbackOf {} }
end

local VALUES = {
  ["nil"] = function() end,
  boolean = function() return not oneIn(3) end,
  number = function(_, isOdd) return number(isOdd) end,
  string = function(_, isOdd) return text(isOdd) end,
  Bytes = function(_, isOdd) return Bytes(text(isOdd)) end,
  Vector2 = floats(Vector2), Vector3 = floats(Vector3), Vector4 = floats(Vector4),
  Quaternion = floats(Quaternion), Color = floats(Color), Rect = floats(Engine.Rect),
  ["function"] = callbackOf,
  class = function(_, isOdd) return isOdd and pick(descriptions).class or pick(kindsOf[Engine.Component]) end,
  integer = function(shape, isOdd)
    if shape.class then return pick(described[shape.class].enumerators) end
    return pick(isOdd and { 0, -1, -2, 300, shape.min, shape.max, shape.max - 1 } or { 0, 1, 1, 2, 3, 8, 30 })
  end,
  object = function(shape, isOdd)
    local object = objectOf(shape.class)
    if isOdd then act("destroy the argument", function() Engine.Destroy(object) end) end
    return object
  end,
  list = function(shape, isOdd)
    local list = {}
    for i = 1, isOdd and random(0, 1) or random(2, 4) do list[i] = valueOf(shape.element) end
    if isOdd and oneIn(4) then for i = 2, 300 do list[i] = list[1] end end
    return list
  end,
  map = function(shape, isOdd) return { [text(isOdd)] = valueOf(shape.element) } end,
}

function valueOf(shape)
  local isOdd = oneIn(oddity)
  if isOdd and shape.nullable and oneIn(2) then return nil end
  return (VALUES[shape.kind] or anything)(shape, isOdd)
end

local function isGone()
  local isObject, isAlive = pcall(Engine.IsAlive, subject)
  return not (isObject and isAlive)
end

local function newSubject(startsInactive)
  subject = nil
  if not target.isComponent or target.class == Engine.Transform then
    subject = objectOf(target.class)
    return
  end
  act("new " .. target.name, function()
    local holder = newPart()
    holder.active = false
    newPart(holder.transform):AddComponent(TImage)
    subject = holder:AddComponent(target.isConcrete and target.class or pick(kindsOf[target.class]))
    remember(subject)
    -- A graphic, which many components look for beside them, and a stranger.
    for _, class in ipairs { pick { TImage, TImage, TRawImage, TText }, pick(kindsOf[Engine.Component]) } do
      if not oneIn(3) then remember(select(2, pcall(holder.AddComponent, holder, class))) end
    end
    if not oneIn(5) then furnish(subject) end
    holder.active = not startsInactive
  end)
  -- A second instance of a singleton does away with itself.
  for _, maker in ipairs(makers[target.class]) do
    if maker.isStatic and maker.how == "get" and (isGone() or oneIn(2)) then subject = try(maker) or subject end
  end
end

local function sweep(startsInactive)
  newSubject(startsInactive)
  coroutine.yield()
  -- Inherited members come up too, but less often than its own.
  local order = {}
  for _, use in ipairs(uses) do
    for _ = 1, use.owner ~= target.class and random(0, 1) or use.how == "call" and 3 or 1 do
      table.insert(order, random(#order + 1), use)
    end
  end
  for _, use in ipairs(order) do
    if not use.isStatic and isGone() and oneIn(3) then newSubject(startsInactive) end
    local result = try(use, subject)
    -- What is handed out gets some use as well: an event a listener, a wait a waiter.
    local isObject, class = pcall(Sweep.ClassOf, result)
    if isObject and described[class] then
      local its = usesOf(class)
      for _ = 1, math.min(#its, 2) do try(pick(its), result) end
      pcall(function() result:Add(callbackOf {}) end)
      if described[class].name == "Wait" then pcall(uCoroutine.create, function() Engine.Yield(result) end) end
    end
    if oneIn(2) then disturb() end
    if oneIn(30) then act(table.unpack(pick(MISCHIEF))) end
    if use.how ~= "get" and oneIn(3) then coroutine.yield() end
  end
  for _ = 1, 4 do
    disturb()
    coroutine.yield()
  end

  act("destroy it for good", function() Engine.Destroy(subject) end)
  coroutine.yield()
  for _, use in ipairs(uses) do
    if not use.isStatic and use.owner == target.class and oneIn(2) then try(use, subject) end
  end
  mischiefLeft = 0
  for use, old in pairs(statics) do pcall(apply, use, nil, old) end
end

function BeginRound(index, round, seed)
  math.randomseed(seed, round)
  target, seen, statics = descriptions[index], {}, {}
  uses, calls, passed = usesOf(target.class), 0, 0
  oddity = ({ 1000, 8, 3, 4 })[round]
  Sweep.Announce(("round %d of %s"):format(round, target.name))
  steps = coroutine.create(function() sweep(round == 4) end)
end

-- Gives whether there is more to do.
function Step()
  mischiefLeft = 4
  local ok, failure = coroutine.resume(steps)
  assert(ok, debug.traceback(steps, failure))
  return coroutine.status(steps) ~= "dead"
end
