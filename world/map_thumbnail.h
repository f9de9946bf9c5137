// The save thumbnail: the screen scaled down into a small picture.
#pragma once
#include "media/blit_clip.h"
#include "media/video.h"

// Sets every pixel (j, i) of image to the screen pixel at column j * 640 / w and row i * 480 / h
// (w and h the image's size, integer division). A screen smaller than 640 by 480 or an image
// without pixels leaves the image as it is.
void ScaleToThumbnail(const PixelPlane& screen, VIDEO& image);
