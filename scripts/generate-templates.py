#!/usr/bin/env python3
# Writes the road-block, obstacle and pan templates of assets/templates. The shapes, colliders and
# motions are tuned here (the hoops need their rim colliders computed), so edit this and run it
# rather than editing the JSON by hand.
import json, math, os
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")
SAND = [0.98, 0.87, 0.64, 1]
STEEL = [0.62, 0.66, 0.74, 1]
BLADE = [0.86, 0.89, 0.96, 1]
RED = [0.95, 0.33, 0.36, 1]
PURPLE = [0.58, 0.40, 0.90, 1]
TEAL = [0.20, 0.75, 0.72, 1]
ORANGE = [1.00, 0.60, 0.20, 1]
PINK = [0.98, 0.45, 0.70, 1]

def mesh(shape, color, shadow=False):
    c = {"type": "MeshRenderer", "mesh": shape, "color": color}
    if shadow:
        c["blobShadow"] = True
    return c

def box(size, trigger=False, center=None):
    c = {"type": "BoxCollider", "size": size}
    if center:
        c["center"] = center
    if trigger:
        c["isTrigger"] = True
    return c

def obj(name, pos=None, scale=None, euler=None, tag=None, components=None, children=None, active=None):
    o = {"name": name}
    if tag: o["tag"] = tag
    if active is not None: o["active"] = active
    if pos: o["position"] = pos
    if euler: o["euler"] = euler
    if scale: o["scale"] = scale
    if components: o["components"] = components
    if children: o["children"] = children
    return o

def road_block(name, obstacle, extra_children, block_color=SAND):
    # A road block of unit size: the player's "Break" volume sits on top of it, reaching up to
    # 0.9, above the bottom of the runner's sphere (radius 0.32 about 1.1), so the runner always
    # passes through it.
    return obj(name, components=[mesh("roundedBox", block_color), box([1, 1, 1]),
                                 {"type": "Falling", "isObstacle": obstacle},
                                 {"type": "Ground", "trigger": name + "/Break", "isMoving": False}],
               children=[obj("Break", pos=[0, 0.7, 0], tag="Break",
                             components=[box([0.9, 0.4, 0.9], trigger=True)])] + extra_children)

def hoop_colliders(radius, count, thickness, color=None):
    # A hoop approximated by boxes around its rim, in the hoop's own plane (local XY). With a
    # colour the boxes are drawn too, so what the runner sees is exactly what can hit it.
    parts = []
    for i in range(count):
        a = 2 * math.pi * i / count
        parts.append(obj("Rim%d" % i, pos=[round(radius * math.cos(a), 4), round(radius * math.sin(a), 4), 0],
                         euler=[0, 0, round(math.degrees(a), 2)], tag="Ground",
                         components=([mesh("box", color)] if color else []) +
                                    [box([thickness, 2 * math.pi * radius / count * 1.1, thickness])]))
    return parts

templates = {}
templates["ground"] = road_block("Ground", False, [])

# Like the presses, moving blocks come up to three in a row on clocks of their own: quick moves
# and a long rest up keep a way through them often enough, even for a runner starting from rest.
# The rests up differ widely from block to block, so blocks side by side drift into a kind step
# within a few cycles for a player who waits.
templates["moving_block"] = road_block("MovingBlock", True, [
    obj("Slider", pos=[0, 1.1, 0], tag="Ground", scale=[0.9, 0.9, 0.9],
        components=[mesh("roundedBox", TEAL, shadow=True), box([1, 1, 1]),
                    {"type": "Movement", "startPos": "DOWN", "height": 1.3,
                     "timeToRaise": [0.3, 0.35], "timeToFall": [0.3, 0.35],
                     "timeToWaitUp": [1.6, 2.5], "timeToWaitDown": [0.3, 0.4]}])])

spikes = [obj("Spike%d" % i, pos=[x, 0.3, z], scale=[0.22, 0.5, 0.22], tag="Ground",
              components=[mesh("cone", STEEL), box([1, 1, 1])])
          for i, (x, z) in enumerate([(-0.25, -0.25), (0.25, -0.25), (-0.25, 0.25), (0.25, 0.25), (0, 0)])]
templates["spikes"] = road_block("Spikes", True, [
    obj("SpikeSet", pos=[0, -0.3, 0],
        components=[{"type": "Movement", "startPos": "DOWN", "height": 0.6,
                     "timeToRaise": [0.2, 0.25], "timeToFall": [0.3, 0.35],
                     "timeToWaitUp": [0.5, 0.7], "timeToWaitDown": [1.3, 2.0]}],
        children=spikes)])

templates["knives"] = road_block("Knives", True, [
    obj("Hub", pos=[1.0, 1.1, 0],
        components=[{"type": "Rotation", "speed": 150, "axis": "Z"}],
        children=[obj("Hinge", scale=[0.3, 0.3, 0.3], euler=[90, 0, 0], components=[mesh("cylinder", STEEL)]),
                  obj("BladeA", pos=[0.8, 0, 0], scale=[1.6, 0.14, 0.1], tag="Ground",
                      components=[mesh("box", BLADE), box([1, 1, 1])]),
                  obj("BladeB", pos=[-0.8, 0, 0], scale=[1.6, 0.14, 0.1], tag="Ground",
                      components=[mesh("box", BLADE), box([1, 1, 1])])])])

# The spinning hoop sweeps a circle as wide as itself, so it is no wider than its own block: a
# runner waiting on the next block (a turn block, often) is never hit, and one that runs through
# while the hoop faces the road passes inside its rim.
templates["ring"] = road_block("Ring", True, [
    obj("Spinner", pos=[0, 1.1, 0], components=[{"type": "Rotation", "speed": 90, "axis": "Y"}],
        children=[obj("Rim", children=hoop_colliders(0.5, 16, 0.12, PURPLE))])])

# Presses come up to three in a row, each on its own clock; a short slam and a long rest keep
# moments when all of them are up coming often enough to time a run through.
templates["press"] = road_block("Press", True, [
    obj("Head", pos=[0, 2.0, 0],
        components=[{"type": "Movement", "startPos": "UP", "height": 1.3,
                     "timeToFall": [0.25, 0.3], "timeToRaise": [0.45, 0.5],
                     "timeToWaitUp": [1.6, 2.5], "timeToWaitDown": [0.2, 0.25]}],
        children=[obj("Plate", scale=[0.95, 0.3, 0.95], tag="Ground",
                      components=[mesh("roundedBox", ORANGE, shadow=True), box([1, 1, 1])]),
                  obj("Rod", pos=[0, 0.9, 0], scale=[0.15, 1.5, 0.15], components=[mesh("cylinder", STEEL)])])])

# The weight drops fast and climbs back quickly, then rests up long: three in a row still leave
# a way through.
templates["falling_block"] = road_block("FallingBlock", True, [
    obj("Weight", pos=[0, 3.2, 0], scale=[0.85, 0.85, 0.85], tag="Ground",
        components=[mesh("roundedBox", RED, shadow=True), box([1, 1, 1]),
                    {"type": "Movement", "startPos": "UP", "height": 2.1,
                     "timeToFall": [0.35, 0.4], "timeToRaise": [0.6, 0.7],
                     "timeToWaitUp": [1.5, 2.3], "timeToWaitDown": [0.2, 0.3]}])])

templates["ring_scaling"] = road_block("RingScaling", True, [
    # At its smallest the hoop closes on the runner; at its largest the runner passes inside it.
    obj("Pulse", pos=[0, 1.1, 0], euler=[0, 90, 0], scale=[1.2, 1.2, 1.2],
        components=[{"type": "Scaling", "minScale": [1.2, 1.2, 1.2], "maxScale": [3.6, 3.6, 3.6],
                     "timeToScale": 0.6, "timeToWaitStartEnd": [0.5, 0.9]}],
        children=[obj("Hoop", euler=[90, 0, 0], components=[mesh("torus", PINK)]),
                  obj("Rim", children=hoop_colliders(0.35, 12, 0.28))])])

def finish_animator(state):
    # Waits, disabled, until the runner lands in the pan.
    return {"type": "Animator", "enabled": False, "states": [state]}

# The smile rises by (n + 1) / 2 * heightToMove over the n frames of timeToMove: 1.3 units at
# 60 frames per second.
templates["pan"] = obj("Pan", components=[
    {"type": "Pan", "smile": "Pan/Smile", "heightToMove": 0.084, "timeToMove": 0.5,
     "animator": "Pan/Body", "shadow": "Pan/Shadow"}], children=[
    obj("Body", scale=[2.4, 0.3, 2.4], components=[mesh("cylinder", [0.22, 0.24, 0.3, 1], shadow=True), box([1, 1, 1]),
                                                   finish_animator({"name": "Celebrate", "motion": "squashStretch",
                                                                    "amplitude": 0.12, "period": 0.5, "duration": 1.5})]),
    obj("Shadow", pos=[0, -0.14, 0], scale=[2.9, 0.02, 2.9],
        components=[mesh("cylinder", [0.1, 0.1, 0.15, 0.22]),
                    finish_animator({"name": "Pulse", "motion": "scalePop", "amplitude": 0.25, "duration": 0.6})]),
    obj("Oil", pos=[0, 0.16, 0], scale=[2.1, 0.02, 2.1], components=[mesh("cylinder", [1.0, 0.85, 0.35, 1])]),
    obj("Handle", pos=[1.9, 0.1, 0], scale=[1.6, 0.18, 0.3], components=[mesh("roundedBox", [0.45, 0.28, 0.16, 1])]),
    obj("PanVolume", pos=[0, 0.8, 0], tag="Pan", components=[box([2.0, 1.0, 2.0], trigger=True)]),
    obj("Smile", pos=[0, -0.5, 0], scale=[0.8, 0.2, 0.8], components=[mesh("torus", [1, 0.8, 0.2, 1])]),
])

for name, t in templates.items():
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        f.write(json.dumps(t, indent=1) + "\n")
print("wrote", len(templates))
