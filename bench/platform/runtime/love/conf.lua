-- LÖVE as a peer baseline: a window of the game's size with vsync asked for, as LÖVE's own
-- default does; no sound modules, as the baseline plays none.
function love.conf(t)
    local width, height = (os.getenv("LOVE_WINDOW") or "540x960"):match("(%d+)x(%d+)")
    t.window.title = "love baseline"
    t.window.width = tonumber(width)
    t.window.height = tonumber(height)
    t.window.vsync = 1
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
end
