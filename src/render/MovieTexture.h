#pragma once
#include <SDL.h>

namespace hotel {

class MoviePicture;

// Draws a video element's current frame fitted inside `rect` (output pixels), keeping
// one streaming texture per element, updated when its frame changes.
void DrawMoviePicture(SDL_Renderer* renderer, MoviePicture& movie, const SDL_FRect& rect, float alpha);

}  // namespace hotel
