// JavaScript the game links with (emcc --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio code calls these from its inline JavaScript, which emcc cannot see: keeping a
  // function of ours that depends on them brings them in.
  velk_web_keep_sdl_audio__deps: ['$autoResumeAudioContext', '$dynCall'],
  velk_web_keep_sdl_audio: function () {},
});
