// Compiled only to make the precompiled header that a library and its tests share.
