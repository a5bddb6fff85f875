// Library functions the C side links against. SDL's browser audio calls emscripten's
// autoResumeAudioContext and dynCall from its inline scripts; only a library function that
// depends on them brings them into the build.
mergeInto(LibraryManager.library, {
  shieldclimb_link_audio_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  shieldclimb_link_audio_runtime: function() {},
});
