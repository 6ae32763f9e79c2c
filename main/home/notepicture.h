#pragma once
// The picture shown in front of every note in the notes list.
#include <string_view>

// The PNG bytes of the built-in 16 x 16 note picture.
std::string_view NotePicture();
