// The implementation of stb_image, in a file of its own: with the sanitizers on it is built without
// the undefined-behaviour checks, which its bit readers trip on damaged data (shifts past the word),
// while the address checks stay.
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include "platform/codecs/StbImage.h"
#pragma GCC diagnostic pop
