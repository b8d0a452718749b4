// stb_image and stb_image_write compiled into the game from Debian's headers. Linking Debian's
// libstb instead loads every stb library it bundles (300 KB of memory for the two used here),
// and the browser build has no such library at all.
#define STB_IMAGE_IMPLEMENTATION
// Every picture the game reads is a PNG: the other decoders would only add size.
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
