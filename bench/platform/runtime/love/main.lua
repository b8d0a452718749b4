-- A still menu-like screen (sky, a round button, a title), drawn every frame as LÖVE's loop
-- does; after LOVE_SECONDS it prints its frames and frame intervals and quits.
local seconds = tonumber(os.getenv("LOVE_SECONDS") or "10")
local start, last
local frames = 0
local intervals = {}

function love.load()
    love.graphics.setFont(love.graphics.newFont(48))
    start = love.timer.getTime()
end

function love.update()
    local now = love.timer.getTime()
    if last then
        intervals[#intervals + 1] = now - last
    end
    last = now
    frames = frames + 1
    if now - start >= seconds then
        table.sort(intervals)
        local function at(fraction)
            return intervals[math.max(1, math.ceil(#intervals * fraction))] * 1000
        end
        print(string.format("love: frames %d, seconds %.3f, interval median %.3f ms, p99 %.3f ms",
            frames, now - start, at(0.5), at(0.99)))
        io.stdout:flush()
        love.event.quit()
    end
end

function love.draw()
    local width, height = love.graphics.getDimensions()
    love.graphics.clear(0.55, 0.80, 0.95)
    love.graphics.setColor(1.0, 0.6, 0.2)
    love.graphics.circle("fill", width / 2, height / 2, width / 6)
    love.graphics.setColor(1, 1, 1)
    love.graphics.printf("Pan Dash", 0, height / 10, width, "center")
end
