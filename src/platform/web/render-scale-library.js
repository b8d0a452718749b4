// SDL sizes the canvas backing by the device pixel ratio; the game's render scale stands in for
// it (startup.js chooses the scale).
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    return Module.renderScale ? Module.renderScale() : (devicePixelRatio || 1);
  },
});
