#!/usr/bin/env python3
"""Writes the computer riders' bicycles content/resources/AI/Bicycle0..3.json from the player's
bicycles content/resources/Bicycles/Bicycle0..3.json: the same parts and rider, on one body with
MotorbikePhysics instead of the player's jointed wheels, driven by an AIDriver. Each class comes
at three paces (the share of the path's speeds its driver rides at): Bicycle<i> at the line's
own speeds, Bicycle<i>Steady slower and Bicycle<i>Quick faster; a level's "riders" list mixes them. Run it again after changing a player's
bicycle; the per-class tuning below is what the headless comparison (bench/motorbike_bench.cpp)
measured against the player's bicycles.

Layout of an AI bicycle (what each child is):
  root        Rigidbody, BoxColliders (the frame's box, solid, meets the track's trigger volumes,
              and one over each wheel),
              MotorbikePhysics (ray-cast wheels, drive, brakes, steering, upright hold),
              VehicleInfo (race standing), AiCycleController (finish and mud),
              AIDriver (follows its path once the race set-up gives it a node)
  Body        first child, MotorbikePhysics.leanBody: every drawn part; leans into turns
    FrontWheelPivot / FrontWheelMesh   steers / rolls (wheels[0].steerPivot / .spin)
    RearWheel                          rolls (wheels[1].spin)
    Handlebar, LowerFork               turn with the steering
    BottomBracket/Crank, pedals        turn while pedalling
    Crown, Place   the race leader's crown and the place text, as on the player's bicycle
    Rider       RiderSeat (the rider template, dressed in the bicycle's paint) and
                MotorbikeRider (feeds the rider's animator with this bicycle's speed)
  MudSplash   inactive mud particle effect for the mud trigger handling
The tyres' mud layer draws with MotorbikePhysics.tyreMaterial, a copy of "TyreMud" per bicycle.
"""
import copy
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE = os.path.join(ROOT, "content", "resources", "Bicycles")
TARGET = os.path.join(ROOT, "content", "resources", "AI")

# Physics parts of the player's bicycle that the single body replaces.
STRIP = {"Rigidbody", "ConfigurableJoint", "SphereCollider", "BoxCollider", "CapsuleCollider",
         "SuspensionManager"}
# Children of the player's bicycle the AI bicycle leaves out (sounds are the player's only).
DROP = {"Sounds", "NitroBurst", "FrontWheel"}

# Per class: acceleration and braking (the top speed is the bicycle's own) matched to the player's bicycle on flat ground.
TUNING = {
    0: {"acceleration": 5.5, "brakeDeceleration": 8.0},
    1: {"acceleration": 6.6, "brakeDeceleration": 8.6},
    2: {"acceleration": 5.3, "brakeDeceleration": 8.3},
    3: {"acceleration": 5.7, "brakeDeceleration": 8.5},
}

# Rider paces: template name suffix -> share of the path's speeds.
PACES = {"": 1.0, "Steady": 0.9, "Quick": 1.08}


def find(obj, object_id, offset=(0.0, 0.0, 0.0)):
    """The object with this id and its position in the root's axes (parents are not rotated)."""
    pos = obj.get("position", [0, 0, 0])
    here = tuple(o + p for o, p in zip(offset, pos))
    if obj.get("id") == object_id:
        return obj, here
    for child in obj.get("children", []):
        found = find(child, object_id, here)
        if found:
            return found
    return None


def strip(obj):
    obj["components"] = [c for c in obj.get("components", []) if c["type"] not in STRIP]
    for child in obj.get("children", []):
        strip(child)


def component(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind)


def wheel_of(bike, object_id):
    wheel, position = find(bike, object_id)
    radius = next(c for c in wheel["components"] if c["type"] == "SphereCollider")["fields"]["radius"]
    return [round(position[0], 4), round(position[1] - bike.get("position", [0, 0, 0])[1], 4),
            round(position[2], 4)], radius


def make(index, pace):
    with open(os.path.join(SOURCE, f"Bicycle{index}.json")) as f:
        bike = json.load(f)["objects"][0]
    controller = component(bike, "BicycleController")["fields"]
    front, front_radius = wheel_of(bike, "fwheel")
    rear, rear_radius = wheel_of(bike, "rwheel")
    frame_box = component(bike, "BoxCollider")["fields"]

    body_children, mud = [], None
    for child in bike["children"]:
        if child["name"] in DROP:
            continue
        if child["name"] == "MudSplash":
            mud = child
            continue
        child = copy.deepcopy(child)
        strip(child)
        if child["name"] == "Rider":
            seat = component(child, "RiderSeat")["fields"]
            for mount in seat["mounts"]:
                mount["bicycle"] = "Body/" + mount["bicycle"]
            child["components"].append({"type": "MotorbikeRider"})
        body_children.append(child)

    tuning = TUNING[index]
    physics = {
        "topSpeed": controller["topSpeed"],
        "acceleration": tuning["acceleration"],
        "accelerationFade": 0.1,
        "brakeDeceleration": tuning["brakeDeceleration"],
        "reverseSpeed": controller["reversingSpeed"],
        "reverseAcceleration": 1.5,
        "lowSpeedSteerAngle": 30,
        "highSpeedSteerAngle": 6,
        "centerOfMass": [0, 0.35, 0],
        "wheels": [
            {"position": front, "radius": front_radius, "front": True, "driven": False,
             "spin": {"ref": "fwheelMesh"}, "steerPivot": {"ref": "fwheelVisual"}},
            {"position": rear, "radius": rear_radius, "front": False, "driven": True,
             "spin": {"ref": "rwheel"}},
        ],
        "grip": 1.5,
        "leanBody": {"ref": "leanBody"},
        "handles": {"ref": "handles"},
        "lowerFork": {"ref": "lowerFork"},
        "crank": {"ref": "crank"},
        "lPedal": {"ref": "lpedal"},
        "rPedal": {"ref": "rpedal"},
        "pedalAdjustments": controller["pedalAdjustments"],
        "tyreMaterial": "TyreMud",
    }
    root = {
        "name": "AI " + bike["name"],
        "id": "bike",
        "tag": "AI",
        "position": [0, 0, 0],
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 20, "drag": 0, "angularDrag": 0.5}},
            {"type": "BoxCollider", "fields": frame_box},
            # Over each wheel, where the player's bicycle carries its wheels' mass: they give the
            # single body the nodding inertia of a bicycle, which keeps its springs calm.
            {"type": "BoxCollider", "fields": {"center": [0, 0.8, front[2] - 0.1], "size": [0.14, 0.3, 0.3]}},
            {"type": "BoxCollider", "fields": {"center": [0, 0.8, rear[2] + 0.1], "size": [0.14, 0.3, 0.3]}},
            {"type": "MotorbikePhysics", "id": "motorbike", "fields": physics},
            # The race standing (switched on by the race set-up) with the crown and place text
            # carried over from the player's bicycle, and the finish and mud reactions; after
            # MotorbikePhysics, whose own tyre material the mud then shows on.
            {"type": "VehicleInfo", "enabled": False,
             "fields": {"isPlayerCar": False, "crown": {"ref": "crown"}, "positionText": {"ref": "place"}}},
            {"type": "AiCycleController",
             "fields": {"MudMatTyreMaterial": "TyreMud", "mudParticle": {"ref": "mudSplash"}}},
            # Leaves the controls alone until the race set-up gives it its path's first node.
            {"type": "AIDriver", "fields": {"topSpeed": controller["topSpeed"], "pace": pace}},
        ],
        "children": [{"name": "Body", "id": "leanBody", "components": [], "children": body_children}]
                    + ([mud] if mud else []),
    }
    return {"objects": [root]}


def main():
    os.makedirs(TARGET, exist_ok=True)
    for index in range(4):
        for suffix, pace in PACES.items():
            path = os.path.join(TARGET, f"Bicycle{index}{suffix}.json")
            with open(path, "w") as f:
                json.dump(make(index, pace), f, indent=1)
                f.write("\n")
            print("wrote", os.path.relpath(path, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
