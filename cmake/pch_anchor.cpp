// The shared precompiled headers are built with this translation unit; it defines nothing.
