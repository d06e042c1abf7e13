// dikdortgen.h — a rectangle on the screen.
//
// The one form the window passes screen areas in: the frames' free area, the 3D view's region
// and the renderer's viewport. Points, top-left corner (x to the right, y down) and size.
// Selection boxes in normalised device coordinates are the core's `secim::Dikdortgen`.
#pragma once

struct Dikdortgen {
    float x = 0, y = 0, en = 0, boy = 0;
};
