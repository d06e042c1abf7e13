// cizici.h — the scene renderer's state, shared between the 3D view (which hands the scene
// over) and the OpenGL paint callback (which uploads and draws it).
#pragma once

// Starts empty: no uploaded parts, nothing pending, no GL objects (the paint callback creates
// its programs at the first paint).
struct Cizici {};
