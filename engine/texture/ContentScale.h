#pragma once
// How sharp the art is drawn: the number of image pixels per design unit that the program asks for.
// At 1 every image and bitmap font is read as named. At 2 an image or font "NAME.EXT" is read from its
// sibling "NAME@2x.EXT" where one exists; such a file holds twice the pixels for the same size in
// design units, so layouts do not change. Set once at start-up from the screen; tests reset it.
#include <string>

namespace engine::ContentScale
{

// The screen's frame pixels per design unit picks the scale: 2 from 1.5 on (1x art would be enlarged
// by half again or more), else 1.
void set(float pixelsPerUnit);
float get();
// The file to read for `file` at the current scale (the file itself when it has no sibling).
std::string pick(const std::string& file);
// The pixels per design unit of a file by its name: 2 for "...@2x.EXT", else 1.
float ofFile(const std::string& path);

}  // namespace engine::ContentScale
