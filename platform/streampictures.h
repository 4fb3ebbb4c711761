// The data a picture is stored as in a form definition: its graphic encoded
// as a file of the graphic's own format, which loading picks again by its
// signature.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pictures.h"

// PNG for a PNG image (with or without its alpha channel, as loaded), an
// uncompressed 24-bit bitmap for a bitmap; empty for an empty picture.
// Another graphic class raises EWriteError.
std::vector<std::uint8_t> EncodePictureData(const TPicture& Picture);
