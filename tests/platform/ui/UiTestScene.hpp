#pragma once

#include <string>

namespace testing_support {

// A canvas on the 1080 x 1920 reference screen (the headless one) holding one of each control.
// Centres, in pixels: Play (540, 960) spanning x 340-740, Front overlapping its right part
// (x 540-940), Sound toggle (200, 1600), Mode drop-down (540, 400) 300 x 100, Number field
// (540, 1400) 400 x 100.
inline const std::string kUiTestScene = R"({"name": "ui", "objects": [
  {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sounds/win.wav"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "size": [400, 200]},
      {"type": "Image", "color": [0.2, 0.7, 0.3, 1]},
      {"type": "Button", "onClick": [
        {"object": "Speaker", "component": "AudioSource", "operation": "Play"}]}]},
    {"name": "Front", "components": [
      {"type": "RectTransform", "size": [400, 200], "position": [200, 0]},
      {"type": "Button"}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "size": [1080, 1920]}, {"type": "Button"}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "size": [200, 200], "position": [100, -220]},
      {"type": "Image"},
      {"type": "Toggle", "isOn": true, "checkmark": "Canvas/Sound/Mark"}],
     "children": [{"name": "Mark", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       {"type": "Image", "picture": "sound-on"}]}]},
    {"name": "Mode", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
       "size": [300, 100], "position": [0, 400]},
      {"type": "Image"},
      {"type": "Dropdown", "options": ["SWIPE", "HOLD", "TAP"], "value": 0,
       "captionText": "Canvas/Mode/Caption"}],
     "children": [{"name": "Caption", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       {"type": "Text"}]}]},
    {"name": "Number", "components": [
      {"type": "RectTransform", "size": [400, 100], "position": [0, 440]},
      {"type": "Image"},
      {"type": "InputField", "characterLimit": 4, "textComponent": "Canvas/Number/Shown"}],
     "children": [{"name": "Shown", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
       {"type": "Text"}]}]}
  ]}
]})";

}  // namespace testing_support
